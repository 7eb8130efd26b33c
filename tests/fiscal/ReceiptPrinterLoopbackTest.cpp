#include "fiscal/ReceiptFixtures.h"
#include "support/LoopbackRawPrinter.h"
#include "support/Printers.h"

#include "fiscal/printing/danfe/TucaNFeDANFeESCPOS.h"
#include "fiscal/printing/sat/TucaSATExtratoESCPOS.h"
#include "platform/report/Barcode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ReceiptFixtures::preencherCFe;

namespace {

// The data of the QR codes stored in the printer by ESC/POS (GS ( k ... 49 80 48 data).
QStringList qrArmazenados(const QByteArray &bytes)
{
    QStringList r;
    const QByteArray marca = QByteArray::fromHex("1d286b");
    for (qsizetype i = bytes.indexOf(marca); i >= 0; i = bytes.indexOf(marca, i + 1)) {
        const int n = uchar(bytes.at(i + 3)) + 256 * uchar(bytes.at(i + 4));
        if (bytes.mid(i + 5, 3) == QByteArray::fromHex("315030"))
            r << QString::fromUtf8(bytes.mid(i + 8, n - 3));
    }
    return r;
}

// What a scanner reads from the QR code of that text as zint draws it.
QString lerQR(const QString &dados)
{
    QTemporaryDir dir;
    QImage img(600, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    EXPECT_TRUE(Barcode::draw(p, QRectF(50, 50, 500, 500), Barcode::Kind::QrCode, dados));
    p.end();
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    img.save(png);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

// A network receipt printer on 127.0.0.1 gets the receipt as ESC/POS, cut at the end; the QR
// code it is asked to print holds the receipt's QR content and reads back from the symbol.
TEST(ReceiptPrinterLoopback, ExtratoAndDanfceReachANetworkPrinter)
{
    TCFe cfe;
    preencherCFe(cfe);
    TNFe nfe;
    ReceiptFixtures::preencherNFCe(nfe);
    const QString qrCFe = TTucaSATExtratoClass::CalcularConteudoQRCode(
        cfe.infCFe.ID, cfe.ide.dhEmi(), cfe.Total.vCFe.toDouble(), cfe.Dest.CNPJCPF,
        cfe.ide.assinaturaQRCODE);

    for (int caso = 0; caso < 2; ++caso) {
        SCOPED_TRACE(caso);
        LoopbackRawPrinter rede;
        TTucaPosPrinter printer;
        printer.Porta = QStringLiteral("127.0.0.1:%1").arg(rede.port());
        QString qrEsperado;
        if (caso == 0) {
            TTucaSATExtratoESCPOS extrato;
            extrato.SetPosPrinter(&printer);
            extrato.ImprimirExtrato(&cfe);
            qrEsperado = qrCFe;
        } else {
            TTucaNFeDANFeESCPOS danfce;
            danfce.SetPosPrinter(&printer);
            danfce.ImprimirDANFE(&nfe);
            qrEsperado = nfe.infNFeSupl.qrCode;
        }
        printer.Desativar();
        const QByteArray bytes = rede.received();
        EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("1b7402")))
            << bytes.left(8).toHex().toStdString();
        EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("1d5600")))
            << bytes.right(8).toHex().toStdString();
        EXPECT_TRUE(bytes.contains("JOSE DA SILVA"));
        const QStringList qrs = qrArmazenados(bytes);
        ASSERT_EQ(qrs.size(), 1);
        EXPECT_EQ(qrs.first(), qrEsperado);
        EXPECT_EQ(lerQR(qrs.first()), qrEsperado);
    }
}
