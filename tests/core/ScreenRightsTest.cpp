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
#include "platform/data/SqlConnection.h"

#include <QAction>
#include <QTimer>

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
