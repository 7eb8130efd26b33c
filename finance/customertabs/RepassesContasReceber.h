#pragma once

// What the customer's receivables tab derives from the selected instalment, the customer and
// the instalment's plot for each land-lot contract dialog. Pure: the tab reads the rows and
// hands them in.

#include "core/RepassesLote.h"

#include <QList>
#include <QString>

namespace RepassesContasReceber {

// The instalment as the receivables list holds it.
struct Parcela
{
    int id = 0;
    int idEmpresa = 0;
    int idCliente = 0;
    int idTipoDocumento = 0;
    int numNota = 0;
    int parcela = 0;
    int parcelaDe = 0;
    double valor = 0;
    double saldo = 0; // xSaldo
    double percReajusteIGPM = 0;
    QString numDocumento;
    QString mesAnoReajuste; // "mm/yyyy"
};

struct Cliente
{
    int id = 0;
    QString nome;
};

// The instalment's plot among the customer's plots.
struct Lote
{
    int id = 0;
    QString quadra;
    QString loteNum;
    double taxaFinanciamento = 0;
    double valorLote = 0;
};

// The instalments still to pay from this one: 24 of 120 leaves 97.
int parcelasRestantes(const Parcela &p);
// "Parcela: 24/120"
QString parcelaDe(const Parcela &p);
// "12-MARIA SOUZA"
QString clienteTexto(const Cliente &c);
// The month before "mm/yyyy", written the same way ("03/2019" gives "02/2019"); empty when the
// instalment was never readjusted (or the month does not read).
QString mesAnterior(const QString &mesAno);
// The first open instalment of a contract among the listed ones, in the list's order; null
// when the contract has none open. The answer points into the list, so the list must outlive
// it: a temporary list does not compile.
const Parcela *primeiraAberta(const QList<Parcela> &listadas, int numNota);
const Parcela *primeiraAberta(QList<Parcela> &&listadas, int numNota) = delete;

RepassesLote::ValorPresente valorPresente(const Parcela &p, const Cliente &c,
                                          const RepassesLote::Vinculo &v, const Lote &lote);
RepassesLote::Reajuste reajuste(const Parcela &p, const Cliente &c,
                                const RepassesLote::Vinculo &v, const Lote &lote);
// From the first open instalment of the selected one's contract; the balance sums the open
// instalments of that contract.
RepassesLote::Renegociacao renegociacao(const QList<Parcela> &listadas, int numNota,
                                        const Cliente &c, const RepassesLote::Vinculo &v,
                                        const Lote &lote);
RepassesLote::Refinanciamento refinanciamento(const Parcela &primeira, const Cliente &c,
                                              const RepassesLote::Vinculo &v, const Lote &lote,
                                              double taxaFinanciamento, int idUsuario);

} // namespace RepassesContasReceber
