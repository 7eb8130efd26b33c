#pragma once

#include "finance/FormBaseEfetuaPagamento.h"

// "Efetua Pagamento para Finalizar a Compra": how an entry nota is paid, one NOTAFISCALPAGAMENTO
// row per payment type and value, every payment type on offer. The types that generate
// payables become the nota's instalments.
class TfNFEntradaEfetuaPagto : public TfFormBaseEfetuaPagamento
{
    Q_OBJECT
public:
    explicit TfNFEntradaEfetuaPagto(QWidget *owner = nullptr);

protected:
    void FormShow() override;
};
