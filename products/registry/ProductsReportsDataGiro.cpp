// The product turnover of the report client module: what came in through closed incoming
// invoices and went out through validated sales in a period, per product, as a listing of the
// company's products or merged in memory from the two sides.
#include "data/CalcFields.h"
#include "data/ClientSession.h"
#include "data/UserFeedback.h"
#include "products/registry/ProductsReportsData.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace {

using namespace DeclShorthands;

// The names without calc must match the columns and aliases selected in
// SelecionaRelProdutosEmpresaGiro; those marked calc are not in the SQL and are filled by
// cdsRelProdutoGiroCalcFields. The four percentage fields hold values already multiplied by 100,
// so 75 stands for 75 %.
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

// The product's columns both sides of the turnover select, with the company's prices.
#define GIRO_PRODUTO                                                                              \
    "SETOR string(50); ID_SETOR integer; SUBSETOR string(50); ID_SUBSETOR integer; "             \
    "ID_PRODUTO integer; CODBAR string(20); DESCRICAOECF string(30); "                            \
    "DESCRICAOLONGA string(2000); REFFABRICANTE string(50); PRCUSTO float fmt(#,##0.00); "       \
    "PRCOMPRA float fmt(#,##0.00); PRVENDA float fmt(#,##0.00); "

// MontarGiroProduto reads these fields by name, the two calculated ones included, so renaming one
// here means changing the SQL alias or the calc handler and the merge as well.
const char *const kItemVendaParaGiro =
    GIRO_PRODUTO "SAIDA_PRVENDA float fmt(#,##0.00); SAIDA_PRCUSTO float fmt(#,##0.00); "
                 "SAIDA_QTD float fmt(0.0); ESTOQUE float fmt(#,##0.00); "
                 "ESTOQUEMIN float fmt(#,##0.00); xMark_up float calc fmt(0.00 %); "
                 "xMargemVendida float calc fmt(0.00 %)";
// The purchase side has no sale figures, so its one ratio is the mark-up from the stock row's
// prices.
const char *const kItemCompraParaGiro =
    GIRO_PRODUTO "ENTRADA_PRCUSTO float fmt(#,##0.00); ENTRADA_QTD float fmt(0.0); "
                 "ESTOQUE float fmt(#,##0.00); ESTOQUEMIN float fmt(#,##0.00); "
                 "xMark_Up float calc fmt(0.00 %)";
#undef GIRO_PRODUTO

// Texts here are narrower than in the two sources: Descricao takes 100 characters of a 2000 one,
// Setor and SubSetor 20 of 50. Mark_Up and MargemVendida are plain fields copied from a source
// row, while the two xGiro fields are calculated because they need the sales and the purchases of
// the same row, which arrive in separate passes.
const char *const kGiroProdutos =
    "id integer; CodigoBarra string(20); Descricao string(100); RefFabricante string(50); "
    "PrCusto float fmt(#,##0.00); PrVenda float fmt(#,##0.00); Estoque float fmt(#,##0.00); "
    "EstoqueMin float fmt(#,##0.00); Setor string(20); SubSetor string(20); "
    "Entrada_Qtd float fmt(0.0); Entrada_PrCusto float fmt(#,##0.00); Saida_Qtd float fmt(0.0); "
    "Saida_PrCusto float fmt(#,##0.00); Saida_PrVenda float fmt(#,##0.00); "
    "Mark_Up float fmt(0.00 %); MargemVendida float fmt(0.00 %); "
    "xGiro_Qtd float calc fmt(0.00 %); xGiro_Valor float calc fmt(0.00 %)";

// clang-format off
const DataSetDecl kGiro[] = {
    {"cdsRelProdutoGiro", "", "dspRelProdutoGiro", "sdsRelProdutoGiro", kText, kAll, kRelProdutoGiro},
    {"cdsItemVendaParaGiro", "", "dspItemVendaParaGiro", "sdsItemVendaParaGiro", kText, kAll,
     kItemVendaParaGiro},
    {"cdsItemCompraParaGiro", "", "dspItemCompraParaGiro", "sdsItemCompraParaGiro", kText, kAll,
     kItemCompraParaGiro},
};
// clang-format on

// The report orders of the merged table, each descending on one column.
const char *const kIndicesGiro[][2] = {
    {"idxSaida_Qtd", "Saida_Qtd"},       {"idxSaida_PrCusto", "Saida_PrCusto"},
    {"idxSaida_PrVenda", "Saida_PrVenda"}, {"idxEntrada_Qtd", "Entrada_Qtd"},
    {"idxEntrada_PrCusto", "Entrada_PrCusto"},
};

// The product columns of both sides and their grouping.
const QString kColunasProdutoGiro = QStringLiteral(
    " Select PS.descricao as Setor, PS.idsetor as ID_Setor, PSS.descricao as SubSetor, "
    " PSS.idsubsetor as ID_SubSetor, P.id as ID_Produto, P.CODBAR, P.descricaoecf, "
    " P.descricaolonga, P.RefFabricante, Pe.PrCusto, Pe.PrCompra, Pe.PrVenda, "
    " PE.Estoque, PE.Estoquemin, ");
// Every column in kColunasProdutoGiro must be repeated here, since SQL wants each selected column
// that is not summed in the grouping. A column added to one text has to be added to the other.
const QString kAgrupamentoGiro = QStringLiteral(
    " Group By PS.descricao, PS.idsetor, PSS.descricao, PSS.idsubsetor, P.id, P.CODBAR, "
    " P.descricaoecf, P.descricaolonga, P.RefFabricante, Pe.PrCusto, Pe.PrCompra, Pe.PrVenda, "
    " PE.Estoque, PE.Estoquemin ");

// A text no longer than its field.
QString cortado(const Field *campo, const QString &texto)
{
    // A size of 0 means the field sets no limit, and the text passes whole. With size 20, a sector
    // name of 50 characters keeps its first 20.
    return campo->size() > 0 ? texto.left(campo->size()) : texto;
}

// Closes the dataset and lets the caller's waiting window repaint before a long query.
void prepararConsulta(ClientDataSet *ds)
{
    // Closing first means the repaint no longer finds the previous result open. User input is held
    // back while events run, so a click or key cannot start another query in the middle of this
    // one.
    ds->close();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A ratio in percent; a zero (or missing) divisor gives 0.
double percentual(double a, double b, double menos = 0)
{
    // A product with 5 sold and none bought therefore shows 0 rather than an infinite ratio.
    if (b == 0)
        return 0;
    // With menos at 0 this is a share: 30 sold of 40 bought gives 75. With menos at 100 it is a
    // gain over the divisor: a price of 15 on a cost of 10 gives 150 - 100 = 50. The finite check
    // turns an overflowing result into 0.
    const double v = a / b * 100 - menos;
    return std::isfinite(v) ? v : 0;
}

} // namespace

// Declares the three query datasets from kGiro, then the in-memory table, and connects each to its
// calc handler. The handlers capture this module, so they may only run while it exists.
void ProductsReportsData::declareTurnover()
{
    // The datasets must be declared before dataSet() looks them up by the same names below.
    for (const DataSetDecl &d : kGiro)
        declare(d);
    cdsRelProdutoGiro = dataSet(QStringLiteral("cdsRelProdutoGiro"));
    cdsRelProdutoGiro->onCalcFields = [this](ClientDataSet &ds) { cdsRelProdutoGiroCalcFields(ds); };
    cdsItemVendaParaGiro = dataSet(QStringLiteral("cdsItemVendaParaGiro"));
    cdsItemVendaParaGiro->onCalcFields = [this](ClientDataSet &ds) { cdsItemVendaParaGiroCalcFields(ds); };
    cdsItemCompraParaGiro = dataSet(QStringLiteral("cdsItemCompraParaGiro"));
    cdsItemCompraParaGiro->onCalcFields = [this](ClientDataSet &ds) {
        cdsItemCompraParaGiroCalcFields(ds);
    };
    // This table has no SQL behind it; MontarGiroProduto is what puts rows in it.
    cdsGiroProdutos = declareMemory("cdsGiroProdutos", kGiroProdutos);
    for (const auto &indice : kIndicesGiro)
        cdsGiroProdutos->addIndex({QString::fromLatin1(indice[0]), QString::fromLatin1(indice[1]), {}, true});
    // The starting order is by quantity sold, largest first. A caller may select another of the
    // kIndicesGiro names before the merge, which puts back whichever it finds set.
    cdsGiroProdutos->setIndexName(QStringLiteral("idxSaida_Qtd"));
    cdsGiroProdutos->onCalcFields = [this](ClientDataSet &ds) { cdsGiroProdutosCalcFields(ds); };
}

bool ProductsReportsData::SelecionaGiroVenda(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlComp, const QString &pSqlOrdem)
{
    prepararConsulta(cdsItemVendaParaGiro);
    // The value sold is what each line came to: quantity times price, less its discount and
    // plus its addition, as the sales reports count it.
    const QString sql =
        kColunasProdutoGiro
        + QStringLiteral(
            " SUM(cast(CUI.quantidade as decimal(18,2)) * CUI.preco "
            "     - coalesce(CUI.VALORDESCONTO, 0) + coalesce(CUI.VALORACRESCIMO, 0)) As Saida_PrVenda, "
            " SUM(cast(CUI.quantidade as decimal(18,2)) * CUI.precocusto) As Saida_PrCusto, "
            " cast(SUM(CUI.quantidade) as decimal(18,2)) As Saida_Qtd "
            " From CupomFiscal CU, CupomItem CUI, PRODUTO P, PRODUTOSETOR PS, PRODUTOSUBSETOR PSS, "
            " Cliente C, Usuario U, FormaPagamento F, Vendedor V, ProdutoEstoque PE "
            " Where CU.DATA Between :pa0 and :pa1 and CU.validado = 'S' "
            " and CU.ID_Cliente = C.ID and CU.ID_EMPRESA = C.ID_EMPRESA "
            " and CU.ID_FORMAPAGAMENTO = F.ID and CU.ID_EMPRESA = F.ID_EMPRESA "
            " and CU.ID_VENDEDOR = V.ID and CU.ID_EMPRESA = V.ID_EMPRESA "
            " and CU.ID_Usuario = U.PKIDUSUARIO "
            " and CU.idcupom = CUI.idcupom and CU.ID_EMPRESA = CUI.ID_EMPRESA "
            " and CUI.ID_PRODUTO = P.id and P.id = PE.id_produto and PE.id_empresa = CU.id_empresa "
            " and PE.id_produtosetor = PS.idsetor and PE.id_produtosetor = PSS.idsetor "
            " and PE.id_produtosubsetor = PSS.idsubsetor ")
        + pSqlComp + kAgrupamentoGiro + pSqlOrdem;
    // The two days fill :pa0 and :pa1 in that order, and between includes both ends.
    return openSelection(cdsItemVendaParaGiro, sql, periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Produtos Giro VENDA"));
}

// The purchase counterpart of SelecionaGiroVenda, sharing its product columns and grouping so that
// MontarGiroProduto can read either side in the same way. Only invoices of type 'E' with status
// 'V' count, by emission date.
bool ProductsReportsData::SelecionaGiroCompra(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp, const QString &pSqlOrdem)
{
    prepararConsulta(cdsItemCompraParaGiro);
    // Entrada_PrCusto is net of each line's discount and addition: 10 units at 4.00 with 5.00 off
    // and 2.00 added count as 37.00. The listing in SelecionaRelProdutosEmpresaGiro instead
    // multiplies by valor_unitario without these adjustments, so the two values are not
    // interchangeable.
    const QString sql =
        kColunasProdutoGiro
        + QStringLiteral(
            " SUM((NFI.quantidade * NFI.preco_custo) - coalesce(NFI.valor_desconto, 0) "
            "     + coalesce(NFI.valor_acrescimo, 0)) As Entrada_PrCusto, "
            " SUM(NFI.quantidade) As Entrada_Qtd "
            " From NotaFiscal NF, NotaFiscal_Item NFI, PRODUTO P, PRODUTOSETOR PS, "
            " PRODUTOSUBSETOR PSS, Usuario U, ProdutoEstoque PE "
            " Where NF.tipo_Operacao = 'E' and NF.status_nota = 'V' "
            " and NF.data_emissao between :pa0 and :pa1 "
            " and NFI.id_notafiscal = NF.id and NFI.id_produto = P.id "
            " and NF.id_usuario = U.PKIDUSUARIO "
            " and P.id = PE.id_produto and PE.id_empresa = NF.id_empresa "
            " and PE.id_produtosetor = PS.idsetor and PE.id_produtosetor = PSS.idsetor "
            " and PE.id_produtosubsetor = PSS.idsubsetor ")
        + pSqlComp + kAgrupamentoGiro + pSqlOrdem;
    return openSelection(cdsItemCompraParaGiro, sql, periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Produtos Giro COMPRA"));
}

// Merges in two passes. The sales pass appends a row per record and notes its record number by
// product id; the purchase pass uses that number to complete the row or appends a new one. If
// product 7 sold 30 and bought 40, the first pass writes Saida_Qtd 30 and Entrada_Qtd 0, and the
// second changes only the entry to 40. A side that is null or closed is skipped, leaving the rows
// of the other. Each side should bring one row per product, so its condition should keep to one
// company.
bool ProductsReportsData::MontarGiroProduto(ClientDataSet *xCDSItemVenda, ClientDataSet *xCDSItemCompra)
{
    ClientDataSet *giro = cdsGiroProdutos;
    // The table must be created before it can be emptied and appended to.
    if (!giro->active())
        giro->createDataSet();
    giro->emptyDataSet();
    // Rows go in unordered and the chosen order is applied once at the end: keeping the index
    // while appending would sort the table again for every row.
    const QString indice = giro->indexName();
    // Having no index also matters for correctness: linhaDoProduto keeps record numbers, and an
    // active order could move rows after their number was noted.
    giro->setIndexName(QString());
    // Keeps attached views from following every append and edit; both the normal end and the catch
    // block must enable them again.
    giro->disableControls();
    UserFeedback::Busy espera;

    auto texto = [](ClientDataSet *ds, const char *nome) { return ds->fieldByLiteral(nome)->asString(); };
    auto numero = [](ClientDataSet *ds, const char *nome) { return ds->fieldByLiteral(nome)->asFloat(); };
    auto campo = [giro](const char *nome) { return giro->fieldByLiteral(nome); };
    // The product's columns of a new row, from either side.
    auto novaLinha = [&](ClientDataSet *origem) {
        // Leaves the new row unposted, so the caller must fill in the entry and exit figures and
        // then post it.
        giro->append();
        campo("id")->setValue(origem->fieldByLiteral("ID_PRODUTO")->asInteger());
        campo("CodigoBarra")->setValue(cortado(campo("CodigoBarra"), texto(origem, "CODBAR")));
        campo("Descricao")->setValue(cortado(campo("Descricao"), texto(origem, "DESCRICAOLONGA")));
        campo("RefFabricante")->setValue(cortado(campo("RefFabricante"), texto(origem, "REFFABRICANTE")));
        // Prices and stock come from whichever side creates the row; a purchase that finds a sales
        // row does not replace them.
        campo("PrCusto")->setValue(numero(origem, "PRCUSTO"));
        campo("PrVenda")->setValue(numero(origem, "PRVENDA"));
        campo("Estoque")->setValue(numero(origem, "ESTOQUE"));
        campo("EstoqueMin")->setValue(numero(origem, "ESTOQUEMIN"));
        campo("Setor")->setValue(cortado(campo("Setor"), texto(origem, "SETOR")));
        campo("SubSetor")->setValue(cortado(campo("SubSetor"), texto(origem, "SUBSETOR")));
    };

    // Each product's row by its id: a purchase finds its product's row at once.
    QHash<int, int> linhaDoProduto;
    // An error in either pass must not leave the table half edited, without its order, or with
    // controls disabled on any of the three datasets.
    try {
        if (xCDSItemVenda && xCDSItemVenda->active()) {
            xCDSItemVenda->disableControls();
            for (xCDSItemVenda->first(); !xCDSItemVenda->eof(); xCDSItemVenda->next()) {
                novaLinha(xCDSItemVenda);
                // Explicit zeros stand until a purchase is found; if none is, the xGiro ratios
                // have a zero divisor and come out as 0.
                campo("Entrada_Qtd")->setValue(0.0);
                campo("Entrada_PrCusto")->setValue(0.0);
                campo("Saida_Qtd")->setValue(numero(xCDSItemVenda, "SAIDA_QTD"));
                campo("Saida_PrCusto")->setValue(numero(xCDSItemVenda, "SAIDA_PRCUSTO"));
                campo("Saida_PrVenda")->setValue(numero(xCDSItemVenda, "SAIDA_PRVENDA"));
                // This and the margin below are calculated fields of the sales dataset, worked out
                // by cdsItemVendaParaGiroCalcFields and stored here as plain values.
                campo("Mark_Up")->setValue(numero(xCDSItemVenda, "xMark_up"));
                campo("MargemVendida")->setValue(numero(xCDSItemVenda, "xMargemVendida"));
                giro->post();
                // The number is taken after the post, when the row has its place in the table.
                linhaDoProduto.insert(xCDSItemVenda->fieldByLiteral("ID_PRODUTO")->asInteger(),
                                      giro->recNo());
            }
            xCDSItemVenda->enableControls();
        }
        if (xCDSItemCompra && xCDSItemCompra->active()) {
            xCDSItemCompra->disableControls();
            for (xCDSItemCompra->first(); !xCDSItemCompra->eof(); xCDSItemCompra->next()) {
                const int produto = xCDSItemCompra->fieldByLiteral("ID_PRODUTO")->asInteger();
                // A found row is reopened for editing and keeps its sales figures, mark-up and
                // margin; only the two entry columns below are written.
                if (const auto achado = linhaDoProduto.constFind(produto); achado != linhaDoProduto.cend()) {
                    giro->setRecNo(*achado);
                    giro->edit();
                } else {
                    novaLinha(xCDSItemCompra);
                    // A product bought but not sold in the period has no exits, so its margin is
                    // set to 0 as well.
                    campo("Saida_Qtd")->setValue(0.0);
                    campo("Saida_PrCusto")->setValue(0.0);
                    campo("Saida_PrVenda")->setValue(0.0);
                    campo("Mark_Up")->setValue(numero(xCDSItemCompra, "xMark_Up"));
                    campo("MargemVendida")->setValue(0.0);
                }
                // Reached from both branches, with the row in edit or in append state. The values
                // are set, not added to what the row already holds.
                campo("Entrada_Qtd")->setValue(numero(xCDSItemCompra, "ENTRADA_QTD"));
                campo("Entrada_PrCusto")->setValue(numero(xCDSItemCompra, "ENTRADA_PRCUSTO"));
                giro->post();
                // For a found row this repeats the known number; for a new one it makes the
                // product known to later purchase rows.
                linhaDoProduto.insert(produto, giro->recNo());
            }
            xCDSItemCompra->enableControls();
        }
    } catch (...) {
        // A row caught between append or edit and its post is dropped before the index is put
        // back. Rows posted earlier stay in the table.
        if (giro->state() != DataSetState::Browse)
            giro->cancel();
        // The error may come before a side was disabled or after it was enabled again, so each is
        // checked first, and a null argument is passed over.
        for (ClientDataSet *ds : {xCDSItemVenda, xCDSItemCompra})
            if (ds && ds->controlsDisabled())
                ds->enableControls();
        giro->setIndexName(indice);
        giro->enableControls();
        throw;
    }
    // The order is restored before first(), so the cursor lands on the top row of the chosen
    // order, and before the controls return, so views see only the sorted result.
    giro->setIndexName(indice);
    giro->first();
    giro->enableControls();
    UserFeedback::bringApplicationToFront();
    // The value does not report the outcome: a completed merge returns false too, and a failed one
    // leaves by the rethrown exception.
    return false;
}

// The mark-up compares the stock row's unit price and cost, while the margin compares the period's
// totals. Discounts and additions given on the sales therefore move the second and not the first.
void ProductsReportsData::cdsItemVendaParaGiroCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xMark_up", margin(r.num("PRVENDA"), r.num("PRCUSTO")));
    r.set("xMargemVendida", margin(r.num("SAIDA_PRVENDA"), r.num("SAIDA_PRCUSTO")));
}

void ProductsReportsData::cdsItemCompraParaGiroCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The field is spelled xMark_Up here, as kItemCompraParaGiro declares it.
    r.set("xMark_Up", margin(r.num("PRVENDA"), r.num("PRCUSTO")));
}

// Relates what went out to what came in. Selling 30 of 40 bought gives xGiro_Qtd 75, and selling
// from older stock can take it above 100. The value ratio uses cost on both sides, so the selling
// price has no part in it.
void ProductsReportsData::cdsGiroProdutosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xGiro_Qtd", percentual(r.num("Saida_Qtd"), r.num("Entrada_Qtd")));
    r.set("xGiro_Valor", percentual(r.num("Saida_PrCusto"), r.num("Entrada_PrCusto")));
}

// Lists products and computes each sum in its own subquery, so a product without movement in the
// period still appears, unlike in the two grouped queries above. The supplier join is outer and
// keeps products without a supplier, but one with two suppliers comes back twice unless pSqlComp
// narrows PF. The company number is filled in before the caller's texts are appended, so a % sign
// in those is not taken for a placeholder.
bool ProductsReportsData::SelecionaRelProdutosEmpresaGiro(const QDate &pDtInicio, const QDate &pDtFim,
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
            .arg(clientSession().idEmpresa_DM)
        + pSqlComp + pSqlOrdem;
    // Both dates are passed as plain days, start first, to match :pa0 and :pa1 in the subqueries.
    return openSelection(cdsRelProdutoGiro, sql, {pDtInicio, pDtFim},
                         QStringLiteral("Relatório Produtos Giro"));
}

// Copies the stock and movement figures into their x fields and derives the four ratios through
// percentual. Passing 100 turns the first two into gains: sales of 120 that cost 100 give
// xMargVendida 20. The turnover ratios pass nothing and stay shares, so 30 out against 40 in gives
// 75.
void ProductsReportsData::cdsRelProdutoGiroCalcFields(ClientDataSet &DataSet)
{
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
