#include "support/Printers.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QLabel>
#include <QToolButton>

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString pdfText(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    def.dataSet = ds;
    def.addBand(BandType::PageHeader, 12)
        .text({0, 0, 120, 6}, "EMPRESA PADRÃO", bold(11))
        .text({140, 0, 50, 6}, "Página %PAGE% de %PAGES%", plain(8, Qt::AlignRight | Qt::AlignVCenter))
        .line({0, 10, 190, 10});
    def.addBand(BandType::GroupHeader, 7, "CIDADE").field({0, 0, 100, 6}, "CIDADE", bold());
    def.addBand(BandType::Detail, 5)
        .field({5, 0, 100, 5}, "CLIENTE")
        .field({150, 0, 40, 5}, "VALOR", plain(9, Qt::AlignRight | Qt::AlignVCenter), "#,##0.00");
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
    ASSERT_GE(doc.pageCount(), 3);
    QTemporaryDir dir;
    const QString file = dir.filePath("vendas.pdf");
    ASSERT_TRUE(doc.toPdf(file));
    const QString text = pdfText(file);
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
    ModalRunner::setRunner([&](QDialog *d) {
        auto *preview = qobject_cast<ReportPreview *>(d);
        EXPECT_NE(preview, nullptr);
        auto *label = d->findChild<QLabel *>("lblPagina");
        EXPECT_EQ(label->text(), QStringLiteral("Página 1 de %1").arg(preview->document().pageCount()));
        d->findChild<QToolButton *>("btnUltima")->click();
        pagesSeen = preview->currentPage() + 1;
        EXPECT_TRUE(preview->saveAsPdf(dir.filePath("preview.pdf")));
        return int(QDialog::Accepted);
    });
    previewReport(def);
    ModalRunner::setRunner(nullptr);
    EXPECT_EQ(pagesSeen, Report::render(def).pageCount());
    EXPECT_TRUE(pdfText(dir.filePath("preview.pdf")).contains("Total geral:"));
}
