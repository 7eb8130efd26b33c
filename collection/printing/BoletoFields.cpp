/*
 * Turns bank, payee and title data into the strings printed on a boleto, and draws the captioned
 * boxes, rules and marks its layouts are built from. The text functions only read the objects they
 * get and return new strings. The drawing functions add elements to the band they are given, in
 * millimetres. Those that return labels leave them empty, so a caller builds the band first and
 * fills in the text later through the references or pointers it kept.
 */
#include "collection/printing/BoletoFields.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Cedente.h"
#include "collection/Titulo.h"
#include "platform/Format.h"

#include <QRegularExpression>

namespace BoletoFields {

QString bankCode(const TTucaBanco &banco)
{
    const QString digito = banco.Digito() >= 10 ? QStringLiteral("X")
                                                : QString::number(banco.Digito());
    // Padding never cuts: bank 1 with digit 9 gives "001-9", and a number longer than three digits
    // stays whole.
    return QString::number(banco.Numero()).rightJustified(3, QLatin1Char('0'))
           + QLatin1Char('-') + digito;
}

QString documentLabel(TTucaPessoa pessoa)
{
    switch (pessoa) {
    case TTucaPessoa::pFisica:
        return QStringLiteral("CPF: ");
    case TTucaPessoa::pJuridica:
        return QStringLiteral("CNPJ: ");
    default:
        return QStringLiteral("DOC.: ");
    }
}

QString payeeIdentification(const TTucaCedente &cedente)
{
    return cedente.Nome + QStringLiteral(" - ") + documentLabel(cedente.TipoInscricao)
           + cedente.CNPJCPF();
}

QString payeeAddress(const TTucaCedente &c)
{
    // The separators are parts like the others, so an empty field keeps its space: with no
    // Complemento, two spaces stand between number and Bairro.
    return join({c.Logradouro, QStringLiteral(" "), c.NumeroRes, QStringLiteral(" "),
                 c.Complemento, QStringLiteral(" "), c.Bairro, QStringLiteral(" "), c.Cidade,
                 QStringLiteral(" "), c.UF, QStringLiteral(" "), c.CEP});
}

QString date(const QDate &value)
{
    return value.isValid() ? Format::formatDate(QStringLiteral("dd/mm/yyyy"), value) : QString();
}

QString processingDate(const TTucaTitulo &titulo)
{
    const QDateTime stored = titulo.DataProcessamento;
    // Today comes from the title's boleto and its now(), not the system clock directly. The boleto
    // is reached only when the title has no valid date of its own.
    return date(stored.isValid() ? stored.date() : titulo.TucaBoleto()->now().date());
}

QString money(Currency value, const QString &mask)
{
    return Format::formatFloat(mask, value.toDouble());
}

QString moneyIfPositive(Currency value, const QString &mask)
{
    return value > Currency() ? money(value, mask) : QString();
}

QString aceite(TTucaAceiteTitulo value)
{
    return value == TTucaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N");
}

QString currencyKind(const TTucaTitulo &titulo)
{
    // Trimming serves only the blank test; a kind that is not blank prints with its own spaces.
    return titulo.EspecieMod().trimmed().isEmpty() ? QStringLiteral("R$") : titulo.EspecieMod();
}

QStringList lines(const QString &text)
{
    // "\r\n" must come first in the pattern: otherwise "a\r\nb" would split at both characters and
    // gain an empty line in the middle.
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
    QStringList out = text.split(ends);
    // One final line break does not count as a line: "a\n" gives one line, "a\n\n" gives "a" and
    // an empty one, and empty text gives no lines at all.
    if (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out;
}

QString join(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &p : parts)
        out += p;
    return out;
}

Report::TextStyle arial(double points, bool bold, Qt::Alignment align)
{
    Report::TextStyle s;
    // Liberation Sans has the same character widths as Arial, so text measured for one fits the
    // other.
    s.family = QStringLiteral("Liberation Sans");
    s.pointSize = points;
    s.bold = bold;
    s.align = align;
    return s;
}

Report::TextStyle courier(double points)
{
    Report::TextStyle s;
    s.family = QStringLiteral("Liberation Mono");
    s.pointSize = points;
    s.align = Qt::AlignLeft | Qt::AlignTop;
    return s;
}

void hline(Report::Band &band, double x1, double x2, double y, double width)
{
    band.line(QLineF(x1, y, x2, y), width);
}

void vline(Report::Band &band, double x, double y1, double y2, double width)
{
    band.line(QLineF(x, y1, x, y2), width);
}

void caption(Report::Band &band, double x, double y, double width, const QString &text,
             bool bold, Qt::Alignment align)
{
    // The text is inset 0.8 mm on both sides, hence 1.6 off the width. The caller's align is
    // horizontal only; the vertical centring is added here.
    band.text(QRectF(x + 0.8, y + 0.3, width - 1.6, 2.4), text,
              arial(6, bold, align | Qt::AlignVCenter));
}

Report::Label &value(Report::Band &band, const QRectF &mm, const Report::TextStyle &style)
{
    return band.label(mm, QString(), style);
}

QList<Report::Label *> boxRow(Report::Band &band, const QList<double> &x, double y,
                              double height, const QStringList &captions,
                              const Report::TextStyle &style)
{
    // x needs one entry more than captions, since each box ends where the next begins: two
    // captions with x = {0, 40, 100} give boxes 40 and 60 wide.
    QList<Report::Label *> values;
    for (int i = 0; i < captions.size(); ++i) {
        caption(band, x[i], y, x[i + 1] - x[i], captions[i]);
        // In a box 7 mm high the value starts 2.5 below the top, under the caption, and is 4.2
        // high, ending 0.3 above the bottom.
        values << &value(band, QRectF(x[i] + 0.5, y + 2.5, x[i + 1] - x[i] - 1, height - 2.8),
                         style);
        // Only inner rules are drawn; the outer edges are left to the caller.
        if (i > 0)
            vline(band, x[i], y, y + height);
    }
    return values;
}

void boxColumn(Report::Band &band, double x, double y, double width, double step,
               const QStringList &captions)
{
    for (int i = 0; i < captions.size(); ++i) {
        const double top = y + i * step;
        caption(band, x, top, width, captions[i]);
        if (i > 0)
            hline(band, x, x + width, top);
    }
}

void cutLine(Report::Band &band, double y, double width)
{
    // width is the x where the line ends, not its length; the first 4 mm are kept for the mark.
    band.line(QLineF(4, y, width, y), 0.25, Qt::DotLine);
    Report::TextStyle mark;
    mark.family = QStringLiteral("DejaVu Sans");
    mark.pointSize = 9;
    mark.align = Qt::AlignLeft | Qt::AlignVCenter;
    band.text(QRectF(0, y - 2, 4, 4), QString(QChar(0x2702)), mark);
}

void reasonsNotDelivered(Report::Band &band, double x, double y, double width,
                         const QString &title, const QList<QStringList> &columns,
                         double rowStep)
{
    band.text(QRectF(x + 1, y + 0.5, width - 2, 3), title, arial(6, true));
    // A width of 92 with three columns gives 30 each, starting at x + 1, x + 31 and x + 61. With
    // no columns the loop does not run and only the title is drawn.
    const double columnWidth = (width - 2) / columns.size();
    for (int col = 0; col < columns.size(); ++col) {
        for (int row = 0; row < columns[col].size(); ++row) {
            band.text(QRectF(x + 1 + col * columnWidth, y + 4 + row * rowStep, columnWidth, 3.2),
                      columns[col][row], arial(6));
        }
    }
}

Report::Element *last(Report::Band &band)
{
    // The band must already hold an element. The band keeps ownership, and the next element added
    // takes this place, so call it right after drawing the one wanted.
    return band.elements.back().get();
}

} // namespace BoletoFields
