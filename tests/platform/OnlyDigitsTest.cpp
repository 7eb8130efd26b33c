#include "platform/Format.h"

#include <gtest/gtest.h>

// Masked documents, phones and keys reduce to their 0-9 digits; zeros on the left stay, since a
// CNPJ, a CEP or an access key keeps its width, and other scripts' digits never reach a file.
TEST(OnlyDigits, KeepsAsciiDigitsInOrderAndDropsEverythingElse)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *digits;
    } cases[] = {
        {u"12.345.678/0001-95", u"12345678000195"},
        {u"01310-100", u"01310100"},
        {u"(011) 9876-5432", u"01198765432"},
        {u"NFe3520011234567800019555001", u"3520011234567800019555001"},
        {u"ABC*-/ ", u""},
        {u"", u""},
        {u"１２3٤5", u"35"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format::onlyDigits(QString::fromUtf16(c.text)), QString::fromUtf16(c.digits))
            << QString::fromUtf16(c.text).toStdString();
}
