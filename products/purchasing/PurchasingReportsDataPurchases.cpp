// The purchase queries of the report client module: the purchase suggestion and what was
// bought per supplier and product.
#include "platform/data/ClientDataSet.h"
#include "products/purchasing/PurchasingReportsData.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// Each entry gives a column's name, its type and, with fmt, its display format. The plain columns
// have to match the names and aliases of the select in SelecionaRelSugestaoCompra; those marked
// calc are absent from that select and are filled by cdsRelSugestaoCompraCalcFields, so a new calc
// column needs a line there too.
const char *const kSugestaoCompra =
    "CODBAR string(20); DESCRICAOLONGA string(2000); PRCUSTO decimal(15,2) fmt(#,##0.00); "
    "PRCOMPRA decimal(15,2) fmt(#,##0.00); PRVENDA decimal(15,2) fmt(#,##0.00); "
    "ESTOQUE decimal(15,2) fmt(0.0); ESTOQUEMIN decimal(15,2) fmt(0.0); "
    "ESTCONSIGNADO decimal(18,2) fmt(0.0); ESTLOCAL decimal(18,2) fmt(0.0); "
    "ACRESCENTAR decimal(15,2) fmt(0.00); "
    "xSugestao float calc fmt(0.0); xAcrescimo float calc fmt(0.0); "
    "xSomaAcresSugestao float calc fmt(0.0); xSugestaoEstLocal float calc fmt(0.0); "
    "xSomaAcresSugestaoEstLocal float calc fmt(0.0); xEstoque float calc fmt(0.0); "
    "xEstConsignado float calc fmt(0.0); xEstLocal float calc fmt(0.0); "
    "xMarkup float calc fmt(0.00 %)";

// The two calc columns are plain copies of QTDECOMPRA and VALORTOTAL, written by the handler that
// declarePurchases installs; the first six come from the query.
const char *const kItensComprados =
    "RAZAOSOCIAL string(80); DESCRICAOLONGA string(2000); QTDECOMPRA decimal(18,2) fmt(#,##0.00); "
    "VALORTOTAL decimal(18,2) fmt(#,##0.00); SETOR string(50); SUBSETOR string(50); "
    "xQtdeCompra float calc fmt(#,##0.00); xValorTotal float calc fmt(#,##0.00)";

// The sums of the sector queries: what the items came to, their cost (quantity times the
// item's cost) and their quantity.
#define SOMAS_SETOR                                                                              \
    "SOMAPR decimal(18,2) fmt(#,##0.00); SOMAPRCUSTO decimal(18,4) fmt(#,##0.00); "              \
    "SOMAQUANTIDADE decimal(18,4) fmt(#,##0.00); "
// These pieces are macros because the declarations below join them as adjacent string literals,
// which a const char pointer would not allow. A piece that another one follows has to end with ";
// ", or two columns would run together.
#define SETOR "DESCR_SETOR string(50); ID_SETOR integer; "
// Present only in the sub-sector declarations, whose queries also select Descr_SubSetor and
// ID_SubSetor.
#define SUBSETOR "DESCR_SUBSETOR string(50); ID_SUBSETOR integer; "
// Present only in the detail declarations, whose queries group down to the single product.
#define PRODUTO "ID_PRODUTO integer; CODBAR string(20); DESCRICAOECF string(120); "
// The sector datasets call their copied sums by these names. They have to agree with the names
// declarePurchases hands to copiaSomas for the same datasets. This piece closes the list, so it
// ends without a separator.
#define COPIAS_VENDIDO                                                                           \
    "xSomaPrVendido float calc fmt(#,##0.00); xSomaPrCustoVendido float calc fmt(#,##0.00); "    \
    "xSomaQuantidade float calc fmt(#,##0.00)"
// The same copies under the names the sub-sector datasets use; xSomaQuantidade is common to both
// sets.
#define COPIAS                                                                                   \
    "xSomaPr float calc fmt(#,##0.00); xSomaPrCusto float calc fmt(#,##0.00); "                  \
    "xSomaQuantidade float calc fmt(#,##0.00)"

// The quantities, unit prices, discount rates and totals are sums over a CFOP's items, not values
// of one item. xSubTotal is worked out from the first three of them in cdsRelResumoCFOPCalcFields.
const char *const kResumoCFOP =
    "ID string(7); DESCRICAO string(220); QUANTIDADE decimal(18,4) fmt(#,##0.00); "
    "VALOR_UNITARIO decimal(18,6) fmt(#,##0.00); TAXA_DESCONTO decimal(18,6) fmt(#,##0.00); "
    "VALOR_TOTAL decimal(18,2) fmt(#,##0.00); xSubTotal float calc fmt(#,##0.00)";

// clang-format off
const DataSetDecl kPurchases[] = {
    {"cdsNotaEntradaSetorResumo", "", "dspNotaEntradaSetorResumo", "sdsNotaEntradaSetorResumo",
     kText, kAll, SETOR SOMAS_SETOR COPIAS_VENDIDO},
    {"cdsNotaEntradaSubSetorResumo", "", "dspNotaEntradaSubSetorResumo",
     "sdsNotaEntradaSubSetorResumo", kText, kAll, SETOR SUBSETOR SOMAS_SETOR COPIAS},
    {"cdsNotaEntradaSetorDetalhe", "", "dspNotaEntradaSetorDetalhe", "sdsNotaEntradaSetorDetalhe",
     kText, kAll, SETOR PRODUTO SOMAS_SETOR COPIAS_VENDIDO},
    {"cdsNotaEntradaSubSetorDetalhe", "", "dspNotaEntradaSubSetorDetalhe",
     "sdsNotaEntradaSubSetorDetalhe", kText, kAll, SETOR SUBSETOR PRODUTO SOMAS_SETOR COPIAS},
    {"cdsRelResumoCFOP", "", "dspRelResumoCFOP", "sdsRelResumoCFOP", kText, kAll, kResumoCFOP},
    {"cdsRelSugestaoCompra", "", "dspRelSugestaoCompra", "sdsRelSugestaoCompra", kText, kAll,
     kSugestaoCompra},
    {"cdsRelItensComprados", "", "dspRelItensComprados", "sdsRelItensComprados", kText, kAll,
     kItensComprados},
};
// clang-format on

#undef SOMAS_SETOR
#undef SETOR
#undef SUBSETOR
#undef PRODUTO
#undef COPIAS_VENDIDO
#undef COPIAS

// Reads a field of the current row as a double. The calc handlers below take their inputs through
// it, so the name has to be one declared for the dataset.
double valor(const ClientDataSet &ds, const char *nome)
{
    return ds.fieldByName(QString::fromLatin1(nome))->asFloat();
}

// Copies the three sums into the calculated fields of the given names.
void copiaSomas(ClientDataSet &ds, const char *pr, const char *custo)
{
    // The target names come from the caller because the sector and sub-sector datasets name these
    // two copies differently; the sources SOMAPR and SOMAPRCUSTO are the same in all four.
    ds.fieldByName(QString::fromLatin1(pr))->setValue(valor(ds, "SOMAPR"));
    ds.fieldByName(QString::fromLatin1(custo))->setValue(valor(ds, "SOMAPRCUSTO"));
    ds.fieldByLiteral("xSomaQuantidade")->setValue(valor(ds, "SOMAQUANTIDADE"));
}

// The invoices' items of the period with their product's stock row in the invoice's company,
// its sector and sub-sector: each item once, whatever suppliers the product is linked to (a
// supplier filter tests PRODUTO_FORNECEDOR with EXISTS).
QString setorSql(const QString &colunas, const QString &condicao, const QString &cauda)
{
    // The pieces join in a fixed order: colunas opens the select, condicao lands right after the
    // period test and so has to begin with " and " or be empty, and cauda brings the group by and
    // order by. An item of quantity 3 with PRECO_CUSTO 2.50 adds 7.50 to SomaPrCusto. All joins
    // are inner, so an item whose product has no stock row in the invoice's company, or no sector
    // or sub-sector there, is left out of the sums.
    return QStringLiteral(" Select ") + colunas
           + QStringLiteral(", SUM(NFI.VALOR_TOTAL)As SomaPr, "
                            " SUM(NFI.QUANTIDADE * NFI.PRECO_CUSTO)As SomaPrCusto, "
                            " SUM(NFI.quantidade)As SomaQuantidade "
                            " From NOTAFISCAL NF "
                            " join USUARIO U on NF.ID_USUARIO = U.PKIDUSUARIO "
                            " join NOTAFISCAL_ITEM NFI on NF.ID = NFI.ID_NOTAFISCAL "
                            " join PRODUTO P on NFI.ID_PRODUTO = P.ID "
                            " join PRODUTOESTOQUE pe on P.ID = pe.ID_PRODUTO and pe.ID_EMPRESA = NF.ID_EMPRESA "
                            " join PRODUTOSETOR PS on pe.ID_PRODUTOSETOR = PS.IDSETOR "
                            " join PRODUTOSUBSETOR PSS on pe.ID_PRODUTOSETOR = PSS.IDSETOR "
                            "   and pe.ID_PRODUTOSUBSETOR = PSS.IDSUBSETOR "
                            " Where NF.DATA_EMISSAO Between :pa0 and :pa1 ")
           + condicao + cauda;
}

} // namespace

// Called once by the constructor, after the scratch datasets and the purchase-order ones. It
// declares this group's datasets, keeps a pointer to each and installs the handlers that fill
// their calc columns; the query methods below open the datasets through those pointers.
void PurchasingReportsData::declarePurchases()
{
    // Declaring comes before the lookups, which ask for the datasets by the names declared here.
    for (const DataSetDecl &d : kPurchases)
        declare(d);
    cdsNotaEntradaSetorResumo = dataSet(QStringLiteral("cdsNotaEntradaSetorResumo"));
    cdsNotaEntradaSubSetorResumo = dataSet(QStringLiteral("cdsNotaEntradaSubSetorResumo"));
    cdsNotaEntradaSetorDetalhe = dataSet(QStringLiteral("cdsNotaEntradaSetorDetalhe"));
    cdsNotaEntradaSubSetorDetalhe = dataSet(QStringLiteral("cdsNotaEntradaSubSetorDetalhe"));
    cdsRelResumoCFOP = dataSet(QStringLiteral("cdsRelResumoCFOP"));
    // Both sector datasets were declared with the "Vendido" names, so one handler serves the pair.
    for (ClientDataSet *ds : {cdsNotaEntradaSetorResumo, cdsNotaEntradaSetorDetalhe})
        ds->onCalcFields = [](ClientDataSet &d) { copiaSomas(d, "xSomaPrVendido", "xSomaPrCustoVendido"); };
    // The sub-sector pair was declared with the shorter names; swapping the two handlers would
    // address columns these datasets do not have.
    for (ClientDataSet *ds : {cdsNotaEntradaSubSetorResumo, cdsNotaEntradaSubSetorDetalhe})
        ds->onCalcFields = [](ClientDataSet &d) { copiaSomas(d, "xSomaPr", "xSomaPrCusto"); };
    cdsRelResumoCFOP->onCalcFields = [this](ClientDataSet &d) { cdsRelResumoCFOPCalcFields(d); };
    cdsRelSugestaoCompra = dataSet(QStringLiteral("cdsRelSugestaoCompra"));
    cdsRelSugestaoCompra->onCalcFields = [this](ClientDataSet &ds) {
        cdsRelSugestaoCompraCalcFields(ds);
    };
    cdsRelItensComprados = dataSet(QStringLiteral("cdsRelItensComprados"));
    // No arithmetic here: the query has already summed, and the handler only repeats both sums
    // under the calc names.
    cdsRelItensComprados->onCalcFields = [](ClientDataSet &ds) {
        ds.fieldByLiteral("xQtdeCompra")->setValue(valor(ds, "QTDECOMPRA"));
        ds.fieldByLiteral("xValorTotal")->setValue(valor(ds, "VALORTOTAL"));
    };
}

// The result is spliced into the select list of the suggestion query as a numeric literal, where a
// decimal comma would split it into two columns. 12.5 becomes "12.50" and 7.126 becomes "7.13", so
// a finer percentage is rounded before the calc fields see it.
QString PurchasingReportsData::textoAcrescimo(double fAcrescentar)
{
    // Always with a point, whatever the user's locale writes.
    return QString::number(fAcrescentar, 'f', 2);
}

// pSqlComp follows "where 1=1", so it may be empty or a run of " and " clauses. pOrderBy follows
// the group by and has to be a whole order by clause or empty.
bool PurchasingReportsData::SelecionaRelSugestaoCompra(const QString &pSqlComp, const QString &pOrderBy,
                                                       double fAcrescentar)
{
    // Only open consignments of the stock row's company reduce its local stock; a product with
    // nothing on consignment has its whole stock local.
    const QString consignado =
        QStringLiteral("coalesce(sum(v.quantidade - v.quant_devolvida - v.QTD_ACERTADO), 0)");
    // One arg call fills both places of %1, so the consigned quantity and the local stock rest on
    // the same expression: 10 handed out, 2 returned and 3 settled leave 5 out, and a stock of 20
    // gives 15 local. The caller's texts are joined after arg has run, so a percent sign in a LIKE
    // pattern is left alone. The consignment tests stand in the join's on clause; in the where
    // they would drop the products with nothing on consignment.
    const QString sql =
        QStringLiteral(" select p.codbar, p.descricaolonga, p.prcusto, p.prcompra, p.prvenda, "
                       " pe.estoque, pe.estoquemin, %1 as estconsignado, "
                       " (pe.estoque - %1) as estlocal, ")
            .arg(consignado)
        + textoAcrescimo(fAcrescentar)
        + QStringLiteral(" as ACRESCENTAR "
                         " from produto p "
                         " left outer join produtoestoque pe on (p.id = pe.id_produto) "
                         " left outer join vendedorconsignado_item v on ( pe.id_produto = v.id_produto "
                         " and v.status = 'C' and exists (select 1 from vendedorconsignado vc "
                         "   where vc.id = v.id_vendedorconsignado and vc.id_empresa = pe.id_empresa)) "
                         " where 1=1 ")
        + pSqlComp
        + QStringLiteral(" group by p.codbar, p.descricaolonga, p.prcusto, "
                         " p.prcompra,p.prvenda, pe.estoque, pe.estoquemin ")
        + pOrderBy;
    // The parameter list is empty because the fixed text has no placeholders; the add-on is
    // already written into it.
    return openSelection(cdsRelSugestaoCompra, sql, {}, QStringLiteral("Relatório Sugestão de Compra"));
}

// Works on the current row only. With a minimum of 20, a stock of 12, 9 of it local, and an add-on
// of 10 percent, the general suggestion is 8, its add-on 0.8 and their sum 8.8; the local
// suggestion is 11, or 12.1 with the add-on.
void PurchasingReportsData::cdsRelSugestaoCompraCalcFields(ClientDataSet &DataSet)
{
    const double estoque = valor(DataSet, "ESTOQUE");
    const double minimo = valor(DataSet, "ESTOQUEMIN");
    const double local = valor(DataSet, "ESTLOCAL");
    // The column holds a percentage, so 10 becomes 0.10 here.
    const double taxa = valor(DataSet, "ACRESCENTAR") / 100;
    // The general stock alone decides whether anything is suggested, for the local figures too. A
    // stock equal to the minimum counts as enough.
    if (minimo > estoque) {
        // Measured against the stock that is not out on consignment, so it exceeds the general
        // shortage by the consigned quantity.
        const double faltaLocal = minimo - local;
        DataSet.fieldByLiteral("xSugestaoEstLocal")->setValue(faltaLocal);
        DataSet.fieldByLiteral("xSomaAcresSugestaoEstLocal")->setValue(faltaLocal + faltaLocal * taxa);
        const double falta = minimo - estoque;
        DataSet.fieldByLiteral("xSugestao")->setValue(falta);
        // The add-on column shows the general stock's add-on in both modes.
        DataSet.fieldByLiteral("xAcrescimo")->setValue(falta * taxa);
        DataSet.fieldByLiteral("xSomaAcresSugestao")->setValue(falta + falta * taxa);
    } else {
        DataSet.fieldByLiteral("xSugestao")->setValue(0.0);
    }
    DataSet.fieldByLiteral("xEstoque")->setValue(estoque);
    DataSet.fieldByLiteral("xEstConsignado")->setValue(valor(DataSet, "ESTCONSIGNADO"));
    DataSet.fieldByLiteral("xEstLocal")->setValue(local);
    const double custo = valor(DataSet, "PRCUSTO");
    // The margin of the sale price over cost in percent: a cost of 10 sold at 15 gives 50. A zero
    // cost makes the division infinite or not a number, and the test below turns that into 0
    // instead of passing it to the report.
    const double markup = valor(DataSet, "PRVENDA") / custo * 100 - 100;
    DataSet.fieldByLiteral("xMarkup")->setValue(std::isfinite(markup) ? markup : 0.0);
}

// The entry test is part of the fixed text here, whereas the sector queries leave the operation to
// the caller. pSqlComp extends the where; pSqlOrdem comes after the group by, so it can sort by
// qtdecompra or valortotal. The inner joins leave out products without a stock row, sector or
// sub-sector in the invoice's company.
bool PurchasingReportsData::SelecionaRelNotaItemMaisComprado(const QDate &pDtInicio, const QDate &pDtFim,
                                                             const QString &pSqlComp,
                                                             const QString &pSqlOrdem)
{
    // A purchase is an item of an entry invoice, under the invoice's own supplier; the
    // sub-sector is the one of the product's sector.
    const QString sql =
        QStringLiteral(
            " select f.razaosocial, p.descricaolonga, sum(nfi.quantidade) as qtdecompra, "
            " sum(nfi.valor_total) as valortotal, ps.descricao as setor, pss.descricao as subsetor "
            " from notafiscal nf "
            " join notafiscal_item nfi on nfi.id_notafiscal = nf.id "
            " join produto p on p.id = nfi.id_produto "
            " join fornecedor f on f.id = nf.id_fornecedor "
            " join produtoestoque pe on pe.id_produto = p.id and pe.id_empresa = nf.id_empresa "
            " join produtosetor ps on pe.id_produtosetor = ps.idsetor "
            " join produtosubsetor pss on pss.idsetor = pe.id_produtosetor "
            "   and pss.idsubsetor = pe.id_produtosubsetor "
            " where nf.DATA_EMISSAO between :pa0 and :pa1 and nf.TIPO_OPERACAO = 'E' ")
        + pSqlComp
        + QStringLiteral(" group by f.razaosocial, p.descricaolonga, ps.descricao, pss.descricao ")
        + pSqlOrdem;
    // periodParams supplies the values for :pa0 and :pa1. The caller's condition gets none of its
    // own, so its values have to be written into its text.
    return openSelection(cdsRelItensComprados, sql,
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Item Mais Comprado"));
}

// One row per sector. Grouping by idsetor as well as the description keeps two sectors with the
// same description apart.
bool PurchasingReportsData::SelecionaRelNotaResumoSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                               const QString &pSqlComp)
{
    // "Order By 1" sorts by position, here the sector's description. A column put in front of it
    // would change the sort without any error.
    return openSelection(cdsNotaEntradaSetorResumo,
                         setorSql(QStringLiteral("(PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor"),
                                  pSqlComp,
                                  QStringLiteral(" Group By PS.descricao,PS.idsetor Order By 1 ")),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Nota Resumo Setor Produto"));
}

bool PurchasingReportsData::SelecionaRelNotaResumoSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                  const QString &pSqlComp)
{
    // Positions 1 and 3 are the descriptions of sector and sub-sector, so a sector's sub-sectors
    // stay next to each other.
    return openSelection(
        cdsNotaEntradaSubSetorResumo,
        setorSql(QStringLiteral("(PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, "
                                "(PSS.descricao)As Descr_SubSetor, (PSS.idsubsetor)As ID_SubSetor"),
                 pSqlComp,
                 QStringLiteral(" Group By PS.descricao,PS.idsetor,PSS.descricao,PSS.idsubsetor Order By 1,3 ")),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Nota Resumo Sub-Setor Produto"));
}

bool PurchasingReportsData::SelecionaRelNotaDetalheSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                const QString &pSqlComp)
{
    // Positions 1 and 5 are the sector's description and descricaoecf, which lists each sector's
    // products by that text. The product's id is in the group by, so products with equal
    // descriptions keep separate rows.
    return openSelection(
        cdsNotaEntradaSetorDetalhe,
        setorSql(QStringLiteral("(PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, "
                                "(P.id)As ID_Produto, P.CODBAR, P.descricaoecf"),
                 pSqlComp,
                 QStringLiteral(" Group By PS.descricao,PS.idsetor,P.id, P.CODBAR, P.descricaoecf "
                                " Order By 1,5 ")),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Nota Detalhe Setor Produto"));
}

bool PurchasingReportsData::SelecionaRelNotaDetalheSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                   const QString &pSqlComp)
{
    // With the two sub-sector columns added, descricaoecf moves to position 7; the sort goes by
    // sector, sub-sector and then product. Any change to the column list has to be followed in
    // these numbers.
    return openSelection(
        cdsNotaEntradaSubSetorDetalhe,
        setorSql(QStringLiteral("(PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, "
                                "(PSS.descricao)As Descr_SubSetor, (PSS.idsubsetor)As ID_SubSetor, "
                                "(P.id)As ID_Produto, P.CODBAR, P.descricaoecf"),
                 pSqlComp,
                 QStringLiteral(" Group By PS.descricao,PS.idsetor,PSS.descricao,PSS.idsubsetor, "
                                " P.id, P.CODBAR, P.descricaoecf Order By 1,3,7 ")),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Nota Detalhe Sub-Setor Produto"));
}

// The caller's condition may use the aliases NF, NFI and cf. No company is fixed in the text, and
// items whose id_cfop matches no CFOP row are not summed.
bool PurchasingReportsData::SelecionaResumoCFOPPeriodo(const QDate &dInicio, const QDate &dFim,
                                                       const QString &pSqlCompl, bool bUsarData)
{
    QString sql = QStringLiteral(
        " select cf.id, cf.descricao, sum(NFI.quantidade) as QUANTIDADE, "
        " sum(NFI.valor_unitario) as valor_unitario, sum(NFI.taxa_desconto) as taxa_desconto, "
        " sum(NFI.valor_total) as valor_total "
        " from NOTAFISCAL NF, NOTAFISCAL_ITEM NFI, CFOP cf "
        " where NF.id = NFI.id_notafiscal and NFI.id_cfop = cf.id ");
    QVariantList params;
    // The period's placeholders and their values are added together. Without bUsarData the text
    // has neither and params stays empty, so both dates are ignored.
    if (bUsarData) {
        sql += QStringLiteral(" and NF.DATA_EMISSAO Between :pa0 and :pa1 ");
        params = periodParams(Period::DaysOnly, dInicio, dFim);
    }
    sql += pSqlCompl + QStringLiteral(" group by cf.id, cf.descricao ");
    return openSelection(cdsRelResumoCFOP, sql, params, QStringLiteral("Resumo CFOP Período"));
}

void PurchasingReportsData::cdsRelResumoCFOPCalcFields(ClientDataSet &DataSet)
{
    // Over the group's sums: the reports print VALOR_TOTAL, this is kept for the export.
    const double unitario = valor(DataSet, "VALOR_UNITARIO");
    // The discount is rounded to cents before it is taken off: 19.99 at 7.5 percent gives 1.49925,
    // rounded to 1.50. The inner "/ 100" turns the rate into a fraction, while "* 100" and the
    // outer "/ 100" do the rounding.
    const double r = std::round(unitario * valor(DataSet, "TAXA_DESCONTO") / 100 * 100) / 100;
    // Continuing with 19.99 and a discount of 1.50, a quantity of 2 gives 18.49 * 2 = 36.98.
    const double subTotal = (unitario - r) * valor(DataSet, "QUANTIDADE");
    DataSet.fieldByLiteral("xSubTotal")->setValue(std::isfinite(subTotal) ? subTotal : 0.0);
}
