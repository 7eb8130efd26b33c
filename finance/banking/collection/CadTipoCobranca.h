#pragma once

#include "core/FormBase.h"

class QLineEdit;

// "Cadastro Tipo Cobrança": the kinds of collector (own staff, collection firm, lawyer) that
// the collection agencies are of, shared by every company.
class TfCadTipoCobranca : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTipoCobranca(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
};
