/*
 * Checks the seller screen from its required fields to its tabs for regions, sales, consignments,
 * lots and events, and also the plain arithmetic behind the totals. The screen tests write rows
 * straight into the database, open the form, locate a seller and press Enter in the grid to show
 * the record; a tab is then opened and its labels compared with sums worked out by hand. Reports
 * are judged by the text of lastPreview and the number of previews. Dialogs are answered by the
 * onDialog function, so it must be set before the click that opens one. Sellers are keyed by
 * number and company together, and several tests repeat a number or add a second seller to show
 * that neighbours stay untouched.
 */
#include "RegistriesFixture.h"
#include "support/StoredPasswords.h"
#include "support/Screenshots.h"

#include "core/MasterPassword.h"
#include "core/SenhaMaster.h"
#include "sales/sellers/CadVendedor.h"
#include "core/ModulosVerticais.h"
#include "platform/data/Provider.h"
#include "platform/ui/DataGrid.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/RadioGroup.h"
#include "core/SaleRecords.h"
#include "sales/SalesReportsData.h"
#include "sales/VisualizaItensCupom.h"
#include "customers/CustomersData.h"
#include "sales/consignment/ConsignadoCalculos.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

// The five values of a line are quantity, returned, settled, price and cost. Pieces are 10 + 4,
// the total 10 × 5 + 4 × 2,5 = 60, the cost 10 × 3 + 4 × 1 = 34. The balance of the first line is
// 10 - 2 - 3 = 5, worth 25 at sale price and 15 at cost; the second line leaves 0.
TEST(ConsignmentArithmetic, TheSixTotalsOfTheTab)
{
    // 10 pieces at 5,00 (cost 3,00), 2 returned and 3 sold; a second line fully returned.
    const Consignado::Totais t = Consignado::totalizar({{10, 2, 3, 5, 3}, {4, 4, 0, 2.5, 1}});
    EXPECT_DOUBLE_EQ(t.pecas, 14);
    EXPECT_DOUBLE_EQ(t.total, 60);
    EXPECT_DOUBLE_EQ(t.custo, 34);
    EXPECT_DOUBLE_EQ(t.pecasSaldo, 5);
    EXPECT_DOUBLE_EQ(t.saldo, 25);
    EXPECT_DOUBLE_EQ(t.saldoCusto, 15);
}

// Empty text is valid and means no numbers, while an empty place between or beside commas is not.
// Spaces around a number are allowed; signs, other separators, values too large for an int and
// digits outside ASCII are refused.
TEST(ConsignmentArithmetic, ANumberListTakesOnlyIntegersAndCommas)
{
    const struct
    {
        QString texto;
        bool valida;
        QList<int> numeros;
    } casos[] = {
        {"", true, {}},           {"1,23", true, {1, 23}}, {" 7 , 8 ", true, {7, 8}},
        {"1,", false, {}},        {",1", false, {}},       {"1,,2", false, {}},
        {"1;2", false, {}},       {"1) or (1=1", false, {}}, {"-1", false, {}},
        {"99999999999", false, {}}, {"١", false, {}},
    };
    for (const auto &c : casos) {
        // The list starts with a value in it so that the test shows it being replaced: refused
        // text must leave an empty list, not the previous contents or the numbers read before the
        // error.
        QList<int> numeros{42};
        EXPECT_EQ(Consignado::lerListaNumeros(c.texto, numeros), c.valida) << c.texto.toStdString();
        EXPECT_EQ(numeros, c.numeros) << c.texto.toStdString();
    }
}

namespace {

// Common ground for the seller screen: an administrator, one municipality, two companies besides
// number 1, known settings and a ready answer to the master password dialog. The helpers write
// products and consignments directly to the database, without the screens that would normally
// create them.
class SellerRegistry : public RegistriesTest
{
protected:
    void SetUp() override
    {
        RegistriesTest::SetUp();
        makeAdministrator();
        aMunicipality(900001, "ADAMANTINA", "SP");
        // The lookup dataset may already have been read; closing and opening it brings in the
        // municipality just added, which the settings below name as the default.
        referenceLookups().cdsMunicipio->close();
        referenceLookups().cdsMunicipio->open();
        // These two give a shared seller somewhere to be copied to, and give the consignment test
        // a second company.
        aCompany(2, "FILIAL");
        aCompany(3, "DEPOSITO");
        // With VER_CLIENTE_EMPRESA at S each company keeps its own sellers; the copying test turns
        // it to N. VENDEDOR_CPFCNPJ is N because no test here types a document number.
        settings("CLIENTE_MUNICIPIO_PADRAO = 'S', CLIENTE_ID_MUNICIPIO_PADRAO = 900001, "
                 "VER_CLIENTE_EMPRESA = 'S', VENDEDOR_CPFCNPJ = 'N'");
        // The database receives the stored form of the master password and the dialog below the
        // typed form, so the two literals have to agree.
        db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0", {StoredPasswords::master("654321")});
        // Answers the master password dialog and rejects the others. A test that puts its own
        // function in onDialog replaces this one completely, password included.
        onDialog = [](QDialog *d) {
            if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
                showWindow(s);
                UserInput::type(s->EditSenhaMasterConfirma, QStringLiteral("654321"));
                UserInput::clickOn(s->bbOK);
                return s->result();
            }
            // The cast gives both returns the type int, without which the lambda's return type
            // could not be deduced.
            return int(QDialog::Rejected);
        };
    }

    // Takes the text that follows "set" and applies it without a condition, to the whole table.
    // The settings dataset is closed afterwards so that the next opening reads the new values
    // instead of those already loaded.
    void settings(const QString &assignments)
    {
        db().execute("update CONFIGURACOES_GERAIS set " + assignments);
        clientSession().cdsConfiguracoesGerais->close();
    }

    // A product with its stock row in company 1.
    int aProduct(int id, const QString &codbar)
    {
        // The rows shared by all products use "update or insert", so a test can call this twice.
        // The product itself is a plain insert and needs an id not yet used.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
        db().execute("update or insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                     "SUBSETOR_MARGEM_PARA_VENDA) values (1, 1, 'GERAL', 0)");
        db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA')");
        db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
        db().execute("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (1, '6109.10.00', 'X')");
        // The placeholder :pa2 appears twice, so one value fills both descriptions.
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, ATIVO, "
                     "SERVICO, PRVENDA, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA) values (:pa0, :pa1, :pa2, :pa2, 1, 1, 1, "
                     "1, 0, 1, '5.102', 'S', 'N', 5, 59, 1)",
                     {id, codbar, "PECA " + codbar});
        // Costs 3 and sells at 5, the same figures that the consignment tests mostly pass for
        // their items.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 10, 3, 3, 5, 1, 1, 'S')",
                     {id});
        // Handed back so that the caller can keep the id under a short name.
        return id;
    }

    // Each item is product, quantity, returned, settled, price, cost and status, in that order.
    // Five neighbouring doubles convert silently into one another, so a swapped pair compiles and
    // shows up just in the totals.
    void aConsignment(int id, int empresa, int vendedor, const QDate &dia,
                      const QList<std::tuple<int, double, double, double, double, double, QString>> &itens)
    {
        db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, "
                     "HORA_SAIDA, FECHADO) values (:pa0, :pa1, :pa2, :pa3, :pa4, '09:00:00', 'S')",
                     {id, empresa, vendedor, kUsuario, dia});
        // Item numbers start again from 1 in each consignment, so an item is known by its number
        // and its consignment together.
        int linha = 0;
        for (const auto &[produto, qtd, dev, acert, preco, custo, status] : itens)
            db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, "
                         "QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values "
                         "(:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8)",
                         {++linha, id, produto, status, qtd, dev, acert, preco, custo});
    }

    // Fills what the save insists on: name, postcode and birth date. The date goes straight into
    // the dataset, which must already be in insertion or edit, so F1 comes before this call.
    void fillSeller(TfCadVendedor &form, const QString &nome)
    {
        type(form.DBEditNome, nome);
        type(form.DBEditCEP, "17800000");
        partyLookups().cdsVendedor->fieldByName("DTNASCIMENTO")->setValue(QDate(1990, 5, 1));
    }
};

} // namespace

// Walks through the refusals in their order, postcode, name, birth date, filling one gap at a
// time, and then checks what a successful save adds by itself.
TEST_F(SellerRegistry, SavingChecksTheFieldsAndGivesANewSellerOneDefaultRegion)
{
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    press(form, Qt::Key_F1);
    ClientDataSet *ds = partyLookups().cdsVendedor;
    // These values come from the settings and the municipality made in SetUp; nothing has been
    // typed yet.
    EXPECT_EQ(ds->fieldByName("ID_MUNICIPIO")->asInteger(), 900001);
    EXPECT_EQ(ds->fieldByName("UF")->asString(), "SP");
    EXPECT_EQ(ds->fieldByName("ATIVO")->asString(), "S");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nÉ necessário informar o CEP.");
    type(form.DBEditCEP, "17800000");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nÉ necessário informar o Nome.");
    // The phrase has 33 characters, so three copies make 99 and the cut leaves 50. The region's
    // prefix takes 27 characters, which leaves room for the first 23 of the name. Both cuts fall
    // at the end of a word, so no trailing space disturbs the comparison.
    const QString nome = QString("VENDEDORA DE NOME MUITO COMPRIDO ").repeated(3).left(50);
    type(form.DBEditNome, nome);
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nÉ necessário informar a Data de Nascimento.");
    // Three refusals later the record is still open, with the postcode and the name kept.
    EXPECT_TRUE(ds->isEditing());
    ds->fieldByName("DTNASCIMENTO")->setValue(QDate(1990, 5, 1));
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-vendedor");
    press(form, Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    const int id = scalar("select ID from VENDEDOR where NOME = :pa0", {nome}).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("select count(*) from VENDEDOR_REGIAO where ID_VENDEDOR = :pa0 and ID_EMPRESA = 1", {id}).toInt(),
              1);
    // The description column holds 50 letters: the name is cut where the column ends.
    EXPECT_EQ(scalar("select DESCRICAO from VENDEDOR_REGIAO where ID_VENDEDOR = :pa0", {id}).toString(),
              ("REGIAO PADRAO DO VENDEDOR: " + nome).left(50));
    // Saving again makes no second region; sellers are not copied while each company has its own.
    ASSERT_TRUE(ds->locate("ID", id));
    // Nothing is changed between the two keys: it is the save itself that must not add another
    // region.
    press(form, Qt::Key_F2);
    press(form, Qt::Key_F6);
    EXPECT_EQ(scalar("select count(*) from VENDEDOR_REGIAO where ID_VENDEDOR = :pa0", {id}).toInt(), 1);
    // Counts by ID without the company, so a copy in company 2 or 3 would raise it above 1.
    EXPECT_EQ(scalar("select count(*) from VENDEDOR where ID = :pa0", {id}).toInt(), 1);
}

TEST_F(SellerRegistry, SharedSellersAreCopiedIntoEveryOtherCompany)
{
    // The one difference from SetUp: sellers are now shared between companies.
    settings("VER_CLIENTE_EMPRESA = 'N'");
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    press(form, Qt::Key_F1);
    fillSeller(form, "MARTA");
    press(form, Qt::Key_F6);
    // Restricted to company 1 because the copies carry the same ID and name, and the name alone
    // would match three rows.
    const int id = scalar("select ID from VENDEDOR where NOME = 'MARTA' and ID_EMPRESA = 1").toInt();
    ASSERT_GT(id, 0) << messages->texts().join("\n").toStdString();
    QStringList empresas;
    QSqlQuery q = db().query("select ID_EMPRESA from VENDEDOR where ID = :pa0 order by 1", {id});
    while (q.next())
        empresas << q.value(0).toString();
    // A copy keeps the seller's ID and differs in ID_EMPRESA, so one ID gives one row for each
    // company.
    EXPECT_EQ(empresas, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(partyLookups().cdsVendedor->recordCount(), 1); // the list holds the saved seller only
}

TEST_F(SellerRegistry, ASellerWithASaleIsNotDeleted)
{
    aSeller(31, 1, "JOANA");
    aSeller(32, 1, "PAULO");
    // The sale belongs to seller 31. Seller 32 has none and serves as the counterpart: the same
    // key and answer must delete him.
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA, ID_CLIENTE, "
                 "ID_FORMAPAGAMENTO, ID_ICMS, ID_CFOP, ID_ECF, HORA) "
                 "values (1, 1, 31, :pa0, current_date, 0, 1, 1, '5.102', 1, current_time)",
                 {kUsuario});
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ClientDataSet *ds = partyLookups().cdsVendedor;
    ASSERT_TRUE(ds->locate("ID", 31));
    messages->answerYes();
    press(form, Qt::Key_F3);
    // The refusal names the seller in brackets, so the user can tell which record was meant.
    EXPECT_TRUE(messages->texts().join("\n").contains("(JOANA)"));
    EXPECT_EQ(scalar("select count(*) from VENDEDOR where ID = 31").toInt(), 1);
    ASSERT_TRUE(ds->locate("ID", 32));
    press(form, Qt::Key_F3);
    EXPECT_EQ(scalar("select count(*) from VENDEDOR where ID = 32").toInt(), 0);
}

// Three sales feed the labels. Gross is 100 + 40 + 10,50 = 150,50 and net 90 + 40 + 10,50 =
// 140,50. Sale 2 has VALIDADO at N, so it alone makes up the open group, with 40,00 in both.
TEST_F(SellerRegistry, TheSalesTabCountsTheSellersSalesAndThoseNotClosed)
{
    aSeller(31, 1, "JOANA");
    aCustomer(5, 1, "MARIA", 31);
    db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, "
                 "TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, "
                 "TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO) values (1, 1, "
                 "'A VISTA', 1, '000/', 'N', 0, 0, 'N', current_date, 0, 'S', 'S', 'N', 'S', 0)");
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (31, 1, 31, 'CENTRO')");
    // The first element spells out its type and the braces after it are converted to that type, so
    // its amounts have to be written as doubles.
    for (const auto &[id, validado, bruto, liquido] :
         {std::tuple{1, "S", 100.0, 90.0}, {2, "N", 40.0, 40.0}, {3, "S", 10.5, 10.5}})
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA, "
                     "ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_CFOP, ID_ECF, HORA, VALIDADO, TOTALBRUTO, "
                     "TOTALLIQUIDO) values (:pa0, 1, 31, :pa1, current_date, 5, 1, 1, '5.102', 1, "
                     "current_time, :pa2, :pa3, :pa4)",
                     {id, kUsuario, validado, bruto, liquido});
    // The two foreign keys take the lowest id present in their tables, so the test does not depend
    // on particular numbers there.
    for (const auto &[id, descricao] : {std::pair{1, "DINHEIRO"}, {2, "CARTAO"}})
        db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, 'S', :pa2, :pa3)",
                     {id, descricao, scalar("select min(ID) from NFCE_FORMAPAGTO"),
                      scalar("select min(ID) from NFCE_BANDEIRACARTAO")});
    // The payments repeat the net amounts. Sales 1 and 3 are of type 1 and sale 2 is of type 2,
    // which the summary by payment type relies on.
    for (const auto &[id, cupom, tipo, valor] :
         {std::tuple{1, 1, 1, 90.0}, {2, 2, 2, 40.0}, {3, 3, 1, 10.5}})
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa1, 1, :pa2, :pa3)",
                     {id, cupom, tipo, valor});
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 31));
    // Enter in the grid shows the record of the seller just located; the tab opened next reads
    // that seller's sales.
    UserInput::press(form.Grid, Qt::Key_Return);
    openPageOf(form.tsVendasVendedor);
    EXPECT_EQ(QStringList({form.lblQtdCupons->text(), form.lblTotalBruto->text(),
                           form.lblTotalLiquido->text(), form.lblQtdCuponsAbertos->text(),
                           form.lblTotalBrutoAbertos->text(), form.lblTotalLiquidoAbertos->text()}),
              QStringList({"3", "R$ 150,50", "R$ 140,50", "1", "R$ 40,00", "R$ 40,00"}))
        << messages->texts().join("\n").toStdString();
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-vendedor-vendas");

    // A sale's items open from the list, by a double click or by Enter on its row.
    ClientDataSet *vendas = saleRecords().cdsCupomRel;
    // Looks for the row by the sale's key, since the order of the list is not taken for granted.
    // Gives -1 when the sale is not listed, which the ASSERT_GE below turns into a stop.
    auto linhaDe = [vendas](int cupom) {
        for (int r = 0; r < vendas->recordCount(); ++r)
            if (vendas->valueAt(r, vendas->fieldByName("IDCUPOM")).toInt() == cupom)
                return r;
        return -1;
    };
    QList<int> vistos;
    // Notes which sale each items window was opened for and then rejects the dialog. It holds
    // references to locals of this test and is taken away again before the summary is printed.
    onDialog = [&](QDialog *d) {
        if (auto *v = qobject_cast<TfVisualizaItensCupom *>(d)) {
            showWindow(v);
            EXPECT_EQ(v->windowTitle(), "Itens do Cupom de Venda");
            vistos << v->pID_Cupom;
        }
        return int(QDialog::Rejected);
    };
    ASSERT_GE(linhaDe(2), 0);
    doubleClickCell(form.GridVendas, form.GridVendas->model()->index(linhaDe(2), 0));
    clickRow(form.GridVendas, linhaDe(3));
    UserInput::press(form.GridVendas, Qt::Key_Return);
    // Two different sales in the order of the gestures show that the double click and the Enter
    // key each opened their own row.
    EXPECT_EQ(vistos, (QList<int>{2, 3}));

    // The summary of every sale of the seller, by payment type.
    onDialog = nullptr;
    UserInput::clickOn(form.sbVendasVendedor);
    ASSERT_EQ(previews, 1) << messages->texts().join("\n").toStdString();
    // Runs of spaces and line breaks become one space, so the checks do not depend on the report's
    // layout.
    const QString resumo = lastPreview.simplified();
    EXPECT_TRUE(resumo.contains("Período Geral - Vendedor :31-JOANA")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("DINHEIRO......")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("CARTAO......")) << resumo.toStdString();
    // 90,00 + 10,50 in cash, 40,00 by card.
    EXPECT_TRUE(resumo.contains("R$ 100,50")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("R$ 40,00")) << resumo.toStdString();
}

// The region tab prints the region chosen, or every region of the seller.
TEST_F(SellerRegistry, TheRegionTabPrintsOneRegionOrAllOfThem)
{
    aSeller(31, 1, "JOANA");
    aMunicipality(900002, "BASTOS", "SP");
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (31, 1, 31, 'CENTRO')");
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (32, 1, 31, 'LITORAL')");
    // Each region gets a municipality of its own, so the city names in the preview tell which
    // regions were printed.
    db().execute("insert into VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, "
                 "ID_MUNICIPIO) values (31, 1, 31, 900001)");
    db().execute("insert into VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, "
                 "ID_MUNICIPIO) values (32, 1, 31, 900002)");
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 31));
    UserInput::press(form.Grid, Qt::Key_Return);
    openPageOf(form.tbsRegiaoVendedor);
    ASSERT_EQ(customersData().cdsVendedor_Regiao->recordCount(), 2);
    // Makes LITORAL the current region; the individual report prints the current one, so CENTRO
    // must be missing from it.
    ASSERT_TRUE(customersData().cdsVendedor_Regiao->locate("ID", 32));
    QStringList opcoes;
    // The choice is the index of the radio button and also sets the expectations: the preview
    // count must reach escolha + 1, and CENTRO appears when the choice is 1.
    for (int escolha : {0, 1}) {
        onDialog = [&, escolha](QDialog *d) {
            showWindow(d);
            EXPECT_EQ(d->windowTitle(), "Escolha o Parâmetro :");
            auto *radio = d->findChild<RadioGroup *>("rgTipoParam");
            // Cleared on each opening, so the comparison after the loop sees the two options of
            // the last dialog and not four.
            opcoes.clear();
            for (int k = 0; k < radio->count(); ++k)
                opcoes << radio->itemText(k);
            UserInput::clickOn(radio->button(escolha));
            UserInput::clickOn(d->findChild<QPushButton *>("bbOK"));
            // The click on the button has already ended the dialog, so its own result is passed on
            // instead of a fixed one.
            return d->result();
        };
        UserInput::clickOn(form.sbRelRegiao);
        ASSERT_EQ(previews, escolha + 1) << messages->texts().join("\n").toStdString();
        EXPECT_TRUE(lastPreview.contains("LITORAL")) << lastPreview.toStdString();
        EXPECT_TRUE(lastPreview.contains("BASTOS"));
        EXPECT_EQ(lastPreview.contains("CENTRO"), escolha == 1) << lastPreview.toStdString();
    }
    EXPECT_EQ(opcoes, QStringList({"Impressão da Região individual Vendedor(a)",
                                   "Impressão de Todas as Regiões Vendedor(a)"}));
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-vendedor-regiao");
}

// Closing the registry after a change hands every seller and the settings back to the other
// screens.
TEST_F(SellerRegistry, ClosingAfterAChangeReadsTheSettingsAgain)
{
    aSeller(31, 1, "JOANA");
    // A seller the registry saves as it is: her postcode and birth date are known.
    db().execute("update VENDEDOR set CEP = '17800000', DTNASCIMENTO = '1990-05-01' where ID = 31");
    {
        // The form lives in a block of its own, so it has been closed and destroyed before the
        // checks that follow.
        TfCadVendedor form;
        openScreen(form, "ac_cad_vendedor");
        ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 31));
        press(form, Qt::Key_F2);
        type(form.DBEditNome, "JOANA DARC");
        press(form, Qt::Key_F6);
        ASSERT_EQ(scalar("select NOME from VENDEDOR where ID = 31").toString(), "JOANA DARC")
            << messages->texts().join("\n").toStdString();
        // Puts both shared datasets in a state that differs from the expected one: a limit of 20
        // records and closed settings. The final checks can then pass just because closing the
        // form restored them.
        partyLookups().cdsVendedor->setPacketRecords(20);
        clientSession().cdsConfiguracoesGerais->close();
        form.close();
    }
    // A packet size of -1 means no limit, so the other screens get the full list.
    EXPECT_EQ(partyLookups().cdsVendedor->packetRecords(), -1);
    EXPECT_TRUE(clientSession().cdsConfiguracoesGerais->active());
}

// Five consignments surround the one of interest. Numbers 1 and 23 are today's, 24 is three days
// old, 25 belongs to the same seller number in company 2, and 26 to another seller. Each action
// must reach the right ones and leave the others.
TEST_F(SellerRegistry, TheConsignmentTabTotalsSettlesAndDeletesInTheCompanyOnly)
{
    aSeller(41, 1, "LUCIA");
    // The same number in company 2 is a different record, so a condition on the seller's ID alone
    // would also catch consignment 25.
    aSeller(41, 2, "LUCIA");
    aSeller(42, 1, "RITA");
    const int p1 = aProduct(8001, "7891");
    const int p2 = aProduct(8002, "7892");
    const QDate hoje = QDate::currentDate();
    aConsignment(1, 1, 41, hoje, {{p1, 10, 2, 3, 5, 3, "C"}});
    aConsignment(23, 1, 41, hoje, {{p2, 4, 0, 0, 5, 3, "C"}});
    aConsignment(24, 1, 41, hoje.addDays(-3), {{p1, 6, 0, 1, 5, 3, "C"}});
    aConsignment(25, 2, 41, hoje, {{p1, 7, 0, 0, 5, 3, "C"}});
    aConsignment(26, 1, 42, hoje, {{p1, 9, 0, 0, 5, 3, "C"}});

    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 41));
    UserInput::press(form.Grid, Qt::Key_Return);
    openPageOf(form.tshHistorio);
    // Today's consignments of the seller, in this company.
    ASSERT_EQ(salesReportsData().cdsVendedorConsigRel->recordCount(), 2);
    // The barcode removes consignment 23, whose product is the other one, and leaves number 1. Its
    // line gives 10 × 5 = 50 and 10 × 3 = 30; the balance is 10 - 2 - 3 = 5 pieces, worth 25 and
    // 15.
    type(form.edtBarraConsig, "7891");
    UserInput::choose(form.cboxFiltroStatus, "Consignado");
    typeDate(form.dtpInicio, hoje);
    typeDate(form.dtpFinal, hoje);
    UserInput::clickOn(form.sbConsultarConsignado);
    ASSERT_EQ(salesReportsData().cdsVendedorConsigRel->recordCount(), 1);
    EXPECT_EQ(form.lblTotalPecas->text(), "10,0");
    EXPECT_EQ(form.lblTotal->text(), "R$ 50,00");
    EXPECT_EQ(form.lblTotalPecasCusto->text(), "R$ 30,00");
    EXPECT_EQ(form.lblTotalPecasSaldo->text(), "5,0");
    EXPECT_EQ(form.lblTotalSaldo->text(), "R$ 25,00");
    EXPECT_EQ(form.lblTotalPecasSaldoCusto->text(), "R$ 15,00");
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-vendedor-consignado");
    form.resize(900, 600);
    screenshotIfAsked(&form, "cad-vendedor-consignado-900");

    // A list with anything but numbers and commas changes nothing.
    type(form.edtIdConsignado, "1,");
    UserInput::clickOn(form.sbSaldar);
    EXPECT_EQ(messages->texts().last(), "Lista de consignados inválida.");
    // All five items keep status C: the list is checked as a whole before anything is written, so
    // the valid 1 at its start has no effect.
    EXPECT_EQ(scalar("select count(*) from VENDEDORCONSIGNADO_ITEM where STATUS = 'C'").toInt(), 5);

    // The list names the consignments to leave out. Numbers 1 and 23 therefore stay at C while 24
    // is settled, although its date lies outside the period shown on the tab.
    type(form.edtIdConsignado, "1,23");
    messages->answerYes();
    UserInput::clickOn(form.sbSaldar);
    // Works because each consignment here has a single item; with more, the select would return
    // several rows.
    auto status = [this](int consignado) {
        return scalar("select STATUS from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = :pa0",
                      {consignado})
            .toString();
    };
    EXPECT_EQ(status(1), "C");
    EXPECT_EQ(status(23), "C");
    EXPECT_EQ(status(24), "D");
    // Settling counts the open pieces as returned: 6 taken, 0 returned and 1 settled leave 5.
    EXPECT_EQ(scalar("select QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 24")
                  .toDouble(),
              5);
    EXPECT_EQ(status(25), "C"); // another company's
    EXPECT_EQ(status(26), "C"); // another seller's

    // An empty list is valid and leaves nothing out, so consignment 1 is now within reach of the
    // delete.
    type(form.edtIdConsignado, "");
    messages->answerYes();
    UserInput::clickOn(form.sbEcluir);
    EXPECT_EQ(scalar("select count(*) from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 1").toInt(), 0);
    // Company 2 must be untouched by the delete too, not just by the settling.
    EXPECT_EQ(status(25), "C");
}

TEST_F(SellerRegistry, TheConsignmentReportsRenderTheTabsTotals)
{
    aSeller(41, 1, "LUCIA");
    const int p1 = aProduct(8001, "7891");
    aConsignment(1, 1, 41, QDate::currentDate(), {{p1, 10, 2, 3, 5, 3, "C"}});
    // At a price of 5,00 the VIP discount of 10 % gives 4,50, the commercial one 4,75 on credit (5
    // %) and 4,50 in cash (10 %). DESCONTO_COMERCIAL at 3 would give 4,85, which is not among the
    // expected prices.
    db().execute("update PRODUTO set REFFABRICANTE = 'REF-77', DESCONTO_VIP = 10, DESCONTO_COMERCIAL = 3, "
                 "VALOR_DESC_COMERCIAL_AVISTA = 10, VALOR_DESC_COMERCIAL_APRAZO = 5 where ID = :pa0",
                 {p1});
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 41));
    UserInput::press(form.Grid, Qt::Key_Return);
    openPageOf(form.tshHistorio);
    // The price lists of the consigned products: VIP price 4,50; commercial 4,75 on credit and
    // 4,50 in cash.
    const struct
    {
        // The index of the radio button in the report dialog; 2 and 3 are the price lists, and 0
        // and 1, used further down, are the reports with totals.
        int tipo;
        QStringList textos;
    } listas[] = {
        {2, {"Listagem VIP de Produtos com Preços - \"Consignado Vendedor\"", "Vendedor :LUCIA", "REF-77", "4,50"}},
        {3, {"Listagem de Produtos com Preços - \"Consignado Vendedor\"", "Vendedor :LUCIA", "REF-77", "4,75",
             "4,50"}},
    };
    for (const auto &l : listas) {
        // Keeping l by reference is sound because the dialog opens and closes within the click
        // below, in the same turn of the loop.
        onDialog = [&l](QDialog *d) {
            showWindow(d);
            if (auto *radio = d->findChild<RadioGroup *>("rgTipoParam"))
                UserInput::clickOn(radio->button(l.tipo));
            if (auto *ok = d->findChild<QPushButton *>("bbOK"))
                UserInput::clickOn(ok);
            return int(QDialog::Accepted);
        };
        UserInput::clickOn(form.sbRelResumoPeriodo);
        for (const QString &t : l.textos)
            EXPECT_TRUE(lastPreview.contains(t)) << l.tipo << t.toStdString() << lastPreview.toStdString();
    }
    for (int tipo : {0, 1}) {
        onDialog = [tipo](QDialog *d) {
            showWindow(d);
            auto *radio = d->findChild<RadioGroup *>("rgTipoParam");
            if (radio)
                UserInput::clickOn(radio->button(tipo));
            if (auto *ok = d->findChild<QPushButton *>("bbOK"))
                UserInput::clickOn(ok);
            return int(QDialog::Accepted);
        };
        UserInput::clickOn(form.sbRelResumoPeriodo);
        // The balance of the single item: (10 - 2 - 3) × 5 = 25.
        EXPECT_TRUE(lastPreview.contains("R$ 25,00")) << tipo << lastPreview.toStdString();
        EXPECT_TRUE(lastPreview.contains("LUCIA")) << tipo;
    }
}

// The reports write every number as the screen does: pieces with one decimal and money with
// two, the comma for decimals and the point between thousands.
TEST_F(SellerRegistry, TheConsignmentReportsWriteNumbersAsTheProgramDoes)
{
    aSeller(41, 1, "LUCIA");
    const int p1 = aProduct(8001, "7891");
    // 5 pieces at 1.500,00 (cost 800,00), 1 returned and 1,5 settled: a balance of 2,5 pieces,
    // 3.750,00 at sale price and 2.000,00 at cost.
    aConsignment(1, 1, 41, QDate::currentDate(), {{p1, 5, 1, 1.5, 1500, 800, "C"}});
    // The sellers and items must be in the database before this point, because the tab reads them
    // when it is opened.
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 41));
    UserInput::press(form.Grid, Qt::Key_Return);
    openPageOf(form.tshHistorio);
    // 2,5 × 1.500 = 3.750. The amount is above a thousand and the pieces have a fraction, so both
    // separators come into play in the reports.
    ASSERT_EQ(form.lblTotalSaldo->text(), "R$ 3.750,00");
    // A number written with a decimal point ("5.0", "3750.00") is none of the program's (the
    // program's version, "2.0.0.0", is no number).
    const QRegularExpression pontoDecimal(QStringLiteral(R"((?<![\d.])\d+\.\d{1,2}(?![\d,.]))"));
    for (int tipo : {0, 1}) {
        onDialog = [tipo](QDialog *d) {
            showWindow(d);
            UserInput::clickOn(d->findChild<RadioGroup *>("rgTipoParam")->button(tipo));
            UserInput::clickOn(d->findChild<QPushButton *>("bbOK"));
            return d->result();
        };
        UserInput::clickOn(form.sbRelResumoPeriodo);
        const QString texto = lastPreview.simplified();
        // In order: taken, returned, settled and balance in pieces, then the balance at sale price
        // and at cost, then the seller. The phrase holds together because simplified() left single
        // spaces between the columns.
        EXPECT_TRUE(texto.contains("Consignado 5,0 1,0 1,5 2,5 3.750,00 2.000,00 LUCIA"))
            << tipo << texto.toStdString();
        EXPECT_TRUE(texto.contains("R$ 3.750,00")) << tipo;
        EXPECT_FALSE(pontoDecimal.match(texto).hasMatch())
            << tipo << pontoDecimal.match(texto).captured().toStdString() << "\n" << texto.toStdString();
    }
}

// Spreads a number of sold pieces over the open lines from first to last. A line is used up before
// the next one is touched, and the flag in the result says whether it was closed.
TEST(ConsignmentArithmetic, SoldPiecesSettleTheOldestLinesFirst)
{
    using Consignado::Abatimento;
    const QList<Consignado::LinhaAberta> linhas{{10, 1, 3}, {11, 4, 0}, {12, 2, 4}, {13, 1, 2.5}};
    const struct
    {
        double vendidas;
        QList<Abatimento> esperado;
    } casos[] = {
        {2, {{10, 1, 2, false}}},
        {3, {{10, 1, 3, true}}},
        {5, {{10, 1, 3, true}, {12, 2, 2, false}}},
        {7, {{10, 1, 3, true}, {12, 2, 4, true}}},
        {8.5, {{10, 1, 3, true}, {12, 2, 4, true}, {13, 1, 1.5, false}}},
        {20, {{10, 1, 3, true}, {12, 2, 4, true}, {13, 1, 2.5, true}}},
        {0, {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Consignado::abaterItemConsignado(linhas, c.vendidas), c.esperado) << c.vendidas;
}

// "V " counts as sold despite the trailing space, as a fixed-width column may deliver it: 100 + 25
// = 125. Whatever is not V counts as available, an empty status included: 50 + 10 = 60.
TEST(VerticalModules, PlotTotalsCountTheSoldOnesApart)
{
    const ModulosVerticais::TotaisLotes t =
        ModulosVerticais::totalizarLotes({{100, "V"}, {50, "D"}, {25, "V "}, {10, ""}});
    EXPECT_EQ(t.quantidade, 4);
    EXPECT_DOUBLE_EQ(t.total, 185);
    EXPECT_EQ(t.vendidos, 2);
    EXPECT_DOUBLE_EQ(t.totalVendido, 125);
    EXPECT_EQ(t.disponiveis(), 2);
    EXPECT_DOUBLE_EQ(t.totalDisponivel(), 60);
}

// Without the land-lot and event modules the tabs are empty; with a module's source they show
// and sum what it lists for the seller in the company.
TEST_F(SellerRegistry, TheLotsAndEventsTabsReadTheModulesSources)
{
    // The sources are global and the functions set below refer to locals of this test. Declared
    // first, this object is destroyed last and empties them on each way out, an ASSERT that ends
    // the test early included.
    struct Limpa
    {
        ~Limpa() { ModulosVerticais::fontes() = {}; }
    } limpa;
    aSeller(41, 1, "LUCIA");
    // The module's plots outlive the screen, as the module's data module does.
    SqlDataSet sds("sdsLotes", &db(),
                   "select 1 as ID, cast(100 as numeric(15,2)) as VALOR_LOTE, 'V' as STATUS from rdb$database "
                   "union all select 2, 50, 'D' from rdb$database union all select 3, 25, 'V' from rdb$database");
    // The rows travel from the query through the provider into the client dataset, as in the
    // program. All three objects are declared before the form and so are destroyed after it, while
    // the grid may still point to the dataset.
    DataSetProvider dsp("dspLotes", &sds);
    ClientDataSet lotes("cdsConsulta_LT_Lote");
    lotes.declareFields("ID integer; VALOR_LOTE decimal(15,2); STATUS char(1)");
    lotes.setProvider(&dsp);
    TfCadVendedor form;
    openScreen(form, "ac_cad_vendedor");
    ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 41));
    UserInput::press(form.Grid, Qt::Key_Return);
    openPageOf(form.tbsLotes);
    // No source has been set yet, so the tab must show zero instead of failing.
    EXPECT_EQ(form.lblQtdLotes->text(), "0");
    // Any control can be given to open the page that holds it; here the filter button leads to the
    // events tab.
    openPageOf(form.sbFiltrarAgenda);
    UserInput::clickOn(form.sbFiltrarAgenda);
    EXPECT_EQ(messages->texts().last(), "Nenhum registro foi localizado.");

    QString condicao;
    // Plays the module's part: keeps the condition it is given, reads the rows afresh and returns
    // a pointer to a dataset that the test goes on owning.
    ModulosVerticais::fontes().lotes = [&](const QString &c) {
        condicao = c;
        lotes.close();
        lotes.open();
        return &lotes;
    };
    // Starts at a value that no radio button has, so a report function that is never called is
    // noticed.
    int tipo = -1;
    ModulosVerticais::TotaisLotes totais;
    ModulosVerticais::fontes().relatorioLotes = [&](int t, const ModulosVerticais::TotaisLotes &x, QWidget *) {
        tipo = t;
        totais = x;
    };
    // Leaving the tab and coming back makes the form read the lots again, this time through the
    // source just set.
    openPageOf(form.tshHistorio);
    openPageOf(form.tbsLotes);
    // The text starts with " and" because it is meant to be appended to an existing condition. It
    // has to carry both the company and the seller.
    EXPECT_TRUE(condicao.startsWith(" and L.ID_EMPRESA=1 and V.ID=41 ")) << condicao.toStdString();
    // The three lots add up to 100 + 50 + 25 = 175. The two with V make 125, and the one with D
    // leaves 50 available.
    EXPECT_EQ(QStringList({form.lblQtdLotes->text(), form.lblTotalCusto->text(), form.lblQtdVendido->text(),
                           form.lblTotalCustoVendido->text(), form.lblQtdDisponivel->text(),
                           form.lblTotalCustoDisponivel->text()}),
              QStringList({"3", "R$ 175,00", "2", "R$ 125,00", "1", "R$ 50,00"}));
    // The grid shows the source's own dataset and not a copy, which is why that dataset has to
    // outlive the form.
    EXPECT_EQ(form.GridLotes->dataSet(), &lotes);
    screenshotIfAsked(&form, "cad-vendedor-lotes");
    onDialog = [](QDialog *d) {
        showWindow(d);
        if (auto *radio = d->findChild<RadioGroup *>("rgTipoParam"))
            UserInput::clickOn(radio->button(1));
        if (auto *ok = d->findChild<QPushButton *>("bbOK"))
            UserInput::clickOn(ok);
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.sbRelLotes);
    // The index of the chosen button reaches the report function unchanged, together with the
    // totals that the labels already show.
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(totais.vendidos, 2);
    EXPECT_DOUBLE_EQ(totais.totalVendido, 125);
}
