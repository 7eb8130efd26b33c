/*
 * Runs literal document numbers through the static checks of DocumentValidator and, in a test of
 * its own, through the arithmetic of CheckDigit. Accepted numbers stand against near misses: a
 * changed last digit, a digit too few or too many, a letter, an empty text. The loops stream the
 * number into the assertion, so a failure names its entry. The tests share no state and need no
 * order.
 */
#include "support/Printers.h"

#include "dfe/model/CheckDigit.h"
#include "dfe/model/DocumentValidator.h"

#include <gtest/gtest.h>

TEST(DocumentValidator, CpfAndCnpjFollowTheirCheckDigits)
{
    // Punctuated and bare forms both pass. Leading zeros count as digits: 000000001 sums to 2,
    // giving 9, then 1 * 3 + 9 * 2 = 21 and 21 % 11 = 10, giving 1.
    const char *validCpfs[] = {"111.444.777-35", "52998224725", "00000000191"};
    for (const char *c : validCpfs)
        EXPECT_TRUE(DocumentValidator::isValidCpf(QLatin1String(c))) << c;
    // 11111111111 satisfies the arithmetic (54 % 11 and 65 % 11 are both 10, giving 1 twice), so a
    // repeated digit needs a rejection of its own.
    const char *invalidCpfs[] = {"111.444.777-36", "11111111111", "5299822472", "",
                                 "529982247250", "5299822472A"};
    for (const char *c : invalidCpfs)
        EXPECT_FALSE(DocumentValidator::isValidCpf(QLatin1String(c))) << c;

    const char *validCnpjs[] = {"11.222.333/0001-81", "33009911002506", "99999090910270",
                                "11444777000161"};
    for (const char *c : validCnpjs)
        EXPECT_TRUE(DocumentValidator::isValidCnpj(QLatin1String(c))) << c;
    // All zeros also has matching check digits and must still be refused. The unpunctuated entries
    // around the empty one have 13 and 15 digits.
    const char *invalidCnpjs[] = {"11.222.333/0001-82", "00000000000000", "1122233300018",
                                  "", "112223330001811"};
    for (const char *c : invalidCnpjs)
        EXPECT_FALSE(DocumentValidator::isValidCnpj(QLatin1String(c))) << c;

    // validate answers with the message for the user instead of a bool; a null number has its own
    // text.
    EXPECT_EQ(DocumentValidator::validate(DocumentValidator::Cpf, QString()),
              QStringLiteral("Documento não informado"));
}

TEST(DocumentValidator, StateRegistrationFollowsTheRuleOfEachState)
{
    // The published example numbers of each state's rule, and each with its last digit
    // changed.
    struct Case { const char *uf; const char *ie; };
    // States with two lengths appear once for each, such as RO with 9 and 14 digits. BA's modulus
    // depends on the number: 123456 sums to 77 and takes 10 - 77 % 10 = 3 as last digit, 612345
    // sums to 92 and takes 11 - 92 % 11 = 7.
    const Case valid[] = {
        {"AC", "01.004.823/001-12"}, {"AL", "240000048"}, {"AP", "030123459"},
        {"AM", "999999990"}, {"BA", "123456-63"}, {"BA", "612345-57"},
        {"BA", "1000003-06"}, {"CE", "06000001-5"}, {"DF", "07300001001-09"},
        {"ES", "999999990"}, {"GO", "10.987.654-7"}, {"MA", "12000038-5"},
        {"MT", "0013000001-9"}, {"MS", "280000006"}, {"MG", "062.307.904/0081"},
        {"PA", "15-999999-5"}, {"PB", "06000001-5"}, {"PR", "123.45678-50"},
        {"PE", "0321418-40"}, {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},
        {"RJ", "99.999.99-3"}, {"RN", "20.040.040-1"}, {"RN", "20.0.040.040-0"},
        {"RS", "224/3658792"}, {"RO", "101.62521-3"}, {"RO", "0000000062521-3"},
        {"RR", "24006628-1"}, {"SC", "251.040.852"}, {"SP", "110.042.490.114"},
        {"SE", "27123456-3"}, {"TO", "29010227836"},
    };
    for (const Case &c : valid) {
        const QString ie = QLatin1String(c.ie);
        EXPECT_TRUE(DocumentValidator::isValidIE(ie, QLatin1String(c.uf))) << c.uf << " " << c.ie;
        QString wrong = ie;
        QChar &last = wrong[wrong.size() - 1];
        // The modulo turns 9 into 0, so the altered number keeps its length and fails for its
        // digit alone.
        last = QChar('0' + (last.digitValue() + 1) % 10);
        EXPECT_FALSE(DocumentValidator::isValidIE(wrong, QLatin1String(c.uf)))
            << c.uf << " " << wrong.toStdString();
    }
    // A rural producer of SP: "P", then digits whose ninth is the check digit.
    EXPECT_TRUE(DocumentValidator::isValidIE(QStringLiteral("P-01100424.3/002"),
                                             QStringLiteral("SP")));
    // Weights 1, 3, 4, 5, 6, 7, 8 and 10 over 01100424 give 91, and 91 % 11 = 3, so 4 is wrong.
    EXPECT_FALSE(DocumentValidator::isValidIE(QStringLiteral("P-01100424.4/002"),
                                              QStringLiteral("SP")));
    EXPECT_TRUE(DocumentValidator::isValidIE(QStringLiteral("isento"), QStringLiteral("SP")));
    // This number is valid for SP, so the unknown state is what refuses it.
    EXPECT_FALSE(DocumentValidator::isValidIE(QStringLiteral("110042490114"),
                                              QStringLiteral("XX")));
    EXPECT_FALSE(DocumentValidator::isValidIE(QStringLiteral("11004249011A"),
                                              QStringLiteral("SP")));
    EXPECT_FALSE(DocumentValidator::isValidIE(QString(), QStringLiteral("SP")));
    // Right digits on the wrong state's prefix.
    EXPECT_FALSE(DocumentValidator::isValidIE(QStringLiteral("240000048"), QStringLiteral("MA")));
}

TEST(DocumentValidator, GtinChecksLengthDigitAndPrefix)
{
    const char *valid[] = {"7891000315507", "96385074", "036000291452", "17891000315504",
                           "4006381333931"};
    for (const char *g : valid)
        EXPECT_TRUE(DocumentValidator::isValidGtin(QLatin1String(g))) << g;
    // The twelve-digit entry has an accepted length and fails on its digit: 78910003155 sums to
    // 83, which asks for 7, not 0.
    const char *invalid[] = {"7891000315508", "789100031550", "789100031550A", "", "12345"};
    for (const char *g : invalid)
        EXPECT_FALSE(DocumentValidator::isValidGtin(QLatin1String(g))) << g;

    EXPECT_TRUE(DocumentValidator::isValidGtinPrefix(QStringLiteral("7891000315507")));
    EXPECT_TRUE(DocumentValidator::isValidGtinPrefix(QStringLiteral("036000291452")));
    // In-store (restricted circulation) and coupon numbers carry no GS1 prefix.
    EXPECT_FALSE(DocumentValidator::isValidGtinPrefix(QStringLiteral("2000000000008")));
    // The check digit is right here (9 + 27 = 36, up to 40 is 4), which leaves the prefix as the
    // reason for refusal.
    EXPECT_FALSE(DocumentValidator::isValidGtinPrefix(QStringLiteral("9900000000004")));
    EXPECT_FALSE(DocumentValidator::isValidGtinPrefix(QStringLiteral("20000004")));
}

TEST(CheckDigit, Modulo11CyclesItsWeightsFromTheRight)
{
    // Remainders 0 and 1 give 0; a remainder of 2 gives 9.
    EXPECT_EQ(CheckDigit::modulo11(QStringLiteral("0")), 0);
    EXPECT_EQ(CheckDigit::modulo11(QStringLiteral("6")), 0);  // 12 % 11 = 1
    EXPECT_EQ(CheckDigit::modulo11(QStringLiteral("1")), 9);  // 2 % 11 = 2
    EXPECT_EQ(CheckDigit::modulo11(QStringLiteral("5")), 1);  // 10 % 11 = 10
    // The access key example of the taxpayer manual: weighted sum 644, digit 5.
    EXPECT_EQ(CheckDigit::modulo11(
                  QStringLiteral("5206043300991100250655012000000780026730161"), 2, 9),
              5);
    // A non-digit counts as 0 but takes its weight.
    EXPECT_EQ(CheckDigit::modulo11(QStringLiteral("1x")), CheckDigit::modulo11(QStringLiteral("10")));
    // Weights 3 and 1 alternate from the right: the sum is 73, and 7 more reach 80.
    EXPECT_EQ(CheckDigit::gs1(QStringLiteral("789100031550")), 7);
}
