#pragma once

#include "data/CalcFields.h"
#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QList>
#include <QString>

// What receivable and payable instalments share, whichever module holds them: the sums of an
// instalment table, the totals of an instalment recomputed from its payments, and the
// calculated fields of instalments and their payments.
namespace Instalments {

// --- sums and totals ----------------------------------------------------------------------------

// Sum, count, average term and average lateness of an instalment table (%1); conditions follow.
extern const char *const kSomaLancamentos;

// Reads the four figures of an opened sum query; false when it failed (the figures are then
// left as they were).
bool lerSomaLancamentos(ClientDataSet *ds, bool achou, double &dSomaValor, double &dMediaPrazo,
                        double &dMediaAtrazo, double &iQuantidade);

// What the payments of one instalment add up to.
struct TotaisPagamentos
{
    double pago = 0, multa = 0, juros = 0, outros = 0, desconto = 0;
    int quantidade = 0;
    QDate ultimoPagamento; // null when there was no payment
};

// Walks the payment set from its first row to its last. The latest payment is the row the
// walk ends on (receivables: the set is ordered by payment number) or, where the set comes
// newest first, the latest date of all.
TotaisPagamentos somarPagamentos(ClientDataSet *pagamentos, bool ultimaLinha);

// The totals statement of an instalment table; the days between due date and last payment
// are counted from the date being stored (the database would count from the row's previous
// one: SET expressions see the row as it was).
QString totaisSql(const char *tabela, bool comData, const QString &depois, bool comAcordo = false);

// --- calculated fields --------------------------------------------------------------------------

// "2/5": the instalment and how many there are.
QString instalmentOf(const CalcRow &r);

// The shared rule of the receivable instalment datasets. The members differ in which charges
// the total to pay adds and in which fields they carry.
struct ReceivableRule
{
    bool honorarios = true; // the total adds the collection fees
    bool outros = true;     // the total adds the other charges
    bool original = true;   // the original value and the IGP-M readjustment are shown
    bool saldado = true;    // "Sim"/"Não" for a settled balance
    const char *saldo = "xSaldoAPagar";
    const char *perc = "xPercReajusteIGPM";
};

void receivableInstalment(const CalcRow &r, const ReceivableRule &rule);

// A payment of an instalment: its amounts copied, and what it paid in all.
void instalmentPayment(const CalcRow &r, bool honorarios);

// The payments query of receivables or payables: the payment's amounts beside its instalment's.
void paymentQuery(const CalcRow &r, bool honorarios);

// --- the instalments of a payment condition -----------------------------------------------------

// The day offsets of a payment condition's FORMACALCULO: digits up to each "/", text after the
// last "/" ignored; false when an offset is not a whole number.
bool DiasDaCondicao(const QString &formaCalculo, QList<int> &dias);
// Instalment values of a total: the rounded share, the first one taking the difference.
QList<double> ValoresParcelas(double total, int parcelas);

// --- monthly series -----------------------------------------------------------------------------

// The due date `meses` calendar months after the month of `de`, on day `diaFixo` or, in a month
// without that day, on the month's last day (29 February in a leap year). A monthly series
// built with it has one instalment every month and comes back to its day after a short month:
// fixed on 31 from 31/01/2028, 29/02/2028, 31/03/2028, 30/04/2028.
QDate vencimentoMensal(const QDate &de, int diaFixo, int meses = 1);

} // namespace Instalments
