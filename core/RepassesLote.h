#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the customer registry hands to the land-lot contract dialogs: the present value, the
// yearly readjustment, the renegotiation, the refinancing, their history, the statement of
// settled plots and the transfer of a plot to another customer. The land-lot modules register
// the dialogs they have; a hand-off whose dialog is not registered is not offered.
namespace RepassesLote {

// "Calcular o Valor Presente Liquido" from an instalment of a plot contract.
struct ValorPresente
{
    int parcelaApartir = 0;
    int parcelasRestante = 0;
    double valorParcela = 0;
    double taxaJuros = 0;
    QString nomeCliente;
    QString cliente;   // "ID-NAME"
    QString parcelaDe; // "Parcela: 24/120"
    int idEmpreendimento = 0;
    QString quadra, numeroLote;
    int numNota = 0;
    int idCliente = 0;
    int idEmpresa = 0;
};

// "Reajuste IGP-M" of the twelve instalments after the one chosen.
struct Reajuste
{
    double taxaJuros = 1;
    int parcelaInicio = 0, parcelaFim = 0;
    QString cliente;
    int idCliente = 0;
    int idEmpreendimento = 0;
    QString quadra, numeroLote;
    QString numDocumento;
    int numNota = 0;
    double valorAnterior = 0;
};

// "Renegociação" of a contract's open instalments from its first open one.
struct Renegociacao
{
    int numNota = 0;
    int parcelaApartir = 0, parcelaAte = 0, qtdParcelas = 0;
    double valorParcela = 0;
    double saldoRestante = 0;
    double taxaJuros = 0;
    QString cliente, parcelaDe;
    int idEmpreendimento = 0;
    QString quadra, numeroLote;
};

// "Refinanciamento" of a contract's open instalments.
struct Refinanciamento
{
    double taxaJuros = 0;
    int parcelaApartir = 0;
    int parcelaDeGeral = 0;
    int parcelasRestante = 0;
    double valorParcela = 0;
    int idUsuario = 0;
    int idTipoDocumento = 0;
    QString nomeCliente, cliente, parcelaDe;
    int idEmpreendimento = 0;
    QString quadra, numeroLote;
    double valorFinanciado = 0;
    int numNota = 0;
    int idCliente = 0;
    int idEmpresa = 0;
    double taxaUltIGPM = 0;
    QString anoMesIGPMAplicado; // "mm/yyyy" or empty
};

// "Transferir Lote entre Clientes" of a plot with something still to receive.
struct Transferencia
{
    QString cliente;
    int idEmpreendimento = 0;
    QString quadra, numeroLote;
    int idLote = 0;
    int idCliente = 0;
    double saldo = 0;
};

// The plot a lot receivable belongs to, by its link row.
struct Vinculo
{
    int idEmpreendimento = 0;
    int idLote = 0;
};

struct Dialogos
{
    // Lookups of the land-lot module.
    std::function<bool(int idReceber, int idEmpresa, Vinculo &vinculo)> vinculo;
    std::function<double(int idLote, int idEmpresa, int idEmpreendimento)> taxaFinanciamento;

    // The dialogs, modal over the owner; true when the user confirmed.
    std::function<bool(const ValorPresente &, QWidget *owner)> valorPresente;
    std::function<bool(const Reajuste &, QWidget *owner)> reajuste;
    std::function<bool(const Renegociacao &, QWidget *owner)> renegociacao;
    std::function<bool(const Refinanciamento &, QWidget *owner)> refinanciamento;
    // The customer's past refinancings and renegotiations (already selected).
    std::function<void(QWidget *owner)> historicoRefinanciamento;
    // The statement of the customer's settled or amortized plots; false (after telling the
    // user) when the customer has none.
    std::function<bool(int idEmpresa, int idCliente, QWidget *owner)> demonstrativoQuitacao;
    std::function<bool(const Transferencia &, QWidget *owner)> transferencia;
};

// The dialogs registered so far (empty slots where a module is not part of the program).
Dialogos &dialogos();

} // namespace RepassesLote
