#include "finance/accounts/receivables/ReceivableSettlement.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/SenhaMaster.h"
#include "core/FormSession.h"
#include "core/Utilities.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ReceivableSettlement {

namespace {

const QString kTabelaPagamentos = QStringLiteral("Lancamento_A_Receber_PG");

using ParamRelFinanceiro::dataTexto;

QString parcelaTexto(const Titulo &t)
{
    return QStringLiteral("%1/%2 %3").arg(t.parcela).arg(t.parcelaDe).arg(t.numDocumento);
}

// The finance message window: "Korva - Brenta", the module line.
void janelaCaixa(const QString &texto)
{
    Messages::bringApplicationToFront();
    TfrmMensagem janela;
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - CAIXA"));
    janela.BBOK->setVisible(true);
    ModalRunner::exec(&janela);
}


class SemContratos : public ServicosAluguel
{
public:
    bool contrato(int, int, int &, int &) override { return false; }
    void inserirContasProprietario(int, int, int, const QString &) override {}
    bool estornarContasProprietario(int, int, int) override { return true; }
};

ServicosAluguel *g_servicos = nullptr;

// The payment totals must be read from the rows this transaction wrote, whatever the
// screen's browse holds.
void recalcular(int idReceber, int idEmpresa)
{
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(idReceber, idEmpresa);
    if (!receivablesData().RecalcularTotaisLancamento_A_Receber(idReceber))
        abortSilently(); // reported by the update
}

} // namespace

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

int usuarioAtual()
{
    return FormSession::loggedUser().id;
}

QString mensagemJaSaldado()
{
    return QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago.");
}

QString mensagemMaiorQueSaldo()
{
    return QStringLiteral("Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo "
                          "em Juros ou Multa.");
}

double travarSaldo(const QString &sql, const QVariantList &params, const QString &jaSaldado)
{
    const std::optional<QSqlRecord> linha = lerComTrava(*serverConnections().Conexao, sql, params);
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    const double saldo = Format::roundHalfAway(linha->value(0).toDouble(), 2);
    if (!(saldo > 0))
        throw RecusaDaPostagem(jaSaldado);
    return saldo;
}

namespace {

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

SaldosReceberTravados::SaldosReceberTravados()
    : m_ler(std::make_unique<SqlStatement>(*serverConnections().Conexao, kSaldoReceberTravado))
{
}

SaldosReceberTravados::~SaldosReceberTravados() = default;

double SaldosReceberTravados::travar(int idReceber, int idEmpresa)
{
    // The row is locked as it is fetched: a conflict shows only there, and the wait for
    // another workstation's lock is the data layer's.
    EsperaPorTrava espera;
    bool achou = false;
    for (;;) {
        espera.tentativa();
        QSqlQuery &q = m_ler->query({idReceber, idEmpresa});
        achou = q.next();
        if (!q.lastError().isValid())
            break;
        const QSqlError erro = q.lastError();
        q.finish();
        espera.again(erro);
    }
    QSqlQuery &q = m_ler->current();
    if (!achou)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    const double saldo = Format::roundHalfAway(q.value(0).toDouble(), 2);
    q.finish();
    if (!(saldo > 0))
        throw RecusaDaPostagem(mensagemJaSaldado());
    return saldo;
}

QString mensagemDescontoMaiorQueSaldo()
{
    return QStringLiteral("Atenção...\nO valor do Desconto não pode ser maior que o Saldo.");
}

QString mensagemValorNaoPositivo()
{
    return QStringLiteral("Atenção...\nNão é permitido pagamento menor ou igual a zero (0).");
}

void conferirSaldo(double saldo, double valor, double acrescimos, double desconto)
{
    const auto centavos = [](double v) { return qRound64(Format::roundHalfAway(v, 2) * 100); };
    // A discount above what is owed would make a negative payment and a negative cash entry.
    if (centavos(valor) <= 0)
        throw RecusaDaPostagem(mensagemValorNaoPositivo());
    // Charges do not make room for a discount beyond the balance: the discount would give
    // back more than the title owes.
    if (centavos(desconto) > 0 && centavos(desconto) > centavos(saldo))
        throw RecusaDaPostagem(mensagemDescontoMaiorQueSaldo());
    if (centavos(valor) > centavos(saldo) + centavos(acrescimos) - centavos(desconto))
        throw RecusaDaPostagem(mensagemMaiorQueSaldo());
}

void travarEstorno(const QString &tabelaPagamentos, int idPagamento, const QString &titulo,
                   const QVariantList &params)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    lerComTrava(conexao, titulo, params);
    const QString pagamento = QStringLiteral("SELECT ID FROM %1 WHERE ID = :pa0 WITH LOCK");
    if (!lerComTrava(conexao, pagamento.arg(tabelaPagamentos), {idPagamento}))
        throw RecusaDaPostagem(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
}

void exigirAuditoria(bool gravou)
{
    if (!gravou)
        abortSilently();
}

std::optional<PagamentoAEstornar> pagamentoAEstornar(const QString &sql, int idPagamento,
                                                     const QString &observacao)
{
    PagamentoAEstornar p;
    p.linha = serverConnections().Conexao->query(sql, {idPagamento});
    QSqlQuery &q = p.linha;
    if (!q.next()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return std::nullopt;
    }
    const QSqlRecord colunas = q.record();
    p.usuario = q.value(colunas.indexOf(QStringLiteral("ID_USUARIO"))).toInt();
    p.idMovimento = q.value(colunas.indexOf(QStringLiteral("ID_CAIXA_MOVIMENTO"))).toInt();
    p.idCaixa = q.value(colunas.indexOf(QStringLiteral("ID_CAIXA"))).toInt();
    const int colunaValor = colunas.indexOf(QStringLiteral("VALOR"));
    p.valor = q.value(colunaValor).toDouble();
    for (int i = 0; i < colunaValor; ++i) {
        const QVariant v = q.value(i);
        p.texto += colunas.fieldName(i) + QLatin1Char(':')
                   + (v.metaType().id() == QMetaType::QDate ? dataTexto(v.toDate()) : v.toString())
                   + QStringLiteral(" | ");
    }
    if (p.usuario != usuarioAtual()) {
        Messages::warning(QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:%1) não é o "
                                         "mesmo que esta tentando Estornar.")
                              .arg(p.usuario));
        Messages::warning(observacao
                          + QStringLiteral("\nAbra o Caixo do Usuário Id:%1para "
                                           "efetuar o procedimento de Estorno.")
                                .arg(p.usuario));
        return std::nullopt;
    }
    if (!askMasterPassword())
        return std::nullopt;
    return p;
}

QString historico(const Titulo &t)
{
    return (QStringLiteral("VENC.") + dataTexto(t.vencimento) + QStringLiteral(" Parc.Nº") +
            parcelaTexto(t))
        .left(39);
}

QString documentoExtrato(const Titulo &t)
{
    return (QStringLiteral("V.") + dataTexto(t.vencimento) + QStringLiteral(" P.Nº") +
            parcelaTexto(t))
        .left(39);
}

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
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT COALESCE(QTD_PAGTOS, 0), DT_ULT_PAGTO, COALESCE(TOTAL_MULTA, 0), "
                       "VALOR - COALESCE(TOTAL_DESCONTO, 0), VALOR + COALESCE(TOTAL_JUROS, 0) + "
                       "COALESCE(TOTAL_MULTA, 0) + COALESCE(TOTAL_OUTROS, 0) + "
                       "COALESCE(TOTAL_HONORARIOS, 0) - COALESCE(TOTAL_DESCONTO, 0) - "
                       "COALESCE(TOTAL_PAGO, 0) FROM LANCAMENTO_A_RECEBER "
                       "WHERE ID = :pa0 AND ID_EMPRESA = :pa1"),
        {idReceber, idEmpresa});
    if (!q.next() || q.value(0).toInt() <= 0)
        return h;
    h.ultimoPagamento = q.value(1).toDate();
    h.multaCobrada = q.value(2).toDouble() > 0.004;
    // Payments pay the charges first: what they paid beyond them came off the value.
    h.principal = std::max(0.0, std::min(q.value(3).toDouble(), q.value(4).toDouble()));
    return h;
}

bool escolherDestino(Destino &destino)
{
    TfParamRelDinamico escolha;
    // It chooses where the money goes, not a report: its box says so, as the batch
    // settlement's does.
    escolha.rgTipoParam->setTitle(QStringLiteral("  Escolher onde lançar : "));
    escolha.rgTipoParam->clear();
    escolha.rgTipoParam->addItem(QStringLiteral("Lançar no Caixa Tesouraria"));
    escolha.rgTipoParam->addItem(QStringLiteral("Lançar no Movimento Bancário"));
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return false;
    destino = escolha.rgTipoParam->itemIndex() == 1 ? Destino::Banco : Destino::Caixa;
    return true;
}

Extrato lancarExtratoCredito(double valor, const QString &descricao, const QString &documento,
                             const QDate &data, int idPlanoConta)
{
    TfCadBancoContaExtrato extrato;
    extrato.bPagar_Baixar = false;
    extrato.bInserir = true;
    extrato.sSinal = QStringLiteral("+");
    extrato.iID = 0;
    extrato.setWindowTitle(QStringLiteral("Movimento de Conta Bancária ( Crédito )"));
    extrato.setValor(valor);
    extrato.sDescricao = descricao;
    extrato.sNumDocumento = documento;
    extrato.sDataPagamento = data;
    extrato.iID_Plano_Conta = idPlanoConta;
    extrato.iNum_Cheque_Emitido = 0;
    extrato.mostrarConta(true);
    ModalRunner::exec(&extrato);
    if (!extrato.bConfirmar)
        return {};
    return {extrato.DBTextIDBancoConta->text().toInt(),
            extrato.dsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger()};
}

Extrato lancarExtratoLote(int idBancoConta, int idPlanoConta, int idPlanoContaJuros,
                          const QString &nome, const QString &documento, const QDate &data,
                          double valorPagar, double juros, double multa, double outros)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    auto linha = [&](const QString &descricao, int plano, double valor) {
        const int id = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
        conexao.execute(
            QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, "
                           "TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, "
                           "VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES (:pa0, :pa1, :pa2, 'C', "
                           ":pa3, :pa4, :pa5, 0, :pa6, 0, 'S', :pa7)"),
            {id, idBancoConta, plano, descricao.left(80), documento.left(30), data,
             Format::roundHalfAway(valor, 2), businessClock().agora()});
        return id;
    };
    const double encargos = Format::roundHalfAway(juros + multa + outros, 2);
    const int principal =
        linha(nome, idPlanoConta, encargos > 0 ? valorPagar - encargos : valorPagar);
    if (encargos > 0)
        linha(QStringLiteral("JUROS/") + nome, idPlanoContaJuros, encargos);
    return {idBancoConta, principal};
}

bool confirmarDataSeguranca(const QDate &pagamento, bool emLote)
{
    const int limite = configuracoes().diasSeguranca;
    const QDate hoje = businessClock().agora().date();
    if (!ReceivableCharges::exigeSenha(pagamento, hoje, limite))
        return true;
    const int d = ReceivableCharges::distanciaHoje(pagamento, hoje);
    const QString inicio = QStringLiteral("Atenção... Segurança no modulo \"Caixa\"\n"
                                          "Os dias de segurança foram ultrapassados.\n");
    Messages::warning(emLote ? inicio + QStringLiteral("Dias : (%1)").arg(d) +
                                   QStringLiteral("\nSerá necessário senha para proceguir a baixa.")
                             : inicio +
                                   QStringLiteral("Diferença de dias comparado a hoje : (%1)").arg(d) +
                                   QStringLiteral("\nSerá necessário senha para proceguir a baixa."));
    if (askMasterPassword())
        return true;
    janelaCaixa(QStringLiteral("OPERAÇÃO ABORTADA !!!\nSenha incorreta."));
    return false;
}

Textos textosTela(const Titulo &t)
{
    const QString h = historico(t);
    return {t.nomeCliente, h, t.nomeCliente, QStringLiteral("EXTRATO BANCO/") + h};
}

Textos textosDialogo(const Titulo &t, int idCliente, const QString &documento)
{
    const QString h = QStringLiteral("VENC. Nº %1 Cód.Cli.Nº %2 %3").arg(t.id).arg(idCliente).arg(documento);
    return {t.nomeCliente, h, QStringLiteral("EXTRATO BANCO-") + t.nomeCliente, h};
}

int baixar(const Titulo &titulo, const Pagamento &pagamento, Destino destino, int idPlanoConta,
           const LancarExtrato &lancarExtrato)
{
    return baixar(titulo, textosTela(titulo), pagamento, destino, idPlanoConta, lancarExtrato);
}

int gravarBaixa(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
                Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int usuario = usuarioAtual();
    SqlTransaction tx(conexao);
    // What the screen read may be stale: another workstation may have paid the title
    // since. Its balance counts as it stands now, held until this payment commits.
    conferirSaldo(travarSaldoReceber(titulo.id, titulo.idEmpresa), pagamento.valor,
                  pagamento.juros + pagamento.multa + pagamento.outros
                      + pagamento.honorarios,
                  pagamento.desconto);
    const QDateTime quando(pagamento.data, businessClock().agora().time());
    const int idCaixa =
        bankingData().RetornaID_CaixaDiaPorUsuario(pagamento.data, titulo.idEmpresa, usuario);
    int idMovimento = 0;
    Extrato extrato;
    if (destino == Destino::Caixa) {
        idMovimento = bankingData().VincularAOCaixa(
            usuario, titulo.idEmpresa, idPlanoConta, quando, textos.descricaoCaixa,
            textos.historicoCaixa, QStringLiteral("C"), pagamento.valor, 0);
    } else {
        idMovimento = bankingData().VincularAOCaixa(
            usuario, titulo.idEmpresa, idPlanoConta, quando, textos.descricaoBanco,
            textos.historicoBanco, QStringLiteral("C"), 0, 0);
        extrato = lancarExtrato ? lancarExtrato() : Extrato{};
        // The statement dialog cancelled: the payment is not made either (nothing of it is
        // written), or the title would be paid by money that is nowhere.
        if (lancarExtrato && extrato.id <= 0)
            abortSilently();
        // A payment dated before days whose balances are saved changes every one of them.
        if (extrato.conta > 0)
            bankingData().RefazSaldoContaAPartirDe(extrato.conta, titulo.idEmpresa,
                                                   pagamento.data);
    }
    const int parcelaPg = receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(
                              titulo.id, titulo.idEmpresa)
                          + 1;
    const int idPagamento =
        serverConnections().GenID(QStringLiteral("LANCAMENTO_A_RECEBER_PG"));
    conexao.execute(
        QStringLiteral(
            "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
            "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA, ID_CAIXA_MOVIMENTO, PARCELA_PG, "
            "DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, VALOR_JUROS, "
            "TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, TAXA_HONORARIOS, "
            "VALOR_HONORARIOS, DIAS_PG, ID_BANCO_CONTA_EXTRATO) VALUES (:pa0, :pa1, :pa2, "
            ":pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, "
            ":pa15, :pa16, :pa17, :pa18, :pa19, :pa20, :pa21)"),
        {idPagamento, titulo.id, titulo.idEmpresa, pagamento.idTipoPagamento, usuario,
         idMovimento == 0 ? 0 : idCaixa, idMovimento, parcelaPg, pagamento.data,
         pagamento.valor, pagamento.taxaDesconto, pagamento.desconto, pagamento.taxaJuros,
         pagamento.juros, pagamento.taxaMulta, pagamento.multa, pagamento.taxaOutros,
         pagamento.outros, pagamento.taxaHonorarios, pagamento.honorarios,
         DiasEntreDatas(titulo.vencimento, pagamento.data), extrato.id});
    exigirAuditoria(clientSession().ExecutaSQLLog(
        usuario, QStringLiteral("I"), QString::number(idPagamento), businessClock().agora(),
        kTabelaPagamentos));

    // The owners' payables of a rent receivable are made from its balance before this
    // payment counts.
    int contrato = 0, imovel = 0;
    ServicosAluguel &aluguel = ServicosAluguel::instancia();
    const bool deAluguel = !tipoProprio(titulo.tipoLancamento) &&
                           aluguel.contrato(titulo.idEmpresa, titulo.numNota, contrato, imovel);
    if (deAluguel)
        aluguel.inserirContasProprietario(contrato, imovel, titulo.id, titulo.tipoLancamento);
    recalcular(titulo.id, titulo.idEmpresa);
    tx.commit();
    return idPagamento;
}

int baixar(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
           Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato)
{
    return gravarOuAvisar(
        [&] {
            return gravarBaixa(titulo, textos, pagamento, destino, idPlanoConta, lancarExtrato);
        },
        0);
}

namespace {

const QString kColunasEstorno = QStringLiteral(
    "SELECT PG.ID, PG.ID_LANCAMENTO_A_RECEBER, PG.ID_TIPO_PAGAMENTO, PG.ID_EMPRESA, "
    "PG.ID_USUARIO, PG.PARCELA_PG, PG.ID_CAIXA_MOVIMENTO, PG.ID_CAIXA, PG.DT_PAGAMENTO, PG.VALOR, "
    "LAR.NUM_NOTA, LAR.TIPO_LANCAMENTO, LAR.IND_QUITADO, LAR.ID_CLIENTE, LAR.PARCELA, "
    "LAR.NUM_DOCUMENTO, COALESCE(PG.ID_BANCO_CONTA_EXTRATO, 0), LAR.PARCELA_DE "
    "FROM LANCAMENTO_A_RECEBER_PG PG JOIN LANCAMENTO_A_RECEBER LAR "
    "ON LAR.ID = PG.ID_LANCAMENTO_A_RECEBER AND LAR.ID_EMPRESA = PG.ID_EMPRESA ");

// One payment a reversal takes back, with what its receivable needs afterwards.
struct PagamentoEstornado
{
    int id = 0, idReceber = 0, usuario = 0, numNota = 0, idCliente = 0, parcela = 0;
    int parcelaDe = 0, idExtrato = 0;
    QDate dia;
    double valor = 0;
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
    p.quitado = q.value(12).toString().trimmed() == QLatin1String("S");
    p.idCliente = q.value(13).toInt();
    p.parcela = q.value(14).toInt();
    p.numDocumento = q.value(15).toString();
    p.idExtrato = q.value(16).toInt();
    p.parcelaDe = q.value(17).toInt();
    const QSqlRecord colunas = q.record();
    for (int i = 0; i < 9; ++i) {
        const QVariant v = q.value(i);
        p.texto += colunas.fieldName(i) + QLatin1Char(':')
                   + (v.metaType().id() == QMetaType::QDate ? dataTexto(v.toDate()) : v.toString())
                   + QStringLiteral(" | ");
    }
    return p;
}

} // namespace

QVariant linhaDeEncargos(SqlConnection &conexao, int idExtrato, double valorPago,
                         const QString &documentoJuros)
{
    QSqlQuery linha = conexao.query(
        QStringLiteral("SELECT ID_BANCO_CONTA, DATA, TIPO, DESCRICAO, DOCUMENTO, "
                       "COALESCE(VALOR_CREDITO, 0) + COALESCE(VALOR_DEBITO, 0) FROM "
                       "BANCO_CONTA_EXTRATO WHERE ID = :pa0"),
        {idExtrato});
    if (!linha.next())
        return {};
    // The charges went to a row of their own: what the payment paid beyond the principal.
    const double encargos = Format::roundHalfAway(valorPago - linha.value(5).toDouble(), 2);
    if (encargos <= 0)
        return {};
    // Written right after the principal, on the same account, day and side.
    return conexao.value(
        QStringLiteral("SELECT FIRST 1 ID FROM BANCO_CONTA_EXTRATO WHERE ID > :pa0 AND "
                       "ID_BANCO_CONTA = :pa1 AND DATA = :pa2 AND TIPO = :pa3 AND "
                       "DESCRICAO = :pa4 AND DOCUMENTO = :pa5 AND COALESCE(VALOR_CREDITO, 0) "
                       "+ COALESCE(VALOR_DEBITO, 0) = :pa6 ORDER BY ID"),
        {idExtrato, linha.value(0), linha.value(1), linha.value(2).toString(),
         (QStringLiteral("JUROS/") + linha.value(3).toString()).left(80),
         documentoJuros.isNull() ? linha.value(4).toString() : documentoJuros.left(30),
         encargos});
}

void excluirExtratoDoPagamento(SqlConnection &conexao, int idExtrato, int empresa,
                               double valorPago, const QString &documentoJuros)
{
    QSqlQuery linha = conexao.query(
        QStringLiteral("SELECT ID_BANCO_CONTA, DATA, DOCUMENTO FROM BANCO_CONTA_EXTRATO WHERE "
                       "ID = :pa0"),
        {idExtrato});
    if (!linha.next())
        return; // removed on the statement already
    const int conta = linha.value(0).toInt();
    const QDate dia = linha.value(1).toDate();
    const QString documento = linha.value(2).toString();
    const QVariant companheira = linhaDeEncargos(conexao, idExtrato, valorPago, documentoJuros);
    // The bank's fee a return debited beside its credit.
    const QVariant tarifa = conexao.value(
        QStringLiteral("SELECT FIRST 1 ID FROM BANCO_CONTA_EXTRATO WHERE ID > :pa0 AND "
                       "ID_BANCO_CONTA = :pa1 AND DATA = :pa2 AND DOCUMENTO = :pa3 AND "
                       "TIPO = 'D' AND DESCRICAO STARTING WITH :pa4 ORDER BY ID"),
        {idExtrato, conta, dia, documento, QStringLiteral("TARIFAS DE COBRANÇA - RETORNO")});
    conexao.execute(QStringLiteral("DELETE FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0"), {idExtrato});
    for (const QVariant &outra : {companheira, tarifa}) {
        if (outra.isValid() && !outra.isNull())
            conexao.execute(QStringLiteral("DELETE FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0"),
                            {outra});
    }
    bankingData().RefazSaldoContaAPartirDe(conta, empresa, dia);
}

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
            if (p.usuario != pg->usuario) {
                Messages::warning(QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:%1) "
                                                 "não é o mesmo que esta tentando Estornar.")
                                      .arg(p.usuario));
                return false;
            }
        }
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

    return gravarOuAvisar(
        [&] {
            SqlTransaction tx(conexao);
            // Every payment the reversal undoes, and its instalment, is held first: another
            // workstation may be reversing or paying one of them.
            for (const PagamentoEstornado &p : pagamentos)
                travarEstorno(QStringLiteral("LANCAMENTO_A_RECEBER_PG"), p.id,
                              QStringLiteral("SELECT ID FROM LANCAMENTO_A_RECEBER WHERE ID = :pa0 "
                                             "AND ID_EMPRESA = :pa1 WITH LOCK"),
                              {p.idReceber, empresa});
            // Only a rent receivable has owners' payables to take back.
            QList<int> receber;
            for (const PagamentoEstornado &p : pagamentos) {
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
            // The money that went to a bank leaves its statement, and the saved balances from
            // that day on no longer count it.
            QList<int> extratos;
            for (const PagamentoEstornado &p : pagamentos) {
                if (p.idExtrato > 0 && !extratos.contains(p.idExtrato))
                    extratos << p.idExtrato;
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
            if (doRetorno) {
                for (const PagamentoEstornado &p : pagamentos)
                    conexao.execute(QStringLiteral("DELETE FROM HISTORICO_COBRANCA WHERE "
                                                   "ID_LANCTO_A_RECEBER = :pa0 AND ID_EMPRESA = "
                                                   ":pa1 AND DATA = :pa2"),
                                    {p.idReceber, empresa, p.dia});
            }
            // The payment rows go first, by name: the movement cannot be removed while they
            // name it, and nothing removes them unseen.
            for (const PagamentoEstornado &p : pagamentos)
                conexao.execute(QStringLiteral("DELETE FROM LANCAMENTO_A_RECEBER_PG WHERE ID = :pa0"),
                                {p.id});
            if (pg->idMovimento != 0) {
                double valor = 0;
                for (const PagamentoEstornado &p : pagamentos)
                    valor += p.valor;
                bankingData().DesvincularAOCaixa(pg->usuario, empresa, pg->idCaixa, pg->idMovimento,
                                              QStringLiteral("D"), Format::roundHalfAway(valor, 2));
            }
            for (int idExtrato : extratos) {
                double pago = 0;
                for (const PagamentoEstornado &p : pagamentos)
                    if (p.idExtrato == idExtrato)
                        pago += p.valor;
                excluirExtratoDoPagamento(conexao, idExtrato, empresa, pago);
            }
            for (const PagamentoEstornado &p : pagamentos)
                exigirAuditoria(clientSession().ExecutaSQLLog(usuarioAtual(), QStringLiteral("D"),
                                                              p.texto, businessClock().agora(),
                                                              kTabelaPagamentos));
            if (processo) {
                // The instalments the settlement marked as paid at present value owe their
                // original amounts again.
                for (const PagamentoEstornado &p : pagamentos) {
                    if (!p.quitado)
                        continue;
                    conexao.execute(
                        QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET IND_QUITADO = 'N', "
                                       "VALOR = COALESCE(VALOR_ORIGINAL, VALOR), DATA_ALT = "
                                       "CURRENT_TIMESTAMP WHERE ID = :pa0 AND ID_EMPRESA = :pa1"),
                        {p.idReceber, empresa});
                }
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
            for (int idReceber : receber)
                recalcular(idReceber, empresa);
            tx.commit();
            return true;
        },
        false);
}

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
