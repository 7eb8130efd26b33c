#include "support/Printers.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutRules, CheckDigitsWeighFromTheRightAndHandBackTheRemainder)
{
    TTucaCalcDigito calc;
    // 9 x 2 = 18 counts as 9, then 1 x 1: the sum is 10 and the digit 0.
    const LayoutRules::CheckDigit m10 = LayoutRules::modulo10(calc, QStringLiteral("19"));
    EXPECT_EQ(m10.sum, 10);
    EXPECT_EQ(m10.remainder, 0);
    EXPECT_EQ(m10.digit, 0);
    EXPECT_EQ(LayoutRules::modulo10(calc, QStringLiteral("261533")).digit, 4);

    struct Case { const char *digits; int maxWeight; int sum; int remainder; int digit; };
    const Case cases[] = {
        // Weights 2 to 9 from the right, 2 again for the ninth digit from the right.
        {"0000001", 9, 2, 2, 9},
        {"123456789", 9, 202, 4, 7},
        // Weights 2 to 7 start over after 7.
        {"11111111", 7, 2 + 3 + 4 + 5 + 6 + 7 + 2 + 3, 32 % 11, 11 - 10},
        // Remainders 0 and 1 give the digit 0.
        {"0000000", 9, 0, 0, 0},
        {"34", 9, 3 * 3 + 4 * 2, 17 % 11, 11 - 6},
        {"6", 9, 12, 1, 0},
    };
    for (const Case &c : cases) {
        const LayoutRules::CheckDigit r =
            LayoutRules::modulo11(calc, QString::fromLatin1(c.digits), c.maxWeight);
        EXPECT_EQ(r.sum, c.sum) << c.digits;
        EXPECT_EQ(r.remainder, c.remainder) << c.digits;
        EXPECT_EQ(r.digit, c.digit) << c.digits;
    }
}

TEST(LayoutRules, FieldValuesAreFilledButNeverCut)
{
    EXPECT_EQ(LayoutRules::digitsField(QStringLiteral("12.34-5"), 7, QStringLiteral("Conta"),
                                       QStringLiteral("título 1")),
              QStringLiteral("0012345"));
    try {
        LayoutRules::digitsField(QStringLiteral("123456"), 4, QStringLiteral("Agência"),
                                 QStringLiteral("título 7"));
        FAIL() << "a six-digit agency fitted four positions";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Agência\"")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("título 7"))) << e.message().toStdString();
    }
    EXPECT_EQ(LayoutRules::withoutLeadingZeros(QStringLiteral("000120")), QStringLiteral("120"));
    EXPECT_EQ(LayoutRules::withoutLeadingZeros(QStringLiteral("000")), QString());
    EXPECT_EQ(LayoutRules::hundredths(2.5), QStringLiteral("250"));
    EXPECT_EQ(LayoutRules::hundredths(0.125), QStringLiteral("12")); // half to even
    EXPECT_EQ(LayoutRules::requireNumber(QStringLiteral(" 0042 "), QStringLiteral("O código"),
                                         QStringLiteral("título 1")),
              42);
    try {
        LayoutRules::requireNumber(QStringLiteral("12A"), QStringLiteral("O código do cedente"),
                                   QStringLiteral("título 3"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O código do cedente \"12A\" do título 3 não é um número."));
    }
}

TEST(LayoutRules, TextToDateGivesNoDateForZerosAndTheFallbackForNonsense)
{
    const QDate fallback(2001, 1, 1);
    struct Case { const char *text; const char *pattern; QDate expected; };
    const Case cases[] = {
        {"050325", "ddmmyy", QDate(2025, 3, 5)},
        {"05032025", "ddmmyyyy", QDate(2025, 3, 5)},
        {"20250305", "yyyymmdd", QDate(2025, 3, 5)},
        {"0", "ddmmyy", QDate()},
        {"", "ddmmyy", QDate()},
        {"000000", "ddmmyy", QDate()},
        {"310225", "ddmmyy", fallback}, // 31 February
        {"AB0325", "ddmmyy", fallback},
        {"0503", "ddmmyy", fallback},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LayoutRules::dateFromText(QString::fromLatin1(c.text), c.pattern, fallback),
                  c.expected)
            << c.text;
    }
}

TEST(LayoutRules, CodeTablesAnswerTheBanksCodes)
{
    const LayoutRules::Especie especies[] = {{"DM", "01"}, {"NP", "02"}};
    EXPECT_EQ(LayoutRules::especieCode(especies, QStringLiteral(" DM ")), QStringLiteral("01"));
    EXPECT_EQ(LayoutRules::especieCode(especies, QStringLiteral("RC")), QStringLiteral("RC"));

    using enum TTucaTipoOcorrencia;
    const Occurrences::Code instrucoes[] = {{2, toRemessaBaixar, nullptr},
                                            {9, toRemessaProtestar, nullptr}};
    EXPECT_EQ(LayoutRules::remittanceCode(instrucoes, toRemessaProtestar), QStringLiteral("09"));
    EXPECT_EQ(LayoutRules::remittanceCode(instrucoes, toRemessaRegistrar), QStringLiteral("01"));

    EXPECT_EQ(LayoutRules::inscricao(TTucaPessoa::pFisica), QStringLiteral("01"));
    EXPECT_EQ(LayoutRules::inscricao(TTucaPessoa::pJuridica), QStringLiteral("02"));
    EXPECT_EQ(LayoutRules::inscricao(TTucaPessoa::pOutras), QStringLiteral("99"));
    EXPECT_EQ(LayoutRules::inscricao(TTucaPessoa::pOutras, "03"), QStringLiteral("03"));
}

TEST(LayoutRules, CodesWithBlanksReadAsZeroAndAnythingElseFailsTheLine)
{
    const Cnab::ReturnLine line(QStringLiteral("1  0AX"), 4);
    EXPECT_EQ(LayoutRules::codeOrZero(line, 2, 2, "Motivo"), 0);
    EXPECT_EQ(LayoutRules::codeOrZero(line, 3, 2, "Motivo"), 0);
    try {
        LayoutRules::codeOrZero(line, 5, 2, "Motivo");
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Linha 4 do arquivo de retorno: Motivo (posições 5 "
                                              "a 6) não é um número: \"AX\"."));
    }
}

// A bank's rows over a shared table: the bank's row of a code replaces the shared one both
// ways, so the shared occurrence of a replaced code has no code at that bank any more, while
// the shared rows it does not replace still answer; a code it takes away is unknown.
TEST(LayoutRules, BankRowsReplaceTheSharedRowsOfTheirCode)
{
    using enum TTucaTipoOcorrencia;
    const Occurrences::Code shared[] = {{2, toRetornoBaixaManualConfirmada, "02-Manual"},
                                        {6, toRetornoLiquidado, "06-Liquidação"},
                                        {34, toRetornoDebitoTarifas, "34-Tarifas"}};
    const Occurrences::Code own[] = {{2, toRetornoBaixado, "02-Baixa"},
                                     {35, toRetornoDebitoTarifas, "35-Tarifas"}};
    const Occurrences::Layers bank{own, shared};

    struct Case { int code; TTucaTipoOcorrencia tipo; int codeOfTipo; };
    const Case cases[] = {
        {2, toRetornoBaixado, 2},           // the bank's row
        {6, toRetornoLiquidado, 6},         // a shared row it keeps
        {34, toRetornoDebitoTarifas, 35},   // the bank's own row of the occurrence comes first
    };
    for (const Case &c : cases) {
        const Occurrences::Code *row = Occurrences::byCode({bank}, c.code);
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->tipo, c.tipo) << c.code;
        EXPECT_EQ(Occurrences::byTipo({bank}, c.tipo)->code, c.codeOfTipo) << c.code;
    }
    EXPECT_EQ(Occurrences::byTipo({bank}, toRetornoBaixaManualConfirmada), nullptr);
    EXPECT_EQ(Occurrences::byCode({bank}, 7), nullptr);

    // A code the bank does not send reads as no code at all, and its occurrence has none.
    const Occurrences::Code semLiquidacao[] = {Occurrences::semCodigo(6)};
    const Occurrences::Layers other{semLiquidacao, shared};
    EXPECT_EQ(Occurrences::byCode({other}, 6), nullptr);
    EXPECT_EQ(Occurrences::byTipo({other}, toRetornoLiquidado), nullptr);
    EXPECT_EQ(Occurrences::byTipo({other}, toTipoOcorrenciaNenhum), nullptr);
    EXPECT_EQ(Occurrences::byCode({other}, 2)->tipo, toRetornoBaixaManualConfirmada);
}

// Motives over a shared table: the bank's text first, the shared one where the bank has none,
// and no text where the bank takes the shared motive away.
TEST(LayoutRules, BankMotivesReadOverTheSharedOnes)
{
    using enum TTucaTipoOcorrencia;
    const Occurrences::Motive shared[] = {{1, "01-Banco"}, {45, "45-Nome do Sacado"}, {50, "50-CEP"}};
    const Occurrences::Motive own[] = {{45, "45-Nome do Pagador"}, Occurrences::semMotivo(50)};
    const Occurrences::MotiveTable tables[] = {{toRetornoComandoRecusado, own, shared}};

    struct Case { int code; const char *text; };
    const Case cases[] = {
        {1, "01-Banco"},
        {45, "45-Nome do Pagador"},
        {50, "50 - Outros Motivos"},
        {7, "07 - Outros Motivos"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Occurrences::motiveText(tables, toRetornoComandoRecusado, c.code),
                  QString::fromUtf8(c.text)) << c.code;
    EXPECT_EQ(Occurrences::findMotive(tables, toRetornoLiquidado, 1), nullptr);
}

} // namespace
