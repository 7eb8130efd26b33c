#pragma once

#include <QString>

// Turning a closed quote into open sales of the counter: the transfer into one sale and the
// replication into a scaled sale and its complement. Each writes the sales, their lines, the
// NF-e numbers they take and the quote's mark in one transaction, so a failure leaves none of
// them and gives the numbers back.
namespace OrcamentoTransferencia {

struct Resultado
{
    bool ok = false;
    int idCupom = 0;        // the sale (the scaled sale of a replication)
    int idComplemento = 0;  // the complement of a replication
    QString numero, serie;  // the sale's NF-e number and series
    QString numeroComplemento;
    QString mensagem;       // what the user is told
};

// Why the quote cannot become a sale, or empty when it can: not closed, or already
// transferred (to the sale named in the message).
QString MotivoRecusa(const QString &validado, int idCupomTransferido);

// One open sale with the quote's header and lines; cfopItens is the workstation's CFOP of the
// sale lines, cpfCnpj the customer's document shown on the quote screen.
Resultado TransferirParaVenda(int idOrcamento, const QString &cfopItens, const QString &cpfCnpj);

// The scaled sale (percentual of every quantity, rounded up) and the complement that holds the
// rest of the quote, in series "900". The percentage must be above 0 and at most 100.
Resultado Replicar(int idOrcamento, double percentual);

} // namespace OrcamentoTransferencia
