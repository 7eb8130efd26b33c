/*
 * Drives the carrier, NFe number, municipality and seller-region screens by keys and clicks, then
 * checks the messages shown, the state of the data set and the rows stored. Rows are seeded by
 * SQL, so the shared data sets are closed and opened again before a screen relies on them. In
 * these screens F1 starts a new record, F2 edits the current one, F3 asks for its deletion and F6
 * saves. Messages pile up until cleared, which is why a test clears them before comparing the
 * whole list again or looks only at the last.
 */
#include "RegistriesFixture.h"
#include "support/UserInput.h"
#include "support/Screenshots.h"

#include "customers/places/CadMunicipio.h"
#include "fiscal/invoicing/CadSequencialNFe.h"
#include "customers/carriers/CadTransportadora.h"
#include "customers/CadVendedor_Regiao.h"
#include "core/ParamRelDinamico.h"
#include "customers/CustomersData.h"
#include "data/DMClient2.h"
#include "data/ReferenceLookups.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/RadioGroup.h"
#include "screens/ParamPeriodo.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The masked form, as the columns store it. The tests type bare digits, so 52998224725 in the edit
// has to come back from the database as 529.982.247-25.
const QString kCpfCadastro = "529.982.247-25";
const QString kCnpjCadastro = "11.222.333/0001-81";

} // namespace

class Registries : public RegistriesTest
{
protected:
    void SetUp() override
    {
        RegistriesTest::SetUp();
        makeAdministrator();
        aMunicipality(900001, "ADAMANTINA", "SP");
        aMunicipality(900002, "LUCELIA", "SP");
        aMunicipality(900003, "OSVALDO CRUZ", "SP");
        aMunicipality(900004, "PACAEMBU", "SP");
        // The shared list holds the rows it read when it was opened; without this reopening the
        // four towns would be missing from it.
        referenceLookups().cdsMunicipio->close();
        referenceLookups().cdsMunicipio->open();
    }

    // An empty CPF or CNPJ goes in as null. Both dates lie in 2001, so that a test can tell a date
    // left alone from one set to today.
    void aCarrier(int id, const QString &nome, const QString &cpf, const QString &cnpj)
    {
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, CEP, UF, "
                     "CPF, CNPJ, DTCADASTRO, DATA_ALT) values (:pa0, :pa1, :pa1, 900001, '17.800-000', "
                     "'SP', :pa2, :pa3, '2001-02-03', '2001-02-03 10:00:00')",
                     {id, nome, cpf.isEmpty() ? QVariant() : QVariant(cpf),
                      cnpj.isEmpty() ? QVariant() : QVariant(cnpj)});
    }
};

TEST_F(Registries, ACarrierNeedsACpfOrACnpjAndKeepsItsRegistrationDate)
{
    // Carrier 700 takes the CNPJ first, so that typing the same number for the new carrier below
    // meets a duplicate.
    aCarrier(700, "RAPIDO OESTE", "", kCnpjCadastro);
    TfCadTransportadora form;
    openScreen(form, "ac_cad_transportadora");
    press(form, Qt::Key_F1);
    ClientDataSet *ds = customersData().cdsTransportadora;
    // Nothing has been typed yet: both flags must come from the start of the insert itself.
    EXPECT_EQ(ds->fieldByName("ATIVO")->asString(), "S");
    EXPECT_EQ(ds->fieldByName("MOSTRAR_DANFE")->asString(), "S");
    type(form.DBEditNome, "expresso");
    EXPECT_EQ(form.DBEditNome->text(), "EXPRESSO");
    type(form.DBEditRazao, "expresso ltda");
    type(form.DBEditCEP, "17800000");
    choose(form.dblIDMunicipio, "LUCELIA");
    // No UF is typed in this test; it has to read SP once LUCELIA, a town of SP, is chosen.
    EXPECT_EQ(ds->fieldByName("UF")->asString(), "SP");
    screenshotIfAsked(&form, "cad-transportadora");

    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... é necessário informar o CPF ou CNPJ."});
    // The refused save must leave the insert open, because the steps below go on filling the same
    // record.
    EXPECT_EQ(ds->state(), DataSetState::Insert);

    // An invalid CNPJ is refused as it is left; the other carrier's CNPJ is told.
    messages->clear();
    // The number of carrier 700 with its last two digits, 81, changed to 00, so the check digits
    // no longer match.
    UserInput::typeAndLeave(form.DBEditCNPJ, "11222333000100");
    EXPECT_EQ(messages->texts(), QStringList{"Atenção.. o CNPJ digitado é inválido."});
    messages->clear();
    // Now the check digits are right, and the refusal comes from the row of carrier 700, whose ID
    // and name the message gives.
    UserInput::typeAndLeave(form.DBEditCNPJ, "11222333000181");
    EXPECT_EQ(messages->texts(), QStringList{"Documento já Existe :\nID : 700\nNome : RAPIDO OESTE"});
    // The box is shown again; left again as it is, it lets the user go on, untold.
    ASSERT_EQ(QApplication::focusWidget(), form.DBEditCNPJ);
    messages->clear();
    QTest::keyClick(form.DBEditCNPJ, Qt::Key_Tab);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_NE(QApplication::focusWidget(), form.DBEditCNPJ);

    // A CPF alone is enough.
    type(form.DBEditCNPJ, "");
    // The CNPJ was emptied just before, so this CPF is the only document when F6 is pressed again.
    UserInput::type(form.DBEditCPF, "52998224725");
    messages->clear();
    QTest::keyClick(form.DBEditCPF, Qt::Key_Tab);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    press(form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    // When no row was saved the empty result converts to 0, which the next assertion catches
    // before the ID is used in further queries.
    const int id = scalar("select ID from TRANSPORTADORA where NOMEFANTASIA = 'EXPRESSO'").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("select CPF from TRANSPORTADORA where ID = :pa0", {id}).toString(),
              kCpfCadastro);
    // The registration date was never typed, so saving a new carrier must set it to the current
    // day.
    EXPECT_EQ(scalar("select DTCADASTRO from TRANSPORTADORA where ID = :pa0", {id}).toDate(),
              QDate::currentDate());

    // A change moves only the change date.
    ASSERT_TRUE(ds->locate("ID", 700));
    // F2 edits the current row, which is still the new carrier until the locate above moves to
    // 700.
    press(form, Qt::Key_F2);
    type(form.DBEditContato1, "MARIA");
    press(form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select DTCADASTRO from TRANSPORTADORA where ID = 700").toDate(), QDate(2001, 2, 3));
    // DATA_ALT carries a time as well; the cast drops it so that it can be compared with a plain
    // date.
    EXPECT_EQ(scalar("select cast(DATA_ALT as date) from TRANSPORTADORA where ID = 700").toDate(),
              QDate::currentDate());
}

// One print button gives two reports: the list of carriers when the screen has just opened, and
// the sheet of the current carrier after F4.
TEST_F(Registries, TheCarrierSheetAndListRenderToPdf)
{
    aCarrier(700, "RAPIDO OESTE", "", kCnpjCadastro);
    aCarrier(701, "VIA SUL", kCpfCadastro, "");
    TfCadTransportadora form;
    openScreen(form, "ac_cad_transportadora");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de Trnasportadora"));
    EXPECT_TRUE(lastPreview.contains("VIA SUL"));
    EXPECT_TRUE(lastPreview.contains("ADAMANTINA"));
    // The sheet is printed for the current record, so the carrier has to be located before F4.
    ASSERT_TRUE(customersData().cdsTransportadora->locate("ID", 700));
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Ficha de Transportadora"));
    EXPECT_TRUE(lastPreview.contains(kCnpjCadastro));
    // The other carrier was in the list, so its absence shows that the text comes from the sheet
    // and holds one carrier only.
    EXPECT_FALSE(lastPreview.contains("VIA SUL"));
}

// Missing fields are refused one at a time, in the order number, series, model. The test fills
// them in that order and meets the next message after each save.
TEST_F(Registries, NFeNumbersAreStoredZeroPadded)
{
    TfCadSequencialNFe form;
    openScreen(form, "ac_pcad_seqNFe");
    ClientDataSet *ds = invoicingData().cdsSequencial_NFe;

    press(form, Qt::Key_F1);
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nÉ necessário informar um numero sequencial."});
    type(form.DBEditNumero, "123");
    press(form, Qt::Key_F6);
    // The earlier refusal is still in the list, so only the last message is compared.
    EXPECT_EQ(messages->texts().last(), "Atenção...\nÉ necessário informar um numero de Série.");
    type(form.DBEditSerie, "1");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(),
              "Atenção...\nÉ necessário informar o Modelo da nota (55 NF-e ou 65 NFC-e).");
    UserInput::choose(form.cbModelo, "55 - NF-e");
    screenshotIfAsked(&form, "cad-sequencial-nfe");
    press(form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();

    press(form, Qt::Key_F1);
    // Nine digits, one more than the padded width: 123 becomes 00000123, while this number must be
    // stored whole and not cut.
    type(form.DBEditNumero, "123456789");
    type(form.DBEditSerie, "2");
    UserInput::choose(form.cbModelo, "65 - NFC-e");
    press(form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();

    // Not a number: nothing is saved.
    press(form, Qt::Key_F1);
    type(form.DBEditNumero, "12A");
    type(form.DBEditSerie, "1");
    UserInput::choose(form.cbModelo, "55 - NF-e");
    messages->clear();
    press(form, Qt::Key_F6);
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    // Only the number of messages is checked here, so their wording may change without breaking
    // the test.
    EXPECT_EQ(messages->shown().size(), 1u);
    press(form, Qt::Key_F5);

    QStringList rows;
    QSqlQuery q = db().query(
        "select NUM_NOTA, SERIE, ID_EMPRESA, MODELO from SEQUENCIAL_NFE order by ID");
    // Each row reads as number/series@company model, with blanks around number and series trimmed
    // off. Ordering by ID keeps the rows in the order they were saved.
    while (q.next())
        rows << q.value(0).toString().trimmed() + "/" + q.value(1).toString().trimmed() + "@"
                    + q.value(2).toString() + " " + q.value(3).toString();
    // Series 1 and 2 are padded to three digits. The comparison covers the whole table, so a
    // stored "12A" would show up as a third row and fail it.
    EXPECT_EQ(rows, (QStringList{"00000123/001@1 55", "123456789/002@1 65"}));
}

// Row 900005 is inserted by SQL, behind the shared list, and serves as a probe: the list can find
// it only if it was read again after the insert.
TEST_F(Registries, ClosingTheMunicipalityRegistryAfterAChangeReloadsTheSharedList)
{
    {
        // The inner block destroys this first form before the second one is opened on the same
        // shared data.
        TfCadMunicipio form;
        openScreen(form, "ac_pcad_municipio");
        form.close();
    }
    // Without a change the shared list is not read again.
    aMunicipality(900005, "TUPI PAULISTA", "SP");
    // The screen was closed without a change, so the list must still hold its old rows and the
    // probe is not found.
    EXPECT_FALSE(referenceLookups().cdsMunicipio->locate("ID", 900005));

    TfCadMunicipio form;
    openScreen(form, "ac_pcad_municipio");
    ASSERT_TRUE(referenceLookups().cdsMunicipio->locate("ID", 900002));
    press(form, Qt::Key_F2);
    // The fixture stored the accented name as plain LUCELIA, so the accent in the printed list
    // below can come only from this edit.
    type(form.DBEditNomeAcentuado, "LUCÉLIA");
    screenshotIfAsked(&form, "cad-municipio");
    press(form, Qt::Key_F6);
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de Municípios"));
    EXPECT_TRUE(lastPreview.contains("LUCÉLIA"));
    form.close();
    EXPECT_TRUE(referenceLookups().cdsMunicipio->active());
    // This time a town was changed, so closing the form must have read the list again, and the
    // probe row came in with it.
    EXPECT_TRUE(referenceLookups().cdsMunicipio->locate("ID", 900005));
}

// A town is found by its name typed as the user writes it, with or without its accents, in
// the name kept for searches and in the one the lists show.
TEST_F(Registries, ATownIsFoundByItsNameTypedWithOrWithoutAccents)
{
    // MARILIA has no accent in its search name, while MARINÓPOLIS below keeps one there. Both
    // kinds are needed to show that the accent is ignored on the stored side as well as on the
    // typed side.
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) values "
                 "(900101, 'MARILIA', 'Marília', 'SP', 900101)");
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) values "
                 "(900102, 'MARINÓPOLIS', 'Marinópolis', 'SP', 900102)");
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) values "
                 "(900103, 'SAO JOSE DO RIO PARDO', 'São José do Rio Pardo', 'SP', 900103)");
    // The three towns went in after the fixture had opened the list, so it is read once more
    // before the screen uses it.
    referenceLookups().cdsMunicipio->close();
    referenceLookups().cdsMunicipio->open();
    TfCadMunicipio form;
    openScreen(form, "ac_pcad_municipio");
    struct Caso
    {
        const char *campo;
        int tipo; // igual, ..., que contenha (5), que inicie com (6)
        const char *digitado;
        QList<int> ids;
    };
    // Among the cases the accent is only in the typed text (MARÍLIA against MARILIA), only in the
    // stored name (marinopolis against MARINÓPOLIS) or in both (JOSÉ DO RIO). Upper and lower case
    // are mixed as well, so a match must ignore case too.
    const Caso casos[] = {
        {"Municipio", 5, "MARÍLIA", {900101}},
        {"Municipio", 0, "marília", {900101}},
        {"Municipio", 6, "marinopolis", {900102}},
        {"Municipio acentuado", 0, "MARILIA", {900101}},
        {"Municipio acentuado", 6, "sao jose do", {900103}},
        {"Municipio acentuado", 5, "JOSÉ DO RIO", {900103}},
    };
    ClientDataSet *ds = form.DsPrinc();
    for (const Caso &c : casos) {
        // Adds the typed text to a failure message, since all the cases fail at the same line.
        SCOPED_TRACE(c.digitado);
        UserInput::choose(form.cbxCampos, QString::fromUtf8(c.campo));
        UserInput::choose(form.cboxTipoConsulta, c.tipo);
        UserInput::type(form.edtPesquisa, QString::fromUtf8(c.digitado));
        UserInput::clickOn(form.bbLocalizar);
        QList<int> ids; // the towns of this test, apart from the country's list
        for (ds->first(); !ds->eof(); ds->next()) {
            // Integer division keeps IDs 900100 to 900199: 900101 / 100 is 9001, while the
            // fixture's 900001 / 100 is 9000 and is skipped. A new town for this test needs an ID
            // in that range.
            if (ds->fieldByName("ID")->asInteger() / 100 == 9001)
                ids << ds->fieldByName("ID")->asInteger();
        }
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
}

// Adds three regions in two companies. Region 9001 has three cities under seller 501, region 9002
// has none under seller 502, and region 9003 belongs to company 2 and holds PACAEMBU. The tests
// work as company 1, so 9003 stays out of their list but its city is there to test the limit
// between companies.
class SellerRegions : public Registries
{
protected:
    void SetUp() override
    {
        Registries::SetUp();
        // Company 2 comes first because seller 503 and region 9003 refer to it.
        aCompany(2, "FILIAL");
        aSeller(501, 1, "ANA");
        aSeller(502, 1, "BRUNO");
        aSeller(503, 2, "CARLA");
        aRegion(9001, 1, 501, "ALTA PAULISTA", {900001, 900002, 900003});
        aRegion(9002, 1, 502, "NOVA ALTA", {});
        aRegion(9003, 2, 503, "FILIAL OESTE", {900004});
        // The sellers were inserted behind this data set, and the screen's seller combo needs ANA
        // and BRUNO.
        customersData().cdsVendedor->close();
        customersData().cdsVendedor->open();
    }

    // The seller and company are repeated on every city row, not only on the region. That copy is
    // what has to follow when a region changes its seller.
    void aRegion(int id, int empresa, int vendedor, const QString &nome, const QList<int> &cidades)
    {
        db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (:pa0, :pa1, :pa2, :pa3)",
                     {id, empresa, vendedor, nome});
        for (int cidade : cidades)
            db().execute("insert into VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, "
                         "ID_MUNICIPIO) values (:pa0, :pa1, :pa2, :pa3)",
                         {id, empresa, vendedor, cidade});
    }

    // The sellers of a region's cities in the database, as "city:seller".
    QStringList citySellers(int regiao)
    {
        QStringList out;
        QSqlQuery q = db().query("select ID_MUNICIPIO, ID_VENDEDOR from VENDEDOR_REGIAO_MUNICIPIO "
                                 "where ID_REGIAO = :pa0 order by ID_MUNICIPIO",
                                 {regiao});
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out;
    }
};

// Saving a region with another seller asks a question first. The test answers no and then yes
// within the same edit, and checks the region and its city rows after each answer.
TEST_F(SellerRegions, ChangingTheSellerMovesTheRegionsCitiesWithIt)
{
    TfCadVendedor_Regiao form;
    openScreen(form, "ac_pcad_regiaovend");
    ClientDataSet *ds = customersData().cdsVendedor_Regiao;
    ASSERT_EQ(ds->recordCount(), 2); // the current company's only
    ASSERT_TRUE(ds->locate("ID", 9001));
    press(form, Qt::Key_F2);
    // The form keeps the seller the region had when the edit began, here ANA, 501.
    EXPECT_EQ(form.nIdVendedorAlterar, 501);
    EXPECT_EQ(customersData().cdsVendedor_Regiao_Municipio->recordCount(), 3);
    choose(form.dblVendedor, "BRUNO");
    screenshotIfAsked(&form, "cad-vendedor-regiao");

    // No: the region stays in edit and nothing moves.
    messages->answerNo();
    press(form, Qt::Key_F6);
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(citySellers(9001), (QStringList{"900001:501", "900002:501", "900003:501"}));
    EXPECT_EQ(scalar("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 9001").toInt(), 501);

    // The region is still in edit with BRUNO chosen, so a second F6 is enough to try the save
    // again.
    messages->answerYes();
    press(form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    // All three city rows must go from 501 to 502 together with the region row checked next.
    EXPECT_EQ(citySellers(9001), (QStringList{"900001:502", "900002:502", "900003:502"}));
    EXPECT_EQ(scalar("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 9001").toInt(), 502);
}

TEST_F(SellerRegions, AFailedRegionSaveLeavesTheCitiesWithTheOldSeller)
{
    TfCadVendedor_Regiao form;
    openScreen(form, "ac_pcad_regiaovend");
    ClientDataSet *ds = customersData().cdsVendedor_Regiao;
    ASSERT_TRUE(ds->locate("ID", 9001));
    press(form, Qt::Key_F2);
    choose(form.dblVendedor, "BRUNO");
    // The database refuses the region's new seller.
    db().executeDirect("create trigger TST_REGIAO_RECUSA for VENDEDOR_REGIAO before update as "
                       "begin if (new.ID_VENDEDOR = 502) then new.ID = 1 / 0; end");
    messages->answerYes();
    press(form, Qt::Key_F6);
    // A failed save keeps the user's edit open, and neither table may hold seller 502. A change to
    // the save must keep region and cities together, whichever is written first.
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(citySellers(9001), (QStringList{"900001:501", "900002:501", "900003:501"}));
    EXPECT_EQ(scalar("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 9001").toInt(), 501);
}

// Region 9002 starts without cities, so whatever citySellers returns for it was stored by this
// test.
TEST_F(SellerRegions, ACityOfAnotherRegionOfTheCompanyIsRefused)
{
    TfCadVendedor_Regiao form;
    openScreen(form, "ac_pcad_regiaovend");
    ClientDataSet *ds = customersData().cdsVendedor_Regiao;
    ClientDataSet *cidades = customersData().cdsVendedor_Regiao_Municipio;
    ASSERT_TRUE(ds->locate("ID", 9002));
    press(form, Qt::Key_F2);
    // Editing the region does not open its cities: the city combo stays disabled until the include
    // action starts a city row of its own.
    EXPECT_FALSE(form.dblMunicipio->isEnabled());
    clickAction(form.ac_sub_incluir);
    EXPECT_TRUE(form.dblMunicipio->isEnabled());
    EXPECT_FALSE(form.ac_sub_incluir->isEnabled());
    EXPECT_TRUE(form.ac_sub_salvar->isEnabled());
    // LUCELIA, 900002, already belongs to region 9001 of the same company, whose name the message
    // gives.
    choose(form.dblMunicipio, "LUCELIA");
    clickAction(form.ac_sub_salvar);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nA Cidade ja existe para outra Região :\n"
                                             "(ALTA PAULISTA)\nA Cidade não será salva!"});
    // The refused row stays in edit, so another city can be chosen without pressing include again.
    EXPECT_TRUE(cidades->isEditing());
    EXPECT_EQ(citySellers(9002), QStringList{});

    // A city of a region of another company is free in this one.
    choose(form.dblMunicipio, "PACAEMBU");
    clickAction(form.ac_sub_salvar);
    // After a successful save the city row is closed and the combo is disabled again, as before
    // the include.
    EXPECT_FALSE(cidades->isEditing());
    EXPECT_FALSE(form.dblMunicipio->isEnabled());
    // PACAEMBU is 900004. The seller was not chosen for the city; 502 comes from the region being
    // edited.
    EXPECT_EQ(citySellers(9002), QStringList{"900004:502"});
    // PACAEMBU also has a row for company 2, so the stored company is checked too: the new row
    // must carry company 1.
    EXPECT_EQ(count("VENDEDOR_REGIAO_MUNICIPIO", "ID_REGIAO = 9002 and ID_EMPRESA = 1"), 1);
}

// A city row needs the ID of its region, so saving the first city of a new region has to store the
// region too, before F6 is pressed.
TEST_F(SellerRegions, ANewRegionIsWrittenBeforeItsFirstCity)
{
    TfCadVendedor_Regiao form;
    openScreen(form, "ac_pcad_regiaovend");
    press(form, Qt::Key_F1);
    EXPECT_TRUE(form.bInserindo);
    choose(form.dblVendedor, "ANA");
    type(form.DBEditDescricao, "litoral");
    clickAction(form.ac_sub_incluir);
    choose(form.dblMunicipio, "PACAEMBU");
    clickAction(form.ac_sub_salvar);
    // Looked up before F6 on purpose: the region must already be there under its upper-case name.
    // A missing row gives 0 and stops the test at the next line.
    const int id = scalar("select ID from VENDEDOR_REGIAO where DESCRICAO = 'LITORAL'").toInt();
    ASSERT_GT(id, 0) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(citySellers(id), QStringList{"900004:501"});
    press(form, Qt::Key_F6);
    EXPECT_EQ(customersData().cdsVendedor_Regiao->state(), DataSetState::Browse)
        << messages->texts().join("\n").toStdString();
    // F6 comes after the region was already stored with its city; it must finish that record and
    // not insert a second one.
    EXPECT_EQ(count("VENDEDOR_REGIAO", "DESCRICAO = 'LITORAL'"), 1);
}

// The sale names seller 501 and no region. Region 9001 is refused because 501 is its seller,
// though none of its cities appears in the sale.
TEST_F(SellerRegions, ARegionWhoseSellerSoldCannotBeDeleted)
{
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO) values "
                 "(9, 1, 0, 17, 1, 501, '5.102', 0, 0, current_date, '10:00:00', 150)");
    TfCadVendedor_Regiao form;
    openScreen(form, "ac_pcad_regiaovend");
    ASSERT_TRUE(customersData().cdsVendedor_Regiao->locate("ID", 9001));
    press(form, Qt::Key_F3);
    EXPECT_TRUE(messages->contains("A Região ja possui vendas cadastradas"));
    // The message alone would not prove the refusal, so the row is counted as well.
    EXPECT_EQ(count("VENDEDOR_REGIAO", "ID = 9001"), 1);
}

// One sale of 1234.5 on 10 March 2024, by the seller of region 9001 to a customer in LUCELIA, one
// of its cities. The report for March must show the region, the city and the value.
TEST_F(SellerRegions, TheRegionTotalsRenderForThePeriodChosen)
{
    aCustomer(800, 1, "CLIENTE LUCELIA", 501, 900002);
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO) values "
                 "(9, 1, 800, 17, 1, 501, '5.102', 0, 0, '2024-03-10', '10:00:00', 1234.5)");
    TfCadVendedor_Regiao form;
    openScreen(form, "ac_pcad_regiaovend");
    ASSERT_TRUE(customersData().cdsVendedor_Regiao->locate("ID", 9001));
    QStringList dialogs;
    // The fixture's runner handles previews itself and passes the other dialogs here. The handler
    // acts as the user: it shows the dialog, works its controls and returns the result code.
    onDialog = [&](QDialog *d) {
        dialogs << d->objectName();
        if (auto *escolha = qobject_cast<TfParamRelDinamico *>(d)) {
            showWindow(escolha);
            EXPECT_EQ(escolha->rgTipoParam->itemIndex(), 0);
            UserInput::clickOn(escolha->rgTipoParam->button(2));
            UserInput::clickOn(escolha->bbOK);
            return int(QDialog::Accepted);
        }
        if (auto *periodo = qobject_cast<TfrmParamPeriodo *>(d)) {
            showWindow(periodo);
            EXPECT_EQ(periodo->lblDescricao->text(), "Selecione o Período das Vendas!");
            // The dialog proposes today as the start, which would leave out a sale of 2024, so
            // both dates have to be typed.
            EXPECT_EQ(periodo->dtpInicio->date(), QDate::currentDate());
            typeDate(periodo->dtpInicio, QDate(2024, 3, 1));
            typeDate(periodo->dtpFim, QDate(2024, 3, 31));
            UserInput::clickOn(periodo->bbVisualizar);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.tbtnImprimir);
    // Stops here if no preview came, since lastPreview would be empty and each check below would
    // fail for the same reason.
    ASSERT_EQ(previews, 1) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(lastPreview.contains("Período das Vendas de: 01/03/2024 até 31/03/2024"));
    EXPECT_TRUE(lastPreview.contains("Totais por Região:"));
    EXPECT_TRUE(lastPreview.contains("ALTA PAULISTA"));
    // The stored 1234.5 is printed in the Brazilian manner, with a point for thousands, a comma
    // for decimals and two places.
    EXPECT_TRUE(lastPreview.contains("1.234,50"));
    EXPECT_TRUE(lastPreview.contains("LUCELIA"));

    // Cancelling the period prints nothing.
    onDialog = [&](QDialog *d) {
        if (auto *escolha = qobject_cast<TfParamRelDinamico *>(d)) {
            showWindow(escolha);
            UserInput::clickOn(escolha->rgTipoParam->button(3));
            UserInput::clickOn(escolha->bbOK);
            return int(QDialog::Accepted);
        }
        if (auto *periodo = qobject_cast<TfrmParamPeriodo *>(d)) {
            showWindow(periodo);
            UserInput::clickOn(periodo->bbCancelar);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.tbtnImprimir);
    // lastPreview still holds the text of the first report, so only the counter, still 1, can show
    // that nothing more was rendered.
    EXPECT_EQ(previews, 1);
}
