// Closing a nota into stock, costs, payables and its purchase order; reopening it; redoing the
// cost of its products.
#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "core/TotaisGravados.h"
#include "core/Utilities.h"
#include "customers/CustomersData.h"
#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/CancelamentoNota.h"
#include "fiscal/invoicing/nota/CustoNotaFiscal.h"
#include "fiscal/invoicing/nota/NFEntradaEfetuaPagto.h"
#include "fiscal/invoicing/nota/NotaFiscalEspera.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "screens/NotaFiscal_QtdParcelasFatura.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "products/purchasing/PurchasingData.h"
#include "products/registry/ProductsData.h"
#include "products/stock/StockData.h"
#include "screens/JanelasFechamento.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using notafiscal::dec2;

namespace {

// Heads the CFOP stock notices and the success message of the cost correction; closing and
// reopening report their success under kModuloNotaSucesso.
const QString kModuloNota = QStringLiteral("Modulo - Nota Fiscal");
const QString kModuloNotaSucesso = QStringLiteral("Modulo - NOTA FISCAL");

// The connection on which this code opens its transactions. A statement run through it between the
// SqlTransaction and its commit belongs to that posting, so the helpers below take no connection
// argument.
SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

// Ends the posting when a step that reports its own errors says it failed.
void exigir(bool ok)
{
    if (!ok)
        abortSilently();
}

QString contador(int i)
{
    // Pads to three digits so the progress text keeps its width: 7 becomes "007", while 1234 stays
    // "1234" because the width is a minimum and cuts nothing.
    return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
}

using Espera = NotaFiscalEspera;

// What the CFOP decides for a posting. moveEstoque lets the items change stock; creditoAtivo marks
// a fixed-asset purchase, for which postarCustos writes neither product prices nor cost records
// nor the items' cost.
struct FlagsCfop
{
    bool moveEstoque = false;
    bool creditoAtivo = false;
};

FlagsCfop flagsCfop(const QString &cfop)
{
    // Both flags start false and stay so when the CFOP is not in the table, so an unknown code
    // moves no stock and is not treated as a fixed asset.
    FlagsCfop f;
    auto q = conexao().query(QStringLiteral("select MOV_ESTOQUE, CFOP_CREDITO_ATIVO_IMOB from CFOP "
                                            "where ID = :pa0"),
                             {cfop});
    if (q.next()) {
        // Just "S" turns a flag on. A null, a blank or another letter reads as no; the trim keeps
        // padding blanks from spoiling the comparison.
        f.moveEstoque = q.value(0).toString().trimmed() == QLatin1String("S");
        f.creditoAtivo = q.value(1).toString().trimmed() == QLatin1String("S");
    }
    return f;
}

// The nota's status as it stands now, its row held until the closing or reopening commits:
// another workstation doing the same to the same nota waits, and then finds it done.
QString statusTravado(int id)
{
    // "with lock" makes Firebird hold the row until the transaction ends, so this must run inside
    // the caller's SqlTransaction. The status is read from the database because the dataset on
    // screen may be older than another workstation's change.
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao(), QStringLiteral("select STATUS_NOTA from NOTAFISCAL where ID = :pa0 with lock"),
        {id});
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    return linha->value(0).toString().trimmed();
}

// Whether the nota's NF-e is cancelled, read under the same hold: a cancelled nota stays as its
// cancellation left it, whoever closes it.
bool canceladaTravada(int id)
{
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao(), QStringLiteral("select NFE_SITUACAO from NOTAFISCAL where ID = :pa0 with lock"), {id});
    // A nota that is not found counts as not cancelled here. The closing calls statusTravado
    // first, and that one has already thrown when the row is gone.
    return linha && linha->value(0).toString().trimmed() == QLatin1String("C");
}

// Shared by the check before the questions, the check under the lock and the refusal to reopen, so
// the user reads the same words in the three cases.
const QString kNotaCancelada = QStringLiteral("Atenção... \nNota CANCELADO!, não pode ser alterado.");

// A nota's products total: each item's value with its own discount and surcharge, as the
// screen adds it when it stores the nota.
const TotaisGravados::Documento kTotaisDaNota{
    QStringLiteral("da Nota"),
    QStringLiteral("A Nota não pode ser fechada: altere-a e salve-a de novo."),
    QStringLiteral("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = :pa0"),
    QStringLiteral("select coalesce(VALOR_TOTAL, 0) + abs(coalesce(VALOR_ACRESCIMO, 0)) + "
                   "coalesce(VALOR_DESCONTO, 0) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0")};

// The audit table of the screen's main dataset: its name without the "cds" prefix.
QString tabelaLog()
{
    // An object named cdsNotaFiscal gives "NotaFiscal". The name is cut at 30 characters, and
    // renaming the dataset object would change the table name written to the log.
    return invoicingData().cdsNotaFiscal->objectName().mid(3).left(30);
}

} // namespace

// --- helpers ---------------------------------------------------------------------------------------

bool TfNotaFiscal::entrada() const
{
    // The comparison is exact. Whatever is not "Entrada" is handled as an exit: stock is
    // subtracted, and no payables, product costs or purchase order are touched.
    return vEntradaSaida == QLatin1String("Entrada");
}

QString TfNotaFiscal::cfopNota() const
{
    // Trimmed because the result is compared with literals such as "6.912" and with the configured
    // CFOPDEVOLUCAO, where a trailing blank would make equal codes differ.
    return nota()->fieldByName(QStringLiteral("ID_CFOP"))->asString().trimmed();
}

QString TfNotaFiscal::configuracao(const char *coluna) const
{
    // A column name cannot be a bound parameter, so it is put into the SQL text. Pass a fixed
    // literal, as the callers here do, never something typed by the user; the company id is bound
    // as usual.
    return conexao()
        .value(QStringLiteral("select %1 from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0")
                   .arg(QString::fromLatin1(coluna)),
               {clientSession().idEmpresa_DM})
        .toString()
        .trimmed();
}

// The nota as stored, on screen again: header, items, totals and the buttons of its status.
void TfNotaFiscal::reexibirNota(int id)
{
    // The open edit is cancelled before the pending changes are dropped. Payment rows entered for
    // a closing that was given up go with them; left pending, they would be written by the next
    // applyUpdates on that dataset.
    ClientDataSet *nf = nota();
    if (nf->isEditing())
        nf->cancel();
    nf->cancelUpdates();
    invoicingData().cdsNOTAFISCALPAGAMENTO->cancelUpdates();
    // The issue date is read from the database, since the list has to be reloaded for the day the
    // nota is stored under. Without a valid date the list is left alone and the nota itself is
    // still reopened on screen.
    const QDate dia = conexao()
                          .value(QStringLiteral("select DATA_EMISSAO from NOTAFISCAL where ID = :pa0"), {id})
                          .toDate();
    if (dia.isValid()) {
        invoicingData().RelNotaFiscal_Resumido(dia, dia,
                                         QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
                                         vTipo_Operacao, true);
        // The reload leaves the list without the user's position, so the nota is looked up again
        // before the totals are refreshed.
        consulta()->locate(QStringLiteral("ID"), id);
        AtualizarTotaisConsulta();
    }
    abrirNota(id);
}

// --- closing -----------------------------------------------------------------------------------------

// The payments of an entry nota, taken before anything is written: false when the user gave
// up. The rows stay pending until the closing writes them with the rest.
bool TfNotaFiscal::ConfirmarFechamentoNota()
{
    ClientDataSet *nf = nota();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    // The payments are loaded for an exit nota too, although only an entry nota asks about them:
    // escreverFechamento applies this dataset whenever it is active, and it must hold this nota's
    // rows by then.
    invoicingData().SelecionaNotaFiscaPagamento(id);
    if (!entrada())
        return true;
    TfNFEntradaEfetuaPagto pagamento(this);
    pagamento.sID = QStringLiteral("id_notafiscal");
    pagamento.IdVenda = id;
    pagamento.TotalVenda = dec2(nf->fieldByName(QStringLiteral("VALOR_TOTAL_NOTA"))->asFloat());
    // Keeps the dialog from writing the rows itself. escreverFechamento applies them inside the
    // transaction, together with the status and the stock.
    pagamento.bAplicarLinhas = false;
    ModalRunner::exec(&pagamento);
    return !pagamento.CupomCancelado;
}

void TfNotaFiscal::sbFecharNotaClick()
{
    // The closing runs in a fixed order: checks on the screen's data, validation, saving,
    // comparison of totals, the remaining questions, and then one transaction for the writes. A
    // new question belongs before the transaction, a new write inside escreverFechamento.
    exigirDireitoDeMudarRegistro();
    ClientDataSet *nf = nota();
    // m_fechando stops a second click from starting another closing while the dialogs and wait
    // windows of the first are still handling events.
    if (!nf->active() || nf->isEmpty() || m_fechando)
        return;
    if (nf->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed() == QLatin1String("V")) {
        Messages::warning(QStringLiteral("Atenção... \nNota válidada, não pode ser alterado."));
        return;
    }
    if (nf->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() == QLatin1String("C")) {
        Messages::warning(kNotaCancelada);
        return;
    }
    // For an exit nota this value has no effect, because postarCustos looks at it only for
    // entries. For an entry, answering no keeps the product prices and cost records but still
    // updates the items' cost.
    bool refazerCusto = true;
    if (entrada())
        refazerCusto = Messages::confirm(
            QStringLiteral("                      >>> Atenção <<<                \n"
                           "                     \" Preço de Custo \"              \n"
                           "Deseja refazer o preço de custo dos produtos da nota?"));
    {
        // The inner scope takes the wait window away before the saving and the questions that
        // follow, also when the validation refuses the nota.
        Espera validando(this, QStringLiteral("Validando dados..."));
        if (!ValidarNota())
            return;
    }
    // What the user typed in the header is saved first; the nota is still in edition.
    if (emEdicao())
        ac_salvarExecute();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    // No payment is asked for totals the database did not keep.
    if (const QString divergencia = TotaisGravados::divergencia(conexao(), kTotaisDaNota, {id});
        !divergencia.isEmpty()) {
        Messages::warning(divergencia);
        return;
    }

    // Every question comes before the first write, so that giving up leaves the nota as it was.
    m_fechando = true;
    // Undoes the screen side on the way out, whichever return or exception ends the function.
    // Unless escrito was set, it puts the stored nota back on screen and so discards the pending
    // payment rows.
    struct Fim
    {
        TfNotaFiscal *tela;
        int id;
        // Set only after the commit. Until then, leaving counts as giving up or failing.
        bool escrito = false;
        ~Fim()
        {
            tela->m_fechando = false;
            if (escrito)
                return;
            // A destructor is noexcept by default, so an exception leaving it would end the
            // program. This one may also run while another exception is unwinding, hence the catch
            // for everything.
            try {
                tela->reexibirNota(id);
            } catch (...) {
                // Leaving after a failure that was already shown.
            }
        }
    } fim{this, id};
    if (!ConfirmarFechamentoNota())
        return;
    // Payables come from entry notas only, and not from one whose CFOP is the configured return
    // code. The same answer is passed to escreverFechamento, so the questions asked and the rows
    // written agree.
    const bool faturas = entrada() && cfopNota() != configuracao("CFOPDEVOLUCAO");
    // Stays 0 when the nota brought its own instalments or generates no payables. escreverFaturas
    // does not use the count in the first case and is not called in the second.
    int parcelas = 0;
    if (faturas) {
        // The payables must have an account before they are written.
        if (configuracao("UTILIZAR_PLANO_CONTA_FORNEC") != QLatin1String("S"))
            postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();
    }
    // A supplier's nota that came with its instalments is paid by them: nothing to ask.
    if (faturas && duplicatasDaNota(id).isEmpty()) {
        // Giving up here still costs nothing: the return lets fim restore the screen, and the
        // payments confirmed a moment ago have not been written.
        TfNotaFiscal_QtdParcelasFatura qtd(this);
        ModalRunner::exec(&qtd);
        if (!qtd.bConfirmado)
            return;
        parcelas = qtd.editQtdParcelas->value();
    }
    const QString cfop = cfopNota();
    // This is only a notice. Whether stock moves is decided in postarCustos by the MOV_ESTOQUE
    // flag of the CFOP, so a change to this list of codes does not change the posting.
    if (cfop == QLatin1String("6.912") || cfop == QLatin1String("5.914"))
        JanelasFechamento::mensagemModulo(
            QStringLiteral("A CFOP (6.912 ou 5.914) não ira movimentar o Estoque !!!"), kModuloNota, true, this);

    {
        JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... Iniciando processo de atualizar estoque."),
                                          QStringLiteral("Executando..."), this);
        espera.pausa(300);
        try {
            // Opened only now so that the row is not locked while the user answers the questions
            // above. The price is that the status and the cancellation must be read again under
            // the lock.
            SqlTransaction tx(conexao());
            // The questions were answered while another workstation could close the same nota.
            if (statusTravado(id) == QLatin1String("V"))
                throw RecusaDaPostagem(
                    QStringLiteral("Atenção... \nNota válidada, não pode ser alterado."));
            // Tested apart from the status because a cancellation is recorded in NFE_SITUACAO: a
            // nota can be cancelled without its status being "V", and the first check above may be
            // out of date.
            if (canceladaTravada(id))
                throw RecusaDaPostagem(kNotaCancelada);
            escreverFechamento(refazerCusto, parcelas, faturas, espera);
            tx.commit();
        } catch (const Error &e) {
            // The wait window is closed before the error is shown. By now tx has been destroyed,
            // and the return lets fim bring the stored nota back.
            espera.fecha();
            Messages::postingFailed(e,
                                    QStringLiteral("Atenção...\nA Nota não foi fechada.\nErro :"));
            return;
        }
    }
    // Set before the redisplay, so that fim does not load the nota a second time. m_fechando stays
    // true through the success message, as fim is destroyed only at the end of the function.
    fim.escrito = true;
    reexibirNota(id);
    habilitarCabecalho(false);
    Messages::bringApplicationToFront();
    JanelasFechamento::mensagemModulo(QStringLiteral("NOTA FISCAL GRAVADA E FECHADA COM SUCESSO !!!"),
                                      kModuloNotaSucesso, false, this);
    LiberarMemoria();
}

void TfNotaFiscal::escreverFechamento(bool refazerCusto, int parcelas, bool gerarFaturas,
                                      JanelasFechamento::Aguarde &espera)
{
    // Runs inside the caller's transaction and reports failure by throwing, so the commit is
    // reached only if the whole sequence went through. The order matters: the payments are stored
    // before escreverFaturas queries them, and postarCustos loads the items that
    // atualizarPedidoCompra walks through.
    ClientDataSet *nf = nota();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    ClientDataSet *pagamentos = invoicingData().cdsNOTAFISCALPAGAMENTO;
    // With a limit of 0, applyUpdates returns the number of rows it could not write. More than
    // none ends the closing, since the payables may be computed from these rows.
    if (pagamentos->active() && pagamentos->applyUpdates(0) > 0)
        abortSilently();
    if (!nf->isEditing())
        nf->edit();
    // "V" is the mark of a closed nota: it refuses another closing, and the reopening demands it.
    // It is written in the same transaction as the stock, so the two cannot be committed apart.
    nf->fieldByName(QStringLiteral("STATUS_NOTA"))->setAsString(QStringLiteral("V"));
    nf->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
    nf->post();
    if (nf->applyUpdates(0) > 0)
        abortSilently();
    // What the stores left in the database, whatever they said.
    if (const QString divergencia = TotaisGravados::divergencia(conexao(), kTotaisDaNota, {id});
        !divergencia.isEmpty())
        throw RecusaDaPostagem(divergencia);

    // Only this nota's rows still at "A" go to "F"; rows in another state keep it.
    if (m_disponibilizarRomaneio)
        conexao().execute(QStringLiteral("update PRODUTO_ROMANEIO set STATUS = 'F' where ID_NOTAFISCAL = :pa0 "
                                         "and ID_EMPRESA = :pa1 and STATUS = 'A'"),
                          {id, clientSession().idEmpresa_DM});
    // Closing moves stock and is not a correction. This call comes before the purchase order step
    // because it also loads the item dataset used there.
    postarCustos(refazerCusto, true, false, espera);
    if (gerarFaturas) {
        espera.mensagem(QStringLiteral("Aguarde... Gerar Faturas a Pagar."));
        espera.linha(QStringLiteral("Faturas..."));
        escreverFaturas(parcelas);
    }
    // Zero means that no purchase order is linked. The update is limited to entries because it
    // counts goods received.
    const int pedido = nf->fieldByName(QStringLiteral("ID_PEDIDO"))->asInteger();
    if (entrada() && pedido > 0) {
        espera.mensagem(QStringLiteral("Aguarde... Atualizando pedido de compra relacionado."));
        espera.linha(QStringLiteral("Pedidos..."));
        atualizarPedidoCompra(pedido, false);
    }
    // The log entry is part of the posting: if it cannot be written, exigir ends the closing and
    // the commit is not reached.
    exigir(clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("F"),
                                         QStringLiteral("Fechou Nota ID: %1 Número: %2")
                                       .arg(id)
                                       .arg(nf->fieldByName(QStringLiteral("NUMERO"))->asString()),
                                         QDateTime::currentDateTime(), tabelaLog()));
}

// Stock of every item (when moverEstoque and the CFOP moves it) and, for an entry nota, the
// products' purchase and cost prices with their cost records and the items' cost. The cost
// correction runs the same loop without stock.
void TfNotaFiscal::postarCustos(bool refazerCusto, bool moverEstoque, bool correcao,
                                JanelasFechamento::Aguarde &espera)
{
    ClientDataSet *nf = nota();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    const int empresa = clientSession().idEmpresa_DM;
    const QString cfop = cfopNota();
    const FlagsCfop flags = flagsCfop(cfop);
    const QString devolucao = configuracao("CFOPDEVOLUCAO");
    if (!correcao)
        espera.linha(QStringLiteral("Estoque..."));
    espera.mensagem(QStringLiteral("Aguarde... Preparar/Iniciar."));

    // Loads the items into cdsNotaFiscalItemRel and leaves them there; atualizarPedidoCompra reads
    // the same rows later in the closing.
    invoicingData().SelecionaNotaFiscalItem(id);
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    // Reads a column by row number, so both loops below can go through the items without moving
    // the dataset's current record.
    auto campoItem = [it](int r, const char *nome) {
        return it->valueAt(r, it->fieldByName(QString::fromLatin1(nome)));
    };
    const QString regimeEmpresa =
        conexao()
            .value(QStringLiteral("select TIPO_REGIME from EMPRESA where ID = :pa0"), {empresa})
            .toString()
            .trimmed();
    CustoNotaFiscal::Nota n;
    n.totalNota = campo("VALOR_TOTAL_NOTA");
    n.totalProdutos = campo("VALOR_TOTAL_PRODUTOS");
    n.frete = campo("VALOR_FRETE");
    n.seguro = campo("VALOR_SEGURO");
    n.outrasDespesas = campo("OUTRAS_DESPESAS_ACESSORIAS");
    n.descontoGlobal = campo("VALOR_DESCONTO");
    n.icmsST = campo("VALOR_ICMS_ST");
    // ICMS is taken as a credit only when the nota says "N" for REGIME_SIMPLES and the company's
    // own regime is not "S". A blank REGIME_SIMPLES is not "N", so it gives no credit.
    n.creditaICMS = nf->fieldByName(QStringLiteral("REGIME_SIMPLES"))->asString().trimmed() == QLatin1String("N")
                    && regimeEmpresa != QLatin1String("S");
    // An item dataset that did not open counts as no items, and both loops are skipped.
    const int total = it->active() ? it->recordCount() : 0;
    // A first pass over the items, because the cost of one item depends on the sum of those whose
    // CST carries ST. The sum must be complete before percentualDespesas and custoUnitario receive
    // n.
    for (int r = 0; r < total; ++r) {
        if (CustoNotaFiscal::itemComST(campoItem(r, "CST").toString()))
            n.somaItensST += campoItem(r, "VALOR_TOTAL").toDouble();
    }
    // One percentage for the whole nota, stored with the items' cost at the end of the loop.
    const double pctDesp = CustoNotaFiscal::percentualDespesas(n);
    // A fixed-asset purchase is no cost of goods: no prices, no cost records.
    if (flags.creditoAtivo)
        refazerCusto = false;

    for (int r = 0; r < total; ++r) {
        const int produto = campoItem(r, "ID_PRODUTO").toInt();
        if (!correcao) {
            espera.mensagem((entrada() ? QStringLiteral("Aguarde... (+)Somar estoque. Item: ")
                                       : QStringLiteral("Aguarde... (-)Subtrair estoque. Item: "))
                            + contador(r + 1) + QStringLiteral(" de ") + contador(total));
        }
        // AlteraEstoque is called only when the caller wants stock moved and the CFOP allows it.
        // An entry item of 12 adds 12 and an exit item of 12 subtracts 12. When it returns false
        // the user is warned and the loop goes on with the item's costs.
        if (moverEstoque && flags.moveEstoque
            && !stockData().AlteraEstoque(produto, empresa, campoItem(r, "QUANTIDADE").toDouble(),
                                        entrada() ? QStringLiteral("+") : QStringLiteral("-")))
            Messages::warning(QStringLiteral("Atenção... \nO Estoque do ID :%1 , não foi acrescentado ao estoque.")
                                  .arg(produto));
        CustoNotaFiscal::Item item;
        item.unitario = campoItem(r, "VALOR_UNITARIO").toDouble();
        item.quantidade = campoItem(r, "QUANTIDADE").toDouble();
        item.taxaIPI = campoItem(r, "TAXA_IPI").toDouble();
        item.taxaICMS = campoItem(r, "TAXA_ICMS").toDouble();
        item.descontoItem = campoItem(r, "VALOR_DESCONTO").toDouble();
        item.cst = campoItem(r, "CST").toString();
        // Worked out for exits as well, but its results are used only in the entry branches below.
        const CustoNotaFiscal::Custo c = CustoNotaFiscal::custoUnitario(n, item);
        // Goods under the configured return CFOP do not set a product's purchase price, so neither
        // the price nor a cost record is written for them.
        if (entrada() && cfop != devolucao) {
            espera.linha(QStringLiteral("Custos/Produto..."));
            if (refazerCusto) {
                // The cost record depends on the price: if the product's price is not changed, the
                // user is warned and no record is inserted. If the price is changed but the record
                // fails, exigir ends the posting.
                if (!stockData().AlteraPrecoProduto(produto, item.unitario, c.custo,
                                                  campoItem(r, "RED_BASE_CALC_ICMS").toDouble(), item.cst,
                                                  campoItem(r, "ID_CFOP").toString())) {
                    Messages::warning(
                        (correcao ? QStringLiteral("Atenção... \nO Produto ID :%1 , não foi alterado o Preço de Compra.")
                                  : QStringLiteral("Atenção... o Produto ID :%1 , não foi alterado o Preço de Compra."))
                            .arg(produto));
                } else {
                    // Keeps the parts that make up the cost next to the result. The expenses
                    // figure depends on the caller: the correction records c.despesas, the closing
                    // c.despesasRateio.
                    exigir(invoicingData().InserirRateioProduto(
                        id, produto, nf->fieldByName(QStringLiteral("NUMERO"))->asString(),
                        nf->fieldByName(QStringLiteral("SERIE"))->asString(),
                        nf->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate(), item.unitario,
                        correcao ? c.despesas : c.despesasRateio, c.ipi, c.icms, c.frete, c.custo, c.icmsST,
                        c.descontoGlobal, c.descontoItem));
                }
            }
        }
        // Not tied to refazerCusto or to the return CFOP: the item's own cost is also updated when
        // the user chose to keep the product prices. Only fixed-asset purchases and exits are left
        // out.
        if (entrada() && !flags.creditoAtivo) {
            espera.linha(QStringLiteral("Custos/Produto...2"));
            if (!invoicingData().AlteraValorRateio(pctDesp, c.custo, campoItem(r, "ID").toInt(), id, produto))
                Messages::warning(QStringLiteral("Atenção... o Produto ID :%1 , não foi alterado o Valor do Rateio.")
                                      .arg(produto));
        }
    }
}

void TfNotaFiscal::escreverFaturas(int parcelas)
{
    // Collects the totals to bill, picks the account and writes one payable per instalment. The
    // totals are used only when the nota has no instalments of its own.
    ClientDataSet *nf = nota();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    const int empresa = clientSession().idEmpresa_DM;
    const int fornecedor = nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    QList<double> totais;
    // With this setting on there is one total per account group; otherwise a single total comes
    // from the nota's payments.
    if (configuracao("SEPRAR_VENCTO_TPRODUTO") == QLatin1String("S")) {
        exigir(payablesData().GerarLanctosPagarPorPlanoContas(id, empresa));
        // GerarLanctosPagarPorPlanoContas leaves its groups in this dataset of the session. Read
        // them before another call can reuse it.
        ClientDataSet *grupos = clientSession().cdsAuxiliar__;
        Field *plano = grupos->fieldByName(QStringLiteral("total_plano"));
        // The nota's discount and surcharge rates are applied to each group, since the groups are
        // billed separately.
        for (int r = 0; r < grupos->recordCount(); ++r)
            totais << CustoNotaFiscal::totalGrupo(grupos->valueAt(r, plano).toDouble(), campo("TAXA_DESCONTO"),
                                                  campo("TAXA_ACRESCIMO"));
    } else {
        double totPag = 0;
        // Sums only payments whose type has GERAR_A_RECEBER at "S". With 100,00 of such a type and
        // 50,00 of another, the total is 100,00. With none, the list still holds one total of 0,
        // which leads to the instalments at 0,00 described below.
        auto q = conexao().query(QStringLiteral("select P.VALOR from NOTAFISCALPAGAMENTO P join TIPOPAGAMENTO T "
                                                "on T.ID = P.ID_TIPOPAGAMENTO where P.ID_NOTAFISCAL = :pa0 "
                                                "and T.GERAR_A_RECEBER = 'S'"),
                                 {id});
        while (q.next())
            totPag += dec2(q.value(0).toDouble());
        totais << totPag;
    }
    // Uses the supplier's own account when the company is set up that way, otherwise the fixed
    // one. It is the same setting that made the closing ask for the fixed account before writing.
    const int conta = configuracao("UTILIZAR_PLANO_CONTA_FORNEC") == QLatin1String("S")
                          ? customersData().RetornaIDPLanoContasFornecedor(fornecedor)
                          : postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();
    const QDate emissao = nf->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate();
    // The instalments the supplier's document came with, as they came; otherwise the count
    // asked, a month apart.
    QList<CustoNotaFiscal::Parcela> lista = duplicatasDaNota(id);
    if (lista.isEmpty())
        lista = CustoNotaFiscal::parcelas(totais, parcelas, emissao);
    // Every instalment asked is written, at 0,00 too when no payment becomes a payable: the
    // shop fills in what it owes on the payables screen.
    for (const CustoNotaFiscal::Parcela &p : lista) {
        // The parameters are numbered by their place in the value list, not by column:
        // NUM_DOCUMENTO takes :pa11, the last value, while ID_PLANO_CONTA takes :pa10. The id
        // comes from the Firebird generator. Number and series are taken from the screen's edits,
        // and an instalment without a document number stores null.
        conexao().execute(
            QStringLiteral("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_INT, "
                           "ID_CHEQUE_EXT, ID_FORNECEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, "
                           "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, "
                           "TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, ID_PLANO_CONTA) "
                           "values (gen_id(GEN_LANCAMENTO_A_PAGAR_ID, 1), :pa0, 1, 0, 0, :pa1, :pa2, 'F', :pa3, "
                           ":pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa11, 0, 0, 0, 0, 0, 0, :pa10)"),
            {empresa, fornecedor, clientSession().IDUsuario, DBEditNumero->text().trimmed(), DBEditSerie->text().trimmed(),
             p.numero, p.de, emissao, p.vencimento, p.valor, conta,
             // The duplicata's own number, where the supplier's document gave one.
             p.documento.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.documento)});
    }
}

QList<CustoNotaFiscal::Parcela> TfNotaFiscal::duplicatasDaNota(int idNota) const
{
    // An empty list means that the supplier sent no instalments. The closing then asks for a
    // count, and escreverFaturas builds the instalments from the totals.
    QList<CustoNotaFiscal::Parcela> lista;
    auto q = conexao().query(QStringLiteral("select NUMERO, VENCIMENTO, VALOR from NOTAFISCAL_DUPLICATA "
                                            "where ID_NOTAFISCAL = :pa0 order by SEQUENCIA"),
                             {idNota});
    while (q.next()) {
        CustoNotaFiscal::Parcela p;
        // Numbered by the order of SEQUENCIA, from 1, as the list has not yet received this row.
        // The supplier's own number is kept separately in documento.
        p.numero = lista.size() + 1;
        p.documento = q.value(0).toString().trimmed();
        p.vencimento = q.value(1).toDate();
        p.valor = dec2(q.value(2).toDouble());
        lista << p;
    }
    // The count is known only after the last row, so it is filled in afterwards: three rows become
    // 1 of 3, 2 of 3 and 3 of 3.
    for (CustoNotaFiscal::Parcela &p : lista)
        p.de = int(lista.size());
    return lista;
}

void TfNotaFiscal::atualizarPedidoCompra(int idPedido, bool reabrindo)
{
    if (!referenceLookups().cdsUnidadeMedida->active())
        productsData().LocalizaUnidadesdeMedidas();
    // Expects the nota's items to be loaded already; postarCustos does that during the closing.
    // With reabrindo the same quantities are applied with the opposite sign.
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    Field *produto = it->fieldByName(QStringLiteral("ID_PRODUTO"));
    Field *quantidade = it->fieldByName(QStringLiteral("QUANTIDADE"));
    ClientDataSet *pi = purchasingData().cdsPedido_Compra_Item;
    for (int r = 0; r < it->recordCount(); ++r) {
        // A product that is not in the order is skipped, so a nota may carry items nobody ordered.
        if (!purchasingData().SelecionaPedidoItemIDProduto(idPedido,
                                                           it->valueAt(r, produto).toInt())
            || pi->isEmpty())
            continue;
        double multiplicador = pi->fieldByName(QStringLiteral("xMultiplicador"))->asFloat();
        // A unit without its multiplier counts one by one.
        if (multiplicador <= 0)
            multiplicador = 1;
        // Converts the nota's quantity to the order's unit. For 24 pieces and a multiplier of 12,
        // q is 2: a delivered quantity of 3 becomes 5 and a balance of 7 becomes 5. Reopening
        // gives back 3 and 7.
        const double q = it->valueAt(r, quantidade).toDouble() / multiplicador;
        Field *entregue = pi->fieldByName(QStringLiteral("QUANTIDADE_ENTREGUE"));
        Field *saldo = pi->fieldByName(QStringLiteral("SALDO_RECEBER"));
        pi->edit();
        entregue->setAsFloat(entregue->asFloat() + (reabrindo ? -q : q));
        saldo->setAsFloat(saldo->asFloat() + (reabrindo ? q : -q));
        pi->post();
        // Written item by item, because the next turn of the loop selects another product into the
        // same dataset.
        if (pi->applyUpdates(0) > 0)
            abortSilently();
    }
    // Lists just this order, without a date range, to obtain its total for the billing forecast
    // below.
    purchasingData().RelPedido(QDate(), QDate(), QStringLiteral(" and pc.id = %1").arg(idPedido),
                               false);
    ClientDataSet *rel = purchasingData().cdsPedidoRel;
    purchasingData().SelecionarPedidoCompraPrevFat(idPedido);
    ClientDataSet *prev = purchasingData().cdsPEDIDO_COMPRA_PREV_FAT;
    // An order without a billing forecast has nothing to bill.
    if (!rel->active() || rel->isEmpty() || !prev->active() || prev->isEmpty())
        return;
    prev->first();
    // Taken from the first forecast row and used for them all. Zero or less would make the
    // division below meaningless, so the forecast is left as it is; the item quantities have
    // already been updated.
    const int parcelaDe = prev->fieldByName(QStringLiteral("PARCELA_DE"))->asInteger();
    if (parcelaDe <= 0)
        return;
    // An equal share of the order's total, not of the nota's. An order of 900,00 in 3 instalments
    // gives 300,00: closing sets each row to 300,00, whatever it held, and reopening takes 300,00
    // off.
    const double parte = rel->fieldByName(QStringLiteral("VALOR_TOTAL_NOTA"))->asFloat() / parcelaDe;
    for (prev->first(); !prev->eof(); prev->next()) {
        Field *faturado = prev->fieldByName(QStringLiteral("VALOR_FATURADO"));
        prev->edit();
        faturado->setAsFloat(reabrindo ? faturado->asFloat() - parte : parte);
        prev->post();
    }
    // The forecast rows stay loaded through the loop, so they are written together at the end,
    // unlike the items above.
    if (prev->applyUpdates(0) > 0)
        abortSilently();
}

// --- reopening ---------------------------------------------------------------------------------------

void TfNotaFiscal::sbReabrirNotaClick()
{
    exigirDireitoDeMudarRegistro();
    ClientDataSet *nf = nota();
    if (!nf->active() || nf->isEmpty())
        return;
    // Checked before the password is asked, so the user is not made to type it for a nota that
    // cannot be reopened from here.
    const QString situacao = nf->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed();
    if (situacao == QLatin1String("C")) {
        Messages::bringApplicationToFront();
        Messages::warning(kNotaCancelada);
        return;
    }
    // An authorised NF-e stands for the nota: only its cancellation reopens it.
    if (situacao == QLatin1String("A")) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção... \nNF-e AUTORIZADA!, a nota só pode ser reaberta "
                                         "cancelando a NF-e."));
        return;
    }
    ReabrirNota();
}

bool TfNotaFiscal::VoltarNotaParaEdicao()
{
    ClientDataSet *nf = nota();
    // Returns false both when the nota on screen is not closed and when the change to "E" could
    // not be written. escreverReabertura ends the reopening in either case, before any stock is
    // touched.
    if (nf->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed() != QLatin1String("V"))
        return false;
    if (!nf->isEditing())
        nf->edit();
    nf->fieldByName(QStringLiteral("STATUS_NOTA"))->setAsString(QStringLiteral("E"));
    nf->post();
    return nf->applyUpdates(0) == 0;
}

void TfNotaFiscal::ReabrirNota()
{
    ClientDataSet *nf = nota();
    {
        if (!askMasterPassword(this, QStringLiteral("Reabrir a nota fiscal")))
            return;
    }
    // Reopening makes sense only for a closed nota, so anything else leaves quietly. The status is
    // checked again under the lock, since this one comes from the screen.
    if (nf->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed() != QLatin1String("V"))
        return;
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    // A payable already paid is money that left: the nota cannot take it back.
    if (entrada() && CancelamentoNota::temFaturasPagas(id)) {
        Messages::warning(QStringLiteral("Atenção... \nA Nota possui Faturas a Pagar já pagas / baixadas, "
                                         "não pode ser reaberta."));
        return;
    }
    // Read before the transaction so the user can be told that no stock will move; the same flag
    // is then handed to escreverReabertura.
    const FlagsCfop flags = flagsCfop(cfopNota());
    if (!flags.moveEstoque)
        JanelasFechamento::mensagemModulo(QStringLiteral("A CFOP %1 não ira movimentar o Estoque !!!").arg(cfopNota()),
                                          kModuloNota, true, this);
    {
        JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... iniciando processo de retorno ao estoque."),
                                          QStringLiteral("executando..."), this);
        espera.pausa(400);
        try {
            SqlTransaction tx(conexao());
            // Another workstation may have reopened it meanwhile: the stock would move twice.
            if (statusTravado(id) != QLatin1String("V"))
                abortSilently();
            // The commit follows only if the status, the undoing of the closing and the log entry
            // all went through.
            escreverReabertura(flags.moveEstoque, espera);
            tx.commit();
        } catch (const AbortError &) {
            // A silent stop, for example when another workstation has already reopened the nota:
            // the screen is refreshed and nothing is announced. Leaving the try block has
            // destroyed tx, so the nota is read after the transaction object is gone.
            reexibirNota(id);
            return;
        } catch (const Error &e) {
            // Other errors are told to the user, after the wait window is closed and the stored
            // nota is back on screen.
            espera.fecha();
            reexibirNota(id);
            Messages::postingFailed(e,
                                    QStringLiteral("Atenção...\nA Nota não foi reaberta.\nErro :"));
            return;
        }
        espera.mensagem(QStringLiteral("Aguarde... Atualizando tela."));
        espera.linha(QStringLiteral("Executando..."));
        // Done while the wait window is still open, since reloading the list and the nota is part
        // of the wait.
        reexibirNota(id);
    }
    Messages::bringApplicationToFront();
    JanelasFechamento::mensagemModulo(QStringLiteral("NOTA FISCAL RE-ABERTA COM SUCESSO !!!"), kModuloNotaSucesso,
                                      false, this);
    LiberarMemoria();
    // Makes the header, the extra data and the item tab available again, now that the nota is back
    // in edition.
    tshCadastroExtra->setEnabled(true);
    pnlCabecalho->setEnabled(true);
    tbsIncluirItem->setEnabled(true);
}

void TfNotaFiscal::escreverReabertura(bool moverEstoque, JanelasFechamento::Aguarde &espera)
{
    ClientDataSet *nf = nota();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    // The status goes first: if it cannot be set back to "E", nothing else is undone.
    if (!VoltarNotaParaEdicao())
        abortSilently();
    CancelamentoNota::desfazerFechamento(id, entrada(), moverEstoque,
                                         [&espera](const QString &mensagem, const QString &linha) {
                                             // Passes the progress of each undo step to the wait
                                             // window, so CancelamentoNota needs to know nothing
                                             // about this screen.
                                             espera.linha(linha);
                                             espera.mensagem(mensagem);
                                         });
    // Adds the nota's field values to the log as "name:value | ". The status has already been
    // changed by then, so it appears as "STATUS_NOTA:E | ". Fields that are not data fields are
    // left out.
    QString campos;
    for (Field *f : nf->fields()) {
        if (f->isData())
            campos += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    exigir(clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("R"),
                                         QStringLiteral("Reabriu Nota ID: %1 Número: %2")
                                           .arg(id)
                                           .arg(nf->fieldByName(QStringLiteral("NUMERO"))->asString())
                                       + campos,
                                         QDateTime::currentDateTime(), tabelaLog()));
}

// --- cost correction ---------------------------------------------------------------------------------

void TfNotaFiscal::sbCorrigirCustoNFClick()
{
    ClientDataSet *nf = nota();
    if (!nf->active() || nf->isEmpty())
        return;
    // Confirmation and master password both come before the transaction, so giving up at either
    // leaves the costs untouched.
    if (!Messages::confirm(QStringLiteral("Deseja realmente refazer o preço de custo dos produtos desta nota ?")))
        return;
    {
        if (!askMasterPassword(this, QStringLiteral("Corrigir o custo dos produtos pela nota fiscal")))
            return;
    }
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    {
        JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... iniciando processo recalculo do preço de custo."),
                                          QStringLiteral("executando..."), this);
        espera.pausa(1000);
        try {
            SqlTransaction tx(conexao());
            // A fixed-asset nota needs its own path: postarCustos writes no price, cost record or
            // item cost for such a CFOP, so running it here would change nothing.
            if (flagsCfop(cfopNota()).creditoAtivo) {
                exigir(invoicingData().AlteraPrecoCustoNotaFiscal(id));
            } else {
                // The nota's cost records are removed first because postarCustos inserts new ones;
                // otherwise a product would keep its old record beside the new one. Both steps
                // share the transaction.
                exigir(stockData().RemoverRateioProduto(id));
                // Prices are redone without asking again, stock is not moved a second time, and
                // the correction flag selects the messages and the expenses figure meant for this
                // case.
                postarCustos(true, false, true, espera);
            }
            tx.commit();
        } catch (const AbortError &) {
            // A step that failed through exigir ends here without a further message; the stored
            // nota is shown again.
            reexibirNota(id);
            return;
        } catch (const Error &e) {
            espera.fecha();
            reexibirNota(id);
            Messages::error(QStringLiteral("Atenção...\nO preço de custo não foi recalculado.\nErro :%1")
                                .arg(e.message()));
            return;
        }
    }
    // Reloads the nota so that the screen shows the costs just written.
    CarregarNotaSelecionada();
    Messages::bringApplicationToFront();
    JanelasFechamento::mensagemModulo(QStringLiteral("PREÇO DE CUSTO DA NOTA RECALCULADO COM SUCESSO !!!"),
                                      kModuloNota, false, this);
}
