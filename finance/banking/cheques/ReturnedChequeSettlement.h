#pragma once

#include "finance/accounts/receivables/ReceivableSettlement.h"

#include <QDate>
#include <QString>

// Recording and reversing a payment of a returned customer cheque: the cash movement (or the
// zero movement of a bank payment with its statement row), the payment row, the audit row,
// the return's recomputed totals and its settled flag are written together in one
// transaction, so a refusal or a failure at any step leaves none of them.
namespace ReturnedChequeSettlement {

using Destino = ReceivableSettlement::Destino;
using LancarExtrato = ReceivableSettlement::LancarExtrato;

struct Pagamento
{
    QDate data;
    int idTipoPagamento = 0;
    double valor = 0;
    double juros = 0, multa = 0, desconto = 0;
    // As typed (four places); stored with two.
    double taxaJuros = 0, taxaMulta = 0, taxaDesconto = 0;
};

// The cash movement's document: "CH.ID. Nº " + cheque + " Cód.Cli.Nº " + customer.
QString documento(int idCheque, int idCliente);

// The balance still owed on a returned cheque (face value plus fines and interest less
// discounts and payments), two places; 0 when the cheque has no return row.
double saldo(int idCheque);

// Records the payment of the cheque's return. Returns the payment row's key, or 0 when
// nothing was written (a service refused and told the user, or the database failed: told
// here). A payment that leaves nothing owed marks the return settled today.
int baixar(int idCheque, int idCliente, const Pagamento &pagamento, Destino destino,
           int idPlanoConta, const LancarExtrato &lancarExtrato = {});

// Reverses one payment: only by the user who took it, after the master password. A payment
// made without the cash book (placeholder movement 0) is removed alone; one paid into a bank
// takes its statement credit with it, and that account's saved balances are worked out again
// from its day on. A balance left reopens the return. True when it was reversed.
bool estornar(int idPagamento);

} // namespace ReturnedChequeSettlement
