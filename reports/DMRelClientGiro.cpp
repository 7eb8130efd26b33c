// The product turnover listing of the report client module: each product of the company with
// what came in through closed incoming invoices and went out through validated sales in a
// period.
#include "data/DMClient.h"
#include "reports/DMRelClient.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// The names without calc match the columns of the turnover query; those marked calc are filled by
// cdsRelProdutoGiroCalcFields. The string pieces join without a separator, so each piece but the
// last must keep its closing semicolon.
const char *const kRelProdutoGiro =
    "ID integer; CODBAR string(20); DESCRICAOECF string(30); DESCRICAOLONGA string(2000); "
    "REFFABRICANTE string(50); PRCOMPRA float fmt(#,##0.00); PRCUSTO float fmt(#,##0.00); "
    "PRVENDA float fmt(#,##0.00); ESTOQUE float fmt(#,##0.00); ESTOQUEMIN float fmt(#,##0.00); "
    "DTULTIMOBALANCO timestamp; ULTIMOBALANCO float fmt(#,##0.00); DESCRUNIDADE string(20); "
    "SETOR string(50); SUBSETOR string(40); ALIGUOTA float; ENTRADA_QTD float fmt(0.0); "
    "ENTRADA_PRCUSTO float fmt(#,##0.00); SAIDA_QTD float fmt(0.0); "
    "SAIDA_PRCUSTO float fmt(#,##0.00); SAIDA_PRVENDA float fmt(#,##0.00); "
    "xSaida_Qtd float calc fmt(0.0); xEntrada_Qtd float calc fmt(0.0); "
    "xSaida_PrCusto float calc fmt(#,##0.00); xSaida_PrVenda float calc fmt(#,##0.00); "
    "xEntrada_PrCusto float calc fmt(#,##0.00); xEstoque float calc fmt(#,##0.00); "
    "xEstoqueMin float calc fmt(#,##0.00); xMark_up float calc fmt(0.00 %); "
    "xMargVendida float calc fmt(0.00 %); xGiroQtd float calc fmt(0.00 %); "
    "xGiroValor float calc fmt(0.00 %)";

// clang-format off
const DataSetDecl kGiro[] = {
    {"cdsRelProdutoGiro", "", "dspRelProdutoGiro", "sdsRelProdutoGiro", kText, kAll, kRelProdutoGiro},
};
// clang-format on

// A ratio in percent; a zero (or missing) divisor gives 0.
double percentual(double a, double b, double menos = 0)
{
    // Returns before menos is taken off, so a product without a cost shows a mark-up of 0 and not
    // -100.
    if (b == 0)
        return 0;
    // With menos at 100 the result is the gain over b: 150 against 100 gives 50. With menos at 0
    // it is the plain share: 30 against 120 gives 25.
    const double v = a / b * 100 - menos;
    // Catches what the zero test lets through, such as a divisor so small that the quotient
    // overflows, or an operand that is not a number.
    return std::isfinite(v) ? v : 0;
}

} // namespace

// Declares the turnover dataset, keeps its pointer and attaches the calculated fields. It must run
// before SelecionaRelProdutosEmpresaGiro, which opens the dataset through that pointer.
void TDMRelClient::declareTurnover()
{
    for (const DataSetDecl &d : kGiro)
        declare(d);
    cdsRelProdutoGiro = dataSet(QStringLiteral("cdsRelProdutoGiro"));
    cdsRelProdutoGiro->onCalcFields = [this](ClientDataSet &ds) { cdsRelProdutoGiroCalcFields(ds); };
}

// Lists the products stocked by the current company, with five subqueries for the period's
// movement. Entrada_PrCusto, Saida_PrCusto and Saida_PrVenda are totals, not unit prices: 10 units
// at 2.00 and 5 at 3.00 give an Entrada_qtd of 15 and an Entrada_PrCusto of 35.00. A product that
// did not move stays in the list with null sums. The supplier join gives one row per linked
// supplier, and a product without a supplier still gets its row.
bool TDMRelClient::SelecionaRelProdutosEmpresaGiro(const QDate &pDtInicio, const QDate &pDtFim,
                                                   const QString &pSqlComp,
                                                   const QString &pSqlOrdem)
{
    // Every sum keeps to the stock row's company; the period is bound once for all five. The
    // supplier links join so that the caller can keep to one supplier's products (PF).
    const QString sql =
        QStringLiteral(
            " Select P.ID, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, "
            " P.PRCOMPRA, P.PRCUSTO, P.PRVENDA, PE.Estoque, PE.Estoquemin, PE.DTULTIMOBALANCO, "
            " PE.ULTIMOBALANCO, Un.descricao as DescrUnidade, PS.descricao as Setor, "
            " PSS.descricao as SubSetor, icms.porcicms as Aliguota, "
            " (select sum(nfi.quantidade) from notafiscal nf, notafiscal_item nfi "
            "   where nfi.id_notafiscal = nf.id and nfi.id_produto = p.id "
            "     and nf.id_empresa = pe.id_empresa and nf.tipo_operacao = 'E' "
            "     and nf.status_nota = 'V' and nf.data_emissao between :pa0 and :pa1) as Entrada_qtd, "
            " (select sum(nfi.quantidade * nfi.valor_unitario) from notafiscal nf, notafiscal_item nfi "
            "   where nfi.id_notafiscal = nf.id and nfi.id_produto = p.id "
            "     and nf.id_empresa = pe.id_empresa and nf.tipo_operacao = 'E' "
            "     and nf.status_nota = 'V' and nf.data_emissao between :pa0 and :pa1) as Entrada_PrCusto, "
            " (select sum(cui.quantidade) from cupomfiscal cup, cupomitem cui "
            "   where cui.idcupom = cup.idcupom and cui.id_empresa = cup.id_empresa "
            "     and cui.id_produto = p.id and cup.id_empresa = pe.id_empresa "
            "     and cup.validado = 'S' and cup.data between :pa0 and :pa1) as Saida_qtd, "
            " (select sum(cui.quantidade * cui.precocusto) from cupomfiscal cup, cupomitem cui "
            "   where cui.idcupom = cup.idcupom and cui.id_empresa = cup.id_empresa "
            "     and cui.id_produto = p.id and cup.id_empresa = pe.id_empresa "
            "     and cup.validado = 'S' and cup.data between :pa0 and :pa1) as Saida_PrCusto, "
            " (select sum(cui.valortotal) from cupomfiscal cup, cupomitem cui "
            "   where cui.idcupom = cup.idcupom and cui.id_empresa = cup.id_empresa "
            "     and cui.id_produto = p.id and cup.id_empresa = pe.id_empresa "
            "     and cup.validado = 'S' and cup.data between :pa0 and :pa1) as Saida_PrVenda "
            " from Produto P "
            " left outer join produto_fornecedor pf on p.id = pf.id_produto, "
            " Unidademedida Un, ProdutoSetor PS, ProdutoSubSetor PSS, ProdutoEstoque PE, icms "
            " where P.id_unidademedida = Un.id and Pe.id_produtosetor = PS.idsetor "
            "   and Pe.id_produtosetor = PSS.idsetor and Pe.id_produtosubsetor = PSS.idsubsetor "
            "   and P.id = PE.id_produto and pe.id_empresa = %1 "
            "  And P.id_icms = icms.id ")
            .arg(DMClient->idEmpresa_DM)
        + pSqlComp + pSqlOrdem;
    // pSqlComp continues the where clause, so it starts with "and" when not empty. Nothing is put
    // between it and pSqlOrdem, so one of the two must bring the space. The company number is
    // already written into the text, which leaves just the two dates to bind.
    return openSelection(cdsRelProdutoGiro, sql, {pDtInicio, pDtFim},
                         QStringLiteral("Relatório Produtos Giro"));
}

// Copies the query's figures into the calculated fields and derives four ratios. xMark_up compares
// the product's present sale price and cost, while xMargVendida compares the totals sold in the
// period, so the two can differ. The turnover ratios set what went out against what came in: 30
// units sold of 120 received give an xGiroQtd of 25, and a period without entries gives 0.
void TDMRelClient::cdsRelProdutoGiroCalcFields(ClientDataSet &DataSet)
{
    // Both helpers look a field up by name, so a field renamed in kRelProdutoGiro must be renamed
    // in the calls below as well.
    auto v = [&DataSet](const char *nome) { return DataSet.fieldByLiteral(nome)->asFloat(); };
    auto set = [&DataSet](const char *nome, double valor) { DataSet.fieldByLiteral(nome)->setValue(valor); };
    set("xSaida_Qtd", v("SAIDA_QTD"));
    set("xEntrada_Qtd", v("ENTRADA_QTD"));
    set("xSaida_PrCusto", v("SAIDA_PRCUSTO"));
    set("xSaida_PrVenda", v("SAIDA_PRVENDA"));
    set("xEntrada_PrCusto", v("ENTRADA_PRCUSTO"));
    set("xEstoque", v("ESTOQUE"));
    set("xEstoqueMin", v("ESTOQUEMIN"));
    set("xMark_up", percentual(v("PRVENDA"), v("PRCUSTO"), 100));
    set("xMargVendida", percentual(v("SAIDA_PRVENDA"), v("SAIDA_PRCUSTO"), 100));
    set("xGiroQtd", percentual(v("SAIDA_QTD"), v("ENTRADA_QTD")));
    set("xGiroValor", percentual(v("SAIDA_PRCUSTO"), v("ENTRADA_PRCUSTO")));
}
