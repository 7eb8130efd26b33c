#pragma once

#include "finance/accounts/Settlement.h"

#include <QDate>
#include <QList>
#include <QString>

// The credits a bank return wrote on an account's statement for lines of no boleto it could
// tell ("NÃO IDENTIFICADO"): money already in the bank, waiting for the clerk to say whose. A
// title settled by hand with one takes the credit over: no new money comes in (no cash, no
// second credit), the credit is named after the customer and the return line's record names
// the payment. Reversing that payment gives the credit back as the return left it.
namespace UnidentifiedCredits {

// One unidentified credit, as the clerk is asked about it.
struct Credito
{
    int idBancoConta = 0;
    QString identidade; // the return line's record, with the account
    int idExtrato = 0;
    QDate data;
    double valor = 0;
    QString descricao;   // as the statement has it
    QString conta;       // the bank, agency and account
    QString nossoNumero; // as the bank's line gave it
    int numeroArquivo = 0;
    int linha = 0;
};

// The unidentified credits of the company's accounts that no payment took over, of `valor`
// exactly, oldest first.
QList<Credito> emAberto(int idEmpresa, double valor);

// The question put to the clerk who settles a title of that value by hand.
QString pergunta(const Credito &credito);

// Inside the settlement's transaction: the credit held and taken over by the payment being
// written, its statement row named `descricao`; the account and the row, for the payment to
// name. Refused (RecusaDaPostagem) when another workstation took it over or removed it since
// it was offered.
Settlement::Extrato tomar(const Credito &credito, const QString &descricao);

// After the payment row is written, inside the same transaction: the return line whose
// unidentified credit the payment names (a payment into the bank names its statement row)
// names the payment. Nothing for any other statement row.
void vincular(int idPagamento, int idExtrato);

// Whether a payment's statement row is an unidentified credit that a payment took over (it
// stays on the statement when that payment is reversed).
bool tomado(int idExtrato);

// Inside a reversal's transaction: the credit taken over is unidentified again, under the name
// the return gave it, and stays on the statement.
void devolver(int idExtrato);

} // namespace UnidentifiedCredits
