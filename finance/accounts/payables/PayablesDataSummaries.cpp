// The payables module's summaries of a period's payments: each payment with its supplier and
// payment type, the sums per payment type, and the sums per chart-of-accounts entry and per
// supplier type against the same period a year before.
#include "finance/accounts/payables/PayablesData.h"

namespace {

// Payable payments of the period and company.
const char *const kPayablesPagamentosDoPeriodo =
    " from lancamento_a_pagar_pg lp "
    " inner join lancamento_a_pagar l on (l.id = lp.id_lancamento_a_pagar and l.id_empresa ="
    " lp.id_empresa) "
    " inner join tipopagamento tp on (tp.id = lp.id_tipo_pagamento) "
    " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 ";

} // namespace

// Moves both ends back twelve months, as the values for :pa3 and :pa4. When the day does not exist
// in the earlier year, addMonths() takes the month's last day: 29/02/2024 becomes 28/02/2023. A
// period ending on 28/02/2025 ends on 28/02/2024, so that year's 29th is not counted.
QVariantList PayablesData::anoAnterior(const QDate &inicio, const QDate &fim)
{
    return {inicio.addMonths(-12), fim.addMonths(-12)};
}

// Lists each payment on its own row, by day and then by supplier, for the session's company
// through periodo(). The inner joins leave out a payment whose instalment is not found in the same
// company.
bool PayablesData::SelecionaLanctoPagarTipoPagto(const QDate &pDtIni, const QDate &pDtFim)
{
    Selection how;
    how.disableControls = true;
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
        periodo(pDtIni, pDtFim), QStringLiteral("Lancto pagar no periodo"), how);
}

// The instalment is joined although no column of it is shown: it holds the sums to payments whose
// instalment exists in the same company, as the list of payments does.
bool PayablesData::SelecionaLanctoPagarAgrupadoTipoPagto(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsLanctoPagarAgruapdoTipoPagto,
                         QStringLiteral(" select tp.descricao, sum(lp.valor) as valor ") +
                             QLatin1String(kPayablesPagamentosDoPeriodo) +
                             QStringLiteral(" group by tp.descricao order by tp.descricao "),
                         periodo(pDtIni, pDtFim),
                         QStringLiteral("Lancto pagar no periodo agrupado Tipo Pagto"));
}

// The column previsto is what was really paid under the entry a year before, not a planned figure.
// An entry with 500 paid now and 400 in the same days last year gives realizado 500 and previsto
// 400. It is null when nothing was paid then, and an entry paid only last year has no row.
// Grouping by pc.id lets the inner select refer to the entry.
bool PayablesData::SelecionaLanctoAgrupadoPLanoConta(const QDate &pDtIni, const QDate &pDtFim)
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

// Both sums use the type the supplier has now, so giving a supplier another type moves its
// payments of both years. The sum of the year before is returned as previstpo, which is the name
// readers must ask for, and is null when there were no payments then.
bool PayablesData::SelecionaLanctoAgrupadoTipoFornecedor(const QDate &pDtIni, const QDate &pDtFim)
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
