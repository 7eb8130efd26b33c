/*
 * Computes a modulo-11 and a GS1 modulo-10 check digit, each in one pass from right to left,
 * keeping no state between calls.
 */
#include "dfe/model/CheckDigit.h"

namespace CheckDigit {

int modulo11(const QString &digits, int firstWeight, int lastWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        const int d = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.digitValue() : 0;
        sum += d * weight;
        weight = weight < lastWeight ? weight + 1 : firstWeight;
    }
    const int r = sum % 11;
    return r > 1 ? 11 - r : 0;
}

int gs1(const QString &digits)
{
    int sum = 0;
    bool three = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * (three ? 3 : 1);
        three = !three;
    }
    // The outer modulo turns a 10 into 0: 1234567 sums to 60, so its digit is 0.
    return (10 - sum % 10) % 10;
}

} // namespace CheckDigit
