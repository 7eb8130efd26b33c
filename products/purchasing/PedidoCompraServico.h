#pragma once

#include <QDate>
#include <QString>

// The writes of a purchase order that touch more than one row: closing with its billing
// forecast, reopening, deleting an open order, writing a line with the related items it pulls
// along and keeping the order's totals. Each runs in one transaction; a refusal comes back as
// the user's message ("Atenção...\r..."), an empty text means done.
namespace PedidoCompraServico {

// Closes an open order (STATUS_PEDIDO "S") and writes its billing forecast in n instalments
// of its net total, due on the billing date's day of successive months.
QString FecharPedido(int idPedido, int parcelas, int idUsuario);

// Reopens a closed order: "N", its forecast deleted, one audit row "R" with every field.
QString ReabrirPedido(int idPedido, int idUsuario);

// Deletes an open order with its lines, forecast and related items.
QString ExcluirPedido(int idPedido);

// A line as the item panel gives it: quantity q in the unit (multiplier m) at price p per base
// unit with discount d or surcharge a per base unit.
struct ItemPedido
{
    int idProduto = 0;
    QString cfop;
    double quantidade = 0;
    double multiplicador = 1;
    double valorUnitario = 0;
    double desconto = 0;
    double acrescimo = 0;
    double taxaIcms = 0;
    double taxaIpi = 0;
    double taxaIcmsSt = 0;
    QString cst;
    QString ncm;
    int idUnidadeMedida = 0;
};

// Writes a new line (idLinha 0: the next number of the order) or alters one; the related
// items of the product move by k x (new - old quantity). Returns the line's number, or throws
// the database's error. The order's totals are written afterwards.
int GravarItemPedido(int idPedido, int idLinha, const ItemPedido &item);

// Deletes a line, lowering the related items it had raised.
void ExcluirItemPedido(int idPedido, int idLinha, int idUsuario);

// Recomputes an open order's totals from its lines and writes them (rates, item discounts and
// surcharges, IPI, gross and net). A closed order keeps the totals it was closed with.
void GravarTotaisPedido(int idPedido);

} // namespace PedidoCompraServico
