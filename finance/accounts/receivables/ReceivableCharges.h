#pragma once

#include <QDate>

// The charges a payment of a receivable proposes (interest, fine, early-payment discount), the
// cap on the amount paid and the security limit on the payment date. Pure functions: the
// settlement screen, its dialog twin and the batch settlement call them with their variant.
namespace ReceivableCharges {

// The company's receivable settings (CONFIGURACOES_GERAIS).
struct Settings
{
    double jurosMensal = 0;   // CONTA_RECEBER_JUROS, % a month
    double multa = 0;         // CONTA_RECEBER_MULTA, % of the balance
    double descontoMensal = 0; // CONTA_RECEBER_DESCONTO, % a month
    int diasCarencia = 0;     // CONTA_RECEBER_DIA_CARRENCIA
    int diasSeguranca = 20;   // CONTA_RECEBER_SEG_DIAS_BAIXA
};

// Where the screens differ.
struct Variant
{
    // The entry dialog keeps a discount already agreed (a rent discount) instead of
    // proposing one.
    bool manterDescontoExistente = false;
};

struct Proposal
{
    int dias = 0;          // absolute distance between due date and payment date
    bool atrasado = false; // paid after the due date
    bool alemCarencia = false;
    // Amounts rounded to two places, as the amount fields hold them.
    double juros = 0;
    double multa = 0;
    double desconto = 0;
    // The fine rate as configured when a fine is proposed, else 0 (four places).
    double taxaMulta = 0;
};

// What earlier payments of the receivable already charged. A fine is charged once per
// instalment; the interest of a later payment runs from the last payment, on what is still
// owed of the instalment's own value (its charges already stood in the earlier payment).
struct Historico
{
    QDate ultimoPagamento;     // the last payment's date; null when there was none
    bool multaCobrada = false; // an earlier payment carried the fine
    double principal = -1;     // what is still owed of the instalment's value; -1: no payment yet
};

// The proposal for balance B due on V paid on P. descontoExistente is the discount already
// in the field (only read when the variant keeps it).
Proposal propor(double saldo, const QDate &vencimento, const QDate &pagamento,
                const Settings &settings, Variant variant = {}, double descontoExistente = 0,
                const Historico &historico = {});

// Rate of an amount as a percentage of the balance, four places; 0 when the balance is 0.
double taxaDoValor(double valor, double saldo);
// Amount of a rate over the balance, two places.
double valorDaTaxa(double taxa, double saldo);

// The most a payment may be: balance plus interest and fine less discount; fee and other
// charges raise it only where the screen counts them (the entry dialog does).
double limitePagamento(double saldo, double juros, double multa, double desconto,
                       double outros = 0, double honorarios = 0);

// Whole days between the payment date and today (absolute).
int distanciaHoje(const QDate &pagamento, const QDate &hoje);
// Whether the payment date lies more than the security days from today, so the master
// password is needed.
bool exigeSenha(const QDate &pagamento, const QDate &hoje, int diasSeguranca);

} // namespace ReceivableCharges
