/*
 * Lists the current company's receivables by due date, customer, document type and boleto status,
 * lets the user mark rows, and turns the marked ones into a bank remittance whose boletos are then
 * printed. Opening the dialog resets the filters and loads today's rows; a search builds SQL
 * conditions, reloads the list and asks the database for its totals. The rows sit in a dataset
 * shared with the receivables module, and the marks in its xCheck column. The running totals of
 * the marked rows exist only as label text, read back and rewritten at each change. Issuing needs
 * an account chosen first, then a confirmation, and only then is the remittance generated.
 */
#include "finance/accounts/collection/ConsultaLanctoReceber.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "data/MessageWindow.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, bool habilitado = true)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog push buttons are auto-default, so Enter in a date or combo field would
    // click one of them. This switches that off.
    b->setAutoDefault(false);
    b->setEnabled(habilitado);
    return b;
}

QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// The dataset belongs to the receivables data object, not to this dialog: the grid, the marks and
// the remittance all work on the same rows and the same current position.
ClientDataSet *lista()
{
    return receivablesData().cdsLanctoARecTitulos;
}

QString texto(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

// Reads an amount back from a label: "1.234,56" becomes "1234,56", then "1234.56". The thousands
// dots have to go first, or the decimal point made from the comma would be removed with them. Text
// that is no number gives 0.
double valorRotulo(const QLabel *l)
{
    QString t = l->text();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Counterpart of valorRotulo(): what it writes in a label is parsed again at the next mark, so a
// change of format has to be made in both.
QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

// A ticked receivable as the remittance reads it.
} // namespace

// Builds the widgets and connects them. Filters and rows are not loaded here but in FormShow(),
// each time the dialog is shown.
TfConsultaLanctoReceber::TfConsultaLanctoReceber(QWidget *owner)
    : QDialog(owner), m_boleto(std::make_unique<TTucaBoleto>()),
      m_impressora(std::make_unique<TTucaBoletoFCFortes>())
{
    setObjectName(QStringLiteral("fConsultaLanctoReceber"));
    setWindowTitle(QStringLiteral("Consulta de Lançamentos a Receber"));
    resize(1150, 640);
    // No bank yet: ContaCobranca::configurar() has to succeed in gerarRemessa() before anything is
    // issued.
    m_boleto->Banco()->setTipoCobranca(TTucaTipoCobranca::cobNenhum);
    m_boleto->Cedente()->TipoInscricao = TTucaPessoa::pJuridica;
    m_boleto->NumeroArquivo = 0;
    m_impressora->SoftwareHouse = QStringLiteral("KORVA");
    m_impressora->setDirLogo(QStringLiteral("Logos\\Colorido"));
    // The printer gets a plain pointer while m_boleto keeps ownership, so the boleto object must
    // not be replaced without setting this again.
    m_impressora->setTucaBoleto(m_boleto.get());

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QGroupBox(this);
    auto *g = new QGridLayout(topo);
    g->addWidget(new QLabel(QStringLiteral("Filtro por Cliente Ativo:"), topo), 0, 0);
    cboxAtivo = new QComboBox(topo);
    cboxAtivo->setObjectName(QStringLiteral("cboxAtivo"));
    cboxAtivo->setMinimumWidth(320);
    g->addWidget(cboxAtivo, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Vencimentos entre:"), topo), 1, 0);
    dtIni = new QDateEdit(topo);
    dtIni->setObjectName(QStringLiteral("dtIni"));
    dtFim = new QDateEdit(topo);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    for (QDateEdit *d : {dtIni, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    g->addWidget(dtIni, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("até:"), topo), 1, 2);
    g->addWidget(dtFim, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filtro por Tipo Documento:"), topo), 2, 0);
    comboTipoDoc = new QComboBox(topo);
    comboTipoDoc->setObjectName(QStringLiteral("comboTipoDoc"));
    g->addWidget(comboTipoDoc, 2, 1, 1, 3);
    auto *situacao = new QGroupBox(QStringLiteral(" Situação do Vencimento "), topo);
    situacao->setObjectName(QStringLiteral("tbSituacao"));
    auto *s = new QVBoxLayout(situacao);
    rbGerouBoleto = new QRadioButton(QStringLiteral("Gerou Boleto"), situacao);
    rbGerouBoleto->setObjectName(QStringLiteral("rbGerouBoleto"));
    rbNaoGerouBoleto = new QRadioButton(QStringLiteral("Não Gerou Boleto"), situacao);
    rbNaoGerouBoleto->setObjectName(QStringLiteral("rbNaoGerouBoleto"));
    rbNaoGerouBoleto->setChecked(true);
    s->addWidget(rbGerouBoleto);
    s->addWidget(rbNaoGerouBoleto);
    g->addWidget(situacao, 0, 4, 3, 1);
    bbLocalizar = botao(topo, "bbLocalizar", QStringLiteral("&Localizar"));
    bbSair = botao(topo, "bbSair", QStringLiteral("&Sair"));
    auto *acoes = new QVBoxLayout;
    acoes->addWidget(bbLocalizar);
    acoes->addWidget(bbSair);
    acoes->addStretch(1);
    g->addLayout(acoes, 0, 5, 3, 1);
    g->setColumnStretch(6, 1);
    layout->addWidget(topo);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setDataSet(lista());
    // Fields and captions are paired by position, eight of each; a column added to one list needs
    // its caption at the same place in the other.
    Grid->dataModel()->setColumns(
        {"xCheck", "NOME_CLIENTE", "DT_VENCIMENTO", "PARCELA", "VALOR", "xSaldo",
         "TIPO_DOCUMENTO", "NUM_NOTA"},
        {QStringLiteral("Marcar"), QStringLiteral("Cliente"), QStringLiteral("Vencimento"),
         QStringLiteral("Parcela"), QStringLiteral("Valor"), QStringLiteral("Saldo"),
         QStringLiteral("Tipo Documento"), QStringLiteral("Nº Nota")});
    Grid->setCheckBoxColumn(QStringLiteral("xCheck"));
    // Marks change only through the click handler and the buttons, which update the totals along
    // with xCheck. Editing a cell directly would leave the totals behind.
    Grid->setReadOnly(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Grid, 1);

    auto *rodape = new QHBoxLayout;
    auto *marcas = new QVBoxLayout;
    // The marking buttons and the remittance button start disabled; a search that finds rows
    // enables them.
    sbMarcar = botao(this, "sbMarcar", QStringLiteral("Marcar Todos"), false);
    sbDesmarcar = botao(this, "sbDesmarcar", QStringLiteral("Desmarcar Todos"), false);
    sbInverter = botao(this, "sbInverter", QStringLiteral("Inverter Seleção"), false);
    auto *linhaMarcas = new QHBoxLayout;
    linhaMarcas->addWidget(sbMarcar);
    linhaMarcas->addWidget(sbDesmarcar);
    linhaMarcas->addWidget(sbInverter);
    marcas->addLayout(linhaMarcas);
    chkAgrupar = new QCheckBox(QStringLiteral("Agrupar selecionados em UM boleto"), this);
    chkAgrupar->setObjectName(QStringLiteral("chkAgrupar"));
    marcas->addWidget(chkAgrupar);
    btnAdicionarVencto = botao(this, "btnAdicionarVencto", QStringLiteral("Gerar Remessa e Imprimir"), false);
    marcas->addWidget(btnAdicionarVencto);
    rodape->addLayout(marcas);
    rodape->addStretch(1);
    auto *totais = new QGroupBox(QStringLiteral("  Totais  "), this);
    auto *t = new QGridLayout(totais);
    t->addWidget(new QLabel(QStringLiteral("Total de registros:"), totais), 0, 0);
    lblTotal = rotulo(totais, "lblTotal", QStringLiteral("0"));
    t->addWidget(lblTotal, 0, 1);
    t->addWidget(new QLabel(QStringLiteral("Total de registros selecionados:"), totais), 1, 0);
    // In spite of its name this holds the sum CalculaTotais() gets from the database. The amount
    // of the marked rows is in lblValorTotalSelecionado.
    lblTotalSelecionado = rotulo(totais, "lblTotalSelecionado", QStringLiteral("0,00"));
    t->addWidget(lblTotalSelecionado, 1, 1);
    t->addWidget(new QLabel(QStringLiteral("Total de registros selecionados:"), totais), 0, 2);
    lblTotalSelect = rotulo(totais, "lblTotalSelect", QStringLiteral("0"));
    t->addWidget(lblTotalSelect, 0, 3);
    t->addWidget(new QLabel(QStringLiteral("Valor dos registros selecionados:"), totais), 1, 2);
    lblValorTotalSelecionado = rotulo(totais, "lblValorTotalSelecionado", QStringLiteral("0,00"));
    t->addWidget(lblValorTotalSelecionado, 1, 3);
    rodape->addWidget(totais);
    layout->addLayout(rodape);

    Handlers::connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    connect(bbSair, &QPushButton::clicked, this, &QDialog::close);
    Handlers::connect(sbMarcar, &QPushButton::clicked, this, [this] { sbMarcarClick(); });
    Handlers::connect(sbDesmarcar, &QPushButton::clicked, this, [this] { sbDesmarcarClick(); });
    Handlers::connect(sbInverter, &QPushButton::clicked, this, [this] { sbInverterClick(); });
    Handlers::connect(btnAdicionarVencto, &QPushButton::clicked, this,
                      [this] { btnDefinirBancoClick(); });
    // A click on any column flips the mark of the row, not only one on the check box.
    Handlers::connect(Grid, &QAbstractItemView::clicked, this, [this] { GridCellClick(); });
}

// Defined here, where the boleto and printer classes are included, because unique_ptr needs their
// complete types to delete them.
TfConsultaLanctoReceber::~TfConsultaLanctoReceber() = default;

void TfConsultaLanctoReceber::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Running FormShow() then would throw away the user's filters and marks.
    if (!event->spontaneous())
        FormShow();
}

void TfConsultaLanctoReceber::FormShow()
{
    const QDate hoje = businessClock().agora().date();
    dtIni->setDate(hoje);
    dtFim->setDate(hoje);

    cboxAtivo->clear();
    // Runs parallel to the combo: position n holds the ID of entry n, and the 0 stands for
    // "Nenhum". Both have to be filled in the same order.
    ListarCampoCliente = {0};
    cboxAtivo->addItem(QStringLiteral("Nenhum"));
    if (partyLookups().LocalizaCliente(QStringLiteral(" and c.ATIVO = 'S' and C.ID_EMPRESA = %1 ")
                                            .arg(clientSession().idEmpresa_DM),
                                       QStringLiteral(" order by C.NOME "))) {
        ClientDataSet *c = partyLookups().cdsConsCliente;
        for (c->first(); !c->eof(); c->next()) {
            cboxAtivo->addItem(texto(c, "NOME"));
            ListarCampoCliente << c->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    cboxAtivo->setCurrentIndex(0);

    comboTipoDoc->clear();
    ListarCampo = {0};
    comboTipoDoc->addItem(QStringLiteral("Nenhum"));
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    // The document types are a shared lookup that may already be open; it is opened only when
    // needed and left open.
    if (!tipos->active())
        tipos->open();
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        comboTipoDoc->addItem(texto(tipos, "DESCRICAO"));
        ListarCampo << tipos->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    comboTipoDoc->setCurrentIndex(0);
    sNomeCli.clear();
    // The opening load adds no condition beyond the dates and the company, so the status button
    // checked by default counts only from the first search on.
    carregar(QString());
}

void TfConsultaLanctoReceber::carregar(const QString &condicao)
{
    // findField() gives null when the setting is absent, and the test below then falls back to
    // NOME, as it does for any value other than "S".
    const Field *razao = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("CONTA_RECEBER_VER_RAZAO"));
    const QString nome = razao && clientSession().cdsConfiguracoesGerais->active()
                                 && razao->asString() == QLatin1String("S")
                             ? QStringLiteral("RAZAO")
                             : QStringLiteral("NOME");
    // Only the current company's receivables: the remittance issues them under its name.
    receivablesData().SelecionarLanctoRecTitulos_Periodo(
        QDateTime(dtIni->date(), QTime(0, 0)), QDateTime(dtFim->date(), QTime(23, 59, 59, 999)),
        QStringLiteral(" and lr.ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM) + condicao,
        nome);
    ClientDataSet *ds = lista();
    if (ds->active())
        ds->first();
    // Widths are fitted after the load, once the new rows are there to measure.
    Grid->fitColumns();
}

// Anything but "Gerou Boleto" counts as not generated. A row whose GEROUBOLETO is null matches
// neither condition.
QString TfConsultaLanctoReceber::condicaoSituacao() const
{
    return rbGerouBoleto->isChecked() ? QStringLiteral(" and lr.GEROUBOLETO = 'S' ")
                                      : QStringLiteral(" and lr.GEROUBOLETO = 'N' ");
}

QString TfConsultaLanctoReceber::condicaoTipoDoc() const
{
    // Index 0 is "Nenhum" and -1 an empty combo; both mean no filter. With ListarCampo {0, 4, 9},
    // index 2 filters by ID 9.
    const int i = comboTipoDoc->currentIndex();
    return i > 0 && i < ListarCampo.size()
               ? QStringLiteral(" and lr.ID_TIPO_DOCUMENTO = %1 ").arg(ListarCampo[i])
               : QString();
}

void TfConsultaLanctoReceber::bbLocalizarClick()
{
    QString condicao;
    const int cliente = cboxAtivo->currentIndex();
    if (cliente > 0 && cliente < ListarCampoCliente.size())
        condicao += QStringLiteral(" and lr.ID_CLIENTE = %1 ").arg(ListarCampoCliente[cliente]);
    condicao += condicaoTipoDoc() + condicaoSituacao();
    carregar(condicao);
    // Comes after the load because it also sets the totals of marked rows back to zero for the new
    // list.
    CalculaTotais();
    if (lista()->active() && !lista()->isEmpty()) {
        for (QPushButton *b : {sbMarcar, sbDesmarcar, sbInverter, btnAdicionarVencto})
            b->setEnabled(true);
    }
}

void TfConsultaLanctoReceber::CalculaTotais()
{
    // Passed by reference and filled by the query. Starting at 0, they show zero if it sets
    // nothing.
    double qtde = 0, valor = 0;
    receivablesData().SelecionarLancamento_Receber_PeriodoValores(
        QDateTime(dtIni->date(), QTime(0, 0)), QDateTime(dtFim->date(), QTime(23, 59, 59, 999)),
        condicaoSituacao() + condicaoTipoDoc()
            + QStringLiteral(" and lr.ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM),
        qtde, valor);
    // The cast keeps whole digits: a double of 1234567 would print as 1.23457e+06, which toInt()
    // could not read once copied to the selected count.
    lblTotal->setText(QString::number(qint64(qtde)));
    lblTotalSelecionado->setText(dinheiro(valor));
    lblTotalSelect->setText(QStringLiteral("0"));
    lblValorTotalSelecionado->setText(QStringLiteral("0,00"));
}

// Flips the mark of the current row and carries count and amount along. The dataset must be open
// and on a row. With 2 rows and 300,00 marked, marking one with a balance of 150,50 gives 3 and
// 450,50; flipping it again takes both back.
void TfConsultaLanctoReceber::alternarLinha()
{
    ClientDataSet *ds = lista();
    // Only "S" counts as marked, so a row whose xCheck was never set is treated as unmarked. It is
    // read before the edit, since the totals need the old state.
    const bool marcado = texto(ds, "xCheck") == QLatin1String("S");
    const double saldo = ds->fieldByName(QStringLiteral("xSaldo"))->asFloat();
    ds->edit();
    ds->fieldByName(QStringLiteral("xCheck"))
        ->setAsString(marcado ? QStringLiteral("N") : QStringLiteral("S"));
    ds->post();
    lblTotalSelect->setText(QString::number(lblTotalSelect->text().toInt() + (marcado ? -1 : 1)));
    lblValorTotalSelecionado->setText(
        dinheiro(valorRotulo(lblValorTotalSelecionado) + (marcado ? -saldo : saldo)));
}

void TfConsultaLanctoReceber::GridCellClick()
{
    ClientDataSet *ds = lista();
    if (!ds->active() || ds->isEmpty())
        return;
    try {
        const QString nome = texto(ds, "NOME_CLIENTE");
        // A grouped boleto has one payer, so with grouping on, a click on a customer other than
        // the last one clicked is refused before the mark changes.
        if (chkAgrupar->isChecked() && !sNomeCli.isEmpty() && sNomeCli != nome) {
            Messages::warning(QStringLiteral("Atenção... CLientes selecionados não são os mesmos!"));
            return;
        }
        alternarLinha();
        // Set only after the flip worked: if it throws, the previous name stays.
        sNomeCli = nome;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro:") + e.message());
    }
}

void TfConsultaLanctoReceber::sbMarcarClick()
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    // Writes "S" directly instead of calling alternarLinha(), which would clear the rows already
    // marked.
    for (ds->first(); !ds->eof(); ds->next()) {
        ds->edit();
        ds->fieldByName(QStringLiteral("xCheck"))->setAsString(QStringLiteral("S"));
        ds->post();
    }
    ds->first();
    lblTotalSelect->setText(lblTotal->text());
    lblValorTotalSelecionado->setText(lblTotalSelecionado->text());
}

void TfConsultaLanctoReceber::sbDesmarcarClick()
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    for (ds->first(); !ds->eof(); ds->next()) {
        ds->edit();
        ds->fieldByName(QStringLiteral("xCheck"))->setAsString(QStringLiteral("N"));
        ds->post();
    }
    ds->first();
    lblTotalSelect->setText(QStringLiteral("0"));
    lblValorTotalSelecionado->setText(QStringLiteral("0,00"));
}

void TfConsultaLanctoReceber::sbInverterClick()
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    // Each row goes through alternarLinha(), so count and amount follow row by row and need no
    // reset.
    for (ds->first(); !ds->eof(); ds->next())
        alternarLinha();
    ds->first();
}

void TfConsultaLanctoReceber::btnDefinirBancoClick()
{
    // The write permission is asked for before the account dialog opens, so a user without it does
    // not go through the choice first.
    ScreenRights::exigirEscrita(this, "btnAdicionarVencto");
    {
        TfConsultaContaCorrente consulta(this);
        ModalRunner::exec(&consulta);
    }
    // The choice is read from the current row of the shared account dataset; the result of the
    // dialog itself is not used.
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    if (!conta->active() || conta->isEmpty())
        return;
    // Reloads the banks before lookupBanco is read for the question.
    financeLookups().cdsBanco->close();
    financeLookups().cdsBanco->open();
    if (!Messages::confirm(QStringLiteral("Deseja definir todos os vencimentos para o banco: ")
                           + texto(conta, "lookupBanco") + QStringLiteral("?")))
        return;
    gerarRemessa();
}

// Prepares the account, collects the marked rows, issues the remittance, logs it and prints, in
// that order. A false from configurar() or an exception on the way ends it before the log and the
// print.
void TfConsultaLanctoReceber::gerarRemessa()
{
    ClientDataSet *ds = lista();
    {
        // The window lives in this inner block, so it is gone before printing starts.
        MessageWindow janela(QStringLiteral("Aguarde... iniciando processo de definição do banco."));
        // Lets the window paint itself; the work that follows keeps the event loop busy.
        EventWait::processEventsFor(EventWait::showPauseMs * 5);
        if (!ContaCobranca::configurar(*m_boleto)) {
            // Closed first, so the waiting window does not stay up beside the message that
            // follows.
            janela.close();
            ContaCobranca::semCobranca();
            return;
        }
        // The marked rows are copied into a list before issuing, so emitirRemessa() does not
        // depend on the position or the marks of the dataset.
        QList<ContaCobranca::Parcela> marcadas;
        if (ds->active()) {
            for (ds->first(); !ds->eof(); ds->next()) {
                if (texto(ds, "xCheck") == QLatin1String("S"))
                    marcadas << ContaCobranca::parcelaDaLinha(*ds);
            }
            ds->first();
        }
        const QString arquivo =
            ContaCobranca::emitirRemessa(*m_boleto, marcadas, chkAgrupar->isChecked(),
                                         [&janela](const QString &t) { janela.setText(t); });
        // Logged only once the remittance has been issued. The number is that of marked
        // instalments, not of boletos: five grouped into one are logged as 5.
        ScreenRights::registrarEscrita(this, "btnAdicionarVencto",
                                       QStringLiteral("TITULO_COBRANCA"),
                                       QStringLiteral("Remessa de %1 vencimentos emitida: %2")
                                           .arg(marcadas.size())
                                           .arg(arquivo));
    }
    m_boleto->Imprimir();
}

// The initialiser runs when the program loads and registers the dialog; the variable exists only
// to make that call happen.
static const bool registeredTfConsultaLanctoReceber = ScreenRegistry::add<TfConsultaLanctoReceber>();
// The marked instalments become the bank's titles of a new remittance.
static const bool escritasTfConsultaLanctoReceber = ScreenRights::declararEscritas(
    "TfConsultaLanctoReceber",
    {{QStringLiteral("btnAdicionarVencto"), ScreenRights::Operacao::Incluir}});
