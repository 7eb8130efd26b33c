/*
 * Reads a bank's collection return file, shows its titles and settles them against the receivables
 * of one bank account. Reading and settling are two separate steps: btnLerClick asks for the
 * account, has m_boleto parse the file and fills the grid, and btnProcessarRetornoClick hands that
 * same m_boleto to RetornoCobrancaBaixa. Between them the state lives in m_boleto, m_idBancoConta
 * and m_arquivo, which limparLeitura resets together; an account id of 0 means that nothing is
 * ready to settle. After settling, the screen reports the lines that need attention and can store
 * overpayments as customer credit.
 */
#include "finance/banking/bank/RetornoCobranca.h"

#include "collection/Boleto.h"
#include "collection/Titulo.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/Utilities.h"
#include "data/MessageWindow.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/banking/bank/RetornoCobrancaBaixa.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "data/FinanceLookups.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlField>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The lines of each kind the final message shows: a file of thousands of lines lists the rest
// in a file of its own.
constexpr int kLinhasNaMensagem = 10;

// Auto-default is switched off because in a dialog Enter would otherwise press such a button, so
// confirming the typed path could start a reading or a settlement. The object name matters too:
// "btnProcessarRetorno" is the name under which the write right is declared and checked.
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

// m_boleto is created once and kept as long as the dialog, since the titles it parses in one click
// are settled in a later one. The window is built in code, from the file box at the top to the
// progress bar at the bottom.
TfrmRetornoCobranca::TfrmRetornoCobranca(QWidget *owner)
    : QDialog(owner), m_boleto(std::make_unique<TTucaBoleto>())
{
    setObjectName(QStringLiteral("frmRetornoCobranca"));
    setWindowTitle(QStringLiteral("Retorno de Cobrança"));
    resize(1000, 600);
    // The component's design settings; the chosen account's bank replaces them.
    m_boleto->Banco()->setTipoCobranca(TTucaTipoCobranca::cobNenhum);
    m_boleto->Cedente()->TipoInscricao = TTucaPessoa::pJuridica;
    m_boleto->NumeroArquivo = 0;
    m_boleto->LayoutRemessa = TTucaLayoutRemessa::c240;

    // An in-memory dataset that feeds the grid. It is created empty so that the columns exist
    // before a file is read, and its field names are the ones btnLerClick lists in kColunas.
    cdsBoletos = new ClientDataSet(QStringLiteral("cdsBoletos"), this);
    cdsBoletos->declareFields(QStringLiteral(
        "DT_VENCIMENTO date; NOSSO_NUMERO string(100); VALOR float fmt(#,##0.00); "
        "NOME_CLIENTE string(100); CIDADE string(100); UF string(2); "
        "VALOR_MORA_JUROS float fmt(#,##0.00); VALOR_DESCONTO float fmt(#,##0.00); "
        "VALOR_PAGO float fmt(#,##0.00); OCORRENCIA string(200)"));
    cdsBoletos->createDataSet();

    auto *layout = new QVBoxLayout(this);
    auto *arquivo = new QGroupBox(QStringLiteral("Localize o arquivo de retorno"), this);
    auto *linha = new QHBoxLayout(arquivo);
    AbrirArquivo = new QLineEdit(arquivo);
    AbrirArquivo->setObjectName(QStringLiteral("AbrirArquivo"));
    sbProcurar = new QToolButton(arquivo);
    sbProcurar->setObjectName(QStringLiteral("sbProcurar"));
    sbProcurar->setText(QStringLiteral("..."));
    btnLer = botao(arquivo, "btnLer", QStringLiteral("&Ler Arquivo"));
    linha->addWidget(AbrirArquivo, 1);
    linha->addWidget(sbProcurar);
    linha->addWidget(btnLer);
    layout->addWidget(arquivo);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setDataSet(cdsBoletos);
    // Field names and headings are paired by position, so the two lists must keep the same length
    // and order.
    Grid->dataModel()->setColumns(
        {"NOME_CLIENTE", "NOSSO_NUMERO", "DT_VENCIMENTO", "VALOR", "VALOR_DESCONTO",
         "VALOR_MORA_JUROS", "VALOR_PAGO", "OCORRENCIA", "CIDADE", "UF"},
        {QStringLiteral("Cliente"), QStringLiteral("Nosso Número"), QStringLiteral("Vencimento"),
         QStringLiteral("Valor"), QStringLiteral("Desconto"), QStringLiteral("Mora/Juros"),
         QStringLiteral("Valor Pago"), QStringLiteral("Ocorrência"), QStringLiteral("Cidade"),
         QStringLiteral("UF")});
    Grid->setReadOnly(true);
    layout->addWidget(Grid, 1);

    auto *rodape = new QHBoxLayout;
    auto *totais = new QGroupBox(QStringLiteral("  Totais  "), this);
    auto *g = new QGridLayout(totais);
    g->addWidget(new QLabel(QStringLiteral("Total de registros no arquivo:"), totais), 0, 0);
    lblTotalSelect = rotulo(totais, "lblTotalSelect", QStringLiteral("0"));
    g->addWidget(lblTotalSelect, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor dos registros no arquivo:"), totais), 1, 0);
    lblValorTotalSelecionado = rotulo(totais, "lblValorTotalSelecionado", QStringLiteral("0,00"));
    g->addWidget(lblValorTotalSelecionado, 1, 1);
    totais->setMinimumWidth(380);
    rodape->addWidget(totais);
    rodape->addStretch(1);
    btnProcessarRetorno = botao(this, "btnProcessarRetorno", QStringLiteral("Processar Retorno"));
    // Stays off until a reading has succeeded; btnLerClick turns it on as its last step and
    // limparLeitura turns it off again.
    btnProcessarRetorno->setEnabled(false);
    bbSair = botao(this, "bbSair", QStringLiteral("&Sair"));
    rodape->addWidget(btnProcessarRetorno);
    rodape->addWidget(bbSair);
    layout->addLayout(rodape);
    lblAguarde = rotulo(this, "lblAguarde", QString());
    layout->addWidget(lblAguarde);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setValue(0);
    layout->addWidget(Barra);

    // The three working buttons go through Handlers::connect and only the closing one through Qt's
    // plain connect. btnLerClick passes exceptions on, and Qt does not support an exception
    // leaving a slot into its event loop.
    Handlers::connect(sbProcurar, &QToolButton::clicked, this, [this] { sbProcurarClick(); });
    Handlers::connect(btnLer, &QPushButton::clicked, this, [this] { btnLerClick(); });
    Handlers::connect(btnProcessarRetorno, &QPushButton::clicked, this,
                      [this] { btnProcessarRetornoClick(); });
    connect(bbSair, &QPushButton::clicked, this, &QDialog::close);
}

// Defined here and not inline because the unique_ptr needs the complete TTucaBoleto to delete it,
// and Boleto.h is included in this file.
TfrmRetornoCobranca::~TfrmRetornoCobranca() = default;

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Only a show made by the program itself loads the settings.
void TfrmRetornoCobranca::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Fetches the folder in which the file dialog opens. Without a configured value the string is
// empty and Qt starts in the working directory.
void TfrmRetornoCobranca::FormShow()
{
    m_pasta = LerValorIni(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"),
                          QStringLiteral("Cobranca"), QStringLiteral("DIR_RETORNO"));
}

// Cancelling the dialog yields an empty name, and the path already typed is then kept. Choosing a
// file fills in the field only; reading waits for its own button.
void TfrmRetornoCobranca::sbProcurarClick()
{
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Localize o arquivo de retorno"), m_pasta);
    if (!arquivo.isEmpty())
        AbrirArquivo->setText(arquivo);
}

// Brings the screen back to the state before a reading. Grid, parsed titles, account, path, button
// and totals go together, because settling relies on all of them describing the same file.
void TfrmRetornoCobranca::limparLeitura()
{
    // The dataset can be closed at this point: btnLerClick closes it before loading the new rows,
    // and a failure between the two steps leads here. It is then created anew, since only an open
    // dataset can be emptied.
    if (cdsBoletos->active())
        cdsBoletos->emptyDataSet();
    else
        cdsBoletos->createDataSet();
    m_boleto->ListadeBoletos().Clear();
    m_idBancoConta = 0;
    m_arquivo.clear();
    btnProcessarRetorno->setEnabled(false);
    lblTotalSelect->setText(QStringLiteral("0"));
    lblValorTotalSelecionado->setText(QStringLiteral("0,00"));
}

// Checks the path, asks for the account, clears the old reading and only then parses the file. The
// account id is stored near the end, so an exception on the way cannot leave a half-read file
// ready for settling.
void TfrmRetornoCobranca::btnLerClick()
{
    const QString arquivo = AbrirArquivo->text().trimmed();
    if (arquivo.isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum arquivo selecionado!"));
        return;
    }
    {
        // The lookup dialog lives only in this inner block and is gone before the reading starts.
        // Leaving it without a confirmed account returns before anything is cleared, so an earlier
        // reading stays on screen and can still be processed.
        TfConsultaContaCorrente consulta(this);
        ModalRunner::exec(&consulta);
        if (!consulta.Confirmou || !financeLookups().cdsBanco_Conta->active()
            || financeLookups().cdsBanco_Conta->isEmpty())
            return;
    }
    // A reading that fails leaves nothing to process: the grid never shows titles that the
    // settlement would not find.
    limparLeitura();
    try {
        // When the account cannot be configured for collection the method ends here, with the
        // earlier reading already cleared and the processing button off.
        if (!ContaCobranca::configurar(*m_boleto)) {
            ContaCobranca::semCobranca();
            return;
        }
        const int idConta = financeLookups().cdsBanco_Conta->fieldByName(QStringLiteral("ID"))->asInteger();
        MessageWindow janela(QStringLiteral("Aguarde... iniciando processo de leitura do arquivo."));
        const QFileInfo info(arquivo);
        m_boleto->DirArqRetorno = info.absolutePath();
        m_boleto->NomeArqRetorno = info.fileName();
        m_boleto->LerRetorno();
        // Kept as an absolute path for the second step, which reads the content again, names the
        // file in the log and writes the result list beside it. It is set only once the parsing
        // has come through.
        m_arquivo = info.absoluteFilePath();

        // Built once for the account, before the loop, and asked for a customer name only when the
        // file's line brings no payer name. The formatted number is the key for that search.
        const RetornoCobrancaBaixa::Titulos titulos(idConta);
        double total = 0;
        int liquidados = 0;
        const TListadeBoletos &lista = m_boleto->ListadeBoletos();
        // The rows are made apart and given to the list at once: a list that takes them one
        // by one costs more with each (a file of 100.000 titles took minutes), and the wait
        // window is painted a few times a second, not once a title.
        static const char *const kColunas[] = {"DT_VENCIMENTO", "NOSSO_NUMERO",     "VALOR",
                                               "NOME_CLIENTE",  "CIDADE",           "UF",
                                               "VALOR_MORA_JUROS", "VALOR_DESCONTO",
                                               "VALOR_PAGO",    "OCORRENCIA"};
        FetchedRows linhas;
        for (const char *coluna : kColunas)
            linhas.columns.append(QSqlField(QString::fromLatin1(coluna)));
        linhas.rows.reserve(lista.Count());
        QElapsedTimer pintado;
        pintado.start();
        for (int i = 0; i < lista.Count(); ++i) {
            const TTucaTitulo &t = *lista[i];
            const QString numero = RetornoCobrancaBaixa::nossoNumeroFormatado(*m_boleto, t);
            const QString pagador = t.Sacado().NomeSacado;
            // Paid is what the processing pays: nothing for an entry confirmation or a
            // rejection, whatever the line's value fields hold.
            const bool liquidado = RetornoCobrancaBaixa::liquidacao(t.OcorrenciaOriginal.Tipo);
            // The values are matched to kColunas by position: the first goes to DT_VENCIMENTO, the
            // third to VALOR. This is not the order of the grid's columns, so a new field has to
            // be added at the same place in both lists. UF is cut to two characters, the size
            // declared for it.
            linhas.rows.append(QVariantList{
                t.Vencimento(), numero, t.ValorDocumento().toDouble(),
                pagador.trimmed().isEmpty() ? titulos.nomeCliente(numero) : pagador,
                t.Sacado().Cidade, t.Sacado().UF.left(2), t.ValorMoraJuros.toDouble(),
                t.ValorDesconto.toDouble(), liquidado ? RetornoCobrancaBaixa::valorPago(t) : 0.0,
                t.OcorrenciaOriginal.Descricao()});
            // The totals are of what the processing settles: an entry confirmation, a
            // rejection or a write-off in the same file is listed, not counted.
            if (liquidado) {
                // The total adds the face value of the title and not the amount paid. Settlements
                // of 100 and 50 beside a rejection of 70 show 2 records and 150,00.
                ++liquidados;
                total += t.ValorDocumento().toDouble();
            }
            if (pintado.elapsed() >= 100) {
                pintado.restart();
                janela.setText(QStringLiteral("Aguarde... lendo o arquivo na posição: %1").arg(i));
            }
        }
        // limparLeitura left the dataset open and empty, so it is closed first and then opened
        // again with the finished rows.
        cdsBoletos->close();
        cdsBoletos->openFetched(linhas);
        cdsBoletos->first();
        lblTotalSelect->setText(QString::number(liquidados));
        lblValorTotalSelecionado->setText(Format::formatFloat(QStringLiteral("#,##0.00"), total));
        // Storing the account and enabling the button come last, when no step that could fail is
        // left before them.
        m_idBancoConta = idConta;
        btnProcessarRetorno->setEnabled(true);
    } catch (...) {
        // The parser may already hold titles of the file that failed, so they are dropped along
        // with the grid before the exception goes on to the caller.
        limparLeitura();
        throw;
    }
}

// Settles the titles of the last reading and then reports on them. The write right is checked
// before any work, and everything after the switch runs only for a completed run, so the log entry
// and the offer of customer credit never follow a refused or cancelled one.
void TfrmRetornoCobranca::btnProcessarRetornoClick()
{
    ScreenRights::exigirEscrita(this, "btnProcessarRetorno");
    if (m_idBancoConta == 0)
        return;
    using RetornoCobrancaBaixa::Resultado;
    // It gets its value only inside the try. That is enough, because the handler returns, and so
    // the switch below is reached only after processar has delivered a result.
    Resultado resultado;
    RetornoCobrancaBaixa::Execucao execucao;
    {
        MessageWindow janela(QStringLiteral("Aguarde... iniciando processo de baixa do retorno."));
        const int titulos = m_boleto->ListadeBoletos().Count();
        // The bar starts at 0 while positions count from 1, so each position is shown less one.
        // With five titles the maximum is 4, which position 5 reaches.
        Barra->setMaximum(qMax(0, titulos - 1));
        Barra->setValue(0);
        // The line in work is shown as the run goes, a few times a second: painting every
        // one of a thousand lines would take longer than settling them.
        QElapsedTimer pintado;
        try {
            // The file's content is taken as it is processed: it tells apart only the files an
            // earlier version processed (each line is known by what it is), and reading a
            // large file's every byte again would double the reading's wait.
            const QString conteudo = RetornoCobrancaBaixa::conteudoDoArquivo(m_arquivo);
            resultado = RetornoCobrancaBaixa::processar(
                *m_boleto, m_idBancoConta, conteudo,
                [&](int posicao) {
                    // The timer is not valid until its first start, so the first call is painted
                    // at once. After that, calls less than 100 ms apart are skipped, except the
                    // last position, which has to be shown for the bar to end full.
                    if (pintado.isValid() && pintado.elapsed() < 100 && posicao < titulos)
                        return;
                    pintado.start();
                    const QString texto =
                        QStringLiteral("Aguarde... Executando item:%1 do retorno").arg(posicao);
                    lblAguarde->setText(texto);
                    Barra->setValue(posicao - 1);
                    janela.setText(texto);
                },
                &execucao);
        } catch (const Error &e) {
            // The wait window is still in scope here, so it is closed by hand before the error
            // message opens. On the normal path the end of the block removes it.
            janela.close();
            Messages::postingFailed(e, QStringLiteral("Ocorreu um erro ao executar o processo de "
                                                      "retorno do arquivo selecionado! Erro: "));
            return;
        }
    }
    lblAguarde->clear();
    // Only Concluido goes on to the report. The other results tell the user why nothing follows,
    // except a cancelled run, which ends without a message.
    switch (resultado) {
    case Resultado::JaProcessado:
        Messages::warning(
            QStringLiteral("Arquivo de retorno já processado! O processo será abortado."));
        return;
    case Resultado::EmProcessamento:
        Messages::warning(QStringLiteral(
            "Outra estação de trabalho está processando um retorno ou uma remessa desta conta "
            "agora. Nada foi gravado: tente novamente em instantes."));
        return;
    case Resultado::Cancelado:
        return;
    case Resultado::Concluido:
        break;
    }
    // The log entry is written only for a completed run and records the file name without its
    // folder, the account and the number of lines.
    ScreenRights::registrarEscrita(
        this, "btnProcessarRetorno", QStringLiteral("RETORNO_COBRANCA"),
        QStringLiteral("Retorno processado: %1, conta %2, %3 linhas")
            .arg(QFileInfo(m_arquivo).fileName())
            .arg(m_idBancoConta)
            .arg(execucao.linhas));
    QString texto = QStringLiteral("Processo concluído com sucesso!");
    // The lines the user must know of, each by its line of the file: the message shows the
    // first ones of each kind, and the whole list goes to a file when it does not fit.
    QString completo = texto;
    // Becomes true as soon as one group is longer than the message allows, and then decides
    // whether the full list is written to a file.
    bool cortado = false;
    // Adds a heading and its lines to both texts: all of them to completo, at most
    // kLinhasNaMensagem to texto. The limit counts per group, so 13 lines of one kind show ten and
    // then "... e mais 3 linhas.", while a short group beside it is shown whole.
    const auto grupo = [&](const QString &titulo, const QStringList &linhas) {
        completo += QStringLiteral("\n\n") + titulo + QStringLiteral("\n")
                    + linhas.join(QStringLiteral("\n"));
        texto += QStringLiteral("\n\n") + titulo + QStringLiteral("\n")
                 + linhas.mid(0, kLinhasNaMensagem).join(QStringLiteral("\n"));
        if (linhas.size() > kLinhasNaMensagem) {
            cortado = true;
            texto += QStringLiteral("\n... e mais %1 linhas.").arg(linhas.size() - kLinhasNaMensagem);
        }
    };
    for (const auto &[motivo, linhas] : execucao.listados)
        grupo(motivo, linhas);
    if (!execucao.excedentes.isEmpty()) {
        // Each overpayment becomes one line with its place in the file, the customer and the
        // amount. The three texts are passed in a single arg call, which replaces the markers in
        // one pass, so a percent sign in a customer's name is not taken for a marker.
        QStringList linhas;
        for (const RetornoCobrancaBaixa::Excedente &e : execucao.excedentes)
            linhas << QStringLiteral("%1, %2: excedente de R$ %3")
                          .arg(e.linha, e.cliente,
                               Format::formatFloat(QStringLiteral("#,##0.00"), e.valor));
        grupo(QStringLiteral("O banco pagou mais do que os lançamentos deviam: o valor recebido "
                             "foi lançado no extrato, e o excedente é do cliente, para devolver "
                             "ou guardar como haver."),
              linhas);
    }
    if (cortado) {
        // An empty path means that no folder accepted the file. The settlement is already done by
        // then, so this changes only the closing sentence and not the outcome.
        const QString lista = gravarLista(completo);
        texto += lista.isEmpty()
                     ? QStringLiteral("\n\nA lista completa não pôde ser gravada em arquivo.")
                     : QStringLiteral("\n\nA lista completa das %1 linhas do arquivo foi gravada "
                                      "em:\n%2")
                           .arg(execucao.linhas)
                           .arg(lista);
    }
    // A run with nothing to look into ends with plain information; one listed line or overpayment
    // is enough to make it a warning.
    if (execucao.listados.isEmpty() && execucao.excedentes.isEmpty())
        Messages::information(texto);
    else
        Messages::warning(texto);
    // Asked only after the report, so the user has already seen which customers overpaid.
    // Answering no stores nothing here and leaves the excess to be returned.
    if (!execucao.excedentes.isEmpty()
        && Messages::confirm(QStringLiteral("Guardar os excedentes como haver dos clientes, para "
                                            "usar em compras futuras?\n(Não: devolva-os aos "
                                            "clientes.)")))
        guardarHaver(execucao.excedentes);
}

// Writes the full list and returns its path in the system's notation, or an empty string when
// neither folder took it. Callers have to test for that, as no exception is raised here.
QString TfrmRetornoCobranca::gravarLista(const QString &texto) const
{
    // Beside the return file, named after it and the moment; in the system's temporary folder
    // when that folder takes no file.
    const QFileInfo retorno(m_arquivo);
    // Only the last extension is dropped, so "CB01.02.ret" gives "CB01.02-resultado-" followed by
    // the time. The time goes down to the second, which keeps the lists of successive runs apart.
    const QString nome = QStringLiteral("%1-resultado-%2.txt")
                             .arg(retorno.completeBaseName(),
                                  QDateTime::currentDateTime().toString(
                                      QStringLiteral("yyyyMMdd-HHmmss")));
    for (const QString &pasta : {retorno.absolutePath(), QDir::tempPath()}) {
        // QSaveFile writes to a temporary file and gives it the final name only on commit, so an
        // incomplete list does not appear under that name. A failed write makes commit return
        // false, and the loop then tries the next folder.
        QSaveFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
            continue;
        arquivo.write(texto.toUtf8());
        arquivo.write("\n");
        if (arquivo.commit())
            return QDir::toNativeSeparators(arquivo.fileName());
    }
    return QString();
}

// Turns the confirmed overpayments into customer credit under the company of the current session.
void TfrmRetornoCobranca::guardarHaver(const QList<RetornoCobrancaBaixa::Excedente> &excedentes)
{
    // Each excess with the payment that brought it, all or none: reversing a payment takes its
    // credit back.
    const int empresa = clientSession().idEmpresa_DM;
    try {
        // The transaction is declared inside the try, so an error destroys it before the handler
        // runs and the message box does not wait with it still open. Commit stands after the loop,
        // and one failing item is enough to keep it from being reached.
        SqlTransaction tx(*serverConnections().Conexao);
        for (const RetornoCobrancaBaixa::Excedente &e : excedentes)
            ReceivableSettlement::guardarHaver(e.idPagamento, e.idCliente, empresa, e.valor);
        tx.commit();
    } catch (const Error &e) {
        Messages::postingFailed(e, QStringLiteral("O excedente não foi guardado como haver: "));
        return;
    }
    Messages::information(QStringLiteral("O excedente foi guardado como haver dos clientes."));
}

// Both constants exist for what their initialisers do at program start: one adds the dialog to the
// screen registry, the other declares which button writes data. The class name and button name are
// plain strings, so renaming either means changing them here as well.
static const bool registeredTfrmRetornoCobranca = ScreenRegistry::add<TfrmRetornoCobranca>();
// Processing a return settles receivables and credits the bank account.
static const bool escritasTfrmRetornoCobranca = ScreenRights::declararEscritas(
    "TfrmRetornoCobranca", {{QStringLiteral("btnProcessarRetorno"), ScreenRights::Operacao::Alterar}});
