// The summaries of sales and of the drawer in the sales module: the sales payments per payment
// type, the sales of a period per day and payment type, and the drawer's entries and exits.
#include "sales/SalesData.h"

#include "data/DMClient.h"

namespace {

using namespace DeclShorthands;

// Sales payments summed per payment type.
const char *const kSalesCupomResumoPagtoSelect =
    "select TP.DESCRICAO, sum(CP.VALOR) as VALORPAGTO, TP.SOMAR_CAIXA from CUPOMFISCAL CU inner"
    " join CUPOMPAGAMENTO CP on CP.IDCUPOM = CU.IDCUPOM and CP.ID_EMPRESA = CU.ID_EMPRESA inner"
    " join TIPOPAGAMENTO TP on TP.ID = CP.ID_TIPOPAGAMENTO where 1=1 group by TP.DESCRICAO,"
    " TP.SOMAR_CAIXA ";

// The columns of the drawer's summaries, for their sample text.
const char *const kSalesGavetaSample =
    "select cast(null as varchar(8)) as TIPO, cast(null as varchar(30)) as DESCRICAO, "
    "cast(0 as decimal(15,2)) as TOTALTIPOPAGTO from RDB$DATABASE where 1=0";

// clang-format off
// From the second client module.
const DataSetDecl kSalesResumoPagtoDataSets[] = {
    {"cdsCupom_ResumoPagto", "CUPOMPAGAMENTO",
     "dspCupom_ResumoPagto", "sdsCupom_ResumoPagto", kText | kBlobs, kKeyOnly,
     "DESCRICAO string(30) req; VALORPAGTO decimal(15,2) fmt(#,##0.00); SOMAR_CAIXA char(1)",
     kSalesCupomResumoPagtoSelect},
};

// From the third client module. The server datasets hold a sample text only: every query
// method sends its own.
const DataSetDecl kSalesPeriodDataSets[] = {
    {"cdsCuponsAgrupadosDia", "", "dspCuponsPagtosDia",
     "sdsCuponsDiaPagtos", kDetails | kText, kAll,
     "DATA date; DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)",
     "select cast(null as date) as DATA, cast(null as varchar(30)) as DESCRICAO, "
     "cast(0 as decimal(15,2)) as TOTALTIPOPAGTO from RDB$DATABASE where 1=0"},
    {"cdsResumoCupomPagtos", "", "dspResumoCupomPagtos",
     "sdsResumoCuponsPagto", kDetails | kText, kAll,
     "DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00); "
     "PERC decimal(15,4) fmt(#,##0.0000)",
     "select cast(null as varchar(30)) as DESCRICAO, cast(0 as decimal(15,2)) as TOTALTIPOPAGTO, "
     "cast(0 as decimal(15,4)) as PERC from RDB$DATABASE where 1=0"},
    {"cdsResumoCuponsDia", "", "dspResumoCuponsDia", "sdsResumoCuponDia", kDetails | kText, kAll,
     "DATA date; TOTALLIQUIDO decimal(15,2) fmt(#,##0.00)",
     "select cast(null as date) as DATA, cast(0 as decimal(15,2)) as TOTALLIQUIDO "
     "from RDB$DATABASE where 1=0"},
    {"cdsSomaGavetaCredDeb", "", "dspSomaGavetaCredDeb",
     "sdsSomaGavetaCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)",
     kSalesGavetaSample},
    {"cdsGerarCobCredDeb", "", "dspGerarCobCredDeb", "sdsGerarCobCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2)",
     kSalesGavetaSample},
};
// clang-format on

// Sale payments of the period and company, not cancelled.
const char *const kSalesPagamentosDeVendas =
    " from cupomfiscal cf "
    " inner join cupompagamento cp on (cp.idcupom = cf.idcupom and cp.id_empresa = cf.id_empresa) "
    " inner join tipopagamento tp on (tp.id = cp.id_tipopagamento) "
    " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 and cf.pdv_cancelado = 'N' ";

// Payable payments of the period and company.
const char *const kSalesPagamentosAPagar =
    " from lancamento_a_pagar_pg lp "
    " inner join lancamento_a_pagar l on (l.id = lp.id_lancamento_a_pagar and l.id_empresa ="
    " lp.id_empresa) "
    " inner join tipopagamento tp on (tp.id = lp.id_tipo_pagamento) "
    " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 ";

// The drawer: sale payments in, payable payments out (negative), of the payment types whose flag
// is 'S'.
QString salesGaveta(const char *flag)
{
    // The flag is a column name, which a query parameter cannot carry, so it is pasted into the
    // text. Each .arg() fills only the literal it is called on, and each half of the union
    // therefore needs its own. Both shared fragments end inside their where clause, which is why
    // the flag test can follow with "and". The first select names the result columns, and "order
    // by 1" sorts on tipo. Sale payments of 100 and 50 and a payable payment of 30, all of one
    // flagged type, give an Entradas row of 150 and a Saídas row of -30.
    return QStringLiteral(
               " select 'Entradas' as tipo, tp.descricao, sum(cp.valor) as totaltipopagto ") +
           QLatin1String(kSalesPagamentosDeVendas) +
           QStringLiteral(
               " and tp.%1 = 'S' group by tp.descricao "
               " union "
               " select 'Saídas' as tipo, tp.descricao, -sum(lp.valor) as totaltipopagto ")
               .arg(QLatin1String(flag)) +
           QLatin1String(kSalesPagamentosAPagar) +
           QStringLiteral(" and tp.%1 = 'S' group by tp.descricao order by 1 ")
               .arg(QLatin1String(flag));
}

} // namespace

// Declares the summary datasets from the two tables above, then looks each one up by name and
// stores it in its member pointer. The queries below pass those pointers to openSelection, so this
// has to run before any of them. A new dataset needs both a table row and an entry in the members
// list.
void SalesData::declareSummaries()
{
    // Raised for the first table only, because its dataset comes from the second client module.
    m_declaringSecond = true;
    for (const DataSetDecl &decl : kSalesResumoPagtoDataSets)
        declare(decl);
    // Lowered before the next loop, so that the period datasets are declared without it.
    m_declaringSecond = false;
    // The third module's server datasets were on the main connection too: the first server
    // module's serve them alike.
    for (const DataSetDecl &decl : kSalesPeriodDataSets)
        declare(decl);
// Builds the member pointer and the lookup text from one token, so the two cannot drift apart. The
// member must therefore be spelled exactly like the name in its declaration row.
#define SALES_SUMMARY_DATASET(name) {&SalesData::name, #name}
    const std::pair<ClientDataSet *SalesData::*, const char *> members[] = {
        SALES_SUMMARY_DATASET(cdsCupom_ResumoPagto), SALES_SUMMARY_DATASET(cdsCuponsAgrupadosDia),
        SALES_SUMMARY_DATASET(cdsResumoCupomPagtos), SALES_SUMMARY_DATASET(cdsResumoCuponsDia),
        SALES_SUMMARY_DATASET(cdsSomaGavetaCredDeb), SALES_SUMMARY_DATASET(cdsGerarCobCredDeb),
    };
#undef SALES_SUMMARY_DATASET
    // Comes after both declaring loops, since the lookup goes by the names they declared.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
}

// Builds the values for the period statements in the order of their placeholders: the start in
// :pa0, the end in :pa1 and the company in :pa2. A change of order or count here has to be matched
// in every statement that uses it.
QVariantList SalesData::periodoDaEmpresa(const QDate &inicio, const QDate &fim)
{
    // The company is read at each call, so a query opened after it changes binds the new one.
    return periodParams(Period::AsGiven, inicio, fim) + QVariantList{DMClient->idEmpresa_DM};
}

// --- the payment mix of sales --------------------------------------------------------------------

bool SalesData::SelecionarCupom_ResumoPagto(const QString &sSqlCompl)
{
    // The condition lands between "Where 1=1" and the Group By, so it must be empty or begin with
    // "and", may use the aliases CU, CP and TP, and cannot carry an ordering. No values are bound,
    // so it has to hold its own as literals. The fixed text filters neither period, company nor
    // cancelled sales; an empty condition sums the payments of all of them.
    return openSelection(
        cdsCupom_ResumoPagto,
        QStringLiteral(" Select TP.DESCRICAO, Sum(CP.VALOR)as ValorPagto, "
                       "TP.SOMAR_CAIXA  From CUPOMFISCAL CU "
                       " Inner Join CUPOMPAGAMENTO CP "
                       "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
                       " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
                       " Where 1=1 ") +
            sSqlCompl + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

// --- sales of a period ---------------------------------------------------------------------------

bool SalesData::SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim)
{
    // Gives one row per day and payment type: cash payments of 40 and 60 and a card payment of 25
    // on one day become rows of 100 and 25. The inner joins leave out days without payments.
    return openSelection(
        cdsCuponsAgrupadosDia,
        QStringLiteral(" select cf.data, tp.descricao, sum(cp.valor) as totaltipopagto ") +
            QLatin1String(kSalesPagamentosDeVendas) +
            QStringLiteral(" group by cf.data, tp.descricao "
                           " order by cf.data, tp.descricao "),
        periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Cupons Fiscal Pagtos por dia"),
        {.disableControls = true});
}

// The inner sum uses its own aliases and is not tied to the outer row, so every payment type is
// divided by the same total. It repeats the period, company and cancellation tests of
// kSalesPagamentosDeVendas; changing them in one place only would measure the shares against other
// sales. Payments of 75 and 25 give 75 and 25 percent. nullif turns a zero total into null, so
// perc is null instead of the division failing.
bool SalesData::SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim)
{
    // The share of each payment type in all sale payments of the same period and company.
    return openSelection(
        cdsResumoCupomPagtos,
        QStringLiteral(" select tp.descricao, sum(cp.valor) as totaltipopagto, "
                       " cast(sum(cp.valor) * 100 / nullif((select sum(cp2.valor) "
                       "  from cupomfiscal cf2 inner join cupompagamento cp2 "
                       "   on (cp2.idcupom = cf2.idcupom and cp2.id_empresa = cf2.id_empresa) "
                       "  where cf2.data between :pa0 and :pa1 and cf2.id_empresa = :pa2 "
                       "  and cf2.pdv_cancelado = 'N'), 0) as decimal(15,4)) as perc ") +
            QLatin1String(kSalesPagamentosDeVendas) +
            QStringLiteral(" group by tp.descricao order by tp.descricao "),
        periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal Pagtos por dia"),
        {.disableControls = true});
}

// Sums the net total of the sales themselves per day, so a sale without payments counts here
// though it is absent from the payment summaries.
bool SalesData::SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim)
{
    // Payments are deliberately not joined: a sale of 100 paid in two parts would appear twice and
    // add 200 to its day.
    return openSelection(
        cdsResumoCuponsDia,
        QStringLiteral(" select cf.data, sum(cf.totalliquido) as totalliquido "
                       " from cupomfiscal cf "
                       " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 "
                       " and cf.pdv_cancelado = 'N' "
                       " group by cf.data order by cf.data "),
        periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal por dia"),
        {.disableControls = true});
}

// --- the drawer ----------------------------------------------------------------------------------

bool SalesData::SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    // Entries are dated by the sale and exits by the day of payment. As exits are negative, adding
    // up the rows gives the net movement, such as 150 - 30 = 120.
    return openSelection(cdsSomaGavetaCredDeb, salesGaveta("somar_caixa"),
                         periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Soma Gaveta Cred Deb"));
}

// Same statement as the drawer sum, but choosing payment types by gerar_cobranca; a type with both
// flags set is counted in both results.
bool SalesData::SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsGerarCobCredDeb, salesGaveta("gerar_cobranca"),
                         periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Gerar Cob Cred Deb"));
}
