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
    QDate emissao;
    QString nomeCliente;
    bool antecipado = false; // anticipated with the bank: its money came in then
};

// The boleto a return's title pays: its receivables in due-date order, or why none can take
// the payment.
struct Boleto
{
    QList<Receber> receber;
    QString recusa;
    // The day the boleto's first receivable was issued: no occurrence of the bank comes before.
    QDate emissao() const;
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

// The highest collection fee a line of a return may carry: a bank's fee for a boleto is a few
// reais, and protest costs some hundreds; a fee beyond this is a damaged line.
constexpr double kTarifaMaxima = 1000.00;

enum class Resultado {
    Concluido,
    JaProcessado,    // this account processed the file (or one of its number and date) before
    EmProcessamento, // another workstation is processing it right now
    Cancelado,       // the cash book refused and told the user
};

// The liquidated titles of the file the run passed over, nothing written for them: per reason,
// the lines of the file with their nosso número ("Linha 3, nosso nº 00000000012").
using Recusados = QList<std::pair<QString, QStringList>>;

// What the bank paid beyond what a boleto's receivables owed (paid twice, or paid in part at
// the counter first): its credit is on the statement, and the excess is the customer's, to be
// given back or kept as the customer's credit.
struct Excedente
{
    QString linha; // "Linha 3, nosso nº 00000000012"
    int idCliente = 0;
    QString cliente;
    double valor = 0;
};

// What a run tells beside its result.
struct Execucao
{
    Recusados recusados;
    QList<Excedente> excedentes;
};

// The SHA-256 of a return file's content, in hexadecimal: the same file read again, under
// whatever name, is known by it.
QString conteudoDoArquivo(const QString &caminho);

// Settles the liquidated titles of the component's list into the account, in one transaction
// that first records the file (its number and date, and `conteudo`, its SHA-256) among the
// account's processed returns: a file recorded before, from this workstation or another, is
// JaProcessado with nothing written; one that another workstation is processing at that
// moment is EmProcessamento.
// Before anything is written every line the run uses is checked, and any fault refuses the
// whole file with Error naming each line and field: a liquidation or a fee without a valid
// occurrence date, dated after today or before its boleto was issued; a liquidation without a
// paid value, or with interest beyond it; a fee above the paid value or above kTarifaMaxima.
// A title pays its own boleto's receivables only, in due-date order, each up to what it owes;
// the rebate counts as discount; the interest and the discount are shared in proportion to what
// each receivable takes. The bank's credit and fee of a paid title are always written: what it
// paid beyond what its receivables owed (all of it when they owed nothing) is listed in
// `excedentes`. A title anticipated with the bank is settled without a second credit (its money
// came in when it was anticipated). The fees of the other occurrences of the account's boletos
// are debited one row a day. A title already in its receivables' collection history for that
// date and occurrence (a later file that repeats it) is passed over with its fee.
// A title that matches no boleto, or whose receivables another workstation holds (a settlement
// at a counter not yet ended), writes nothing and is listed in `recusados`: the rest of the
// file is settled. Cancelado when the cash book refused and told the user. Any other failure
// rolls everything back and raises Error.
Resultado processar(TTucaBoleto &boleto, int idBancoConta, const QString &conteudo,
                    const std::function<void(int posicao)> &progresso = {},
                    Execucao *execucao = nullptr);

} // namespace RetornoCobrancaBaixa
