#include "sales/SalesData.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "sales/app/CadConfigApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

using CadConfigApp = SalesTest;

TEST_F(CadConfigApp, HoursStartOnSundayAndMessageCodesAreTheCompanysOwn)
{
    TfrmCadConfigApp tela;
    tela.setNameMenuAction("ac_conf_app");
    tela.resize(kPageArea);
    tela.show();

    // The settings row of the company.
    tela.ac_incluirExecute();
    QTest::keyClicks(tela.DBEditTaxaEntrega, "7,50");
    Handlers::run([&] { tela.ac_salvarExecute(); });
    EXPECT_DOUBLE_EQ(db().value("select TAXA_ENTREGA from CONFIG_APP where ID_EMPRESA = 1").toDouble(), 7.5)
        << messages->texts().join(" | ").toStdString();

    tela.PaginaExtra->setCurrentWidget(tela.tshHistorio);
    Handlers::run([&] { tela.btnInserirPrescClick(); });
    EXPECT_EQ(tela.rgDiaSemana->itemIndex(), 0);
    EXPECT_EQ(salesData().cdsEmpresa_Horarios->fieldByName("xDia")->asString(), "Domingo");
    EXPECT_FALSE(tela.btnInserirPresc->isEnabled());
    tela.dtpAbertura->setTime(QTime(9, 0));
    tela.dtpFechamento->setTime(QTime(17, 30));
    Handlers::run([&] { tela.btnSalvarPrescClick(); });
    EXPECT_TRUE(messages->contains("Horário salvo com sucesso!"));
    EXPECT_EQ(db().value("select HORA_FECHAMENTO from EMPRESA_HORARIOS where ID_EMPRESA = 1 and ID_DIA = 1").toTime(),
              QTime(17, 30));
    Handlers::run([&] { tela.ac_alterarExecute(); });
    tela.PaginaExtra->setCurrentWidget(tela.tshHistorio);
    screenshotIfAsked(&tela, "config_app_horarios");
    Handlers::run([&] { tela.ac_cancelarExecute(); });

    tela.PaginaExtra->setCurrentWidget(tela.tbaMensagem);
    for (int i = 0; i < 2; ++i) {
        Handlers::run([&] { tela.btnInserirMenClick(); });
        QTest::keyClicks(tela.DBEditCodigo, "A");
        QTest::keyClicks(tela.DBEditMensagem, i == 0 ? "PEDIDO RECEBIDO" : "OUTRA");
        Handlers::run([&] { tela.btnSalvarMenClick(); });
    }
    EXPECT_EQ(db().value("select count(*) from APP_MENSAGENS where ID_EMPRESA = 1").toInt(), 1)
        << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(db().value("select MENSAGEM from APP_MENSAGENS where ID = 'A'").toString().trimmed(), "PEDIDO RECEBIDO");
    EXPECT_EQ(tela.DBEditCodigo->maxLength(), 1);

    // Editing keeps the code.
    Handlers::run([&] { tela.btnAlterarMenClick(); });
    EXPECT_TRUE(tela.DBEditCodigo->isReadOnly());
    messages->answerYes();
    Handlers::run([&] { tela.btnCancelarMenClick(); });
    Handlers::run([&] { tela.btnExcluirMenClick(); });
    EXPECT_EQ(db().value("select count(*) from APP_MENSAGENS").toInt(), 0);
    Handlers::run([&] { tela.btnExcluirMenClick(); });
    EXPECT_TRUE(messages->contains("Não existe nenhum registro para ser excluido!"));
}

} // namespace
