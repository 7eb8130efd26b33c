#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Plain routines shared by the fiscal writers, readers and web-service layer: state codes,
// the access key, municipality/country/SUFRAMA checks, free text for XML, date-time text and
// the UTC offset of fiscal date-times.

// A fiscal date-time that is not set: a null value or the zero date (30 December 1899), as
// the document model keeps it.
bool isEmptyDateTime(const QDateTime &value);
QDate fiscalZeroDate();

// State codes (IBGE). Codes 90 and 91 stand for the national environments and map to "DF".
QString CodigoUFToUF(int codigo);
int UFToCodigoUF(const QString &UF);
bool ValidarCodigoUF(int codigo);
bool ValidarUF(const QString &UF);

// Access key (44 digits). Each routine first drops every character that is not a digit.
bool CalcularDigitoChave(int &digito, const QString &chave);
bool ValidarChaveAcesso(const QString &chave);
QString ModeloDaChave(const QString &chave);
int CodigoUFDaChave(const QString &chave);
int CodigoNumericoDaChave(const QString &chave);
int TipoEmissaoDaChave(const QString &chave);
int DigitoDaChave(const QString &chave);
bool ValidarAnoMes(const QString &anoMes);

bool ValidarMunicipio(int codigo);
// 1: a listed country; 0: unlisted but its check digit fits; -1: invalid.
int ValidarPais(int codigo);
bool ValidarSUFRAMA(const QString &suframa);
bool ValidarModeloNF(int modelo, double versao);
bool ValidarItemListaServicos(int item);

bool ValidarCNPJ(const QString &cnpj);
bool ValidarCPF(const QString &cpf);
bool ValidarGTIN(const QString &gtin);
bool ValidarPrefixoGTIN(const QString &gtin);
bool ValidarIE(const QString &IE, const QString &UF);

// Prepares free text for an XML element: accents removed (optional), narrowed to the
// Windows code page, the XML special characters escaped, repeated spaces collapsed
// (optional), line breaks replaced, blanks and control characters trimmed.
QString FiltrarTextoXML(bool RetirarEspacos, const QString &aTexto, bool RetirarAcentos = true,
                        bool SubstituirQuebrasLinha = true,
                        const QString &QuebraLinha = QStringLiteral(";"));
// Undoes the XML escapes of a value read from XML or TXT; a malformed hexadecimal character
// reference raises ConversionError.
QString DecodificarTextoXML(const QString &texto);
int HexParaInteiro(const QString &hex);
QString HexParaTexto(const QString &hex);

QString CompletarTresDigitos(bool completar, const QString &texto);
QString IntToStrZeros(qint64 numero, int tamanho);
QString DataHoraToStrXML(const QDateTime &dataHora);
QVariant IIfVariant(bool condicao, const QVariant &verdadeiro, const QVariant &falso);
bool TagNaLista(const QString &tag, const QString &lista);
// 1-based position of sub in texto at or after inicio; 0 when none.
int PosAPartirDe(const QString &sub, const QString &texto, int inicio);

// UTC offset ("-03:00") of a fiscal date-time, by the mode of TimeZoneConfGlobal().
QString FusoHorarioDaUF(const QString &UF, const QDateTime &dataHora);
// The offset that the Brazilian rule gives a state on a date (summer time included), whatever
// the mode; an empty state counts as DF.
QString FusoHorarioPelaUF(const QString &UF, const QDateTime &dataHora);
QString FusoHorarioDoSistema();
// The UTC offset a date-time text carries at its end ("2019-08-10T14:30:00-02:00" gives
// "-02:00"); empty for a text without one.
QString FusoDoTexto(const QString &texto);
// A fiscal date-time as the layout writes it: the date and time, then the offset the document
// was read with (`fusoLido`, "-02:00") or, for a date of this program (none read), the offset
// of the state by TimeZoneConfGlobal().
QString DataHoraComFuso(const QDateTime &dataHora, const QString &fusoLido, const QString &UF);
bool EhHorarioDeVerao(const QString &UF, const QDateTime &dataHora);
QDate InicioHorarioVerao(int ano);
QDate FimHorarioVerao(int ano);
QDate PrimeiroDomingo(int ano, int mes);
QDate TerceiroDomingo(int ano, int mes);
QDate TercaDeCarnaval(int ano);
QDate DomingoDePascoa(int ano);
