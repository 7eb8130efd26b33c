// The report queries of quotes: one row per quote line with its header, product, customer,
// payment form, ICMS, seller, user and CFOP.
#include "reports/DMRelClient.h"

#include "data/CalcFields.h"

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

// One row per dataset, handed to declare in declareQuotes. The last entry gives the columns, among
// them the x* ones marked calc, which no query returns and cdsRelOrcamentoItemCalcFields fills. No
// SQL stands here: SelecionaRelOrcamentoItem supplies the text each time it runs.
const DataSetDecl kQuoteDataSets[] = {
    {"cdsRelOrcamentoItem", "", "dspRelOrcamentoItem", "sdsRelOrcamentoItem", kText, kAll, kOrcamentoItem},
};

// Division for printed figures: a zero divisor, or a result that is infinite or not a number,
// comes back as 0, so a report column gets a finite value.
double divide(double a, double b)
{
    if (b == 0)
        return 0;
    const double r = a / b;
    return std::isfinite(r) ? r : 0;
}

} // namespace

// Has to run before SelecionaRelOrcamentoItem, which works on the pointer set here. The dataset is
// declared first and then fetched by the same name, so the name in the table and the one below
// must stay equal.
void TDMRelClient::declareQuotes()
{
    for (const DataSetDecl &d : kQuoteDataSets)
        declare(d);
    cdsRelOrcamentoItem = dataSet(QStringLiteral("cdsRelOrcamentoItem"));
    // The handler is attached before any query is opened, so the rows of the first selection
    // already get their calculated columns.
    cdsRelOrcamentoItem->onCalcFields = [this](ClientDataSet &d) { cdsRelOrcamentoItemCalcFields(d); };
}

// pSqlComp is pasted between the date condition and the Order By, so it must be empty or begin
// with its own "and", and may use the aliases of the query (ORC, I, P, CL and so on). The two
// dates fill :pa0 and :pa1, and BETWEEN takes in both end days.
bool TDMRelClient::SelecionaRelOrcamentoItem(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp)
{
    // The tables are joined by equality, so a quote line appears only if its product, CFOP,
    // payment form, ICMS, seller, user and customer all exist. Payment form, seller and customer
    // are matched on company as well as id. Order By 1 sorts on the first column of ORC.*, which
    // keeps the lines of one quote together.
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

// Fills the x* columns of one row from its stored columns. With price 9.99, discount rate 5,
// quantity 3 and unit cost 5.00: the discount is round(49.95) / 100 = 0.50, the unit 9.49, the
// subtotal 28.47 and the cost 15.00. That gives a margin of 89.8, a mark-up of 99.8 and a shown
// unit price of 9.49.
void TDMRelClient::cdsRelOrcamentoItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", r.text("VALIDADO") == QStringLiteral("S") ? QStringLiteral("Orçamento Fechado.")
                                                                : QStringLiteral("Orçamento Aberto."));
    const double preco = r.num("PRECO");
    const double quantidade = r.num("QUANTIDADE");
    // A discount rate above zero wins and the surcharge rate is then ignored; the surcharge is
    // read only when there is no discount.
    const double desconto = r.num("TAXADESCONTO_1");
    // The line's rate is taken to the cent before it changes the price, as on the quote screen.
    const double unitario = desconto > 0 ? preco - std::round(desconto * preco) / 100
                                         : preco + std::round(r.num("TAXAACRESCIMO_1") * preco) / 100;
    const double subTotal = std::round(quantidade * unitario * 100) / 100;
    const double custo = quantidade * r.num("PRECOCUSTO");
    r.set("xSubTotal", subTotal);
    r.set("xTotalPrCusto", custo);
    // The zero test cannot be left to divide: its 0 would go on through "* 100 - 100" and print
    // -100 for a line without cost.
    r.set("xMargemVendida", custo != 0 ? divide(subTotal, custo) * 100 - 100 : 0);
    // Mark-up compares the list price with the unit cost, before discount or surcharge, whereas
    // the margin above uses the subtotal after them.
    r.set("xMarkup", r.num("PRECOCUSTO") != 0 ? divide(preco, r.num("PRECOCUSTO")) * 100 - 100 : 0);
    r.set("xPrecoMascara", divide(subTotal, quantidade));
}
