#pragma once

#include <QString>

// Money arithmetic of the financial screens and amounts written in Portuguese words.

// Price-table coefficient: the instalment per unit of financed amount for n instalments at a
// rate per period in percent. A rate of 0 or below gives 1/n (no interest); n below 1 gives 0.
double CoeficienteFinanciamento(int parcelas, double taxa);
// Interest of an amount over a number of days at a monthly rate in percent (30-day month);
// not rounded.
double CalculaJurosDiarios(int dias, double taxaMensal, double valor);
// Present value of the last m of n equal instalments (m = -1: all of them) at a rate per
// period given as a fraction, rounded to 2 decimals. The yes/no argument has no effect.
double ValorPresenteParcelas(int parcelas, int parcelasTomadas, bool sim, double valorParcela,
                             double taxa);
// The amount cut after that many decimals of its decimal text.
double TruncaValor(double valor, int decimais);
// Rounds with halves away from zero when the mode is "A"; any other mode cuts.
double ArredondaOuTrunca(double valor, int decimais, const QString &modo);
// The amount in words for receipts and documents ("CENTO E VINTE E UM REAIS").
QString ValorPorExtenso(double valor);
// The amount in words for cheques, in capitals, with one trailing blank.
QString ValorPorExtensoCheque(double valor);
