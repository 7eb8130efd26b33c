#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <compare>

// Four-place fixed-point amount (value x 10^4 in a 64-bit integer), the currency type of the
// fiscal and collection libraries. Conversions from double round halves away from zero; the
// even form rounds them to the even neighbour.
class Currency
{
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromDouble(double v)
    {
        return fromRaw(static_cast<int64_t>(std::llround(v * double(kScale))));
    }
    // The even form: a value, or raw() x numerator / denominator, landed on four places with
    // halves going to the even neighbour (the fiscal tax calculator's rule).
    static Currency fromDoubleEven(long double v)
    {
        return fromRaw(static_cast<int64_t>(std::llrintl(v * static_cast<long double>(kScale))));
    }
    Currency scaledEven(long double numerator, long double denominator = 1) const
    {
        return fromRaw(static_cast<int64_t>(
            std::llrintl(static_cast<long double>(m_raw) * numerator / denominator)));
    }
    // "1234.56" or "1234,56"; false in *ok (and zero) when the text is not a number.
    static Currency fromString(const QString &text, bool *ok = nullptr);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kScale); }
    // Whole cents, rounding halves away from zero.
    int64_t cents() const
    {
        const int64_t q = m_raw / 100, r = m_raw % 100;
        if (r >= 50)
            return q + 1;
        if (r <= -50)
            return q - 1;
        return q;
    }
    // Decimal text with the given places and "." as separator ("12.50").
    QString toString(int places = 2) const;

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    Currency operator*(double f) const { return fromDouble(toDouble() * f); }
    Currency operator/(double f) const { return fromDouble(toDouble() / f); }
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    int64_t m_raw = 0;
};
