/*
 * Follows reports from their definition to their output: bands are described in a Definition,
 * render lays them out as a Document of pages, and the tests read the result back. Content is
 * checked through the text pdftotext finds in a PDF, the saved spreadsheet, web page and draft,
 * the pixels of a page image, or the text boxes that drawPage reports. A small sales data set
 * gives groups and totals with known sums, while the later tests feed the bands through record
 * handlers instead. The preview tests swap shared hooks for dialogs, file names and the opening
 * rule, and put them back because some of the handlers capture the test's locals.
 */
#include "support/Printers.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/XlsxPlanilha.h"
#include "platform/report/GridExport.h"
#include "platform/ui/Messages.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString pdfText(const QString &file)
{
    QProcess p;
    // -layout keeps what stands side by side on the page on one line of text, so a caption and its
    // amount can be matched with only \s+ between them; "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", file, "-"});
    // When the tool cannot start or takes over 30 seconds this is not reported here: the text
    // comes back empty or partial, and the caller's expectations fail on it.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds rowsPerCity rows for each of two cities, with the rows of a city next to each other so
// that each city forms a single group. Row i is worth i x 10.5, so a city of n rows totals 10.5 x
// n(n + 1) / 2: 63 for 3 rows, 19,215 for 60.
std::unique_ptr<ClientDataSet> sales(int rowsPerCity)
{
    auto ds = std::make_unique<ClientDataSet>("cdsVendas");
    ds->declareFields("CIDADE string(30); CLIENTE string(40); VALOR decimal(15,2)");
    ds->createDataSet();
    for (const char *city : {"ADAMANTINA", "LUCÉLIA"}) {
        for (int i = 1; i <= rowsPerCity; ++i) {
            ds->append();
            ds->fieldByName("CIDADE")->setAsString(city);
            ds->fieldByName("CLIENTE")->setAsString(QStringLiteral("CLIENTE %1").arg(i));
            ds->fieldByName("VALOR")->setAsFloat(i * 10.5);
            ds->post();
        }
    }
    return ds;
}

// A company list style report: header with page x of y, a group per city with its total,
// a grand total.
Report::Definition salesReport(const ClientDataSet *ds)
{
    using namespace Report;
    Definition def;
    def.title = "Vendas por cidade";
    // The definition refers to the caller's data set, which therefore has to outlive the
    // rendering; the tests hold it in a local declared before the definition.
    def.dataSet = ds;
    // Positions are millimetres from the left margin. The rule ends at 190, the width of an A4
    // sheet less 10 mm on either side, and the amounts further down end on the same edge.
    def.addBand(BandType::PageHeader, 12)
        .text({0, 0, 120, 6}, "EMPRESA PADRÃO", bold(11))
        .text({140, 0, 50, 6}, "Página %PAGE% de %PAGES%", plain(8, Qt::AlignRight | Qt::AlignVCenter))
        .line({0, 10, 190, 10});
    def.addBand(BandType::GroupHeader, 7, "CIDADE").field({0, 0, 100, 6}, "CIDADE", bold());
    def.addBand(BandType::Detail, 5)
        .field({5, 0, 100, 5}, "CLIENTE")
        .field({150, 0, 40, 5}, "VALOR", plain(9, Qt::AlignRight | Qt::AlignVCenter), "#,##0.00");
    // Header and footer name the same field, which pairs them as one group. The sum here starts
    // again with each city, while the same sum in the summary band runs over the whole report.
    def.addBand(BandType::GroupFooter, 7, "CIDADE")
        .text({100, 0, 40, 6}, "Total da cidade:")
        .sum({150, 0, 40, 6}, "VALOR", "#,##0.00", bold(9, Qt::AlignRight | Qt::AlignVCenter));
    def.addBand(BandType::Summary, 8)
        .text({100, 0, 40, 6}, "Total geral:")
        .sum({150, 0, 40, 6}, "VALOR", "#,##0.00", bold(9, Qt::AlignRight | Qt::AlignVCenter));
    def.addBand(BandType::PageFooter, 6).text({0, 0, 100, 5}, "Versão 2.0.0.0", plain(7));
    return def;
}

} // namespace

TEST(Report, GroupsTotalsAndPageCountsReachThePdf)
{
    auto ds = sales(3);
    const Report::Definition def = salesReport(ds.get());
    const Report::Document doc = Report::render(def);
    ASSERT_EQ(doc.pageCount(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath("vendas.pdf");
    ASSERT_TRUE(doc.toPdf(file));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("EMPRESA PADRÃO"));
    EXPECT_TRUE(text.contains("Página 1 de 1"));
    EXPECT_TRUE(text.contains("LUCÉLIA"));
    // 10,50 + 21,00 + 31,50 per city
    EXPECT_EQ(text.count(QRegularExpression("Total da cidade:\\s+63,00")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Total geral:\\s+126,00")));
    EXPECT_TRUE(text.contains("Versão 2.0.0.0"));
}

TEST(Report, LongListsBreakIntoPagesThatKnowTheirCount)
{
    auto ds = sales(60); // 120 rows of 5 mm do not fit one A4 page
    const Report::Definition def = salesReport(ds.get());
    const Report::Document doc = Report::render(def);
    // The rows alone take 600 mm. Of the 277 mm usable on a page, the 12 mm header and the 6 mm
    // footer leave 259, so two pages hold only 518 mm.
    ASSERT_GE(doc.pageCount(), 3);
    QTemporaryDir dir;
    const QString file = dir.filePath("vendas.pdf");
    ASSERT_TRUE(doc.toPdf(file));
    const QString text = pdfText(file);
    // A single arg call replaces both %1 markers, which gives "Página 3 de 3" for three pages.
    const QString last = QStringLiteral("Página %1 de %1").arg(doc.pageCount());
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de %1").arg(doc.pageCount())));
    EXPECT_TRUE(text.contains(last));
    EXPECT_EQ(text.count("Versão 2.0.0.0"), doc.pageCount()); // one footer per page
    // 10,5 x (1 + ... + 60) per city
    EXPECT_TRUE(text.contains(QRegularExpression("Total geral:\\s+38.430,00")));
}

TEST(Report, LandscapePagesAndBarcodesRender)
{
    using namespace Report;
    Definition def;
    def.orientation = QPageLayout::Landscape;
    def.addBand(BandType::Detail, 30)
        .barcode({0, 0, 103, 13}, Barcode::Kind::Interleaved2of5,
                 [](const Context &) { return QStringLiteral("23793381286000000000300000000401084170000010000"); })
        .text({0, 15, 100, 6}, "Boleto");
    const Document doc = render(def);
    ASSERT_EQ(doc.pageCount(), 1);
    const QImage page = doc.pageImage(0, 96);
    EXPECT_GT(page.width(), page.height());
    // Bars were drawn: the barcode area holds dark pixels.
    const double k = 96 / 25.4;
    // The scan follows one pixel row 15 mm from the top of the sheet, 5 mm into the bars, which
    // begin at the 10 mm margin and are 13 mm tall. The caption starts at 25 mm, so its ink cannot
    // be counted.
    int dark = 0;
    for (int x = int(12 * k); x < int(110 * k); ++x) {
        if (qGray(page.pixel(x, int(15 * k))) < 128)
            ++dark;
    }
    EXPECT_GT(dark, 50);
}

TEST(Report, ThePreviewPagesThroughAndSavesThePdf)
{
    auto ds = sales(60);
    const Report::Definition def = salesReport(ds.get());
    QTemporaryDir dir;
    int pagesSeen = 0;
    // The runner receives the dialog in place of a user and its return value serves as the
    // dialog's result. It must be set before previewReport opens the dialog. The checks inside use
    // EXPECT because a failing ASSERT returns without a value, which a lambda returning int does
    // not allow.
    ModalRunner::setRunner([&](QDialog *d) {
        auto *preview = qobject_cast<ReportPreview *>(d);
        EXPECT_NE(preview, nullptr);
        auto *label = d->findChild<QLabel *>("lblPagina");
        EXPECT_EQ(label->text(), QStringLiteral("Página 1 de %1").arg(preview->document().pageCount()));
        d->findChild<QToolButton *>("btnUltima")->click();
        // currentPage counts from zero, so one is added to compare it with the page count.
        pagesSeen = preview->currentPage() + 1;
        EXPECT_TRUE(preview->saveAsPdf(dir.filePath("preview.pdf")));
        return int(QDialog::Accepted);
    });
    previewReport(def);
    // The runner captures dir and pagesSeen by reference and must not stay set once this test has
    // returned.
    ModalRunner::setRunner(nullptr);
    // pagesSeen starts at zero, so this also fails when the runner was never called.
    EXPECT_EQ(pagesSeen, Report::render(def).pageCount());
    EXPECT_TRUE(pdfText(dir.filePath("preview.pdf")).contains("Total geral:"));
}

// "Salvar como" of the preview, in the order it offers them: the spreadsheet holds the texts
// on the report's rows and columns with its amounts as numbers, the web page and the PDF its
// texts, the draft its lines as a dot-matrix printer prints them.
TEST(Report, ThePreviewSavesASpreadsheetAWebPageADraftAndAPdf)
{
    auto ds = sales(3);
    const Report::Definition def = salesReport(ds.get());
    // The platform's window, without the program's rule on who may see a report.
    struct SemRegra
    {
        // Setting an empty rule hands back the one in force, which the destructor reinstates even
        // when an ASSERT leaves the test early. Being declared before the preview, this object is
        // destroyed after it, so the preview lives wholly under the empty rule.
        ReportPreview::OpeningRule regra = ReportPreview::setOpeningRule({});
        ~SemRegra() { ReportPreview::setOpeningRule(std::move(regra)); }
    } semRegra;
    ReportPreview preview(Report::render(def), "Vendas por cidade");
    preview.setFitPage(true);
    preview.resize(1366, 740);
    preview.show();
    QTemporaryDir dir;
    QStringList asked;
    // The same name without an extension is given for each format. The files are later opened as
    // vendas.xlsx, vendas.html, vendas.prn and vendas.pdf, so the export has to add the extension
    // itself.
    const auto before = GridExport::setFileNameChooser([&](const GridExport::ExportFormat &f) {
        asked << f.filter;
        return dir.filePath("vendas");
    });
    auto *salvar = preview.findChild<QToolButton *>("btnSalvar");
    ASSERT_TRUE(salvar && salvar->menu());
    QStringList nomes;
    for (QAction *entry : salvar->menu()->actions())
        nomes << entry->text();
    EXPECT_EQ(nomes, (QStringList{"Planilha Excel", "Página da Web", "Speedy Matricial",
                                  "Documento PDF"}));
    screenshotIfAsked(&preview, "visualizacao-relatorio");
    // The menu is popped up only for a picture of it, and hidden again before its entries are
    // chosen below.
    if (!qEnvironmentVariableIsEmpty("BRENTA_SCREENSHOTS")) {
        salvar->menu()->popup(salvar->mapToGlobal(QPoint(0, salvar->height())));
        screenshotIfAsked(salvar->menu(), "visualizacao-relatorio-salvar-como");
        salvar->menu()->hide();
    }
    for (QAction *entry : salvar->menu()->actions())
        UserInput::chooseInButtonMenu(salvar, entry);
    GridExport::setFileNameChooser(before);
    EXPECT_EQ(asked, (QStringList{"Planilha Excel (*.xlsx)|*.xlsx", "Página da Web (*.html)|*.html",
                                  "Speedy Matricial (*.prn)|*.prn",
                                  "Documento PDF (*.pdf)|*.pdf"}));

    // Columns where the boxes start: the page's edge, the customer, the totals' captions, the
    // page number and the amounts. 10,50 + 21,00 + 31,50 = 63,00 per city; 126,00 in all.
    const XlsxPlanilha planilha(dir.filePath("vendas.xlsx"));
    // The five distinct left edges 0, 5, 100, 140 and 150 mm become columns 1 to 5. Rows run
    // without gaps: page header 1, first city 2, its customers 3 to 5, its total 6, second city 7
    // to 11, grand total 12. The footer is row 13 although it stands far below on the paper.
    // Amounts are compared as the number 10.5, not as the text "10,50".
    const struct
    {
        int linha, coluna;
        QVariant valor;
    } celulas[] = {
        {1, 1, "EMPRESA PADRÃO"}, {1, 4, "Página 1 de 1"}, {2, 1, "ADAMANTINA"},
        {3, 2, "CLIENTE 1"},      {3, 5, 10.5},            {6, 3, "Total da cidade:"},
        {6, 5, 63.0},             {7, 1, "LUCÉLIA"},       {12, 3, "Total geral:"},
        {12, 5, 126.0},           {13, 1, "Versão 2.0.0.0"},
    };
    for (const auto &c : celulas)
        EXPECT_EQ(planilha.valor(c.linha, c.coluna), c.valor) << c.linha << "," << c.coluna;
    // The last row and column show that neither the rule under the header nor the empty part of
    // the page added cells.
    EXPECT_EQ(planilha.ultimaLinha(), 13);
    EXPECT_EQ(planilha.ultimaColuna(), 5);

    QFile html(dir.filePath("vendas.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(pagina.contains("<title>Vendas por cidade</title>"));
    EXPECT_TRUE(pagina.contains(">Total geral:<"));

    // Condensed print, 17 characters to the inch from the left margin: "Total geral:" at
    // 100 mm is column 67, and 126,00 ends at 190 mm, column 127.
    QFile rascunho(dir.filePath("vendas.prn"));
    ASSERT_TRUE(rascunho.open(QIODevice::ReadOnly));
    const QByteArray draft = rascunho.readAll();
    // ESC @ resets the printer and SI switches it to condensed print; the draft ends with a form
    // feed that ejects the sheet.
    EXPECT_TRUE(draft.startsWith("\x1b@\x0f"));
    EXPECT_TRUE(draft.endsWith("\r\n\f"));
    // The three control bytes are skipped so that the first line begins with its own text. Lines
    // end in CR LF, so splitting at LF leaves a CR on each.
    const QList<QByteArray> linhas = draft.mid(3).split('\n');
    // Gives the first line holding the text, or an empty array when there is none, on which
    // indexOf yields -1 and the expectations fail.
    const auto linhaCom = [&](const char *texto) {
        for (const QByteArray &l : linhas) {
            if (l.contains(texto))
                return l.chopped(1); // the CR
        }
        return QByteArray();
    };
    // Accented letters are printed as their plain ones, one byte to a character, which keeps byte
    // offsets equal to print columns. The text opening the line shows that the page margin is not
    // printed as blanks.
    EXPECT_TRUE(linhaCom("EMPRESA PADRAO").startsWith("EMPRESA PADRAO"));
    EXPECT_FALSE(linhaCom("LUCELIA").isEmpty());
    EXPECT_EQ(linhaCom("Total geral:").indexOf("Total geral:"), 67);
    // Right-aligned text is placed by its end: six characters ending at column 127 start at 121.
    EXPECT_EQ(linhaCom("Total geral:").indexOf("126,00"), 121);
    EXPECT_TRUE(linhaCom("Total geral:").endsWith("126,00"));

    EXPECT_TRUE(pdfText(dir.filePath("vendas.pdf")).contains(QRegularExpression("Total geral:\\s+126,00")));
}

// Texts closer than their length in condensed print stay whole in the draft, one after the
// other.
TEST(Report, TheDraftNeverPrintsATextOverAnother)
{
    using namespace Report;
    Definition def;
    // Twelve condensed characters take about 18 mm, but the boxes start only 5 mm apart. By
    // position the second text would begin at column 3, inside the first; it is moved to follow it
    // after one blank.
    def.addBand(BandType::Detail, 6)
        .text({0, 0, 10, 5}, "ABCDEFGHIJKL")
        .text({5, 0, 10, 5}, "MNOPQRSTUVWX");
    QTemporaryDir dir;
    const Document doc = render(def);
    ASSERT_TRUE(doc.toDraft(dir.filePath("d.prn")));
    QFile f(dir.filePath("d.prn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("ABCDEFGHIJKL MNOPQRSTUVWX\r\n"));
}

namespace {

// The texts of a page with their boxes in millimetres from the sheet's corner.
std::vector<Report::TextRun> pageRuns(const Report::Document &doc, int page)
{
    // Drawing needs a paint device, but the picture itself is thrown away: only the boxes gathered
    // in runs matter, and those are reported even where they lie outside this tiny image.
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter p(&scratch);
    std::vector<Report::TextRun> runs;
    doc.drawPage(p, page, 1.0, &runs);
    return runs;
}

QStringList textOf(const std::vector<Report::TextRun> &runs)
{
    QStringList out;
    for (const Report::TextRun &r : runs)
        out << r.text;
    return out;
}

// Matches the whole text and returns the first hit, or null when there is none. The pointer leads
// into the caller's vector, so that vector must be a named variable that outlives it.
const Report::TextRun *find(const std::vector<Report::TextRun> &runs, const QString &text)
{
    for (const Report::TextRun &r : runs) {
        if (r.text == text)
            return &r;
    }
    return nullptr;
}

} // namespace

TEST(Report, RecordsFeedHandlersWhoseTextsStayWithEachRecord)
{
    using namespace Report;
    Definition def;
    int current = 0;
    int prepared = 0;
    QList<int> progress;
    def.recordCount = [] { return 5; };
    // Records are numbered from 1, and returning false ends the report. The handler stores the
    // number first, so the band handlers that run afterwards see the record being printed.
    def.nextRecord = [&current](int record) {
        current = record;
        return record <= 5;
    };
    def.beforePrint = [&prepared] { ++prepared; };
    // Packs both arguments into one number: record 2 of 5 is logged as 25.
    def.progress = [&progress](int record, int count) { progress << record * 10 + count; };
    Band &a = def.addBand(BandType::Detail, 100);
    Band &b = def.addBand(BandType::Detail, 150);
    Label &name = a.label({0, 0, 100, 6});
    // Both labels are changed by handlers while rendering goes on, and the pages are read only
    // after the last record. Each page must therefore hold the caption as it was when its band was
    // placed; otherwise all of them would show record 5.
    Label &extra = b.label({0, 0, 100, 6});
    a.fixedHeight = b.fixedHeight = true;
    // The first band decides, per record, whether the second one prints.
    a.beforePrint = [&](bool &) {
        name.Caption = QStringLiteral("Registro %1").arg(current);
        b.visible = current % 2 == 1;
    };
    b.beforePrint = [&](bool &) { extra.Caption = QStringLiteral("Anexo %1").arg(current); };

    const Document doc = render(def);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(progress, (QList<int>{15, 25, 35, 45, 55}));
    // Usable height 277 mm: 100 + 150 | 100 + 100 | 150 + 100 | 100 + 150.
    const QList<QStringList> pages = {{"Registro 1", "Anexo 1"},
                                      {"Registro 2", "Registro 3"},
                                      {"Anexo 3", "Registro 4"},
                                      {"Registro 5", "Anexo 5"}};
    ASSERT_EQ(doc.pageCount(), pages.size());
    for (int i = 0; i < doc.pageCount(); ++i)
        EXPECT_EQ(textOf(pageRuns(doc, i)), pages[i]) << i;
}

TEST(Report, BottomAlignedBandsStackAtThePageFootAndFillIt)
{
    using namespace Report;
    Definition def;
    def.margins = QMarginsF(10, 10, 10, 10);
    def.recordCount = [] { return 2; };
    def.addBand(BandType::Detail, 30).text({0, 0, 50, 5}, QStringLiteral("cabeçalho"));
    Band &first = def.addBand(BandType::Detail, 40);
    first.alignToBottom = true;
    first.text({0, 0, 50, 5}, QStringLiteral("recibo"));
    Band &second = def.addBand(BandType::Detail, 50);
    second.alignToBottom = true;
    second.text({0, 0, 50, 5}, QStringLiteral("ficha"));
    // This 20 mm band would fit in the gap between the heading, which ends at 40 mm, and the
    // receipt at 197 mm. Finding it on page 2 shows that bottom-aligned bands close their page.
    Band &back = def.addBand(BandType::Detail, 20);
    back.text({0, 0, 50, 5}, QStringLiteral("verso"));
    int record = 0;
    def.nextRecord = [&record](int r) {
        record = r;
        return r <= 2;
    };
    back.printWhen = [&record](const Context &) { return record == 1; };

    const Document doc = render(def);
    ASSERT_EQ(doc.pageCount(), 2);
    const auto page1 = pageRuns(doc, 0);
    // 297 - 10 (bottom margin) - 50 - 40: the receipt's top; the ficha right below it.
    ASSERT_NE(find(page1, QStringLiteral("recibo")), nullptr);
    EXPECT_NEAR(find(page1, QStringLiteral("recibo"))->area.top(), 197, 0.01);
    EXPECT_NEAR(find(page1, QStringLiteral("ficha"))->area.top(), 237, 0.01);
    EXPECT_NEAR(find(page1, QStringLiteral("cabeçalho"))->area.top(), 10, 0.01);
    // The page is full after them: what follows starts the next page, and the next record's
    // bottom bands go to that page's foot again.
    const auto page2 = pageRuns(doc, 1);
    EXPECT_EQ(textOf(page2), (QStringList{QStringLiteral("verso"), QStringLiteral("cabeçalho"),
                                          QStringLiteral("recibo"), QStringLiteral("ficha")}));
    // The first record's last band takes 10 to 30 mm of page 2, so the second record's heading
    // starts at 30. The foot bands keep their place at 197 mm regardless.
    EXPECT_NEAR(find(page2, QStringLiteral("cabeçalho"))->area.top(), 30, 0.01);
    EXPECT_NEAR(find(page2, QStringLiteral("recibo"))->area.top(), 197, 0.01);
}

TEST(Report, OverlaysRotateAlongTheEdgeAndLinesCanBeDotted)
{
    using namespace Report;
    Definition def;
    def.margins = QMarginsF(10, 10, 10, 10);
    def.recordCount = [] { return 1; };
    def.addBand(BandType::Detail, 20).line({0, 10, 150, 10}, 0.3, Qt::DotLine);
    TextStyle vertical = bold(12, Qt::AlignCenter);
    vertical.rotation = 90;
    // Overlay positions count from the corner of the sheet, not from the margins: the label
    // occupies 0 to 6 mm across and 100 to 160 mm down, inside the 10 mm left margin.
    def.pageOverlay().label({0, 100, 6, 60}, QStringLiteral("KORVA <&>"), vertical);
    const Document doc = render(def);
    const QImage page = doc.pageImage(0, 254); // 10 pixels a millimetre

    // The text reads along the edge: its ink is much taller than wide, left of the margin.
    QRect ink;
    // The window covers 95 to 165 mm down and 0 to 10 mm across, a little more than the label's
    // box, so ink straying outside the box is measured too.
    for (int y = 950; y < 1650; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // With no ink at all both sides are zero and the comparison fails, so a missing label does not
    // pass.
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_LT(ink.right(), 60);
    // The dotted line alternates ink and paper along its length (a dot and a gap of twice its
    // width: 0.9 mm).
    int changes = 0;
    bool dark = false;
    // The line lies 10 mm below the top margin, at pixel row 200, and runs from 10 to 160 mm,
    // pixels 100 to 1600.
    for (int x = 100; x < 1600; ++x) {
        const bool d = qGray(page.pixel(x, 200)) < 128;
        changes += d != dark;
        dark = d;
    }
    // 150 mm at 0.9 mm a period gives about 166 dots with two changes each, some 333. A solid line
    // would give one or two.
    EXPECT_GT(changes, 300);

    QTemporaryDir dir;
    ASSERT_TRUE(doc.toHtml(dir.filePath("r.html")));
    QFile f(dir.filePath("r.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral(">KORVA &lt;&amp;&gt;</div>")));
    // CSS turns clockwise for positive angles, so a rotation of 90 in the style is anticlockwise
    // and the text reads upwards.
    EXPECT_TRUE(html.contains(QStringLiteral("transform:rotate(-90deg)")));
    EXPECT_EQ(html.count(QStringLiteral("data:image/png;base64,")), 1);
}

TEST(Report, CopiesPrintCollatedAndPdfPagesKeepTheirMargins)
{
    using namespace Report;
    Definition def;
    def.margins = QMarginsF(25, 10, 10, 10);
    def.recordCount = [] { return 2; };
    int record = 0;
    def.nextRecord = [&record](int r) {
        record = r;
        return r <= 2;
    };
    // Two bands of 200 mm do not fit in 277 mm, which puts each record on a page of its own.
    Band &band = def.addBand(BandType::Detail, 200);
    Label &name = band.label({0, 0, 60, 6});
    band.beforePrint = [&](bool &) { name.Caption = QStringLiteral("folha%1").arg(record); };
    const Document doc = render(def);
    ASSERT_EQ(doc.pageCount(), 2);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("copias.pdf"));
    ASSERT_TRUE(doc.print(printer, 3));
    // Splitting at white space also removes the form feeds pdftotext puts between pages, leaving
    // one word per printed page. Uncollated copies would read folha1 three times before folha2.
    const QStringList words = pdfText(dir.filePath("copias.pdf")).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    EXPECT_EQ(words, (QStringList{"folha1", "folha2", "folha1", "folha2", "folha1", "folha2"}));

    // The left margin of 25 mm is where the text starts on the PDF page, once.
    ASSERT_TRUE(doc.toPdf(dir.filePath("margem.pdf")));
    QProcess p;
    p.start("pdftotext", {"-bbox", dir.filePath("margem.pdf"), "-"});
    p.waitForFinished(30000);
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression("xMin=\"([0-9.]+)\"[^>]*>folha1<").match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    // pdftotext gives points, 72 to the inch. Were the margin applied by both the page layout and
    // the drawing, the text would start near 50 mm.
    EXPECT_NEAR(m.captured(1).toDouble() / 72 * 25.4, 25, 1);

    QStringList written;
    ASSERT_TRUE(doc.toImages(dir.filePath("folha.png"), 50, &written));
    // The first page keeps the given name; the second has its number put before the extension.
    EXPECT_EQ(written, (QStringList{dir.filePath("folha.png"), dir.filePath("folha-2.png")}));
    EXPECT_FALSE(QImage(dir.filePath("folha-2.png")).isNull());
}

TEST(Report, ColumnDetailsFillAcrossThenDownAndBreakPages)
{
    using namespace Report;
    Definition def;
    def.pageSize = customPaper(100, 70);
    def.margins = QMarginsF(5, 5, 5, 5);
    def.recordCount = [] { return 8; };
    int current = 0;
    def.nextRecord = [&current](int r) {
        current = r;
        return r <= 8;
    };
    def.addBand(BandType::Title, 10).text({0, 0, 50, 5}, QStringLiteral("título"));
    Band &cell = def.addBand(BandType::Detail, 20);
    cell.columns = 3;
    // Three cells of 28 mm and two gaps of 3 mm fill the 90 mm between the margins exactly, and
    // each cell starts 31 mm after the one before it.
    cell.columnWidth = 28;
    cell.columnSpacing = 3;
    cell.fixedHeight = true;
    Label &n = cell.label({1, 2, 20, 5});
    cell.beforePrint = [&](bool &) { n.Caption = QStringLiteral("E%1").arg(current); };
    def.addBand(BandType::Summary, 6).text({0, 0, 50, 5}, QStringLiteral("fim"));

    const Document doc = render(def);
    // A page of 60 mm usable: the title and two rows of three, then the rest.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageLayout().fullRect(QPageLayout::Millimeter).size(), QSizeF(100, 70));
    const auto page1 = pageRuns(doc, 0);
    // The label sits 1 mm right of and 2 mm below its cell's corner. E1 is at 5 + 1 = 6 and 5 + 10
    // + 2 = 17, E2 31 mm further right, E4 20 mm further down. After two rows only 10 mm remain,
    // so E7 opens page 2.
    struct Where
    {
        const char *text;
        double left, top;
    } expected[] = {{"E1", 6, 17}, {"E2", 37, 17}, {"E3", 68, 17}, {"E4", 6, 37}, {"E6", 68, 37}};
    for (const Where &w : expected) {
        const TextRun *r = find(page1, QString::fromLatin1(w.text));
        ASSERT_NE(r, nullptr) << w.text;
        EXPECT_NEAR(r->area.left(), w.left, 0.01) << w.text;
        EXPECT_NEAR(r->area.top(), w.top, 0.01) << w.text;
    }
    // The last row is half full; the summary starts below it, not beside it.
    const auto page2 = pageRuns(doc, 1);
    EXPECT_EQ(textOf(page2), (QStringList{"E7", "E8", "fim"}));
    EXPECT_NEAR(find(page2, "E8")->area.left(), 37, 0.01);
    // The half-full row takes 5 to 25 mm of page 2, and the summary's text starts at its band's
    // top.
    EXPECT_NEAR(find(page2, "fim")->area.top(), 25, 0.01);
}
