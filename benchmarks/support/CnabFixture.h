#pragma once

#include "collection/Boleto.h"

#include <QString>
#include <QStringList>

// A shop's collection files at a month's scale: a boleto component for one bank with the
// shop's payee, thousands of receivables to send, and return files of the same size laid out
// as each bank's manual places the fields.
namespace CnabFixture {

// The component for the bank, with the payee, a clock that stands still and the folder for
// the files.
void prepararBanco(TTucaBoleto &boleto, TTucaTipoCobranca banco, const QString &pasta);

// Receivables numbered from 1: amounts, due dates, interest, fine, discount and message vary
// with the number, payers alternate between people and companies.
void criarTitulos(TTucaBoleto &boleto, int quantidade);

// Return files of `titulos` settled titles (header, one detail or T/U pair per title,
// trailers), as the bank sends them: Windows-1252 text with CR LF.
QStringList retornoBradesco400(int titulos);
QStringList retornoItau400(int titulos);
QStringList retornoSantander240(int titulos);
QStringList retornoSicoob240(int titulos);
QStringList retornoBancoBrasil240(int titulos);

// Writes the lines as the bank's return file in the folder; answers its name.
QString gravarRetorno(const QString &pasta, const QString &nome, const QStringList &linhas);

} // namespace CnabFixture
