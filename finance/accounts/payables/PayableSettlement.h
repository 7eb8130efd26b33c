#pragma once

#include "finance/accounts/Settlement.h"

#include <QDate>
#include <QString>
#include <functional>

class SqlConnection;

// Recording and reversing a payable's payment through the one settlement of both ledgers
// (finance/accounts/Settlement): the money leaves, as a debit of the cash book or of the bank
// statement; the payment row keeps its chart account and own cheque. The payables screen, its
// settlement dialog and the batch settlement go through here.
namespace PayableSettlement {

using Settlement::Destino;
using Settlement::Extrato;
using Settlement::LancarExtrato;
using Settlement::Pagamento;

// The payables ledger as the settlement sees it.
const Settlement::Livro &livro();

// The texts of the cash movement, and those the statement debit proposes.
struct Textos : Settlement::Textos
{
    QString descricaoExtrato, documentoExtrato;
};

// The payable being paid, as the screens hold it.
struct Titulo : Settlement::Titulo
{
    int idFornecedor = 0;
    QString nomeFornecedor; // trade name
};

// The payables screen's: the trade name and historico(); the bank movement's history prefixed
// "EXTRATO BANCO/".
Textos textosTela(const Titulo &t);
// The settlement dialog's: "VENC. Nº " + payable + " Cód.Forn.Nº " + supplier as the history;
// the cash description per the company's settings (fixed text, trade or company name).
Textos textosDialogo(const Titulo &t);

// "V." + due date + " P.Nº" + instalment/of + blank + document, cut to 39 characters.
QString historico(const Titulo &t);

// Opens the statement entry dialog for the debit of a bank payment (the account chosen by the
// user); what it wrote, or nothing when it was closed unconfirmed.
Extrato lancarExtratoDebito(double valor, const QString &descricao, const QString &documento,
                            const QDate &data, int idPlanoConta, int numCheque);

// The statement rows of one batch-settled payable paid from a bank account: the principal
// under the payable's own account and, when there were charges, a "JUROS/" debit under the
// financial account chosen for them.
Extrato lancarExtratoLote(int idBancoConta, int idPlanoConta, int idPlanoContaJuros,
                          const QString &nome, const QString &documento,
                          const QString &documentoJuros, const QDate &data, double valorPagar,
                          double encargos);

// The document of a batch payment's "JUROS/" row: the payable's document (30 characters) +
// " -PARC." + instalment/of ("2/5"), cut to the column's 30 characters.
QString documentoJurosLote(const QString &numDocumento, const QString &parcelas);
// The same for a payable already recorded; null when there is no such payable.
QString documentoJurosDoTitulo(SqlConnection &conexao, int idPagar, int empresa);

// The security limit on the payment date (the company's payable security days): beyond it
// the user is told and the master password asked; false (after the aborted-operation window)
// when it was not given. A distance equal to the limit passes.
bool confirmarDataSeguranca(const QDate &pagamento);
// Whether a date that far from today needs the master password.
bool exigeSenha(const QDate &pagamento);

// Whether the company's settings refuse payment of a payable not marked authorised; tells the
// user and returns false when they do.
bool conferirAutorizacao(const QString &indAutorizacaoDoTitulo);

// The chart account a payment of this payable proposes: the payable's own when the company
// uses the supplier's accounts, else the fixed payables account.
int planoContaPagamento(int idPlanoContaDoTitulo);

// A setting of the company's general settings row, trimmed ("" when absent).
QString configuracao(const char *coluna);

// Records the payment. Returns the payment row's key, or 0 when nothing was written (a
// service refused and told the user, or the database failed: reported here).
int baixar(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
           Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato = {},
           bool auditar = true);
// The same, telling nothing of its own (as Settlement::gravarBaixa). The batch settlement
// records its payments without audit rows.
int gravarBaixa(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
                Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato = {},
                bool auditar = true);

// Reverses one payment: only by the user who recorded it, after the master password, with
// that user's cash of the day open. Its statement row goes too (with the "JUROS/" row of a
// batch payment) and that account's saved balances are rebuilt from its day on; a payment
// made without the cash book (placeholder movement 0) is removed alone. True when it was
// reversed.
bool estornar(int idPagamento);

// The payable's totals worked out again from its payment rows; a failed update (told by it)
// ends the posting, so that no payment stands without its totals.
void recalcular(int idPagar);

// The payable's open balance, its row held until the transaction ends (as
// Settlement::travarSaldo).
double travarSaldo(int idPagar, int idEmpresa);

} // namespace PayableSettlement
