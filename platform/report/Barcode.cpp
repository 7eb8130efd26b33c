#include "platform/report/Barcode.h"

#include <QPainter>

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
    }
    return BARCODE_CODE128;
}

} // namespace

bool draw(QPainter &painter, const QRectF &rect, Kind kind, const QString &data, QString *error)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("Sem memória para o código de barras");
        return false;
    }
    symbol->symbology = symbologyOf(kind);
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    QByteArray bytes = data.toUtf8();
    if (kind == Kind::Codabar) {
        static const QByteArray guardas("ABCDabcd");
        if (bytes.isEmpty() || !guardas.contains(bytes.front()) || !guardas.contains(bytes.back()))
            bytes = 'A' + bytes + 'A';
    }
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), 0);
    if (rc >= ZINT_ERROR) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        return false;
    }
    const zint_vector *v = symbol->vector;
    if (!v || v->width <= 0 || v->height <= 0)
        return false;
    const double sx = rect.width() / v->width;
    const double sy = rect.height() / v->height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        painter.drawRect(QRectF(rect.x() + r->x * sx, rect.y() + r->y * sy, r->width * sx,
                                r->height * sy));
    }
    painter.restore();
    return true;
}

} // namespace Barcode
