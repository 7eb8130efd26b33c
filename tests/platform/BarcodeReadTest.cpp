/*
 * Draws each sample into a bitmap, saves it as PNG and compares what the external decoder prints,
 * symbology prefix included, with the expected text.
 */
#include "support/Printers.h"

#include "platform/report/Barcode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What a scanner reads from each symbology as drawn: the image goes through zbarimg.
TEST(Barcode, ScannersReadTheDrawnSymbols)
{
    struct Case
    {
        Barcode::Kind kind;
        // Codabar data without start and stop letters reads back framed by A, as 12345678 gives
        // A12345678A; data with its own, B1234-5678C, keeps them.
        const char *data, *read;
    } cases[] = {
        {Barcode::Kind::Ean13, "7891234567895", "EAN-13:7891234567895"},
        {Barcode::Kind::Codabar, "12345678", "Codabar:A12345678A"},
        {Barcode::Kind::Codabar, "B1234-5678C", "Codabar:B1234-5678C"},
        {Barcode::Kind::Code128, "25-2", "CODE-128:25-2"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        QImage image(700, 220, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&image);
            QString error;
            ASSERT_TRUE(Barcode::draw(p, QRectF(50, 30, 600, 160), c.kind, c.data, &error))
                << error.toStdString();
        }
        const QString file = dir.filePath("code.png");
        ASSERT_TRUE(image.save(file));
        QProcess zbar;
        // Order matters: everything is disabled first, then just these three symbologies are
        // enabled.
        zbar.start("zbarimg", {"--quiet", "-Sdisable", "-Sean13.enable", "-Scodabar.enable",
                               "-Scode128.enable", file});
        ASSERT_TRUE(zbar.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), c.read);
    }
}
