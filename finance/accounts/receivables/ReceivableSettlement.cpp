/*
 * Settles receivables and takes settlements back, supplying the shared Settlement code with what
 * is particular to receivables. The description in livro gives it the table names, the balance
 * lock and the recalculation of totals, while functions passed along add the rent, credit and
 * collection steps. A settlement goes from baixar, which offers an unidentified credit, to
 * gravarBaixa, which posts it. A reversal goes through estornar, which gathers the payments posted
 * together, asks the user and hands over the steps to run around the deletion. Links written while
 * settling, such as the credit use and VALOR_HAVER, are what the reversal later relies on.
 */
#include "finance/accounts/receivables/ReceivableSettlement.h"

#include "core/Utilities.h"
#include "customers/CustomersData.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/bank/UnidentifiedCredits.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace ReceivableSettlement {

namespace {

using ParamRelFinanceiro::dataTexto;

// Instalment 3 of 12 with document 4501 reads "3/12 4501".
QString parcelaTexto(const Titulo &t)
{
    return QStringLiteral("%1/%2 %3").arg(t.parcela).arg(t.parcelaDe).arg(t.numDocumento);
}

// Stands in while no rent service is registered. Since contrato finds nothing, the callers here
// skip the owners' payables altogether, and the true from the reversal would let it go on.
class SemContratos : public ServicosAluguel
{
public:
    bool contrato(int, int, int &, int &) override { return false; }
    void inserirContasProprietario(int, int, int, const QString &) override {}
    bool estornarContasProprietario(int, int, int) override { return true; }
};

// Not owned: whoever registers a service must keep it alive while it is registered, or clear it
// with a null pointer.
ServicosAluguel *g_servicos = nullptr;

// The payment totals must be read from the rows this transaction wrote, whatever the
// screen's browse holds.
void recalcular(int idReceber, int idEmpresa)
{
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(idReceber, idEmpresa);
    if (!receivablesData().RecalcularTotaisLancamento_A_Receber(idReceber))
        abortSilently(); // reported by the update
}

// Describes receivables to the shared settlement code: the constructor passes the tables, key
// column and texts, and the overrides supply the steps that depend on receivable data.
class Receber : public Settlement::Livro
{
public:
    Receber()
        : Livro({QStringLiteral("LANCAMENTO_A_RECEBER_PG"),
                 QStringLiteral("ID_LANCAMENTO_A_RECEBER"), QStringLiteral("LANCAMENTO_A_RECEBER"),
                 QStringLiteral("Lancamento_A_Receber_PG"), QStringLiteral("C"),
                 QStringLiteral("Movimento de Conta Bancária ( Crédito )"), QStringLiteral("+")})
    {
    }

    double travarSaldo(int idTitulo, int idEmpresa) const override
    {
        return travarSaldoReceber(idTitulo, idEmpresa);
    }
    int ultimaParcelaPg(int idTitulo, int idEmpresa) const override
    {
        return receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(idTitulo, idEmpresa);
    }
    void recalcular(int idTitulo, int idEmpresa) const override
    {
        // The namespace is needed: the member hides the free function of the same name, so an
        // unqualified call would call itself without end.
        ReceivableSettlement::recalcular(idTitulo, idEmpresa);
    }
    // Adds the fee's rate and amount as pairs of column and value. The second argument is not
    // used.
    QList<std::pair<QString, QVariant>> colunasProprias(const Pagamento &pagamento,
                                                        int) const override
    {
        return {{QStringLiteral("TAXA_HONORARIOS"), pagamento.taxaHonorarios},
                {QStringLiteral("VALOR_HONORARIOS"), pagamento.honorarios}};
    }
};

} // namespace

// Built on first use and kept until the program ends, so callers may hold the reference.
const Settlement::Livro &livro()
{
    static const Receber receber;
    return receber;
}

// Whatever is not in this list, an empty type included, is taken as possible rent, and the rent
// service is asked for its contract. A new type that has nothing to do with rent must be added
// here.
bool tipoProprio(const QString &tipoLancamento)
{
    static const QStringList proprios{QStringLiteral("C"), QStringLiteral("O"),
                                      QStringLiteral("M"), QStringLiteral("L")};
    return proprios.contains(tipoLancamento.trimmed());
}

ServicosAluguel &ServicosAluguel::instancia()
{
    static SemContratos padrao;
    return g_servicos ? *g_servicos : padrao;
}

void ServicosAluguel::definir(ServicosAluguel *servicos)
{
    g_servicos = servicos;
}

namespace {

// The lock lasts until the transaction ends, so the balance cannot change between this reading and
// the posting. COALESCE matters because one null column would make the whole sum null. A value of
// 100.00 with 5.00 interest, 2.00 fine and 60.00 paid gives 47.00.
const QString kSaldoReceberTravado =
    QStringLiteral("SELECT COALESCE(VALOR, 0) + COALESCE(TOTAL_JUROS, 0) + "
                   "COALESCE(TOTAL_MULTA, 0) + COALESCE(TOTAL_HONORARIOS, 0) + "
                   "COALESCE(TOTAL_OUTROS, 0) - COALESCE(TOTAL_DESCONTO, 0) - "
                   "COALESCE(TOTAL_PAGO, 0) FROM LANCAMENTO_A_RECEBER "
                   "WHERE ID = :pa0 AND ID_EMPRESA = :pa1 WITH LOCK");

} // namespace

double travarSaldoReceber(int idReceber, int idEmpresa)
{
    return travarSaldo(kSaldoReceberTravado, {idReceber, idEmpresa});
}

// Keeps one statement for the life of the object, so locking many receivables in a row does not
// build the query again for each.
SaldosReceberTravados::SaldosReceberTravados()
    : m_ler(std::make_unique<SqlStatement>(*serverConnections().Conexao, kSaldoReceberTravado))
{
}

// Defined here, where SqlStatement is a complete type, as unique_ptr needs in order to delete it.
SaldosReceberTravados::~SaldosReceberTravados() = default;

// Locks one receivable and returns its balance in cents. It throws if the row is gone or nothing
// is left to pay, so a normal return means there is a positive balance to settle.
double SaldosReceberTravados::travar(int idReceber, int idEmpresa)
{
    // The row is locked as it is fetched: a conflict shows only there, and the wait for
    // another workstation's lock is the data layer's.
    EsperaPorTrava espera;
    bool achou = false;
    for (;;) {
        espera.tentativa();
        QSqlQuery &q = m_ler->query({idReceber, idEmpresa});
        // A false result alone is ambiguous: it means either no row or a failed fetch. The error
        // test that follows tells them apart, and only a fetch without an error leaves the loop.
        achou = q.next();
        if (!q.lastError().isValid())
            break;
        // The error is copied before finish, which may clear it; finish then releases the cursor
        // so the same statement can run again on the next turn.
        const QSqlError erro = q.lastError();
        q.finish();
        espera.again(erro);
    }
    QSqlQuery &q = m_ler->current();
    if (!achou)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    // The value must be read before finish, after which the row is no longer available. Rounding
    // comes before the test, so a residue such as 0.004 counts as settled.
    const double saldo = Format::roundHalfAway(q.value(0).toDouble(), 2);
    q.finish();
    if (!(saldo > 0))
        throw RecusaDaPostagem(mensagemJaSaldado());
    return saldo;
}

// Cut to 39 characters. The document number stands last, so a long one loses its end while the due
// date and instalment stay. The overload further down shares the name but returns the payment
// history used for charges.
QString historico(const Titulo &t)
{
    return (QStringLiteral("VENC.") + dataTexto(t.vencimento) + QStringLiteral(" Parc.Nº") +
            parcelaTexto(t))
        .left(39);
}

QString documentoExtrato(const Titulo &t)
{
    return Settlement::documentoExtrato(t);
}

// Reads the settings from the session's dataset. If it is closed or empty, or a column is missing,
// the number is 0, and this also replaces the default of 20 security days. Days with a fraction
// are cut to whole ones.
ReceivableCharges::Settings configuracoes()
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    auto numero = [cfg](const char *campo) {
        const Field *f = cfg->findField(QString::fromLatin1(campo));
        return f && cfg->active() && !cfg->isEmpty() ? f->asFloat() : 0.0;
    };
    ReceivableCharges::Settings s;
    s.jurosMensal = numero("CONTA_RECEBER_JUROS");
    s.multa = numero("CONTA_RECEBER_MULTA");
    s.descontoMensal = numero("CONTA_RECEBER_DESCONTO");
    s.diasCarencia = int(numero("CONTA_RECEBER_DIA_CARRENCIA"));
    s.diasSeguranca = int(numero("CONTA_RECEBER_SEG_DIAS_BAIXA"));
    return s;
}

ReceivableCharges::Historico historico(int idReceber, int idEmpresa)
{
    ReceivableCharges::Historico h;
    // The last two columns are the value less discounts and the full balance, and the smaller
    // becomes the principal. With a value of 100.00 and charges of 12.00, a payment of 5.00 leaves
    // a balance of 107.00 and a principal of 100.00; a payment of 50.00 leaves 62.00 for both.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT COALESCE(QTD_PAGTOS, 0), DT_ULT_PAGTO, COALESCE(TOTAL_MULTA, 0), "
                       "VALOR - COALESCE(TOTAL_DESCONTO, 0), VALOR + COALESCE(TOTAL_JUROS, 0) + "
                       "COALESCE(TOTAL_MULTA, 0) + COALESCE(TOTAL_OUTROS, 0) + "
                       "COALESCE(TOTAL_HONORARIOS, 0) - COALESCE(TOTAL_DESCONTO, 0) - "
                       "COALESCE(TOTAL_PAGO, 0) FROM LANCAMENTO_A_RECEBER "
                       "WHERE ID = :pa0 AND ID_EMPRESA = :pa1"),
        {idReceber, idEmpresa});
    // A missing row or one without payments returns the defaults, whose principal of -1 makes the
    // proposal use the whole balance.
    if (!q.next() || q.value(0).toInt() <= 0)
        return h;
    h.ultimoPagamento = q.value(1).toDate();
    // The total is a floating-point number, so anything under half a cent is taken as no fine.
    h.multaCobrada = q.value(2).toDouble() > 0.004;
    // Payments pay the charges first: what they paid beyond them came off the value.
    h.principal = std::max(0.0, std::min(q.value(3).toDouble(), q.value(4).toDouble()));
    return h;
}

Extrato lancarExtratoCredito(double valor, const QString &descricao, const QString &documento,
                             const QDate &data, int idPlanoConta)
{
    return Settlement::lancarExtratoDialogo(livro(), valor, descricao, documento, data,
                                            idPlanoConta);
}

// Interest, fine and other charges go on as a single sum, next to the separate account given for
// them: 5.00, 2.00 and 1.00 are passed as 8.00. The one document text serves both document
// arguments of the shared function.
Extrato lancarExtratoLote(int idBancoConta, int idPlanoConta, int idPlanoContaJuros,
                          const QString &nome, const QString &documento, const QDate &data,
                          double valorPagar, double juros, double multa, double outros)
{
    return Settlement::lancarExtratoLote(livro(), idBancoConta, idPlanoConta, idPlanoContaJuros,
                                         nome, documento, documento, data, valorPagar,
                                         juros + multa + outros);
}

// The settings are read at each call, so a changed number of security days applies to the next
// date confirmed.
bool confirmarDataSeguranca(const QDate &pagamento, bool emLote)
{
    return Settlement::confirmarDataSeguranca(pagamento, configuracoes().diasSeguranca, emLote);
}

Textos textosTela(const Titulo &t)
{
    return Settlement::textosTela(t.nomeCliente, historico(t));
}

// Identifies the receivable by its id and customer code instead of by instalment. The same text
// fills two of the four places, and unlike historico it is not shortened here.
Textos textosDialogo(const Titulo &t, int idCliente, const QString &documento)
{
    const QString h = QStringLiteral("VENC. Nº %1 Cód.Cli.Nº %2 %3").arg(t.id).arg(idCliente).arg(documento);
    return {t.nomeCliente, h, QStringLiteral("EXTRATO BANCO-") + t.nomeCliente, h};
}

// Gives 0 when the receivable has no customer.
int clienteDoTitulo(int idReceber)
{
    return serverConnections()
        .Conexao
        ->value(QStringLiteral("SELECT ID_CLIENTE FROM LANCAMENTO_A_RECEBER WHERE ID = :pa0"),
                {idReceber})
        .toInt();
}

// Names the payment column under which the use of a credit is recorded. Settling and reversing
// must pass the same name, or a reversal would not find the use it has to give back.
const QString kColunaUso = QStringLiteral("ID_LANCAMENTO_A_RECEBER_PG");

// Pays as much of the receivable as the credit covers. If 80.00 of a payment of 100.00 is covered,
// a payment of 80.00 is posted and the rest remains owed. The destination is the bank, because the
// money is already on its statement.
int gravarBaixaComCredito(Settlement::CreditoNaoIdentificado &credito, const Titulo &titulo,
                          const Textos &textos, const Pagamento &pagamento, int idPlanoConta)
{
    const double coberto = credito.cobre(pagamento.valor);
    // Earlier settlements of the same batch may have used the credit up. Throwing refuses this
    // receivable instead of posting an empty payment.
    if (!(coberto > 0))
        throw RecusaDaPostagem(QStringLiteral(
            "Atenção...\nO crédito não identificado já pagou tudo o que cobria nesta baixa: este "
            "título não foi baixado."));
    const Pagamento parte = Settlement::CreditoNaoIdentificado::cortado(pagamento, coberto);
    return gravarBaixa(
        titulo, textos, parte, Destino::Banco, idPlanoConta,
        [&] { return credito.tomar(parte.valor); },
        [&](int idPagamento, const Extrato &) {
            // The use can be recorded only now, since it refers to the id the payment has just
            // received.
            credito.registrar(kColunaUso, idPagamento, parte.valor);
        });
}

// Shortcut that settles with the texts of the receivables screen; the overload with explicit texts
// does the work.
int baixar(const Titulo &titulo, const Pagamento &pagamento, Destino destino, int idPlanoConta,
           const LancarExtrato &lancarExtrato)
{
    return baixar(titulo, textosTela(titulo), pagamento, destino, idPlanoConta, lancarExtrato);
}

// Posts without offering a credit and without catching refusals. A caller that wants them shown to
// the user wraps the call in gravarOuAvisar, as baixar does.
int gravarBaixa(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
                Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato,
                const Settlement::AposGravar &depois)
{
    return Settlement::gravarBaixa(
        livro(),
        {titulo, textos, pagamento, destino, idPlanoConta, lancarExtrato},
        [&](int idPagamento, const Extrato &extrato) {
            // The owners' payables of a rent receivable are made from its balance before this
            // payment counts.
            int contrato = 0, imovel = 0;
            // contrato fills the two numbers by reference, and they mean something only when it
            // returns true; the order of the condition keeps the service from being asked about
            // the receivables' own types.
            ServicosAluguel &aluguel = ServicosAluguel::instancia();
            if (!tipoProprio(titulo.tipoLancamento)
                && aluguel.contrato(titulo.idEmpresa, titulo.numNota, contrato, imovel))
                aluguel.inserirContasProprietario(contrato, imovel, titulo.id,
                                                  titulo.tipoLancamento);
            // The extra step is optional, so an empty function must be skipped; it runs after the
            // owners' payables are made.
            if (depois)
                depois(idPagamento, extrato);
        });
}

// Returns the payment id, or 0 when the posting failed and the user was told. If a credit is
// accepted, destino and lancarExtrato are not used: the payment goes to the bank and takes the
// credit's statement row instead of writing one.
int baixar(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
           Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato)
{
    Settlement::CreditoNaoIdentificado credito;
    if (!credito.oferecer(titulo.idEmpresa, clienteDoTitulo(titulo.id), titulo.nomeCliente,
                          pagamento.valor))
        return gravarOuAvisar(
            [&] {
                return gravarBaixa(titulo, textos, pagamento, destino, idPlanoConta,
                                   lancarExtrato);
            },
            0);
    const int id = gravarOuAvisar(
        [&] { return gravarBaixaComCredito(credito, titulo, textos, pagamento, idPlanoConta); },
        0);
    // Called on success and on failure alike, so the credit learns how the posting ended before
    // the result is returned.
    credito.concluir(id > 0);
    return id;
}

namespace {

// The order of the columns is a contract: lerEstornado reads them by position, and estornar takes
// the company from position 3. A new column belongs at the end, after the kept credit at position
// 18, or all those numbers must move with it.
const QString kColunasEstorno = QStringLiteral(
    "SELECT PG.ID, PG.ID_LANCAMENTO_A_RECEBER, PG.ID_TIPO_PAGAMENTO, PG.ID_EMPRESA, "
    "PG.ID_USUARIO, PG.PARCELA_PG, PG.ID_CAIXA_MOVIMENTO, PG.ID_CAIXA, PG.DT_PAGAMENTO, PG.VALOR, "
    "LAR.NUM_NOTA, LAR.TIPO_LANCAMENTO, LAR.IND_QUITADO, LAR.ID_CLIENTE, LAR.PARCELA, "
    "LAR.NUM_DOCUMENTO, COALESCE(PG.ID_BANCO_CONTA_EXTRATO, 0), LAR.PARCELA_DE, "
    "COALESCE(PG.VALOR_HAVER, 0) "
    "FROM LANCAMENTO_A_RECEBER_PG PG JOIN LANCAMENTO_A_RECEBER LAR "
    "ON LAR.ID = PG.ID_LANCAMENTO_A_RECEBER AND LAR.ID_EMPRESA = PG.ID_EMPRESA ");

// One payment a reversal takes back, with what its receivable needs afterwards.
struct PagamentoEstornado
{
    int id = 0, idReceber = 0, usuario = 0, numNota = 0, idCliente = 0, parcela = 0;
    int parcelaDe = 0, idExtrato = 0;
    QDate dia;
    double valor = 0;
    double haver = 0; // the excess of its bank return kept as the customer's credit
    QString tipo, numDocumento, texto;
    bool quitado = false;
};

PagamentoEstornado lerEstornado(const QSqlQuery &q)
{
    PagamentoEstornado p;
    p.id = q.value(0).toInt();
    p.idReceber = q.value(1).toInt();
    p.usuario = q.value(4).toInt();
    p.dia = q.value(8).toDate();
    p.valor = q.value(9).toDouble();
    p.numNota = q.value(10).toInt();
    p.tipo = q.value(11).toString().trimmed();
    // Trimmed because a fixed-width column pads its text with blanks, and the comparison with "S"
    // would then fail.
    p.quitado = q.value(12).toString().trimmed() == QLatin1String("S");
    p.idCliente = q.value(13).toInt();
    p.parcela = q.value(14).toInt();
    p.numDocumento = q.value(15).toString();
    p.idExtrato = q.value(16).toInt();
    p.parcelaDe = q.value(17).toInt();
    p.haver = q.value(18).toDouble();
    p.texto = Settlement::textoAuditoria(q, 9);
    return p;
}

} // namespace

// Takes back a payment together with those posted with it. It returns false, with nothing changed,
// when the payment cannot be reversed, a grouped payment belongs to another user or the user
// declines; otherwise it returns what the shared reversal reports.
bool estornar(int idPagamento, bool desfazerQuitacaoLote)
{
    const std::optional<PagamentoAEstornar> pg = pagamentoAEstornar(
        kColunasEstorno + QStringLiteral("WHERE PG.ID = :pa0"), idPagamento,
        QStringLiteral(">>>Observação..."));
    if (!pg)
        return false;
    SqlConnection &conexao = *serverConnections().Conexao;
    const PagamentoEstornado escolhido = lerEstornado(pg->linha);
    const int empresa = pg->linha.value(3).toInt();

    // One cash movement may carry the payments of many instalments: a lot settled or amortised
    // at present value posts its whole amount once. Its dialog warns that reversing a payment
    // undoes the whole process, and so it is: every payment of that movement goes, each
    // instalment it paid owes its value again, and the movement goes with them. The
    // placeholder movement 0 of payments made without the cash book joins nothing.
    // Settled into a bank without the cash book, the settlement's payments share their
    // statement row instead.
    QList<PagamentoEstornado> pagamentos{escolhido};
    if (pg->idMovimento != 0 || escolhido.idExtrato > 0) {
        // The query brings the chosen payment back along with its companions, so keeping it in the
        // list would reverse it twice.
        pagamentos.clear();
        QSqlQuery q = conexao.query(
            kColunasEstorno
                + (pg->idMovimento != 0
                       ? QStringLiteral("WHERE PG.ID_CAIXA_MOVIMENTO = :pa0 AND PG.ID_EMPRESA = "
                                        ":pa1 ORDER BY LAR.PARCELA, PG.ID")
                       : QStringLiteral("WHERE PG.ID_BANCO_CONTA_EXTRATO = :pa0 AND "
                                        "PG.ID_CAIXA_MOVIMENTO = 0 AND PG.ID_EMPRESA = :pa1 "
                                        "ORDER BY LAR.PARCELA, PG.ID")),
            {pg->idMovimento != 0 ? pg->idMovimento : escolhido.idExtrato, empresa});
        while (q.next())
            pagamentos << lerEstornado(q);
    }
    const bool processo = pagamentos.size() > 1;
    if (processo) {
        double total = 0;
        int primeira = pagamentos.first().parcela, ultima = primeira;
        for (const PagamentoEstornado &p : pagamentos) {
            total += p.valor;
            primeira = std::min(primeira, p.parcela);
            ultima = std::max(ultima, p.parcela);
            // One payment made by someone else refuses the whole group, since reversing part of it
            // would leave the shared movement out of step with its payments. The check comes
            // before the question, so nobody confirms something that is then refused.
            if (p.usuario != pg->usuario) {
                Messages::warning(QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:%1) "
                                                 "não é o mesmo que esta tentando Estornar.")
                                      .arg(p.usuario));
                return false;
            }
        }
        // The count appears twice in the text, and arg replaces both occurrences of %1 at once.
        if (!Messages::confirm(
                QStringLiteral("Atenção...\nEste pagamento faz parte de uma baixa de %1 parcelas "
                               "(Nº %2, parcelas %3 a %4, total %5) lançadas juntas no caixa.\n"
                               "AO ESTORNAR O PAGAMENTO O PROCESSO É TODO DESFEITO: os %1 "
                               "pagamentos serão estornados.\nDeseja continuar?")
                    .arg(pagamentos.size())
                    .arg(escolhido.numNota)
                    .arg(primeira)
                    .arg(ultima)
                    .arg(Format::formatFloat(QStringLiteral("R$ #,##0.00"), total))))
            return false;
    }

    // A payment that took a return's unidentified credit leaves that money where the bank
    // put it: the credit stays on the statement, open again for what the payment took.
    QList<Settlement::Estorno> estornos;
    QList<int> ids;
    for (const PagamentoEstornado &p : pagamentos) {
        // An extract id of 0 keeps the shared reversal away from the statement row; the credit
        // itself is reopened further on by devolver.
        const bool tomou = UnidentifiedCredits::tomado(p.idExtrato);
        estornos << Settlement::Estorno{p.id, p.idReceber, tomou ? 0 : p.idExtrato, p.valor,
                                        p.texto};
        ids << p.id;
    }
    // Both steps capture local variables by reference and are run by Settlement::estornar at the
    // end of this function, so they must not be kept beyond this call.
    Settlement::PassosEstorno passos;
    passos.antesDeExcluir = [&] {
        // Only a rent receivable has owners' payables to take back.
        QList<int> receber;
        for (const PagamentoEstornado &p : pagamentos) {
            // A group may hold several payments of one receivable, but its owners' payables are
            // taken back once. Two payments of receivable 7 lead to a single call for it.
            if (receber.contains(p.idReceber))
                continue;
            receber << p.idReceber;
            if (tipoProprio(p.tipo))
                continue;
            int contrato = 0, imovel = 0;
            ServicosAluguel &aluguel = ServicosAluguel::instancia();
            if (aluguel.contrato(empresa, p.numNota, contrato, imovel) &&
                !aluguel.estornarContasProprietario(contrato, imovel, p.idReceber))
                return false;
        }
        // A payment a bank return made takes the occurrence it wrote in the receivable's
        // collection history with it: read again, the file pays the title anew.
        const bool doRetorno =
            pg->idMovimento != 0
            && conexao
                   .value(QStringLiteral("SELECT NUM_DOCUMENTO FROM CAIXA_MOVIMENTO WHERE ID = :pa0 "
                                         "AND ID_EMPRESA = :pa1"),
                          {pg->idMovimento, empresa})
                   .toString()
                   .startsWith(QStringLiteral("Nosso Nº "));
        // Each payment takes its own occurrence: a second payment of the title that day keeps
        // its own.
        if (doRetorno) {
            // Removes the newest occurrence of that day for each payment, so two reversed payments
            // of one receivable on the same day remove two occurrences.
            for (const PagamentoEstornado &p : pagamentos)
                conexao.execute(QStringLiteral("DELETE FROM HISTORICO_COBRANCA WHERE "
                                               "ID_LANCTO_A_RECEBER = :pa0 AND ID_EMPRESA = "
                                               ":pa1 AND DATA = :pa2 ORDER BY ID DESC ROWS 1"),
                                {p.idReceber, empresa, p.dia});
        }
        // The uses are found by payment id, so they are given back while the payments still exist.
        UnidentifiedCredits::devolver(kColunaUso, ids, empresa);
        // What the bank paid beyond the receivables and was kept as the customer's credit
        // leaves with the payment, unless the customer has spent it.
        for (const PagamentoEstornado &p : pagamentos) {
            // Payments that left nothing as customer credit are passed over, as is a remainder
            // that rounds to zero cents.
            if (Format::roundHalfAway(p.haver, 2) <= 0)
                continue;
            // The message is handed over with %1 and %2 still open, since the customer's current
            // credit is not known here.
            customersData().retirarHaver(
                p.idCliente, empresa, p.haver,
                QStringLiteral("Atenção...\nO que o banco pagou além do devido neste título foi "
                               "guardado como haver do cliente, e o cliente já o usou: o Saldo "
                               "em Haver agora é de %1, menos que os %2 guardados.\nO pagamento "
                               "não foi estornado."));
        }
        return true;
    };
    passos.aposAuditoria = [&] {
        // The two cases restore different instalments. A group restores those its own payments
        // marked as settled. A single payment, if the caller asks for it, restores its instalment
        // and the later ones of the contract: reversing instalment 5 resets 5, 6 and onwards and
        // leaves 1 to 4 alone.
        if (processo) {
            // The instalments the settlement marked as paid at present value owe their
            // original amounts again.
            for (const PagamentoEstornado &p : pagamentos) {
                // Instalments that were merely paid keep their value; the original amount returns
                // only where the settlement had marked them.
                if (!p.quitado)
                    continue;
                conexao.execute(
                    QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET IND_QUITADO = 'N', "
                                   "VALOR = COALESCE(VALOR_ORIGINAL, VALOR), DATA_ALT = "
                                   "CURRENT_TIMESTAMP WHERE ID = :pa0 AND ID_EMPRESA = :pa1"),
                    {p.idReceber, empresa});
            }
            // One audit entry, under the chosen payment's document, stands for the whole group.
            if (escolhido.quitado)
                exigirAuditoria(clientSession().ExecutaSQLLog(
                    usuarioAtual(), QStringLiteral("U"),
                    QStringLiteral("Estorno Quitação: ") + escolhido.numDocumento,
                    businessClock().agora(),
                    QStringLiteral("Contas a Receber/Estorno Quitação VPL")));
        } else if (desfazerQuitacaoLote && escolhido.quitado) {
            // A present-value settlement lowered this and the later instalments of the plot
            // contract: they owe their original amounts again. An instalment without an
            // original amount keeps the one it has.
            conexao.execute(
                QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET IND_QUITADO = 'N', "
                               "VALOR = COALESCE(VALOR_ORIGINAL, VALOR) WHERE ID_EMPRESA = :pa0 "
                               "AND ID_CLIENTE = :pa1 AND NUM_NOTA = :pa2 AND PARCELA >= :pa3 "
                               "AND TIPO_LANCAMENTO = 'L'"),
                {empresa, escolhido.idCliente, escolhido.numNota, escolhido.parcela});
            exigirAuditoria(clientSession().ExecutaSQLLog(
                usuarioAtual(), QStringLiteral("U"),
                QStringLiteral("Estorno Quitação: ") + escolhido.numDocumento,
                businessClock().agora(),
                QStringLiteral("Contas a Receber/Estorno Quitação VPL")));
        }
    };
    // Up to here the function has read, asked and prepared; the steps defined above run from
    // inside this call.
    return Settlement::estornar(livro(), *pg, empresa, estornos, passos);
}

// Adds an overpayment to the customer's credit and notes it on the payment. The note is what
// estornar reads to withdraw the same amount; without it, a reversal would leave the credit with
// the customer.
void guardarHaver(int idPagamento, int idCliente, int idEmpresa, double valor)
{
    if (!customersData().InserirAlterarTotalTroca(idCliente, idEmpresa, valor))
        abortSilently(); // the credit service told the user
    // Without a payment id the credit is still given, but no payment carries it. The amount is
    // added to what the column holds, so several excesses of one payment add up.
    if (idPagamento > 0)
        serverConnections().Conexao->execute(
            QStringLiteral("UPDATE LANCAMENTO_A_RECEBER_PG SET VALOR_HAVER = "
                           "COALESCE(VALOR_HAVER, 0) + :pa0 WHERE ID = :pa1"),
            {Format::roundHalfAway(valor, 2), idPagamento});
}

// Shows what it is given and reads nothing back, so the caller must have kept the payment's day
// and value from before the reversal. The two texts go through a single arg call, which fills both
// places in one pass.
void informarEstorno(int numero, const QDate &dia, double valor, int idLancamento, double saldo)
{
    const QString moeda = QStringLiteral("R$ #,##0.00");
    Messages::information(QStringLiteral("Estorno efetuado com sucesso.\nO pagamento Nº %1 de %2, "
                                         "no valor de %3, foi desfeito.\n"
                                         "Saldo do lançamento %4: %5")
                              .arg(numero)
                              .arg(dataTexto(dia), Format::formatFloat(moeda, valor))
                              .arg(idLancamento)
                              .arg(Format::formatFloat(moeda, saldo)));
}

} // namespace ReceivableSettlement
