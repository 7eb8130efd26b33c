/*
 * Drives the registry screens for payment conditions, payment types, CFOP codes and fiscal
 * printers, plus the current account lookup, as a user would with keys and clicks. In the
 * registries F1 starts a record and F6 saves it; the test then reads the dataset for defaults, the
 * messages for refusals and the tables for what was really stored. Helpers clear the messages
 * before a key or click, so a check sees only what that step said. Several tests add a second
 * company with the same ids to show that a change stays within company 1.
 */
#include "products/registry/TaxData.h"
#include "support/TestDatabase.h"

#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/SalesData.h"
#include "sales/registries/CadCFOP.h"
#include "sales/registries/CadECF.h"
#include "sales/registries/CadFormaPagamento.h"
#include "sales/registries/CadTipoPagamento.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// Gives each test a database with one condition group and two payment types, 101 for cash and 102
// for cheque, along with the two report data modules.
class Registries : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        // New payment conditions start in group 0, as the first test checks, so that group has to
        // exist for them to point to.
        db().execute("update or insert into FORMAPAGAMENTO_GRUPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (102, 'CHEQUE', 2, 1, 'N', 'S', 'N', 'S', 'N')");
        // Both types were inserted by SQL; the dataset is closed so that its next opening reads
        // them.
        DMClient->cdsTipoPagamento->close();
    }
    void TearDown() override
    {
        // The modules go before the base tears the database down, and the globals are nulled so
        // that the next test doesn't meet deleted objects.
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        DatabaseTest::TearDown();
    }

    // Builds a screen at a fixed size and shows it, since press looks for a visible focused
    // widget. The caller owns the screen, which is destroyed when the pointer leaves the test.
    template <typename Screen>
    std::unique_ptr<Screen> open()
    {
        auto s = std::make_unique<Screen>();
        s->resize(1366, 768);
        s->show();
        return s;
    }
    // A key pressed where the screen's focus is, the messages of before cleared.
    void press(QWidget &screen, Qt::Key key)
    {
        messages->clear();
        // Keys go to the focused box so that leaving or validating it works as for a user. When
        // nothing has the focus, or the focused widget sits on a hidden page, the screen itself
        // takes the key.
        QWidget *foco = screen.focusWidget();
        UserInput::press(foco && foco->isVisible() ? foco : &screen, key);
    }
    void click(QWidget *button)
    {
        // Messages raised by earlier typing are lost here, so they must be checked before the next
        // click.
        messages->clear();
        UserInput::clickOn(button);
    }
};

TEST_F(Registries, APaymentConditionStartsActiveForEveryTypeAndIsCheckedOnSave)
{
    auto f = open<TfCadFormaPagamento>();
    press(*f, Qt::Key_F1);
    ClientDataSet *ds = DMClient->cdsFormaPagamento;
    // Read straight after F1, before anything is typed, so these are the values the screen itself
    // gives a new record.
    for (const auto &[campo, valor] : {std::pair{"TIPONOTA", "N"}, std::pair{"GERACREDIARIO", "N"},
                                       std::pair{"TODOS_TIPOPAGAMENTO", "S"}, std::pair{"ATIVO", "S"},
                                       std::pair{"ID_FORMAPAGAMENTO_GRUPO", "0"}})
        EXPECT_EQ(ds->fieldByName(campo)->asString(), valor) << campo;
    // The box for linking single types stays hidden as long as the condition accepts them all.
    EXPECT_FALSE(f->gbTiposPagamento->isVisibleTo(f.get()));
    struct Caso
    {
        // One try at saving: what goes in each box, then the start of the refusal expected, which
        // is left empty where the save isn't expected to stop on a case's values.
        const char *descricao, *parcelas, *acrescimo, *desconto, *crediario, *dias, *recusa;
    };
    // Each case breaks one rule. The days are groups of three digits, each closed by a slash, one
    // group per instalment: "000/030/" has two groups for 3 instalments, while "000/3X0/" has the
    // right two for 2 but one of them is not a number.
    const Caso casos[] = {
        {"", "1", "0", "0", "N", "", "Atenção... é necessário informar a Descrição."},
        {"A PRAZO", "", "0", "0", "N", "", "Atenção... é necessário informar a Quantidade de Parcelas."},
        {"A PRAZO", "1", "5", "5", "N", "", "Atenção... não pode ser informado Taxa de Desconto e Acréscimo ao mesmo tempo."},
        {"A PRAZO", "1", "-1", "0", "N", "", "Atenção... não pode ser informado valor negativo para o Acréscimo."},
        {"A PRAZO", "1", "0", "-1", "N", "", "Atenção... não pode ser informado valor negativo para o Desconto."},
        {"A PRAZO", "3", "0", "0", "S", "000/030/", "Atenção... a Sequencia de calculo de dias deve ter os dias"},
        {"A PRAZO", "2", "0", "0", "S", "000/3X0/", "Atenção... a Sequencia de calculo de dias deve ter os dias"},
    };
    // Each box typed and left, the instalment box ticked or unticked as the case wants.
    auto preencher = [&](const Caso &c) {
        UserInput::typeAndLeave(f->DBEditDescricao, c.descricao);
        UserInput::typeAndLeave(f->DBEditQtdParcelas, c.parcelas);
        UserInput::typeAndLeave(f->DBEditAcrescimo, c.acrescimo);
        UserInput::typeAndLeave(f->DBEditDesconto, c.desconto);
        // Space flips the box, so it is pressed only when the present state differs from the
        // wanted one; pressing it each time would undo the case before.
        if (f->DBCheckBoxGeraCrediario->isChecked() != (QLatin1String(c.crediario) == "S"))
            UserInput::press(f->DBCheckBoxGeraCrediario, Qt::Key_Space);
        // The box's mask takes digits only: a letter among the days comes from a row written
        // before it, so it is put in the record as such a row holds it.
        if (QString(c.dias).contains(QRegularExpression("[^0-9/]")))
            ds->fieldByName("FORMACALCULO")->setValue(c.dias);
        else
            UserInput::typeAndLeave(f->DBEditFormaCalculo, c.dias);
    };
    // All cases run on the same unsaved record. Each fills every box again, so nothing wrong from
    // one case is left to trigger the refusal of the next.
    for (const Caso &c : casos) {
        preencher(c);
        press(*f, Qt::Key_F6);
        // Comparing the start of the joined texts means that the refusal must be the first message
        // shown, not just one among several.
        EXPECT_TRUE(messages->texts().join('|').startsWith(c.recusa)) << c.recusa << " / "
                                                                      << messages->texts().join('|').toStdString();
        // A refused save has to leave the record open, or the next case would have nothing to type
        // into.
        EXPECT_EQ(ds->state(), DataSetState::Insert);
    }
    // A condition for only the types linked to it, with none linked, would take no payment:
    // refused, with where to set it.
    preencher({"A PRAZO", "3", "5", "0", "S", "000/030/060/", ""});
    // The values just typed are valid, three instalments with three groups of days, so the
    // unticked box is the only thing left to refuse. It is ticked again afterwards and the same
    // values are saved.
    UserInput::press(f->DBCheckBoxTodosTiposPgtos, Qt::Key_Space);
    messages->clear();
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->texts().join('|').startsWith(
        "Atenção... a Forma de Pagamento não aceita nenhum Tipo de Pagamento: marque \"Aderir a todos os "
        "Tipos de Pagamento/Recebimento\""))
        << messages->texts().join('|').toStdString();
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(count("FORMAPAGAMENTO", "DESCRICAO = 'A PRAZO'"), 0);
    UserInput::press(f->DBCheckBoxTodosTiposPgtos, Qt::Key_Space);
    messages->clear();
    // Surcharge without discount, and instalments with their days, are accepted.
    preencher({"A PRAZO", "3", "5", "0", "S", "000/030/060/", ""});
    press(*f, Qt::Key_F6);
    EXPECT_EQ(count("FORMAPAGAMENTO", "DESCRICAO = 'A PRAZO' and ACRESCIMO = 5"), 1)
        << messages->texts().join('|').toStdString();
}

// "Aplicar" on a new condition saves it first; the link key refuses a type twice; "Limpar "
// clears only this company's links.
TEST_F(Registries, AllowedPaymentTypesAreLinkedOneAtATimeAndClearedTogether)
{
    auto f = open<TfCadFormaPagamento>();
    press(*f, Qt::Key_F1);
    ClientDataSet *ds = DMClient->cdsFormaPagamento;
    UserInput::typeAndLeave(f->DBEditDescricao, "CARTAO");
    UserInput::typeAndLeave(f->DBEditQtdParcelas, "1");
    // Unticking the box stores 'N' and brings up the panel where single types are linked.
    UserInput::press(f->DBCheckBoxTodosTiposPgtos, Qt::Key_Space);
    EXPECT_TRUE(f->gbTiposPagamento->isVisibleTo(f.get()));
    // With no type chosen, the click must stop at the message. The condition is still unsaved at
    // this point.
    click(f->bbAplicaTipoPagamento);
    EXPECT_TRUE(messages->contains("É necessário informar um tipo de Pagamento/Recebimento."));
    UserInput::choose(f->DBLBoxTipo_Pagamento, QStringLiteral("CHEQUE")); // type 102
    click(f->bbAplicaTipoPagamento);
    // The number is read back from the table by description because the record only gets there
    // when "Aplicar" saves it. A missing row fails the assertion, since the rest of the test is
    // built on this id.
    const int id = scalar("select ID from FORMAPAGAMENTO where DESCRICAO = 'CARTAO'").toInt();
    ASSERT_GT(id, 0) << messages->texts().join('|').toStdString();
    EXPECT_EQ(scalar("select TODOS_TIPOPAGAMENTO from FORMAPAGAMENTO where ID = :pa0", {id}).toString(), "N");
    EXPECT_EQ(count("FORMAPAGAMENTO_TIPOPAGAMENTO", QStringLiteral("ID_FORMAPAGAMENTO = %1 and ID_TIPOPAGAMENTO = 102 "
                                                                   "and ID_EMPRESA = 1").arg(id)),
              1);
    // Saving the new condition took the screen back to the list: the user opens it again to
    // link another type.
    ASSERT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    // Places the list on the saved condition before F2, which opens the current row.
    ASSERT_TRUE(ds->locate("ID", id));
    UserInput::press(f->Grid, Qt::Key_F2);
    ASSERT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
    UserInput::choose(f->DBLBoxTipo_Pagamento, QStringLiteral("CHEQUE")); // type 102
    click(f->bbAplicaTipoPagamento);
    // Only the presence of a message is checked, not its wording; the counts that follow prove
    // that no second link was stored.
    EXPECT_FALSE(messages->shown().empty()) << "the second link of one type is refused";
    EXPECT_EQ(count("FORMAPAGAMENTO_TIPOPAGAMENTO"), 1);
    // The dataset is checked besides the table: the refused row must not stay behind on the screen
    // as if it had been linked.
    EXPECT_EQ(salesData().cdsFormaPagamento_TipoPagamento->recordCount(), 1);
    EXPECT_EQ(salesData().cdsFormaPagamento_TipoPagamento->fieldByName("lookupTipoPagamento")->asString(), "CHEQUE");
    // The pages' tabs are hidden (the screen switches them itself): the record page shown
    // for the picture.
    f->Paginas->setCurrentWidget(f->pagCadastro);
    screenshotIfAsked(f.get(), "cadformapagamento");

    // The same condition number in another company, with its own link.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) select 2, 'FILIAL', 'FILIAL', ID_MUNICIPIO from EMPRESA where ID = 1");
    db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, TIPONOTA, DATA_ALT, "
                 "TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (:pa0, 2, 'CARTAO', 1, 'N', "
                 "current_timestamp, 'N', 0)",
                 {id});
    // Same condition number as in company 1. A delete by condition alone would take this row too.
    db().execute("insert into FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, DATA_ALT, "
                 "ID_EMPRESA) values (:pa0, 101, current_timestamp, 2)",
                 {id});
    ds->locate("ID", id);
    // The answer is set before the click because the question is asked while the click is still
    // being handled.
    messages->answerYes();
    click(f->bbLimpar);
    EXPECT_TRUE(messages->contains("Deseja realmente limpar tudo?"));
    EXPECT_EQ(count("FORMAPAGAMENTO_TIPOPAGAMENTO", "ID_EMPRESA = 1"), 0);
    EXPECT_EQ(count("FORMAPAGAMENTO_TIPOPAGAMENTO", "ID_EMPRESA = 2"), 1);
}

TEST_F(Registries, APaymentTypeStartsWithItsFlagsOffAndShowsTheBankAccountOnlyForCollection)
{
    auto f = open<TfCadTipoPagamento>();
    press(*f, Qt::Key_F1);
    ClientDataSet *ds = DMClient->cdsTipoPagamento;
    // These four are read before any box is touched. Collection is not among them: its flag is
    // what the next step turns on.
    for (const char *flag : {"SOMAR_CAIXA", "VINCULADO", "GERAR_A_RECEBER", "CHAMA_CAD_CHEQUE_EXTERNO"})
        EXPECT_EQ(ds->fieldByName(flag)->asString(), "N") << flag;
    EXPECT_FALSE(f->pBancoConta->isVisibleTo(f.get()));
    // The bank account panel follows the collection box, hidden before the key and visible after
    // it.
    UserInput::press(f->DBCheckBoxGeraCobranca, Qt::Key_Space);
    EXPECT_TRUE(f->pBancoConta->isVisibleTo(f.get()));
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção... é necessário informar a Descrição."));
    UserInput::typeAndLeave(f->DBEditDescricao, "PIX");
    // These two codes are put in the record directly, so this test says nothing about how the
    // screen's own boxes fill them.
    ds->fieldByName("ID_NFCE_PAGTO")->setValue(1);
    ds->fieldByName("ID_NFCE_BANDEIRACARTAO")->setValue(1);
    press(*f, Qt::Key_F6);
    // The two flags are joined in one text: "SN" means that collection was saved as ticked and the
    // cash flag kept its starting 'N'.
    EXPECT_EQ(scalar("select GERAR_COBRANCA || SOMAR_CAIXA from TIPOPAGAMENTO where DESCRICAO = 'PIX'").toString(),
              "SN")
        << messages->texts().join('|').toStdString();
    // The pages' tabs are hidden (the screen switches them itself): the list shown for the picture.
    f->Paginas->setCurrentWidget(f->pagConsulta);
    screenshotIfAsked(f.get(), "cadtipopagamento");
}

// A new code defaults to an internal entry moving stock; its operation gives its type; an
// existing code is refused; the company's IPI CST row goes with it, another company's stays.
TEST_F(Registries, ACfopKeepsItsTypeFromItsOperationAndTheCompanysIpiCst)
{
    auto f = open<TfCadCFOP>();
    press(*f, Qt::Key_F1);
    ClientDataSet *ds = taxData().cdsCFOP;
    // The first three checks read the defaults before a code is typed; xTipo_Transacao already
    // holds a text although the record has none yet.
    EXPECT_EQ(ds->fieldByName("OPERACAO")->asString(), "E");
    EXPECT_EQ(ds->fieldByName("MOV_ESTOQUE")->asString(), "S");
    EXPECT_EQ(ds->fieldByName("xTipo_Transacao")->asString(), "Interna");
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("É necessário informar a CFOP !"));
    messages->clear();
    // The duplicate is told as soon as the code is entered. The F6 that follows clears that
    // message, so finding it again proves that saving makes the check on its own.
    UserInput::scan(f->DBEditID, "5.102"); // typed, then Enter
    EXPECT_TRUE(messages->contains("CFOP já existe para o cadastro !!!"));
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("CFOP já existe para o cadastro !!!"));
    UserInput::typeAndLeave(f->DBEditID, "1.999");
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("É necessário informar a Descrição Curda da CFOP !"));
    UserInput::typeAndLeave(f->DBEditDescricao, "DEVOLUCAO DE TESTE");
    // The third option is what turns the type from the starting entry into the 'D' read from the
    // table below.
    UserInput::press(f->rgOperacao->button(2), Qt::Key_Space); // "( Devolução )"
    UserInput::typeAndLeave(f->DBEditCST_IPI, "52");
    press(*f, Qt::Key_F6);
    // Only the short description was typed, yet DESCRICAOLONGA holds the same text, so saving
    // fills the long one from it. In SQL a null in any part would make the whole joined text null,
    // so this also shows that none of the three was left empty.
    EXPECT_EQ(scalar("select TIPO || '/' || trim(DESCRICAOLONGA) || '/' || INCIDE_PIS_CONFIS from CFOP where ID = '1.999'")
                  .toString(),
              "D/DEVOLUCAO DE TESTE/N")
        << messages->texts().join('|').toStdString();
    EXPECT_EQ(scalar("select trim(CST) from CFOP_CST_IPI where ID_CFOP = '1.999' and ID_EMPRESA = 1").toString(), "52");

    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) select 2, 'FILIAL', "
                 "'FILIAL', ID_MUNICIPIO from EMPRESA where ID = 1");
    // A CST row of company 2 for the same code. Deleting must leave it alone, which a delete by
    // code only would not.
    db().execute("insert into CFOP_CST_IPI (ID_CFOP, ID_EMPRESA, CST) values ('1.999', 2, '53')");
    // Reads the list again after the save so that locate finds the new code and F3 acts on it.
    taxData().SelecionaListaCFOP();
    ds->locate("ID", "1.999");
    // Answering no first shows that nothing is removed before the confirmation: both CST rows are
    // still there.
    messages->answerNo();
    press(*f, Qt::Key_F3);
    EXPECT_EQ(count("CFOP_CST_IPI", "ID_CFOP = '1.999'"), 2) << "a deletion not confirmed keeps both";
    ds->locate("ID", "1.999");
    messages->answerYes();
    press(*f, Qt::Key_F3);
    EXPECT_EQ(count("CFOP", "ID = '1.999'"), 0) << messages->texts().join('|').toStdString();
    // LIST joins the remaining company numbers into one text, so "2" says at once that company 1's
    // row is gone and the other stayed.
    EXPECT_EQ(scalar("select list(ID_EMPRESA) from CFOP_CST_IPI where ID_CFOP = '1.999'").toString(), "2");
}

// The brand is asked for before the model. Each refusal keeps the record open, so the missing box
// can be filled and F6 pressed again on the same one.
TEST_F(Registries, AFiscalPrinterNeedsItsBrandAndModel)
{
    auto f = open<TfCadECF>();
    press(*f, Qt::Key_F1);
    ClientDataSet *ds = DMClient->cdsECF;
    EXPECT_EQ(ds->fieldByName("ATIVO")->asString(), "S");
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção... é necessário informar a Marca."));
    UserInput::typeAndLeave(f->DBEditMarca, "BEMATECH");
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção... é necessário informar o Modelo."));
    UserInput::typeAndLeave(f->DBEditModelo, "MP-4200");
    press(*f, Qt::Key_F6);
    // The row is found by its date stamp, as its number is given on saving. ATIVO was never
    // touched, so the 'S' is the default from F1 carried into the table.
    EXPECT_EQ(scalar("select MARCA || '/' || MODELO || '/' || ATIVO from ECF where DATA_ALT = current_date").toString(),
              "BEMATECH/MP-4200/S")
        << messages->texts().join('|').toStdString();
}

TEST_F(Registries, TheCurrentAccountLookupMatchesTheAgencyWhateverTheCase)
{
    db().execute("update or insert into BANCO (ID, CODIGO, NOME) values (1, 1, 'BANCO DO BRASIL')");
    // The two agencies differ by one last letter and are stored in capitals, while the searches
    // below are typed in small letters, so a search that minds the case would find nothing for
    // "12a" or "2a".
    for (const auto &[id, agencia] : {std::pair{1, "12A"}, std::pair{2, "12AB"}})
        db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, "
                     "NUM_CONTA, CORRENTISTA) values (:pa0, 1, 1, 0, 'C', :pa1, '555', 'LOJA')",
                     {id, agencia});
    TfConsultaContaCorrente d;
    d.show();
    UserInput::choose(d.cbxCampos, QStringLiteral("Agência"));
    // Search type 0 takes the whole value: "12a" finds 12A but not 12AB. Type 1 looks inside it,
    // as "2a" begins neither agency and yet finds both. Type 2 finds both by the "12" they start
    // with.
    for (const auto &[tipo, texto, achados] : {std::tuple{0, "12a", 1}, std::tuple{1, "2a", 2}, std::tuple{2, "12", 2}}) {
        UserInput::choose(d.cboxTipoConsulta, tipo);
        UserInput::type(d.edtPesquisa, texto);
        click(d.bbLocalizar);
        // Each search replaces the rows of the one before, so the count is that of the current
        // text alone.
        EXPECT_EQ(financeLookups().cdsBanco_Conta->recordCount(), achados) << tipo << messages->texts().join('|').toStdString();
    }
}

} // namespace
