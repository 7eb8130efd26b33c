/*
 * Drives the company settings screen as a user would: F2 starts an edit, the account combos and
 * the two password edits are filled, and F6 saves. The outcome is read from the messages, from the
 * state of tabs and actions, and from the CONFIGURACOES_GERAIS row itself. Set-up inserts the
 * accounts before a screen is opened, since the combos are chosen from by those descriptions. The
 * tests follow a company without a row, a refused save, and the master password from its first
 * entry to a later edit that leaves it alone.
 */
#include "FormsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "shell/settings/ConfiguracoesGerais.h"
#include "core/MasterPassword.h"
#include "core/SenhaMaster.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

class ConfiguracoesGerais : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The screen's own action, as a supervisor's profile allows it.
        permit("ac_config_paramgerais", "IEACP");
        // Ids follow the list order from 10, so the fifth account, VENDAS A PRAZO, gets id 14 and
        // code 1.14. The first test expects that 14 in the saved row, so reordering the list
        // breaks it.
        int id = 10;
        for (const char *conta : {"RECEBIMENTOS", "PAGAMENTOS", "CHEQUES DEVOLVIDOS", "VENDAS A VISTA",
                                  "VENDAS A PRAZO"}) {
            db().execute("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, ID_EMPRESA) "
                         "values (:pa0, :pa1, :pa2, 1)",
                         {id, QString("1.%1").arg(id), QString::fromUtf8(conta)});
            ++id;
        }
    }

    // The caller owns the screen, which is already sized and shown when it is returned.
    std::unique_ptr<TfConfiguracoesGerais> openScreen()
    {
        auto screen = std::make_unique<TfConfiguracoesGerais>();
        screen->resize(1200, 700);
        showWindow(screen.get());
        return screen;
    }

    // Every required account chosen but the ones left out.
    void chooseAccounts(TfConfiguracoesGerais &s, const QStringList &skip = {})
    {
        // Entries in skip are compared with these exact descriptions, so a misspelt one leaves
        // nothing out.
        const std::pair<QComboBox *, QString> contas[] = {
            {s.dblPlanoContaReceber, "RECEBIMENTOS"},
            {s.dblPlanoContaPagar, "PAGAMENTOS"},
            {s.dblPlanoContaChequeDev, "CHEQUES DEVOLVIDOS"},
            {s.dblPlanoContaVendaAVista, "VENDAS A VISTA"},
            {s.dblPlanoContaVendaAPrazo, "VENDAS A PRAZO"},
        };
        for (const auto &[combo, conta] : contas)
            if (!skip.contains(conta))
                UserInput::choose(combo, conta);
    }


    // Reads the column from the database and not from the screen, so it tells what was really
    // saved. A null reads as empty text, which the refusal test relies on.
    QString storedPassword()
    {
        return scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID_EMPRESA = 1").toString();
    }
};

TEST_F(ConfiguracoesGerais, ACompanyWithoutSettingsGetsItsRowOnAlterar)
{
    // The row goes before the screen opens, so the screen meets a company without settings from
    // the start.
    db().execute("delete from CONFIGURACOES_GERAIS");
    auto screen = openScreen();
    EXPECT_FALSE(screen->tabCadastros->isEnabled());
    EXPECT_FALSE(screen->tabGerais->isEnabled());
    EXPECT_FALSE(screen->ac_salvar->isEnabled());
    EXPECT_FALSE(screen->pgcConfiguracoes->isTabVisible(screen->pgcConfiguracoes->indexOf(screen->tabMesas)));

    pressOnScreen(screen.get(), Qt::Key_F2);
    EXPECT_TRUE(messages->contains(">>> Pode iniciar as alterações. <<<"));
    EXPECT_TRUE(screen->tabGerais->isEnabled());
    EXPECT_TRUE(screen->ac_salvar->isEnabled());
    EXPECT_FALSE(screen->ac_alterar->isEnabled());
    chooseAccounts(*screen);
    // The new row has no password yet, so both edits must be filled. Six characters is the
    // shortest length accepted.
    UserInput::type(screen->edtSenhaMaster, "chefe1");
    UserInput::type(screen->edtConfirmaSenha, "chefe1");
    pressOnScreen(screen.get(), Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Informações salvas com sucesso !!!"));

    // There is no filter by company because the table was emptied above: the second next() must
    // find nothing, which shows that a single row was inserted.
    QSqlQuery q = db().query("select ABRE_TELA_SEPARADA, SALVAR_LOG, IND_AUTORIZACAO, ID_EMPRESA, "
                             "VENDA_A_PRAZO_ID_PLANO_CONTA, DATA_ALT from CONFIGURACOES_GERAIS");
    ASSERT_TRUE(q.next());
    // The test touches none of these three options, so their values are what a new row starts
    // with.
    EXPECT_EQ(q.value(0).toString().trimmed(), "S");
    EXPECT_EQ(q.value(1).toString().trimmed(), "S");
    EXPECT_EQ(q.value(2).toString().trimmed(), "N");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 14);
    EXPECT_FALSE(q.value(5).isNull());
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(screen->tabGerais->isEnabled());
}

TEST_F(ConfiguracoesGerais, SavingWithoutTheCreditSalesAccountIsRefused)
{
    auto screen = openScreen();
    pressOnScreen(screen.get(), Qt::Key_F2);
    screen->resize(kPageArea);
    // The walk ends on tabGerais, away from the tab that the refused save is expected to bring
    // forward.
    for (QWidget *tab : {screen->tabCadastros, screen->tabCadastroContas, screen->tabNotas,
                         screen->tabPlanoContas, screen->tabGerais}) {
        screen->pgcConfiguracoes->setCurrentWidget(tab);
        screenshotIfAsked(screen.get(), "configuracoes-gerais-" + tab->objectName());
    }
    chooseAccounts(*screen, {"VENDAS A PRAZO"});
    // A valid password pair leaves the missing account as the only reason to refuse.
    UserInput::type(screen->edtSenhaMaster, "chefe1");
    UserInput::type(screen->edtConfirmaSenha, "chefe1");
    // Drops what F2 reported, because the comparison below is with the whole list of messages.
    messages->clear();
    pressOnScreen(screen.get(), Qt::Key_F6);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nÉ necessário informar o Plano de Conta - Vendas À Prazo."});
    // The refusal shows the tab of the missing account and keeps the dataset in edit, so the user
    // can complete it and save again.
    EXPECT_EQ(screen->pgcConfiguracoes->currentWidget(), screen->tabPlanoContas);
    EXPECT_TRUE(clientSession().cdsConfiguracoesGerais->isEditing());
    EXPECT_TRUE(storedPassword().isEmpty());
}

TEST_F(ConfiguracoesGerais, TheMasterPasswordIsConfirmedStoredHashedAndKeptWhenLeftEmpty)
{
    auto screen = openScreen();
    pressOnScreen(screen.get(), Qt::Key_F2);
    chooseAccounts(*screen);

    // None stored yet: both edits are required and must match once trimmed.
    // Nor shorter than a login's: a short one is found by trying at the till.
    const std::pair<QString, QString> refused[] = {
        {"", "chefe1"}, {"chefe1", ""}, {"chefe1", "chefa1"}, {" chefe ", "chefe"}};
    // Runs parallel to refused, index by index. The last pair shows that trimming comes before
    // both checks: " chefe " has seven characters, but trimmed it equals the confirmation and has
    // five, so only the length is refused.
    const QStringList motivos = {
        "Atenção...\nNão é possivel salvar, pois a senha esta em braco.",
        "Atenção...\nNão é possivel salvar, pois a senha de confirmação esta em braco.",
        "Atenção...\nNão é possivel salvar, pois a confirmação da senha master não é igual a senha "
        "master digitada.",
        "Atenção...\nNão é possivel salvar, pois a senha master deve ter no mínimo 6 e no máximo "
        "12 dígitos."};
    // A refused save leaves the edit open, so each round can retype and press F6 without another
    // F2.
    for (int i = 0; i < 4; ++i) {
        messages->clear();
        UserInput::type(screen->edtSenhaMaster, refused[i].first);
        UserInput::type(screen->edtConfirmaSenha, refused[i].second);
        pressOnScreen(screen.get(), Qt::Key_F6);
        // One message per attempt: a blank edit also differs from the other one, yet only the
        // blank is reported.
        EXPECT_EQ(messages->texts(), QStringList{motivos[i]});
        EXPECT_EQ(screen->LValidarSenha->text(), "Confirmação Inválida.");
    }

    UserInput::type(screen->edtSenhaMaster, "  chefe1 ");
    UserInput::type(screen->edtConfirmaSenha, "chefe1");
    // This button compares the pair without saving, so the label changes before F6 is pressed.
    UserInput::clickOn(screen->bbConfirmarSenha);
    EXPECT_EQ(screen->LValidarSenha->text(), "Confirmação OK...");
    pressOnScreen(screen.get(), Qt::Key_F6);
    const QString stored = storedPassword();
    EXPECT_NE(stored, "chefe1");
    EXPECT_TRUE(stored.startsWith("$P")) << stored.toStdString();
    // Checked with the trimmed password although it was typed with blanks around it: the blanks
    // are no part of what is stored.
    EXPECT_TRUE(MasterPassword::matches("chefe1", stored));

    // The release dialog accepts it.
    {
        // Opened with show(), which returns at once, so the test can type into it. The block
        // destroys it before the screen takes keys again.
        TfSenhaMaster dialog(nullptr, "Conferir a senha master");
        dialog.show();
        UserInput::type(dialog.EditSenhaMasterConfirma, "chefe1");
        UserInput::clickOn(dialog.bbOK);
        EXPECT_TRUE(dialog.bOKConfirmado);
    }

    // A later edit starts with empty password edits; leaving them empty keeps the password.
    pressOnScreen(screen.get(), Qt::Key_F2);
    EXPECT_TRUE(screen->edtSenhaMaster->text().isEmpty());
    EXPECT_TRUE(screen->edtConfirmaSenha->text().isEmpty());
    // Another option is changed so that the save has something to write, and the password is seen
    // to survive a real update.
    UserInput::press(screen->findChild<QCheckBox *>("chkAbreTelaSeparada"), Qt::Key_Space);
    messages->clear();
    pressOnScreen(screen.get(), Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"Informações salvas com sucesso !!!"});
    EXPECT_EQ(storedPassword(), stored);

    // Only one edit typed: the checks apply again.
    pressOnScreen(screen.get(), Qt::Key_F2);
    // The password edit is still blank, so the first reason applies, although "nova" is also too
    // short.
    UserInput::type(screen->edtConfirmaSenha, "nova");
    messages->clear();
    pressOnScreen(screen.get(), Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{motivos[0]});
    EXPECT_EQ(storedPassword(), stored);
}
