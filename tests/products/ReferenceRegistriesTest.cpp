/*
 * Drives the reference screens of the product registry the way a user does: a form is opened on
 * the test database, F1 starts a record, fields are typed or chosen, F6 saves. Results are then
 * read back with SQL, so that what reached the table is checked and not just what the screen
 * shows. Refusals and notices arrive in the shared message list, dialogs are answered through a
 * handler set beforehand, and printing leaves its text and a count behind. Rows and sequences have
 * to be prepared before the form that reads them is used.
 */
#include "ProductScreens.h"
#include "support/UserInput.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "support/IssuerConfigurationForTest.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "platform/data/ClientDataSet.h"
#include "fiscal/invoicing/registries/CadAliquotaFCP_NCM.h"
#include "products/registry/CadICMS.h"
#include "products/registry/CadProduto_Marca.h"
#include "fiscal/invoicing/registries/CadTribDifalUF.h"
#include "products/registry/FormPais.h"
#include "products/registry/CadProduto_NCM_SH.h"
#include "products/registry/CadUnidadeMedida.h"
#include "products/registry/Cad_Tributos_NCM_Estados.h"
#include "products/registry/ConsIBPT.h"
#include "support/IssuerConfigurationForTest.h"
#include "data/ReferenceLookups.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds one tax-burden row, key 4711, which the lookup test finds by the word "malha" in its
// description.
class ReferenceRegistries : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the statements below already need its database.
        ProductScreensTest::SetUp();
        db().execute("insert into FISCO_IBPT (ID, EX, TABELA, DESCRICAO, ALIQ_NACIONAL, "
                     "ALIQ_IMPORTADO) values (4711, 0, 0, 'CAMISETAS DE MALHA', 13.45, 20.1)");
        // The fixture's code took key 1 by hand.
        db().execute("alter sequence GEN_PRODUTO_NCM_SH_ID restart with 100");
    }
};

} // namespace

// Without the tax-burden table (it only comes from the maker's server) a code is saved on the
// reference row 0, and the user is told so once; the lookup gives the row where there is one.
TEST_F(ReferenceRegistries, AnNcmWithoutIbptIsSavedOnRowZeroSaidOnceAndTheLookupGivesItsRow)
{
    TfCadProduto_NCM_SH form;
    open(form, "ac_cad_ncm");
    pressOn(&form, Qt::Key_F1);
    // Only digits go into the code.
    type(form.DBEditNCM, "61a09b9000");
    // The two letters are dropped and the eight digits left, 61099000, are shown with the mask's
    // dots.
    EXPECT_EQ(form.DBEditNCM->text(), "6109.90.00");
    type(form.DBEditDescricao, "camisetas de outras materias");
    pressOn(&form, Qt::Key_F6);
    // This has to be fatal: the next line reads the first message, which an empty list does not
    // have.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().front().startsWith("O NCM será gravado sem referência do IBPT"));
    ASSERT_EQ(productsData().cdsProduto_ncm_sh->state(), DataSetState::Browse);
    EXPECT_EQ(scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where NCM_SH = '6109.90.00'").toInt(),
              0);
    // The second one is saved without a word.
    messages->clear();
    // The same form stays open for this second code, so the notice already given still counts.
    pressOn(&form, Qt::Key_F1);
    type(form.DBEditNCM, "6110.20.00");
    type(form.DBEditDescricao, "sueteres de algodao");
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select count(*) from PRODUTO_NCM_SH where NCM_SH = '6110.20.00'").toInt(), 1);

    pressOn(&form, Qt::Key_F1);
    type(form.DBEditNCM, "6109.10.00");
    type(form.DBEditDescricao, "camisetas de algodao");
    // The lookup searches by description; closing it with "Sair" still takes its row.
    onDialog = [](QDialog *d) {
        auto *consulta = qobject_cast<TfConsIBPT *>(d);
        EXPECT_NE(consulta, nullptr);
        consulta->show();
        type(consulta->edtPesquisa, "malha");
        UserInput::clickOn(consulta->bbLocalizar);
        UserInput::clickOn(consulta->bbSair);
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.btnIBPT);
    EXPECT_EQ(form.DBEditIBPT->text(), "4711");
    screenshot(&form, "ncm");
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    ASSERT_EQ(productsData().cdsProduto_ncm_sh->state(), DataSetState::Browse)
        << messages->texts().join("\n").toStdString();
    // The fixture's key 1 has this code too, so the description singles out the new row. It was
    // typed in small letters and is looked for in capitals, which also checks the conversion.
    EXPECT_EQ(scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where NCM_SH = '6109.10.00' "
                     "and DESCRICAO = 'CAMISETAS DE ALGODAO'")
                  .toInt(),
              4711);
}

TEST_F(ReferenceRegistries, TheMvaRuleWorksOutTheAdjustedMvaAndRefusesWhatCannotBeSaved)
{
    IssuerConfigurationForTest config;
    // The issuer's state must be set before the form opens, because the form takes its origin
    // state from there.
    config.set([](IssuerConfigurationForTest::Registro &r) { r.Emit_UF = "SP"; });
    TfCad_Tributos_NCM_Estados form;
    open(form, "ac_trib_ncm_estados");
    EXPECT_EQ(form.edtUFOrigem->text(), "SP");
    EXPECT_TRUE(form.LUFOrigem->text().contains("  -  Região: ")) << form.LUFOrigem->text().toStdString();

    pressOn(&form, Qt::Key_F1);
    // This is the dataset the form edits, so defaults and calculated values can be read from it
    // before anything is saved.
    ClientDataSet *ds = taxData().cdsTrib_UF_ORI_DES;
    // Both values are already there after F1, before a single field has been typed.
    EXPECT_EQ(ds->fieldByName("TIPO_PESSOA")->asString(), "J");
    EXPECT_EQ(ds->fieldByName("OPERCAO")->asString(), "S");
    type(form.DBEditMVA, "40");
    // The calculation follows leaving a field, not typing in it, so each value is followed by a
    // leave.
    leave(form.DBEditMVA);
    type(form.DBEditAliqInterestadual, "12");
    leave(form.DBEditAliqInterestadual);
    // With the internal rate still missing there is nothing to work out, and the adjusted value
    // stays 0.
    EXPECT_DOUBLE_EQ(ds->fieldByName("MVA_IVA_AJUSTADO")->asFloat(), 0);
    type(form.DBEditAliqInterna, "18");
    leave(form.DBEditAliqInterna);
    // The adjusted value is (1 + 0.40) x (1 - 0.12) / (1 - 0.18) - 1 = 1.232 / 0.82 - 1 = 0.5024,
    // that is 50.24 after rounding to two places.
    EXPECT_DOUBLE_EQ(ds->fieldByName("MVA_IVA_AJUSTADO")->asFloat(), 50.24);
    screenshot(&form, "mva-estados");

    // The destination is still the origin's state.
    choose(form.dblUFDestino, "SP");
    // The refusals come one at a time in a fixed order: equal states, missing code, zero internal
    // rate. The code is missing here as well, yet the states are what gets reported; each
    // correction below brings up the next refusal.
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nNão é permitido UF - Origem em Destino iguais.");
    choose(form.dblUFDestino, "PR");
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nÉ necessário informar um NCM.");
    choose(form.dblNCM, "6109.10.00");
    type(form.DBEditAliqInterna, "0");
    leave(form.DBEditAliqInterna);
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(),
              "Atenção...\nÉ necessário informar uma Aliquota Interna, e não pode ser zero.");
    // None of the three refused saves may have left a row behind.
    EXPECT_EQ(scalar("select count(*) from TRIB_UF_ORI_DES").toInt(), 0);
    // Typing 18 again and leaving the field brings the adjusted value back to 50.24 after the
    // zero.
    type(form.DBEditAliqInterna, "18");
    leave(form.DBEditAliqInterna);
    pressOn(&form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    // Keys 35 and 41 are São Paulo and Paraná, and 1 is the fixture's code. Reading the table
    // proves that the calculated value is stored with the row.
    EXPECT_DOUBLE_EQ(scalar("select MVA_IVA_AJUSTADO from TRIB_UF_ORI_DES where ID_UF_ORIGEM = 35 "
                            "and ID_UF_DESTINO = 41 and ID_NCM_SH = 1")
                         .toDouble(),
                     50.24);
}

TEST_F(ReferenceRegistries, AUnitGetsItsRomaneioUnitTheFirstTimeAlterarIsUsed)
{
    // Both units are inserted before the form opens, so that the grid and the unit list can offer
    // them.
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (900, 'FARDO X12', 'FD')");
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (901, 'PALETE X9', 'PL')");
    TfCadUnidadeMedida form;
    open(form, "ac_cad_unidade");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", 900));
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tshDePara);
    EXPECT_EQ(form.edtUnidadeDe->text(), "FARDO X12");
    // The group is locked until its own change button is clicked, even though the unit itself was
    // opened with F4. Saving locks it again.
    EXPECT_FALSE(form.gbDePara->isEnabled());
    UserInput::clickOn(form.btnAlterarDePara);
    EXPECT_TRUE(form.gbDePara->isEnabled());
    EXPECT_FALSE(form.btnAlterarDePara->isEnabled());
    choose(form.dblUnidadePara, "PALETE X9");
    screenshot(&form, "unidade-de-para");
    UserInput::clickOn(form.btnSalvarDePara);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_FALSE(form.gbDePara->isEnabled());
    EXPECT_EQ(scalar("select ID_UNIDADE_PARA from UNIDADEMEDIDA_DE_PARA where ID_UNIDADE_DE = 900").toInt(),
              901);
    // A second change edits the same row.
    UserInput::clickOn(form.btnAlterarDePara);
    choose(form.dblUnidadePara, "FARDO X12");
    UserInput::clickOn(form.btnSalvarDePara);
    // A save that always inserted would leave two rows for unit 900 here.
    EXPECT_EQ(scalar("select count(*) from UNIDADEMEDIDA_DE_PARA where ID_UNIDADE_DE = 900").toInt(), 1);
}

TEST_F(ReferenceRegistries, TheIcmsListAndSheetPrintAndAnEmptyListPrintsNothing)
{
    TfCadICMS form;
    open(form, "ac_cad_icms");
    db().execute("insert into ICMS (ID, PORCICMS) values (2, 12)");
    // The row was inserted behind the dataset's back; closing and opening it makes the list read
    // the table again.
    taxData().cdsICMS->close();
    taxData().cdsICMS->open();
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de ICMS")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("12")) << lastPreview.toStdString();
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", 2));
    pressOn(&form, Qt::Key_F4);
    // The same button prints the list or the sheet, depending on which of them is showing.
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Ficha de ICMS"));
    // The sheet holds the selected row alone. Row 2 has a rate of 12, so 18,00 could only come
    // from another one.
    EXPECT_FALSE(lastPreview.contains("18,00")) << lastPreview.toStdString();

    db().execute("delete from ICMS");
    taxData().cdsICMS->close();
    taxData().cdsICMS->open();
    // The text of the last preview stays in place when nothing prints, so only the counter can
    // show that no new preview was made.
    const int antes = previews;
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_EQ(previews, antes);
    EXPECT_EQ(messages->texts().last(), "Atenção... Nenhum registro a ser visualizado.");
}

TEST_F(ReferenceRegistries, BrandsCountriesAndStateRatesAreTypedAndSaved)
{
    // The fixture's brands took the first keys; the state pair comes with the database.
    db().execute("alter sequence GEN_PRODUTO_MARCA_ID restart with 100");
    // The pair is removed so that the form can insert it and the query below finds the typed rate,
    // not the one supplied with the database.
    db().execute("delete from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = 35 and ID_UF_DESTINO = 41");
    {
        // Each form lives in its own block and is destroyed before the next one opens.
        TfCadProduto_Marca form;
        open(form, "ac_cad_marca");
        pressOn(&form, Qt::Key_F1);
        EXPECT_EQ(QApplication::focusWidget(), form.DBEditDescricao);
        type(form.DBEditDescricao, "tecelagem sul");
        pressOn(&form, Qt::Key_F6);
        // The date condition checks that saving also stamps the row, since the test never types a
        // date.
        EXPECT_EQ(scalar("select count(*) from PRODUTO_MARCA where DESCRICAO = 'TECELAGEM SUL' "
                         "and DATA_ALT is not null").toInt(), 1);
    }
    {
        TfFormPais form;
        open(form, "ac_cad_pais");
        pressOn(&form, Qt::Key_F1);
        // A country's key is typed by the user, unlike the brand's, which comes from a sequence.
        type(form.DBEditID, "9001");
        type(form.DBEditCodigo, "1058");
        type(form.DBEditNomeEN, "Brazil test");
        type(form.DBEditNomePTBR, "Brasil teste");
        type(form.DBEditSigla2, "bx");
        pressOn(&form, Qt::Key_F6);
        EXPECT_EQ(scalar("select SIGLA2 from PAIS where ID = 9001").toString(), "BX");
    }
    {
        TfCadTribDifalUF form;
        open(form, "ac_trib_difal");
        pressOn(&form, Qt::Key_F1);
        choose(form.dblUFOrigem, "São Paulo");
        choose(form.dblUFDestino, "Paraná");
        type(form.DBEditAliqInterna, "19");
        type(form.DBEditAliqInterestadual, "12");
        pressOn(&form, Qt::Key_F6);
        EXPECT_DOUBLE_EQ(scalar("select ALIQUOTA_INTERNA from TRIB_DIFAL_ORI_DES where "
                                "ID_UF_ORIGEM = 35 and ID_UF_DESTINO = 41").toDouble(), 19);
    }
    {
        TfCadAliquotaFCP_NCM form;
        open(form, "ac_trib_fcp");
        pressOn(&form, Qt::Key_F1);
        choose(form.dblUF, "Paraná");
        choose(form.dblNCM, "6109.10.00");
        type(form.DBEditAliquotaFCP, "2");
        pressOn(&form, Qt::Key_F6);
        EXPECT_DOUBLE_EQ(scalar("select ALIQUOTA_FCP from TRIB_DIFAL_FCP where ID_UF = 41 "
                                "and ID_NCM_SH = 1").toDouble(), 2);
    }
    // Nothing in this test clears the messages, so this one check covers all four saves.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

namespace {

// A DIFAL rate typed with an exponent or with twenty digits never reaches its decimal(18,2)
// column (it used to be saved as -92.233.720.368.547.758,08): it is refused, naming the field,
// and what is saved is what was accepted.
TEST_F(ReferenceRegistries, ADifalRateThatNoColumnHoldsIsRefused)
{
    db().execute("delete from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = 35 and ID_UF_DESTINO = 41");
    TfCadTribDifalUF form;
    open(form, "ac_trib_difal");
    // A decimal(18,2) is held as a 64-bit integer of hundredths, which ends near 9.22e18. 1e20
    // would need 1e22 and the twenty digits about 1.2e21, so neither fits.
    for (const char *digitado : {"1e20", "12345678901234567890"}) {
        SCOPED_TRACE(digitado);
        messages->clear();
        pressOn(&form, Qt::Key_F1);
        choose(form.dblUFOrigem, "São Paulo");
        choose(form.dblUFDestino, "Paraná");
        type(form.DBEditAliqInterna, QString::fromLatin1(digitado));
        type(form.DBEditAliqInterestadual, "12");
        pressOn(&form, Qt::Key_F6);
        // Not the digits typed before the refusal either: the rate stays empty.
        EXPECT_EQ(count("TRIB_DIFAL_ORI_DES", "ID_UF_ORIGEM = 35 and ID_UF_DESTINO = 41 and "
                                              "ALIQUOTA_INTERNA is not null"),
                  0);
        const QStringList recusas = messages->texts().filter("\"Aliquota Interna\"");
        // Checked apart from the sizes below, which would also agree at 0 and 0 if no message had
        // come at all.
        EXPECT_FALSE(recusas.isEmpty()) << messages->texts().join("\n").toStdString();
        // Equal sizes mean that every message names this field and no other complaint slipped in.
        EXPECT_EQ(recusas.size(), messages->texts().size()) << messages->texts().join("\n").toStdString();
        pressOn(&form, Qt::Key_F5);
        // A row with an empty rate may have been saved; removing it lets the next text start
        // without the pair.
        db().execute("delete from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = 35 and "
                     "ID_UF_DESTINO = 41");
    }
}

} // namespace
