/*
 * Drives the stock and product report parameter forms and the form for daily count entry kinds as
 * a user would, with clicks, typed text and key presses, and checks the results against rows the
 * tests insert. Modal dialogs do not wait for a person: a replaceable runner answers them, and the
 * fixture's own runner turns a report preview into plain text the tests can search. A test
 * therefore inserts its rows, sets the filters, then either previews and reads the text or calls
 * the form's query builder and reads the shared report dataset. Tests that need another answer
 * from a dialog swap the runner, and those that go on to query the report form put the previous
 * one back first.
 */
#include "ProductsFixture.h"

#include "shell/Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/report/GridExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ConsSetorSubSetor.h"
#include "products/stock/CadTipoEstoqueDia.h"
#include "products/stock/ParamRelEstoque.h"
#include "products/stock/ParamRelProdutos.h"
#include "products/stock/StockData.h"
#include "customers/reports/DMRelClient.h"
#include "products/registry/ProductsReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeEdit>

namespace {

// Compared both as one message among others and, for an inverted period, as the complete list of
// messages shown, so it has to match the forms' text character for character.
const QString kSemRegistros =
    QStringLiteral("Atenção.. nenhum registro a ser visualizado para os parâmetros.");

// Fixture for the tests below. It owns the two report modules and the modal runner, and it records
// what the previews print.
class StockReports : public ProductsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the report modules are created
        // and deleted while it is in place.
        ProductsTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        // Takes the place of running a dialog. A preview is saved as PDF, converted to text and
        // counted; any other dialog is simply accepted, so a test that needs something done inside
        // a dialog must install its own runner.
        ModalRunner::setRunner([this](QDialog *d) {
            if (auto *preview = qobject_cast<ReportPreview *>(d)) {
                const QString file = m_dir.filePath(QStringLiteral("preview.pdf"));
                preview->saveAsPdf(file);
                QProcess p;
                // The -layout option keeps the printed columns side by side on one line, which the
                // regular expressions for totals and prices depend on; the final dash sends the
                // text to standard output.
                p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
                // Waits up to 30 seconds. If the tool cannot start or prints nothing, preview_
                // ends up empty while the counter still rises, so an empty text in a failure
                // message points at the conversion as well as at the report.
                p.waitForFinished(30000);
                preview_ = QString::fromUtf8(p.readAllStandardOutput());
                ++previews;
                // Kept beside the screenshots when they are asked for, for a person to look at.
                const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
                // The copy is named after the running test, which keeps the PDFs of different
                // tests apart in the one folder.
                if (!folder.isEmpty())
                    QFile::copy(file, QDir(folder).filePath(
                                          QString::fromUtf8(::testing::UnitTest::GetInstance()
                                                                ->current_test_info()
                                                                ->name())
                                          + QStringLiteral(".pdf")));
            }
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture, so it is removed before anything it could
        // touch goes away.
        ModalRunner::setRunner(nullptr);
        delete DMRelClient;
        delete DMRelServer;
        ProductsTest::TearDown();
    }
    // A row of the daily stock history of company 1.
    void aDay(int produto, const QString &dia, double estoque)
    {
        // Every row gets an average cost of 2, so a report that prices from the history can be
        // told from one that prices from the product. The day must follow the pattern "yyyy-MM-dd
        // HH:mm" exactly, or the parsed date is invalid. No ID is given, so the order of calls
        // matters to tests that look for the latest row.
        db().execute("insert into PRODUTOESTOQUEDIARIO (ID_EMPRESA, ID_PRODUTO, DIA, ESTOQUEDIA, "
                     "PR_CUSTO_MEDIO) values (1, :pa0, :pa1, :pa2, 2)",
                     {produto, QDateTime::fromString(dia, "yyyy-MM-dd HH:mm"), estoque});
    }
    // Text of the latest preview only; each new preview replaces it.
    QString preview_;
    // Starts at zero in every test, because GoogleTest builds a new fixture object for each one.
    int previews = 0;
};

} // namespace

// --- stock report -----------------------------------------------------------------------------

TEST_F(StockReports, TheCountListingHidesTheOtherFiltersAndSaysWhenAPeriodHasNoCounts)
{
    TfParamRelEstoque form;
    form.show();
    // The default times span the whole day, so choosing only dates includes the movements of the
    // last day.
    EXPECT_EQ(form.hrIni->time(), QTime(0, 0, 0));
    EXPECT_EQ(form.rFim->time(), QTime(23, 59, 59));
    EXPECT_FALSE(form.edtCodigoFornecedor->isVisible());
    clickOption(form.rgTipoRelatorio->button(9));
    for (QWidget *w : std::initializer_list<QWidget *>{form.edtCodigoSetor, form.edtCodigoSubSetor,
                                                       form.edtCodigoMarca, form.edtCodigoFornecedor,
                                                       form.rgOrdem, form.CboxFiltroTipo,
                                                       form.comboSituacao, form.cboxFiltroEstoque,
                                                       form.hrIni, form.rFim})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(form.edtCodigoProduto->isVisible());

    // Nothing has been counted yet, so the form must give the message and open no preview.
    UserInput::clickOn(form.bbVisualizar);
    EXPECT_TRUE(messages->contains(kSemRegistros));
    EXPECT_EQ(previews, 0);

    // A count in the period prints with its entries.
    const int id = aProduct({.descricao = "ARROZ", .codbar = "7001"});
    db().execute("insert into TIPOESTOQUEDIA (ID, DESCRICAO, ATIVO, CREDITO_DEBITO) "
                 "values (50, 'PERDA POR AVARIA', 'S', 'D')");
    // The figures agree with the entry added next: an opening balance of 10 less a debit of 2
    // leaves 8. The count is dated today because the test leaves the form's period at its default,
    // which the printed period confirms below.
    db().execute("insert into CONTAESTOQUEDIA (ID, ID_EMPRESA, ID_PRODUTO, DATA, SALDO_INICIAL, "
                 "SALDO_FINAL, FECHADO) values (1, 1, :pa0, current_date, 10, 8, 'S')",
                 {id});
    db().execute("insert into CONTAESTOQUEDIAITEM (ID, ID_CONTAGEM, ID_EMPRESA, ID_TIPOLANCTO, QTDE, "
                 "DATA_HORA) values (1, 1, 1, 50, 2, current_timestamp)");
    UserInput::clickOn(form.bbVisualizar);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(preview_.contains("Contagem de Estoque Diário")) << preview_.toStdString();
    EXPECT_TRUE(preview_.contains("PERDA POR AVARIA"));
    EXPECT_TRUE(preview_.contains("FECHADO"));
    EXPECT_TRUE(preview_.contains("Período: " + QDate::currentDate().toString("dd/MM/yyyy")));

    // Any other type brings every filter back, the supplier's included.
    clickOption(form.rgTipoRelatorio->button(0));
    // Checks a sample of the hidden widgets, plus the supplier filter, which was not visible when
    // the form first opened.
    for (QWidget *w : std::initializer_list<QWidget *>{form.edtCodigoSetor, form.edtCodigoFornecedor,
                                                       form.rgOrdem, form.cboxFiltroEstoque, form.hrIni})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(StockReports, OrderByDateSortsTheLastMovementByDayAndThePeriodListingByStock)
{
    const int a = aProduct({.descricao = "PRODUTO A", .codbar = "7101"});
    const int b = aProduct({.descricao = "PRODUTO B", .codbar = "7102"});
    // A's later day was written first: its latest row is the one with the higher ID.
    aDay(a, "2026-03-05 10:00", 3);
    aDay(a, "2026-03-01 10:00", 7);
    aDay(b, "2026-03-03 10:00", 5);
    // Its stock of 1 would come first in a listing sorted by stock, so its absence shows that the
    // end of the period is respected.
    aDay(b, "2026-03-09 10:00", 1); // after the period

    TfParamRelEstoque form;
    form.show();
    typeDate(form.dtpInicio, QDate(2026, 3, 1));
    typeDate(form.dtpFim, QDate(2026, 3, 5));
    ASSERT_EQ(form.rgOrdem->itemText(form.rgOrdem->itemIndex()), "Data");

    // With the order left at "Data", this type sorts by stock: 3, 5, 7. Sorting the same rows by
    // day would give 7, 5, 3.
    clickOption(form.rgTipoRelatorio->button(1));
    ASSERT_TRUE(form.GerarConsultaSQL());
    // The limits join each chosen date with the form's default time, so the period runs from the
    // first second of 1 March to the last of 5 March.
    EXPECT_EQ(form.Inicio, QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0)));
    EXPECT_EQ(form.Fim, QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(column(productsReportsData().cdsProdutoEstoqueDia, "ESTOQUE"), QStringList({"3", "5", "7"}));

    // The last movement prices from the product itself.
    db().execute("update PRODUTO set PRCOMPRA = 5");
    clickOption(form.rgTipoRelatorio->button(8));
    screenshotIfAsked(&form, "ParamRelEstoque");
    ASSERT_TRUE(form.GerarConsultaSQL());
    // A is represented by its row of 1 March, which has the higher ID, and B by its row of 3
    // March, so by day A comes first. Picking A's row by date instead would take 5 March, with a
    // stock of 3 and B ahead of it.
    EXPECT_EQ(column(productsReportsData().cdsProdutoEstoqueDia, "DESCRICAOECF"),
              QStringList({"PRODUTO A", "PRODUTO B"}));
    EXPECT_EQ(column(productsReportsData().cdsProdutoEstoqueDia, "ESTOQUE"), QStringList({"7", "5"}));

    UserInput::clickOn(form.bbVisualizar);
    EXPECT_TRUE(preview_.contains("Listegem de Produtos -Agrupado por Setor")) << preview_.toStdString();
    // The stock total is 7 + 5 = 12, and 12 at the purchase price of 5 gives 60. The average cost
    // of 2 in the history rows would have given 24.
    EXPECT_TRUE(preview_.contains(QRegularExpression("Total Geral:\\s+12,00\\s+10,00\\s+60,00")))
        << preview_.toStdString();
}

TEST_F(StockReports, OnlyTheExportChecksThePeriod)
{
    const int a = aProduct({.descricao = "PRODUTO A", .codbar = "7251"});
    // This day lies between the two dates, so a form that quietly swapped an inverted period would
    // find it and the preview check below would fail.
    aDay(a, "2026-03-02 10:00", 4);
    TfParamRelEstoque form;
    form.show();
    typeDate(form.dtpInicio, QDate(2026, 3, 5));
    typeDate(form.dtpFim, QDate(2026, 3, 1));
    UserInput::clickOn(form.bbGradeExportacao);
    EXPECT_TRUE(messages->contains("Atenção... data inicio deve ser menor ou igual a data final."));
    // The dataset is still closed, which shows that the export stopped before running its query.
    EXPECT_FALSE(productsReportsData().cdsProdutoEstoqueDia->active());
    // The preview runs the query as asked: an inverted period simply finds nothing.
    messages->clear();
    UserInput::clickOn(form.bbVisualizar);
    // Comparing the whole list also proves that the period warning is not shown here.
    EXPECT_EQ(messages->texts(), QStringList{kSemRegistros});
}

TEST_F(StockReports, TheSupplierFilterGoesThroughTheProductsSupplierLinks)
{
    const int a = aProduct({.descricao = "PRODUTO A", .codbar = "7201"});
    const int b = aProduct({.descricao = "PRODUTO B", .codbar = "7202"});
    // Both products have a movement inside the period, so only the supplier filter can leave A
    // out.
    aDay(a, "2026-03-02 10:00", 4);
    aDay(b, "2026-03-02 10:00", 6);
    aSupplier(9, "FORNECEDOR NOVE");
    aLink(b, 9);
    TfParamRelEstoque form;
    form.show();
    typeDate(form.dtpInicio, QDate(2026, 3, 1));
    typeDate(form.dtpFim, QDate(2026, 3, 5));
    // The supplier filter shows once a report type is chosen: the user picks another type and
    // back. Its code is read-only: it comes from the supplier search.
    clickOption(form.rgTipoRelatorio->button(1));
    clickOption(form.rgTipoRelatorio->button(0));
    const auto relatorios =
        ModalRunner::setRunner([](QDialog *d) { return answerLookup(d, "Código", "9"); });
    // The temporary runner answers the supplier search with code 9. Setting a runner returns the
    // one it replaces, which is how the fixture's is put back on the next line.
    UserInput::clickOn(form.Seletores->fornecedor.localizar);
    ModalRunner::setRunner(relatorios);
    ASSERT_TRUE(form.GerarConsultaSQL());
    EXPECT_EQ(column(productsReportsData().cdsProdutoEstoqueDia, "DESCRICAOECF"), QStringList({"PRODUTO B"}));
}

// --- typed codes --------------------------------------------------------------------------------

TEST_F(StockReports, ATypedSectorCodeIsTakenOnlyAsAWholeNumber)
{
    aProduct({.descricao = "PRODUTO A", .codbar = "7301"});
    TfParamRelProdutos form;
    form.show();
    // Two of these begin with a valid number, so a conversion that stopped at the first bad
    // character would accept them as 1. The whole text has to be a number.
    for (const char *typed : {"1 or 1=1", "abc", "1;"}) {
        messages->clear();
        UserInput::type(form.edtCodigoSetor, typed);
        UserInput::clickOn(form.bbVisualizar);
        EXPECT_TRUE(messages->contains("código inválido")) << typed;
        EXPECT_EQ(previews, 0);
    }
    // Blanks around the number are accepted, and the product is then listed.
    UserInput::type(form.edtCodigoSetor, " 1 ");
    UserInput::clickOn(form.bbVisualizar);
    EXPECT_EQ(previews, 1);
}

// --- product report -------------------------------------------------------------------------------

TEST_F(StockReports, TheSectorListingTotalsEachSectorAndTheWholeCompany)
{
    aSector(2, "BEBIDAS");
    aProduct({.descricao = "CAMISETA", .codbar = "7401", .prVenda = 10});
    const int suco = aProduct({.descricao = "SUCO", .codbar = "7402", .prVenda = 4});
    const int agua = aProduct({.descricao = "AGUA", .codbar = "7403", .prVenda = 2});
    // The sector is changed in the stock table, not in the product's own row. CAMISETA keeps the
    // sector it was created with, printed as GERAL.
    db().execute("update PRODUTOESTOQUE set ID_PRODUTOSETOR = 2 where ID_PRODUTO in (:pa0, :pa1)",
                 {suco, agua});
    TfParamRelProdutos form;
    form.show();
    clickOption(form.rgTipoRelatorio->button(4));
    // Choosing this report type moves the order to option 6 without a click on it.
    EXPECT_EQ(form.rgOrdem->itemIndex(), 6);
    screenshotIfAsked(&form, "ParamRelProdutos");
    UserInput::clickOn(form.bbVisualizar);
    ASSERT_EQ(previews, 1) << messages->texts().join('\n').toStdString();
    // Stock 10 each (company 1), purchase price 5.
    const QRegularExpression bebidas("Total Setor:\\s+20,00\\s+60,00\\s+100,00");
    // One product here: a stock of 10, 10 × 10 = 100 at sale price and 10 × 5 = 50 at purchase
    // price. The grand total below adds both sectors: 30, 160 and 150.
    const QRegularExpression geral("Total Setor:\\s+10,00\\s+100,00\\s+50,00");
    EXPECT_TRUE(preview_.contains(bebidas)) << preview_.toStdString();
    EXPECT_TRUE(preview_.contains(geral));
    EXPECT_TRUE(preview_.contains(QRegularExpression("Total Geral:\\s+30,00\\s+160,00\\s+150,00")));
    // The search is case-sensitive, so "Total Geral" is not mistaken for the sector heading GERAL.
    EXPECT_LT(preview_.indexOf("BEBIDAS"), preview_.indexOf("GERAL"));
}

TEST_F(StockReports, TheRepresentativesPriceListShowsOnlyActiveProductsUnderTheFilterDescription)
{
    aProduct({.descricao = "ATIVO UM", .codbar = "7501"});
    aProduct({.descricao = "INATIVO", .codbar = "7502", .ativo = "N"});
    // This variable lives outside the fixture and supplies the company name in the report's
    // heading, so the test empties it again at the end.
    sNomeEmpresaSelecionada = "LOJA CENTRO";
    TfParamRelProdutos form;
    form.show();
    clickOption(form.rgTipoRelatorio->button(9));
    UserInput::clickOn(form.bbVisualizar);
    ASSERT_EQ(previews, 1);
    // Neither the type nor the status combo has been touched, so the inactive product is left out
    // without the user choosing that filter.
    EXPECT_EQ(column(productsReportsData().cdsRelProdutos, "DESCRICAOLONGA"), QStringList({"ATIVO UM"}));
    EXPECT_TRUE(preview_.contains("Empresa :LOJA CENTRO")) << preview_.toStdString();
    EXPECT_TRUE(preview_.contains("\"Representantes\" Todos os Tipos"));
    EXPECT_FALSE(preview_.contains("Pr.Custo"));

    chooseRow(form.CboxFiltroTipo, 1);
    chooseRow(form.comboSituacao, 1);
    // The description follows the combos at once, with no new query. The two spaces in the middle
    // and the one at each end are part of the expected text.
    EXPECT_EQ(form.DescricaoFiltro(), " Tipo somente Serviços  Tipo situação: Ativos ");
    sNomeEmpresaSelecionada.clear();
}

TEST_F(StockReports, TheCommercialDiscountColumnsPrintOnlyForAProductThatHasOne)
{
    const int com = aProduct({.descricao = "COM DESCONTO", .codbar = "7601", .prVenda = 200});
    aProduct({.descricao = "SEM DESCONTO", .codbar = "7602", .prVenda = 80});
    // Only one product gets a discount; the other is there to show that its columns stay blank.
    db().execute("update PRODUTO set DESCONTO_COMERCIAL = 12, VALOR_DESC_COMERCIAL_AVISTA = 10, "
                 "VALOR_DESC_COMERCIAL_APRAZO = 5 where ID = :pa0",
                 {com});
    TfParamRelProdutos form;
    form.show();
    clickOption(form.rgTipoRelatorio->button(11));
    UserInput::clickOn(form.bbVisualizar);
    ASSERT_EQ(previews, 1);
    // The last two figures fit percentages taken off the price of 200: 5 for APRAZO leaves 190 and
    // 10 for AVISTA leaves 180. The dot does not match a line break, so all the figures must stand
    // on the product's own line.
    EXPECT_TRUE(preview_.contains(QRegularExpression("COM DESCONTO.*200,00\\s+12,00\\s+190,00\\s+180,00")))
        << preview_.toStdString();
    // Only blanks may follow the price before the line ends, so a zero printed in a discount
    // column would fail this.
    EXPECT_TRUE(preview_.contains(QRegularExpression("SEM DESCONTO.*80,00\\s*\\n")));
    EXPECT_TRUE(preview_.contains("Desconto Comercial - Todos os Tipos"));
}

TEST_F(StockReports, TheStockFilterAppliesOnlyToTheStockListings)
{
    const int zero = aProduct({.descricao = "ZERADO", .codbar = "7701"});
    aProduct({.descricao = "COM ESTOQUE", .codbar = "7702"});
    db().execute("update PRODUTOESTOQUE set ESTOQUE = 0 where ID_PRODUTO = :pa0", {zero});
    TfParamRelProdutos form;
    form.show();
    EXPECT_FALSE(form.cboxFiltroEstoque->isVisible());
    clickOption(form.rgTipoRelatorio->button(2));
    ASSERT_TRUE(form.cboxFiltroEstoque->isVisible());
    chooseRow(form.cboxFiltroEstoque, 1); // equal to zero
    ASSERT_TRUE(form.GerarConsultaSQL());
    EXPECT_EQ(column(productsReportsData().cdsRelProdutos, "DESCRICAOECF"), QStringList({"ZERADO"}));

    // The combo still holds "equal to zero" when it is hidden. Both products must come back, so
    // the query has to go by the report type and not just by the combo's value.
    clickOption(form.rgTipoRelatorio->button(0));
    EXPECT_FALSE(form.cboxFiltroEstoque->isVisible());
    ASSERT_TRUE(form.GerarConsultaSQL());
    EXPECT_EQ(column(productsReportsData().cdsRelProdutos, "DESCRICAOECF").size(), 2);
}

TEST_F(StockReports, AnOrderChosenAfterTheSectorTypeIsUsedForThatPreview)
{
    aProduct({.descricao = "CARO", .codbar = "7801", .prVenda = 50});
    aProduct({.descricao = "BARATO", .codbar = "7802", .prVenda = 5});
    TfParamRelProdutos form;
    form.show();
    clickOption(form.rgTipoRelatorio->button(6));
    EXPECT_EQ(form.rgOrdem->itemIndex(), 6);
    // The order must be picked after the type, since choosing the type sets it to 6.
    clickOption(form.rgOrdem->button(4)); // sale price
    ASSERT_TRUE(form.GerarConsultaSQL());
    EXPECT_EQ(column(productsReportsData().cdsRelProdutos, "DESCRICAOECF"), QStringList({"BARATO", "CARO"}));
    // Building the query uses the chosen order once and then returns the selection to 6, so
    // another query from this form would not keep the sale price order.
    EXPECT_EQ(form.rgOrdem->itemIndex(), 6);
}

TEST_F(StockReports, ForAllOfTheSectorClearsItsSubSectorToo)
{
    // The sub-sectors are numbered in the order given, which makes SUCOS number 2 in the checks
    // below.
    aSector(3, "BEBIDAS", {"REFRIGERANTES", "SUCOS"});
    TfParamRelProdutos form;
    form.show();
    // The sector and its sub-sector chosen in the sector search.
    const auto relatorios = ModalRunner::setRunner([](QDialog *d) {
        auto *busca = qobject_cast<TfrmConsSetorSubSetor *>(d);
        EXPECT_NE(busca, nullptr);
        // If another dialog turns up, the failure is recorded and the dialog rejected, so the test
        // goes on without using a null pointer.
        if (!busca)
            return int(QDialog::Rejected);
        // The runner stands in for the dialog's own loop, so the dialog has to be shown here
        // before it can be clicked.
        busca->show();
        UserInput::type(busca->edtIDSetor, "3");
        UserInput::clickOn(busca->bbLocalizarSetor);
        // Part of the name is enough for the search to find SUCOS. The sector is located first, as
        // the sub-sector belongs to it.
        UserInput::type(busca->edtDescricaoSubSetor, "SUC");
        UserInput::clickOn(busca->bbLocalizarSubSetor);
        UserInput::clickOn(busca->bbOK);
        // Returns what the click on OK really set, so a dialog that refused to close with OK would
        // not pass as accepted.
        return busca->result();
    });
    UserInput::clickOn(form.Seletores->setor.localizar);
    ModalRunner::setRunner(relatorios);
    ASSERT_EQ(form.edtCodigoSetor->text(), "3");
    ASSERT_EQ(form.edtCodigoSubSetor->text(), "2");
    ASSERT_EQ(form.Seletores->subSetor.nome->text(), "SUCOS");
    // Clicking the sector's label resets the filter to all, shown as an asterisk. The sub-sector's
    // code and name must go with it, or a sub-sector would remain without its sector.
    UserInput::clickOn(form.findChild<QLabel *>("LabelSetor"));
    EXPECT_EQ(form.edtCodigoSetor->text(), "*");
    EXPECT_EQ(form.edtCodigoSubSetor->text(), "*");
    EXPECT_EQ(form.Seletores->subSetor.nome->text(), "____________________________");
}

TEST_F(StockReports, ListingFiguresAndTheRomaneioQueries)
{
    const int semCusto = aProduct({.descricao = "SEM CUSTO", .codbar = "7901", .prVenda = 10});
    const int consumo = aProduct({.descricao = "CONSUMIDO", .codbar = "7902", .prVenda = 10});
    // A cost of zero leaves the markup nothing to divide by; the listing must then give 0.
    db().execute("update PRODUTOESTOQUE set PRCUSTO = 0 where ID_PRODUTO = :pa0", {semCusto});
    db().execute("update PRODUTO set CONSUMO_MEDIO = 4 where ID = :pa0", {consumo});
    // Ordering by ID puts the product without cost on the first row and the one with consumption
    // on the second, the order in which the checks read them.
    ASSERT_TRUE(productsReportsData().SelecionaRelProdutosEmpresa(" Order By P.ID "));
    ClientDataSet *ds = productsReportsData().cdsRelProdutos;
    ds->first();
    EXPECT_EQ(ds->fieldByName("xMarkup")->asFloat(), 0);
    // This product was given no average consumption, and the result is again 0 instead of a
    // division by zero.
    EXPECT_EQ(ds->fieldByName("TOTAL_CONSUMO")->asFloat(), 0);
    EXPECT_EQ(ds->fieldByName("xTotalVip")->asFloat(), 10);
    ds->next();
    // A sale price of 10 over a cost of 6 gives a markup of about 66.67 percent. The division is
    // not exact, hence the tolerance.
    EXPECT_NEAR(ds->fieldByName("xMarkup")->asFloat(), 10.0 / 6 * 100 - 100, 1e-9);
    // The stock of 10 divided by the average consumption of 4 gives 2.5.
    EXPECT_EQ(ds->fieldByName("TOTAL_CONSUMO")->asFloat(), 2.5);

    // The romaneio listings run (no rows here) without a database error.
    EXPECT_FALSE(productsReportsData().SelecionarRelProdutoEnderecoAgrupado(1, " and pr.id_end_estoque =1"));
    EXPECT_FALSE(productsReportsData().SelecionarRelProdutoLoteAgrupado(1, ""));
    // False is the expected answer when there are no rows, so it is the empty message list that
    // shows the queries ran without an error.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

// --- entry kinds of the daily counts -----------------------------------------------------------------

TEST_F(StockReports, ANewEntryKindIsAnActiveCreditAndNeedsADescription)
{
    TfCadTipoEstoqueDia form;
    form.resize(kPageArea);
    form.show();
    // F1 starts a new record and F6 saves it.
    pressOn(&form, Qt::Key_F1);
    EXPECT_TRUE(form.DBCheckBoxAtivo->isChecked());
    EXPECT_TRUE(form.DBRadioGroupTipo->button(0)->isChecked());
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Descrição não pode ser nula!"));
    // The refused record stays in edit mode, so the user can add the description and save again
    // without starting over.
    EXPECT_TRUE(stockData().cdsTipoEstoqueDia->isEditing());
    UserInput::type(form.DBEditDescricao, "quebra");
    clickOption(form.DBRadioGroupTipo->button(1));
    pressOn(&form, Qt::Key_F6);
    // The single message is the earlier refusal, which means the second save raised none.
    ASSERT_EQ(messages->shown().size(), 1u) << messages->texts().join('\n').toStdString();
    // The description was typed in lower case and is found in capitals, so it is converted on the
    // way to the table. The second radio button is stored as D.
    EXPECT_EQ(scalar("select CREDITO_DEBITO from TIPOESTOQUEDIA where DESCRICAO = 'QUEBRA'").toString(), "D");
    // The test never enters this date; it is filled in by the time the record is saved.
    EXPECT_FALSE(scalar("select DATA_ALT from TIPOESTOQUEDIA where DESCRICAO = 'QUEBRA'").isNull());
    screenshotIfAsked(&form, "CadTipoEstoqueDia");
}

// The product listing exported from its grid carries every column of the product, its tax
// codes and rates among them.
TEST_F(StockReports, TheExportedListingCarriesTheProductsTaxColumns)
{
    const int id = aProduct({.descricao = "REFRIGERANTE", .codbar = "7891"});
    db().execute("update PRODUTO set CST = '0102', NCM_SH = '22021000', TAXA_PIS = 1.65, "
                 "TAXA_COFINS = 7.6, TAXA_IPI = 4, CST_ENTRADA = '0202', ID_CFOP = '5.405' "
                 "where ID = :pa0",
                 {id});
    const QString arquivo = m_dir.filePath(QStringLiteral("produtos.csv"));
    // The chooser answers with a fixed path in place of a file dialog. It refers to a local
    // variable, so the previous chooser is restored before the test ends.
    const auto antes = GridExport::setFileNameChooser([&](const auto &) { return arquivo; });
    // Replaces the fixture's runner until TearDown, so no preview is recorded in this test.
    // Dialogs without the CSV action are just accepted.
    ModalRunner::setRunner([](QDialog *d) {
        // The user opens the export menu and chooses CSV.
        if (auto *menu = d->findChild<QAction *>(QStringLiteral("menuParaCSV"))) {
            UserInput::showWindow(d);
            auto *botao = d->findChild<QToolButton *>(QStringLiteral("tbtnExportacao"));
            UserInput::chooseInButtonMenu(botao, menu);
            UserInput::pressOnScreen(d, Qt::Key_Escape); // and leaves the viewer
        }
        return int(QDialog::Accepted);
    });
    TfParamRelProdutos form;
    form.show();
    UserInput::clickOn(form.bbGradeExportacao);
    GridExport::setFileNameChooser(antes);

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << messages->texts().join('\n').toStdString();
    // The file is read as Windows-1252 and may end its lines with or without a carriage return.
    const QStringList linhas = Cp1252::decode(f.readAll()).split(QRegularExpression("\r?\n"));
    ASSERT_GE(linhas.size(), 2);
    // The first line of the file holds the column names; the only product is on the second.
    for (const char *coluna : {"CST", "NCM_SH", "TAXA_PIS", "TAXA_COFINS", "TAXA_IPI",
                               "CST_ENTRADA", "ID_CFOP", "CLAFISC", "ID_ICMS"})
        EXPECT_TRUE(linhas[0].contains(QLatin1String(coluna))) << coluna << " "
                                                                 << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].contains("0102")) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].contains("22021000"));
    // Numbers are written with a decimal comma, while the ID_CFOP value checked next is text and
    // keeps its point.
    EXPECT_TRUE(linhas[1].contains("1,65"));
    EXPECT_TRUE(linhas[1].contains("5.405"));
}

// The stock by address report filters by the place chosen, "Não Alocado" (the place of id 0)
// included; the blank entry lists every place; and the place filters that report alone, so
// another report chosen afterwards lists as if none had been chosen.
TEST_F(StockReports, ThePlaceFilterChoosesNaoAlocadoAndBelongsToTheStockByAddressReport)
{
    const int guardado = aProduct({.descricao = "GUARDADO", .codbar = "7901"});
    const int solto = aProduct({.descricao = "SOLTO", .codbar = "7902"});
    db().execute("insert into ENDERECO_ESTOQUE (ID, ID_EMPRESA, ENDERECO, ATIVO) values (5, 1, 'RUA 1', 'S')");
    // Raised before each insert, so the two rows get IDs 1 and 2.
    int romaneio = 0;
    // One product is stored at the place just created and the other at place 0, for which the test
    // inserts no row of its own.
    for (const auto &[produto, endereco, nome] :
         {std::tuple{guardado, 5, "RUA 1"}, std::tuple{solto, 0, "Não Alocado"}})
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                     "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (:pa0, 1, :pa1, 59, 1, 2, 2, "
                     "'F', '1', 1, :pa2, 59, :pa3, 0, 0, 0, 0, 'N')",
                     {++romaneio, produto, QString::fromUtf8(nome), endereco});
    TfParamRelProdutos form;
    form.show();
    EXPECT_FALSE(form.dblookEndereco->isVisible());
    clickOption(form.rgTipoRelatorio->button(13));
    ASSERT_TRUE(form.dblookEndereco->isVisible());
    screenshotIfAsked(&form, "saldo-estoque-por-endereco");
    // The names are sorted here so that the comparison does not depend on the order the report
    // uses.
    const auto listados = [] {
        QStringList nomes = column(productsReportsData().cdsRelProdutoEnderecoAgrupado, "DESCRICAOLONGA");
        nomes.sort();
        return nomes;
    };
    struct Caso
    {
        const char *endereco;
        QStringList esperados;
    };
    for (const Caso &c : {Caso{"Não Alocado", {"SOLTO"}}, Caso{"RUA 1", {"GUARDADO"}},
                          Caso{"", {"GUARDADO", "SOLTO"}}}) {
        // Adds the place's name to failure messages, which would otherwise look the same for every
        // pass of the loop.
        SCOPED_TRACE(c.endereco);
        const int linha = form.dblookEndereco->findText(QString::fromUtf8(c.endereco));
        // The search returns -1 when the combo lacks the entry, so a missing place stops the test
        // before a row is chosen.
        ASSERT_GE(linha, 0);
        chooseRow(form.dblookEndereco, linha);
        ASSERT_TRUE(form.GerarConsultaSQL()) << messages->texts().join('|').toStdString();
        EXPECT_EQ(listados(), c.esperados);
    }

    // "RUA 1" chosen, then the simple listing: both products, and no error.
    chooseRow(form.dblookEndereco, form.dblookEndereco->findText("RUA 1"));
    // The place stays selected in the hidden combo, so this checks that the simple listing ignores
    // it.
    clickOption(form.rgTipoRelatorio->button(0));
    EXPECT_FALSE(form.dblookEndereco->isVisible());
    // Drops earlier messages, so the text printed on a failure comes from this query alone.
    messages->clear();
    ASSERT_TRUE(form.GerarConsultaSQL()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(column(productsReportsData().cdsRelProdutos, "DESCRICAOECF").size(), 2);
    // The filter description must leave the place out as well, or the heading would name a filter
    // that was not applied.
    EXPECT_FALSE(form.DescricaoFiltro().contains("Endereço"));
}
