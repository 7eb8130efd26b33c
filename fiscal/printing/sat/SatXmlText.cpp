/*
 * Moves SAT documents between text and bytes, choosing UTF-8 or Windows-1252 by what the start of
 * the document declares. The same declaraUtf8 test serves decoding and encoding, so both
 * directions follow one rule. lerArquivoTexto passes a file through line splitting and then
 * bytesDoTexto, while gravarArquivo converts nothing.
 */
#include "fiscal/printing/sat/SatXmlText.h"

#include "dfe/model/FiscalText.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SatXmlText {

const char kDeclaracaoUTF8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool declaraUtf8(const QString &texto)
{
    const QString inicio = texto.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    // The search for utf-8 starts at the encoding just found, so a utf-8 standing only before it
    // does not count. In kDeclaracaoUTF8 the two sit at positions 20 and 30, well inside the 50
    // characters.
    return encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) > encoding;
}

bool declaraUtf8(const QByteArray &bytes)
{
    return declaraUtf8(QString::fromLatin1(bytes.left(50)));
}

QByteArray paraUtf8ComDeclaracao(const QString &texto)
{
    if (declaraUtf8(texto))
        return texto.toUtf8();
    return QByteArray(kDeclaracaoUTF8) + texto.toUtf8();
}

QString textoParaLeitura(const QByteArray &bytes)
{
    if (!declaraUtf8(bytes))
        return Cp1252::decode(bytes);
    QString texto = QString::fromUtf8(bytes);
    if (texto.isEmpty())
        texto = Cp1252::decode(bytes);
    static const QRegularExpression declaracao(QStringLiteral("<\\?xml[^>]*\\?>"));
    texto.remove(declaracao);
    return texto;
}

QByteArray bytesDoTexto(const QString &texto)
{
    return declaraUtf8(texto) ? texto.toUtf8() : Cp1252::encode(texto);
}

QByteArray lerArquivoTexto(const QString &caminho)
{
    const QString texto = FiscalText::readTextFile(caminho);
    return bytesDoTexto(FiscalText::joinLines(FiscalText::splitLines(texto)));
}

void gravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || arquivo.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
}

} // namespace SatXmlText
