#include "fiscal/ReceiptFixtures.h"
#include "support/PdfText.h"
#include "support/Printers.h"

#include "fiscal/printing/sat/TucaSATExtratoFortes.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ReceiptFixtures::preencherCFe;
using ReceiptFixtures::preencherCancelamento;

namespace {

// Waits up to 60 seconds and returns standard output alone. The exit code is not looked at: a
// program that cannot start gives empty bytes, and the checks that look for content then fail.
QByteArray executarBytes(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// For plain text output. Code contents go through executarBytes instead, because decoding UTF-8
// can drop a leading byte-order mark.
QString executar(const QString &programa, const QStringList &args)
{
    return QString::fromUtf8(executarBytes(programa, args));
}

struct Pdf
{
    QString texto;
    QString info;
    QByteArray codigos; // what zbarimg reads on the page, every symbol one after the other
};

// Reads one PDF in three ways. The picture has a fixed name inside dir, so a second call with the
// same folder replaces the first picture.
Pdf lerPdf(const QString &arquivo, const QTemporaryDir &dir)
{
    Pdf r;
    r.texto = pdfTextOf(arquivo);
    r.info = executar(QStringLiteral("pdfinfo"), {arquivo});
    // A name without suffix: pdftoppm appends ".png" itself, and -singlefile keeps it from adding
    // a page number. The later steps rely on exactly that name.
    const QString png = dir.filePath(QStringLiteral("pagina"));
    executar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"),
              QStringLiteral("-png"), arquivo, png});
    // Bytes as encoded, so that a byte-order mark before the QR text would show.
    r.codigos = executarBytes(QStringLiteral("zbarimg"),
                              {QStringLiteral("-q"), QStringLiteral("--raw"),
                               QStringLiteral("-Sbinary"), png + QStringLiteral(".png")});
    // When the variable names a folder, the page picture is kept there under the PDF's base name,
    // as the temporary folder vanishes with the test. QFile::copy does not overwrite, so an older
    // picture of that name stays.
    if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
        QFile::copy(
            png + QStringLiteral(".png"),
            QDir(pasta).filePath(QFileInfo(arquivo).completeBaseName() + QStringLiteral(".png")));
    return r;
}

// The first number is the width in points, 72 to the inch: 226.77 pts x 25.4 / 72 gives 80 mm.
// Text without a page size gives 0, which fails the width check.
double larguraPaginaMM(const QString &info)
{
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    return re.match(info).captured(1).toDouble() * 25.4 / 72;
}

} // namespace

// The report extrato on 80 mm and 58 mm rolls: one page as long as the receipt, the texts and
// the QR code readable.
TEST(ExtratoSATReport, SaleOnBothRollWidthsAsPdf)
{
    TCFe cfe;
    preencherCFe(cfe);
    // Built from the same document fields by the receipt class's own function, so the comparison
    // below tests how the code is drawn and encoded, not the layout of its fields.
    const QString qr = TTucaSATExtratoClass::CalcularConteudoQRCode(
        cfe.infCFe.ID, cfe.ide.dhEmi(), cfe.Total.vCFe.toDouble(), cfe.Dest.CNPJCPF,
        cfe.ide.assinaturaQRCODE);
    struct Caso
    {
        // The roll width in the unit of LarguraBobina; mm is the page width expected from it.
        int largura;
        double mm;
        bool lateral;
    };
    for (const Caso caso : {Caso{302, 80, true}, Caso{219, 58, false}}) {
        SCOPED_TRACE(caso.largura);
        QTemporaryDir dir;
        TTucaSATExtratoFortes extrato;
        extrato.LarguraBobina = caso.largura;
        extrato.ImprimeQRCodeLateral = caso.lateral;
        extrato.Filtro = fiPDF;
        extrato.NomeDocumento = dir.filePath(QStringLiteral("extrato-%1.pdf").arg(caso.largura));
        extrato.ImprimirExtrato(&cfe);
        const Pdf pdf = lerPdf(extrato.NomeDocumento, dir);
        // Half a millimetre of tolerance absorbs rounding between report units and PDF points.
        EXPECT_NEAR(larguraPaginaMM(pdf.info), caso.mm, 0.5);
        // The line end after the 1 keeps a count such as 12 from matching.
        EXPECT_TRUE(pdf.info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        // The document information carries the key in groups of four digits.
        EXPECT_TRUE(pdf.info.contains(QStringLiteral("CFe: 3526 1208 2235")));
        EXPECT_TRUE(pdf.texto.contains(QStringLiteral("EXTRATO N° 000123 do CUPOM FISCAL")));
        EXPECT_TRUE(pdf.texto.contains(QStringLiteral("10,50 L X 5,799 (9,50)")));
        // On the narrow roll the item line leaves no room for the description.
        EXPECT_EQ(pdf.texto.contains(QStringLiteral("Gasolina Comum")), caso.largura == 302);
        EXPECT_TRUE(pdf.texto.contains(QStringLiteral("64,89")));
        EXPECT_TRUE(pdf.texto.contains(QStringLiteral("Simples Nacional")));
        // With the QR code beside the texts, this label and number are not found as one run of
        // text, so the check expects them just in the layout without it.
        EXPECT_EQ(pdf.texto.contains(QStringLiteral("CPF/CNPJ Consumidor: 123.456.789-09")),
                  !caso.lateral);
        // The QR code holds the text alone: a phone reads a byte-order mark as text.
        EXPECT_TRUE(pdf.codigos.contains(qr.toUtf8())) << pdf.codigos.toStdString();
        EXPECT_FALSE(pdf.codigos.contains("\xEF\xBB\xBF")) << pdf.codigos.toHex().toStdString();
    }
}

TEST(ExtratoSATReport, ShortCancellationHtmlAndPreview)
{
    TCFe cfe;
    preencherCFe(cfe);
    TCFeCanc canc;
    preencherCancelamento(canc);
    QTemporaryDir dir;

    // One object serves the whole test, so settings carry over from step to step: the logo set
    // further down is still there for the HTML file and the preview.
    TTucaSATExtratoFortes extrato;
    extrato.Filtro = fiPDF;
    extrato.NomeDocumento = dir.filePath(QStringLiteral("resumido.pdf"));
    extrato.ImprimirExtratoResumido(&cfe);
    const QString resumido = pdfTextOf(extrato.NomeDocumento);
    EXPECT_FALSE(resumido.contains(QStringLiteral("Gasolina")));
    EXPECT_FALSE(resumido.contains(QStringLiteral("VL ITEM")));
    EXPECT_TRUE(resumido.contains(QStringLiteral("TOTAL R$")));
    EXPECT_TRUE(resumido.contains(QStringLiteral("Dinheiro")));

    // The cancellation shows its own number unpadded, then both documents' keys.
    extrato.NomeDocumento = dir.filePath(QStringLiteral("cancelamento.pdf"));
    canc.ide.nCFe = 123;
    extrato.ImprimirExtratoCancelamento(&cfe, &canc);
    const QString cancelado = pdfTextOf(extrato.NomeDocumento);
    EXPECT_TRUE(cancelado.contains(QStringLiteral("EXTRATO N° 123 do CUPOM FISCAL")));
    EXPECT_TRUE(cancelado.contains(QStringLiteral("CANCELAMENTO")));
    EXPECT_TRUE(
        cancelado.contains(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO")));
    EXPECT_TRUE(cancelado.contains(QStringLiteral("4765 4321")));

    // A logo beside the issuer's header.
    QImage logo(77, 50, QImage::Format_RGB32);
    // A new QImage of a given size has undefined pixels until it is filled.
    logo.fill(Qt::darkBlue);
    extrato.PictureLogo = logo;
    extrato.NomeDocumento = dir.filePath(QStringLiteral("logo.pdf"));
    extrato.ImprimirExtrato(&cfe);
    // The header and consumer texts must still be there once the logo takes its share of the
    // width.
    const QString comLogo = lerPdf(extrato.NomeDocumento, dir).texto;
    EXPECT_TRUE(comLogo.contains(QStringLiteral("MERCADO BOA VISTA LTDA")));
    EXPECT_TRUE(comLogo.contains(QStringLiteral("Consumidor")));

    extrato.Filtro = fiHTML;
    extrato.NomeDocumento = dir.filePath(QStringLiteral("extrato.html"));
    extrato.ImprimirExtrato(&cfe);
    QFile html(extrato.NomeDocumento);
    // Stops here if the file was not written, as there would be nothing to read.
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(html.readAll()).contains(QStringLiteral("MERCADO BOA VISTA LTDA")));

    // Printing with preview shows the receipt and writes nothing.
    extrato.Filtro = fiNenhum;
    int previews = 0;
    // setRunner hands back the runner it replaces. The lambda refers to the local counter, so the
    // former runner has to be put back before this test ends.
    auto anterior = ModalRunner::setRunner([&](QDialog *d) {
        // Other dialogs are accepted as well but not counted, so the total of one stands for the
        // preview alone.
        if (auto *p = qobject_cast<ReportPreview *>(d)) {
            ++previews;
            EXPECT_EQ(p->document().pageCount(), 1);
        }
        return int(QDialog::Accepted);
    });
    extrato.ImprimirExtrato(&cfe);
    ModalRunner::setRunner(anterior);
    EXPECT_EQ(previews, 1);
}

TEST(ExtratoSATReport, PaperWidthAndQrBitmap)
{
    EXPECT_EQ(TTucaSATExtratoFortes::LarguraPapelMM(302), 80);
    EXPECT_EQ(TTucaSATExtratoFortes::LarguraPapelMM(219), 58);
    // Version 1 is 21 modules; one module of quiet zone at each side.
    const QImage qr = QRCodeBitmapSAT(QStringLiteral("1"));
    // One pixel per module: 21 + 2 = 23. Pixel (0, 0) lies in the quiet zone, and (1, 1) is the
    // dark corner of the first finder pattern.
    EXPECT_EQ(qr.width(), 23);
    EXPECT_EQ(qr.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(qr.pixelColor(1, 1), QColor(Qt::black));
}
