// The supervisor password as a cashier meets it at the till: guessing it waits as guessing a
// login does, at the till and at every till together, every try is in the audit log with what
// it was asked for, and a stored password shorter than a login's unlocks nothing until the
// supervisor replaces it. Driven through its dialog as a person types.
#include "StartupFixture.h"
#include "support/Screenshots.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"

#include "core/MasterPassword.h"
#include "core/SenhaMaster.h"
#include "core/Usuario.h"
#include "data/ClientSession.h"
#include "platform/os/DadosPC_Net.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kSenhaMasterInvalida = QStringLiteral("Atenção... Senha Master Inválida.");
const QString kSenhaSupervisor = QStringLiteral("654321"); // the settings' password of the fixture

// While it lives, this process is the till of that name.
struct NoCaixa
{
    explicit NoCaixa(const QString &nome) { LoginWait::workstation = [nome] { return nome; }; }
    ~NoCaixa() { LoginWait::workstation = nullptr; }
};

} // namespace

class SupervisorPasswordTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        addSettings(1);
        ASSERT_TRUE(clientSession().SelecionaConfig_Gerais_Empresa(1));
        m_caixa = addUser("CAIXA", "caixa123", addProfile("CAIXA"), false);
        ASSERT_TRUE(TUsuario::GetInstance()->Login("CAIXA", "caixa123", {}));
        clientSession().IDUsuario = m_caixa;
    }

    void TearDown() override
    {
        LoginWait::workstation = nullptr;
        StartupTest::TearDown();
    }

    // The supervisor password's rows of the audit log, oldest first: "ID_USUARIO|CAMPOS".
    QStringList tries()
    {
        QStringList out;
        QSqlQuery q = db().query("select ID_USUARIO, CAMPOS from LOG where ACAO = 'M' order by ID");
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString();
        return out;
    }

    // As if that much time had passed since the last wrong try, at every till.
    void passTime(int seconds)
    {
        db().execute(QStringLiteral("update LOGIN_FALHAS set ULTIMA_FALHA = dateadd(%1 second to "
                                    "ULTIMA_FALHA) where LOGIN = '(senha master)'")
                         .arg(-seconds));
    }

    // A guess typed into the dialog and OK clicked, as the cashier does.
    static void guess(TfSenhaMaster &dialog, const QString &senha)
    {
        UserInput::type(dialog.EditSenhaMasterConfirma, senha);
        UserInput::clickOn(dialog.bbOK);
    }

    int idCaixa() const { return m_caixa; }

    int m_caixa = 0;
};

// Five wrong tries cost nothing; the sixth, the right password among them, waits before it is
// even checked, holding what was typed, and is checked once the wait is over. Each try is in
// the log with the cashier, the till and what the password was asked for.
TEST_F(SupervisorPasswordTest, AfterFiveWrongTriesTheNextWaitsAndEveryTryIsLogged)
{
    const QString estacao = TDadosPC_Net().Computador();
    TfSenhaMaster dialog(nullptr, QStringLiteral("Reabrir a venda 12"));
    dialog.show();
    EXPECT_EQ(dialog.lblParaQue->text(), "Para: Reabrir a venda 12");
    for (int i = 1; i <= LoginWait::kFreeFailures; ++i) {
        guess(dialog, QStringLiteral("chute%1").arg(i));
        EXPECT_EQ(messages->count(kSenhaMasterInvalida), i);
        EXPECT_FALSE(dialog.lblEspera->isVisible());
        EXPECT_TRUE(dialog.EditSenhaMasterConfirma->text().isEmpty());
    }
    guess(dialog, kSenhaSupervisor);
    EXPECT_FALSE(dialog.bOKConfirmado);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages->count(kSenhaMasterInvalida), LoginWait::kFreeFailures);
    EXPECT_TRUE(dialog.lblEspera->isVisible());
    EXPECT_TRUE(dialog.lblEspera->text().startsWith(
        "Atenção... Foram muitas tentativas com a senha master errada.\nA próxima será "
        "conferida em "))
        << dialog.lblEspera->text().toStdString();
    EXPECT_FALSE(dialog.bbOK->isEnabled());
    EXPECT_TRUE(dialog.EditSenhaMasterConfirma->isReadOnly());
    EXPECT_EQ(dialog.EditSenhaMasterConfirma->text(), kSenhaSupervisor);
    screenshotIfAsked(&dialog, QStringLiteral("senha-master-espera"));

    QStringList log = tries();
    ASSERT_EQ(log.size(), LoginWait::kFreeFailures);
    for (int i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i], QStringLiteral("%1|Senha master recusada (%2ª tentativa errada seguida) "
                                         "para: Reabrir a venda 12. Usuário: CAIXA. Estação: %3.")
                              .arg(idCaixa())
                              .arg(i + 1)
                              .arg(estacao));
    }
    // No password, wrong or right, is written to the log.
    EXPECT_EQ(count("LOG", "CAMPOS containing 'chute' or CAMPOS containing '654321'"), 0);

    passTime(LoginWait::secondsAfter(LoginWait::kFreeFailures));
    // The dialog asks again each second: waited for, as the cashier waits.
    QElapsedTimer relogio;
    relogio.start();
    while (!dialog.bOKConfirmado && relogio.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_TRUE(dialog.bOKConfirmado);
    EXPECT_FALSE(dialog.isVisible());
    log = tries();
    ASSERT_EQ(log.size(), LoginWait::kFreeFailures + 1);
    EXPECT_EQ(log.last(), QStringLiteral("%1|Senha master aceita para: Reabrir a venda 12. Usuário: "
                                         "CAIXA. Estação: %2.")
                              .arg(idCaixa())
                              .arg(estacao));
    // The right password ends the run here and at every till.
    EXPECT_EQ(count("LOGIN_FALHAS", "LOGIN = '(senha master)'"), 0);
}

// Tries spread over tills, or over names a till gives itself, still add up: from the eleventh
// wrong try on, every till waits, the right password included. A login name typed as the
// count's own name makes the supervisor password wait nowhere.
TEST_F(SupervisorPasswordTest, TriesAtManyTillsAddUp)
{
    {
        NoCaixa login(QStringLiteral("CAIXA-1"));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(TUsuario::GetInstance()->Login("(senha master)", "qualquer", {}));
    }
    for (int n = 0; n < LoginWait::kFreeFailuresEverywhere / 2; ++n) {
        NoCaixa caixa(QStringLiteral("CAIXA-%1").arg(n));
        TfSenhaMaster dialog(nullptr, QStringLiteral("Excluir uma conta a receber"));
        dialog.show();
        guess(dialog, QStringLiteral("chute%1a").arg(n));
        guess(dialog, QStringLiteral("chute%1b").arg(n));
        EXPECT_FALSE(dialog.lblEspera->isVisible()) << n;
    }
    EXPECT_EQ(messages->count(kSenhaMasterInvalida), LoginWait::kFreeFailuresEverywhere);

    NoCaixa outro(QStringLiteral("CAIXA-NOVO"));
    TfSenhaMaster dialog(nullptr, QStringLiteral("Excluir uma conta a receber"));
    dialog.show();
    guess(dialog, kSenhaSupervisor);
    EXPECT_TRUE(dialog.lblEspera->isVisible());
    EXPECT_FALSE(dialog.bOKConfirmado);
    EXPECT_EQ(tries().size(), LoginWait::kFreeFailuresEverywhere);
    EXPECT_TRUE(tries().last().contains("(2ª tentativa errada seguida) para: Excluir uma conta a "
                                        "receber. Usuário: CAIXA. Estação: "))
        << tries().last().toStdString();
    dialog.reject();
}

// A stored supervisor password of four digits matches, but unlocks only once the supervisor
// has chosen one of at least six in its place; cancelling that unlocks nothing and keeps it.
TEST_F(SupervisorPasswordTest, AShortStoredPasswordIsReplacedBeforeItUnlocks)
{
    db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0",
                 {StoredPasswords::master("4321")});
    bool cancelar = true;
    QStringList avisos;
    onDialog["fTrocarSenhaMaster"] = [&](QDialog *d) {
        d->show();
        screenshotIfAsked(d, "trocar-senha-master");
        if (cancelar) {
            UserInput::clickOn(d->findChild<QPushButton *>("bbCancelar"));
            return d->result();
        }
        auto *nova = d->findChild<QLineEdit *>("EdtNovaSenha");
        auto *confirmacao = d->findChild<QLineEdit *>("EdtConfirmacao");
        for (const auto &[a, b] : {std::pair{QStringLiteral("4321"), QStringLiteral("4321")},
                                   {QStringLiteral("  12345 "), QStringLiteral("  12345 ")},
                                   {QStringLiteral("chefe2024"), QStringLiteral("chefe2024")}}) {
            UserInput::type(nova, a);
            UserInput::type(confirmacao, b);
            UserInput::clickOn(d->findChild<QPushButton *>("bbOK"));
        }
        avisos = messages->texts();
        return d->result();
    };

    const QString guardada = StoredPasswords::master("4321");
    {
        TfSenhaMaster dialog(nullptr, QStringLiteral("Excluir um ajuste de estoque"));
        dialog.show();
        guess(dialog, "4321");
        EXPECT_FALSE(dialog.bOKConfirmado);
        EXPECT_EQ(dialogs.count("fTrocarSenhaMaster"), 1);
        EXPECT_EQ(scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS").toString(), guardada);
        EXPECT_TRUE(tries().isEmpty());

        cancelar = false;
        guess(dialog, "4321");
        EXPECT_TRUE(dialog.bOKConfirmado);
    }
    // Four digits, then five once the blanks around are left out: both refused.
    EXPECT_EQ(avisos.count("Atenção...\nA Senha deve ter no minomo 6 digitos e máximo 12 digitos."),
              2)
        << avisos.join(" | ").toStdString();
    const QString nova = scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS").toString();
    EXPECT_TRUE(MasterPassword::matches("chefe2024", nova));
    ASSERT_EQ(tries().size(), 1);
    EXPECT_TRUE(tries()[0].endsWith("|Senha master aceita para: Excluir um ajuste de estoque (a "
                                    "senha master, curta demais, foi trocada por uma nova). "
                                    "Usuário: CAIXA. Estação: " + TDadosPC_Net().Computador() + "."))
        << tries()[0].toStdString();

    // The old password unlocks nothing any more.
    TfSenhaMaster depois(nullptr, QStringLiteral("Excluir um ajuste de estoque"));
    depois.show();
    guess(depois, "4321");
    EXPECT_FALSE(depois.bOKConfirmado);
    guess(depois, "chefe2024");
    EXPECT_TRUE(depois.bOKConfirmado);
}
