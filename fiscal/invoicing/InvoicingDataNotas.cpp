// The invoicing module's nota: one nota with its items, payments and import declarations, the
// next free ids, the NFC-e payment groups, its totals and the small updates of its items. A
// nota's key has no company.
#include "fiscal/invoicing/InvoicingData.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "data/ClientSession.h"

#include <QCoreApplication>

namespace {

// The product's description item lists show: the long one when the issuer's settings ask for
// it, under the short one's name.
QString invoicingDescricaoItem()
{
    // Any setting other than "S" gives the short description. Both branches deliver a column
    // called DESCRICAOECF, so whatever reads the item list needs no change when the setting does.
    // The setting is read on each call, hence a list opened later follows a changed setting.
    return TConfiguracao_NFe_NFCe::GetInstance()->UsarDescr_Longa_Cupom() == QLatin1String("S")
               ? QStringLiteral("P.DESCRICAOLONGA AS DESCRICAOECF")
               : QStringLiteral("P.DESCRICAOECF");
}

} // namespace

// --- notas -------------------------------------------------------------------------------------

bool InvoicingData::SelecionaNotaFiscalDia(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlComp)
{
    // BETWEEN includes both end days. pSqlComp is SQL text placed after the period condition and
    // before the ordering, so it must be empty or start with "and", and it names the columns of
    // NOTAFISCAL without an alias.
    return openSelection(cdsNotaFiscal,
                         QStringLiteral(" select *  from NOTAFISCAL "
                                        " where DATA_EMISSAO Between :pa0 and :pa1 ")
                             + pSqlComp + QStringLiteral(" order by 1"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório NotaFiscal 1"));
}

// Fills the same cdsNotaFiscal as the period selection above, so reading one nota by its ID takes
// the place of a list opened before.
bool InvoicingData::SelecionaNotaFiscalID(int iID)
{
    return openSelection(cdsNotaFiscal,
                         QStringLiteral(" select *  from NOTAFISCAL  where ID = %1").arg(iID), {},
                         QStringLiteral("Relatório NotaFiscal ID 1"));
}

// Opens the list of a nota's items in its own dataset, cdsNotaFiscalItemRel, apart from the
// cdsNotaFiscalItem used by the selections below. The join with PRODUTO is an inner one: an item
// whose product row is gone does not appear.
bool InvoicingData::SelecionaNotaFiscalItem(int iIDNota)
{
    // The first arg puts the description column in %1 and the second then fills %2 with the nota.
    // This works because the description text itself holds no percent marker that the second arg
    // could take for its own.
    return openSelection(cdsNotaFiscalItemRel,
                         QStringLiteral(" Select I.*,%1,P.CODBAR,P.REFFABRICANTE "
                                        " From NOTAFISCAL_ITEM I, PRODUTO P "
                                        " Where ID_NOTAFISCAL = %2 And I.ID_PRODUTO = P.ID "
                                        " Order by 1")
                             .arg(invoicingDescricaoItem())
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada 1"),
                         {.closeFirst = DMServer->sdsNotaFiscalItemRel});
}

// Loads all items of a nota with the product's short description, whatever the issuer's setting
// says, unlike the list above. The two item selections that follow open the same
// cdsNotaFiscalItem, so the last one called decides which rows it holds.
bool InvoicingData::SelecionaNotaFiscalItens(int iIDNota)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select I.*,P.DESCRICAOECF,P.CODBAR "
                                        " From NOTAFISCAL_ITEM I, PRODUTO P "
                                        " Where ID_NOTAFISCAL = %1 And I.ID_PRODUTO = P.ID "
                                        " Order by 1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada 1"),
                         {.closeFirst = DMServer->sdsNotaFiscalItem});
}

// Finds one item by nota and item ID together, since item IDs are counted within a nota (see
// SelecionaNotaFiscalItemMax) and the ID alone may fit items of several notas. PRODUTO is not
// joined, so the row comes without DESCRICAOECF and CODBAR, and also when its product no longer
// exists.
bool InvoicingData::SelecionaNotaFiscalItemID(int iIDNota, int iIDItem)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 And ID = %2 Order by 1")
                             .arg(iIDNota)
                             .arg(iIDItem),
                         {}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

// As the selection by ID, but the item must also still hold the given product; when it holds
// another one the result is empty.
bool InvoicingData::SelecionaNotaFiscalItemID_Produto(int iIDNota, int iIDItem, int iIDProduto)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 And ID = %2"
                                        " and id_produto = %3 Order by 1")
                             .arg(iIDNota)
                             .arg(iIDItem)
                             .arg(iIDProduto),
                         {}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

// Reads the items straight into the server-side sdsNotaFiscalItem instead of the client dataset.
// SelecionaNotaFiscalItens names that same dataset as the one to close first, so rows read here
// should be used before that method is called.
bool InvoicingData::SelecionaNotaFiscalItemID_Nota_SDS(int iIDNota)
{
    return openSelection(DMServer->sdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 Order by 1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada ID (SDS)"));
}

// Gives the highest item ID in use within the nota, not the next one: with items 1, 2 and 5 it
// returns 5, and the caller adds one. MAX over no rows is null, which toInt turns into 0, so a
// nota without items leads to a first ID of 1.
int InvoicingData::SelecionaNotaFiscalItemMax(int iIDNota)
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From NOTAFISCAL_ITEM "
                                      " Where ID_NOTAFISCAL = %1")
                           .arg(iIDNota),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Item Nota Fiscal"))
        .toInt();
}

// Highest nota ID over the whole table, with no company condition because the nota's key has none.
// As above, the caller adds one.
int InvoicingData::SelecionaMaxNotaFiscal()
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From NOTAFISCAL "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Nota Fiscal"))
        .toInt();
}

// Import declarations are numbered over the whole table too, not per nota or per item, so no
// condition narrows this maximum.
int InvoicingData::SelecionaMaxID_DI()
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" select max(nf.id) As ultimo from notafiscal_item_di nf "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Nota Fiscal DI"))
        .toInt();
}

bool InvoicingData::SelecionaNotaFiscaPagamento(int iIDNota)
{
    return openSelection(cdsNOTAFISCALPAGAMENTO,
                         QStringLiteral(" select *  from NOTAFISCALPAGAMENTO  where ID_NOTAFISCAL = %1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Relatório NotaFiscal Tipo Pagamentos"));
}

bool InvoicingData::SelecionaNotaFiscalPagamentoNFCe(int iIDNota)
{
    // Each payment is followed through its payment type to the NFC-e payment form and card brand.
    // All joins are inner, so a payment is listed only when its type points to both. The result
    // lies in the session's shared auxiliary dataset and must be read before other code opens that
    // one again.
    return openSelection(clientSession().cdsAuxiliar__,
                         QStringLiteral(" select nfce_fp.id as tPag, np.valor, nfce_bc.id as tBand"
                                        " from notafiscalpagamento np, tipopagamento tp,"
                                        " nfce_formapagto nfce_fp, nfce_bandeiracartao nfce_bc "
                                        " where np.id_tipopagamento = tp.id and"
                                        " tp.id_nfce_pagto = nfce_fp.id and      "
                                        " tp.id_nfce_bandeiracartao = nfce_bc.id and"
                                        " np.id_notafiscal = :pa0  order by np.id "),
                         {iIDNota}, QStringLiteral("Relatório NotaFiscal Tipo Pagamentos NFC-e"));
}

bool InvoicingData::SelecionaNotaFiscal_Item_DI(int iIDNota)
{
    return openSelection(cdsNotaFiscal_Item_DI,
                         QStringLiteral(" select *  from NOTAFISCAL_ITEM_DI   where ID_NOTAFISCAL = %1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Nota Fsical DI"));
}

// Takes the ID of the import declaration, not of the nota or the item, so the declarations are
// selected first and their additions one declaration at a time.
bool InvoicingData::SelecionaNF_Item_DI_Adicao_ID(int iIDDI)
{
    return openSelection(cdsNF_Item_DI_Adicao,
                         QStringLiteral(" select *  from NF_ITEM_DI_ADICAO   where ID_DI = %1"
                                        " order by id ")
                             .arg(iIDDI),
                         {}, QStringLiteral("Nota Fsical DI Adicao"));
}

// --- totals and small updates of the items ----------------------------------------------------

double InvoicingData::TotalItensNotaFiscal(int iID_NotaFiscal)
{
    // This session dataset also serves the maximum queries above, so the sum is copied to a local
    // before the dataset is closed.
    ClientDataSet *soma = clientSession().sds_Con_2Camadas;
    UserFeedback::Busy wait;
    try {
        openUnguarded(soma, QStringLiteral(" select sum(nfi.quantidade) as quantidade "
                                           " from notafiscal_item nfi  where nfi.id_notafiscal = %1")
                                .arg(iID_NotaFiscal));
        const double quantidade = soma->fieldByName(QStringLiteral("quantidade"))->asFloat();
        soma->close();
        return quantidade;
    } catch (const Error &e) {
        // After a reported error the caller gets 0, the same value as for a nota whose quantities
        // add up to nothing.
        reportSqlError(QStringLiteral("Somatorio Nota Fiscal Itens"), e.message());
        return 0;
    }
}

// Sums quantity and value of the items in one query and tells whether there is any quantity. Items
// of 2 and 3 units worth 10 and 15 give dQtd 5, dTotalProduto 25 and true.
bool InvoicingData::TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, double &dQtd,
                                                           double &dTotalProduto)
{
    // Cleared before the query, so a failed open leaves the caller zeros and not the values of an
    // earlier call.
    dQtd = 0;
    dTotalProduto = 0;
    ClientDataSet *soma = clientSession().sds_Con_2Camadas;
    UserFeedback::Busy wait;
    try {
        openUnguarded(soma, QStringLiteral(" select  sum(quantidade) as quantidade "
                                           " ,sum(valor_total) as totalprodutos "
                                           " from notafiscal_item  where id_notafiscal = %1")
                                .arg(iID_NotaFiscal));
        const bool row = !soma->isEmpty();
        if (row) {
            dQtd = soma->fieldByName(QStringLiteral("quantidade"))->asFloat();
            dTotalProduto = soma->fieldByName(QStringLiteral("totalprodutos"))->asFloat();
        }
        soma->close();
        // A sum without grouping returns one row even for a nota without items, so the row alone
        // proves nothing; the quantity above zero decides.
        return row && dQtd > 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Somatorio Nota Fiscal Totais Itens"), e.message());
        return false;
    }
}

// Adds up the totals of the "E" notas tied to one sale's order number on a single day, passed as
// both ends of the period. When the report cannot be opened the total is 0.
double InvoicingData::SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate &dData_NF)
{
    double total = 0;
    if (!RelNotaFiscal(dData_NF, dData_NF,
                       QStringLiteral(" and nf.NUM_ORCAMENTO = %1").arg(nID_Orcamento),
                       QStringLiteral("E"), true))
        return total;
    cdsNotaFiscalRel->disableControls();
    try {
        // The loop moves the dataset's own cursor and lets queued events run between rows, so
        // handlers that may fire here must not move or reopen cdsNotaFiscalRel.
        for (cdsNotaFiscalRel->first(); !cdsNotaFiscalRel->eof(); cdsNotaFiscalRel->next()) {
            total += cdsNotaFiscalRel->fieldByName(QStringLiteral("VALOR_TOTAL_NOTA"))->asFloat();
            // The screen stays responsive while a long list is summed.
            QCoreApplication::processEvents();
        }
    } catch (...) {
        // Every disableControls needs its enableControls, on the error path as well, or the bound
        // controls would stay frozen.
        cdsNotaFiscalRel->enableControls();
        throw;
    }
    cdsNotaFiscalRel->enableControls();
    return total;
}

// Overwrites the cost of every item of the nota with 0.01; the earlier costs are not kept here.
bool InvoicingData::AlteraPrecoCustoNotaFiscal(int nIDNota)
{
    // A credit of fixed assets leaves its items a symbolic cost.
    return runStatement(QStringLiteral(" update notafiscal_item set preco_custo = :pa0"
                                       " where id_notafiscal = :pa1 "),
                        {0.01, nIDNota},
                        QStringLiteral("Auxiliar Alterar Preço de custo Crédito ICMS"));
}

// pID is the ID of the item within the nota, not of the product. Only the nota's item changes; the
// product's own NCM stays as it is.
bool InvoicingData::AlteraNCMProduto(const QString &idNCM, int pID, int pIDNotaFiscal)
{
    return runStatement(QStringLiteral(" UPDATE NOTAFISCAL_ITEM Set  NCM = :pa0  Where ID = %1"
                                       " and ID_NOTAFISCAL = %2")
                            .arg(pID)
                            .arg(pIDNotaFiscal),
                        {idNCM}, QStringLiteral("Auxiliar Alterar NCM Item Nota Fiscal"));
}

// Stores the apportioned value and the new cost as they come, replacing the old ones, so the
// caller works out the full cost beforehand. Item, nota and product must all match: if the item
// has meanwhile been given another product, no row is changed.
bool InvoicingData::AlteraValorRateio(double ValorRateio, double ValorCustoAtual, int pID,
                                      int pIDNF, int pIDPRoduto)
{
    return runStatement(QStringLiteral(" update notafiscal_item set  VALOR_RATEIO = :pa0,"
                                       "  PRECO_CUSTO = :pa1  where id = :pa2 "
                                       " and id_notafiscal = :pa3  and id_produto = :pa4"),
                        {ValorRateio, ValorCustoAtual, pID, pIDNF, pIDPRoduto},
                        QStringLiteral("Auxiliar Alterar Valor o Rateio"));
}
