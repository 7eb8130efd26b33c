#pragma once

#include "collection/BoletoTypes.h"

#include <QString>

class TTucaBoleto;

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

} // namespace ContaCobranca
