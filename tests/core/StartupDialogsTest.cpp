/*
 * Shows the company selection and database location dialogs and works them with simulated clicks
 * and keys. The company tests first write rows and set the user and company in DMClient, then
 * build the dialog and read the outcome from its result and the shared cdsEmpresaConsulta. The
 * dialogs are shown rather than run modally, so the fixture's scripts answer just the windows that
 * they open in turn. The request to end the program is a process-wide flag, which the fixture
 * clears around each test.
 */
#include "StartupFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "shell/settings/LocalBancoDados.h"
#include "shell/SelecionarEmpresas.h"
#include "data/DMClient.h"
#include "platform/os/IniFile.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

using StartupDialogsTest = StartupTest;

TEST_F(StartupDialogsTest, CompanySelectionShowsOnlyTheUsersCompaniesWhenTheSettingsSaySo)
{
    // The third argument turns on USAR_EMPRESAS_USUARIO; with its default of "N" the next test
    // sees all three companies.
    addSettings(1, "N", "S");
    addCompany("LOJA NORTE");
    const int sul = addCompany("LOJA SUL");
    const int ana = addUser("ANA", "1", 0, false);
    // Of the three companies only LOJA SUL is linked to ANA, so the count of 1 shows that the list
    // was filtered and the ID shows which company was kept.
    db().execute("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (:pa0, :pa1)",
                 {ana, sul});
    DMClient->IDUsuario = ana;
    DMClient->idEmpresa_DM = 0;

    TfSelecionarEmpresas dialog;
    dialog.show();
    ClientDataSet *empresas = DMClient->cdsEmpresaConsulta;
    ASSERT_EQ(empresas->recordCount(), 1);
    EXPECT_EQ(empresas->fieldByName("ID")->asInteger(), sul);
    EXPECT_EQ(dialog.Grid->dataSet(), empresas);
    EXPECT_EQ(dialog.windowTitle(), "SELECIONAR EMPRESAS ");
    UserInput::press(dialog.Grid, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(AppLifecycle::terminated());
}

TEST_F(StartupDialogsTest, CompanySelectionStartsOnTheCompanyInUseAndCancelEndsTheProgram)
{
    addSettings(1);
    const int norte = addCompany("LOJA NORTE");
    addCompany("LOJA SUL");
    // The template's company has ID 1 and new keys are the highest plus one, so LOJA NORTE is 2 of
    // 3: a cursor left on the first or last key would not pass.
    DMClient->idEmpresa_DM = norte;
    TfSelecionarEmpresas dialog;
    dialog.show();
    EXPECT_EQ(DMClient->cdsEmpresaConsulta->recordCount(), 3);
    EXPECT_EQ(DMClient->cdsEmpresaConsulta->fieldByName("ID")->asInteger(), norte);
    UserInput::clickOn(dialog.bbCancelar);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(AppLifecycle::terminated());
}

// A click on a column title sorts the companies by it, a second click the other way round;
// the row chosen after sorting is the one the user sees first.
TEST_F(StartupDialogsTest, CompanySelectionSortsByAClickOnAColumnTitle)
{
    addSettings(1);
    const int norte = addCompany("LOJA NORTE");
    const int sul = addCompany("LOJA SUL");
    // Gives the template's company a known name that sorts before both LOJA names.
    db().execute("update EMPRESA set NOMEFANTASIA = 'AURORA MODAS' where ID = 1");
    DMClient->idEmpresa_DM = norte;
    TfSelecionarEmpresas dialog;
    dialog.resize(640, 360);
    dialog.show();
    const int nome = dialog.Grid->dataModel()->columnOf("NOMEFANTASIA");
    ASSERT_GE(nome, 0);
    auto nomes = [&] {
        QStringList out;
        for (int r = 0; r < dialog.Grid->model()->rowCount(); ++r)
            out << dialog.Grid->model()->index(r, nome).data().toString();
        return out;
    };
    UserInput::clickTitle(dialog.Grid->horizontalHeader(), nome);
    EXPECT_EQ(nomes(), (QStringList{"AURORA MODAS", "LOJA NORTE", "LOJA SUL"}));
    UserInput::clickTitle(dialog.Grid->horizontalHeader(), nome);
    EXPECT_EQ(nomes(), (QStringList{"LOJA SUL", "LOJA NORTE", "AURORA MODAS"}));
    EXPECT_EQ(dialog.Grid->horizontalHeader()->sortIndicatorSection(), nome);
    screenshotIfAsked(&dialog, "selecionar-empresas-ordenado");
    // LOJA SUL heads the descending list, so Return must pick it although LOJA NORTE was the
    // company in use when the dialog opened.
    UserInput::press(dialog.Grid, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DMClient->cdsEmpresaConsulta->fieldByName("ID")->asInteger(), sul);
}

TEST_F(StartupDialogsTest, DatabaseLocationWritesTheConnectionFileOnlyWhenComplete)
{
    const QString file = m_dir.filePath("outro/dbxconnections.ini");
    TFLocalBancoDados dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Localize o o arquivo do banco de dados");

    // Each click comes with one more field filled: none, then the ini path, then KORVA too. Each
    // adds one message, for the first field still empty.
    UserInput::clickOn(dialog.btnProximo);
    UserInput::type(dialog.edtdbx, file);
    UserInput::clickOn(dialog.btnProximo);
    UserInput::type(dialog.edtKORVA, "localhost/3050:/dados/KORVA.FDB");
    UserInput::clickOn(dialog.btnProximo);
    EXPECT_EQ(messages->texts(), (QStringList{"Por favor selecione o arquivo dbxconnection.ini",
                                              "Por favor selecione o arquivo KORVA.FDB",
                                              "Por favor selecione o arquivo DBNFE.FDB"}));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(dialog.isVisible());

    UserInput::type(dialog.edtDBNFE, "192.168.1.2/3050:/dados/DBNFE.FDB");
    UserInput::clickOn(dialog.btnProximo);
    EXPECT_EQ(IniFile::read(file, "KORVA", "database"), "localhost/3050:/dados/KORVA.FDB");
    EXPECT_EQ(IniFile::read(file, "DBNFE", "database"), "192.168.1.2/3050:/dados/DBNFE.FDB");
    // This notice comes through a modal message window, which the fixture's script records in
    // windowMessages; the refusals above went to messages.
    EXPECT_EQ(windowMessages,
              QStringList{"Atenção...O sistema será fechado por favor inicie novamente."});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(AppLifecycle::terminated());
}

TEST_F(StartupDialogsTest, DatabaseLocationFindButtonsFillTheEditsAndAbortAsksFirst)
{
    const QString fdb = m_databasePath;
    // Plays the user picking a file: with no script under this name the runner would answer
    // Rejected. The cast relies on the name belonging to a QFileDialog.
    onDialog["OpenDialog"] = [&](QDialog *d) {
        auto *files = static_cast<QFileDialog *>(d);
        files->selectFile(fdb);
        return int(QDialog::Accepted);
    };
    TFLocalBancoDados dialog;
    dialog.show();
    UserInput::clickOn(dialog.sbKORVA);
    EXPECT_EQ(dialog.edtKORVA->text(), fdb);

    // The question is asked during the click, so the answer has to be set before it.
    messages->answerNo();
    UserInput::clickOn(dialog.sbAbortar);
    EXPECT_TRUE(messages->contains("Deseja realmente abortar a configuração da Conexão ?"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(AppLifecycle::terminated());
    messages->answerYes();
    UserInput::clickOn(dialog.sbAbortar);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(AppLifecycle::terminated());
}
