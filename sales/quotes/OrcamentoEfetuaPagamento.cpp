/*
 * Sets up the payment dialog for a quote: the constructor hands the base the quote's payment and
 * header datasets and the key column that links them, and FormShow fills the payment type list.
 */
#include "sales/quotes/OrcamentoEfetuaPagamento.h"

#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"
#include "sales/SalesData.h"

TfOrcamentoEfetuaPagamento::TfOrcamentoEfetuaPagamento(QWidget *owner)
    : TfFormBaseEfetuaPagamento(salesData().cdsOrcamento_Pagamento, salesData().cdsOrcamento, owner)
{
    setObjectName(QStringLiteral("fOrcamentoEfetuaPagamento"));
    sID = QStringLiteral("ID_ORCAMENTO");
}

void TfOrcamentoEfetuaPagamento::FormShow()
{
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    if (!tipos->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    // Drops a filter left on the shared lookup, which would hide some types from the list.
    tipos->setFiltered(false);
    ComboTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    tipos->first();
    // Preselects the first type; an empty table leaves the combo without a key.
    if (!tipos->isEmpty())
        ComboTipoPagamento->setKey(tipos->fieldByName(QStringLiteral("ID"))->value());
}
