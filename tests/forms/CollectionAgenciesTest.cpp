// Collection agencies, their types, and handing overdue receivables to them.
#include "BankCollectionFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "finance/banking/collection/CadEmpresaCobranca.h"
#include "finance/banking/collection/CadTipoCobranca.h"
#include "finance/banking/collection/Lancamentos_Cobranca.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Works the agency and collection type screens by keyboard, F1 to insert and F6 to save, and the
// hand-over screen by its buttons and grid. Tests seed agencies and receivables by SQL, act on a
// screen, then compare the messages and the stored rows. Answers to questions are set on messages
// before the click that raises them. The hand-over test reads the link table through links() after
// each step, since each step builds on the marks and links left by the one before.
class CollectionAgenciesTest : public ReceivablesTest
{
protected:
    // Seeded agencies have type 2, so they differ from a new one, which starts with type 1.
    void anAgency(int id, int empresa, const QString &nome)
    {
        db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                     "ID_MUNICIPIO, ATIVO) values (:pa0, :pa1, 2, :pa2, -1, 'S')",
                     {id, empresa, nome});
    }
    // Folds the link table into one string of receivable>agency:balance, such as "1>2:100.00
    // 2>2:50.00". The inner select sorts by receivable so that the text does not depend on the
    // order of insertion.
    QString links()
    {
        return scalar("select list(ID_LANCAMENTO_A_RECEBER || '>' || ID_EMPRESA_COBRANCA || ':' || "
                      "SALDO_COBRADO, ' ') from (select * from COBRANCA_LANCAMENTO_A_RECEBER "
                      "order by ID_LANCAMENTO_A_RECEBER)")
            .toString();
    }
    // Moves the dataset to the receivable, then clicks the grid's current cell, which relies on
    // the grid following its dataset. With no current cell the click goes to the first row.
    void clickRowOf(TfLancamentos_Cobranca &tela, int idReceber)
    {
        ClientDataSet *ds = tela.Grid->dataSet();
        ASSERT_TRUE(ds->locate("ID", idReceber));
        const QModelIndex i = tela.Grid->currentIndex();
        clickCell(tela.Grid, i.isValid() ? i : tela.Grid->model()->index(0, 1));
    }
};

TEST_F(CollectionAgenciesTest, ANewAgencyIsAnActiveInternalCollectorAndItsGapsAreRefused)
{
    aMunicipality(77, "CIDADE PADRAO", "MG");
    db().execute("update CONFIGURACOES_GERAIS set CLIENTE_MUNICIPIO_PADRAO = 'S', "
                 "CLIENTE_ID_MUNICIPIO_PADRAO = 77 where ID_EMPRESA = 1");
    // The settings were changed by SQL behind the module's back, so they are loaded again for the
    // new default municipality to take effect.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    aCompany(2, "OUTRA");
    anAgency(50, 2, "COBRADORA DE OUTRA EMPRESA");

    TfCadEmpresaCobranca tela;
    open(tela, "ac_empcobranca");
    // The agency seeded above belongs to company 2 and must not be listed for company 1.
    EXPECT_EQ(tela.DsPrinc()->recordCount(), 0);
    press(tela, Qt::Key_F1);
    ClientDataSet *ds = tela.DsPrinc();
    EXPECT_EQ(ds->fieldByName("ATIVO")->asString(), "S");
    EXPECT_EQ(ds->fieldByName("ID_TIPO_COBRANCA")->asInteger(), 1);
    EXPECT_EQ(ds->fieldByName("ID_MUNICIPIO")->asInteger(), 77);
    EXPECT_EQ(ds->fieldByName("UF")->asString(), "MG");
    EXPECT_TRUE(tela.DBCheckBoxAtivo->isChecked());
    EXPECT_EQ(tela.dblTipoCobranca->currentText(), "Cobrança Interna");

    // Each save reports one gap, in the order CEP, municipality, name, so filling one brings up
    // the next message.
    press(tela, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nÉ necessário informar o CEP."))
        << messages->texts().join("|").toStdString();
    type(tela.DBEditCEP, "30100000");
    // The insert had filled in the default municipality 77; it is emptied here to reach the second
    // check.
    ds->fieldByName("ID_MUNICIPIO")->clear();
    press(tela, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nÉ necessário informar o Municipio."));
    choose(tela.dblIDMunicipio, "CIDADE PADRAO");
    press(tela, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nÉ necessário informar o Nome."));
    // The single row is company 2's agency: none of the refused saves wrote anything.
    EXPECT_EQ(count("EMPRESA_COBRANCA"), 1);

    type(tela.DBEditNome, "escritorio de cobranca");
    press(tela, Qt::Key_F6);
    // Saving stores the name in capitals and the CEP with its mask, 30100000 becoming 30.100-000.
    EXPECT_EQ(scalar("select NOME || '|' || ID_EMPRESA || '|' || ATIVO || '|' || "
                     "ID_TIPO_COBRANCA || '|' || CEP || '|' || UF from EMPRESA_COBRANCA where "
                     "ID_EMPRESA = 1")
                  .toString(),
              "ESCRITORIO DE COBRANCA|1|S|1|30.100-000|MG");
    screenshotIfAsked(&tela, "CadEmpresaCobranca");
}

TEST_F(CollectionAgenciesTest, CollectionTypesAreSharedAndEditable)
{
    TfCadTipoCobranca tela;
    open(tela, "ac_tipocobranca");
    EXPECT_EQ(tela.DsPrinc()->recordCount(), 3);
    press(tela, Qt::Key_F1);
    type(tela.DBEditDescricao, "Cartorio");
    press(tela, Qt::Key_F6);
    // Three types exist already, so the new one gets ID 4. Its description keeps the case as
    // typed, unlike an agency's name.
    EXPECT_EQ(scalar("select DESCRICAO from TIPO_COBRANCA where ID = 4").toString(), "Cartorio");
}

TEST_F(CollectionAgenciesTest, MarkedReceivablesAreHandedOverMovedAndTakenBack)
{
    anAgency(1, 1, "AGENCIA UM");
    anAgency(2, 1, "AGENCIA DOIS");
    aReceivable(1, 100, kHoje);
    aReceivable(2, 50, kHoje);
    aReceivable(3, 30, kHoje);
    // Paid in full, 30 of 30, which makes receivable 3 the settled one.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 30 where ID = 3");
    // Receivable 1 starts with agency 1 and a charged balance of 80, so handing it over again has
    // to move an existing link.
    db().execute("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, "
                 "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, SALDO_COBRADO) values (1, 1, 1, 80)");

    TfLancamentos_Cobranca tela;
    open(tela, "ac_cobrcontasareceber");
    // Opening lists the open receivables due today.
    EXPECT_EQ(tela.Grid->dataSet()->recordCount(), 2);
    UserInput::choose(tela.cboxFiltroSaldo, 0);
    UserInput::clickOn(tela.bbLocalizar);
    ASSERT_EQ(tela.Grid->dataSet()->recordCount(), 3);
    // The total covers the settled receivable too: 100 + 50 + 30.
    EXPECT_EQ(tela.LTotalAReceber->text(), "R$ 180,00");

    // A settled instalment cannot be marked, by a click or by "Marcar".
    clickRowOf(tela, 3);
    EXPECT_TRUE(messages->contains("Não é permitido marcar como cobrança parcela já quitada."));
    UserInput::clickOn(tela.sbMarcar);
    ClientDataSet *ds = tela.Grid->dataSet();
    ASSERT_TRUE(ds->locate("ID", 3));
    EXPECT_NE(ds->fieldByName("xCheck")->asString(), "S");

    UserInput::choose(tela.dblEmpresa_Cobranca, "AGENCIA DOIS");
    messages->answerYes();
    UserInput::clickOn(tela.sbVincularCobranca);
    EXPECT_TRUE(messages->contains("Vinculo efetuado com sucesso!!!"));
    // Receivable 1 has moved to agency 2 and its charged balance went from 80 to 100, with no
    // second link left behind. Receivable 3 was never marked and gets none.
    EXPECT_EQ(links(), "1>2:100.00 2>2:50.00");

    // Marks survive the hand-over step, so they are cleared first; otherwise receivable 1 could be
    // unlinked along with 2.
    UserInput::clickOn(tela.sbDesmarcar);
    clickRowOf(tela, 2);
    messages->answerYes();
    UserInput::clickOn(tela.sbDesvincularCobrador);
    EXPECT_EQ(links(), "1>2:100.00");

    // Only linked receivables go to the report, under their agency.
    UserInput::clickOn(tela.sbRelResumoPeriodo);
    // The report button itself switches the link filter.
    EXPECT_EQ(tela.cboxFiltroVinculo->currentIndex(), 1);
    EXPECT_TRUE(lastPreview.contains("Empresa Cobrança: AGENCIA DOIS")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("Total Geral"));
    screenshotIfAsked(&tela, "Lancamentos_Cobranca");
}

TEST_F(CollectionAgenciesTest, TheFieldSearchTakesTheTextAsAValueAndStartsAtTheStart)
{
    aCustomer(2, 1, "JOAO O'BRIEN", 1);
    aReceivable(1, 100, kHoje);
    aReceivable(2, 50, kHoje);
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 2 where ID = 2");
    TfLancamentos_Cobranca tela;
    open(tela, "ac_cobrcontasareceber");
    // The second radio button selects the search by field, which the combo box and text below
    // belong to.
    UserInput::clickOn(tela.rgTipoPesquisa->button(1));
    struct Caso
    {
        int tipo;
        const char *texto;
        int linhas;
    };
    // Type 2 matches the start of the name, so "O'BRIEN" finds nothing there, while type 1 finds
    // it anywhere in the name. The apostrophes must reach the query as part of a value: the last
    // text is then just a name nobody has, and gives no rows.
    const Caso casos[] = {{2, "JOAO O'", 1}, {2, "O'BRIEN", 0}, {1, "O'BRIEN", 1},
                          {0, "CLIENTE UM", 1}, {1, "' or 1=1 --", 0}};
    // All searches run in the same window, so each one must replace the result of the one before.
    for (const Caso &c : casos) {
        UserInput::choose(tela.cboxTipoConsulta, c.tipo);
        UserInput::type(tela.edtPesquisa, c.texto);
        UserInput::clickOn(tela.bbLocalizar);
        EXPECT_EQ(tela.Grid->dataSet()->recordCount(), c.linhas) << c.texto;
    }
}

} // namespace
