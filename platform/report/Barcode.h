#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

// Barcodes and QR codes drawn as vectors (bars stay exact in a PDF and on paper).
namespace Barcode {

// Codabar data without its start and stop characters (A to D) gets "A" at both ends.
// Code128C takes an even number of digits only (access keys), two digits per bar group.
enum class Kind { Ean13, Interleaved2of5, Code128, QrCode, Codabar, Code128C };

struct Options
{
    // QR error correction 1 (L) to 4 (H); 0 leaves the library's choice.
    int qrLevel = 0;
    // Blank modules around the symbol.
    int quietZone = 0;
    // Data bytes given as they are, instead of the text's UTF-8 (a BOM first, for instance).
    QByteArray raw;
};

// Draws the code's symbol scaled into the rectangle (device units); a QR code stays square,
// centred. False with an error text when the data cannot be encoded in that symbology.
bool draw(QPainter &painter, const QRectF &rect, Kind kind, const QString &data,
          QString *error = nullptr);
bool draw(QPainter &painter, const QRectF &rect, Kind kind, const QString &data,
          const Options &options, QString *error = nullptr);

} // namespace Barcode
