// A workstation of its own for the tests that need two at once: opens the database given in
// this process, runs one operation of the client data modules and prints what came of it, one
// line each ("drew 00000011", "recorded 00000011 false", "message <text>", "lot 7", "held",
// "done"), line breaks of messages written as \n.
//
//   test_workstation DATABASE insert NUMBER SERIES   records an NF-e number
//   test_workstation DATABASE record SERIES          draws the series' next number and records
//                                                    it, drawing again while another
//                                                    workstation recorded it first
//   test_workstation DATABASE list SERIES            the numbers recorded in the series
//   test_workstation DATABASE lot                    reserves the next lot number
//
// With --hold last, the operation runs in a transaction that stays open until a line arrives on
// standard input.
//
//   test_workstation DATABASE serve USER            a workstation where USER is logged in: it
//                                                    takes commands, one a line, on standard
//                                                    input, and ends each with "done"
//
// The commands of a served workstation run the postings as the screens call them:
//   receber ID VALOR         pays the receivable in cash (the settlement screens' service),
//                            the title read first as the screen shows it; "receber ID VALOR
//                            credito" takes instead the bank return's unidentified credit of
//                            that value the settlement offers (with "espera", the offer is
//                            answered before the wait)
//   pagar ID VALOR           pays the payable in cash
//   fechar-venda ID TIPO     closes the counter sale, its total paid with payment type TIPO
//   fechar-orcamento ID TIPO closes the quote from its screen, paid with payment type TIPO
//   fechar-nota ID DIA       closes the exit nota of that day (dd/MM/yyyy) from its screen
//   fechar-caixa             closes the user's cash of today from the cash book screen
//   lote-receber ID,ID,...   settles the receivables in one batch, in cash, paid in full
//   renegociar CLIENTE NOTA DE ATE N PRIMEIRO   renegotiates the customer's instalments DE to
//                            ATE of document NOTA into N monthly ones from PRIMEIRO
//                            (dd/MM/yyyy), for what the list shows they owe, with agency 1;
//                            answers "renegotiated" or "refused"
// These and "receber", followed by "espera", say "waiting" and wait for a line with the
// payment dialog, the title, the nota, the cash, the batch's list or the renegotiation's list
// shown: another workstation may change it meanwhile.
// While a posting waits for another workstation's lock the workstation says, once each time
// the notice shows, "notice <its text>": its window is painted meanwhile.
//   retorno CONTA ARQUIVO    reads the bank's return file for the account and settles it
//   numeros SERIE N          draws and records N numbers of the series, drawing again while
//                            another workstation recorded one first
//   remessa-venda VENDA CLIENTE CONTA   ticks every instalment of the sale on its receivables
//                            tab and sends them to the bank account ("Gerar Remessa"); answers
//                            the nossos números the instalments hold
//   remessa-consulta CONTA   lists the open instalments due from a year ago to a year ahead not
//                            yet sent to a bank on the collection screen, ticks them all and
//                            sends them to the account; answers the nossos números as above;
//                            followed by "espera", says "waiting" with the list on the screen
//                            and waits for a line before it sends them
//   excluir-pagar ID         deletes the payable from the payables screen (F3 and the master
//                            password), the list read first; "excluir-receber ID" the same on
//                            the receivables screen; followed by "espera", says "waiting" with
//                            the list on the screen and waits for a line before the delete;
//                            answers "kept" or "deleted"
//   cancelamento-venda ID PROTOCOLO   records the cancellation of the sale's document that the
//                            authority registered (135 with the protocol), as the sale screen
//                            does with the authority's answer; "cancelamento-nota ID PROTOCOLO"
//                            the same for a nota; answers "recorded" or "refused"
//   emitir VENDA MODELO      emits the closed sale's NF-e (55) or NFC-e (65) from the sale
//                            screen: the sale opened from its day's list and its document's
//                            button pressed; the emission window, given its number, is answered
//                            as the authority authorising that document answers (no authority
//                            runs here); followed by "espera", says "drew <number>" and
//                            "waiting" with the window open and waits for a line; answers the
//                            sale's number and model ("00000001/65")
//   excluir-cliente ID       deletes the customer from its registry (the list of every customer
//                            read, the customer chosen, F3 and Yes); "excluir-fornecedor ID" the
//                            supplier from its registry; followed by "espera", says "waiting"
//                            with the confirmation on the screen and waits for a line before
//                            answering it; answers "kept" or "deleted"
// Each answers "message <text>" for a message box, "window <text>" for a message window and
// "result <value>"; "hold <command>" runs the command in a transaction left open, says "held"
// and commits when the line "go" arrives: another workstation meanwhile meets its locks.
#include "products/warehouse/WarehouseData.h"
#include "support/ScriptedMessages.h"

#include "core/Mensagem.h"
#include "core/PartyLookups.h"
#include "shell/ProgramEntry.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "core/SenhaMaster.h"
#include "finance/accounts/payables/LancamentosAPagar.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/collection/ConsultaLanctoReceber.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cash/Caixa.h"
#include "finance/banking/bank/RetornoCobranca.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "fiscal/invoicing/nota/CancelamentoNota.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdTransactions.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LockWaitNotice.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/NFCupom.h"
#include "core/SaleRecords.h"
#include "dfe/services/DFeUtilities.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "platform/Format.h"
#include "sales/closing/FechamentoCupom.h"
#include "sales/closing/CancelamentoVenda.h"
#include "sales/closing/NFCupomRecebiveis.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "sales/SalesData.h"
#include "sales/quotes/Orcamento.h"
#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/CadFornecedor.h"
#include "finance/banking/ConsultaContaCorrente.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

namespace {

void say(const QString &line)
{
    QString text = line;
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void sayMessages(ScriptedMessages &messages)
{
    for (const QString &text : messages.texts())
        say(QStringLiteral("message ") + text);
    messages.clear();
}

// The next NF-e number of the series as the sale and invoice screens draw it.
QString nextNumber(const QString &serie)
{
    invoicingData().SelecionaSequencialNFe(serie, kModeloNFe);
    ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
    const int last =
        ultimo->isEmpty() ? 0 : ultimo->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger();
    return QStringLiteral("%1").arg(last + 1, 8, 10, QLatin1Char('0'));
}

int run(const QStringList &args, ScriptedMessages &messages)
{
    const QString command = args.value(2);
    if (command == QLatin1String("insert")) {
        const bool ok = invoicingData().NFe_Inserir_Sequencia(args.value(3), args.value(4), kModeloNFe);
        say(QStringLiteral("recorded %1 %2").arg(args.value(3), ok ? "true" : "false"));
    } else if (command == QLatin1String("record")) {
        for (int tries = 0; tries < 5; ++tries) {
            const QString numero = nextNumber(args.value(3));
            say(QStringLiteral("drew ") + numero);
            const bool ok = invoicingData().NFe_Inserir_Sequencia(numero, args.value(3), kModeloNFe);
            say(QStringLiteral("recorded %1 %2").arg(numero, ok ? "true" : "false"));
            sayMessages(messages);
            if (ok)
                break;
        }
    } else if (command == QLatin1String("list")) {
        QSqlQuery q = DMServer->Conexao->query(
            QStringLiteral(
                "select NUM_NOTA from SEQUENCIAL_NFE where SERIE = :pa0 order by NUM_NOTA"),
            {args.value(3)});
        QStringList numeros;
        while (q.next())
            numeros << q.value(0).toString();
        say(QStringLiteral("numbers ") + numeros.join(QLatin1Char(',')));
    } else if (command == QLatin1String("lot")) {
        say(QStringLiteral("lot %1").arg(warehouseData().SelecionaMaxProdutoSeqLote()));
    } else {
        say(QStringLiteral("unknown command ") + command);
        return 2;
    }
    sayMessages(messages);
    return 0;
}

// --- a served workstation ---------------------------------------------------------------------

// What the served commands' dialogs are answered with.
struct Respostas
{
    int tipoPagamento = 0; // the sale's payment type
    QString valorVenda;    // the sale's total as typed
    int contaBancaria = 0; // the account the bank return is read for
    bool esperar = false;  // wait for a line with the payment dialog open
    QString pastaXml;      // where an emitted document's file is kept
};

// Says "waiting" and waits for a line: the user of this workstation looks at the screen while
// another one works.
void esperarLinha()
{
    say(QStringLiteral("waiting"));
    std::string linha;
    std::getline(std::cin, linha);
}

void instalarDialogos(Respostas &respostas)
{
    ModalRunner::setRunner([&respostas](QDialog *d) {
        if (auto *janela = qobject_cast<TfrmMensagem *>(d)) {
            say(QStringLiteral("window ") + janela->lblMensagem->text());
            return int(QDialog::Accepted);
        }
        if (auto *pagamento = qobject_cast<TfFormBaseEfetuaPagamento *>(d)) {
            pagamento->show();
            if (respostas.esperar)
                esperarLinha();
            pagamento->ComboTipoPagamento->setKey(respostas.tipoPagamento);
            pagamento->EditValorPago->setText(respostas.valorVenda);
            Handlers::run([&] { pagamento->EditValorPagoExit(); });
            pagamento->botaoSim->click();
            if (pagamento->isVisible())
                pagamento->btnFimSair->click();
            return pagamento->result();
        }
        if (auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d)) {
            lote->show();
            if (respostas.esperar)
                esperarLinha();
            lote->sbMTodosClick();
            lote->dblTipoRecebimento->setCurrentIndex(
                lote->dblTipoRecebimento->findData(respostas.tipoPagamento));
            Handlers::run([&] { lote->bbGravarClick(); });
            return lote->result();
        }
        if (auto *janela = qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            // The authority authorises the document of the number the window was given.
            if (respostas.esperar) {
                say(QStringLiteral("drew ") + janela->sNumNF);
                esperarLinha();
            }
            const int modelo = janela->Tipo_Geracao_NF == obNFCe ? 65 : 55;
            const QString chave = GerarChaveAcesso(
                35, QDateTime::currentDateTime(), QStringLiteral("11222333000181"), janela->iSerie,
                Format::onlyDigits(janela->sNumNF).toInt(), 1, 24681357, modelo);
            const QString arquivo = respostas.pastaXml + QLatin1Char('/') + chave + QStringLiteral("-procNFe.xml");
            QFile xml(arquivo);
            if (xml.open(QIODevice::WriteOnly))
                xml.write("<nfeProc/>");
            janela->bProcesso_Geracao_OK = true;
            janela->WS_cStat = 100;
            janela->sChaveAcessoNFe = QStringLiteral("NFe") + chave;
            janela->sRespostaSEFAZ = QStringLiteral("100 - Autorizado o uso da NF-e");
            janela->sWS_Protocolo = QStringLiteral("135190000000002");
            janela->sNomeCaminhoArquivoXML = arquivo;
            return int(QDialog::Accepted);
        }
        if (auto *senha = qobject_cast<TfSenhaMaster *>(d)) {
            senha->bOKConfirmado = true;
            return int(QDialog::Accepted);
        }
        if (auto *conta = qobject_cast<TfConsultaContaCorrente *>(d)) {
            conta->show();
            conta->Confirmou =
                DMClient2->cdsBanco_Conta->locate(QStringLiteral("ID"), respostas.contaBancaria);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
}

int pagarReceber(int id, double valor, bool esperar, bool credito)
{
    QSqlQuery q = DMServer->Conexao->query(
        QStringLiteral("select ID_EMPRESA, DT_VENCIMENTO, PARCELA, PARCELA_DE, NUM_DOCUMENTO, "
                       "NUM_NOTA, TIPO_LANCAMENTO from LANCAMENTO_A_RECEBER where ID = :pa0"),
        {id});
    if (!q.next()) {
        say(QStringLiteral("error no receivable %1").arg(id));
        return 0;
    }
    ReceivableSettlement::Titulo t;
    t.id = id;
    t.idEmpresa = q.value(0).toInt();
    t.nomeCliente = QStringLiteral("CLIENTE");
    t.vencimento = q.value(1).toDate();
    t.parcela = q.value(2).toInt();
    t.parcelaDe = q.value(3).toInt();
    t.numDocumento = q.value(4).toString();
    t.numNota = q.value(5).toInt();
    t.tipoLancamento = q.value(6).toString().trimmed();
    ReceivableSettlement::Pagamento p;
    p.data = QDate::currentDate();
    p.idTipoPagamento = 1;
    p.valor = valor;
    const int plano = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    if (!credito) {
        if (esperar)
            esperarLinha();
        return ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, plano);
    }
    // The clerk answers the settlement's offer of the return's unidentified credit, and the
    // posting goes on after the line (the question answered, another till may take it first).
    Settlement::CreditoNaoIdentificado naoIdentificado;
    const bool aceito = naoIdentificado.oferecer(
        t.idEmpresa, ReceivableSettlement::clienteDoTitulo(t.id), t.nomeCliente, p.valor);
    if (esperar)
        esperarLinha();
    const int pago = ReceivableSettlement::gravarOuAvisar(
        [&] {
            if (!aceito)
                return ReceivableSettlement::gravarBaixa(t, ReceivableSettlement::textosTela(t),
                                                         p, ReceivableSettlement::Destino::Caixa,
                                                         plano);
            return ReceivableSettlement::gravarBaixaComCredito(
                naoIdentificado, t, ReceivableSettlement::textosTela(t), p, plano);
        },
        0);
    naoIdentificado.concluir(pago > 0);
    return pago;
}

int pagarPagar(int id, double valor)
{
    QSqlQuery q = DMServer->Conexao->query(
        QStringLiteral("select ID_EMPRESA, DT_VENCIMENTO, PARCELA, PARCELA_DE, NUM_DOCUMENTO, "
                       "ID_FORNECEDOR from LANCAMENTO_A_PAGAR where ID = :pa0"),
        {id});
    if (!q.next())
        return 0;
    PayableSettlement::Titulo t;
    t.id = id;
    t.idEmpresa = q.value(0).toInt();
    t.nomeFornecedor = QStringLiteral("FORNECEDOR");
    t.vencimento = q.value(1).toDate();
    t.parcela = q.value(2).toInt();
    t.parcelaDe = q.value(3).toInt();
    t.numDocumento = q.value(4).toString();
    t.idFornecedor = q.value(5).toInt();
    PayableSettlement::Pagamento p;
    p.data = QDate::currentDate();
    p.idTipoPagamento = 1;
    p.valor = valor;
    return PayableSettlement::baixar(t, PayableSettlement::textosTela(t), p,
                                     ReceivableSettlement::Destino::Caixa,
                                     DMClient->RetornaIDFixoPlanoConta_Conta_Pagar());
}

QString fecharNota(int id, const QDate &dia, bool esperar)
{
    TfNotaFiscal tela(nullptr, QStringLiteral("Saida"));
    tela.setNameMenuAction(QStringLiteral("ac_mov_nfsaida"));
    tela.show();
    tela.dtpInicio->setDate(dia);
    tela.dtpFinal->setDate(dia);
    tela.bbLocalizarClick();
    if (!invoicingData().cdsNotaFiscalRel_Resumido->locate(QStringLiteral("ID"), id))
        return QStringLiteral("no nota");
    tela.ac_visualizarExecute();
    if (esperar)
        esperarLinha();
    Handlers::run([&] { tela.sbFecharNotaClick(); });
    return DMServer->Conexao
        ->value(QStringLiteral("select STATUS_NOTA from NOTAFISCAL where ID = :pa0"), {id})
        .toString()
        .trimmed();
}

// The user's cash of today closed from the cash book screen: its stored flag afterwards.
QString fecharCaixa(bool esperar)
{
    TfCaixa tela;
    tela.setNameMenuAction(QStringLiteral("ac_mov_caixa_tesouraria"));
    tela.show();
    const QDate hoje = DMClient2->agora().date();
    if (!bankingData().cdsCaixa->locate(QStringLiteral("DATA"), hoje))
        return QStringLiteral("no cash");
    const int id = bankingData().cdsCaixa->fieldByName(QStringLiteral("ID"))->asInteger();
    if (esperar)
        esperarLinha();
    Handlers::run([&] { tela.ac_pad_fecharcaixaExecute(); });
    return DMServer->Conexao
        ->value(QStringLiteral("select FECHADO from CAIXA where ID = :pa0"), {id})
        .toString()
        .trimmed();
}

// The quote closed from its screen: its stored flag afterwards.
QString fecharOrcamento(int id)
{
    TfOrcamento tela;
    tela.setNameMenuAction(QStringLiteral("ac_mov_orcamento"));
    tela.show();
    tela.edtFiltroID->setText(QString::number(id));
    Handlers::run([&] { tela.sbFiltraIDClick(); });
    Handlers::run([&] { tela.ac_alterarExecute(); });
    // A quote found closed is not edited, and so not closed.
    if (salesData().cdsOrcamento->isEditing())
        Handlers::run([&] { tela.sbFecharCupomClick(); });
    return DMServer->Conexao
        ->value(QStringLiteral("select VALIDADO from ORCAMENTO where ID = :pa0"), {id})
        .toString()
        .trimmed();
}

// The receivables listed as the receivables screen lists them, settled in one batch.
QString loteReceber(const QString &ids, Respostas &respostas)
{
    respostas.tipoPagamento = 1;
    QString lista;
    for (const QString &id : ids.split(QLatin1Char(',')))
        lista += (lista.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id.toInt());
    receivablesData().SelecionarLancamento_A_Receber(
        QStringLiteral(" and LAR.ID in (%1)").arg(lista), QStringLiteral(" order by LAR.ID"),
        QStringLiteral("NOME"));
    TfLancamentosAReceber_BaixaEmLote::pausaGravarMs = 0;
    TfLancamentosAReceber_BaixaEmLote lote;
    return ModalRunner::exec(&lote) == QDialog::Accepted ? QStringLiteral("settled")
                                                         : QStringLiteral("not settled");
}

QString lerRetorno(int conta, const QString &arquivo, Respostas &respostas)
{
    respostas.contaBancaria = conta;
    TfrmRetornoCobranca tela;
    tela.show();
    tela.AbrirArquivo->setText(arquivo);
    Handlers::run([&] { tela.btnLerClick(); });
    if (tela.idBancoConta() == 0)
        return QStringLiteral("not read");
    Handlers::run([&] { tela.btnProcessarRetornoClick(); });
    return QStringLiteral("processed");
}

// The nossos números of the receivables, in their order: "ID:NUMBER" each.
QString nossosNumeros(const QString &condicao, const QVariantList &params)
{
    QSqlQuery q = DMServer->Conexao->query(
        QStringLiteral("select ID, coalesce(NOSSONUMERO, '-') from LANCAMENTO_A_RECEBER where ")
            + condicao + QStringLiteral(" order by ID"),
        params);
    QStringList numeros;
    while (q.next())
        numeros << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString().trimmed();
    return numeros.join(QLatin1Char(','));
}

QString remessaDaVenda(int venda, int cliente, int conta, Respostas &respostas,
                       ScriptedMessages &messages)
{
    respostas.contaBancaria = conta;
    TfNFCupom tela(nullptr, QStringLiteral("C"));
    tela.setNameMenuAction(QStringLiteral("ac_mov_cupom"));
    tela.show();
    tela.Recebiveis->carregarContasReceber(venda, cliente);
    Handlers::run([&] { tela.Recebiveis->sbMarcarClick(); });
    messages.answerYes();
    Handlers::run([&] { tela.Recebiveis->btnGerarRemessaClick(); });
    return nossosNumeros(QStringLiteral("NUM_NOTA = :pa0 and ID_CLIENTE = :pa1"), {venda, cliente});
}

QString remessaDaConsulta(int conta, bool esperar, Respostas &respostas,
                          ScriptedMessages &messages)
{
    respostas.contaBancaria = conta;
    TfConsultaLanctoReceber tela;
    tela.show();
    const QDate hoje = QDate::currentDate();
    tela.dtIni->setDate(hoje.addYears(-1));
    tela.dtFim->setDate(hoje.addYears(1));
    Handlers::run([&] { tela.bbLocalizarClick(); });
    Handlers::run([&] { tela.sbMarcarClick(); });
    if (esperar)
        esperarLinha();
    messages.answerYes();
    Handlers::run([&] { tela.btnDefinirBancoClick(); });
    return nossosNumeros(QStringLiteral("ID_BANCO_CONTA = :pa0"), {conta});
}

// The customer's instalments of a document renegotiated as the renegotiation screen saves
// them: the list read first (the balances it shows), then the save.
QString renegociar(const QStringList &partes, bool esperar)
{
    const int cliente = partes.value(1).toInt();
    const int nota = partes.value(2).toInt();
    const int de = partes.value(3).toInt();
    const int ate = partes.value(4).toInt();
    const int n = partes.value(5).toInt();
    const QDate primeiro = QDate::fromString(partes.value(6), QStringLiteral("dd/MM/yyyy"));
    ClientDataSet *lista = receivablesData().cdsLancamento_A_Receber;
    receivablesData().SelecionarLancamento_Receber_Cupom_IDCliente(
        cliente, QStringLiteral(" and NUM_NOTA = %1").arg(nota));
    QMap<int, double> mostrados;
    double saldo = 0;
    for (lista->first(); !lista->eof(); lista->next()) {
        const int parcela = lista->fieldByName(QStringLiteral("PARCELA"))->asInteger();
        const double s = ReceivablesData::saldoDaParcela(lista);
        if (parcela >= de && parcela <= ate && s > 0) {
            mostrados.insert(lista->fieldByName(QStringLiteral("ID"))->asInteger(), s);
            saldo += s;
        }
    }
    if (esperar)
        esperarLinha();
    const double parcela = saldo / n;
    const bool ok = receivablesData().RenegociarVencimentos(
        cliente, 1, 1, nota, de, ate, n, QStringLiteral("R"), QStringLiteral("RENEG"),
        QDateTime(primeiro, QTime(0, 0)), parcela, 1, 0, 0, 0, saldo, mostrados);
    return ok ? QStringLiteral("renegotiated") : QStringLiteral("refused");
}

// A title deleted from its ledger's screen as a clerk does: the screen's list read over the
// title's due date, then F3 with the master password given. Whether the title is still there.
template <typename Tela>
QString excluirTitulo(const char *acao, const char *tabela, int id, bool esperar,
                      ClientDataSet *(*lista)())
{
    Tela tela;
    tela.setNameMenuAction(QString::fromLatin1(acao));
    tela.show();
    const QDate vencimento =
        DMServer->Conexao
            ->value(QStringLiteral("select DT_VENCIMENTO from %1 where ID = :pa0")
                        .arg(QLatin1String(tabela)),
                    {id})
            .toDate();
    tela.dtpInicio->setDate(vencimento);
    tela.dtpFinal->setDate(vencimento);
    Handlers::run([&] { tela.bbLocalizarClick(); });
    if (!lista()->locate(QStringLiteral("ID"), id))
        return QStringLiteral("not listed");
    if (esperar)
        esperarLinha();
    Handlers::run([&] { tela.ac_excluirExecute(); });
    return DMServer->Conexao->exists(
               QStringLiteral("select 1 from %1 where ID = :pa0").arg(QLatin1String(tabela)), {id})
               ? QStringLiteral("kept")
               : QStringLiteral("deleted");
}

// The workstation's message boxes: a confirmation the clerk reads while another workstation
// works waits for a line before its answer.
class MensagensDaEstacao : public ScriptedMessages
{
public:
    bool esperarNaConfirmacao = false;
    bool confirm(const QString &text, const QString &title, bool defaultYes) override
    {
        if (std::exchange(esperarNaConfirmacao, false))
            esperarLinha();
        return ScriptedMessages::confirm(text, title, defaultYes);
    }
};

// A customer or supplier deleted from its registry as a clerk does: every party listed, the one
// chosen in the list, F3 and Yes. Whether it is still there.
template <typename Tela>
QString excluirParte(const char *acao, const char *tabela, int id, bool esperar,
                     MensagensDaEstacao &messages, ClientDataSet *lista)
{
    Tela tela;
    tela.setNameMenuAction(QString::fromLatin1(acao));
    tela.show();
    Handlers::run([&] { tela.bbLocalizarClick(); });
    if (!lista->locate(QStringLiteral("ID"), id))
        return QStringLiteral("not listed");
    messages.esperarNaConfirmacao = esperar;
    messages.answerYes();
    Handlers::run([&] { tela.ac_excluirExecute(); });
    messages.esperarNaConfirmacao = false;
    return DMServer->Conexao->exists(QStringLiteral("select 1 from %1 where ID = :pa0")
                                         .arg(QLatin1String(tabela)),
                                     {id})
               ? QStringLiteral("kept")
               : QStringLiteral("deleted");
}

// The closed sale of a day emitted from the sale screen as a clerk does: the day's sales
// listed, the sale opened (F4), its NF-e or NFC-e button pressed. The sale's number and model.
QString emitirVenda(int id, int modelo, bool esperar, Respostas &respostas)
{
    const QDate dia = DMServer->Conexao
                          ->value(QStringLiteral("select DATA from CUPOMFISCAL where IDCUPOM = :pa0"), {id})
                          .toDate();
    TfNFCupom tela(nullptr, QStringLiteral("C"));
    tela.setNameMenuAction(QStringLiteral("ac_mov_cupom"));
    tela.show();
    tela.AbrirListaPeriodo(dia, dia);
    if (!saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id))
        return QStringLiteral("not listed");
    Handlers::run([&] { tela.ac_visualizarExecute(); });
    respostas.esperar = esperar;
    Handlers::run([&] {
        if (modelo == 65)
            tela.sbEmitirNFCeClick();
        else
            tela.sbEmitirNFeClick();
    });
    respostas.esperar = false;
    return DMServer->Conexao
        ->value(QStringLiteral("select trim(NUMERO) || '/' || MODELO_NF from CUPOMFISCAL where IDCUPOM = :pa0"),
                {id})
        .toString();
}

// One served command; false for an unknown one.
bool servir(const QStringList &partes, Respostas &respostas, ScriptedMessages &messages)
{
    const QString comando = partes.value(0);
    if (comando == QLatin1String("receber")) {
        // The clerk takes the unidentified credit of a bank return the settlement offers.
        const bool credito = partes.mid(3).contains(QLatin1String("credito"));
        if (credito)
            messages.answerYes();
        say(QStringLiteral("result %1")
                .arg(pagarReceber(partes.value(1).toInt(), partes.value(2).toDouble(),
                                  partes.mid(3).contains(QLatin1String("espera")), credito)));
    } else if (comando == QLatin1String("pagar")) {
        say(QStringLiteral("result %1")
                .arg(pagarPagar(partes.value(1).toInt(), partes.value(2).toDouble())));
    } else if (comando == QLatin1String("fechar-venda")) {
        const int id = partes.value(1).toInt();
        respostas.tipoPagamento = partes.value(2).toInt();
        respostas.esperar = partes.value(3) == QLatin1String("espera");
        respostas.valorVenda =
            QString::number(
                DMServer->Conexao
                    ->value(
                        QStringLiteral("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = :pa0"),
                        {id})
                    .toDouble(),
                'f', 2)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        TFechamentoCupom fechamento(id, QStringLiteral("C"));
        bool fechou = false;
        Handlers::run([&] { fechou = fechamento.Fechar(); });
        say(QStringLiteral("result %1").arg(fechou ? "closed" : "refused"));
    } else if (comando == QLatin1String("fechar-orcamento")) {
        respostas.tipoPagamento = partes.value(2).toInt();
        respostas.esperar = partes.value(3) == QLatin1String("espera");
        respostas.valorVenda =
            QString::number(DMServer->Conexao
                                ->value(QStringLiteral("select TOTALLIQUIDO from ORCAMENTO "
                                                       "where ID = :pa0"),
                                        {partes.value(1).toInt()})
                                .toDouble(),
                            'f', 2)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        say(QStringLiteral("result ") + fecharOrcamento(partes.value(1).toInt()));
    } else if (comando == QLatin1String("fechar-caixa")) {
        say(QStringLiteral("result ") + fecharCaixa(partes.value(1) == QLatin1String("espera")));
    } else if (comando == QLatin1String("lote-receber")) {
        respostas.esperar = partes.value(2) == QLatin1String("espera");
        say(QStringLiteral("result ") + loteReceber(partes.value(1), respostas));
    } else if (comando == QLatin1String("fechar-nota")) {
        say(QStringLiteral("result ") +
            fecharNota(partes.value(1).toInt(),
                       QDate::fromString(partes.value(2), QStringLiteral("dd/MM/yyyy")),
                       partes.value(3) == QLatin1String("espera")));
    } else if (comando == QLatin1String("retorno")) {
        say(QStringLiteral("result ") +
            lerRetorno(partes.value(1).toInt(), partes.value(2), respostas));
    } else if (comando == QLatin1String("remessa-venda")) {
        say(QStringLiteral("result ")
            + remessaDaVenda(partes.value(1).toInt(), partes.value(2).toInt(),
                             partes.value(3).toInt(), respostas, messages));
    } else if (comando == QLatin1String("remessa-consulta")) {
        say(QStringLiteral("result ")
            + remessaDaConsulta(partes.value(1).toInt(), partes.value(2) == QLatin1String("espera"),
                                respostas, messages));
    } else if (comando == QLatin1String("renegociar")) {
        say(QStringLiteral("result ")
            + renegociar(partes, partes.value(7) == QLatin1String("espera")));
    } else if (comando == QLatin1String("excluir-pagar")) {
        say(QStringLiteral("result ")
            + excluirTitulo<TfLancamentosAPagar>(
                "ac_mov_lancamentosapagar", "LANCAMENTO_A_PAGAR", partes.value(1).toInt(),
                partes.value(2) == QLatin1String("espera"),
                [] { return payablesData().cdsConsulta_A_Pagar; }));
    } else if (comando == QLatin1String("excluir-receber")) {
        say(QStringLiteral("result ")
            + excluirTitulo<TfLancamentosAReceber>(
                "ac_mov_lancamentosareceber", "LANCAMENTO_A_RECEBER", partes.value(1).toInt(),
                partes.value(2) == QLatin1String("espera"),
                [] { return receivablesData().cdsConsulta_A_Receber; }));
    } else if (comando == QLatin1String("cancelamento-venda")
               || comando == QLatin1String("cancelamento-nota")) {
        VendaFiscal::CancelamentoRegistrado c;
        c.cStat = 135;
        c.resposta = QStringLiteral("135 - Evento registrado e vinculado a NF-e");
        c.protocolo = partes.value(2);
        const int id = partes.value(1).toInt();
        bool gravado = false;
        Handlers::run([&] {
            gravado = comando == QLatin1String("cancelamento-venda") ? CancelamentoVenda::registrar(id, c)
                                                                       : CancelamentoNota::registrar(id, c);
        });
        say(QStringLiteral("result ") + (gravado ? QStringLiteral("recorded") : QStringLiteral("refused")));
    } else if (comando == QLatin1String("emitir")) {
        say(QStringLiteral("result ")
            + emitirVenda(partes.value(1).toInt(), partes.value(2).toInt(),
                          partes.value(3) == QLatin1String("espera"), respostas));
    } else if (comando == QLatin1String("excluir-cliente")) {
        say(QStringLiteral("result ")
            + excluirParte<TfCadClienteDizimista>("ac_cliente", "CLIENTE", partes.value(1).toInt(),
                                                  partes.value(2) == QLatin1String("espera"),
                                                  static_cast<MensagensDaEstacao &>(messages),
                                                  partyLookups().cdsConsCliente));
    } else if (comando == QLatin1String("excluir-fornecedor")) {
        say(QStringLiteral("result ")
            + excluirParte<TfCadFornecedor>("ac_cad_fornecedor", "FORNECEDOR",
                                            partes.value(1).toInt(),
                                            partes.value(2) == QLatin1String("espera"),
                                            static_cast<MensagensDaEstacao &>(messages),
                                            partyLookups().cdsConsFornecedor));
    } else if (comando == QLatin1String("numeros")) {
        QStringList numeros;
        for (int i = 0; i < partes.value(2).toInt(); ++i) {
            for (int tentativa = 0; tentativa < 50; ++tentativa) {
                const QString numero = nextNumber(partes.value(1));
                if (invoicingData().NFe_Inserir_Sequencia(numero, partes.value(1), kModeloNFe)) {
                    numeros << numero;
                    break;
                }
                if (!invoicingData().numberTakenElsewhere())
                    break;
            }
        }
        say(QStringLiteral("result ") + numeros.join(QLatin1Char(',')));
    } else {
        return false;
    }
    sayMessages(messages);
    return true;
}

int serve(ScriptedMessages &messages)
{
    Respostas respostas;
    QTemporaryDir pastaXml;
    respostas.pastaXml = pastaXml.path();
    instalarDialogos(respostas);
    EventWait::showPauseMs = 0;
    EventWait::resultPauseMs = 0;
    // Runs only while events are processed: a posting waiting for a lock paints its window.
    // Each wait shows a notice of its own: it is told once.
    QTimer aviso;
    QPointer<QWidget> avisado;
    QObject::connect(&aviso, &QTimer::timeout, [&avisado] {
        QWidget *w = LockWaitNotice::current();
        if (!w || !w->isVisible() || w == avisado.data())
            return;
        avisado = w;
        const auto *texto = w->findChild<QLabel *>(QStringLiteral("lblAvisoEspera"));
        say(QStringLiteral("notice ") + (texto ? texto->text() : QString()));
    });
    aviso.start(50);
    std::string linha;
    while (std::getline(std::cin, linha)) {
        QStringList partes =
            QString::fromStdString(linha).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        if (partes.first() == QLatin1String("quit"))
            break;
        const bool segurar = partes.first() == QLatin1String("hold");
        if (segurar)
            partes.removeFirst();
        try {
            if (segurar) {
                SqlTransaction tx(*DMServer->Conexao);
                if (!servir(partes, respostas, messages))
                    say(QStringLiteral("unknown command ") + partes.join(QLatin1Char(' ')));
                say(QStringLiteral("held"));
                std::getline(std::cin, linha);
                tx.commit();
            } else if (!servir(partes, respostas, messages)) {
                say(QStringLiteral("unknown command ") + partes.join(QLatin1Char(' ')));
            }
        } catch (const std::exception &e) {
            sayMessages(messages);
            say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
        }
        say(QStringLiteral("done"));
    }
    ModalRunner::setRunner(nullptr);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool hold = args.last() == QLatin1String("--hold");
    if (hold)
        args.removeLast();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: test_workstation BANCO COMANDO [ARGUMENTOS] [--hold]\n");
        return 2;
    }
    // A test server on a loaded machine may take longer than a shop's limit to answer.
    const int esperaServidor = qEnvironmentVariableIntValue("BRENTA_TEST_CONNECT_TIMEOUT");
    // A test that makes a posting wait out the lock time gives a shorter one.
    if (const int espera = qEnvironmentVariableIntValue("BRENTA_TEST_LOCK_TIMEOUT"); espera > 0)
        FirebirdTransactions::setLockTimeoutSeconds(espera);
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    IniFile ini(QDir(folder.path()).filePath(QStringLiteral("dbxconnections.ini")));
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("Database"), args[1]);
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("Database"), args[1]);
    // A server's password, given by the test that started the server.
    if (const QString senha = qEnvironmentVariable("BRENTA_TEST_DB_PASSWORD"); !senha.isEmpty())
        ini.writeString(QStringLiteral("DEFAULTS"), QStringLiteral("Password"), senha);
    ini.save();
    // The remittances this workstation writes stay in its own folder.
    IniFile caminhos(QDir(folder.path()).filePath(QStringLiteral("ConfigCaminhos.ini")));
    caminhos.writeString(QStringLiteral("Cobranca"), QStringLiteral("DIR_REMESSA"),
                         QDir(folder.path()).filePath(QStringLiteral("remessa")));
    caminhos.save();

    MensagensDaEstacao messages;
    int rc = 0;
    {
        DMServer = new TDMServer();
        DMServer2 = new TDMServer2();
        DMClient = new TDMClient();
        DMClient->idEmpresa_DM = 1;
        DMClient2 = new TDMClient2();
        if (esperaServidor > 0) {
            for (SqlConnection *c : {DMServer->Conexao, DMServer->ConexaoDBNFe})
                c->setConnectTimeout(esperaServidor);
        }
        // The area modules go with the main one, also where a test deletes that by hand.
        for (const ProgramEntry::Module &m : ProgramEntry::areaDataModules())
            m.create(DMClient);
        const bool servida = args.value(2) == QLatin1String("serve");
        if (servida) {
            DMClient->IDUsuario = args.value(3).toInt();
            DMRelServer = new TDMRelServer();
            DMRelClient = new TDMRelClient();
        }
        try {
            if (servida) {
                rc = serve(messages);
            } else if (hold) {
                SqlTransaction tx(*DMServer->Conexao);
                rc = run(args, messages);
                say(QStringLiteral("held"));
                std::string line;
                std::getline(std::cin, line);
                tx.commit();
            } else {
                rc = run(args, messages);
            }
            if (!servida)
                say(QStringLiteral("done"));
        } catch (const std::exception &e) {
            say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
            rc = 1;
        }
        if (servida) {
            delete DMRelClient;
            delete DMRelServer;
            DMRelClient = nullptr;
            DMRelServer = nullptr;
        }
        delete DMClient2;
        delete DMClient;
        delete DMServer2;
        delete DMServer;
    }
    return rc;
}
