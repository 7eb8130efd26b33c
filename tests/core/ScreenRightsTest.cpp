// Every screen of the program obeys the profile of its own ribbon action wherever it is opened
// from: created as another screen creates it (a look-up's button, a double click, another
// screen's button, the screen registry), with no name or with the name of an action the profile
// allows, it stays closed under a profile that denies its action or its view right.
#include "StartupFixture.h"
#include "support/UserInput.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "shell/Principal.h"
#include "shell/ProgramEntry.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>

#include <map>

namespace {

// The program as main starts it, logged in as a user whose profile the case writes.
class ScreenRightsEverywhere : public ProgramEntryTest
{
protected:
    // As the program's entry test prepares its database, with the user added before the
    // fixture's modules leave.
    void SetUp() override
    {
        StartupTest::SetUp();
        m_perfil = addProfile("ATENDENTE");
        addUser("ANA", "1234", m_perfil, false);
        loginUser = "ANA";
        loginPassword = "1234";
        addSettings(1);
        setTipoRegime(1, QStringLiteral("S"));
        delete DMClient2;
        delete DMClient;
        delete DMServer;
    }

    // The profile's row of an action: the action itself and the five levels ("IEACP", '-'
    // denies).
    void permit(const QString &action, bool actionAllowed, const QString &levels)
    {
        auto flag = [&](int i) { return levels.mid(i, 1) == "-" ? QString("F") : QString("V"); };
        DMServer->Conexao->execute(
            "update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, INSERIR, "
            "EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, "
            ":pa6, :pa7) matching (PKIDPERFIL, NOME)",
            {m_perfil, action, actionAllowed ? QString("V") : QString("F"), flag(0), flag(1),
             flag(2), flag(3), flag(4)});
    }

    int m_perfil = 0;
};

// Every persistent table of the database with its row count and its newest record version: a
// row written, changed or removed changes one of them.
std::map<QString, QString> estadoDoBanco(SqlConnection &conexao)
{
    QStringList consultas;
    QSqlQuery tabelas = conexao.query(
        "select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 and "
        "rdb$view_blr is null and coalesce(rdb$relation_type, 0) = 0 order by 1");
    while (tabelas.next())
        consultas << QStringLiteral("select '%1', count(*), max(rdb$record_version) from \"%1\"")
                         .arg(tabelas.value(0).toString());
    tabelas.finish();
    std::map<QString, QString> estado;
    // A statement reads at most 255 contexts.
    for (qsizetype i = 0; i < consultas.size(); i += 100) {
        QSqlQuery q = conexao.query(consultas.mid(i, 100).join(QStringLiteral(" union all ")));
        while (q.next())
            estado[q.value(0).toString()] = q.value(1).toString() + '/' + q.value(2).toString();
    }
    return estado;
}

QStringList mudancas(const std::map<QString, QString> &antes, const std::map<QString, QString> &depois)
{
    QStringList tabelas;
    for (const auto &[tabela, estado] : depois) {
        const auto it = antes.find(tabela);
        if (it == antes.end() || it->second != estado)
            tabelas << tabela;
    }
    return tabelas;
}

} // namespace

// Half the screens are denied their action, half only the right to view; a third are given the
// name of an action the profile allows, which does not choose their rights. The look-ups are
// given their own action, as the ribbon gives it: a look-up another screen opens to pick a row
// is a step of that screen's operation.
TEST_F(ScreenRightsEverywhere, EveryScreenOfAnActionIsRefusedWhereverItIsOpenedFrom)
{
    QStringList falhas;
    int recusadas = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        permit("ac_outra_tela", true, "IEACP");
        const QStringList classes = ScreenRegistry::classesWithActions();
        for (int i = 0; i < classes.size(); ++i) {
            const ScreenRegistry::Entry *entry = ScreenRegistry::find(classes[i]);
            if (!entry)
                continue; // not built yet: its action stays disabled
            std::unique_ptr<QWidget> tela(entry->create(nullptr));
            if (!ScreenRights::verificadaPelaBase(tela.get()))
                continue; // only the ribbon opens it, and the ribbon asks
            const QStringList acoes = ScreenRegistry::actionsOf(tela->metaObject());
            for (const QString &acao : acoes)
                permit(acao, i % 2 == 1, i % 2 ? "IEA-P" : "IEACP");
            if (tela->inherits("TfFormBaseConsulta"))
                tela->setProperty("NameMenuAction", acoes.value(0));
            else if (i % 3 == 0)
                tela->setProperty("NameMenuAction", QStringLiteral("ac_outra_tela"));
            messages->clear();
            const bool abriu = UserInput::opensAsAScreenOpensIt(tela.get());
            QTest::qWait(0);
            const QStringList esperadas{ScreenRights::textoRecusa(
                ScreenRights::Operacao::Abrir, ScreenRegistry::actionCaption(acoes.value(0)))};
            if (abriu || messages->texts() != esperadas)
                falhas << classes[i] + ": " + (abriu ? "abriu; " : "")
                              + messages->texts().join(" | ");
            ++recusadas;
        }
        messages->answerYes();
        UserInput::clickButtonOf(fPrincipal, fPrincipal->action("ac_sairdosistema"));
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    EXPECT_GT(recusadas, 90);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

// A profile that may only view (every action of the ribbon with its permission and the right to
// view, nothing else) opens every screen and writes nothing: each step that writes, found from
// what each screen class and each command declares, is pressed as its control is and answers with
// the profile's refusal, and the database is as it was. A class or command that declares nothing
// fails, and so does a declared step whose handler does not ask its right.
TEST_F(ScreenRightsEverywhere, EveryWritingStepOfTheRibbonIsRefusedToAProfileThatMayOnlyView)
{
    QStringList falhas;
    int passos = 0;
    QSet<QString> visitadas;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        try {
        for (QAction *a : fPrincipal->Acoes)
            permit(a->objectName(), true, "---C-");
        SqlConnection &conexao = *DMServer->Conexao;
        const std::map<QString, QString> inicio = estadoDoBanco(conexao);
        // The refusal names the screen by its ribbon button's caption.
        const auto recusa = [](ScreenRights::Operacao op, const QString &acao) {
            return ScreenRights::textoRecusa(op, fPrincipal->action(acao)->text());
        };
        // One step pressed as the user presses it; a control the profile keeps disabled or
        // hidden is refused already.
        const auto pressiona = [&](const QString &acao, QObject *controle,
                                   ScreenRights::Operacao op, const QString &oQue) {
            messages->clear();
            if (auto *b = qobject_cast<QAbstractButton *>(controle)) {
                // Enabled as the screen's own state would (a file read, a row chosen): the
                // handler itself must refuse.
                b->setEnabled(true);
                if (!b->isEnabled())
                    return;
                UserInput::openTabsOf(b);
                b->click();
            } else if (auto *a = qobject_cast<QAction *>(controle)) {
                a->setEnabled(true);
                if (!a->isEnabled())
                    return;
                a->trigger();
            } else if (auto *l = qobject_cast<QLabel *>(controle)) {
                // A link: what its click emits.
                l->setEnabled(true);
                UserInput::openTabsOf(l);
                emit l->linkActivated(QStringLiteral("#"));
            } else {
                falhas << oQue + ": o controle não existe";
                return;
            }
            ++passos;
            QApplication::processEvents();
            if (messages->texts() != QStringList{recusa(op, acao)})
                falhas << oQue + ": " + messages->texts().join(" | ");
        };
        everyRibbonScreen(fPrincipal, [&](QAction *a, QWidget *tela) {
            const QString acao = a->objectName();
            const QString classe = QString::fromLatin1(tela->metaObject()->className());
            visitadas << acao;
            const std::map<QString, QString> antes = estadoDoBanco(conexao);
            const std::vector<ScreenRights::Escrita> *declarados =
                ScreenRights::escritasDaClasse(tela->metaObject());
            if (!declarados)
                falhas << acao + " (" + classe + "): não declara o que grava";
            for (const ScreenRights::Escrita &e : declarados ? *declarados
                                                             : std::vector<ScreenRights::Escrita>{}) {
                if (!e.direitoProprio.isEmpty())
                    continue;
                QObject *controle = tela->findChild<QObject *>(e.controle);
                pressiona(acao, controle, e.operacao, acao + " " + e.controle);
            }
            // The form bases' own steps.
            using Op = ScreenRights::Operacao;
            for (const auto &[nome, op] : {std::pair{"ac_incluir", Op::Incluir},
                                           std::pair{"ac_alterar", Op::Alterar},
                                           std::pair{"ac_excluir", Op::Excluir}}) {
                if (QAction *base = tela->findChild<QAction *>(QString::fromLatin1(nome));
                    base && base->isEnabled()) {
                    messages->clear();
                    base->trigger();
                    ++passos;
                    if (messages->texts() != QStringList{recusa(op, acao)})
                        falhas << acao + " " + nome + ": " + messages->texts().join(" | ");
                }
            }
            const QStringList gravadas = mudancas(antes, estadoDoBanco(conexao));
            if (!gravadas.isEmpty())
                falhas << acao + ": gravou em " + gravadas.join(", ");
        });
        // Every action is declared: its screen's class, or itself when it opens none. A command
        // that writes is run from its button.
        const auto declaradas = ScreenRights::escritasDeclaradas();
        for (QAction *a : fPrincipal->Acoes) {
            const QString acao = a->objectName();
            const QString classe = fPrincipal->screenClassOf(acao);
            if (!classe.isEmpty()) {
                if (ScreenRegistry::find(classe) && !visitadas.contains(acao))
                    falhas << acao + " (" + classe + "): não abriu";
                continue;
            }
            const auto it = declaradas.find(acao);
            if (it == declaradas.end()) {
                falhas << acao + ": não declara o que grava";
                continue;
            }
            for (const ScreenRights::Escrita &e : it->second) {
                if (e.direitoProprio.isEmpty())
                    pressiona(acao, a, e.operacao, acao);
            }
        }
        const QStringList gravadas = mudancas(inicio, estadoDoBanco(conexao));
        if (!gravadas.isEmpty())
            falhas << "o percurso gravou em " + gravadas.join(", ");
        } catch (const Error &e) {
            falhas << "erro: " + e.message();
        }
        messages->answerYes();
        UserInput::clickButtonOf(fPrincipal, fPrincipal->action("ac_sairdosistema"));
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    EXPECT_GT(visitadas.size(), 100);
    EXPECT_GT(passos, 30);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}
