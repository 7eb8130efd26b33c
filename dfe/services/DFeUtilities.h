#pragma once

#include "dfe/services/SSLTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Stateless routines of the fiscal components: the access key, the foreign-trade numbers an
// NF-e may carry, municipality list files, the technical responsible's hash and the helpers
// of the XML signature.

// The 44-digit access key: state code (2), YYMM of the issue date (4), CNPJ or CPF (14),
// model (2), series (3), number (9), emission type (1), numeric code (8) and the modulo-11
// check digit. A code of 0 or -1 is drawn at random (SortearCodigoNumerico); -2 keeps the
// code 0; a code below -2 raises ETucaDFeException.
QString GerarChaveAcesso(int AUF, const QDateTime &ADataEmissao, const QString &ACNPJCPF,
                         int ASerie, int ANumero, int ATipoEmissao, int ACodigo, int AModelo);

// Whether the authorities accept an access key's numeric code (cNF) for the document
// number: a code of 1 to 99999999 that is not the number itself (so the key cannot be
// guessed from the number) and is none of the sequences the authorities refuse: eight equal
// digits ("00000000" to "99999999") or eight digits rising by one with "0" after "9"
// ("01234567", "12345678" ... "90123456").
bool CodigoNumericoValido(int ACodigo, qint64 ANumero);
// A code drawn at random from the system's source of randomness that CodigoNumericoValido
// accepts for the number.
int SortearCodigoNumerico(qint64 ANumero);
// The digits in groups of four separated by one blank.
QString FormatarChaveAcesso(const QString &AChave);

bool ValidarNumeroDI(const QString &ADI);
bool ValidarNumeroDA(const QString &ADA);
// A declaration number as the customs' declaration prints it: a two-digit year, a seven-digit
// sequence and a check digit, "19/1234567-8" or the same ten digits without the separators.
bool ValidarNumeroDeclaracaoImpressa(const QString &ANumero);
bool ValidarNumeroRE(const QString &ARE);
bool ValidarDrawback(const QString &ADrawback);
bool ValidarRECOPI(const QString &ARECOPI);
bool ValidarNVE(const QString &ANVE);

// Municipality list files "MunIBGE-UF<state code>.txt" in the folder (by default the
// folder MunIBGE of the program folder): one municipality per line, the 7-digit code in
// characters 1 to 7 and the name from character 9 on.
QString ObterNomeMunicipio(int ACodigo, const QString &AUF, const QString &APasta = QString());
int ObterCodigoMunicipio(const QString &AMunicipio, const QString &AUF,
                         const QString &APasta = QString());

// The keyed byte scramble of secrets kept in memory and in settings files: byte n is
// combined by exclusive-or with key byte ((n - 1) mod key length) + 1, except that a byte
// equal to its key byte stays as it is (so no zero byte appears). An empty key leaves the
// bytes unchanged; applying it twice gives back any text without zero bytes.
QByteArray StrCrypt(const QByteArray &ATexto, const QByteArray &AChave);

// Base64 of the SHA-1 of the CSRT followed by the access key.
QString CalcularHashCSRT(const QString &ACSRT, const QString &AChave);

bool TemAssinatura(const QString &AXML);
// The Signature element with empty values, for the signing provider to fill.
QString MontarModeloAssinatura(const QString &AURI, bool AIncluirCertificado,
                               const QString &AAtributos, TSSLDgst ADigest);
// The identifier referenced by the signature: the double-quoted value of the attribute
// (default "Id"); empty when the attribute is absent; ETucaDFeException when unquoted.
QString ObterURIReferencia(const QString &AXML, const QString &AAtributo = QString());
