#include "core/Money.h"

#include "platform/Format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// ---- Decimal text of amounts -------------------------------------------------------------------

struct DecimalText
{
    QString whole;    // digits, at least "0"
    QString fraction; // digits, possibly empty
};

// The 15-significant-digit decimal form of |value|, always in fixed notation, so that an
// amount such as 0.03 reads as the cents it was typed with and not as its binary neighbour.
DecimalText decimalText(double value)
{
    const QString general = Format::generalText(std::fabs(value));
    const int ePos = general.indexOf('E');
    if (ePos < 0) {
        const int point = general.indexOf('.');
        if (point < 0)
            return {general, QString()};
        return {general.left(point), general.mid(point + 1)};
    }
    QString digits = general.left(ePos).remove('.');
    const int exponent = general.mid(ePos + 1).toInt();
    if (exponent < 0)
        return {QStringLiteral("0"), QString(-exponent - 1, '0') + digits};
    if (digits.size() <= exponent + 1)
        return {digits + QString(exponent + 1 - digits.size(), '0'), QString()};
    return {digits.left(exponent + 1), digits.mid(exponent + 1)};
}

// ---- Words of the receipt form ------------------------------------------------------------------

const char *const kUnits[] = {"",         "um",        "dois",      "tres",     "quatro",
                              "cinco",    "seis",      "sete",      "oito",     "nove",
                              "dez",      "onze",      "doze",      "treze",    "quatorze",
                              "quinze",   "dezesseis", "dezessete", "dezoito",  "dezenove"};
const char *const kTens[] = {"",         "",         "vinte",    "trinta",  "quarenta",
                             "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kHundreds[] = {"",             "cento",      "duzentos",  "trezentos",
                                 "quatrocentos", "quinhentos", "seiscentos", "setecentos",
                                 "oitocentos",   "novecentos"};
const char *const kScaleSingular[] = {"", "mil", "milhão", "bilhão", "trilhão"};
const char *const kScalePlural[] = {"", "mil", "milhões", "bilhões", "trilhões"};

QString word(const char *text)
{
    return QString::fromUtf8(text);
}

// Words of 1..99 joined by " e ".
QString tensAndUnits(int r)
{
    if (r < 20)
        return word(kUnits[r]);
    QString text = word(kTens[r / 10]);
    if (r % 10 != 0)
        text += QStringLiteral(" e ") + word(kUnits[r % 10]);
    return text;
}

// Words of a group of three digits (1..999).
QString groupWords(int g)
{
    if (g == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (g / 100 != 0)
        parts << word(kHundreds[g / 100]);
    if (g % 100 != 0)
        parts << tensAndUnits(g % 100);
    return parts.join(QStringLiteral(" e "));
}

// Upper case of the letters a to z only: the accented letters of the scale words stay as
// they are, as the documents have always printed them.
QString upperAsciiLetters(QString text)
{
    for (QChar &c : text) {
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

// ---- Words of the cheque form -------------------------------------------------------------------

const char *const kChequeUnits[] = {"",         "UM",        "DOIS",      "TRÊS",    "QUATRO",
                                    "CINCO",    "SEIS",      "SETE",      "OITO",    "NOVE",
                                    "DEZ",      "ONZE",      "DOZE",      "TREZE",   "QUATORZE",
                                    "QUINZE",   "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const char *const kChequeTens[] = {"",          "",         "VINTE",   "TRINTA",  "QUARENTA",
                                   "CINQÜENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const char *const kChequeHundreds[] = {"",             "CENTO",      "DUZENTOS",  "TREZENTOS",
                                       "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS",
                                       "SETECENTOS",   "OITOCENTOS", "NOVECENTOS"};
// Groups 1 (trillions) to 6 (cents); index 0 unused.
const char *const kChequeSingular[] = {"", "TRILHÃO", "BILHÃO", "MILHÃO", "MIL", "REAL",
                                       "CENTAVO"};
const char *const kChequePlural[] = {"", "TRILHÕES", "BILHÕES", "MILHÕES", "MIL", "REAIS",
                                     "CENTAVOS"};

// The largest table value not above the rest, then the next, joined by " E "
// (234: "DUZENTOS E TRINTA E QUATRO").
QString chequeGroupWords(int value)
{
    QStringList parts;
    if (value >= 100) {
        parts << word(kChequeHundreds[value / 100]);
        value %= 100;
    }
    if (value >= 20) {
        parts << word(kChequeTens[value / 10]);
        value %= 10;
    }
    if (value > 0)
        parts << word(kChequeUnits[value]);
    return parts.join(QStringLiteral(" E "));
}

const QString kTooLarge = QStringLiteral("Erro: valor superior a 999 trilhões.");

} // namespace

double CoeficienteFinanciamento(int parcelas, double taxa)
{
    if (parcelas < 1)
        return 0;
    if (taxa <= 0)
        return 1.0 / parcelas;
    const double i = taxa / 100;
    return i / (1 - std::pow(1 + i, -parcelas));
}

QList<double> ParcelasPrice(double valor, double taxa, int parcelas)
{
    QList<double> out;
    if (parcelas < 1)
        return out;
    // In whole cents, so nothing is lost between periods.
    const double i = taxa > 0 ? taxa / 100 : 0;
    const qint64 parcela = qint64(Format::roundHalfAway(
        Format::roundHalfAway(valor * CoeficienteFinanciamento(parcelas, taxa), 2) * 100, 0));
    qint64 saldo = qint64(Format::roundHalfAway(valor * 100, 0));
    for (int k = 1; k < parcelas; ++k) {
        const qint64 juros = qint64(Format::roundHalfAway(double(saldo) * i, 0));
        saldo += juros - parcela;
        out << double(parcela) / 100;
    }
    const qint64 juros = qint64(Format::roundHalfAway(double(saldo) * i, 0));
    out << double(saldo + juros) / 100;
    return out;
}

int MaximoParcelasPrice(double valor, double taxa, int parcelas)
{
    for (int n = parcelas; n >= 1; --n) {
        const QList<double> tabela = ParcelasPrice(valor, taxa, n);
        if (std::all_of(tabela.begin(), tabela.end(), [](double p) { return p >= 0.005; }))
            return n;
    }
    return 0;
}

double CalculaJurosDiarios(int dias, double taxaMensal, double valor)
{
    const double daily = dias * (taxaMensal / 30);
    return daily * valor / 100;
}

double ValorPresenteParcelas(int parcelas, int parcelasTomadas, bool sim, double valorParcela,
                             double taxa)
{
    Q_UNUSED(sim);
    const int limit = parcelasTomadas == -1 ? -1 : parcelas - parcelasTomadas;
    QList<double> valores;
    for (int k = 0; k < parcelas; ++k)
        valores << (k >= limit ? valorParcela : 0.0);
    return ValorPresenteValores(valores, taxa);
}

double ValorPresenteValores(const QList<double> &valores, double taxa)
{
    double sum = 0;
    double factor = 1 + taxa;
    for (qsizetype k = 0; k < valores.size(); ++k) {
        if (k > 0)
            factor = Format::roundHalfAway(factor * (1 + taxa), 7);
        if (valores[k] != 0)
            sum += Format::roundHalfAway(valores[k] / factor, 7);
    }
    return Format::roundHalfAway(sum, 2);
}

double TruncaValor(double valor, int decimais)
{
    // A difference of two amounts carries the binary noise of both: 100 - 97.40 is
    // 2.5999999999999943, which cut as written would give 2.59 of change. Seven places beyond the
    // kept ones are noise, never a value typed or computed by the program.
    valor = Format::roundHalfAway(valor, qMax(0, decimais) + 7);
    const QString text = Format::generalText(valor);
    if (text.contains('E')) {
        // Whole amounts stay as they are; a tiny one keeps the digits its fixed form has.
        if (std::fabs(valor) >= 1)
            return valor;
        const DecimalText d = decimalText(valor);
        const QString kept = QStringLiteral("0.") + d.fraction.left(qMax(0, decimais));
        return (valor < 0 ? -1 : 1) * kept.toDouble();
    }
    const int point = text.indexOf('.');
    if (point < 0)
        return valor;
    return text.left(qMax(0, point + 1 + decimais)).toDouble();
}

double ArredondaOuTrunca(double valor, int decimais, const QString &modo)
{
    if (modo != QLatin1String("A"))
        return TruncaValor(valor, decimais);
    // A half of the last decimal kept, as the amount was typed (1.005, 2.675), goes away from
    // zero as a person rounds it, not the way its binary neighbour just below would.
    return Format::roundHalfAway(valor, decimais);
}

QString ValorPorExtenso(double valor)
{
    if (valor == 0)
        return QStringLiteral("zero");
    const double amount = std::fabs(valor);
    if (amount >= 1e15)
        return kTooLarge;
    const double wholePart = std::trunc(amount);
    auto whole = qint64(wholePart);
    auto cents = int(std::nearbyint((amount - wholePart) * 100));
    if (cents == 100) { // a fraction just below a whole real
        ++whole;
        cents = 0;
    }
    const QString digits = QString::number(whole);
    if (digits.size() >= 16)
        return kTooLarge;

    // Groups of three digits from the right: 0 units, 1 thousands, 2 millions, ...
    QList<int> groups;
    for (int end = int(digits.size()); end > 0; end -= 3) {
        const int start = qMax(0, end - 3);
        groups << digits.mid(start, end - start).toInt();
    }
    QString text;
    QList<bool> hasWords;
    for (int g = 0; g < groups.size(); ++g) {
        const int value = groups[g];
        hasWords << (value != 0);
        if (value == 0)
            continue;
        QString words = groupWords(value);
        if (g > 0)
            words += ' ' + word(value == 1 ? kScaleSingular[g] : kScalePlural[g]);
        text = text.isEmpty() ? words : words + QStringLiteral(", ") + text;
    }
    if (!text.isEmpty()) {
        if (groups[0] == 1)
            text += QStringLiteral(" real");
        else if (hasWords.value(0) || hasWords.value(1))
            text += QStringLiteral(" reais");
        else
            text += QStringLiteral(" de reais");
    }
    if (cents != 0) {
        if (!text.isEmpty())
            text += QStringLiteral(" e ");
        text += cents == 1 ? QStringLiteral("um centavo")
                           : tensAndUnits(cents) + QStringLiteral(" centavos");
    }
    return upperAsciiLetters(text);
}

QString ValorPorExtensoCheque(double valor)
{
    if (std::fabs(valor) >= 1e15)
        return kTooLarge;
    // The amount in cents, cut (not rounded) after two decimals of its decimal text.
    const DecimalText d = decimalText(valor);
    const qint64 s = d.whole.toLongLong() * 100
        + d.fraction.left(2).leftJustified(2, '0').toInt();
    const QString text17 = QString::number(s).rightJustified(17, '0');

    QString words[7];
    int values[7] = {};
    bool plural[7] = {};
    bool present[7] = {};
    int count = 0;
    for (int i = 1; i <= 6; ++i) {
        values[i] = i < 6 ? text17.mid((i - 1) * 3, 3).toInt() : text17.mid(15, 2).toInt();
        if (values[i] == 0)
            continue;
        words[i] = chequeGroupWords(values[i]);
        present[i] = true;
        plural[i] = values[i] > 1;
        if (i < 6)
            ++count;
    }
    const qint64 reais = s / 100;
    if (words[5].isEmpty() && reais > 0) {
        words[5] = QStringLiteral(" ");
        plural[5] = true;
        present[5] = true;
    }
    if (reais > 1)
        plural[5] = true;

    const QString blank = QStringLiteral(" ");
    QString out;
    for (int c = 1; c <= 6; ++c) {
        if (!present[c])
            continue;
        int next = 6;
        for (int j = c + 1; j < 6; ++j) {
            if (present[j]) {
                next = j;
                break;
            }
        }
        if (words[c] == QLatin1String("CENTO"))
            words[c] = QStringLiteral("CEM");
        if (!words[c].isEmpty())
            out += words[c] + blank + word(plural[c] ? kChequePlural[c] : kChequeSingular[c])
                + blank;
        if (c < 6 && !words[next].isEmpty() && words[next] != blank) {
            const bool comma = (count != 2 && c != 4)
                || (values[next] > 100 && values[next] % 100 != 0);
            out += comma ? QStringLiteral(", ") : QStringLiteral("E ");
        }
        if (count == 1 && reais > 0 && c <= 3)
            out += QStringLiteral(" DE ");
        if (c == 5 && !words[6].isEmpty() && reais > 0) {
            out.chop(2);
            out += QStringLiteral(" E ");
        }
    }
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    out.replace(QLatin1String(" ,"), QLatin1String(","));
    return out;
}
