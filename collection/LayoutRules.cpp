/*
 * Turns the values of a title into the fixed-width text of a remittance and reads a few values
 * back from a return, keeping no state of its own. The check digit functions configure the
 * calculator they are given, run it and copy out its results. The text rules lean on Cnab for
 * digits, padding and number tests. Input that does not fit ends in an Error or in a fallback,
 * depending on the rule.
 */
#include "collection/LayoutRules.h"

#include "collection/BancoClass.h"
#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

namespace LayoutRules {

CheckDigit modulo11(TTucaCalcDigito &calc, const QString &digits, int maxWeight)
{
    // Must come before the weight is set: the formula and the first weight are not set here, so a
    // calculator last used by modulo10 relies on this call.
    calc.CalculoPadrao();
    calc.MultiplicadorFinal = maxWeight;
    calc.Documento = digits;
    calc.Calcular();
    return {calc.SomaDigitos, calc.ModuloFinal, calc.DigitoFinal};
}

CheckDigit modulo10(TTucaCalcDigito &calc, const QString &digits)
{
    // The weights run downwards from 2 to 1, and the current one is set too, so that the rightmost
    // digit gets 2. For "47": 7 x 2 = 14 counts as 5, plus 4 x 1, gives sum 9, remainder 9, digit
    // 1.
    calc.FormulaDigito = TTucaCalcDigitoFormula::frModulo10;
    calc.MultiplicadorInicial = 2;
    calc.MultiplicadorFinal = 1;
    calc.MultiplicadorAtual = 2;
    calc.Documento = digits;
    calc.Calcular();
    return {calc.SomaDigitos, calc.ModuloFinal, calc.DigitoFinal};
}

QString digitsField(const QString &text, int width, const QString &what, const QString &where)
{
    return Cnab::zeroPad(Cnab::digits(text), width, what, where);
}

QString dataDesconto400(const QDate &dataDesconto)
{
    return dataDesconto.isValid() && dataDesconto >= QDate(2000, 1, 1)
               ? Cnab::date(dataDesconto, "ddmmyy")
               : QStringLiteral("000000");
}

QString withoutLeadingZeros(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == '0')
        ++i;
    return text.mid(i);
}

QString numberField(const QString &text, int width, const QString &what, const QString &where)
{
    // Zeros go before the width is checked: "001234" fits a width of 5 as "01234", while
    // digitsField refuses its six digits.
    return Cnab::zeroPad(withoutLeadingZeros(Cnab::digits(text)), width, what, where);
}

qint64 requireNumber(const QString &text, const QString &what, const QString &where)
{
    bool ok = false;
    // ok stays false for text that is no number and turns false for one too large for qint64, so
    // both throw.
    const qint64 n = Cnab::isNumber(text) ? text.trimmed().toLongLong(&ok) : 0;
    if (!ok) {
        throw Error(QStringLiteral("%1 \"%2\" do %3 não é um número.").arg(what, text, where));
    }
    return n;
}

QString hundredths(double value)
{
    return QString::number(Cnab::roundHalfEven(value * 100.0));
}

QString dataSeValor(Currency valor, const QDate &data)
{
    return valor > Currency() && data.isValid() ? Cnab::date(data, "ddmmyyyy")
                                                : QStringLiteral("00000000");
}

QDate dateFromText(const QString &text, const char *pattern, const QDate &fallback)
{
    const QString t = text.trimmed();
    const QString p = QString::fromLatin1(pattern);
    // Tested before the length, so that a lone "0" means no date instead of the fallback.
    if (t.isEmpty() || (Cnab::isNumber(t) && t.toLongLong() == 0))
        return QDate();
    if (t.size() != p.size() || !Cnab::isNumber(t))
        return fallback;
    const Cnab::ReturnLine line(t, 0);
    const QDate d = line.date(1, pattern);
    return d.isValid() ? d : fallback;
}

QString inscricao(TTucaPessoa pessoa, const char *other)
{
    switch (pessoa) {
    case TTucaPessoa::pFisica: return QStringLiteral("01");
    case TTucaPessoa::pJuridica: return QStringLiteral("02");
    case TTucaPessoa::pOutras: break;
    }
    // Reached by pOutras and by a value outside the enumeration.
    return QString::fromLatin1(other);
}

QString tipoInscricao(TTucaPessoa pessoa)
{
    switch (pessoa) {
    case TTucaPessoa::pFisica: return QStringLiteral("1");
    case TTucaPessoa::pJuridica: return QStringLiteral("2");
    case TTucaPessoa::pOutras: break;
    }
    return QStringLiteral("9");
}

QString remittanceCode(Occurrences::Layers table, TTucaTipoOcorrencia tipo, const char *fallback)
{
    const Occurrences::Code *row = Occurrences::byTipo({table}, tipo);
    return row ? Occurrences::codeText(row->code) : QString::fromLatin1(fallback);
}

QString especieCode(std::span<const Especie> table, const QString &especieDoc)
{
    // The comparison is case-sensitive: "dm" does not match a "DM" row and comes back as "dm".
    const QString e = especieDoc.trimmed();
    for (const Especie &row : table) {
        if (e == QLatin1String(row.especie))
            return QString::fromLatin1(row.codigo);
    }
    return e;
}

void checkReturnBank(const TTucaBancoClass &layout, const Cnab::ReturnLine &header, int start,
                     int numero, int width)
{
    // A field that does not read as a number becomes -1, which matches no bank number, so the file
    // is refused as another bank's.
    if (header.integerOr(start, width, -1) != numero)
        refuseOtherBank(layout);
}

void refuseOtherBank(const TTucaBancoClass &layout)
{
    throw Error(layout.TucaBoleto()->NomeArqRetorno
                + QStringLiteral("não é um arquivo de retorno do ") + layout.Nome);
}

int codeOrZero(const Cnab::ReturnLine &line, int start, int width, const char *field)
{
    // Blanks are caught first because integer() fails the line on them.
    if (line.view(start, width).trimmed().isEmpty())
        return 0;
    return line.integer(start, width, field);
}

} // namespace LayoutRules
