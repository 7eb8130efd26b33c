#pragma once

#include "core/FormBase.h"

// The registry of the groups payment forms are gathered into (promotion prices by group),
// shared by every company and listed by description.
class TfCadFormaPagamento_Grupo : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadFormaPagamento_Grupo(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
};
