#pragma once

#include "finance/accounts/Settlement.h"

#include <QDate>
#include <QList>
#include <QString>

// The credits a bank return wrote on an account's statement for lines of no boleto it could
// tell ("NÃO IDENTIFICADO"): money already in the bank, waiting for the clerk to say whose. A
// settlement of a customer's debt may take such a credit in place of new money: its payments
// name the credit's statement row and record what they took of it (RETORNO_COBRANCA_USO), the
// credit may pay several titles or part of one, and what is left of it is the customer's
// credit (haver) or stays unidentified. A credit is open for what no payment took; reversing
// a payment gives back what it took (and the customer's credit it kept), and the statement row
// stays where the bank put it.
namespace UnidentifiedCredits {

// One unidentified credit, as the clerk is asked about it.
struct Credito
{
    int idBancoConta = 0;
    QString identidade; // the return line's record, with the account
    int idExtrato = 0;
    QDate data;
    double valor = 0;      // what the bank credited
    double disponivel = 0; // what no payment took of it
    QString descricao;     // as the return named it
    QString conta;         // the bank, agency and account
    QString nossoNumero;   // as the bank's line gave it
    int numeroArquivo = 0;
    int linha = 0;
};

// The unidentified credits of the company's accounts that are still open, those of `valor`
// first, then the oldest first.
QList<Credito> emAberto(int idEmpresa, double valor);

// The question put to the clerk who settles `total` of a customer's debt: whether that is the
// credit, and what the credit does to a settlement of that total.
// `restoEmDinheiro`: a settlement whose amount is fixed (a lot's settlement at present value,
// a refinancing) takes the rest in money as the clerk chose; any other pays only what the
// credit covers.
QString pergunta(const Credito &credito, double total, bool restoEmDinheiro = false);
// The question on what is left of the credit once the settlement took its part.
QString perguntaSobra(double sobra, const QString &cliente);

// Inside the settlement's transaction: the credit held (a second workstation taking it waits,
// then finds what this one left) and `valor` of it taken for the payment being written; the
// account and the statement row, for the payment to name. Refused (RecusaDaPostagem) when it
// no longer holds that much, taken or removed on another workstation since it was offered.
Settlement::Extrato tomar(const Credito &credito, double valor);

// After the payment row is written, inside the same transaction: what the payment took of the
// credit, and of it `haver` kept as the credit of `idCliente`, recorded against the payment
// (`colunaPagamento`: the use's column of its table). A credit no longer open is named after
// `cliente` on the statement.
void registrar(const Credito &credito, const QString &colunaPagamento, int idPagamento,
               double valor, double haver, int idCliente, const QString &cliente);

// Whether a statement row is a return's unidentified credit: a payment that took it leaves it
// on the statement when it is reversed.
bool tomado(int idExtrato);

// Inside a reversal's transaction, before the payment rows go: what those payments kept of a
// credit as the customer's credit is taken back (refused when the customer spent it), and each
// credit they took is named as the return named it.
void devolver(const QString &colunaPagamento, const QList<int> &idsPagamentos, int idEmpresa);

} // namespace UnidentifiedCredits
