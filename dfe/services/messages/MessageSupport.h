#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/Leitor.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

// What the message writers and readers of the web services share: the root tag of a
// message and typed reads of the group a reader cut out last.
namespace MessageSupport {

// "name", a blank, the namespace attribute text (when given) and versao="...".
QString raiz(const QString &nome, const QString &nameSpace, const QString &versao);

QString str(TLeitor &leitor, const QString &tag);
int inteiro(TLeitor &leitor, const QString &tag);
double decimal(TLeitor &leitor, const QString &tag);
Currency moeda(TLeitor &leitor, const QString &tag);
// yyyy-mm-ddThh:nn:ss read by position (a zone suffix is ignored); null when empty.
QDateTime dataHora(TLeitor &leitor, const QString &tag);
QDate data(TLeitor &leitor, const QString &tag);
TpcnTipoAmbiente tpAmb(TLeitor &leitor);
// An NF-e event type from its code. The code 110112 is the cancellation by substitution
// here: NF-e events carry no closing of a transport manifest, which shares the code.
TpcnTpEvento tpEventoNFe(const QString &codigo);
// A CNPJ or CPF as an answer gives it, trimmed and left-padded with zeros to its width
// when shorter (empty stays empty).
QString completarZeros(const QString &numero, int largura);

// The INI text that the INI readers of the fiscal component are given: a text without line
// breaks that names an existing file is that file's text (its encoding found as for the TXT
// layout: byte-order mark, else UTF-8 when valid, else Windows-1252); any other text is the
// INI itself, with each "\x" and two hexadecimal digits replaced by the Windows-1252
// character of that code. Raises Error when the file cannot be read.
QString textoIni(const QString &AIniString);
// "\x" and two hexadecimal digits become the Windows-1252 character of that code; a "\x"
// without them stays as it is.
QString decodificarEscapes(const QString &texto);

} // namespace MessageSupport
