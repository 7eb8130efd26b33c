/*
 * Gives calculation handlers typed access to a dataset row and the small rules they share. Every
 * CalcRow accessor goes through field(), and the row holds only a reference, so the dataset must
 * outlive it.
 */
#include "data/CalcFields.h"

#include "platform/Format.h"

#include <cstdio>
#include <string>

Field *CalcRow::field(const char *name) const
{
    return m_ds.fieldByLiteral(name);
}

double CalcRow::num(const char *name) const
{
    return field(name)->asFloat();
}

int CalcRow::integer(const char *name) const
{
    return field(name)->asInteger();
}

QString CalcRow::text(const char *name) const
{
    return field(name)->asString().trimmed();
}

QDate CalcRow::date(const char *name) const
{
    const Field *f = field(name);
    return f->isNull() ? QDate() : f->asDate();
}

QDateTime CalcRow::dateTime(const char *name) const
{
    const Field *f = field(name);
    return f->isNull() ? QDateTime() : f->asDateTime();
}

void CalcRow::set(const char *name, const QVariant &value) const
{
    field(name)->setValue(value);
}

QString word(const char16_t *text)
{
    // The string points into the caller's text, which must therefore outlive it, as a literal
    // does.
    return QString::fromRawData(reinterpret_cast<const QChar *>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

QString wordFor(const CodeWord *table, std::size_t size, const QString &code)
{
    // The comparison is case-sensitive and the first match wins.
    for (std::size_t i = 0; i < size; ++i) {
        if (code == QLatin1String(table[i].code))
            return word(table[i].word);
    }
    return QString();
}

QString simNao(const QString &flag)
{
    return flag == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

double money(double value)
{
    return Format::roundHalfAway(value, 2);
}

double margin(double value, double base)
{
    // 150 over a base of 100 gives 50; 95 over 100 gives -5.
    return base == 0 ? 0.0 : value / base * 100 - 100;
}

void anticipationControl(const CalcRow &r, const char *total, const char *quantity,
                         const char *xTotal, const char *xQuantity)
{
    const double bruto = r.num("VALORBRUNTO_ANT");
    const double liquido = r.num("VALORLIQUIDO_ANT");
    r.set(xTotal, r.num(total));
    r.set(xQuantity, r.num(quantity));
    r.set("xValorBruto_Ant", bruto);
    r.set("xValorLiquido_Ant", liquido);
    // The net lies below the gross, so the margin is negated: 1000 gross and 950 net give 5.
    // Testing for 0 first also avoids a displayed negative zero.
    r.set("xDesagio", bruto == 0 ? 0.0 : -margin(liquido, bruto));
}
