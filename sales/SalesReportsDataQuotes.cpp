// The report queries of quotes: one row per quote line with its header, product, customer,
// payment form, ICMS, seller, user and CFOP; the detailed listing of the period, its sums per
// sector and sub-sector of the products, and per seller by payment type and payment form.
#include "sales/SalesReportsData.h"

#include "data/CalcFields.h"
#include "core/ReportHelpers.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// The quote's header (ORC.*), then its line (I.*: the line's rates repeat the header's names
// and are read as TAXADESCONTO_1 and TAXAACRESCIMO_1), then the joined names.
const char *const kOrcamentoItem =
    "ID integer; ID_EMPRESA integer; ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; "
    "ID_ICMS integer; ID_VENDEDOR integer; ID_CFOP string(8); ID_USUARIO integer; ID_ECF integer; "
    "COO string(10); DATA date; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
    "TAXAACRESCIMO decimal(15,2) fmt(0.00); TAXADESCONTO decimal(15,2) fmt(0.00); "
    "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); VALIDADO char(1); HORA time; "
    "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
    "TROCO decimal(15,2) fmt(#,##0.00); ID_CUPOM_TRANSFERIDO integer; NUM_COTACAO string(25); "
    "ID_1 integer; ID_PRODUTO integer; QUANTIDADE integer fmt(0); PRECO decimal(15,2) fmt(#,##0.00); "
    "PRECOCUSTO decimal(15,2) fmt(#,##0.00); TAXADESCONTO_1 decimal(15,2) fmt(0.00); "
    "TAXAACRESCIMO_1 decimal(15,2) fmt(0.00); CODBAR string(20); DESCRICAOECF string(30); "
    "NOMECLIENTE string(80); CPF string(14); CNPJ string(18); FORMADEPAGAMENTO string(50); "
    "DESCONTOFP decimal(15,2) fmt(0.00); ACRESCIMOFP decimal(15,2) fmt(0.00); "
    "ICMS_APLICADA decimal(15,2) fmt(0.00); NOMEVENDEDOR string(50); NOMEUSUARIO string(50); "
    "DESCRICAOCFOP string(100); xFechado string(25) calc; xSubTotal float calc fmt(#,##0.00); "
    "xTotalPrCusto float calc fmt(#,##0.00); xMargemVendida float calc fmt(0.00); "
    "xMarkup float calc fmt(0.00); xPrecoMascara float calc fmt(#,##0.00)";

// Order and names follow the select of SelecionaRelOrcamentoItemDetalhado. That query renames the
// line's rates with an ITEM prefix, so TAXADESCONTO here is the quote's and ITEMTAXADESCONTO the
// line's. The header amounts repeat on each line of a quote and cannot be summed over the rows.
const char *const kOrcamentoDetalhado =
    "ID integer; ID_EMPRESA integer; ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; "
    "ID_VENDEDOR integer; ID_USUARIO integer; DATA date; HORA time; "
    "TOTALBRUTO decimal(15,2) fmt(#,##0.00); TAXAACRESCIMO decimal(15,2) fmt(0.00); "
    "TAXADESCONTO decimal(15,2) fmt(0.00); TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); "
    "VALIDADO char(1); DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
    "TROCO decimal(15,2) fmt(#,##0.00); ID_CUPOM_TRANSFERIDO integer; NOMEDIZIMISTA string(80); "
    "NOMEUSUARIO string(50); NOMEVENDEDOR string(50); DESCR_FORMAPAGAMENTO string(50); "
    "ITEMID integer; ID_PRODUTO integer; QUANTIDADE integer fmt(0); PRECO decimal(15,2) fmt(#,##0.00); "
    "PRECOCUSTO decimal(15,2) fmt(#,##0.00); ITEMTAXADESCONTO decimal(15,2) fmt(0.00); "
    "ITEMTAXAACRESCIMO decimal(15,2) fmt(0.00); ITEMICMS decimal(15,2) fmt(0.00); "
    "ITEMPIS decimal(15,2) fmt(0.00); ITEMIPI decimal(15,2) fmt(0.00); ITEMCOFINS decimal(15,2) fmt(0.00); "
    "CODBAR string(20); DESCRICAOECF string(30); PRVENDA decimal(15,6) fmt(#,##0.00); "
    "PRCUSTO decimal(15,6) fmt(#,##0.00); PRCOMPRA decimal(15,6) fmt(#,##0.00); "
    "ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer; DESCR_SETOR string(50); "
    "DESCR_SUBSETOR string(50); xFechado string(25) calc; xSubTotal float calc fmt(#,##0.00)";

// These macros are string literals that the compiler joins when they stand side by side. A piece
// meant to be followed by another ends in a semicolon and a space; without it the last column of
// one and the first of the next would run together.
#define SOMAS "SOMAPRVENDIDO float fmt(#,##0.00); SOMAPRCUSTOVENDIDO float fmt(#,##0.00); " \
              "SOMAQUANTIDADE float fmt(0); "
// The calculated twins of the three sums, under the names the shared handler in declareQuotes
// sets. This piece has no closing semicolon, so it goes last in a declaration.
#define SOMAS_CALC "xSomaPrVendido float calc fmt(#,##0.00); " \
                   "xSomaPrCustoVendido float calc fmt(#,##0.00); xSomaQuantidade float calc fmt(0)"
// The name precedes the key, as in the select lists of the sector queries, which sort on that
// first column.
#define SETOR "DESCR_SETOR string(50); ID_SETOR integer; "
// Placed after the sector in the declarations, since the sub-sector queries return it as their
// third and fourth columns.
#define SUBSETOR "DESCR_SUBSETOR string(40); ID_SUBSETOR integer; "
// Used by the two detail declarations, where the sums are per product rather than per sector or
// sub-sector.
#define PRODUTO "ID_PRODUTO integer; CODBAR string(20); DESCRICAOECF string(30); "

// Two calculated names differ here from SOMAS_CALC: xSomarPrVendido and xSomarPrCustoVendido, with
// an r. They are therefore written out, and this data set needs its own handler.
const char *const kOrcamentoSetorResumo =
    SETOR SOMAS "xSomarPrVendido float calc fmt(#,##0.00); "
                "xSomarPrCustoVendido float calc fmt(#,##0.00); xSomaQuantidade float calc fmt(0)";
// One row per product within its sector; the sums keep the same names as in the summaries.
const char *const kOrcamentoSetorDetalhe = SETOR PRODUTO SOMAS SOMAS_CALC;
// One row per sector and sub-sector pair, with no product columns.
const char *const kOrcamentoSubSetorResumo = SETOR SUBSETOR SOMAS SOMAS_CALC;
// The finest of the four levels: sector, sub-sector and product. Its columns are in the order that
// SelecionaRelOrcamentoDetalheSubSetorProduto selects them.
const char *const kOrcamentoSubSetorDetalhe = SETOR SUBSETOR PRODUTO SOMAS SOMAS_CALC;

// One row per seller and payment type. COMISSAO is the percentage kept on the payment type, not on
// the seller, and the handler turns it into money in xCalculoComissao.
const char *const kVendedorTPagto =
    "ID_VENDEDOR integer; NOMEVENDEDOR string(50); ID_TIPOPAGAMENTO integer; "
    "DESCR_TIPODEPAGAMENTO string(30); VALORTIPOPAGAMENTO decimal(18,2) fmt(#,##0.00); "
    "COMISSAO decimal(15,2) fmt(0.00); xValorTipoPagamento float calc fmt(#,##0.00); "
    "xCalculoComissao float calc fmt(#,##0.00)";
// The same shape per payment form: VALORNOTA adds up the quotes' net totals and COMISSAO is the
// form's percentage.
const char *const kVendedorFPagto =
    "ID_VENDEDOR integer; NOMEVENDEDOR string(50); ID_FORMAPAGAMENTO integer; "
    "DESCR_FORMAPAGAMENTO string(30); VALORNOTA decimal(18,2) fmt(#,##0.00); "
    "COMISSAO decimal(15,2) fmt(0.00); xValorNota float calc fmt(#,##0.00); "
    "xCalculoComissao float calc fmt(#,##0.00)";

#undef SOMAS
#undef SOMAS_CALC
#undef SETOR
#undef SUBSETOR
#undef PRODUTO

// clang-format off
const DataSetDecl kQuoteDataSets[] = {
    {"cdsRelOrcamentoItem", "", "dspRelOrcamentoItem", "sdsRelOrcamentoItem", kText, kAll, kOrcamentoItem},
    {"cdsOrcamentoVendaDetalhado", "", "dspOrcamentoVendaDetalhado", "sdsOrcamentoVendaDetalhado", kText,
     kAll, kOrcamentoDetalhado},
    {"cdsOrcamentoVendaSetorResumo", "", "dspOrcamentoVendaSetorResumo", "sdsOrcamentoVendaSetorResumo",
     kText, kAll, kOrcamentoSetorResumo},
    {"cdsOrcamentoVendaSetorDetalhe", "", "dspOrcamentoVendaSetorDetalhe", "sdsOrcamentoVendaSetorDetalhe",
     kText, kAll, kOrcamentoSetorDetalhe},
    {"cdsOrcamentoVendaSubSetorResumo", "", "dspOrcamentoVendaSubSetorResumo",
     "sdsOrcamentoVendaSubSetorResumo", kText, kAll, kOrcamentoSubSetorResumo},
    {"cdsOrcamentoVendaSubSetorDetalhe", "", "dspOrcamentoVendaSubSetorDetalhe",
     "sdsOrcamentoVendaSubSetorDetalhe", kText, kAll, kOrcamentoSubSetorDetalhe},
    {"cdsResumoOrcamentoVendedorTPagto", "", "dspResumoOrcamentoVendedorTPagto",
     "sdsResumoOrcamentoVendedorTPagto", kText, kAll, kVendedorTPagto},
    {"cdsResumoOrcamentoVendedorFPagto", "", "dspResumoOrcamentoVendedorFPagto",
     "sdsResumoOrcamentoVendedorFPagto", kText, kAll, kVendedorFPagto},
};
// clang-format on


// A line's unit price after its rate, taken to the cent before it changes the price, as on the
// quote screen; a discount rate, when there is one, leaves the surcharge rate out.
double precoComTaxa(double preco, double desconto, double acrescimo)
{
    // Rate times price is already the amount in cents, because the rate is a percentage; it is
    // rounded there and divided by 100 once. For 9.99 less 12.5%: 124.875, then 125, so 1.25 off
    // and 8.74 left. A discount of zero or below goes to the surcharge branch, where a zero
    // surcharge returns the price unchanged. kSomasVendidas repeats this rule in SQL, so the two
    // have to change together.
    return desconto > 0 ? preco - std::round(desconto * preco) / 100 : preco + std::round(acrescimo * preco) / 100;
}

// The quotes of the period with their lines, products, the company's stock rows with their
// sector and sub-sector, customer, user, payment form and seller.
const char *const kJuncaoItens =
    " From ORCAMENTO ORC, ORCAMENTO_ITEM ORCI,  PRODUTO P, PRODUTOSETOR PS, PRODUTOSUBSETOR PSS, "
    " Cliente C, Usuario U, FormaPagamento F, Vendedor V, PRODUTOESTOQUE pe "
    " Where ORC.ID_Cliente = C.ID and orc.id_empresa = c.id_empresa "
    " and ORC.ID_FORMAPAGAMENTO = F.ID and orc.id_empresa = f.id_empresa "
    " and ORC.ID_VENDEDOR = V.ID and orc.id_empresa = v.id_empresa "
    " and ORC.ID_Usuario = U.PKIDUSUARIO and ORC.DATA Between :pa0 and :pa1 "
    " and ORC.id = ORCI.id_orcamento and ORCI.ID_PRODUTO = P.id "
    " and p.id = pe.id_produto and pe.id_empresa = orc.id_empresa "
    " and Pe.id_produtosetor = PS.idsetor and Pe.id_produtosetor = PSS.idsetor "
    " and Pe.id_produtosubsetor = PSS.idsubsetor ";

// What the lines sold: quantity times the price after the line's rate (the screen's rule), their
// cost and their quantity.
const char *const kSomasVendidas =
    " SUM(ORCI.quantidade * (case when coalesce(ORCI.taxadesconto, 0) > 0 "
    " then ORCI.preco - round(ORCI.preco * ORCI.taxadesconto / 100, 2) "
    " else ORCI.preco + round(ORCI.preco * coalesce(ORCI.taxaacrescimo, 0) / 100, 2) end)) As SomaPrVendido, "
    " SUM(ORCI.quantidade * ORCI.precocusto) As SomaPrCustoVendido, "
    " SUM(ORCI.quantidade) As SomaQuantidade ";

} // namespace

// Prepares the quote data sets: declares them, keeps their pointers and attaches the row
// calculations. The queries further down pass these pointers to openSelection, so this has to come
// first.
void SalesReportsData::declareQuotes()
{
    // The table is declared before the lookups by name that follow. The handlers are attached last
    // because they are set through the pointers those lookups return.
    for (const DataSetDecl &d : kQuoteDataSets)
        declare(d);
    cdsRelOrcamentoItem = dataSet(QStringLiteral("cdsRelOrcamentoItem"));
    // This handler is a member function, so the lambda captures this. The ones below need nothing
    // beyond the row they are given and capture nothing.
    cdsRelOrcamentoItem->onCalcFields = [this](ClientDataSet &d) { cdsRelOrcamentoItemCalcFields(d); };
    cdsOrcamentoVendaDetalhado = dataSet(QStringLiteral("cdsOrcamentoVendaDetalhado"));
    cdsOrcamentoVendaSetorResumo = dataSet(QStringLiteral("cdsOrcamentoVendaSetorResumo"));
    cdsOrcamentoVendaSetorDetalhe = dataSet(QStringLiteral("cdsOrcamentoVendaSetorDetalhe"));
    cdsOrcamentoVendaSubSetorResumo = dataSet(QStringLiteral("cdsOrcamentoVendaSubSetorResumo"));
    cdsOrcamentoVendaSubSetorDetalhe = dataSet(QStringLiteral("cdsOrcamentoVendaSubSetorDetalhe"));
    cdsResumoOrcamentoVendedorTPagto = dataSet(QStringLiteral("cdsResumoOrcamentoVendedorTPagto"));
    cdsResumoOrcamentoVendedorFPagto = dataSet(QStringLiteral("cdsResumoOrcamentoVendedorFPagto"));

    // Calculates a row of the detailed listing: its open or closed text and the value of the line.
    // Unlike the item report's handler it works out neither cost nor margin.
    cdsOrcamentoVendaDetalhado->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xFechado", r.text("VALIDADO") == QStringLiteral("S") ? QStringLiteral("Cupom Fechado.")
                                                                    : QStringLiteral("Cupom Aberto."));
        // The ITEM rates are the line's own. The quote's overall TAXADESCONTO and TAXAACRESCIMO do
        // not enter, so the lines of a quote need not add up to its TOTALLIQUIDO.
        const double unitario =
            precoComTaxa(r.num("PRECO"), r.num("ITEMTAXADESCONTO"), r.num("ITEMTAXAACRESCIMO"));
        // Price and rate amount are in cents and the quantity is a whole number, so this rounding
        // mostly clears the residue of binary fractions: 3 times 8.74 becomes 26.22.
        r.set("xSubTotal", std::round(r.num("QUANTIDADE") * unitario * 100) / 100);
    };
    // Kept apart from the next handler because the sector summary declares its first two
    // calculated columns as xSomar instead of xSoma; the names given to set must match the
    // declaration.
    cdsOrcamentoVendaSetorResumo->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xSomarPrVendido", r.num("SOMAPRVENDIDO"));
        r.set("xSomarPrCustoVendido", r.num("SOMAPRCUSTOVENDIDO"));
        r.set("xSomaQuantidade", r.num("SOMAQUANTIDADE"));
    };
    // These three declarations end in the same SOMAS and SOMAS_CALC pieces, so one body serves
    // them. A sum added to those macros is copied here once for the three, and separately in the
    // sector summary's handler above.
    for (ClientDataSet *ds :
         {cdsOrcamentoVendaSetorDetalhe, cdsOrcamentoVendaSubSetorResumo, cdsOrcamentoVendaSubSetorDetalhe}) {
        // The parameter d is the data set being calculated, so the body needs no reference to the
        // loop variable.
        ds->onCalcFields = [](ClientDataSet &d) {
            const CalcRow r(d);
            r.set("xSomaPrVendido", r.num("SOMAPRVENDIDO"));
            r.set("xSomaPrCustoVendido", r.num("SOMAPRCUSTOVENDIDO"));
            r.set("xSomaQuantidade", r.num("SOMAQUANTIDADE"));
        };
    }
    cdsResumoOrcamentoVendedorTPagto->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xValorTipoPagamento", r.num("VALORTIPOPAGAMENTO"));
        // The commission is a percentage of the amount: 2.5 on 1,000.00 gives 25.00. It is
        // computed on the group's sum and not rounded, so it can differ by cents from commissions
        // rounded payment by payment.
        r.set("xCalculoComissao", r.num("COMISSAO") * r.num("VALORTIPOPAGAMENTO") / 100);
    };
    // Does for payment forms what the handler above does for payment types, reading the summed net
    // totals instead of the payments.
    cdsResumoOrcamentoVendedorFPagto->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xValorNota", r.num("VALORNOTA"));
        // The same percentage rule: a form with 3 over quotes of 2,000.00 gives 60.00.
        r.set("xCalculoComissao", r.num("COMISSAO") * r.num("VALORNOTA") / 100);
    };
}

// Gives one row per quote line. pSqlComp goes straight after the joins, so it is empty or begins
// with "and", and it can use ORC, ORCI, P, PE, PS, PSS, C, U, F and V. Present prices are read
// from the company's stock row, while ORCI.preco and ORCI.precocusto are those stored with the
// line. Sorting by date and then by quote key keeps the lines of a quote together.
bool SalesReportsData::SelecionaRelOrcamentoItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                                          const QString &pSqlComp)
{
    return openSelection(
        cdsOrcamentoVendaDetalhado,
        QStringLiteral(" Select ORC.*, (C.Nome)as NomeDizimista, (U.NOME)as NomeUsuario, "
                       " (V.Nome)as NomeVendedor, (F.Descricao)as Descr_FormaPagamento, (ORCI.ID)as ItemID, "
                       " ORCI.ID_PRODUTO, ORCI.quantidade, ORCI.preco, ORCI.precocusto, "
                       " (ORCI.taxadesconto)As ItemTaxaDesconto, (ORCI.taxaacrescimo)As ItemTaxaAcrescimo, "
                       " (ORCI.ICMS)As ItemICMS, (ORCI.PIS)As ItemPIS, (ORCI.IPI)As ItemIPI, "
                       " (ORCI.COFINS)As ItemCOFINS, P.codbar, P.descricaoecf, Pe.prvenda, Pe.prcusto, "
                       " Pe.prcompra, Pe.id_produtosetor, Pe.id_produtosubsetor, "
                       " (PS.descricao)As Descr_Setor, (PSS.descricao)As Descr_SubSetor ")
            + QLatin1String(kJuncaoItens) + pSqlComp + QStringLiteral(" Order By ORC.DATA, ORC.ID, P.DESCRICAOECF "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório Orçamento Itens Detalhado"));
}

// Totals the lines per sector. The same joins as in the detailed listing mean that a given filter
// picks the same lines in both. Grouping by name and key keeps two sectors with equal names on
// separate rows. The stock row is limited to the quote's company; without that a product stocked
// in several companies would be counted once for each.
bool SalesReportsData::SelecionaRelOrcamentoResumoSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                               const QString &pSqlComp)
{
    return openSelection(cdsOrcamentoVendaSetorResumo,
                         QStringLiteral(" Select (PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, ")
                             + QLatin1String(kSomasVendidas) + QLatin1String(kJuncaoItens) + pSqlComp
                             + QStringLiteral(" Group By  PS.descricao,PS.idsetor  Order By 1 "),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Orçamento Resumo Setor Produto"));
}

// Breaks the sector sums down by product. Order By 1,5 goes by position in the select list, here
// the sector name and the product description, so a column inserted before them changes the
// sorting without any error. A plain column added to the select must also enter the Group By.
bool SalesReportsData::SelecionaRelOrcamentoDetalheSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                const QString &pSqlComp)
{
    return openSelection(cdsOrcamentoVendaSetorDetalhe,
                         QStringLiteral(" Select (PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, "
                                        " (P.id)As ID_Produto, P.CODBAR, P.descricaoecf, ")
                             + QLatin1String(kSomasVendidas) + QLatin1String(kJuncaoItens) + pSqlComp
                             + QStringLiteral(" Group By  PS.descricao,PS.idsetor,P.id, P.CODBAR, P.descricaoecf "
                                              " Order By 1,5 "),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Orçamento Detalhe Setor Produto"));
}

// Splits the sector sums by sub-sector, sorted by the names in positions 1 and 3. The shared joins
// match a sub-sector by its own number and its sector's, so equal numbers under two sectors do not
// mix. The rows of one sector add up to its row in the sector summary for the same period and
// filter.
bool SalesReportsData::SelecionaRelOrcamentoResumoSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                  const QString &pSqlComp)
{
    return openSelection(cdsOrcamentoVendaSubSetorResumo,
                         QStringLiteral(" Select (PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, "
                                        " (PSS.descricao)As Descr_SubSetor, (PSS.idsubsetor)As ID_SubSetor, ")
                             + QLatin1String(kSomasVendidas) + QLatin1String(kJuncaoItens) + pSqlComp
                             + QStringLiteral(" Group By  PS.descricao,PS.idsetor,PSS.descricao,PSS.idsubsetor "
                                              " Order By 1,3 "),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Orçamento Resumo Sub-Setor Produto"));
}

// The sub-sector sums by product. The positions in Order By 1,3,7 are sector name, sub-sector name
// and product description; the two extra sub-sector columns are what move the description from 5
// to 7. Under the same filter, the rows of a sub-sector add up to its row in the summary.
bool SalesReportsData::SelecionaRelOrcamentoDetalheSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                   const QString &pSqlComp)
{
    return openSelection(
        cdsOrcamentoVendaSubSetorDetalhe,
        QStringLiteral(" Select (PS.descricao)As Descr_Setor, (PS.idsetor)As ID_Setor, "
                       " (PSS.descricao)As Descr_SubSetor, (PSS.idsubsetor)As ID_SubSetor, "
                       " (P.id)As ID_Produto, P.CODBAR, P.descricaoecf, ")
            + QLatin1String(kSomasVendidas) + QLatin1String(kJuncaoItens) + pSqlComp
            + QStringLiteral(" Group By  PS.descricao,PS.idsetor,PSS.descricao,PSS.idsubsetor,P.id, P.CODBAR, "
                             "P.descricaoecf  Order By 1,3,7 "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Orçamento Detalhe Sub-Setor Produto"));
}

// Adds up payments, not quote totals: a quote paid 60.00 in one type and 40.00 in another counts
// in two rows, and one without payments does not appear. No line table is joined, since that would
// repeat each payment once per line. pSqlComp can therefore refer just to ORC, V, ORCP and TP.
// Order By 2 sorts by seller name, leaving the payment types of a seller in no promised order.
bool SalesReportsData::SelecionaRelOrcamentoResumoVendedor(const QDate &pDtInicio, const QDate &pDtFim,
                                                           const QString &pSqlComp)
{
    return openSelection(
        cdsResumoOrcamentoVendedorTPagto,
        QStringLiteral(" select  (V.ID)as ID_Vendedor,  (V.Nome)as NomeVendedor,  ORCP.ID_TIPOPAGAMENTO, "
                       " (TP.DESCRICAO)as Descr_TipodePagamento,  Sum(ORCP.Valor)as ValorTipoPagamento, "
                       " TP.Comissao  From ORCAMENTO as ORC, Vendedor as V, "
                       " ORCAMENTO_PAGAMENTO as ORCP, tipopagamento as TP  Where ORC.ID = ORCP.ID_ORCAMENTO "
                       " and ORC.ID_Vendedor = V.ID and orc.id_empresa = v.id_empresa "
                       " and ORCP.ID_TIPOPAGAMENTO = TP.ID  and ORC.DATA Between :pa0 and :pa1 ")
            + pSqlComp
            + QStringLiteral(" Group By  V.ID,V.Nome,ORCP.ID_TIPOPAGAMENTO,TP.DESCRICAO,TP.Comissao  Order By 2"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório Orçamento Resumo Vendedor"));
}

// Here a quote counts once, with its whole TOTALLIQUIDO, under the payment form in its header.
// Joining the lines or the payments would multiply that total, so a filter in pSqlComp has ORC, V
// and FP to work with. The form is matched on company as well as key, as the seller is. The
// positions 2 and 4 sort by seller and then by form description.
bool SalesReportsData::SelecionaRelOrcamentoResumoVendedorFPagto(const QDate &pDtInicio, const QDate &pDtFim,
                                                                 const QString &pSqlComp)
{
    return openSelection(
        cdsResumoOrcamentoVendedorFPagto,
        QStringLiteral(" select  (V.ID)as ID_Vendedor,  (V.Nome)as NomeVendedor,  ORC.ID_FORMAPAGAMENTO, "
                       " (FP.DESCRICAO)as Descr_FormaPagamento,  Sum(ORC.TOTALLIQUIDO)as ValorNota, "
                       " FP.Comissao  From ORCAMENTO as ORC, Vendedor as V,   formapagamento as FP "
                       " Where ORC.ID_Vendedor = V.ID and orc.id_empresa = v.id_empresa "
                       " and ORC.ID_FORMAPAGAMENTO = FP.ID and orc.id_empresa = fp.id_empresa "
                       " and ORC.DATA Between :pa0 and :pa1 ")
            + pSqlComp
            + QStringLiteral(" Group By  V.ID,V.Nome,ORC.ID_FORMAPAGAMENTO,FP.DESCRICAO,FP.Comissao "
                             " Order By 2,4"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Orçamento Resumo Vendedor por Forma de Pagamento"));
}

// One row per quote line with the header's lookups. ORC.* and I.* share column names, and the
// line's repeated ones are read with the suffix _1, so ORC.* must stay in front. The inner joins
// leave out a quote whose CFOP, ICMS, customer or other lookup finds no match. The stock and
// sector tables are not joined, so filters written for the detailed listing on PE, PS or PSS do
// not work here; the line's alias is I, not ORCI.
bool SalesReportsData::SelecionaRelOrcamentoItem(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp)
{
    return openSelection(
        cdsRelOrcamentoItem,
        QStringLiteral(
            " Select ORC.*,I.*  ,P.CODBAR,P.DESCRICAOECF,(CL.nome)As NomeCliente,CL.cpf,CL.cnpj "
            " ,(FP.descricao)As FormaDePagamento, (FP.desconto)As DescontoFP "
            " ,(FP.acrescimo)As AcrescimoFP,(ICMS.porcicms)As ICMS_Aplicada "
            " ,(V.nome)As NomeVendedor, (u.nome)As NomeUsuario  ,(CFOP.descricao)As DescricaoCFOP "
            " From ORCAMENTO ORC, ORCAMENTO_ITEM I, PRODUTO P,  CFOP , FORMAPAGAMENTO FP, ICMS, "
            " VENDEDOR V, USUARIO U, CLIENTE CL  Where ORC.ID = I.ID_ORCAMENTO  And I.ID_PRODUTO = P.ID "
            " And ORC.id_cfop = CFOP.id  And ORC.id_formapagamento = FP.id and orc.id_empresa = fp.id_empresa "
            " And ORC.id_icms = ICMS.id  And ORC.id_vendedor = V.id and orc.id_empresa = v.id_empresa "
            " And ORC.id_usuario = U.pkidusuario  And ORC.id_cliente = CL.id and orc.id_empresa = cl.Id_empresa "
            " And ORC.DATA Between :pa0 and :pa1 ")
            + pSqlComp + QStringLiteral(" Order By 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório Orçamento Itens"));
}

// Works out the line's value, cost and margins for a row of SelecionaRelOrcamentoItem. As a worked
// line, take 5 pieces priced 20.00 with a 10% discount and a unit cost of 12.00.
void SalesReportsData::cdsRelOrcamentoItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", r.text("VALIDADO") == QStringLiteral("S") ? QStringLiteral("Orçamento Fechado.")
                                                                : QStringLiteral("Orçamento Aberto."));
    const double preco = r.num("PRECO");
    const double quantidade = r.num("QUANTIDADE");
    // The suffix matters: TAXADESCONTO without it is the quote's overall rate, and using that
    // would apply the header's discount to the line.
    const double desconto = r.num("TAXADESCONTO_1");
    const double unitario = precoComTaxa(preco, desconto, r.num("TAXAACRESCIMO_1"));
    const double subTotal = std::round(quantidade * unitario * 100) / 100;
    // Comes to 60.00, from the cost stored with the line. It is left unrounded, since PRECOCUSTO
    // is declared with two decimals and the quantity as an integer.
    const double custo = quantidade * r.num("PRECOCUSTO");
    r.set("xSubTotal", subTotal);
    r.set("xTotalPrCusto", custo);
    // Margin over cost after the discount: 90.00 over 60.00 gives 50. The test is on the line's
    // cost, so a quantity of zero also yields 0.
    r.set("xMargemVendida", custo != 0 ? ReportHelpers::divide(subTotal, custo) * 100 - 100 : 0);
    // The markup starts from the price before any rate: 20.00 over 12.00 gives about 66.67,
    // against the margin of 50 above. Its test is on the unit cost, so it does not depend on the
    // quantity.
    r.set("xMarkup", r.num("PRECOCUSTO") != 0 ? ReportHelpers::divide(preco, r.num("PRECOCUSTO")) * 100 - 100 : 0);
    // The unit price worked back from the rounded line total, 90.00 over 5 giving 18.00, so it
    // already includes the line's discount or surcharge.
    r.set("xPrecoMascara", ReportHelpers::divide(subTotal, quantidade));
}
