#pragma once

#include <QList>
#include <QString>

// The money rules of a quote, free of screens and tables: a line's rates, the quote's totals,
// the whole-quote discount or surcharge and the split of a quote into two sales.
namespace OrcamentoCalculos {

struct Linha
{
    int id = 0;
    int produto = 0;
    double quantidade = 0;
    double preco = 0;
    double precoCusto = 0;
    double taxaDesconto = 0;  // percent of the unit price
    double taxaAcrescimo = 0; // percent of the unit price
    double icms = 0, iss = 0, ipi = 0, pis = 0, cofins = 0;
    QString cst{}; // the product's, which a sale line carries into its taxes
};

struct Totais
{
    double pecas = 0;
    double custo = 0;
    double bruto = 0;
    double liquido = 0;
    double margem = 0; // percent; 0 when the lines have no cost
};

// The amount cut (not rounded) after its second decimal.
double Trunca2(double valor);

// A line's rate from its per-unit amount: (amount x qty) / (price x qty) x 100, two decimals.
double TaxaDaLinha(double valorUnitario, double quantidade, double preco);

// Gross = sum of quantity x unit price after the line's rate (surcharge wins over discount);
// net = gross - discount + surcharge of the header.
Totais Totalizar(const QList<Linha> &linhas, double desconto, double acrescimo);

// The whole-quote discount or surcharge of the "Desconto ou Acréscimo" dialog.
struct DescontoAcrescimo
{
    double vDesconto = 0, porcDesconto = 0, vAcrescimo = 0, porcAcrescimo = 0;
};
// Operation index of the dialog (0 money discount, 1 percent discount, 2 money surcharge,
// 3 percent surcharge, 4 nothing, 5 cancel both) applied to the typed value over the gross.
// A refused value leaves the previous values and puts the message in *recusa.
DescontoAcrescimo AplicarOperacao(int operacao, double valor, double bruto,
                                  const DescontoAcrescimo &anterior, QString *recusa);

// The quantity the scaled sale takes of a quote line: the fraction rounded up; a line of one
// unit or less goes whole.
double QuantidadeReplicada(double quantidade, double fracao);

} // namespace OrcamentoCalculos
