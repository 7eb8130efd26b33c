/*
 * Enters a company's app settings, opening hours and message codes on their screen with keys and
 * clicks, then reads the saved rows back with SQL. The steps depend on each other: the settings
 * row is saved first, because the hours and messages are typed on tabs reached by opening that row
 * from the grid with F4. Each tab has its own insert and save buttons, separate from the F1 and F6
 * that serve the settings row.
 */
#include "sales/SalesData.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "platform/ui/DataGrid.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "sales/app/CadConfigApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

class CadConfigApp : public SalesTest
{
protected:
    // A key pressed where the focus is on the screen (the screen itself when no box has it).
    static void tecla(QWidget *tela, Qt::Key key) { UserInput::pressOnScreen(tela, key); }
    // A click on the tab of `pagina`.
    static void abrirAba(QTabWidget *abas, QWidget *pagina) { UserInput::clickTab(abas, pagina); }
    // A time typed digit by digit from the hour.
    static void digitarHora(QTimeEdit *box, const QTime &hora)
    {
        UserInput::focus(box);
        // Typing starts at the hour section, so "0900" fills the hour and moves on to the minutes;
        // from another section the digits would land in the wrong part.
        box->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(box, hora.toString("HHmm"));
    }
};

TEST_F(CadConfigApp, HoursStartOnSundayAndMessageCodesAreTheCompanysOwn)
{
    TfrmCadConfigApp tela;
    tela.setNameMenuAction("ac_conf_app");
    tela.resize(kPageArea);
    tela.show();

    // The settings row of the company.
    tecla(&tela, Qt::Key_F1);
    UserInput::type(tela.DBEditTaxaEntrega, "7,50");
    tecla(&tela, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(db().value("select TAXA_ENTREGA from CONFIG_APP where ID_EMPRESA = 1").toDouble(), 7.5)
        << messages->texts().join(" | ").toStdString();

    // The saved row shown, then its hours' tab.
    UserInput::press(tela.Grid, Qt::Key_F4);
    ASSERT_EQ(tela.Paginas->currentWidget(), tela.pagCadastro);
    abrirAba(tela.PaginaExtra, tela.tshHistorio);
    UserInput::clickOn(tela.btnInserirPresc);
    EXPECT_EQ(tela.rgDiaSemana->itemIndex(), 0);
    EXPECT_EQ(salesData().cdsEmpresa_Horarios->fieldByName("xDia")->asString(), "Domingo");
    // While a new day is being entered, a second insert cannot be started.
    EXPECT_FALSE(tela.btnInserirPresc->isEnabled());
    digitarHora(tela.dtpAbertura, QTime(9, 0));
    digitarHora(tela.dtpFechamento, QTime(17, 30));
    UserInput::clickOn(tela.btnSalvarPresc);
    EXPECT_TRUE(messages->contains("Horário salvo com sucesso!"));
    // The day is stored counting from 1 while the radio group counts from 0, so Sunday is index 0
    // on the screen and ID_DIA 1 in the table.
    EXPECT_EQ(db().value("select HORA_FECHAMENTO from EMPRESA_HORARIOS where ID_EMPRESA = 1 and ID_DIA = 1").toTime(),
              QTime(17, 30));
    tecla(&tela, Qt::Key_F2);
    abrirAba(tela.PaginaExtra, tela.tshHistorio);
    screenshotIfAsked(&tela, "config_app_horarios");
    tecla(&tela, Qt::Key_F5);

    UserInput::press(tela.Grid, Qt::Key_F4);
    ASSERT_EQ(tela.Paginas->currentWidget(), tela.pagCadastro);
    abrirAba(tela.PaginaExtra, tela.tbaMensagem);
    // Both passes type the code "A". The second must not be stored, and must not overwrite the
    // first: one row remains, still with "PEDIDO RECEBIDO".
    for (int i = 0; i < 2; ++i) {
        UserInput::clickOn(tela.btnInserirMen);
        UserInput::type(tela.DBEditCodigo, "A");
        UserInput::type(tela.DBEditMensagem, i == 0 ? "PEDIDO RECEBIDO" : "OUTRA");
        UserInput::clickOn(tela.btnSalvarMen);
    }
    EXPECT_EQ(db().value("select count(*) from APP_MENSAGENS where ID_EMPRESA = 1").toInt(), 1)
        << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(db().value("select MENSAGEM from APP_MENSAGENS where ID = 'A'").toString().trimmed(), "PEDIDO RECEBIDO");
    EXPECT_EQ(tela.DBEditCodigo->maxLength(), 1);

    // Editing keeps the code.
    UserInput::clickOn(tela.btnAlterarMen);
    EXPECT_TRUE(tela.DBEditCodigo->isReadOnly());
    messages->answerYes();
    UserInput::clickOn(tela.btnCancelarMen);
    UserInput::clickOn(tela.btnExcluirMen);
    EXPECT_EQ(db().value("select count(*) from APP_MENSAGENS").toInt(), 0);
    // The table is empty by now, so this delete finds no row and must answer with a message.
    UserInput::clickOn(tela.btnExcluirMen);
    EXPECT_TRUE(messages->contains("Não existe nenhum registro para ser excluido!"));
}

} // namespace
