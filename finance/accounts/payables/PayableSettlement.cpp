/*
 * Gives the shared Settlement engine what is particular to payables, and offers the payables
 * screens one set of functions for paying, posting to the bank statement and reversing. The class
 * Pagar describes the tables and the debit side; livro hands its single instance to the engine.
 * Payments go through gravarBaixa or baixar, and reversals through estornar. Through Pagar the
 * engine calls back into travarSaldo, which locks and reads the balance, and recalcular, which
 * refreshes the payable's totals. The company's general configuration, held by the client session,
 * steers the texts, the password, the authorisation and the account posted to.
 */
#include "finance/accounts/payables/PayableSettlement.h"

#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"
#include "core/PartyLookups.h"

#include <QSqlQuery>

namespace PayableSettlement {

namespace {

// Days of tolerance around today before a payment date needs the password. The configuration is
// loaded if it is closed; if the column is missing or there is no row, the result is 0.
int diasSeguranca()
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (!cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    const Field *f = cfg->findField(QStringLiteral("CONTA_PAGAR_SEG_DIAS_BAIXA"));
    return f && cfg->active() && !cfg->isEmpty() ? f->asInteger() : 0;
}

// The payables side of the engine's Livro. The constructor strings go by position and name the
// payment table, its link column, the payable's table and the debit markings. The receipt of a
// payment differs here by two extra columns, the chart account and the internal cheque.
class Pagar : public Settlement::Livro
{
public:
    Pagar()
        : Livro({QStringLiteral("LANCAMENTO_A_PAGAR_PG"), QStringLiteral("ID_LANCAMENTO_A_PAGAR"),
                 QStringLiteral("LANCAMENTO_A_PAGAR"), QStringLiteral("Lancamento_A_Pagar_PG"),
                 QStringLiteral("D"), QStringLiteral("Movimento de Conta Bancária ( Débito )"),
                 QStringLiteral("-")})
    {
    }

    double travarSaldo(int idTitulo, int idEmpresa) const override
    {
        // The namespace must be spelled out: inside the class the bare name finds this member
        // first, and the method would call itself without end.
        return PayableSettlement::travarSaldo(idTitulo, idEmpresa);
    }
    int ultimaParcelaPg(int idTitulo, int) const override
    {
        return payablesData().SelecionarLancamento_Pagar_Notas_PG_MAX(idTitulo);
    }
    void recalcular(int idTitulo, int) const override { PayableSettlement::recalcular(idTitulo); }
    QList<std::pair<QString, QVariant>> colunasProprias(const Pagamento &pagamento,
                                                        int idPlanoConta) const override
    {
        return {{QStringLiteral("ID_PLANO_CONTA"), idPlanoConta},
                {QStringLiteral("ID_CHEQUE_INTERNO"), pagamento.idChequeInterno}};
    }
    // A batch payment's "JUROS/" row names the payable's instalment.
    QString documentoJuros(SqlConnection &conexao, int idTitulo, int idEmpresa) const override
    {
        return documentoJurosDoTitulo(conexao, idTitulo, idEmpresa);
    }
};

} // namespace

// Built on the first call and alive until the program ends, so callers may keep the reference.
const Settlement::Livro &livro()
{
    static const Pagar pagar;
    return pagar;
}

// Text of a configuration column, trimmed. A missing column, a closed dataset or no row gives an
// empty string, so a test against "S" reads as switched off.
QString configuracao(const char *coluna)
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    const Field *f = cfg->findField(QString::fromLatin1(coluna));
    return f && cfg->active() && !cfg->isEmpty() ? f->asString().trimmed() : QString();
}

QString historico(const Titulo &t)
{
    return Settlement::documentoExtrato(t);
}

Textos textosTela(const Titulo &t)
{
    const QString h = historico(t);
    return {Settlement::textosTela(t.nomeFornecedor, h), t.nomeFornecedor, h};
}

Textos textosDialogo(const Titulo &t)
{
    const QString h =
        QStringLiteral("VENC. Nº %1 Cód.Forn.Nº %2").arg(t.id).arg(t.idFornecedor);
    QString descricao = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
    // The conditions are ordered so that the supplier is looked up only when the option is on, and
    // its row is read only after the lookup succeeded and returned something. If one fails, the
    // fixed description stays. A second option chooses between legal name and trade name.
    if (configuracao("SALVAR_DESCR_OS_CAIXA") == QLatin1String("S")
        && partyLookups().LocalizaFornecedor(QStringLiteral(" and f.id = %1").arg(t.idFornecedor))
        && !partyLookups().cdsConsFornecedor->isEmpty()) {
        const bool razao = configuracao("CONTA_PAGAR_VER_RAZAO") == QLatin1String("S");
        descricao = partyLookups().cdsConsFornecedor
                              ->fieldByName(razao ? QStringLiteral("RAZAOSOCIAL")
                                                  : QStringLiteral("NOMEFANTASIA"))
                              ->asString();
    }
    return {{descricao, h, QStringLiteral("PAGTO.CONTAS PAGAR/EXTRATO BANCO"), h},
            QStringLiteral("PAGAMENTO DE CONTAS A PAGAR"),
            h};
}

Extrato lancarExtratoDebito(double valor, const QString &descricao, const QString &documento,
                            const QDate &data, int idPlanoConta, int numCheque)
{
    return Settlement::lancarExtratoDialogo(livro(), valor, descricao, documento, data,
                                            idPlanoConta, numCheque);
}

Extrato lancarExtratoLote(int idBancoConta, int idPlanoConta, int idPlanoContaJuros,
                          const QString &nome, const QString &documento,
                          const QString &documentoJuros, const QDate &data, double valorPagar,
                          double encargos)
{
    return Settlement::lancarExtratoLote(livro(), idBancoConta, idPlanoConta, idPlanoContaJuros,
                                         nome, documento, documentoJuros, data, valorPagar,
                                         encargos);
}

// Keeps the result within 30 characters. "NF-1234" with "2/3" gives "NF-1234 -PARC.2/3"; a longer
// number pushes the instalment out, and one of 30 characters or more leaves no room for it.
QString documentoJurosLote(const QString &numDocumento, const QString &parcelas)
{
    return (numDocumento.left(30) + QStringLiteral(" -PARC.") + parcelas).left(30);
}

// Builds the same text as the batch screen, but from the stored payable: instalment 2 of 3 becomes
// "2/3". It reads through the connection it is given and returns an empty string when the payable
// is not found in that company.
QString documentoJurosDoTitulo(SqlConnection &conexao, int idPagar, int empresa)
{
    QSqlQuery titulo = conexao.query(
        QStringLiteral("SELECT NUM_DOCUMENTO, PARCELA, PARCELA_DE FROM LANCAMENTO_A_PAGAR WHERE "
                       "ID = :pa0 AND ID_EMPRESA = :pa1"),
        {idPagar, empresa});
    if (!titulo.next())
        return QString();
    return documentoJurosLote(titulo.value(0).toString(), QStringLiteral("%1/%2")
                                                              .arg(titulo.value(1).toInt())
                                                              .arg(titulo.value(2).toInt()));
}

// Answers whether the date calls for the password; confirmarDataSeguranca does the asking. Both
// take their tolerance from diasSeguranca, so they follow the same setting.
bool exigeSenha(const QDate &pagamento)
{
    return ReceivableCharges::exigeSenha(pagamento, businessClock().agora().date(),
                                         diasSeguranca());
}

bool confirmarDataSeguranca(const QDate &pagamento)
{
    return Settlement::confirmarDataSeguranca(pagamento, diasSeguranca());
}

// The configuration is read again first, so a change made since it was loaded counts. Payment
// passes if the company does not require authorisation or the payable is marked "S"; otherwise a
// message is shown and the result is false.
bool conferirAutorizacao(const QString &indAutorizacaoDoTitulo)
{
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (configuracao("IND_AUTORIZACAO") != QLatin1String("S")
        || indAutorizacaoDoTitulo.trimmed() == QLatin1String("S"))
        return true;
    Settlement::janela(QStringLiteral("Atenção...Este registro não esta autorizado para ser pago."),
                       QStringLiteral("Modulo - CONTAS À PAGAR"));
    return false;
}

// Must run with the configuration loaded, as configuracao does not load it: with no row the option
// reads as off and the fixed account is used.
int planoContaPagamento(int idPlanoContaDoTitulo)
{
    // The general payables account is asked for only where it is the one posted to: a shop that
    // posts to each supplier's own account may never have fixed it.
    return configuracao("UTILIZAR_PLANO_CONTA_FORNEC") == QLatin1String("S")
               ? idPlanoContaDoTitulo
               : postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();
}

// Reloads the payable's payments and then recalculates its totals. A failure aborts, so the
// caller's work does not carry on with a payment the totals ignore.
void recalcular(int idPagar)
{
    payablesData().SelecionarLancamento_Pagar_Notas_PG(idPagar);
    // A payment must not stand without its totals: the update reported its failure.
    if (!payablesData().RecalcularTotaisLancamento_A_Pagar(idPagar))
        abortSilently();
}

// Reads the open balance and locks the payable's row until the transaction ends, so two users
// cannot settle from the same balance. COALESCE is needed because one NULL would make the whole
// sum NULL. A value of 100 with 2 of fine, 1 of interest, 3 of discount and 40 paid leaves 60.
double travarSaldo(int idPagar, int idEmpresa)
{
    return Settlement::travarSaldo(
        QStringLiteral("SELECT COALESCE(VALOR, 0) + COALESCE(TOTAL_MULTA, 0) + "
                       "COALESCE(TOTAL_JUROS, 0) + COALESCE(TOTAL_OUTROS, 0) - "
                       "COALESCE(TOTAL_DESCONTO, 0) - COALESCE(TOTAL_PAGO, 0) "
                       "FROM LANCAMENTO_A_PAGAR WHERE ID = :pa0 AND ID_EMPRESA = :pa1 WITH LOCK"),
        {idPagar, idEmpresa});
}

int gravarBaixa(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
                Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato,
                bool auditar)
{
    return Settlement::gravarBaixa(
        livro(), {titulo, textos, pagamento, destino, idPlanoConta, lancarExtrato, auditar});
}

// Wraps gravarBaixa in gravarOuAvisar, with 0 as the result for a settlement that was not written.
// The batch screen calls gravarBaixa directly and leaves failures to its own loop.
int baixar(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
           Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato, bool auditar)
{
    return Settlement::gravarOuAvisar(
        [&] {
            return gravarBaixa(titulo, textos, pagamento, destino, idPlanoConta, lancarExtrato,
                               auditar);
        },
        0);
}

bool estornar(int idPagamento)
{
    // The column order is part of the contract, since values are picked by position further down:
    // 1 is the payable, 2 the company and 12 the bank statement entry.
    const std::optional<Settlement::PagamentoAEstornar> pg = Settlement::pagamentoAEstornar(
        QStringLiteral("SELECT ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                       "ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                       "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                       "ID_BANCO_CONTA_EXTRATO FROM LANCAMENTO_A_PAGAR_PG WHERE ID = :pa0"),
        idPagamento);
    // Without a payment to reverse the method stops before changing anything and returns false.
    if (!pg)
        return false;
    const Settlement::Estorno pagamento{idPagamento, pg->linha.value(1).toInt(),
                                        pg->linha.value(12).toInt(), pg->valor, pg->texto};
    // The engine takes a list of payments to reverse; here it holds just this one.
    return Settlement::estornar(livro(), *pg, pg->linha.value(2).toInt(), {pagamento});
}

} // namespace PayableSettlement
