#pragma once

#include "core/FormBase.h"

// "Canal do Contato": the channels through which the shop speaks with customers and
// suppliers (telephone, visit, e-mail, ...), named on every follow-up.
class TfCad_CRM_Canal_Contato : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCad_CRM_Canal_Contato(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void pagCadastroShow() override;
};
