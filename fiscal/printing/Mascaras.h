#pragma once

#include <QString>

// The masks the printed fiscal documents use for company and person numbers, postal codes,
// telephones and state registrations. Only the digits of the value are taken; a value of an
// unexpected length prints as its digits.
namespace Mascaras {

QString SoDigitos(const QString &Texto);
// 14 digits: 99.999.999/9999-99; 11: 999.999.999-99.
QString CNPJ(const QString &Numero);
QString CPF(const QString &Numero);
// A CNPJ when the number has 14 digits, else a CPF.
QString CNPJCPF(const QString &Numero);
// 99999-999.
QString CEP(qint64 Numero);
QString CEP(const QString &Numero);
// (99)9999-9999 or (99)99999-9999; shorter numbers without area code.
QString Fone(const QString &Numero);
// The state registration in the mask of its state; "ISENTO" and unknown lengths as written.
QString IE(const QString &Numero, const QString &UF);

} // namespace Mascaras
