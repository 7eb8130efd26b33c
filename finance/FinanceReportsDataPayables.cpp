// The payables queries of the report client module: the summaries by supplier type and the
// expected billings of purchase orders.
#include "finance/FinanceReportsData.h"

#include "data/CalcFields.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kPayables[] = {
    {"cdsRelContasPagarTipoFornec", "", "dspRelContasPagarTipoFornec", "sdsRelContasPagarTipoFornec", kText, kAll,
     "DESCRICAO string(30); VALORPAGO decimal(18,2) fmt(#,##0.00); "
     "TOTALPAGOVENC decimal(18,2) fmt(#,##0.00); xValorPago float calc fmt(#,##0.00); "
     "xTotalPago float calc fmt(#,##0.00); xSaldo float calc fmt(#,##0.00)"},
    {"cdsRelPrevFatPedidos", "", "dspRelPrevFatPedidos", "sdsRelPrevFatPedidos", kText, kAll},
};
// clang-format on

} // namespace

// Sets up one data set that the two summaries by supplier type share and one for the expected
// billings. Only the first has calculated fields, so only it gets a handler.
void FinanceReportsData::declarePayables()
{
    for (const DataSetDecl &d : kPayables)
        declare(d);
    cdsRelContasPagarTipoFornec = dataSet(QStringLiteral("cdsRelContasPagarTipoFornec"));
    // Serves both summaries, so their queries must deliver the same column names. In the summary
    // of payables due, amounts of 500 with 200 already paid give xSaldo 300. In the summary of
    // payments TOTALPAGOVENC is always zero, so xSaldo equals the amount paid.
    cdsRelContasPagarTipoFornec->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        const double valor = r.num("VALORPAGO");
        const double pago = r.num("TOTALPAGOVENC");
        r.set("xValorPago", valor);
        r.set("xTotalPago", pago);
        r.set("xSaldo", valor - pago);
    };
    cdsRelPrevFatPedidos = dataSet(QStringLiteral("cdsRelPrevFatPedidos"));
}

// Sums the payables by due date for each supplier type. Despite its name, valorpago holds here the
// amount owed, and TotalPagoVenc what was paid of it, a null payment counting as zero. pSqlCompl
// is placed between the where conditions and the group by, so it must be empty or begin with
// "and"; it can use the aliases f, fp and lp.
bool FinanceReportsData::SelecionaContasPagarTipoFornec(const QString &pSqlCompl, const QDate &dInicio,
                                                        const QDate &dFim)
{
    // Payables only, no payment join: a payable paid twice still counts once.
    return openSelection(
        cdsRelContasPagarTipoFornec,
        QStringLiteral(" select fp.descricao, sum(lp.VALOR) as valorpago, "
                       " sum(coalesce(lp.TOTAL_PAGO, 0)) as TotalPagoVenc "
                       " from fornecedor f "
                       " inner join fornecedortipo fp on (fp.id = f.id_fornecedortipo) "
                       " inner join lancamento_a_pagar lp on (lp.id_fornecedor = f.id) "
                       " where lp.DT_VENCIMENTO between :pa0 and :pa1 ")
            + pSqlCompl + QStringLiteral(" group by fp.descricao "),
        periodParams(Period::DaysOnly, dInicio, dFim),
        QStringLiteral("Resumo Contas a Pagar - Pagar."));
}

// Sums the payments themselves by payment date, not the payables by due date. A payable settled
// with 100 inside the period and 150 after it counts 100 here. It opens the same data set as the
// summary of payables due, so the two results cannot be held at once.
bool FinanceReportsData::SelecionaContasPagasTipoFornec(const QString &pSqlCompl, const QDate &dInicio,
                                                        const QDate &dFim)
{
    // The constant zero for TotalPagoVenc keeps the column that the shared calculation reads.
    // Payments are joined on payable and company together, so both must match for a payment to
    // count.
    return openSelection(
        cdsRelContasPagarTipoFornec,
        QStringLiteral(" select fp.descricao, sum(lpp.VALOR) as valorpago, "
                       " sum(0.00) as TotalPagoVenc "
                       " from fornecedor f, fornecedortipo fp, lancamento_a_pagar lp, "
                       " LANCAMENTO_A_PAGAR_PG lpp "
                       " where f.id_fornecedortipo = fp.id and f.id = lp.id_fornecedor "
                       " and lp.id = lpp.ID_LANCAMENTO_A_PAGAR and lp.id_empresa = lpp.id_empresa "
                       " and lpp.DT_PAGAMENTO between :pa0 and :pa1 ")
            + pSqlCompl + QStringLiteral(" group by fp.descricao "),
        periodParams(Period::DaysOnly, dInicio, dFim),
        QStringLiteral("Resumo Contas a Pagar - Pago."));
}

// Lists the expected instalments of purchase orders by due date, one row for each, without
// summing. pSqlCompl continues the where conditions and pSqlOrdem follows it as a complete order
// by clause, or is empty; swapping them would break the statement.
bool FinanceReportsData::SelecionarPrev_Fat_PedidoPeriodo(const QString &pSqlCompl,
                                                          const QString &pSqlOrdem,
                                                          const QDate &dInicio, const QDate &dFim)
{
    // Orders already exported to an invoice are left out by the condition in the join, so their
    // instalments do not show as still expected. The municipality is an outer join: a supplier
    // without one keeps its rows, with an empty city name.
    return openSelection(
        cdsRelPrevFatPedidos,
        QStringLiteral(
            " select F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CPF, F.CNPJ, F.FONE1, F.CELULAR1, F.email1, "
            " F.endereco, F.endereconum, F.complemento, F.bairro, M.nomeacentuado, F.uf, F.cep, "
            " LAP.ID, LAP.ID_FORNECEDOR, LAP.ID_TIPO_DOCUMENTO, LAP.ID_USUARIO, "
            " LAP.TIPO_LANCAMENTO, LAP.PARCELA, LAP.PARCELA_DE, LAP.DT_VENCIMENTO, "
            " LAP.DT_EMISSAO, LAP.VALOR, TP.descricao as TipoDeDocumentos, LAP.ID_EMPRESA, "
            " (LAP.DT_VENCIMENTO - LAP.DT_EMISSAO) as Prazo "
            " from PEDIDO_COMPRA_PREV_FAT LAP "
            " inner join PEDIDO_COMPRA pc on (pc.ID = LAP.ID_PEDIDO_COMPRA "
            "   and pc.ID_EMPRESA = LAP.ID_EMPRESA and pc.ID_NOTAFISCAL_EXPORTADO is null) "
            " inner join FORNECEDOR F on (F.ID = LAP.ID_FORNECEDOR) "
            " left join MUNICIPIO M on (M.ID = F.ID_MUNICIPIO) "
            " inner join TIPODOCUMENTO TP on (TP.ID = LAP.ID_TIPO_DOCUMENTO) "
            " where LAP.DT_VENCIMENTO between :pa0 and :pa1 ")
            + pSqlCompl + QLatin1Char(' ') + pSqlOrdem,
        periodParams(Period::DaysOnly, dInicio, dFim),
        QStringLiteral("Previsão de Faturamento a Pagar por Periodo."));
}
