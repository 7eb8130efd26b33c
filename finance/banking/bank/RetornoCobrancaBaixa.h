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
// boleto component are matched, by their nosso número, with the boleto the account issued under
// that number: its customer's receivables handed to the account of the current company. Each
// paid title becomes one zero cash movement, one statement credit (with the bank's fee beside
// it), a payment row per receivable it pays and a collection history row each, all written in
// one transaction with the account's return counter.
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
    int idCliente = 0;
    QDate vencimento;
    QString nomeCliente;
    bool antecipado = false; // anticipated with the bank: its money came in then
};

// The boleto a return's title pays: its receivables in due-date order, or why none can take
// the payment.
struct Boleto
{
    QList<Receber> receber;
    QString recusa;
};

// The boletos the account issued, by their nosso número with the leading zeros removed: the
// customer the number was given to and that customer's receivables under it. A number given to
// receivables of more than one customer (numbered twice before the database refused it) is no
// one's boleto until the user issues them again.
class Titulos
{
public:
    explicit Titulos(int idBancoConta);
    Boleto boleto(const QString &nossoNumero) const;
    // The customer of the boleto under the number; for a number of no one's boleto, that of
    // its first receivable (by customer name, RAZAO when the settings show it for
    // receivables); empty when none matches.
    QString nomeCliente(const QString &nossoNumero) const;

private:
    QHash<QString, QList<Receber>> m_porNumero;
    QHash<QString, int> m_clienteDoTitulo;
};

enum class Resultado { Concluido, JaProcessado, Cancelado };

// The liquidated titles of the file the run passed over, nothing written for them: per reason,
// the lines of the file with their nosso número ("Linha 3, nosso nº 00000000012").
using Recusados = QList<std::pair<QString, QStringList>>;

// Settles the liquidated titles of the component's list into the account. Before anything is
// written, every line the run uses is checked: a liquidation without a valid occurrence date
// (or one after today) or without a paid value, or a fee without its date, refuses the whole
// file with Error, naming each line and field. A title pays its own boleto's receivables only,
// in due-date order, each up to what it owes, so that no payment is negative or zero; the rebate
// counts as discount; the interest and the discount are shared in proportion to what each
// receivable takes. A title anticipated with the bank is settled without a second credit (its
// money came in when it was anticipated). The bank's fee of a settled title is debited beside
// its credit, and the fees of the other occurrences of the account's boletos one row a day, so
// the statement holds what the bank's does.
// JaProcessado, with nothing written, when the account's last return is this file's number (a
// file numbered 0 is never refused by its number: a title already in its receivables' history
// for that date and occurrence is then passed over, and so are its fees, and a file numbered 0
// debits no fee of an occurrence that settles nothing, as it cannot tell whether it was debited
// before). Cancelado when the cash book refused and told the user. Any other failure rolls
// everything back and raises Error. Each receivable is read with its row held until the return
// commits; a title that matches no boleto, pays more than its receivables owe or finds them
// settled meanwhile writes nothing and is listed in `recusados`.
Resultado processar(TTucaBoleto &boleto, int idBancoConta,
                    const std::function<void(int posicao)> &progresso = {},
                    Recusados *recusados = nullptr);

} // namespace RetornoCobrancaBaixa
