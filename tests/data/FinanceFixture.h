#pragma once

#include "MainModuleFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>

// A test of the second module's cash, bank, receivable and payable services on a new database:
// company 1 with its general settings (cash opened automatically, audit on, supervisor
// password "654321"), seller 1 and customer 1, payment type 1 and account 1 of the chart.
// Message windows and the supervisor dialog are answered here and recorded.
class FinanceTest : public MainModuleTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Changes a general setting of company 1 (its settings row read again).
    void setting(const char *column, const QVariant &value);

    struct Receivable
    {
        int id = 0;
        int empresa = 1;
        int cliente = 1;
        int vendedor = 1;
        const char *tipo = "C";
        int numNota = 1;
        int parcela = 1;
        int parcelaDe = 1;
        QDate emissao = QDate(2024, 3, 1);
        QDate vencimento = QDate(2024, 3, 10);
        double valor = 100;
        double pago = 0, multa = 0, juros = 0, desconto = 0, outros = 0;
        QString numDocumento = {};
        QString nossoNumero = {};
    };
    void aReceivable(const Receivable &r);
    void aReceivablePayment(int id, int receivable, int parcelaPg, const QDate &data, double valor,
                            double juros = 0, int tipoPagamento = 1);

    struct Payable
    {
        int id = 0;
        int empresa = 1;
        int fornecedor = 1;
        const char *numNota = "000123";
        const char *serie = "1";
        QDate emissao = QDate(2024, 3, 1);
        QDate vencimento = QDate(2024, 3, 10);
        double valor = 100;
    };
    void aPayable(const Payable &p);
    void aPayablePayment(int id, int payable, int parcelaPg, const QDate &data, double valor,
                         int tipoPagamento = 1);

    void aPaymentType(int id, const QString &descricao, const char *somarCaixa = "S");
    void anAccount(int id, const QString &conta, const QString &descricao);
    // A bank account of company 1 at bank 0, pointing to an entry of the chart.
    void aBankAccount(int id, int planoConta = 1);
    void aStatementLine(int id, int conta, const QDate &dia, double credito, double debito,
                        bool conciliado = true, int planoConta = 1);

    // Values of one column over the rows of a dataset, in its order.
    static QList<int> ints(ClientDataSet *ds, const char *field);
    static QStringList texts(ClientDataSet *ds, const char *field);

    // The message windows shown modally: their text and panel colour.
    QStringList windowTexts;
    QList<QColor> windowColours;
    // Typed into the supervisor dialog; empty cancels it.
    QString supervisorPassword;

private:
    ModalRunner::Runner m_previousRunner;
    int m_previousResultPause = 0;
};
