/*
 * Drives the customer registry and the screens and reports around it through real widgets against
 * a database, then checks the rows, messages, dialogs and printed text that result. The fixture
 * lays down a baseline of companies, seller, customer type and settings. A test adds its own rows,
 * opens the screen, types or searches, and reads the outcome back from SQL or from the shared
 * lookup data sets. Those data sets and the settings outlive a form, so they are closed whenever
 * rows change behind them. Messages, previews and dialogs are collected by the fixture, so their
 * order and the moment they are cleared matter.
 */
#include "RegistriesFixture.h"
#include "support/UserInput.h"
#include "support/CrmModules.h"
#include "support/Screenshots.h"

#include "sales/AnaliseClienteCompleta.h"
#include "screens/ConsultaCliente.h"
#include "customers/RelClienteAcompanhamento.h"
#include "customers/RelFichaFornec.h"
#include "customers/RelVendedor.h"
#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/CadClienteTipo.h"
#include "customers/registry/CadFornecedorTipo.h"
#include "customers/registry/ImportaClientes.h"
#include "customers/registry/RelClientes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "customers/reports/DMRelClient.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The stored form of a CPF. Tests type it as 52998224725 and expect it back with this punctuation.
const QString kCpfCliente = "529.982.247-25";
// This text and the next are compared with the combo box items character by character, so they
// must follow any change of wording on the screen.
const QString kContem = "que contenha a(s) palavra(s)";
const QString kInicia = "que inicie com a(s) palavra(s)";
const QString kCnpjCliente = "11.222.333/0001-81";
// Municipalities of every new database, keyed by their IBGE codes.
constexpr int kAdamantina = 3500105; // SP
constexpr int kMaringa = 4115200;    // PR

} // namespace

// Extends the shared fixture with the customer modules, a neutral group of settings and helpers
// that type, search and insert customers. Tests start from settings that ask for no CPF or CNPJ,
// and switch on just the rule they study.
class CustomerRegistry : public RegistriesTest
{
protected:
    // The base set-up runs first because everything after it works through the database and
    // session it prepares. A second company exists from the start, so a save that should copy a
    // customer, or a search that should ignore another company, has something to act on.
    void SetUp() override
    {
        RegistriesTest::SetUp();
        m_crm = std::make_unique<CrmModules>();
        makeAdministrator();
        aCompany(2, "FILIAL", "", kAdamantina);
        aSeller(1, 1, "VENDEDOR PADRAO");
        // Update or insert keeps this working whether or not type 1 is already there. The settings
        // below then name it as the default type.
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        settings("CLIENTE_TIPO_PADRAO = 1, CLIENTE_MUNICIPIO_PADRAO = 'N', VER_CLIENTE_EMPRESA = 'S', "
                 "CLIENTE_CPFCNPJ = 'N', CLIENTE_ID_MUNICIPIO_PADRAO = " + QString::number(kAdamantina));
    }

    // The modules are released before the base fixture is taken down, the reverse of the order in
    // which they were built, so they never outlive what they were built on.
    void TearDown() override
    {
        m_crm.reset();
        RegistriesTest::TearDown();
    }

    std::unique_ptr<CrmModules> m_crm;

    // The company's general settings, as the settings screen leaves them.
    void settings(const QString &assignments)
    {
        // The assignments are pasted in as raw SQL, so callers put their own quotes around text
        // values. Columns not named keep what SetUp or an earlier call gave them.
        db().execute("update CONFIGURACOES_GERAIS set " + assignments + " where ID = 1");
        // Drops the settings row loaded earlier. Without this an open data set would go on showing
        // the values from before the update.
        clientSession().cdsConfiguracoesGerais->close();
    }

    // The lookups for towns and customer types are closed first, so that a form opened here cannot
    // work from rows loaded before the test changed the tables.
    void openRegistry(TfCadClienteDizimista &form)
    {
        referenceLookups().cdsMunicipio->close();
        partyLookups().cdsClienteTipo->close();
        openScreen(form, "ac_cliente");
    }

    // A new customer typed with everything the checks ask for.
    void typeValidCustomer(TfCadClienteDizimista &form)
    {
        // The keys drive the form as a user does: F1 starts a new record, F2 edits, F3 deletes, F4
        // opens the listed record, F5 cancels and F6 saves. F1 must come before any typing, since
        // it creates the record that the boxes write to.
        press(form, Qt::Key_F1);
        // Typed in small letters on purpose: the saved name is expected as MARIA SOUZA.
        type(form.DBEditNome, "maria souza");
        type(form.DBEditCPF, "52998224725");
        type(form.DBEditCEP, "17800000");
        // Dates are typed as day, month and year without separators, so this is 15 March 1980.
        type(form.DBEditNascimento, "15031980");
        type(form.DBEditEndereco, "RUA DAS FLORES");
        type(form.DBEditNumero, "10");
        choose(form.dblIDMunicipio, "Adamantina");
        choose(form.dblVendedor, "VENDEDOR PADRAO");
        choose(form.DBComboSexo, "Feminino");
        choose(form.DBComboEstCivil, "Casado(a)");
    }

    // Runs one search from the list page and returns the customer numbers in list order. Walking
    // the data set to its end also fetches the packets not yet shown, so the result covers every
    // match; code that measures the first packet must not use it.
    QStringList searchIds(TfCadClienteDizimista &form, const QString &campo, const QString &tipo,
                          const QString &texto)
    {
        openPageOf(form.bbLocalizar); // back on the list
        UserInput::choose(form.cbxCampos, campo);
        UserInput::choose(form.cboxTipoConsulta, tipo);
        UserInput::type(form.edtPesquisa, texto);
        UserInput::clickOn(form.bbLocalizar);
        QStringList ids;
        ClientDataSet *c = partyLookups().cdsConsCliente;
        for (c->first(); !c->eof(); c->next())
            ids << c->fieldByName("ID")->asString();
        // Leaves the cursor on the first match, which callers rely on when they read a field
        // straight after the search.
        c->first();
        return ids;
    }

    // Adds a customer of company 1 and then writes the document directly, past the form's checks
    // and formatting. That lets a test store a document bare or punctuated. Any kind other than
    // "F" goes to the CNPJ column.
    void aCustomerWithDocument(int id, const QString &nome, const QString &pfpj, const QString &doc,
                               const QString &ativo = "S")
    {
        aCustomer(id, 1, nome, 1, kAdamantina);
        // The column name has to be spliced in, since a parameter can carry only a value. The
        // condition names the ID without a company, so a copy of the same customer in another
        // company would change too; add such copies after this call.
        db().execute(QString("update CLIENTE set PF_PJ = :pa0, %1 = :pa1, ATIVO = :pa2 where ID = :pa3")
                         .arg(pfpj == "F" ? "CPF" : "CNPJ"),
                     {pfpj, doc, ativo, id});
    }
};

// Follows one customer from the defaults of a new record, through the save that completes and
// copies it, to a later edit that must stay within its own company.
TEST_F(CustomerRegistry, ANewCustomerGetsTheDefaultsAndSavesThreeAddressesAndACopyInTheOtherCompany)
{
    // Turns on the default town and turns off the separation of customers by company. The second
    // setting is what makes the save below write a row for company 2 as well.
    settings("CLIENTE_MUNICIPIO_PADRAO = 'S', VER_CLIENTE_EMPRESA = 'N'");
    TfCadClienteDizimista form;
    openRegistry(form);
    EXPECT_FALSE(form.tbtnAuxiliar->isHidden()) << "Importar shows until a tab set-up runs";
    press(form, Qt::Key_F1);
    ClientDataSet *ds = partyLookups().cdsCliente;
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    // The list type is spelled out because nested braces give the compiler nothing to deduce it
    // from. Values are compared as text, so numbers and flags share one loop, and the column name
    // in the failure message tells which default broke.
    for (const auto &[campo, valor] : std::initializer_list<std::pair<const char *, QString>>{
             {"ID_PAIS", "1"}, {"ATIVO", "S"}, {"PF_PJ", "F"}, {"ID_CLIENTETIPO", "1"}, {"VIP", "N"},
             {"NAO_ENVIA_SMS", "N"}, {"ID_MUNICIPIO", QString::number(kAdamantina)},
             {"ID_MUNICIPIO_COBR", QString::number(kAdamantina)},
             {"ID_MUNICIPIO_COMERC", QString::number(kAdamantina)}, {"UF", "SP"}, {"UF_COBR", "SP"},
             {"UF_COMERC", "SP"}})
        EXPECT_EQ(ds->fieldByName(campo)->asString(), valor) << campo;
    EXPECT_EQ(form.lblIdade->text(), "0 ano(s) ");
    // A new record starts as a person, "F", so the CPF box is open and the CNPJ box is closed.
    EXPECT_TRUE(form.DBEditCPF->isEnabled());
    EXPECT_FALSE(form.DBEditCNPJ->isEnabled());
    // Only the customer's own two tabs while it is typed.
    EXPECT_TRUE(form.PaginaExtra->isTabVisible(1));
    // Tabs 2 and 14 are sampled from those beyond the first two: in the tab order checked further
    // down they are tbsFilhos and TabFidelidade.
    EXPECT_FALSE(form.PaginaExtra->isTabVisible(2));
    EXPECT_FALSE(form.PaginaExtra->isTabVisible(14));
    // Ends the first insert before another begins, so that typeValidCustomer starts from an
    // untouched record.
    ds->cancel();
    press(form, Qt::Key_F5);

    // The default municipality's address is all the customer has: it becomes all three.
    typeValidCustomer(form);
    // The default filled all three towns. Emptying these two leaves only the main address, so the
    // values found after the save must have been copied by it.
    ds->fieldByName("ID_MUNICIPIO_COBR")->clear();
    ds->fieldByName("ID_MUNICIPIO_COMERC")->clear();
    // The key already exists while the record is being typed. It is kept here because both
    // companies' rows are looked up by it later.
    const int id = ds->fieldByName("ID")->asInteger();
    openPageOf(form.tshCadastroExtra);
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-cliente-dados");
    openPageOf(form.tbsDadosAdicionais);
    screenshotIfAsked(&form, "cad-cliente-dados-adicionais");
    openPageOf(form.tshCadastroExtra);
    // Cleared just before the save, so that what is checked next can only come from F6.
    messages->clear();
    press(form, Qt::Key_F6);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(ds->state(), DataSetState::Browse);

    // Reads one column of the new customer in a given company. Both parts of the key are needed,
    // because the copy carries the same ID as the original.
    const auto row = [&](int empresa, const QString &coluna) {
        return scalar(QString("select %1 from CLIENTE where ID = :pa0 and ID_EMPRESA = :pa1").arg(coluna),
                      {id, empresa});
    };
    EXPECT_EQ(row(1, "NOME").toString(), "MARIA SOUZA");
    EXPECT_EQ(row(1, "RAZAO").toString(), "MARIA SOUZA") << "the name fills an empty company name";
    EXPECT_EQ(row(1, "CPF").toString(), kCpfCliente);
    EXPECT_EQ(row(1, "DTNASCIMENTO").toDate(), QDate(1980, 3, 15));
    // The suffixes build the column names of the three addresses, for example UF, UF_COBR and
    // UF_COMERC. Each must hold what was typed for the first one.
    for (const char *sufixo : {"", "_COBR", "_COMERC"}) {
        EXPECT_EQ(row(1, QString("ID_MUNICIPIO%1").arg(sufixo)).toInt(), kAdamantina) << sufixo;
        EXPECT_EQ(row(1, QString("ENDERECO%1").arg(sufixo)).toString(), "RUA DAS FLORES") << sufixo;
        EXPECT_EQ(row(1, QString("UF%1").arg(sufixo)).toString(), "SP") << sufixo;
    }
    EXPECT_EQ(row(2, "NOME").toString(), "MARIA SOUZA") << "copied into the second company";
    EXPECT_EQ(row(2, "ID_MUNICIPIO_COBR").toInt(), kAdamantina);
    // Two rows are one customer in company 1 and its copy in company 2; a third would mean that
    // the copy was repeated.
    EXPECT_EQ(count("CLIENTE", QString("ID = %1").arg(id)), 2);
    // The search lists the new customer alone.
    ASSERT_EQ(partyLookups().cdsConsCliente->recordCount(), 1);
    EXPECT_EQ(partyLookups().cdsConsCliente->fieldByName("ID")->asInteger(), id);
    EXPECT_TRUE(auditRows().last().startsWith("I|Cliente|ID Inseridos: ID:"));

    // An edit in the first company changes that company's row only.
    press(form, Qt::Key_F2);
    type(form.DBEditProfissao, "PROFESSORA");
    // Separation by company is switched back on while the edit is still open, so the save must
    // leave company 2 alone. The null profession checked below shows that the edit was not copied.
    settings("VER_CLIENTE_EMPRESA = 'S'");
    press(form, Qt::Key_F6);
    EXPECT_EQ(row(1, "PROFISSAO").toString(), "PROFESSORA");
    EXPECT_TRUE(row(2, "PROFISSAO").isNull()) << "the copy keeps its own row";
}

// Starts from a valid customer each time and spoils one thing, so the message that appears can be
// traced to that one check. Afterwards it shows how the rules differ for a company.
TEST_F(CustomerRegistry, EachCheckStopsTheSaveWithItsMessage)
{
    TfCadClienteDizimista form;
    openRegistry(form);
    ClientDataSet *ds = partyLookups().cdsCliente;
    struct Case
    {
        const char *message;
        // Runs after the valid customer has been typed and damages it, through the box or directly
        // in the data set. The functions hold references to the form and data set, so they can be
        // used only while both exist.
        std::function<void()> breakIt;
        // Tells whether the refused save must bring the main data tab forward. It is false for the
        // missing document and the missing seller, where the tab in front has to stay.
        bool cadastroToFront;
    } cases[] = {
        {"Atenção...\nÉ necessário informar se é Pessoa Fisica ou Juridica.", [&] { ds->fieldByName("PF_PJ")->clear(); }, true},
        {"Atenção...\nÉ necessário informar o CPF ou CNPJ.",
         [&] { settings("CLIENTE_CPFCNPJ = 'S'"); type(form.DBEditCPF, ""); }, false},
        {"Atenção...\nÉ necessário informar o CEP.", [&] { type(form.DBEditCEP, ""); }, true},
        {"Atenção...\nÉ necessário informar o Tipo do Cliente.", [&] { ds->fieldByName("ID_CLIENTETIPO")->clear(); }, true},
        {"Atenção...\nÉ necessário informar o Municipio.", [&] { ds->fieldByName("ID_MUNICIPIO")->clear(); }, true},
        {"Atenção...\nÉ necessário informar o Vendedor.", [&] { ds->fieldByName("ID_VENDEDOR")->clear(); }, false},
        {"Atenção...\nÉ necessário informar o Sexo.", [&] { ds->fieldByName("SEXO")->setValue("  "); }, true},
        {"Atenção...\nÉ necessário informar o Estado Civil.", [&] { ds->fieldByName("ESTCIVIL")->clear(); }, true},
        {"Atenção...\nÉ necessário informar o Nome.", [&] { type(form.DBEditNome, ""); }, true},
        {"Atenção...\nÉ necessário informar a Data de Nascimento.", [&] { type(form.DBEditNascimento, ""); }, true},
    };
    // Taken before the loop, to prove at the end that none of the refused saves left a row behind.
    const int antes = count("CLIENTE");
    for (const Case &c : cases) {
        // The case about the missing document turns this rule on. Resetting it each time keeps the
        // cases independent of their order.
        settings("CLIENTE_CPFCNPJ = 'N'");
        typeValidCustomer(form);
        c.breakIt();
        // The other tab is put in front first. Otherwise the main tab would already be there, and
        // a jump to it could not be told from no move at all.
        openPageOf(form.tbsDadosAdicionais);
        messages->clear();
        press(form, Qt::Key_F6);
        // Comparing the whole list also proves that one refusal gives one message rather than a
        // series.
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        // The record must still be open, so that the user can correct it without typing everything
        // again.
        EXPECT_EQ(ds->state(), DataSetState::Insert) << c.message;
        EXPECT_EQ(form.PaginaExtra->currentWidget() == form.tshCadastroExtra, c.cadastroToFront) << c.message;
        // Gives up the spoiled record, so the next pass begins with a new insert.
        press(form, Qt::Key_F5);
    }
    EXPECT_EQ(count("CLIENTE"), antes);

    // A company passes the sex and marital-status checks (the lists are filled when it is
    // chosen) but not the birth date's.
    typeValidCustomer(form);
    // Both fields are emptied before the kind is changed, so that the values found after the save
    // can only come from choosing a company.
    ds->fieldByName("SEXO")->clear();
    ds->fieldByName("ESTCIVIL")->clear();
    UserInput::clickOn(form.dbrgTipoPessoa->button(1));
    EXPECT_FALSE(form.DBEditCPF->isEnabled());
    EXPECT_TRUE(form.DBEditCNPJ->isEnabled());
    type(form.DBEditNascimento, "");
    messages->clear();
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nÉ necessário informar a Data de Nascimento."});
    type(form.DBEditNascimento, "01012000");
    press(form, Qt::Key_F6);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    // In SQL, joining text with a null gives null, so this one comparison also proves that all
    // three columns are filled: "J", then "Masculino", then "Solteiro(a)".
    EXPECT_EQ(scalar("select PF_PJ || SEXO || ESTCIVIL from CLIENTE where NOME = 'MARIA SOUZA'").toString(),
              "JMasculinoSolteiro(a)");
}

// Checks what the user is told on leaving a document or date box, as opposed to on saving.
// Customers 300 and 301 own the valid documents, so typing those again must name the owner.
TEST_F(CustomerRegistry, DocumentsAreCheckedAsTheyAreLeftAndADuplicateOnlyWarns)
{
    aCustomerWithDocument(300, "JOAO", "F", kCpfCliente);
    aCustomerWithDocument(301, "EMPRESA X", "J", kCnpjCliente);
    TfCadClienteDizimista form;
    openRegistry(form);
    // A CPF ends in two check digits. For 529982247 the weighted sums are 295 and 347; ten times
    // each, modulo 11, gives 2 and 5, so 25 is accepted and 00 is refused. All zeros or an empty
    // box pass in silence. The spouse's CPF is checked for form only: the one customer 300 owns
    // gives no warning there.
    struct Case
    {
        QLineEdit *edit;
        QString typed;
        // The exact messages expected on leaving the box; an empty list means that nothing may be
        // said.
        QStringList told;
    } cases[] = {
        {form.DBEditCPF, "52998224700", {"Atenção... o CPF digitado é inválido."}},
        {form.DBEditCPF, "00000000000", {}},
        {form.DBEditCPF, "", {}},
        {form.DBEditCPF, "52998224725", {"Documento já Existe :\nID : 300\nNome : JOAO"}},
        {form.DBEditCNPJ, "11222333000100", {"Atenção... o CNPJ digitado é inválido."}},
        {form.DBEditCNPJ, "11222333000181", {"Documento já Existe :\nID : 301\nNome : EMPRESA X"}},
        {form.DBEditCPF_Conjuge, "11111111112", {"Atenção... o CPF digitado é inválido."}},
        {form.DBEditCPF_Conjuge, "52998224725", {}},
    };
    // Each document is checked as the cursor leaves it.
    for (const Case &c : cases) {
        press(form, Qt::Key_F1);
        // A new record is a person, so the CNPJ box is closed and could not be typed in without
        // this.
        c.edit->setEnabled(true);
        type(c.edit, c.typed);
        // Cleared after the typing, so that only messages caused by leaving the box are counted.
        messages->clear();
        form.DBEditRG->setFocus();
        EXPECT_EQ(messages->texts(), c.told) << c.typed.toStdString();
        if (!c.told.isEmpty() && c.told.first().startsWith("Documento já Existe")) {
            // The box is shown again; left again as it is, it lets the user go on, untold.
            EXPECT_EQ(QApplication::focusWidget(), c.edit);
            // The first warning is dropped, so that the second departure from the same unchanged
            // box can be shown to be silent.
            messages->clear();
            UserInput::clickOn(form.DBEditRG);
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
            EXPECT_EQ(QApplication::focusWidget(), form.DBEditRG);
        }
        press(form, Qt::Key_F5);
    }
    // The birth date: an impossible date is refused, a real one sets the age.
    press(form, Qt::Key_F1);
    // 31 February 2000 has the right shape but does not exist, so only a real calendar check
    // refuses it.
    type(form.DBEditNascimento, "31022000");
    messages->clear();
    form.DBEditRG->setFocus();
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...a data digitada é inválida!"});
    type(form.DBEditNascimento, "01012000");
    form.DBEditRG->setFocus();
    // The age is the number of whole days divided by 365, rounded down: 9125 days give 25. It is
    // worked out from today's date, so the expectation does not grow old.
    EXPECT_EQ(form.lblIdade->text(),
              QString::number(QDate(2000, 1, 1).daysTo(QDate::currentDate()) / 365) + " ano(s) ");
    // The zero date is no birth date: the age stays as it was.
    form.lblIdade->setText("-"); // a label, marked to see that nothing writes it
    type(form.DBEditNascimento, "30121899");
    form.DBEditRG->setFocus();
    EXPECT_EQ(form.lblIdade->text(), "-");
}

// Covers the fields offered, the difference between equal, starting with and containing, and the
// limit to the current company.
TEST_F(CustomerRegistry, TheSearchKeepsToTheCompanyAndItsKinds)
{
    aCustomer(12, 1, "ANA PAULA", 1, kAdamantina);
    aCustomer(112, 1, "PAULA ANA", 1, kAdamantina);
    aCustomer(120, 1, "CARLA D'AVILA", 1, kAdamantina);
    aSeller(1, 2, "VENDEDOR FILIAL");
    // The same number 12 in the other company. A search that forgot the company would list 12
    // twice or show this name.
    aCustomer(12, 2, "ANA DA FILIAL", 1, kAdamantina);
    TfCadClienteDizimista form;
    openRegistry(form);
    QStringList campos;
    for (int i = 0; i < form.cbxCampos->count(); ++i)
        campos << form.cbxCampos->itemText(i);
    EXPECT_EQ(campos, QStringList({"Código", "Nome do Cliente", "CPF", "RG", "Razão Social", "CNPJ",
                                   "Conjuge", "Municipio", "Nome Vendedor(a)"}));
    EXPECT_EQ(form.cbxCampos->currentText(), "Nome do Cliente");
    EXPECT_EQ(form.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");

    // Equality on the number must not behave as a text match, or 112 and 120 would appear as well.
    EXPECT_EQ(searchIds(form, "Código", "igual", "12"), QStringList{"12"});
    EXPECT_EQ(partyLookups().cdsConsCliente->fieldByName("NOME")->asString(), "ANA PAULA");
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 1");
    EXPECT_EQ(searchIds(form, "Nome do Cliente", kInicia, "ana"), QStringList{"12"}) << "starts with";
    // The word is in the middle of one name and at its start in the other. The search before this
    // one, by the start, found only customer 12.
    EXPECT_EQ(searchIds(form, "Nome do Cliente", kContem, "ana"), QStringList({"12", "112"}));
    EXPECT_EQ(searchIds(form, "Nome do Cliente", kContem, "d'avila"), QStringList{"120"});
    // Four customers live in this town, but one belongs to company 2.
    EXPECT_EQ(searchIds(form, "Municipio", kContem, "ADAM").size(), 3);
    messages->clear();
    // The quote marks and dashes must be compared as plain text. No name equals them, so the list
    // is empty and the user is told so.
    EXPECT_TRUE(searchIds(form, "Nome do Cliente", "igual", "' or 1=1 --").isEmpty());
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro foi localizado."});
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 0");
}

// The customer registry searches as the other registries do: their seven types; a CPF or CNPJ
// typed bare or with its punctuation, whichever way it was stored; "%" typed is only itself.
// An equality or a start reaches the customers through an index, never reading them all.
TEST_F(CustomerRegistry, TheSearchOffersEveryTypeAndFindsADocumentTypedEitherWay)
{
    aCustomerWithDocument(30, "JOAO", "F", kCpfCliente);
    // Stored without punctuation, while customer 30 is stored with it. The searches below must
    // reach both kinds from either way of typing.
    aCustomerWithDocument(31, "JOSE", "F", "11144477735");
    aCustomerWithDocument(32, "EMPRESA X", "J", kCnpjCliente);
    aCustomer(33, 1, "DESCONTO 10% LTDA", 1, kAdamantina);
    aCustomer(34, 1, "DESCONTO 100 LTDA", 1, kAdamantina);
    TfCadClienteDizimista form;
    openRegistry(form);
    QStringList tipos;
    for (int i = 0; i < form.cboxTipoConsulta->count(); ++i)
        tipos << form.cboxTipoConsulta->itemText(i);
    EXPECT_EQ(tipos, QStringList({"igual", "maior", "maior ou igual", "menor", "menor ou igual",
                                  kContem, kInicia}));
    EXPECT_EQ(form.cboxTipoConsulta->currentText(), kContem);

    // The counter is cumulative, so its start is kept and subtracted. The seven searches that
    // follow may together add fewer than 25 rows.
    const qint64 lidos = rowsRead("CLIENTE");
    EXPECT_EQ(searchIds(form, "CPF", "igual", "52998224725"), QStringList{"30"});
    EXPECT_EQ(searchIds(form, "CPF", "igual", "529.982.247-25"), QStringList{"30"});
    EXPECT_EQ(searchIds(form, "CPF", "igual", "111.444.777-35"), QStringList{"31"});
    // The stored text begins 529.982, so a start typed as 529982 matches only if the punctuation
    // is allowed for.
    EXPECT_EQ(searchIds(form, "CPF", kInicia, "529982"), QStringList{"30"});
    EXPECT_EQ(searchIds(form, "CNPJ", "igual", "11222333000181"), QStringList{"32"});
    // Both discounts begin with this text; the later search for "10%" must keep only customer 33,
    // where the sign is really part of the name.
    EXPECT_EQ(searchIds(form, "Nome do Cliente", kInicia, "desconto 10"), QStringList({"33", "34"}));
    EXPECT_EQ(searchIds(form, "Nome do Cliente", "igual", "joao"), QStringList{"30"});
    // Seven searches that list one or two customers each read about those alone.
    EXPECT_LT(rowsRead("CLIENTE") - lidos, 25);

    // The digits 2247 lie across a dot in 529.982.247-25. This search comes after the row count
    // because containing, unlike equality or a start, is not held to that limit.
    EXPECT_EQ(searchIds(form, "CPF", kContem, "2247"), QStringList{"30"});
    EXPECT_EQ(searchIds(form, "Nome do Cliente", kContem, "10%"), QStringList{"33"});
    screenshotIfAsked(&form, "cadcliente_pesquisa_tipos");
    // Strictly greater, so 31 itself is left out.
    EXPECT_EQ(searchIds(form, "Código", "maior", "31"), QStringList({"32", "33", "34"}));
    EXPECT_EQ(searchIds(form, "Nome do Cliente", "maior ou igual", "JOSE"), QStringList{"31"});
}

// Every field of the search reaches the customers through an index read in the list's order,
// so a search that finds many customers shows its first packet without reading, let alone
// sorting, all of them: the engine reads about the rows shown. A search by town or seller is
// read from the town or the seller. The rest comes as the user scrolls or asks.
TEST_F(CustomerRegistry, EverySearchReadsItsFirstRowsThroughAnIndexWhateverItFinds)
{
    // Exists before the block below, which gives it the multiples of 8. There, customer i gets the
    // ID 1000 + i, so 123 becomes 1123, "CLIENTE 123", CPF 000.000.123-00 and "RG123". Numbers up
    // to 300 live in Adamantina and the rest in Maringá.
    aSeller(2, 1, "VENDEDORA DOIS");
    // 400 customers: 300 in Adamantina, 100 in Maringá; one in eight of seller 2.
    db().execute(QStringLiteral(
                     "execute block as declare i integer = 1; begin "
                     "while (i <= 400) do begin "
                     "insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, CPF, RG, "
                     "CONJUGE, ID_MUNICIPIO, ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, "
                     "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                     "ID_DESCONTO_VIP, ID_PAIS, ATIVO) values (1000 + :i, 1, 1, 'CLIENTE ' || "
                     "lpad(:i, 3, '0'), 'RAZAO ' || :i, '000.000.' || lpad(:i, 3, '0') || '-00', "
                     "'RG' || :i, 'CONJUGE ' || :i, iif(:i <= 300, %1, %2), iif(mod(:i, 8) = 0, "
                     "2, 1), 'F', -1, -1, 0, 0, 0, 0, 1, 'S'); "
                     "i = i + 1; end end")
                     .arg(kAdamantina)
                     .arg(kMaringa));
    TfCadClienteDizimista form;
    openRegistry(form);
    struct Busca
    {
        const char *campo, *tipo, *texto;
        // What the grid holds right after the search. A packet is 100 rows, so the 300 customers
        // of Adamantina count as 100 here.
        int linhas;      // in the grid
        // Left empty where the test does not fix which customer comes first.
        QString primeiro; // its first customer
    };
    // "cliente 1" matches 100 to 199, so 100 rows starting at ID 1100. An empty text matches all
    // 400, and the first packet starts at 1001. Seller 2 has 400 / 8 = 50.
    const Busca buscas[] = {
        {"Código", "igual", "1123", 1, "1123"},
        {"Nome do Cliente", "igual", "cliente 123", 1, "1123"},
        {"Nome do Cliente", "que inicie com a(s) palavra(s)", "cliente 1", 100, "1100"},
        {"Nome do Cliente", "que contenha a(s) palavra(s)", "", 100, "1001"},
        {"CPF", "igual", "00000012300", 1, "1123"},
        {"RG", "igual", "rg123", 1, "1123"},
        {"Razão Social", "que inicie com a(s) palavra(s)", "razao 123", 1, "1123"},
        {"Conjuge", "igual", "conjuge 123", 1, "1123"},
        {"Municipio", "igual", "adamantina", 100, ""},
        {"Nome Vendedor(a)", "igual", "vendedora dois", 50, ""},
    };
    // The search is driven step by step rather than through searchIds, which would walk to the end
    // of the list and so read the very rows this loop shows are not read.
    for (const Busca &b : buscas) {
        const QString onde = QStringLiteral("%1 %2 \"%3\"").arg(b.campo, b.tipo, b.texto);
        // Measured separately for each search. The allowance is the rows shown plus 30, so a
        // search with one match may read at most 31 of the 400.
        const qint64 lidos = rowsRead("CLIENTE");
        openPageOf(form.bbLocalizar);
        UserInput::choose(form.cbxCampos, QString::fromUtf8(b.campo));
        UserInput::choose(form.cboxTipoConsulta, QString::fromUtf8(b.tipo));
        UserInput::type(form.edtPesquisa, QString::fromUtf8(b.texto));
        UserInput::clickOn(form.bbLocalizar);
        ClientDataSet *c = partyLookups().cdsConsCliente;
        EXPECT_EQ(form.Grid->model()->rowCount(), b.linhas) << onde.toStdString();
        if (!b.primeiro.isEmpty())
            EXPECT_EQ(c->fieldByName("ID")->asString(), b.primeiro) << onde.toStdString();
        // The rows shown and the few the engine reads ahead; never the 400.
        EXPECT_LE(rowsRead("CLIENTE") - lidos, b.linhas + 30) << onde.toStdString();
    }
    // The town's 300: the first hundred shown, the count says there are more; the next come
    // with "Próximo pacote", and the rest as the list is walked to its end.
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 50");
    openPageOf(form.bbLocalizar);
    UserInput::choose(form.cbxCampos, "Municipio");
    UserInput::choose(form.cboxTipoConsulta, "igual");
    UserInput::type(form.edtPesquisa, "adamantina");
    UserInput::clickOn(form.bbLocalizar);
    // The note about more records appears because the packet is full and others wait. The seller's
    // 50 fitted in one packet and carried no such note.
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 100 (há mais registros)");
    UserInput::clickLink(form.LProximoPacote);
    // The next packet is added to the first rather than replacing it.
    EXPECT_EQ(form.Grid->model()->rowCount(), 200);
    // Walking to the end fetches all the packets, after which the count is final and loses its
    // note.
    EXPECT_EQ(searchIds(form, "Municipio", "igual", "adamantina").size(), 300);
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 300");
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cadcliente_pesquisa_pacotes");
}

// Uses one active and one inactive customer, to check the row colours and then that deletion
// follows the row chosen in the list.
TEST_F(CustomerRegistry, InactiveCustomersAreDrawnYellowOnRedAndExcluirDeletesTheChosenOne)
{
    aCustomerWithDocument(40, "ATIVO", "F", kCpfCliente);
    aCustomerWithDocument(41, "INATIVO", "F", "", "N");
    TfCadClienteDizimista form;
    openRegistry(form);
    // An empty text under "containing" matches everything, which lists both customers.
    searchIds(form, "Nome do Cliente", kContem, "");
    DataSetModel *model = form.Grid->dataModel();
    // Record numbers start at 1 and model rows at 0, hence the subtraction. A customer not found
    // gives -1, which stops the test at the next line.
    const int inativo = partyLookups().cdsConsCliente->locate("ID", 41) ? partyLookups().cdsConsCliente->recNo() - 1 : -1;
    ASSERT_GE(inativo, 0);
    EXPECT_EQ(model->data(model->index(inativo, 3), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->data(model->index(inativo, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::yellow));
    // With exactly two rows, 1 minus the inactive row's index is the other one: 0 becomes 1 and 1
    // becomes 0.
    EXPECT_NE(model->data(model->index(1 - inativo, 3), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-cliente-consulta");

    // The customer chosen in the list goes, not one loaded before.
    partyLookups().SelecionaClienteID(40);
    // Customer 40 has just been loaded on its own, while the list now stands on 41. The two differ
    // on purpose, so a deletion that went by the loaded record would remove the wrong customer.
    ASSERT_TRUE(partyLookups().cdsConsCliente->locate("ID", 41));
    // The answer is arranged beforehand because the question comes up while F3 is still being
    // handled.
    messages->answerYes();
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("CLIENTE", "ID = 41"), 0);
    EXPECT_EQ(count("CLIENTE", "ID = 40"), 1);
    EXPECT_TRUE(auditRows().last().startsWith("D|Cliente|ID:41 |"));
    EXPECT_FALSE(partyLookups().cdsConsCliente->locate("ID", 41));
}

// Opens the registry through the hook on the sale screen's class, once to see what it shows and
// once to see that leaving it closes its window.
TEST_F(CustomerRegistry, TheSaleScreensCustomerButtonOpensTheRegistry)
{
    // The hook can be empty, and calling it then would end badly, so its presence is required
    // first.
    ASSERT_TRUE(TfConsultaCliente::AbrirCadastroClientes);
    QString aberta;
    // The fixture passes dialogs to this function in place of letting them wait for a user. The
    // number returned becomes the dialog's result.
    onDialog = [&](QDialog *janela) {
        if (auto *cadastro = janela->findChild<TfCadClienteDizimista *>())
            aberta = cadastro->windowTitle() + "/" + cadastro->NameMenuAction();
        return int(QDialog::Rejected);
    };
    TfConsultaCliente::AbrirCadastroClientes(nullptr);
    EXPECT_EQ(aberta, "Cliente/ac_cliente");

    // Leaving the registry (Sair) closes its window: no empty "Cliente" window stays behind.
    bool fechou = false;
    // Replaces the first handler before the hook is called again.
    onDialog = [&](QDialog *janela) {
        auto *cadastro = janela->findChild<TfCadClienteDizimista *>();
        if (!cadastro)
            return int(QDialog::Rejected);
        // The dialog is shown by hand because no modal loop does it here. Left hidden, it would
        // count as closed before Sair was even clicked.
        janela->show();
        UserInput::clickAction(cadastro->ac_sair);
        // Lets any closing that was queued by the click take place before visibility is read.
        QApplication::processEvents();
        fechou = !janela->isVisible();
        return janela->result();
    };
    TfConsultaCliente::AbrirCadastroClientes(nullptr);
    EXPECT_TRUE(fechou);
}

// Covers two tools that work on the listed customers: the credit analysis, with and without a
// list, and the quick filter by number.
TEST_F(CustomerRegistry, TheAnalysisAndTheQuickFilterWorkOnTheListedCustomers)
{
    aCustomerWithDocument(90, "ANALISADO", "F", kCpfCliente);
    aCustomer(91, 1, "OUTRO", 1, kAdamantina);
    TfCadClienteDizimista form;
    openRegistry(form);
    openPageOf(form.sbAnaliseCliente);
    // Nothing has been searched yet, so the analysis has no customer and must say so instead of
    // opening.
    UserInput::clickOn(form.sbAnaliseCliente);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... \nNenhum Cliente a ser análisado."});
    searchIds(form, "Nome do Cliente", kContem, "");
    int analisado = 0;
    QString nome;
    // Both start opposite to what is expected at the end, so the test fails if the analysis window
    // never opens.
    bool aviso = false, aprovado = true;
    // An overdue receivable: the window shows its verdict framed by the warning pictures.
    db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
                 "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
                 "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS) values (901, 1, 90, 1, "
                 "1, 0, 0, 'C', 1, 1, 1, current_date - 40, current_date - 10, 50, 0, 0, 0, 0, 0, 0)");
    onDialog = [&](QDialog *d) {
        if (auto *a = qobject_cast<TfAnaliseClienteCompleta *>(d)) {
            // A picture counts as visible only when its window is shown, so the window is shown
            // before the pictures are read.
            showWindow(a);
            analisado = a->iID_Cliente;
            nome = a->lblNome->text();
            // Both warning pictures are required, whereas a single approval picture would already
            // be wrong.
            aviso = a->imgPendente1->isVisible() && a->imgPendente2->isVisible();
            aprovado = a->imgAprovado1->isVisible() || a->imgAprovado2->isVisible();
            screenshotIfAsked(a, "analise_cliente_pendente");
        }
        return int(QDialog::Rejected);
    };
    // From the list's context menu, on the first customer's row.
    UserInput::clickCell(form.Grid, 0, 0);
    // The menu is opened at the middle of the current cell, which the click just before made the
    // first row. That row is customer 90.
    UserInput::chooseInContextMenu(form.Grid, form.AnalisaroCliente1,
                                   form.Grid->visualRect(form.Grid->currentIndex()).center());
    EXPECT_EQ(analisado, 90);
    EXPECT_EQ(nome, "90-ANALISADO");
    EXPECT_TRUE(aviso);
    EXPECT_FALSE(aprovado);

    EXPECT_FALSE(form.painelConsRapida->isHidden());
    openPageOf(form.edtFiltroID);
    UserInput::type(form.edtFiltroID, "91");
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_EQ(partyLookups().cdsConsCliente->fieldByName("NOME")->asString(), "OUTRO");
}

TEST_F(CustomerRegistry, APointOfSaleWorkstationCannotAddCustomers)
{
    // Added before the form opens, for the same company 1 that the session works in.
    db().execute("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1)");
    TfCadClienteDizimista form;
    openRegistry(form);
    press(form, Qt::Key_F1);
    EXPECT_EQ(messages->texts(), QStringList{"Não é permitido incluir Cliente. Utlize o Modulo PDV!"});
    // Besides the message, no record may have been started and the list page must still be in
    // front.
    EXPECT_NE(partyLookups().cdsCliente->state(), DataSetState::Insert);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
}

// Fixes the tab order and then follows one customer to the next, to see that a tab in front is
// told about the change.
TEST_F(CustomerRegistry, TheTabsComeInOrderAndTheFrontHistoryFollowsNavigation)
{
    aCustomer(50, 1, "PRIMEIRO", 1, kAdamantina);
    aCustomer(51, 1, "SEGUNDO", 1, kAdamantina);
    TfCadClienteDizimista form;
    openRegistry(form);
    QStringList abas;
    for (int i = 0; i < form.PaginaExtra->count(); ++i)
        abas << form.PaginaExtra->widget(i)->objectName();
    // The order is part of the behaviour: tabs are also addressed by position, as in the caption
    // of tab 4 just below and the visibility checks of the first test.
    EXPECT_EQ(abas, QStringList({"tshCadastroExtra", "tbsDadosAdicionais", "tbsFilhos", "tbsAcompanharCliente",
                                 "tshHistorio", "tshLancamentoAReceber", "tshChequeExterno", "tbsLotes",
                                 "TabSheet1", "TabSheet2", "tbsAgendamentoEvetos", "tbsOrcamentoEventos",
                                 "TabTratamentos", "TabProntuario", "TabFidelidade", "tabVeiculos"}));
    EXPECT_EQ(form.PaginaExtra->tabText(4), "Histórico Cupom de Venda");
    QList<int> mostrados;
    auto *pagina = new QWidget;
    // The function records each customer number the hosted page is asked to show, so repeated or
    // missed calls can be seen.
    form.setPaginaHistorico(form.tshHistorio, pagina, [&](int id) { mostrados << id; });

    searchIds(form, "Nome do Cliente", kContem, "");
    press(form, Qt::Key_F4);
    EXPECT_EQ(form.DBEditNome->text(), "PRIMEIRO");
    openPageOf(form.tshHistorio);
    // A single entry means the page was asked once, when its tab came forward, and not earlier
    // when the customer was opened.
    EXPECT_EQ(mostrados, QList<int>{50});
    EXPECT_TRUE(form.tbtnIncluir->isHidden()) << "a history tab offers only navigation";
    EXPECT_TRUE(form.tbtnAuxiliar->isHidden());
    EXPECT_EQ(form.ac_nav_proximo->text(), "Próximo");
    UserInput::clickOn(form.tbtnProximo);
    EXPECT_EQ(form.DBEditNome->text(), "SEGUNDO");
    // Moving to the next customer with the tab already in front must notify the page again.
    EXPECT_EQ(mostrados, QList<int>({50, 51}));
    EXPECT_EQ(form.findChild<QLabel *>("lblCliente_tshHistorio")->text(), "Cliente : 51 - SEGUNDO");
    // The hosted pages show the customer of the data page as their tab comes to the front.
    openPageOf(form.TabSheet2);
    EXPECT_EQ(form.TabSheet2->findChild<QLabel *>("lblCliente")->text(), "Cliente : 51 - SEGUNDO");
    UserInput::clickOn(form.tbtnAnterior);
    // The label follows the move at once, without leaving the tab and coming back.
    EXPECT_EQ(form.TabSheet2->findChild<QLabel *>("lblCliente")->text(), "Cliente : 50 - PRIMEIRO");
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-cliente-trocas");
    openPageOf(form.tbsAcompanharCliente);
    screenshotIfAsked(&form, "cad-cliente-acompanhamento");
    openPageOf(form.tshCadastroExtra);
    EXPECT_FALSE(form.tbtnIncluir->isHidden());
    EXPECT_TRUE(form.tbtnAuxiliar->isHidden()) << "Importar stays hidden once a tab set-up ran";
}

// Prints from the list and from the data page, checking which of a customer's documents appears
// and that the card holds one customer only.
TEST_F(CustomerRegistry, TheListPrintsTheDocumentThatFitsEachCustomerAndTheCardOneCustomer)
{
    aCustomerWithDocument(60, "PESSOA FISICA", "F", kCpfCliente);
    aCustomerWithDocument(61, "EMPRESA JURIDICA", "J", kCnpjCliente);
    // Gives the company a CPF too, different from the other customer's, so that printing the wrong
    // document would be noticed.
    db().execute("update CLIENTE set CPF = '111.444.777-35' where ID = 61");
    aSeller(1, 2, "VENDEDOR FILIAL");
    // Added after the update above, which goes by ID alone and would have changed this copy as
    // well.
    aCustomer(61, 2, "COPIA NA FILIAL", 1, kAdamantina);
    TfCadClienteDizimista form;
    openRegistry(form);
    // Printing follows the list. Before any search it is empty, so a message replaces the preview.
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nNenhum registro a ser visualizado."});
    EXPECT_EQ(previews, 0);
    searchIds(form, "Nome do Cliente", kContem, "");

    TfRelClientes lista(TfRelClientes::Layout::RLReportCompletaCPF);
    lista.PreviewModal(&form);
    ASSERT_TRUE(lastPreview.contains("CPF / CNPJ"));
    const QStringList linhas = lastPreview.split('\n');
    // Returns the first printed line holding the name, or an empty text. The check for the CNPJ on
    // the company's line also proves that the line was found, without which the missing CPF would
    // mean nothing.
    auto linha = [&](const QString &nome) {
        for (const QString &l : linhas)
            if (l.contains(nome))
                return l;
        return QString();
    };
    EXPECT_TRUE(linha("PESSOA FISICA").contains(kCpfCliente));
    EXPECT_TRUE(linha("EMPRESA JURIDICA").contains(kCnpjCliente));
    EXPECT_FALSE(linha("EMPRESA JURIDICA").contains("111.444.777-35")) << "a company shows no CPF";
    EXPECT_TRUE(lastPreview.contains("Quantidade de Registros selecionados : 2"));

    db().execute("update CLIENTE set DTNASCIMENTO = '1980-03-15' where ID = 60");
    // The list was loaded before the birth date was stored, so it has to be searched again to
    // carry it.
    searchIds(form, "Nome do Cliente", kContem, "");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de Clientes"));
    EXPECT_TRUE(lastPreview.contains("15/03/1980")) << "the screen's list carries the birth dates";
    TfRelClientes simples(TfRelClientes::Layout::RLReport);
    simples.PreviewModal(&form);
    EXPECT_TRUE(lastPreview.contains("Listagem de Clientes - Simples"));
    EXPECT_TRUE(lastPreview.contains("PESSOA FISICA"));

    ASSERT_TRUE(partyLookups().cdsConsCliente->locate("ID", 61));
    // On the data page the same print button gives the card of the current customer instead of the
    // list.
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Ficha de Clientes"));
    EXPECT_TRUE(lastPreview.contains("EMPRESA JURIDICA"));
    EXPECT_TRUE(lastPreview.contains("Adamantina"));
    EXPECT_FALSE(lastPreview.contains("PESSOA FISICA"));
    EXPECT_FALSE(lastPreview.contains("COPIA NA FILIAL")) << "the card is the company's customer only";
}

// Imports a file that mixes known, new, incomplete and foreign records, repeats the import, and
// then tries bad files and a profile without the right to insert.
TEST_F(CustomerRegistry, ImportingAnIssuerFileTwiceAddsEachNewCustomerOnce)
{
    aCustomerWithDocument(70, "JA CADASTRADO", "F", kCpfCliente);
    // Gives the new keys a known start: the first imported customer must get 501.
    db().execute("set generator GEN_CLIENTE_ID to 500");
    const QString arquivo = m_dir.filePath("clientes.txt");
    // The header announces 3, yet five "E" records follow and must all be considered. One is
    // already registered, one writes "cpf" in small letters, one stops after the name, and one has
    // a field too many. The "E02" record is of another kind and must be skipped.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written by the issuer program in the Windows code page, with CR LF line ends.
    f.write(QString("  CLIENTE|3\r\n"
                    "E|CPF|52998224725|JA CADASTRADO|||RUA A|1||CENTRO|3500105|ADAMANTINA|SP|17800000|1058|BRASIL|1833334444\r\n"
                    "E|CNPJ|11222333000181|MERCADO SÃO JOSÉ|123456|SUF|AV B|200|SALA 2|JARDIM|4115200|Maringa|PR|87000000|1058|BRASIL|4430303030|extra\r\n"
                    "E02|CPF|11144477735|NAO E CLIENTE\r\n"
                    "E|cpf|11144477735|CARLOS LIMA||||||||ADAMANTINA|SP|17800000\r\n"
                    "E|CPF|39053344705|ANA SEM ENDERECO\r\n"
                    "E|CPF|12345678909|JOANA GAUCHA|||||||4302303|BOM JESUS|RS|95290000\r\n")
                .toLatin1());
    // Closed before the import, so that everything written is in the file when the dialog reads
    // it.
    f.close();
    TfrmImportaClientes d;
    EXPECT_EQ(d.windowTitle(), "Importação de Clientes");
    d.show();
    screenshotIfAsked(&d, "importa-clientes");
    // No path has been given yet, so the import must ask for one and do nothing else.
    UserInput::clickOn(d.btnImportar);
    EXPECT_EQ(messages->texts(), QStringList{"Por Favor informe o caminho do arquivo!"});
    messages->clear();
    UserInput::type(d.edtArquivo->edit(), arquivo);
    UserInput::clickOn(d.btnImportar);
    EXPECT_EQ(messages->texts(), QStringList{"Importação concluída com sucesso!"});
    UserInput::clickOn(d.btnImportar);
    // One customer was there before and four of the records are new, which makes five after both
    // runs.
    EXPECT_EQ(count("CLIENTE"), 5) << "the second import adds nobody";

    // Looks customers up by name, which works because no two here share one. The accented name
    // also proves that the file's encoding was read correctly.
    const auto campo = [&](const QString &nome, const QString &coluna) {
        return scalar(QString("select %1 from CLIENTE where NOME = :pa0").arg(coluna), {nome});
    };
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "PF_PJ").toString(), "J");
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "CNPJ").toString(), kCnpjCliente);
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "CEP").toString(), "87.000-000");
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "ID_MUNICIPIO").toInt(), kMaringa) << "Maringa upper-cased";
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "ID_MUNICIPIO_COBR").toInt(), kMaringa);
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "FONE1").toString(), "4430303030");
    EXPECT_EQ(campo("MERCADO SÃO JOSÉ", "IE").toString(), "123456");
    EXPECT_EQ(campo("CARLOS LIMA", "PF_PJ").toString(), "J") << "only \"CPF\" makes a person";
    // Not being marked exactly "CPF", its 11 digits get the CNPJ punctuation as far as they go:
    // 11, 144, 477, then a slash and 735.
    EXPECT_EQ(campo("CARLOS LIMA", "CNPJ").toString(), "11.144.477/735");
    EXPECT_EQ(campo("ANA SEM ENDERECO", "CPF").toString(), "390.533.447-05");
    EXPECT_EQ(campo("ANA SEM ENDERECO", "ID_MUNICIPIO").toInt(), kAdamantina)
        << "a municipality the registry lacks becomes the customers' default one";
    // Five states have a Bom Jesus: the customer's state says which.
    EXPECT_EQ(campo("JOANA GAUCHA", "ID_MUNICIPIO").toInt(), 4302303);
    EXPECT_EQ(count("CLIENTE", "NOME = 'NAO E CLIENTE'"), 0);
    // The keys come from the generator, never after the highest key.
    EXPECT_EQ(scalar("select min(ID) from CLIENTE where ID <> 70").toInt(), 501);
    // A step of 0 reads the generator without moving it. Four new customers take it from 500 to
    // 504, so the repeated import used up no numbers.
    EXPECT_EQ(scalar("select gen_id(GEN_CLIENTE_ID, 0) from rdb$database").toInt(), 504);

    // A file of no customers, and a file of another kind.
    for (const auto &[conteudo, resposta] : std::initializer_list<std::pair<const char *, const char *>>{
             {"CLIENTE|\r\n", "Ocorreu um erro durante a importação!"},
             {"PRODUTO|\r\nE|CPF|1\r\n", "Arquivo inválido!"}}) {
        // Written to the same path, so the one already typed in the dialog remains valid.
        QFile v(arquivo);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write(conteudo);
        v.close();
        messages->clear();
        UserInput::clickOn(d.btnImportar);
        // Only the presence of the answer is required, which leaves room for other messages beside
        // it.
        EXPECT_TRUE(messages->contains(resposta)) << messages->texts().join("|").toStdString();
    }
    // Importing follows the profile's insert right, as Incluir does.
    d.bPodeIncluir = false;
    UserInput::type(d.edtArquivo->edit(), arquivo);
    messages->clear();
    UserInput::clickOn(d.btnImportar);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nSeu perfil não permite incluir Clientes."});
    TfCadClienteDizimista form;
    openRegistry(form);
    // Takes the right away on the registry itself. The handler below then checks that the dialog
    // receives it, instead of setting it there by hand.
    form.NivelIncluir = false;
    bool aberto = false;
    onDialog = [&](QDialog *dialog) {
        auto *importa = qobject_cast<TfrmImportaClientes *>(dialog);
        // A dialog of another class gives a null pointer here, which counts as not opened.
        aberto = importa && !importa->bPodeIncluir;
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.tbtnAuxiliar);
    EXPECT_TRUE(aberto);
}

// Shows the rule shared by both type registries: from the list the button prints all types, and
// after F4 it prints the current one.
TEST_F(CustomerRegistry, TheTypeRegistriesPrintTheListOrTheCurrentType)
{
    // Removes the type added by SetUp, so the list is really empty for the first attempt. The data
    // set is closed before opening, to forget rows loaded earlier.
    db().execute("delete from CLIENTETIPO");
    TfCadClienteTipo tipos;
    partyLookups().cdsClienteTipo->close();
    openScreen(tipos, "ac_pcad_clientetipo");
    UserInput::clickOn(tipos.tbtnImprimir);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... Nenhum registro a ser visualizado."});
    EXPECT_EQ(previews, 0);

    press(tipos, Qt::Key_F1);
    type(tipos.DBEditDescricao, "atacado");
    press(tipos, Qt::Key_F6);
    press(tipos, Qt::Key_F1);
    type(tipos.DBEditDescricao, "varejo");
    press(tipos, Qt::Key_F6);
    EXPECT_EQ(count("CLIENTETIPO"), 2);
    UserInput::clickOn(tipos.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de Tipos de Clientes"));
    EXPECT_TRUE(lastPreview.contains("ATACADO") && lastPreview.contains("VAREJO"));
    // Two types exist, and the cursor is placed on one, so that the other's absence from the card
    // means something.
    ASSERT_TRUE(partyLookups().cdsClienteTipo->locate("DESCRICAO", "VAREJO"));
    press(tipos, Qt::Key_F4);
    UserInput::clickOn(tipos.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Ficha de Tipos de Clientes"));
    EXPECT_TRUE(lastPreview.contains("VAREJO"));
    EXPECT_FALSE(lastPreview.contains("ATACADO"));

    TfCadFornecedorTipo fornecedores;
    partyLookups().cdsFornecedorTipo->close();
    openScreen(fornecedores, "ac_pcad_fornecedortipo");
    UserInput::clickOn(fornecedores.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de Tipos de Fornecedor"));
    // The test adds no supplier type itself; this one is expected to be in the database from the
    // start.
    EXPECT_TRUE(lastPreview.contains("Normal"));
    press(fornecedores, Qt::Key_F4);
    UserInput::clickOn(fornecedores.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Relatório de Tipo de Fornecedor"));
}

// Prints supplier and seller sheets and lists from one table of cases, then the follow-up history,
// which needs more rows and a caption.
TEST_F(CustomerRegistry, TheSupplierAndSellerReportsPrintTheirSheetsListsAndFollowUps)
{
    // The parameters are matched by their number and not by where they stand: :pa0 is the CNPJ and
    // :pa1 the town, although :pa1 is written first.
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, CNPJ, UF) "
                 "values (80, 0, 'DISTRIBUIDORA ALFA', 'ALFA COMERCIO LTDA', 'J', 0, 0, 0, 1, :pa1, :pa0, 'PR')",
                 {kCnpjCliente, kMaringa});
    db().execute("update VENDEDOR set ID_MUNICIPIO = :pa1, CPF = :pa0, RG = '12345' where ID = 1",
                 {kCpfCliente, kAdamantina});
    struct Case
    {
        // Loads the rows that the report will print. It runs before the report is built, which is
        // why the report is given as a function and not as a ready object.
        std::function<bool()> seleciona;
        std::function<std::unique_ptr<TfFormBaseRelatorio>()> relatorio;
        QStringList contem;
    } cases[] = {
        {[] { return DMRelClient->SelecionaFornecedorID(80); },
         [] { return std::make_unique<TfRelFichaFornec>(TfRelFichaFornec::Layout::RLReport); },
         {"Ficha de Fornecedores", "ALFA COMERCIO LTDA", "Maringá", kCnpjCliente}},
        {[] { return partyLookups().LocalizaFornecedor(" and F.ID = 80"); },
         [] { return std::make_unique<TfRelFichaFornec>(TfRelFichaFornec::Layout::RLReportLista); },
         {"Listagem de Fornecedores", "DISTRIBUIDORA ALFA", kCnpjCliente, "Quantidade de Registros selecionados : 1"}},
        {[] { return DMRelClient->SelecionaVendedorID(1); },
         [] { return std::make_unique<TfRelVendedor>(TfRelVendedor::Layout::RLReport); },
         {"Ficha de Vendedores", "VENDEDOR PADRAO", "Adamantina", kCpfCliente}},
        {[] { return partyLookups().Seleciona_Vendedor(" ", " order by id "); },
         [] { return std::make_unique<TfRelVendedor>(TfRelVendedor::Layout::RLReportLista); },
         {"Listagem de Vendedores", "VENDEDOR PADRAO", kCpfCliente, "12345"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.seleciona());
        // The report is a temporary that lives until the end of this statement, long enough for
        // the whole preview.
        c.relatorio()->PreviewModal();
        // The preview text belongs to the report just shown, so it is checked before the next case
        // replaces it.
        for (const QString &texto : c.contem)
            EXPECT_TRUE(lastPreview.contains(texto)) << texto.toStdString() << "\n" << lastPreview.toStdString();
    }

    // The contact channel comes before the follow-up that refers to it by number 901.
    db().execute("update or insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (901, 'TELEFONE')");
    db().execute("insert into FORNECEDOR_ACOMPANHAR (ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, ID_CANAL, "
                 "CONTATO, DATA, HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) values (1, 80, 1, 7, 901, "
                 "'PEDRO', '2026-03-02', '09:30:00', 'Compra', 'Pedido', 'R', 'pediu catálogo novo')");
    // Reopened so that the new channel is among its rows; the printed history must show the name
    // TELEFONE and not just its number.
    DMCRM_Client->cdsCRM_Canal_Contato->close();
    DMCRM_Client->cdsCRM_Canal_Contato->open();
    ASSERT_TRUE(DMCRM_Client->Selecionar_Acompanhar_Fornecedor_CRUD(" and ID_FORNECEDOR = :pa0", " order by DATA", {80}));
    TfRelFornecedorAcompanhamento acompanhamento;
    // The caller supplies the supplier's heading, so it is set before the preview is made.
    acompanhamento.RLNome->Caption = "80 - DISTRIBUIDORA ALFA";
    acompanhamento.PreviewModal();
    for (const char *texto : {"Hístórico de acompanhamento do Fornecedor.", "Fornecedor :", "DISTRIBUIDORA ALFA",
                              "PEDRO", "TELEFONE", "pediu catálogo novo"})
        EXPECT_TRUE(lastPreview.contains(QString::fromUtf8(texto))) << texto;
}
