#pragma once

#include "finance/accounts/receivables/ReceivableCharges.h"
#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class SqlStatement;

// Recording and reversing a receivable's payment: the cash movement (or the zero movement of
// a bank payment with its statement row), the payment row, the audit rows and the recomputed
// totals are written together in one transaction, so a refusal or a failure at any step
// leaves none of them. The settlement screen, its dialog twin and the batch settlement go
// through here.
namespace ReceivableSettlement {

// The receivable being paid, as the screens hold it.
struct Titulo
{
    int id = 0;
    int idEmpresa = 0;
    QString nomeCliente;
    QDate vencimento;
    int parcela = 0;
    int parcelaDe = 0;
    QString numDocumento;
    int numNota = 0;
    QString tipoLancamento;
};

// One payment: the amounts and rates as the fields hold them (already rounded).
struct Pagamento
{
    QDate data;
    int idTipoPagamento = 0;
    double valor = 0;
    double juros = 0, multa = 0, desconto = 0, outros = 0, honorarios = 0;
    double taxaJuros = 0, taxaMulta = 0, taxaDesconto = 0, taxaOutros = 0, taxaHonorarios = 0;
};

enum class Destino { Caixa, Banco };

// The texts of the cash movement: its description and history, for a cash payment and for the
// zero movement of a bank payment. The screens word them apart.
struct Textos
{
    QString descricaoCaixa, historicoCaixa;
    QString descricaoBanco, historicoBanco;
};
// The receivables screen's and the batch's: the customer's name and historico(), the bank's
// history prefixed "EXTRATO BANCO/".
Textos textosTela(const Titulo &t);
// The settlement dialog's: "VENC. Nº " + receivable + " Cód.Cli.Nº " + customer + blank +
// document as the history, the bank's description prefixed "EXTRATO BANCO-".
Textos textosDialogo(const Titulo &t, int idCliente, const QString &documento);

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

// The open balance of one title read with its row locked until the transaction ends: a
// settlement of the same title on another workstation waits for this one, and then finds the
// balance this one left. `sql` selects the balance of the one row, "with lock".
// Refuses (RecusaDaPostagem) with `jaSaldado` when the title owes nothing any more, and as
// another workstation's change (ConflitoDeAtualizacao) when it is gone.
double travarSaldo(const QString &sql, const QVariantList &params,
                   const QString &jaSaldado = mensagemJaSaldado());
// The same for a receivable: its balance with every charge, less discounts and payments.
double travarSaldoReceber(int idReceber, int idEmpresa);
// travarSaldoReceber for a run of many receivables inside one transaction (a bank return of a
// thousand titles): the same statement, prepared once.
class SaldosReceberTravados
{
public:
    SaldosReceberTravados();
    ~SaldosReceberTravados();
    double travar(int idReceber, int idEmpresa);

private:
    std::unique_ptr<SqlStatement> m_ler;
};
// "Não é permitido pagamento menor ou igual a zero (0).", as the settlement screens word it.
QString mensagemValorNaoPositivo();
// A discount above the balance, whatever charges are paid beside it.
QString mensagemDescontoMaiorQueSaldo();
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

// The cash movement's history: "VENC." + due date + " Parc.Nº" + instalment/of + blank +
// document, cut to 39 characters.
QString historico(const Titulo &t);
// The statement row's document: "V." + due date + " P.Nº" + instalment/of + blank + document,
// cut to 39 characters.
QString documentoExtrato(const Titulo &t);

// The statement row a bank payment wrote: its account and its key (0 and 0 when none).
struct Extrato
{
    int conta = 0;
    int id = 0;
};
// Writes the bank statement row of a bank payment (the screens open the statement entry
// dialog); returns the account and row written, or none when the user cancelled it: the
// payment is then recorded without a statement row.
using LancarExtrato = std::function<Extrato()>;

// The company's receivable settings, from its general settings row.
ReceivableCharges::Settings configuracoes();
// What the receivable's earlier payments already charged, as stored: its last payment, whether
// a fine was charged, and what is still owed of its own value.
ReceivableCharges::Historico historico(int idReceber, int idEmpresa);

// The cash-or-bank chooser: "Lançar no Caixa Tesouraria" (first, selected) or "Lançar no
// Movimento Bancário"; false when the user did not confirm.
bool escolherDestino(Destino &destino);

// Opens the statement entry dialog for the credit of a bank payment (the account chosen by the
// user); the account and row written, or none when the dialog was cancelled.
Extrato lancarExtratoCredito(double valor, const QString &descricao, const QString &documento,
                             const QDate &data, int idPlanoConta);

// The statement rows of one batch-settled receivable paid into a bank account: the principal
// (the amount less interest, fine and other charges) under the fixed receivables account and,
// when there were charges, a second "JUROS/" row under the financial-income account. Returns
// the account and the principal row, which the payment names (the reversal finds the "JUROS/"
// row beside it); to be called inside the settlement (as its LancarExtrato).
Extrato lancarExtratoLote(int idBancoConta, int idPlanoConta, int idPlanoContaJuros,
                      const QString &nome, const QString &documento, const QDate &data,
                      double valorPagar, double juros, double multa, double outros);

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

// The security limit on the payment date: beyond the company's security days it tells the
// user and asks the master password; false (after the aborted-operation window) when it was
// not given. The batch settlement words its message apart.
bool confirmarDataSeguranca(const QDate &pagamento, bool emLote = false);

// Records the payment. Returns the payment row's key, or 0 when nothing was written (a
// service refused and told the user, or the database failed: reported here).
int baixar(const Titulo &titulo, const Pagamento &pagamento, Destino destino, int idPlanoConta,
           const LancarExtrato &lancarExtrato = {});
// The same, telling nothing of its own: a refusal under lock (RecusaDaPostagem), another
// workstation's change (ConflitoDeAtualizacao), a silent abort after a service told the user
// or a database failure reaches the caller as an exception, after nothing was written. The
// batch settlement goes on past a title another workstation paid.
int gravarBaixa(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
                Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato = {});
int baixar(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
           Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato = {});

// Reverses one payment: only by the user who recorded it, after the master password, with
// that user's cash of the day open. The payment rows are removed by name, then their cash
// movement, and the statement row of a payment into a bank (with the "JUROS/" row of a batch)
// leaves the account with the saved balances from its day on. When the movement carries other
// payments (a lot settled at present value), the user is asked and the whole settlement is
// undone: every payment of the movement, each instalment it paid back to its original amount
// and not settled. A payment made without the cash book (placeholder movement 0) is removed
// alone. With desfazerQuitacaoLote, reversing a lone payment of a plot instalment settled at
// present value also gives that and the contract's later instalments their original amounts
// back, in the same transaction. True when it was reversed.
bool estornar(int idPagamento, bool desfazerQuitacaoLote = false);

// Tells the clerk what a reversal undid, the payment by its number, day and amount, and what
// its entry owes again.
void informarEstorno(int numero, const QDate &dia, double valor, int idLancamento, double saldo);

// The narrow face of the real-estate module that a rent receivable's settlement and reversal
// call. Until that module lands no receivable belongs to a rent contract.
class ServicosAluguel
{
public:
    virtual ~ServicosAluguel() = default;
    // The rent contract whose code is the receivable's note number; false when none.
    virtual bool contrato(int idEmpresa, int numNota, int &idContrato, int &idImovel) = 0;
    // The owners' payables of a settled rent receivable.
    virtual void inserirContasProprietario(int idContrato, int idImovel, int idReceber,
                                           const QString &tipoLancamento) = 0;
    // Removes them on reversal; false stops the reversal.
    virtual bool estornarContasProprietario(int idContrato, int idImovel, int idReceber) = 0;
    // Previews the rent receipt of the customer's payments of that day.
    virtual void imprimirRecibo(int /*idEmpresa*/, int /*idCliente*/, const QDate & /*pagamento*/) {}
    // The same receipt as the customer registry prints it (its own layout where there is one).
    virtual void imprimirReciboCadastro(int idEmpresa, int idCliente, const QDate &pagamento)
    {
        imprimirRecibo(idEmpresa, idCliente, pagamento);
    }
    // Previews the rent receipt of an instalment not yet paid, its due date standing for the
    // payment date.
    virtual void imprimirReciboNaoPago(int /*idEmpresa*/, int /*idCliente*/,
                                       const QDate & /*vencimento*/, int /*idContrato*/)
    {
    }

    static ServicosAluguel &instancia();
    // Installs another implementation (the real-estate module, tests); null restores the
    // default that finds no contract.
    static void definir(ServicosAluguel *servicos);
};

// Whether an entry type is one of the receivables' own (sale, service order, manual, land
// lot); any other is a rent receivable's additional-charge code.
bool tipoProprio(const QString &tipoLancamento);

} // namespace ReceivableSettlement
