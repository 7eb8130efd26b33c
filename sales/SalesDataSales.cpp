// One sale (cupom) of the sales module: the sale, its items, payments and item groups, the copies
// kept for replication, the next free ids, the NFC-e payment groups, the postings on a sale's
// lines (cost, expedition, consignment status) and the tax columns of a sale line rewritten from
// a value the user chose. The selections keep to the selected company.
#include "products/registry/ProductsData.h"
#include "sales/SalesData.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "data/DMClient.h"

namespace {

// The product's description sale item lists show: the long one when the issuer's settings ask
// for it, under the short one's name.
QString salesDescricaoItem()
{
    // The text goes into a select list, so it must stay a single column of the product under the
    // alias P. A setting other than exactly "S" gives the short description.
    return TConfiguracao_NFe_NFCe::GetInstance()->UsarDescr_Longa_Cupom() == QLatin1String("S")
               ? QStringLiteral("P.DESCRICAOLONGA AS DESCRICAOECF")
               : QStringLiteral("P.DESCRICAOECF");
}

// A column name cannot be bound, so it is written into the text and must come from a literal in
// the code; the value is bound. The list follows the markers, with the sale before the company,
// unlike the parameters. All four keys must match, so a line id paired with another product
// changes nothing.
bool salesReajustarCupomItem(const char *coluna, int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                        const QString &valor, const QString &titulo)
{
    return DMClient->ExecutaReajuste(QStringLiteral(" update cupomitem set %1 = :pa0 where id = :pa1 and idcupom = :pa2"
                                    " and id_empresa = :pa3 and id_produto = :pa4")
                         .arg(QString::fromLatin1(coluna)),
                     {valor, iID, iIDCupom, IdEmpresa, iIDProduto}, titulo);
}

} // namespace

// --- sales ---------------------------------------------------------------------------------------

bool SalesData::SelecionaCupomDia(const QDate &pDtInicio, const QDate &pDtFim,
                                  const QString &pSqlComp)
{
    // arg works on the literal only and the caller's condition is joined afterwards, so a % in it,
    // as in like 'A%', is left alone.
    return openSelection(cdsCupomFiscal,
                         QStringLiteral(" select *  from CUPOMFISCAL  where DATA Between :pa0 and :pa1 "
                                        " and ID_EMPRESA = %1")
                                 .arg(DMClient->idEmpresa_DM)
                             + pSqlComp + QStringLiteral(" order by 1"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom 1"));
}

// This opens the same cdsCupomFiscal as SelecionaCupomDia, so the one sale replaces the list. A
// sale of another company gives no row.
bool SalesData::SelecionaCupomID(int iIDCupom)
{
    return openSelection(cdsCupomFiscal,
                         QStringLiteral(" select *  from CUPOMFISCAL  where IDCUPOM = %1"
                                        " and ID_EMPRESA = %2")
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Relatório Cupom ID 1"));
}

// The row is the one SelecionaCupomID reads, but in a dataset of its own, so cdsCupomFiscal keeps
// its sale.
bool SalesData::SelecionaCupomReplicado(int iIDCupom)
{
    return openSelection(cdsCupomReplicado,
                         QStringLiteral(" select *  from CUPOMFISCAL  where IDCUPOM = %1"
                                        " and ID_EMPRESA = %2")
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Relatório Cupom Replicado"));
}

// The joins are inner ones, so an item is listed only when its product has a stock row in the
// company and that row has a sector.
bool SalesData::SelecionaCupomItem(int iIDCupom)
{
    // The sector comes from the product's stock row in the sale's company.
    return openSelection(cdsCupomItemRel,
                         QStringLiteral(" Select I.*,%1,P.CODBAR, ps.descricao as setor "
                                        " From CUPOMITEM I, PRODUTO P, produtosetor ps,"
                                        " PRODUTOESTOQUE pe  Where i.IDCUPOM = %2"
                                        " and i.ID_EMPRESA = %3 And I.ID_PRODUTO = P.ID  "
                                        " And i.ID_PRODUTO = pe.ID_PRODUTO and i.id_empresa ="
                                        " pe.id_empresa  and pe.id_produtosetor = ps.idsetor "
                                        " Order by 1")
                             .arg(salesDescricaoItem())
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Item Cupom 1"));
}

// Stock and sector are not joined, so lines without them are listed here too. The description is
// the short one whatever the issuer's setting.
bool SalesData::SelecionaCupomItemReplicado(int iIDCupom)
{
    return openSelection(cdsCupomItemReplicado,
                         QStringLiteral(" Select I.*,P.DESCRICAOECF,P.CODBAR  From CUPOMITEM I,"
                                        " PRODUTO P  Where IDCUPOM = %1 and ID_EMPRESA = %2"
                                        " And I.ID_PRODUTO = P.ID  Order by 1")
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Item Cupom Replicado"));
}

// This leaves cdsCupomItem with a single line; work on the whole sale has to reopen it through
// SelecionaCupomItemID_Cupom.
bool SalesData::SelecionaCupomItemID(int iID, int iIDCupom)
{
    return openSelection(cdsCupomItem,
                         QStringLiteral(" select *  from CUPOMITEM  where IDCUPOM = %1"
                                        " and ID_EMPRESA = %2 And ID = %3")
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM)
                             .arg(iID),
                         {}, QStringLiteral("Cupom Item ID_CUPOM - ID"));
}

// AcertarPrCustoCupom walks this result. No order is asked for, so the sequence of the lines must
// not be relied on.
bool SalesData::SelecionaCupomItemID_Cupom(int iIDCupom)
{
    return openSelection(cdsCupomItem,
                         QStringLiteral(" select *  from CUPOMITEM  where IDCUPOM = %1"
                                        " and ID_EMPRESA = %2")
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Relatório Cupom Item ID_CUPOM 1"), {.disableControls = true});
}

// Despite the alias Qtd this is the highest line id, not a count: ids 1, 2 and 5 give 5. MAX over
// no lines is null, which toInt turns into 0.
int SalesData::SelecionaCupomItemMax(int iIDCupom)
{
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As Qtd From CUPOMITEM  Where IDCUPOM = %1"
                                      " and ID_EMPRESA = %2")
                           .arg(iIDCupom)
                           .arg(DMClient->idEmpresa_DM),
                       {}, QStringLiteral("Qtd"), QStringLiteral("Auxiliar Max Item Cupom"))
        .toInt();
}

// Payments come as stored, with no change taken off, unlike the sums built with valorSemTroco.
bool SalesData::SelecionaCupomPagamentos(int iIDCupom)
{
    return openSelection(cdsCupomPagamento,
                         QStringLiteral(" Select *  From CUPOMPAGAMENTO  Where IDCUPOM = %1"
                                        " and ID_EMPRESA = %2 Order by 1")
                             .arg(iIDCupom)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Cupom Pagamentos"));
}

// The union takes its names from the first select, so the second must keep the same column order.
// A sale with 30.00 of credit and a card payment of 50.00 gives 30.00 with code 5 and brand 0,
// then 50.00 with the codes of its type. A totaltroca of 0 or null adds no row.
bool SalesData::SelecionaCupomPagamentosNFCe(int iIDCupom)
{
    // One group per payment line whose payment type maps to a fiscal payment code and a card
    // brand, in payment order. The customer's credit the sale used is a payment too, the
    // store's credit (05), taken first: the document's value stays the goods', and the change
    // is what the payments leave over it.
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" select tPag, valor, tBand from ("
                                        " select 5 as tPag, cu.totaltroca as valor, 0 as tBand,"
                                        " 0 as ordem, 0 as id from cupomfiscal cu"
                                        " where cu.idcupom = :pa0 and cu.id_empresa = :pa1"
                                        " and cu.totaltroca > 0"
                                        " union all"
                                        " select nfce_fp.id, cp.valor, nfce_bc.id, 1, cp.id"
                                        " from cupompagamento cp, tipopagamento tp,"
                                        " nfce_formapagto nfce_fp, nfce_bandeiracartao nfce_bc "
                                        " where cp.id_tipopagamento = tp.id and"
                                        " tp.id_nfce_pagto = nfce_fp.id and"
                                        " tp.id_nfce_bandeiracartao = nfce_bc.id and"
                                        " cp.idcupom = :pa0 and cp.id_empresa = :pa1)"
                                        " order by ordem, id"),
                         {iIDCupom, DMClient->idEmpresa_DM}, QStringLiteral("Cupom Pagamentos NFC-e"));
}

// No company is asked for, unlike in the selections above: with 1200 as the highest id in one
// company and 1500 in another, the result is 1500 whichever is selected. An empty table gives 0.
int SalesData::SelecionaMaxCupomFiscal()
{
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(IDCUPOM)As ultimo From CUPOMFISCAL "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Cupom Fiscal"))
        .toInt();
}

// The group by only drops repeats: lines in groups 1, 1, 2, 2 and 2 give two rows. Each id_grupo
// can then be passed to SelecionaCupomGrupoIDCupom. The company comes from the caller, not from
// the session.
bool SalesData::SelecionaCupomGrupo(int iIDCupom, int iIDEmpresa)
{
    return openSelection(cdsCupomItem_GrupoSel,
                         QStringLiteral(" select cg.idcupom, cg.id_empresa, cg.id_grupo "
                                        " from cupomitem_grupo cg "
                                        " where cg.idcupom = :pa0 and cg.id_empresa = :pa1 "
                                        " group by cg.idcupom, cg.id_empresa, cg.id_grupo "),
                         {iIDCupom, iIDEmpresa}, QStringLiteral("Localiza Cupom Grupo"));
}

// The sale line is found by line id, sale and company together, as the line id alone could match
// lines of other sales.
bool SalesData::SelecionaCupomGrupoIDCupom(int iIDCupom, int iIDEmpresa, int iIDGrupo)
{
    return openSelection(cdsCupomItem_GrupoRel,
                         QStringLiteral(" select ci.quantidade, ci.valortotal, p.descricaoecf,"
                                        " cg.id, cg.idcupomitem, cg.idcupom, cg.id_empresa,"
                                        " cg.id_produto, cg.id_grupo  from cupomitem_grupo cg "
                                        " inner join cupomitem ci on (cg.idcupomitem = ci.id and"
                                        " cg.idcupom = ci.idcupom and cg.id_empresa = ci.id_empresa)"
                                        " inner join produto p on (cg.id_produto = p.id) "
                                        " where cg.idcupom = :pa0 and cg.id_empresa = :pa1 and    "
                                        "   cg.id_grupo = :pa2 "),
                         {iIDCupom, iIDEmpresa, iIDGrupo},
                         QStringLiteral("Localiza Cupom Item Grupo"));
}

// --- sale-line postings --------------------------------------------------------------------------

bool SalesData::AtualizarPrCustoCupom(int iID_Cupom, int iID_Empresa, int iID_Produto,
                                      double dPrCusto)
{
    // The key is the product, not the line, so each line of that product in the sale gets the
    // cost.
    return runStatement(QStringLiteral(" UPDATE CUPOMITEM Set PRECOCUSTO = :pa0 "
                                       " Where ID_PRODUTO = %1 AND IDCUPOM = %2"
                                       " AND ID_EMPRESA = %3")
                            .arg(iID_Produto)
                            .arg(iID_Cupom)
                            .arg(iID_Empresa),
                        {dPrCusto}, QStringLiteral("Auxiliar Ajustar Pr.Custo Cupom Item"));
}

// The quantity is set, not added: calls with 2 and then 3 leave 3, so a caller that dispatches in
// parts passes the running total.
bool SalesData::ExpedirItemCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, double nQtde)
{
    return runStatement(QStringLiteral(" UPDATE CUPOMITEM Set QTDE_EXPEDIDO = :pa0 "
                                       " Where ID_PRODUTO = %1 AND IDCUPOM = %2"
                                       " AND ID_EMPRESA = %3")
                            .arg(iID_Produto)
                            .arg(iID_Cupom)
                            .arg(iID_Empresa),
                        {nQtde}, QStringLiteral("Auxiliar Expedir Cupom Item"));
}

bool SalesData::FecharExpedicaoCupom(int iID_Cupom, int iID_Empresa)
{
    // One reading serves both columns. Read separately around midnight, the old day could be
    // paired with 00:00 and put the end almost a day early.
    const QDateTime now = QDateTime::currentDateTime();
    // The quantities posted by ExpedirItemCupom are not checked, and closing the sale again
    // overwrites the end time and the user.
    return runStatement(QStringLiteral(" update cupomfiscal set expedicao = 'OK',"
                                       " DT_FIM_EXP = :pa0,  HR_FIM_EXP = :pa1,"
                                       " ID_USER_EXP = :pa2 where idcupom = :pa3"
                                       " and id_empresa = :pa4 "),
                        {now.date(), now.time(), DMClient->IDUsuario, iID_Cupom, iID_Empresa},
                        QStringLiteral("Auxiliar Fechar Expedição Cupom "));
}

// Both document ids are written at each call, so the one that does not apply is overwritten with
// what the caller passed. An item id from another consignment changes no row.
bool SalesData::AlteraStatusConsignadoVendido(int iConsignado, int iConsignadoItem,
                                              int iIDCupom, int iIDNotaFiscal)
{
    return runStatement(QStringLiteral(" UPDATE VENDEDORCONSIGNADO_ITEM Set STATUS = 'V' ,"
                                       " ID_CUPOM = :pa0, ID_NOTAFISCAL = :pa1  Where ID = :pa2"
                                       " and ID_VENDEDORCONSIGNADO = :pa3 "),
                        {iIDCupom, iIDNotaFiscal, iConsignadoItem, iConsignado},
                        QStringLiteral("Status Consignado Vendido"));
}

// The lines are read for the selected company, while the lookup and the update use iID_Empresa, so
// the two have to be the same.
void SalesData::AcertarPrCustoCupom(int iID_Cupom, int iID_Empresa)
{
    SelecionaCupomItemID_Cupom(iID_Cupom);
    // A product on several lines is posted once per line; each update sets the same cost, so the
    // repeats change nothing.
    for (cdsCupomItem->first(); !cdsCupomItem->eof(); cdsCupomItem->next()) {
        const int produto = cdsCupomItem->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        // The cost of the product's stock row in the sale's company; a product without one
        // keeps the cost the item has.
        if (!productsData().LocalizaProdutoEmpresa(
                QStringLiteral(" and P.ID=%1 and PE.id_empresa = %2").arg(produto).arg(iID_Empresa)))
            continue;
        // The cost is read from the row the lookup has just left in cdsConsProduto, so it must be
        // taken before the next lookup.
        AtualizarPrCustoCupom(iID_Cupom, iID_Empresa, produto,
                              productsData().cdsConsProduto->fieldByName(QStringLiteral("PRCUSTO"))->asFloat());
    }
}

// --- tax columns of a sale line ------------------------------------------------------------------

bool SalesData::ReajustarCSTCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                         const QString &sCST)
{
    // The statement sets CST alone; amounts on the line are not recalculated here.
    return salesReajustarCupomItem("CST", iID, IdEmpresa, iIDCupom, iIDProduto, sCST,
                              QStringLiteral("Auxiliar Reajustar CST"));
}

// The NCM changes on the sale line only; the product's registry entry is not touched.
bool SalesData::ReajustarNCMCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                         const QString &sNCM)
{
    return salesReajustarCupomItem("ncm", iID, IdEmpresa, iIDCupom, iIDProduto, sNCM,
                              QStringLiteral("Auxiliar Reajustar NCM"));
}

// This writes the line's ID_CFOP; the ID_CFOP of the sale itself, in CUPOMFISCAL, stays as it is.
bool SalesData::ReajustarCFOPCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                          const QString &sCFOP)
{
    return salesReajustarCupomItem("ID_CFOP", iID, IdEmpresa, iIDCupom, iIDProduto, sCFOP,
                              QStringLiteral("Auxiliar Reajustar CFOP"));
}
