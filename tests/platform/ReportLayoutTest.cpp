#include "support/PdfText.h"
#include "support/Printers.h"

#include "platform/report/Report.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Report;

namespace {

// The texts of each placement of a page with their boxes.
std::vector<TextRun> runsOf(const Document &doc, int page)
{
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter p(&scratch);
    std::vector<TextRun> runs;
    doc.drawPage(p, page, 1.0, &runs);
    return runs;
}

QStringList textsOf(const Document &doc, int page)
{
    QStringList out;
    for (const TextRun &r : runsOf(doc, page))
        out << r.text;
    return out;
}

const TextRun *runOf(const std::vector<TextRun> &runs, const QString &text)
{
    for (const TextRun &r : runs) {
        if (r.text == text)
            return &r;
    }
    return nullptr;
}

QString pdfInfo(const QString &file, const QString &entry)
{
    QProcess p;
    p.start("pdfinfo", {file});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(entry + ':'))
            return line.mid(entry.size() + 1).trimmed();
    }
    return {};
}

} // namespace

// One record whose item rows print inside it: the first-page footer leaves the later pages
// to the rows, each row's handler may move and colour its band's elements, and a summary
// follows the last row.
TEST(ReportLayout, RowsInsideARecordWithFirstPageFootersAndPerRowHooks)
{
    Definition def;
    def.pageSize = customPaper(100, 100);
    def.margins = QMarginsF(5, 5, 5, 5); // 90 mm usable
    int linha = -1;
    Band &titulo = def.addBand(BandType::Title, 10);
    titulo.text({0, 0, 90, 5}, "NOTA", {});
    Band &cabecalho = def.addBand(BandType::PageHeader, 10);
    cabecalho.text({0, 0, 90, 5}, "FL. %PAGE%/%PAGES%", {});
    Band &itens = def.addBand(BandType::Detail, 10);
    itens.fixedHeight = true;
    Label &item = itens.label({0, 0, 30, 5});
    itens.subRows = [] { return 10; };
    itens.selectSubRow = [&linha](int i) { linha = i; };
    itens.beforePrint = [&](bool &) {
        item.Caption = QStringLiteral("item %1").arg(linha + 1);
        item.rect.moveLeft(linha % 2 ? 40 : 0);
        itens.background = linha % 2 ? QColor(0xE5, 0xE5, 0xE5) : QColor();
    };
    Band &obs = def.addBand(BandType::Detail, 5);
    obs.withSubRows = true;
    obs.text({0, 0, 30, 5}, "obs", {});
    obs.beforePrint = [&linha](bool &print) { print = linha == 0; };
    def.addBand(BandType::Summary, 5).text({0, 0, 90, 5}, "FIM", {});
    Band &rodape = def.addBand(BandType::PageFooter, 30);
    rodape.firstPageOnly = true;
    rodape.text({0, 0, 90, 5}, "DADOS ADICIONAIS", {});

    const Document doc = render(def);
    // Page 1: 90 - 30 footer - 10 header - 10 title = 40 mm: item 1, its note, items 2-4;
    // page 2 has 80 mm for the other seven items and the summary.
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = textsOf(doc, 0), p2 = textsOf(doc, 1);
    EXPECT_TRUE(p1.contains("DADOS ADICIONAIS"));
    EXPECT_FALSE(p2.contains("DADOS ADICIONAIS"));
    EXPECT_TRUE(p1.contains("obs"));
    EXPECT_EQ(p1.filter("item").size(), 3);
    EXPECT_EQ(p2.filter("item").size(), 7);
    EXPECT_TRUE(p2.contains("FIM"));
    EXPECT_TRUE(p1.contains("FL. 1/2"));
    const auto r1 = runsOf(doc, 0);
    ASSERT_TRUE(runOf(r1, "item 1") && runOf(r1, "item 2"));
    EXPECT_LT(runOf(r1, "item 1")->area.left() + 30, runOf(r1, "item 2")->area.left());

    // Appended documents keep their own page numbers.
    Document job = render(def);
    job.append(render(def));
    ASSERT_EQ(job.pageCount(), 4);
    EXPECT_EQ(job.pageNumber(2), 1);
    EXPECT_EQ(job.pageCountOf(2), 2);
    EXPECT_TRUE(textsOf(job, 2).contains("FL. 1/2"));
}

TEST(ReportLayout, RollPaperIsAsLongAsItsReceipt)
{
    for (int linhas : {3, 40}) {
        Definition def;
        def.rollWidthMm = 80;
        def.margins = QMarginsF(2, 2, 2, 2);
        def.recordCount = [linhas] { return linhas; };
        def.addBand(BandType::Detail, 5).text({0, 0, 70, 5}, "linha", {});
        def.addBand(BandType::PageFooter, 10).text({0, 0, 70, 5}, "fim do cupom", {});
        const Document doc = render(def);
        ASSERT_EQ(doc.pageCount(), 1);
        const QSizeF folha = doc.pageLayout(0).fullRect(QPageLayout::Millimeter).size();
        EXPECT_NEAR(folha.width(), 80, 0.5);
        EXPECT_NEAR(folha.height(), linhas * 5 + 10 + 4, 0.5);
        EXPECT_TRUE(textsOf(doc, 0).contains("fim do cupom"));
    }
}

TEST(ReportLayout, ShrinkingTextWatermarkAndPdfInformation)
{
    TextStyle s = plain(12);
    const QString chave = "3519 0811 2223 3300 0181 5500 1000 0000 5710 0000 0095";
    const double tamanho = fittingPointSize(chave, s, 80);
    EXPECT_LT(tamanho, 12);
    s.pointSize = tamanho;
    EXPECT_LE(textWidthMm(chave, s), 80);
    s.pointSize = tamanho + 1;
    EXPECT_GT(textWidthMm(chave, s), 80);

    Definition def;
    Band &b = def.addBand(BandType::Detail, 10);
    Label &l = b.label({0, 0, 80, 6}, chave, plain(12));
    l.shrinkToFit = true;
    QImage marca(20, 20, QImage::Format_RGB32);
    marca.fill(Qt::red);
    Picture &fundo = def.pageUnderlay().picture({50, 100, 100, 100});
    fundo.Image = marca;
    def.keywords = "Número:000.000.057; Destinatário: Cliente (Especial)";
    Document doc = render(def);
    doc.setTitle("DANFE - Nota fiscal nº 000.000.057");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("a.pdf");
    ASSERT_TRUE(doc.toPdf(pdf));
    EXPECT_EQ(pdfInfo(pdf, "Title"), "DANFE - Nota fiscal nº 000.000.057");
    EXPECT_EQ(pdfInfo(pdf, "Keywords"), "Número:000.000.057; Destinatário: Cliente (Especial)");
    EXPECT_TRUE(pdfTextOf(pdf).contains(chave));
    // The watermark lies under the texts.
    const QImage pagina = doc.pageImage(0, 50);
    EXPECT_EQ(pagina.pixelColor(int(100 / 25.4 * 50), int(150 / 25.4 * 50)), QColor(Qt::red));
}

TEST(ReportLayout, AccessKeyBarsAndQrWithByteOrderMarkScan)
{
    QImage folha(1400, 700, QImage::Format_RGB32);
    folha.fill(Qt::white);
    const QString chave = "35190811222333000181550010000000571000000095";
    {
        QPainter p(&folha);
        QString erro;
        ASSERT_TRUE(Barcode::draw(p, QRectF(40, 40, 1300, 200), Barcode::Kind::Code128C, chave, &erro))
            << erro.toStdString();
        EXPECT_FALSE(Barcode::draw(p, QRectF(40, 40, 100, 100), Barcode::Kind::Code128C, "123", &erro));
        EXPECT_FALSE(Barcode::draw(p, QRectF(40, 40, 100, 100), Barcode::Kind::Code128C, "12AB", &erro));
        Barcode::Options qr;
        qr.qrLevel = 1;
        qr.quietZone = 1;
        qr.raw = QByteArray("\xEF\xBB\xBF") + QByteArray("https://exemplo.fazenda/qr?p=").append(chave.toLatin1());
        ASSERT_TRUE(Barcode::draw(p, QRectF(40, 280, 800, 400), Barcode::Kind::QrCode, QString(), qr, &erro))
            << erro.toStdString();
    }
    QTemporaryDir dir;
    ASSERT_TRUE(folha.save(dir.filePath("c.png")));
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", "-Sdisable", "-Scode128.enable", "-Sqrcode.enable", dir.filePath("c.png")});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    const QStringList lidos = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lidos.contains("CODE-128:" + chave)) << lidos.join('|').toStdString();
    // The QR symbol carries the bytes as given, the byte-order mark first.
    QProcess qr;
    qr.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", "-Sqrcode.binary",
                         dir.filePath("c.png")});
    ASSERT_TRUE(qr.waitForFinished(30000));
    EXPECT_EQ(qr.readAllStandardOutput().trimmed(),
              QByteArray("\xEF\xBB\xBF") + "https://exemplo.fazenda/qr?p=" + chave.toLatin1());
}

// Column headings longer than their columns, side by side as a list's headings are: each is
// broken into lines or cut at its column's width, so that no two overlap on the PDF page.
// The words' boxes come from pdftotext -bbox (points; a millimetre is 72 / 25.4 points).
TEST(ReportLayout, LongColumnHeadingsStayWithinTheirColumns)
{
    struct Coluna
    {
        double left, width;
        QString heading;
    };
    // The last heading is one word longer than its column: it is cut there.
    const std::vector<Coluna> colunas{
        {0, 22, "Quantidade vendida no período"},
        {22, 18, "Valor unitário médio praticado"},
        {40, 16, "Desconto concedido"},
        {56, 12, "Comissionamento"},
        {68, 40, "Cliente"},
    };
    Definition def;
    Band &titulos = def.addBand(BandType::ColumnHeader, 5);
    for (const Coluna &c : colunas)
        titulos.text({c.left, 0, c.width, 5}, c.heading, bold(9));
    def.addBand(BandType::Detail, 5).text({0, 0, 60, 5}, "linha");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("titulos.pdf");
    ASSERT_TRUE(render(def).toPdf(pdf));

    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression palavra(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // The box of each heading: the union of its words' boxes.
    std::vector<QRectF> caixas(colunas.size());
    QStringList lidas(qsizetype(colunas.size()));
    QRectF linha;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QRectF r(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        if (m.captured(5) == "linha")
            linha = r;
        for (size_t i = 0; i < colunas.size(); ++i) {
            const QStringList palavras = colunas[i].heading.split(' ');
            bool minha = palavras.contains(m.captured(5));
            // A word cut at the column's edge is the start of one of the heading's words.
            for (const QString &w : palavras)
                minha = minha || (m.captured(5).size() >= 4 && w.startsWith(m.captured(5)));
            if (minha) {
                caixas[i] = caixas[i].isNull() ? r : caixas[i].united(r);
                lidas[qsizetype(i)] += m.captured(5) + ' ';
            }
        }
    }
    const double ptPorMm = 72 / 25.4;
    const double margem = 10 * ptPorMm;
    for (size_t i = 0; i < colunas.size(); ++i) {
        SCOPED_TRACE(colunas[i].heading.toStdString());
        ASSERT_FALSE(caixas[i].isNull()) << "heading not on the page";
        EXPECT_GE(caixas[i].left(), margem + colunas[i].left * ptPorMm - 0.5);
        EXPECT_LE(caixas[i].right(), margem + (colunas[i].left + colunas[i].width) * ptPorMm + 0.5);
        for (size_t j = i + 1; j < colunas.size(); ++j)
            EXPECT_FALSE(caixas[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(caixas[j]))
                << colunas[j].heading.toStdString();
    }
    // Headings that fit broken into words keep every word; the last fits as it is.
    EXPECT_EQ(lidas[0].trimmed(), "Quantidade vendida no período");
    EXPECT_EQ(lidas[1].trimmed(), "Valor unitário médio praticado");
    EXPECT_EQ(lidas[4].trimmed(), "Cliente");
    EXPECT_TRUE(lidas[3].startsWith("Comis")) << lidas[3].toStdString();
    EXPECT_NE(lidas[3].trimmed(), "Comissionamento");
    // The band grew to hold the lines: the detail row is printed below every heading.
    ASSERT_FALSE(linha.isNull());
    for (const QRectF &c : caixas)
        EXPECT_GE(linha.top(), c.bottom() - 0.5);
}
