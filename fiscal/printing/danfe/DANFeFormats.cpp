/*
 * Turns numbers, dates and identifiers into the text shown on the printed forms. The functions
 * keep no state and depend on their arguments alone. An invalid date or a postal code of zero or
 * less gives an empty string, while a document or phone number whose digit count fits no mask
 * comes back as received.
 */
#include "fiscal/printing/danfe/DANFeFormats.h"

#include "platform/Format.h"

namespace DANFeFormats {

QString dinheiro(double valor)
{
    return Format::formatFloat(QStringLiteral(",0.00"), valor);
}

QString quantidade(double valor, int casas)
{
    // With casas 3 the mask becomes ",0.000"; with 0 or less the decimal point goes too.
    return Format::formatFloat(casas > 0 ? QStringLiteral(",0.") + QString(casas, QLatin1Char('0'))
                                         : QStringLiteral(",0"),
                               valor);
}

QString data(const QDateTime &valor)
{
    return valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dataHora(const QDateTime &valor)
{
    return valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString dataHoraSistema(const QDateTime &valor)
{
    if (!valor.isValid())
        return QString();
    if (valor.time() == QTime(0, 0))
        return data(valor);
    return dataHora(valor);
}

QString cnpjCpf(const QString &numero)
{
    const QString d = Format::onlyDigits(numero);
    if (d.isEmpty())
        return numero;
    if (d.size() == 14)
        return FormataCNPJ(d);
    if (d.size() != 11)
        return numero;
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3)
        + QLatin1Char('-') + d.mid(9, 2);
}

QString cep(int numero)
{
    if (numero <= 0)
        return QString();
    // Restores leading zeros lost in the integer: 1310100 becomes 01310100 and prints as
    // 01310-100.
    const QString d = QString::number(numero).rightJustified(8, QLatin1Char('0'));
    return d.left(5) + QLatin1Char('-') + d.mid(5);
}

QString fone(const QString &numero)
{
    const QString d = Format::onlyDigits(numero);
    if (d.size() < 10 || d.size() > 11)
        return numero;
    // Leaves 8 or 9 digits, so 11987654321 prints as (11)98765-4321.
    const QString local = d.mid(2);
    return QLatin1Char('(') + d.left(2) + QLatin1Char(')') + local.left(local.size() - 4)
        + QLatin1Char('-') + local.right(4);
}

QString numeroNota(int numero)
{
    return Format::formatFloat(QStringLiteral("000,000,000"), numero);
}

} // namespace DANFeFormats
