#pragma once

#include <QString>

// Turning a closed service order into an open sale of the counter, for its fiscal document.
// The sale, its lines, the NF-e number it takes and the order's mark are written in one
// transaction: a failure leaves none of them and gives the number back.
namespace OSTransferencia {

struct Resultado
{
    bool ok = false;
    int idCupom = 0;
    QString numero, serie;
    QString mensagem; // what the user is told
};

// Why the order cannot become a sale, or empty when it can: still open, or already
// transferred (to the sale named in the message).
QString MotivoRecusa(const QString &validado, int idCupomTransferido);

// One open sale with the order's header and lines; cfopItens is the workstation's CFOP of the
// sale lines, cpfCnpj the customer's document shown on the order screen.
Resultado TransferirParaVenda(int idOS, const QString &cfopItens, const QString &cpfCnpj);

} // namespace OSTransferencia
