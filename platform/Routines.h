#pragma once

#include <QDate>
#include <QString>

// Free routines of the whole program that show nothing: memory, network probes, the disk's
// serial, the program folder, ini keys, the local version file and version texts, date
// helpers and the fixed-width fields of flat files. The program's other routines
// (checks that tell the user, the version of the executable) are in core/Utilities.h, which
// includes this.

// Gives memory the process no longer uses back to the system, then runs pending events.
// Never fails.
void LiberarMemoria();

// Whether a connection to the address can be opened now (a short connection attempt).
bool VerificaConexaoInternet(const QString &url);

// The workstation's public IPv4 address from the IP-echo service of the settings
// ("ConfigCaminhos.ini", section "Internet", key "ServicoIpExterno"); "ERRO_IP" on any failure.
QString PegaIpExterno();

// The workstation's local IPv4 address, as "%d.%d.%d.%d".
QString PegaIpLocal();

// Serial number of the volume behind a drive letter, as 8 upper-case hexadecimal digits;
// empty when the letter names no volume or it cannot be read.
QString SerialVolumeDisco(const QString &letra);

// The program folder, with its trailing "/".
QString PastaExecutavel();

// The text with a "/" appended when it is not empty and does not end with one.
QString IncluiBarraFinal(const QString &pasta);

// One key of an ini file; empty when the file, the section or the key is missing.
QString LerValorIni(const QString &arquivo, const QString &secao, const QString &chave);

// Writes one key, creating the file, the section and the key as needed. Raises Error when the
// file cannot be written.
void GravarValorIni(const QString &arquivo, const QString &secao, const QString &chave,
                    const QString &valor);

// "Numero" of VersaoLocal.ini without its full stops, as a number ("2.0.0.0" gives 2000);
// 0 when missing or not a number. Only the low 16 bits are kept.
quint16 LerVersaoLocal();

// "Nome" of VersaoLocal.ini.
QString LerNomeVersaoLocal();

// Whole years of age, counting years of 365.6 days; 12 months of the fraction round up.
int CalculaIdade(const QDate &referencia, const QDate &nascimento);

// "Domingo" .. "Sábado"; "---" for the zero date (a null date) or any date before it.
QString NomeDiaSemana(const QDate &data);

// Compares two version texts part by part as numbers ("2.0.10" is later than "2.0.9");
// negative, zero or positive.
int compareVersions(const QString &a, const QString &b);

// Blanks appended up to the width; a longer text is cut to its first width characters.
QString CompletaComEspacos(const QString &texto, int tamanho);
// A fixed-width upper-case field of a flat file: accents removed, characters outside the
// layouts' set become blanks, filled on the right (left-aligned) or on the left with the fill
// character (a digit or letter; anything else, or none, fills with blanks).
QString FormataCampoFixo(const QString &texto, int tamanho, QChar preenchimento,
                         bool alinhadoEsquerda);
