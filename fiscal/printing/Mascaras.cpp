#include "fiscal/printing/Mascaras.h"

#include <QHash>

namespace Mascaras {

namespace {

// Fills the "9"s of the mask with the digits; the digits must be as many as the "9"s.
QString aplicar(const QString &digitos, const QString &mascara)
{
    if (digitos.size() != mascara.count(QLatin1Char('9')))
        return digitos;
    QString r;
    int i = 0;
    for (QChar m : mascara)
        r += m == QLatin1Char('9') ? digitos.at(i++) : m;
    return r;
}

} // namespace

QString SoDigitos(const QString &Texto)
{
    QString r;
    for (QChar c : Texto)
        if (c.isDigit())
            r += c;
    return r;
}

QString CNPJ(const QString &Numero)
{
    return aplicar(SoDigitos(Numero), QStringLiteral("99.999.999/9999-99"));
}

QString CPF(const QString &Numero)
{
    return aplicar(SoDigitos(Numero), QStringLiteral("999.999.999-99"));
}

QString CNPJCPF(const QString &Numero)
{
    return SoDigitos(Numero).size() == 14 ? CNPJ(Numero) : CPF(Numero);
}

QString CEP(qint64 Numero)
{
    return aplicar(QString::number(Numero).rightJustified(8, QLatin1Char('0')),
                   QStringLiteral("99999-999"));
}

QString CEP(const QString &Numero)
{
    return aplicar(SoDigitos(Numero), QStringLiteral("99999-999"));
}

QString Fone(const QString &Numero)
{
    const QString d = SoDigitos(Numero);
    switch (d.size()) {
    case 8:
        return aplicar(d, QStringLiteral("9999-9999"));
    case 9:
        return aplicar(d, QStringLiteral("99999-9999"));
    case 10:
        return aplicar(d, QStringLiteral("(99)9999-9999"));
    case 11:
        return aplicar(d, QStringLiteral("(99)99999-9999"));
    default:
        return d;
    }
}

QString IE(const QString &Numero, const QString &UF)
{
    const QString d = SoDigitos(Numero);
    if (d.isEmpty())
        return Numero.trimmed();
    static const QHash<QString, QString> mascaras = {
        {QStringLiteral("AC"), QStringLiteral("99.999.999/999-99")},
        {QStringLiteral("AL"), QStringLiteral("999999999")},
        {QStringLiteral("AM"), QStringLiteral("99.999.999-9")},
        {QStringLiteral("BA"), QStringLiteral("999999-99")},
        {QStringLiteral("CE"), QStringLiteral("99999999-9")},
        {QStringLiteral("DF"), QStringLiteral("99999999999-99")},
        {QStringLiteral("ES"), QStringLiteral("999.999.99-9")},
        {QStringLiteral("GO"), QStringLiteral("99.999.999-9")},
        {QStringLiteral("MA"), QStringLiteral("99999999-9")},
        {QStringLiteral("MG"), QStringLiteral("999.999.999/9999")},
        {QStringLiteral("MS"), QStringLiteral("99999999-9")},
        {QStringLiteral("MT"), QStringLiteral("9999999999-9")},
        {QStringLiteral("PA"), QStringLiteral("99-999999-9")},
        {QStringLiteral("PB"), QStringLiteral("99999999-9")},
        {QStringLiteral("PE"), QStringLiteral("9999999-99")},
        {QStringLiteral("PR"), QStringLiteral("99999999-99")},
        {QStringLiteral("RJ"), QStringLiteral("99.999.99-9")},
        {QStringLiteral("RS"), QStringLiteral("999/9999999")},
        {QStringLiteral("SC"), QStringLiteral("999.999.999")},
        {QStringLiteral("SE"), QStringLiteral("99999999-9")},
        {QStringLiteral("SP"), QStringLiteral("999.999.999.999")},
        {QStringLiteral("TO"), QStringLiteral("99999999999")},
    };
    const QString m = mascaras.value(UF.trimmed().toUpper());
    if (m.count(QLatin1Char('9')) != d.size()) {
        // Bahia also has registrations of nine digits.
        if (UF.trimmed().toUpper() == QLatin1String("BA") && d.size() == 9)
            return aplicar(d, QStringLiteral("9999999-99"));
        return Numero.trimmed();
    }
    return aplicar(d, m);
}

} // namespace Mascaras
