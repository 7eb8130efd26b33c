/*
 * Runs the receivables and cheques tabs of the sale screen, the bank collection of a sale's
 * instalments and the payment summary of a period. The widgets are built once inside the form's
 * tabs and tied to shared datasets, so the current row of those datasets is what the buttons act
 * on. Showing a tab takes the sale and customer keys from the form and loads its data; the
 * receivables keys are remembered for later reloads. Ticks in xCheck choose the instalments for
 * remittance and boleto. Both bank flows need an account selected in financeLookups() before the
 * boleto component is configured and titles are filled.
 */
#include "sales/closing/NFCupomRecebiveis.h"

#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "core/WaitScreenProgram.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "data/MessageWindow.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/reports/RelCupomResumidoPeriodo.h"
#include "sales/NFCupom.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/FinanceLookups.h"
#include "core/SaleRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// The text comes back untrimmed, so callers that treat blanks as empty trim it themselves.
QString texto(ClientDataSet *ds, const char *nome)
{
    return campo(ds, nome)->asString();
}

// The button is a Qt child of pai and is deleted with it. Passing false for habilitado suits
// actions that must wait for loaded or ticked rows.
QPushButton *botao(QWidget *pai, const char *nome, const QString &caption, bool habilitado = true)
{
    auto *b = new QPushButton(caption, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setEnabled(habilitado);
    return b;
}

// Shows one field of the dataset's current row; being read-only, the edit cannot be used to type
// into the record.
QLineEdit *somenteLeitura(QWidget *pai, const char *nome, ClientDataSet *ds, const char *field)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    FieldBinding::bind(e, ds, QString::fromLatin1(field));
    return e;
}

// The banks' names and codes that the accounts look up, read again: a bank registered while
// the screen is open counts.
void lerBancos()
{
    financeLookups().cdsBanco->close();
    financeLookups().cdsBanco->open();
}

const QString kModuloReceber = QStringLiteral("Atenção...\r");


} // namespace

// The object is a Qt child of the form it refers to, and the form's two tab pages must already
// exist because the build steps below fill them.
NFCupomRecebiveis::NFCupomRecebiveis(TfNFCupom &form)
    : QObject(&form), m_form(form), m_boleto(std::make_unique<TTucaBoleto>()),
      m_impressora(std::make_unique<TTucaBoletoFCFortes>())
{
    ContaCobranca::prepararComponente(*m_boleto);
    m_impressora->SoftwareHouse = QStringLiteral("KORVA");
    m_impressora->setDirLogo(QStringLiteral("Logos\\Colorido"));
    // The printer receives a raw pointer; m_boleto keeps ownership, so the component has to
    // outlive this link.
    m_impressora->setTucaBoleto(m_boleto.get());

    construirReceber();
    construirCheques();

    sbRelResumoPeriodo = botao(&form, "sbRelResumoPeriodo",
                               QStringLiteral("Relatório Resumido no Período"));
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this,
                      [this] { sbRelResumoPeriodoClick(); });
}

// Members are normally destroyed in reverse order of declaration. The explicit reset keeps the
// needed order even if the header's fields are rearranged.
NFCupomRecebiveis::~NFCupomRecebiveis()
{
    // The printer goes first: it unlinks itself from the component.
    m_impressora.reset();
}

// --- construction ---------------------------------------------------------------------------

void NFCupomRecebiveis::construirReceber()
{
    // The instalment grid and the edit box share cdsLancamento_A_Receber, so moving its current
    // row changes the instalment that the box edits and that the settlement takes. The lower grid
    // holds the payments of that one row and has to be loaded separately.
    QWidget *aba = m_form.tshHistorio;
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    auto *layout = new QVBoxLayout(aba);

    GridReceber = new DataGrid(aba);
    GridReceber->setObjectName(QStringLiteral("GridReceber"));
    // Cells are not edited in place: values change through the box below, and ticks through the
    // click handler.
    GridReceber->setReadOnly(true);
    GridReceber->setDataSet(receber);
    // The two lists pair up by position, field with heading, so a column has to be added or
    // removed at the same place in both.
    GridReceber->dataModel()->setColumns(
        {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"),
         QStringLiteral("VALOR"), QStringLiteral("NUM_DOCUMENTO"),
         QStringLiteral("loockupTipoDocumento"), QStringLiteral("DT_ULT_PAGTO"),
         QStringLiteral("TOTAL_PAGO"), QStringLiteral("QTD_PAGTOS"), QStringLiteral("xAntecipado"),
         QStringLiteral("xCheck")},
        {QStringLiteral("Vencimento"), QStringLiteral("Parcela"), QStringLiteral("De"),
         QStringLiteral("Valor"), QStringLiteral("Nº Documento"), QStringLiteral("Tipo Documento"),
         QStringLiteral("Últ. Pagto."), QStringLiteral("Total Pago"), QStringLiteral("Qtd. Pagtos."),
         QStringLiteral("Antecipado"), QStringLiteral("Gerar Boleto")});
    GridReceber->setCheckBoxColumn(QStringLiteral("xCheck"));

    auto *navegador = new QHBoxLayout;
    // Each row holds the address of the member to fill and the dataset move as a member pointer,
    // so a single loop builds and connects the four buttons.
    const struct
    {
        QToolButton **botao;
        const char *nome, *icone, *dica;
        void (ClientDataSet::*mover)();
    } navs[] = {
        {&NavPrimeiro, "NavPrimeiro", "go-first", "Primeiro", &ClientDataSet::first},
        {&NavAnterior, "NavAnterior", "go-previous", "Anterior", &ClientDataSet::prior},
        {&NavProximo, "NavProximo", "go-next", "Próximo", &ClientDataSet::next},
        {&NavUltimo, "NavUltimo", "go-last", "Último", &ClientDataSet::last},
    };
    for (const auto &n : navs) {
        auto *b = new QToolButton(aba);
        b->setObjectName(QString::fromLatin1(n.nome));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(n.icone)));
        // The hints carry accents and are decoded as UTF-8, while the object and icon names are
        // plain ASCII, for which Latin-1 is enough.
        b->setToolTip(QString::fromUtf8(n.dica));
        b->setText(QString::fromUtf8(n.dica));
        *n.botao = b;
        navegador->addWidget(b);
        // The move is copied into the lambda: the table is local to this method and is gone by the
        // time a button is clicked.
        Handlers::connect(b, &QToolButton::clicked, this, [this, mover = n.mover] {
            ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
            if (!ds->active() || ds->isEmpty())
                return;
            (ds->*mover)();
            // The payments grid does not follow the instalments by itself, so every move asks for
            // the payments of the row it reached.
            carregarPagamentos();
        });
    }
    navegador->addSpacing(16);
    // These five start disabled. carregarContasReceber enables the three ticking buttons once
    // instalments are loaded; the remittance and boleto buttons wait for a click on a tick or on
    // one of the ticking buttons.
    sbMarcar = botao(aba, "sbMarcar", QStringLiteral("Marcar Todos"), false);
    sbDesmarcar = botao(aba, "sbDesmarcar", QStringLiteral("Desmarcar Todos"), false);
    sbInverter = botao(aba, "sbInverter", QStringLiteral("Inverter Seleção"), false);
    btnGerarRemessa = botao(aba, "btnGerarRemessa", QStringLiteral("Gerar Remessa"), false);
    sbImprimirBoleto = botao(aba, "sbImprimirBoleto", QStringLiteral("Imprimir Boleto"), false);
    for (QPushButton *b : {sbMarcar, sbDesmarcar, sbInverter, btnGerarRemessa, sbImprimirBoleto})
        navegador->addWidget(b);
    navegador->addStretch(1);

    // What is changed in this box stays pending in the dataset until
    // sbSalvarAlteacaoVencimentosClick posts and applies it.
    gbAlterarLancamento = new QGroupBox(QStringLiteral("Alterar lançamento a receber selecionado"), aba);
    gbAlterarLancamento->setObjectName(QStringLiteral("gbAlterarLancamento"));
    auto *edicao = new QHBoxLayout(gbAlterarLancamento);
    DBDateEditVencimento = new QDateEdit(gbAlterarLancamento);
    DBDateEditVencimento->setObjectName(QStringLiteral("DBDateEditVencimento"));
    DBDateEditVencimento->setCalendarPopup(true);
    DBDateEditVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FieldBinding::bind(DBDateEditVencimento, receber, QStringLiteral("DT_VENCIMENTO"));
    DBEditNumDocumento = new QLineEdit(gbAlterarLancamento);
    DBEditNumDocumento->setObjectName(QStringLiteral("DBEditNumDocumento"));
    FieldBinding::bind(DBEditNumDocumento, receber, QStringLiteral("NUM_DOCUMENTO"));
    DBLookupTipoDocumento = new QComboBox(gbAlterarLancamento);
    DBLookupTipoDocumento->setObjectName(QStringLiteral("DBLookupTipoDocumento"));
    // The box lists DESCRICAO but works on the key, matching ID with ID_TIPO_DOCUMENTO. Its source
    // table is opened by carregarContasReceber if it is still closed.
    FieldBinding::bindLookup(DBLookupTipoDocumento, receber, QStringLiteral("ID_TIPO_DOCUMENTO"),
                             financeLookups().cdsTipoDocumento, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    DBEditValorParcela = new QLineEdit(gbAlterarLancamento);
    DBEditValorParcela->setObjectName(QStringLiteral("DBEditValorParcela"));
    FieldBinding::bind(DBEditValorParcela, receber, QStringLiteral("VALOR"));
    const std::pair<const char *, QWidget *> rotulos[] = {
        {"Vencimento ", DBDateEditVencimento},
        {"Nº Documento", DBEditNumDocumento},
        {"Tipo do Documento", DBLookupTipoDocumento},
        {"Valor Parcela", DBEditValorParcela},
    };
    for (const auto &[rotulo, controle] : rotulos) {
        auto *coluna = new QVBoxLayout;
        coluna->addWidget(new QLabel(QString::fromUtf8(rotulo), gbAlterarLancamento));
        coluna->addWidget(controle);
        // The document type gets twice the stretch of the others, as it shows descriptions: with
        // shares of 1, 1, 2 and 1 it takes two fifths of the space shared out.
        edicao->addLayout(coluna, controle == DBLookupTipoDocumento ? 2 : 1);
    }
    sbSalvarAlteacaoVencimentos = botao(gbAlterarLancamento, "sbSalvarAlteacaoVencimentos",
                                        QStringLiteral("Salvar Alterações"));
    sbPagarAReceber = botao(gbAlterarLancamento, "sbPagarAReceber", QStringLiteral("&Pagar / Baixar"));
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(sbSalvarAlteacaoVencimentos);
    botoes->addWidget(sbPagarAReceber);
    edicao->addLayout(botoes);

    GridReceberPG = new DataGrid(aba);
    GridReceberPG->setObjectName(QStringLiteral("GridReceberPG"));
    GridReceberPG->setReadOnly(true);
    GridReceberPG->setDataSet(receivablesData().cdsLancamento_A_Receber_PG);
    GridReceberPG->dataModel()->setColumns(
        {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"),
         QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
         QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"), QStringLiteral("TAXA_MULTA"),
         QStringLiteral("VALOR_MULTA"), QStringLiteral("lookupTipoPagamento")},
        {QStringLiteral("Pagamento"), QStringLiteral("Parcela"), QStringLiteral("Valor"),
         QStringLiteral("% Desc."), QStringLiteral("Desconto"), QStringLiteral("% Juros"),
         QStringLiteral("Juros"), QStringLiteral("% Multa"), QStringLiteral("Multa"),
         QStringLiteral("Tipo Pagamento")});

    layout->addWidget(GridReceber, 3);
    layout->addLayout(navegador);
    layout->addWidget(gbAlterarLancamento);
    auto *titulo = new QLabel(QStringLiteral("Pagamentos dos Contas à receber"), aba);
    titulo->setObjectName(QStringLiteral("lblPagamentosReceber"));
    layout->addWidget(titulo);
    layout->addWidget(GridReceberPG, 2);

    // The slot needs the clicked index, so it wraps its body in Handlers::run itself. A click on
    // any column ends by loading the payments; only the check column also changes the row.
    connect(GridReceber, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        Handlers::run([this, index] {
            // The check column ticks the instalments that the remittance and boleto take.
            if (index.column() == GridReceber->dataModel()->columnOf(QStringLiteral("xCheck"))) {
                ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
                if (ds->active() && !ds->isEmpty()) {
                    Field *marca = campo(ds, "xCheck");
                    // The grid is read-only, so the tick is written straight to the dataset with
                    // its own edit and post. Anything other than "S", a blank included, turns into
                    // "S".
                    ds->edit();
                    marca->setValue(marca->asString() == QLatin1String("S") ? QStringLiteral("N")
                                                                             : QStringLiteral("S"));
                    ds->post();
                    // Removing a tick also leaves both buttons enabled; their handlers read xCheck
                    // row by row and do not rely on the button state.
                    btnGerarRemessa->setEnabled(true);
                    sbImprimirBoleto->setEnabled(true);
                }
            }
            carregarPagamentos();
        });
    });
    Handlers::connect(sbSalvarAlteacaoVencimentos, &QPushButton::clicked, this,
                      [this] { sbSalvarAlteacaoVencimentosClick(); });
    Handlers::connect(sbPagarAReceber, &QPushButton::clicked, this, [this] { sbPagarAReceberClick(); });
    Handlers::connect(sbMarcar, &QPushButton::clicked, this, [this] { sbMarcarClick(); });
    Handlers::connect(sbDesmarcar, &QPushButton::clicked, this, [this] { sbDesmarcarClick(); });
    Handlers::connect(sbInverter, &QPushButton::clicked, this, [this] { sbInverterClick(); });
    Handlers::connect(btnGerarRemessa, &QPushButton::clicked, this, [this] { btnGerarRemessaClick(); });
    Handlers::connect(sbImprimirBoleto, &QPushButton::clicked, this, [this] { sbImprimirBoletoClick(); });
}

// Builds a display-only tab: the sale's cheques on top and, below, the passing-on and return
// details of the cheque selected. Those details sit in datasets of their own, which
// carregarDetalhesCheque fills by cheque key.
void NFCupomRecebiveis::construirCheques()
{
    QWidget *aba = m_form.tshChequeCadastrados;
    ClientDataSet *repassado = chequesData().cdsCheque_Externo_Repassado;
    ClientDataSet *devolvido = chequesData().cdsCheque_Externo_Devolvido;
    auto *layout = new QVBoxLayout(aba);

    GridCheques = new DataGrid(aba);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setReadOnly(true);
    GridCheques->setDataSet(chequesData().cdsCheque_Externo);
    GridCheques->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("EMISSAO"),
         QStringLiteral("VENCIMENTO"), QStringLiteral("xValor"), QStringLiteral("CPF"),
         QStringLiteral("CNPJ"), QStringLiteral("CORRENTISTA"), QStringLiteral("xCH_Repassado"),
         QStringLiteral("xCH_Devolvido"), QStringLiteral("AVALISTA_TERCEIRO")},
        {QStringLiteral("ID"), QStringLiteral("Nº Cheque"), QStringLiteral("Emissão"),
         QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("CPF"),
         QStringLiteral("CNPJ"), QStringLiteral("Correntista"), QStringLiteral("Repassado"),
         QStringLiteral("Devolvido"), QStringLiteral("Avalista / Terceiro")});
    layout->addWidget(GridCheques, 3);

    auto *baixo = new QHBoxLayout;
    gbChequeRepassado = new QGroupBox(QStringLiteral("Cheque Repassado"), aba);
    gbChequeRepassado->setObjectName(QStringLiteral("gbChequeRepassado"));
    auto *repasse = new QFormLayout(gbChequeRepassado);
    DBEditMotivo = somenteLeitura(gbChequeRepassado, "DBEditMotivo", repassado, "MOTIVO");
    DBEditNomeRepasse = somenteLeitura(gbChequeRepassado, "DBEditNomeRepasse", repassado, "NOME_REPASSE");
    DBEditDataRepasse = somenteLeitura(gbChequeRepassado, "DBEditDataRepasse", repassado, "DATA_REPASSE");
    repasse->addRow(QStringLiteral("Motivo do Repasse"), DBEditMotivo);
    repasse->addRow(QStringLiteral("Nome para quem repassou"), DBEditNomeRepasse);
    repasse->addRow(QStringLiteral("Data Repasse"), DBEditDataRepasse);
    baixo->addWidget(gbChequeRepassado, 1);

    gbChequeDevolvido = new QGroupBox(QStringLiteral("Cheque Devolvido"), aba);
    gbChequeDevolvido->setObjectName(QStringLiteral("gbChequeDevolvido"));
    auto *grade = new QGridLayout(gbChequeDevolvido);
    // As with the navigation buttons, each row carries the address of the member to fill. The
    // order of the rows is also their position in the grid, two fields to a line.
    const struct
    {
        QLineEdit **edit;
        const char *nome, *field, *titulo;
    } campos[] = {
        {&DBEditDataDevolucao, "DBEditDataDevolucao", "DATA_DEVOLUCAO", "Data Devolvido"},
        {&DBEditTotalPago, "DBEditTotalPago", "TOTAL_PAGO", "Total Pago"},
        {&DBEditDataQuitacao, "DBEditDataQuitacao", "DATA_QUITACAO", "Data Quitação"},
        {&DBEditDtUltPagto, "DBEditDtUltPagto", "DT_ULT_PAGTO", "Dt.Último Pagto."},
        {&DBEditTotalMulta, "DBEditTotalMulta", "TOTAL_MULTA", "Total Multa"},
        {&DBEditTotalJuros, "DBEditTotalJuros", "TOTAL_JUROS", "Total Juros"},
        {&DBEditTotalDesconto, "DBEditTotalDesconto", "TOTAL_DESCONTO", "Total Desconto"},
        {&DBEditQtdPagtos, "DBEditQtdPagtos", "QTD_PAGTOS", "Qtd.Pagtos."},
        {&edtSaldoAPagar, "edtSaldoAPagar", "xSaldo", "Saldo a Pagar"},
    };
    int i = 0;
    for (const auto &c : campos) {
        *c.edit = somenteLeitura(gbChequeDevolvido, c.nome, devolvido, c.field);
        grade->addWidget(new QLabel(QString::fromUtf8(c.titulo), gbChequeDevolvido), i / 2, (i % 2) * 2);
        grade->addWidget(*c.edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    DBCheckBoxQuitado = new QCheckBox(QStringLiteral("Cheque Quitado"), gbChequeDevolvido);
    DBCheckBoxQuitado->setObjectName(QStringLiteral("DBCheckBoxQuitado"));
    FieldBinding::bind(DBCheckBoxQuitado, devolvido, QStringLiteral("QUITADO"));
    // Read-side: the box shows the flag and takes no click.
    DBCheckBoxQuitado->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse does not stop the keyboard: without focus the box cannot be reached by
    // Tab and toggled with the space bar.
    DBCheckBoxQuitado->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(DBCheckBoxQuitado, i / 2, (i % 2) * 2 + 1);
    ++i;
    GridChequeDevolvidoPG = new DataGrid(gbChequeDevolvido);
    GridChequeDevolvidoPG->setObjectName(QStringLiteral("GridChequeDevolvidoPG"));
    GridChequeDevolvidoPG->setReadOnly(true);
    GridChequeDevolvidoPG->setDataSet(chequesData().cdsCheque_Externo_Dev_Pagto);
    GridChequeDevolvidoPG->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("PARCELA_PG"), QStringLiteral("DT_PAGAMENTO"),
         QStringLiteral("VALOR"), QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
         QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"), QStringLiteral("TAXA_MULTA"),
         QStringLiteral("VALOR_MULTA"), QStringLiteral("lookupTipoDePagamento")},
        {QStringLiteral("ID"), QStringLiteral("Parcela"), QStringLiteral("Pagamento"),
         QStringLiteral("Valor"), QStringLiteral("% Desc."), QStringLiteral("Desconto"),
         QStringLiteral("% Juros"), QStringLiteral("Juros"), QStringLiteral("% Multa"),
         QStringLiteral("Multa"), QStringLiteral("Tipo Pagamento")});
    GridChequeDevolvidoPG->setMinimumHeight(80);
    // Rounding up gives the first free line: i is now 10 and (10 + 1) / 2 is 5, just under the
    // check box. The grid spans all four columns.
    grade->addWidget(GridChequeDevolvidoPG, (i + 1) / 2, 0, 1, 4);
    baixo->addWidget(gbChequeDevolvido, 2);
    layout->addLayout(baixo, 2);

    // The cheque key is taken from the dataset's current row, so this slot needs no index from the
    // click.
    connect(GridCheques, &QAbstractItemView::clicked, this,
            [this] { Handlers::run([this] { carregarDetalhesCheque(); }); });
}

// --- loading the tabs -----------------------------------------------------------------------

void NFCupomRecebiveis::tshHistorioShow()
{
    // The form can turn this flag off to show the tab without reading anything or touching the
    // buttons.
    if (!m_form.bExec_OnShow_Historico)
        return;
    m_form.ConfigurarBotoesVisualizacao();
    // The buttons are set up before this test, so they are right for a sale still being typed too,
    // although its instalments are not read.
    if (m_form.emEdicao())
        return;
    if (m_form.DBEditIDCupom->text().trimmed().isEmpty())
        return;
    ScreenProgressGuard espera;
    // Pending events run here so that the progress screen can be painted before the queries keep
    // the thread busy.
    EventWait::processEventsFor(EventWait::showPauseMs);
    carregarContasReceber(m_form.DBEditIDCupom->text().trimmed().toInt(),
                          m_form.DBEditIDCliente->text().trimmed().toInt());
}

void NFCupomRecebiveis::carregarContasReceber(int idCupom, int idCliente)
{
    // Ticks live only in memory: a reload starts with none, so the bank buttons wait for one;
    // a sale without instalments has nothing to tick.
    for (QPushButton *b : {sbMarcar, sbDesmarcar, sbInverter, btnGerarRemessa, sbImprimirBoleto})
        b->setEnabled(false);
    // The keys are kept before the selection runs, because the settlement and the bank flows
    // repeat the same selection later without going back to the form's edits.
    m_idCupom = idCupom;
    m_idCliente = idCliente;
    if (!financeLookups().cdsTipoDocumento->active())
        financeLookups().cdsTipoDocumento->open();
    // With no instalments found the method stops here, and the five buttons disabled above stay
    // that way.
    if (!receivablesData().SelecionarLancamento_Receber_Cupom(idCupom, idCliente))
        return;
    carregarPagamentos();
    for (QPushButton *b : {sbMarcar, sbDesmarcar, sbInverter})
        b->setEnabled(true);
}

void NFCupomRecebiveis::carregarPagamentos()
{
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    // The payments are looked up by the key of the current instalment, so there must be a row to
    // read it from.
    if (receber->active() && !receber->isEmpty())
        receivablesData().SelecionarLancamento_Receber_Cupom_PG(campo(receber, "ID")->asInteger(),
                                                                clientSession().idEmpresa_DM);
}

void NFCupomRecebiveis::tshChequeCadastradosShow()
{
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs);
    m_form.ConfigurarBotoesVisualizacao();
    // An empty edit converts to 0, so a sale without a key searches for cheques with key 0 and not
    // for those of every sale.
    carregarCheques(m_form.DBEditIDCupom->text().trimmed().toInt(),
                    m_form.DBEditIDCliente->text().trimmed().toInt());
}

void NFCupomRecebiveis::carregarCheques(int idCupom, int idCliente)
{
    // The cheques are tied to the sale through NUM_NOTA, which is compared with the sale's key.
    // The three values are integers, so they go into the condition without quotes.
    chequesData().SelecionarChequeExterno(
        QStringLiteral(" and ID_EMPRESA =%1 and ID_CLIENTE =%2 and NUM_NOTA =%3")
            .arg(clientSession().idEmpresa_DM)
            .arg(idCliente)
            .arg(idCupom),
        QStringLiteral(" Order By VENCIMENTO, VALOR "));
    carregarDetalhesCheque();
}

void NFCupomRecebiveis::carregarDetalhesCheque()
{
    ClientDataSet *ds = chequesData().cdsCheque_Externo;
    // Without a current cheque the key is 0 and the three selections still run, so the detail
    // boxes are read again and do not simply keep the last cheque.
    const int id = ds->active() && !ds->isEmpty() ? campo(ds, "ID")->asInteger() : 0;
    chequesData().SelecionarChequeExternoRepassadoID(id);
    chequesData().SelecionarChequeExternoDevolvidoID(id);
    chequesData().SelecionarChequeExternoDevolvido_PG(id);
}

// --- instalment edits and settlement --------------------------------------------------------

void NFCupomRecebiveis::sbSalvarAlteacaoVencimentosClick()
{
    MessageWindow janela(QStringLiteral("Salvar Contas à Receber..."));
    EventWait::processEventsFor(EventWait::showPauseMs);
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    try {
        // A row still in edit has to be posted first, since applyUpdates sends only posted
        // changes. With 0 errors tolerated, a result above zero means a row was refused.
        if (receber->isEditing())
            receber->post();
        // A refused row keeps every change pending in memory.
        if (receber->applyUpdates(0) > 0)
            throw Error(QStringLiteral("Ocorreu um erro ao gravar registro"));
    } catch (const Error &e) {
        // The progress window is closed before the warning so that it does not stay up behind a
        // dialog waiting for the user.
        janela.close();
        Messages::warning(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + e.message());
    }
}

void NFCupomRecebiveis::sbPagarAReceberClick()
{
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    if (!receber->active() || receber->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(kModuloReceber + QStringLiteral("Nenhum Registro para ser Pago / Baixado."));
        return;
    }
    // The balance is rounded to cents before the test, so a floating-point residue such as 0.004
    // counts as 0 and the instalment as settled.
    const double saldo = Format::roundHalfAway(campo(receber, "xSaldo")->asFloat(), 2);
    if (saldo <= 0) {
        Messages::bringApplicationToFront();
        Messages::warning(kModuloReceber
                          + QStringLiteral("Lançamento já Saldado, não pode ser mais pago."));
        return;
    }
    postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();

    TfLancamentosAReceberBaixa baixa(&m_form);
    baixa.bPagar_Baixar = true;
    baixa.bInserir = true;
    baixa.iID_Lancamentos = campo(receber, "ID")->asInteger();
    baixa.iID_Cliente = campo(receber, "ID_CLIENTE")->asInteger();
    baixa.dtVencimento = campo(receber, "DT_VENCIMENTO")->asDate();
    baixa.sNomeCliente = m_form.EditNomeCliente->text();
    const QString vencimento =
        campo(receber, "DT_VENCIMENTO")->asDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Instalment 2 of 3 gives "VENC.", the date, " Parc.Nº2/3 " and then the document number. The
    // part before the number takes 27 characters in that case, so the cut at 50 leaves room for 23
    // of it.
    baixa.sDocumento = (QStringLiteral("VENC.") + vencimento + QStringLiteral(" Parc.Nº")
                        + texto(receber, "PARCELA") + QStringLiteral("/")
                        + texto(receber, "PARCELA_DE") + QStringLiteral(" ")
                        + texto(receber, "NUM_DOCUMENTO"))
                           .left(50);
    baixa.edtSaldo->setText(Format::formatFloat(QStringLiteral("0.00"), saldo));
    ModalRunner::exec(&baixa);
    // A cancelled window leaves the list as it is, with no reload and no success message.
    if (!baixa.bConfirmar)
        return;
    // The settlement wrote the receivable's totals: read the list again on the same row.
    const int id = baixa.iID_Lancamentos;
    // The keys remembered by carregarContasReceber repeat the selection the tab was loaded with,
    // whatever the edits show now.
    receivablesData().SelecionarLancamento_Receber_Cupom(m_idCupom, m_idCliente);
    receber->locate(QStringLiteral("ID"), id);
    if (receber->active() && !receber->isEmpty())
        carregarPagamentos();
    Messages::bringApplicationToFront();
    Messages::information(QStringLiteral("Registro Pago / Baixado com sucesso."));
}

// --- ticking ----------------------------------------------------------------------------------

void NFCupomRecebiveis::marcar(Marca marca)
{
    // Every row gets "S" unless the mode says otherwise: Nenhum always writes "N", and Inverter
    // writes "N" only where "S" was. Rows holding S, N and blank are therefore inverted to N, S
    // and S.
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    if (ds->active()) {
        ds->first();
        // The count is taken once, before the loop. Writing ticks neither adds nor removes rows,
        // so it stays valid to the end.
        const int total = ds->recordCount();
        for (int i = 0; i < total; ++i) {
            Field *f = campo(ds, "xCheck");
            QString novo = QStringLiteral("S");
            const bool marcado = f->asString() == QLatin1String("S");
            if (marca == Marca::Nenhum || (marca == Marca::Inverter && marcado))
                novo = QStringLiteral("N");
            ds->edit();
            f->setValue(novo);
            ds->post();
            ds->next();
        }
    }
    btnGerarRemessa->setEnabled(true);
    sbImprimirBoleto->setEnabled(true);
}

void NFCupomRecebiveis::sbMarcarClick()
{
    marcar(Marca::Todos);
}

void NFCupomRecebiveis::sbDesmarcarClick()
{
    marcar(Marca::Nenhum);
}

void NFCupomRecebiveis::sbInverterClick()
{
    marcar(Marca::Inverter);
}

// --- bank collection --------------------------------------------------------------------------

bool NFCupomRecebiveis::configurarBancoCedente()
{
    // The account comes from the shared lookups and not from a parameter, so callers select it
    // first. On false they close their window, call semCobranca and stop.
    return ContaCobranca::configurar(*m_boleto);
}

void NFCupomRecebiveis::preencherTitulo(TTucaTitulo &t, ClientDataSet &receber, const QString &numero)
{
    const int idReceber = receber.fieldByName(QStringLiteral("ID"))->asInteger();
    const int idEmpresa = receber.fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    // The receivable is tied to the bank account and the title number before the title itself is
    // filled. The account is the current row of cdsBanco_Conta, so the caller must have selected
    // the right one.
    receivablesData().TrocarTituloBanco_Lanc_A_Receber(
        idReceber, idEmpresa, campo(financeLookups().cdsBanco_Conta, "ID")->asInteger(), numero);
    ContaCobranca::preencherTitulo(t, receber, numero);
}

// Adds one title to the component for each ticked row that numero accepts. The callback answers
// with a null string to skip a row. The component's list is not cleared here, and the dataset is
// left at its end.
void NFCupomRecebiveis::criarTitulos(const std::function<QString(ClientDataSet &)> &numero,
                                     const std::function<void(const QString &)> &progresso)
{
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    for (receber->first(); !receber->eof(); receber->next()) {
        if (texto(receber, "xCheck") != QLatin1String("S"))
            continue;
        const QString n = numero(*receber);
        if (n.isNull())
            continue;
        // The title is created only after its number is known, so a skipped row leaves no blank
        // title in the list.
        preencherTitulo(*m_boleto->CriarTituloNaLista(), *receber, n);
        progresso(QStringLiteral("Aguarde... Definindo banco para os títulos."));
    }
}

void NFCupomRecebiveis::btnGerarRemessaClick()
{
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    if (!receber->active() || receber->isEmpty())
        return;
    // A filled ID_BANCO_CONTA means the instalment was already handed to an account. The test
    // reads the row the cursor is on, before the loop below moves it.
    if (!texto(receber, "ID_BANCO_CONTA").trimmed().isEmpty()
        && !Messages::confirm(QStringLiteral(
            "Atenção... Este vencimento já foi gerado uma remessa. Deseja Continuar?")))
        return;
    {
        // The chosen account comes back as the current row of the shared cdsBanco_Conta, not as a
        // value of the window. The inner block destroys the window before the flow goes on.
        TfConsultaContaCorrente consulta(&m_form);
        ModalRunner::exec(&consulta);
        // A lookup left without an account chosen hands nothing to a bank.
        if (!consulta.Confirmou || !financeLookups().cdsBanco_Conta->active()
            || financeLookups().cdsBanco_Conta->isEmpty())
            return;
    }
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    // The banks are read again before lookupBanco is shown in the question, so the name the user
    // confirms is up to date.
    lerBancos();
    if (!Messages::confirm(QStringLiteral("Deseja definir todos os vencimentos para o banco: ")
                           + texto(conta, "lookupBanco") + QStringLiteral("?")))
        return;
    {
        // This block sets the life of the progress window: on success it is gone before the list
        // is reloaded below.
        MessageWindow janela(QStringLiteral("Aguarde... iniciando processo de definição do banco."));
        EventWait::processEventsFor(EventWait::showPauseMs * 5);
        if (!configurarBancoCedente()) {
            janela.close();
            ContaCobranca::semCobranca();
            return;
        }
        // The ticked rows are copied into a list first, so the remittance works from that list and
        // does not depend on the dataset's cursor.
        QList<ContaCobranca::Parcela> marcadas;
        for (receber->first(); !receber->eof(); receber->next()) {
            if (texto(receber, "xCheck") == QLatin1String("S"))
                marcadas << ContaCobranca::parcelaDaLinha(*receber);
        }
        // The numbers come from the account as it stands in the database, taken with the
        // remittance in one transaction: another sale or a collection run cannot give them too.
        try {
            // The progress callback holds the window by reference, so it may only be called while
            // this block is running.
            ContaCobranca::emitirRemessa(*m_boleto, marcadas, false,
                                         [&janela](const QString &t) { janela.setText(t); });
        } catch (...) {
            // On failure the window closes and the list is read again, to show what the database
            // holds now. The same exception then goes on to whoever handles the click.
            janela.close();
            recarregarMantendoMarcas();
            throw;
        }
    }
    recarregarMantendoMarcas();
}

void NFCupomRecebiveis::sbImprimirBoletoClick()
{
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    if (!receber->active() || receber->isEmpty())
        return;
    // Each instalment is printed on the account it was handed to: one run per account.
    QList<int> contas;
    for (receber->first(); !receber->eof(); receber->next()) {
        if (texto(receber, "xCheck") != QLatin1String("S"))
            continue;
        // This pass runs before anything is printed, so one ticked instalment without an account
        // stops the whole print and not just its own boleto.
        if (texto(receber, "ID_BANCO_CONTA").trimmed().isEmpty()) {
            Messages::warning(kModuloReceber
                              + QStringLiteral("A parcela %1/%2 ainda não foi definida para um banco: "
                                               "gere a remessa antes de imprimir o boleto.")
                                    .arg(texto(receber, "PARCELA"), texto(receber, "PARCELA_DE")));
            return;
        }
        // Each account is kept once, in the order first met: ticked rows on accounts 7, 3 and 7
        // give the list 7, 3 and so two print runs.
        const int conta = campo(receber, "ID_BANCO_CONTA")->asInteger();
        if (!contas.contains(conta))
            contas << conta;
    }
    if (contas.isEmpty())
        contas << 0; // nothing ticked: the component tells that its list is empty
    for (const int idConta : contas) {
        // This selection decides the account for the whole run: the configuration follows it, and
        // preencherTitulo writes its key to each receivable.
        financeLookups().SelecionarContaBancaria(QStringLiteral(" and id = %1").arg(idConta));
        lerBancos();
        {
            MessageWindow janela(QStringLiteral("Aguarde... iniciando a impressão do boleto."));
            EventWait::processEventsFor(EventWait::showPauseMs * 5);
            // The 0 entry stands for no account, so there is nothing to configure, and that run
            // goes on to Imprimir with an empty list.
            if (idConta != 0 && !configurarBancoCedente()) {
                janela.close();
                ContaCobranca::semCobranca();
                return;
            }
            // The component is shared by all runs and by the remittance. Without the clearing, the
            // boletos of the previous account would be printed again with the next one.
            m_boleto->ListadeBoletos().Clear();
            criarTitulos(
                [idConta](ClientDataSet &r) {
                    // Ticked rows of other accounts get the null string that criarTitulos takes as
                    // a skip; they have their turn in their own run.
                    if (r.fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger() != idConta)
                        return QString();
                    // The number already stored in the instalment is used again; printing takes no
                    // new one from the account.
                    return r.fieldByName(QStringLiteral("NOSSONUMERO"))->asString().trimmed();
                },
                [&janela](const QString &t) { janela.setText(t); });
        }
        // criarTitulos wrote to the receivables and left the cursor at the end, so the list is
        // read again. The ticks must survive this, because the next account's run looks for them
        // in the same dataset.
        recarregarMantendoMarcas();
        // Printing starts after the block above has ended, so the progress window is no longer
        // open by then.
        m_boleto->Imprimir();
    }
}

void NFCupomRecebiveis::recarregarMantendoMarcas()
{
    // The titles were written straight to the database: the list shows them again, with the
    // user's ticks and current row kept.
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    if (!ds->active() || ds->isEmpty())
        return;
    const int atual = campo(ds, "ID")->asInteger();
    // The ticks are remembered by key and not by position, so they return to the right rows even
    // if the new selection comes in another order.
    QSet<int> marcados;
    for (ds->first(); !ds->eof(); ds->next())
        if (texto(ds, "xCheck") == QLatin1String("S"))
            marcados.insert(campo(ds, "ID")->asInteger());
    // The new selection brings rows without ticks, so both the keys and the current row must have
    // been saved before this call.
    receivablesData().SelecionarLancamento_Receber_Cupom(m_idCupom, m_idCliente);
    for (ds->first(); !ds->eof(); ds->next()) {
        // Only rows found again by key are ticked; a remembered key that is no longer in the list
        // is simply dropped.
        if (!marcados.contains(campo(ds, "ID")->asInteger()))
            continue;
        ds->edit();
        campo(ds, "xCheck")->setValue(QStringLiteral("S"));
        ds->post();
    }
    // The loop above leaves the cursor at the end, so the row saved at the start has to be sought
    // again by its key.
    ds->locate(QStringLiteral("ID"), atual);
}

// --- list page ----------------------------------------------------------------------------------

void NFCupomRecebiveis::sbRelResumoPeriodoClick()
{
    // Index 0 is the search by period. The report is built from the two dates, which would not
    // describe a list found by another field.
    if (m_form.rgTipoPesquisa->itemIndex() != 0) {
        Messages::warning(kModuloReceber
                          + QStringLiteral("Relatório para consulta do tipo Período e não Campos."));
        return;
    }
    ClientDataSet *lista = saleRecords().cdsCupomRel;
    if (!lista->active() || lista->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(kModuloReceber + QStringLiteral("Nenhum registro a ser visualizado."));
        // There is no return after this call: the lines below count on abortSilently to leave the
        // handler.
        abortSilently();
    }
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs);
    TfRelCupomResumidoPeriodo rel;
    const QDate inicio = m_form.dtpInicio->date();
    const QDate fim = m_form.dtpFinal->date();
    const QString periodo = inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                            + fim.toString(QStringLiteral("dd/MM/yyyy"));
    rel.RLPeriodo->Caption = QStringLiteral("Período de Venda : ") + periodo;
    // The texts start out as those of a sale and are replaced only for type "T". Caption and
    // filter change together, so the heading matches the records summed.
    QString tipo = QStringLiteral(" and CU.TIPO_OPERACAO = 'C' ");
    if (m_form.vTipoCupomCouT == QLatin1String("T")) {
        rel.RLPeriodo->Caption = QStringLiteral("Período da Troca : ") + periodo;
        rel.RLTexto->Caption = QStringLiteral("Relatório de Cupom de Troca Resumido");
        tipo = QStringLiteral(" and CU.TIPO_OPERACAO = 'T' ");
    }
    // The payments are the company's own, as the listing is.
    tipo += QStringLiteral(" and CU.ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM);
    // Both memos are emptied and given one heading each. They are read side by side, description
    // and value, so their line counts must stay equal.
    rel.RLMemo->Lines.clear();
    rel.RLMemoValor->Lines.clear();
    rel.RLMemo->Lines << QStringLiteral("     Tipo de Pagamento ");
    rel.RLMemoValor->Lines << QStringLiteral("   Valor ");
    // When the period has no payments the two memos keep only their headings, and the preview
    // still opens.
    if (saleRecords().SelecionaCupomPagamentosPeriodo(inicio, fim, tipo, true, false))
        AbasCliente::listarPagamentos(clientSession().sds_Con_2Camadas, rel.RLMemo->Lines,
                                      rel.RLMemoValor->Lines, 18);
    // The list goes back to its first row before the preview, as it may be standing on whichever
    // sale the user last selected.
    lista->first();
    rel.PreviewModal(&m_form);
}
