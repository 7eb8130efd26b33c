/*
 * Closes a service order against its payments and undoes that closing. Closing runs its refusals
 * first, takes payment and cheques in dialogs, and only then writes the payments, the closed flag,
 * instalments, cheques, cash movement, account links and audit row in one transaction. Reopening
 * removes those postings in a transaction of its own. Both lock the order's row and read VALIDADO
 * again inside the transaction, because the first check can go stale while a dialog or pause is
 * open. Header and payments sit in salesData()'s shared datasets, and the header is reloaded once
 * the transaction has succeeded or failed.
 */
#include "sales/serviceorders/FechamentoOS.h"

#include "core/SenhaMaster.h"
#include "core/TotaisGravados.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"
#include "sales/closing/CadCheque_Externo_Venda.h"
#include "sales/closing/FechamentoCupom.h"
#include "screens/JanelasFechamento.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"

#include <QDateTime>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

const QString kModuloCaixa = QStringLiteral("Modulo - CAIXA TESOURARIA");

// An order's gross total: each line's quantity times its price, with its surcharge or less its
// discount.
const TotaisGravados::Documento kTotaisDaOS{
    QStringLiteral("da Ordem de Serviço"),
    QStringLiteral("A Ordem de Serviço não pode ser fechada: altere-a e salve-a de novo."),
    QStringLiteral("select TOTALBRUTO from ORDEMSERVICO where ID = :pa0"),
    QStringLiteral("select cast(QUANTIDADE as double precision) * PRECO + iif(coalesce(VALORACRESCIMO, 0) "
                   "> 0, VALORACRESCIMO, -coalesce(VALORDESCONTO, 0)) from ORDEMSERVICOITEM where "
                   "IDOS = :pa0")};

// The helpers below run their statements on this one connection, so they fall inside whatever
// transaction the caller has open on it.
SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

// A shared dataset, not a copy: it holds whichever order was selected last, so Fechar and Reabrir
// select theirs before reading it.
ClientDataSet *cabecalho()
{
    return salesData().cdsOrdemServico;
}

// Brings sums of doubles back to cents, so that 0.1 + 0.2 counts as 0.3 in the comparisons and
// postings.
double dec2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Every column of the order as "NAME:value | ", for the audit rows.
QString colunasOS(int id)
{
    // Read from the table and not from the dataset, so inside a transaction the text shows the
    // changes already made there. An order without a row gives an empty text.
    QSqlQuery q = conexao().query(QStringLiteral("select * from ORDEMSERVICO where ID = :pa0"), {id});
    QString texto;
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            texto += r.fieldName(i).toUpper() + QLatin1Char(':') + q.value(i).toString().trimmed()
                     + QStringLiteral(" | ");
    }
    return texto;
}

// The order's closed flag as it stands now, its row held until the closing or reopening
// commits: another workstation doing the same to the same order waits, and then finds it done.
QString validadoTravado(int idOS)
{
    // Needs the caller's transaction to be open already: a row lock lasts only as long as the
    // transaction that took it.
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao(), QStringLiteral("select VALIDADO from ORDEMSERVICO where ID = :pa0 with lock"),
        {idOS});
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    return linha->value(0).toString().trimmed();
}

// A failed audit row aborts, so the caller never reaches its commit and no closing or reopening is
// kept without its trace.
void auditar(int usuario, const QString &acao, const QString &texto)
{
    if (!clientSession().ExecutaSQLLog(usuario, acao, texto, QDateTime::currentDateTime(),
                                       QStringLiteral("OrdemServico")))
        abortSilently();
}

// Deletes the rows of a table that the condition picks, one audit row "D" each with every
// column of the row, inside the caller's transaction. Table and condition are our constants.
void excluirAuditado(const QString &tabela, const QString &condicao, const QVariantList &params,
                     const QString &legenda, int usuario)
{
    // The rows are turned into text before the delete, since nothing is left to read afterwards.
    // Select and delete share one condition and one parameter list, which keeps the audited rows
    // and the deleted rows the same.
    QSqlQuery q = conexao().query(QStringLiteral("select * from %1 where %2").arg(tabela, condicao), params);
    QStringList textos;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QString texto;
        for (int i = 0; i < r.count(); ++i)
            texto += r.fieldName(i).toUpper() + QLatin1Char(':') + q.value(i).toString().trimmed()
                     + QStringLiteral(" | ");
        textos << texto;
    }
    if (textos.isEmpty())
        return;
    conexao().execute(QStringLiteral("delete from %1 where %2").arg(tabela, condicao), params);
    // One moment is taken for the whole batch, so the audit rows of one deletion carry the same
    // time.
    const QDateTime agora = QDateTime::currentDateTime();
    for (const QString &t : textos)
        if (!clientSession().ExecutaSQLLog(usuario, QStringLiteral("D"), t, agora, legenda))
            abortSilently();
}

} // namespace

// User and company are taken from the session once, and the later queries keep to them. Nothing is
// loaded here; Fechar and Reabrir do their own selecting.
TFechamentoOS::TFechamentoOS(int idOS)
    : IDOS(idOS), IDUsuario(clientSession().IDUsuario), IDEmpresa(clientSession().idEmpresa_DM)
{
}

// The column's name goes into the statement's text, because a name cannot be a bound parameter.
// Pass only names written in the code, never text typed by a user.
QString TFechamentoOS::configuracao(const char *coluna) const
{
    return conexao()
        .value(QStringLiteral("select %1 from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0")
                   .arg(QString::fromLatin1(coluna)),
               {IDEmpresa})
        .toString()
        .trimmed();
}

// Asks the table directly, so it works without the header dataset being loaded on this order.
QDate TFechamentoOS::dataOS() const
{
    return conexao().value(QStringLiteral("select DATA from ORDEMSERVICO where ID = :pa0"), {IDOS}).toDate();
}

// Without listarItens the cash movement gets one fixed text and the lines are ignored. With it,
// the text is built from the pairs in the order received, which Fechar takes from the lines' IDs.
QString TFechamentoOS::DescricaoMovimento(bool listarItens, const QList<std::pair<QString, QString>> &linhas)
{
    if (!listarItens)
        return QStringLiteral("ORDEM DE SERVIÇO");
    QString d;
    for (const auto &[produto, servico] : linhas)
        d = QLatin1Char(' ') + d + produto.trimmed() + QStringLiteral(" - ") + servico.trimmed();
    return d;
}

// Gives true only after the commit. A refusal or a cancelled payment gives false before any row of
// the closing is written, and an error inside the transaction gives false without committing.
bool TFechamentoOS::Fechar()
{
    // Selected again so that the checks judge the order as stored now, not as some screen loaded
    // it earlier.
    salesData().SelecionaOrdemServicoID(IDOS);
    ClientDataSet *cab = cabecalho();
    if (cab->isEmpty())
        return false;
    auto texto = [cab](const char *c) { return cab->fieldByName(QString::fromLatin1(c))->asString().trimmed(); };
    auto valor = [cab](const char *c) { return cab->fieldByName(QString::fromLatin1(c))->asFloat(); };
    // The order's own date, not today's, decides which cash book is used, dates the movement and
    // is the day the instalments are counted from.
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    // Everything the closing needs is checked before any payment is taken.
    if (!bankingData().CaixaFechadoData(IDUsuario, IDEmpresa, data)) {
        JanelasFechamento::mensagemModulo(
            QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r"
                           "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
            kModuloCaixa, true, Owner);
        return false;
    }
    // Spares the user the dialogs for an order already closed. The test that decides is the one
    // under the row lock further down.
    if (texto("VALIDADO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser alterado."));
        return false;
    }
    // An order of nothing takes no payment and moves no cash.
    if (!conexao().exists(QStringLiteral("select 1 from ORDEMSERVICOITEM where IDOS = :pa0"), {IDOS})) {
        Messages::warning(QStringLiteral("Atenção...\rA Ordem de Serviço não tem nenhum item: uma "
                                         "ordem sem produtos ou serviços não pode ser fechada."));
        return false;
    }
    // An empty text means that the stored TOTALBRUTO agrees with the lines. The comparison is made
    // again inside the transaction.
    if (const QString divergencia = TotaisGravados::divergencia(conexao(), kTotaisDaOS, {IDOS});
        !divergencia.isEmpty()) {
        Messages::warning(divergencia);
        return false;
    }
    // Both accounts of the links must be fixed before anything is taken (each tells the user).
    int contaVista = 0, contaPrazo = 0;
    // The abort is turned into a plain false here, so the caller sees one kind of refusal for all
    // the checks.
    try {
        contaVista = postingAccounts().RetornaIDFixoPlanoConta_OS();
        contaPrazo = salesData().RetornaIDFixoPlanoConta_OS_A_Prazo();
    } catch (const AbortError &) {
        return false;
    }
    const int idForma = cab->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->asInteger();
    auto forma = conexao().query(QStringLiteral("select GERACREDIARIO, FORMACALCULO, QTDPARCELAS, "
                                                "TODOS_TIPOPAGAMENTO from FORMAPAGAMENTO where ID = :pa0"),
                                 {idForma});
    // If the condition has no row, these stay empty and zero, and the order is treated as one that
    // writes no instalments.
    QString geraCrediario, formaCalculo, todos;
    int qtdParcelas = 0;
    if (forma.next()) {
        geraCrediario = forma.value(0).toString().trimmed();
        formaCalculo = forma.value(1).toString();
        qtdParcelas = forma.value(2).toInt();
        todos = forma.value(3).toString().trimmed();
    }
    // One number of days per instalment. The insert loop below indexes this list by instalment, so
    // a condition of 3 instalments with only 30 and 60 days is refused here, before dias[2] could
    // be read past the end.
    QList<int> dias;
    if (geraCrediario == QLatin1String("S")
        && (qtdParcelas <= 0 || !TFechamentoCupom::DiasDaCondicao(formaCalculo, dias) || dias.size() < qtdParcelas)) {
        Messages::warning(QStringLiteral("Atenção...\rA Forma de Pagamento \"%1\" não tem os dias de "
                                         "vencimento de todas as %2 parcelas.")
                              .arg(formaCalculo.trimmed())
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
    // The payment dialog works on this dataset, so it must hold this order's rows before the
    // dialog is built.
    salesData().SelecionaOSPagamentos(IDOS);
    ClientDataSet *pagamentos = salesData().cdsOSPagamento;
    // The cheques of the payment are typed before anything is written: leaving their dialog
    // takes the payment again, and an order is never closed on a cheque nobody typed.
    TfCadCheque_Externo_Venda::Destino destino;
    // The cheques carry the order's number, by which Reabrir finds them again through NUM_OS.
    destino.numOS = IDOS;
    destino.idCliente = cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    destino.idVendedor = cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    destino.idUsuario = IDUsuario;
    destino.nome = sNomeCliente;
    destino.cpf = sCPF;
    destino.cnpj = sCNPJ;
    std::optional<QList<ChequeRecebido>> cheques;
    // Declared outside the loop because the dialog they are copied from ends with each pass; the
    // figures of the last pass are the ones posted.
    double aReceber = 0, recebido = 0, troco = 0;
    // Only a missing list repeats the loop. A list that is present ends it even when it is empty,
    // as for a payment without cheques.
    while (!cheques) {
        TfNFCupomEfetuaPagamento dialogo(pagamentos, cab, Owner);
        dialogo.sID = QStringLiteral("IDOS");
        dialogo.IdVenda = IDOS;
        dialogo.iID_FormaPagamento = idForma;
        dialogo.bTodos_TipoPagamento = todos == QLatin1String("S");
        dialogo.bFormaPagto_GerarContasReceber = geraCrediario == QLatin1String("S");
        // The gross total is handed over, with surcharge and discount beside it as separate
        // amounts.
        dialogo.TotalVenda = valor("TOTALBRUTO");
        dialogo.Acrescimo = valor("ACRESCIMO");
        dialogo.Desconto = valor("DESCONTO");
        // The rows are written below, with everything else the closing writes.
        dialogo.bAplicarLinhas = false;
        ModalRunner::exec(&dialogo);
        // The one way out of the loop without a payment: the pending payment rows and header
        // changes are dropped, and nothing has reached the database yet.
        if (dialogo.CupomCancelado) {
            pagamentos->cancelUpdates();
            cab->cancelUpdates();
            Messages::warning(QStringLiteral("Atenção... Operação de Fechamento Cancelada."));
            return false;
        }
        aReceber = dialogo.ValorAReceber;
        recebido = dialogo.ValorRecebido;
        troco = dialogo.Troco;
        cheques = TfCadCheque_Externo_Venda::pedir(pagamentos, destino, Owner);
        if (!cheques) {
            // The rows of the abandoned payment are discarded, so that the next pass of the dialog
            // does not start on top of them.
            pagamentos->cancelUpdates();
            Messages::warning(TfCadCheque_Externo_Venda::semCheques());
        }
    }

    const int idCliente = cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    const int idVendedor = cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    try {
        // Everything up to the commit stands or falls together. A refusal from here on has to be
        // thrown, not returned, so that it reaches the catch with its message and its clean-up.
        SqlTransaction tx(conexao());
        // The payment was taken while another workstation could close the same order.
        if (validadoTravado(IDOS) == QLatin1String("S"))
            throw RecusaDaPostagem(
                QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser alterado."));
        // The lines could have been changed while the dialogs were open, so the earlier comparison
        // no longer counts.
        if (const QString divergencia = TotaisGravados::divergencia(conexao(), kTotaisDaOS, {IDOS});
            !divergencia.isEmpty())
            throw RecusaDaPostagem(divergencia);
        // The payments must be in the table before the sums below, which read OSPAGAMENTO and not
        // the dataset.
        if (pagamentos->applyUpdates(0) > 0)
            abortSilently();
        // The header is written by the statement below, so an edit still open in the dataset is
        // dropped and not left to compete with it.
        if (cab->isEditing())
            cab->cancel();
        const QDateTime agora = QDateTime::currentDateTime();
        // The parameters are numbered by their place in the list, not in the text: :pa2 is the
        // order's ID, third in the list although it is used last.
        conexao().execute(QStringLiteral("update ORDEMSERVICO set VALIDADO = 'S', HORA = :pa0, DATA_ALT = :pa1, "
                                         "VALORFINAL = :pa3, VALORRECEBIDO = :pa4, TROCO = :pa5 "
                                         "where ID = :pa2"),
                          {agora.time(), agora.date(), IDOS, aReceber, recebido, troco});
        // Sums this order's payments whose type meets the condition, giving 0 when there are none.
        // The condition is pasted into the statement, so it must be a constant from the code.
        auto soma = [this](const char *condicao) {
            return conexao()
                .value(QStringLiteral("select coalesce(sum(P.VALOR), 0) from OSPAGAMENTO P join TIPOPAGAMENTO T "
                                      "on T.ID = P.ID_TIPOPAGAMENTO where P.IDOS = :pa0 and P.ID_EMPRESA = :pa1 "
                                      "and %1")
                           .arg(QString::fromLatin1(condicao)),
                       {IDOS, IDEmpresa})
                .toDouble();
        };
        if (geraCrediario == QLatin1String("S")) {
            const double credito = dec2(soma("T.GERAR_A_RECEBER = 'S'"));
            // A credit condition writes its instalments, at 0,00 when nothing was paid on credit.
            const QList<double> valores = TFechamentoCupom::ValoresParcelas(credito, qtdParcelas);
            // The split can give fewer instalments than the condition asks for, and the user is
            // told so. PARCELA_DE then takes the real number, not qtdParcelas.
            TFechamentoCupom::avisarMenosParcelas(credito, qtdParcelas, int(valores.size()));
            // With days 30, 60 and 90 the second row is PARCELA 2, due 60 days after the order's
            // date. The order's ID goes into NUM_NOTA with TIPO_LANCAMENTO 'O', the pair by which
            // Reabrir finds these rows.
            for (int i = 0; i < valores.size(); ++i)
                conexao().execute(
                    QStringLiteral(
                        "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, "
                        "ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
                        "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, "
                        "TOTAL_JUROS, TOTAL_MULTA, TOTAL_OUTROS, TOTAL_DESCONTO, TOTAL_HONORARIOS, "
                        "QTD_PAGTOS, ANTECIPADO, DATA_ALT) values (gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 1), "
                        ":pa0, 1, :pa1, 0, :pa2, :pa3, 'O', :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, '', 0, 0, 0, "
                        "0, 0, 0, 0, 'N', current_timestamp)"),
                    {IDEmpresa, idCliente, idVendedor, IDUsuario, IDOS, i + 1, int(valores.size()),
                     data, data.addDays(dias[i]), valores[i]});
        }
        // The list is present here, since the loop above ends only once it is. Written inside the
        // transaction, the cheques are kept only if the order is closed.
        for (const ChequeRecebido &cheque : *cheques)
            cheque.gravar(conexao(), IDUsuario);
        // Counts every payment type that adds to the drawer, cheques included, whereas emEspecie
        // leaves out the types that call the cheque form. Cash of 60.00 and a cheque of 50.00 give
        // 110.00 here and 60.00 there.
        const double recebidoEmDinheiro = dec2(soma("T.SOMAR_CAIXA = 'S'"));
        // The change goes back from the money handed over (never from a card or a
        // receivable), and the drawer keeps the rest.
        const double emEspecie = dec2(soma("T.SOMAR_CAIXA = 'S' and "
                                           "coalesce(T.CHAMA_CAD_CHEQUE_EXTERNO, 'N') <> 'S'"));
        // Compared in whole cents, so a stray fraction of a double cannot refuse change equal to
        // the cash. With 60.00 in cash, change of 60.00 passes and 60.01 is refused.
        if (std::llround(dec2(troco) * 100) > std::llround(emEspecie * 100))
            throw RecusaDaPostagem(
                QStringLiteral("Atenção...\rO troco de %1 é maior que o dinheiro recebido, %2: o "
                               "troco só pode ser dado do dinheiro.")
                    .arg(Format::formatFloat(QStringLiteral("R$ #,##0.00"), troco),
                         Format::formatFloat(QStringLiteral("R$ #,##0.00"), emEspecie)));
        // What stays in the drawer: 110.00 received with 10.00 of change posts 100.00.
        const double dinheiro = dec2(recebidoEmDinheiro - troco);
        // The exact complement of the drawer's condition. The coalesce puts a type with no setting
        // here, so each payment summed falls on one side and none is lost between the two
        // accounts.
        const double outros = soma("coalesce(T.SOMAR_CAIXA, 'N') <> 'S'");
        QList<std::pair<QString, QString>> linhas;
        auto itens = conexao().query(QStringLiteral("select P.DESCRICAOECF, O.DESCRICAOSERVICO from ORDEMSERVICOITEM O "
                                                    "join PRODUTO P on P.ID = O.ID_PRODUTO where O.IDOS = :pa0 "
                                                    "order by O.ID"),
                                     {IDOS});
        while (itens.next())
            linhas.append({itens.value(0).toString(), itens.value(1).toString()});
        const QString descricao = DescricaoMovimento(configuracao("SALVAR_DESCR_OS_CAIXA") == QLatin1String("S"), linhas);
        // Only the drawer's part is posted, on the order's date with the present time of day. The
        // ID that comes back ties the links below to this movement.
        const int movimento = bankingData().VincularAOCaixa(
            IDUsuario, IDEmpresa, contaVista, QDateTime(data, QTime::currentTime()), descricao,
            QStringLiteral("Nº %1 Cód.Cli.Nº %2").arg(IDOS).arg(idCliente), QStringLiteral("C"), dinheiro, 0);
        // Kept in the links, so that Reabrir deletes the movement from the same cash book it was
        // posted in.
        const int caixa = bankingData().RetornaID_CaixaDiaPorUsuario(data, IDEmpresa, IDUsuario);
        // Two links point at the one movement: the drawer's amount under the cash account and the
        // rest under the credit account. Both are written even when an amount is 0.
        for (const auto &[conta, v] : {std::pair{contaVista, dinheiro}, std::pair{contaPrazo, outros}})
            conexao().execute(QStringLiteral("insert into ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, "
                                             "ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) values (:pa0, :pa1, :pa2, "
                                             ":pa3, :pa4, :pa5)"),
                              {IDOS, movimento, IDEmpresa, conta, caixa, v});
        // Comes after the update, so the audit text shows the order as closed, with its final
        // amounts.
        auditar(IDUsuario, QStringLiteral("U"), colunasOS(IDOS));
        tx.commit();
    } catch (const Error &e) {
        // Pending payment rows are dropped and the header is selected again, so the screen goes
        // back to what the database holds before the message appears.
        pagamentos->cancelUpdates();
        salesData().SelecionaOrdemServicoID(IDOS);
        Messages::postingFailed(
            e, QStringLiteral("Atenção...\rA Ordem de Serviço não foi fechada.\rErro :"));
        return false;
    }
    // The closing was written by direct statements that the dataset does not know about; selecting
    // again brings in the closed flag and the amounts.
    salesData().SelecionaOrdemServicoID(IDOS);
    return true;
}

// Undoes a closing made by Fechar. An order that is missing or marked 'N' gives false with no
// message; any other value goes on to the stricter test under the lock, which accepts only 'S'.
bool TFechamentoOS::Reabrir()
{
    salesData().SelecionaOrdemServicoID(IDOS);
    ClientDataSet *cab = cabecalho();
    if (cab->isEmpty() || cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QLatin1String("N"))
        return false;
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    // Checked before anything changes: the cash book that takes the movement back, and
    // instalments the customer has already paid.
    if (bankingData().RetornaID_CaixaDiaPorUsuario(data, IDEmpresa, IDUsuario) == 0) {
        Messages::warning(QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica."));
        return false;
    }
    // An amount paid or a payment counted is enough to block. The coalesce treats null as nothing
    // paid, and the check matters because the instalments are deleted below.
    const int pagas = conexao()
                          .value(QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 "
                                                "and TIPO_LANCAMENTO = 'O' and ID_EMPRESA = :pa1 and "
                                                "(coalesce(TOTAL_PAGO, 0) > 0 or coalesce(QTD_PAGTOS, 0) > 0)"),
                                 {IDOS, IDEmpresa})
                          .toInt();
    if (pagas > 0) {
        Messages::warning(QStringLiteral("Atenção...\rA Ordem de Serviço tem parcelas a receber já pagas e não "
                                         "pode ser reaberta."));
        return false;
    }
    JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... atualizando tela."), QStringLiteral("executando..."),
                                      Owner);
    // The pause comes before the transaction is opened, so the order's row is not kept locked
    // during it.
    espera.pausa(1000);
    try {
        SqlTransaction tx(conexao());
        // Another workstation may have reopened it meanwhile: an open order has nothing to undo.
        if (validadoTravado(IDOS) != QLatin1String("S"))
            abortSilently();
        // Only the flag goes back. The time, final value, amount received and change stay in the
        // row until the next closing overwrites them.
        conexao().execute(QStringLiteral("update ORDEMSERVICO set VALIDADO = 'N' where ID = :pa0"), {IDOS});
        // The movements go with their links; the links first, as they point at them.
        QList<std::pair<int, int>> movimentos;
        // Distinct because Fechar writes two links for one movement, which would otherwise be
        // listed twice.
        auto links = conexao().query(QStringLiteral("select distinct ID_CAIXA_MOVIMENTO, ID_CAIXA from "
                                                    "ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = :pa0 and "
                                                    "ID_EMPRESA = :pa1"),
                                     {IDOS, IDEmpresa});
        // Gathered in full before the links are deleted, as they are the only record here of which
        // movements belong to the order.
        while (links.next())
            movimentos << std::pair{links.value(0).toInt(), links.value(1).toInt()};
        conexao().execute(QStringLiteral("delete from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = :pa0 and "
                                         "ID_EMPRESA = :pa1"),
                          {IDOS, IDEmpresa});
        // A link whose movement ID is 0 or less has no cash row to delete and is skipped.
        for (const auto &[movimento, caixa] : movimentos)
            if (movimento > 0)
                conexao().execute(QStringLiteral("delete from CAIXA_MOVIMENTO where ID = :pa0 and ID_EMPRESA = :pa1 "
                                                 "and ID_CAIXA = :pa2"),
                                  {movimento, IDEmpresa, caixa});
        // The payments go too, so the next closing takes them from the start.
        excluirAuditado(QStringLiteral("OSPAGAMENTO"), QStringLiteral("IDOS = :pa0 and ID_EMPRESA = :pa1"),
                        {IDOS, IDEmpresa}, QStringLiteral("OS Pagamentos"), IDUsuario);
        // TIPO_LANCAMENTO belongs in the condition: NUM_NOTA alone could also match a receivable
        // of another kind that bears the same number.
        excluirAuditado(QStringLiteral("LANCAMENTO_A_RECEBER"),
                        QStringLiteral("NUM_NOTA = :pa0 and ID_EMPRESA = :pa1 and TIPO_LANCAMENTO = 'O'"),
                        {IDOS, IDEmpresa}, QStringLiteral("Lançamentos A Receber"), IDUsuario);
        excluirAuditado(QStringLiteral("CHEQUE_EXTERNO"), QStringLiteral("NUM_OS = :pa0 and ID_EMPRESA = :pa1"),
                        {IDOS, IDEmpresa}, QStringLiteral("Cheques Externos"), IDUsuario);
        // Written after the flag is changed, so the text records the order as reopened.
        auditar(IDUsuario, QStringLiteral("R"), colunasOS(IDOS));
        tx.commit();
    } catch (const Error &e) {
        // Brings the header back to the stored state, which after a failure is still the closed
        // order or whatever another workstation has made of it.
        salesData().SelecionaOrdemServicoID(IDOS);
        Messages::postingFailed(
            e, QStringLiteral("Atenção...\rA Ordem de Serviço não foi reaberta.\rErro :"));
        return false;
    }
    // The waiting window is closed once the commit is done, ahead of the reload that shows the
    // order open again.
    espera.fecha();
    salesData().SelecionaOrdemServicoID(IDOS);
    return true;
}
