/*
 * Runs the promotion and season screens against a real database, checking the messages shown and
 * the rows stored. The fixture gives the cases two products of different brands, a shirt and
 * trousers, and writes older promotions directly so that a screen finds something to conflict
 * with. A test opens a form, works it with function keys, typing and clicks, then reads the tables
 * back with scalar or itemsOf. The last test also swaps the factory of message windows to record
 * what the user would see during a save.
 */
#include "ProductScreens.h"
#include "support/UserInput.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DataGrid.h"

#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/CadProdutoEstacao.h"
#include "products/registry/CadPromocoes.h"
#include "products/registry/PromocaoAtivaProduto.h"
#include "sales/SalesData.h"
#include "data/UserFeedback.h"

#include <QRadioButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Test cases depend on the brands: camisa has brand 1 and calca brand 2, so a promotion limited to
// one brand takes exactly one of them.
class PromotionScreens : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        // The fixed-price list is written to this folder as PrecoFixo.xml; a temporary one per
        // test keeps a list from passing to the next test.
        UserDataFolder::setPath(pasta.path());
        clientSession().idEmpresa_DM = 1;
        camisa = aProduct({"CAMISA", "789001"});
        calca = aProduct({"CALCA", "789002", {1, 2}, "S", "N", 1, 10, "", 2});
        // Promotions pick products by their last stock entry, and this date lies inside the
        // January 2024 window of aPromotion. It reaches only products that exist by now, so one
        // created later in a test does not get it.
        db().execute("update PRODUTO set DT_ULTIMA_ENTRADA = '2024-01-10'");
        // Barcodes are looked up among products with a supplier.
        aSupplier(1, "FORNECEDOR");
        aLink(camisa, 1);
        aLink(calca, 1);
    }
    void TearDown() override
    {
        UserDataFolder::setPath(QString());
        ProductScreensTest::TearDown();
    }

    // A promotion written straight into the database, for company 1 and group 1.
    int aPromotion(const QString &nome, const QDate &fim, const QList<int> &itens,
                   const QString &marca = "-1")
    {
        // RDB$DATABASE has a single row, so the select advances the generator once. The screen's
        // own inserts then do not meet this key.
        const int id = scalar("select gen_id(GEN_PROMOCAO_ID, 1) from RDB$DATABASE").toInt();
        // The start is fixed in the past, so fim alone decides whether the promotion is in force.
        // The brand goes into the text through %1; the other filters stay at -1, which does not
        // narrow the choice, as the test with the new product shows.
        db().execute(QStringLiteral(
                         "insert into PROMOCAO (ID, NOME_PROMOCAO, ID_PRODUTO, ID_PRODUTO_MARCA, "
                         "ID_PRODUTO_SETOR, ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, "
                         "DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, DT_FIM_PROMO, "
                         "TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, PRECO_FIXO, EXCLUIDO, "
                         "DEL_CONFLITOS) values (:pa0, :pa1, -1, %1, -1, -1, -1, '2024-01-01', "
                         "'2024-01-31', '2023-01-01', :pa2, 'P', 'D', 'N', 'N', 'S')")
                         .arg(marca),
                     {id, nome, fim});
        db().execute("insert into PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) values (1, :pa0)", {id});
        // A rate for payment group 1 only, so group 2 has no row.
        db().execute("insert into PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, "
                     "VALOR_TAXA_PROMO, DATA_ALT) values (:pa0, 1, 5, current_timestamp)",
                     {id});
        for (int i : itens)
            db().execute("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) values (:pa0, :pa1)",
                         {id, i});
        return id;
    }

    QList<int> itemsOf(int promocao)
    {
        QList<int> out;
        // Ordered by key so that lists can be compared directly: camisa is created before calca
        // and has the lower key.
        QSqlQuery q = db().query("select ID_PRODUTO from PROMOCAO_ITEM where ID_PROMOCAO = :pa0 "
                                 "order by ID_PRODUTO",
                                 {promocao});
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    // Selecting a company is not enough; it joins the promotion's list when the button is clicked.
    void addCompany(TfCadPromocoes &form, int id)
    {
        chooseKey(form.cbxEmpresa, id);
        UserInput::clickOn(form.btnAplicarEmpresa);
    }

    // Deletes its folder when the fixture is destroyed, after TearDown has moved the user data
    // path away from it.
    QTemporaryDir pasta;
    int camisa = 0, calca = 0;
};

} // namespace

// The shirt starts in an ended promotion with the trousers. Saving a new promotion for brand 1
// must take the shirt and remove it from the old one, although that one is over, and leave the
// trousers where they are.
TEST_F(PromotionScreens, ABrandPromotionForTwoCompaniesRemovesTheProductFromAnEndedPromotion)
{
    const int antiga = aPromotion("ANTIGA", QDate(2023, 12, 31), {camisa, calca});
    TfCadPromocoes form;
    open(form, "ac_cad_promocoes");
    pressOn(&form, Qt::Key_F1);
    ClientDataSet *ds = salesData().cdsPromocao;
    EXPECT_EQ(ds->fieldByName("TIPO_APLICACAO_VLTX")->asString(), "P");
    EXPECT_TRUE(form.chkTodosMarca->isChecked());

    // Without a company nothing is written.
    type(form.DBEditNome, "liquida marca boa");
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nÉ necessário informar ao menos uma Empresa."});
    // The one row is ANTIGA, so the refused save wrote nothing.
    EXPECT_EQ(scalar("select count(*) from PROMOCAO").toInt(), 1);

    addCompany(form, 1);
    addCompany(form, 2);
    // Company 1 a second time must not give a second line; the list stays at two.
    addCompany(form, 1);
    EXPECT_EQ(form.ListBoxEmpresas->count(), 2);
    EXPECT_EQ(form.ListBoxEmpresas->item(1)->text(), "00002-FILIAL");
    // A new promotion starts with all brands ticked; the tick comes off before one brand is
    // chosen.
    clickOption(form.chkTodosMarca);
    chooseKey(form.dblMarca, 1);
    screenshot(&form, "promocoes-dados");
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    // The complaint has moved from the company to the entry date: the checks run one at a time and
    // the first failure is the one reported.
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nÉ necessário informar a Data Entrada Estoque Inicio."});
    // Typed into the new promotion's empty date boxes.
    typeDate(form.DBDateEntradaInicio, QDate(2024, 1, 1));
    typeDate(form.DBDateEntradaFim, QDate(2024, 12, 31));
    EXPECT_EQ(salesData().cdsPromocao->fieldByName("DT_ENTRADAEST_INICIO")->asDate(), QDate(2024, 1, 1));
    EXPECT_EQ(salesData().cdsPromocao->fieldByName("DT_ENTRADAEST_FIM")->asDate(), QDate(2024, 12, 31));
    // Group 1 takes 10%, group 2 is left empty and is not stored.
    ClientDataSet *taxas = salesData().cdsPromocao_Preco;
    // Each rate typed in its group's row of the rates grid.
    ASSERT_TRUE(taxas->locate("ID_FORMAPAGAMENTO_GRUPO", 1));
    typeInCell(form.DBGridTaxas, taxas->recNo() - 1, "VALOR_TAXA_PROMO", "10");
    ASSERT_TRUE(taxas->locate("ID_FORMAPAGAMENTO_GRUPO", 2));
    typeInCell(form.DBGridTaxas, taxas->recNo() - 1, "VALOR_TAXA_PROMO", "");
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    // The name was typed in small letters and is stored in capitals. A missing row reads as 0,
    // which the next check catches.
    const int id = scalar("select ID from PROMOCAO where NOME_PROMOCAO = 'LIQUIDA MARCA BOA'").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(itemsOf(id), QList<int>{camisa});
    EXPECT_EQ(itemsOf(antiga), QList<int>{calca});
    // The count is shown with three digits: one product is 001.
    EXPECT_EQ(form.edtQuantProduto->text(), "001");
    EXPECT_EQ(scalar("select VALOR_TAXA_PROMO from PROMOCAO_PRECO where ID_PROMOCAO = :pa0 "
                     "and ID_FORMAPAGAMENTO_GRUPO = 1", {id}).toDouble(), 10);
    EXPECT_EQ(scalar("select count(*) from PROMOCAO_PRECO where ID_PROMOCAO = :pa0 "
                     "and ID_FORMAPAGAMENTO_GRUPO = 2", {id}).toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from PROMOCAO_EMPRESA where ID_PROMOCAO = :pa0", {id}).toInt(), 2);
    EXPECT_EQ(scalar("select ID_PRODUTO_MARCA from PROMOCAO where ID = :pa0", {id}).toInt(), 1);
    // After the save this group is locked, and the search list already stands on the new
    // promotion.
    EXPECT_FALSE(form.GroupBox1->isEnabled());
    EXPECT_EQ(salesData().cdsConsulta_Promocao->fieldByName("ID")->asInteger(), id);

    // Opening the old promotion replaces the company list with its own.
    pressOn(&form, Qt::Key_F4); // back to the search page
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", antiga));
    pressOn(&form, Qt::Key_F2);
    // The new promotion had two companies and aPromotion writes one, so a list that was added to
    // instead of replaced would show more.
    EXPECT_EQ(form.ListBoxEmpresas->count(), 1);
    // Only the trousers are left after the shirt was taken away.
    EXPECT_EQ(form.edtQuantProduto->text(), "001");
    EXPECT_FALSE(form.DBCheckPrecoFixo->isEnabled());
    // The forced inclusion puts the shirt back.
    type(form.edtCodBarraForca, "789001");
    clickInView(form.btnForcaInclusao);
    EXPECT_EQ(messages->texts().last(), "Inclusão individual executada com sucesso!!!");
    // The inner parentheses are needed: the macro would otherwise split its arguments at the comma
    // between the braces.
    EXPECT_EQ(itemsOf(antiga), (QList<int>{camisa, calca}));
    EXPECT_EQ(form.edtQuantProduto->text(), "002");
    pressOn(&form, Qt::Key_F5);
}

// A fixed-price promotion keeps its own barcode list in place of the product filter. With that
// list empty it still saves, without entry dates and with no products linked.
TEST_F(PromotionScreens, AFixedPriceWithoutBarcodesSavesWithQuantity000AndValueDirect)
{
    TfCadPromocoes form;
    open(form, "ac_cad_promocoes");
    pressOn(&form, Qt::Key_F1);
    clickOption(form.rgComoTratar->button(1));
    type(form.DBEditNome, "preco fixo");
    clickOption(form.DBCheckPrecoFixo);
    // isVisibleTo asks whether the panel would show with the form, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(form.pnlPrecoFixo->isVisibleTo(&form));
    EXPECT_FALSE(form.pnlFiltro->isVisibleTo(&form));
    addCompany(form, 1);
    // A barcode that is not a product, then one listed twice.
    type(form.edtCodBarraPrecoFixo, "000");
    UserInput::clickOn(form.btnAplicarPrecoFixo);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nO código de barra não foi localizado.");
    type(form.edtCodBarraPrecoFixo, "789002");
    UserInput::clickOn(form.btnAplicarPrecoFixo);
    type(form.edtCodBarraPrecoFixo, "789002");
    UserInput::clickOn(form.btnAplicarPrecoFixo);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nO código de barra já existe na lista.");
    // The unknown code and the repeated one were both refused, which leaves the single valid
    // entry.
    EXPECT_EQ(form.cdsPrecoFixo->recordCount(), 1);
    EXPECT_TRUE(QFile::exists(pasta.filePath("PrecoFixo.xml")));
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    messages->answerYes();
    UserInput::clickOn(form.btnLimparPrecoFixo);
    EXPECT_EQ(form.cdsPrecoFixo->recordCount(), 0);

    messages->clear();
    pressOn(&form, Qt::Key_F6);
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(form.edtQuantProduto->text(), "000");
    // Three one-letter columns joined in order, so a single comparison covers them: V, D and S. A
    // new promotion starts with P in the first column, as the brand test checks, so V shows that
    // the choice was stored.
    EXPECT_EQ(scalar("select TIPO_APLICACAO_VLTX || COMO_TRATAR_PROMO || PRECO_FIXO from PROMOCAO "
                     "where NOME_PROMOCAO = 'PRECO FIXO'")
                  .toString(),
              "VDS");
    // No other promotion exists in this test, so the whole table can be counted.
    EXPECT_EQ(scalar("select count(*) from PROMOCAO_ITEM").toInt(), 0);
}

// Both promotions hold the shirt and only the old one holds the trousers, so there is one
// conflict, and clearing it must cost the old promotion the shirt alone.
TEST_F(PromotionScreens, ConflictsAreListedMarkedAndRemovedAndADeletedPromotionLeavesTheList)
{
    const int antiga = aPromotion("ANTIGA", QDate(2023, 12, 31), {camisa, calca});
    // Dated from today, so the promotion is in force whenever the test runs.
    const int atual = aPromotion("ATUAL", QDate::currentDate().addDays(5), {camisa});
    TfCadPromocoes form;
    open(form, "ac_cad_promocoes");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", atual));
    // F4 switches between the two pages: here it leads from the search list to the data, and
    // further down it leads back.
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PageControlPromocao, form.tshConflitos);
    UserInput::clickOn(form.btnExecutarConflitos);
    EXPECT_EQ(messages->texts().last(),
              "Conflitos encontrados.\nFavor analisar e definir se mantem a promoção atual ou não.");
    ClientDataSet *c = salesData().cdsConsulta_Conflitos_Promocao;
    ASSERT_EQ(c->recordCount(), 1);
    EXPECT_EQ(c->fieldByName("ID")->asInteger(), antiga);
    // Inverting turns the single unmarked row into a marked one, which the deletion below needs.
    UserInput::clickOn(form.btnInverter);
    screenshot(&form, "promocoes-conflitos");
    EXPECT_EQ(c->fieldByName("xMarque")->asString(), "S");
    messages->answerYes();
    UserInput::clickOn(form.btnExcluirMarcados);
    EXPECT_EQ(messages->texts().last(), "Registros com conflitos excluidos com sucesso!!!");
    EXPECT_EQ(itemsOf(antiga), QList<int>{calca});

    // Simulating the shirt in the promotions in force.
    clickTab(form.PageControlPromocao, form.tshSimular);
    type(form.edtCodigoSimular, QString::number(camisa));
    clickOption(form.rgFiltroSimular->button(1));
    UserInput::clickOn(form.btnExecutarSimular);
    EXPECT_EQ(messages->texts().last(), "Consulta realizada com sucesso!!!");
    screenshot(&form, "promocoes-simular");
    // The shirt was removed from the old promotion above, so one promotion is left to list.
    EXPECT_EQ(salesData().cdsConsulta_Promocao_Item->recordCount(), 1);

    // Deleting asks nothing.
    pressOn(&form, Qt::Key_F4);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", atual));
    messages->clear();
    pressOn(&form, Qt::Key_F3);
    EXPECT_EQ(messages->texts(), QStringList{"Promoção excluida."});
    // Deletion keeps the promotion's row and flags it S, but removes its items. The search list
    // leaves flagged rows out.
    EXPECT_EQ(scalar("select EXCLUIDO from PROMOCAO where ID = :pa0", {atual}).toString(), "S");
    EXPECT_EQ(itemsOf(atual), QList<int>{});
    EXPECT_FALSE(salesData().cdsConsulta_Promocao->locate("ID", atual));
}

// One promotion fits and each of the other two fails on a single point: OUTRA MARCA on the brand,
// ENCERRADA on its end date. The entry date is then moved to check the stock window as well.
TEST_F(PromotionScreens, ANewProductIsOfferedThePromotionsItFitsUnlessItIsInOneAlready)
{
    const QDate emVigor = QDate::currentDate().addDays(10);
    const int daMarca = aPromotion("DA MARCA", emVigor, {calca}, "1");
    aPromotion("OUTRA MARCA", emVigor, {}, "2");
    aPromotion("ENCERRADA", QDate(2023, 12, 31), {}, "1");
    const int novo = aProduct({"BONE"});

    TfrmPromocaoAtivaProduto dialogo;
    // The dialog does not read these from the product; its caller has to fill them in before the
    // look-up.
    dialogo.iID_Produto = novo;
    dialogo.iID_Marca = 1;
    dialogo.iID_Setor = 1;
    dialogo.iID_SubSetor = 1;
    dialogo.iID_Estacao = 0;
    dialogo.dDt_Estoque = QDate(2024, 1, 20);
    ASSERT_TRUE(dialogo.ObterPromocaoProduto()) << messages->texts().join("\n").toStdString();
    ClientDataSet *ds = salesData().cdsConsulta_Promocao;
    EXPECT_EQ(column(ds, "NOME_PROMOCAO"), QStringList{"DA MARCA"});
    // An entry outside the window fits none.
    dialogo.dDt_Estoque = QDate(2024, 3, 1);
    EXPECT_FALSE(dialogo.ObterPromocaoProduto());
    EXPECT_EQ(messages->texts().last(), "Atenção...\nNenhum produto a ser simulado.");

    dialogo.dDt_Estoque = QDate(2024, 1, 20);
    // The failed look-up left no promotion to choose, so the list is filled again before the
    // dialog is shown.
    ASSERT_TRUE(dialogo.ObterPromocaoProduto());
    // The registry runs the look-up itself and shows the dialog when it found promotions; the
    // promotion is marked by a click on its mark.
    dialogo.show();
    // The column is found by field name, so the click still lands on the mark if the grid's
    // columns are rearranged. Row 0 is the one promotion that fits.
    clickCell(dialogo.DBGridPromocoes, 0, dialogo.DBGridPromocoes->dataModel()->columnOf("xCheck"));
    EXPECT_EQ(ds->fieldByName("xCheck")->asString(), "S");
    UserInput::clickOn(dialogo.bbGravar);
    EXPECT_TRUE(dialogo.bConfirmar);
    EXPECT_EQ(itemsOf(daMarca), (QList<int>{calca, novo}));

    // Now in a promotion in force: no dialog.
    messages->clear();
    // False has two meanings: nothing fits, which comes with a message, or the product is already
    // in a promotion, which sets bJaEmPromocao and stays silent.
    EXPECT_FALSE(dialogo.ObterPromocaoProduto());
    EXPECT_TRUE(dialogo.bJaEmPromocao);
    EXPECT_TRUE(messages->texts().isEmpty());
}

// The description is typed in small letters and found in capitals. The change time is compared by
// day, since the exact moment of the save cannot be known beforehand.
TEST_F(PromotionScreens, ASeasonIsSavedWithItsChangeTime)
{
    db().execute("alter sequence GEN_PRODUTO_ESTACAO_ID restart with 50");
    TfCadProdutoEstacao form;
    open(form, "ac_cad_estacao");
    pressOn(&form, Qt::Key_F1);
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditDescricao);
    type(form.DBEditDescricao, "verao");
    pressOn(&form, Qt::Key_F6);
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select cast(DATA_ALT as date) from PRODUTO_ESTACAO where DESCRICAO = 'VERAO'").toDate(),
              QDate::currentDate());
}

namespace {

// The message windows a screen opens, as the user sees them change.
struct JanelasVistas
{
    // What one window was opened with and what it was told afterwards. It is kept apart from the
    // window so that a test can still read it once the window has been closed.
    struct Vista
    {
        QString texto, segunda;
        int passos = -1, tamanho = 0;
        QStringList textos;
        QList<int> progresso;
    };
    // Draws nothing and notes each call in its Vista. It holds that record by reference, so the
    // record must outlive the window.
    class Janela : public UserFeedback::Window
    {
    public:
        explicit Janela(Vista &v) : m_v(v) {}
        void setText(const QString &text, const QString &) override { m_v.textos << text; }
        void setProgress(int value) override
        {
            m_v.progresso << value;
            m_valor = value;
        }
        // Hands back the last value set, so code that advances the gauge from its current position
        // works as with a real window.
        int progress() const override { return m_valor; }
        void refresh(UserFeedback::Events) override {}

    private:
        Vista &m_v;
        int m_valor = 0;
    };

    JanelasVistas()
    {
        // The factory captures this object, so the destructor has to put the previous one back
        // before the records disappear.
        m_anterior = UserFeedback::setWindowFactory([this](const UserFeedback::WindowLook &look) {
            // Each record has its own allocation: a growing vector moves the pointers and not the
            // records, so references held by earlier windows stay valid.
            vistas.push_back(std::make_unique<Vista>());
            Vista &v = *vistas.back();
            v.texto = look.text;
            v.segunda = look.secondLine;
            v.passos = look.steps;
            v.tamanho = look.pointSize;
            return std::unique_ptr<UserFeedback::Window>(std::make_unique<Janela>(v));
        });
    }
    ~JanelasVistas() { UserFeedback::setWindowFactory(m_anterior); }
    // Searches by the text a window was opened with; later changes go to textos and do not affect
    // the match. The first match wins, and null means that no such window was opened.
    const Vista *com(const QString &texto) const
    {
        for (const auto &v : vistas)
            if (v->texto == texto)
                return v.get();
        return nullptr;
    }

    std::vector<std::unique_ptr<Vista>> vistas;
    UserFeedback::WindowFactory m_anterior;
};

} // namespace

// Saving shows the products' count and each barcode as it is linked, with the gauge; forcing a
// product into the promotion moves the promotion's change time.
TEST_F(PromotionScreens, TheSaveShowsEachProductLinkedAndForcingOneMovesTheChangeTime)
{
    TfCadPromocoes form;
    open(form, "ac_cad_promocoes");
    pressOn(&form, Qt::Key_F1);
    type(form.DBEditNome, "tudo");
    addCompany(form, 1);
    typeDate(form.DBDateEntradaInicio, QDate(2024, 1, 1));
    typeDate(form.DBDateEntradaFim, QDate(2024, 12, 31));
    {
        // The block limits the recording to this save. The pointer v belongs to janelas and cannot
        // be used after the closing brace.
        JanelasVistas janelas;
        pressOn(&form, Qt::Key_F6);
        ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
        const JanelasVistas::Vista *v = janelas.com("Aguarde... Preparando para inserir itens.");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->segunda, "processando 002");
        EXPECT_EQ(v->tamanho, 14);
        // No brand was chosen, so both products qualify: the second line says 002, the gauge has
        // two steps, and it moves to 1 and then 2 as the barcodes are named.
        EXPECT_EQ(v->passos, 2);
        EXPECT_EQ(v->textos, (QStringList{"Aguarde... Vinculando Produto: 789001",
                                          "Aguarde... Vinculando Produto: 789002"}));
        EXPECT_EQ(v->progresso, (QList<int>{1, 2}));
    }
    const int id = scalar("select ID from PROMOCAO where NOME_PROMOCAO = 'TUDO'").toInt();
    ASSERT_GT(id, 0);

    // A product forced in later: the promotion's change time moves to now.
    db().execute("delete from PROMOCAO_ITEM where ID_PROMOCAO = :pa0 and ID_PRODUTO = :pa1",
                 {id, calca});
    // The save has just stamped today's date; an old one is needed for the forced inclusion to
    // make a visible change.
    db().execute("update PROMOCAO set DATA_ALT = '2024-01-01 10:00:00' where ID = :pa0", {id});
    pressOn(&form, Qt::Key_F4);
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", id));
    pressOn(&form, Qt::Key_F2);
    type(form.edtCodBarraForca, "789002");
    clickInView(form.btnForcaInclusao);
    EXPECT_EQ(messages->texts().last(), "Inclusão individual executada com sucesso!!!");
    EXPECT_EQ(itemsOf(id), (QList<int>{camisa, calca}));
    EXPECT_EQ(scalar("select cast(DATA_ALT as date) from PROMOCAO where ID = :pa0", {id}).toDate(),
              QDate::currentDate());
    pressOn(&form, Qt::Key_F5);
}
