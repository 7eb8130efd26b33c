/*
 * Checks document numbers and answers with a message, empty for a valid number. validate picks the
 * check by type; CPF, CNPJ and state registrations are stripped of punctuation and tested to be
 * all digits first, because the arithmetic reads characters by position without testing them. A
 * state registration then goes through kIERules, which leads from the UF to a function that tests
 * length, sometimes a prefix, and check digits. Those functions share weightedSum and a few ways
 * of turning a sum into a digit. The check digit and the prefix of a GTIN are separate types, so
 * passing one says nothing of the other.
 */
#include "dfe/model/DocumentValidator.h"

#include "dfe/model/CheckDigit.h"
#include "dfe/model/FiscalText.h"

#include <QRegularExpression>

#include <initializer_list>

namespace {

// The number without the punctuation people write in it.
QString withoutPunctuation(const QString &text)
{
    // Built once and reused by later calls. The hyphen stands last in the set so that it is taken
    // literally; "12.345/6-7" becomes "1234567".
    static const QRegularExpression punctuation(QStringLiteral("[\\s./-]"));
    // Upper case matters for the leading P of a rural registration in SP, which checkIE compares
    // exactly.
    return text.trimmed().toUpper().remove(punctuation);
}

int digitAt(const QString &d, qsizetype i)
{
    // The index must lie inside the text. A character that is not a digit would count as -1, so
    // content has to be settled before any sum.
    return d.at(i).digitValue();
}

// Sum of d[from + i] * weights[i].
int weightedSum(const QString &d, std::initializer_list<int> weights, qsizetype from = 0)
{
    // The length of the weight list decides how many characters are read, so from plus that length
    // must not pass the end of d.
    int sum = 0;
    qsizetype i = from;
    for (const int w : weights)
        sum += digitAt(d, i++) * w;
    return sum;
}

// The common modulo-11 rule of the registrations: 11 - r, or 0 when r is 0 or 1.
int dv11(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 - r, with 10 and 11 becoming 0 and 1.
int dv11Minus10(int sum)
{
    // v runs from 1 to 11: r 0 gives 11 and so 1, r 1 gives 10 and so 0, where dv11 gives 0 for
    // both.
    const int v = 11 - sum % 11;
    return v >= 10 ? v - 10 : v;
}

// Needs a non-empty text, since it reads the first character; both callers test the size before
// calling it.
bool allSameDigit(const QString &d)
{
    return d.count(d.at(0)) == d.size();
}

bool cpfOk(const QString &d)
{
    // Repeated digits must be refused separately because they can pass the arithmetic: eleven 1s
    // give the sums 54 and 65, both with r 10 and digit 1.
    if (d.size() != 11 || allSameDigit(d))
        return false;
    // For 123456789 the sum is 210, r is 1 and the digit 0; with that 0 appended the second sum is
    // 255, r is 2 and the digit 9, so 12345678909 passes.
    const int d1 = dv11(weightedSum(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // This sum reads the first check digit as typed, not d1, which is enough because both
    // comparisons must hold.
    const int d2 = dv11(weightedSum(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return digitAt(d, 9) == d1 && digitAt(d, 10) == d2;
}

bool cnpjOk(const QString &d)
{
    if (d.size() != 14 || allSameDigit(d))
        return false;
    // From the right the weights climb from 2 to 9 and start again at 2. The second list is one
    // longer because it also covers the first check digit.
    const int d1 = dv11(weightedSum(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int d2 = dv11(weightedSum(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return digitAt(d, 12) == d1 && digitAt(d, 13) == d2;
}

// Nine digits whose last is the modulo-11 digit of the first eight with weights 9 to 2.
bool nineDigits(const QString &d)
{
    // The size test comes first so that index 8 exists when it is read.
    return d.size() == 9 && digitAt(d, 8) == dv11(weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2}));
}

// Thirteen digits with two modulo-11 digits (AC, DF).
bool thirteenDigits(const QString &d, const char *prefix)
{
    return d.size() == 13 && d.startsWith(QLatin1String(prefix))
        && digitAt(d, 11) == dv11(weightedSum(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
        && digitAt(d, 12) == dv11(weightedSum(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// Sum x 10 modulo 11, with 10 becoming 0 (AL, RN).
int dvTimesTen(int sum)
{
    // Arrives at the same digit as dv11: a sum of 14 has r 3, 140 modulo 11 is 8, and 11 - 3 is 8
    // too.
    return (sum * 10 % 11) % 10;
}

bool ieAC(const QString &d) { return thirteenDigits(d, "01"); }
bool ieDF(const QString &d) { return thirteenDigits(d, "07"); }
bool ieAL(const QString &d)
{
    return d.size() == 9 && d.startsWith(QLatin1String("24"))
        && digitAt(d, 8) == dvTimesTen(weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2}));
}
bool ieAP(const QString &d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("03")))
        return false;
    // The first eight digits choose the constants of the rule.
    const int n = d.left(8).toInt();
    // p is added to the weighted sum and dd is the digit used when the result is 11. For numbers
    // above 3019022 both stay 0.
    int p = 0, dd = 0;
    if (n <= 3017000) {
        p = 5;
    } else if (n <= 3019022) {
        p = 9;
        dd = 1;
    }
    // For 03012345 the weighted sum is 74 and p is 5; 79 modulo 11 is 2, so the check digit is 9.
    int v = 11 - (p + weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    if (v == 10)
        v = 0;
    else if (v == 11)
        v = dd;
    return digitAt(d, 8) == v;
}
bool ieAM(const QString &d)
{
    if (d.size() != 9)
        return false;
    const int sum = weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2});
    // The separate case matters for a sum of 0: it gives 11, which no digit equals, so nine zeros
    // are refused where dv11 would accept them.
    return digitAt(d, 8) == (sum < 11 ? 11 - sum : dv11(sum));
}
bool ieBA(const QString &d)
{
    const qsizetype n = d.size();
    if (n != 8 && n != 9)
        return false;
    // The first digit (second for nine digits) chooses modulo 10 or 11; the last check digit
    // is computed first and enters the other.
    const QChar kind = d.at(n == 8 ? 0 : 1);
    // 6, 7 and 9 are the digits that lead to modulo 11.
    const bool mod10 = QStringLiteral("0123458").contains(kind);
    auto calc = [mod10](const QString &base) {
        int sum = 0;
        // The weights start at the length plus one and end at 2, so the same code serves bases of
        // different length.
        int w = int(base.size()) + 1;
        for (const QChar c : base)
            sum += c.digitValue() * w--;
        if (mod10)
            return sum % 10 == 0 ? 0 : 10 - sum % 10;
        return dv11(sum);
    };
    const QString base = d.left(n - 2);
    const int second = calc(base);
    // Appending second lengthens the base and shifts each weight up by one. For base 123456 the
    // sum is 77 and second is 3; 1234563 then sums to 104 and first is 6, so 12345663 passes.
    const int first = calc(base + QString::number(second));
    return digitAt(d, n - 2) == first && digitAt(d, n - 1) == second;
}
bool ieGO(const QString &d)
{
    if (d.size() != 9)
        return false;
    const int prefix = d.left(2).toInt();
    // Accepted beginnings are 10, 11, 15 and 20 to 29.
    if (prefix != 10 && prefix != 11 && prefix != 15 && (prefix < 20 || prefix > 29))
        return false;
    const int r = weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    const int n = d.left(8).toInt();
    // This stands for r from 2 to 10. The two cases below replace the results 11 and 10, which are
    // not single digits; for r 1 the number itself decides between 1 and 0.
    int v = 11 - r;
    if (r == 0)
        v = 0;
    else if (r == 1)
        v = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    return digitAt(d, 8) == v;
}
bool ieMA(const QString &d) { return d.startsWith(QLatin1String("12")) && nineDigits(d); }
bool ieMT(const QString &digits)
{
    if (digits.size() > 11)
        return false;
    // Zeros added on the left line the number up with the ten weights without changing the sum.
    // Longer texts were refused above, since rightJustified would leave them as they are.
    const QString d = digits.rightJustified(11, QLatin1Char('0'));
    return digitAt(d, 10) == dv11(weightedSum(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}
bool ieMS(const QString &d)
{
    return (d.startsWith(QLatin1String("28")) || d.startsWith(QLatin1String("50")))
        && nineDigits(d);
}
bool ieMG(const QString &d)
{
    if (d.size() != 13)
        return false;
    // First digit: a 0 goes after the municipality code, weights 1 and 2 alternate and the
    // digits of each product are added.
    const QString t = d.left(3) + QLatin1Char('0') + d.mid(3, 8);
    int sum = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A product is at most 18, so p / 10 and p % 10 are its digits: 9 x 2 adds 1 + 8.
        const int p = digitAt(t, i) * (i % 2 == 0 ? 1 : 2);
        sum += p / 10 + p % 10;
    }
    const int first = (10 - sum % 10) % 10;
    // The second digit builds on the computed first digit, not the typed one. For 12345678901 sum
    // is 43 and first is 7; the next sum is 332, r is 2 and second is 9.
    const QString withFirst = d.left(11) + QString::number(first);
    const int second = dv11(weightedSum(withFirst, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return digitAt(d, 11) == first && digitAt(d, 12) == second;
}
bool iePA(const QString &d) { return d.startsWith(QLatin1String("15")) && nineDigits(d); }
bool iePR(const QString &d)
{
    // Here the weights return to 2 after 7 instead of 9, and the second sum takes in the first
    // check digit.
    return d.size() == 10
        && digitAt(d, 8) == dv11(weightedSum(d, {3, 2, 7, 6, 5, 4, 3, 2}))
        && digitAt(d, 9) == dv11(weightedSum(d, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
}
bool iePE(const QString &d)
{
    // The length tells the layouts apart: nine digits end in two check digits, the second covering
    // the first, while fourteen end in one.
    if (d.size() == 9) {
        return digitAt(d, 7) == dv11(weightedSum(d, {8, 7, 6, 5, 4, 3, 2}))
            && digitAt(d, 8) == dv11(weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2}));
    }
    // The older fourteen-digit registration.
    return d.size() == 14
        && digitAt(d, 13)
        == dv11Minus10(weightedSum(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
}
bool ieRJ(const QString &d)
{
    return d.size() == 8 && digitAt(d, 7) == dv11(weightedSum(d, {2, 7, 6, 5, 4, 3, 2}));
}
bool ieRN(const QString &d)
{
    if (!d.startsWith(QLatin1String("20")))
        return false;
    // The ten-digit form follows the same rule with one more weight, 10, in front.
    if (d.size() == 9)
        return digitAt(d, 8) == dvTimesTen(weightedSum(d, {9, 8, 7, 6, 5, 4, 3, 2}));
    return d.size() == 10
        && digitAt(d, 9) == dvTimesTen(weightedSum(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
}
bool ieRS(const QString &d)
{
    return d.size() == 10 && digitAt(d, 9) == dv11(weightedSum(d, {2, 9, 8, 7, 6, 5, 4, 3, 2}));
}
bool ieRO(const QString &d)
{
    // In the nine-digit form the sum starts at index 3, so the first three digits take no part in
    // it.
    if (d.size() == 14) {
        return digitAt(d, 13)
            == dv11Minus10(weightedSum(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    }
    // The older form: municipality, then the company number whose digit is checked.
    return d.size() == 9 && digitAt(d, 8) == dv11Minus10(weightedSum(d, {6, 5, 4, 3, 2}, 3));
}
bool ieRR(const QString &d)
{
    // The remainder itself is the digit; modulo 9 it is 8 at most, so no case for 10 is needed.
    return d.size() == 9 && d.startsWith(QLatin1String("24"))
        && digitAt(d, 8) == weightedSum(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}
bool ieSP(const QString &d)
{
    // A remainder of 10 becomes 0. For 12345678 the first sum is 247 and the ninth digit 5; the
    // twelfth digit covers the eleven before it, that ninth one included.
    return d.size() == 12
        && digitAt(d, 8) == weightedSum(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10
        && digitAt(d, 11) == weightedSum(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
}
// Rural producer of SP: "P" and twelve digits, the ninth a check digit.
bool ieSPRural(const QString &d)
{
    // checkIE has already cut off the P, so positions count from the first digit. The last three
    // digits enter no sum.
    return d.size() == 12 && digitAt(d, 8) == weightedSum(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
}
bool ieTO(const QString &d)
{
    if (d.size() == 11) {
        const QString kind = d.mid(2, 2);
        if (kind != QLatin1String("01") && kind != QLatin1String("02")
            && kind != QLatin1String("03") && kind != QLatin1String("99"))
            return false;
        // The third and fourth digits only select the kind and are left out of the sum, which
        // leaves eight digits for the eight weights.
        const QString base = d.left(2) + d.mid(4, 6);
        return digitAt(d, 10) == dv11(weightedSum(base, {9, 8, 7, 6, 5, 4, 3, 2}));
    }
    return nineDigits(d);
}

struct IERule
{
    const char *uf;
    // Receives text already known to be digits; length and prefix are for the function itself to
    // test.
    bool (*check)(const QString &digits);
};

constexpr IERule kIERules[] = {
    {"AC", ieAC}, {"AL", ieAL}, {"AP", ieAP}, {"AM", ieAM}, {"BA", ieBA}, {"CE", nineDigits},
    {"DF", ieDF}, {"ES", nineDigits}, {"GO", ieGO}, {"MA", ieMA}, {"MT", ieMT}, {"MS", ieMS},
    {"MG", ieMG}, {"PA", iePA}, {"PB", nineDigits}, {"PR", iePR}, {"PE", iePE},
    {"PI", nineDigits}, {"RJ", ieRJ}, {"RN", ieRN}, {"RS", ieRS}, {"RO", ieRO}, {"RR", ieRR},
    {"SC", nineDigits}, {"SP", ieSP}, {"SE", nineDigits}, {"TO", ieTO},
};

QString checkIE(const QString &document, const QString &complement)
{
    const QString invalid = QStringLiteral("Inscrição Estadual inválida");
    const QString uf = complement.trimmed().toUpper();
    const IERule *rule = nullptr;
    for (const IERule &r : kIERules) {
        if (uf == QLatin1String(r.uf))
            rule = &r;
    }
    // The UF is settled before the exemption below, so "ISENTO" with an unknown UF is still an
    // error.
    if (!rule)
        return QStringLiteral("UF inválida para a Inscrição Estadual");
    if (document.trimmed().toUpper() == QLatin1String("ISENTO"))
        return QString();
    const QString text = withoutPunctuation(document);
    // Has to come before the digit test, which the P would fail. In other UFs a leading P is
    // therefore invalid.
    if (uf == QLatin1String("SP") && text.startsWith(QLatin1Char('P'))) {
        const QString digits = text.mid(1);
        return FiscalText::isAllDigits(digits) && ieSPRural(digits) ? QString() : invalid;
    }
    if (!FiscalText::isAllDigits(text))
        return invalid;
    return rule->check(text) ? QString() : invalid;
}

// Three-digit GS1 prefixes assigned to member organisations and the book and serial
// numbering; the restricted-circulation, coupon and unassigned ranges are left out.
struct PrefixRange
{
    int first, last;
};

// Both bounds belong to a range, and a single prefix has equal bounds. The scan accepts on any
// hit, so the order carries no meaning.
constexpr PrefixRange kGs1Prefixes[] = {
    {0, 19}, {30, 39}, {60, 139}, {300, 380}, {383, 383}, {385, 385}, {387, 387},
    {389, 389}, {400, 440}, {450, 471}, {474, 482}, {484, 489}, {490, 509}, {520, 521},
    {528, 531}, {535, 535}, {539, 549}, {560, 560}, {569, 579}, {590, 590}, {594, 594},
    {599, 601}, {603, 604}, {608, 609}, {611, 611}, {613, 613}, {615, 616}, {618, 629},
    {640, 649}, {690, 709}, {729, 746}, {750, 750}, {754, 755}, {759, 771}, {773, 773},
    {775, 775}, {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850}, {858, 860},
    {865, 865}, {867, 880}, {883, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896},
    {899, 919}, {930, 951}, {955, 955}, {958, 958}, {960, 969}, {977, 979},
};

QString checkGtin(const QString &document)
{
    const QString d = document.trimmed();
    if (!FiscalText::isAllDigits(d) || (d.size() != 8 && d.size() != 12 && d.size() != 13
                                        && d.size() != 14))
        return QStringLiteral("GTIN inválido");
    // Sums all but the last digit; the length test above guarantees that both parts exist.
    if (CheckDigit::gs1(d.left(d.size() - 1)) != digitAt(d, d.size() - 1))
        return QStringLiteral("Dígito verificador do GTIN inválido");
    return QString();
}

QString checkGtinPrefix(const QString &document)
{
    const QString invalid = QStringLiteral("Prefixo do GTIN inválido");
    const QString d = document.trimmed();
    if (!FiscalText::isAllDigits(d))
        return invalid;
    // The prefix is read on the thirteen-digit form; a GTIN-8 carries its own prefix first
    // and its ranges starting with 0 or 2 are for restricted circulation.
    QString prefix;
    if (d.size() == 8) {
        if (d.startsWith(QLatin1Char('0')) || d.startsWith(QLatin1Char('2')))
            return invalid;
        prefix = d.left(3);
    } else if (d.size() == 12) {
        // A zero in front gives the thirteen-digit form, so a number starting with 12 has the
        // prefix 012.
        prefix = QLatin1Char('0') + d.left(2);
    } else if (d.size() == 13) {
        prefix = d.left(3);
    } else if (d.size() == 14) {
        // Skips the first of the fourteen digits: 1789... has the prefix 789.
        prefix = d.mid(1, 3);
    } else {
        return invalid;
    }
    // Leading zeros drop out here: 012 becomes 12 and falls in the range 0 to 19.
    const int p = prefix.toInt();
    for (const PrefixRange &r : kGs1Prefixes) {
        if (p >= r.first && p <= r.last)
            return QString();
    }
    return invalid;
}

} // namespace

QString DocumentValidator::validate(DocumentType type, const QString &document,
                                    const QString &complement)
{
    if (document.trimmed().isEmpty())
        return QStringLiteral("Documento não informado");
    switch (type) {
    case Cpf: {
        const QString d = withoutPunctuation(document);
        // The digit test must stay on the left, because && then keeps cpfOk from running on other
        // characters.
        return FiscalText::isAllDigits(d) && cpfOk(d) ? QString() : QStringLiteral("CPF inválido");
    }
    case Cnpj: {
        const QString d = withoutPunctuation(document);
        return FiscalText::isAllDigits(d) && cnpjOk(d) ? QString()
                                                       : QStringLiteral("CNPJ inválido");
    }
    case InscricaoEstadual:
        return checkIE(document, complement);
    case Gtin:
        return checkGtin(document);
    case PrefixoGtin:
        return checkGtinPrefix(document);
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer, since
    // each named type returns above.
    return QStringLiteral("Tipo de documento desconhecido");
}
