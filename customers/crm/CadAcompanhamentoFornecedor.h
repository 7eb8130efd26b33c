#pragma once

#include "customers/crm/FollowUpDialog.h"

// "Acompanhamento do Fornecedor": one follow-up contact with a supplier.
class TfCadAcompanhamentoFornecedor : public FollowUpDialog
{
    Q_OBJECT
public:
    explicit TfCadAcompanhamentoFornecedor(QWidget *owner = nullptr);

    int id_Fornecedor = 0;

protected:
    int idParceiro() const override { return id_Fornecedor; }
};
