// Lists read in packets while another workstation changes their rows, as a shop runs them: the
// database on a Firebird server on 127.0.0.1, the other workstation a login of its own that
// commits its change while this one's list is still being read. Every row is listed once, as
// it stood when the list was asked for; a row that belongs to the list before and after the
// change is never lost; the next search shows the change. A list left waiting does not hold
// back the engine's clean-up of old row versions for the other workstations.
#include "ReceivablesFixture.h"
#include "support/EstacaoServida.h"
#include "support/FirebirdServer.h"
#include "support/NumberedCustomers.h"
#include "support/UserInput.h"

#include "core/PartyLookups.h"
#include "customers/registry/CadClienteDizimista.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

using estacao_teste::senhaDoServidor;

class ListsOnAServer : public ReceivablesTest
{
protected:
    static void SetUpTestSuite() { s_servidor = new FirebirdServer(senhaDoServidor()); }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }
    std::unique_ptr<QTemporaryDir> databaseFolder() override
    {
        return std::make_unique<QTemporaryDir>(s_servidor->dataFolder()
                                               + QStringLiteral("/db-XXXXXX"));
    }
    QString databaseText(const QString &path) override { return s_servidor->database(path); }
    QString databasePassword() override { return senhaDoServidor(); }

    void SetUp() override
    {
        ReceivablesTest::SetUp();
        outra = std::make_unique<SqlConnection>(QStringLiteral("OUTRA_ESTACAO"));
        outra->setParams(db().params());
    }
    void TearDown() override
    {
        outra.reset();
        ReceivablesTest::TearDown();
    }

    // The other workstation's change, committed at once.
    void naOutraEstacao(const QString &sql, const QVariantList &params = {})
    {
        outra->execute(sql, params);
    }

    // Snapshots open on the server that would hold back its clean-up: the oldest snapshot the
    // engine keeps old row versions for, against the newest transaction.
    qint64 retidas()
    {
        return scalar("select MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT from MON$DATABASE")
            .toLongLong();
    }

    static inline FirebirdServer *s_servidor = nullptr;
    std::unique_ptr<SqlConnection> outra;
};

} // namespace

// The customer registry's list by name: while its first packet is shown, the other workstation
// renames a customer still to come so that it sorts among the rows shown, and one already shown
// so that it sorts among the rows to come. Walked to its end, the list holds each customer
// once, under the name it had; the next search shows the new names.
TEST_F(ListsOnAServer, ACustomerRenamedWhileTheListPagesIsListedOnceAndNeverLost)
{
    insertNumberedCustomers(db(), 250);
    TfCadClienteDizimista form;
    openScreen(form, "ac_cliente");
    UserInput::choose(form.cbxCampos, "Nome do Cliente");
    UserInput::choose(form.cboxTipoConsulta, "que inicie com a(s) palavra(s)");
    UserInput::type(form.edtPesquisa, "fregues");
    UserInput::clickOn(form.bbLocalizar);
    ClientDataSet *lista = partyLookups().cdsConsCliente;
    ASSERT_EQ(form.Grid->model()->rowCount(), 100);
    naOutraEstacao("update CLIENTE set NOME = 'FREGUES 000 RENOMEADO' where ID = 1200");
    naOutraEstacao("update CLIENTE set NOME = 'FREGUES 999 RENOMEADO' where ID = 1050");
    QStringList ids;
    for (lista->first(); !lista->eof(); lista->next())
        ids << lista->fieldByName("ID")->asString();
    EXPECT_EQ(ids.size(), 250);
    EXPECT_EQ(ids.removeDuplicates(), 0);
    EXPECT_TRUE(ids.contains("1200"));
    ASSERT_TRUE(lista->locate("ID", 1200));
    EXPECT_EQ(lista->fieldByName("NOME")->asString(), "FREGUES 200");
    EXPECT_EQ(lista->recNo(), 200);

    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(lista->fieldByName("NOME")->asString(), "FREGUES 000 RENOMEADO");
    lista->last();
    EXPECT_EQ(lista->fieldByName("NOME")->asString(), "FREGUES 999 RENOMEADO");
}

// The receivables of a period, read in runs of days: while the first run is shown, the other
// workstation moves an instalment of that run to the period's last week, and one of the last
// week to the first days. Each is listed once, where it was due; the next search shows where
// it is due now.
TEST_F(ListsOnAServer, AnInstalmentMovedWhileThePeriodIsReadInRunsIsListedOnce)
{
    for (int i = 1; i <= 120; ++i)
        aReceivable(i, i, kHoje.addDays(-30 + i % 61));
    TfLancamentosAReceber form;
    openScreen(form, "ac_mov_lancamentosareceber");
    typeDate(form.dtpInicio, kHoje.addDays(-30));
    typeDate(form.dtpFinal, kHoje.addDays(30));
    UserInput::clickOn(form.bbLocalizar);
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    ASSERT_TRUE(ds->canFetchMore());
    ASSERT_TRUE(ds->locate("ID", 62)); // due on the second day, in the first run
    // Before the next runs are read: 62 to the last days, 59 (due on the last day but one) to
    // the first day.
    ASSERT_TRUE(ds->canFetchMore());
    naOutraEstacao("update LANCAMENTO_A_RECEBER set DT_VENCIMENTO = :pa0 where ID = 62",
                   {kHoje.addDays(29)});
    naOutraEstacao("update LANCAMENTO_A_RECEBER set DT_VENCIMENTO = :pa0 where ID = 59",
                   {kHoje.addDays(-30)});
    for (int round = 0; round < 1000 && ds->canFetchMore(); ++round)
        QApplication::processEvents();
    QStringList ids;
    for (int r = 0; r < ds->fetchedRecordCount(); ++r)
        ids << ds->valueAt(r, ds->fieldByName("ID")).toString();
    EXPECT_EQ(ids.size(), 120);
    EXPECT_EQ(ids.removeDuplicates(), 0);
    ASSERT_TRUE(ds->locate("ID", 62));
    EXPECT_EQ(ds->fieldByName("DT_VENCIMENTO")->asDate(), kHoje.addDays(-29));
    ASSERT_TRUE(ds->locate("ID", 59));
    EXPECT_EQ(ds->fieldByName("DT_VENCIMENTO")->asDate(), kHoje.addDays(29));
    EXPECT_EQ(form.LQtdLancamentos->text(), "120");

    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(ds->locate("ID", 62));
    EXPECT_EQ(ds->fieldByName("DT_VENCIMENTO")->asDate(), kHoje.addDays(29));
    ASSERT_TRUE(ds->locate("ID", 59));
    EXPECT_EQ(ds->fieldByName("DT_VENCIMENTO")->asDate(), kHoje.addDays(-30));
}

// A list left on the screen with rows still to come holds its snapshot only until its pause
// ends: the other workstations' changes then stop being kept for it, and the list goes on
// from where it stood when the user scrolls on, showing what changed meanwhile.
TEST_F(ListsOnAServer, AListLeftWaitingStopsHoldingBackTheOtherWorkstationsClean_up)
{
    insertNumberedCustomers(db(), 250);
    const int pausa = ClientDataSet::listPauseMs();
    ClientDataSet::setListPauseMs(300);
    TfCadClienteDizimista form;
    openScreen(form, "ac_cliente");
    UserInput::choose(form.cbxCampos, "Nome do Cliente");
    UserInput::choose(form.cboxTipoConsulta, "que inicie com a(s) palavra(s)");
    UserInput::type(form.edtPesquisa, "fregues");
    UserInput::clickOn(form.bbLocalizar);
    ClientDataSet *lista = partyLookups().cdsConsCliente;
    ASSERT_TRUE(lista->canFetchMore());
    // The other workstation changes rows over and over: while the list holds its snapshot,
    // the engine keeps their old versions for it.
    const auto trabalha = [&] {
        for (int i = 0; i < 20; ++i)
            naOutraEstacao("update CLIENTE set RAZAO = RAZAO where ID = 1001");
    };
    trabalha();
    EXPECT_GE(retidas(), 20);
    for (int round = 0; round < 2000 && retidas() >= 20; ++round) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        trabalha();
    }
    ClientDataSet::setListPauseMs(pausa);
    EXPECT_LT(retidas(), 20);
    EXPECT_TRUE(lista->canFetchMore());
    naOutraEstacao("update CLIENTE set NOME = 'FREGUES 050 NOVO' where ID = 1050");
    UserInput::clickLink(form.LProximoPacote);
    EXPECT_EQ(form.Grid->model()->rowCount(), 200);
    ASSERT_TRUE(lista->locate("ID", 1050));
    EXPECT_EQ(lista->fieldByName("NOME")->asString(), "FREGUES 050 NOVO");
}
