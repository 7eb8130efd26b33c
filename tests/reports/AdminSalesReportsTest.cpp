// The administrative product analyses: the ABC classes, the turnover merged from sales and
// purchases, and the screen that drives the six models over a small shop's sales, invoices,
// open orders and romaneio.
#include "products/warehouse/WarehouseData.h"
#include "forms/ScreenInput.h"
#include "MarkupRange.h"
#include "ReportSearches.h"
#include "support/PdfText.h"
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"

#include "core/GradeExportacaoOffice.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "reports/CurvaABC.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "products/registry/ProductsReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "reports/ParamRelVendasAdm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Drives classificarCurvaABC with plain numbers, so no database is needed. Values go in already
// sorted, largest first, except in the rounding case's own scale, and come back one line per value
// with its class, running share and colour. Two boundaries matter: a running share of exactly 70
// stays A and one of exactly 90 stays B.
TEST(CurvaABC, ClassesFollowTheAccumulatedShareAsPrinted)
{
    // The same three colours are counted as pixels in the printed curve further down, so changing
    // the palette means changing both tests.
    const QColor azul(166, 202, 240), creme(255, 251, 240), prata(192, 192, 192);
    const struct
    {
        // Each case carries its own total, because the function takes it as an argument instead of
        // summing the values. That is what lets the last case pass 0: the shares then read 0
        // instead of dividing by zero, and both lines fall in A.
        const char *nome;
        std::vector<double> valores;
        double total;
        QString classes;
        std::vector<double> acumulados;
    } casos[] = {
        {"60/25/15", {600, 250, 150}, 1000, "ABC", {60, 85, 100}},
        {"70/20/10: the limits belong to the class below them", {70, 20, 10}, 100, "ABC", {70, 90, 100}},
        // 69.9996 prints as 70,000 %: still A; 90.0004 prints 90,000 %: still B.
        {"as printed", {699996, 200008, 99996}, 1000000, "ABC", {69.9996, 90.0004, 100}},
        {"just past the limits", {70.001, 20, 9.999}, 100, "BCC", {70.001, 90.001, 100}},
        {"no total", {5, 3}, 0, "AA", {0, 0}},
    };
    // In the 70/20/10 case the running share goes 70, 90, 100 and gives A, B, C. Starting from
    // 70,001 instead, it goes 70,001, 90,001, 100 and gives B, C, C, with no A at all.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::vector<LinhaCurvaABC> linhas = classificarCurvaABC(c.valores, c.total);
        // Must stop the case on a mismatch, since the loop below uses the result's size to index
        // the expected shares.
        ASSERT_EQ(linhas.size(), c.valores.size());
        QString classes;
        for (size_t i = 0; i < linhas.size(); ++i) {
            classes += linhas[i].classe;
            EXPECT_NEAR(linhas[i].acumulado, c.acumulados[i], 1e-9);
            // The expected colour follows the class that came back, not the expected class. A
            // wrong class therefore fails in the comparison after the loop, while this check
            // catches a class painted in another class's colour.
            const QColor esperada = linhas[i].classe == "A" ? azul : linhas[i].classe == "B" ? creme : prata;
            EXPECT_EQ(linhas[i].cor, esperada);
        }
        EXPECT_EQ(classes, c.classes);
    }
    // The line's own share, apart from the running one: 250 of 1000 is 25 %.
    EXPECT_NEAR(classificarCurvaABC({250}, 1000)[0].participacao, 25, 1e-12);
}

// Company 1, 03/03/2025 and the day after. Validated sales: 2 x 30,00 of VENDIDO (less 5,00,
// plus 1,00; cost 12,00 each) and 3 x 20,00 of AMBOS (cost 8,00 each); an open sale of 10
// VENDIDO. Closed entry invoice 50: 4 COMPRADO at 10,00 and 6 AMBOS at 8,00; invoice 51,
// still in edition, brings 100 VENDIDO. AMBOS's sector has a 25-character name.
class AdminSalesReports : public SalesTest
{
protected:
    // The order follows the references between rows: sectors before products, products and sale
    // headers before items, the supplier before the invoices. The base set-up comes first because
    // the inserts rely on its database and on m_product.
    void SetUp() override
    {
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        aCustomer({});
        // Sector 3 must exist before AMBOS is created in it. An insert that also updates keeps the
        // set-up working if the key is already there.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) "
                     "values (3, 'SETOR COM NOME MUITO LONG')");
        db().execute("update or insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                     "SUBSETOR_MARGEM_PARA_VENDA) values (3, 1, 'SUB', 0)");
        // The third argument is the cost kept in stock. It is 0 for COMPRADO and VENDIDO, which
        // exercises mark-up and profit without a cost to divide by; AMBOS at 10,00 and 20,00 has a
        // mark-up of 100 %.
        m_comprado = produto("COMPRADO", 1, 0, 15);
        m_vendido = produto("VENDIDO", 1, 0, 30);
        m_ambos = produto("AMBOS", 3, 10, 20);

        // The sale's last argument becomes VALIDADO. Only 'S' counts as closed, so sale 901 is
        // there to spoil the totals if a query forgets the condition.
        venda(900, kDia, "S");
        item(900, 1, m_vendido, 2, 30, 12, 5, 1);
        venda(901, kDia, "N");
        item(901, 1, m_vendido, 10, 30, 12);
        venda(902, kDia.addDays(1), "S");
        item(902, 1, m_ambos, 3, 20, 8);

        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                     "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                     "values (3, 0, 'TECIDOS SA', 'TECIDOS SA', 'J', 0, 0, 0, 1, -1)");
        nota(50, "V");
        notaItem(50, 1, m_comprado, 4, 10);
        notaItem(50, 2, m_ambos, 6, 8);
        nota(51, "E");
        // If the invoice in edition were counted, VENDIDO would show 100 units bought and a
        // turnover, where the tests expect zeros.
        notaItem(51, 1, m_vendido, 100, 1);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base class takes its own part down. The
        // pointers outlive the test object, so they are cleared to keep the next test from meeting
        // a deleted module.
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // Copies the required classifications from the base product m_product and replaces what the
    // tests care about, then adds the stock row for company 1. The registered MARK_UP is fixed at
    // 30, whatever the cost and price say; the mark-up filter reads that column, while the
    // turnover's Mark_Up expects 100 for AMBOS.
    int produto(const char *nome, int setor, double custo, double venda)
    {
        const int id = ++m_ultimoProduto;
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, MARK_UP) "
                     "select :pa0, :pa1, :pa2, :pa2, :pa3, 1, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, "
                     "ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, :pa4, ID_UNIDADEMEDIDA, 30 "
                     "from PRODUTO where ID = :pa5",
                     {id, QStringLiteral("78900000%1").arg(id), QString::fromLatin1(nome), setor, venda,
                      m_product});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, "
                     "PRCUSTO, PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, "
                     "7, 2, :pa1, :pa1, :pa2, :pa3, 1, 'S')",
                     {id, custo, venda, setor});
        return id;
    }
    // The header's totals are left at 0, so amounts expected from the reports have to come from
    // the items. Both dates get the same day, and the customer is 10, the one the tests pick on
    // the screen.
    void venda(int id, const QDate &data, const char *validado)
    {
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, DT_CAIXA, HORA, "
                     "TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, TROCO, TOTALTROCA, VALIDADO, "
                     "NFE_SITUACAO, TIPO_OPERACAO, PDV_CANCELADO, ID_TRANSPORTADORA, NUM_ORCAMENTO, "
                     "FINALIDADE, COMISSAO) values (:pa0, 1, 10, 1, 1, 1, '5.102', 7, 0, :pa1, :pa1, "
                     "'10:00:00', 0, 0, 0, 0, 0, 0, :pa2, 'A', 'C', 'N', 0, 0, 1, 0)",
                     {id, data, QString::fromLatin1(validado)});
    }
    // Preco and custo are per unit, while desconto and acrescimo apply to the whole line: 2 x
    // 30,00 - 5,00 + 1,00 gives a VALORTOTAL of 56,00.
    void item(int venda, int linha, int produto, double quantidade, double preco, double custo,
              double desconto = 0, double acrescimo = 0)
    {
        db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "PRECO, PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ICMS, IPI, PIS, "
                     "TAXADESCONTO, TAXAACRESCIMO) values (:pa0, :pa1, 1, :pa2, '5.102', :pa3, :pa4, "
                     ":pa5, :pa6, :pa7, :pa8, '0102', 18, 0, 0, 0, 0)",
                     {linha, venda, produto, quantidade, preco, custo, desconto, acrescimo,
                      quantidade * preco - desconto + acrescimo});
    }
    // The invoice number is the id plus 1000, so invoice 50 appears as 1050 in the romaneio's
    // document column. Status 'V' is the closed one and 'E' the one in edition.
    void nota(int id, const char *status)
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, "
                     "TIPO_OPERACAO, STATUS_NOTA) values (:pa0, 1, 3, '1.102', 0, 7, :pa1, '1', :pa2, "
                     ":pa2, '09:00:00', 'E', :pa3)",
                     {id, QString::number(id + 1000), kDia, QString::fromLatin1(status)});
    }
    // The unit value and the cost price are the same figure here, so these rows cannot tell which
    // of the two a report reads.
    void notaItem(int nota, int linha, int produto, double quantidade, double custo)
    {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, PRECO_CUSTO, VALOR_DESCONTO, VALOR_ACRESCIMO) "
                     "values (:pa0, :pa1, :pa2, '1.102', :pa3, :pa4, :pa5, :pa4, 0, 0)",
                     {linha, nota, produto, quantidade, custo, quantidade * custo});
    }
    // Reads from the row the dataset stands on, so the caller has to position it first.
    static double num(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asFloat();
    }
    // The rows of the merged turnover in their order: product id and the values asked for.
    static QList<int> ordemGiro()
    {
        QList<int> ids;
        // The walk leaves the dataset past its last row; whoever reads fields afterwards must
        // locate a product again.
        ClientDataSet *g = productsReportsData().cdsGiroProdutos;
        for (g->first(); !g->eof(); g->next())
            ids << g->fieldByName("id")->asInteger();
        return ids;
    }
    // What the action previewed: its page count (0: nothing previewed), its text and its first
    // page as a picture.
    struct Visto
    {
        int paginas = 0;
        QString texto;
        QImage primeira;
    };
    // Runs an action and answers the report preview it opens, taking what the caller needs while
    // the dialog is still alive. If no preview opens the result keeps its initial values, so a
    // page count of 0 means that no report came up.
    Visto preview(const std::function<void()> &acao)
    {
        Visto visto;
        onDialog = [&](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                // The text is read back from an exported PDF, so the checks see what would be
                // printed and not the datasets behind it. Each preview writes over the same file.
                const QString arquivo = m_dir.filePath(QStringLiteral("rel.pdf"));
                p->document().toPdf(arquivo);
                visto.texto = pdfTextOf(arquivo);
                visto.paginas = p->document().pageCount();
                visto.primeira = p->document().pageImage(0, 96);
                return int(QDialog::Accepted);
            }
            return -1;
        };
        Handlers::run(acao);
        // The handler refers to the local result, so it has to be removed before the method
        // returns.
        onDialog = nullptr;
        return visto;
    }
    // Chooses the model and then presses the preview button, as a user would. It keeps the text
    // alone; tests that need the page count or the picture call preview directly.
    QString previewText(TfParamRelVendasAdm &tela, int modelo)
    {
        UserInput::clickOn(tela.rgModeloRelatorio->button(modelo));
        return preview([&] { UserInput::clickOn(tela.bbVisualizar); }).texto;
    }
    // Both ends count: the same day typed twice covers that day's sales.
    void periodo(TfParamRelVendasAdm &tela, const QDate &inicio, const QDate &fim)
    {
        typeDate(tela.dtpInicio, inicio);
        typeDate(tela.dtpFim, fim);
    }

    static inline const QDate kDia{2025, 3, 3};
    int m_comprado = 0, m_vendido = 0, m_ambos = 0;
    // Raised before use, so the products of SetUp get 1001, 1002 and 1003. GoogleTest builds a new
    // fixture object for each test, which restarts the count.
    int m_ultimoProduto = 1000;
};

// Calls GerarConsultaSQL directly and reads the merged dataset, without a preview. The product ids
// prove the order and the numbers prove the merge: a product both sold and bought must come out as
// one row.
TEST_F(AdminSalesReports, TurnoverGivesOneRowPerProductSoldOrBoughtInTheChosenOrder)
{
    TfParamRelVendasAdm tela;
    tela.show();
    periodo(tela, kDia, kDia.addDays(1));
    // A customer chosen for the most sold does not narrow the turnover.
    pickInSearch(onDialog, tela.bbLocalizaCliente, "MARIA");
    ASSERT_EQ(tela.edtCodigoCliente->text(), "10");
    // Choosing the turnover has to reset the customer to "*" as well as hide it, or a hidden
    // choice would go on filtering.
    UserInput::clickOn(tela.rgModeloRelatorio->button(1));
    EXPECT_EQ(tela.edtCodigoCliente->text(), "*");
    EXPECT_FALSE(tela.edtCodigoCliente->isVisible());
    screenshotIfAsked(&tela, "param_rel_vendas_adm_giro");
    tela.GerarConsultaSQL();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    // Sold quantities are 3, 2 and 0 for AMBOS, VENDIDO and COMPRADO.
    EXPECT_EQ(ordemGiro(), (QList<int>{m_ambos, m_vendido, m_comprado}));

    ClientDataSet *g = productsReportsData().cdsGiroProdutos;
    const struct
    {
        // The last four figures are percentages. For AMBOS the margin is 60 / 24 x 100 - 100 =
        // 150, the quantity turnover 3 / 6 x 100 = 50 and the value turnover 24 / 48 x 100 = 50,
        // cost against cost.
        int produto;
        double entradaQtd, entradaCusto, saidaQtd, saidaCusto, saidaVenda, markUp, margem, giroQtd,
            giroValor;
    } casos[] = {
        // Only bought, at no cost price: no sales, no mark-up.
        {m_comprado, 4, 40, 0, 0, 0, 0, 0, 0, 0},
        // Only sold: 60,00 less 5,00 plus 1,00; the open sale and the invoice in edition do
        // not count; nothing came in, so no turnover.
        {m_vendido, 0, 0, 2, 24, 56, 0, 56.0 / 24 * 100 - 100, 0, 0},
        // Both: one row, the sales side's mark-up.
        {m_ambos, 6, 48, 3, 24, 60, 100, 150, 50, 50},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.produto);
        ASSERT_TRUE(g->locate("id", c.produto));
        EXPECT_NEAR(num(g, "Entrada_Qtd"), c.entradaQtd, 1e-9);
        EXPECT_NEAR(num(g, "Entrada_PrCusto"), c.entradaCusto, 1e-9);
        EXPECT_NEAR(num(g, "Saida_Qtd"), c.saidaQtd, 1e-9);
        EXPECT_NEAR(num(g, "Saida_PrCusto"), c.saidaCusto, 1e-9);
        EXPECT_NEAR(num(g, "Saida_PrVenda"), c.saidaVenda, 1e-9);
        EXPECT_NEAR(num(g, "Mark_Up"), c.markUp, 1e-9);
        EXPECT_NEAR(num(g, "MargemVendida"), c.margem, 1e-9);
        EXPECT_NEAR(num(g, "xGiro_Qtd"), c.giroQtd, 1e-9);
        EXPECT_NEAR(num(g, "xGiro_Valor"), c.giroValor, 1e-9);
    }
    ASSERT_TRUE(g->locate("id", m_ambos));
    // The merged row keeps the first 20 characters of the 25-character sector name.
    EXPECT_EQ(g->fieldByName("Setor")->asString(), "SETOR COM NOME MUITO");

    // By quantity bought; by the value sold.
    UserInput::clickOn(tela.rgOrdem->button(3));
    // The query has to be generated again for a new order to take effect. Bought quantities are 6,
    // 4 and 0, which puts COMPRADO ahead of VENDIDO.
    tela.GerarConsultaSQL();
    EXPECT_EQ(ordemGiro(), (QList<int>{m_ambos, m_comprado, m_vendido}));
    UserInput::clickOn(tela.rgOrdem->button(1));
    tela.GerarConsultaSQL();
    // By value the order is 60,00, 56,00 and 0, the same as by quantity sold. Running it after the
    // order by purchases shows that the rows really moved back.
    EXPECT_EQ(ordemGiro(), (QList<int>{m_ambos, m_vendido, m_comprado}));

    // The mark-up range of the turnover may exclude: every product has a mark-up of 30.
    UserInput::clickOn(tela.cboxMarkup);
    ASSERT_TRUE(tela.cboxMarkup->isChecked());
    typeMarkupRange(tela.edtMarkupInicio, tela.edtMarkupFim, *messages, "50");
    UserInput::clickOn(tela.cboxMarkupTiraDoRel);
    ASSERT_TRUE(tela.cboxMarkupTiraDoRel->isChecked());
    // With the box ticked the range is negated. The registered 30 lies between 0 and 50, so all
    // three products drop out and the turnover is empty.
    EXPECT_TRUE(tela.CondicaoGiro().contains(" and  (P.MARK_UP NOT BETWEEN 0.0000 and 50.0000) "))
        << tela.CondicaoGiro().toStdString();
    tela.GerarConsultaSQL();
    EXPECT_TRUE(ordemGiro().isEmpty());
}

// Checks the conditions as text and then which controls each model shows. The filters are set
// before a model is clicked, so the conditions are read under the screen's initial model.
TEST_F(AdminSalesReports, TheModelsShowTheirControlsAndKeepToClosedSales)
{
    TfParamRelVendasAdm tela;
    tela.show();
    EXPECT_EQ(tela.rgOrdem->itemText(0), "Quantidade Vendida -> Sub-Total");
    pickInSearch(onDialog, tela.bbLocalizaCliente, "MARIA");
    pickSector(onDialog, tela.seletores->setor.localizar, "3", "SUB");
    UserInput::clickOn(tela.cboxMarkup);
    ASSERT_TRUE(tela.cboxMarkup->isChecked());
    UserInput::clickOn(tela.cboxMarkupTiraDoRel);
    ASSERT_TRUE(tela.cboxMarkupTiraDoRel->isChecked());
    // Typed with a decimal comma and expected in the SQL with a point and four decimals. The upper
    // end is not typed and comes out as 1000.0000.
    UserInput::typeAndLeave(tela.edtMarkupInicio, "-10,5");
    // Only the turnover honours the exclusion box; a closed sale is the only sale.
    const QString w = tela.CondicaoPrincipal();
    // An exact comparison, spaces included. The exclusion box is ticked, yet the range appears as
    // an ordinary >= and <= pair.
    EXPECT_EQ(w, "  and CU.ID_EMPRESA = 1 and CU.ID_Cliente = 10 and PE.ID_PRODUTOSETOR = 3 "
                 "and PE.ID_PRODUTOSUBSETOR = 1 and P.MARK_UP >= -10.5000 and P.MARK_UP <= 1000.0000 "
                 "and CU.VALIDADO = 'S' ");
    // Of the filters set above, the romaneio condition takes over just the sector and subsector;
    // customer, mark-up and company do not appear in it.
    EXPECT_EQ(tela.CondicaoRomaneio(), " and pe.ID_PRODUTOSETOR = 3 and pe.ID_PRODUTOSUBSETOR = 1");

    // The models run out of order on one window: the open orders hide everything first and the
    // most sold must bring it all back. Hidden order options are counted too, 3 for models 4 and
    // 5.
    const struct
    {
        int modelo;
        bool ordem, periodo, cliente, markup;
        int itensOrdem;
    } casos[] = {{4, false, false, false, false, 3}, {0, true, true, true, true, 3},
                 {5, false, true, false, false, 3}, {3, true, true, true, true, 3},
                 {1, true, true, false, true, 5}, {2, true, true, true, true, 5}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        UserInput::clickOn(tela.rgModeloRelatorio->button(c.modelo));
        EXPECT_EQ(tela.rgOrdem->isVisible(), c.ordem);
        EXPECT_EQ(tela.dtpInicio->isVisible(), c.periodo);
        EXPECT_EQ(tela.edtCodigoCliente->isVisible(), c.cliente);
        EXPECT_EQ(tela.edtMarkupInicio->isVisible(), c.markup);
        EXPECT_EQ(tela.Label5->isVisible(), c.ordem);
        EXPECT_EQ(tela.rgOrdem->count(), c.itensOrdem);
        // Whichever list of orders a model loads, its first option must be the one selected.
        EXPECT_EQ(tela.rgOrdem->itemIndex(), 0);
    }
}

// Runs the curve from the sales to the printed page: 600,00, 250,00 and 150,00 of 1000,00 give
// running shares of 60, 85 and 100 %, one product in each class.
TEST_F(AdminSalesReports, TheAbcCurvePrintsEachClassOnItsColour)
{
    // Ten days later, clear of the sales that SetUp makes, so the total comes from this test's
    // rows alone.
    const QDate dia = kDia.addDays(10);
    const int a = produto("PRODUTO A", 1, 5, 10), b = produto("PRODUTO B", 1, 5, 10),
              c = produto("PRODUTO C", 1, 5, 10);
    venda(910, dia, "S");
    item(910, 1, a, 60, 10, 5);
    item(910, 2, b, 25, 10, 5);
    item(910, 3, c, 15, 10, 5);
    venda(911, dia, "N"); // open: would make C the largest
    // If it counted, C would have 1150,00 of 2000,00, or 57,5 %, and would lead the curve as class
    // A.
    item(911, 1, c, 100, 10, 5);

    TfParamRelVendasAdm tela;
    tela.show();
    periodo(tela, dia, dia);
    UserInput::clickOn(tela.rgModeloRelatorio->button(2));
    const Visto visto = preview([&] { UserInput::clickOn(tela.bbVisualizar); });
    const QString &texto = visto.texto;
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(texto.contains("Curva ABC - Produtos com maior margem lucrativa"));
    // Name, share, running share, class and value, in printed order. The dot does not match a line
    // break, so the name and its share must stand on the same line of the extracted text.
    for (const char *linha : {"PRODUTO A.*60,000 %\\s+60,000 %\\s+A\\s+600,00",
                              "PRODUTO B.*25,000 %\\s+85,000 %\\s+B\\s+250,00",
                              "PRODUTO C.*15,000 %\\s+100,000 %\\s+C\\s+150,00"})
        EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromLatin1(linha)))) << linha << "\n"
                                                                                     << texto.toStdString();

    // Each line's band in its class's colour: a whole line's worth of each.
    ASSERT_EQ(visto.paginas, 1);
    // Brings the picture to a fixed opaque format, so a pixel can be compared directly with a
    // colour's rgb value.
    const QImage pagina = visto.primeira.convertToFormat(QImage::Format_RGB32);
    // Counts exact matches only; the blended pixels at the edges of letters are left out.
    auto pixels = [&](const QColor &cor) {
        int n = 0;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                n += pagina.pixel(x, y) == cor.rgb();
        return n;
    };
    // The threshold calls for a filled band: a few stray pixels of the right colour are not
    // enough.
    for (const QColor &cor : {QColor(166, 202, 240), QColor(255, 251, 240), QColor(192, 192, 192)})
        EXPECT_GT(pixels(cor), 5000) << cor.name().toStdString();

    // A period without closed sales: the message and no report.
    periodo(tela, dia.addDays(1), dia.addDays(1));
    EXPECT_EQ(preview([&] { UserInput::clickOn(tela.bbVisualizar); }).paginas, 0);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visualizado."));
}

// Previews five of the six models on one window; the curve has its own test. The rows for the open
// orders and the romaneio are made here because the fixture has none.
TEST_F(AdminSalesReports, MostSoldProfitOpenOrdersAndRomaneioPreview)
{
    // Open order 4 still waits for 7 of AMBOS. Romaneio line 1 of AMBOS came in on the first day
    // (10 packs) and went out twice by validated requisition items (3 and 2); a third item is
    // still open and line 2 came in before the period.
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                 "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, SALDADO) "
                 "values (4, 1, 3, '1.102', 0, 0, 0, :pa0, 'N')",
                 {kDia});
    // Ordered 8 and received 1, which leaves the 7 still awaited.
    db().execute("insert into PEDIDO_ITEM_RELAC (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                 "QUANTIDADE, QTDE_RECEBIDO) values (1, 4, :pa0, 59, 8, 1)",
                 {m_ambos});
    // Both lines hang from invoice 50 and differ in their entry date: 03/03/2025 and 30 days
    // earlier. If the period were ignored, the entries would add up to 20 instead of 10.
    for (auto [id, entrada] : {std::pair{1, kDia}, std::pair{2, kDia.addDays(-30)}})
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, ID_UNIEMABLAGEM, ID_NOTAFISCAL, DATA_ENTRADA) "
                     "values (:pa0, 1, :pa1, 59, 10, 10, 5, 59, 50, :pa2)",
                     {id, m_ambos, entrada});
    db().execute("update or insert into COLABORADORES (ID, NOME) values (1, 'JOAO')");
    // Dated on the second day of the period, so the exits fall inside it.
    db().execute("insert into REQUISICAO (ID, ID_EMPRESA, ID_COLABORADOR, ID_CENTRO_CUSTO, "
                 "DATA_CADASTRO) values (1, 1, 1, 1, :pa0)",
                 {kDia.addDays(1)});
    // Items 1 and 2 make the 5 that left. Item 3 has status 'A' and would make it 6.
    for (auto [id, qtde, status] : {std::tuple{1, 3, "V"}, std::tuple{2, 2, "V"}, std::tuple{3, 1, "A"}})
        db().execute("insert into REQUISICAO_ITEM (ID, ID_REQUISICAO, ID_EMPRESA, ID_PRODUTO, "
                     "ID_ROMANEIO, QUANTIDADE, STATUS) values (:pa0, 1, 1, :pa1, 1, :pa2, :pa3)",
                     {id, m_ambos, qtde, QString::fromLatin1(status)});

    TfParamRelVendasAdm tela;
    tela.show();
    periodo(tela, kDia, kDia.addDays(1));
    // The sold total is 56,00 + 60,00 = 116,00 and its margin 116 / 48 x 100 - 100 = 141,67 %. The
    // turnover's 88,00 is 40,00 + 48,00 bought. The romaneio values each unit at 20,00, AMBOS's
    // sale price: 10 in for 200,00, 5 out for -100,00, leaving 5 and 100,00.
    const struct
    {
        int modelo;
        std::vector<const char *> textos;
    } casos[] = {
        // 116,00 sold at a cost of 48,00; the open sale's 10 are not among the 5 sold.
        {0, {"Listegem de Produtos mais vendidos", "Período de : 03/03/2025 à 04/03/2025", "Margem Vendida",
             "141,67 %", "116,00", "48,00", "Quantidade de Itens Selecionados : 2"}},
        {1, {"Análise do Giro de Produtos", "ENTRADAS", "SAIDAS", "COMPRADO", "Quantidade de Itens Selecionados : 3",
             "Total Geral :", "88,00"}},
        // VENDIDO costs nothing: its profit reads 0 and the report still prints.
        {3, {"Lucratividade dos Produtos Vendidos", "VENDIDO", "AMBOS", "Quantidade de Itens Selecionados : 2"}},
        {4, {"Produtos Relacionados do Pedido", "AMBOS"}},
        {5, {"Movimento de Entrada e Saída - Por Produto", "Período: 03/03/2025 até 04/03/2025",
             "Entrada no Período: 10,00 200,00", "Saída no Período: -5,00 -100,00",
             "Total Geral: 5,00 100,00"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        // Collapses line breaks and column gaps into single spaces, so a caption and its figures
        // can be sought as one phrase.
        const QString texto = previewText(tela, c.modelo).simplified();
        for (const char *t : c.textos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }
    // Checked once for all five previews; a message raised by one of them fails here without
    // naming the model.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();

    // Order 4 printed alone leaves its rows behind; the open orders' print spans every order
    // and names none of them.
    ASSERT_TRUE(warehouseData().ConsultaPedidoItemRelacPorPedido(4, QString()));
    // Makes sure there really are leftover rows, or the next check would prove nothing.
    ASSERT_FALSE(warehouseData().cdsConsPedidoItemRelac->isEmpty());
    EXPECT_FALSE(previewText(tela, 4).contains(QStringLiteral("Pedido Nº")));

    // The romaneio rows: one entry, the two validated exits, by type.
    ClientDataSet *r = productsReportsData().cdsRelMovEntradaSaidaRomaneio;
    // These rows are still the ones loaded by the preview of model 5; the open orders printed
    // since then use another dataset.
    QStringList linhas;
    for (r->first(); !r->eof(); r->next())
        linhas << r->fieldByName("TIPO")->asString() + " " + r->fieldByName("DOCUMENTO")->asString().trimmed() + " "
                      + QString::number(num(r, "QTDE")) + " " + QString::number(num(r, "xValorTotal"));
    ASSERT_EQ(linhas.size(), 3);
    // The entry is checked before sorting, because it must come first in the report itself.
    EXPECT_EQ(linhas[0], "Entrada 1050-1 10 200");
    // The order of the two exits is not part of the check, so the lines are sorted as text to
    // compare them.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"Entrada 1050-1 10 200", "Saída 1 -2 -40", "Saída 1 -3 -60"}));
    // An alias the exit half lacks: the database's refusal under the method's title.
    EXPECT_FALSE(productsReportsData().SelecionarRelMovEntradaSaidaRomaneio(kDia, kDia, 1, " and f.id = 3"));
    EXPECT_TRUE(messages->contains("Movimento de Entrada e Saida do Romaneio."));
}

// Presses the export button for each model and looks at which dataset the grid receives. No
// preview is made here, so the button has to run the query itself.
TEST_F(AdminSalesReports, EveryModelButTheOpenOrdersExportsItsGrid)
{
    TfParamRelVendasAdm tela;
    tela.show();
    periodo(tela, kDia, kDia.addDays(1));
    // The open orders expect a null dataset: the grid window still appears, but with nothing
    // attached to it.
    const std::pair<int, ClientDataSet *> casos[] = {
        {0, salesReportsData().cdsItensMaisVendido},     {1, productsReportsData().cdsGiroProdutos},
        {2, salesReportsData().cdsCupomVendaCurvaABC},   {3, salesReportsData().cdsLucroProduto},
        {4, nullptr},                              {5, productsReportsData().cdsRelMovEntradaSaidaRomaneio}};
    for (const auto &[modelo, esperado] : casos) {
        SCOPED_TRACE(modelo);
        UserInput::clickOn(tela.rgModeloRelatorio->button(modelo));
        ClientDataSet *exportado = nullptr;
        // Tells a grid opened without a dataset from a grid that did not open, since the pointer
        // is null in both cases.
        bool mostrou = false;
        onDialog = [&](QDialog *d) {
            if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d)) {
                mostrou = true;
                exportado = g->dsPrinc();
            }
            return -1;
        };
        UserInput::clickOn(tela.bbGradeExportacao);
        // The handler refers to variables of this pass of the loop, so it is removed before they
        // go out of scope.
        onDialog = nullptr;
        EXPECT_TRUE(mostrou);
        EXPECT_EQ(exportado, esperado);
        if (esperado) {
            EXPECT_TRUE(esperado->active());
        }
    }
}

} // namespace
