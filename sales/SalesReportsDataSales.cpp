// The sales report queries: the lines of the sales of a period, sums by sector and sub-sector,
// by seller and payment, by hour, day and weekday, the most sold items, the ABC curve and the
// profit of products, with the calculated columns their reports print.
#include "sales/SalesReportsData.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "data/SalePayments.h"
#include "sales/RegiaoVendedor.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using namespace DeclShorthands;

// The three sums the four sector listings have in common. The text ends in a separator so that
// further declarations can be joined straight after it; drop the last "; " and the next field's
// name would run into this one's format.
const char *const kSomas =
    "SOMAPRVENDIDO float fmt(#,##0.00); SOMAPRCUSTOVENDIDO float fmt(#,##0.00); "
    "SOMAQUANTIDADE float fmt(0.0); ";
// The calculated twins of the three sums, printed by the reports in place of the stored columns.
// There is no separator at the end, so this piece has to come last wherever it is joined.
const char *const kSomasSetor =
    "xSomaPrVendido float calc fmt(#,##0.00); xSomaPrCustoVendido float calc fmt(#,##0.00); "
    "xSomaQuantidade float calc fmt(0.0)";

// This listing spells two of its calculated columns xSomar..., while the other three sector
// listings use xSoma.... The names here have to agree with the ones its own handler sets in
// declareSalesReports, which is why it cannot share the handler of the other three.
const QByteArray kSetorResumo = QByteArray("DESCR_SETOR string(50); ID_SETOR integer; ") + kSomas
                                + "xSomarPrVendido float calc fmt(#,##0.00); "
                                  "xSomarPrCustoVendido float calc fmt(#,##0.00); "
                                  "xSomaQuantidade float calc fmt(0.0)";
// One row a product within its sector. The key columns here mirror those the detail query selects
// and groups by, followed by the sums and their calculated twins.
const QByteArray kSetorDetalhe = QByteArray("DESCR_SETOR string(50); ID_SETOR integer; "
                                            "ID_PRODUTO integer; CODBAR string(20); "
                                            "DESCRICAOECF string(30); ")
                                 + kSomas + kSomasSetor;
// One row a sub-sector. The sector's columns stay beside the sub-sector's because the report's
// rows are ordered by both names.
const QByteArray kSubSetorResumo = QByteArray("DESCR_SETOR string(50); ID_SETOR integer; "
                                              "DESCR_SUBSETOR string(50); ID_SUBSETOR integer; ")
                                   + kSomas + kSomasSetor;
// The finest of the four sector listings: sector, sub-sector and product together, with the same
// sums as the others.
const QByteArray kSubSetorDetalhe =
    QByteArray("DESCR_SETOR string(50); ID_SETOR integer; DESCR_SUBSETOR string(50); "
               "ID_SUBSETOR integer; ID_PRODUTO integer; CODBAR string(20); "
               "DESCRICAOECF string(30); ")
    + kSomas + kSomasSetor;

// clang-format off
const char *const kResumoVendedor =
    "ID_VENDEDOR integer; NOMEVENDEDOR string(50); ID_TIPOPAGAMENTO integer; "
    "DESCR_TIPODEPAGAMENTO string(50); VALORTIPOPAGAMENTO float fmt(#,##0.00); "
    "COMISSAO float fmt(0.00 %); xValorTipoPagamento float calc fmt(#,##0.00); "
    "xCalculoComissao float calc fmt(#,##0.00)";
// The same shape as the summary by payment type, but keyed by the sale's payment form and holding
// the sale's net total instead of the amount paid with one type.
const char *const kResumoVendedorFPagto =
    "ID_VENDEDOR integer; NOMEVENDEDOR string(50); ID_FORMAPAGAMENTO integer; "
    "DESCR_FORMAPAGAMENTO string(50); VALORNOTA float fmt(#,##0.00); "
    "COMISSAO float fmt(0.00 %); xValorNota float calc fmt(#,##0.00); "
    "xCalculoComissao float calc fmt(#,##0.00)";
// One declaration for three reports: HORA carries the hour, the day of the month or the weekday
// number, depending on which query filled the dataset. DIASEMANA has the ten characters to which
// the queries cast the weekday's name.
const char *const kCupomHora =
    "HORA integer; TOTALBRUTO float fmt(#,##0.00); TOTALLIQUIDO float fmt(#,##0.00); "
    "QTDEVENDAS integer; DESCONTO float fmt(#,##0.00); ACRESCIMO float fmt(#,##0.00); "
    "DIASEMANA string(10); xTotalBruto float calc fmt(#,##0.00); "
    "xTotalLiquido float calc fmt(#,##0.00); xDesconto float calc fmt(#,##0.00); "
    "xAcrescimo float calc fmt(#,##0.00); xQtdeVendas integer calc";
// PRVENDAHOJE, PRCOMPRAHOJE and PRCUSTOHOJE come from the product's stock row as it stands when
// the report runs, while the subtotals come from the prices kept in the sale lines. The two need
// not agree for a product whose price has changed since.
const char *const kVendedorItens =
    "ID_VENDEDOR integer; NOMEVENDEDOR string(50); ID_PRODUTO integer; CODBAR string(20); "
    "DESCRICAOECF string(30); PRVENDAHOJE float fmt(#,##0.00); "
    "PRCOMPRAHOJE float fmt(#,##0.00); PRCUSTOHOJE float fmt(#,##0.00); "
    "COMISSAONOPRODUTO float fmt(0.00 %); QUANT float fmt(0.0); "
    "SUBTOTALBRUTO float fmt(#,##0.00); SUBTOTALLIQUIDO float fmt(#,##0.00); "
    "SUBTOTALICMS float fmt(#,##0.00); xQuant float calc fmt(0.0); "
    "xSubTotalBruto float calc fmt(#,##0.00); xSubTotalLiquido float calc fmt(#,##0.00); "
    "xSubTotalICMS float calc fmt(#,##0.00); xCalculaComissao float calc fmt(#,##0.00)";
// Holds both the present prices of the product and the sums of what was sold, because the two
// calculated percentages are taken from different pairs: xMark_up from the prices, xMargVendida
// from the sums.
const char *const kMaisVendidos =
    "DESCR_SETOR string(50); ID_SETOR integer; ID_PRODUTO integer; CODBAR string(20); "
    "DESCRICAOECF string(30); DESCRICAOLONGA string(100); REFFABRICANTE string(30); "
    "PRCUSTO float fmt(#,##0.00); PRCOMPRA float fmt(#,##0.00); PRVENDA float fmt(#,##0.00); "
    "SOMAPRVENDIDO float fmt(#,##0.00); SOMAPRCUSTOVENDIDO float fmt(#,##0.00); "
    "SOMAQUANTIDADE float fmt(0.0); ESTOQUE float fmt(0.0); ESTOQUEMIN float fmt(0.0); "
    "xSomaPrCustoVendido float calc fmt(#,##0.00); xSomaPrVendido float calc fmt(#,##0.00); "
    "xSomaQuantidade float calc fmt(0.0); xEstoque float calc fmt(0.0); "
    "xEstoqueMin float calc fmt(0.0); xMark_up float calc fmt(0.00 %); "
    "xMargVendida float calc fmt(0.00 %)";
// The spelling xValor_Ttoal is the field's real name: the handler that fills it uses the same
// letters, so a change here must be made there too, and in whatever prints the column.
const char *const kCurvaABC =
    "ID integer; DESCRICAOLONGA string(100); QUANTIDADE float fmt(0.0); "
    "MEDIA_VENDA float fmt(#,##0.00); VALORTOTAL float fmt(#,##0.00); "
    "xQuantidade float calc fmt(0,0); xMedia float calc fmt(#,##0.00); "
    "xValor_Ttoal float calc fmt(#,##0.00)";
// The stored columns match the select list of SelecionarRelLucroProduto, where the profit figures
// are already worked out by the database; the three calculated ones repeat them for printing.
const char *const kLucroProduto =
    "ID integer; DESCRICAOLONGA string(100); ESTOQUE float fmt(0.0); PERC_PERCA float; "
    "CONSUMO_MEDIO float; ESTOQUE_PERCA float; PRCOMPRA float fmt(#,##0.00); "
    "PRCUSTO float fmt(#,##0.00); PRVENDA float fmt(#,##0.00); VL_CUSTO_PORCAO float; "
    "SALDO_LUCRO float fmt(#,##0.00); LUCRO float fmt(0.00 %); QTDE_VENDIDO float; "
    "VL_TOTAL float fmt(#,##0.00); CODBAR string(20); DESCRICAOECF string(30); "
    "xsald_lucro float calc fmt(#,##0.00); xqtde_vendido float calc fmt(0.0000); "
    "xvl_total float calc fmt(#,##0.00)";

// The consignment's columns a count's import reads, and those the product registry's
// consignment history shows and totals.
const char *const kVendedorConsigRel =
    "ID_VENDEDORCONSIGNADO integer; FECHADO char(1); ID_PRODUTO integer; "
    "QUANTIDADE float fmt(#,##0.00); QUANT_DEVOLVIDA float fmt(#,##0.00); "
    "QTD_ACERTADO float fmt(#,##0.00); PRECO float fmt(#,##0.00); VENDEDOR string(50); "
    "CODBAR string(20); DESCRICAOECF string(30); DESCRICAOLONGA string(2000); "
    "ESTOQUE float fmt(#,##0.00); xFechado string(3) calc; "
    "ID integer; ID_1 integer; ID_VENDEDOR integer; ID_USUARIO integer; DATA_SAIDA date; HORA_SAIDA time; "
    "ID_EMPRESA integer; DATA_ACERTO date; STATUS char(1); PRECOCUSTO float fmt(#,##0.00); "
    "NOMEUSUARIO string(50); xStatus string(15) calc; xQuantidade float calc fmt(0.0); "
    "xQtdDevolvida float calc fmt(0.0); xQtdAcerto float calc fmt(0.0); "
    "xSaldoQtd float calc fmt(0.0); xSubTotal float calc fmt(#,##0.00); "
    "xSubTotalCusto float calc fmt(#,##0.00); xSubTotalCustoSaldo float calc fmt(#,##0.00); "
    "REFFABRICANTE string(60); PRVENDA float fmt(#,##0.00); DESCONTO_VIP float fmt(#,##0.00); "
    "xTotalVip float calc fmt(#,##0.00)";

// The sale's and item's columns the shipping report and the sale's page receipt print.
const char *const kRelCupomItem =
    "IDCUPOM integer; ID_EMPRESA integer; ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; "
    "ID_VENDEDOR integer; ID_USUARIO integer; DATA date; HORA time; NUMERO string(9); "
    "SERIE string(3); TOTALBRUTO float fmt(#,##0.00); TAXAACRESCIMO float fmt(0.00 %); "
    "TAXADESCONTO float fmt(0.00 %); TOTALLIQUIDO float fmt(#,##0.00); VALIDADO char(1); "
    "DESCONTO float fmt(#,##0.00); ACRESCIMO float fmt(#,##0.00); "
    "VALORRECEBIDO float fmt(#,##0.00); TROCO float fmt(#,##0.00); "
    "TOTALTROCA float fmt(#,##0.00); TIPO_OPERACAO char(1); NUM_ORCAMENTO integer; "
    "COMISSAO float fmt(0.00); "
    "ID integer; ID_PRODUTO integer; QUANTIDADE float fmt(#,##0.000); "
    "PRECO float fmt(#,##0.00); PRECOCUSTO float fmt(#,##0.00); ICMS float fmt(0.00 %); "
    "TAXADESCONTO_1 float fmt(0.00 %); TAXAACRESCIMO_1 float fmt(0.00 %); "
    "VALORDESCONTO float fmt(#,##0.00); VALORACRESCIMO float fmt(#,##0.00); "
    "VALORTOTAL float fmt(#,##0.00); QTDE_EXPEDIDO float fmt(#,##0.000); CST string(4); "
    "NCM string(10); ID_CFOP_1 string(8); CODBAR string(20); DESCRICAOECF string(30); "
    "NOMECLIENTE string(60); CPF string(14); CNPJ string(18); ENDERECO string(60); "
    "ENDERECONUM string(10); COMPLEMENTO string(60); BAIRRO string(60); CEP string(10); "
    "UF char(2); CIDADE string(60); RAZAO string(80); FORMADEPAGAMENTO string(50); "
    "DESCONTOFP float; ACRESCIMOFP float; ICMS_APLICADA float; NOMEVENDEDOR string(50); "
    "NOMEUSUARIO string(50); DESCRICAOCFOP string(200); FONECLIENTE1 string(18); "
    "FONECLIENTE2 string(18); CELULARCLIENTE1 string(18); CELULARCLIENTE2 string(18); "
    "xFechado string(25) calc; xSubTotal currency calc fmt(#,##0.00); "
    "xTotalPrCusto currency calc fmt(#,##0.00); xMargemVendida currency calc fmt(0.00%); "
    "xMarkup currency calc fmt(0.00 %); xLucro currency calc fmt(#,##0.00); "
    "xPrecoMascara float calc fmt(#,##0.0000); xSaldoExpedido float calc fmt(0.0); "
    "xSaldoExpedir float calc fmt(#,##0.000)";

// clang-format off
const DataSetDecl kSalesReports[] = {
    {"cdsVendedorConsigRel", "", "dspVendedorConsigRel", "sdsVendedorConsigRel", kText, kAll,
     kVendedorConsigRel},
    {"cdsRelCupomItem", "", "dspRelCupomItem", "sqlRelCupomItem", kText, kAll, kRelCupomItem},
    {"cdsCupomVendaSetorResumo", "", "dspCupomVendaSetorResumo", "sdsCupomVendaSetorResumo",
     kText, kAll},
    {"cdsCupomVendaSetorDetalhe", "", "dspCupomVendaSetorDetalhe", "sdsCupomVendaSetorDetalhe",
     kText, kAll},
    {"cdsCupomVendaSubSetorResumo", "", "dspCupomVendaSubSetorResumo",
     "sdsCupomVendaSubSetoResumo", kText, kAll},
    {"cdsCupomVendaSubSetorDetalhe", "", "dspCupomVendaSubSetorDetalhe",
     "sdsCupomVendaSubSetorDetalhe", kText, kAll},
    {"cdsResumoCupomVendedor", "", "dspResumoCupomVendedor", "sdsResumoCupomVendedorTPagto", kText,
     kAll, kResumoVendedor},
    {"cdsResumoCupomVendedorFPagto", "", "dspResumoCupomVendedorFPagto",
     "sdsResumoCupomVendedorFPagto", kText, kAll, kResumoVendedorFPagto},
    {"cdsRelCupomHora", "", "dspRelCupomHora", "sdsRelCupomHora", kText, kAll, kCupomHora},
    {"cdsRelComissaoVendedorItens", "", "dspRelComissaoVendedorItens",
     "sdsRelComissaoVendedorItens", kText, kAll, kVendedorItens},
    {"cdsItensMaisVendido", "", "dspItensMaisVendido", "sdsItensMaisVendido", kText, kAll,
     kMaisVendidos},
    {"cdsCupomVendaCurvaABC", "", "dspCupomVendaCurvaABC", "sdsCupomVendaCurvaABC", kText, kAll,
     kCurvaABC},
    {"cdsLucroProduto", "", "dspLucroProduto", "sdsLucroProduto", kText, kAll, kLucroProduto},
};
// clang-format on

// The four sector listings declare their fields at run time: their texts are built above.
const std::pair<const char *, const QByteArray *> kCamposSetor[] = {
    {"cdsCupomVendaSetorResumo", &kSetorResumo},
    {"cdsCupomVendaSetorDetalhe", &kSetorDetalhe},
    {"cdsCupomVendaSubSetorResumo", &kSubSetorResumo},
    {"cdsCupomVendaSubSetorDetalhe", &kSubSetorDetalhe},
};

// The sale value of the lines (quantity times price, less the line discount, plus its
// surcharge), their cost and their quantity.
const QString kSomasVendidasCupom = QStringLiteral(
    " SUM((cast(CUI.quantidade as decimal(18,2)) * CUI.preco) - coalesce(CUI.VALORDESCONTO, 0)"
    " + coalesce(CUI.VALORACRESCIMO, 0)) as SomaPrVendido, "
    " SUM(cast( CUI.quantidade as decimal(18,2) ) * CUI.precocusto) as SomaPrCustoVendido, "
    " SUM(cast( CUI.quantidade as decimal(18,2) )) as SomaQuantidade ");

// The sales, their lines, products with the company's stock row and its sector, customer,
// user, payment form and a seller with a region: the tables of the sector and detail lists.
// The region rows are joined only when the condition names them (a region filter keeps one
// row a line); otherwise the seller is only asked to have one, so no line comes twice.
QString juncaoVendas(bool dataCaixa, const QString &condicao)
{
    // One answer drives both optional pieces of the text below, the extra table and its join
    // terms. They must go together: the table without its terms would pair each line with the
    // regions of unrelated sellers.
    const bool regiao = nomeiaRegiaoVendedor(condicao);
    // The text ends inside the where clause, so a caller's condition must be empty or begin with
    // "and". These are inner joins: a sale whose customer, user, payment form, seller, stock row
    // or sector is missing drops out of the sums. The sub-sector is matched by sector and number
    // together. Both region forms leave out a seller without a region, so adding a region filter
    // changes the choice of regions but not that rule.
    return QStringLiteral(
               " From CupomFiscal CU, CupomItem CUI, PRODUTO P, PRODUTOSETOR PS, "
               " PRODUTOSUBSETOR PSS, Cliente C, Usuario U, FormaPagamento F, Vendedor V, "
               " %2 PRODUTOESTOQUE pe "
               " Where CU.ID_Cliente = C.ID and CU.ID_EMPRESA = C.ID_EMPRESA "
               " and CU.ID_FORMAPAGAMENTO = F.ID and CU.ID_EMPRESA = F.ID_EMPRESA "
               " and CU.ID_VENDEDOR = V.ID and CU.ID_EMPRESA = V.ID_EMPRESA "
               " and CU.ID_Usuario = U.PKIDUSUARIO and CU.%1 Between :pa0 and :pa1 "
               " and CU.idcupom = CUI.idcupom and CU.ID_EMPRESA = CUI.ID_EMPRESA "
               " and CUI.ID_PRODUTO = P.id "
               " and p.id = pe.id_produto and pe.id_empresa = cu.id_empresa "
               " and Pe.id_produtosetor = PS.idsetor and Pe.id_produtosetor = PSS.idsetor "
               " and Pe.id_produtosubsetor = PSS.idsubsetor %3 ")
        .arg(dataCaixa ? QStringLiteral("DT_CAIXA") : QStringLiteral("DATA"),
             regiao ? QStringLiteral(" vendedor_regiao vr, ") : QString(),
             regiao ? QStringLiteral(" and v.id_empresa = vr.id_empresa and v.id = vr.id_vendedor ")
                    : exigeRegiaoVendedor(QStringLiteral("v")));
}

// The same tables without the seller's regions, the period on the sale date.
const QString kJuncaoVendasSemRegiao = QStringLiteral(
    " From CupomFiscal CU, CupomItem CUI, PRODUTO P, PRODUTOSETOR PS, PRODUTOSUBSETOR PSS, "
    " Cliente C, Usuario U, FormaPagamento F, Vendedor V, PRODUTOESTOQUE pe "
    " Where CU.ID_Cliente = C.ID and CU.ID_EMPRESA = C.ID_EMPRESA "
    " and CU.ID_FORMAPAGAMENTO = F.ID and CU.ID_EMPRESA = F.ID_EMPRESA "
    " and CU.ID_VENDEDOR = V.ID and CU.ID_EMPRESA = V.ID_EMPRESA "
    " and CU.ID_Usuario = U.PKIDUSUARIO and CU.DATA Between :pa0 and :pa1 "
    " and CU.idcupom = CUI.idcupom and CU.ID_EMPRESA = CUI.ID_EMPRESA "
    " and CUI.ID_PRODUTO = P.id "
    " and p.id = pe.id_produto and pe.id_empresa = cu.id_empresa "
    " and Pe.id_produtosetor = PS.idsetor and Pe.id_produtosetor = PSS.idsetor "
    " and Pe.id_produtosubsetor = PSS.idsubsetor ");

// Price times quantity of a line in floating point: the exact decimals of the two columns,
// multiplied by a rate and by the ICMS, would carry more places than the database holds.
const QString kBrutoItem = QStringLiteral("cast(CUI.preco as double precision) * CUI.quantidade");

// The bare period term, with no "and" or "where" of its own: the text before it must already end
// in one of them. It expects the sale table under the alias CU and uses the parameters :pa0 and
// :pa1, first and last date.
QString periodo(bool dataCaixa)
{
    return dataCaixa ? QStringLiteral(" CU.DT_CAIXA Between :pa0 and :pa1 ")
                     : QStringLiteral(" CU.DATA Between :pa0 and :pa1 ");
}

// The hour, day and weekday sums of the sales a condition admits, grouped by the key, with
// the weekday's name (or a blank) beside it.
QString resumoPorTempo(const QString &chave, const QString &diaSemana, bool dataCaixa,
                       const QString &pSqlComp, const QString &sOrder)
{
    // Only the sale's own table is read, without its lines, so a sale of five lines still adds its
    // total once and counts as one sale. A condition can therefore name cu alone, unless it brings
    // a subquery. The placeholders are filled before the condition is joined on, so a percent sign
    // in the condition, as in a LIKE, is left untouched. The grouping repeats the key's
    // expression, and sOrder must be a whole order clause or empty.
    return QStringLiteral(" Select %1 as hora, sum(cu.totalbruto) as totalbruto, "
                          " sum(cu.totalliquido) as totalliquido, count(cu.idcupom) as qtdeVendas, "
                          " sum(cu.desconto) as desconto, sum(cu.acrescimo) as acrescimo, "
                          " %2 as diasemana "
                          " from cupomfiscal cu  where ")
               .arg(chave, diaSemana)
           + periodo(dataCaixa) + pSqlComp + QStringLiteral(" group by ") + chave + sOrder;
}

// The weekday column of the hour and day sums.
QString semDiaSemana()
{
    // The cast gives this column the type and width of the weekday names, so the three reports
    // sharing cdsRelCupomHora deliver the same kind of column.
    return QStringLiteral("cast('' as varchar(10))");
}

// A unit discount or surcharge: the price's rate, to the cent.
double taxaUnitaria(double preco, double taxa)
{
    // With a price of 19.90 and a rate of 7.5 the product is 149.25, already the amount in cents;
    // it rounds to 149 and gives 1.49. Halves round away from zero. The result is for one unit, so
    // the caller multiplies by the quantity afterwards.
    return std::round(preco * taxa / 100 * 100) / 100;
}

// The text printed for a sale's state. Just the exact value "S" counts as closed; a lower-case
// letter or another value reads as open.
QString fechado(const CalcRow &r)
{
    return r.text("VALIDADO") == QLatin1String("S") ? QStringLiteral("Cupom Fechado.")
                                                     : QStringLiteral("Cupom Aberto.");
}

} // namespace

// Prepares the datasets of these reports, and has to run before any of the queries below that open
// them, since those use the pointers set here. The order inside matters as well: a dataset is
// declared, then given its fields, then looked up by name, then given its handler.
void SalesReportsData::declareSalesReports()
{
    // The four sector listings pass through here without a field text; the next loop supplies it.
    for (const DataSetDecl &d : kSalesReports)
        declare(d);
    // Looks the datasets up by name, so each name in kCamposSetor must also stand in
    // kSalesReports. The table keeps addresses of the texts, which are read here at the time of
    // the call, after they have been built.
    for (const auto &[nome, campos] : kCamposSetor)
        dataSet(QString::fromLatin1(nome))->declareFields(QString::fromLatin1(*campos));
    // From here on the members are plain shortcuts to the declared datasets. The names are matched
    // as text, so a misspelling is not noticed by the compiler.
    cdsCupomVendaSetorResumo = dataSet(QStringLiteral("cdsCupomVendaSetorResumo"));
    cdsCupomVendaSetorDetalhe = dataSet(QStringLiteral("cdsCupomVendaSetorDetalhe"));
    cdsCupomVendaSubSetorResumo = dataSet(QStringLiteral("cdsCupomVendaSubSetorResumo"));
    cdsCupomVendaSubSetorDetalhe = dataSet(QStringLiteral("cdsCupomVendaSubSetorDetalhe"));
    cdsResumoCupomVendedor = dataSet(QStringLiteral("cdsResumoCupomVendedor"));
    cdsResumoCupomVendedorFPagto = dataSet(QStringLiteral("cdsResumoCupomVendedorFPagto"));
    cdsRelCupomHora = dataSet(QStringLiteral("cdsRelCupomHora"));
    cdsRelComissaoVendedorItens = dataSet(QStringLiteral("cdsRelComissaoVendedorItens"));
    cdsItensMaisVendido = dataSet(QStringLiteral("cdsItensMaisVendido"));
    cdsCupomVendaCurvaABC = dataSet(QStringLiteral("cdsCupomVendaCurvaABC"));
    cdsLucroProduto = dataSet(QStringLiteral("cdsLucroProduto"));
    cdsVendedorConsigRel = dataSet(QStringLiteral("cdsVendedorConsigRel"));
    // The work is done in a method of this class, hence the captured this: the handler must not be
    // run after this object is gone.
    cdsVendedorConsigRel->onCalcFields = [this](ClientDataSet &ds) {
        cdsVendedorConsigRelCalcFields(ds);
    };
    cdsRelCupomItem = dataSet(QStringLiteral("cdsRelCupomItem"));
    // Serves both queries that open this dataset, the one for a period and the one for a single
    // sale, so they show the same calculated columns.
    cdsRelCupomItem->onCalcFields = [this](ClientDataSet &ds) { cdsRelCupomItemCalcFields(ds); };

    // Kept apart from the handler below because of the two xSomar... names this listing declares.
    cdsCupomVendaSetorResumo->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xSomarPrVendido", r.num("SOMAPRVENDIDO"));
        r.set("xSomarPrCustoVendido", r.num("SOMAPRCUSTOVENDIDO"));
        r.set("xSomaQuantidade", r.num("SOMAQUANTIDADE"));
    };
    // These three listings declare the same calculated names through kSomasSetor, so one handler
    // body fits them. A listing with other names must not be added to this loop.
    for (ClientDataSet *ds :
         {cdsCupomVendaSetorDetalhe, cdsCupomVendaSubSetorResumo, cdsCupomVendaSubSetorDetalhe}) {
        // Nothing is captured: the dataset being calculated arrives as the argument, so the
        // handler does not depend on the loop variable, which is gone by the time it runs.
        ds->onCalcFields = [](ClientDataSet &d) {
            const CalcRow r(d);
            r.set("xSomaPrVendido", r.num("SOMAPRVENDIDO"));
            r.set("xSomaPrCustoVendido", r.num("SOMAPRCUSTOVENDIDO"));
            r.set("xSomaQuantidade", r.num("SOMAQUANTIDADE"));
        };
    }
    // The sum and the commission on it, both from the columns of the row at hand; no other row or
    // dataset is consulted.
    cdsResumoCupomVendedor->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xValorTipoPagamento", r.num("VALORTIPOPAGAMENTO"));
        // The rate is a percentage, hence the division: 2.5 on 1,200.00 gives 30.00.
        r.set("xCalculoComissao", r.num("COMISSAO") * r.num("VALORTIPOPAGAMENTO") / 100);
    };
    cdsResumoCupomVendedorFPagto->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xValorNota", r.num("VALORNOTA"));
        // The base is the net total of the sales, so the commission here can differ from the one
        // by payment type, whose rate comes from another table and whose base is the amount paid.
        r.set("xCalculoComissao", r.num("COMISSAO") * r.num("VALORNOTA") / 100);
    };
    // A product without a commission rate earns nothing.
    cdsRelComissaoVendedorItens->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xQuant", r.num("QUANT"));
        r.set("xSubTotalBruto", r.num("SUBTOTALBRUTO"));
        r.set("xSubTotalLiquido", r.num("SUBTOTALLIQUIDO"));
        r.set("xSubTotalICMS", r.num("SUBTOTALICMS"));
        // Taken on the value after the line discount: a rate of 3 on 250.00 gives 7.50.
        const double comissao = r.num("COMISSAONOPRODUTO") * r.num("SUBTOTALLIQUIDO") / 100;
        // A result that is not a finite number is replaced by zero, so that it cannot spoil a
        // total that adds up this column.
        r.set("xCalculaComissao", std::isfinite(comissao) ? comissao : 0.0);
    };
    // One handler for the hour, day and weekday reports, which open this same dataset in turn.
    cdsRelCupomHora->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xTotalBruto", r.num("TOTALBRUTO"));
        r.set("xTotalLiquido", r.num("TOTALLIQUIDO"));
        r.set("xDesconto", r.num("DESCONTO"));
        r.set("xAcrescimo", r.num("ACRESCIMO"));
        // Read as an integer because the calculated field is declared as one; it is a count of
        // sales, not an amount.
        r.set("xQtdeVendas", r.integer("QTDEVENDAS"));
    };
    cdsItensMaisVendido->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xSomaQuantidade", r.num("SOMAQUANTIDADE"));
        r.set("xSomaPrCustoVendido", r.num("SOMAPRCUSTOVENDIDO"));
        r.set("xSomaPrVendido", r.num("SOMAPRVENDIDO"));
        r.set("xEstoque", r.num("ESTOQUE"));
        r.set("xEstoqueMin", r.num("ESTOQUEMIN"));
        // Compares the product's present sale price with its present cost, whatever it was sold
        // for in the period.
        r.set("xMark_up", margin(r.num("PRVENDA"), r.num("PRCUSTO")));
        // Compares what the period's lines brought in with what they cost, so discounts and
        // surcharges weigh in it. A product with an unchanged price still shows a different figure
        // here from the mark-up when it was sold at a discount.
        r.set("xMargVendida", margin(r.num("SOMAPRVENDIDO"), r.num("SOMAPRCUSTOVENDIDO")));
    };
    // The average is copied and not worked out here: the query has already divided value by
    // quantity, with its own guard for a zero quantity.
    cdsCupomVendaCurvaABC->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xQuantidade", r.num("QUANTIDADE"));
        r.set("xMedia", r.num("MEDIA_VENDA"));
        // The name is written as kCurvaABC declares it; the two must stay alike letter by letter.
        r.set("xValor_Ttoal", r.num("VALORTOTAL"));
    };
    // Nothing is calculated from prices at this point. The database has done it, so a change in
    // the profit formula belongs in the query.
    cdsLucroProduto->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xsald_lucro", r.num("SALDO_LUCRO"));
        r.set("xqtde_vendido", r.num("QTDE_VENDIDO"));
        r.set("xvl_total", r.num("VL_TOTAL"));
    };
}

// --- lines of sales -----------------------------------------------------------------------------

QString SalesReportsData::cupomItemSql(const QString &condicao)
{
    // The descriptive rows are outer joins: a sale prints even when one of them is gone.
    return QStringLiteral(
               " Select C.*, I.*, P.CODBAR, P.DESCRICAOECF, (CL.nome) as NomeCliente, CL.cpf, "
               " CL.cnpj, CL.endereco, CL.endereconum, CL.complemento, CL.bairro, CL.cep, CL.uf, "
               " (MU.nomeacentuado) as Cidade, CL.razao, (FP.descricao) as FormaDePagamento, "
               " (FP.desconto) as DescontoFP, (FP.acrescimo) as AcrescimoFP, "
               " (ICMS.porcicms) as ICMS_Aplicada, (V.nome) as NomeVendedor, "
               " (U.nome) as NomeUsuario, (CFOP.descricao) as DescricaoCFOP, "
               " (CL.FONE1) as FoneCliente1, (CL.FONE2) as FoneCliente2, "
               " (CL.CELULAR1) as CelularCliente1, (CL.CELULAR2) as CelularCliente2 "
               " From CUPOMFISCAL C "
               " join CUPOMITEM I on C.IDCUPOM = I.IDCUPOM and C.ID_EMPRESA = I.ID_EMPRESA "
               " join PRODUTO P on P.ID = I.ID_PRODUTO "
               " left outer join CFOP on CFOP.ID = I.ID_CFOP "
               " left outer join FORMAPAGAMENTO FP on FP.ID = C.ID_FORMAPAGAMENTO "
               "   and FP.ID_EMPRESA = C.ID_EMPRESA "
               " left outer join ICMS on ICMS.ID = C.ID_ICMS "
               " left outer join VENDEDOR V on V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA "
               " left outer join USUARIO U on U.PKIDUSUARIO = C.ID_USUARIO "
               " left outer join CLIENTE CL on CL.ID = C.ID_CLIENTE and CL.ID_EMPRESA = C.ID_EMPRESA "
               " left outer join MUNICIPIO MU on MU.ID = CL.ID_MUNICIPIO "
               " Where 1 = 1 ")
           + condicao;
}

bool SalesReportsData::SelecionaRelCupomItem(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlComp)
{
    return openSelection(cdsRelCupomItem,
                         cupomItemSql(QStringLiteral(" And C.DATA Between :pa0 and :pa1 ") + pSqlComp
                                      + QStringLiteral(" Order By I.ID ")),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Itens"));
}

// Works out the money columns of one line from its unit price, quantity and rates. The rates used
// are the line's, which arrive with the suffix _1 because the sale has columns of the same names
// and comes first in the select list.
void SalesReportsData::cdsRelCupomItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double quantidade = r.num("QUANTIDADE");
    const double preco = r.num("PRECO");
    r.set("xFechado", fechado(r));
    // A discount rate wins over a surcharge rate.
    const double taxaDesconto = r.num("TAXADESCONTO_1");
    // The discount is rounded for one unit and then multiplied. At 3.33 with 10 % the unit
    // discount is 0.33, the unit costs 3.00 and seven units cost 21.00, whereas the rate on the
    // whole line would give 20.98. Without a discount the surcharge branch applies, and with both
    // rates at zero it yields plain price times quantity.
    const double subTotal = taxaDesconto > 0
                                ? (preco - taxaUnitaria(preco, taxaDesconto)) * quantidade
                                : (preco + taxaUnitaria(preco, r.num("TAXAACRESCIMO_1"))) * quantidade;
    // The unit cost is the one kept in the sale line, so a later change of the product's cost does
    // not alter the figures of past sales.
    const double custo = quantidade * r.num("PRECOCUSTO");
    r.set("xSubTotal", subTotal);
    r.set("xTotalPrCusto", custo);
    // Taken on the whole line after its discount or surcharge.
    r.set("xMargemVendida", margin(subTotal, custo));
    // Taken on the unit price before discount or surcharge, so it differs from the margin above
    // whenever the line has a rate.
    r.set("xMarkup", margin(preco, r.num("PRECOCUSTO")));
    r.set("xLucro", subTotal - custo);
    // The price of one unit after its rate, found by dividing the line back: 28.50 for three units
    // gives 9.50. A line with no quantity shows zero instead of dividing by it.
    r.set("xPrecoMascara", quantidade != 0 ? subTotal / quantidade : 0.0);
    // What remains to be shipped: 10 sold with 4 shipped leaves 6. This column and the next take
    // the same remainder and differ in their declared format, one decimal here and three there.
    r.set("xSaldoExpedido", quantidade - r.num("QTDE_EXPEDIDO"));
    r.set("xSaldoExpedir", quantidade - r.num("QTDE_EXPEDIDO"));
}

namespace {

// The columns of the detailed sale lines: the sale's own, the names, the line with its rates
// (the PIS rate twice: the second arrives as ITEMPIS_1), the product and its sectors. Only
// the columns the dataset keeps are asked for: each further one was converted by the engine and
// read by the driver for every line (and grouped by, under a region filter), only to be dropped.
const QString kColunasDetalhado = QStringLiteral(
    " CU.idcupom, CU.id_empresa, CU.id_cliente, CU.id_formapagamento, CU.id_vendedor, "
    " CU.id_usuario, CU.data, CU.numero, CU.serie, CU.totalbruto, CU.taxaacrescimo, "
    " CU.taxadesconto, CU.totalliquido, CU.toticms, CU.totpis, CU.totcofins, CU.validado, "
    " CU.comissao, CU.desconto, CU.acrescimo, CU.troco, CU.num_orcamento, CU.tipo_frete, "
    " CU.totaltroca, (C.Nome) as NomeDizimista, (U.NOME) as NomeUsuario, "
    " (V.Nome) as NomeVendedor, (F.Descricao) as Descr_FormaPagamento, (CUI.ID) as ItemID, "
    " CUI.ID_PRODUTO, CUI.quantidade, CUI.preco, CUI.precocusto, "
    " (CUI.TAXADESCONTO) as ItemTaxaDesconto, (CUI.TAXAACRESCIMO) as ItemTaxaAcrescimo, "
    " (CUI.ICMS) as ItemICMS, (CUI.PIS) as ItemPIS, (CUI.PIS) as ItemPIS, (CUI.IPI) as ItemIPI, "
    " (CUI.COFINS) as ItemCOFINS, P.codbar, P.descricaoecf, P.prvenda, P.prcusto, P.prcompra, "
    " pe.id_produtosetor, pe.id_produtosubsetor, (PS.DESCRICAO) as Descr_Setor, "
    " (PSS.DESCRICAO) as Descr_SubSetor, CU.TIPO_OPERACAO, CU.DESCONTO_NO_ITEM, "
    " CU.ACRESCIMO_NO_ITEM, CU.TOTAL_FRETE ");

// The same columns as group keys (each once).
const QString kAgrupaDetalhado = QStringLiteral(
    " CU.idcupom, CU.id_empresa, CU.id_cliente, CU.id_formapagamento, CU.id_vendedor, "
    " CU.id_usuario, CU.data, CU.numero, CU.serie, CU.totalbruto, CU.taxaacrescimo, "
    " CU.taxadesconto, CU.totalliquido, CU.toticms, CU.totpis, CU.totcofins, CU.validado, "
    " CU.comissao, CU.desconto, CU.acrescimo, CU.troco, CU.num_orcamento, CU.tipo_frete, "
    " CU.totaltroca, C.Nome, U.NOME, V.Nome, F.Descricao, CUI.ID, CUI.ID_PRODUTO, "
    " CUI.quantidade, CUI.preco, CUI.precocusto, CUI.TAXADESCONTO, CUI.TAXAACRESCIMO, "
    " CUI.ICMS, CUI.PIS, CUI.IPI, CUI.COFINS, P.codbar, P.descricaoecf, P.prvenda, P.prcusto, "
    " P.prcompra, pe.id_produtosetor, pe.id_produtosubsetor, PS.DESCRICAO, PSS.DESCRICAO, "
    " CU.TIPO_OPERACAO, CU.DESCONTO_NO_ITEM, CU.ACRESCIMO_NO_ITEM, CU.TOTAL_FRETE ");

// The lines come by date, sale and description. The dataset orders them: sorted by the engine,
// every line was copied with all its columns through the sort, a third of the statement's time,
// while the dataset orders only its rows' places by the three keys.
const QString kOrdemDetalhado = QStringLiteral("DATA;IDCUPOM;DESCRICAOECF");

// Set before the open, and only when it changes: set on the open dataset, it would sort the
// rows about to be replaced.
void ordenarDetalhado(ClientDataSet *detalhado)
{
    if (detalhado->indexFieldNames() != kOrdemDetalhado)
        detalhado->setIndexFieldNames(kOrdemDetalhado);
}

} // namespace

// Lists the sale lines with their product, sector, customer and seller, by sale date or by cash
// date as pDT_Caixa says. The same condition is tested for region names here and in juncaoVendas,
// so the grouping appears exactly when the region rows are joined. The select list and the group
// keys are two separate texts: a column added to kColunasDetalhado must also go into
// kAgrupaDetalhado, or the statement fails as soon as a region filter is used.
bool SalesReportsData::SelecionaRelCupomItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                                      const QString &pSqlComp, bool pDT_Caixa)
{
    // Where the seller's region rows are joined they could repeat a line once per region:
    // grouping by every column folds them back to one.
    const QString agrupa = nomeiaRegiaoVendedor(pSqlComp) ? QStringLiteral(" Group By ") + kAgrupaDetalhado
                                                  : QString();
    // A month of lines is read in runs of days at once: the engine's joins are most of its
    // time. Each sale falls in one run, so lines grouped by sale never span two.
    ordenarDetalhado(cdsCupomVendaDetalhado);
    // The grouping has to follow the condition, which still belongs to the where clause. No order
    // clause is added: the parts are read separately, so an order within each would not order the
    // whole, and the dataset's index does that.
    return openSelectionInParts(cdsCupomVendaDetalhado,
                                QStringLiteral(" Select ") + kColunasDetalhado
                                    + juncaoVendas(pDT_Caixa, pSqlComp) + pSqlComp + agrupa,
                                periodParts(Period::DaysOnly, pDtInicio, pDtFim),
                                QStringLiteral("Relatório Cupom Itens Detalhado"));
}

// The variant on the sale date without the seller's regions. It fills the same dataset as the
// method above, so one listing replaces the other. Sales of a seller without any region appear
// here, while the other method leaves them out. A condition naming the region table vr cannot be
// used, since that table is not joined; with no region rows to repeat a line, no grouping is
// needed either.
bool SalesReportsData::SelecionaRelCupomItemDetalhado2(const QDate &pDtInicio, const QDate &pDtFim,
                                                       const QString &pSqlComp)
{
    ordenarDetalhado(cdsCupomVendaDetalhado);
    return openSelectionInParts(cdsCupomVendaDetalhado,
                                QStringLiteral(" Select ") + kColunasDetalhado
                                    + kJuncaoVendasSemRegiao + pSqlComp,
                                periodParts(Period::DaysOnly, pDtInicio, pDtFim),
                                QStringLiteral("Relatório Cupom Itens Detalhado 2"));
}

// --- sectors and sub-sectors --------------------------------------------------------------------

namespace {

// The sector sums read each sold line once: where the seller's region rows are joined, a
// seller with several of them would repeat his lines. The lines the join and the caller's
// condition admit are then taken apart first (each by its key), and summed by the chosen
// columns.
QString somasPorLinha(const QString &colunas, const QString &juncao, const QString &condicao,
                      const QString &grupo, const QString &ordem)
{
    // The inner select carries company, sale and line ID, so distinct removes just the copies made
    // by the region rows. Two lines of one sale with the same product, quantity and price have
    // different IDs and both count. Without it, a line of 100.00 whose seller matches three
    // regions would add 300.00.
    const QString distinto = nomeiaRegiaoVendedor(condicao) ? QStringLiteral(" distinct ") : QString();
    // For a quantity of 2 at 10.00 with a discount of 1.50 and no surcharge, the line adds 18.50.
    // The coalesce calls matter: a null discount would turn the line's value null, and SUM would
    // skip it. Quantities enter the sums with two decimals. The condition sits in the inner select
    // and uses the tables' own aliases, while the columns, grouping and order belong to the outer
    // one and must use L or column positions.
    return QStringLiteral(" Select ") + colunas
           + QStringLiteral(
                 ", SUM((cast(L.L_QTD as decimal(18,2)) * L.L_PRECO) - coalesce(L.L_DESC, 0)"
                 " + coalesce(L.L_ACR, 0)) as SomaPrVendido, "
                 " SUM(cast(L.L_QTD as decimal(18,2)) * L.L_CUSTO) as SomaPrCustoVendido, "
                 " SUM(cast(L.L_QTD as decimal(18,2))) as SomaQuantidade "
                 " From (Select %1 CUI.ID_EMPRESA as L_EMPRESA, CUI.IDCUPOM as L_CUPOM, "
                 " CUI.ID as L_ID, (PS.descricao) as Descr_Setor, (PS.idsetor) as ID_Setor, "
                 " (PSS.descricao) as Descr_SubSetor, (PSS.idsubsetor) as ID_SubSetor, "
                 " (P.id) as ID_Produto, P.CODBAR, P.descricaoecf, CUI.quantidade as L_QTD, "
                 " CUI.preco as L_PRECO, CUI.precocusto as L_CUSTO, CUI.VALORDESCONTO as L_DESC, "
                 " CUI.VALORACRESCIMO as L_ACR ")
                 .arg(distinto)
           + juncao + condicao + QStringLiteral(") L Group By ") + grupo + ordem;
}

} // namespace

// One row a sector. The description is grouped together with the ID, so two sectors with the same
// name stay apart. The condition is passed twice: to juncaoVendas, which looks in it for the
// region, and to somasPorLinha, which puts it in the statement.
bool SalesReportsData::SelecionaRelCupomResumoSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                           const QString &pSqlComp, bool pDT_Caixa)
{
    // Column 1 of the order is the sector's description; putting another column first in the
    // select list would change the order silently.
    return openSelection(cdsCupomVendaSetorResumo,
                         somasPorLinha(QStringLiteral(" L.Descr_Setor, L.ID_Setor "),
                                       juncaoVendas(pDT_Caixa, pSqlComp), pSqlComp,
                                       QStringLiteral(" L.Descr_Setor, L.ID_Setor "),
                                       QStringLiteral(" Order By 1 ")),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Resumo Setor Produto"));
}

// One row a product within its sector, with the period taken on the date pDT_Caixa chooses.
bool SalesReportsData::SelecionaRelCupomDetalheSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                            const QString &pSqlComp, bool pDT_Caixa)
{
    // One text serves as select list and as group keys, so the two cannot drift apart.
    const QString colunas =
        QStringLiteral(" L.Descr_Setor, L.ID_Setor, L.ID_Produto, L.CODBAR, L.descricaoecf ");
    // The order goes by position: 1 is the sector's description and 5 the product's. Inserting a
    // column in colunas shifts these numbers.
    return openSelection(cdsCupomVendaSetorDetalhe,
                         somasPorLinha(colunas, juncaoVendas(pDT_Caixa, pSqlComp), pSqlComp, colunas,
                                       QStringLiteral(" Order By 1,5 ")),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Detalhe Setor Produto"));
}

// One row a sub-sector. Its number is kept beside the sector's, because the join identifies a
// sub-sector by the two together.
bool SalesReportsData::SelecionaRelCupomResumoSubSetorProduto(const QDate &pDtInicio,
                                                          const QDate &pDtFim,
                                                          const QString &pSqlComp, bool pDT_Caixa)
{
    // The order clause below counts these columns: 1 is the sector's name and 3 the sub-sector's.
    const QString colunas =
        QStringLiteral(" L.Descr_Setor, L.ID_Setor, L.Descr_SubSetor, L.ID_SubSetor ");
    return openSelection(cdsCupomVendaSubSetorResumo,
                         somasPorLinha(colunas, juncaoVendas(pDT_Caixa, pSqlComp), pSqlComp, colunas,
                                       QStringLiteral(" Order By 1,3 ")),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Resumo Sub-Setor Produto"));
}

// One row a product within sector and sub-sector; its sums, added up over a sub-sector, are those
// of the summary for the same period and condition.
bool SalesReportsData::SelecionaRelCupomDetalheSubSetorProduto(const QDate &pDtInicio,
                                                           const QDate &pDtFim,
                                                           const QString &pSqlComp, bool pDT_Caixa)
{
    // Position 7 in the order below is the product's description, the last of these columns, after
    // the sector at 1 and the sub-sector at 3.
    const QString colunas = QStringLiteral(
        " L.Descr_Setor, L.ID_Setor, L.Descr_SubSetor, L.ID_SubSetor, L.ID_Produto, L.CODBAR, "
        " L.descricaoecf ");
    return openSelection(cdsCupomVendaSubSetorDetalhe,
                         somasPorLinha(colunas, juncaoVendas(pDT_Caixa, pSqlComp), pSqlComp, colunas,
                                       QStringLiteral(" Order By 1,3,7 ")),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Detalhe Sub-Setor Produto"));
}

// --- sellers --------------------------------------------------------------------------------------

bool SalesReportsData::SelecionaRelCupomResumoVendedor(const QDate &pDtInicio, const QDate &pDtFim,
                                                       const QString &pSqlComp, bool pDT_Caixa)
{
    // One row a seller and payment type, read from the payments and not from the sale's total: a
    // sale of 100.00 paid 60.00 one way and 40.00 another feeds two rows. A sale without payment
    // rows does not appear. "Sum" is joined directly to the expression from SalePayments, which
    // must therefore bring its own parentheses. The commission rate is grouped because it is
    // selected without being summed. The condition can name CU, V, CUP and TP.
    return openSelection(
        cdsResumoCupomVendedor,
        QStringLiteral(" Select (V.ID) as ID_Vendedor, (V.Nome) as NomeVendedor, "
                       " CUP.ID_TIPOPAGAMENTO, (TP.DESCRICAO) as Descr_TipodePagamento, "
                       " Sum")
            + SalePayments::valorSemTroco(QStringLiteral("CUP"), QStringLiteral("CU"))
            + QStringLiteral(" as ValorTipoPagamento, TP.Comissao "
                       " From CupomFiscal as CU, Vendedor as V, CupomPagamento as CUP, "
                       " tipopagamento as TP "
                       " Where CU.IDCUPOM = CUP.IDCUPOM and CU.ID_Vendedor = V.ID "
                       " and CU.ID_EMPRESA = V.ID_EMPRESA and CUP.ID_TIPOPAGAMENTO = TP.ID "
                       " and CU.ID_EMPRESA = CUP.ID_EMPRESA and ")
            + periodo(pDT_Caixa) + pSqlComp
            + QStringLiteral(" Group By  V.ID,V.Nome,CUP.ID_TIPOPAGAMENTO,TP.DESCRICAO,TP.Comissao "
                             " Order By 2"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Cupom Resumo Vendedor"));
}

// One row a seller and payment form. A sale has a single form, so its whole net total goes to one
// row, however many payments it was settled with. Sales without payment rows count here, unlike in
// the summary by payment type, so the totals of the two reports can differ.
bool SalesReportsData::SelecionaRelCupomResumoVendedorFPagto(const QDate &pDtInicio,
                                                         const QDate &pDtFim,
                                                         const QString &pSqlComp, bool pDT_Caixa)
{
    // Positions 2 and 4 of the order are the seller's name and the form's description. The period
    // term follows the "and" that ends the join text.
    return openSelection(
        cdsResumoCupomVendedorFPagto,
        QStringLiteral(" Select (V.ID) as ID_Vendedor, (V.Nome) as NomeVendedor, "
                       " CU.ID_FORMAPAGAMENTO, (FP.DESCRICAO) as Descr_FormaPagamento, "
                       " Sum(CU.TOTALLIQUIDO) as ValorNota, FP.Comissao "
                       " From CupomFiscal as CU, Vendedor as V, formapagamento as FP "
                       " Where CU.ID_Vendedor = V.ID and CU.ID_EMPRESA = V.ID_EMPRESA "
                       " and CU.ID_FORMAPAGAMENTO = FP.ID and CU.ID_EMPRESA = FP.ID_EMPRESA and ")
            + periodo(pDT_Caixa) + pSqlComp
            + QStringLiteral(" Group By  V.ID,V.Nome,CU.ID_FORMAPAGAMENTO,FP.DESCRICAO,FP.Comissao "
                             " Order By 2,4"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Cupom Resumo Vendedor por Forma de Pagamento"));
}

// One row a seller and product, always on the sale date, as the join used here has no choice of
// cash date.
bool SalesReportsData::SelecionaRelCupomResumoVendedorProduto(const QDate &pDtInicio,
                                                              const QDate &pDtFim,
                                                              const QString &pSqlComp)
{
    // Three units at 10.00 with a rate of 10 give 30.00 gross and 27.00 net. The net value uses
    // the line's discount rate, not its discount amount, and leaves surcharges out, so it can
    // differ from the sector sums. The stock row's prices are group keys because they are selected
    // unsummed; a product whose prices differ between companies can take several rows. The
    // expression is put into the select list alone, before the condition is joined on.
    return openSelection(
        cdsRelComissaoVendedorItens,
        QStringLiteral(
            " Select (V.ID) as ID_Vendedor, (V.Nome) as NomeVendedor, CUI.ID_PRODUTO, P.codbar, "
            " P.descricaoecf, (Pe.prvenda) as PrVendaHoje, (Pe.prcompra) as PrCompraHoje, "
            " (Pe.prcusto) as PrCustoHoje, (P.comissao) as ComissaoNoProduto, "
            " SUM(CUI.quantidade) as Quant, Sum(%1) as SubTotalBruto, "
            " Sum((%1)-(((%1) * CUI.taxadesconto)/100) ) as SubTotalLiquido, "
            " Sum(((%1)-(((%1) * CUI.taxadesconto)/100))*CUI.icms) as SubTotalICMS ")
                .arg(kBrutoItem)
            + kJuncaoVendasSemRegiao + pSqlComp
            + QStringLiteral(" Group By V.ID,V.Nome,CUI.ID_PRODUTO,P.codbar,P.descricaoecf,Pe.prvenda,"
                             "Pe.prcompra,Pe.prcusto,P.comissao  Order By 2,5"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Cupom Resumo Vendedor por Produto"));
}

// --- hour, day and weekday ------------------------------------------------------------------------

bool SalesReportsData::SelecionaRelCupomResumoHora(const QDate &pDtInicio, const QDate &pDtFim,
                                                   const QString &pSqlComp, bool pDT_Caixa,
                                                   const QString &sOrder)
{
    // Groups by the hour of the sale's time, 0 to 23, over the whole period: sales made at 10:15
    // on different days fall in the same row 10. An hour without sales has no row.
    return openSelection(cdsRelCupomHora,
                         resumoPorTempo(QStringLiteral("extract(hour from cu.hora)"),
                                        semDiaSemana(), pDT_Caixa, pSqlComp, sOrder),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Resumo Hora"));
}

// Groups by day of the month, not by date. Over a period from 20 January to 25 February, the sales
// of 20 January and 20 February come together in row 20. The period may be taken on the cash date,
// but the day is still that of the sale date.
bool SalesReportsData::SelecionaRelCupomResumoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                                  const QString &pSqlComp, bool pDT_Caixa,
                                                  const QString &sOrder)
{
    // The day number arrives under the name hora, as the dataset's fields expect.
    return openSelection(cdsRelCupomHora,
                         resumoPorTempo(QStringLiteral("extract(day from cu.data)"),
                                        semDiaSemana(), pDT_Caixa, pSqlComp, sOrder),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Resumo Hora"));
}

// Groups by weekday over the whole period, so the Mondays of a month make one row. As with the
// days, the weekday is that of the sale date even when the period goes by the cash date.
bool SalesReportsData::SelecionaRelCupomResumoDiaSemana(const QDate &pDtInicio,
                                                        const QDate &pDtFim,
                                                        const QString &pSqlComp, bool pDT_Caixa,
                                                        const QString &sOrder)
{
    // The name is derived from the very expression the rows are grouped by, which is what lets it
    // stand in the select list without being a group key itself; the two must keep the same text.
    // The numbers start at 0 for Sunday, so ordering by number puts DOMINGO first.
    const QString nome = QStringLiteral(
        "cast(case extract(weekday from cu.data) when 0 then 'DOMINGO' when 1 then 'SEGUNDA' "
        "when 2 then 'TERÇA' when 3 then 'QUARTA' when 4 then 'QUINTA' when 5 then 'SEXTA' "
        "when 6 then 'SÁBADO' end as varchar(10))");
    // Fills both the number, as hora, and the name, where the hour and day reports leave the name
    // blank.
    return openSelection(cdsRelCupomHora,
                         resumoPorTempo(QStringLiteral("extract(weekday from cu.data)"), nome,
                                        pDT_Caixa, pSqlComp, sOrder),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Resumo Hora"));
}

// --- products -------------------------------------------------------------------------------------

bool SalesReportsData::SelecionaRelCupomItemMaisVendidos(const QDate &pDtInicio, const QDate &pDtFim,
                                                         const QString &pSqlComp,
                                                         const QString &pSqlOrdem)
{
    // One row a product with its sold value, cost and quantity beside its present prices and
    // stock. Prices and stock are selected unsummed, so they have to be repeated in the grouping;
    // a column added to the list must be added there as well. The ranking is left to the caller:
    // pSqlOrdem must be a whole order clause, and without one the rows come in no set order.
    return openSelection(
        cdsItensMaisVendido,
        QStringLiteral(" Select (PS.descricao) as Descr_Setor, (PS.idsetor) as ID_Setor, "
                       " (P.id) as ID_Produto, P.CODBAR, P.descricaoecf, P.descricaolonga, "
                       " P.RefFabricante, Pe.PrCusto, Pe.PrCompra, Pe.PrVenda, ")
            + kSomasVendidasCupom + QStringLiteral(", PE.Estoque, PE.Estoquemin ")
            + kJuncaoVendasSemRegiao + pSqlComp
            + QStringLiteral(" Group By PS.descricao, PS.idsetor, P.id, P.CODBAR, P.descricaoecf, "
                             " P.descricaolonga, P.RefFabricante, Pe.PrCusto, Pe.PrCompra, "
                             " Pe.PrVenda, PE.Estoque, PE.Estoquemin ")
            + pSqlOrdem,
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Item Mais Vendido"));
}

namespace {

// The stock table pe is listed here but not yet tied to anything. Whoever uses this text must add
// the terms that match it to the product and the company, or each sale line would be repeated once
// per stock row.
const QString kJuncaoCurvaABC = QStringLiteral(
    " from cupomfiscal cu, cupomitem cui, produto p, PRODUTOESTOQUE pe "
    " where cu.idcupom = cui.idcupom and cu.id_empresa = cui.id_empresa "
    " and cui.id_produto = p.id and  cu.data between :pa0 and :pa1 ");

// Whether the caller's condition names the product (p) or its stock row (pe).
bool nomeiaProduto(const QString &condicao)
{
    // Finds "p." or "pe." as a whole alias in either case. The word boundary keeps out aliases
    // that merely end in p: "CUP." does not match, "P.ID" does. A match inside a quoted text also
    // counts, which costs just speed, as both forms of the query give the same sums. Built once
    // and kept for later calls.
    static const QRegularExpression produto(QStringLiteral("\\bpe?\\."),
                                            QRegularExpression::CaseInsensitiveOption);
    return condicao.contains(produto);
}

// The lines of the period's sales as they count for the ABC curve, one row a product (ID) with
// its quantity and value. A line counts only when its product and the product's stock row in
// the sale's company exist. When the condition names only the sale and its lines, the lines
// are summed per product and company first and the product and stock rows looked up once a
// product, not once a line (reading the product's wide row for each line was most of the
// time); otherwise each line is joined to them, so that the condition can see them.
QString somasCurvaABC(const QString &condicao)
{
    // Both forms return the columns id, quantidade and valortotal, which the two callers read by
    // name; a change in one form must be made in the other. In this one the condition comes before
    // the terms that tie the stock row, so it must begin with "and" and leave no parenthesis open.
    if (nomeiaProduto(condicao))
        return QStringLiteral(" select p.id, sum(cast(cui.quantidade as decimal(18,2))) as quantidade, "
                              " sum(cast(cui.valortotal as decimal(18,2))) as valortotal ")
               + kJuncaoCurvaABC + condicao
               + QStringLiteral(" and p.id = pe.id_produto and pe.id_empresa = cu.id_empresa "
                                " group by p.id ");
    // The inner select knows just cu and cui, which is why a condition on p or pe cannot take this
    // path. It sums per product and company because the stock row is looked up per company; the
    // outer grouping then joins the companies. A product with 30 sold in one company and 20 in
    // another ends as one row of 50, or of 30 if the second company has no stock row for it.
    return QStringLiteral(
               " select l.id_produto as id, sum(l.quantidade) as quantidade, "
               " sum(l.valortotal) as valortotal "
               " from (select cui.id_produto, cu.id_empresa, "
               "  sum(cast(cui.quantidade as decimal(18,2))) as quantidade, "
               "  sum(cast(cui.valortotal as decimal(18,2))) as valortotal "
               "  from cupomfiscal cu, cupomitem cui "
               "  where cu.idcupom = cui.idcupom and cu.id_empresa = cui.id_empresa "
               "  and cu.data between :pa0 and :pa1 ")
           + condicao
           + QStringLiteral("  group by cui.id_produto, cu.id_empresa) l "
                            " join produto p on p.id = l.id_produto "
                            " join produtoestoque pe on pe.id_produto = l.id_produto "
                            "  and pe.id_empresa = l.id_empresa "
                            " group by l.id_produto ");
}

} // namespace

bool SalesReportsData::SelecionarRelCupomCurvaABC(const QDate &dInicio, const QDate &dFinal,
                                                  const QString &sSqlCompl)
{
    // The long description is read for each product after the sort, so the sort does not
    // carry its 2,000 characters.
    return openSelection(
        cdsCupomVendaCurvaABC,
        QStringLiteral(" select v.id, (select p.descricaolonga from produto p where p.id = v.id) "
                       " as descricaolonga, v.quantidade, "
                       " (v.valortotal / nullif(v.quantidade, 0)) as media_venda, v.valortotal "
                       " from (")
            + somasCurvaABC(sSqlCompl) + QStringLiteral(") v order by 5 desc, 1 "),
        {dInicio, dFinal}, QStringLiteral("Cupom Venda Curva ABC."));
}

// The grand total over the same inner query as the listing, so with the same dates and condition
// the listed values add up to it. The result is read from totalgeral in DMClient's dataset, not
// from one of this class, and DMClient must exist before the call. With no sales in the period the
// sum still gives one row, holding null.
bool SalesReportsData::SelecionarTotalRelCupomCurvaABC(const QDate &dInicio, const QDate &dFinal,
                                                       const QString &sSqlCompl)
{
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" select sum(v.valortotal) as totalgeral from (")
                             + somasCurvaABC(sSqlCompl) + QStringLiteral(") v "),
                         {dInicio, dFinal}, QStringLiteral("Cupom Venda Curva ABC."));
}

// Shows the profit of the products sold in the period at their present prices, not at those of the
// sale lines. With a cost of 8.00 and a price of 10.00, saldo_lucro is 2.00 and lucro 25; with 5
// sold, vl_total is 10.00. The date term stands in the where clause, so it discards the unmatched
// rows the outer joins would otherwise keep. The condition goes before the grouping and must be
// empty or start with "and".
bool SalesReportsData::SelecionarRelLucroProduto(const QDate &dInicio, const QDate &dFinal,
                                                 const QString &sSqlCompl)
{
    // A product without stock or without a sale of the period is left out; one that cost
    // nothing shows a profit of 0 %.
    return openSelection(
        cdsLucroProduto,
        QStringLiteral(
            " select p.id, p.descricaolonga, pe.estoque, p.perc_perca, p.consumo_medio, "
            " (pe.estoque - ( p.perc_perca/100)) as estoque_perca, pe.prcompra, pe.prcusto, "
            " pe.prvenda, (( pe.prcusto / nullif(pe.estoque, 0)) * p.consumo_medio ) as vl_custo_porcao, "
            " (pe.prvenda - pe.prcusto) as saldo_lucro, "
            " coalesce(((pe.prvenda - pe.prcusto) / nullif(pe.prcusto, 0)) * 100, 0) as lucro, "
            " sum(ci.quantidade) as qtde_vendido, "
            " ((pe.prvenda - pe.prcusto) * sum(ci.quantidade) ) as vl_total, p.codbar, "
            " p.descricaoecf "
            " from produto p, produtoestoque pe "
            " left outer join cupomitem ci on ci.id_empresa = pe.id_empresa "
            "   and ci.id_produto = pe.id_produto "
            " left outer join cupomfiscal cu on cu.id_empresa = ci.id_empresa "
            "   and cu.idcupom = ci.idcupom "
            " where p.id = pe.id_produto and pe.estoque > 0 "
            " and cu.data between :pa0 and :pa1 ")
            + sSqlCompl
            + QStringLiteral(" group by p.id, p.descricaolonga, pe.estoque, p.perc_perca, "
                             " p.consumo_medio, pe.prcompra, pe.prcusto, pe.prvenda, p.codbar, "
                             " p.descricaoecf "),
        {dInicio, dFinal}, QStringLiteral("Lucratividade do Produto"));
}

// Lists the items of one consignment with seller, user, product and the stock of the current
// company. Seller and stock row are both tied to that company, so a consignment whose seller does
// not exist in it gives no rows.
bool SalesReportsData::SelecionaVendedorConsignadoIDItens(int pID)
{
    // The consignment and its items both have an ID, and the item's is asked for again under the
    // name ID_1 so that it can be told apart.
    const QString sql = QStringLiteral(
        " Select VC.*,VCI.*  ,VCI.ID as ID_1 ,(V.Nome)As Vendedor,P.CODBAR,P.DESCRICAOECF,P.DESCRICAOLONGA,PE.ESTOQUE "
        " ,(U.nome)As NomeUsuario, p.reffabricante, p.prvenda, p.desconto_vip "
        " From VENDEDORCONSIGNADO VC,  VENDEDORCONSIGNADO_ITEM VCI,  Vendedor V, Produto P, "
        " USUARIO U,  ProdutoEstoque PE "
        " Where VC.ID = VCI.id_vendedorconsignado  And VC.ID_VENDEDOR = V.ID and v.id_empresa = pe.id_empresa "
        " And VC.ID_USUARIO = U.pkidusuario  And VCI.ID_PRODUTO = P.ID  And P.ID = PE.ID_PRODUTO "
        " And VC.ID = :pa0  and pe.id_empresa = :pa1 ");
    // The values follow the numbers of the placeholders: the consignment is :pa0 and the company
    // :pa1. Without a DMClient the company is 0.
    return openSelection(cdsVendedorConsigRel, sql, {pID, DMClient ? DMClient->idEmpresa_DM : 0},
                         QStringLiteral("Relatório Vendedor Consignado Itens ID"));
}

// The same columns and joins as the query by ID, into the same dataset, with the choice of
// consignments left to the caller. The two select lists are written out separately, so a column
// added to one is needed in the other for the reports to print alike.
bool SalesReportsData::SelecionaRelVendedorConsignadoItensDinamico(const QString &pSqlCompl, const QVariantList &params)
{
    const QString sql = QStringLiteral(
        " Select VC.*,VCI.*  ,VCI.ID as ID_1 ,(V.Nome)As Vendedor,P.CODBAR,P.DESCRICAOECF,P.DESCRICAOLONGA,PE.ESTOQUE "
        " ,(U.nome)As NomeUsuario, p.reffabricante, p.prvenda, p.desconto_vip "
        " From VENDEDORCONSIGNADO VC,  VENDEDORCONSIGNADO_ITEM VCI,  Vendedor V, Produto P, "
        " USUARIO U,  ProdutoEstoque PE "
        " Where VC.ID = VCI.id_vendedorconsignado  And VC.ID_VENDEDOR = V.ID and v.id_empresa = pe.id_empresa "
        " And VC.ID_USUARIO = U.pkidusuario  And VCI.ID_PRODUTO = P.ID  And P.ID = PE.ID_PRODUTO "
        " and pe.id_empresa = :pa0 ");
    // The company takes :pa0, ahead of the caller's values. The caller's text must therefore
    // number its placeholders from :pa1, with params in the same order: its first value is :pa1,
    // its second :pa2.
    QVariantList todos{DMClient ? DMClient->idEmpresa_DM : 0};
    todos << params;
    return openSelection(cdsVendedorConsigRel, sql + pSqlCompl, todos,
                         QStringLiteral("Relatório Vendedor Consignado Itens Dinamico"),
                         {.disableControls = true, .filterOff = true});
}

// Loads the lines of a single sale into the dataset of the period listing, replacing what it held.
// Company and sale number are both needed, since the tables are joined on the pair and a number
// alone may belong to sales of several companies.
bool SalesReportsData::SelecionaRelCupomItemPorCupom(int pIdCupom, int pIdEmpresa)
{
    // The company comes first in the text and in the values, the reverse of the method's own
    // arguments; both are integers, so swapping them would compile and simply find another sale or
    // none.
    return openSelection(cdsRelCupomItem,
                         cupomItemSql(QStringLiteral(" and C.ID_EMPRESA = :pa0 and  c.IDCUPOM = :pa1 "
                                                     " Order By I.ID ")),
                         {pIdEmpresa, pIdCupom}, QStringLiteral("Relatório Cupom Itens"));
}

