#pragma once

#include <QList>
#include <QString>

// The arithmetic of a seller's consignment, kept apart from screens and database so that the
// screens, the registry tab and the sale import share one rule.
namespace Consignado {

// One consignment item as the sums see it.
struct Item
{
    double quantidade = 0;
    double devolvida = 0;
    double acertado = 0;
    double preco = 0;
    double custo = 0;

    double saldo() const { return quantidade - devolvida - acertado; }
};

// Pieces and money of a list of items; money is left unrounded until it is shown.
struct Totais
{
    double pecas = 0;      // sum of quantities
    double total = 0;      // quantity x price
    double custo = 0;      // quantity x cost
    double pecasSaldo = 0; // sum of balances
    double saldo = 0;      // balance x price
    double saldoCusto = 0; // balance x cost
};

Totais totalizar(const QList<Item> &itens);

// A list of consignment numbers typed as "1,23,45": only integers separated by commas, blanks
// around them allowed. False for anything else (an empty entry, a trailing comma, a letter).
bool lerListaNumeros(const QString &texto, QList<int> &numeros);

} // namespace Consignado

namespace Consignado {

// A consigned line that can settle sold pieces, in the order it is used (oldest first).
struct LinhaAberta
{
    int consignado = 0;
    int linha = 0;
    double saldo = 0;
};

// Pieces of one consigned line settled by a sale line; `vendido` when nothing is left on it.
struct Abatimento
{
    int consignado = 0;
    int linha = 0;
    double quantidade = 0;
    bool vendido = false;

    bool operator==(const Abatimento &) const = default;
};

// Spreads `quantidade` sold pieces over the lines, each taking what it holds until the pieces
// are used up. Lines without a balance are skipped; pieces beyond the lines' balance are left
// unsettled (the caller refuses such a quantity first).
QList<Abatimento> abaterItemConsignado(const QList<LinhaAberta> &linhas, double quantidade);

} // namespace Consignado
