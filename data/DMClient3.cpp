#include "data/DMClient3.h"

#include "data/DMClient.h"
#include "data/DMServer3.h"

TDMClient3 *DMClient3 = nullptr;

namespace {

using namespace DeclShorthands;

// The server datasets hold a sample text only: every query method sends its own.
// clang-format off
const DataSetDecl kDataSets[] = {
    {"cdsCuponsAgrupadosDia", "", "dspCuponsPagtosDia",
     "sdsCuponsDiaPagtos", kDetails | kText, kAll,
     "DATA date; DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)",
     "select cast(null as date) as DATA, cast(null as varchar(30)) as DESCRICAO, "
     "cast(0 as decimal(15,2)) as TOTALTIPOPAGTO from RDB$DATABASE where 1=0"},
    {"cdsResumoCupomPagtos", "", "dspResumoCupomPagtos",
     "sdsResumoCuponsPagto", kDetails | kText, kAll,
     "DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00); "
     "PERC decimal(15,4) fmt(#,##0.0000)"},
    {"cdsResumoCuponsDia", "", "dspResumoCuponsDia", "sdsResumoCuponDia", kDetails | kText, kAll,
     "DATA date; TOTALLIQUIDO decimal(15,2) fmt(#,##0.00)"},
    {"cdsLancto_Pagar_Periodo", "", "dspLancto_Pagar_Periodo", "sdsLancto_Pagar_Periodo",
     kDetails | kText, kAll,
     "DT_PAGAMENTO date; NOMEFANTASIA string(50); DESCRICAO string(30); "
     "VALOR decimal(15,2) fmt(#,##0.00)"},
    {"cdsLanctoPagarAgruapdoTipoPagto", "", "dspLanctoPagarAgruapdoTipoPagto",
     "sdsLanctoPagarAgruapdoTipoPagto", kDetails | kText, kAll,
     "DESCRICAO string(30); VALOR decimal(15,2) fmt(#,##0.00)"},
    {"cdsAgruapdoPlanoConta", "", "dspAgruapdoPlanoConta",
     "sdsAgrupadoPlanoConta", kDetails | kText, kAll,
     "DESCRICAO string(120); REALIZADO decimal(15,2) fmt(#,##0.00); "
     "PREVISTO decimal(15,2) fmt(#,##0.00)"},
    {"cdsAgruapdoTipoFornec", "", "dspAgruapdoTipoFornec",
     "sdsAgruapdoTipoFornec", kDetails | kText, kAll,
     "DESCRICAO string(30); REALIZADO decimal(15,2) fmt(#,##0.00); "
     "PREVISTPO decimal(15,2) fmt(#,##0.00)"},
    {"cdsSomaGavetaCredDeb", "", "dspSomaGavetaCredDeb",
     "sdsSomaGavetaCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)"},
    {"cdsGerarCobCredDeb", "", "dspGerarCobCredDeb", "sdsGerarCobCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2)"},
    {"cdsLimiteCliente", "", "dspLimiteCliente", "sdsLimiteCliente", kDetails | kText, kAll,
     "SALDO_DEVEDOR decimal(15,2) fmt(#,##0.00); LIMITE_CREDITO decimal(15,2) fmt(#,##0.00)"},
};
// clang-format on

// Sale payments of the period and company, not cancelled.
const char *const kPagamentosDeVendas =
    " from cupomfiscal cf "
    " inner join cupompagamento cp on (cp.idcupom = cf.idcupom and cp.id_empresa = cf.id_empresa) "
    " inner join tipopagamento tp on (tp.id = cp.id_tipopagamento) "
    " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 and cf.pdv_cancelado = 'N' ";

// Payable payments of the period and company.
const char *const kPagamentosAPagar =
    " from lancamento_a_pagar_pg lp "
    " inner join lancamento_a_pagar l on (l.id = lp.id_lancamento_a_pagar and l.id_empresa ="
    " lp.id_empresa) "
    " inner join tipopagamento tp on (tp.id = lp.id_tipo_pagamento) "
    " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 ";

// The drawer: sale payments in, payable payments out (negative), of the payment types whose flag
// is 'S'.
QString gaveta(const char *flag)
{
    return QStringLiteral(
               " select 'Entradas' as tipo, tp.descricao, sum(cp.valor) as totaltipopagto ") +
           QLatin1String(kPagamentosDeVendas) +
           QStringLiteral(
               " and tp.%1 = 'S' group by tp.descricao "
               " union "
               " select 'Saídas' as tipo, tp.descricao, -sum(lp.valor) as totaltipopagto ")
               .arg(QLatin1String(flag)) +
           QLatin1String(kPagamentosAPagar) +
           QStringLiteral(" and tp.%1 = 'S' group by tp.descricao order by 1 ")
               .arg(QLatin1String(flag));
}

Selection controlesDesligados()
{
    Selection how;
    how.disableControls = true;
    return how;
}

} // namespace

TDMClient3::TDMClient3(QObject *parent) : DataModule(QStringLiteral("DMClient3"), parent)
{
    for (const DataSetDecl &decl : kDataSets)
        declare(decl);
    const std::pair<ClientDataSet * TDMClient3::*, const char *> members[] = {
        {&TDMClient3::cdsCuponsAgrupadosDia, "cdsCuponsAgrupadosDia"},
        {&TDMClient3::cdsResumoCupomPagtos, "cdsResumoCupomPagtos"},
        {&TDMClient3::cdsResumoCuponsDia, "cdsResumoCuponsDia"},
        {&TDMClient3::cdsLancto_Pagar_Periodo, "cdsLancto_Pagar_Periodo"},
        {&TDMClient3::cdsLanctoPagarAgruapdoTipoPagto, "cdsLanctoPagarAgruapdoTipoPagto"},
        {&TDMClient3::cdsAgruapdoPlanoConta, "cdsAgruapdoPlanoConta"},
        {&TDMClient3::cdsAgruapdoTipoFornec, "cdsAgruapdoTipoFornec"},
        {&TDMClient3::cdsSomaGavetaCredDeb, "cdsSomaGavetaCredDeb"},
        {&TDMClient3::cdsGerarCobCredDeb, "cdsGerarCobCredDeb"},
        {&TDMClient3::cdsLimiteCliente, "cdsLimiteCliente"},
    };
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
    DataModuleCreate();
}

TDMClient3::~TDMClient3()
{
    if (DMClient3 == this)
        DMClient3 = nullptr;
}

SqlDataSet *TDMClient3::serverDataSet(const QString &name, const QString &commandText)
{
    return DMServer3->dataSet(name, commandText);
}

void TDMClient3::DataModuleCreate()
{
    // The main module's handlers: the key from the table's generator and the selected company
    // for a new row, its report of a refused row.
    wireHandlers(
        {}, [](ClientDataSet &d) { DMClient->GetID(d); },
        [](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
            DMClient->GetError(d, e, k, a);
        });
}

QVariantList TDMClient3::periodo(const QDate &inicio, const QDate &fim)
{
    return periodParams(Period::AsGiven, inicio, fim) + QVariantList{DMClient->idEmpresa_DM};
}

QVariantList TDMClient3::anoAnterior(const QDate &inicio, const QDate &fim)
{
    return {inicio.addMonths(-12), fim.addMonths(-12)};
}

// --- sales and payable payments of a period
// --------------------------------------------------------

bool TDMClient3::SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsCuponsAgrupadosDia,
        QStringLiteral(" select cf.data, tp.descricao, sum(cp.valor) as totaltipopagto ") +
            QLatin1String(kPagamentosDeVendas) +
            QStringLiteral(" group by cf.data, tp.descricao "
                           " order by cf.data, tp.descricao "),
        periodo(pDtIni, pDtFim), QStringLiteral("Cupons Fiscal Pagtos por dia"),
        controlesDesligados());
}

bool TDMClient3::SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim)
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
            QLatin1String(kPagamentosDeVendas) +
            QStringLiteral(" group by tp.descricao order by tp.descricao "),
        periodo(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal Pagtos por dia"),
        controlesDesligados());
}

bool TDMClient3::SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsResumoCuponsDia,
        QStringLiteral(" select cf.data, sum(cf.totalliquido) as totalliquido "
                       " from cupomfiscal cf "
                       " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 "
                       " and cf.pdv_cancelado = 'N' "
                       " group by cf.data order by cf.data "),
        periodo(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal por dia"),
        controlesDesligados());
}

bool TDMClient3::SelecionaLanctoPagarTipoPagto(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsLancto_Pagar_Periodo,
        QStringLiteral(" select lp.dt_pagamento, f.nomefantasia, tp.descricao, lp.valor "
                       " from lancamento_a_pagar_pg lp "
                       " inner join lancamento_a_pagar l on (l.id = lp.id_lancamento_a_pagar "
                       "  and l.id_empresa = lp.id_empresa) "
                       " inner join tipopagamento tp on (tp.id = lp.id_tipo_pagamento) "
                       " inner join fornecedor f on (f.id = l.id_fornecedor) "
                       " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 "
                       " order by lp.dt_pagamento, f.nomefantasia "),
        periodo(pDtIni, pDtFim), QStringLiteral("Lancto pagar no periodo"), controlesDesligados());
}

bool TDMClient3::SelecionaLanctoPagarAgrupadoTipoPagto(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsLanctoPagarAgruapdoTipoPagto,
                         QStringLiteral(" select tp.descricao, sum(lp.valor) as valor ") +
                             QLatin1String(kPagamentosAPagar) +
                             QStringLiteral(" group by tp.descricao order by tp.descricao "),
                         periodo(pDtIni, pDtFim),
                         QStringLiteral("Lancto pagar no periodo agrupado Tipo Pagto"));
}

bool TDMClient3::SelecionaLanctoAgrupadoPLanoConta(const QDate &pDtIni, const QDate &pDtFim)
{
    // :pa3 and :pa4 are the same period a year before.
    return openSelection(
        cdsAgruapdoPlanoConta,
        QStringLiteral(" select pc.descricao, sum(lp.valor) as realizado, "
                       " (select sum(lp2.valor) from lancamento_a_pagar_pg lp2 "
                       "   where lp2.id_plano_conta = pc.id and lp2.id_empresa = :pa2 "
                       "   and lp2.dt_pagamento between :pa3 and :pa4) as previsto "
                       " from lancamento_a_pagar_pg lp "
                       " inner join plano_conta pc on (pc.id = lp.id_plano_conta) "
                       " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 "
                       " group by pc.id, pc.descricao order by pc.descricao "),
        periodo(pDtIni, pDtFim) + anoAnterior(pDtIni, pDtFim),
        QStringLiteral("Lancto agrupado Plano Conta"));
}

bool TDMClient3::SelecionaLanctoAgrupadoTipoFornecedor(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsAgruapdoTipoFornec,
        QStringLiteral(
            " select ft.descricao, sum(lp.valor) as realizado, "
            " (select sum(lp2.valor) from lancamento_a_pagar_pg lp2 "
            "   inner join lancamento_a_pagar l2 "
            "    on (l2.id = lp2.id_lancamento_a_pagar and l2.id_empresa = lp2.id_empresa) "
            "   inner join fornecedor f2 on (f2.id = l2.id_fornecedor) "
            "   where f2.id_fornecedortipo = ft.id and lp2.id_empresa = :pa2 "
            "   and lp2.dt_pagamento between :pa3 and :pa4) as previstpo "
            " from lancamento_a_pagar_pg lp "
            " inner join lancamento_a_pagar l "
            "  on (l.id = lp.id_lancamento_a_pagar and l.id_empresa = lp.id_empresa) "
            " inner join fornecedor f on (f.id = l.id_fornecedor) "
            " inner join fornecedortipo ft on (ft.id = f.id_fornecedortipo) "
            " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 "
            " group by ft.id, ft.descricao order by ft.descricao "),
        periodo(pDtIni, pDtFim) + anoAnterior(pDtIni, pDtFim),
        QStringLiteral("Lancto agrupado Tipo Fornecedor"));
}

bool TDMClient3::SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsSomaGavetaCredDeb, gaveta("somar_caixa"), periodo(pDtIni, pDtFim),
                         QStringLiteral("Soma Gaveta Cred Deb"));
}

bool TDMClient3::SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsGerarCobCredDeb, gaveta("gerar_cobranca"), periodo(pDtIni, pDtFim),
                         QStringLiteral("Gerar Cob Cred Deb"));
}

// --- credit
// ----------------------------------------------------------------------------------------

bool TDMClient3::SelecionaLimiteClienteSaldoDevedor(int iID_Empresa, int iID_Cliente)
{
    // What is still open of each receivable not fully paid: its value less what was paid and
    // discounted, plus the fines and interest charged. Totals never written count as 0.
    return openSelection(
        cdsLimiteCliente,
        QStringLiteral(
            " select coalesce(sum(lr.valor - (coalesce(lr.total_pago, 0) "
            "  + coalesce(lr.total_desconto, 0) - (coalesce(lr.total_multa, 0) "
            "  + coalesce(lr.total_juros, 0)))), 0) as saldo_devedor, c.limite_credito "
            " from cliente c "
            " left join lancamento_a_receber lr on (lr.id_cliente = c.id "
            "  and lr.id_empresa = c.id_empresa and coalesce(lr.total_pago, 0) < lr.valor) "
            " where c.id_empresa = :pa0 and c.id = :pa1 "
            " group by c.limite_credito "),
        {iID_Empresa, iID_Cliente}, QStringLiteral("Limite Cliente Saldo Devedor"),
        controlesDesligados());
}
