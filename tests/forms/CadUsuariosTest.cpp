/*
 * Drives the user screen from typing to saving and checks what reaches the USUARIO table, above
 * all how a typed password becomes a stored hash and how the audit rows hide it. SetUp grants the
 * rights through the profile, and fillNewUser brings a new record to the point where the password
 * alone is lacking. The saves are tried with good, short, long and blank passwords, on new and on
 * existing users. The last test works on the tab that links a user to companies, which has its own
 * add, save and delete actions.
 */
#include "FormsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "shell/users/CadUsuarios.h"
#include "core/PasswordHash.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kActionUsuarios = "ac_seg_usuario";

} // namespace

class CadUsuarios : public FormsTest
{
protected:
    void SetUp() override
    {
        // The user is not made an administrator here, so the rights granted to the profile must be
        // in place before a test opens the form.
        FormsTest::SetUp();
        permit(kActionUsuarios, "IEACP");
    }

    // Fills the record page of a new user, all but the password.
    void fillNewUser(TfCadUsuarios &form, const QString &login)
    {
        press(form, Qt::Key_F1);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run afterwards.
        ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Insert);
        QTest::keyClicks(form.DBEditUsuario, "MARIA SOUZA");
        QTest::keyClicks(form.DBEditLogin, login);
        UserInput::clickOn(form.rbAtivoSim);
        // Chosen by its text; the stored FKIDPERFIL is later compared with kPerfil, so this must
        // be the name of the fixture's profile.
        UserInput::choose(form.DBLookupPerfil, "CAIXA");
    }
};

// Follows one password through the whole path: typed, hashed by the save, checked by PasswordHash
// and finally accepted by the login.
TEST_F(CadUsuarios, ANewUserIsStoredWithASaltedHashOfThePasswordAndCanLogIn)
{
    TfCadUsuarios form;
    open(form, kActionUsuarios);
    fillNewUser(form, "MARIA");
    EXPECT_FALSE(form.PaginaExtra->isHidden());
    form.EdtSenha->setFocus();
    QTest::keyClicks(form.EdtSenha, "Caixa#1");
    screenshotIfAsked(&form, "cad-usuarios-incluir");
    press(form, Qt::Key_F6);
    ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();

    QSqlQuery q = db().query("select PKIDUSUARIO, SENHA, ADMINISTRADOR, IND_AUTORIZACAO, ATIVO, "
                             "FKIDPERFIL, DT_ALT, ID_EMPRESA from USUARIO where LOGIN = 'MARIA'");
    ASSERT_TRUE(q.next());
    const QString stored = q.value(1).toString();
    EXPECT_TRUE(stored.startsWith("$P1$")) << stored.toStdString();
    // The hash is salted, so the test cannot compare it with a fixed string and asks verify
    // instead. The next check makes sure that no plain MD5 of the password is part of what is
    // stored.
    EXPECT_TRUE(PasswordHash::verify("Caixa#1", stored));
    EXPECT_FALSE(stored.contains(GerarHashMD5("Caixa#1")));
    // ADMINISTRADOR and IND_AUTORIZACAO are not touched by the test: a new user must get N in both
    // without being asked.
    EXPECT_EQ(q.value(2).toString().trimmed(), "N");
    EXPECT_EQ(q.value(3).toString().trimmed(), "N");
    EXPECT_EQ(q.value(4).toString().trimmed(), "S");
    EXPECT_EQ(q.value(5).toInt(), kPerfil);
    EXPECT_EQ(q.value(6).toDate(), QDate::currentDate());
    EXPECT_EQ(q.value(7).toInt(), 1);
    const int id = q.value(0).toInt();
    EXPECT_EQ(auditRows(), QStringList{QString("I|Usuario|ID Inseridos: PKIDUSUARIO:%1").arg(id)});
    // The login takes the typed text and finds that user.
    TUsuario::Reset();
    // TUsuario is one shared instance, so Reset is called before the login, to start without a
    // user, and again after it, to leave none behind for later tests.
    ASSERT_TRUE(TUsuario::GetInstance()->Login("MARIA", "Caixa#1", {}));
    EXPECT_EQ(TUsuario::GetInstance()->GetIDUsuario().ID, id);
    TUsuario::Reset();
    // The typed password must not stay in the edit once the save is done.
    EXPECT_TRUE(form.EdtSenha->text().isEmpty());
}

TEST_F(CadUsuarios, ThePasswordTakesSixToTwelveCharacters)
{
    struct Case
    {
        QString typed;
        bool accepted;
    };
    // Thirteen characters count as accepted because the edit keeps the first twelve. Six spaces
    // have a valid length but are refused as blank, with a message of their own.
    const std::vector<Case> cases = {
        {"12345", false}, {"123456", true}, {"123456789012", true}, {"1234567890123", true},
        {"      ", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        messages->clear();
        TfCadUsuarios form;
        open(form, kActionUsuarios);
        // Each case saves under a new login, USER1 to USER5, so the accepted cases do not meet one
        // another and the stored hash can be found by login.
        fillNewUser(form, QString("USER%1").arg(++n));
        QTest::keyClicks(form.EdtSenha, c.typed);
        // The edit refuses a thirteenth character.
        EXPECT_EQ(form.EdtSenha->text(), c.typed.left(12));
        press(form, Qt::Key_F6);
        EXPECT_EQ(form.DsPrinc()->state() == DataSetState::Browse, c.accepted)
            << c.typed.toStdString() << messages->texts().join("\n").toStdString();
        if (c.accepted) {
            // For the thirteen-character case the hash must match the first twelve, which is what
            // the edit held.
            EXPECT_TRUE(PasswordHash::verify(
                c.typed.left(12),
                scalar("select SENHA from USUARIO where LOGIN = :pa0", {QString("USER%1").arg(n)})
                    .toString()));
        } else if (c.typed.size() < 6) {
            EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nA Senha deve ter no minomo 6 "
                                                     "digitos e máximo 12 digitos."});
        } else {
            EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nA Senha não pode ser em branco."});
        }
        // A refused save leaves the record open for editing; F5 ends that before this form is
        // destroyed and the next case opens another.
        if (form.DsPrinc()->isEditing())
            press(form, Qt::Key_F5);
    }
}

TEST_F(CadUsuarios, AnEditNeedsThePasswordTypedAgain)
{
    // The row starts with a plain MD5 hash and an old DT_ALT, so both the new hash format and
    // today's date can come from nothing but the save.
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "FKIDPERFIL, ADMINISTRADOR, DT_ALT) values (20, 1, 'ANA', 'ANA', :pa0, 'S', :pa1, "
                 "'N', '2020-01-01')",
                 {GerarHashMD5("antiga1"), kPerfil});
    TfCadUsuarios form;
    open(form, kActionUsuarios);
    ASSERT_TRUE(form.DsPrinc()->locate("PKIDUSUARIO", 20));
    press(form, Qt::Key_F2);
    EXPECT_TRUE(form.EdtSenha->text().isEmpty());
    form.DBEditUsuario->clear();
    QTest::keyClicks(form.DBEditUsuario, "ANA LIMA");
    press(form, Qt::Key_F6);
    // Changing just the name is refused, since the empty password edit fails the length check; the
    // record stays in Edit and the name typed is kept for the next F6.
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Edit);
    EXPECT_TRUE(messages->contains("A Senha deve ter no minomo 6"));
    QTest::keyClicks(form.EdtSenha, "nova123");
    press(form, Qt::Key_F6);
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Browse);
    const QString stored = scalar("select SENHA from USUARIO where PKIDUSUARIO = 20").toString();
    EXPECT_TRUE(PasswordHash::verify("nova123", stored));
    EXPECT_EQ(scalar("select DT_ALT from USUARIO where PKIDUSUARIO = 20").toDate(), QDate::currentDate());
    // The audit row says that the password changed, never what it is.
    ASSERT_EQ(auditRows().size(), 1);
    EXPECT_TRUE(auditRows()[0].startsWith("U|Usuario|Campo Alterados: | NOME:\"ANA LIMA\""));
    EXPECT_TRUE(auditRows()[0].contains("| SENHA:\"(alterada)\"")) << auditRows()[0].toStdString();
    // The prefix "$P1$" takes positions 0 to 3, so mid(4, 8) is the start of what follows it;
    // finding that piece in the audit text would mean that the hash had been copied there.
    EXPECT_FALSE(auditRows()[0].contains(stored.mid(4, 8)));

    // The same password typed again is no change: the stored form and the audit stay quiet
    // about it. A delete's audit row hides it too.
    press(form, Qt::Key_F2);
    QTest::keyClicks(form.EdtSenha, "nova123");
    press(form, Qt::Key_F6);
    // A second hashing would use a new salt and give another string, so equality proves that the
    // stored value was left as it was.
    EXPECT_EQ(scalar("select SENHA from USUARIO where PKIDUSUARIO = 20").toString(), stored);
    ASSERT_EQ(auditRows().size(), 2);
    EXPECT_FALSE(auditRows()[1].contains("SENHA")) << auditRows()[1].toStdString();
    ASSERT_TRUE(form.DsPrinc()->locate("PKIDUSUARIO", 20));
    // The answer must be waiting before F3, which asks for confirmation.
    messages->answerYes();
    press(form, Qt::Key_F3);
    ASSERT_EQ(auditRows().size(), 3);
    EXPECT_TRUE(auditRows()[2].contains("SENHA:(oculto) | ")) << auditRows()[2].toStdString();
    EXPECT_FALSE(auditRows()[2].contains(stored.mid(4, 8)));
}

TEST_F(CadUsuarios, NameLoginAndProfileAreRequired)
{
    TfCadUsuarios form;
    open(form, kActionUsuarios);
    press(form, Qt::Key_F1);
    // The password is typed first so that its check cannot be the one that answers. After that,
    // each F6 names the next gap: name, then login, then profile.
    QTest::keyClicks(form.EdtSenha, "123456");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nO Nome do Usuário não pode ser em branco.");
    QTest::keyClicks(form.DBEditUsuario, "PEDRO");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nO Login não pode ser em branco.");
    QTest::keyClicks(form.DBEditLogin, "PEDRO");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nO Perfil não pode ser em branco.");
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Insert);
    EXPECT_EQ(count("USUARIO", "LOGIN = 'PEDRO'"), 0);
}

TEST_F(CadUsuarios, TheCompaniesTabAddsAndRemovesTheUsersCompanies)
{
    TfCadUsuarios form;
    open(form, kActionUsuarios);
    ASSERT_TRUE(form.DsPrinc()->locate("PKIDUSUARIO", kUsuario));
    press(form, Qt::Key_F4);
    openPageOf(form.tshHistorio);
    ClientDataSet *rows = DMClient->cdsUsuario_Empresas;
    ASSERT_TRUE(rows->active());
    EXPECT_TRUE(rows->isEmpty());
    // At rest one can add but not save, and the company lookup is locked. Adding swaps the two
    // actions.
    EXPECT_TRUE(form.ac_subIncluir->isEnabled());
    EXPECT_FALSE(form.ac_subsalvar->isEnabled());
    EXPECT_FALSE(form.DBLookupEmpresa->isEnabled());

    clickAction(form.ac_subIncluir);
    EXPECT_TRUE(form.ac_subsalvar->isEnabled());
    EXPECT_FALSE(form.ac_subIncluir->isEnabled());
    clickAction(form.ac_subsalvar);
    // The refused save keeps the new row open, so choosing a company and saving again completes
    // the same insertion.
    EXPECT_EQ(messages->texts().last(), "Campo Empresa não pode ser nulo!");
    form.DBLookupEmpresa->setCurrentIndex(0);
    clickAction(form.ac_subsalvar);
    EXPECT_EQ(count("USUARIO_EMPRESAS", QString("ID_USUARIO = %1 and ID_EMPRESA = 1").arg(kUsuario)), 1);

    clickAction(form.ac_subexcluir);
    EXPECT_EQ(count("USUARIO_EMPRESAS"), 0);
    messages->clear();
    clickAction(form.ac_subexcluir);
    // With the list empty, a second delete must report that there is nothing to act on.
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro a ser alterado!"});
}
