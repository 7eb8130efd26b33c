// The customer registry's clinic pages as a clerk drives them: the patient's treatments of a
// period, the record numbers per speciality (insert, change, print, delete) and the agreements
// that cover the patient.
#include "RegistriesFixture.h"
#include "support/UserInput.h"
#include "support/CrmModules.h"
#include "support/Screenshots.h"

#include "core/PartyLookups.h"
#include "customers/registry/CadClienteDizimista.h"
#include "verticals/clinic/AbasClinicaCliente.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "verticals/clinic/DMClientClinica.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Patient 1 "ANA PACIENTE" of company 1; patient 2 already holds record number 41; two
// specialities, two agreements and a professional.
class ClinicTabs : public RegistriesTest
{
protected:
    // Rows that others refer to are inserted first, such as the speciality before its
    // professional. The session's company is set before the two clinic modules are created, the
    // server one ahead of the client one. Both are globals that the tabs' data goes through, and
    // TearDown frees them.
    void SetUp() override
    {
        RegistriesTest::SetUp();
        m_crm = std::make_unique<CrmModules>();
        makeAdministrator();
        aMunicipality(900001, "ADAMANTINA", "SP");
        aSeller(1, 1, "VENDEDOR PADRAO");
        aCustomer(1, 1, "ANA PACIENTE", 1, 900001);
        aCustomer(2, 1, "BRUNO PACIENTE", 1, 900001);
        db().execute("insert into CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) values (1, 'ODONTO', 'S')");
        db().execute("insert into CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) values (2, 'CLINICA', 'S')");
        db().execute("insert into CL_PROFISSIONAIS (ID, ID_EMPRESA, ID_ESPECIALIDADE, NOME, ATIVO) "
                     "values (1, 1, 1, 'DRA. BEATRIZ', 'S')");
        for (auto [id, nome] : {std::pair{1, "PARTICULAR"}, std::pair{2, "UNIMED"}})
            db().execute("insert into CL_CONVENIO (ID, ID_EMPRESA, DESCRICAO, ATIVO) "
                         "values (:pa0, 1, :pa1, 'S')",
                         {id, QString::fromLatin1(nome)});
        // Payment form 17 is the one every row of aTreatment refers to.
        db().execute("update or insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT) "
                     "values (17, 1, 'A VISTA', current_timestamp) matching (ID, ID_EMPRESA)");
        // This number belongs to another patient and another speciality than the tests use, so it
        // shows that numbering runs over the whole company.
        db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                     "ID_ESPECIALIDADE, NUMERO) values (2, 1, 2, 41)");
        clientSession().idEmpresa_DM = 1;
        DM_Clinica_Server = new TDM_Clinica_Server();
        DM_Client_Clinica = new TDM_Client_Clinica();
    }
    // Modules are deleted in the reverse order of their creation: the clinic client, its server,
    // then the CRM modules, and the base fixture last.
    void TearDown() override
    {
        delete DM_Client_Clinica;
        delete DM_Clinica_Server;
        m_crm.reset();
        RegistriesTest::TearDown();
    }
    // Patient, professional, agreement and payment form are fixed to rows made in SetUp; a test
    // varies the ID, day and hour.
    void aTreatment(int id, const QDate &data, const char *hora)
    {
        db().execute("insert into CL_TRATAMENTOS (ID, ID_EMPRESA, ID_CLIENTE, ID_PROFISSIONAL, "
                     "DATA, HORA, STATUS, ID_CONVENIO, ID_FORMAPAGAMENTO) values "
                     "(:pa0, 1, 1, 1, :pa1, :pa2, 'A', 1, 17)",
                     {id, data, QString::fromLatin1(hora)});
    }
    // Looks the button up by object name and insists that it is enabled, since a click on a
    // disabled button does nothing and the failure would surface far from its cause. A failed
    // ASSERT leaves this helper but not the calling test, which runs on.
    static void click(QWidget *page, const char *botao)
    {
        auto *b = page->findChild<QPushButton *>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        ASSERT_TRUE(b->isEnabled()) << botao;
        UserInput::clickOn(b);
    }
    // Reads patient 1's number from the table and not from the page's dataset, so an unsaved edit
    // does not count.
    int numero(int especialidade)
    {
        return scalar("select NUMERO from CL_CLIENTE_NUM_PRONTUARIO where ID_CLIENTE = 1 "
                      "and ID_ESPECIALIDADE = :pa0",
                      {especialidade})
            .toInt();
    }

    // Created in SetUp and released there only after the clinic modules that were built on top of
    // it.
    std::unique_ptr<CrmModules> m_crm;
};

TEST_F(ClinicTabs, TheRegistrysTreatmentsTabListsThePatientsLastYear)
{
    // The dates are counted from today because the tab's period is too: 20 days and 11 months ago
    // fall within the last year, 13 months ago does not.
    const QDate hoje = QDate::currentDate();
    aTreatment(1, hoje.addDays(-20), "10:45:00");
    aTreatment(2, hoje.addMonths(-11), "08:30:00");
    aTreatment(3, hoje.addMonths(-13), "09:00:00");
    db().execute("update CLIENTE set PF_PJ = 'F', CPF = '529.982.247-25' where ID = 1");
    TfCadClienteDizimista form;
    // These lookup lists live outside the form and may hold rows loaded earlier; closing them
    // drops that content before the screen opens.
    referenceLookups().cdsMunicipio->close();
    partyLookups().cdsClienteTipo->close();
    openScreen(form, "ac_cliente");
    UserInput::choose(form.cbxCampos, "Nome do Cliente");
    UserInput::choose(form.cboxTipoConsulta, QStringLiteral("que contenha a(s) palavra(s)"));
    UserInput::type(form.edtPesquisa, "ANA");
    UserInput::clickOn(form.bbLocalizar);
    press(form, Qt::Key_F4);
    // Patient 1 must be the current record before the tab is opened, as the tab lists the
    // treatments of the customer on screen.
    ASSERT_EQ(form.DBEditNome->text(), "ANA PACIENTE");

    form.resize(kPageArea);
    openPageOf(form.TabTratamentos);
    auto *grade = form.TabTratamentos->findChild<DataGrid *>("GridTratamentos");
    ASSERT_NE(grade, nullptr);
    ClientDataSet *lista = DM_Client_Clinica->cdsConsTratamentos;
    ASSERT_EQ(lista->recordCount(), 2);
    // The list stands on its first row, and that is the treatment of 11 months ago, so the oldest
    // comes first.
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), 2);
    EXPECT_EQ(lista->fieldByName("NOMECLIENTE")->asString(), "ANA PACIENTE");
    EXPECT_EQ(lista->fieldByName("NOMEPROF")->asString(), "DRA. BEATRIZ");
    // For a natural person (PF_PJ 'F') the shared document column shows the CPF.
    EXPECT_EQ(lista->fieldByName("CPFCNPJ")->asString(), "529.982.247-25");
    screenshotIfAsked(&form, "cad-cliente-tratamentos");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

TEST_F(ClinicTabs, RecordNumbersAreInsertedChangedPrintedAndDeleted)
{
    // The page works without the registry form around it; mostrarCliente tells it which patient to
    // show.
    AbaProntuario pagina;
    pagina.resize(kPageArea);
    pagina.show();
    pagina.mostrarCliente(1);
    ClientDataSet *numeros = DM_Client_Clinica->cdsCL_CLiente_NUm_Prontuario;
    // Patient 2's number 41 must not appear here. With no record, changing is disabled, and
    // outside an edit so are saving and the speciality box.
    EXPECT_TRUE(numeros->isEmpty());
    EXPECT_FALSE(pagina.sbProntuarioAlterar->isEnabled());
    EXPECT_FALSE(pagina.sbProntuarioSalvar->isEnabled());
    EXPECT_FALSE(pagina.cbEspecialidadeProntuario->isEnabled());

    // The next number of the company, over every speciality.
    click(&pagina, "sbProntuarioInserir");
    EXPECT_EQ(pagina.edNumeroProntuario->text(), "42");
    click(&pagina, "sbProntuarioSalvar");
    EXPECT_TRUE(messages->contains("Informe a especialidade do prontuário."));
    // The refused save leaves the insert open, so the speciality can be chosen and saved without
    // starting again.
    EXPECT_TRUE(pagina.sbProntuarioSalvar->isEnabled());
    choose(pagina.cbEspecialidadeProntuario, "ODONTO");
    click(&pagina, "sbProntuarioSalvar");
    EXPECT_EQ(numero(1), 42);
    EXPECT_EQ(numeros->fieldByName("lookEspecialidade")->asString(), "ODONTO");

    click(&pagina, "sbProntuarioAlterar");
    // A typed number need not continue the sequence: 7 is accepted although 42 was proposed.
    type(pagina.edNumeroProntuario, "7");
    click(&pagina, "sbProntuarioSalvar");
    EXPECT_EQ(numero(1), 7);
    // The display field pads to four digits while the table keeps the plain 7.
    EXPECT_EQ(numeros->fieldByName("xNumero")->asString(), "0007");
    screenshotIfAsked(&pagina, "aba_prontuario_numeros");

    click(&pagina, "sbProntuarioImprimir");
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("Número do Prontuário")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("0007")) << lastPreview.toStdString();

    // A second number in the same speciality is refused and can be dropped.
    messages->clear();
    click(&pagina, "sbProntuarioInserir");
    choose(pagina.cbEspecialidadeProntuario, "ODONTO");
    click(&pagina, "sbProntuarioSalvar");
    // The messages were cleared before this insert, so whatever is shown now comes from the
    // refused save.
    EXPECT_FALSE(messages->shown().empty());
    EXPECT_TRUE(pagina.sbProntuarioCancelar->isEnabled());
    click(&pagina, "sbProntuarioCancelar");
    // Cancelling must drop the pending row from the dataset as well; the table never received it.
    EXPECT_EQ(numeros->recordCount(), 1);
    EXPECT_EQ(count("CL_CLIENTE_NUM_PRONTUARIO", "ID_CLIENTE = 1"), 1);

    // The answer is set before the click because the question comes up during it. "No" must leave
    // the row alone, "Yes" removes it.
    messages->answerNo();
    click(&pagina, "sbProntuarioExcluir");
    EXPECT_EQ(count("CL_CLIENTE_NUM_PRONTUARIO", "ID_CLIENTE = 1"), 1);
    messages->answerYes();
    click(&pagina, "sbProntuarioExcluir");
    EXPECT_EQ(count("CL_CLIENTE_NUM_PRONTUARIO", "ID_CLIENTE = 1"), 0);
    // The deletion is limited to the patient on the page.
    EXPECT_EQ(count("CL_CLIENTE_NUM_PRONTUARIO", "ID_CLIENTE = 2"), 1);
    EXPECT_FALSE(pagina.sbProntuarioImprimir->isEnabled());
}

TEST_F(ClinicTabs, ThePatientsAgreementIsChosenAndChanged)
{
    AbaProntuario pagina;
    pagina.resize(kPageArea);
    pagina.show();
    pagina.mostrarCliente(1);
    click(&pagina, "sbConvenioInserir");
    // Saving with no agreement chosen is refused but keeps the insert open, so the next save
    // completes the same record.
    click(&pagina, "sbConvenioSalvar");
    EXPECT_TRUE(messages->contains("Informe o convênio do paciente."));
    choose(pagina.cbConvenioCliente, "PARTICULAR");
    click(&pagina, "sbConvenioSalvar");
    EXPECT_EQ(count("CL_CLIENTE_CONVENIO", "ID_CLIENTE = 1 and ID_COVENIO = 1"), 1);
    // The lookup field turns the stored agreement ID into its description for the grid.
    EXPECT_EQ(DM_Client_Clinica->cdsCL_Cliente_Convenio->fieldByName("lookConvenio")->asString(),
              "PARTICULAR");

    click(&pagina, "sbConvenioAlterar");
    choose(pagina.cbConvenioCliente, "UNIMED");
    click(&pagina, "sbConvenioSalvar");
    // One row in total, and that row names agreement 2: the change rewrites the link instead of
    // adding a second one.
    EXPECT_EQ(count("CL_CLIENTE_CONVENIO", "ID_CLIENTE = 1"), 1);
    EXPECT_EQ(count("CL_CLIENTE_CONVENIO", "ID_CLIENTE = 1 and ID_COVENIO = 2"), 1);
    EXPECT_FALSE(pagina.sbConvenioSalvar->isEnabled());
}

} // namespace
