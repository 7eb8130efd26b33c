#pragma once

#include "TestDatabase.h"

#include <QDate>
#include <QString>
#include <functional>

class LookupCombo;
class QDialog;
class TfNFCupom;

// The report data modules (a closing's receipt and label read them) for the span of a scope.
struct ReportModulesScope
{
    ReportModulesScope();
    ~ReportModulesScope();
    ReportModulesScope(const ReportModulesScope &) = delete;
    ReportModulesScope &operator=(const ReportModulesScope &) = delete;
};

// A counter-sale test on a new database: company 1 in São Paulo with its general settings,
// a cash and an instalment payment condition, an active seller, a product of 50,00 with its
// stock row, the workstation's sale keys, the third data modules and a modal runner that
// hands each dialog to the test's handler (dialogs it does not handle are closed).
class SalesTest : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    struct Customer
    {
        int id = 10;
        QString nome = "MARIA SOUZA";
        QString uf = "SP";
        QString pfPj = "F";
        QString ie = "";
        QString ativo = "S";
        double limite = 0;
        int vendedor = 1;
        int empresa = 1;
        QString lembrete = "";
        QString vip = "N";
        int clienteTipo = 1;
    };
    void aCustomer(const Customer &c);
    // The customer a document of the test names, registered when it is not yet: the database
    // keeps every document's customer. 0 names none.
    void ensureCustomer(int id, int empresa = 1);
    // The database as an older version left it, before it kept each document's customer: a
    // sale, a receivable, a cheque or a credit may name a customer that is no longer there.
    void withoutCustomerKeys();
    void aReceivable(int id, int cliente, const QDate &vencimento, double valor, double pago = 0);
    void aCheque(int id, int cliente, const QDate &vencimento, double valor,
                 const QString &flags = {}); // e.g. "CH_REPASSADO = 'S'"
    void aReturnedCheque(int cheque, const QString &quitado);
    // A sale row of company 1 straight into the database.
    void aSale(int id, const QString &validado = "N", const QString &situacao = "E",
               double bruto = 100, double liquido = 100, const QDate &data = QDate::currentDate());
    void anItem(int sale, int line, double quantidade, double preco, double desconto = 0,
                double acrescimo = 0, const QString &cst = "0102");
    void setting(const QString &column, const QVariant &value);

    // The screen in the given mode, shown at the size of a workstation.
    std::unique_ptr<TfNFCupom> openScreen(const QString &modo = "C");
    // The window made the active one, as the window manager does for a dialog the user works
    // in. A dialog over an active screen counts as active already for Qt, so activating it does
    // nothing once a passing wait window has handed the activation back to the screen.
    static void activate(QWidget *window);
    // The entry of `key` chosen in the list as a cashier does: the list focused and the entry's
    // text typed, the list jumping to the entry that starts with it.
    static void choose(LookupCombo *list, const QVariant &key);

    // Handles the modal dialogs; answers its exec result (or -1 to let the default close it).
    std::function<int(QDialog *)> onDialog;
    QStringList dialogTexts; // texts of the message windows shown modally

    int m_product = 0;
};
