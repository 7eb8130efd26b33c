// The simple income statement of a period.
#include "finance/FinanceReportsData.h"

#include "platform/data/ClientDataSet.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kDRE[] = {
    {"cdsRelDRESimples", "", "dspRelDRESimples", "sdsRelDRESimples", kText, kAll,
     "DESCRICAO string(120); ORCADO float fmt(#,##0.00); REALIZADO float fmt(#,##0.00); "
     "VARIACAO float fmt(#,##0.00); PERC_VARIACAO float fmt(#,##0.00); SINAL char(1); "
     "xValor_Credito float calc fmt(#,##0.00); xValor_Debito float calc fmt(#,##0.00); "
     "xCredito_Realizado float calc fmt(#,##0.00); xDebito_Realizado float calc fmt(#,##0.00); "
     "xOrcado float calc fmt(#,##0.00); xRealizado float calc fmt(#,##0.00); "
     "xVariacao float calc fmt(#,##0.00)"},
};
// clang-format on

// A planned-against-actual line: the sums, their difference and the actual as a percentage
// over or under the planned. A group whose planned sum is zero reads 0 %, not a division
// error that would lose the whole statement.
QString comparacao(const char *valor, const char *pago)
{
    // Both names are placed into the text in one pass, so they must be column names written in
    // this code. With a planned sum of 200 and an actual one of 250, variacao is 200 - 250 = -50
    // while perc_variacao is (250 / 200 - 1) * 100 = 25: an overrun has a negative difference and
    // a positive percentage. The text ends in a comma, so the caller must go on with another
    // column.
    return QStringLiteral(" cast(sum(%1) as numeric(18,2)) as orcado, "
                          " cast(sum(%2) as numeric(18,2)) as realizado, "
                          " cast(sum(%1) - sum(%2) as numeric(18,2)) as variacao, "
                          " cast(case when coalesce(sum(%1), 0) = 0 then 0 "
                          "   else ((cast(sum(%2) as double precision) / sum(%1)) - 1) * 100 end "
                          "   as double precision) as perc_variacao, ")
        .arg(QLatin1String(valor), QLatin1String(pago));
}

// Builds the line for sales of one kind of payment method, chosen by tipoavista. A sale has no
// separate plan, so the same sum serves as planned and actual, with the variation fixed at 0 and
// the percentage at 100. The description lands between quotes in the SQL and must not contain one
// itself.
QString vendas(const char *descricao, const char *avista)
{
    // Only validated coupons that were not cancelled count. There is no group by, so the select
    // gives one line even for a period without sales, its sums then being null.
    return QStringLiteral(
               " select cast('%1' as varchar(120)) as descricao, "
               " cast(sum(cf.totalliquido) as numeric(18,2)) as orcado, "
               " cast(sum(cf.totalliquido) as numeric(18,2)) as realizado, "
               " cast(0 as numeric(18,2)) as variacao, cast(100 as double precision) as perc_variacao, "
               " cast('+' as char(1)) as sinal "
               " from cupomfiscal cf, formapagamento fp "
               " where cf.id_formapagamento = fp.id and fp.id_empresa = cf.id_empresa "
               " and fp.tipoavista = '%2' "
               " and cf.data between :pa0 and :pa1 "
               " and cf.id_empresa = :pa2 and cf.validado = 'S' and cf.pdv_cancelado = 'N' ")
        .arg(QLatin1String(descricao), QLatin1String(avista));
}

} // namespace

void FinanceReportsData::declareDRE()
{
    // The declarations come first because the data set is then asked for by its name.
    for (const DataSetDecl &d : kDRE)
        declare(d);
    cdsRelDRESimples = dataSet(QStringLiteral("cdsRelDRESimples"));
    // The lambda captures nothing, so the calculation works only from the data set it is handed.
    cdsRelDRESimples->onCalcFields = [](ClientDataSet &ds) { cdsRelDRESimplesCalcFields(ds); };
}

// Spreads the amounts of a line over credit and debit columns by its sign, so that each side can
// be shown apart. A line with "-", 300 planned and 280 actual sets xValor_Debito to 300 and
// xDebito_Realizado to 280 and leaves the credit columns alone. A sign other than "+" or "-" fills
// neither side, but the x columns common to both signs are still set.
void FinanceReportsData::cdsRelDRESimplesCalcFields(ClientDataSet &ds)
{
    const QString sinal = ds.fieldByLiteral("SINAL")->asString().trimmed();
    const QVariant orcado = ds.fieldByLiteral("ORCADO")->value();
    const QVariant realizado = ds.fieldByLiteral("REALIZADO")->value();
    if (sinal == QLatin1String("+")) {
        ds.fieldByLiteral("xValor_Credito")->setValue(orcado);
        ds.fieldByLiteral("xCredito_Realizado")->setValue(realizado);
    } else if (sinal == QLatin1String("-")) {
        ds.fieldByLiteral("xValor_Debito")->setValue(orcado);
        ds.fieldByLiteral("xDebito_Realizado")->setValue(realizado);
    }
    ds.fieldByLiteral("xOrcado")->setValue(orcado);
    ds.fieldByLiteral("xRealizado")->setValue(realizado);
    // Taken as the query computed it, planned minus actual, whatever the sign: the debit of 300
    // against 280 gives 20.
    ds.fieldByLiteral("xVariacao")->setValue(ds.fieldByLiteral("VARIACAO")->value());
}

bool FinanceReportsData::SelecionarRelDRESimples(const QDate &dInicio, const QDate &dFinal, int nIDEmpresa)
{
    // The four selects must keep the same six columns in the same order, since union matches them
    // by position and "order by 6" means the sign. An expense account appears only if a payable of
    // one of its suppliers falls due in the period.
    const QString sql =
        vendas("Receita Venda a Vista", "S") + QStringLiteral(" union ")
        + vendas("Receita Venda a Prazo", "N") + QStringLiteral(" union ")
        + QStringLiteral(" select cast('Recebimento de Crediario' as varchar(120)) as descricao, ")
        + comparacao("lr.valor", "lr.total_pago")
        + QStringLiteral(" cast('+' as char(1)) as sinal from lancamento_a_receber lr "
                         " where lr.dt_vencimento between :pa0 and :pa1 and lr.id_empresa = :pa2 "
                         " union "
                         " select cast(pc.descricao as varchar(120)) as descricao, ")
        + comparacao("l.valor", "l.total_pago")
        + QStringLiteral(" cast(pc.sinal as char(1)) as sinal "
                         " from plano_conta pc "
                         " left outer join fornecedor f on (pc.id = f.id_plano_conta) "
                         " left outer join lancamento_a_pagar l on (f.id = l.id_fornecedor) "
                         " where l.dt_vencimento between :pa0 and :pa1 and l.id_empresa = :pa2 "
                         " group by pc.descricao, pc.sinal "
                         " order by 6 desc ");
    // The order matters: the two dates fill pa0 and pa1, and the company appended after them fills
    // pa2.
    QVariantList params = periodParams(Period::DaysOnly, dInicio, dFinal);
    params << nIDEmpresa;
    return openSelection(cdsRelDRESimples, sql, params, QStringLiteral("DRE Simples."));
}

