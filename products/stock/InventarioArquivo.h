#pragma once

#include <QString>

class ClientDataSet;

// The fiscal inventory file: one fixed-width line of 326 characters per item of the
// inventory item view (cdsConsInventarioItens), ended by CR LF, no header or trailer.
namespace InventarioArquivo {

// The line of the view's current row, without its line end.
QString Linha(const ClientDataSet &item);
// Writes every row of the view, in its order, to the file (created or overwritten); false
// with the reason in *erro when the file cannot be written.
bool Gravar(const QString &arquivo, ClientDataSet &itens, QString *erro);

} // namespace InventarioArquivo
