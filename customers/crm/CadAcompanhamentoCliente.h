#pragma once

#include "customers/crm/FollowUpDialog.h"

// "Acompanhamento do Cliente": one follow-up contact with a customer.
class TfCadAcompanhamentoCliente : public FollowUpDialog
{
    Q_OBJECT
public:
    explicit TfCadAcompanhamentoCliente(QWidget *owner = nullptr);

    int id_cliente = 0;

protected:
    int idParceiro() const override { return id_cliente; }
};
