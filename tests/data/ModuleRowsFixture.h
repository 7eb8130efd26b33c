#pragma once

#include "MainModuleFixture.h"

#include <QDate>
#include <QStringList>

// The main fixture with the business rows the removals and the second module's queries meet:
// payment types, receivables and payables, customers' cheques, payments of sales, service orders
// and quotes, and the audit rows they leave.
class ModuleRowsTest : public MainModuleTest
{
protected:
    // The company's settings ask for audit rows.
    void auditOn();
    // The changed-fields texts of the audit rows of one table caption and action, in order.
    QStringList auditTexts(const QString &caption, const QString &acao = QStringLiteral("D"));

    void aPaymentType(int id, const QString &descricao, const QString &somarCaixa = "S",
                      const QString &gerarCobranca = "N");
    // A receivable of customer 1 (tipo "C" sale, "O" service order, ...), due on vencimento.
    void aReceivable(int id, int empresa, int numNota, const QString &tipo, double valor,
                     const QDate &vencimento = QDate(2024, 4, 1), int parcela = 1);
    void aPayable(int id, int empresa, const QString &numNota, const QString &serie, int fornecedor,
                  double valor);
    // A customer's cheque of customer 1 and seller 1, from the sale or service order given.
    void aCustomerCheque(int id, int empresa, int numNota, int numOs, double valor, int banco = 1);
    void aBank(int id, int codigo, const QString &nome);
    void aSalePayment(int id, int sale, int tipo, double valor, int empresa = 1);
    void aServiceOrderPayment(int id, int os, int tipo, double valor);
    void aQuotePayment(int id, int quote, int tipo, double valor);
};
