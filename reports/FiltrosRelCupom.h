#pragma once

#include <QString>

class QLineEdit;

// Filters the sales and commission report screens read alike.

// The code typed in a filter as a whole number, or nothing ("*" or any text that is no number:
// no filter then).
QString codigoNumerico(const QLineEdit *edit);

// The "Filtro Status Cupom" choice (0 none, 1 open sales, 2 closed ones): its condition on CU and
// the words the period caption gives it.
QString condicaoStatusCupom(int escolha);
QString legendaStatusCupom(int escolha);

// The same choice over invoices (1 in edition, 2 closed): its condition on NF.
QString condicaoStatusNota(int escolha);
