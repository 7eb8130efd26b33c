#pragma once

#include <QList>
#include <QString>

// Money arithmetic of the financial screens and amounts written in Portuguese words.

// Price-table coefficient: the instalment per unit of financed amount for n instalments at a
// rate per period in percent. A rate of 0 or below gives 1/n (no interest); n below 1 gives 0.
double CoeficienteFinanciamento(int parcelas, double taxa);
// The instalments of an amount spread over n periods at a rate per period in percent (Price
// table): n - 1 equal instalments of the amount times the coefficient, rounded to the cent, and
// a last one that pays exactly what the table still owes, so that, with each period's interest
// rounded to the cent, the balance ends at zero. A rate of 0 or below divides the amount, the
// last instalment taking the cents left. Empty when n is below 1.
QList<double> ParcelasPrice(double valor, double taxa, int parcelas);
// The most instalments, up to `parcelas`, that ParcelasPrice can spread the amount over with
// every one of at least a cent (a balance of a few cents cannot take many: 0,05 in seven would
// end with a negative one); 0 when not even one can (nothing, or less than a cent, to spread).
int MaximoParcelasPrice(double valor, double taxa, int parcelas);
// Interest of an amount over a number of days at a monthly rate in percent (30-day month);
// not rounded.
double CalculaJurosDiarios(int dias, double taxaMensal, double valor);
// Present value of the last m of n equal instalments (m = -1: all of them) at a rate per
// period given as a fraction, rounded to 2 decimals. The yes/no argument has no effect.
double ValorPresenteParcelas(int parcelas, int parcelasTomadas, bool sim, double valorParcela,
                             double taxa);
// Present value of amounts due one period apart, the first one period from now, at a rate per
// period given as a fraction, discounted as ValorPresenteParcelas discounts its equal
// instalments (factors and terms kept to 7 decimals, the sum rounded to 2): a period that owes
// nothing is an amount of 0.
double ValorPresenteValores(const QList<double> &valores, double taxa);
// The amount cut after that many decimals of its decimal text.
double TruncaValor(double valor, int decimais);
// Rounds the decimal value (as written with 15 significant digits) with halves away from zero
// when the mode is "A"; any other mode cuts.
double ArredondaOuTrunca(double valor, int decimais, const QString &modo);
// The amount in words for receipts and documents ("CENTO E VINTE E UM REAIS").
QString ValorPorExtenso(double valor);
// The amount in words for cheques, in capitals, with one trailing blank.
QString ValorPorExtensoCheque(double valor);
