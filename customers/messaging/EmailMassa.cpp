/*
 * Sends one HTML message to a ticked list of customer or supplier addresses, one SMTP send per
 * row. The first show loads the filters and the e-mail account; a selection then queries people
 * through customersData() and copies the usable addresses into cdsEmails, and the send loop walks
 * that dataset and mails the rows still marked. Both grids show the same cdsEmails, so a new
 * selection on either tab replaces the list of the other. The dataset's cursor is shared too: grid
 * clicks, selection and sending all move it. The account stays in the m_ members from the first
 * show on, so FormShow has to run before anything is sent.
 */
#include "customers/messaging/EmailMassa.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "customers/messaging/Email.h"
#include "customers/messaging/FiltrosMassa.h"
#include "customers/messaging/ListaAnexos.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/GridExport.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

// Builds the tabs and the in-memory dataset and wires the buttons; no data is read here, as that
// waits for FormShow. The dataset comes first because both grids are bound to it while they are
// being built.
TfEmailMassa::TfEmailMassa(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fEmailMassa"));
    setWindowTitle(QStringLiteral("Envio de e-mail's em massa."));
    resize(1180, 700);

    cdsEmails = new ClientDataSet(QStringLiteral("cdsEmails"), this);
    // Marcar is the mark the send loop reads and xCheck the one the grids draw as a check box; the
    // two have to hold the same value. The widths given here are the ones selecionar cuts its
    // texts to.
    cdsEmails->declareFields(QStringLiteral(
        "ID integer; email string(100); Nome string(80); Marcar string(5); xCheck string(5)"));
    cdsEmails->createDataSet();
    cdsEmails->fieldByName(QStringLiteral("email"))->setDisplayLabel(QStringLiteral("E-mail's"));
    cdsEmails->fieldByName(QStringLiteral("xCheck"))->setDisplayLabel(QStringLiteral("Marcar"));

    auto *layout = new QVBoxLayout(this);
    PageControl = nomeado(new QTabWidget(this), "PageControl");
    layout->addWidget(PageControl, 1);

    tsDadosEmail = nomeado(new QWidget, "tsDadosEmail");
    PageControl->addTab(tsDadosEmail, QStringLiteral("Dados E-mail"));
    auto *gd = new QGridLayout(tsDadosEmail);
    edtRemetente = nomeado(new QLineEdit(tsDadosEmail), "edtRemetente");
    edtDestinatario = nomeado(new QLineEdit(tsDadosEmail), "edtDestinatario");
    // Both address boxes are for display: the sender comes from the account, and the send loop
    // writes the recipient itself.
    edtRemetente->setReadOnly(true);
    edtDestinatario->setReadOnly(true);
    edtAssunto = nomeado(new QLineEdit(tsDadosEmail), "edtAssunto");
    mmMensagem = nomeado(new QPlainTextEdit(tsDadosEmail), "mmMensagem");
    mmRodape = nomeado(new QPlainTextEdit(tsDadosEmail), "mmRodape");
    mmRodape->setMaximumHeight(90);
    lbAnexos = new ListaAnexos(tsDadosEmail);
    lbAnexos->setMaximumHeight(90);
    btnAnexar = nomeado(new QPushButton(QStringLiteral("Anexar Arquivo(s)"), tsDadosEmail), "btnAnexar");
    gd->addWidget(new QLabel(QStringLiteral("Remetente :"), tsDadosEmail), 0, 0);
    gd->addWidget(edtRemetente, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Destinatário :"), tsDadosEmail), 1, 0);
    gd->addWidget(edtDestinatario, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Assunto :"), tsDadosEmail), 2, 0);
    gd->addWidget(edtAssunto, 2, 1);
    gd->addWidget(new QLabel(QStringLiteral("Mensagem :"), tsDadosEmail), 3, 0, Qt::AlignTop);
    gd->addWidget(mmMensagem, 3, 1);
    gd->addWidget(new QLabel(QStringLiteral("Mensagem rodapé"), tsDadosEmail), 4, 0, Qt::AlignTop);
    gd->addWidget(mmRodape, 4, 1);
    gd->addWidget(btnAnexar, 5, 0, Qt::AlignTop);
    gd->addWidget(lbAnexos, 5, 1);
    gd->setRowStretch(3, 1);

    // Both tabs get the same kind of grid over cdsEmails. Marcar is left out of the columns, since
    // xCheck already shows the state, and a click hands its row number to GridCellClick.
    auto grid = [this](QWidget *parent, const char *name) {
        return gradeMarcavel(this, parent, name, cdsEmails,
                             {QStringLiteral("ID"), QStringLiteral("email"), QStringLiteral("Nome"),
                              QStringLiteral("xCheck")},
                             [this](int row) { GridCellClick(row); });
    };
    const QString usar = QStringLiteral("Usuar o e-mail");

    tsCliente = nomeado(new QWidget, "tsCliente");
    PageControl->addTab(tsCliente, QStringLiteral("Cliente"));
    auto *lc = new QVBoxLayout(tsCliente);
    filtrosCliente = new FiltrosClienteMassa(tsCliente);
    lc->addWidget(filtrosCliente);
    // caixasUsar fills the two member pointers through its reference parameters, so it has to run
    // before linhaAcoes takes them for the button row.
    caixasUsar(tsCliente, usar, "chkEmail1Cli", "chkEmail2Cli", chkEmail1Cli, chkEmail2Cli);
    btnSelecionarCliente = nomeado(new QPushButton(QStringLiteral("Selecionar e-mail's"), tsCliente),
                                   "btnSelecionarCliente");
    btnEnviarCliente = nomeado(new QPushButton(QStringLiteral("&Enviar em massa"), tsCliente),
                               "btnEnviarCliente");
    lc->addLayout(linhaAcoes({chkEmail1Cli, chkEmail2Cli, btnSelecionarCliente, btnEnviarCliente}));
    GridClientes = grid(tsCliente, "GridClientes");
    lc->addWidget(GridClientes, 1);

    tsFornecedor = nomeado(new QWidget, "tsFornecedor");
    PageControl->addTab(tsFornecedor, QStringLiteral("Fornecedor"));
    auto *lf = new QVBoxLayout(tsFornecedor);
    caixasUsar(tsFornecedor, usar, "chkEmail1Forn", "chkEmail2Forn", chkEmail1Forn, chkEmail2Forn);
    btnSelecionarFornecedor = nomeado(
        new QPushButton(QStringLiteral("Selecionar e-mail's"), tsFornecedor), "btnSelecionarFornecedor");
    btnEnviarFornecedor = nomeado(new QPushButton(QStringLiteral("&Enviar em massa"), tsFornecedor),
                                  "btnEnviarFornecedor");
    lf->addLayout(linhaAcoes({chkEmail1Forn, chkEmail2Forn, btnSelecionarFornecedor, btnEnviarFornecedor}));
    GridFornecedores = grid(tsFornecedor, "GridFornecedores");
    lf->addWidget(GridFornecedores, 1);

    // The footer calls this when an export is chosen, not now, so the tab open at that moment
    // decides. From the message tab it gives the supplier grid, which holds the same rows as the
    // customer one.
    const RodapeMassa r = rodapeMassa(this, layout, [this] {
        return PageControl->currentWidget() == tsCliente ? GridClientes : GridFornecedores;
    });
    // The footer's widgets are kept as members because the selection and the send loop write their
    // progress to StatusBar.
    btnExportacao = r.btnExportacao;
    btnFechar = r.btnFechar;
    pmExportacao = r.pmExportacao;
    StatusBar = r.StatusBar;
    Handlers::connect(btnAnexar, &QPushButton::clicked, this, [this] { lbAnexos->anexarArquivos(); });
    Handlers::connect(btnSelecionarCliente, &QPushButton::clicked, this,
                      [this] { btnSelecionarClienteClick(); });
    Handlers::connect(btnSelecionarFornecedor, &QPushButton::clicked, this,
                      [this] { btnSelecionarFornecedorClick(); });
    Handlers::connect(btnEnviarCliente, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    Handlers::connect(btnEnviarFornecedor, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    // The filter box leaves this button unconnected: localizarCliente returns true with its
    // dataset still open, and closing is up to the screen, once the code and the name have been
    // copied into the filter.
    Handlers::connect(filtrosCliente->btnLocalizaCliente, &QPushButton::clicked, this, [this] {
        if (filtrosCliente->localizarCliente())
            customersData().cdsConsCliente->close();
    });
}

// Qt delivers a show event each time the window appears again, for instance after a hide. The flag
// lets only the first one load the screen; without it a later show would empty the selected list
// and overwrite the typed message.
void TfEmailMassa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        m_mostrado = true;
        Handlers::run([this] { FormShow(); });
    }
}

// Puts the screen in its starting state. It sets the flag itself because it is a public slot: when
// it is called before the window is shown, showEvent does not load everything a second time.
void TfEmailMassa::FormShow()
{
    m_mostrado = true;
    PageControl->setCurrentWidget(tsDadosEmail);
    filtrosCliente->carregar();
    // The account is read once: the screen keeps it until it closes.
    const ConfigEmail c = ConfigEmail::ler();
    m_usuario = c.usuario;
    m_senha = c.senha;
    m_servidor = c.servidor;
    m_porta = c.porta;
    m_remetente = c.remetente;
    edtRemetente->setText(c.remetente);
    edtDestinatario->setText(c.destinatario);
    mmMensagem->setPlainText(c.mensagem);
    edtAssunto->setText(QStringLiteral("Teste..."));
    // The rows and the ID counter are reset together, so the IDs of a list start again at 1.
    cdsEmails->emptyDataSet();
    m_proximoId = 0;
}

void TfEmailMassa::GridCellClick(int row)
{
    alternarMarca(cdsEmails, row);
}

// Rebuilds the list for one kind of recipient. The old rows go first, so a filter code that stops
// the selection, or a query that fails, leaves an empty list and not the previous one.
void TfEmailMassa::selecionar(bool clientes)
{
    cdsEmails->emptyDataSet();
    m_proximoId = 0;
    // Suppliers are not kept per company and have no filters here.
    const QString condicao = clientes ? filtrosCliente->condicao(clientSession().idEmpresa_DM) : QString();
    const QString nomeCampo = clientes ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
    const QString rotulo = clientes ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
    const bool usar1 = (clientes ? chkEmail1Cli : chkEmail1Forn)->isChecked();
    // Each tab has its own pair of boxes; they decide which of the two address columns is used,
    // and with both off no row is added.
    const bool usar2 = (clientes ? chkEmail2Cli : chkEmail2Forn)->isChecked();
    {
        // The inner block ends the guard's life before the closing message box opens.
        ScreenProgressGuard espera;
        // For customers of company 3 without other filters the last argument is " and ID_Empresa =
        // 3 Order by NOME"; for suppliers it is just " Order by NOMEFANTASIA". The condition
        // starts with "and", so it can only follow a where clause that already has a term.
        if (!customersData().SelecionaEmailDinamico(
                      clientes ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECEDOR"),
                      QStringLiteral(" %1,email1,email2,NAO_ENVIA_EMAIL ").arg(nomeCampo),
                      condicao + QStringLiteral(" Order by ") + nomeCampo))
            return;
        // The query's rows are read from this dataset of the session, which is closed again after
        // the loop.
        ClientDataSet *ds = clientSession().sds_Con_2Camadas;
        for (ds->first(); !ds->eof(); ds->next()) {
            // People who asked not to get e-mail are never listed.
            if (ds->fieldByName(QStringLiteral("NAO_ENVIA_EMAIL"))->asString().trimmed() == QLatin1String("S"))
                continue;
            const QString nome = ds->fieldByName(nomeCampo)->asString();
            // One person can give two rows, one per address. With both boxes on, a valid EMAIL1
            // and an empty EMAIL2 give one row; an address that ValidaEmail refuses is skipped
            // without a message.
            for (const auto &[usar, campo] : {std::pair{usar1, "EMAIL1"}, {usar2, "EMAIL2"}}) {
                const QString email = ds->fieldByName(QLatin1String(campo))->asString();
                if (!usar || email.trimmed().isEmpty() || !ValidaEmail(email.trimmed()))
                    continue;
                cdsEmails->append();
                // IDs are numbered within this list and are not the person's code in the database.
                cdsEmails->fieldByName(QStringLiteral("ID"))->setAsInteger(++m_proximoId);
                cdsEmails->fieldByName(QStringLiteral("email"))->setAsString(email.left(100));
                cdsEmails->fieldByName(QStringLiteral("Nome"))->setAsString(nome.left(80));
                // New rows start marked, so the user unticks the ones to leave out.
                cdsEmails->fieldByName(QStringLiteral("Marcar"))->setAsString(QStringLiteral("S"));
                cdsEmails->fieldByName(QStringLiteral("xCheck"))->setAsString(QStringLiteral("S"));
                cdsEmails->post();
            }
            StatusBar->showMessage(QStringLiteral("Inserindo registros \"%1\" : %2")
                                       .arg(rotulo)
                                       .arg(cdsEmails->recordCount()));
        }
        ds->close();
    }
    // The appends leave the cursor on the last row; this takes it back to the top.
    cdsEmails->first();
    StatusBar->showMessage(QStringLiteral("Quantidade de e-mails selecionados : %1")
                               .arg(cdsEmails->recordCount()));
    Messages::information(QStringLiteral("Seleção de e-mails executada com sucesso!!!"));
}

void TfEmailMassa::btnSelecionarClienteClick()
{
    selecionar(true);
}

void TfEmailMassa::btnSelecionarFornecedorClick()
{
    selecionar(false);
}

// Wraps each line of the two text boxes in its own break. The typed text goes in as it stands, so
// markup written in the message takes effect as HTML.
QString TfEmailMassa::corpoHtml() const
{
    QString html = QStringLiteral("<HTML><BODY><H3>");
    const auto linhas = [](const QPlainTextEdit *m) {
        const QString t = m->toPlainText();
        // Splitting an empty text would give a list with one empty line, hence the empty list: an
        // empty box adds no break of its own.
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    };
    for (const QString &l : linhas(mmMensagem))
        html += QStringLiteral("<br>") + l + QStringLiteral("</br>");
    for (int i = 0; i < 3; ++i)
        html += QStringLiteral("<br></br>");
    html += QStringLiteral("<font face=\"Arial\" size=\"3\" color=\"red\">");
    for (const QString &l : linhas(mmRodape))
        html += QStringLiteral("<br>") + l + QStringLiteral("</br>");
    html += QStringLiteral("</font></H3></BODY></HTML>");
    return html;
}

// Mails the marked rows in list order. A failed send is reported in the status bar and the loop
// goes on with the next row.
void TfEmailMassa::btnEnviarClick()
{
    // Built once ahead of the loop, so all recipients of a run get the same body.
    const QString corpo = corpoHtml();
    btnEnviarCliente->setEnabled(false);
    const int linhas = cdsEmails->recordCount();
    for (int linha = 1; linha <= linhas; ++linha) {
        // Record numbers start at 1, which is why the loop runs from 1 up to and including the
        // count.
        cdsEmails->setRecNo(linha);
        if (cdsEmails->fieldByName(QStringLiteral("Marcar"))->asString().trimmed() != QLatin1String("S"))
            continue;
        const QString id = tresDigitos(cdsEmails->fieldByName(QStringLiteral("ID"))->asInteger());
        // The box shows the address in progress and is also where the send below takes it from.
        edtDestinatario->setText(cdsEmails->fieldByName(QStringLiteral("email"))->asString());
        StatusBar->showMessage(QStringLiteral("Aguarde... Enviando e-mail ID : ") + id);
        // Lets the window repaint, so that the address and the status text are visible before the
        // send call, which returns only with its result.
        QApplication::processEvents();
        // The three values after the body are body type 1, attachment type 0 and no read receipt.
        // The attachment list is read anew for each message.
        const bool enviado = EnviarEmailSMTP(
            m_servidor.trimmed(), m_porta.trimmed(), m_usuario.trimmed(), m_senha.trimmed(),
            QStringLiteral("Korva Mail"), m_remetente.trimmed(), edtDestinatario->text().trimmed(),
            edtAssunto->text(), corpo, 1, 0, false, lbAnexos->arquivos());
        StatusBar->showMessage(QStringLiteral("E-mail ID = ") + id
                               + (enviado ? QStringLiteral(" enviado com sucesso... ")
                                          : QStringLiteral(" não enviado. verifique configurações e ou conexão ")));
    }
    btnEnviarCliente->setEnabled(true);
}

// The initialiser does the registering as the program loads; the value itself is not read here.
static const bool registeredTfEmailMassa = ScreenRegistry::add<TfEmailMassa>();
// Mail is sent; nothing is written.
static const bool escritasTfEmailMassa = ScreenRights::declararEscritas("TfEmailMassa", {});
