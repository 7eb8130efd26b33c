/*
 * Small helpers for the service messages: the readers fetch one tag from a TLeitor with the field
 * type it needs and convert the result, and the others build or normalise text.
 */
#include "fiscal/services/messages/MessageSupport.h"

namespace MessageSupport {

QString raiz(const QString &nome, const QString &nameSpace, const QString &versao)
{
    // The result has no angle brackets, and nameSpace goes in as it stands, so it must be a whole
    // attribute.
    QString tag = nome;
    if (!nameSpace.isEmpty())
        tag += QLatin1Char(' ') + nameSpace;
    return tag + QLatin1String(" versao=\"") + versao + QLatin1Char('"');
}

QString str(TLeitor &leitor, const QString &tag)
{
    return leitor.rCampo(tcStr, tag).toString();
}

int inteiro(TLeitor &leitor, const QString &tag)
{
    return leitor.rCampo(tcInt, tag).toInt();
}

double decimal(TLeitor &leitor, const QString &tag)
{
    return leitor.rCampo(tcDe2, tag).toDouble();
}

Currency moeda(TLeitor &leitor, const QString &tag)
{
    // Passes through a double, then rounds to Currency's four places.
    return Currency::fromDouble(leitor.rCampo(tcDe4, tag).toDouble());
}

QDateTime dataHora(TLeitor &leitor, const QString &tag)
{
    return leitor.rCampo(tcDatHor, tag).toDateTime();
}

QDate data(TLeitor &leitor, const QString &tag)
{
    return leitor.rCampo(tcDat, tag).toDateTime().date();
}

TpcnTipoAmbiente tpAmb(TLeitor &leitor)
{
    bool ok = false;
    return StrToTipoAmbiente(ok, str(leitor, QStringLiteral("tpAmb")));
}

TpcnTpEvento tpEventoNFe(const QString &codigo)
{
    bool ok = false;
    const TpcnTpEvento tipo = StrToTpEvento(ok, codigo.trimmed());
    // Where the lookup answers teEncerramento, an NF-e event means teCancSubst.
    return tipo == teEncerramento ? teCancSubst : tipo;
}

QString completarZeros(const QString &numero, int largura)
{
    const QString n = numero.trimmed();
    // "123" at width 6 gives "000123"; an empty text stays empty and a longer one is not cut.
    return n.isEmpty() || n.size() >= largura ? n : n.rightJustified(largura, QLatin1Char('0'));
}

} // namespace MessageSupport
