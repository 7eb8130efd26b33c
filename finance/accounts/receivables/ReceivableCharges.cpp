/*
 * Computes the proposed interest, fine and discount of a payment, converts between amounts and
 * rates, and gives the payment cap and the date check. Results depend on the arguments alone, and
 * amounts are rounded to cents and rates to four places before they are returned.
 */
#include "finance/accounts/receivables/ReceivableCharges.h"

#include "core/Money.h"
#include "core/Utilities.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace ReceivableCharges {

Proposal propor(double saldo, const QDate &vencimento, const QDate &pagamento,
                const Settings &settings, Variant variant, double descontoExistente,
                const Historico &historico)
{
    Proposal p;
    p.dias = std::abs(DiasEntreDatas(vencimento, pagamento));
    p.atrasado = pagamento > vencimento;
    // Grace is a threshold, not a deduction: with 5 days of grace, 5 days late costs nothing,
    // while 6 days late is charged for all 6.
    p.alemCarencia = p.dias > settings.diasCarencia;
    const double descontoMantido =
        variant.manterDescontoExistente && descontoExistente > 0 ? descontoExistente : 0;
    if (p.atrasado) {
        p.desconto = descontoMantido;
        if (p.alemCarencia) {
            // After a payment, interest and fine fall on what is left of the instalment's
            // own value, and the interest only for the days since that payment (the earlier
            // ones were charged with it).
            const double base =
                historico.principal >= 0 ? std::min(saldo, historico.principal) : saldo;
            const QDate desde = historico.ultimoPagamento.isValid()
                                        && historico.ultimoPagamento > vencimento
                                    ? historico.ultimoPagamento
                                    : vencimento;
            // The floor gives no interest, rather than a negative one, when the payment is dated
            // before the last one.
            const int diasJuros = std::max(0, DiasEntreDatas(pagamento, desde));
            p.juros = Format::roundHalfAway(
                CalculaJurosDiarios(diasJuros, settings.jurosMensal, base), 2);
            // A fine of 2% on a base of 500.00 proposes 10.00, and nothing once an earlier payment
            // has carried it.
            if (!historico.multaCobrada) {
                p.taxaMulta = Format::roundHalfAway(settings.multa, 4);
                p.multa = Format::roundHalfAway(base * settings.multa / 100, 2);
            }
        }
    } else if (p.alemCarencia) {
        // A kept discount takes precedence over the one calculated for paying early.
        p.desconto = descontoMantido > 0
                         ? descontoMantido
                         : Format::roundHalfAway(
                               CalculaJurosDiarios(p.dias, settings.descontoMensal, saldo), 2);
    } else {
        p.desconto = descontoMantido;
    }
    return p;
}

double taxaDoValor(double valor, double saldo)
{
    // Avoids dividing by zero once nothing is owed.
    if (saldo == 0)
        return 0;
    return Format::roundHalfAway(valor / saldo * 100, 4);
}

double valorDaTaxa(double taxa, double saldo)
{
    return Format::roundHalfAway(saldo * taxa / 100, 2);
}

double limitePagamento(double saldo, double juros, double multa, double desconto, double outros,
                       double honorarios)
{
    return Format::roundHalfAway(saldo + juros + multa + outros + honorarios - desconto, 2);
}

int distanciaHoje(const QDate &pagamento, const QDate &hoje)
{
    return std::abs(DiasEntreDatas(pagamento, hoje));
}

bool exigeSenha(const QDate &pagamento, const QDate &hoje, int diasSeguranca)
{
    // Future dates count like past ones; with 20 security days, day 20 passes and day 21 needs the
    // password.
    return distanciaHoje(pagamento, hoje) > diasSeguranca;
}

} // namespace ReceivableCharges
