#pragma once

#include <QList>
#include <QString>

#include <functional>

// What leaves a purchase order for other rows: its replica for another supplier, the entry
// nota made of the whole order or of what was delivered since the last export, and the
// settling of every line at once. Each runs in one transaction, so a failure leaves nothing
// half written. Progress texts go to the optional callback.
namespace PedidoCompraServico {

using Progresso = std::function<void(const QString &)>;

// A new open order of the current company for another supplier, with the source's header
// values, requester and lines (quantities rounded to whole units, a half to the even
// neighbour, numbered 1, 2, 3 ...). Not authorised ("N", authorising user 0); related items
// and billing forecast are not copied. Returns the new order's number, 0 when the source is
// missing.
int ReplicarPedido(int idOrigem, int idFornecedor, const Progresso &progresso = {});

struct ResultadoExportacao
{
    QString recusa; // the user's message when refused; empty when exported
    int idNota = 0;
};

// Why an order cannot become an entry nota: not closed, or already settled; empty when it can.
QString RecusaExportacao(int idPedido);

// The whole closed order as a new entry nota (items in base units), every line delivered
// and the order settled and linked to the nota. After a partial export only the rest of each
// line goes, with its share of the values.
ResultadoExportacao ExportarPedidoTotal(int idPedido, const Progresso &progresso = {});

// A line's delivered quantity as the settlement dialog holds it now.
struct EntregaLinha
{
    int idLinha = 0;
    double entregueAgora = 0;
};
// What each line delivered beyond what earlier notas of the order already took (the line's
// exported quantity, read and moved under the line's lock, so a second workstation's export
// of the same delivery sends nothing twice), with the same share of its values (rates kept),
// as a new entry nota whose totals are those items' sums. Freight, insurance and other
// expenses of the order go with the part of the order's products value that the nota takes;
// the last nota takes what is left of them. A delivered quantity below what was exported
// already is refused, naming the item, and nothing is written. The delivered quantities and
// what is left to receive are saved; the order is linked to the nota and is settled once
// nothing is left to receive.
ResultadoExportacao ExportarPedidoParcial(int idPedido, const QList<EntregaLinha> &entregas,
                                          const Progresso &progresso = {});

// Every line delivered in whole units of its quantity and the order settled.
void SaldarTodosItens(int idPedido, const Progresso &progresso = {});

} // namespace PedidoCompraServico
