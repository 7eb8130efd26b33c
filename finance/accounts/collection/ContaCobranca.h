#pragma once

#include "collection/BoletoTypes.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class ClientDataSet;
class TTucaBoleto;
class TTucaTitulo;

// The bank collection settings of one bank account, shared by every screen that hands
// receivables to a bank or reads a bank's return: the bank's layout by its number, and the
// payee, folders and file layout taken from the account and the current company.
namespace ContaCobranca {

// The layout of a bank number as the account's bank registry holds it, for the screens that
// issue boletos and read returns: fourteen banks (Safra's 422 its own layout, Santander 351);
// cobNenhum for any other number (or not a number).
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

// A receivable as a boleto takes it.
struct Parcela
{
    int id = 0;
    int idEmpresa = 0;
    int idCliente = 0;
    QDate vencimento, emissao;
    QString documento;
    double valor = 0;
    // The bank account and nosso número it was listed with (0 and empty before any boleto;
    // a list without the number leaves it null): another workstation may hand it to a bank
    // while this list is on the screen.
    int idBancoConta = 0;
    QString nossoNumero;
};
// The receivable of the current row of a receivables dataset.
Parcela parcelaDaLinha(ClientDataSet &receber);

// Fills a title from a receivable (due and document dates, document number, the customer of the
// receivable's own company as payer), its amount, and the current row of
// DMClient2->cdsBanco_Conta (kind, acceptance, portfolio, charges and their dates counted from
// the due date, instructions), with the "nosso número" given (also as "seu número" for a title
// of one receivable), for the bank to register. Writes nothing.
void preencherTitulo(TTucaTitulo &titulo, const Parcela &parcela, const QString &nossoNumero,
                     double valor, bool individual = true);
// The same from the current receivable row, for its own amount.
void preencherTitulo(TTucaTitulo &titulo, ClientDataSet &receber, const QString &nossoNumero);

// Hands the receivables to the current account of DMClient2->cdsBanco_Conta (the component
// already configured for it) and writes the remittance file: one title each, or, `agrupar`, one
// title of their summed amounts for one customer's receivables. The account's nossos números and
// remittance number are taken, each receivable stamped with its number and each boleto
// registered in one transaction with the file: another workstation's remittance on the same
// account waits and then takes the numbers after these, and the database refuses a number given
// twice. Nothing is written, and no file is left, when any step fails. An empty list refuses
// with "Lista de Boletos está vazia"; grouped receivables of more than one customer refuse too.
// Answers the file's path. `progresso` gets the wait window's text after each title.
QString emitirRemessa(TTucaBoleto &boleto, const QList<Parcela> &parcelas, bool agrupar,
                      const std::function<void(const QString &)> &progresso = {});

} // namespace ContaCobranca
