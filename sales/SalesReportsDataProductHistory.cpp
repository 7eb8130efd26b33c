// The report queries of a product's history tabs: invoice items, sold and exchanged items and
// consigned items, with their calculated columns.
#include "sales/SalesReportsData.h"

#include "data/CalcFields.h"
#include "data/ClientSession.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// The invoice's own columns, then its supplier, user, the item, the product and its sector.
const char *const kNotaDetalhado =
    "ID integer; ID_EMPRESA integer; ID_FORNECEDOR integer; ID_CFOP string(8); "
    "ID_TRANSPORTADORA integer; ID_USUARIO smallint; NUMERO string(9); SERIE string(3); "
    "STATUS_NOTA char(1); CANCELADA char(1); TIPO_OPERACAO char(1); TIPO_NOTA char(1); "
    "INDICADOR_FORMA_PAGAMENTO char(1); DATA_EMISSAO date; DATA_ENTRADA_SAIDA date; "
    "HORA_ENTRADA_SAIDA time; VALOR_TOTAL_PRODUTOS decimal(15,6) fmt(#,##0.00); "
    "VALOR_TOTAL_NOTA decimal(15,6) fmt(#,##0.00); VALOR_DESCONTO decimal(15,6) fmt(#,##0.00); "
    "TAXA_DESCONTO decimal(15,6) fmt(0.00); DESCONTO_ITENS decimal(15,6) fmt(#,##0.00); "
    "VALOR_ACRESCIMO decimal(15,6) fmt(#,##0.00); TAXA_ACRESCIMO decimal(15,6) fmt(0.00); "
    "ACRESCIMO_ITENS decimal(15,6) fmt(#,##0.00); BASE_CALC_ICMS decimal(15,6) fmt(#,##0.00); "
    "VALOR_ICMS decimal(15,6) fmt(#,##0.00); BASE_CALC_ICMS_ST decimal(15,6) fmt(#,##0.00); "
    "VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); VALOR_IPI decimal(15,6) fmt(#,##0.00); "
    "VALOR_PIS decimal(15,6) fmt(#,##0.00); VALOR_COFINS decimal(15,6) fmt(#,##0.00); "
    "VALOR_FRETE decimal(15,6) fmt(#,##0.00); VALOR_SEGURO decimal(15,6) fmt(#,##0.00); "
    "OUTRAS_DESPESAS_ACESSORIAS decimal(15,6) fmt(#,##0.00); QUANTIDADE_FATURA smallint; "
    "XMLNFEGERADO char(1); XMLNFEENVIADO char(1); NUM_ORCAMENTO integer; "
    "NOMEFANTASIA string(50); NOMEUSUARIO string(50); ITEMID integer; ID_PRODUTO integer; "
    "QUANTIDADE decimal(15,4) fmt(0.0); VALOR_UNITARIO decimal(15,6) fmt(#,##0.00); "
    "PRECO_CUSTO decimal(15,6) fmt(#,##0.00); ITEMTAXADESCONTO decimal(15,6) fmt(0.00 %); "
    "ITEMTAXAACRESCIMO decimal(15,6) fmt(0.00 %); ITEMICMS decimal(15,6) fmt(#,##0.00); "
    "ITEMPIS decimal(15,6) fmt(#,##0.00); ITEMIPI decimal(15,6) fmt(#,##0.00); "
    "ITEMCOFINS decimal(15,6) fmt(#,##0.00); ITEMTAXAICMS decimal(15,6) fmt(0.00 %); "
    "ITEMTAXAPIS decimal(15,6) fmt(0.00 %); ITEMTAXAIPI decimal(15,6) fmt(0.00 %); "
    "ITEMTAXACOFINS decimal(15,6) fmt(0.00 %); CODBAR string(20); DESCRICAOECF string(30); "
    "PRVENDA decimal(15,6) fmt(#,##0.00); PRCUSTO decimal(15,6) fmt(#,##0.00); "
    "PRCOMPRA decimal(15,6) fmt(#,##0.00); ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer; "
    "DESCR_SETOR string(50); DESCR_SUBSETOR string(50); DESCRICAOLONGA string(100); "
    "xFechado string(25) calc; xTipo_Operacao string(25) calc; "
    "xTipo_Nota string(25) calc; xSubTotal float calc fmt(#,##0.00)";

// The coupon's own columns come first, then the joined names, the item, the product and the
// calculated columns. Item rates are declared under ITEM names so they stay apart from the
// coupon's TAXADESCONTO and TAXAACRESCIMO. With one row per item the coupon amounts repeat:
// TOTALLIQUIDO summed over a coupon of three items counts it three times. A column marked calc is
// filled by cdsCupomVendaDetalhadoCalcFields, which finds it by this exact name.
const char *const kCupomDetalhado =
    "IDCUPOM integer; ID_EMPRESA integer; ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; "
    "ID_VENDEDOR integer; ID_USUARIO integer; DATA date; NUMERO string(9); SERIE string(3); "
    "TOTALBRUTO decimal(15,8) fmt(#,##0.00); "
    "TAXAACRESCIMO decimal(15,8) fmt(0.00%); TAXADESCONTO decimal(15,8) fmt(0.00%); "
    "TOTALLIQUIDO decimal(15,8) fmt(#,##0.00); TOTICMS decimal(15,8) fmt(#,##0.00); "
    "TOTPIS decimal(12,8) fmt(#,##0.00); TOTCOFINS decimal(12,8) fmt(#,##0.00); "
    "VALIDADO char(1); COMISSAO decimal(9,2) fmt(0.00%); DESCONTO decimal(15,8) fmt(#,##0.00); "
    "ACRESCIMO decimal(15,8) fmt(#,##0.00); TROCO decimal(15,2) fmt(#,##0.00); "
    "NUM_ORCAMENTO integer; TIPO_FRETE integer; TOTALTROCA decimal(15,2) fmt(#,##0.00); "
    "TIPO_OPERACAO char(1); DESCONTO_NO_ITEM decimal(15,2) fmt(#,##0.00); "
    "ACRESCIMO_NO_ITEM decimal(15,2) fmt(#,##0.00); TOTAL_FRETE decimal(12,2) fmt(#,##0.00); "
    "NOMEDIZIMISTA string(80); "
    "NOMEUSUARIO string(50); NOMEVENDEDOR string(50); DESCR_FORMAPAGAMENTO string(50); "
    "ITEMID integer; ID_PRODUTO integer; QUANTIDADE decimal(15,4) fmt(0.0); "
    "PRECO decimal(15,8) fmt(#,##0.00); PRECOCUSTO decimal(15,8) fmt(#,##0.00); "
    "ITEMTAXADESCONTO decimal(15,8) fmt(0.00%); ITEMTAXAACRESCIMO decimal(15,8) fmt(0.00%); "
    "ITEMICMS decimal(15,8) fmt(0.00%); ITEMPIS decimal(15,8) fmt(0.00%); "
    "ITEMPIS_1 decimal(15,8) fmt(0.00%); ITEMIPI decimal(15,8) fmt(0.00%); "
    "ITEMCOFINS decimal(15,8) fmt(0.00%); "
    "CODBAR string(20); DESCRICAOECF string(30); PRVENDA decimal(15,6) fmt(#,##0.00); "
    "PRCUSTO decimal(15,6) fmt(#,##0.00); PRCOMPRA decimal(15,6) fmt(#,##0.00); "
    "ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer; "
    "DESCR_SETOR string(50); DESCR_SUBSETOR string(50); "
    "xFechado string(25) calc; xSubTotal float calc fmt(#,##0.00); "
    "xSubTotalCusto float calc fmt(#,##0.00); xMargemVendidaItem float calc fmt(0.00); "
    "xLucroItem float calc fmt(#,##0.00); xDesconto_Global float calc fmt(0.00); "
    "xDesconto_Item float calc fmt(0.00); xAcrescimo_Global float calc fmt(0.00); "
    "xAcrescimo_Item float calc fmt(0.00); xQuantidade float calc fmt(0.0); "
    "xQtdePecas float calc fmt(0.0); xTotalNotaBruto float calc fmt(#,##0.00); "
    "xTotalNotaLiquido float calc fmt(#,##0.00); xTotalFrete float calc fmt(#,##0.00)";

// Mirrors the select list of SelecionaRelVendedorConsignadoItensAgrupado, so a column added here
// needs its twin there, in the select and in the Group by. A row stands for a product in one
// status, hence the same ID_PRODUTO can come back several times. The sums arrive ready from the
// database and no calculated column is needed.
const char *const kConsignadoAgrupado =
    "ID_PRODUTO integer; STATUS char(1); QUANTIDADE decimal(15,2) fmt(0.0); "
    "QUANT_DEVOLVIDA decimal(15,2) fmt(0.0); QTD_ACERTADO decimal(15,2) fmt(0.0); "
    "SUBTOTAL decimal(15,2) fmt(#,##0.00); SUBTOTALCUSTO decimal(15,2) fmt(#,##0.00); "
    "CODBAR string(20); DESCRICAOLONGA string(100); ESTOQUE decimal(15,4) fmt(0.0); "
    "REFFABRICANTE string(60); PRVENDA decimal(15,4) fmt(#,##0.00); DESCONTO_VIP decimal(15,4) fmt(#,##0.00); "
    "DESCONTO_COMERCIAL decimal(15,4) fmt(#,##0.00); VALOR_DESC_COMERCIAL_AVISTA decimal(15,4) fmt(#,##0.00); "
    "VALOR_DESC_COMERCIAL_APRAZO decimal(15,4) fmt(#,##0.00)";

// clang-format off
const DataSetDecl kHistoryDataSets[] = {
    {"cdsNotaEntradaDetalhado", "", "dspNotaEntradaDetalhado", "sdsNotaEntradaDetalhado", kText,
     kAll, kNotaDetalhado},
    {"cdsCupomVendaDetalhado", "", "dspCupomVendaDetalhado", "sdsCupomVendaDetalhado", kText, kAll,
     kCupomDetalhado},
    {"cdsVendedorConsigRelAgrupado", "", "dspVendedorConsigRelAgrupado",
     "sdsVendedorConsigRelAgrupado", kText, kAll, kConsignadoAgrupado},
};
// clang-format on

// A rate of a unit price, rounded to cents as the screens show it.
double taxaDe(double valor, double taxa)
{
    // Evaluated left to right: the percentage is taken, scaled to cents, rounded and scaled back.
    // For 19.99 at 7.5 it gives 1.49925, then 149.925, 150 and finally 1.50. std::round takes
    // halves away from zero.
    return std::round(valor * taxa / 100 * 100) / 100;
}

// Shared by the three consignment queries. It ends inside the Where clause, so whatever is
// appended has to begin with "and" or with a Group by, and filters must use the aliases VC, VCI,
// V, P, U and PE. Tying the stock row to the seller's company keeps a product stocked in two
// companies from doubling each item and its sums. These are inner joins: an item whose product has
// no stock row in that company drops out.
const char *const kVendedorConsignadoJoins =
    " From VENDEDORCONSIGNADO VC,  VENDEDORCONSIGNADO_ITEM VCI,  Vendedor V, Produto P, "
    "USUARIO U,  ProdutoEstoque PE  Where VC.ID = VCI.id_vendedorconsignado "
    " And VC.ID_VENDEDOR = V.ID and v.id_empresa = pe.id_empresa  And VC.ID_USUARIO = U.pkidusuario "
    " And VCI.ID_PRODUTO = P.ID  And P.ID = PE.ID_PRODUTO  And VC.Data_Saida BETWEEN :pa0 and :pa1 ";

} // namespace

// Has to run before the queries on these data sets, since it fills the member pointers that they
// pass to openSelection.
void SalesReportsData::declareProductHistoryDataSets()
{
    // The declarations go first because the lookups below ask for the data sets by the names given
    // in this table; a name changed in one place must change in both.
    for (const DataSetDecl &d : kHistoryDataSets)
        declare(d);
    cdsNotaEntradaDetalhado = dataSet(QStringLiteral("cdsNotaEntradaDetalhado"));
    cdsCupomVendaDetalhado = dataSet(QStringLiteral("cdsCupomVendaDetalhado"));
    cdsVendedorConsigRelAgrupado = dataSet(QStringLiteral("cdsVendedorConsigRelAgrupado"));
    // The handlers capture this, so the object must still exist whenever one of these data sets
    // calculates a row. The grouped consignment set gets no handler, having no calculated columns.
    cdsNotaEntradaDetalhado->onCalcFields = [this](ClientDataSet &d) { cdsNotaEntradaDetalhadoCalcFields(d); };
    cdsCupomVendaDetalhado->onCalcFields = [this](ClientDataSet &d) { cdsCupomVendaDetalhadoCalcFields(d); };
}

// pSqlComp is pasted between the date condition and the Order By, so it is either empty or starts
// with "and". The joins are inner ones: an item is left out when its product lacks a stock row,
// sector or sub-sector for the invoice's company. The sub-sector is matched together with its
// sector, so a number reused under another sector cannot duplicate the item. NF.* repeats on each
// item row, so invoice totals must not be summed across rows.
bool SalesReportsData::SelecionaRelNotaItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                                     const QString &pSqlComp)
{
    // One row per item, with the product's stock row of the invoice's company and its sector
    // and sub-sector there (the callers filter on P, Pe and F).
    return openSelection(
        cdsNotaEntradaDetalhado,
        QStringLiteral(
            " Select NF.*, F.NOMEFANTASIA, (U.NOME)As NomeUsuario, (NFI.ID)As ItemID, NFI.ID_PRODUTO, "
            " NFI.QUANTIDADE, NFI.VALOR_UNITARIO, NFI.PRECO_CUSTO, "
            " (NFI.TAXA_DESCONTO)As ItemTaxaDesconto, (NFI.TAXA_ACRESCIMO)As ItemTaxaAcrescimo, "
            " (NFI.BASE_ICMS)As ItemICMS, (NFI.VALOR_PIS)As ItemPIS, (NFI.VALOR_IPI)As ItemIPI, "
            " (NFI.VALOR_COFINS)As ItemCOFINS, (NFI.TAXA_ICMS)As ItemTaxaICMS, "
            " (NFI.TAXA_PIS)As ItemTaxaPIS, (NFI.TAXA_IPI)As ItemTaxaIPI, "
            " (NFI.TAXA_COFINS)As ItemTaxaCOFINS, P.CODBAR, P.DESCRICAOECF, P.PRVENDA, P.PRCUSTO, "
            " P.PRCOMPRA, Pe.ID_PRODUTOSETOR, Pe.ID_PRODUTOSUBSETOR, (PS.DESCRICAO)As Descr_Setor, "
            " (PSS.DESCRICAO)As Descr_SubSetor, P.DESCRICAOLONGA "
            " From NOTAFISCAL NF "
            " join FORNECEDOR F on NF.ID_FORNECEDOR = F.ID "
            " join USUARIO U on NF.ID_USUARIO = U.PKIDUSUARIO "
            " join NOTAFISCAL_ITEM NFI on NF.ID = NFI.ID_NOTAFISCAL "
            " join PRODUTO P on NFI.ID_PRODUTO = P.ID "
            " join PRODUTOESTOQUE Pe on P.ID = Pe.ID_PRODUTO and Pe.ID_EMPRESA = NF.ID_EMPRESA "
            " join PRODUTOSETOR PS on Pe.ID_PRODUTOSETOR = PS.IDSETOR "
            " join PRODUTOSUBSETOR PSS on Pe.ID_PRODUTOSETOR = PSS.IDSETOR "
            "   and Pe.ID_PRODUTOSUBSETOR = PSS.IDSUBSETOR "
            " Where NF.DATA_EMISSAO Between :pa0 and :pa1 ")
            + pSqlComp + QStringLiteral(" Order By NF.data_emissao, NF.id, P.descricaoecf "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Nota Itens Detalhado"));
}

// Lists the items one by one for the current company. Both VC.* and VCI.* are selected, and the
// item's key is also selected as ID_1 to tell it from the header's ID. pSqlCompl comes last in the
// statement, so it may carry an Order By after its conditions. The prices and discounts taken from
// P are the product's present ones, whereas the item's own price comes with VCI.*.
bool SalesReportsData::SelecionaRelVendedorConsignadoItens(const QDate &pDtInicio, const QDate &pDtFim,
                                                           const QString &pSqlCompl)
{
    QVariantList params = periodParams(Period::DaysOnly, pDtInicio, pDtFim);
    // Appended after the period's dates so that it lands on :pa2; putting it earlier would shift
    // the dates to the wrong markers.
    params << clientSession().idEmpresa_DM;
    return openSelection(
        cdsVendedorConsigRel,
        QStringLiteral(" Select VC.*,VCI.*  ,VCI.ID as ID_1 ,(V.Nome)As Vendedor,P.CODBAR,P.DESCRICAOECF,"
                       "P.DESCRICAOLONGA,PE.ESTOQUE  ,(U.nome)As NomeUsuario, p.reffabricante, "
                       "p.prvenda, p.desconto_vip   , P.DESCONTO_COMERCIAL, "
                       "P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO ")
            + QString::fromLatin1(kVendedorConsignadoJoins)
            + QStringLiteral(" and pe.id_empresa = :pa2 ") + pSqlCompl,
        params, QStringLiteral("Relatório Vendedor Consignado Itens"));
}

// Adds up the same items per product and status. Money is counted on what is still out: with 10
// delivered, 3 returned and 5 settled, 2 remain, and at a price of 20.00 SubTotal gains 40.00. A
// null in any of the three quantities makes that item's product null, and Sum passes over it.
// pSqlCompl stands before the Group by, so it can filter items but not the sums.
bool SalesReportsData::SelecionaRelVendedorConsignadoItensAgrupado(const QDate &pDtInicio,
                                                                   const QDate &pDtFim,
                                                                   const QString &pSqlCompl)
{
    QVariantList params = periodParams(Period::DaysOnly, pDtInicio, pDtFim);
    // The company again takes the third place, for the :pa2 condition added after the shared
    // joins.
    params << clientSession().idEmpresa_DM;
    return openSelection(
        cdsVendedorConsigRelAgrupado,
        QStringLiteral(" Select  VCI.id_produto,VCI.status  ,Sum(VCI.quantidade)As Quantidade  "
                       ",Sum(VCI.quant_devolvida)As Quant_Devolvida  ,Sum(VCI.qtd_acertado)As "
                       "Qtd_Acertado  ,Sum((VCI.quantidade - VCI.quant_devolvida - "
                       "VCI.qtd_acertado) * VCI.preco)As SubTotal  ,Sum((VCI.quantidade - "
                       "VCI.quant_devolvida - VCI.qtd_acertado) * VCI.precocusto)As SubTotalCusto "
                       " ,P.CODBAR, P.DESCRICAOLONGA, PE.ESTOQUE, P.REFFABRICANTE, P.PRVENDA, P.DESCONTO_VIP, "
                       " P.DESCONTO_COMERCIAL, P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO ")
            + QString::fromLatin1(kVendedorConsignadoJoins)
            + QStringLiteral(" and pe.id_empresa = :pa2 ") + pSqlCompl
            + QStringLiteral(" Group by  VCI.id_produto,VCI.status, P.CODBAR, P.DESCRICAOLONGA, "
                             "PE.ESTOQUE, P.REFFABRICANTE, P.PRVENDA, P.DESCONTO_VIP, P.DESCONTO_COMERCIAL, "
                             "P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO order by P.DESCRICAOLONGA"),
        params, QStringLiteral("Relatório Vendedor Consignado Itens Agrupado"));
}

// Condenses the period to one row per seller and status, with the balance in pieces as Saldo and
// its value at sale and cost price. Only the two dates are bound: there is no :pa2 here as in the
// item queries, so a caller that wants a single company puts that condition in pSqlCompl. Grouping
// by V.ID as well as the name keeps two sellers of the same name apart.
bool SalesReportsData::SelecionaRelVendedorConsignadoResumo(const QDate &pDtInicio, const QDate &pDtFim,
                                                            const QString &pSqlCompl)
{
    return openSelection(
        cdsAuxiliar,
        QStringLiteral(" Select  VCI.status  ,Sum(VCI.quantidade)As Quantidade  "
                       ",Sum(VCI.quant_devolvida)As Quant_Devolvida  ,Sum(VCI.qtd_acertado)As "
                       "Qtd_Acertado  ,Sum(VCI.quantidade - VCI.quant_devolvida - "
                       "VCI.qtd_acertado)As Saldo ,Sum((VCI.quantidade - VCI.quant_devolvida - "
                       "VCI.qtd_acertado) * VCI.preco)As SubTotal ,Sum((VCI.quantidade - "
                       "VCI.quant_devolvida - VCI.qtd_acertado) * VCI.precocusto)As SubTotalCusto "
                       " ,(V.ID)As Vendedor_ID, (V.Nome)As Vendedor ")
            + QString::fromLatin1(kVendedorConsignadoJoins) + pSqlCompl
            + QStringLiteral(" Group by  VCI.status ,V.ID,V.Nome"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Vendedor Consignado Resumo"));
}

// Called for a row of the invoice listing to fill its calculated columns from the stored ones;
// nothing is written back to the invoice.
void SalesReportsData::cdsNotaEntradaDetalhadoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Just the letter V counts as closed; any other status is shown as open.
    r.set("xFechado", r.text("STATUS_NOTA") == QStringLiteral("V") ? QStringLiteral("Fechada.")
                                                                   : QStringLiteral("Aberta."));
    // E is the one value tested, so any other operation type falls to the outgoing label.
    QString tipo = r.text("TIPO_OPERACAO") == QStringLiteral("E") ? QStringLiteral("Entrada")
                                                                  : QStringLiteral("Saida");
    // An incoming note under CFOP 5.202 is relabelled as an exchange. The comparison is on the
    // exact text, dot included, and an outgoing note with the same CFOP keeps its label.
    if (r.text("TIPO_OPERACAO") == QStringLiteral("E") && r.text("ID_CFOP") == QStringLiteral("5.202"))
        tipo = QStringLiteral("Troca");
    r.set("xTipo_Operacao", tipo);
    const double unitario = r.num("VALOR_UNITARIO");
    // A discount rate above zero wins and the surcharge is then ignored. For 50.00 with a 10%
    // discount the price becomes 45.00; with neither rate the surcharge branch adds zero and
    // leaves the price as it was.
    const double preco = r.num("ITEMTAXADESCONTO") > 0
                             ? unitario - taxaDe(unitario, r.num("ITEMTAXADESCONTO"))
                             : unitario + taxaDe(unitario, r.num("ITEMTAXAACRESCIMO"));
    // The rate was rounded on one unit before multiplying, so 3 pieces at 45.00 give 135.00. The
    // product itself is not rounded: VALOR_UNITARIO holds six decimals, and the display format
    // alone shortens the result.
    r.set("xSubTotal", r.num("QUANTIDADE") * preco);
}

// Fills the coupon listing's calculated columns. Subtotal, cost, margin and profit belong to the
// item of the row, unlike the coupon amounts copied first.
void SalesReportsData::cdsCupomVendaDetalhadoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // These four are copied from stored amounts. The item's percentage rates play no part in them;
    // they act further down, in the subtotal.
    r.set("xDesconto_Item", r.num("DESCONTO_NO_ITEM"));
    r.set("xDesconto_Global", r.num("DESCONTO"));
    r.set("xAcrescimo_Item", r.num("ACRESCIMO_NO_ITEM"));
    r.set("xAcrescimo_Global", r.num("ACRESCIMO"));
    r.set("xFechado", r.text("VALIDADO") == QStringLiteral("S") ? QStringLiteral("Cupom Fechado.")
                                                                : QStringLiteral("Cupom Aberto."));
    const double preco = r.num("PRECO");
    const double quantidade = r.num("QUANTIDADE");
    // The rate is rounded per unit and then multiplied, which can differ from rounding the whole
    // line: 3 pieces at 10.00 less 3.33% give 9.67 each and 29.01, while 3.33% of 30.00 would
    // leave 29.00. As with invoices, a positive discount shuts out the surcharge.
    const double subTotal = r.num("ITEMTAXADESCONTO") > 0
                                ? (preco - taxaDe(preco, r.num("ITEMTAXADESCONTO"))) * quantidade
                                : (preco + taxaDe(preco, r.num("ITEMTAXAACRESCIMO"))) * quantidade;
    // Uses the cost stored with the item, not the product's PRCUSTO, so a later change of the
    // product's cost does not alter past profit.
    const double custo = quantidade * r.num("PRECOCUSTO");
    r.set("xSubTotal", subTotal);
    r.set("xSubTotalCusto", custo);
    // The margin is measured on cost: a subtotal of 150.00 over a cost of 120.00 gives 25. An item
    // without cost shows 0 instead of dividing by zero.
    r.set("xMargemVendidaItem", custo != 0 ? subTotal / custo * 100 - 100 : 0);
    r.set("xLucroItem", subTotal - custo);
    r.set("xQuantidade", quantidade);
    r.set("xQtdePecas", quantidade);
}

// Works on the columns that SelecionaRelVendedorConsignadoItens selects. Its balance and sale
// value follow the formulas in the Sum expressions of the grouped and summary queries, so a change
// to one must be made in the others for the reports to agree.
void SalesReportsData::cdsVendedorConsigRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", r.text("FECHADO") == QStringLiteral("S") ? QStringLiteral("Sim")
                                                               : QStringLiteral("Não"));
    // The texts are UTF-8 because of the accented one, which is why the loop reads them with
    // fromUtf8 while the letters need just Latin-1.
    static const std::pair<const char *, const char *> kStatus[] = {
        {"C", "Consignado"}, {"E", "Editando"}, {"D", "Devolvido"}, {"O", "Pré-Venda"},
        {"V", "Vendido"}};
    // Stays empty when STATUS matches none of the letters, so an unknown status shows as blank.
    QString status;
    // No break is needed: the letters are distinct, so at most one entry sets the text.
    for (const auto &[letra, texto] : kStatus)
        if (r.text("STATUS") == QString::fromLatin1(letra))
            status = QString::fromUtf8(texto);
    r.set("xStatus", status);
    const double quantidade = r.num("QUANTIDADE");
    // What the seller still holds: 10 delivered less 3 returned and 5 settled leaves 2.
    const double saldo = quantidade - r.num("QUANT_DEVOLVIDA") - r.num("QTD_ACERTADO");
    r.set("xQuantidade", quantidade);
    r.set("xQtdDevolvida", r.num("QUANT_DEVOLVIDA"));
    r.set("xQtdAcerto", r.num("QTD_ACERTADO"));
    r.set("xSaldoQtd", saldo);
    // The sale value is taken on the balance, so 2 pieces left at 20.00 give 40.00 whatever was
    // delivered at first.
    r.set("xSubTotal", r.num("PRECO") * saldo);
    // Here the cost covers the full quantity delivered, while xSubTotalCustoSaldo covers the
    // balance. With a cost of 8.00, 10 delivered and 2 left, they are 80.00 and 16.00; the second
    // is the one comparable with xSubTotal, and the one the grouped query calls SubTotalCusto.
    r.set("xSubTotalCusto", r.num("PRECOCUSTO") * quantidade);
    r.set("xSubTotalCustoSaldo", r.num("PRECOCUSTO") * saldo);
    const double venda = r.num("PRVENDA");
    // The price of one unit after the VIP percentage; no quantity enters. 200.00 at 15 gives
    // 170.00. The value is left unrounded.
    r.set("xTotalVip", venda - venda / 100 * r.num("DESCONTO_VIP"));
}
