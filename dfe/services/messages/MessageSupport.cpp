/*
 * Builds the root tag text of a message, reads typed values from the group a reader cut out last,
 * and normalises event codes, padded numbers and INI text. The typed reads keep no state of their
 * own: the caller must first cut out the right group.
 */
#include "dfe/services/messages/MessageSupport.h"

#include "dfe/model/FiscalText.h"
#include "platform/os/Cp1252.h"

#include <QFileInfo>

namespace MessageSupport {

QString raiz(const QString &nome, const QString &nameSpace, const QString &versao)
{
    // The result has no angle brackets, as wGrupo is given it: inutNFe without a namespace and
    // with version 4.00 gives inutNFe versao="4.00".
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

// A class with a member tpAmb must call this with the MessageSupport prefix, since the member
// hides the function despite a using directive.
TpcnTipoAmbiente tpAmb(TLeitor &leitor)
{
    bool ok = false;
    return StrToTipoAmbiente(ok, str(leitor, QStringLiteral("tpAmb")));
}

TpcnTpEvento tpEventoNFe(const QString &codigo)
{
    bool ok = false;
    const TpcnTpEvento tipo = StrToTpEvento(ok, codigo.trimmed());
    return tipo == teEncerramento ? teCancSubst : tipo;
}

QString completarZeros(const QString &numero, int largura)
{
    const QString n = numero.trimmed();
    // In five places 42 gives 00042; a number that is already as wide or wider is returned uncut.
    return n.isEmpty() || n.size() >= largura ? n : n.rightJustified(largura, QLatin1Char('0'));
}

QString decodificarEscapes(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    const auto hex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The bound makes sure that both digits exist before they are looked at. Decoded output is
        // not scanned again, so a backslash that comes from \x5C starts no new escape.
        if (texto.at(i) == QLatin1Char('\\') && i + 3 < texto.size()
            && texto.at(i + 1) == QLatin1Char('x') && hex(texto.at(i + 2))
            && hex(texto.at(i + 3))) {
            const char byte = char(texto.mid(i + 2, 2).toUShort(nullptr, 16));
            saida += Cp1252::decode(QByteArray(1, byte));
            // Together with the loop's own step this passes the four characters of the escape.
            i += 3;
        } else {
            saida += texto.at(i);
        }
    }
    return saida;
}

QString textoIni(const QString &AIniString)
{
    const bool umaLinha = !AIniString.contains(QLatin1Char('\n'))
        && !AIniString.contains(QLatin1Char('\r'));
    // A text with line breaks is never looked up as a path. The text of a file is returned without
    // decoding escapes.
    if (umaLinha && !AIniString.isEmpty() && QFileInfo(AIniString).isFile())
        return FiscalText::readTextFile(AIniString);
    return decodificarEscapes(AIniString);
}

} // namespace MessageSupport
