#pragma once

#include "finance/accounts/Settlement.h"
#include "finance/accounts/receivables/ReceivableCharges.h"

#include <QDate>
#include <QString>
#include <memory>

class SqlStatement;

// Recording and reversing a receivable's payment through the one settlement of both ledgers
// (finance/accounts/Settlement): the money comes in, as a credit of the cash book or of the
// bank statement; the payment row keeps its fees, a rent receivable's owners are paid beside
// it and a lot settled at present value is reversed whole. The settlement screen, its dialog
// twin and the batch settlement go through here.
namespace ReceivableSettlement {

// What every ledger's settlement shares, as the receivables' callers know it.
using Settlement::conferirSaldo;
using Settlement::Destino;
using Settlement::escolherDestino;
using Settlement::excluirExtratoDoPagamento;
using Settlement::exigirAuditoria;
using Settlement::Extrato;
using Settlement::gravarOuAvisar;
using Settlement::LancarExtrato;
using Settlement::linhaDeEncargos;
using Settlement::mensagemDescontoMaiorQueSaldo;
using Settlement::mensagemJaSaldado;
using Settlement::mensagemMaiorQueSaldo;
using Settlement::mensagemValorNaoPositivo;
using Settlement::Pagamento;
using Settlement::PagamentoAEstornar;
using Settlement::pagamentoAEstornar;
using Settlement::Textos;
using Settlement::travarEstorno;
using Settlement::travarSaldo;
using Settlement::usuarioAtual;

// The receivables ledger as the settlement sees it.
const Settlement::Livro &livro();

// The receivable being paid, as the screens hold it.
struct Titulo : Settlement::Titulo
{
    QString nomeCliente;
    int numNota = 0;
    QString tipoLancamento;
};

// The receivables screen's and the batch's: the customer's name and historico(), the bank's
// history prefixed "EXTRATO BANCO/".
Textos textosTela(const Titulo &t);
// The settlement dialog's: "VENC. Nº " + receivable + " Cód.Cli.Nº " + customer + blank +
// document as the history, the bank's description prefixed "EXTRATO BANCO-".
Textos textosDialogo(const Titulo &t, int idCliente, const QString &documento);

// A receivable's open balance held as Settlement::travarSaldo holds it: its value with every
// charge, less discounts and payments.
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
// The cash movement's history: "VENC." + due date + " Parc.Nº" + instalment/of + blank +
// document, cut to 39 characters.
QString historico(const Titulo &t);
// The statement row's document: "V." + due date + " P.Nº" + instalment/of + blank + document,
// cut to 39 characters.
QString documentoExtrato(const Titulo &t);

// The company's receivable settings, from its general settings row.
ReceivableCharges::Settings configuracoes();
// What the receivable's earlier payments already charged, as stored: its last payment, whether
// a fine was charged, and what is still owed of its own value.
ReceivableCharges::Historico historico(int idReceber, int idEmpresa);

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

// The security limit on the payment date, against the company's receivable security days
// (Settlement::confirmarDataSeguranca).
bool confirmarDataSeguranca(const QDate &pagamento, bool emLote = false);

// The customer whose receivable it is (0 when it is gone).
int clienteDoTitulo(int idReceber);

// Records the payment. A return's unidentified credit is offered first
// (Settlement::CreditoNaoIdentificado): taken, the payment is what the credit covers of it,
// and no new money comes in. Returns the payment row's key, or 0 when nothing was written (a
// service refused and told the user, or the database failed: reported here).
int baixar(const Titulo &titulo, const Pagamento &pagamento, Destino destino, int idPlanoConta,
           const LancarExtrato &lancarExtrato = {});
// The same without the offer, telling nothing of its own: a refusal under lock
// (RecusaDaPostagem), another workstation's change (ConflitoDeAtualizacao), a silent abort
// after a service told the user or a database failure reaches the caller as an exception,
// after nothing was written. The batch settlement goes on past a title another workstation
// paid. `depois` runs after the payment row, inside its transaction.
int gravarBaixa(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
                Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato = {},
                const Settlement::AposGravar &depois = {});
// A title's payment out of the unidentified credit its settlement took: cut to what the credit
// still covers of it, into the credit's bank with no new money, its use recorded. Refused
// (RecusaDaPostagem) when the credit covers nothing of it any more; tells nothing of its own,
// as gravarBaixa. The caller ends the payment with credito.concluir().
int gravarBaixaComCredito(Settlement::CreditoNaoIdentificado &credito, const Titulo &titulo,
                          const Textos &textos, const Pagamento &pagamento, int idPlanoConta);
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
// back, in the same transaction. A payment whose title's excess was kept as the customer's
// credit takes that credit back too, and is refused when the customer has spent it. A payment
// that took over a return's unidentified credit leaves that credit on the statement,
// unidentified again. True when it was reversed.
bool estornar(int idPagamento, bool desfazerQuitacaoLote = false);

// Keeps what a bank return paid beyond a title's receivables as the customer's credit, inside
// the caller's transaction, noted on the first payment the title made (`idPagamento`; 0 when
// it paid no receivable): reversing that payment takes the credit back with it.
void guardarHaver(int idPagamento, int idCliente, int idEmpresa, double valor);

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
