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
    return QString::fromRawData(reinterpret_cast<const QChar *>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

QString wordFor(const CodeWord *table, std::size_t size, const QString &code)
{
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
    r.set("xDesagio", bruto == 0 ? 0.0 : -margin(liquido, bruto));
}

namespace {

// The kinds of receivable instalment by their letter.
const CodeWord kCalcReceivableEntryTypes[] = {
    {"C", u"Cupom"}, {"O", u"O.S."}, {"M", u"Manual"}, {"L", u"Loteamento"}};

} // namespace

QString instalmentOf(const CalcRow &r)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%d/%d", r.integer("PARCELA"),
                                r.integer("PARCELA_DE"));
    return QString::fromLatin1(text, n);
}

void receivableInstalment(const CalcRow &r, const ReceivableRule &rule)
{
    const double valor = r.num("VALOR");
    r.set("xValor", valor);
    if (rule.original) {
        r.set("xValorOriginal", r.num("VALOR_ORIGINAL"));
        r.set(rule.perc, (r.num("INDICE_REAJUSTE") - 1) * 100);
    }
    r.set("xParcelaDe", instalmentOf(r));
    const double pago = r.num("TOTAL_PAGO");
    r.set("xTotal_Pago", pago);
    double total = valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA") - r.num("TOTAL_DESCONTO");
    if (rule.honorarios)
        total += r.num("TOTAL_HONORARIOS");
    if (rule.outros)
        total += r.num("TOTAL_OUTROS");
    total = money(total);
    r.set("xTotalAPagar", total);
    const double saldo = money(total - pago);
    r.set(rule.saldo, saldo);
    if (rule.saldado)
        r.set("xSaldado", saldo > 0 ? QStringLiteral("Não") : QStringLiteral("Sim"));
    r.set("xAntecipado", simNao(r.text("ANTECIPADO")));
    const QString tipo = wordFor(kCalcReceivableEntryTypes, r.text("TIPO_LANCAMENTO"));
    if (!tipo.isEmpty())
        r.set("xTipo_Lancamento", tipo);
}
