#pragma once

#include <QString>

// Check digits of the fiscal numbers.
namespace CheckDigit {

// Modulo 11: from the rightmost character leftwards each digit is multiplied by a weight that
// starts at firstWeight, grows by one per digit and returns to firstWeight after lastWeight;
// a character that is not a digit counts as 0 but still takes a weight. With r the sum
// modulo 11, the digit is 11 - r, or 0 when r is 0 or 1.
int modulo11(const QString &digits, int firstWeight = 2, int lastWeight = 9);

// The GS1 check digit (modulo 10, weights 3 and 1 from the right) of the digits before it.
int gs1(const QString &digits);

} // namespace CheckDigit
