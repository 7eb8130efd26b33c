#pragma once

#include <QDateTime>
#include <QString>

// The number, date and mask formats the printed fiscal forms share.
namespace DANFeFormats {

// Two decimals, "," as decimal separator and "." every three digits: 1.234,50.
QString dinheiro(double valor);
// The same separators with the given decimals.
QString quantidade(double valor, int casas);
// "DD/MM/YYYY"; empty for a null date.
QString data(const QDateTime &valor);
// "DD/MM/YYYY hh:nn:ss"; empty for a null date.
QString dataHora(const QDateTime &valor);
// The short date and the long time, the time left out at midnight; empty for a null date.
QString dataHoraSistema(const QDateTime &valor);
// A 14-digit number takes the CNPJ mask, any other the CPF mask (11 digits).
QString cnpjCpf(const QString &numero);
QString cep(int numero);
// Area code in brackets, then the number with a hyphen before its last four digits.
QString fone(const QString &numero);
// The integer with the mask "000,000,000": nine digits, "." every three.
QString numeroNota(int numero);

} // namespace DANFeFormats
