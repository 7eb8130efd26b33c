/*
 * Drives four small windows through their own widgets: the report parameters, the settings frame,
 * an option chooser and the about box. The first two run on the database fixture, whose recorded
 * messages show what was refused. The frame gets its user, its rights and the closing of its page
 * from FormSession hooks, set before it is built and shown. The chooser runs under a replaced
 * modal runner that clicks in it and hands back its result.
 */
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include "core/Base.h"
#include "core/FormBaseParamRelatorio.h"
#include "core/FormSupport.h"
#include "core/ParamRelDinamico.h"
#include "shell/SobreSistema.h"
#include "core/Utilities.h"
#include "data/ClientSession.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Counts how often each button gets past the inherited handler. An inverted period must leave both
// counters alone, so the inherited handler has to throw rather than return; a descendant can then
// put its report after that call without testing the dates again.
class TfParamRelTeste : public TfFormBaseParamRelatorio
{
public:
    void bbVisualizarClick() override
    {
        TfFormBaseParamRelatorio::bbVisualizarClick();
        ++previews;
    }
    void bbGradeExportacaoClick() override
    {
        TfFormBaseParamRelatorio::bbGradeExportacaoClick();
        ++exports;
    }
    int previews = 0;
    int exports = 0;
};

} // namespace

class SmallDialogs : public DatabaseTest
{
};

TEST_F(SmallDialogs, TheReportParametersRefuseAnInvertedPeriodOnly)
{
    TfParamRelTeste dialog;
    EXPECT_EQ(dialog.windowTitle(), "Parâmetros Relatório");
    EXPECT_EQ(dialog.property("Tag").toInt(), 1);
    dialog.show();
    screenshotIfAsked(&dialog, "parametros-relatorio");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(dialog.dtpInicio->date(), today);
    EXPECT_EQ(dialog.dtpFim->date(), today);

    // Equal dates pass.
    UserInput::clickOn(dialog.bbVisualizar);
    UserInput::clickOn(dialog.bbGradeExportacao);
    EXPECT_EQ(dialog.previews, 1);
    EXPECT_EQ(dialog.exports, 1);
    EXPECT_TRUE(messages->shown().empty());

    // Only the start moves, to one day after the end: the smallest period that is inverted.
    UserInput::typeDate(dialog.dtpInicio, today.addDays(1));
    UserInput::clickOn(dialog.bbVisualizar);
    UserInput::clickOn(dialog.bbGradeExportacao);
    // Both counters still hold the 1 from the equal dates, while the message came twice, once for
    // each button.
    EXPECT_EQ(dialog.previews, 1);
    EXPECT_EQ(dialog.exports, 1);
    EXPECT_EQ(messages->count("Atenção... data inicio deve ser menor ou igual a data final."), 2);

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SmallDialogs, TheSettingsFrameShowsTheUserAndClosesItsPageOnEsc)
{
    // Session and hook name the same user, so the status text is the same whichever of them the
    // frame reads.
    clientSession().IDUsuario = 9;
    clientSession().NomeUsuario = "CARLA";
    FormSession::loggedUserHook = [] {
        // The two flags differ on purpose: the first must arrive as Usuario_Autoriza_Pagamentos
        // and the second as Usuario_Audita_Caixa, and a swap would fail below.
        return FormSession::LoggedUser{9, "CARLA", true, false};
    };
    // A profile that allows the frame everything: what is tested here is its keys and status.
    FormSession::permissionsHook = [](const QString &) {
        return FormSession::Levels{true, true, true, true, true, true};
    };
    QWidget page;
    QWidget *closedPage = nullptr;
    // Stands in for the main window: it records which widget asked to be closed and reports
    // success without closing anything.
    FormSession::closePageHook = [&](QWidget *p) {
        closedPage = p;
        return true;
    };
    // The page is the parent and deletes the frame when the test ends.
    auto *frame = new TfBase(&page);
    // The page holds the frame laid out over it, as a main window page does.
    (new QVBoxLayout(&page))->addWidget(frame);
    page.resize(1000, 600);
    page.show();
    screenshotIfAsked(&page, "tela-base");
    // The frame has read its user by now; the checks below work on what it kept.
    FormSession::loggedUserHook = nullptr;

    EXPECT_EQ(frame->findChild<QLabel *>("StatusPanel0")->text(), "Usuário Logado : 9 - CARLA");
    EXPECT_TRUE(frame->Usuario_Autoriza_Pagamentos);
    EXPECT_FALSE(frame->Usuario_Audita_Caixa);
    const std::pair<const char *, QKeySequence> keys[] = {
        {"ac_incluir", Qt::Key_F1}, {"ac_alterar", Qt::Key_F2}, {"ac_excluir", Qt::Key_F3},
        {"ac_visualizar", Qt::Key_F4}, {"ac_cancelar", Qt::Key_F5}, {"ac_salvar", Qt::Key_F6},
        {"ac_sair", Qt::Key_Escape}};
    for (const auto &[name, key] : keys) {
        auto *a = frame->findChild<QAction *>(name);
        // Stops the test on a missing action, because the next line would use the null pointer.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->shortcut(), key) << name;
    }
    for (const char *name : {"tbtnIncluir", "tbtnAlterar", "tbtnExcluir", "tbtnCancelar",
                             "tbtnSalvar", "tbtnSair"})
        EXPECT_NE(frame->findChild<QToolButton *>(name), nullptr) << name;

    // The empty handlers of the base do nothing.
    UserInput::clickOn(frame->findChild<QToolButton *>("tbtnIncluir"));
    EXPECT_TRUE(messages->shown().empty());

    UserInput::clickOn(frame->findChild<QToolButton *>("tbtnSair"));
    // The hook receives the frame itself, not the widget that holds it.
    EXPECT_EQ(closedPage, frame);
    // The hook writes to a local of this test, so it must go before that local does. Removing it
    // also sets up the next step, in which no page can be closed.
    FormSession::closePageHook = nullptr;

    // Without a main window page, the frame's own window closes.
    TfBase window;
    window.show();
    UserInput::pressOnScreen(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(Chooser, TheCallerFillsTheOptionsAndReadsTheChoice)
{
    struct Case
    {
        const char *button;
        int pick;
        bool confirmed;
    };
    // A null button name stands for leaving with Esc. The cancelled case picks option 1 and still
    // reads index 1 afterwards, so a caller has to look at bConfirmado before using the choice.
    for (const Case c : {Case{"bbOK", 1, true}, Case{"bbCancelar", 1, false}, Case{nullptr, 0, false}}) {
        TfParamRelDinamico chooser;
        EXPECT_EQ(chooser.windowTitle(), "Escolha o Parâmetro :");
        // Drops the options already there, so the two added next have the indexes 0 and 1 that the
        // cases pick.
        chooser.rgTipoParam->clear();
        chooser.rgTipoParam->addItem("Impressão Vendedor ");
        chooser.rgTipoParam->addItem("Impressão Administrativa");
        chooser.rgTipoParam->setItemIndex(0);
        // No modal loop runs here, so the runner shows the dialog itself, makes the choice and
        // returns the result that the click or key left in it.
        ModalRunner::setRunner([&](QDialog *d) {
            d->show();
            screenshotIfAsked(d, "escolha-impressao");
            UserInput::clickOn(d->findChild<RadioGroup *>("rgTipoParam")->button(c.pick));
            if (c.button)
                UserInput::clickOn(d->findChild<QPushButton *>(c.button));
            else
                QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        ModalRunner::exec(&chooser);
        // The runner refers to this turn's case, so it is removed before the turn ends.
        ModalRunner::setRunner(nullptr);
        EXPECT_EQ(chooser.bConfirmado, c.confirmed) << (c.button ? c.button : "Esc");
        EXPECT_EQ(chooser.rgTipoParam->itemIndex(), c.pick);
        EXPECT_FALSE(chooser.isVisible());
    }
}

TEST(AboutBox, ShowsTheVersionAndTheSystemDriveMark)
{
    TfSobreSistema about;
    EXPECT_EQ(about.windowTitle(), "Informações do Sistema");
    EXPECT_EQ(about.findChild<QLabel *>("LVersao")->text(),
              "Versão do Software : " + VersaoDoExecutavel());
    const QString id = about.findChild<QLabel *>("lblID")->text();
    EXPECT_TRUE(QRegularExpression("^C\\|[0-9A-F]{8}$").match(id).hasMatch()) << id.toStdString();
    // Skips the two characters "C|": from "C|1A2B3C4D" the part compared with the drive's serial
    // is "1A2B3C4D".
    EXPECT_EQ(id.mid(2), SerialVolumeDisco("C"));
    const QStringList lines = about.Memo1->toPlainText().split('\n');
    // Seven lines, the first of them empty. The comparison is exact, so the blank at the end of
    // the second line counts.
    EXPECT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Brenta, ");
    EXPECT_EQ(lines[6], "retrabalho.");
    EXPECT_TRUE(about.Memo1->isReadOnly());
    about.show();
    screenshotIfAsked(&about, "sobre-sistema");
    UserInput::clickOn(about.findChild<QPushButton *>("bbSair"));
    EXPECT_FALSE(about.isVisible());
}
