#pragma once

#include "collection/BoletoTypes.h"

#include <QString>

class ClientDataSet;
class TTucaBoleto;
class TTucaTitulo;

// The bank collection settings of one bank account, shared by every screen that hands
// receivables to a bank or reads a bank's return: the bank's layout by its number, and the
// payee, folders and file layout taken from the account and the current company.
namespace ContaCobranca {

// The layout of a bank number as the account's bank registry holds it: the collection core's
// table of bank numbers, together with Bic (320) and Santander's 351 beside its 033. cobNenhum
// for a number without a layout (or not a number).
TTucaTipoCobranca tipoCobranca(const QString &codigoBanco);

// Selects the bank and fills the payee, the file date, the remittance and return folders
// ([Cobranca] of ConfigCaminhos.ini beside the program) and the file layout from the current
// row of DMClient2->cdsBanco_Conta and the current company. False, with nothing changed, when
// the account's bank has no layout. A company document the payee refuses raises Error.
bool configurar(TTucaBoleto &boleto);

// "O Banco selecionado não possui cobrança implementada. O processo será abortado!"
void semCobranca();

// The design settings of a screen's boleto component: no bank yet, "nosso número" of up to 10
// digits, layout versions 0, two decimals of interest, the payee a company, file number 0.
void prepararComponente(TTucaBoleto &boleto);

// Fills a title from the current receivable row (due and document dates, document number,
// amount, the customer of the receivable's own company as payer) and the current row of
// DMClient2->cdsBanco_Conta (kind, acceptance, portfolio, charges and their dates counted from
// the due date, instructions), with the "nosso número" given, for the bank to register. Writes
// nothing.
void preencherTitulo(TTucaTitulo &titulo, ClientDataSet &receber, const QString &nossoNumero);

} // namespace ContaCobranca
