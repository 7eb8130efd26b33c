#pragma once

#include <QByteArray>
#include <QString>

// The byte forms of the SAT documents. A text is taken as UTF-8 when its first 50 characters
// declare it (an "encoding" followed by "utf-8"); other bytes are the Windows code page the
// device's documents otherwise come in.
namespace SatXmlText {

extern const char kDeclaracaoUTF8[];    // <?xml version="1.0" encoding="UTF-8"?>

bool declaraUtf8(const QByteArray &bytes);
bool declaraUtf8(const QString &texto);
// The text as UTF-8 bytes: kept as they are when it declares UTF-8, else encoded with the
// declaration in front.
QByteArray paraUtf8ComDeclaracao(const QString &texto);
// The bytes as text for the readers: decoded from UTF-8 and without the declaration when
// they declare it, else decoded from the Windows code page.
QString textoParaLeitura(const QByteArray &bytes);
// The bytes a text loaded from a file stands for (UTF-8 when it declares it, else the
// Windows code page).
QByteArray bytesDoTexto(const QString &texto);
// A text file's lines joined with CR LF, as bytes (see bytesDoTexto). Raises Error when the
// file cannot be read.
QByteArray lerArquivoTexto(const QString &caminho);
// Writes the bytes as they are (created or overwritten). Raises Error when it cannot.
void gravarArquivo(const QString &caminho, const QByteArray &bytes);

} // namespace SatXmlText
