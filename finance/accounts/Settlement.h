#pragma once

#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class SqlConnection;
namespace UnidentifiedCredits {
struct Credito;
}

// Settling a title of either ledger (payables or receivables) and reversing its payment. The
// steps, their order, the locking, the cash or statement posting, the charges ("JUROS/") row,
// the saved days rebuilt and the audit rows are the same on both; a ledger says only which
// tables it keeps, which way its money goes and what it does beside the common steps
// (`Livro`). Everything here is written in one transaction: a refusal or a failure at any
// step leaves nothing of the payment or of its reversal.
namespace Settlement {

enum class Destino { Caixa, Banco };

// The title being paid, as the screens hold it; each ledger adds its party.
struct Titulo
{
    int id = 0;
    int idEmpresa = 0;
    QDate vencimento;
    int parcela = 0;
    int parcelaDe = 0;
    QString numDocumento;
};

// One payment: the amounts and rates as the fields hold them (already rounded).
struct Pagamento
{
    QDate data;
    int idTipoPagamento = 0;
    double valor = 0;
    double juros = 0, multa = 0, desconto = 0, outros = 0, honorarios = 0;
    double taxaJuros = 0, taxaMulta = 0, taxaDesconto = 0, taxaOutros = 0, taxaHonorarios = 0;
    // A payable paid with an own cheque: the cheque and its number (for the statement debit).
    int idChequeInterno = 0;
    int numCheque = 0;
};

// The texts of the cash movement: its description and history, for a cash payment and for the
// zero movement of a bank payment.
struct Textos
{
    QString descricaoCaixa, historicoCaixa;
    QString descricaoBanco, historicoBanco;
};
// The screens' texts: the party's name and `historico`, the bank's history prefixed
// "EXTRATO BANCO/".
Textos textosTela(const QString &nome, const QString &historico);

// "V." + due date + " P.Nº" + instalment/of + blank + document, cut to 39 characters.
QString documentoExtrato(const Titulo &t);

// The statement row a bank payment wrote: its account and its key (0 and 0 when none).
struct Extrato
{
    int conta = 0;
    int id = 0;
};
// Writes the bank statement row of a bank payment; returns the account and row written, or
// none when the user cancelled it: the payment is then not made either.
using LancarExtrato = std::function<Extrato()>;

// What names a ledger's rows and texts.
struct Nomes
{
    QString tabelaPagamentos; // "LANCAMENTO_A_PAGAR_PG"
    QString colunaTitulo;     // the payment row's link to its title
    QString tabelaTitulos;    // "LANCAMENTO_A_PAGAR"
    QString tabelaAuditoria;  // the audit rows' table name, "Lancamento_A_Pagar_PG"
    QString natureza;         // "D": the money leaves (payables); "C": it comes in
    // The statement entry dialog's caption and sign.
    QString tituloExtrato, sinalExtrato;
};

// One ledger as the settlement sees it.
class Livro
{
public:
    explicit Livro(Nomes nomes) : nomes(std::move(nomes)) {}
    virtual ~Livro() = default;

    const Nomes nomes;

    // The title's open balance, its row held until the transaction ends.
    virtual double travarSaldo(int idTitulo, int idEmpresa) const = 0;
    // The highest instalment number of the title's payments (0 before the first).
    virtual int ultimaParcelaPg(int idTitulo, int idEmpresa) const = 0;
    // The title's totals worked out again from its payment rows; a failed update (told by it)
    // ends the posting, so that no payment stands without its totals.
    virtual void recalcular(int idTitulo, int idEmpresa) const = 0;
    // The columns of the payment row only this ledger keeps.
    virtual QList<std::pair<QString, QVariant>> colunasProprias(const Pagamento &pagamento,
                                                                int idPlanoConta) const = 0;
    // The document of the "JUROS/" statement row a batch wrote beside the payment's; null when
    // it is the principal's own.
    virtual QString documentoJuros(SqlConnection &conexao, int idTitulo, int idEmpresa) const;
};

// The payment to record.
struct Baixa
{
    Titulo titulo;
    Textos textos;
    Pagamento pagamento;
    Destino destino = Destino::Caixa;
    int idPlanoConta = 0;
    LancarExtrato lancarExtrato;
    bool auditar = true;
};

// Records the payment: the balance read again under lock and checked, the cash movement (or
// the zero movement of a bank payment and its statement row, the account's saved days rebuilt
// from the payment's day on), the payment row, its audit row, then `aposGravar` (the ledger's
// own step, given the payment row and the statement row) and the title's totals. Returns the
// payment row's key. Tells nothing of its own: a refusal under lock (RecusaDaPostagem), another
// workstation's change (ConflitoDeAtualizacao), a silent abort after a service told the user or
// a database failure reaches the caller as an exception, after nothing was written.
using AposGravar = std::function<void(int idPagamento, const Extrato &extrato)>;
int gravarBaixa(const Livro &livro, const Baixa &baixa, const AposGravar &aposGravar = {});

// The user logged in.
int usuarioAtual();

// Runs the writing of a payment or of its reversal, which goes as one unit: a silent abort
// answers `falha`; a refusal under lock or another workstation's change is told in its one
// text, any other error is shown ("Erro ao Gravar : " and its message), and both answer
// `falha` after the unit was undone.
template <typename T, typename Gravar>
T gravarOuAvisar(Gravar &&gravar, T falha)
{
    try {
        return gravar();
    } catch (const Error &e) {
        Messages::postingFailed(e, QStringLiteral("Erro ao Gravar : \n"));
        return falha;
    }
}

// The refusals of a payment that the title can no longer take.
QString mensagemJaSaldado();
QString mensagemMaiorQueSaldo();
// "Não é permitido pagamento menor ou igual a zero (0).", as the settlement screens word it.
QString mensagemValorNaoPositivo();
// A discount above the balance, whatever charges are paid beside it.
QString mensagemDescontoMaiorQueSaldo();

// The open balance of one title read with its row locked until the transaction ends: a
// settlement of the same title on another workstation waits for this one, and then finds the
// balance this one left. `sql` selects the balance of the one row, "with lock".
// Refuses (RecusaDaPostagem) with `jaSaldado` when the title owes nothing any more, and as
// another workstation's change (ConflitoDeAtualizacao) when it is gone.
double travarSaldo(const QString &sql, const QVariantList &params,
                   const QString &jaSaldado = mensagemJaSaldado());
// Refuses (RecusaDaPostagem, mensagemMaiorQueSaldo()) a payment that would take the title's
// balance below zero: an amount above the balance plus the payment's own charges less its
// discount; (mensagemValorNaoPositivo()) an amount of zero or less; and
// (mensagemDescontoMaiorQueSaldo()) a discount above the balance, even when charges keep the
// amount positive. Rounding to the cent decides.
void conferirSaldo(double saldo, double valor, double acrescimos, double desconto);
// Holds, for a reversal, the title (`titulo` selects its one row "with lock") and then the
// payment row of `tabelaPagamentos` (one of our table names): the title's totals are worked
// out again from payments no other workstation is changing. Refuses ("Nenhum Registro para ser
// Excluido.") a payment that another workstation reversed meanwhile.
void travarEstorno(const QString &tabelaPagamentos, int idPagamento, const QString &titulo,
                   const QVariantList &params);
// Ends a posting whose audit row could not be written (the audit service told the user): the
// posting is undone with it.
void exigirAuditoria(bool gravou);

// The payment row a reversal starts from (receivable, payable or returned cheque).
struct PagamentoAEstornar
{
    QSqlQuery linha; // the row as read, for the columns of the caller's own steps
    int usuario = 0; // who made the payment
    int idMovimento = 0; // its cash movement; 0 is the placeholder of payments without it
    int idCaixa = 0;
    double valor = 0;
    // The audit text of the deletion: the columns before VALOR as they stand, name, ":",
    // value (dates as dd/mm/yyyy) and " | ".
    QString texto;
};
// Reads the payment to reverse with `sql` (its ID goes as :pa0; ID_USUARIO,
// ID_CAIXA_MOVIMENTO, ID_CAIXA and VALOR are found by name) and checks that it may be
// reversed. Empty when there is no such payment ("Nenhum Registro para ser Excluido.") or when
// refused: a payment row is reversed only by the user who made it, another user is told so
// twice (the second warning opens with `observacao`); then the master password is asked.
std::optional<PagamentoAEstornar>
pagamentoAEstornar(const QString &sql, int idPagamento,
                   const QString &observacao = QStringLiteral(">>> Observação..."));
// The audit text of a payment row: its first `colunas` columns, name, ":", value (dates as
// dd/mm/yyyy) and " | ".
QString textoAuditoria(const QSqlQuery &linha, int colunas);

// One payment row a reversal removes.
struct Estorno
{
    int id = 0;
    int idTitulo = 0;
    int idExtrato = 0; // the statement row it names (0: none)
    double valor = 0;
    QString texto; // the audit text of its deletion
};
// What a ledger does in a reversal beside the common steps, inside its transaction.
struct PassosEstorno
{
    // Before the payment rows go; false stops the reversal (the step told the user).
    std::function<bool()> antesDeExcluir;
    // After the audit rows, before the titles' totals.
    std::function<void()> aposAuditoria;
};
// Reverses `pagamentos` (the row `pg` read and those that go with it): each payment and its
// title held, the payment rows removed by name, then their cash movement (unless it is the
// placeholder 0), the statement rows they name with their "JUROS/" rows (the account's saved
// balances rebuilt from that day on), the audit rows and the titles' totals. True when it was
// reversed; a refusal or a failure is told here and leaves everything as it was.
bool estornar(const Livro &livro, const PagamentoAEstornar &pg, int idEmpresa,
              const QList<Estorno> &pagamentos, const PassosEstorno &passos = {});

// "Atenção...\nLançamento possui pagamentos. Estorne-os antes de excluir."
QString mensagemPossuiPagamentos();
// Removes a title of the ledger that has no payment: the title is read again with its row
// held (a payment on another workstation waits, and then finds it gone), and one that has
// payments, made here or elsewhere since the screen read it, is refused with
// mensagemPossuiPagamentos(): its payments would stay behind with their cash or statement
// entries. `excluir` removes the row with its audit row inside the same transaction (false
// when it failed and told the user). True when removed; a refusal is told here.
bool excluirTitulo(const Livro &livro, int idTitulo, int idEmpresa,
                   const std::function<bool()> &excluir);

// The cash-or-bank chooser: "Lançar no Caixa Tesouraria" (first, selected) or "Lançar no
// Movimento Bancário"; false when the user did not confirm.
bool escolherDestino(Destino &destino);

// Opens the statement entry dialog of the ledger (its caption and sign) for a bank payment
// (the account chosen by the user); what it wrote, or nothing when it was closed unconfirmed.
// A debit carries the own cheque's number, already in its cheque book.
Extrato lancarExtratoDialogo(const Livro &livro, double valor, const QString &descricao,
                             const QString &documento, const QDate &data, int idPlanoConta,
                             int numCheque = 0);

// The statement rows of one batch-settled title: the principal (the amount less the charges)
// under `idPlanoConta` and, when there were charges, a "JUROS/" row under `idPlanoContaJuros`,
// both on the ledger's side of the account. Returns the account and the principal row, which
// the payment names (the reversal finds the "JUROS/" row beside it); to be called inside the
// settlement (as its LancarExtrato).
Extrato lancarExtratoLote(const Livro &livro, int idBancoConta, int idPlanoConta,
                          int idPlanoContaJuros, const QString &nome, const QString &documento,
                          const QString &documentoJuros, const QDate &data, double valorPagar,
                          double encargos);

// The "JUROS/" row a batch settlement wrote right after a payment's statement row
// (`idExtrato`) for the charges: the row of that account, day and side whose description is
// "JUROS/" + the principal's, whose document is `documentoJuros` (null: the principal's own)
// and whose amount is what the payments of the row (`valorPago`) paid beyond the principal.
// Null when there is none.
QVariant linhaDeEncargos(SqlConnection &conexao, int idExtrato, double valorPago,
                         const QString &documentoJuros = QString());

// Takes the statement row a payment wrote (`idExtrato`) off its account, with its charges row
// (linhaDeEncargos) and the bank's fee a return debited beside its credit. Then the account's
// saved balances are worked out again from that day on. To be called inside the reversal's
// transaction; a row already gone is left so.
void excluirExtratoDoPagamento(SqlConnection &conexao, int idExtrato, int empresa,
                               double valorPago, const QString &documentoJuros = QString());

// The security limit on the payment date: beyond `limite` days from today it tells the user
// and asks the master password; false (after the aborted-operation window) when it was not
// given. A distance equal to the limit passes. The batch settlement words its message apart.
bool confirmarDataSeguranca(const QDate &pagamento, int limite, bool emLote = false);

// The finance message window: "Korva - Brenta" and the module line.
void janela(const QString &texto, const QString &modulo);

// A bank credit that came with no known payer (a return's "NÃO IDENTIFICADO", see
// finance/banking/bank/UnidentifiedCredits) taken by a settlement of a customer's debt in place
// of new money. Every path that settles a customer's debt offers it once for the titles chosen,
// whatever their values: the credit pays them in order while it lasts (a payment it covers in
// part is cut to that part, and what follows it is not paid by it), no cash and no second
// credit come in, and what is left of the credit once the settlement took its part is the
// customer's credit (haver) or stays unidentified, as the clerk answers.
class CreditoNaoIdentificado
{
public:
    CreditoNaoIdentificado();
    ~CreditoNaoIdentificado();
    CreditoNaoIdentificado(const CreditoNaoIdentificado &) = delete;
    CreditoNaoIdentificado &operator=(const CreditoNaoIdentificado &) = delete;

    // Asks the clerk, credit by credit (those of the settlement's value first, then the
    // oldest), whether the settlement of `total` of the customer's debt is that money; then,
    // for a credit larger than `total`, whether its rest is the customer's credit. False when
    // none was taken (nothing open, or every one refused).
    // `restoEmDinheiro`: the settlement's amount is fixed, and what the credit does not cover
    // comes in as money (UnidentifiedCredits::pergunta).
    bool oferecer(int idEmpresa, int idCliente, const QString &cliente, double total,
                  bool restoEmDinheiro = false);
    bool aceito() const;
    // What of a payment of `valor` the credit still covers in this settlement.
    double cobre(double valor) const;
    // A payment cut to `valor`, what the credit covers of it: its charges and discount in the
    // same proportion (charges rounded up and discount down, so the title's balance takes it).
    static Pagamento cortado(const Pagamento &pagamento, double valor);
    // Inside the payment's transaction: `valor` of the credit taken (held and checked again);
    // the statement row the payment names.
    Extrato tomar(double valor);
    // After the payment row, inside the same transaction: what it took, recorded against it
    // (`colunaPagamento`, the use's link to its payment table); the first payment keeps the
    // credit's rest as the customer's credit when the clerk asked for it.
    void registrar(const QString &colunaPagamento, int idPagamento, double valor);
    // After the payment's transaction ended: committed, what it took is the settlement's;
    // undone, it is not.
    void concluir(bool gravado);
    // The payments' statement row, the credit's.
    int idExtrato() const;

private:
    std::unique_ptr<UnidentifiedCredits::Credito> m_credito;
    int m_idCliente = 0;
    QString m_cliente;
    double m_aUsar = 0;   // what the settlement takes of the credit
    double m_usado = 0;   // taken by payments that committed
    double m_pendente = 0; // taken by the payment being written
    double m_haver = 0;   // the rest kept as the customer's credit
    bool m_haverPendente = false, m_haverRegistrado = false, m_haverGuardado = false;
};

} // namespace Settlement
