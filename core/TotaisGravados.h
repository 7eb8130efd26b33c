#pragma once

#include <QString>
#include <QVariantList>

class SqlConnection;

// A closing takes its money from the totals its document has in the database. A store of the
// header that failed after an item was written (a value the column could not hold, a refusal of
// the engine, a change the database did not keep) leaves those totals behind the items: a
// closing from them would take the money of fewer goods, or none, for all of them. Every
// closing (the sale's, the nota's, the quote's and the service order's) checks before it asks
// for the payment and again inside its unit of work, after its own store, before it writes.
namespace TotaisGravados {

struct Documento
{
    QString nome;    // whose totals, in the message: "do Cupom", "da Nota"
    QString recusa;  // what the user does: "O Cupom não pode ser fechado: altere-o e salve-o de novo."
    QString total;   // the stored gross total: one row, one column
    QString itens;   // one row per stored item: its gross value (quantity times price, ...)
};

// What is wrong with the document's stored total against its stored items, in the system's
// words, or empty. A cent for each item is let pass: how each item's cents were rounded.
QString divergencia(SqlConnection &conexao, const Documento &d, const QVariantList &chave);
// The same, the total given (a document typed and not stored yet).
QString divergencia(SqlConnection &conexao, const Documento &d, const QVariantList &chave,
                    double total);

} // namespace TotaisGravados
