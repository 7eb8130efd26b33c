#include "sales/closing/NFCupomEfetuaPagamento.h"

#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"
#include "sales/SalesData.h"

#include <QStringList>

TfNFCupomEfetuaPagamento::TfNFCupomEfetuaPagamento(QWidget *owner)
    : TfFormBaseEfetuaPagamento(salesData().cdsCupomPagamento, salesData().cdsCupomFiscal, owner)
{
    setObjectName(QStringLiteral("fNFCupomEfetuaPagamento"));
    sID = QStringLiteral("IDCUPOM");
}

TfNFCupomEfetuaPagamento::TfNFCupomEfetuaPagamento(ClientDataSet *tabPagamentos, ClientDataSet *tabMaster,
                                                   QWidget *owner)
    : TfFormBaseEfetuaPagamento(tabPagamentos, tabMaster, owner)
{
    setObjectName(QStringLiteral("fNFCupomEfetuaPagamento"));
    sID = QStringLiteral("IDCUPOM");
}

void TfNFCupomEfetuaPagamento::FormShow()
{
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    if (!tipos->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    if (!bTodos_TipoPagamento) {
        QStringList ids;
        if (salesData().Seleciona_FormaPagamento_TipoPagamentoID(iID_FormaPagamento)) {
            ClientDataSet *ligados = salesData().cdsFormaPagamento_TipoPagamento;
            for (ligados->first(); !ligados->eof(); ligados->next())
                ids << ligados->fieldByName(QStringLiteral("ID_TIPOPAGAMENTO"))->asString();
        }
        // A condition with no linked type offers none.
        referenceLookups().Fitro_TipoPagamento_IDs(ids.isEmpty() ? QStringLiteral("0")
                                                                 : ids.join(','));
    }
    if (!bFormaPagto_GerarContasReceber) {
        tipos->setFilter(QStringLiteral("GERAR_A_RECEBER <> 'S' "));
        tipos->setFiltered(true);
    }
    ComboTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    tipos->first();
    if (!tipos->isEmpty())
        ComboTipoPagamento->setKey(tipos->fieldByName(QStringLiteral("ID"))->value());
}

void TfNFCupomEfetuaPagamento::FormClose()
{
    TfFormBaseEfetuaPagamento::FormClose();
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    tipos->setFiltered(false);
    tipos->setFilter(QString());
    if (!bTodos_TipoPagamento)
        referenceLookups().Fitro_TipoPagamento_Todos();
}
