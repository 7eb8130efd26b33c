// The stock and product report queries of the report client module.
#include "data/DMClient.h"
#include "products/registry/ProductsReportsData.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// Three queries fill this one layout: both listings built by estoqueDiaSql and the one that takes
// the latest history row. Each has to return these columns under the same aliases, because the
// calc handler reads ESTOQUE, PR_CUSTO_MEDIO and PRCOMPRA by name.
const char *const kProdutoEstoqueDia =
    "ID integer; CODBAR string(20); DESCRICAOECF string(30); DESCRICAOLONGA string(2000); "
    "REFFABRICANTE string(50); SETOR string(50); PRCOMPRA float fmt(#,##0.00); "
    "PRCUSTO float fmt(#,##0.00); PRVENDA float fmt(#,##0.00); DIA timestamp; "
    "ESTOQUE float fmt(#,##0.00); PR_CUSTO_MEDIO float fmt(#,##0.00); SUBSETOR string(40); "
    "xEstoque float calc fmt(#,##0.00); xPr_Custo_Medio float calc fmt(#,##0.00); "
    "xPrCompra float calc fmt(#,##0.00); xTotalPrCompra float calc fmt(#,##0.00)";

// FECHADO is 11 characters wide to hold "NÃO FECHADO", the longer of the two texts that the
// query's CASE produces. There are no calc columns here, so the set gets no handler.
const char *const kRelContaEstoqueDia =
    "CODIGO_CONTAGEM integer; DESCRICAOECF string(30); DATA date; "
    "SALDO_INICIAL float fmt(#,##0.000); SALDO_FINAL float fmt(#,##0.000); FECHADO string(11); "
    "OBSERVACAO string(100); QTDE float fmt(#,##0.000); TIPOLANCTO string(50); "
    "CREDITO_DEBITO char(1); SETOR string(50); ID_PRODUTO integer; VENDEU float fmt(#,##0.000); "
    "COMPROU float fmt(#,##0.000); PRCOMPRA float fmt(#,##0.00); NUMNOTA integer; "
    "SERIENOTA integer; PERDAS float fmt(#,##0.000); DATA_HORA timestamp";

// Every column of the product (its tax codes and rates included, so that the exported grid
// carries them), the company's stock row, and the joined names.
const char *const kRelProdutos =
    "ID integer; CODBAR string(20); CLAFISC string(12); COFINS float fmt(#,##0.00); "
    "COMISSAO float fmt(#,##0.00); CST string(4); DESCRICAOECF string(30); "
    "DESCRICAOLONGA string(2000); REFFABRICANTE string(50); CONSIGNADO char(1); "
    "VALIDADE string(10); PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp; "
    "TAXA_PIS float fmt(#,##0.00); TAXA_COFINS float fmt(#,##0.00); "
    "TAXA_IPI float fmt(#,##0.00); TAXA_ISSQN float fmt(#,##0.00); "
    "TAXA_ICMS_ST float fmt(#,##0.00); NCM_SH string(8); ID_NCM_SH integer; ID_ICMS integer; "
    "ID_UNIDADEMEDIDA integer; ID_PRODUTO_MARCA integer; FOTO blob; "
    "FOTO_SIZE float fmt(#,##0.00); SERVICO char(1); QTDECAIXA float fmt(#,##0.00); "
    "MARK_UP float fmt(#,##0.00); ID_UNIDADE_MEDIDA_ENTRADA integer; "
    "DESCONTO_COMERCIAL float fmt(#,##0.00); VALOR_DESC_COMERCIAL_AVISTA float fmt(#,##0.00); "
    "VALOR_DESC_COMERCIAL_APRAZO float fmt(#,##0.00); RED_BASE_CALC_ICMS float fmt(#,##0.00); "
    "BASE_REFFABRICANTE string(30); CST_ENTRADA string(4); ID_CST_A integer; "
    "ID_CST_CSOSN integer; ID_CFOP string(8); ID_TIPOPRODUTO integer; DT_ULTIMA_ENTRADA date; "
    "ID_ESTACAO integer; CONSUMO_MEDIO float fmt(#,##0.00); "
    "ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer; PRCOMPRA float fmt(#,##0.00); "
    "PRCUSTO float fmt(#,##0.00); PRVENDA float fmt(#,##0.00); ATIVO char(1); "
    "ESTOQUE float fmt(#,##0.00); ESTOQUEMIN float fmt(#,##0.00); DTULTIMOBALANCO timestamp; "
    "ULTIMOBALANCO float fmt(#,##0.00); DESCONTO_VIP float fmt(#,##0.00); "
    "DESCRUNIDADE string(20); SETOR string(50); SUBSETOR string(40); ALIGUOTA float; "
    "MARCAFABRICANTE string(50); TOTAL_CONSUMO float fmt(#,##0.00); "
    "xEstoque float calc fmt(#,##0.00); xSubTotalPrCompra float calc fmt(#,##0.00); "
    "xSubTotalPrCusto float calc fmt(#,##0.00); xSubTotalPrVenda float calc fmt(#,##0.00); "
    "xTotalPrecoVenda float calc fmt(#,##0.00); xMarkup float calc fmt(#,##0.00); "
    "xTotalVip float calc fmt(#,##0.00); xPreco_DescCom_AV float calc fmt(#,##0.00); "
    "xPreco_DescCom_AP float calc fmt(#,##0.00); xTotal_Consumo float calc fmt(#,##0.00); "
    "xConsumo_Medio float calc fmt(#,##0.00)";

// ESTOQUEMIM is spelled with a final M here, in the query's alias and in the calc handler; the
// three must be changed together. SETOR and SUBSETOR hold whatever two expressions the caller
// groups by.
const char *const kSetorAgrupado =
    "SETOR string(50); SUBSETOR string(50); ESTOQUE float fmt(#,##0.00); "
    "ESTOQUEMIM float fmt(#,##0.00); TOTAL_PRCUSTO float fmt(#,##0.00); "
    "TOTAL_PRVENDA float fmt(#,##0.00); xEstoque float calc fmt(#,##0.00); "
    "xEstoqueMin float calc fmt(#,##0.00); xTotal_PrCusto float calc fmt(#,##0.00); "
    "xTotal_PrVenda float calc fmt(#,##0.00)";

// ENDERECO is no table column: the query joins street, height and number into one text. The
// measures LARGURA and COMPRIMENTO carry no display format.
const char *const kRelProdutoEnderecoAgrupado =
    "NOMEFANTASIA string(50); NUMERO integer; SERIE string(3); DESCRICAOLONGA string(2000); "
    "SALDO float fmt(#,##0.00); UNIDADEEMBALAGEM string(20); UNIDADEROMANEIO string(20); "
    "NR_ARMAZ_LOTE string(30); NR_ARMAZ_SUBLOTE integer; ENDERECO string(80); "
    "LARGURA float; COMPRIMENTO float; COR string(20); QUANTIDADE float fmt(#,##0.00); "
    "QTDEEMBALAGEM float fmt(#,##0.00)";

// SALDO and VALOR arrive as sums over a group, so a row stands for a product, unit and supplier,
// not for a single lot.
const char *const kRelProdutoAgrupadoLote =
    "REFFABRICANTE string(50); DESCRICAOLONGA string(2000); SALDO float fmt(#,##0.00); "
    "VALOR float fmt(#,##0.00); UNIDADE string(20); RAZAOSOCIAL string(80); "
    "xValorTotal float calc fmt(#,##0.00); xSaldo float calc fmt(#,##0.00)";

// The widths of TIPO, DOCUMENTO and FORNECEDOR repeat the varchar casts in the query (10, 20 and
// 80). A wider cast there needs a wider column here.
const char *const kRelMovEntradaSaidaRomaneio =
    "DESCRICAOLONGA string(2000); REFFABRICANTE string(50); DESCRICAO string(50); TIPO string(10); "
    "DATA date; DOC_INTERNO integer; QTDE float fmt(#,##0.00); DOCUMENTO string(20); "
    "PRVENDA float fmt(#,##0.00); FORNECEDOR string(80); xValorTotal float calc fmt(#,##0.00); "
    "xQtde float calc fmt(#,##0.00); xTotal float calc fmt(#,##0.00)";

// clang-format off
const DataSetDecl kStockReports[] = {
    {"cdsProdutoEstoqueDia", "", "dspProdutoEstoqueDia", "sdsProdutoEstoqueDia", kText, kAll,
     kProdutoEstoqueDia},
    {"cdsRelContaEstoqueDia", "", "dspRelContaEstoqueDia", "sdsRelContaEstoqueDia", kText, kAll,
     kRelContaEstoqueDia},
    {"cdsRelProdutos", "", "dspRelProdutos", "sdsRelProdutos", kText, kAll, kRelProdutos},
    {"cdsSetorAgrupado", "", "dspSetorAgrupado", "sdsSetorAgrupado", kText, kAll, kSetorAgrupado},
    {"cdsRelProdutoEnderecoAgrupado", "", "dspRelProdutoEnderecoAgrupado",
     "sdsRelProdutoEnderecoAgrupado", kText, kAll, kRelProdutoEnderecoAgrupado},
    {"cdsRelProdutoAgrupadoLote", "", "dspRelProdutoAgrupadoLote", "sdsRelProdutoAgrupadoLote",
     kText, kAll, kRelProdutoAgrupadoLote},
    {"cdsRelMovEntradaSaidaRomaneio", "", "dspRelMovEntradaSaidaRomaneio",
     "sdsRelMovEntradaSaidaRomaneio", kText, kAll, kRelMovEntradaSaidaRomaneio},
};
// clang-format on

QString empresaAtual()
{
    // Read anew whenever a statement is built, so a change of company takes effect at the next
    // query. Without the client module the result is "0", and the statement then asks for the rows
    // of company 0. Being a plain number, it can stand in the SQL without quotes.
    return QString::number(DMClient ? DMClient->idEmpresa_DM : 0);
}

// The history columns of the two listings that read every history row in a window.
QString estoqueDiaSql(const QString &janela)
{
    // The company and the window sit in the ON clause, not in WHERE, so a product without history
    // in the window still gives a row, with DIA and ESTOQUE null; one with three matching days
    // gives three rows. janela brings its own :pa placeholders, for which the caller must supply
    // the values. The closing "where 1=1" lets the caller's text start with "and" although there
    // is no fixed condition.
    return QStringLiteral(
               " select p.id, p.codbar, p.descricaoecf, p.descricaolonga, p.reffabricante, "
               " ps.descricao as setor, pe.prcompra, pe.prcusto, pe.prvenda, xpd.dia, "
               " xpd.estoquedia as estoque, xpd.pr_custo_medio, pss.descricao as subsetor "
               " from produto p "
               " left outer join produtoestoquediario xpd on xpd.id_empresa = %1 and "
               "      xpd.id_produto = p.id and %2 "
               " left outer join produtoestoque pe on pe.id_produto = p.id and pe.id_empresa = %1 "
               " left outer join produtosetor ps on ps.idsetor = pe.id_produtosetor "
               " left outer join produtosubsetor pss on pss.idsetor = pe.id_produtosetor and "
               "      pss.idsubsetor = pe.id_produtosubsetor "
               "  where  1=1     ")
        .arg(empresaAtual(), janela);
}

// The listing of the company's products with their stock row: the VIP form names the discount column and its join.
QString produtosSql(const QString &descontoVip, const QString &juncaoVip)
{
    // The VIP join is inserted before the first comma because its ON clause names p, which must
    // still be in scope there. The supplier join is an outer one, so a product without supplier
    // stays and one with two suppliers gives two rows, while a product lacking its unit, sector,
    // sub-sector, stock row, tax entry or brand drops out. total_consumo divides stock by average
    // consumption: 120 in stock at 30 gives 4, and a consumption of zero or null gives 0 instead
    // of a division error.
    return QStringLiteral(
               " select P.ID, P.CODBAR, P.CLAFISC, P.COFINS, P.COMISSAO, P.CST, P.DESCRICAOECF, "
               " P.DESCRICAOLONGA, P.REFFABRICANTE, P.CONSIGNADO, P.VALIDADE, P.PATHFOTO, "
               " P.DTCADASTRO, P.DATA_ALT, P.TAXA_PIS, P.TAXA_COFINS, P.TAXA_IPI, P.TAXA_ISSQN, "
               " P.TAXA_ICMS_ST, P.NCM_SH, P.ID_NCM_SH, P.ID_ICMS, P.ID_UNIDADEMEDIDA, "
               " P.ID_PRODUTO_MARCA, P.FOTO, P.FOTO_SIZE, P.SERVICO, P.QTDECAIXA, P.MARK_UP, "
               " P.ID_UNIDADE_MEDIDA_ENTRADA, P.DESCONTO_COMERCIAL, "
               " P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO, "
               " P.RED_BASE_CALC_ICMS, P.BASE_REFFABRICANTE, P.CST_ENTRADA, P.ID_CST_A, "
               " P.ID_CST_CSOSN, P.ID_CFOP, P.ID_TIPOPRODUTO, P.DT_ULTIMA_ENTRADA, P.ID_ESTACAO, "
               " P.CONSUMO_MEDIO, "
               " PE.ID_PRODUTOSETOR, PE.ID_PRODUTOSUBSETOR, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, "
               " PE.ATIVO, PE.ESTOQUE, PE.ESTOQUEMIN, PE.DTULTIMOBALANCO, PE.ULTIMOBALANCO, "
               " %1 as desconto_vip, Un.descricao as descrunidade, PS.descricao as setor, "
               " PSS.descricao as subsetor, ICMS.porcicms as aliguota, "
               " PM.descricao as marcafabricante, "
               " iif(p.consumo_medio > 0, pe.estoque / p.consumo_medio, 0 ) as total_consumo "
               " from Produto P "
               " left outer join produto_fornecedor pf on p.id = pf.id_produto %2, "
               " Unidademedida Un, ProdutoSetor PS, ProdutoSubSetor PSS, ProdutoEstoque PE, "
               " ICMS, Produto_Marca PM "
               " where P.id_unidademedida = Un.id and Pe.id_produtosetor = PS.idsetor "
               "   and Pe.id_produtosetor = PSS.idsetor and Pe.id_produtosubsetor = PSS.idsubsetor "
               "   and P.id = PE.id_produto and pe.id_empresa = %3 "
               " And P.id_produto_marca = PM.id  And P.id_icms = icms.id ")
        .arg(descontoVip, juncaoVip, empresaAtual());
}

// Shorthand for the calc handlers: the field is found by name and read as a double, so the
// arithmetic there is floating point and not rounded.
double campo(const ClientDataSet &ds, const char *nome)
{
    return ds.fieldByLiteral(nome)->asFloat();
}

// A division by zero leaves 0, as the listings print it.
double guardado(double valor)
{
    // Catches infinity as well as NaN, so neither 5 / 0 nor 0 / 0 reaches a calc column.
    return std::isfinite(valor) ? valor : 0;
}

} // namespace

// Has to run before any query method below, as these pass the pointers assigned here to
// openSelection. The whole table is declared first, then the sets are fetched by name, so a name
// in the table and its lookup must stay identical.
void ProductsReportsData::declareStockReports()
{
    for (const DataSetDecl &d : kStockReports)
        declare(d);
    cdsProdutoEstoqueDia = dataSet(QStringLiteral("cdsProdutoEstoqueDia"));
    cdsRelContaEstoqueDia = dataSet(QStringLiteral("cdsRelContaEstoqueDia"));
    cdsRelProdutos = dataSet(QStringLiteral("cdsRelProdutos"));
    cdsSetorAgrupado = dataSet(QStringLiteral("cdsSetorAgrupado"));
    cdsRelProdutoEnderecoAgrupado = dataSet(QStringLiteral("cdsRelProdutoEnderecoAgrupado"));
    cdsRelProdutoAgrupadoLote = dataSet(QStringLiteral("cdsRelProdutoAgrupadoLote"));
    // The handler belongs to the data set and not to a query, so it serves the three listings that
    // load this set. Like the other handlers here it captures this and depends on the module
    // staying alive.
    cdsProdutoEstoqueDia->onCalcFields = [this](ClientDataSet &ds) {
        cdsProdutoEstoqueDiaCalcFields(ds);
    };
    cdsRelProdutos->onCalcFields = [this](ClientDataSet &ds) { cdsRelProdutosCalcFields(ds); };
    cdsSetorAgrupado->onCalcFields = [this](ClientDataSet &ds) { cdsSetorAgrupadoCalcFields(ds); };
    cdsRelProdutoAgrupadoLote->onCalcFields = [this](ClientDataSet &ds) {
        cdsRelProdutoAgrupadoLoteCalcFields(ds);
    };
    // Five of the seven sets get a handler. The stock count and the address listing declare no
    // calc columns and need none.
    cdsRelMovEntradaSaidaRomaneio = dataSet(QStringLiteral("cdsRelMovEntradaSaidaRomaneio"));
    cdsRelMovEntradaSaidaRomaneio->onCalcFields = [this](ClientDataSet &ds) {
        cdsRelMovEntradaSaidaRomaneioCalcFields(ds);
    };
}

// The first date is the upper limit of the history, with no lower one: a product comes back once
// for each history row up to that day.
bool ProductsReportsData::SelecionaRelProdutosEstoqueDiaEmpresa(const QString &pSqlComp,
                                                                const QDateTime &dDtIni,
                                                                const QDateTime &)
{
    // date() drops the time of day, so a call with 15:30 binds just the day. pSqlComp is added
    // after the placeholders were filled in, so a percent sign in a LIKE pattern is left alone.
    return openSelection(cdsProdutoEstoqueDia,
                         estoqueDiaSql(QStringLiteral("xpd.dia <= :pa0")) + pSqlComp,
                         {dDtIni.date()}, QStringLiteral("Relatório Produtos Estoque Diario"));
}

// Same statement as the listing up to a day, but with a window closed at both ends: rows dated on
// the first or the last day count. Products without a row in the window are still listed, unless
// the caller's condition excludes them.
bool ProductsReportsData::SelecionaRelProdutosEstoqueSomentePeriodoEmpresa(const QString &pSqlComp,
                                                                           const QDateTime &dDtIni,
                                                                           const QDateTime &dDtFim)
{
    // The window text names :pa0 and :pa1, so periodParams has to deliver the start before the
    // end.
    return openSelection(cdsProdutoEstoqueDia,
                         estoqueDiaSql(QStringLiteral(" xpd.dia >= :pa0 and xpd.dia <= :pa1 "))
                             + pSqlComp,
                         periodParams(Period::AsGiven, dDtIni, dDtFim),
                         QStringLiteral("Relatório Produtos Estoque Diario"));
}

// Shows one history state per product stock row instead of the whole history. Here xpd is the
// stock table, not the history table as in estoqueDiaSql, and the prices come from the product and
// not from the stock row; a caller's condition written for one listing may therefore mean
// something else in the other. A product without history up to the date stays in the list with
// null stock, day and cost.
bool ProductsReportsData::SelecionaRelProdutosEstoqueDiaProdutosPeriodo(const QString &pSqlComp,
                                                                        const QDateTime &,
                                                                        const QDateTime &dDtFim)
{
    // The latest history row by ID, not by day: a correction written later for an earlier
    // day is the one that counts.
    auto ultimo = [](const char *coluna, const char *nome) {
        // The three subselects share filter and sort, so stock, day and cost come from the same
        // history row; changing one alone would mix rows. With row 10 for day 5 and row 12 for day
        // 3, row 12 wins and DIA shows day 3. "first 1" is the Firebird form of a row limit.
        return QStringLiteral("(select first 1 x.%1 from produtoestoquediario x "
                              " where x.id_produto = xpd.id_produto and x.id_empresa = xpd.id_empresa "
                              "   and x.dia <= :pa0 order by x.id desc) as %2")
            .arg(QString::fromLatin1(coluna), QString::fromLatin1(nome));
    };
    // The day is the eleventh column, which the order "Data" sorts by.
    const QString sql =
        QStringLiteral(" select p.id, p.codbar, p.descricaoecf, p.descricaolonga, p.reffabricante, "
                       " ps.descricao as setor, p.prcompra, p.prcusto, p.prvenda, ")
        + ultimo("estoquedia", "estoque") + QStringLiteral(", ") + ultimo("dia", "dia")
        + QStringLiteral(", ") + ultimo("pr_custo_medio", "pr_custo_medio")
        + QStringLiteral(", pss.descricao as subsetor "
                         " from produto p, produtosetor ps, produtosubsetor pss, "
                         "      produtoestoque xpd, PRODUTOESTOQUE pe "
                         " where p.id = pe.id_produto and pe.id_empresa = %1 "
                         "   and ps.idsetor = pe.id_produtosetor and pss.idsetor = pe.id_produtosetor "
                         "   and pss.idsubsetor = pe.id_produtosubsetor and xpd.id_produto = p.id ")
              .arg(empresaAtual())
        + pSqlComp;
    // One value serves the three occurrences of :pa0. It is passed with its time of day, so the
    // time the caller sets helps decide which history rows of the last day count.
    return openSelection(cdsProdutoEstoqueDia, sql, {dDtFim},
                         QStringLiteral("Relatório Produtos Estoque Diario"));
}

// Lists the counts of a period with their entries, one row per entry. A count with three entries
// gives three rows that repeat SALDO_INICIAL, SALDO_FINAL and the other header values, so these
// must not be summed over rows. A count without entries still gives one row, with the entry
// columns null.
bool ProductsReportsData::SelecionaRelContagemEstoqueDia(const QString &pSqlComp, const QDateTime &dDtIni,
                                                         const QDateTime &dDtFim)
{
    // The entries are matched by count and company together. A FECHADO value other than S or N has
    // no branch in the CASE and comes out null. The fixed condition covers the period alone, both
    // ends included; any limit to a company or a sector has to come from the caller.
    const QString sql = QStringLiteral(
        " select xpd.id as CODIGO_CONTAGEM, P.descricaoecf, xpd.data, xpd.saldo_inicial, "
        " xpd.saldo_final, "
        " case xpd.fechado when 'S' then 'FECHADO' when 'N' then 'NÃO FECHADO' end as FECHADO, "
        " xpd.observacao, CEDI.qtde, TED.descricao as TIPOLANCTO, TED.credito_debito, "
        " PS.descricao as SETOR, P.id as id_produto, xpd.vendeu, xpd.comprou, xpd.prcompra, "
        " xpd.numnota, xpd.serienota, xpd.perdas, CEDI.DATA_HORA "
        " from contaestoquedia xpd "
        " left outer join contaestoquediaitem CEDI on xpd.id = CEDI.id_contagem and "
        "      xpd.id_empresa = CEDI.id_empresa "
        " left outer join produtoestoque PE on PE.id_empresa = xpd.id_empresa and "
        "      PE.id_produto = xpd.id_produto "
        " left outer join PRODUTO P on P.id = xpd.id_produto "
        " left outer join tipoestoquedia TED on CEDI.id_tipolancto = TED.id "
        " left outer join produtosetor PS on PE.id_produtosetor = PS.idsetor "
        " where xpd.data between :pa0 and :pa1 ");
    // The sort is appended after pSqlComp, so the caller may pass further conditions but no ORDER
    // BY of its own.
    return openSelection(cdsRelContaEstoqueDia,
                         sql + pSqlComp + QStringLiteral(" order by xpd.data, P.descricaoecf "),
                         periodParams(Period::AsGiven, dDtIni, dDtFim),
                         QStringLiteral("Relatório Contagem Estoque Diario"));
}

// Lists the packing-list lines of the given company with their place in the store. The company is
// a parameter here and does not come from empresaAtual, so the caller can ask for another one than
// the current.
bool ProductsReportsData::SelecionarRelProdutoEnderecoAgrupado(int nIDEmpresa, const QString &sComplSql)
{
    // The test for operation 'E' stands in the ON clause: a line whose invoice is of another kind
    // stays in the list with empty invoice columns, where a test in WHERE would drop it. ENDERECO
    // is built as address:height-number, so "A", 2 and 15 give "A:2-15"; if one of the parts is
    // missing, the SQL concatenation makes the whole text null.
    const QString sql =
        QStringLiteral(
            " select f.nomefantasia, nf.numero, nf.serie, p.descricaolonga, pr.saldo, "
            " uniembalagem.descricao as unidadeembalagem, uniromaneio.descricao as unidadeRomaneio, "
            " pr.nr_armaz_lote, pr.nr_armaz_sublote, "
            " (ee.endereco ||':'|| eea.altura ||'-'|| een.numero) as endereco, "
            " pr.largura, pr.comprimento, pr.cor, pr.quantidade, pr.qtdeembalagem "
            " from produto_romaneio pr "
            " join produto p on p.id = pr.id_produto "
            " left outer join produto_fornecedor pf on pf.id_produto = p.id "
            " left outer join fornecedor f on f.id = pf.id_fornecedor "
            " left outer join notafiscal nf on nf.id = pr.id_notafiscal and "
            "      nf.id_empresa = pr.id_empresa and nf.tipo_operacao = 'E' "
            " left outer join unidademedida uniembalagem on uniembalagem.id = pr.id_unidademedida "
            " left outer join unidademedida uniromaneio on uniromaneio.id = pr.id_uniemablagem "
            " join produtoestoque pe on pe.id_produto = pr.id_produto and pe.id_empresa = pr.id_empresa "
            " left outer join endereco_estoque ee on ee.id = pr.id_end_estoque and "
            "      ee.id_empresa = pr.id_empresa "
            " left outer join end_estoque_altura eea on eea.id = pr.id_end_est_altura and "
            "      eea.id_empresa = pr.id_empresa "
            " left outer join end_estoque_numero een on een.id = pr.id_end_est_num and "
            "      een.id_empresa = pr.id_empresa "
            " where pr.id_empresa = :pa0 ")
        + sComplSql + QStringLiteral(" order by  ee.endereco,eea.altura,een.numero, p.descricaolonga ");
    // The single parameter fills :pa0. A value needed by sComplSql has to be written into its
    // text, since no further parameter is bound.
    return openSelection(cdsRelProdutoEnderecoAgrupado, sql, {nIDEmpresa},
                         QStringLiteral("Produto Endereço Agrupado."));
}

// Adds up lots per product, unit and supplier. VALOR weighs each balance with its invoice price:
// for one supplier, 10 at 2.50 and 4 at 3.00 give a SALDO of 14 and a VALOR of 37.00.
bool ProductsReportsData::SelecionarRelProdutoLoteAgrupado(int nIDEmpresa, const QString &sComplSql)
{
    // The joins are inner ones, so a lot without invoice, invoice item or supplier does not enter
    // the sums. The caller's text lands in WHERE, before the grouping: it can filter single lots
    // but not test the sums. A column added to the SELECT without an aggregate must be added to
    // the GROUP BY too.
    const QString sql =
        QStringLiteral(
            " select p.reffabricante, p.descricaolonga, sum(pr.saldo) as saldo, "
            " cast(sum(nfi.valor_unitario * pr.saldo) as decimal(18,6)) as valor, "
            " un.descricao as unidade, f.razaosocial "
            " from produto p "
            " join produtoestoque pe on pe.id_produto = p.id "
            " join produto_romaneio pr on pr.id_produto = p.id and pr.id_empresa = pe.id_empresa "
            " join notafiscal nf on nf.id = pr.id_notafiscal and nf.id_empresa = pr.id_empresa "
            " join notafiscal_item nfi on nfi.id_notafiscal = nf.id and "
            "      nfi.id_produto = p.id "
            " join unidademedida un on un.id = p.id_unidademedida "
            " join produto_fornecedor pf on pf.id_produto = p.id "
            " join fornecedor f on f.id = pf.id_fornecedor "
            " where pe.id_empresa = :pa0 ")
        + sComplSql
        + QStringLiteral(" group by p.reffabricante, p.descricaolonga, un.descricao, f.razaosocial "
                         " order by f.razaosocial, p.descricaolonga ");
    return openSelection(cdsRelProdutoAgrupadoLote, sql, {nIDEmpresa},
                         QStringLiteral("Produto Lote Agrupado."));
}

// Both days are included. sComplSql is used twice, so it must be a pure list of conditions
// starting with "and"; an ORDER BY inside it would break the union.
bool ProductsReportsData::SelecionarRelMovEntradaSaidaRomaneio(const QDate &pDataIni, const QDate &pDataFim,
                                                        int nIDEmpresa, const QString &sComplSql)
{
    // Entries by the day the goods came in, exits by the requisition's day. The caller's
    // condition follows in both halves, so it names only what both have (pr, p, pe, un). A line
    // without invoice or packing unit is listed all the same.
    const QString comum = QStringLiteral(
        " join produto p on p.id = pr.id_produto "
        " join produtoestoque pe on pe.id_produto = pr.id_produto and pe.id_empresa = pr.id_empresa "
        " left outer join unidademedida un on un.id = pr.id_uniemablagem ");
    // pr must be joined before comum is appended, since the shared joins refer to it; that is why
    // the exit half starts from requisicao_item and brings in pr first. The halves of a union
    // match by position, so a new column goes to the same place in both, and the casts keep the
    // text types equal. Exits are negated: 5 units taken out show as -5. The STATUS test follows
    // the second copy of the caller's text and so applies to exits alone. "order by 4, 1" sorts
    // the joined result by type, then description.
    const QString sql =
        QStringLiteral(
            " select p.descricaolonga, p.reffabricante, un.descricao, "
            " cast('Entrada' as varchar(10)) as tipo, pr.data_entrada as data, pr.id as doc_interno, "
            " pr.qtdeembalagem as qtde, cast(nf.numero ||'-'|| nf.serie as varchar(20)) as documento, "
            " pe.prvenda, cast(f.nomefantasia as varchar(80)) as fornecedor "
            " from produto_romaneio pr ")
        + comum
        + QStringLiteral(
            " left outer join notafiscal nf on nf.id = pr.id_notafiscal and nf.id_empresa = pr.id_empresa "
            " left outer join fornecedor f on f.id = nf.id_fornecedor "
            " where pr.id_empresa = :pa0 and pr.data_entrada between :pa1 and :pa2 ")
        + sComplSql
        + QStringLiteral(
            " union all "
            " select p.descricaolonga, p.reffabricante, un.descricao, "
            " cast('Saída' as varchar(10)) as tipo, r.data_cadastro as data, ri.id as doc_interno, "
            " (ri.quantidade * -1) as qtde, cast(r.id as varchar(20)) as documento, pe.prvenda, "
            " cast('' as varchar(80)) as fornecedor "
            " from requisicao_item ri "
            " join produto_romaneio pr on pr.id = ri.id_romaneio and pr.id_empresa = ri.id_empresa "
            " join requisicao r on r.id = ri.id_requisicao and r.id_empresa = ri.id_empresa ")
        + comum
        + QStringLiteral(" where pr.id_empresa = :pa0 and r.data_cadastro between :pa1 and :pa2 ")
        + sComplSql + QStringLiteral(" and ri.STATUS = 'V'  order by 4, 1  ");
    // Both halves use the same three placeholder names, so three values are enough; their order
    // must stay company, first day, last day.
    return openSelection(cdsRelMovEntradaSaidaRomaneio, sql, {nIDEmpresa, pDataIni, pDataFim},
                         QStringLiteral("Movimento de Entrada e Saida do Romaneio."));
}

// QTDE is already signed by the query, so the values net out when added up: at a price of 12.00,
// an entry of 8 gives 96.00, an exit of 5 gives -60.00, together 36.00. The price is the one in
// the stock row, not the one on the invoice.
void ProductsReportsData::cdsRelMovEntradaSaidaRomaneioCalcFields(ClientDataSet &DataSet)
{
    const double valor = campo(DataSet, "QTDE") * campo(DataSet, "PRVENDA");
    DataSet.fieldByLiteral("xValorTotal")->setValue(valor);
    DataSet.fieldByLiteral("xQtde")->setValue(campo(DataSet, "QTDE"));
    DataSet.fieldByLiteral("xTotal")->setValue(valor);
}

// Passes the constant 0.0 as discount and no extra join. DESCONTO_VIP thus still exists for the
// calc handler, and xTotalVip equals the sale price.
bool ProductsReportsData::SelecionaRelProdutosEmpresa(const QString &pSqlComp)
{
    return openSelection(cdsRelProdutos, produtosSql(QStringLiteral("0.0"), QString()) + pSqlComp,
                         {}, QStringLiteral("Relatório Produtos"));
}

// Loads the same data set as SelecionaRelProdutosEmpresa, so the later of the two calls decides
// what it holds. The VIP join is an outer one: products without a VIP discount remain in the list.
bool ProductsReportsData::SelecionaRelProdutosEmpresaDescVip(const QString &pSqlComp)
{
    // The alias pdescv occurs in both arguments, once as the selected column and once in the join,
    // and has to match.
    return openSelection(
        cdsRelProdutos,
        produtosSql(QStringLiteral("pdescv.desconto"),
                    QStringLiteral(" left outer join produto_desconto_vip pdescv "
                                   " on pdescv.id_produto = p.id "))
            + pSqlComp,
        {}, QStringLiteral("Relatório Produtos"));
}

// pCampo1 and pCampo2 are SQL expressions, for example PS.descricao and PSS.descricao, not values.
// They may refer to the aliases of the FROM clause below and are pasted in unquoted.
bool ProductsReportsData::SelecionaRelSetorAgrupado(const QString &pCampo1, const QString &pCampo2,
                                                    const QString &pSqlComp)
{
    // The same two expressions go into the SELECT and the GROUP BY, as the database demands for
    // columns without an aggregate. The GROUP BY gets its own arg call, so pSqlComp stands between
    // two finished pieces and its percent signs are not taken for placeholders. The totals sum the
    // products row by row: 10 at 2.00 and 5 at 4.00 give 40.00, which cannot be had from the
    // summed stock and one price.
    const QString sql =
        QStringLiteral("Select  (%1)as Setor,         (%2)as SubSetor, "
                       "Sum(PE.Estoque)as Estoque, Sum(PE.estoquemin)as EstoqueMim, "
                       "Sum(PE.estoque * Pe.prcusto)As Total_PrCusto, "
                       "Sum(PE.estoque * Pe.prvenda)As Total_PrVenda "
                       " from Produto P "
                       " left outer join produto_fornecedor pf on p.id = pf.id_produto, "
                       " Unidademedida Un, ProdutoSetor PS, ProdutoSubSetor PSS, ProdutoEstoque PE, ICMS "
                       " where P.id_unidademedida = Un.id and Pe.id_produtosetor = PS.idsetor "
                       "   and Pe.id_produtosetor = PSS.idsetor and Pe.id_produtosubsetor = PSS.idsubsetor "
                       "   and P.id = PE.id_produto and pe.id_empresa = %3 And P.id_icms = icms.id ")
            .arg(pCampo1, pCampo2, empresaAtual())
        + pSqlComp + QStringLiteral(" Group by %1,%2 Order by 1,2").arg(pCampo1, pCampo2);
    return openSelection(cdsSetorAgrupado, sql, {}, QStringLiteral("Relatório Setor Agrupado "));
}

// Values the stock at the purchase price: 12 units at 3.50 give an xTotalPrCompra of 42.00. The
// price is the current one, also in rows for past days, since the history supplies just stock and
// average cost.
void ProductsReportsData::cdsProdutoEstoqueDiaCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xEstoque")->setValue(campo(DataSet, "ESTOQUE"));
    DataSet.fieldByLiteral("xPr_Custo_Medio")->setValue(campo(DataSet, "PR_CUSTO_MEDIO"));
    DataSet.fieldByLiteral("xPrCompra")->setValue(campo(DataSet, "PRCOMPRA"));
    DataSet.fieldByLiteral("xTotalPrCompra")
        ->setValue(campo(DataSet, "ESTOQUE") * campo(DataSet, "PRCOMPRA"));
}

// Works out the stock values and the derived prices of one product row. With 10 in stock, purchase
// 7.00, cost 8.00 and sale 12.00, the subtotals are 70.00, 80.00 and 120.00. A negative stock
// gives negative subtotals.
void ProductsReportsData::cdsRelProdutosCalcFields(ClientDataSet &DataSet)
{
    const double estoque = campo(DataSet, "ESTOQUE");
    const double venda = campo(DataSet, "PRVENDA");
    const double custo = campo(DataSet, "PRCUSTO");
    auto poe = [&](const char *nome, double valor) { DataSet.fieldByLiteral(nome)->setValue(valor); };
    poe("xEstoque", estoque);
    poe("xSubTotalPrCompra", estoque * campo(DataSet, "PRCOMPRA"));
    poe("xSubTotalPrCusto", estoque * custo);
    poe("xSubTotalPrVenda", estoque * venda);
    // Despite its name this is the price of one unit, not multiplied by the stock; the multiplied
    // value is xSubTotalPrVenda.
    poe("xTotalPrecoVenda", venda);
    // Markup is the percentage over cost: 12.00 / 8.00 * 100 - 100 gives 50. A cost of zero is
    // caught before the division and shows 0.
    poe("xMarkup", custo != 0 ? guardado(venda / custo * 100 - 100) : 0);
    // The discount is a percentage of the sale price: 10 on 12.00 gives 10.80.
    poe("xTotalVip", guardado(venda - venda / 100 * campo(DataSet, "DESCONTO_VIP")));
    // The column is named as a value but is applied as a percentage, as is its counterpart for
    // xPreco_DescCom_AP: 25 on 12.00 gives 9.00, not a price reduced by 25.00.
    poe("xPreco_DescCom_AV",
        guardado(venda - venda / 100 * campo(DataSet, "VALOR_DESC_COMERCIAL_AVISTA")));
    poe("xPreco_DescCom_AP",
        guardado(venda - venda / 100 * campo(DataSet, "VALOR_DESC_COMERCIAL_APRAZO")));
    poe("xTotal_Consumo", campo(DataSet, "TOTAL_CONSUMO"));
    poe("xConsumo_Medio", campo(DataSet, "CONSUMO_MEDIO"));
}

// The sums come ready from the query and are copied without further arithmetic; multiplying by the
// stock here would count it twice.
void ProductsReportsData::cdsSetorAgrupadoCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xEstoque")->setValue(campo(DataSet, "ESTOQUE"));
    DataSet.fieldByLiteral("xEstoqueMin")->setValue(campo(DataSet, "ESTOQUEMIM"));
    DataSet.fieldByLiteral("xTotal_PrCusto")->setValue(campo(DataSet, "TOTAL_PRCUSTO"));
    DataSet.fieldByLiteral("xTotal_PrVenda")->setValue(campo(DataSet, "TOTAL_PRVENDA"));
}

// VALOR already contains price times balance, summed over the lots, so it is taken as it is and
// not multiplied by SALDO again.
void ProductsReportsData::cdsRelProdutoAgrupadoLoteCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xValorTotal")->setValue(campo(DataSet, "VALOR"));
    DataSet.fieldByLiteral("xSaldo")->setValue(campo(DataSet, "SALDO"));
}
