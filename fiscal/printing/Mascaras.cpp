/*
 * Formats a state registration number with the punctuation of its state. MascaraIE keeps only the
 * digits, picks the mask by state code and hands both to aplicar, which walks the mask and puts
 * one digit in place of each 9. Text without digits, an unlisted state or a digit count that fits
 * no mask comes back as given, only trimmed.
 */
#include "fiscal/printing/Mascaras.h"

#include "fiscal/printing/danfe/DANFeFormats.h"
#include "platform/Format.h"

#include <QHash>

namespace {

// Fills the "9"s of the mask with the digits; the digits must be as many as the "9"s.
QString aplicar(const QString &digitos, const QString &mascara)
{
    if (digitos.size() != mascara.count(QLatin1Char('9')))
        return digitos;
    QString r;
    int i = 0;
    // Digits 12345678 in 999999-99 give 123456-78; i cannot pass the last digit because the counts
    // were found equal above.
    for (QChar m : mascara)
        r += m == QLatin1Char('9') ? digitos.at(i++) : m;
    return r;
}

} // namespace

QString MascaraIE(const QString &Numero, const QString &UF)
{
    const QString d = Format::onlyDigits(Numero);
    if (d.isEmpty())
        return Numero.trimmed();
    // Built once and shared by later calls. Only 9 is a placeholder; other mask characters are
    // copied through.
    static const QHash<QString, QString> mascaras = {
        {QStringLiteral("AC"), QStringLiteral("99.999.999/999-99")},
        {QStringLiteral("AL"), QStringLiteral("999999999")},
        {QStringLiteral("AM"), QStringLiteral("99.999.999-9")},
        {QStringLiteral("BA"), QStringLiteral("999999-99")},
        {QStringLiteral("CE"), QStringLiteral("99999999-9")},
        {QStringLiteral("DF"), QStringLiteral("99999999999-99")},
        {QStringLiteral("ES"), QStringLiteral("999.999.99-9")},
        {QStringLiteral("GO"), QStringLiteral("99.999.999-9")},
        {QStringLiteral("MA"), QStringLiteral("99999999-9")},
        {QStringLiteral("MG"), QStringLiteral("999.999.999/9999")},
        {QStringLiteral("MS"), QStringLiteral("99999999-9")},
        {QStringLiteral("MT"), QStringLiteral("9999999999-9")},
        {QStringLiteral("PA"), QStringLiteral("99-999999-9")},
        {QStringLiteral("PB"), QStringLiteral("99999999-9")},
        {QStringLiteral("PE"), QStringLiteral("9999999-99")},
        {QStringLiteral("PR"), QStringLiteral("99999999-99")},
        {QStringLiteral("RJ"), QStringLiteral("99.999.99-9")},
        {QStringLiteral("RS"), QStringLiteral("999/9999999")},
        {QStringLiteral("SC"), QStringLiteral("999.999.999")},
        {QStringLiteral("SE"), QStringLiteral("99999999-9")},
        {QStringLiteral("SP"), QStringLiteral("999.999.999.999")},
        {QStringLiteral("TO"), QStringLiteral("99999999999")},
    };
    // An unlisted state gives an empty mask, whose count of 0 cannot equal d.size(), as d is not
    // empty here.
    const QString m = mascaras.value(UF.trimmed().toUpper());
    if (m.count(QLatin1Char('9')) != d.size()) {
        // Bahia also has registrations of nine digits.
        if (UF.trimmed().toUpper() == QLatin1String("BA") && d.size() == 9)
            return aplicar(d, QStringLiteral("9999999-99"));
        return Numero.trimmed();
    }
    return aplicar(d, m);
}
