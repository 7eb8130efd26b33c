/*
 * Sends mass text messages from the form to fake providers and follows each one into the
 * provider's call, the log table, the grid and the status bar. A selection fills cdsSMS, and
 * sending walks its ticked rows, with customers and suppliers logged in separate tables. The last
 * test covers the registry of provider accounts: how the password is kept, sealed and changed, the
 * balance and the logo. The account marked as default in the settings decides which provider the
 * form uses, so the fixture sets it before a form opens.
 */
#include "support/LookupInput.h"
#include "support/CrmModules.h"
#include "forms/ScreenInput.h"
#include "support/FakeSmsProviders.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"

#include "customers/CustomersData.h"
#include "customers/messaging/CadEmpresas_SMS.h"
#include "customers/messaging/FiltrosMassa.h"
#include "customers/messaging/SMSMassa.h"
#include "data/StoredSecrets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/GridExport.h"
#include "screens/ConsultaCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QFile>
#include <QSqlQuery>

namespace {

// Keeps the modules and the fake providers alive for the length of one test. A form must be
// created after SetUp(), which stores the account it will read.
class MassSms : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        crm = std::make_unique<CrmModules>();
        providers = std::make_unique<FakeSmsProviders>(m_dir.path());
        // Gives the accounts a user name and a password stored as plain text, without the prefix
        // that sealed ones carry. The registry test relies on this to see that an untouched
        // password stays as it was.
        db().execute("update EMPRESAS_SMS set USUARIO = 'loja01', SENHA = 'segredo9'");
        setting("EMPRESA_SMS_PADRAO", 1);
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order in SetUp(), with the base fixture last.
        providers.reset();
        crm.reset();
        SalesTest::TearDown();
    }
    // The numbers are stored with their mask, as the screens keep them. The flag "S" marks a
    // customer who refuses messages.
    void phones(int id, const QString &c1, const QString &c2, const QString &naoEnvia = "N")
    {
        db().execute("update CLIENTE set CELULAR1 = :pa0, CELULAR2 = :pa1, NAO_ENVIA_SMS = :pa2 "
                     "where ID = :pa3",
                     {c1, c2, naoEnvia, id});
    }
    // BATCH/NUMBER/ANSWER of each logged message, in order.
    QStringList log()
    {
        // Each entry also carries the customer's code and the scheduled flag, so "1/2/OK/20/N" is
        // batch 1, message 2, answered OK, customer 20, not scheduled. The flag is trimmed so that
        // padding does not upset the comparison.
        QStringList out;
        QSqlQuery q = db().query("select LOTE, SEUNUMERO, RETORNO, ID_CLIENTE, AGENDADO from "
                                 "SMS_CLIENTES order by SEUNUMERO");
        while (q.next())
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString().trimmed());
        return out;
    }
    std::unique_ptr<CrmModules> crm;
    std::unique_ptr<FakeSmsProviders> providers;
};

TEST_F(MassSms, SelectsValidPhonesOfWillingCustomersAndLogsEachSendInItsBatch)
{
    aCustomer({.id = 20, .nome = "ANA ALVES"});
    aCustomer({.id = 21, .nome = "BRUNO BRAGA"});
    aCustomer({.id = 22, .nome = "CARLA CRUZ"});
    phones(20, "(11)98765-4321", "(11)3333-4444");
    phones(21, "(11)91111-2222", "", "S"); // asked not to get messages
    // A number of zeros and an empty mask both count as no phone, so Carla adds no row.
    phones(22, "(000)0000-0000", "(   )    -");

    TfSMSMassa f;
    f.resize(1366, 700);
    f.show();
    EXPECT_EQ(f.PageControl->currentWidget(), f.tsDadosEmail);
    EXPECT_EQ(f.cbEmpresaPadrao->currentText(), "TWW");
    EXPECT_EQ(f.edtUsuario->text(), "loja01");
    EXPECT_NE(f.edtSenha->text(), "segredo9");
    UserInput::typeOver(f.mmMensagem, "Ofertas da semana!");
    // The text has 18 characters, counting its two spaces and the exclamation mark, and the label
    // pads the count to three digits.
    EXPECT_EQ(f.lblQtdCaracter->text(), "Quantidade de Caracter : 018");
    screenshotIfAsked(&f, "sms_massa_dados");
    UserInput::clickTab(f.PageControl, f.tsCliente);
    UserInput::clickOnItsTab(f.btnSelecionarClientes);
    EXPECT_TRUE(messages->contains("Seleção de e-mails executada com sucesso!!!"));
    // Both rows are Ana's: each valid phone gets a row of its own.
    ASSERT_EQ(f.cdsSMS->recordCount(), 2);
    EXPECT_EQ(f.StatusBar->currentMessage(), "Quantidade de Celulares selecionados : 2");
    screenshotIfAsked(&f, "sms_massa");

    UserInput::clickOnItsTab(f.btnEnviarCliente);
    ASSERT_EQ(providers->calls().size(), 2) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(providers->calls()[0].operation, "EnviaSMS");
    // The mask is taken off before the call, so the provider receives digits alone.
    EXPECT_EQ(providers->calls()[0].field("Celular"), "11987654321");
    EXPECT_EQ(providers->calls()[0].field("SeuNum"), "1");
    EXPECT_EQ(providers->calls()[0].field("Mensagem"), "Ofertas da semana!");
    EXPECT_EQ(providers->calls()[1].field("Celular"), "1133334444");
    EXPECT_EQ(providers->calls()[1].field("SeuNum"), "2");
    EXPECT_EQ(f.StatusBar->currentMessage(), "Celular ID = 002 enviado com sucesso... ");
    // Both messages of one click share a batch, while the message number goes up with each send.
    EXPECT_EQ(log(), QStringList({"1/1/OK/20/N", "1/2/OK/20/N"}));

    // A longer answer is logged cut to 10 characters and is not called a success.
    providers->result("EnviaSMS", "NOK: saldo insuficiente");
    UserInput::clickOnItsTab(f.btnEnviarCliente);
    // "NOK: saldo" is exactly the first 10 characters. The batch moves on to 2 and the numbers
    // continue at 3 and 4 instead of starting over.
    EXPECT_EQ(log().mid(2), QStringList({"2/3/NOK: saldo/20/N", "2/4/NOK: saldo/20/N"}));
    EXPECT_EQ(f.StatusBar->currentMessage(),
              "Celular ID = 002 não enviado: NOK: saldo insuficiente");
    f.cdsSMS->setRecNo(2);
    // The grid's column keeps 20 characters of the answer, twice what the log does, and the status
    // bar shows it whole.
    EXPECT_EQ(f.cdsSMS->fieldByName("Retorno")->asString(), "NOK: saldo insuficie");

    // An unticked row is skipped: no call, no log row.
    clickRow(f.GridClientes, 0);
    // Record 1 is the row just clicked, as records count from 1 and grid rows from 0.
    f.cdsSMS->setRecNo(1);
    EXPECT_EQ(f.cdsSMS->fieldByName("Marcar")->asString(), "N");
    UserInput::clickOnItsTab(f.btnEnviarCliente);
    // Two sends of two messages and one of a single message make five calls.
    EXPECT_EQ(providers->calls().size(), 5);
    EXPECT_EQ(log().mid(4), QStringList({"3/5/NOK: saldo/20/N"}));
    // The button has to be usable again once a send is over, even one that the provider refused.
    EXPECT_TRUE(f.btnEnviarCliente->isEnabled());
}

TEST_F(MassSms, ASchedulePassesItsMomentAndAnUnknownProviderStopsBeforeAnyCall)
{
    aCustomer({.id = 20, .nome = "ANA ALVES"});
    phones(20, "(11)98765-4321", "");
    TfSMSMassa f;
    f.show();
    UserInput::clickOnItsTab(f.btnSelecionarClientes);
    UserInput::clickOnItsTab(f.chkAgendar);
    ASSERT_TRUE(f.chkAgendar->isChecked());
    // Date and time are typed into two boxes and must reach the provider as one moment,
    // "2026-12-24T09:00:00".
    typeDate(f.dtpData, QDate(2026, 12, 24));
    UserInput::typeTime(f.dtpHora, QTime(9, 0, 0));
    UserInput::clickOnItsTab(f.btnEnviarCliente);
    ASSERT_EQ(providers->calls().size(), 1);
    // A scheduled message uses a different operation of the provider, not the immediate one with a
    // date added.
    EXPECT_EQ(providers->calls()[0].operation, "EnviaSMSAge");
    EXPECT_EQ(providers->calls()[0].field("Agendamento"), "2026-12-24T09:00:00");
    EXPECT_EQ(scalar("select DATAAGENDADA from SMS_CLIENTES").toDate(), QDate(2026, 12, 24));
    EXPECT_EQ(scalar("select AGENDADO from SMS_CLIENTES").toString(), "S");

    // Suppliers go to their own log, under their trade name, the export writing their grid.
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                 "CNPJ, CELULAR1, CELULAR2) values (7, 0, 'DISTRIBUIDORA SOL', 'SOL LTDA', 'J', 0, 0, "
                 "0, 1, 3550308, 'SP', '12.345.678/0001-95', '(21)97777-8888', '(000)00000-0000')");
    // Unticked and checked at once, because a schedule left on would apply to the supplier's
    // message as well.
    UserInput::clickOnItsTab(f.chkAgendar);
    ASSERT_FALSE(f.chkAgendar->isChecked());
    UserInput::clickTab(f.PageControl, f.tsFornecedor);
    UserInput::clickOnItsTab(f.btnSelecionarFornecedores);
    // The second phone of the supplier is zeros, so one row remains.
    ASSERT_EQ(f.cdsSMS->recordCount(), 1);
    EXPECT_EQ(f.cdsSMS->fieldByName("Nome")->asString(), "DISTRIBUIDORA SOL");
    UserInput::clickOnItsTab(f.btnEnviarFornecedor);
    EXPECT_EQ(providers->calls().last().field("Celular"), "21977778888");
    // The supplier log has its own count: batch and number start at 1 again although a customer
    // message was sent before.
    EXPECT_EQ(scalar("select LOTE || '/' || SEUNUMERO || '/' || ID_FORNECEDOR from SMS_FORNECEDORES")
                  .toString(), "1/1/7");
    const QString csv = m_dir.filePath("celulares");
    // Stands in for the file dialog and returns a name without an extension. The export adds
    // ".csv" itself, as the file opened below shows.
    GridExport::setFileNameChooser([&](const GridExport::ExportFormat &) { return csv; });
    UserInput::chooseInButtonMenu(f.btnExportacao, f.findChild<QAction *>("menuParaCSV"));
    // The chooser holds a reference to the local csv, so it must be removed before this test ends
    // or a later export would call it with a dead variable.
    GridExport::setFileNameChooser({});
    EXPECT_TRUE(messages->contains("Arquivo exportado com sucesso."));
    QFile exportado(csv + ".csv");
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exportado.readAll().contains("DISTRIBUIDORA SOL"));

    UserInput::clickTab(f.PageControl, f.tsCliente);
    // The provider is picked by the account's name, so renaming the default account leaves the
    // form with one it has no functions for.
    db().execute("update EMPRESAS_SMS set NOME = 'ZAP' where ID = 1");
    f.FormShow(); // what opening the screen anew reads (it reads on its first showing only)
    UserInput::clickOnItsTab(f.btnSelecionarClientes);
    messages->clear();
    UserInput::clickOnItsTab(f.btnEnviarCliente);
    EXPECT_TRUE(messages->contains("As funções para a empresa ZAP não estão disponíveis"));
    // Still the scheduled message and the supplier's. The unknown name stops the send before a
    // call is made or a row is logged.
    EXPECT_EQ(providers->calls().size(), 2);
    EXPECT_EQ(count("SMS_CLIENTES"), 1);
}

TEST_F(MassSms, TheCustomerLookupAddsItsFirstPhoneAtOnceAndParaTodosResetsTheFilter)
{
    aCustomer({.id = 20, .nome = "ANA ALVES"});
    phones(20, "(000)0000-0000", "(11)3333-4444"); // taken as stored, not checked
    // Set before the click because the lookup opens and is answered while that click is still
    // being handled.
    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
            return UserInput::searchAndPick(c, "ana");
        }
        return -1;
    };
    TfSMSMassa f;
    f.show();
    UserInput::clickOnItsTab(f.filtrosCliente->btnLocalizaCliente);
    EXPECT_EQ(f.filtrosCliente->edtCodCliente->text(), "20");
    EXPECT_EQ(f.filtrosCliente->lblNomeCliente->text(), "ANA ALVES");
    // Picking the customer adds the row by itself, as the selection button was not pressed.
    ASSERT_EQ(f.cdsSMS->recordCount(), 1);
    // The first phone is taken even though it is zeros and the second is valid. The selection
    // button would have dropped it.
    EXPECT_EQ(f.cdsSMS->fieldByName("celular")->asString(), "(000)0000-0000");
    // Clears the picked customer from the filter: the code goes back to "*" and the name to a
    // blank line.
    UserInput::clickOnItsTab(f.filtrosCliente->lblTodosCliente);
    EXPECT_EQ(f.filtrosCliente->edtCodCliente->text(), "*");
    EXPECT_EQ(f.filtrosCliente->lblNomeCliente->text(), "____________________________");
}

TEST_F(MassSms, TheAccountRegistryKeepsThePasswordToItselfAndChangesItOnlyWhenAccepted)
{
    TfCadEmpresas_SMS f;
    f.setNameMenuAction("ac_empresas_sms");
    f.resize(kPageArea);
    f.show();
    // The form edits this shared dataset, so the test can move to an account or set a field
    // directly and the screen works on the same record.
    ClientDataSet *ds = customersData().cdsEmpresas_SMS;
    // The account's own buttons are on its record page: a save goes back to the list, and F4
    // shows the record again.
    const auto naFicha = [&f] {
        if (f.Paginas->currentWidget() != f.pagCadastro)
            pressOnScreen(&f, Qt::Key_F4);
    };
    // Accounts can be changed here but not added, deleted or printed. Adding stays off after F2 as
    // well.
    EXPECT_FALSE(f.ac_incluir->isEnabled());
    EXPECT_FALSE(f.ac_excluir->isEnabled());
    EXPECT_FALSE(f.ac_imprimir->isEnabled());
    ASSERT_TRUE(ds->locate("ID", 1));
    pressOnScreen(&f, Qt::Key_F2);
    EXPECT_TRUE(f.edtSenha->text().isEmpty()) << "the stored password is never shown back";
    EXPECT_FALSE(f.ac_incluir->isEnabled());
    screenshotIfAsked(&f, "empresas_sms");

    // Five characters are refused before anything else, even with no user name.
    ds->fieldByName("USUARIO")->setAsString("");
    // The user name is empty at this point too, so the message that appears shows which check runs
    // first.
    UserInput::type(f.edtSenha, "12345");
    pressOnScreen(&f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nA Senha deve ter no minomo 6 digitos e máximo 12 digitos."));
    UserInput::type(f.edtSenha, "");
    messages->clear();
    // With the box empty the length check does not apply, and the save gets as far as the missing
    // user name.
    pressOnScreen(&f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nO Nome do Usuário não pode ser em branco."));
    ds->fieldByName("USUARIO")->setAsString("loja02");
    pressOnScreen(&f, Qt::Key_F6);
    EXPECT_EQ(scalar("select USUARIO || '/' || SENHA from EMPRESAS_SMS where ID = 1").toString(),
              "loja02/segredo9")
        << "an empty box keeps the stored password";
    // Joins the field texts of every log row into one, so the password is looked for in the whole
    // log and not just in the last entry.
    EXPECT_FALSE(scalar("select list(cast(CAMPOS as varchar(2000))) from LOG").toString().contains("segredo9"));

    // A password typed is stored sealed; the provider gets it in the clear, and only then.
    pressOnScreen(&f, Qt::Key_F2);
    f.edtSenha->setFocus();
    QTest::keyClicks(f.edtSenha, "digitada7");
    pressOnScreen(&f, Qt::Key_F6);
    const QString selada = scalar("select SENHA from EMPRESAS_SMS where ID = 1").toString();
    // The prefix marks a sealed password. Accounts saved without typing a new one can still hold
    // plain text, so both forms occur in the column.
    EXPECT_TRUE(selada.startsWith("ENC1:")) << selada.toStdString();
    EXPECT_FALSE(selada.contains("digitada7"));
    EXPECT_FALSE(scalar("select list(cast(CAMPOS as varchar(2000))) from LOG").toString().contains("digitada7"));
    providers->result("VerCredito", "42");
    naFicha();
    UserInput::clickOnItsTab(f.btnAtualizarSaldo);
    ASSERT_FALSE(providers->calls().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(providers->calls().last().operation, "VerCredito");
    // The stored text is sealed, so it has to be opened for the call: sending the column as it is
    // would give the provider the wrong password.
    EXPECT_EQ(providers->calls().last().field("Senha"), "digitada7");

    // Logo: up to 101999 bytes.
    QString fileToChoose;
    // fileToChoose is captured by reference, so each later assignment changes the file that the
    // next dialog picks.
    onDialog = [&](QDialog *d) {
        if (auto *fd = qobject_cast<QFileDialog *>(d)) {
            fd->selectFile(fileToChoose);
            return int(QDialog::Accepted);
        }
        return -1;
    };
    // Fills the file with one repeated letter, not a real picture, as the size is what the limit
    // looks at. The file is closed when out goes out of scope, before the form reads it.
    const auto jpeg = [&](int size) {
        QFile out(m_dir.filePath(QStringLiteral("logo%1.jpg").arg(size)));
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(size, 'x'));
        return out.fileName();
    };
    messages->clear();
    // The largest size accepted. The first click is refused all the same, because the account is
    // not being edited yet.
    fileToChoose = jpeg(101999);
    naFicha();
    UserInput::clickOnItsTab(f.btnInserirLogo);
    EXPECT_TRUE(messages->contains("Para inserir foto tem que estar em mode de Inclusão/Alteração."));
    pressOnScreen(&f, Qt::Key_F2);
    messages->clear();
    naFicha();
    UserInput::clickOnItsTab(f.btnInserirLogo);
    EXPECT_EQ(ds->fieldByName("IMAGEM")->asBytes().size(), 101999);
    // One byte more than the limit allows.
    fileToChoose = jpeg(102000);
    naFicha();
    UserInput::clickOnItsTab(f.btnInserirLogo);
    // Compares the whole list, cleared before the accepted logo, so it also shows that the
    // accepted one gave no message.
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... \nTamanho da imagem excedeu 100Kb"});
    pressOnScreen(&f, Qt::Key_F5);

    // Password change: stored only when the provider accepted it.
    providers->result("AlteraSenha", "false");
    // The answer is queued before the click, since the prompt comes up while the click is being
    // handled. Each prompt uses one, which is why it is queued again for the second try.
    messages->answerInput("novaSenha1");
    messages->clear();
    naFicha();
    UserInput::clickOnItsTab(f.btnAlterarSenha);
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao alterar a senha!"));
    // After a refusal the column must be the same sealed text as before. Storing the new password
    // here would lock the account out of a provider that still expects the old one.
    EXPECT_EQ(scalar("select SENHA from EMPRESAS_SMS where ID = 1").toString(), selada);
    providers->result("AlteraSenha", "true");
    messages->answerInput("novaSenha1");
    naFicha();
    UserInput::clickOnItsTab(f.btnAlterarSenha);
    EXPECT_TRUE(messages->contains("Senha Alterada com sucesso!"));
    // The provider gets the old and the new password opened, while the column gets the new one
    // sealed.
    EXPECT_EQ(providers->calls().last().field("SenhaAntiga"), "digitada7");
    EXPECT_EQ(providers->calls().last().field("SenhaNova"), "novaSenha1");
    const QString nova = scalar("select SENHA from EMPRESAS_SMS where ID = 1").toString();
    EXPECT_TRUE(nova.startsWith("ENC1:")) << nova.toStdString();
    // Opened again for the comparison, because the sealed text itself is not something the test
    // can predict.
    EXPECT_EQ(StoredSecrets::reveal(nova, StoredSecrets::Secret::SmsSenha), "novaSenha1");
    // Counted before the cancelled prompt, so the check does not depend on how many calls the
    // earlier steps made.
    const int calls = providers->calls().size();
    messages->cancelInput();
    naFicha();
    UserInput::clickOnItsTab(f.btnAlterarSenha);
    EXPECT_EQ(providers->calls().size(), calls) << "a cancelled input sends nothing";

    // The second provider has no password change.
    ASSERT_TRUE(ds->locate("ID", 2));
    messages->clear();
    messages->answerInput("outra123");
    naFicha();
    UserInput::clickOnItsTab(f.btnAlterarSenha);
    EXPECT_TRUE(messages->contains("A função atualizar saldo para a empresa SMS DIGITAL não está disponível"));
    providers->result("SaldoSms", "87,5");
    naFicha();
    UserInput::clickOnItsTab(f.btnAtualizarSaldo);
    // The provider answers with a decimal comma and one digit, and the box shows the balance with
    // two.
    EXPECT_EQ(f.DBEditSaldo->text(), "87,50");
}

} // namespace
