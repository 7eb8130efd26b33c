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
// What the bank paid for a title, as its payment takes it.
double valorPago(const TTucaTitulo &t);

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
    double valor = 0;        // its value, without charges
    int parcela = 0, parcelaDe = 0;
};

// The boleto a return's title pays: its receivables in due-date order, or why none can take
// the payment.
struct Boleto
{
    QList<Receber> receber;
    // Receivables of the boleto that a renegotiation or a refinancing replaced (as they were
    // before it), and the instalments of the series that stands for them now (the one that
    // replaced them, or the one that replaced that in turn), in due-date order: a payment of
    // the old boleto is the customer's payment of the new series.
    QList<Receber> substituidas;
    QList<Receber> substitutas;
    QString recusa;
    // The day the boleto's first receivable was issued: no occurrence of the bank comes before.
    QDate emissao() const;
    // What the boleto was issued for: the value of its receivables, the replaced ones included.
    double valorDeFace() const;
    // The boleto's customer (0 and empty for no one's).
    int idCliente() const;
    QString nomeCliente() const;
};

// The boletos the account issued, by their nosso número with the leading zeros removed: the
// customer the number was given to and that customer's receivables under it, with those a
// renegotiation or a refinancing replaced and the series that replaced them. A number given to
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
    // Replaced receivables by number, each with the renegotiation or refinancing that replaced
    // it; and for each of those the instalments that stand for it: its own and those of every
    // later one that replaced them in turn.
    QHash<QString, QList<std::pair<Receber, int>>> m_substituidas;
    QHash<int, QList<Receber>> m_serie;
};

// The highest collection fee a line of a return may carry: a bank's fee for a boleto is a few
// reais, and protest costs some hundreds; a fee beyond this is a damaged line.
constexpr double kTarifaMaxima = 1000.00;

enum class Resultado {
    Concluido,
    JaProcessado,    // every line of the file was posted before (or this very file was)
    EmProcessamento, // another workstation is processing a return of this account right now
    Cancelado,       // the cash book refused and told the user
};

// Lines of the file the user has to know of, per reason: the lines with their nosso número
// ("Linha 3, nosso nº 00000000012") and what was done with them.
using Listados = QList<std::pair<QString, QStringList>>;

// What the bank paid beyond what a boleto's receivables owed (paid twice, or paid in part at
// the counter first): its credit is on the statement, and the excess is the customer's, to be
// given back or kept as the customer's credit.
struct Excedente
{
    QString linha; // "Linha 3, nosso nº 00000000012"
    int idCliente = 0;
    QString cliente;
    double valor = 0;
    // The first payment the title made (0: it paid no receivable): an excess kept as the
    // customer's credit goes with it, and back with its reversal.
    int idPagamento = 0;
};

// What a run tells beside its result.
struct Execucao
{
    Listados listados;
    QList<Excedente> excedentes;
    int linhas = 0;   // lines of titles in the file
    int lancadas = 0; // of them, posted by this run
};

// The SHA-256 of a return file's content, in hexadecimal: the same file read again, under
// whatever name, is known by it.
QString conteudoDoArquivo(const QString &caminho);

// Settles the liquidated titles of the component's list into the account, in one transaction
// that holds the account's row (a second workstation processing a return of the account at
// that moment is EmProcessamento, told as soon as its wait for the row ends) and records the
// file (its number, date and `conteudo`, its SHA-256) among the account's processed returns.
// Each line of the file is known by what it is (nosso número, occurrence, date, values and
// fee) and is posted once, whatever the file it comes in: the lines posted before, by a
// committed run, are passed over and listed, and a file whose lines were all posted before is
// JaProcessado with nothing written. The file number only numbers the file.
// Before anything is written every line the run uses is checked; a line with a fault is
// refused alone and listed with each field's fault, nothing of it written nor kept (read
// again once the bank corrects it), and the other lines post: a liquidation or a fee without
// a valid occurrence date, dated after today or before its boleto was issued; a liquidation
// without a paid value, with interest beyond it, with more received than paid, with interest
// and fine or discount and rebate beyond the title's value, or paid more than ten times what
// the title (or, for a title of no value, its boleto) could owe; a fee above the paid value or
// above kTarifaMaxima. A payment above what the title can owe, short of that, settles it and
// its excess is listed in `excedentes`.
// A title pays its own boleto's receivables only, in due-date order, each up to what it owes;
// then the instalments that replaced receivables of the boleto (a renegotiation or a
// refinancing); the rebate counts as discount; the interest and the discount are shared in
// proportion to what each receivable takes. The bank's credit and fee of a paid title are
// always written: what it paid beyond what its receivables owed (all of it when they owed
// nothing) is listed in `excedentes`. A title anticipated with the bank is settled without a
// second credit (its money came in when it was anticipated). The fees of the other occurrences
// are debited one row a day. A title already in its receivables' collection history for that
// date and occurrence (a file of an earlier version that repeated it) is passed over.
// A line that matches no boleto of the account (or one of several customers) settles nothing:
// what the bank credited and debited for it is written to the statement as unidentified, and
// the line is listed. A line whose receivables another workstation holds (a settlement at a
// counter not yet ended) writes nothing and stays to be posted by the file read again. Every
// line not simply settled is listed in `listados`. Cancelado when the cash book refused and
// told the user. Any other failure rolls everything back and raises Error.
Resultado processar(TTucaBoleto &boleto, int idBancoConta, const QString &conteudo,
                    const std::function<void(int posicao)> &progresso = {},
                    Execucao *execucao = nullptr);

} // namespace RetornoCobrancaBaixa
