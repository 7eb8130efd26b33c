#include "sales/quotes/OrcamentoEfetuaPagamento.h"

#include "data/DMClient.h"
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
    ClientDataSet *tipos = DMClient->cdsTipoPagamento;
    if (!tipos->active())
        DMClient->Fitro_TipoPagamento_Todos();
    tipos->setFiltered(false);
    ComboTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    tipos->first();
    if (!tipos->isEmpty())
        ComboTipoPagamento->setKey(tipos->fieldByName(QStringLiteral("ID"))->value());
}
