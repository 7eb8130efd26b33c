// One nota fiscal with its items, payments and import declarations, the next free ids and the
// NFC-e payment groups (the recipient and item lines the emission builds its document from are
// the invoicing module's). A nota's key has no company.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "data/Configuracao_NFe_NFCe.h"

namespace {

// The product's description item lists show: the long one when the issuer's settings ask for
// it, under the short one's name.
QString descricaoItem()
{
    // The alias keeps the field name DESCRICAOECF in both cases, so whatever reads the list needs
    // no knowledge of the setting. Anything other than exactly "S" gives the short description.
    return TConfiguracao_NFe_NFCe::GetInstance()->UsarDescr_Longa_Cupom() == QLatin1String("S")
               ? QStringLiteral("P.DESCRICAOLONGA AS DESCRICAOECF")
               : QStringLiteral("P.DESCRICAOECF");
}

} // namespace

// --- notas -------------------------------------------------------------------------------------

bool TDMClient::SelecionaNotaFiscalDia(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp)
{
    // Between takes in both end days. pSqlComp lands after the date condition and before the
    // order, so it has to be empty or continue the where clause, as in " and ID = 5". Ordering by
    // 1 means the first column of the table.
    return openSelection(cdsNotaFiscal,
                         QStringLiteral(" select *  from NOTAFISCAL "
                                        " where DATA_EMISSAO Between :pa0 and :pa1 ")
                             + pSqlComp + QStringLiteral(" order by 1"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório NotaFiscal 1"));
}

// Uses the same dataset as the period list, so loading one nota replaces that list.
bool TDMClient::SelecionaNotaFiscalID(int iID)
{
    return openSelection(cdsNotaFiscal,
                         QStringLiteral(" select *  from NOTAFISCAL  where ID = %1").arg(iID), {},
                         QStringLiteral("Relatório NotaFiscal ID 1"));
}

// Lines for the report dataset, with the description chosen by descricaoItem(). The join is an
// inner one: a line whose product is not in PRODUTO does not appear. The first arg fills the
// description column and the second the nota id, so their order matters.
bool TDMClient::SelecionaNotaFiscalItem(int iIDNota)
{
    return openSelection(cdsNotaFiscalItemRel,
                         QStringLiteral(" Select I.*,%1,P.CODBAR,P.REFFABRICANTE "
                                        " From NOTAFISCAL_ITEM I, PRODUTO P "
                                        " Where ID_NOTAFISCAL = %2 And I.ID_PRODUTO = P.ID "
                                        " Order by 1")
                             .arg(descricaoItem())
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada 1"),
                         {.closeFirst = DMServer->sdsNotaFiscalItemRel});
}

// Same join for the cdsNotaFiscalItem dataset, but the description is always the short one,
// whatever the issuer's setting says.
bool TDMClient::SelecionaNotaFiscalItens(int iIDNota)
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

// Loads a single line into the dataset that SelecionaNotaFiscalItens fills, replacing the full
// list. There is no product join here, so DESCRICAOECF and CODBAR from PRODUTO are not among the
// selected columns. The item must belong to the given nota, otherwise the selection is empty.
bool TDMClient::SelecionaNotaFiscalItemID(int iIDNota, int iIDItem)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 And ID = %2 Order by 1")
                             .arg(iIDNota)
                             .arg(iIDItem),
                         {}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

// As SelecionaNotaFiscalItemID, with the product as a third condition: a line that now holds
// another product is not found.
bool TDMClient::SelecionaNotaFiscalItemID_Produto(int iIDNota, int iIDItem, int iIDProduto)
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

// Opens the server module's dataset directly instead of the client one. It is the same dataset
// SelecionaNotaFiscalItens passes as closeFirst, so the two methods share its state.
bool TDMClient::SelecionaNotaFiscalItemID_Nota_SDS(int iIDNota)
{
    return openSelection(DMServer->sdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 Order by 1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada ID (SDS)"));
}

// Gives the highest item id in use within this nota, not the next one: items 41 and 57 give 57. A
// nota without items has a NULL maximum, which toInt() turns into 0.
int TDMClient::SelecionaNotaFiscalItemMax(int iIDNota)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From NOTAFISCAL_ITEM "
                                      " Where ID_NOTAFISCAL = %1")
                           .arg(iIDNota),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Item Nota Fiscal"))
        .toInt();
}

// The maximum runs over the whole table, across companies, as the ids are not numbered per
// company. It is only read: calling this reserves no number.
int TDMClient::SelecionaMaxNotaFiscal()
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From NOTAFISCAL "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Nota Fiscal"))
        .toInt();
}

// Highest id among the import declarations of all notas, not of one nota. As with the other
// maximums, the caller gets the last id used.
int TDMClient::SelecionaMaxID_DI()
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select max(nf.id) As ultimo from notafiscal_item_di nf "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Nota Fiscal DI"))
        .toInt();
}

// The payment rows as stored, with their payment type ids untranslated;
// SelecionaNotaFiscalPagamentoNFCe gives the same nota's payments with the NFC-e codes.
bool TDMClient::SelecionaNotaFiscaPagamento(int iIDNota)
{
    return openSelection(cdsNOTAFISCALPAGAMENTO,
                         QStringLiteral(" select *  from NOTAFISCALPAGAMENTO  where ID_NOTAFISCAL = %1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Relatório NotaFiscal Tipo Pagamentos"));
}

// Translates each payment's type into its NFC-e payment form and card brand ids, read by callers
// as tPag and tBand beside valor. All the joins are inner, so a payment is listed only when its
// type points to an existing row in both NFC-e tables. Nothing is summed: two payments of the same
// type stay two rows, in the order of their ids.
bool TDMClient::SelecionaNotaFiscalPagamentoNFCe(int iIDNota)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select nfce_fp.id as tPag, np.valor, nfce_bc.id as tBand"
                                        " from notafiscalpagamento np, tipopagamento tp,"
                                        " nfce_formapagto nfce_fp, nfce_bandeiracartao nfce_bc "
                                        " where np.id_tipopagamento = tp.id and"
                                        " tp.id_nfce_pagto = nfce_fp.id and      "
                                        " tp.id_nfce_bandeiracartao = nfce_bc.id and"
                                        " np.id_notafiscal = :pa0  order by np.id "),
                         {iIDNota}, QStringLiteral("Relatório NotaFiscal Tipo Pagamentos NFC-e"));
}

// Import declarations of all the nota's items together. The id of a row here is what
// SelecionaNF_Item_DI_Adicao_ID takes to load that declaration's additions.
bool TDMClient::SelecionaNotaFiscal_Item_DI(int iIDNota)
{
    return openSelection(cdsNotaFiscal_Item_DI,
                         QStringLiteral(" select *  from NOTAFISCAL_ITEM_DI   where ID_NOTAFISCAL = %1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Nota Fsical DI"));
}

// Filtered by the declaration's id, not the nota's, so it holds the additions of one declaration
// at a time and has to be called again when another declaration becomes current.
bool TDMClient::SelecionaNF_Item_DI_Adicao_ID(int iIDDI)
{
    return openSelection(cdsNF_Item_DI_Adicao,
                         QStringLiteral(" select *  from NF_ITEM_DI_ADICAO   where ID_DI = %1"
                                        " order by id ")
                             .arg(iIDDI),
                         {}, QStringLiteral("Nota Fsical DI Adicao"));
}
