/*
 * Translates a product's tax situation between CST and CSOSN by table look-up, keeping the origin
 * digit, and splits the result into numbers. The two tables are not inverses: CST 20 becomes CSOSN
 * 101, which converts back to CST 00.
 */
#include "dfe/model/TaxSituation.h"

#include "platform/Exceptions.h"

#include <utility>

namespace {

// CST of the normal regime -> CSOSN of the simplified regimes.
const std::pair<const char *, const char *> kCstToCsosn[] = {
    {"00", "101"}, {"10", "201"}, {"20", "101"}, {"30", "203"}, {"40", "400"}, {"41", "300"},
    {"50", "400"}, {"51", "400"}, {"60", "500"}, {"70", "201"}, {"90", "900"},
};

// CSOSN -> CST; the first match wins.
const std::pair<const char *, const char *> kCsosnToCst[] = {
    {"101", "00"}, {"201", "10"}, {"203", "30"}, {"400", "40"},
    {"300", "41"}, {"500", "60"}, {"900", "90"},
};

template <size_t N>
QString taxSituationLookUp(const std::pair<const char *, const char *> (&table)[N],
                           const QString &key)
{
    for (const auto &[from, to] : table) {
        if (key == QLatin1String(from))
            return QString::fromLatin1(to);
    }
    // The empty result tells the caller that there is no counterpart.
    return QString();
}

int taxSituationNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return value;
}

} // namespace

TaxSituation convertTaxSituation(const QString &code, const QString &regime)
{
    // For "010" under "S" the origin is "0" and "10" becomes "201", giving the code "0201" and
    // situation 201.
    const QString origin = code.left(1);
    const QString situation = code.mid(1, 3).trimmed();
    QString converted;
    if (regime == QLatin1String("S") || regime == QLatin1String("P"))
        converted = taxSituationLookUp(kCstToCsosn, situation);
    else if (regime == QLatin1String("R"))
        converted = taxSituationLookUp(kCsosnToCst, situation);

    TaxSituation out;
    // A code already in the target form finds no row and is kept, so converting twice changes
    // nothing more.
    out.code = converted.isEmpty() ? code : origin + converted;
    out.origin = taxSituationNumber(out.code.left(1));
    // An origin digit alone counts as situation 0.
    const QString number = out.code.mid(1, 3).trimmed();
    out.situation = taxSituationNumber(number.isEmpty() ? QStringLiteral("0") : number);
    return out;
}
