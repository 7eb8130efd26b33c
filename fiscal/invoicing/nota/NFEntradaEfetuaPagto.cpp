/*
 * Sets the payment form up for an entry nota, tying it to the nota's payment rows by
 * ID_NOTAFISCAL, and on showing offers the payment types with the first one chosen.
 */
#include "fiscal/invoicing/nota/NFEntradaEfetuaPagto.h"

#include "data/ReferenceLookups.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"

TfNFEntradaEfetuaPagto::TfNFEntradaEfetuaPagto(QWidget *owner)
    : TfFormBaseEfetuaPagamento(invoicingData().cdsNOTAFISCALPAGAMENTO, invoicingData().cdsNotaFiscal, owner)
{
    setObjectName(QStringLiteral("fNFEntradaEfetuaPagto"));
    setWindowTitle(QStringLiteral("Efetua Pagamento para Finalizar a Compra"));
    sID = QStringLiteral("ID_NOTAFISCAL");
    TextosDaCompra();
}

void TfNFEntradaEfetuaPagto::FormShow()
{
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    if (!tipos->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    // A filter still set on this shared list would hide payment types from the combo.
    tipos->setFiltered(false);
    ComboTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    tipos->first();
    if (!tipos->isEmpty())
        ComboTipoPagamento->setKey(tipos->fieldByName(QStringLiteral("ID"))->value());
}
