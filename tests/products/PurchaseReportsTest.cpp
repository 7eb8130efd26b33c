// The purchase suggestion and the purchases report, over two companies' stock, consignments
// and invoices, driven as the office uses them.
#include "ProductsFixture.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/SalesReportsData.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "finance/FinanceReportsData.h"
#include "reports/ParamRelComprasAdm.h"
#include "reports/ParamRelNotasEntrada.h"
#include "reports/ParamRelSugestaoCompra.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for reports that end in a preview dialog. Its runner turns each preview into text the
// tests can search, and its helpers write stock, consignment and invoice rows straight into the
// database. The counters keep barcodes and keys unique within one test.
class PurchaseReports : public ProductsTest
{
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        // Modal dialogs are answered here and not by a user. A preview is saved as PDF and its
        // text kept; any other dialog is merely accepted. The lambda captures the fixture, so it
        // must be removed before the fixture goes away.
        ModalRunner::setRunner([this](QDialog *d) {
            if (auto *preview = qobject_cast<ReportPreview *>(d)) {
                // Each preview overwrites the same file, so m_preview holds the text of the latest
                // one alone. A test that must know whether a new preview came has to compare
                // m_previews.
                const QString file = m_dir.filePath(QStringLiteral("preview.pdf"));
                preview->saveAsPdf(file);
                m_preview = pdfTextOf(file);
                ++m_previews;
                // With the environment variable set, the PDF is also kept under the test's name
                // and its preview number. QFile::copy does not overwrite, so a file of that name
                // from an earlier run stays as it is.
                if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
                    QFile::copy(file, QDir(pasta).filePath(
                                          QString::fromUtf8(::testing::UnitTest::GetInstance()
                                                                ->current_test_info()
                                                                ->name())
                                          + QStringLiteral("_%1.pdf").arg(m_previews)));
            }
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // The runner is shared by the process; left in place, it would call into a destroyed
        // fixture.
        ModalRunner::setRunner(nullptr);
        ProductsTest::TearDown();
    }

    // A product whose stock row in company 1 holds the stock and minimum given (company 2's
    // row: twice the stock, minimum 100).
    int produto(const QString &nome, double estoque, double minimo, double custo = 8, double venda = 12)
    {
        // The growing counter gives 7891, 7892 and so on, so two products of one test do not share
        // a barcode.
        const int id = aProduct({.descricao = nome, .codbar = QStringLiteral("789%1").arg(++m_codigo)});
        // The purchase price takes the same parameter as the cost, so the two are equal for these
        // products.
        db().execute("update PRODUTO set PRCUSTO = :pa1, PRVENDA = :pa2, PRCOMPRA = :pa1 where ID = :pa0",
                     {id, custo, venda});
        // An update, so the stock row must already exist through aProduct; without one it would
        // change nothing and the test would run on other figures.
        db().execute("update PRODUTOESTOQUE set ESTOQUE = :pa1, ESTOQUEMIN = :pa2 "
                     "where ID_PRODUTO = :pa0 and ID_EMPRESA = 1",
                     {id, estoque, minimo});
        // The figures differ from company 1's on purpose: a query that mixed the companies would
        // show another stock or another minimum.
        db().execute("update PRODUTOESTOQUE set ESTOQUE = :pa1, ESTOQUEMIN = 100 "
                     "where ID_PRODUTO = :pa0 and ID_EMPRESA = 2",
                     {id, estoque * 2});
        return id;
    }
    // An item out with a seller of the company, status "C" while open.
    void consignado(int produto, int empresa, double quantidade, const QString &status = "C")
    {
        // Each consignment has exactly one item, so a single number serves as the key of both
        // rows.
        ++m_consignacao;
        db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, FECHADO) "
                     "values (:pa0, 1, 7, :pa1, 'N')",
                     {m_consignacao, empresa});
        // One unit more is sent out and one is marked as returned, so the net amount out is the
        // quantity asked for. For 4, the row says 5 out, 1 returned and 0 settled; a query that
        // ignored returns would answer 5.
        db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, "
                     "QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO) values (:pa0, :pa0, :pa1, :pa2, :pa3, 1, 0)",
                     {m_consignacao, produto, status, quantidade + 1});
    }
    static double num(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asFloat();
    }
    // Tells an unset calculated field from one that is zero, a difference the suggestion test
    // relies on.
    static bool nulo(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->isNull();
    }
    // Moves the dataset as it searches: on success it stays on the row found, which the following
    // reads use; on failure it has run past the last row. The name must match exactly.
    bool localiza(ClientDataSet *ds, const QString &descricao)
    {
        for (ds->first(); !ds->eof(); ds->next())
            if (ds->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString() == descricao)
                return true;
        return false;
    }

    // An invoice of the supplier on the day (entry "E" or exit "S"; status "E" open, "V" closed).
    void nota(int id, int empresa, int fornecedor, const QString &tipo, const QString &status,
              const QDate &dia = kDia)
    {
        // The number repeats the key and one day serves as both issue and entry date. The totals
        // are written as 0, so a test whose report reads the header's totals has to fill them
        // afterwards.
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
                     "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                     "FRETE_POR_CONTA, TIPO_NOTA) values (:pa0, :pa1, :pa2, '1.102', 0, 7, :pa0, '001', "
                     ":pa3, 'E', :pa4, :pa5, :pa5, '10:00:00', 0, 0, '9', '1')",
                     {id, empresa, fornecedor, status, tipo, dia});
    }
    void item(int nota, int linha, int produto, double quantidade, double unitario)
    {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, PRECO_CUSTO, TAXA_DESCONTO, TAXA_ACRESCIMO, CST, NCM) "
                     "values (:pa0, :pa1, :pa2, '1.102', :pa3, :pa4, :pa5, :pa4, 0, 0, '0102', '61091000')",
                     {nota * 100 + linha, nota, produto, quantidade, unitario, quantidade * unitario});
    }

    // A fixed day, since the expected report texts spell its date out.
    static inline const QDate kDia{2025, 3, 3};
    QString m_preview;
    // Counts the previews of one test. It is the way to prove that a click produced a report,
    // because the text of an earlier one stays in m_preview.
    int m_previews = 0;
    int m_codigo = 0;
    int m_consignacao = 0;
};

TEST_F(PurchaseReports, SuggestionOnGeneralAndLocalStock)
{
    // Stock 10 against a minimum of 25. Of the three consignments below, just the open one of
    // company 1, with 4 out, may count.
    const int consignadoA = produto("CONSIGNADO", 10, 25);
    consignado(consignadoA, 1, 4);
    consignado(consignadoA, 1, 50, "F"); // settled: not out any more
    consignado(consignadoA, 2, 7);       // the other company's seller
    // The cost is 0, so the markup has nothing to divide by and is expected to be 0.
    const int semConsignacao = produto("SEM CONSIGNACAO", 10, 25, 0, 12);
    // Stock equal to the minimum, the edge at which the general suggestion drops to zero.
    const int noMinimo = produto("NO MINIMO", 25, 25);
    consignado(noMinimo, 1, 5);
    Q_UNUSED(semConsignacao);

    // The filter and the order are SQL fragments, the filter starting with "and" because it
    // extends a condition; the last argument is the add-on in percent.
    ASSERT_TRUE(purchasingReportsData().SelecionaRelSugestaoCompra(" and PE.ID_EMPRESA = 1 and pe.estoquemin > 0",
                                                       " Order By 2,1", 10));
    ClientDataSet *ds = purchasingReportsData().cdsRelSugestaoCompra;
    EXPECT_EQ(ds->recordCount(), 3);
    const struct
    {
        const char *produto;
        // Worked for CONSIGNADO: local stock 10 - 4 = 6, suggestion 25 - 10 = 15 and with 10 %
        // 16.5, local suggestion 25 - 6 = 19 and with 10 % 20.9. The add-on of 1.5 belongs to the
        // general suggestion, and the markup is (12 - 8) / 8 = 50 %.
        double consignado, local, sugestao, soma, sugestaoLocal, somaLocal, acrescimo, markup;
    } casos[] = {
        {"CONSIGNADO", 4, 6, 15, 16.5, 19, 20.9, 1.5, 50},
        // Nothing on consignment: the whole stock is local.
        {"SEM CONSIGNACAO", 0, 10, 15, 16.5, 15, 16.5, 1.5, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.produto);
        ASSERT_TRUE(localiza(ds, QString::fromLatin1(c.produto)));
        EXPECT_DOUBLE_EQ(num(ds, "ESTCONSIGNADO"), c.consignado);
        EXPECT_DOUBLE_EQ(num(ds, "xEstLocal"), c.local);
        EXPECT_DOUBLE_EQ(num(ds, "xSugestao"), c.sugestao);
        // Values that went through the percentage are compared with a tolerance, because the
        // result need not be exact in binary.
        EXPECT_NEAR(num(ds, "xSomaAcresSugestao"), c.soma, 1e-9);
        EXPECT_DOUBLE_EQ(num(ds, "xSugestaoEstLocal"), c.sugestaoLocal);
        EXPECT_NEAR(num(ds, "xSomaAcresSugestaoEstLocal"), c.somaLocal, 1e-9);
        EXPECT_NEAR(num(ds, "xAcrescimo"), c.acrescimo, 1e-9);
        EXPECT_DOUBLE_EQ(num(ds, "xMarkup"), c.markup);
    }
    // At the minimum nothing is suggested, even with part of the stock out.
    ASSERT_TRUE(localiza(ds, "NO MINIMO"));
    // The local stock is 25 - 5 = 20, below the minimum, yet the local suggestion is expected to
    // be null and not 5: the general stock decides first whether there is anything to suggest.
    EXPECT_DOUBLE_EQ(num(ds, "xSugestao"), 0);
    EXPECT_TRUE(nulo(ds, "xSugestaoEstLocal"));
    EXPECT_TRUE(nulo(ds, "xSomaAcresSugestaoEstLocal"));

    // The add-on reaches the query with a point whatever the locale.
    EXPECT_EQ(PurchasingReportsData::textoAcrescimo(7.5), "7.50");
}

TEST_F(PurchaseReports, SuggestionScreenFiltersPrintsAndRefusesAnEmptyResult)
{
    produto("FALTANDO", 10, 25);
    produto("NO MINIMO", 25, 25);
    produto("SEM MINIMO", 0, 0);
    // Its stock of 0 is below its minimum of 10, so nothing but the inactive flag can keep it out
    // of the report.
    const int inativo = produto("INATIVO", 0, 10);
    db().execute("update PRODUTO set ATIVO = 'N' where ID = :pa0", {inativo});

    TfParamRelSusgestaoCompra tela;
    tela.resize(900, 560);
    tela.show();
    EXPECT_FALSE(tela.dtpInicio->isVisible());
    EXPECT_EQ(tela.edtCodigoProduto->text(), "*");

    // The stock boxes exclude each other.
    EXPECT_TRUE(tela.cboxCalcularSugestaoEstLocal->isChecked());
    // Clicking the ticked box unticks it and ticks the other, so one basis for the calculation
    // remains chosen; the second click goes back to the local stock used below.
    clickOption(tela.cboxCalcularSugestaoEstLocal);
    EXPECT_TRUE(tela.cboxCalcularSugestaoEstGeral->isChecked());
    clickOption(tela.cboxCalcularSugestaoEstGeral);
    EXPECT_TRUE(tela.cboxCalcularSugestaoEstLocal->isChecked());
    EXPECT_FALSE(tela.cboxCalcularSugestaoEstGeral->isChecked());

    // An add-on typed with a comma shows two decimals and reaches the query as a number.
    UserInput::typeAndLeave(tela.editValorAcres, "7,5");
    EXPECT_EQ(tela.editValorAcres->text(), "7,50");
    UserInput::clickOn(tela.bbVisualizar);
    // The same dataset object is filled again by later previews, so this pointer stays good for
    // the rest of the test.
    ClientDataSet *ds = purchasingReportsData().cdsRelSugestaoCompra;
    EXPECT_EQ(ds->recordCount(), 1); // only the product below its minimum
    EXPECT_DOUBLE_EQ(num(ds, "ACRESCENTAR"), 7.5);
    EXPECT_TRUE(tela.CondicaoSQL.contains(" and PE.ID_EMPRESA = 1"));

    ASSERT_FALSE(tela.cboxMostrarAcimaMinimo->isChecked());
    // Ticked, the box also lets in products that are not below their minimum.
    clickOption(tela.cboxMostrarAcimaMinimo);
    UserInput::typeAndLeave(tela.editValorAcres, "10");
    screenshotIfAsked(&tela, QStringLiteral("ParamRelSugestaoCompra"));
    UserInput::clickOn(tela.bbVisualizar);
    // FALTANDO and NO MINIMO. The inactive product and the one with minimum 0 stay out even with
    // the box ticked.
    EXPECT_EQ(ds->recordCount(), 2);
    for (const char *t : {"Relatório de Sugestão de Compra - Detalhado", "Acréscimo por item de (%) : 10,00%",
                          "Atenção... Sugestão calculada pelo Estoque LOCAL", "FALTANDO", "NO MINIMO",
                          "Totais Sugestão:", "Mark-Up"})
        EXPECT_TRUE(m_preview.contains(QString::fromUtf8(t))) << t << "\n" << m_preview.toStdString();
    EXPECT_FALSE(m_preview.contains("INATIVO"));
    EXPECT_FALSE(m_preview.contains("SEM MINIMO"));
    EXPECT_FALSE(m_preview.contains("Filtro por"));

    // No product matches: the message and no report.
    const int previews = m_previews;
    // The box is unticked again, so a product must be below its minimum to appear. The stock of
    // 100 written next exceeds every minimum of company 1.
    clickOption(tela.cboxMostrarAcimaMinimo);
    db().execute("update PRODUTOESTOQUE set ESTOQUE = 100");
    UserInput::clickOn(tela.bbVisualizar);
    EXPECT_EQ(m_previews, previews);
    EXPECT_TRUE(messages->contains("Atenção...\rNenhum registro a ser visualizado para os parâmetros."))
        << messages->texts().join('|').toStdString();
}

// Supplier ALFA sells three products to company 1 (one of them linked to two suppliers, one
// to none), BETA one of them; an exit invoice, company 2's purchase and one of the next
// month stay out.
TEST_F(PurchaseReports, PurchasesPerSupplierAndProduct)
{
    aSupplier(20, "ALFA");
    aSupplier(21, "BETA");
    const int duasLigacoes = aProduct({.descricao = "CAMISA", .codbar = "7891"});
    const int semLigacao = aProduct({.descricao = "MEIA", .codbar = "7892"});
    const int umaLigacao = aProduct({.descricao = "BONE", .codbar = "7893"});
    // The shirt's two links are the trap: a plain join with the supplier links would list its
    // items twice, and would drop the socks, which have none.
    aLink(duasLigacoes, 20);
    aLink(duasLigacoes, 21);
    aLink(umaLigacao, 21);
    nota(1, 1, 20, "E", "V");
    item(1, 1, duasLigacoes, 2, 10);
    item(1, 2, semLigacao, 3, 5);
    // Still open, unlike the other entries; the second half of the test filters on that.
    nota(2, 1, 20, "E", "E");
    item(2, 1, umaLigacao, 1, 100);
    nota(3, 1, 21, "E", "V");
    item(3, 1, duasLigacoes, 4, 10);
    nota(4, 1, 20, "S", "V"); // a sale
    item(4, 1, duasLigacoes, 50, 10);
    nota(5, 2, 20, "E", "V"); // the other company
    item(5, 1, duasLigacoes, 70, 10);
    // Dated one month later, past the end date typed below.
    nota(6, 1, 20, "E", "V", kDia.addMonths(1));
    item(6, 1, duasLigacoes, 90, 10);

    TfParamRelComprasAdm tela;
    tela.resize(900, 520);
    tela.show();
    // The invoices lie exactly on the end date, so the period has to include its last day.
    typeDate(tela.dtpInicio, kDia.addDays(-1));
    typeDate(tela.dtpFim, kDia);
    screenshotIfAsked(&tela, QStringLiteral("ParamRelComprasAdm"));
    UserInput::clickOn(tela.bbVisualizar);
    ClientDataSet *ds = purchasingReportsData().cdsRelItensComprados;
    // Three products from ALFA and the shirt again from BETA: one row per pair of supplier and
    // product.
    ASSERT_EQ(ds->recordCount(), 4) << m_preview.toStdString();
    for (const char *t : {"Listegem de Produtos Comprados Por Fornecedor - Resumido",
                          "Período de : 02/03/2025 à 03/03/2025",
                          "- Status Nota Fiscal de Entrada = Aberto e Fechado", "Fornecedor:", "ALFA", "BETA",
                          "CAMISA", "MEIA", "BONE"})
        EXPECT_TRUE(m_preview.contains(QString::fromUtf8(t))) << t << "\n" << m_preview.toStdString();
    // ALFA's footer sums its three products; the summary everything.
    const QStringList linhas = m_preview.split('\n');
    // The footers are collected in printing order: ALFA, BETA, then the summary.
    QStringList rodapes;
    for (const QString &l : linhas)
        if (l.contains("Total Geral"))
            rodapes << l.simplified();
    // The three lines are indexed just below, so a different number must stop the test here.
    ASSERT_EQ(rodapes.size(), 3) << m_preview.toStdString();
    // Quantities 2 + 3 + 1 and values 20 + 15 + 100, the open invoice included.
    EXPECT_TRUE(rodapes[0].endsWith("6,00 135,00")) << rodapes[0].toStdString();
    EXPECT_TRUE(rodapes[1].endsWith("4,00 40,00")) << rodapes[1].toStdString();
    EXPECT_TRUE(rodapes[2].endsWith("10,00 175,00")) << rodapes[2].toStdString();

    // By product, only what is in edition.
    clickOption(tela.rgModeloRelatorio->button(1));
    // Row 1 keeps the open invoices, which leaves invoice 2 and its single item of 100,00.
    chooseRow(tela.cboxFiltro, 1);
    UserInput::clickOn(tela.bbVisualizar);
    ASSERT_EQ(ds->recordCount(), 1);
    for (const char *t : {"Listegem de Produtos Comprados Por Produto - Resumido",
                          "- Status Nota Fiscal de Entrada = Aberto\n", "BONE", "ALFA", "GERAL", "100,00"})
        EXPECT_TRUE(m_preview.contains(QString::fromUtf8(t))) << t << "\n" << m_preview.toStdString();
    EXPECT_FALSE(m_preview.contains("CAMISA"));

    // A period without purchases: an empty report, no message.
    const int previews = m_previews;
    // This report behaves differently from the suggestion: without rows it still previews, and it
    // shows no message.
    typeDate(tela.dtpInicio, kDia.addYears(-1));
    typeDate(tela.dtpFim, kDia.addYears(-1));
    UserInput::clickOn(tela.bbVisualizar);
    EXPECT_EQ(m_previews, previews + 1);
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

// Three products bought by company 1 (with two, one and no supplier links, one of them in
// sub-sector 1 of another sector), one sold, and company 2's purchase.
TEST_F(PurchaseReports, InvoiceSectorQueriesCountEachItemOnce)
{
    aSupplier(20, "ALFA");
    aSupplier(21, "BETA");
    aSector(2, "BEBIDAS", {"REFRIGERANTE"});
    const int duas = aProduct({.descricao = "CAMISA", .codbar = "7891"});
    const int nenhuma = aProduct({.descricao = "MEIA", .codbar = "7892"});
    const int suco = aProduct({.descricao = "SUCO", .codbar = "7893"});
    // Without a company in the condition, the juice changes sector in the stock rows of all
    // companies.
    db().execute("update PRODUTOESTOQUE set ID_PRODUTOSETOR = 2, ID_PRODUTOSUBSETOR = 1 where ID_PRODUTO = :pa0",
                 {suco});
    aLink(duas, 20);
    aLink(duas, 21);
    aLink(suco, 21);
    nota(1, 1, 20, "E", "V");
    item(1, 1, duas, 2, 10);   // 20,00, cost 2 x 10
    item(1, 2, nenhuma, 3, 5); // 15,00, cost 3 x 5
    item(1, 3, suco, 4, 2.5);  // 10,00, cost 4 x 2,5
    nota(2, 1, 20, "S", "V");
    item(2, 1, duas, 1, 30);
    nota(3, 2, 20, "E", "V");
    item(3, 1, duas, 9, 10);

    // Starts with "and" because the queries append it to their own conditions; NF is the alias
    // they give the invoice. It leaves out the sale and company 2's purchase.
    const QString entradas = QStringLiteral(" and NF.ID_EMPRESA = 1 and NF.TIPO_OPERACAO = 'E' ");
    ASSERT_TRUE(purchasingReportsData().SelecionaRelNotaResumoSetorProduto(kDia, kDia, entradas));
    ClientDataSet *ds = purchasingReportsData().cdsNotaEntradaSetorResumo;
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first(); // BEBIDAS
    EXPECT_DOUBLE_EQ(num(ds, "xSomaPrVendido"), 10);
    ds->next(); // GERAL
    // Shirt 20 plus socks 15. Counting the shirt once per supplier link would give 55, and a
    // quantity of 7 in place of 5.
    EXPECT_DOUBLE_EQ(num(ds, "xSomaPrVendido"), 35);
    // Equals the value above because the item helper writes the cost as the unit price.
    EXPECT_DOUBLE_EQ(num(ds, "xSomaPrCustoVendido"), 35);
    EXPECT_DOUBLE_EQ(num(ds, "xSomaQuantidade"), 5);

    ASSERT_TRUE(purchasingReportsData().SelecionaRelNotaResumoSubSetorProduto(kDia, kDia, entradas));
    ds = purchasingReportsData().cdsNotaEntradaSubSetorResumo;
    ASSERT_EQ(ds->recordCount(), 2); // the juice only under its own sector's sub-sector
    ds->first();
    EXPECT_EQ(ds->fieldByName("DESCR_SUBSETOR")->asString(), "REFRIGERANTE");
    EXPECT_DOUBLE_EQ(num(ds, "xSomaPrCusto"), 10);

    ASSERT_TRUE(purchasingReportsData().SelecionaRelNotaDetalheSetorProduto(kDia, kDia, entradas));
    // One row for each item of invoice 1.
    EXPECT_EQ(purchasingReportsData().cdsNotaEntradaSetorDetalhe->recordCount(), 3);
    // A supplier filter keeps the products linked to it, each once.
    ASSERT_TRUE(purchasingReportsData().SelecionaRelNotaDetalheSubSetorProduto(
        kDia, kDia,
        entradas + " and exists (select 1 from PRODUTO_FORNECEDOR pf where pf.ID_PRODUTO = P.ID "
                   "and pf.ID_FORNECEDOR = 21)"));
    ds = purchasingReportsData().cdsNotaEntradaSubSetorDetalhe;
    // The shirt and the juice are linked to supplier 21; the socks have no link and drop out. The
    // filter uses "exists", so the shirt's second link does not repeat it.
    ASSERT_EQ(ds->recordCount(), 2);
    ds->last();
    EXPECT_EQ(ds->fieldByName("DESCRICAOECF")->asString(), "CAMISA");
    EXPECT_DOUBLE_EQ(num(ds, "xSomaPr"), 20);
    EXPECT_DOUBLE_EQ(num(ds, "xSomaQuantidade"), 2);

    // Per CFOP, every date when asked.
    ASSERT_TRUE(purchasingReportsData().SelecionaResumoCFOPPeriodo(kDia.addYears(-5), kDia.addYears(-5),
                                                        " and NF.ID_EMPRESA = 1", false));
    // The last argument was false, so the period of five years earlier is ignored and the rows are
    // found all the same.
    ds = purchasingReportsData().cdsRelResumoCFOP;
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldByName("ID")->asString(), "1.102");
    // Entries and exits together: 20 + 15 + 10 + 30. Company 2's 90 stays out.
    EXPECT_DOUBLE_EQ(num(ds, "VALOR_TOTAL"), 75);
    // With the period applied nothing matches, and the selection says so by returning false.
    EXPECT_FALSE(purchasingReportsData().SelecionaResumoCFOPPeriodo(kDia.addYears(-5), kDia.addYears(-5),
                                                         " and NF.ID_EMPRESA = 1", true));
}

TEST_F(PurchaseReports, DetailedInvoiceLinesNameTheOperationAndApplyOneRate)
{
    aSupplier(20, "ALFA");
    const int produtoNota = aProduct({.descricao = "CAMISA", .codbar = "7891"});
    const struct
    {
        const char *tipo, *cfop;
        double desconto, acrescimo;
        const char *operacao;
        // Each line is 2 x 10 = 20 before the rates: less 10 % gives 18, plus 5 % gives 21. If
        // both rates were applied in the first case the result would not be 18.
        double subTotal;
    } casos[] = {
        {"E", "1.102", 10, 5, "Entrada", 18},  // the discount beats the surcharge
        {"E", "5.202", 0, 5, "Troca", 21},     // an exchange coming back
        {"S", "5.202", 0, 0, "Saida", 20},
    };
    int id = 0;
    for (const auto &c : casos) {
        // The keys grow in the order of the cases, which the second loop depends on.
        nota(++id, 1, 20, c.tipo, "V");
        // The helper writes CFOP 1.102 on each invoice. The same 5.202 must read "Troca" on an
        // entry and "Saida" on an exit, so the name depends on the type and the CFOP together.
        db().execute("update NOTAFISCAL set ID_CFOP = :pa1 where ID = :pa0", {id, c.cfop});
        item(id, 1, produtoNota, 2, 10);
        // Comes after the item is inserted, since the helper stores both rates as 0.
        db().execute("update NOTAFISCAL_ITEM set TAXA_DESCONTO = :pa1, TAXA_ACRESCIMO = :pa2 "
                     "where ID_NOTAFISCAL = :pa0",
                     {id, c.desconto, c.acrescimo});
    }
    ASSERT_TRUE(salesReportsData().SelecionaRelNotaItemDetalhado(kDia, kDia, " and NF.ID_EMPRESA = 1"));
    ClientDataSet *ds = salesReportsData().cdsNotaEntradaDetalhado;
    ds->first();
    // Walks the cases and the dataset in step, so the rows must come back in the order the
    // invoices were written.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.operacao);
        EXPECT_EQ(ds->fieldByName("xTipo_Operacao")->asString(), c.operacao);
        EXPECT_DOUBLE_EQ(num(ds, "xSubTotal"), c.subTotal);
        ds->next();
    }
}

// An order of two lines of a kit whose components are a product stocked in company 1 and one
// stocked only in company 2.
TEST_F(PurchaseReports, RelatedProductsOfAnOrderWithTheStockLeft)
{
    aSupplier(3, "ALFA");
    const int kit = aProduct({.descricao = "KIT", .codbar = "7891"});
    const int parafuso = aProduct({.descricao = "PARAFUSO", .codbar = "7892"});
    // Has a stock row in company 2 alone, so the order of company 1 must not show it.
    const int outraEmpresa = aProduct({.descricao = "PORCA", .codbar = "7893", .empresas = {2}});
    // Each kit takes 3 of either component.
    for (int relacionado : {parafuso, outraEmpresa})
        db().execute("insert into PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO, QUANTIDADE) "
                     "values (:pa0, :pa1, 3)",
                     {kit, relacionado});
    // The payment form is a code the report has no text for, which is what the description checked
    // below shows.
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                 "ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO) "
                 "values (1, 1, 3, '1.102', 0, 7, 0, '2025-03-03', 'N', 'N', '7')");
    // Two lines of the same kit, for 2 and 1 units, so that the listing per line and the grouped
    // one give different results.
    for (auto [linha, quantidade] : {std::pair{1, 2.0}, std::pair{2, 1.0}})
        db().execute("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL) values (:pa0, 1, :pa1, :pa2, 10, :pa3)",
                     {linha, kit, quantidade, quantidade * 10});

    ASSERT_TRUE(purchasingReportsData().SelecionarRelPedidoRelacionado(1, 1, {}));
    ClientDataSet *ds = purchasingReportsData().cdsRelPedidoRelacionado;
    ASSERT_EQ(ds->recordCount(), 2); // the component without stock here is left out
    // The first line: 2 kits with 3 screws each.
    EXPECT_DOUBLE_EQ(num(ds, "QTDE_ITEM_RELACIONDO"), 6);
    EXPECT_EQ(ds->fieldByName("DESCR_FORMA_PAGTO_1")->asString(), "Campo em branco ou valor incorreto");

    ASSERT_TRUE(purchasingReportsData().SelecionarRelPedidoRelacionadoAgrupado(1, 1, {}));
    ds = purchasingReportsData().cdsRelPedidoRelacionadoAgrupado;
    // Grouped, the component appears once for the whole order.
    ASSERT_EQ(ds->recordCount(), 1);
    // Both lines together: (2 + 1) x 3.
    EXPECT_DOUBLE_EQ(num(ds, "QTDE_ITEM_RELACIONDO"), 9);
    // The screw's stock of 10 less the 9 required.
    EXPECT_DOUBLE_EQ(num(ds, "xDispRequi"), 10 - 9);

    // The end is the last second of the day, so the whole of the order's date is inside the
    // period.
    EXPECT_TRUE(purchasingReportsData().SelecionaRelResmoPedidoItemPeriodo(QDateTime(kDia, QTime(0, 0)),
                                                                QDateTime(kDia, QTime(23, 59, 59))));
    EXPECT_EQ(purchasingReportsData().cdsRelResumoPedidoItem->recordCount(), 2);
}

// An order line of a box of 12 at 10,00 less 5 %, an unknown payment form, and the payables
// forecast of this order and of one already turned into an invoice.
TEST_F(PurchaseReports, OrderPrintLineValuesAndTheForecast)
{
    aSupplier(3, "ALFA");
    const int caixa = aProduct({.descricao = "CAIXA", .codbar = "7891"});
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) values (90, 'CX12', 12)");
    // Order 1 carries a null invoice key and order 2 the key 55, which marks it as already turned
    // into an invoice. That difference alone decides which forecast survives.
    for (auto [pedido, forma, nota] : {std::tuple{1, "7", QVariant()}, std::tuple{2, "1", QVariant(55)}})
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO, "
                     "STATUS_AUTORIZACAO, ID_NOTAFISCAL_EXPORTADO) "
                     "values (:pa0, 1, 3, '1.102', 0, 7, 0, '2025-03-03', 'S', 'N', :pa1, 'P', :pa2)",
                     {pedido, QString::fromLatin1(forma), nota});
    // Of the 2 boxes ordered 1 is still to come, which separates the line's subtotal from its open
    // one. Both rates are filled, to show that the discount wins.
    db().execute("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_UNIDADE_MEDIDA, QUANTIDADE, "
                 "SALDO_RECEBER, VALOR_UNITARIO, VALOR_TOTAL, TAXA_DESCONTO, TAXA_ACRESCIMO, IND_AUTORIZACAO) "
                 "values (1, 1, :pa0, 90, 2, 1, 10, 20, 5, 3, 'N')",
                 {caixa});

    ASSERT_TRUE(purchasingReportsData().SelecionaRelResmoPedidoItemID(1));
    ClientDataSet *ds = purchasingReportsData().cdsRelResumoPedidoItem;
    EXPECT_DOUBLE_EQ(num(ds, "xSubTotal"), 228.0); // 12 x 2 x 9,50: the discount, not the surcharge
    // The same price on the open balance: 12 x 1 x 9,50.
    EXPECT_DOUBLE_EQ(num(ds, "xSubTotalARececer"), 114.0);
    EXPECT_EQ(ds->fieldByName("DESCR_FORMA_PAGTO_1")->asString(), "Campo em branco ou valor incorreto");
    // Codes turned into texts: payment "7", order status "S", settled "N", order authorisation "P"
    // and line authorisation "N". The unknown payment form reads "Outros" here but has a different
    // text in the field checked above.
    for (auto [campo, texto] : {std::pair{"xFormaPagto", "Outros"}, std::pair{"xStatus", "Fechado"},
                                std::pair{"xSaldado", "Não Saldado"},
                                std::pair{"xStatus_Autorizacao", "Parcialmente Autorizado"},
                                std::pair{"xAutoriacao", "Não Autorizado"}})
        EXPECT_EQ(ds->fieldByName(QString::fromLatin1(campo))->asString(), QString::fromUtf8(texto)) << campo;

    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')");
    // The forecast takes its order's key as its own, so the list of keys at the end also tells
    // which order each row belongs to.
    for (int pedido : {1, 2})
        db().execute("insert into PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, ID_FORNECEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                     "DT_VENCIMENTO, VALOR, VALOR_FATURADO) values (:pa0, :pa0, 1, 3, 1, 7, 'P', 1, 1, "
                     "'2025-03-03', '2025-04-02', 100, 0)",
                     {pedido});
    // Both the issue date, 3 March, and the due date, 2 April, fall inside the range given, so the
    // dates cannot be what removes order 2.
    ASSERT_TRUE(financeReportsData().SelecionarPrev_Fat_PedidoPeriodo({}, {}, kDia, kDia.addMonths(2)));
    EXPECT_EQ(column(financeReportsData().cdsRelPrevFatPedidos, "ID"), QStringList({"1"})); // the invoiced one is gone
}

// Company 1's closed purchases: invoice 1 from ALFA (a shirt linked to two suppliers, socks to
// none, a cap of another sector), invoice 2 from BETA (its XML generated), invoice 3 from ALFA
// (XML generated and sent, its triangular operation pending). A sale, an open purchase and
// company 2's purchase stay out of the entries.
class InvoiceReports : public PurchaseReports
{
protected:
    void SetUp() override
    {
        // Installs the preview runner as well, so the models below can be read as text.
        PurchaseReports::SetUp();
        aSupplier(20, "ALFA");
        aSupplier(21, "BETA");
        aSector(2, "BEBIDAS", {"REFRIGERANTE"});
        const int camisa = aProduct({.descricao = "CAMISA", .codbar = "7891"});
        const int meia = aProduct({.descricao = "MEIA", .codbar = "7892"});
        const int bone = aProduct({.descricao = "BONE", .codbar = "7893"});
        db().execute("update PRODUTOESTOQUE set ID_PRODUTOSETOR = 2, ID_PRODUTOSUBSETOR = 1 where ID_PRODUTO = :pa0",
                     {bone});
        // Puts the same name in both description columns, so a report can be searched by it
        // whichever column it prints.
        db().execute("update PRODUTO set DESCRICAOECF = DESCRICAOLONGA");
        aLink(camisa, 20);
        aLink(camisa, 21);
        aLink(bone, 21);
        // The closed entries of company 1 are invoices 1 to 3, with 6, 4 and 1 pieces and products
        // of 135, 40 and 50. Together they give the 11 pieces and 225,00 that the tests expect.
        nota(1, 1, 20, "E", "V");
        item(1, 1, camisa, 2, 10);
        item(1, 2, meia, 3, 5);
        item(1, 3, bone, 1, 100);
        nota(2, 1, 21, "E", "V");
        item(2, 1, camisa, 4, 10);
        nota(3, 1, 20, "E", "V");
        item(3, 1, bone, 1, 50);
        nota(4, 1, 20, "S", "V");
        item(4, 1, camisa, 50, 10);
        nota(5, 2, 20, "E", "V");
        item(5, 1, camisa, 70, 10);
        nota(6, 1, 20, "E", "E");
        item(6, 1, meia, 1, 5);
        // Leaves one entry in each XML state: invoice 1 not generated, 2 generated but not sent, 3
        // generated and, with the next statement, sent. Models 6, 7 and 8 therefore have one
        // invoice each to find.
        db().execute("update NOTAFISCAL set XMLNFEGERADO = 'S' where ID in (2, 3)");
        db().execute("update NOTAFISCAL set XMLNFEENVIADO = 'S' where ID = 3");
        // The helper stored the totals as 0; they are now summed from the items, which is why this
        // follows the last insert.
        db().execute("update NOTAFISCAL set VALOR_TOTAL_PRODUTOS = (select sum(I.VALOR_TOTAL) from "
                     "NOTAFISCAL_ITEM I where I.ID_NOTAFISCAL = NOTAFISCAL.ID), DESCONTO_ITENS = 0");
        // Builds on the product totals just stored. Invoice 1 becomes 135 + 10 freight = 145, and
        // the three closed entries together 255.
        db().execute("update NOTAFISCAL set VALOR_TOTAL_NOTA = VALOR_TOTAL_PRODUTOS + 10, VALOR_FRETE = 10");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, COMISSAO) values (1, 'DINHEIRO', 'S', 1, 0, 0)");
        // Each payment equals its invoice's total, so the payment summary and the invoice totals
        // agree. The open invoice 6 has none.
        for (auto [id, valor] : {std::pair{1, 145}, std::pair{2, 50}, std::pair{3, 60}, std::pair{4, 510},
                                 std::pair{5, 710}})
            db().execute("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) "
                         "values (:pa0, :pa0, 1, :pa1)",
                         {id, valor});
        // The sale a triangular operation came from plays no part in these reports.
        db().execute("alter table NOTAFISCAL_TRIANGULO drop constraint FK_NF_TRI_CF");
        // With both flags at "N", invoice 3 qualifies for model 9 and for model 10.
        db().execute("insert into NOTAFISCAL_TRIANGULO (ID_NOTAFISCAL, ID_EMPRESA, ID_CUPOMFISCAL, "
                     "RECEBEU_NF_CLIENTE, CONSUMIU_ESTOQUE) values (3, 1, 0, 'N', 'N')");
    }

    // Previews the model and answers the report's text (nothing when it did not preview).
    QString visualizar(TfParamRelNotasEntrada &tela, int modelo)
    {
        // The earlier count is what tells a fresh report from a leftover: when the click gives a
        // message and no preview, the old text must not be returned as the answer.
        const int antes = m_previews;
        clickOption(tela.rgModeloRelatorio->button(modelo));
        UserInput::clickOn(tela.bbVisualizar);
        return m_previews > antes ? m_preview : QString();
    }
    // The lines of the report that hold the text, without repeated blanks.
    static QStringList linhas(const QString &relatorio, const QString &texto)
    {
        // The spacing in a PDF's text follows the layout, so runs of blanks are reduced to one;
        // expected lines have to be written the same way.
        QStringList achadas;
        for (const QString &l : relatorio.split('\n'))
            if (l.contains(texto))
                achadas << l.simplified();
        return achadas;
    }
};

TEST_F(InvoiceReports, EveryModelOfTheEntriesPreviews)
{
    TfParamRelNotasEntrada tela(nullptr, QStringLiteral("Entrada"));
    tela.resize(kPageArea);
    tela.show();
    EXPECT_EQ(tela.windowTitle(), "Parâmetros Relatório - Notas Fiscais de \"Entrada\"");
    // No status is chosen at first, so the test picks one itself before it previews.
    EXPECT_EQ(tela.cboxFiltro->currentIndex(), -1);
    EXPECT_TRUE(tela.rgModeloRelatorio->button(10)->isVisible());
    typeDate(tela.dtpInicio, kDia);
    typeDate(tela.dtpFim, kDia);
    // Row 2 keeps the closed invoices, as the subtitle checked for each model says; the open
    // invoice 6 drops out.
    chooseRow(tela.cboxFiltro, 2);
    screenshotIfAsked(&tela, QStringLiteral("ParamRelNotasEntrada"));

    const struct
    {
        // The index of the option button, passed on to visualizar.
        int modelo;
        const char *titulo;
        QStringList linhas; // texts the report holds
    } casos[] = {
        {0, "Relatório de Notas de Entrada Resumido", {"ALFA", "BETA", "DINHEIRO.....", "R$ 255,00", "1.102-"}},
        {1, "Relatório de Notas de Entrada Detalhado", {"CAMISA", "MEIA", "BONE", "Total Peças", "R$ 255,00"}},
        {2, "Relatório de Notas de Entrada agrupado por Setor dos Produtos", {"GERAL", "BEBIDAS"}},
        {3, "Relatório de Nota de Entrada agrupado por Setor dos Produtos - Detalhe", {"CAMISA", "MEIA"}},
        {4, "Relatório de Notas de Entrada agrupado por Sub-Setor dos Produtos", {"REFRIGERANTE"}},
        {5, "Relatório de Nota de Entrada agrupado por Sub-Setor dos Produtos - Detalhe", {"Total Geral Sub-Setor"}},
        {6, "Relatório de Nota Fiscal Resumido", {" - XML da NF-e Não Gerado"}},
        {7, "Relatório de Nota Fiscal Resumido", {" - XML da NF-e Apenas Gerado e não Transmitido", "BETA"}},
        {8, "Relatório de Nota Fiscal Resumido", {" - XML da NF-e Gerado e Transmitido"}},
        {9, "Notas que não receberam a nota do cliente", {"Total Bruto"}},
        {10, "Notas não consumiu o estoque", {"Total Líquido"}},
    };
    // One screen serves all the models, so the period and the status must survive each change of
    // model.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        const QString texto = visualizar(tela, c.modelo);
        // An empty text means that no preview came; the messages then show what the screen said.
        ASSERT_FALSE(texto.isEmpty()) << messages->texts().join('|').toStdString();
        QStringList esperados = c.linhas;
        esperados << QString::fromUtf8(c.titulo) << QStringLiteral("Período de : 03/03/2025 à 03/03/2025 - Status Cupom = Fechado");
        for (const QString &t : esperados)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }

    // The sector totals count each item once, whatever the product's supplier links.
    QString texto = visualizar(tela, 2);
    // Shirts 2 + 4 and socks 3 for the quantity, 20 + 40 + 15 for the value. The shirt's two
    // supplier links must not double it.
    EXPECT_EQ(linhas(texto, "GERAL"), QStringList({"GERAL 9,00 75,00"})) << texto.toStdString();
    // Adds the two caps, worth 100 and 50.
    EXPECT_EQ(linhas(texto, "Total Geral"), QStringList({"Total Geral : 11,00 225,00"})) << texto.toStdString();
    // Each sector's footer sums its own sub-sectors.
    texto = visualizar(tela, 4);
    // The caps' sector comes first with 2 pieces and 150,00. A sum not reset between the sectors
    // would show 11,00 and 225,00 in the second footer.
    EXPECT_EQ(linhas(texto, "Total Geral Setores"),
              QStringList({"Total Geral Setores: 2,00 150,00", "Total Geral Setores: 9,00 75,00"}))
        << texto.toStdString();
    // One group per invoice, its sums starting again with the next.
    texto = visualizar(tela, 1);
    EXPECT_EQ(linhas(texto, "Totais :"),
              QStringList({"Totais de acordo com o \"Filtro\" utilizado -> Totais : 6,00 Total Produtos : 135,00",
                           "Totais de acordo com o \"Filtro\" utilizado -> Totais : 4,00 Total Produtos : 40,00",
                           "Totais de acordo com o \"Filtro\" utilizado -> Totais : 1,00 Total Produtos : 50,00"}))
        << texto.toStdString();
    // The period's totals of the company's closed entries: products, surcharges with freight,
    // item discounts and invoices.
    for (const char *total : {"Total Bruto R$ 225,00", "Taxa Acréscimo R$ 30,00", "Taxa Desconto R$ 0,00",
                              "Total Líquido R$ 255,00", "Total Peças 11,00"})
        EXPECT_EQ(linhas(texto, QString::fromUtf8(total).section(' ', 0, 1)).join('|').count(QString::fromUtf8(total)), 1)
            << total;

    // A supplier restricts the listing (its alias Forn) and the sector totals (its product links).
    // The supplier's code is read-only: it comes from the supplier search.
    const auto relatorios =
        ModalRunner::setRunner([](QDialog *d) { return answerLookup(d, "Código", "21"); });
    // The search dialog needs its own answer, so the runner was exchanged just before; setRunner
    // hands back the one it replaces.
    UserInput::clickOn(tela.edtConsFornec);
    // Puts the capturing runner back; without it the next previews would not be recorded and
    // visualizar would return an empty text.
    ModalRunner::setRunner(relatorios);
    texto = visualizar(tela, 0);
    EXPECT_TRUE(texto.contains("BETA"));
    EXPECT_FALSE(texto.contains("ALFA"));
    texto = visualizar(tela, 2);
    // Here the supplier selects through the product links and not through the invoice, so
    // purchases from ALFA count too: shirts 2 + 4 and caps 1 + 1 make 8, worth 20 + 40 + 100 + 50
    // = 210. The unlinked socks are out.
    EXPECT_EQ(linhas(texto, "Total Geral"), QStringList({"Total Geral : 8,00 210,00"})) << texto.toStdString();
}

TEST_F(InvoiceReports, ExitsAndFiltersOfTheModels)
{
    // The text passed to the constructor turns the same screen into the one for exits.
    TfParamRelNotasEntrada tela(nullptr, QStringLiteral("Saida"));
    tela.show();
    EXPECT_TRUE(tela.windowTitle().endsWith("\"Saida\""));
    // The two triangular-operation models are offered for entries but not for exits.
    EXPECT_FALSE(tela.rgModeloRelatorio->button(9)->isVisible());
    EXPECT_FALSE(tela.rgModeloRelatorio->button(10)->isVisible());
    typeDate(tela.dtpInicio, kDia);
    typeDate(tela.dtpFim, kDia);
    const QString texto = visualizar(tela, 0);
    EXPECT_TRUE(texto.contains("Relatório de Notas de Saída Resumido")) << texto.toStdString();
    // Invoice 4 is the one exit of company 1.
    EXPECT_EQ(invoicingData().cdsNotaFiscalRel->recordCount(), 1);

    // The product searches serve the models that read items; another model blanks their names
    // and ignores the codes.
    clickOption(tela.rgModeloRelatorio->button(2));
    EXPECT_TRUE(tela.bbLocalizaProduto->isEnabled());
    // The product's code is read-only: it comes from the product search.
    const auto relatorios = ModalRunner::setRunner(
        [](QDialog *d) { return answerLookup(d, "Código de Barra", "7891"); });
    UserInput::clickOn(tela.bbLocalizaProduto);
    ModalRunner::setRunner(relatorios);
    // The checks that follow show this name being blanked, so they mean nothing unless the search
    // filled it first.
    ASSERT_EQ(tela.LProdutoDescricao->text(), "CAMISA");
    clickOption(tela.rgModeloRelatorio->button(0));
    EXPECT_FALSE(tela.bbLocalizaProduto->isEnabled());
    EXPECT_EQ(tela.LProdutoDescricao->text(), "____________________________");
    // The code survives the change of model although the name is blanked. The condition therefore
    // has to look at the model, since the field still holds a product.
    EXPECT_EQ(tela.edtCodigoProduto->text(), "1");
    // Has the screen build its condition again for the current model; the stale code must not
    // bring a product test into it.
    UserInput::clickOn(tela.bbGradeExportacao);
    EXPECT_FALSE(tela.CondicaoSQL.contains("P.ID"));

    // Nothing in the period: the message, no report.
    typeDate(tela.dtpInicio, kDia.addYears(-1));
    typeDate(tela.dtpFim, kDia.addYears(-1));
    // The empty text comes from the preview count not moving, since an earlier report is still
    // held in m_preview.
    EXPECT_TRUE(visualizar(tela, 1).isEmpty());
    EXPECT_TRUE(messages->contains("Atenção...\rNenhum registro a ser visualizado."))
        << messages->texts().join('|').toStdString();
}

} // namespace
