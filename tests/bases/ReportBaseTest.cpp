/*
 * Renders a sales report built on the report base and checks it as text read back from its PDF and
 * as page pixels. The fixture stores company 2 with a logo, selects it in the session and fills a
 * data set with 80 sales in two cities; the report class adds its own bands to what the base
 * draws. One test compares how often header, footer and totals occur with the page count. The
 * other replaces the modal runner, so the preview can be inspected without anyone closing it.
 */
#include "support/TestDatabase.h"

#include "core/FormBaseRelatorio.h"
#include "data/InstallationSettings.h"
#include "core/Utilities.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"

#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs the external pdftotext and returns what it writes to standard output. The -layout option
// keeps texts that stand side by side on the page on one line, which the label and value patterns
// depend on. If the program cannot be started the result is empty, and the counts of the caller
// then fail at zero.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A report of sales by city on the base: a group per city with its total, a grand total.
class TfRelVendasCidade : public TfFormBaseRelatorio
{
public:
    explicit TfRelVendasCidade(ClientDataSet *vendas)
    {
        using namespace Report;
        setDataSet(vendas);
        RLReport.addBand(BandType::ColumnHeader, 6)
            .text({5, 0, 100, 5}, "Cliente", bold())
            .text({150, 0, 40, 5}, "Valor", bold(9, Qt::AlignRight | Qt::AlignVCenter));
        // Group header and group footer name the same field, CIDADE, so the rows of a city stand
        // between its title and its total. The fixture appends one city completely before the
        // next, so those rows are already adjacent.
        RLReport.addBand(BandType::GroupHeader, 7, "CIDADE").field({0, 0, 100, 6}, "CIDADE", bold());
        RLReport.addBand(BandType::Detail, 5)
            .field({5, 0, 100, 5}, "CLIENTE")
            .field({150, 0, 40, 5}, "VALOR", plain(9, Qt::AlignRight | Qt::AlignVCenter), "#,##0.00");
        // Position, width and alignment repeat those of the VALOR column, so the total stands
        // under the amounts. The band decides what a sum covers: the same call gives 2.050,00 here
        // and 4.100,00 in the summary band.
        RLReport.addBand(BandType::GroupFooter, 7, "CIDADE")
            .text({100, 0, 40, 6}, "Total da cidade:")
            .sum({150, 0, 40, 6}, "VALOR", "#,##0.00", bold(9, Qt::AlignRight | Qt::AlignVCenter));
        RLReport.addBand(BandType::Summary, 8)
            .text({100, 0, 40, 6}, "Total geral:")
            .sum({150, 0, 40, 6}, "VALOR", "#,##0.00", bold(9, Qt::AlignRight | Qt::AlignVCenter));
    }
};

class ReportBase : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // One plain colour, so that the pixel check can recognise the logo on the rendered page.
        // It is encoded as PNG in memory because the company row takes the image as bytes.
        QImage logo(120, 80, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        // Works whether or not the database already holds the city; a plain insert could hit an
        // existing row.
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) "
                     "values (3500105, 'ADAMANTINA', 'ADAMANTINA', 'SP')");
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) "
                     "values (3527207, 'LUCELIA', 'LUCÉLIA', 'SP')");
        // The company points to the second city above. The report has to show the accented name
        // LUCÉLIA, which only NOMEACENTUADO holds.
        db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, "
                     "INSCRICAO_ESTADUAL, ID_MUNICIPIO, UF, CEP, FONE1, CELULAR1, EMAIL1, LOGO) "
                     "values (2, 'LOJA LUCÉLIA', 'COMERCIAL LUCÉLIA LTDA', '12.345.678/0001-95', "
                     "'123.456.789.110', 3527207, 'SP', '17780-000', '(018)3551-1234', "
                     "'(018)99765-4321', 'loja@lucelia.com.br', :pa0)",
                     {png});
        clientSession().idEmpresa_DM = 2;

        vendas.declareFields("CIDADE string(30); CLIENTE string(40); VALOR decimal(15,2)");
        vendas.createDataSet();
        for (const char *city : {"ADAMANTINA", "LUCÉLIA"}) {
            // 80 detail rows of height 5 need 400, more than one page takes, so the report reaches
            // the second page that the test requires.
            for (int i = 1; i <= 40; ++i) {
                vendas.append();
                vendas.fieldByName("CIDADE")->setAsString(QString::fromUtf8(city));
                vendas.fieldByName("CLIENTE")->setAsString(QStringLiteral("CLIENTE %1").arg(i));
                // Multiples of 2.5 are exact in binary floating point, so the totals carry no
                // rounding error.
                vendas.fieldByName("VALOR")->setAsFloat(i * 2.5);
                vendas.post();
            }
        }
    }

    // The reports keep working on this object through a pointer, so it must outlive them; as a
    // fixture member it does.
    ClientDataSet vendas{"cdsVendas"};
};

} // namespace

TEST_F(ReportBase, EveryPageCarriesTheSelectedCompanyAndTheSystemFooter)
{
    TfRelVendasCidade rel(&vendas);
    // Checked before rendering: the system line is already filled when the constructor returns.
    EXPECT_EQ(rel.rlSistema, QStringLiteral("(Sistema Korva - Versão: %1 e-mail contato : %2)")
                                 .arg(VersaoDoExecutavel(), InstallationSettings::makerContactEmail()));
    const Report::Document doc = rel.Renderizar();
    const int pages = doc.pageCount();
    // Stops the test here, since on a single page the once-per-page counts below would prove
    // little.
    ASSERT_GE(pages, 2);
    const QString file = m_dir.filePath("vendas.pdf");
    ASSERT_TRUE(doc.toPdf(file));
    const QString text = pdfText(file);

    // Counts over the text of all pages together, so a result equal to the page count stands for
    // one occurrence per page.
    auto lines = [&](const QString &pattern) {
        return text.count(QRegularExpression(pattern, QRegularExpression::MultilineOption));
    };
    // The header of company 2, drawn on every page.
    EXPECT_EQ(lines("Razão Social :\\s+COMERCIAL LUCÉLIA LTDA"), pages) << text.toStdString();
    EXPECT_EQ(lines("Nome Fantasia :\\s+LOJA LUCÉLIA"), pages);
    EXPECT_EQ(lines("CNPJ :\\s+12\\.345\\.678/0001-95\\s+I\\.E\\. :\\s+123\\.456\\.789\\.110"), pages);
    EXPECT_EQ(lines("Cidade:\\s+LUCÉLIA\\s+UF :\\s+SP\\s+CEP :\\s+17\\.?780-000"), pages);
    EXPECT_EQ(lines("e-mail:\\s+loja@lucelia\\.com\\.br"), pages);
    EXPECT_EQ(text.count("EMPRESA PADRÃO"), 0);
    // The footer: page x of y and the system line.
    EXPECT_EQ(lines(QStringLiteral("Página : 1 de: %1").arg(pages)), 1);
    // Both places take the same number: with 3 pages this looks for "Página : 3 de: 3", found on
    // the last page alone.
    EXPECT_EQ(lines(QStringLiteral("Página : %1 de: %1").arg(pages)), 1);
    EXPECT_EQ(lines("Data e Hora da Impressão : \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"), pages);
    EXPECT_EQ(text.count(rel.rlSistema), pages);
    // The descendant's groups and totals: 2,50 x (1 + ... + 40) per city.
    EXPECT_EQ(lines("Total da cidade:\\s+2\\.050,00"), 2);
    EXPECT_EQ(lines("Total geral:\\s+4\\.100,00"), 1);

    // The company logo sits at the top left of the page.
    const QImage page = doc.pageImage(0, 96);
    // Pixels per millimetre at 96 dpi, about 3.78. The scan runs along one row, 14 mm down (y =
    // 52), from x = 45 to 142.
    const double k = 96 / 25.4;
    int red = 0;
    for (int x = int(12 * k); x < int(38 * k); ++x) {
        const QRgb p = page.pixel(x, int(14 * k));
        // The limits leave room for colours blended by scaling, and 20 red pixels out of 98 leave
        // room for the logo's exact width.
        if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
            ++red;
    }
    EXPECT_GT(red, 20);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

TEST_F(ReportBase, ThePreviewOpensModallyWithTheSystemCaption)
{
    TfRelVendasCidade rel(&vendas);
    QString caption;
    int pages = 0;
    // Takes the place of the modal loop: it reads the dialog while it still exists and returns at
    // once, so PreviewModal does not wait for a user.
    ModalRunner::setRunner([&](QDialog *d) {
        caption = d->windowTitle();
        pages = static_cast<ReportPreview *>(d)->document().pageCount();
        return int(QDialog::Accepted);
    });
    rel.PreviewModal();
    // The runner holds references to locals of this test, so it must not outlive them.
    ModalRunner::setRunner(nullptr);
    EXPECT_EQ(caption, "KORVA - Brenta");
    // Rendering a second time from the same data set has to give the same number of pages.
    EXPECT_EQ(pages, rel.Renderizar().pageCount());
}
