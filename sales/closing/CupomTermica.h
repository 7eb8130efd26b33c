#pragma once

#include <QString>
#include <QStringList>

// The text receipt of a sale for the receipt printer: lines laid out for 46 columns, written
// to a file in the Windows code page with CR LF after each line.
namespace CupomTermica {

// The receipt's lines for the sale of the selected company in mode "C" (sale) or "T"
// (exchange voucher). Stops after the header and items with the lines so far (and *semCliente
// true) when the sale's customer is not one of the company's.
QStringList Linhas(int idCupom, const QString &modo, bool *semCliente = nullptr);

// Writes the receipt to the file (relative to the program folder, its folder made when
// missing, an old file replaced); false when the customer was not found (the user is told).
bool ImprimirCupomTermica(const QString &arquivo, int idCupom, const QString &modo);

} // namespace CupomTermica
