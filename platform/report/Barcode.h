#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Barcodes and QR codes drawn as vectors (bars stay exact in a PDF and on paper).
namespace Barcode {

// Codabar data without its start and stop characters (A to D) gets "A" at both ends.
enum class Kind { Ean13, Interleaved2of5, Code128, QrCode, Codabar };

// Draws the code's symbol scaled into the rectangle (device units). False with an error text
// when the data cannot be encoded in that symbology.
bool draw(QPainter &painter, const QRectF &rect, Kind kind, const QString &data,
          QString *error = nullptr);

} // namespace Barcode
