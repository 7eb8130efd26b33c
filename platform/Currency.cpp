/*
 * Converts Currency to and from text, working on the raw integer when writing.
 */
#include "platform/Currency.h"

Currency Currency::fromString(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    // No thousands separators: "1.234,56" becomes "1.234.56" and is refused.
    t.replace(',', '.');
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? fromDouble(v) : Currency();
}

QString Currency::toString(int places) const
{
    int64_t scale = 1;
    for (int i = places; i < 4; ++i)
        scale *= 10;
    // Round to the requested places, halves away from zero.
    int64_t v = m_raw;
    // For two places the scale is 100: 1.2350 is raw 12350, and (12350 + 50) / 100 gives 124,
    // written "1.24".
    if (places < 4) {
        const int64_t half = scale / 2;
        v = (v >= 0 ? (v + half) : (v - half)) / scale;
    }
    // Taken after rounding, so -0.0040 gives "0.00" without a minus.
    const bool negative = v < 0;
    const uint64_t a = negative ? uint64_t(-v) : uint64_t(v);
    uint64_t unit = 1;
    for (int i = 0; i < std::min(places, 4); ++i)
        unit *= 10;
    QString s = QString::number(a / unit);
    if (places > 0) {
        QString frac = QString::number(a % unit).rightJustified(std::min(places, 4), '0');
        if (places > 4)
            frac += QString(places - 4, '0');
        s += '.' + frac;
    }
    return negative ? '-' + s : s;
}
