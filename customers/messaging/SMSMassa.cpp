/*
 * Dialog that sends one text message to many customers or suppliers. A selection queries the
 * people matching the filters and puts one line per usable phone in cdsSMS, an in-memory dataset
 * that both grids show, so selecting on one tab replaces the lines seen on the other. The send
 * then walks that dataset, passes the lines marked "S" one by one to TSmsNormal, writes the answer
 * back to the line and records it through SmsLog. The provider account comes from the combo box,
 * whose positions run parallel to m_empresasSms. FormShow must have loaded accounts and combos
 * before a selection or a send can work.
 */
#include "customers/messaging/SMSMassa.h"

#include "core/ScreenProgress_Informar.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaFornecedor.h"
#include "customers/CustomersData.h"
#include "customers/messaging/Email.h"
#include "customers/messaging/FiltrosMassa.h"
#include "customers/messaging/SMS.h"
#include "customers/messaging/SmsLog.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/GridExport.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

namespace {

using FiltrosMassa::kSemNome;
// Counted in QString units, and used both for the text loaded at the start and for what the user
// types.
constexpr int kMaxMensagem = 150;

// Stored phones that hold no number: the empty mask and the all-zero ones.
bool celularValido(const QString &celular)
{
    // Only these exact masks are refused after trimming; a phone with an area code and zeros after
    // it, such as "(011)00000-0000", still passes.
    const QString t = celular.trimmed();
    return !t.isEmpty() && t != QLatin1String("(000)00000-0000")
           && t != QLatin1String("(000)0000-0000") && t != QLatin1String("(   )    -");
}

void mostrarProgresso(QWidget *owner, const QString &linha1, const QString &linha2)
{
    // An open progress window is reused with new text. The events are processed here because the
    // caller goes on to work that blocks the loop, and the window would otherwise stay unpainted.
    if (!fScreenProgress_Informar)
        fScreenProgress_Informar = new TfScreenProgress_Informar(owner);
    fScreenProgress_Informar->lblInformacao->setText(linha1 + QLatin1Char('\n') + linha2);
    fScreenProgress_Informar->show();
    QApplication::processEvents();
}

void fecharProgresso()
{
    // The check lets cleanup code call this when the window is already gone.
    if (fScreenProgress_Informar)
        delete fScreenProgress_Informar.data();
}

} // namespace

TfSMSMassa::TfSMSMassa(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSMSMassa"));
    setWindowTitle(QStringLiteral("Envio de SMS em massa."));
    resize(1180, 700);

    // ID is a running line number, while IdCliente holds the key of the customer or supplier.
    // Marcar is the mark the send reads. The string widths are repeated as cuts where the fields
    // are filled, so change them in both places.
    cdsSMS = new ClientDataSet(QStringLiteral("cdsSMS"), this);
    cdsSMS->declareFields(QStringLiteral("ID integer; celular string(18); Nome string(80); "
                                         "Marcar string(5); xCheck string(5); Retorno string(20); "
                                         "IdCliente integer"));
    cdsSMS->createDataSet();
    cdsSMS->fieldByName(QStringLiteral("celular"))->setDisplayLabel(QStringLiteral("Celulares"));
    cdsSMS->fieldByName(QStringLiteral("xCheck"))->setDisplayLabel(QStringLiteral("Marcar"));

    auto *layout = new QVBoxLayout(this);
    PageControl = nomeado(new QTabWidget(this), "PageControl");
    layout->addWidget(PageControl, 1);

    // --- SMS data ---------------------------------------------------------------------
    tsDadosEmail = nomeado(new QWidget, "tsDadosEmail");
    PageControl->addTab(tsDadosEmail, QStringLiteral("Dados E-mail"));
    auto *gd = new QGridLayout(tsDadosEmail);
    cbEmpresaPadrao = nomeado(new QComboBox(tsDadosEmail), "cbEmpresaPadrao");
    edtUsuario = nomeado(new QLineEdit(tsDadosEmail), "edtUsuario");
    edtSenha = nomeado(new QLineEdit(tsDadosEmail), "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSaldo = nomeado(new QLineEdit(tsDadosEmail), "edtSaldo");
    // These three are filled from the chosen account by cbEmpresaPadraoChange and the balance
    // query, so the user cannot type in them.
    for (QLineEdit *e : {edtUsuario, edtSenha, edtSaldo})
        e->setReadOnly(true);
    btnAtualizaSaldo = nomeado(new QPushButton(QStringLiteral("Atualiza Saldo"), tsDadosEmail),
                               "btnAtualizaSaldo");
    mmMensagem = nomeado(new QPlainTextEdit(tsDadosEmail), "mmMensagem");
    lblQtdCaracter = nomeado(new QLabel(tsDadosEmail), "lblQtdCaracter");
    chkAgendar = nomeado(new QCheckBox(QStringLiteral("Deseja agendar o envio do sms"), tsDadosEmail),
                         "chkAgendar");
    dtpData = nomeado(new QDateEdit(tsDadosEmail), "dtpData");
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpData->setCalendarPopup(true);
    dtpHora = nomeado(new QTimeEdit(tsDadosEmail), "dtpHora");
    dtpHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    gd->addWidget(new QLabel(QStringLiteral("Empresa Padrão"), tsDadosEmail), 0, 0);
    gd->addWidget(cbEmpresaPadrao, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Usuário"), tsDadosEmail), 0, 2);
    gd->addWidget(edtUsuario, 0, 3);
    gd->addWidget(new QLabel(QStringLiteral("Senha"), tsDadosEmail), 0, 4);
    gd->addWidget(edtSenha, 0, 5);
    gd->addWidget(new QLabel(QStringLiteral("Saldo"), tsDadosEmail), 0, 6);
    gd->addWidget(edtSaldo, 0, 7);
    gd->addWidget(btnAtualizaSaldo, 0, 8);
    gd->addWidget(new QLabel(QStringLiteral("Mensagem (máximo 150 caracteres) :"), tsDadosEmail),
                  1, 0, 1, 3);
    gd->addWidget(mmMensagem, 2, 0, 1, 9);
    gd->addWidget(lblQtdCaracter, 3, 0, 1, 3);
    auto *agenda = new QHBoxLayout;
    agenda->addWidget(chkAgendar);
    agenda->addWidget(new QLabel(QStringLiteral("Data:"), tsDadosEmail));
    agenda->addWidget(dtpData);
    agenda->addWidget(new QLabel(QStringLiteral("Hora:"), tsDadosEmail));
    agenda->addWidget(dtpHora);
    agenda->addStretch(1);
    gd->addLayout(agenda, 4, 0, 1, 9);
    gd->setRowStretch(5, 1);
    mmMensagem->setMaximumHeight(110);
    cbEmpresaPadrao->setMinimumWidth(180);
    edtSaldo->setMaximumWidth(140);
    edtSaldo->setAlignment(Qt::AlignRight);

    // Both grids are built by this one function on the same dataset, with the same columns and
    // click handler; a column added here shows up on both tabs.
    auto grid = [this](QWidget *parent, const char *name) {
        return gradeMarcavel(this, parent, name, cdsSMS,
                             {QStringLiteral("ID"), QStringLiteral("celular"), QStringLiteral("Nome"),
                              QStringLiteral("xCheck"), QStringLiteral("Retorno")},
                             [this](int row) { GridCellClick(row); });
    };
    const QString usar = QStringLiteral("Usuar o Celular");

    // --- customers --------------------------------------------------------------------
    tsCliente = nomeado(new QWidget, "tsCliente");
    PageControl->addTab(tsCliente, QStringLiteral("Cliente"));
    auto *lc = new QVBoxLayout(tsCliente);
    filtrosCliente = new FiltrosClienteMassa(tsCliente);
    lc->addWidget(filtrosCliente);
    // The two check box pointers are passed in to be set here, so this has to come before the row
    // of actions that lays them out. The supplier tab follows the same order.
    caixasUsar(tsCliente, usar, "chkCelular1Cli", "chkCelular2Cli", chkCelular1Cli, chkCelular2Cli);
    btnSelecionarClientes = nomeado(new QPushButton(QStringLiteral("Selecionar Clientes"), tsCliente),
                                    "btnSelecionarClientes");
    btnEnviarCliente = nomeado(new QPushButton(QStringLiteral("&Enviar em massa"), tsCliente),
                               "btnEnviarCliente");
    lc->addLayout(linhaAcoes({chkCelular1Cli, chkCelular2Cli, btnSelecionarClientes, btnEnviarCliente}));
    GridClientes = grid(tsCliente, "GridClientes");
    lc->addWidget(GridClientes, 1);

    // --- suppliers --------------------------------------------------------------------
    tsFornecedor = nomeado(new QWidget, "tsFornecedor");
    PageControl->addTab(tsFornecedor, QStringLiteral("Fornecedor"));
    auto *lf = new QVBoxLayout(tsFornecedor);
    auto *gbf = nomeado(new QGroupBox(QStringLiteral(" Filtros dos Fornecedores : "), tsFornecedor),
                        "gbFiltrosFornecedor");
    auto *gf = new QGridLayout(gbf);
    edtCodFornecedor = nomeado(new QLineEdit(QStringLiteral("*"), gbf), "edtCodFornecedor");
    edtCodFornecedor->setMaximumWidth(80);
    btnLocalizaFornecedor = nomeado(new QPushButton(QStringLiteral("..."), gbf), "btnLocalizaFornecedor");
    lblNomeFornecedor = nomeado(new QLabel(kSemNome, gbf), "lblNomeFornecedor");
    lblTodosFornecedor = nomeado(new QPushButton(QStringLiteral("( * ) Para Todos"), gbf),
                                 "lblTodosFornecedor");
    lblTodosFornecedor->setFlat(true);
    cbMunicipioFornec = nomeado(new QComboBox(gbf), "cbMunicipioFornec");
    cbTipoFornecedor = nomeado(new QComboBox(gbf), "cbTipoFornecedor");
    // Pairs the combo with a list of database keys, empty until FormShow loads it; idEscolhido is
    // what selecionar later puts in the query.
    m_municipioFornec = new ComboComIds{cbMunicipioFornec, {}};
    m_tipoFornecedor = new ComboComIds{cbTipoFornecedor, {}};
    gf->addWidget(new QLabel(QStringLiteral("Fornecedor :"), gbf), 0, 0);
    gf->addWidget(edtCodFornecedor, 0, 1);
    gf->addWidget(btnLocalizaFornecedor, 0, 2);
    gf->addWidget(lblNomeFornecedor, 0, 3);
    gf->addWidget(lblTodosFornecedor, 0, 4);
    gf->addWidget(new QLabel(QStringLiteral("Município :"), gbf), 1, 0);
    gf->addWidget(cbMunicipioFornec, 1, 1, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("Tipo Fornecedor :"), gbf), 2, 0);
    gf->addWidget(cbTipoFornecedor, 2, 1, 1, 3);
    gf->setColumnStretch(3, 1);
    lf->addWidget(gbf);
    caixasUsar(tsFornecedor, usar, "chkCelular1Forn", "chkCelular2Forn", chkCelular1Forn, chkCelular2Forn);
    btnSelecionarFornecedores = nomeado(
        new QPushButton(QStringLiteral("Selecionar Fornecedores"), tsFornecedor), "btnSelecionarFornecedores");
    btnEnviarFornecedor = nomeado(new QPushButton(QStringLiteral("&Enviar em massa"), tsFornecedor),
                                  "btnEnviarFornecedor");
    lf->addLayout(
        linhaAcoes({chkCelular1Forn, chkCelular2Forn, btnSelecionarFornecedores, btnEnviarFornecedor}));
    GridFornecedores = grid(tsFornecedor, "GridFornecedores");
    lf->addWidget(GridFornecedores, 1);

    // --- bottom -----------------------------------------------------------------------
    const RodapeMassa r = rodapeMassa(
        this, layout,
        [this] { return PageControl->currentWidget() == tsCliente ? GridClientes : GridFornecedores; },
        [this](const std::function<void()> &w) {
            mostrarProgresso(this, QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office."),
                             QStringLiteral("executando..."));
            // An export that raises must still take the progress window down before the error goes
            // on, or it would stay over the dialog.
            try {
                w();
            } catch (...) {
                fecharProgresso();
                throw;
            }
            fecharProgresso();
        });
    btnExportacao = r.btnExportacao;
    btnFechar = r.btnFechar;
    pmExportacao = r.pmExportacao;
    StatusBar = r.StatusBar;

    Handlers::connect(btnSelecionarClientes, &QPushButton::clicked, this,
                      [this] { btnSelecionarClientesClick(); });
    Handlers::connect(btnSelecionarFornecedores, &QPushButton::clicked, this,
                      [this] { btnSelecionarFornecedoresClick(); });
    Handlers::connect(btnEnviarCliente, &QPushButton::clicked, this, [this] { btnEnviarClienteClick(); });
    Handlers::connect(btnEnviarFornecedor, &QPushButton::clicked, this,
                      [this] { btnEnviarFornecedorClick(); });
    Handlers::connect(btnAtualizaSaldo, &QPushButton::clicked, this, [this] { btnAtualizaSaldoClick(); });
    Handlers::connect(filtrosCliente->btnLocalizaCliente, &QPushButton::clicked, this,
                      [this] { btnLocalizaClienteClick(); });
    Handlers::connect(btnLocalizaFornecedor, &QPushButton::clicked, this,
                      [this] { btnLocalizaFornecedorClick(); });
    Handlers::connect(lblTodosFornecedor, &QPushButton::clicked, this, [this] {
        // Puts back the same "*" and placeholder name the constructor starts with, which removes
        // the supplier from the filter.
        edtCodFornecedor->setText(QStringLiteral("*"));
        lblNomeFornecedor->setText(kSemNome);
    });
    Handlers::connect(cbEmpresaPadrao, &QComboBox::currentIndexChanged, this,
                      [this] { cbEmpresaPadraoChange(); });
    // mostrarMensagemContador may replace the text, which fires this signal again; the method is
    // written to allow for that.
    connect(mmMensagem, &QPlainTextEdit::textChanged, this, [this] { mostrarMensagemContador(); });
}

TfSMSMassa::~TfSMSMassa()
{
    // These two are plain structures without a QObject parent, so Qt does not free them along with
    // the dialog's widgets.
    delete m_municipioFornec;
    delete m_tipoFornecedor;
}

void TfSMSMassa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog appears, but loading must happen once, or a later
    // show would wipe the list and the typed text. The flag is set before FormShow runs, so a show
    // event arriving during the loading does not start it again.
    if (!m_mostrado) {
        m_mostrado = true;
        Handlers::run([this] { FormShow(); });
    }
}

void TfSMSMassa::FormShow()
{
    // Set here too, so that calling FormShow directly before the dialog is shown keeps showEvent
    // from loading a second time.
    m_mostrado = true;
    PageControl->setCurrentWidget(tsDadosEmail);
    filtrosCliente->carregar();
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    ClientDataSet *tiposForn = customersData().cdsFornecedorTipo;
    // Closed first if another screen left it open, so that the types are read again.
    if (tiposForn->active())
        tiposForn->close();
    tiposForn->open();
    // The label joins name and state, as in "Campo Grande-MS", which tells apart towns of the same
    // name in different states.
    m_municipioFornec->carregar(referenceLookups().cdsMunicipio, [](ClientDataSet *ds) {
        return ds->fieldByName(QStringLiteral("NOMEACENTUADO"))->asString() + QLatin1Char('-')
               + ds->fieldByName(QStringLiteral("UF"))->asString();
    });
    m_tipoFornecedor->carregar(tiposForn, [](ClientDataSet *ds) {
        return ds->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    });

    ClientDataSet *empresas = customersData().cdsEmpresas_SMS;
    if (empresas->active())
        empresas->close();
    empresas->open();
    // Stays 0 when the settings are closed, empty or lack the field; unless an account has that
    // ID, the first account is then chosen.
    int padrao = 0;
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    if (config->active() && !config->isEmpty())
        if (Field *f = config->findField(QStringLiteral("EMPRESA_SMS_PADRAO")))
            padrao = f->asInteger();
    {
        // Without the blocker, adding the first item would fire cbEmpresaPadraoChange, whose
        // locate moves the current row of the dataset this loop is walking.
        const QSignalBlocker bloqueio(cbEmpresaPadrao);
        cbEmpresaPadrao->clear();
        m_empresasSms.clear();
        for (empresas->first(); !empresas->eof(); empresas->next()) {
            // Position i in this list is the ID of combo item i; both must be filled in the same
            // pass and order.
            m_empresasSms << empresas->fieldByName(QStringLiteral("ID"))->asInteger();
            cbEmpresaPadrao->addItem(empresas->fieldByName(QStringLiteral("NOME"))->asString());
        }
        // Without a default provider in the settings the first account is shown.
        const int indice = int(m_empresasSms.indexOf(padrao));
        // With IDs 3 and 7 and a default of 7 the index is 1; with a default of 9 the search gives
        // -1 and item 0 is taken. With no accounts the combo stays at -1.
        cbEmpresaPadrao->setCurrentIndex(indice >= 0 ? indice : (m_empresasSms.isEmpty() ? -1 : 0));
    }
    // The signals were blocked while the combo was filled, so the account boxes are filled by this
    // direct call, which also puts the dataset on the chosen row.
    cbEmpresaPadraoChange();

    // The e-mail settings supply the starting text, cut to the SMS limit.
    mmMensagem->setPlainText(ConfigEmail::ler().mensagem.left(kMaxMensagem));
    cdsSMS->emptyDataSet();
    // Goes together with emptying the list, so that the first line added gets ID 1.
    m_proximoId = 0;
    dtpData->setDate(QDate::currentDate());
    dtpHora->setTime(QTime::currentTime());
    mostrarMensagemContador();
}

void TfSMSMassa::mostrarMensagemContador()
{
    const QString texto = mmMensagem->toPlainText();
    if (texto.size() > kMaxMensagem) {
        QString curto = texto.left(kMaxMensagem);
        // Replacing the text fires textChanged and runs this method again inside this call.
        // Pasting 200 characters cuts to 150, and the inner run finds 150 and writes the counter,
        // so the outer one can return without doing it. The cursor is then moved to the end
        // because setPlainText puts it at the start.
        mmMensagem->setPlainText(curto);
        QTextCursor c = mmMensagem->textCursor();
        c.movePosition(QTextCursor::End);
        mmMensagem->setTextCursor(c);
        return;
    }
    lblQtdCaracter->setText(QStringLiteral("Quantidade de Caracter : ") + tresDigitos(int(texto.size())));
}

void TfSMSMassa::cbEmpresaPadraoChange()
{
    ClientDataSet *empresas = customersData().cdsEmpresas_SMS;
    const int i = cbEmpresaPadrao->currentIndex();
    // The locate does more than test: it moves the shared accounts dataset to the chosen row,
    // where btnAtualizaSaldoClick later expects it. When nothing is chosen or the account is gone,
    // the boxes are emptied so they do not show the previous account.
    if (i < 0 || i >= m_empresasSms.size() || !empresas->active()
        || !empresas->locate(QStringLiteral("ID"), m_empresasSms.at(i))) {
        edtUsuario->clear();
        edtSenha->clear();
        edtSaldo->clear();
        return;
    }
    edtUsuario->setText(empresas->fieldByName(QStringLiteral("USUARIO"))->asString());
    // The password itself never comes back to the screen: the box only shows that one is set.
    edtSenha->setText(empresas->fieldByName(QStringLiteral("SENHA"))->asString().isEmpty()
                          ? QString()
                          : QStringLiteral("********"));
    // This is the balance stored in the account row, with two decimals (12.5 shows as 12.50); the
    // provider is asked only by the button.
    edtSaldo->setText(QString::number(empresas->fieldByName(QStringLiteral("SALDO"))->asFloat(), 'f', 2));
}

void TfSMSMassa::btnAtualizaSaldoClick()
{
    ClientDataSet *empresas = customersData().cdsEmpresas_SMS;
    // Works on the row where cbEmpresaPadraoChange left the dataset, so code that moves it must
    // put it back.
    if (!empresas->active() || empresas->isEmpty())
        return;
    TSMS sms;
    lerContaSms(sms.Empresa(), empresas);
    // The answer goes to the box and this method does not write it to the row, so choosing the
    // account again shows SALDO as the dataset holds it. If the query raises, the box keeps its
    // old figure.
    edtSaldo->setText(QString::number(sms.VerCredito(), 'f', 2));
}

void TfSMSMassa::adicionarLinha(const QString &celular, const QString &nome, int id)
{
    cdsSMS->append();
    // Numbers are given out in the order of insertion and not reused until the list is emptied.
    cdsSMS->fieldByName(QStringLiteral("ID"))->setAsInteger(++m_proximoId);
    cdsSMS->fieldByName(QStringLiteral("celular"))->setAsString(celular.left(18));
    cdsSMS->fieldByName(QStringLiteral("Nome"))->setAsString(nome.left(80));
    // New lines start marked, in both the field the send reads and the one the grid shows, so a
    // selection can be sent without a click.
    cdsSMS->fieldByName(QStringLiteral("Marcar"))->setAsString(QStringLiteral("S"));
    cdsSMS->fieldByName(QStringLiteral("xCheck"))->setAsString(QStringLiteral("S"));
    cdsSMS->fieldByName(QStringLiteral("IdCliente"))->setAsInteger(id);
    cdsSMS->post();
}

void TfSMSMassa::GridCellClick(int row)
{
    alternarMarca(cdsSMS, row);
}

void TfSMSMassa::selecionar(bool clientes)
{
    // The old list goes before the filters are read and the query runs, so a selection that fails
    // leaves an empty list rather than the lines of an earlier one.
    cdsSMS->emptyDataSet();
    m_proximoId = 0;
    QString condicao;
    if (clientes) {
        condicao = filtrosCliente->condicao(clientSession().idEmpresa_DM);
    } else {
        // Each filter adds a piece starting with " and", ready to follow a condition already in
        // the query. Supplier 12 in the town with ID 5 gives " and ID = 12 and ID_MUNICIPIO = 5".
        // Item 0 of a combo, or no item, adds nothing.
        const int codigo = codigoFiltro(edtCodFornecedor, QStringLiteral("fornecedor"));
        if (codigo != kTodos)
            condicao += QStringLiteral(" and ID = %1").arg(codigo);
        if (cbMunicipioFornec->currentIndex() > 0)
            condicao += QStringLiteral(" and ID_MUNICIPIO = %1").arg(m_municipioFornec->idEscolhido());
        if (cbTipoFornecedor->currentIndex() > 0)
            condicao += QStringLiteral(" and ID_FORNECEDORTIPO = %1").arg(m_tipoFornecedor->idEscolhido());
    }
    // The same field serves as the column read, the sort order and the name shown in the list.
    const QString nomeCampo = clientes ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
    const QString rotulo = clientes ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
    // With both boxes unticked the query still runs, but no line is added.
    const bool usar1 = (clientes ? chkCelular1Cli : chkCelular1Forn)->isChecked();
    const bool usar2 = (clientes ? chkCelular2Cli : chkCelular2Forn)->isChecked();
    {
        // The guard lives for this block alone, so the wait screen is gone by the time the closing
        // message appears, and also when the query fails and the method returns early.
        ScreenProgressGuard espera;
        if (!customersData().SelecionaEmailDinamico(
                      clientes ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECEDOR"),
                      QStringLiteral(" %1,celular1,celular2,id,NAO_ENVIA_SMS ").arg(nomeCampo),
                      condicao + QStringLiteral(" Order by ") + nomeCampo))
            return;
        ClientDataSet *ds = clientSession().sds_Con_2Camadas;
        // Keeps the grids from redrawing for every line added; it has to be paired with
        // enableControls after the loop.
        cdsSMS->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            // People who asked not to get messages are never listed.
            if (ds->fieldByName(QStringLiteral("NAO_ENVIA_SMS"))->asString().trimmed() == QLatin1String("S"))
                continue;
            const QString nome = ds->fieldByName(nomeCampo)->asString();
            const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
            const QString c1 = ds->fieldByName(QStringLiteral("CELULAR1"))->asString();
            const QString c2 = ds->fieldByName(QStringLiteral("CELULAR2"))->asString();
            if (usar1 && celularValido(c1))
                adicionarLinha(c1, nome, id);
            if (usar2 && celularValido(c2))
                adicionarLinha(c2, nome, id);
            StatusBar->showMessage(QStringLiteral("Inserindo registros \"%1\" : %2")
                                       .arg(rotulo)
                                       .arg(cdsSMS->recordCount()));
        }
        cdsSMS->enableControls();
        ds->close();
    }
    // Adding lines leaves the dataset on the last one; this brings the grid back to the top.
    cdsSMS->first();
    StatusBar->showMessage(QStringLiteral("Quantidade de Celulares selecionados : %1")
                               .arg(cdsSMS->recordCount()));
    Messages::information(clientes ? QStringLiteral("Seleção de e-mails executada com sucesso!!!")
                                   : QStringLiteral("Seleção de fornecedores executada com sucesso!!!"));
}

void TfSMSMassa::btnSelecionarClientesClick()
{
    selecionar(true);
}

void TfSMSMassa::btnSelecionarFornecedoresClick()
{
    selecionar(false);
}

void TfSMSMassa::btnLocalizaClienteClick()
{
    if (!filtrosCliente->localizarCliente())
        return;
    // The search leaves this dataset on the chosen customer, so the fields must be read before it
    // is closed. Unlike a selection, this adds to the list without emptying it.
    ClientDataSet *cli = customersData().cdsConsCliente;
    // The chosen customer's first phone joins the list at once, as stored.
    adicionarLinha(cli->fieldByName(QStringLiteral("CELULAR1"))->asString(),
                   cli->fieldByName(QStringLiteral("NOME"))->asString(),
                   cli->fieldByName(QStringLiteral("ID"))->asInteger());
    cli->close();
}

void TfSMSMassa::btnLocalizaFornecedorClick()
{
    // The chosen supplier goes to the filter's code box and name label; the list itself changes
    // only when the suppliers are selected.
    localizarFiltro(std::make_unique<TfConsultaFornecedor>(this), customersData().cdsConsFornecedor, edtCodFornecedor,
                    lblNomeFornecedor, QStringLiteral("NOMEFANTASIA"));
}

void TfSMSMassa::enviar(bool clientes)
{
    ClientDataSet *empresas = customersData().cdsEmpresas_SMS;
    const int escolhida = cbEmpresaPadrao->currentIndex();
    // Locates the account again instead of trusting the current row, since the dataset is shared.
    // The send stops here, before a number is taken or a message leaves, when no account is
    // chosen.
    if (!empresas->active() || escolhida < 0 || escolhida >= m_empresasSms.size()
        || !empresas->locate(QStringLiteral("ID"), m_empresasSms.at(escolhida)))
        throw Error(QStringLiteral("Nenhuma empresa de SMS escolhida."));
    TSmsNormal sms;
    lerContaSms(sms, empresas);
    // A provider nobody answers to stops the send before its first message.
    sms.escolherEmpresa();
    const SmsLog::Destino destino = clientes ? SmsLog::Destino::Clientes
                                             : SmsLog::Destino::Fornecedores;
    const SmsLog::Numeracao numeracao = SmsLog::proxima(destino);
    // Numbering goes on from the last number in the log. If that is 120, three messages get 121,
    // 122 and 123, and the difference, 3, is the count reported at the end. The batch number stays
    // the same for the whole run.
    int numero = numeracao.ultimoNumero;
    sms.Lote = QString::number(numeracao.lote);
    const bool agendar = chkAgendar->isChecked();
    // Read once before the loop: events are processed between messages, and text edited meanwhile
    // must not change the rest of the batch.
    const QString mensagem = mmMensagem->toPlainText();

    QPushButton *botao = clientes ? btnEnviarCliente : btnEnviarFornecedor;
    // Must come before events are processed, or a second click on this button would start another
    // send inside this one.
    botao->setEnabled(false);
    mostrarProgresso(this, QStringLiteral("Aguarde... iniciando processo de envio de sms."),
                     QStringLiteral("executando..."));
    try {
        const int linhas = cdsSMS->recordCount();
        // Record numbers start at 1. Lines are reached by number, so each pass sets its own
        // position; lines not marked "S" are skipped without using up a message number.
        for (int linha = 1; linha <= linhas; ++linha) {
            cdsSMS->setRecNo(linha);
            if (cdsSMS->fieldByName(QStringLiteral("Marcar"))->asString().trimmed() != QLatin1String("S"))
                continue;
            const QString id = tresDigitos(cdsSMS->fieldByName(QStringLiteral("ID"))->asInteger());
            StatusBar->showMessage(QStringLiteral("Aguarde... Enviando Celular ID : ") + id);
            QApplication::processEvents();
            ++numero;
            sms.Celular = cdsSMS->fieldByName(QStringLiteral("celular"))->asString();
            sms.Mensagem = mensagem;
            sms.SeuNumero = QString::number(numero);
            QString resposta;
            if (agendar) {
                // These formats must match the ones AgendarEnvioSms parses.
                sms.DataAgenda = dtpData->date().toString(QStringLiteral("dd/MM/yyyy"));
                sms.HoraAgenda = dtpHora->time().toString(QStringLiteral("hh:mm:ss"));
                // Set again for every message because AgendarEnvioSms can move DataExpira one day
                // on in the same object. For a schedule on 10/03 the first call leaves 11/03;
                // without this line the second message would expire on 12/03 and the third on
                // 13/03.
                sms.DataExpira = sms.DataAgenda;
                sms.HoraExpira = sms.HoraAgenda;
                resposta = sms.AgendarEnvioSms();
            } else {
                resposta = sms.EnviarSms();
            }
            cdsSMS->edit();
            // Cut to the width of the field; the log below gets the full answer.
            cdsSMS->fieldByName(QStringLiteral("Retorno"))->setAsString(resposta.left(20));
            cdsSMS->post();

            // Written right after each answer, whatever it says, so a run that breaks off halfway
            // still has a record of the messages already handed over.
            SmsLog::Registro r;
            r.idEmpresa = clientSession().idEmpresa_DM;
            r.idPessoa = cdsSMS->fieldByName(QStringLiteral("IdCliente"))->asInteger();
            r.envio = QDateTime::currentDateTime();
            r.mensagem = mensagem;
            // This flag tells whether the date and time below count: they are copied from the
            // screen for immediate sends as well.
            r.agendado = agendar;
            r.dataAgendada = dtpData->date();
            r.horaAgendada = dtpHora->time();
            r.lote = numeracao.lote;
            r.seuNumero = numero;
            r.retorno = resposta;
            SmsLog::gravar(destino, r);

            // Only the answer "OK", in capitals and apart from outer spaces, is reported as sent.
            // Another answer is shown with its text, and the loop goes on to the next line.
            const QString situacao =
                resposta.trimmed() == QLatin1String("OK")
                    ? QStringLiteral("Celular ID = %1 enviado com sucesso... ").arg(id)
                    : QStringLiteral("Celular ID = %1 não enviado: %2").arg(id, resposta);
            StatusBar->showMessage(situacao);
            // Tested again on every pass, since the window may have been closed while events were
            // processed.
            if (fScreenProgress_Informar)
                fScreenProgress_Informar->lblInformacao->setText(
                    QStringLiteral("Aguarde... iniciando processo de envio de sms.\n") + situacao);
            QApplication::processEvents();
        }
    } catch (...) {
        // Restores the button and closes the window before the error goes on, so the user can try
        // again. Lines already sent keep their mark and would be sent again unless unmarked.
        botao->setEnabled(true);
        fecharProgresso();
        throw;
    }
    botao->setEnabled(true);
    fecharProgresso();
    // Reached only when the loop ran to its end; a run stopped by an error leaves its per-message
    // records but not this summary. With no line marked it reports 0 messages.
    ScreenRights::registrarEscrita(this, clientes ? "btnEnviarCliente" : "btnEnviarFornecedor",
                                   QStringLiteral("SMS"),
                                   QStringLiteral("Lote %1 de SMS enviado: %2 mensagens")
                                       .arg(numeracao.lote)
                                       .arg(numero - numeracao.ultimoNumero));
    Messages::bringApplicationToFront();
}

void TfSMSMassa::btnEnviarClienteClick()
{
    // Comes before enviar so that the right is checked before a message can go out.
    ScreenRights::exigirEscrita(this, "btnEnviarCliente");
    enviar(true);
}

void TfSMSMassa::btnEnviarFornecedorClick()
{
    ScreenRights::exigirEscrita(this, "btnEnviarFornecedor");
    enviar(false);
}

// Runs while the program loads, before a dialog exists. The button names declared below are plain
// strings the compiler cannot check against the constructor and the click methods, so renaming a
// button means changing it in all these places.
static const bool registeredTfSMSMassa = ScreenRegistry::add<TfSMSMassa>();
// Each message sent is paid for and recorded in the SMS history.
static const bool escritasTfSMSMassa = ScreenRights::declararEscritas(
    "TfSMSMassa", {{QStringLiteral("btnEnviarCliente"), ScreenRights::Operacao::Incluir},
                   {QStringLiteral("btnEnviarFornecedor"), ScreenRights::Operacao::Incluir}});
