#pragma once

#include "platform/Routines.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Free routines of the whole program: system queries, ini keys, document checks, text and
// date helpers. Only the program folder value below keeps state.

// ---- Program folder ----------------------------------------------------------------------

// The folder of the program and its settings files, ending with "/". Filled once at start-up
// by fillProgramFolderValue(), before anything reads a settings file.
extern QString sPastaPrograma;
// Fills sPastaPrograma from the program folder (BRENTA_HOME or the executable's folder).
void fillProgramFolderValue();

// ---- Process and system ------------------------------------------------------------------

// Ends every running program this process started under that executable name (case and
// ".exe" ignored). Answers the number ended: non-zero when at least one was ended.
int EncerrarProcessoPorNome(const QString &nomeExecutavel);
// The program's version, "2.0.0.0" style.
QString VersaoDoExecutavel();
// The system's library folder (no trailing "/").
QString PastaSistema();

// ---- Ini files and the local version file -------------------------------------------------

// "KORVA": the module name of update archives, the executable and the version table.
QString NomeModuloSistema();

// ---- Checks --------------------------------------------------------------------------------

// Check digits of a CNPJ or CPF, with or without "/", "-" and "." separators. A character
// other than a digit or a separator raises ConversionError: callers test the empty mask first.
bool ValidaCNPJ(const QString &cnpj);
bool ValidaCPF(const QString &cpf);
// True for the empty text or one of the state codes (and "DF", "FN", "EX"), in any case.
bool ValidaUF(const QString &uf);
bool ValidaEmail(const QString &email);
// A date typed in a dd/mm/yyyy masked edit: the empty mask "  /  /    " or a real date; any
// other text shows "Atenção...a data digitada é inválida!" and answers false.
bool ValidaData(const QString &data);
// The start not after the end; otherwise shows the period message and answers false.
bool ValidaPeriodo(const QDateTime &inicio, const QDateTime &fim);
bool ValidaPeriodo(const QDate &inicio, const QDate &fim);

// ---- Text, masks and dates -----------------------------------------------------------------

// Whole days from the second to the first, a part of a day counting as a whole day (away
// from zero). A null value stands for the zero date 30/12/1899.
int DiasEntreDatas(const QDateTime &primeira, const QDateTime &segunda);
int DiasEntreDatas(const QDate &primeira, const QDate &segunda);
// "Janeiro" .. "Dezembro"; empty for a number outside 1..12.
QString NomeMes(int mes);
// MD5 of the UTF-8 bytes of the text, as 32 lower-case hexadecimal digits (user passwords).
QString GerarHashMD5(const QString &texto);
