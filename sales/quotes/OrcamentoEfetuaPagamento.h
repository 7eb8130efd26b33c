#pragma once

#include "finance/FormBaseEfetuaPagamento.h"

// The quote's payment dialog: writes ORCAMENTO_PAGAMENTO rows of the quote with every payment
// type on offer.
class TfOrcamentoEfetuaPagamento : public TfFormBaseEfetuaPagamento
{
    Q_OBJECT
public:
    explicit TfOrcamentoEfetuaPagamento(QWidget *owner = nullptr);

protected:
    void FormShow() override;
};
