/*
 * Pins the text given to doubles on both sides of the switch between fixed and exponent notation.
 */
#include "support/Printers.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

TEST(GeneralText, FifteenSignificantDigitsFixedUnlessTinyOrHuge)
{
    // As a double 0.1 + 0.2 is 0.30000000000000004, which fifteen digits round to 0.3; 1e15 would
    // need sixteen digits, so it gets an exponent.
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {100, "100"},
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, "0.3"},
        {0.29, "0.29"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-1.5e-7, "-1.5E-7"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format::generalText(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(Format::formatFloat(QString(), 1234.5), "1234,5");
}
