/*
 * Encodes data with the zint library and paints the resulting rectangles, scaled from zint's units
 * to the target. Input checks and encoding come first, so a failure leaves the painter untouched.
 */
#include "platform/report/Barcode.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <zint.h>

namespace Barcode {

namespace {

int symbologyOf(Kind kind)
{
    switch (kind) {
    case Kind::Ean13:
        return BARCODE_EANX;
    case Kind::Interleaved2of5:
        return BARCODE_C25INTER;
    case Kind::Code128:
        return BARCODE_CODE128;
    case Kind::QrCode:
        return BARCODE_QRCODE;
    case Kind::Codabar:
        return BARCODE_CODABAR;
    case Kind::Code128C:
        // Same symbology as Code128; the check for digit pairs in draw() is what sets this kind
        // apart.
        return BARCODE_CODE128;
    }
    return BARCODE_CODE128;
}

} // namespace

bool draw(QPainter &painter, const QRectF &rect, Kind kind, const QString &data, QString *error)
{
    return draw(painter, rect, kind, data, Options(), error);
}

bool draw(QPainter &painter, const QRectF &rect, Kind kind, const QString &data,
          const Options &options, QString *error)
{
    if (kind == Kind::Code128C) {
        // Subset C only: an odd count or any other character would switch subsets.
        bool digits = !data.isEmpty() && data.size() % 2 == 0;
        // isDigit() also accepts digits of other scripts, hence the ASCII bound.
        for (QChar c : data)
            digits = digits && c.isDigit() && c.unicode() < 128;
        if (!digits) {
            if (error)
                *error = QStringLiteral("Código de barras 128 C aceita só pares de dígitos");
            return false;
        }
    }
    // Freed on each way out, and the vector read below goes with it.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("Sem memória para o código de barras");
        return false;
    }
    symbol->symbology = symbologyOf(kind);
    symbol->show_hrt = 0;
    symbol->whitespace_width = options.quietZone;
    symbol->border_width = 0;
    if (kind == Kind::QrCode && options.qrLevel > 0)
        symbol->option_1 = options.qrLevel;
    // Linear codes get blank modules at the sides only; a QR code needs them above and below too.
    if (kind == Kind::QrCode)
        symbol->whitespace_height = options.quietZone;
    QByteArray bytes = options.raw.isEmpty() ? data.toUtf8() : options.raw;
    // "12345" becomes "A12345A", while "A123B" keeps its own guards.
    if (kind == Kind::Codabar) {
        static const QByteArray guardas("ABCDabcd");
        if (bytes.isEmpty() || !guardas.contains(bytes.front()) || !guardas.contains(bytes.back()))
            bytes = 'A' + bytes + 'A';
    }
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (rc >= ZINT_ERROR) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        return false;
    }
    const zint_vector *v = symbol->vector;
    // Also keeps the divisions below away from zero.
    if (!v || v->width <= 0 || v->height <= 0)
        return false;
    double sx = rect.width() / v->width;
    double sy = rect.height() / v->height;
    QPointF at = rect.topLeft();
    // Linear codes stretch on each axis by itself. A QR symbol of 25 by 25 in a rectangle of 100
    // by 60 takes the smaller scale, 2.4, and moves right by (100 - 60) / 2 = 20.
    if (kind == Kind::QrCode) {
        sx = sy = std::min(sx, sy);
        at += QPointF((rect.width() - v->width * sx) / 2, (rect.height() - v->height * sy) / 2);
    }
    painter.save();
    // A pen would widen the bars by its outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        painter.drawRect(QRectF(at.x() + r->x * sx, at.y() + r->y * sy, r->width * sx,
                                r->height * sy));
    }
    painter.restore();
    return true;
}

} // namespace Barcode
