// Who may log in: inactive users, wrong passwords in a row, passwords an earlier version kept as
// unsalted MD5 digests. Driven through the login dialog as a person types, on the database the
// program logs into.
#include "StartupFixture.h"
#include "support/FirebirdServer.h"
#include "support/Screenshots.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"

#include "shell/Login.h"
#include "core/PasswordHash.h"
#include "core/UserPassword.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "platform/Routines.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/DadosPC_Net.h"
#include "platform/ui/AppLifecycle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

const QString kWrongPassword = QStringLiteral("Atenção...\nUsuário ou senha inválidos.\n"
                                              "Por favor tente novamente!!!!");

} // namespace

class LoginSecurityTest : public StartupTest
{
protected:
    // The refused logins of the audit log, oldest first: "ID_USUARIO|CAMPOS".
    QStringList refusals()
    {
        QStringList out;
        QSqlQuery q = db().query("select ID_USUARIO, CAMPOS from LOG where ACAO = 'L' order by ID");
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString();
        return out;
    }

    // Wrong passwords in a row for the login name at this workstation (or the one named).
    int failures(const QString &login, const QString &estacao = TDadosPC_Net().Computador())
    {
        return scalar("select FALHAS from LOGIN_FALHAS where LOGIN = :pa0 and ESTACAO = :pa1",
                      {login, estacao})
            .toInt();
    }

    // The time of the last wrong password moves back at every workstation, as if that much
    // time had passed.
    void passTime(const QString &login, int seconds)
    {
        db().execute(QStringLiteral("update LOGIN_FALHAS set ULTIMA_FALHA = dateadd(%1 second to "
                                    "ULTIMA_FALHA) where LOGIN = :pa0")
                         .arg(-seconds),
                     {login});
    }

    // While it lives, the logins of this process are made at another workstation.
    struct AtWorkstation
    {
        explicit AtWorkstation(const QString &name)
        {
            LoginWait::workstation = [name] { return name; };
        }
        ~AtWorkstation() { LoginWait::workstation = nullptr; }
    };

    // A try in the dialog: the name and the password typed over what the boxes hold, then OK.
    void tryLogin(TFrmLogin &dialog, const QString &user, const QString &password)
    {
        UserInput::type(dialog.EdtUsuario, user);
        UserInput::type(dialog.EdtSenha, password);
        UserInput::clickOn(dialog.bbOK);
    }
};

TEST(LoginWaitTest, NothingBeforeTheFifthWrongPasswordThenFiveSecondsDoublingUpToFiveMinutes)
{
    const std::pair<int, int> schedule[] = {{0, 0},   {4, 0},    {5, 5},   {6, 10},  {7, 20},
                                            {8, 40},  {9, 80},   {10, 160}, {11, 300}, {12, 300},
                                            {40, 300}, {100000, 300}};
    for (const auto &[failures, seconds] : schedule)
        EXPECT_EQ(LoginWait::secondsAfter(failures), seconds) << failures;
    // At every workstation together: nothing before the tenth, then the same.
    const std::pair<int, int> everywhere[] = {{0, 0},  {9, 0},   {10, 5},   {11, 10},
                                              {12, 20}, {15, 160}, {16, 300}, {1000, 300}};
    for (const auto &[failures, seconds] : everywhere)
        EXPECT_EQ(LoginWait::secondsEverywhereAfter(failures), seconds) << failures;
}

// A user marked "Ativo: Não" is refused with the message of a wrong password, right password or
// not; the log tells the administrator which it was.
TEST_F(LoginSecurityTest, AnInactiveUserIsRefusedAsAWrongPasswordIs)
{
    const int perfil = addProfile("VENDAS");
    const int ex = addUser("EXFUNC", "antigo1", perfil, false);
    db().execute("update USUARIO set ATIVO = 'N', NOME = 'EX FUNCIONARIO' where PKIDUSUARIO = :pa0",
                 {ex});
    TFrmLogin dialog;
    dialog.show();
    tryLogin(dialog, "EXFUNC", "antigo1");
    tryLogin(dialog, "EXFUNC", "errada1");
    EXPECT_EQ(messages->texts(), (QStringList{kWrongPassword, kWrongPassword}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(TUsuario::GetInstance()->Logado());
    const QStringList log = refusals();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith(QString::number(ex) + "|Login recusado para \"EXFUNC\": usuário "
                                                       "inativo (1ª tentativa errada seguida)."))
        << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("\"EXFUNC\": senha errada (2ª")) << log[1].toStdString();

    // Made active again, the user logs in.
    db().execute("update USUARIO set ATIVO = 'S' where PKIDUSUARIO = :pa0", {ex});
    tryLogin(dialog, "EXFUNC", "antigo1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(TUsuario::GetInstance()->GetIDUsuario().Nome, "EX FUNCIONARIO");
}

// Five wrong MASTER passwords: the sixth try, with the right one, waits before it is checked,
// and each wrong one is in the audit log with the workstation.
TEST_F(LoginSecurityTest, AfterFiveWrongPasswordsTheNextTryWaitsAndTheFailuresAreLogged)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    TFrmLogin dialog;
    dialog.show();
    for (int i = 0; i < LoginWait::kFreeFailures; ++i)
        tryLogin(dialog, "MASTER", QStringLiteral("errada%1").arg(i));
    EXPECT_EQ(messages->count("Usuário ou senha inválidos."), LoginWait::kFreeFailures);
    EXPECT_EQ(failures("MASTER"), 5);

    messages->clear();
    tryLogin(dialog, "MASTER", kMasterPassword);
    screenshotIfAsked(&dialog, "login-espera");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('/').toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(TUsuario::GetInstance()->Logado());
    EXPECT_TRUE(dialog.lblEspera->isVisible());
    const int wait = LoginWait::secondsAfter(5);
    EXPECT_TRUE(dialog.lblEspera->text().contains(QStringLiteral("em %1 segundo(s)").arg(wait))
                || dialog.lblEspera->text().contains(QStringLiteral("em %1 segundo(s)").arg(wait - 1)))
        << dialog.lblEspera->text().toStdString();
    EXPECT_FALSE(dialog.bbOK->isEnabled());
    EXPECT_TRUE(dialog.EdtSenha->isReadOnly());
    EXPECT_TRUE(dialog.bbCancelar->isEnabled());
    // The password keeps the focus: the Enter of someone who takes the notice for a question
    // presses nothing, least of all "Cancelar", which would end the program.
    EXPECT_EQ(QApplication::focusWidget(), dialog.EdtSenha);
    UserInput::pressHere(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.lblEspera->isVisible());
    // A try that waits counts nothing.
    EXPECT_EQ(failures("MASTER"), 5);

    // Once the wait has passed the try runs by itself, with the password typed.
    passTime("MASTER", wait);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted; }, 5000));
    EXPECT_FALSE(dialog.lblEspera->isVisible());
    EXPECT_TRUE(TUsuario::GetInstance()->Logado());
    EXPECT_EQ(count("LOGIN_FALHAS", "LOGIN = 'MASTER'"), 0);

    // The five failures: the user, the workstation (name in the text, address, disk serial) and
    // the time.
    QSqlQuery q = db().query("select ID_USUARIO, ACAO, TABELA, CAMPOS, IP, SERIEHD, DATAHORA, "
                             "ID_EMPRESA from LOG order by ID");
    const QString computador = TDadosPC_Net().Computador();
    int n = 0;
    while (q.next()) {
        ++n;
        EXPECT_EQ(q.value(0).toInt(), 0); // MASTER
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(kAcaoLoginRecusado));
        EXPECT_EQ(q.value(2).toString(), "USUARIO");
        EXPECT_EQ(q.value(3).toString(),
                  QStringLiteral("Login recusado para \"MASTER\": senha errada (%1ª tentativa errada "
                                 "seguida). Estação: %2.")
                      .arg(n)
                      .arg(computador));
        EXPECT_EQ(q.value(4).toString(), PegaIpLocal().left(15));
        EXPECT_EQ(q.value(5).toString(), SerialVolumeDisco("C").left(30));
        const QDateTime when = q.value(6).toDateTime();
        EXPECT_TRUE(when >= before && when <= QDateTime::currentDateTime().addSecs(2))
            << when.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(q.value(7).toInt(), 1);
    }
    EXPECT_EQ(n, 5);
    // No password, wrong or right, is ever written to the log.
    EXPECT_EQ(count("LOG", "CAMPOS containing 'errada0' or CAMPOS containing 'segredo'"), 0);
}

// The count and the time of the last wrong password are in the database: a new start of the
// program finds the same wait, and each further wrong password makes the next wait longer.
// The wait is measured by the database's clock.
TEST_F(LoginSecurityTest, TheWaitHoldsAfterARestartAndGrowsWithEachWrongPassword)
{
    TUsuario *u = TUsuario::GetInstance();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(u->Login("MASTER", "errada1", {}));
        EXPECT_EQ(u->SegundosDeEspera(), 0) << i;
    }
    for (int n = 5; n <= 7; ++n) {
        TUsuario::Reset(); // the program starts again
        u = TUsuario::GetInstance();
        const int wait = LoginWait::secondsAfter(n);
        EXPECT_FALSE(u->Login("MASTER", kMasterPassword, {})) << n;
        EXPECT_GE(u->SegundosDeEspera(), wait - 1) << n;
        EXPECT_LE(u->SegundosDeEspera(), wait) << n;
        EXPECT_GE(u->EsperaDoLogin("MASTER"), wait - 1) << n;
        EXPECT_EQ(failures("MASTER"), n);
        passTime("MASTER", wait);
        EXPECT_EQ(u->EsperaDoLogin("MASTER"), 0) << n;
        EXPECT_FALSE(u->Login("MASTER", "errada1", {})) << n;
        EXPECT_EQ(u->SegundosDeEspera(), 0) << n;
        EXPECT_EQ(failures("MASTER"), n + 1);
    }
    // Eight wrong passwords: the sixth row stands for the later ones.
    const QStringList log = refusals();
    ASSERT_EQ(log.size(), 6);
    EXPECT_TRUE(log.last().startsWith("0|Login recusado para \"MASTER\": senha errada (8ª "
                                      "tentativa errada seguida; a partir da 6ª, só a última "
                                      "fica no log). Estação: "))
        << log.last().toStdString();

    // The count is the login name's: another user and a new name do not wait, and a name no
    // user has is logged without a user.
    addUser("ANA", "senha12", addProfile("CAIXA"), true);
    EXPECT_TRUE(u->Login("ANA", "senha12", {}));
    EXPECT_FALSE(u->Login("FULANO", "qualquer", {}));
    EXPECT_EQ(u->SegundosDeEspera(), 0);
    EXPECT_TRUE(refusals().last().startsWith(
        QString::number(kLoginDesconhecido)
        + "|Login recusado para \"FULANO\": usuário inexistente (1ª tentativa errada seguida). "
          "Estação: "))
        << refusals().last().toStdString();

    passTime("MASTER", LoginWait::secondsAfter(8));
    EXPECT_TRUE(u->Login("MASTER", kMasterPassword, {}));
    EXPECT_EQ(failures("MASTER"), 0);
}

// Someone without an account types wrong MASTER passwords at the counter: there the tries soon
// wait, while the owner at the office logs in at once. The owner's login clears the name's count
// at every workstation together, and only the office's own.
TEST_F(LoginSecurityTest, TheOwnerLogsInAtOnceWhileSomeoneElsewhereTypesWrongPasswords)
{
    TUsuario *u = TUsuario::GetInstance();
    {
        AtWorkstation balcao("BALCAO-2");
        for (int i = 0; i < LoginWait::kFreeFailures; ++i)
            EXPECT_FALSE(u->Login("MASTER", QStringLiteral("chute%1").arg(i), {}));
        EXPECT_GE(u->EsperaDoLogin("MASTER"), LoginWait::secondsAfter(5) - 1);
        EXPECT_EQ(failures("MASTER", "BALCAO-2"), 5);
    }

    TFrmLogin dialog;
    dialog.show();
    tryLogin(dialog, "MASTER", kMasterPassword);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.lblEspera->isVisible());
    EXPECT_TRUE(u->Logado());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('/').toStdString();
    EXPECT_EQ(failures("MASTER", "(todas as estações)"), 0);

    AtWorkstation balcao("BALCAO-2");
    EXPECT_GE(u->EsperaDoLogin("MASTER"), 1);
    EXPECT_EQ(failures("MASTER", "BALCAO-2"), 5);
}

// A workstation reports its own name: one that changes it every two tries, or calls itself the
// owner's, still meets the wait that the name's wrong passwords at every workstation together
// earn, from the eleventh on. So does the owner then; the owner's own way in is brenta-db's
// password file, which clears MASTER's counts everywhere.
TEST_F(LoginSecurityTest, AWorkstationThatChangesItsNameStillWaitsAndTheOwnerHasBrentaDb)
{
    TUsuario *u = TUsuario::GetInstance();
    for (int n = 0; n < LoginWait::kFreeFailuresEverywhere / 2; ++n) {
        AtWorkstation falsa(QStringLiteral("FALSA-%1").arg(n));
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(u->Login("MASTER", QStringLiteral("chute%1%2").arg(n).arg(i), {}));
            EXPECT_EQ(u->SegundosDeEspera(), 0) << n << i;
        }
    }
    for (const QString &estacao : {QStringLiteral("FALSA-NOVA"), QStringLiteral("(todas as estações)"),
                                   TDadosPC_Net().Computador()}) {
        AtWorkstation aqui(estacao);
        // The right password too: it is not even checked before its time.
        EXPECT_FALSE(u->Login("MASTER", kMasterPassword, {})) << estacao.toStdString();
        EXPECT_GE(u->SegundosDeEspera(), LoginWait::secondsEverywhereAfter(10) - 1)
            << estacao.toStdString();
        EXPECT_FALSE(u->Logado());
    }
    EXPECT_EQ(failures("MASTER", "(todas as estações)"), 10);
    // Waiting tries are not counted, and a workstation that calls itself by the name of the
    // count of all of them is told apart.
    EXPECT_EQ(failures("MASTER", "[(todas as estações)]"), 0);
    EXPECT_EQ(refusals().size(), 10);

    UserPassword::setMasterPassword(db(), "novasenha1");
    EXPECT_TRUE(u->Login("MASTER", "novasenha1", {}));
    EXPECT_EQ(count("LOGIN_FALHAS", "LOGIN = 'MASTER'"), 0);
}

// A name no user has waits as a user's name does, so the waits tell nobody which names exist.
// Whatever is typed at a workstation, its rows in the log stay few: a workstation counts twenty
// names one by one and the rest together, which then wait alike.
TEST_F(LoginSecurityTest, UnknownNamesWaitAsKnownOnesAndTheLogStaysBounded)
{
    TUsuario *u = TUsuario::GetInstance();
    for (const QString &nome : {QStringLiteral("MASTER"), QStringLiteral("NINGUEM")}) {
        for (int i = 0; i < LoginWait::kFreeFailures; ++i) {
            EXPECT_FALSE(u->Login(nome, "errada1", {}));
            EXPECT_EQ(u->SegundosDeEspera(), 0) << nome.toStdString() << i;
        }
        EXPECT_FALSE(u->Login(nome, "errada1", {}));
        EXPECT_GE(u->SegundosDeEspera(), LoginWait::secondsAfter(5) - 1) << nome.toStdString();
        EXPECT_LE(u->SegundosDeEspera(), LoginWait::secondsAfter(5)) << nome.toStdString();
    }

    // Eighteen more names fill the workstation's twenty; the next ones count together.
    for (int i = 1; i <= 18 + LoginWait::kFreeFailures; ++i)
        EXPECT_FALSE(u->Login(QStringLiteral("NOME%1").arg(i), "errada1", {}));
    EXPECT_EQ(count("LOGIN_FALHAS", "ESTACAO not starting with '(todas'"), 21);
    // At every workstation together each name counts on its own: far fewer than any cap.
    EXPECT_EQ(count("LOGIN_FALHAS", "ESTACAO starting with '(todas'"), 2 + 18 + LoginWait::kFreeFailures);
    EXPECT_EQ(failures("(outros nomes)"), LoginWait::kFreeFailures);
    EXPECT_FALSE(u->Login("MAIS-UM", "errada1", {}));
    EXPECT_GE(u->SegundosDeEspera(), LoginWait::secondsAfter(5) - 1);

    // Five rows for each of the two names, one for each other name.
    EXPECT_EQ(refusals().size(), 5 + 5 + 18 + LoginWait::kFreeFailures);
    EXPECT_TRUE(refusals().last().contains("nomes além dos 20 contados um a um"))
        << refusals().last().toStdString();
}

// A password an earlier version kept as an unsalted MD5 digest (bare, or wrapped by the upgrade)
// lets its user in once more, and only by choosing a new password there; cancelling that leaves
// everything as it was.
TEST_F(LoginSecurityTest, AnOlderDigestLetsItsUserInOnlyWithANewPassword)
{
    const QString md5 = GerarHashMD5(kMasterPassword);
    for (const QString &stored : {md5, PasswordHash::wrapLegacyDigest(md5)}) {
        SCOPED_TRACE(stored.left(4).toStdString());
        TUsuario::Reset();
        db().execute("update USUARIO set SENHA = :pa0 where LOGIN = 'MASTER'", {stored});
        dialogs.clear();
        messages->clear();
        bool cancel = true;
        QStringList refused;
        onDialog["fTrocarSenhaAntiga"] = [&](QDialog *d) {
            d->show();
            screenshotIfAsked(d, "trocar-senha-antiga");
            auto *nova = d->findChild<QLineEdit *>("EdtNovaSenha");
            auto *confirmacao = d->findChild<QLineEdit *>("EdtConfirmacao");
            EXPECT_TRUE(d->findChild<QLineEdit *>("EdtSenhaAtual")->isHidden());
            if (cancel) {
                UserInput::clickOn(d->findChild<QPushButton *>("bbCancelar"));
                return d->result();
            }
            for (const auto &[a, b] : {std::pair{QString::fromLatin1(kMasterPassword),
                                                 QString::fromLatin1(kMasterPassword)},
                                       {QStringLiteral("12345"), QStringLiteral("12345")},
                                       {QStringLiteral("nova123"), QStringLiteral("nova123")}}) {
                UserInput::type(nova, a);
                UserInput::type(confirmacao, b);
                UserInput::clickOn(d->findChild<QPushButton *>("bbOK"));
            }
            refused = messages->texts();
            return d->result();
        };

        TFrmLogin dialog;
        dialog.show();
        // A wrong password is a wrong password, whatever the form.
        tryLogin(dialog, "MASTER", "errada1");
        EXPECT_EQ(messages->texts(), QStringList{kWrongPassword});
        EXPECT_TRUE(dialogs.isEmpty());

        tryLogin(dialog, "MASTER", kMasterPassword);
        EXPECT_EQ(dialogs, QStringList{"fTrocarSenhaAntiga"});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(TUsuario::GetInstance()->Logado());
        EXPECT_EQ(scalar("select SENHA from USUARIO where LOGIN = 'MASTER'").toString(), stored);

        cancel = false;
        messages->clear();
        tryLogin(dialog, "MASTER", kMasterPassword);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(refused, (QStringList{"Atenção...\nA nova senha deve ser diferente da atual.",
                                        "Atenção...\nA Senha deve ter no minomo 6 digitos e "
                                        "máximo 12 digitos."}));
        EXPECT_TRUE(messages->contains("Senha alterada com sucesso."));
        const QString now = scalar("select SENHA from USUARIO where LOGIN = 'MASTER'").toString();
        bool outdated = true;
        EXPECT_TRUE(PasswordHash::verify("nova123", now, &outdated));
        EXPECT_FALSE(outdated);
        // The old password lets nobody in any more.
        TUsuario::Reset();
        EXPECT_FALSE(TUsuario::GetInstance()->Login("MASTER", kMasterPassword, {}));
        EXPECT_FALSE(TUsuario::GetInstance()->PrecisaNovaSenha());
        EXPECT_TRUE(TUsuario::GetInstance()->Login("MASTER", "nova123", {}));
    }
}

// A shop whose workstations share a Firebird server. MASTER without a password is never chosen
// at a workstation there, even with a first-start mark beside the server's file: the owner sets
// it with brenta-db through the server. The wait after wrong passwords is the server's.
class ServerLoginTest : public LoginSecurityTest
{
protected:
    static void SetUpTestSuite() { s_server = new FirebirdServer(serverPassword()); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    static QString serverPassword()
    {
        static const QString senha =
            QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::WithoutBraces)).left(20);
        return senha;
    }
    std::unique_ptr<QTemporaryDir> databaseFolder() override
    {
        return std::make_unique<QTemporaryDir>(s_server->dataFolder() + QStringLiteral("/db-XXXXXX"));
    }
    QString databaseText(const QString &path) override { return s_server->database(path); }
    QString databasePassword() override { return serverPassword(); }

    static inline FirebirdServer *s_server = nullptr;
};

TEST_F(ServerLoginTest, MastersPasswordComesFromTheOwnerAndTheWaitIsTheServers)
{
    addSettings(1);
    setTipoRegime(1, "S");
    db().execute("update USUARIO set SENHA = '' where PKIDUSUARIO = 0");
    UserPassword::leaveFirstStartMark(db(), m_databasePath);
    ASSERT_TRUE(QFile::exists(UserPassword::firstStartMarkPath(m_databasePath)));
    startMainWindow();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    EXPECT_TRUE(messages->contains("brenta-db upgrade --master-password-file"));
    EXPECT_TRUE(messages->contains(databaseText(m_databasePath)));
    EXPECT_TRUE(AppLifecycle::terminated());
    m_window.reset();

    // The owner, with the server's password in the program folder's settings.
    QFile senha(m_dir.filePath("senha-master.txt"));
    ASSERT_TRUE(senha.open(QIODevice::WriteOnly));
    senha.write("chefe123\n");
    senha.close();
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRENTA_HOME", m_dir.path() + "/");
    tool.setProcessEnvironment(env);
    tool.start(QCoreApplication::applicationDirPath() + "/brenta-db",
               {"upgrade", "--master-password-file", senha.fileName(), databaseText(m_databasePath)});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_FALSE(UserPassword::masterNeedsPassword(db()));

    // The next start logs MASTER in with it.
    AppLifecycle::clearTerminated();
    dialogs.clear();
    messages->clear();
    TUsuario::Reset();
    loginPassword = "chefe123";
    startMainWindow();
    EXPECT_EQ(dialogs, QStringList{"FrmLogin"});
    EXPECT_FALSE(AppLifecycle::terminated());
    EXPECT_EQ(TUsuario::GetInstance()->GetIDUsuario().Nome, "MASTER KORVA");
    m_window.reset();

    // Wrong passwords counted on the server: the right one waits its time.
    TUsuario::Reset();
    TUsuario *u = TUsuario::GetInstance();
    for (int i = 0; i < LoginWait::kFreeFailures; ++i)
        EXPECT_FALSE(u->Login("MASTER", "errada1", {}));
    EXPECT_FALSE(u->Login("MASTER", "chefe123", {}));
    EXPECT_GE(u->SegundosDeEspera(), LoginWait::secondsAfter(5) - 1);
    passTime("MASTER", LoginWait::secondsAfter(5));
    EXPECT_TRUE(u->Login("MASTER", "chefe123", {}));
}

namespace {

// The workstation each thread of a test types at.
thread_local QString t_estacao;

// Each of four workstations, on an attachment of its own to the server, makes `tentativas`
// tries at once with the others (they start together); answers the tries that failed.
int emQuatroEstacoes(const ConnectionParams &banco, int tentativas,
                     const std::function<void(SqlConnection &)> &tenta)
{
    std::latch largada(4);
    std::atomic<int> falhas{0};
    std::vector<std::thread> estacoes;
    for (int i = 0; i < 4; ++i) {
        estacoes.emplace_back([&, i] {
            t_estacao = QStringLiteral("CAIXA-%1").arg(i + 1);
            SqlConnection conexao(QStringLiteral("CAIXA%1").arg(i + 1));
            conexao.setParams(banco);
            try {
                conexao.open();
            } catch (...) {
                falhas += tentativas;
            }
            largada.arrive_and_wait();
            for (int t = 0; t < tentativas && conexao.isOpen(); ++t) {
                try {
                    tenta(conexao);
                } catch (...) {
                    ++falhas;
                }
            }
        });
    }
    for (std::thread &t : estacoes)
        t.join();
    return falhas.load();
}

} // namespace

// Wrong passwords typed at the same moment at four workstations, three at each, all count: each
// count is one statement adding one to what is stored, so the twelve count twelve for the name
// at every workstation together (and from the eleventh on the next try waits everywhere), three
// at each workstation, and each has its row in the log. The supervisor password's tries count
// the same way.
TEST_F(ServerLoginTest, TwelveWrongPasswordsTypedAtOnceAtFourWorkstationsCountTwelve)
{
    const int perfil = addProfile(QStringLiteral("CAIXA"));
    const int ana = addUser(QStringLiteral("ANA"), QStringLiteral("certa123"), perfil, false);
    LoginWait::workstation = [] { return t_estacao; };
    const ConnectionParams banco = db().params();

    EXPECT_EQ(emQuatroEstacoes(banco, 3,
                               [](SqlConnection &c) {
                                   LoginWait::contarLoginRecusado(c, QStringLiteral("ANA"));
                               }),
              0);
    EXPECT_EQ(failures("ANA", QStringLiteral("(todas as estações)")), 12);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(failures("ANA", QStringLiteral("CAIXA-%1").arg(i)), 3) << i;
    EXPECT_EQ(refusals().size(), 12);
    t_estacao = QStringLiteral("CAIXA-5");
    EXPECT_GE(TUsuario::GetInstance()->EsperaDoLogin(QStringLiteral("ANA")),
              LoginWait::secondsEverywhereAfter(12) - 1);

    EXPECT_EQ(emQuatroEstacoes(banco, 3,
                               [ana](SqlConnection &) {
                                   SenhaMasterTentativas::recusada(
                                       ana, QStringLiteral("Excluir uma conta a receber"));
                               }),
              0);
    EXPECT_EQ(failures("(senha master)", QStringLiteral("(todas as estações)")), 12);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(failures("(senha master)", QStringLiteral("CAIXA-%1").arg(i)), 3) << i;
    EXPECT_GE(SenhaMasterTentativas::espera(), LoginWait::secondsEverywhereAfter(12) - 1);
    LoginWait::workstation = nullptr;
}
