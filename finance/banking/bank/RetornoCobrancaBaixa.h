#pragma once

#include "collection/BoletoTypes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TTucaBoleto;
class TTucaTitulo;

// Settling the receivables that a bank's return file reports as paid. The titles read into the
// boleto component are matched, by their nosso número, with the receivables that a remittance
// handed to that same account of the current company; each paid title becomes a zero cash
// movement, one statement credit, a payment row per receivable and a collection history row,
// all written in one transaction with the account's return counter.
namespace RetornoCobrancaBaixa {

// Whether an occurrence settles its title.
bool liquidacao(TTucaTipoOcorrencia tipo);

// The nosso número as read, trimmed and in upper case, zero-filled on the left to the bank's
// maximum length; a longer one keeps its rightmost characters.
QString nossoNumeroFormatado(const TTucaBoleto &boleto, const TTucaTitulo &titulo);

// A receivable handed to the account, as the settlement needs it.
struct Receber
{
    int id = 0;
    double valor = 0;
    QString nomeCliente;
    double saldo = 0;        // what it still owes (the balance every screen shows)
    bool antecipado = false; // anticipated with the bank: its money came in then
};

// The receivables of the current company handed to the account, by their nosso número with the
// leading zeros removed; each number's receivables in the order of their customer's name
// (RAZAO when the settings show it for receivables, NOME otherwise).
class Titulos
{
public:
    explicit Titulos(int idBancoConta);
    QList<Receber> porNossoNumero(const QString &nossoNumero) const;
    // The first matching receivable's customer, empty when none matches.
    QString nomeCliente(const QString &nossoNumero) const;

private:
    QHash<QString, QList<Receber>> m_porNumero;
};

enum class Resultado { Concluido, JaProcessado, Cancelado };

// The titles whose receivables could not take the bank's payment (settled or partly paid on
// another workstation): per refusal text, the nossos números it refused.
using Recusados = QList<std::pair<QString, QStringList>>;

// Settles the liquidated titles of the component's list into the account: each title is
// paid in full, its rebate taken as discount, and a grouped title's amounts are shared so that
// every receivable it pays ends with no balance. A title anticipated with the bank is settled
// without a second credit on the statement (its money came in when it was anticipated). The
// bank's collection fees of the file's titles are debited on the statement, one row a day.
// JaProcessado, with
// nothing written, when the account's last return is this file's number (a file numbered 0 is
// never refused by its number: a title already in a receivable's history for that date and
// occurrence is then passed over instead). Cancelado when the cash book refused and told the
// user. Any other failure rolls everything back and raises Error (another workstation's change
// of a receivable read meanwhile among them). Each receivable is read with its row held until
// the return commits; a title whose receivables owe less than the bank paid them gets no
// payment rows nor cash movements (its statement credit and history row stay: the money is in
// the bank) and is listed in `recusados`.
Resultado processar(TTucaBoleto &boleto, int idBancoConta,
                    const std::function<void(int posicao)> &progresso = {},
                    Recusados *recusados = nullptr);

} // namespace RetornoCobrancaBaixa
