/*
 * Exercises user login, profile permissions, password hashing and the master password, both
 * through the classes themselves and through their dialogs. The fixture-based tests first put
 * profiles, users or settings in the database, then log in through the shared TUsuario instance,
 * and finally read back its state, the recorded messages, the registry or the stored password.
 * Because that instance keeps its user from one login to the next, the order of logins inside a
 * test matters. The two plain tests need no database and check the stored password forms through
 * tables of typed and stored values.
 */
#include "StartupFixture.h"
#include "support/UserInput.h"

#include "shell/Login.h"
#include "core/MasterPassword.h"
#include "core/PasswordHash.h"
#include "core/SenhaMaster.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/UserRegistry.h"
#include "platform/ui/Handlers.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class UsuarioTest : public StartupTest
{
protected:
    // Goes through the singleton, so the user it logs in stays current for later calls in the same
    // test. Without acoes, no action is handed over for enabling or disabling.
    bool login(const QString &user, const QString &password, const QList<QAction *> &acoes = {})
    {
        return TUsuario::GetInstance()->Login(user, password, acoes);
    }
};

TEST_F(UsuarioTest, LoginMatchesNameAndPasswordLiterallyAndOnlyForActiveUsers)
{
    const int perfil = addProfile("VENDAS");
    addUser("O'BRIEN", " dois espaços ", perfil, true);
    const int ex = addUser("EX", "antigo1", perfil, false);
    // EX keeps a correct password and loses only the ATIVO flag, so the refusal expected in its
    // row can come from nothing but the inactive state.
    db().execute("update USUARIO set ATIVO = 'N' where PKIDUSUARIO = :pa0", {ex});
    struct Case
    {
        const char *user;
        const char *password;
        bool ok;
    } cases[] = {
        {"MASTER", kMasterPassword, true},
        {"MASTER", "outra", false},
        {"master", kMasterPassword, false},
        {"O'BRIEN", " dois espaços ", true}, // blanks belong to the password
        {"O'BRIEN", "dois espaços", false},
        {"' or '1'='1", "x' or '1'='1", false},
        {"EX", "antigo1", false}, // "Ativo: Não"
    };
    for (const Case &c : cases) {
        // A failed login keeps the previous user, so each row starts from a reset instance and
        // cannot lean on what the row before it left behind.
        TUsuario::Reset();
        EXPECT_EQ(login(c.user, c.password), c.ok) << c.user << " / " << c.password;
    }
}

TEST(PasswordHashTest, SaltedSlowAndStrictAboutWhatItReads)
{
    const QString a = PasswordHash::hash(" abc 123 ");
    EXPECT_EQ(a.size(), 40);
    EXPECT_NE(PasswordHash::hash(" abc 123 "), a); // salted
    // Starts as true so that the expected false proves verify wrote to it.
    bool outdated = true;
    EXPECT_TRUE(PasswordHash::verify(" abc 123 ", a, &outdated));
    EXPECT_FALSE(outdated);
    // The outdated column is true only where an older form also matches. A wrong password against
    // the wrapped digest expects false in both columns, so a failed check never asks for the value
    // to be renewed.
    struct Case
    {
        QString typed, stored;
        bool ok, outdated;
    } cases[] = {
        {"abc 123", a, false, false},               // blanks belong to the password
        {"ação", GerarHashMD5("ação"), true, true}, // the older form
        {"ação", PasswordHash::wrapLegacyDigest(GerarHashMD5("ação")), true, true}, // wrapped
        {"acao", PasswordHash::wrapLegacyDigest(GerarHashMD5("ação")), false, false},
        {GerarHashMD5("ação"), PasswordHash::wrapLegacyDigest(GerarHashMD5("ação")), false, false},
        {"ação", GerarHashMD5("ação").toUpper(), false, false},
        {"", GerarHashMD5(""), false, false},       // an empty password never matches
        {"x", "", false, false},                    // nor does an empty stored value
        {"x", "x", false, false},                   // a value in clear is not a stored form
        {"x", a.left(39), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PasswordHash::verify(c.typed, c.stored, &outdated), c.ok)
            << c.typed.toStdString() << " / " << c.stored.toStdString();
        // The same variable serves every row and is not cleared between them. After the wrapped
        // row leaves it true, the "acao" row expects false, which holds only if verify also writes
        // it on failure.
        EXPECT_EQ(outdated, c.outdated) << c.typed.toStdString();
    }
}

TEST_F(UsuarioTest, FailedLoginKeepsThePreviousUser)
{
    ASSERT_TRUE(login("MASTER", kMasterPassword));
    // Same login name with a wrong password, and no reset in between: the checks below must still
    // see the user of the first login.
    EXPECT_FALSE(login("MASTER", "errada"));
    TUsuario *u = TUsuario::GetInstance();
    EXPECT_TRUE(u->Logado());
    EXPECT_EQ(u->GetIDUsuario().Nome, "MASTER KORVA");
    EXPECT_TRUE(u->Administrador());
    EXPECT_EQ(u->GetPerfilName(), "MASTER");
    EXPECT_EQ(u->GetPerfilDescription(), "ACESSO TOTAL AO SISTEMA");
}

TEST_F(UsuarioTest, ProfileGatesTheActionsOfANonAdministrator)
{
    const int perfil = addProfile("CAIXA");
    allow(perfil, "ac_permitida", true);
    allow(perfil, "ac_negada", false);
    // This row has no matching QAction in the list passed to login, which must cope with a
    // permission for an action it was not given.
    allow(perfil, "ac_fantasma", true);
    addUser("ANA", "1234", perfil, false);
    QAction permitida("P"), negada("N"), semLinha("S");
    permitida.setObjectName("ac_permitida");
    negada.setObjectName("ac_negada");
    semLinha.setObjectName("ac_sem_linha");
    // The starting states are the opposite of the expected ones: permitida begins disabled and
    // negada keeps the enabled default, so both changes must come from the login.
    permitida.setEnabled(false);
    semLinha.setEnabled(false);

    ASSERT_TRUE(login("ANA", "1234", {&permitida, &negada, &semLinha}));
    EXPECT_TRUE(permitida.isEnabled());
    EXPECT_FALSE(negada.isEnabled());
    EXPECT_FALSE(semLinha.isEnabled()); // no row: left as it was

    TUsuario *u = TUsuario::GetInstance();
    // The expected flags are mixed, with Excluir and Imprimir off and the other three on, so
    // reading one flag in place of another is likely to show up.
    const TPermissao p = u->GetPermissao("ac_permitida");
    EXPECT_TRUE(p.Incluir);
    EXPECT_FALSE(p.Excluir);
    EXPECT_TRUE(p.Alterar);
    EXPECT_TRUE(p.Consultar);
    EXPECT_FALSE(p.Imprimir);
    const TPermissao none = u->GetPermissao("ac_sem_linha");
    EXPECT_FALSE(none.Incluir || none.Excluir || none.Alterar || none.Consultar || none.Imprimir);

    // An administrator has everything, with or without a row, and leaves the actions alone.
    negada.setEnabled(false);
    // No reset happens before this second login, so the pointer u taken earlier is used again
    // below and must now answer for MASTER instead of ANA.
    ASSERT_TRUE(login("MASTER", kMasterPassword, {&negada}));
    EXPECT_FALSE(negada.isEnabled());
    const TPermissao all = u->GetPermissao("ac_sem_linha");
    EXPECT_TRUE(all.Incluir && all.Excluir && all.Alterar && all.Consultar && all.Imprimir);
}

TEST_F(UsuarioTest, QueriesNeedALoggedInUserAndPasswordChangeChecksTheOldOne)
{
    TUsuario *u = TUsuario::GetInstance();
    // Nobody has logged in yet in this test. The query is expected to return an empty string and
    // leave a message, not to throw.
    EXPECT_EQ(u->GetPerfilName(), QString());
    EXPECT_TRUE(messages->contains("É necessário está logado para invocar este método !!"));

    ASSERT_TRUE(login("MASTER", kMasterPassword));
    EXPECT_FALSE(u->ChangePassword("errada", "nova123"));
    EXPECT_TRUE(messages->contains("A senha antiga não confere !!!!"));
    EXPECT_TRUE(u->ChangePassword(kMasterPassword, "nova123"));
    // Reads the column itself, since a later login alone would not show in which form the password
    // was saved. A value in clear would fail here, because verify does not accept one as a stored
    // form.
    EXPECT_TRUE(PasswordHash::verify(
        "nova123", scalar("select SENHA from USUARIO where LOGIN = 'MASTER'").toString()));
    EXPECT_TRUE(login("MASTER", "nova123"));
    EXPECT_FALSE(login("MASTER", kMasterPassword));
}

TEST_F(UsuarioTest, LoginDialogRefusesBlanksRemembersTheUserAndFocusesThePassword)
{
    {
        // The inner block destroys the first dialog before the second is built, so the second can
        // know the user name only from what was stored.
        TFrmLogin dialog;
        dialog.show();
        EXPECT_TRUE(dialog.EdtUsuario->text().isEmpty());
        EXPECT_TRUE(dialog.pVersao->text().startsWith("Versão do Sistema : "));
        UserInput::type(dialog.EdtUsuario, "   ");
        UserInput::clickOn(dialog.bbOK);
        UserInput::type(dialog.EdtUsuario, "MASTER");
        UserInput::type(dialog.EdtSenha, "   ");
        UserInput::clickOn(dialog.bbOK);
        // Compares the whole list, so order and number count. At the first click the password is
        // empty too, yet only the user message may appear: checking stops at the first blank
        // field.
        EXPECT_EQ(messages->texts(),
                  (QStringList{"Atenção... É necessário informar um Usuário!\nNão é aceito Usuário "
                               "em branco.",
                               "Atenção... É necessário informar uma Senha!\nNão é aceito Senha em "
                               "branco."}));
        EXPECT_TRUE(dialog.isVisible());
        UserInput::type(dialog.EdtSenha, kMasterPassword);
        UserInput::clickOn(dialog.bbOK);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(UserRegistry::readString("KORVA\\KORVA", "UserName"), "MASTER");

    TFrmLogin again;
    again.show();
    EXPECT_EQ(again.EdtUsuario->text(), "MASTER");
    // With the name already filled in, the password is the only field left to type, so it must
    // have the focus.
    EXPECT_EQ(again.focusWidget(), again.EdtSenha);
    // Not remembering: the stored name stays as it was.
    addUser("BIA", "9", 0, true);
    // Space toggles the box, so this relies on it starting ticked, which is also why the first
    // login stored its name.
    UserInput::press(again.CheckBox1, Qt::Key_Space); // unticked
    UserInput::type(again.EdtUsuario, "BIA");
    UserInput::type(again.EdtSenha, "9");
    UserInput::clickOn(again.bbOK);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // BIA's login was accepted, but the registry must still hold the name from the earlier ticked
    // login.
    EXPECT_EQ(UserRegistry::readString("KORVA\\KORVA", "UserName"), "MASTER");
}

TEST_F(UsuarioTest, UnreachableDatabaseAtLoginIsReportedAndTheDialogStays)
{
    IniFile ini(m_dir.filePath("dbxconnections.ini"));
    ini.writeString("KORVA", "Database", m_dir.filePath("NAO_EXISTE.FDB"));
    // Asserted because the login below would reach the usual database if the new path were not
    // written, and the test would then check nothing.
    ASSERT_TRUE(ini.save());
    QString reported;
    // The failure happens inside the click handling, so the test receives it through this handler
    // and not through a catch around the click.
    Handlers::setExceptionHandler([&](const std::exception &e) { reported = e.what(); });
    TFrmLogin dialog;
    dialog.show();
    UserInput::type(dialog.EdtUsuario, "MASTER");
    UserInput::type(dialog.EdtSenha, kMasterPassword);
    UserInput::clickOn(dialog.bbOK);
    EXPECT_TRUE(messages->contains("IP redefinido para o KORVA! O sitema será fechado para ser "
                                   "atualizado, abra novamente em seguida!"));
    // Only the beginning is compared; whatever follows "Error: " is left open.
    EXPECT_TRUE(reported.startsWith("Erro Login Usuario \"GetConnectionFactory.GetConnection\".\n"
                                    "Error: "))
        << reported.toStdString();
    EXPECT_TRUE(dialog.isVisible());
}

TEST(MasterPasswordTest, OnlyAHashedFormMatchesAndNeverAnEmptyPassword)
{
    const QString hashed = MasterPassword::hash("4321");
    EXPECT_EQ(hashed.size(), 40); // SENHA_MASTER's size
    EXPECT_TRUE(hashed.startsWith("$P1$"));
    EXPECT_NE(MasterPassword::hash("4321"), hashed); // salted
    // The older salted form of an earlier version: "$K$", 8 characters of salt, 28 of digest.
    const QByteArray salt = QByteArray::fromBase64("c2FsdHh5");
    // The salt is used in two shapes: as text in the stored value and as decoded bytes in the
    // derivation. The 21 derived bytes become 28 base64 characters without padding, so the total
    // is 3 + 8 + 28 = 39, one less than the current form.
    const QString older = "$K$c2FsdHh5"
                          + QString::fromLatin1(PasswordHash::pbkdf2("4321", salt, 20000, 21).toBase64());
    ASSERT_EQ(older.size(), 39);
    // Unlike user passwords, where blanks are significant, " 4321 " here must match the hash of
    // "4321", in the older form as well.
    struct Case
    {
        QString typed, stored;
        bool ok;
    } cases[] = {
        {"4321", "4321", false},     // a value in the clear is never compared as text
        {"4321", hashed, true},
        {" 4321 ", hashed, true},    // blanks around do not count
        {"4322", hashed, false},
        {" 4321", older, true},
        {"4322", older, false},
        {hashed, hashed, false},     // the stored text itself is not the password
        {"", "", false},             // an empty master password confirms nothing
        {"90817263", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MasterPassword::matches(c.typed, c.stored), c.ok)
            << c.typed.toStdString() << " / " << c.stored.toStdString();

    // What the upgrade stores in place of each: the clear one hashed, the others as they are.
    EXPECT_TRUE(MasterPassword::matches("4321", MasterPassword::upgradedForm("4321")));
    // The blanks must be dropped before hashing, because matches ignores them in what is typed and
    // could otherwise never agree with the stored value.
    EXPECT_TRUE(MasterPassword::matches("4321", MasterPassword::upgradedForm(" 4321 ")));
    // Values already hashed come back unchanged, so repeating the upgrade does no harm. Hashing
    // them again would turn the stored text into the password and lock out "4321".
    EXPECT_EQ(MasterPassword::upgradedForm(hashed), hashed);
    EXPECT_EQ(MasterPassword::upgradedForm(older), older);
    EXPECT_EQ(MasterPassword::upgradedForm(""), "");
}

TEST_F(UsuarioTest, MasterPasswordDialogStartsEmptyAndConfirmsOnlyTheCompanyPassword)
{
    addSettings(1);
    // The settings of company 1 must exist before they can be selected, and be selected before the
    // dialog is used, since the test expects its password to be the one the dialog accepts.
    ASSERT_TRUE(clientSession().SelecionaConfig_Gerais_Empresa(1));
    TfSenhaMaster dialog(nullptr, "Reabrir a venda 7");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "SENHA MASTER");
    EXPECT_TRUE(dialog.EditSenhaMasterConfirma->text().isEmpty());
    EXPECT_EQ(dialog.EditSenhaMasterConfirma->maxLength(), 12);
    EXPECT_EQ(dialog.EditSenhaMasterConfirma->echoMode(), QLineEdit::Password);

    UserInput::clickOn(dialog.bbOK); // nothing typed
    UserInput::type(dialog.EditSenhaMasterConfirma, "90817263");
    UserInput::clickOn(dialog.bbOK);
    // One message for the empty attempt and one for the wrong password; both leave the dialog open
    // for another try.
    EXPECT_EQ(messages->count("Atenção... Senha Master Inválida."), 2);
    EXPECT_FALSE(dialog.bOKConfirmado);
    EXPECT_TRUE(dialog.isVisible());

    UserInput::type(dialog.EditSenhaMasterConfirma, "654321");
    UserInput::clickOn(dialog.bbOK);
    EXPECT_TRUE(dialog.bOKConfirmado);
    EXPECT_FALSE(dialog.isVisible());

    TfSenhaMaster cancelled(nullptr, "Reabrir a venda 7");
    cancelled.show();
    UserInput::type(cancelled.EditSenhaMasterConfirma, "654321");
    // The right password is typed but never confirmed with OK, so the flag must stay false: typing
    // alone grants nothing.
    UserInput::clickOn(cancelled.bbCancelar);
    EXPECT_FALSE(cancelled.bOKConfirmado);
}
