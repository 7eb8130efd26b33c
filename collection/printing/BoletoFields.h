#pragma once

#include "collection/BoletoTypes.h"
#include "platform/Currency.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TTucaBanco;
class TTucaCedente;
class TTucaTitulo;

// What the boleto layouts print and how they draw it: the field rules every band follows
// and the few drawing pieces a boleto is made of (boxes with a caption, cut lines).
namespace BoletoFields {

// "237-2": the bank's number in three digits, "-", its check digit ("X" from 10 on).
QString bankCode(const TTucaBanco &banco);
// "CPF: ", "CNPJ: " or "DOC.: " after the kind of person.
QString documentLabel(TTucaPessoa pessoa);
// The payee's name, " - ", the document label and its number.
QString payeeIdentification(const TTucaCedente &cedente);
// The payee's street to CEP, one space between the parts.
QString payeeAddress(const TTucaCedente &cedente);
// dd/mm/yyyy; empty when no date is set.
QString date(const QDate &value);
// The title's processing date, or today's when it has none.
QString processingDate(const TTucaTitulo &titulo);
QString money(Currency value, const QString &mask);
// Empty for zero or less.
QString moneyIfPositive(Currency value, const QString &mask);
QString aceite(TTucaAceiteTitulo value);
// The title's currency kind, "R$" when blank.
QString currencyKind(const TTucaTitulo &titulo);
QStringList lines(const QString &text);
// Parts joined with their separators, as the layouts write addresses.
QString join(std::initializer_list<QString> parts);

// Drawing. Positions in millimetres within the band.
Report::TextStyle arial(double points, bool bold = false,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
Report::TextStyle courier(double points);
void hline(Report::Band &band, double x1, double x2, double y, double width = 0.2);
void vline(Report::Band &band, double x, double y1, double y2, double width = 0.2);
// The 6 pt label that names a box, at its top.
void caption(Report::Band &band, double x, double y, double width, const QString &text,
             bool bold = false, Qt::Alignment align = Qt::AlignLeft);
Report::Label &value(Report::Band &band, const QRectF &mm, const Report::TextStyle &style);
// A row of boxes from x[0] to x[n]: captions at the top, rules between them, and the value
// labels given back in order.
QList<Report::Label *> boxRow(Report::Band &band, const QList<double> &x, double y,
                              double height, const QStringList &captions,
                              const Report::TextStyle &style);
// A column of boxes one under the other, each step high: captions and the rules between them.
void boxColumn(Report::Band &band, double x, double y, double width, double step,
               const QStringList &captions);
// A dotted line across the band with the scissors mark at its left end.
void cutLine(Report::Band &band, double y, double width);
// The delivery company's reasons for not delivering: a bold title over columns of
// check captions.
void reasonsNotDelivered(Report::Band &band, double x, double y, double width,
                         const QString &title, const QList<QStringList> &columns,
                         double rowStep = 3.6);
// The last element added to the band (to show or hide it later).
Report::Element *last(Report::Band &band);

// Sizes and alignments shared by the layouts.
inline constexpr double kLine = 0.2;
inline constexpr double kThickLine = 0.5;
inline constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentred = Qt::AlignCenter;

} // namespace BoletoFields
