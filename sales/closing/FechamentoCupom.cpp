#include "sales/closing/FechamentoCupom.h"

#include "customers/CustomersData.h"
#include "finance/accounts/Instalments.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "products/stock/StockData.h"
#include "sales/SalesData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "sales/closing/CadCheque_Externo_Venda.h"
#include "finance/FormBaseEfetuaPagamento.h"
#include "screens/JanelasFechamento.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "sales/closing/RelEtiquetasNFCupom.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "core/TotaisGravados.h"
#include "fiscal/invoicing/emission/DestinatarioNFe.h"

#include <QDateTime>
#include <QLineEdit>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kModuloCupom = QStringLiteral("Modulo - CUPOM DE VENDA");
const QString kCupomCancelado = QStringLiteral("Atenção...\rCupom CANCELADO, não pode ser alterado.");

double dec2(double v)
{
    return Format::roundHalfAway(v, 2);
}

ClientDataSet *venda()
{
    return salesData().cdsCupomFiscal;
}

QString campoVenda(const char *nome)
{
    return venda()->fieldByName(QString::fromLatin1(nome))->asString().trimmed();
}

double valor(const char *nome)
{
    return venda()->fieldByName(QString::fromLatin1(nome))->asFloat();
}

SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

// A sale is its goods: one without items takes no payment, moves no cash and has no document.
const QString kSemItens = QStringLiteral(
    "Atenção...\rO Cupom não tem nenhum item: uma venda sem mercadorias não pode ser fechada.");

bool temItens(int idCupom, int idEmpresa)
{
    return conexao().exists(
        QStringLiteral("select 1 from CUPOMITEM where IDCUPOM = :pa0 and ID_EMPRESA = :pa1"),
        {idCupom, idEmpresa});
}

// The sale's gross total is each item's quantity times its price, as the document adds it.
const TotaisGravados::Documento kTotaisDoCupom{
    QStringLiteral("do Cupom"),
    QStringLiteral("O Cupom não pode ser fechado: altere-o e salve-o de novo."),
    QStringLiteral("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = :pa0 and ID_EMPRESA = :pa1"),
    QStringLiteral("select cast(QUANTIDADE as double precision) * PRECO from CUPOMITEM where "
                   "IDCUPOM = :pa0 and ID_EMPRESA = :pa1")};

// What is wrong with the sale's totals against its stored items, or empty; the total given
// (the typed sale's, before its store) or as stored. A complementary sale's total is its own.
QString totaisDivergentes(int idCupom, int idEmpresa, std::optional<double> total = std::nullopt)
{
    if (venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger() == 2)
        return QString();
    return total ? TotaisGravados::divergencia(conexao(), kTotaisDoCupom, {idCupom, idEmpresa}, *total)
                 : TotaisGravados::divergencia(conexao(), kTotaisDoCupom, {idCupom, idEmpresa});
}

// Ends the unit of work when a step that reports its own errors says it failed.
void exigir(bool ok)
{
    if (!ok)
        abortSilently();
}

// The sale's closed flag as it stands now, its row held until the closing or reopening
// commits: another workstation closing the same sale waits, and then finds it closed.
QString validadoTravado(int idCupom)
{
    const std::optional<QSqlRecord> linha =
        lerComTrava(conexao(),
                    QStringLiteral("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0 "
                                   "with lock"),
                    {idCupom});
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    return linha->value(0).toString().trimmed();
}

// Whether the sale's document is cancelled, read under the same hold: a cancelled sale stays as
// its cancellation left it, whoever closes or reopens it.
bool canceladoTravado(int idCupom)
{
    const std::optional<QSqlRecord> linha =
        lerComTrava(conexao(),
                    QStringLiteral("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = :pa0 with lock"),
                    {idCupom});
    return linha && linha->value(0).toString().trimmed() == QLatin1String("C");
}

} // namespace

TFechamentoCupom::TFechamentoCupom(int idCupom, const QString &modo)
    : IDCupom(idCupom), Modo(modo), IDUsuario(clientSession().IDUsuario), IDEmpresa(clientSession().idEmpresa_DM)
{
}

bool TFechamentoCupom::DiasDaCondicao(const QString &formaCalculo, QList<int> &dias)
{
    return Instalments::DiasDaCondicao(formaCalculo, dias);
}

QList<double> TFechamentoCupom::ValoresParcelas(double total, int parcelas)
{
    return Instalments::ValoresParcelas(total, parcelas);
}

void TFechamentoCupom::avisarMenosParcelas(double total, int parcelas, int geradas)
{
    if (geradas >= parcelas)
        return;
    Messages::warning(QStringLiteral("Atenção...\nO valor a receber de %1 não pode ser dividido em "
                                     "%2 parcelas de pelo menos R$ 0,01: foram geradas %3 parcelas.")
                          .arg(Format::formatFloat(QStringLiteral("R$ #,##0.00"), total))
                          .arg(parcelas)
                          .arg(geradas));
}

QString TFechamentoCupom::numero() const
{
    return campoVenda("NUMERO");
}

QDate TFechamentoCupom::dataVenda() const
{
    return venda()->fieldByName(QStringLiteral("DATA"))->asDate();
}

bool TFechamentoCupom::Fechar()
{
    if (!GravarVenda)
        salesData().SelecionaCupomID(IDCupom);
    if (venda()->isEmpty())
        return false;
    if (campoVenda("VALIDADO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return false;
    }
    // A sale whose document was cancelled stays cancelled: closing it again would take its
    // payment and stock a second time.
    if (campoVenda("NFE_SITUACAO") == QLatin1String("C")) {
        Messages::warning(kCupomCancelado);
        return false;
    }
    if (valor("TOTALLIQUIDO") < 0) {
        Messages::warning(QStringLiteral(
            "Atenção...\rO Cupom não pode ser fechar com seu Total Liquido negativo (-)."));
        return false;
    }
    if (!temItens(IDCupom, IDEmpresa)) {
        Messages::warning(kSemItens);
        return false;
    }
    if (const QString divergencia = totaisDivergentes(IDCupom, IDEmpresa, valor("TOTALBRUTO"));
        !divergencia.isEmpty()) {
        Messages::warning(divergencia);
        return false;
    }
    if (Modo == QLatin1String("C") && !consumidorDaNFCe())
        return false;
    const int idForma = venda()->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->asInteger();
    auto forma = conexao().query(
        QStringLiteral("select GERACREDIARIO, FORMACALCULO, QTDPARCELAS, TODOS_TIPOPAGAMENTO "
                       "from FORMAPAGAMENTO where ID = :pa0"),
        {idForma});
    QString geraCrediario, formaCalculo, todos;
    int qtdParcelas = 0;
    if (forma.next()) {
        geraCrediario = forma.value(0).toString().trimmed();
        formaCalculo = forma.value(1).toString();
        qtdParcelas = forma.value(2).toInt();
        todos = forma.value(3).toString().trimmed();
    }
    if (Modo == QLatin1String("C")) {
        if (!bankingData().CaixaFechadoData(IDUsuario, IDEmpresa, dataVenda())) {
            JanelasFechamento::mensagemModulo(
                QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                               "(Para efetuar este procedimento o mesmo tem que ser aberto ou "
                               "reaberto.)"),
                QStringLiteral("Modulo - CAIXA TESOURARIA"), true);
            return false;
        }
        // A condition that cannot give each of its instalments a due date is refused before
        // any payment is taken.
        QList<int> dias;
        if (geraCrediario == QLatin1String("S")
            && (!DiasDaCondicao(formaCalculo, dias) || dias.size() < qtdParcelas)) {
            Messages::warning(QStringLiteral("Atenção...\rA Forma de Pagamento \"%1\" não tem "
                                             "os dias de vencimento de todas as %2 parcelas.")
                                  .arg(formaCalculo)
                                  .arg(qtdParcelas));
            return false;
        }
        // A condition that would leave the payment dialog without a type to choose says so and
        // where to set one up, before the dialog opens.
        if (const QString falta = TfNFCupomEfetuaPagamento::semTiposDePagamento(
                idForma, todos == QLatin1String("S"), geraCrediario == QLatin1String("S"));
            !falta.isEmpty()) {
            Messages::warning(falta);
            return false;
        }
        // The cheques of the payment are typed before anything is written: leaving their dialog
        // takes the payment again, and a sale is never closed on a cheque nobody typed.
        const TfCadCheque_Externo_Venda::Destino destino = destinoDosCheques();
        std::optional<QList<ChequeRecebido>> cheques;
        while (!cheques) {
            TfNFCupomEfetuaPagamento dialogo(Owner);
            dialogo.IdVenda = IDCupom;
            dialogo.iID_FormaPagamento = idForma;
            dialogo.bTodos_TipoPagamento = todos == QLatin1String("S");
            dialogo.bFormaPagto_GerarContasReceber = geraCrediario == QLatin1String("S");
            dialogo.TotalVenda = dec2(valor("TOTALBRUTO"));
            dialogo.Acrescimo = dec2(valor("ACRESCIMO") + valor("ACRESCIMO_NO_ITEM"));
            dialogo.Desconto = dec2(valor("DESCONTO") + valor("DESCONTO_NO_ITEM"));
            dialogo.Credito = dec2(valor("TOTALTROCA"));
            // The rows are written below, together with everything else the closing writes.
            dialogo.bAplicarLinhas = false;
            if (!salesData().cdsCupomPagamento->active())
                salesData().SelecionaCupomPagamentos(IDCupom);
            ModalRunner::exec(&dialogo);
            if (dialogo.CupomCancelado) {
                salesData().cdsCupomPagamento->cancelUpdates();
                if (!GravarVenda)
                    venda()->cancelUpdates();
                Messages::warning(QStringLiteral("Atenção...\rOperação de Fechamento Cancelada."));
                return false;
            }
            cheques = TfCadCheque_Externo_Venda::pedir(salesData().cdsCupomPagamento, destino, Owner);
            if (!cheques) {
                salesData().cdsCupomPagamento->cancelUpdates();
                Messages::warning(TfCadCheque_Externo_Venda::semCheques());
            }
        }
        m_cheques = *cheques;
    }
    if (GravarVenda) {
        try {
            GravarVenda();
        } catch (...) {
            salesData().cdsCupomPagamento->cancelUpdates();
            throw;
        }
        salesData().SelecionaCupomID(IDCupom);
    }

    // Up while everything the closing adds is written.
    JanelasFechamento::Aguarde espera(Modo == QLatin1String("C")
                                          ? QStringLiteral("Aguarde... iniciando processo de baixa de estoque.")
                                          : QStringLiteral("Aguarde... iniciando processo de acrescimo de estoque."));
    espera.pausa(500);
    try {
        SqlTransaction tx(conexao());
        // The payment was taken while another workstation could close the same sale (or take
        // its items away).
        if (validadoTravado(IDCupom) == QLatin1String("S"))
            throw RecusaDaPostagem(
                QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        if (canceladoTravado(IDCupom))
            throw RecusaDaPostagem(kCupomCancelado);
        if (!temItens(IDCupom, IDEmpresa))
            throw RecusaDaPostagem(kSemItens);
        // What the store above left in the database, whatever it said.
        if (const QString divergencia = totaisDivergentes(IDCupom, IDEmpresa); !divergencia.isEmpty())
            throw RecusaDaPostagem(divergencia);
        escreverFechamento();
        tx.commit();
    } catch (const Error &e) {
        salesData().cdsCupomPagamento->cancelUpdates();
        venda()->cancelUpdates();
        salesData().SelecionaCupomID(IDCupom);
        // The payment rows were applied in the transaction undone: read as the database has
        // them (none), so that closing again takes the payment once.
        salesData().SelecionaCupomPagamentos(IDCupom);
        Messages::postingFailed(e, QStringLiteral("Atenção...\rO Cupom não foi fechado.\rErro :"));
        return false;
    }
    espera.fecha();
    salesData().SelecionaCupomID(IDCupom);
    if (AposFechar)
        AposFechar();
    Messages::bringApplicationToFront();
    TRelEtiquetasNFCupom::VisualizarQuandoConfigurado(
        venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger());
    JanelasFechamento::mensagemModulo(QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"),
                                      kModuloCupom, false);
    return true;
}

bool TFechamentoCupom::consumidorDaNFCe() const
{
    if (TConfiguracao_NFe_NFCe::GetInstance()->atual()->Emit_Usar_NFCe.trimmed()
        != QLatin1String("S"))
        return true;
    // The document's value: the goods, the customer's credit being one of their payments.
    const double valorNota = dec2(valor("TOTALLIQUIDO") + valor("TOTALTROCA"));
    const QString motivo = VendaFiscal::MotivoSemConsumidor(
        venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(), IDEmpresa, valorNota);
    if (motivo.isEmpty())
        return true;
    Messages::warning(QStringLiteral("Atenção...\r") + motivo
                      + QStringLiteral("\rO Cupom não foi fechado."));
    return false;
}

QString TFechamentoCupom::configuracao(const char *coluna) const
{
    return conexao()
        .value(QStringLiteral("select %1 from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0")
                   .arg(QString::fromLatin1(coluna)),
               {IDEmpresa})
        .toString()
        .trimmed();
}

QString TFechamentoCupom::InformacoesAdicionais(double percRA, double percServico, double liquido,
                                                const QString &industrializacao,
                                                const QString &maoDeObra)
{
    auto valor = [](double v) { return Format::formatFloat(QStringLiteral("#,##0.00"), v); };
    QString texto;
    if (percRA > 0)
        texto = industrializacao + QStringLiteral(" R$ ") + valor(percRA / 100 * liquido);
    if (percServico > 0) {
        texto += QLatin1Char(' ') + maoDeObra + QStringLiteral(" R$ ") + valor(percServico / 100 * liquido);
        texto += QStringLiteral(" Total: R$ ") + valor(liquido);
    }
    return texto;
}

void TFechamentoCupom::escreverFechamento()
{
    ClientDataSet *pagamentos = salesData().cdsCupomPagamento;
    if (pagamentos->active() && pagamentos->applyUpdates(0) > 0)
        abortSilently();
    const QDateTime agora = QDateTime::currentDateTime();
    if (!venda()->isEditing())
        venda()->edit();
    venda()->fieldByName(QStringLiteral("VALIDADO"))->setAsString(QStringLiteral("S"));
    venda()->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(agora);
    venda()->fieldByName(QStringLiteral("DT_CAIXA"))->setAsDate(dataVenda());
    venda()->fieldByName(QStringLiteral("EXPEDICAO"))->setAsString(QStringLiteral("S"));
    venda()->fieldByName(QStringLiteral("DT_INICIO_EXP"))->setAsDateTime(agora);
    venda()->fieldByName(QStringLiteral("HR_FIM_EXP"))->setAsDateTime(agora);
    auto cfop = conexao().query(QStringLiteral("select coalesce(PERC_RA, 0), coalesce(PERC_SERVICO, 0) "
                                               "from CFOP where ID = :pa0"),
                                {venda()->fieldByName(QStringLiteral("ID_CFOP"))->asString()});
    double percRA = 0, percServico = 0;
    if (cfop.next()) {
        percRA = cfop.value(0).toDouble();
        percServico = cfop.value(1).toDouble();
    }
    Field *info = venda()->fieldByName(QStringLiteral("INFORMACOES_ADD_COMPLEMENTARES"));
    info->setAsString(info->asString() + QLatin1Char(' ')
                      + InformacoesAdicionais(percRA, percServico, valor("TOTALLIQUIDO"),
                                              configuracao("INF_ADD_INDUSTRIALIZACAO"),
                                              configuracao("INF_ADD_MAO_OBRA")));
    venda()->post();
    if (venda()->applyUpdates(0) > 0)
        abortSilently();

    moverEstoque(Modo == QLatin1String("C"), false);
    if (Modo == QLatin1String("C")) {
        escreverParcelas();
        for (const ChequeRecebido &cheque : m_cheques)
            cheque.gravar(conexao(), IDUsuario);
        double dinheiro = 0, outros = 0;
        auto q = conexao().query(
            QStringLiteral("select P.VALOR, T.CHAMA_CAD_CHEQUE_EXTERNO, T.SOMAR_CAIXA from "
                           "CUPOMPAGAMENTO P join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO "
                           "where P.IDCUPOM = :pa0"),
            {IDCupom});
        while (q.next()) {
            const double v = q.value(0).toDouble();
            // A cheque counts neither as cash nor in the other part: it is in the cheques.
            if (q.value(1).toString().trimmed() == QLatin1String("S"))
                continue;
            if (q.value(2).toString().trimmed() == QLatin1String("S"))
                dinheiro += v;
            else
                outros += v;
        }
        // The change is given from the money handed over, never from a card or a receivable:
        // the drawer would pay out what it never took.
        const double troco = Format::roundHalfAway(valor("TROCO"), 2);
        if (std::llround(troco * 100) > std::llround(dinheiro * 100))
            throw RecusaDaPostagem(
                QStringLiteral("Atenção...\rO troco de %1 é maior que o dinheiro recebido, %2: o "
                               "troco só pode ser dado do dinheiro.\rO Cupom não foi fechado.")
                    .arg(Format::formatFloat(QStringLiteral("R$ #,##0.00"), troco),
                         Format::formatFloat(QStringLiteral("R$ #,##0.00"), dinheiro)));
        escreverCaixa(dinheiro, outros);
        // The credit is spent as it stands now: another till may have spent it since this
        // sale took it, and the balance never goes below what was credited.
        if (valor("TOTALTROCA") > 0)
            customersData().gastarHaver(
                venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(), IDEmpresa,
                valor("TOTALTROCA"),
                QStringLiteral("Atenção...\rO Saldo em Haver do cliente agora é de %1, menos "
                               "que os %2 de Troca/Devolução deste cupom: outra venda usou o "
                               "haver enquanto este cupom era feito.\rO Cupom não foi fechado: "
                               "ajuste o valor da Troca/Devolução e feche-o de novo."));
    } else {
        exigir(customersData().InserirAlterarTotalTroca(
            venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(), IDEmpresa,
            valor("TOTALLIQUIDO")));
    }
    exigir(clientSession().ExecutaSQLLog(
        IDUsuario, QStringLiteral("F"),
        QStringLiteral("Fechou Cupom ID: %1 Número: %2").arg(IDCupom).arg(numero()),
        QDateTime::currentDateTime(), QStringLiteral("CupomFiscal")));
}

void TFechamentoCupom::moverEstoque(bool baixar, bool reabrindo)
{
    const bool moveEstoque =
        conexao()
            .value(QStringLiteral("select MOV_ESTOQUE from CFOP where ID = :pa0"),
                   {venda()->fieldByName(QStringLiteral("ID_CFOP"))->asString()})
            .toString()
            .trimmed()
        == QLatin1String("S");
    if (!moveEstoque)
        return;
    // Products in the order of their keys: two tills moving the same two products take their
    // stock rows in the same order, and one waits for the other instead of both waiting out
    // the lock time.
    auto itens = conexao().query(
        QStringLiteral("select ID_PRODUTO, QUANTIDADE from CUPOMITEM where IDCUPOM = :pa0 "
                       "and ID_EMPRESA = :pa1 order by ID_PRODUTO, ID"),
        {IDCupom, IDEmpresa});
    const QString sinal = baixar ? QStringLiteral("-") : QStringLiteral("+");
    while (itens.next()) {
        const int produto = itens.value(0).toInt();
        if (stockData().AlteraEstoque(produto, IDEmpresa, itens.value(1).toDouble(), sinal))
            continue;
        if (reabrindo)
            Messages::warning(QStringLiteral("Atenção... o Estoque do ID :%1 , não foi somado.").arg(produto));
        else
            Messages::warning(QStringLiteral("Atenção...\rO Estoque do ID :%1%2")
                                  .arg(produto)
                                  .arg(baixar ? QStringLiteral(" , não foi baixado.")
                                              : QStringLiteral(" , não foi acrescentado.")));
    }
}

void TFechamentoCupom::escreverParcelas()
{
    const int idForma = venda()->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->asInteger();
    auto forma = conexao().query(
        QStringLiteral("select GERACREDIARIO, FORMACALCULO, QTDPARCELAS from FORMAPAGAMENTO where ID = :pa0"),
        {idForma});
    if (!forma.next() || forma.value(0).toString().trimmed() != QLatin1String("S"))
        return;
    const double total =
        conexao()
            .value(QStringLiteral("select coalesce(sum(P.VALOR), 0) from CUPOMPAGAMENTO P join "
                                  "TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO where P.IDCUPOM = :pa0 "
                                  "and T.GERAR_A_RECEBER = 'S'"),
                   {IDCupom})
            .toDouble();
    // Without a receivable part there is nothing to receive later: no instalments of 0.00.
    if (total <= 0)
        return;
    QList<int> dias;
    const int n = forma.value(2).toInt();
    if (!DiasDaCondicao(forma.value(1).toString(), dias) || dias.size() < n)
        throw DatabaseError(QStringLiteral("Forma de pagamento sem os dias de todas as parcelas."));
    const QString numDoc =
        conexao().value(QStringLiteral("select GUARDAR_NUM_NF_NO_NUM_DOC from CONFIGURACOES_GERAIS "
                                        "where ID_EMPRESA = :pa0"), {IDEmpresa}).toString().trimmed()
                == QLatin1String("S")
            ? numero()
            : QString();
    const QList<double> valores = ValoresParcelas(total, n);
    avisarMenosParcelas(total, n, int(valores.size()));
    const QDate emissao = dataVenda();
    for (int i = 0; i < valores.size(); ++i) {
        conexao().execute(
            QStringLiteral(
                "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, "
                "ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, "
                "DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, "
                "TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO, GEROUBOLETO, "
                "DATA_ALT) values (gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 1), :pa0, 1, :pa1, 0, :pa2, :pa3, "
                "'C', :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, 0, 0, 0, 0, 0, 0, 0, 'N', 'N', "
                "current_timestamp)"),
            {IDEmpresa, venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(),
             venda()->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger(), IDUsuario, IDCupom, i + 1,
             int(valores.size()), emissao, emissao.addDays(dias[i]), valores[i], numDoc});
    }
}

void TFechamentoCupom::escreverCaixa(double totalDinheiro, double totalOutros)
{
    const int contaVista = postingAccounts().RetornaIDFixoPlanoConta_Venda_A_Vista();
    const double dinheiro = totalDinheiro - valor("TROCO");
    const int idCliente = venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    const int movimento = bankingData().VincularAOCaixa(
        IDUsuario, IDEmpresa, contaVista, QDateTime(dataVenda(), QTime::currentTime()),
        QStringLiteral("CUPOM DE VENDA"), QStringLiteral("Nº %1 Cód.Cli.Nº %2").arg(IDCupom).arg(idCliente),
        QStringLiteral("C"), dinheiro, 0);
    // The links name the company's cash row of the day; the movement itself sits in the
    // user's cash book.
    const int caixa = bankingData().RetornaID_CaixaDia(dataVenda(), IDEmpresa);
    const int contaPrazo = postingAccounts().RetornaIDFixoPlanoConta_Venda_A_Prazo();
    for (const auto &[conta, v] : {std::pair{contaVista, dinheiro}, std::pair{contaPrazo, totalOutros}})
        conexao().execute(QStringLiteral("insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, "
                                         "ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
                                         "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5)"),
                          {IDCupom, movimento, IDEmpresa, conta, caixa, v});
}

TfCadCheque_Externo_Venda::Destino TFechamentoCupom::destinoDosCheques() const
{
    TfCadCheque_Externo_Venda::Destino d;
    d.numNota = IDCupom;
    d.idCliente = venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    d.idVendedor = venda()->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    d.idUsuario = IDUsuario;
    auto cliente = conexao().query(QStringLiteral("select NOME, CPF, CNPJ from CLIENTE where ID = :pa0 "
                                                  "and ID_EMPRESA = :pa1"),
                                   {d.idCliente, IDEmpresa});
    if (cliente.next()) {
        d.nome = cliente.value(0).toString().trimmed();
        d.cpf = cliente.value(1).toString().trimmed();
        d.cnpj = cliente.value(2).toString().trimmed();
    }
    return d;
}

bool TFechamentoCupom::Reabrir()
{
    salesData().SelecionaCupomID(IDCupom);
    if (venda()->isEmpty())
        return false;
    if (campoVenda("NFE_SITUACAO") == QLatin1String("C")) {
        Messages::warning(kCupomCancelado);
        return false;
    }
    if (campoVenda("VALIDADO") == QLatin1String("N"))
        return false;
    JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... iniciando processo de retorno ao estoque."));
    espera.pausa(1000);
    try {
        SqlTransaction tx(conexao());
        // Another workstation may have reopened it meanwhile: the stock would go back twice.
        // As before the window: an open sale has nothing to reopen. Its document may have been
        // cancelled meanwhile too: the cancellation gave its stock and money back.
        if (validadoTravado(IDCupom) != QLatin1String("S"))
            abortSilently();
        if (canceladoTravado(IDCupom))
            throw RecusaDaPostagem(kCupomCancelado);
        DesfazerFechamento([&espera](const QString &m) { espera.mensagem(m); });
        QString dump;
        for (Field *f : venda()->fields())
            dump += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
        exigir(clientSession().ExecutaSQLLog(IDUsuario, QStringLiteral("R"),
                                             QStringLiteral("Reabriu Cupom ID: %1 Número: %2%3")
                                           .arg(IDCupom)
                                           .arg(numero(), dump),
                                             QDateTime::currentDateTime(), QStringLiteral("CupomFiscal")));
        tx.commit();
    } catch (const Error &e) {
        venda()->cancelUpdates();
        salesData().SelecionaCupomID(IDCupom);
        Messages::postingFailed(e, QStringLiteral("Atenção...\rO Cupom não foi reaberto.\rErro :"));
        return false;
    }
    espera.fecha();
    salesData().SelecionaCupomID(IDCupom);
    JanelasFechamento::mensagemModulo(QStringLiteral("CUPOM RE-ABERTO COM SUCESSO !!!"), kModuloCupom,
                                      false);
    return true;
}

void TFechamentoCupom::DesfazerFechamento(const std::function<void(const QString &)> &progresso)
{
    const int idCliente = venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    const QDateTime agora = QDateTime::currentDateTime();
    venda()->edit();
    venda()->fieldByName(QStringLiteral("VALIDADO"))->setAsString(QStringLiteral("N"));
    venda()->fieldByName(QStringLiteral("EXPEDICAO"))->setAsString(QStringLiteral("S"));
    venda()->fieldByName(QStringLiteral("DT_INICIO_EXP"))->setAsDateTime(agora);
    venda()->fieldByName(QStringLiteral("HR_FIM_EXP"))->setAsDateTime(agora);
    venda()->post();
    if (venda()->applyUpdates(0) > 0)
        abortSilently();
    moverEstoque(Modo != QLatin1String("C"), true);
    if (progresso)
        progresso(QStringLiteral("Aguarde... atualizando tela."));
    if (Modo == QLatin1String("C")) {
        // The movements go with their links; the links first, as they point at them. A
        // movement goes by its own key: the link names the company's cash row, which need
        // not be the cash book the movement was posted to.
        // A movement of a cash book closed since, or of an earlier day, stays as that day was
        // counted: the money goes back by a refund naming the sale in today's open cash book
        // of the user. Only a movement of today's open book is taken away.
        struct Movimento
        {
            int id;
            int planoConta;
            double credito, debito;
            bool doDia;
        };
        QList<Movimento> movimentos;
        auto links = conexao().query(
            QStringLiteral("select M.ID, M.ID_PLANO_CONTA, coalesce(M.VALOR_CREDITO, 0), "
                           "coalesce(M.VALOR_DEBITO, 0), C.DATA, coalesce(C.FECHADO, 'N') from "
                           "CAIXA_MOVIMENTO M left join CAIXA C on C.ID = M.ID_CAIXA and C.ID_EMPRESA "
                           "= M.ID_EMPRESA where M.ID_EMPRESA = :pa1 and M.ID in (select "
                           "ID_CAIXA_MOVIMENTO from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = :pa0 "
                           "and ID_EMPRESA = :pa1)"),
            {IDCupom, IDEmpresa});
        while (links.next())
            movimentos.append({links.value(0).toInt(), links.value(1).toInt(), links.value(2).toDouble(),
                               links.value(3).toDouble(),
                               links.value(4).toDate() == agora.date()
                                   && links.value(5).toString().trimmed() != QLatin1String("S")});
        conexao().execute(QStringLiteral("delete from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = :pa0 "
                                         "and ID_EMPRESA = :pa1"),
                          {IDCupom, IDEmpresa});
        for (const Movimento &m : std::as_const(movimentos)) {
            if (m.doDia) {
                conexao().execute(QStringLiteral("delete from CAIXA_MOVIMENTO where ID = :pa0 and "
                                                 "ID_EMPRESA = :pa1"),
                                  {m.id, IDEmpresa});
            } else if (m.credito != 0 || m.debito != 0) {
                bankingData().VincularAOCaixa(
                    IDUsuario, IDEmpresa, m.planoConta, agora,
                    QStringLiteral("ESTORNO CUPOM DE VENDA"),
                    QStringLiteral("Nº %1 Cód.Cli.Nº %2 de %3")
                        .arg(IDCupom)
                        .arg(idCliente)
                        .arg(dataVenda().toString(QStringLiteral("dd/MM/yyyy"))),
                    m.credito >= m.debito ? QStringLiteral("D") : QStringLiteral("C"), m.debito,
                    m.credito);
            }
        }
        // Each removal undoes the whole unit when it finds nothing: only those with rows run.
        auto tem = [this](const char *sql) {
            return conexao().exists(QString::fromLatin1(sql), {IDCupom, IDEmpresa});
        };
        if (tem("select 1 from CUPOMPAGAMENTO where IDCUPOM = :pa0 and ID_EMPRESA = :pa1"))
            exigir(salesData().ExcluirRegCupomPagamentos(IDCupom, IDUsuario));
        if (tem("select 1 from LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 and ID_EMPRESA = :pa1 "
                "and TIPO_LANCAMENTO = 'C'"))
            exigir(salesData().ExcluirRegCupomAReceber(IDCupom, IDUsuario));
        if (tem("select 1 from CHEQUE_EXTERNO where NUM_NOTA = :pa0 and ID_EMPRESA = :pa1 "
                "and coalesce(NUM_OS, 0) = 0"))
            exigir(salesData().ExcluirRegCupomCheques(IDCupom, IDUsuario));
        exigir(customersData().SaldaTroca(idCliente, IDEmpresa, -valor("TOTALTROCA")));
    } else {
        // The credit the exchange gave goes back with it, unless the customer spent it.
        customersData().retirarHaver(
            idCliente, IDEmpresa, valor("TOTALLIQUIDO"),
            QStringLiteral("Atenção...\rO haver que esta troca deu ao cliente já foi usado: "
                           "o Saldo em Haver agora é de %1, menos que os %2 da troca.\rO "
                           "Cupom não foi reaberto."));
    }
}
