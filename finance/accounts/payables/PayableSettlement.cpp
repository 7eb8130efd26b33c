#include "finance/accounts/payables/PayableSettlement.h"

#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "core/PartyLookups.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PayableSettlement {

using ReceivableSettlement::usuarioAtual;

namespace {

const QString kTabelaPagamentos = QStringLiteral("Lancamento_A_Pagar_PG");

using ParamRelFinanceiro::dataTexto;

void janela(const QString &texto, const QString &modulo)
{
    Messages::bringApplicationToFront();
    TfrmMensagem j;
    j.lblMensagem->setText(texto);
    j.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    j.sLabel009Mens->setText(modulo);
    j.BBOK->setVisible(true);
    ModalRunner::exec(&j);
}

int diasSeguranca()
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (!cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    const Field *f = cfg->findField(QStringLiteral("CONTA_PAGAR_SEG_DIAS_BAIXA"));
    return f && cfg->active() && !cfg->isEmpty() ? f->asInteger() : 0;
}

} // namespace

QString configuracao(const char *coluna)
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    const Field *f = cfg->findField(QString::fromLatin1(coluna));
    return f && cfg->active() && !cfg->isEmpty() ? f->asString().trimmed() : QString();
}

QString historico(const Titulo &t)
{
    return (QStringLiteral("V.") + dataTexto(t.vencimento) + QStringLiteral(" P.Nº")
            + QStringLiteral("%1/%2 %3").arg(t.parcela).arg(t.parcelaDe).arg(t.numDocumento))
        .left(39);
}

Textos textosTela(const Titulo &t)
{
    const QString h = historico(t);
    return {t.nomeFornecedor, h, t.nomeFornecedor, QStringLiteral("EXTRATO BANCO/") + h,
            t.nomeFornecedor, h};
}

Textos textosDialogo(const Titulo &t)
{
    const QString h =
        QStringLiteral("VENC. Nº %1 Cód.Forn.Nº %2").arg(t.id).arg(t.idFornecedor);
    QString descricao = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
    if (configuracao("SALVAR_DESCR_OS_CAIXA") == QLatin1String("S")
        && partyLookups().LocalizaFornecedor(QStringLiteral(" and f.id = %1").arg(t.idFornecedor))
        && !partyLookups().cdsConsFornecedor->isEmpty()) {
        const bool razao = configuracao("CONTA_PAGAR_VER_RAZAO") == QLatin1String("S");
        descricao = partyLookups().cdsConsFornecedor
                              ->fieldByName(razao ? QStringLiteral("RAZAOSOCIAL")
                                                  : QStringLiteral("NOMEFANTASIA"))
                              ->asString();
    }
    return {descricao, h, QStringLiteral("PAGTO.CONTAS PAGAR/EXTRATO BANCO"), h,
            QStringLiteral("PAGAMENTO DE CONTAS A PAGAR"), h};
}

Extrato lancarExtratoDebito(double valor, const QString &descricao, const QString &documento,
                            const QDate &data, int idPlanoConta, int numCheque)
{
    TfCadBancoContaExtrato extrato;
    extrato.bPagar_Baixar = false;
    extrato.bInserir = true;
    extrato.sSinal = QStringLiteral("-");
    extrato.iID = 0;
    extrato.setWindowTitle(QStringLiteral("Movimento de Conta Bancária ( Débito )"));
    extrato.setValor(valor);
    extrato.sDescricao = descricao;
    extrato.sNumDocumento = documento;
    extrato.sDataPagamento = data;
    extrato.iID_Plano_Conta = idPlanoConta;
    extrato.iNum_Cheque_Emitido = numCheque;
    // The number is that of the own cheque the payment names, already in its cheque book.
    extrato.bVerificaCheque = false;
    extrato.mostrarConta(true);
    ModalRunner::exec(&extrato);
    // Unconfirmed, the link stays 0: it must never name a row of another movement.
    if (!extrato.bConfirmar)
        return {};
    return {extrato.DBTextIDBancoConta->text().toInt(),
            extrato.dsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger()};
}

Extrato lancarExtratoLote(int idBancoConta, int idPlanoConta, int idPlanoContaJuros,
                          const QString &nome, const QString &documento,
                          const QString &documentoJuros, const QDate &data, double valorPagar,
                          double encargos)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    auto linha = [&](const QString &descricao, const QString &doc, int plano, double valor) {
        const int id = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
        conexao.execute(
            QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, "
                           "TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, "
                           "VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES (:pa0, :pa1, :pa2, 'D', "
                           ":pa3, :pa4, :pa5, 0, 0, :pa6, 'S', :pa7)"),
            {id, idBancoConta, plano, descricao.left(80), doc.left(30), data,
             Format::roundHalfAway(valor, 2), businessClock().agora()});
        return id;
    };
    encargos = Format::roundHalfAway(encargos, 2);
    const int principal =
        linha(nome, documento, idPlanoConta, encargos > 0 ? valorPagar - encargos : valorPagar);
    if (encargos > 0)
        linha(QStringLiteral("JUROS/") + nome, documentoJuros, idPlanoContaJuros, encargos);
    return {idBancoConta, principal};
}

QString documentoJurosLote(const QString &numDocumento, const QString &parcelas)
{
    return (numDocumento.left(30) + QStringLiteral(" -PARC.") + parcelas).left(30);
}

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

bool exigeSenha(const QDate &pagamento)
{
    return ReceivableCharges::exigeSenha(pagamento, businessClock().agora().date(),
                                         diasSeguranca());
}

bool confirmarDataSeguranca(const QDate &pagamento)
{
    if (!exigeSenha(pagamento))
        return true;
    const int d = ReceivableCharges::distanciaHoje(pagamento, businessClock().agora().date());
    Messages::warning(QStringLiteral("Atenção... Segurança no modulo \"Caixa\"\n"
                                     "Os dias de segurança foram ultrapassados.\n"
                                     "Diferença de dias comparado a hoje : (%1)\n"
                                     "Será necessário senha para proceguir a baixa.")
                          .arg(d));
    if (askMasterPassword())
        return true;
    janela(QStringLiteral("OPERAÇÃO ABORTADA !!!\nSenha incorreta."), QStringLiteral("Modulo - CAIXA"));
    return false;
}

bool conferirAutorizacao(const QString &indAutorizacaoDoTitulo)
{
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (configuracao("IND_AUTORIZACAO") != QLatin1String("S")
        || indAutorizacaoDoTitulo.trimmed() == QLatin1String("S"))
        return true;
    janela(QStringLiteral("Atenção...Este registro não esta autorizado para ser pago."),
           QStringLiteral("Modulo - CONTAS À PAGAR"));
    return false;
}

int planoContaPagamento(int idPlanoContaDoTitulo)
{
    const int fixo = postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();
    return configuracao("UTILIZAR_PLANO_CONTA_FORNEC") == QLatin1String("S") ? idPlanoContaDoTitulo
                                                                              : fixo;
}

void recalcular(int idPagar)
{
    payablesData().SelecionarLancamento_Pagar_Notas_PG(idPagar);
    // A payment must not stand without its totals: the update reported its failure.
    if (!payablesData().RecalcularTotaisLancamento_A_Pagar(idPagar))
        abortSilently();
}

double travarSaldo(int idPagar, int idEmpresa)
{
    return ReceivableSettlement::travarSaldo(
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
    SqlConnection &conexao = *serverConnections().Conexao;
    const int usuario = usuarioAtual();
    SqlTransaction tx(conexao);
    // The balance as it stands now, held until this payment commits: another
    // workstation may have paid the payable since the screen read it.
    ReceivableSettlement::conferirSaldo(travarSaldo(titulo.id, titulo.idEmpresa),
                                        pagamento.valor,
                                        pagamento.juros + pagamento.multa
                                            + pagamento.outros,
                                        pagamento.desconto);
    const QDateTime quando(pagamento.data, businessClock().agora().time());
    const int idCaixa =
        bankingData().RetornaID_CaixaDiaPorUsuario(pagamento.data, titulo.idEmpresa, usuario);
    int idMovimento = 0;
    Extrato extrato;
    if (destino == Destino::Caixa) {
        idMovimento = bankingData().VincularAOCaixa(
            usuario, titulo.idEmpresa, idPlanoConta, quando, textos.descricaoCaixa,
            textos.historicoCaixa, QStringLiteral("D"), 0, pagamento.valor);
    } else {
        idMovimento = bankingData().VincularAOCaixa(
            usuario, titulo.idEmpresa, idPlanoConta, quando, textos.descricaoBanco,
            textos.historicoBanco, QStringLiteral("D"), 0, 0);
        if (lancarExtrato) {
            extrato = lancarExtrato();
            // The statement dialog cancelled: nothing of the payment is written.
            if (extrato.id <= 0)
                abortSilently();
        }
        // A payment dated before days whose balances are saved changes every one of them.
        if (extrato.conta > 0)
            bankingData().RefazSaldoContaAPartirDe(extrato.conta, titulo.idEmpresa,
                                                   pagamento.data);
    }
    const int parcelaPg = payablesData().SelecionarLancamento_Pagar_Notas_PG_MAX(titulo.id) + 1;
    const int idPagamento =
        serverConnections().GenID(QStringLiteral("LANCAMENTO_A_PAGAR_PG"));
    conexao.execute(
        QStringLiteral(
            "INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
            "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, "
            "ID_CHEQUE_INTERNO, ID_BANCO_CONTA_EXTRATO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
            "TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, "
            "TAXA_OUTROS, VALOR_OUTROS, DIAS_PG) VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, "
            ":pa6, :pa7, :pa8, :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, :pa15, :pa16, :pa17, "
            ":pa18, 0, 0, :pa19)"),
        {idPagamento, titulo.id, titulo.idEmpresa, pagamento.idTipoPagamento, usuario,
         idMovimento == 0 ? 0 : idCaixa, idMovimento, idPlanoConta, pagamento.idChequeInterno,
         extrato.id, parcelaPg, pagamento.data, pagamento.valor, pagamento.taxaDesconto,
         pagamento.desconto, pagamento.taxaJuros, pagamento.juros, pagamento.taxaMulta,
         pagamento.multa, DiasEntreDatas(titulo.vencimento, pagamento.data)});
    if (auditar)
        ReceivableSettlement::exigirAuditoria(clientSession().ExecutaSQLLog(
            usuario, QStringLiteral("I"), QString::number(idPagamento),
            businessClock().agora(), kTabelaPagamentos));
    recalcular(titulo.id);
    tx.commit();
    return idPagamento;
}

int baixar(const Titulo &titulo, const Textos &textos, const Pagamento &pagamento,
           Destino destino, int idPlanoConta, const LancarExtrato &lancarExtrato, bool auditar)
{
    return ReceivableSettlement::gravarOuAvisar(
        [&] {
            return gravarBaixa(titulo, textos, pagamento, destino, idPlanoConta, lancarExtrato,
                               auditar);
        },
        0);
}

bool estornar(int idPagamento)
{
    const std::optional<ReceivableSettlement::PagamentoAEstornar> pg =
        ReceivableSettlement::pagamentoAEstornar(
            QStringLiteral("SELECT ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                           "ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                           "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                           "ID_BANCO_CONTA_EXTRATO FROM LANCAMENTO_A_PAGAR_PG WHERE ID = :pa0"),
            idPagamento);
    if (!pg)
        return false;
    SqlConnection &conexao = *serverConnections().Conexao;
    const int idPagar = pg->linha.value(1).toInt();
    const int empresa = pg->linha.value(2).toInt();
    const int idExtrato = pg->linha.value(12).toInt();

    return ReceivableSettlement::gravarOuAvisar(
        [&] {
            SqlTransaction tx(conexao);
            ReceivableSettlement::travarEstorno(
                QStringLiteral("LANCAMENTO_A_PAGAR_PG"), idPagamento,
                QStringLiteral("SELECT ID FROM LANCAMENTO_A_PAGAR WHERE ID = :pa0 AND "
                               "ID_EMPRESA = :pa1 WITH LOCK"),
                {idPagar, empresa});
            // The payment goes by name, before its movement: the movement cannot be removed
            // while a payment names it. The placeholder movement 0 carries every payment made
            // without the cash book and stays.
            conexao.execute(QStringLiteral("DELETE FROM LANCAMENTO_A_PAGAR_PG WHERE ID = :pa0"),
                            {idPagamento});
            if (pg->idMovimento != 0
                && !bankingData().DesvincularAOCaixa(pg->usuario, empresa, pg->idCaixa,
                                                  pg->idMovimento, QStringLiteral("D"),
                                                  pg->valor)) {
                return false; // told by the cash book (closed cash)
            }
            if (idExtrato > 0)
                ReceivableSettlement::excluirExtratoDoPagamento(
                    conexao, idExtrato, empresa, pg->valor,
                    documentoJurosDoTitulo(conexao, idPagar, empresa));
            ReceivableSettlement::exigirAuditoria(
                clientSession().ExecutaSQLLog(usuarioAtual(), QStringLiteral("D"), pg->texto,
                                              businessClock().agora(), kTabelaPagamentos));
            recalcular(idPagar);
            tx.commit();
            return true;
        },
        false);
}

} // namespace PayableSettlement
