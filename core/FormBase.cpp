/*
 * Gives the record screens their common frame: a search page with the list, a record page, the
 * toolbar operations, the export menu and the status bar, all working on the one dataset passed to
 * setDsPrinc. Operations run through Handlers::run after the user's right is asked, and the
 * dataset's signals call followDataSet, which enables or disables them again. On opening,
 * setVisible reads the rights before anything shows, then showEvent runs FormShow and
 * FormActivate; on closing, PodeFechar decides and FormClose cleans up. Save and delete send the
 * change with applyUpdates and write the audit log after it was accepted. The rights flags, the
 * insert marker sInseriuAlterou and the record's starting values are shared by these steps, so
 * their order matters.
 */
#include "core/FormBase.h"

#include "core/FormSupport.h"
#include "core/ListCount.h"
#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/StoredSecrets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <climits>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString &kQuantidade = ListCount::kQuantidade;

// Enter in the quick-filter edit runs the filter before the focus moves on.
class EnterRuns : public QObject
{
public:
    EnterRuns(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                Handlers::run(m_fn);
        }
        // False leaves the key unconsumed, so it goes on to the edit and to whatever moves the
        // focus.
        return false;
    }

private:
    std::function<void()> m_fn;
};

// Decides which fields the audit text of a change can name. Types outside the list, such as
// LargeInt and DataSet, and fields that hold no data of the row are left out.
bool listedAsChanged(const Field *f)
{
    if (!f->isData())
        return false;
    switch (f->dataType()) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::DateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

void setUpperCaseInput(QLineEdit *edit)
{
    EntryBehaviour::typeInUpperCase(edit);
}

TfFormBase::TfFormBase(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fFormBase"));
    setWindowTitle(QStringLiteral("Manutenção de "));
    // Holds the focus (and so the function keys) when no control of the page can.
    setFocusPolicy(Qt::ClickFocus);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // --- actions ------------------------------------------------------------------------------
    ac_incluir = makeAction("ac_incluir", QStringLiteral("&Incluir"), Qt::Key_F1,
                            &TfFormBase::ac_incluirExecute);
    ac_alterar = makeAction("ac_alterar", QStringLiteral("&Alterar"), Qt::Key_F2,
                            &TfFormBase::ac_alterarExecute);
    ac_excluir = makeAction("ac_excluir", QStringLiteral("&Excluir"), Qt::Key_F3,
                            &TfFormBase::ac_excluirExecute);
    ac_visualizar = makeAction("ac_visualizar", QStringLiteral("&Visualizar"), Qt::Key_F4,
                               &TfFormBase::ac_visualizarExecute);
    ac_cancelar = makeAction("ac_cancelar", QStringLiteral("&Cancelar"), Qt::Key_F5,
                             &TfFormBase::ac_cancelarExecute);
    ac_salvar = makeAction("ac_salvar", QStringLiteral("&Salvar"), Qt::Key_F6,
                           &TfFormBase::ac_salvarExecute);
    ac_sair = makeAction("ac_sair", QStringLiteral("Sai&r"), Qt::Key_Escape,
                         &TfFormBase::ac_sairExecute);
    ac_imprimir = makeAction("ac_imprimir", QStringLiteral("I&mprimir"), {},
                             &TfFormBase::ac_imprimirExecute);
    ac_exportacao = makeAction("ac_exportacao", QStringLiteral("E&xportação"), {},
                               &TfFormBase::ac_exportacaoExecute);
    ac_nav_primeiro = makeAction("ac_nav_primeiro", QStringLiteral("Primeiro"), {},
                                 &TfFormBase::ac_nav_primeiroExecute);
    ac_nav_anterior = makeAction("ac_nav_anterior", QStringLiteral("Anterior"), {},
                                 &TfFormBase::ac_nav_anteriorExecute);
    ac_nav_proximo = makeAction("ac_nav_proximo", QStringLiteral("Próximo"), {},
                                &TfFormBase::ac_nav_proximoExecute);
    ac_nav_ultimo = makeAction("ac_nav_ultimo", QStringLiteral("Último"), {},
                               &TfFormBase::ac_nav_ultimoExecute);
    ac_nav_proximacarga = makeAction("ac_nav_proximacarga", QStringLiteral("Proxima Carga"), {},
                                     &TfFormBase::ac_nav_proximacargaExecute);
    // Has no handler, so makeAction connects nothing: triggering it does nothing unless a screen
    // connects it.
    ac_nav_cargaanterior = makeAction("ac_nav_cargaanterior", QStringLiteral("Carga anterior"),
                                      {}, nullptr);

    // --- toolbar ------------------------------------------------------------------------------
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    main->addWidget(ToolBar);
    tbtnIncluir = makeButton("tbtnIncluir", ac_incluir,
                             QStringLiteral("Incluir novo registro ( Tecla de Atalho - F1 )"));
    tbtnAlterar = makeButton("tbtnAlterar", ac_alterar,
                             QStringLiteral("Alterar registro selecionado  ( Tecla de Atalho - F2 )"));
    tbtnexcluir = makeButton("tbtnexcluir", ac_excluir,
                             QStringLiteral("Excluir registro selecionado  ( Tecla de Atalho - F3 )"));
    tbtnVisualizar = makeButton(
        "tbtnVisualizar", ac_visualizar,
        QStringLiteral("Visualizar registro selecionado  ( Tecla de Atalho - F4 )"));
    tbtnCancelar = makeButton("tbtnCancelar", ac_cancelar,
                              QStringLiteral("Cancelar Alterações  ( Tecla de Atalho - F5 )"));
    tbtnSalvar = makeButton("tbtnSalvar", ac_salvar,
                            QStringLiteral("Salvar Alterações  ( Tecla de Atalho - F6 )"));
    tbtnImprimir = makeButton("tbtnImprimir", ac_imprimir, QStringLiteral("Imprimir dados da tela"));
    tbtnExportacao = makeButton("tbtnExportacao", ac_exportacao, QString());
    tbtnPrimeiro = makeButton("tbtnPrimeiro", ac_nav_primeiro, QStringLiteral("Primerio registro"));
    tbtnAnterior = makeButton("tbtnAnterior", ac_nav_anterior, QStringLiteral("Registro anterior"));
    tbtnProximo = makeButton("tbtnProximo", ac_nav_proximo, QStringLiteral("Próximo registro"));
    tbtnUltimo = makeButton("tbtnUltimo", ac_nav_ultimo, QStringLiteral("Último registro"));
    // A spare button without an action, kept hidden; a screen that needs it gives it text and a
    // click of its own.
    tbtnAuxiliar = makeButton("tbtnAuxiliar", nullptr, QString());
    tbtnAuxiliar->setVisible(false);
    tbtnSair = makeButton("tbtnSair", ac_sair, QStringLiteral("Sair da Tela Atual"));
    // The icons of the theme that say what each operation does.
    const std::pair<QAction *, const char *> icones[] = {
        {ac_incluir, "document-new"},       {ac_alterar, "document-properties"},
        {ac_excluir, "edit-delete"},        {ac_visualizar, "edit-find"},
        {ac_cancelar, "edit-undo"},         {ac_salvar, "document-save"},
        {ac_imprimir, "document-print"},    {ac_exportacao, "x-office-spreadsheet"},
        {ac_nav_primeiro, "go-first"},      {ac_nav_anterior, "go-previous"},
        {ac_nav_proximo, "go-next"},        {ac_nav_ultimo, "go-last"},
        {ac_sair, "system-log-out"},
    };
    for (const auto &[acao, icone] : icones)
        acao->setIcon(AppLook::icon(QString::fromLatin1(icone)));
    ToolBar->setIconSize(QSize(24, 24));

    // --- pages ----------------------------------------------------------------------------------
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    // The tab bar is hidden because the operations choose the page, through showPage, which also
    // runs the page's hook and repairs the focus.
    Paginas->tabBar()->hide();
    main->addWidget(Paginas, 1);

    pagConsulta = new QWidget;
    pagConsulta->setObjectName(QStringLiteral("pagConsulta"));
    Paginas->addTab(pagConsulta, QStringLiteral("Consulta"));
    auto *consulta = new QVBoxLayout(pagConsulta);
    auto *busca = new QHBoxLayout;
    consulta->addLayout(busca);
    cbxCampos = new QComboBox(pagConsulta);
    cbxCampos->setObjectName(QStringLiteral("cbxCampos"));
    // Sized by its field names, which the screens fill when they show.
    cbxCampos->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboxTipoConsulta = new QComboBox(pagConsulta);
    cboxTipoConsulta->setObjectName(QStringLiteral("cboxTipoConsulta"));
    cboxTipoConsulta->addItems(SearchCondition::typeNames());
    cboxTipoConsulta->setCurrentIndex(int(SearchCondition::Type::Contains));
    edtPesquisa = new QLineEdit(pagConsulta);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    setUpperCaseInput(edtPesquisa);
    Handlers::onEnter(edtPesquisa, [this] { edtPesquisaKeyPress(); });
    bbLocalizar = new QPushButton(QStringLiteral("&Localizar"), pagConsulta);
    bbLocalizar->setObjectName(QStringLiteral("bbLocalizar"));
    bbLocalizar->setToolTip(QStringLiteral("Localizar registros"));
    Handlers::connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    lblFiltro = new QLabel(QStringLiteral("<a href=\"#\">Localizar todos</a>"), pagConsulta);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    Handlers::connect(lblFiltro, &QLabel::linkActivated, this, [this] { lblFiltroClick(); });
    LProximoPacote = new QLabel(QStringLiteral("<a href=\"#\">Próximo pacote</a>"), pagConsulta);
    LProximoPacote->setObjectName(QStringLiteral("LProximoPacote"));
    Handlers::connect(LProximoPacote, &QLabel::linkActivated, this,
                      [this] { LProximoPacoteClick(); });
    sbRefresh = new QPushButton(QStringLiteral("Atualizar Info.Tela"), pagConsulta);
    sbRefresh->setObjectName(QStringLiteral("sbRefresh"));
    Handlers::connect(sbRefresh, &QPushButton::clicked, this, [this] { sbRefreshClick(); });
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta})
        busca->addWidget(w);
    busca->addWidget(edtPesquisa, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{bbLocalizar, lblFiltro, LProximoPacote,
                                                       sbRefresh})
        busca->addWidget(w);
    // Takes the room of a hidden search text, so the buttons keep their size.
    busca->addStretch(0);

    Grid = new DataGrid(pagConsulta);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The list reads its rows a packet at a time as they come into view, or as the user asks
    // ("Próximo pacote", the last row, a count or an order of the whole list): a search that
    // finds a hundred thousand rows holds about what the screen shows.
    Grid->dataModel()->setReadAhead(false);
    consulta->addWidget(Grid, 1);
    ligaGrid(Grid);

    painelConsRapida = new QFrame(pagConsulta);
    painelConsRapida->setObjectName(QStringLiteral("painelConsRapida"));
    auto *rapida = new QHBoxLayout(painelConsRapida);
    rapida->addWidget(new QLabel(QStringLiteral("Filtro rápido ID :"), painelConsRapida));
    edtFiltroID = new QLineEdit(painelConsRapida);
    edtFiltroID->setObjectName(QStringLiteral("edtFiltroID"));
    // The accepted range is that of int, matching the toInt in FiltroRapido that reads the text.
    EntryBehaviour::typedWholeNumber(edtFiltroID, INT_MIN, INT_MAX);
    rapida->addWidget(edtFiltroID);
    sbFiltraID = new QPushButton(QStringLiteral("Filtrar"), painelConsRapida);
    sbFiltraID->setObjectName(QStringLiteral("sbFiltraID"));
    sbFiltraID->setToolTip(QStringLiteral("Filtro rápido para registros já selecionados em tela."));
    Handlers::connect(sbFiltraID, &QPushButton::clicked, this, [this] { sbFiltraIDClick(); });
    rapida->addWidget(sbFiltraID);
    rapida->addStretch(1);
    consulta->addWidget(painelConsRapida);

    pagCadastro = new QWidget;
    pagCadastro->setObjectName(QStringLiteral("pagCadastro"));
    Paginas->addTab(pagCadastro, QStringLiteral("Cadastro"));
    // The record page scrolls when the window is smaller than its controls, so no screen
    // forces its size on the main window.
    auto *pagina = new QVBoxLayout(pagCadastro);
    pagina->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = new QScrollArea(pagCadastro);
    rolagem->setObjectName(QStringLiteral("sbCadastro"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    pagina->addWidget(rolagem);
    auto *conteudo = new QWidget(rolagem);
    conteudo->setObjectName(QStringLiteral("pCadastroConteudo"));
    rolagem->setWidget(conteudo);
    auto *cadastro = new QVBoxLayout(conteudo);
    GroupBox1 = new QGroupBox(QStringLiteral("  Dados do  "), conteudo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Closed for typing until ac_incluirExecute or ac_alterarExecute enables it; saving,
    // cancelling and viewing disable it again.
    GroupBox1->setEnabled(false);
    cadastro->addWidget(GroupBox1);
    PaginaExtra = new QTabWidget(conteudo);
    PaginaExtra->setObjectName(QStringLiteral("PaginaExtra"));
    tshCadastroExtra = new QWidget;
    tshCadastroExtra->setObjectName(QStringLiteral("tshCadastroExtra"));
    PaginaExtra->addTab(tshCadastroExtra, QStringLiteral("Cadastro"));
    tshHistorio = new QWidget;
    tshHistorio->setObjectName(QStringLiteral("tshHistorio"));
    PaginaExtra->addTab(tshHistorio, QStringLiteral("Histórico"));
    PaginaExtra->setVisible(false);
    cadastro->addWidget(PaginaExtra, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(QStringLiteral("Usuario :"), StatusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(360);
    StatusPanel1 = new QLabel(kQuantidade + QStringLiteral("0"), StatusBar);
    m_contagem = new ListCount(Grid, StatusPanel1, LProximoPacote, this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
    main->addWidget(StatusBar);

    PopupMenuExportar = new QMenu(this);
    PopupMenuExportar->setObjectName(QStringLiteral("PopupMenuExportar"));
    // These entries are not made by makeAction, so they ask the export right themselves. fn is
    // captured by value because the click comes long after this lambda has returned; the inner
    // lambda may capture by reference because Handlers::run calls it before returning.
    auto item = [this](const char *name, const QString &caption, void (TfFormBase::*fn)()) {
        QAction *a = PopupMenuExportar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, fn] {
            Handlers::run([&] {
                exigirDireito(ScreenRights::Operacao::Exportar);
                (this->*fn)();
            });
        });
        return a;
    };
    menuParaWord = item("menuParaWord", QStringLiteral("Para Word"), &TfFormBase::menuParaWordClick);
    menuParaExcel = item("menuParaExcel", QStringLiteral("Para Excel"),
                         &TfFormBase::menuParaExcelClick);
    menuParaXML = item("menuParaXML", QStringLiteral("Para XML"), &TfFormBase::menuParaXMLClick);
    menuParaCSV = item("menuParaCSV", QStringLiteral("Para CSV"), &TfFormBase::menuParaCSVClick);
    menuParaHTML = item("menuParaHTML", QStringLiteral("Para HTML"), &TfFormBase::menuParaHTMLClick);

    // An operation the profile denies stays disabled whatever the screen's own rules enable.
    const std::pair<QAction *, bool TfFormBase::*> guardas[] = {
        {ac_incluir, &TfFormBase::NivelIncluir},     {ac_alterar, &TfFormBase::NivelAlterar},
        {ac_excluir, &TfFormBase::NivelExcluir},     {ac_visualizar, &TfFormBase::NivelConsultar},
        {ac_imprimir, &TfFormBase::NivelImprimir},   {ac_exportacao, &TfFormBase::NivelImprimir},
    };
    // The flag is reached through a member pointer each time the guard asks, so rights read later
    // by lerDireitos count without guarding again. The init-capture copies nivel because it is a
    // structured binding, which C++17 does not let a lambda capture by plain name.
    for (const auto &[acao, nivel] : guardas)
        ScreenRights::manterDesabilitada(acao, [this, nivel = nivel] { return this->*nivel; });
    for (QAction *a : PopupMenuExportar->actions())
        ScreenRights::manterDesabilitada(a, [this] { return NivelImprimir; });

    // Comes last because FormCreate uses the controls and actions built above. While a base
    // constructor runs, the object is still a TfFormBase, so a virtual call made here would reach
    // this class's version and not a descendant's.
    FormCreate();
}

TfFormBase::~TfFormBase()
{
    // The screen's own class is gone; Qt has yet to close the window and delete the controls.
    Handlers::retire(this);
}

QAction *TfFormBase::makeAction(const char *name, const QString &caption, const QKeySequence &key,
                                void (TfFormBase::*handler)())
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The key acts while the focus is on the screen or on one of its children, so several open
        // screens can share F1 to F6 without ambiguity. It is also the reason ajustaFoco keeps the
        // focus inside.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(a);
    if (handler) {
        // Whatever triggers an operation (its button, its key, a menu), the profile is asked
        // first, also when the screen's own rules enabled it.
        connect(a, &QAction::triggered, this, [this, a, handler] {
            Handlers::run([&] {
                exigirDireitoDaAcao(a);
                (this->*handler)();
            });
        });
    }
    Acoes.append(a);
    return a;
}

// Wraps the button in a holder widget because a toolbar shows and hides an added widget through
// the QAction that addWidget returns, not through the widget itself. followVisibility ties that
// action to the button, so callers can simply call setVisible on the button. A null action gives a
// bare button.
QToolButton *TfFormBase::makeButton(const char *name, QAction *action, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    if (action)
        b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // The toolbar holds the button; its visibility is the button's own.
    auto *holder = new QWidget(ToolBar);
    auto *l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(b);
    QAction *lugar = ToolBar->addWidget(holder);
    // A hidden button leaves no gap in the toolbar.
    followVisibility(b, lugar);
    return b;
}

// Sets the starting state each screen relies on: connection open, list page in front, search links
// hidden, no change made yet. The logged user is copied into members here, so the audit entries of
// this screen carry the user known when it was created.
void TfFormBase::FormCreate()
{
    if (DMServer && DMServer->Conexao)
        DMServer->Conexao->open();
    sbRefresh->setVisible(false);
    lblFiltro->setVisible(false);
    LProximoPacote->setVisible(false);
    sInseriuAlterou.clear();
    bTela_Sofreu_Alteracoes = false;
    // Ended in FormShow, once the rights have been applied to the buttons.
    IniciarScreenProgress();
    GridExportacao = Grid;
    // False means FormShow opens the main dataset by itself. A screen that fills its list by its
    // own search sets it to true, which also lets leEmPacotes read the main dataset in packets.
    bNaoAbrirDsPrincipal = false;
    Pacotes = 1;
    Paginas->setCurrentWidget(pagConsulta);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const FormSession::LoggedUser user = FormSession::loggedUser();
    IDUsuario = user.id;
    NomeUsuario = user.nome;
    Usuario_Autoriza_Pagamentos = user.autorizaPagamentos;
    Usuario_Audita_Caixa = user.auditaCaixa;
    StatusPanel0->setText(QStringLiteral("Usuário Logado : %1 - %2").arg(IDUsuario).arg(NomeUsuario));
    ac_incluirUpdat();
    ac_salvarUpdate();
}

// Drops the connections to the previous dataset first; otherwise its signals would go on changing
// the operations of a screen that no longer shows it. followDataSet is called at the end because a
// dataset that is already open sends no signal for the state it is in. Null is accepted and leaves
// the screen without a dataset.
void TfFormBase::setDsPrinc(ClientDataSet *dataSet)
{
    for (const auto &c : m_dsConnections)
        disconnect(c);
    m_dsConnections.clear();
    m_dsPrinc = dataSet;
    Grid->setDataSet(dataSet);
    if (dataSet) {
        m_dsConnections << connect(dataSet, &ClientDataSet::stateChanged, this,
                                   [this] { followDataSet(); });
        m_dsConnections << connect(dataSet, &ClientDataSet::dataReset, this,
                                   [this] { followDataSet(); });
    }
    followDataSet();
}

ClientDataSet *TfFormBase::DsPrinc() const
{
    return m_dsPrinc;
}

void TfFormBase::followDataSet()
{
    ac_incluirUpdat();
    ac_salvarUpdate();

    // The quick filter looks rows up by the dataset's key; a dataset without a single integer
    // key has no quick filter.
    painelConsRapida->setVisible(!campoChave().isEmpty());
}

// Answers the key's field name just when the key is a single integer field. A key of ID alone
// gives "ID"; one of two fields, or a text key, gives an empty string, which hides the quick
// filter.
QString TfFormBase::campoChave() const
{
    if (!m_dsPrinc)
        return {};
    QString chave;
    for (Field *f : m_dsPrinc->fields()) {
        if (!f->isData() || !f->inKey())
            continue;
        if (!chave.isEmpty())
            return {}; // a key of several fields
        switch (f->dataType()) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            chave = f->fieldName();
            break;
        default:
            return {};
        }
    }
    return chave;
}

// Takes the table name from the dataset's name by dropping its first three characters, as
// "cdsEmpresa" becomes "Empresa". Datasets therefore need a three-letter prefix for the audit log
// to name the right table.
QString TfFormBase::nomeTabela() const
{
    return m_dsPrinc ? m_dsPrinc->name().mid(3) : QString();
}

// --- enabling rules ---------------------------------------------------------------------------

void TfFormBase::ac_incluirUpdat()
{
    // A missing or closed dataset counts as browsing, so Incluir stays available and can open the
    // dataset itself. While a row is in insert or edit all these operations are off, Sair
    // included, which leaves save and cancel as the way out.
    const bool browsing = !m_dsPrinc || !m_dsPrinc->active()
                          || m_dsPrinc->state() == DataSetState::Browse;
    ac_incluir->setEnabled(browsing && NivelIncluir);
    ac_alterar->setEnabled(browsing && NivelAlterar);
    ac_excluir->setEnabled(browsing && NivelExcluir);
    ac_visualizar->setEnabled(browsing && NivelConsultar);
    ac_imprimir->setEnabled(browsing && NivelImprimir);
    // Exporting the list takes its data out as a print does: it follows the print right.
    ac_exportacao->setEnabled(browsing && NivelImprimir);
    // The menu entries follow the right alone and not the browsing state; ac_exportacaoExecute is
    // what keeps the menu closed during an edit.
    for (QAction *a : PopupMenuExportar->actions())
        a->setEnabled(NivelImprimir);
    for (QAction *a : {ac_sair, ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo,
                       ac_nav_proximacarga, ac_nav_cargaanterior})
        a->setEnabled(browsing);
}

// Mirrors ac_incluirUpdat: save and cancel are on just while a row is open. The link that removes
// the filter depends on the dataset's filter too, so methods that change the filter call this
// afterwards.
void TfFormBase::ac_salvarUpdate()
{
    const bool editing = m_dsPrinc && m_dsPrinc->isEditing();
    ac_salvar->setEnabled(editing);
    ac_cancelar->setEnabled(editing);
    lblFiltro->setVisible(m_dsPrinc && m_dsPrinc->active() && m_dsPrinc->filtered());
}

// --- showing and closing ----------------------------------------------------------------------

void TfFormBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised, and reload
    // nothing. A page shown again after its first time is skipped as well, because event() handles
    // its activation; a separate window that is shown again goes through FormShow once more.
    if (event->spontaneous() || (m_shown && !isWindow()))
        return;
    if (!m_shown) {
        // Descendants have built their controls by now.
        installEnterAsTab(this);
        // Installed after installEnterAsTab because Qt runs the filter installed last on an object
        // first, so the quick filter reads the text before the focus leaves the edit.
        edtFiltroID->installEventFilter(new EnterRuns(edtFiltroID, [this] { edtFiltroIDKeyPress(); }));
        // Watches the controls that exist at the first show, so a control must be built before
        // then for its keys to count in eventFilter.
        for (QWidget *w : pagCadastro->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    m_shown = true;
    // Run as two handlers, so a failure told by FormShow does not keep FormActivate from running.
    Handlers::run([this] { FormShow(); });
    Handlers::run([this] { FormActivate(); });
    ajustaFoco();
}

bool TfFormBase::event(QEvent *event)
{
    // Esc is the screen's own key while a record is open or its page shows: the "Sair"
    // shortcut does not take it then (see teclaEsc).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && escVoltaOuCancela()) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press instead of
            // firing a shortcut. It then reaches keyPressEvent, which passes it to teclaEsc.
            event->accept();
            return true;
        }
    }
    // A screen in a window of its own is activated with its window; a page, when its tab is
    // chosen (it shows again).
    if (event->type() == QEvent::WindowActivate && isWindow())
        Handlers::run([this] { FormActivate(); });
    else if (event->type() == QEvent::Show && m_shown && !isWindow()
             && !static_cast<QShowEvent *>(event)->spontaneous())
        Handlers::run([this] { FormActivate(); });
    // The base class calls showEvent from here, after the tests above. On the first show m_shown
    // is therefore still false up there, and FormActivate runs once, from showEvent.
    return QWidget::event(event);
}

void TfFormBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && escVoltaOuCancela()) {
        event->accept();
        Handlers::run([this] { teclaEsc(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// Notes that the user typed something while a row is open, and returns the base result so the key
// still reaches its control. Printable characters, Backspace and Delete count; Tab and the arrows
// do not. Changes made without such keys, by the mouse for instance, are found by the comparison
// in registroDigitado.
bool TfFormBase::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed into the record page (the watched controls are its own).
    if (event->type() == QEvent::KeyPress && m_dsPrinc && m_dsPrinc->isEditing()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if ((!text.isEmpty() && text.at(0).isPrint()) || key->key() == Qt::Key_Backspace
            || key->key() == Qt::Key_Delete)
            m_digitouNoRegistro = true;
    }
    return QWidget::eventFilter(watched, event);
}

// True while Esc has something to do inside the screen. event() and keyPressEvent must both ask
// this same question, or Esc would be taken from the shortcut and then ignored.
bool TfFormBase::escVoltaOuCancela() const
{
    return (m_dsPrinc && m_dsPrinc->active() && m_dsPrinc->isEditing())
           || Paginas->currentWidget() == pagCadastro;
}

void TfFormBase::marcarInicioEdicao()
{
    // A record opened for insert or edit: as it stands once the operation that opened it (the
    // screen's own defaults included) is done, it holds nothing the user typed.
    m_digitouNoRegistro = false;
    m_valoresIniciais.clear();
    // The zero timer fires when control returns to the event loop, after the running operation has
    // set its defaults, so these count as part of the starting values. By then the edit may have
    // been cancelled, hence the test. Naming this as context drops the call if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_dsPrinc || !m_dsPrinc->active() || !m_dsPrinc->isEditing())
            return;
        // A field without data still takes a place, as an empty value, because registroDigitado
        // matches fields and values by position.
        for (Field *f : m_dsPrinc->fields())
            m_valoresIniciais << (f->isData() ? f->value() : QVariant());
    });
}

// Needs a dataset in m_dsPrinc; teclaEsc has tested it before calling. A typed key settles the
// answer at once, and otherwise the present values are compared with those taken when the record
// was opened.
bool TfFormBase::registroDigitado() const
{
    if (m_digitouNoRegistro)
        return true;
    const auto &campos = m_dsPrinc->fields();
    // A list of another size cannot be compared. Before the timer has filled it, for example, it
    // holds 0 values against 12 fields, and the record counts as typed: asking once too often is
    // better than losing data.
    if (qsizetype(campos.size()) != m_valoresIniciais.size())
        return true;
    for (qsizetype i = 0; i < m_valoresIniciais.size(); ++i) {
        if (campos[size_t(i)]->isData() && campos[size_t(i)]->value() != m_valoresIniciais[i])
            return true;
    }
    return false;
}

void TfFormBase::teclaEsc()
{
    ClientDataSet *ds = m_dsPrinc;
    if (ds && ds->active() && ds->isEditing()) {
        // What was typed is not thrown away without a question; a record left as it was
        // opened goes at once.
        if (registroDigitado()) {
            const QString pergunta =
                ds->state() == DataSetState::Insert
                    ? QStringLiteral("Deseja cancelar a inclusão deste registro ?\n"
                                     "O que foi digitado será perdido.")
                    : QStringLiteral("Deseja cancelar as alterações deste registro ?\n"
                                     "O que foi digitado será perdido.");
            if (!Messages::confirm(pergunta))
                return;
        }
        if (ac_cancelar->isEnabled())
            ac_cancelarExecute();
        return;
    }
    // A record page goes back to the list; the list is left by the screen's "Sair".
    if (Paginas->currentWidget() == pagCadastro) {
        // From the record page this call goes back to the list, the second half of a toggle, and
        // needs no right to view.
        ac_visualizarExecute();
        return;
    }
    if (ac_sair->isEnabled())
        ac_sairExecute();
}

void TfFormBase::closeEvent(QCloseEvent *event)
{
    // A screen the profile did not let open read nothing: there is nothing to ask or undo.
    if (m_abertura == Abertura::Recusada) {
        QWidget::closeEvent(event);
        return;
    }
    // A record being inserted or edited is never dropped without a question.
    bool fecha = true;
    Handlers::run([&] { fecha = PodeFechar(); });
    if (!fecha) {
        event->ignore();
        return;
    }
    Handlers::run([this] { FormClose(); });
    QWidget::closeEvent(event);
}

// Nothing is asked when no row is open and no change waits to be sent. Answer 0 saves and 1
// discards; any other result keeps the screen open, so a question that is dismissed loses nothing.
bool TfFormBase::PodeFechar()
{
    ClientDataSet *ds = m_dsPrinc;
    if (!ds || !ds->active() || (!ds->isEditing() && ds->changeCount() == 0))
        return true;
    const int escolha = Messages::choose(
        QStringLiteral("Atenção...\nO registro em edição ainda não foi salvo.\n"
                       "Deseja salvar as alterações antes de fechar a tela ?"),
        {QStringLiteral("&Salvar"), QStringLiteral("&Descartar"),
         QStringLiteral("&Continuar editando")},
        2);
    if (escolha == 0) {
        // A save that does not go through (a check, a refused row) keeps the screen open.
        bool salvou = false;
        Handlers::run([&] {
            ac_salvarExecute();
            // Both conditions are needed: a row may be posted yet still wait to reach the
            // database. If the save aborts, this line is not reached and salvou stays false.
            salvou = !ds->isEditing() && ds->changeCount() == 0;
        });
        return salvou;
    }
    if (escolha == 1) {
        ac_cancelarExecute();
        return true;
    }
    return false;
}

void TfFormBase::FormShow()
{
    bTela_Sofreu_Alteracoes = false;
    {
        WaitCursor wait(Qt::WaitCursor);
        ClientDataSet *ds = m_dsPrinc;
        // Each way out of the block below must call enableControls once, which is why the catch
        // repeats it before passing the error on; otherwise the list would stay frozen.
        if (ds)
            ds->disableControls();
        // Comes before open(), since the packet setting has to be in force when the first rows are
        // read.
        leEmPacotes();
        try {
            if (ds && !bNaoAbrirDsPrincipal && !ds->active())
                ds->open();
            edtPesquisa->clear();
            if (!m_camposProprios) {
                // Without a list of its own, the screen offers a blank entry and then one for each
                // text field of the dataset. With three text fields the box has four entries, and
                // the selection starts at 1, past the blank one; a screen's own list starts at 0.
                CamposPesquisa = {CampoPesquisa{}};
                if (ds) {
                    for (int i = 0; i < ds->fieldCount(); ++i) {
                        const Field *f = ds->field(i);
                        if (f->isData() && f->isText())
                            CamposPesquisa.append({f->displayLabel(), QString(), f->fieldName(),
                                                   SearchCondition::Kind::Text});
                    }
                }
            }
            cbxCampos->clear();
            ListarCampo.clear();
            for (const CampoPesquisa &c : std::as_const(CamposPesquisa)) {
                cbxCampos->addItem(c.titulo);
                const Field *f = ds && !c.campo.isEmpty() ? ds->findField(c.campo) : nullptr;
                // ListarCampo runs parallel to the entries of cbxCampos, with -1 where an entry
                // has no field in the dataset, so both must be filled in the same loop.
                ListarCampo.append(f ? f->index() : -1);
            }
            const int primeiro = m_camposProprios ? 0 : 1;
            if (cbxCampos->count() > primeiro)
                cbxCampos->setCurrentIndex(primeiro);
        } catch (...) {
            if (ds)
                ds->enableControls();
            throw;
        }
        if (ds)
            ds->enableControls();
    }
    try {
        // Read when the screen opened, or afresh when it shows again.
        if (!m_direitosLidos)
            lerDireitos();
        // The reading made by setVisible serves one show. Clearing the mark here makes the next
        // show read the rights again, so a profile changed meanwhile takes effect.
        m_direitosLidos = false;
        tbtnVisualizar->setVisible(NivelConsultar);
        tbtnIncluir->setVisible(NivelIncluir);
        tbtnAlterar->setVisible(NivelAlterar);
        tbtnexcluir->setVisible(NivelExcluir);
        tbtnImprimir->setVisible(NivelImprimir);
        tbtnExportacao->setVisible(NivelImprimir);
        ac_incluirUpdat();
    } catch (...) {
        EncerrarScreenProgress();
        throw;
    }
    EncerrarScreenProgress();
    if (edtPesquisa->isVisible())
        edtPesquisa->setFocus();
    mostraQuantidade();
    Messages::bringApplicationToFront();
}

// Expects PodeFechar to have settled the open record, because cancelUpdates drops whatever is
// still unsaved. The datasets are dealt with before the connection is closed.
void TfFormBase::FormClose()
{
    // A list still being read goes with the screen: closing the connection would read all
    // the rest of it first.
    if (ClientDataSet *lista = Grid->dataSet();
        lista && lista != m_dsPrinc && lista->active() && lista->canFetchMore())
        lista->close();
    // The dataset is shared with the next opening of the screen (and with other screens): it
    // leaves without a pending row or filter of this one.
    if (m_dsPrinc && m_dsPrinc->active()) {
        m_dsPrinc->cancelUpdates();
        m_dsPrinc->setFiltered(false);
    }
    if (DMServer && DMServer->Conexao)
        DMServer->Conexao->close();
    LiberarMemoria();
}

void TfFormBase::FormActivate()
{
    Messages::bringApplicationToFront();
}

// The leading :: is required: inside the class the method hides the global function of the same
// name, which does the closing.
void TfFormBase::FecharFormulario()
{
    ::FecharFormulario(this);
}

void TfFormBase::ac_sairExecute()
{
    FecharFormulario();
}

// --- pages ------------------------------------------------------------------------------------

void TfFormBase::showPage(QWidget *page)
{
    // Returning early keeps the hooks for real page changes: pagCadastroShow and pagConsultaShow
    // do not run again for a page already in front.
    if (Paginas->currentWidget() == page)
        return;
    Paginas->setCurrentWidget(page);
    if (page == pagCadastro)
        pagCadastroShow();
    else if (page == pagConsulta)
        pagConsultaShow();
    ajustaFoco();
}

void TfFormBase::ajustaFoco()
{
    // The function keys act while the focus is inside the screen: after a page switch or a
    // disabled record group the focus must not be left outside it (or nowhere).
    QWidget *atual = QApplication::focusWidget();
    if (atual && isAncestorOf(atual) && atual->isVisible() && atual->isEnabled())
        return;
    // On the list the grid takes the focus, so the arrows move through the rows at once. Elsewhere
    // the screen takes it itself, which the focus policy set in the constructor allows.
    if (Paginas->currentWidget() == pagConsulta && Grid->isVisible())
        Grid->setFocus();
    else
        setFocus();
}

void TfFormBase::pagCadastroShow() {}

void TfFormBase::pagConsultaShow() {}

void TfFormBase::leEmPacotes()
{
    // The list of the screen's own search (the rows it found, in a dataset of their own or in
    // the main one). A main dataset the screen opens whole and filters in memory is a small
    // table other screens read whole too (municipalities, units, types): it is left as it is.
    ClientDataSet *lista = Grid->dataSet();
    // A list with a dataset of its own is read in packets, and so is the main dataset when
    // bNaoAbrirDsPrincipal says that a search fills it. A main dataset that FormShow opens whole
    // is left alone.
    if (!lista || (lista == m_dsPrinc && !bNaoAbrirDsPrincipal))
        return;
    ListCount::readInPackets(lista);
}

void TfFormBase::mostraQuantidade()
{
    m_contagem->show();
}

// --- search -----------------------------------------------------------------------------------

const TfFormBase::CampoPesquisa *TfFormBase::campoPesquisaAtual() const
{
    // The entries of the box and CamposPesquisa share their positions. No selection gives index -1
    // and a null answer. The pointer leads into the list, so it must not be kept after the list is
    // filled again.
    const int entry = cbxCampos->currentIndex();
    return entry >= 0 && entry < CamposPesquisa.size() ? &CamposPesquisa[entry] : nullptr;
}

// Marks the list as the screen's own, so FormShow keeps it instead of building one from the text
// fields. It may be called before a dataset is set: the entries then get -1, and FormShow looks
// the fields up again.
void TfFormBase::setCamposPesquisa(const QList<CampoPesquisa> &campos)
{
    m_camposProprios = true;
    CamposPesquisa = campos;
    cbxCampos->clear();
    ListarCampo.clear();
    for (const CampoPesquisa &c : campos) {
        cbxCampos->addItem(c.titulo);
        const Field *f = m_dsPrinc && !c.campo.isEmpty() ? m_dsPrinc->findField(c.campo) : nullptr;
        ListarCampo.append(f ? f->index() : -1);
    }
    if (cbxCampos->count() > 0)
        cbxCampos->setCurrentIndex(0);
}

// Answers the SQL condition for the chosen entry, or an empty string when there is no entry,
// column, known search type or typed text, and callers must treat that as no condition. A coluna
// given by the caller takes the place of the entry's own.
QString TfFormBase::condicaoPesquisa(const QString &coluna)
{
    const CampoPesquisa *campo = campoPesquisaAtual();
    const std::optional<SearchCondition::Type> tipo =
        SearchCondition::typeNamed(cboxTipoConsulta->currentText());
    const QString c = coluna.isEmpty() && campo ? campo->coluna : coluna;
    if (!campo || c.isEmpty() || !tipo || edtPesquisa->text().isEmpty())
        return QString();
    try {
        return SearchCondition::sql(c, campo->tipo, *tipo, edtPesquisa->text(), campo->titulo);
    } catch (const AbortError &) {
        // Caught apart and passed on, so a refusal already told to the user is not shown a second
        // time as a warning. The same pair of catches appears in the other methods that turn
        // errors into messages.
        throw;
    } catch (const Error &e) {
        Messages::bringApplicationToFront();
        Messages::warning(e.message());
        edtPesquisa->setFocus();
        abortSilently();
    }
}

QString TfFormBase::ordemPesquisa(const QString &coluna) const
{
    const CampoPesquisa *campo = campoPesquisaAtual();
    const QString c = coluna.isEmpty() && campo ? campo->coluna : coluna;
    if (!campo || c.isEmpty())
        return c;
    // An unknown type name falls back to Contains, so the list still gets an order where
    // condicaoPesquisa would give no condition.
    const SearchCondition::Type tipo = SearchCondition::typeNamed(cboxTipoConsulta->currentText())
                                           .value_or(SearchCondition::Type::Contains);
    return SearchCondition::orderBy(c, campo->tipo, tipo, edtPesquisa->text());
}

void TfFormBase::bbLocalizarClick()
{
    ClientDataSet *ds = m_dsPrinc;
    if (!ds)
        return;
    // The old filter goes first, so a search with an empty text shows all rows again.
    ds->setFiltered(false);
    const CampoPesquisa *campo = campoPesquisaAtual();
    const std::optional<SearchCondition::Type> tipo =
        SearchCondition::typeNamed(cboxTipoConsulta->currentText());
    // An entry of the screen's own query is searched by that query, not filtered here.
    if (campo && campo->coluna.isEmpty() && !campo->campo.isEmpty() && ds->findField(campo->campo)
        && tipo && !edtPesquisa->text().isEmpty()) {
        // The typed text goes in as a quoted literal (or a number or date the program
        // writes), so it can never change the filter itself.
        QString filtro;
        try {
            filtro = SearchCondition::filter(campo->campo, campo->tipo, *tipo,
                                             edtPesquisa->text(), campo->titulo);
        } catch (const AbortError &) {
            throw;
        } catch (const Error &e) {
            Messages::warning(e.message());
            edtPesquisa->setFocus();
            abortSilently();
        }
        try {
            ds->setFilter(filtro);
            ds->setFiltered(true);
        } catch (const Error &e) {
            Messages::error(QStringLiteral("Erro ao filtrar registro :\n%1\nMens.erro :%2")
                                .arg(filtro, e.message()));
            return;
        }
    }
    mostraQuantidade();
    ac_salvarUpdate();
}

void TfFormBase::lblFiltroClick()
{
    if (m_dsPrinc)
        m_dsPrinc->setFiltered(false);
    mostraQuantidade();
    ac_salvarUpdate();
}

// Moves to the row whose key equals the typed number; despite the name it hides no rows. The tests
// run left to right, so locate is reached just with an open dataset, a valid number and a key to
// look in. An empty text or "abc" fails the conversion and gives the same message as a number not
// found.
void TfFormBase::FiltroRapido()
{
    ClientDataSet *ds = Grid->dataSet();
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    // The main dataset is searched by its own key. A list with a separate dataset is searched by
    // its "ID" field.
    const QString chave = ds == m_dsPrinc ? campoChave() : QStringLiteral("ID");
    if (!ds || !ds->active() || !ok || chave.isEmpty() || !ds->locate(chave, id))
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
}

void TfFormBase::sbFiltraIDClick()
{
    FiltroRapido();
}

void TfFormBase::edtFiltroIDKeyPress()
{
    FiltroRapido();
}

void TfFormBase::edtPesquisaKeyPress()
{
    bbLocalizarClick();
    ClientDataSet *lista = Grid->dataSet();
    // The focus moves to the grid just when the search left rows to choose from; with none it
    // stays on the text, ready to be changed.
    if (Grid->isVisible() && lista && lista->active() && !lista->isEmpty())
        Grid->setFocus(Qt::OtherFocusReason);
}

// --- operations -------------------------------------------------------------------------------

void TfFormBase::ac_incluirExecute()
{
    // Asked here as well as in the action's trigger, because a direct call of the method does not
    // pass through the trigger.
    exigirDireito(ScreenRights::Operacao::Incluir);
    ClientDataSet *ds = m_dsPrinc;
    if (!ds)
        return;
    // The filter is removed before the append, since a new row need not match it.
    if (ds->active())
        ds->setFiltered(false);
    else
        ds->open();
    showPage(pagCadastro);
    ds->append();
    marcarInicioEdicao();
    // Read by registroEmInclusao: while it holds "I", a row that was already written once and is
    // still in edit counts as an insert. ac_salvarExecute clears it when the save is done.
    sInseriuAlterou = QStringLiteral("I");
    bTela_Sofreu_Alteracoes = true;
    GroupBox1->setEnabled(true);
    tshCadastroExtra->setEnabled(true);
    if (!PaginaExtra->isHidden())
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfFormBase::ac_alterarExecute()
{
    exigirDireito(ScreenRights::Operacao::Alterar);
    ClientDataSet *ds = m_dsPrinc;
    if (!ds || !ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro a ser Alterado."));
        return;
    }
    // edit() comes before the page change, so a row that refuses to open for editing leaves the
    // user on the list with the record group still closed.
    ds->edit();
    marcarInicioEdicao();
    sInseriuAlterou = QStringLiteral("A");
    bTela_Sofreu_Alteracoes = true;
    showPage(pagCadastro);
    GroupBox1->setEnabled(true);
    tshCadastroExtra->setEnabled(true);
    if (!PaginaExtra->isHidden())
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

// Works as a toggle: from the list it opens the record page for reading, and from there it goes
// back. The right to view is asked on the way in alone. Both ways end with the record group
// disabled, so neither leaves the fields open for typing.
void TfFormBase::ac_visualizarExecute()
{
    if (Paginas->currentWidget() == pagConsulta) {
        exigirDireito(ScreenRights::Operacao::Consultar);
        showPage(pagCadastro);
        PaginaExtra->setVisible(false);
        // Visits the history tab once while PaginaExtra is hidden and the flag is false.
        // processEvents lets the pending show events finish before the flag turns true, so code
        // that reads the flag can tell this visit from one made by the user.
        bExec_OnShow_Historico = false;
        PaginaExtra->setCurrentWidget(tshHistorio);
        QApplication::processEvents();
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        PaginaExtra->setVisible(true);
        bExec_OnShow_Historico = true;
        QApplication::processEvents();
    } else {
        showPage(pagConsulta);
    }
    GroupBox1->setEnabled(false);
    tshCadastroExtra->setEnabled(false);
    ajustaFoco();
}

void TfFormBase::GridDblClick()
{
    // A double click is the view operation and obeys its rule.
    if (ac_visualizar->isEnabled())
        ac_visualizarExecute();
}

// naoSecretos wins over both other rules: a field listed there is logged even if its name sounds
// like a secret. After it come the screen's own list and then the rule on names. The lists are
// compared without regard to case.
bool TfFormBase::secretoNoLog(const QString &fieldName, const QStringList &secretos,
                              const QStringList &naoSecretos)
{
    if (naoSecretos.contains(fieldName, Qt::CaseInsensitive))
        return false;
    return secretos.contains(fieldName, Qt::CaseInsensitive)
           || StoredSecrets::nameSaysSecret(fieldName);
}

// Builds the audit text of a change by joining one piece for each changed field, such as |
// CIDADE:"Recife". Just the new value is written, and for a secret field the word (alterada)
// stands in its place.
QString TfFormBase::PegaCamposAlterados(const ClientDataSet *dataSet, const QStringList &secretos,
                                        const QStringList &naoSecretos)
{
    QString texto;
    if (!dataSet)
        return texto;
    for (Field *f : dataSet->fields()) {
        if (!listedAsChanged(f))
            continue;
        const QVariant antes = f->oldValue();
        const QVariant agora = f->value();
        const bool nuloAntes = !antes.isValid() || antes.isNull();
        const bool nuloAgora = !agora.isValid() || agora.isNull();
        if (nuloAntes && nuloAgora)
            continue;
        // Values are compared as the text the field shows, so two forms that read alike are no
        // change. A null turned into an empty text has different null marks and is listed, as |
        // CIDADE:"".
        if (nuloAntes == nuloAgora && f->textOf(antes) == f->textOf(agora))
            continue;
        texto += QStringLiteral("| %1:\"%2\"")
                     .arg(f->fieldName(), secretoNoLog(f->fieldName(), secretos, naoSecretos)
                                              ? QStringLiteral("(alterada)")
                                              : f->asString());
    }
    return texto;
}

// Gives the letter for the log: "I" for an inserted row, "U" for a changed one and "V" when
// nothing is pending. Insert is tested first, so a new row that was posted and then edited again
// is still an insert.
QString TfFormBase::AcaoAuditoria(const ClientDataSet *dataSet)
{
    if (!dataSet)
        return QStringLiteral("V");
    // A row a screen posted before the save is still the row it inserted or changed.
    const UpdateStatus pendente = dataSet->updateStatus();
    if (dataSet->state() == DataSetState::Insert || pendente == UpdateStatus::Inserted)
        return QStringLiteral("I");
    if (dataSet->state() == DataSetState::Edit || pendente == UpdateStatus::Modified)
        return QStringLiteral("U");
    return QStringLiteral("V");
}

// Does nothing without the client module. The table name is cut to 30 characters before it is
// written.
void TfFormBase::gravaLog(const QString &acao, const QString &texto)
{
    if (DMClient)
        DMClient->ExecutaSQLLog(IDUsuario, acao, texto, QDateTime::currentDateTime(),
                                nomeTabela().left(30));
}

void TfFormBase::ac_salvarExecute()
{
    ClientDataSet *ds = m_dsPrinc;
    if (!ds)
        return;
    // A fresh login, unless the screen saves as part of a unit of work of its own.
    if (DMServer && DMServer->Conexao && !DMServer->Conexao->inTransaction()) {
        // Skipped inside a transaction, because closing a connection ends the transaction that is
        // open on it.
        DMServer->Conexao->close();
        DMServer->Conexao->open();
    }
    // A record written on its way in is audited as the insert it is, not as an empty change.
    const QString acao = registroEmInclusao() ? QStringLiteral("I") : AcaoAuditoria(ds);
    // Action and text are taken before applyUpdates, since they depend on the old values and the
    // pending status, which the apply settles. They are written to the log just after the database
    // has accepted the row. For an insert, field 0 is taken as the identifier.
    const QString texto =
        acao == QLatin1String("I")
            ? QStringLiteral("ID Inseridos: %1:%2").arg(ds->field(0)->fieldName(), ds->field(0)->asString())
            : QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds, m_secretos, m_naoSecretos);
    // The last check before anything is sent. It must come ahead of applyUpdates, as a refusal
    // afterwards would find the row already written.
    exigirDireitoDeGravar();
    int recusados = 0;
    try {
        recusados = ds->applyUpdates(0);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        // The row stays on the record page for the user to complete.
        Messages::warning(e.message());
        abortSilently();
    }
    if (recusados > 0) {
        // The save-error handler has told why; the row was not written, so there is nothing
        // to audit and the record page stays for the user to correct or cancel.
        if (ds->state() == DataSetState::Browse && !ds->isEmpty())
            ds->edit();
        abortSilently();
    }
    bTela_Sofreu_Alteracoes = true;
    gravaLog(acao, texto);
    // The insert is done: a later save of the same row is a change.
    sInseriuAlterou.clear();
    mostraQuantidade();
    GroupBox1->setEnabled(false);
    showPage(pagConsulta);
    ajustaFoco();
}

void TfFormBase::ac_cancelarExecute()
{
    if (m_dsPrinc && m_dsPrinc->active())
        m_dsPrinc->cancelUpdates();
    showPage(pagConsulta);
    GroupBox1->setEnabled(false);
    tshCadastroExtra->setEnabled(false);
    if (DMServer && DMServer->Conexao)
        DMServer->Conexao->close();
    // Called by hand because there may be no open dataset, and then no signal would bring the
    // operations up to date.
    ac_incluirUpdat();
    ac_salvarUpdate();
    ajustaFoco();
}

void TfFormBase::ac_excluirExecute()
{
    exigirDireito(ScreenRights::Operacao::Excluir);
    ClientDataSet *ds = m_dsPrinc;
    if (!ds || !ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro a ser Excluido."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    if (!senhaParaExcluirConfirmada())
        return;
    // The text is gathered while the row still exists; after deleteRecord the fields would no
    // longer be those of the deleted record. A row gives text such as ID:7 | NOME:Ana | and a
    // secret field shows (oculto).
    QString texto;
    for (Field *f : ds->fields()) {
        QString valor;
        if (secretoNoLog(f->fieldName(), m_secretos, m_naoSecretos)) {
            valor = QStringLiteral("(oculto)");
        } else if (f->dataType() != FieldType::DataSet) {
            // A field whose text cannot be read is logged with an empty value, so it does not stop
            // the delete.
            try {
                valor = f->asString();
            } catch (const Error &) {
            }
        }
        texto += f->fieldName() + QLatin1Char(':') + valor + QStringLiteral(" | ");
    }
    ds->deleteRecord();
    if (ds->applyUpdates(0) > 0) {
        // The database kept the row (the save-error handler said why): show it again and
        // record nothing.
        ds->cancelUpdates();
        mostraQuantidade();
        return;
    }
    bTela_Sofreu_Alteracoes = true;
    gravaLog(QStringLiteral("D"), texto);
    mostraQuantidade();
    showPage(pagConsulta);
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
    ajustaFoco();
}

// True means the delete may go on. The password is asked just when the screen named a settings
// field and that field holds "S". With no name, no client module, no settings row, no such field
// or another value, nothing is asked.
bool TfFormBase::senhaParaExcluirConfirmada()
{
    if (m_senhaParaExcluir.isEmpty() || !DMClient)
        return true;
    // The settings row of the company selected at login, as it was read there or last saved.
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    const Field *flag = config && config->active() && !config->isEmpty()
                            ? config->findField(m_senhaParaExcluir)
                            : nullptr;
    if (!flag || flag->asString().trimmed() != QLatin1String("S"))
        return true;
    return askMasterPassword(this, QStringLiteral("Excluir um registro da tela \"%1\"")
                                       .arg(ScreenRights::nomeDaTela(TNameMenuAction, this)));
}

// --- navigation -------------------------------------------------------------------------------

void TfFormBase::ac_nav_primeiroExecute()
{
    if (m_dsPrinc && m_dsPrinc->active())
        m_dsPrinc->first();
}

void TfFormBase::ac_nav_anteriorExecute()
{
    if (m_dsPrinc && m_dsPrinc->active())
        m_dsPrinc->prior();
}

void TfFormBase::ac_nav_proximoExecute()
{
    if (m_dsPrinc && m_dsPrinc->active())
        m_dsPrinc->next();
}

void TfFormBase::ac_nav_ultimoExecute()
{
    if (m_dsPrinc && m_dsPrinc->active())
        m_dsPrinc->last();
}

void TfFormBase::ac_nav_proximacargaExecute()
{
    Messages::information(QStringLiteral(" Proxima carga..."));
}

void TfFormBase::sbRefreshClick()
{
    if (!m_dsPrinc)
        return;
    WaitCursor wait(Qt::WaitCursor);
    // Closing and opening again reads the rows afresh from their source, and leaves the user at
    // the start of the list instead of on the former row.
    m_dsPrinc->close();
    m_dsPrinc->open();
}

void TfFormBase::LProximoPacoteClick()
{
    Pacotes = m_contagem->nextPacket();
}

// --- sorting ----------------------------------------------------------------------------------

void TfFormBase::ligaGrid(DataGrid *grid)
{
    // The grid is captured, so a screen that connects further grids sorts the one whose title was
    // clicked. A double click runs the same view operation for each connected grid.
    connect(grid, &DataGrid::titleClicked, this, [this, grid](Field *field, int column) {
        Handlers::run([&] { GridTitleClick(grid, field, column); });
    });
    connect(grid, &DataGrid::rowActivated, this, [this] { Handlers::run([this] { GridDblClick(); }); });
}

void TfFormBase::GridTitleClick(DataGrid *grid, Field *field, int column)
{
    ClientDataSet *ds = grid ? grid->dataSet() : nullptr;
    if (!ds || !field)
        return;
    const QString titulo = grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    try {
        const QString nome = field->fieldName();
        // The first click on a title orders by the field, ascending. A click on the column that
        // already gives the order switches to a descending index, named after the field: "Nome"
        // gives "NOME_INV".
        if (ds->indexFieldNames() != nome) {
            ds->setIndexFieldNames(nome);
            grid->setSortArrow(column, false);
        } else {
            const QString indice = (nome + QStringLiteral("_INV")).toUpper();
            // The descending index is added on its first use and found by name afterwards, so
            // repeated clicks do not add it twice.
            if (!ds->hasIndex(indice)) {
                IndexDef def;
                def.name = indice;
                def.fields = nome;
                def.descending = true;
                ds->addIndex(def);
            }
            ds->setIndexName(indice);
            grid->setSortArrow(column, true);
        }
        ds->first();
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &) {
        Messages::error(QStringLiteral("Não é permitido ordernar pelo campo %1.").arg(titulo));
        abortSilently();
    }
}

// --- export -----------------------------------------------------------------------------------

void TfFormBase::ac_exportacaoExecute()
{
    exigirDireito(ScreenRights::Operacao::Exportar);
    // Only while no row is being inserted or edited.
    if (m_dsPrinc && m_dsPrinc->isEditing())
        return;
    PopupMenuExportar->popup(QCursor::pos());
}

void TfFormBase::exportar(GridExport::Kind kind)
{
    exigirDireito(ScreenRights::Operacao::Exportar);
    // Passed to the export, which hands it the function that writes the file, so the notice shows
    // just while the writing goes on. repaint() draws it at once because the writing keeps the
    // event loop from doing so. The window is deleted on both ways out.
    auto wrapper = [this](const std::function<void()> &writeFile) {
        auto *frm = new TfrmMensagem(this);
        frm->lblMensagem->setText(QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office."));
        frm->sLabelVias->setText(QStringLiteral("executando..."));
        frm->show();
        frm->repaint();
        try {
            writeFile();
        } catch (...) {
            delete frm;
            throw;
        }
        delete frm;
    };
    // Takes GridExportacao and not Grid. FormCreate makes them the same; a screen with several
    // lists can point it at another one before exporting.
    GridExport::exportWithDialog(*GridExportacao->dataModel(), kind, wrapper);
}

void TfFormBase::menuParaWordClick()
{
    exportar(GridExport::Kind::Word);
}

void TfFormBase::menuParaExcelClick()
{
    exportar(GridExport::Kind::Excel);
}

void TfFormBase::menuParaXMLClick()
{
    exportar(GridExport::Kind::Xml);
}

void TfFormBase::menuParaCSVClick()
{
    exportar(GridExport::Kind::Csv);
}

void TfFormBase::menuParaHTMLClick()
{
    exportar(GridExport::Kind::Html);
}

// --- the profile's rights ---------------------------------------------------------------------

void TfFormBase::setVisible(bool visible)
{
    // Rights are read at the first attempt to show, and the answer is kept in m_abertura: a
    // permitted screen passes straight on, and a refused one stays hidden at each later attempt.
    // Hiding is let through unchecked. closeEvent uses the same answer to skip its question and
    // cleaning.
    if (visible && m_abertura != Abertura::Permitida) {
        bool abre = false;
        if (m_abertura == Abertura::NaoVerificada) {
            // A failure to read the rights opens nothing (the handler tells the failure).
            Handlers::run([&] {
                const ScreenRights::Direitos direitos = lerDireitos();
                // Tells the FormShow that follows that the flags are fresh, so the first opening
                // does not read them twice.
                m_direitosLidos = true;
                abre = ScreenRights::podeAbrir(direitos);
            });
            m_abertura = abre ? Abertura::Permitida : Abertura::Recusada;
        }
        if (!abre) {
            QWidget::setVisible(false);
            return;
        }
    }
    QWidget::setVisible(visible);
}

ScreenRights::Direitos TfFormBase::lerDireitos()
{
    // The screen's own action, whoever opened it and whatever name it was given.
    const ScreenRights::Direitos direitos = ScreenRights::direitosDaJanela(this, TNameMenuAction);
    // The action's name as found is kept, so later readings, checks and messages all speak of the
    // same action.
    TNameMenuAction = direitos.acao;
    const FormSession::Levels &p = direitos.niveis;
    NivelIncluir = p.Incluir;
    NivelExcluir = p.Excluir;
    NivelAlterar = p.Alterar;
    NivelConsultar = p.Consultar;
    NivelImprimir = p.Imprimir;
    m_permissaoAcao = p.Permissao;
    return direitos;
}

FormSession::Levels TfFormBase::niveis() const
{
    // Built from the flags as they are now, so a screen that changes one after lerDireitos also
    // changes what exigirDireito decides. The values go in by position and must follow the order
    // of the members of Levels.
    return FormSession::Levels{NivelIncluir,   NivelExcluir,  NivelAlterar,
                               NivelConsultar, NivelImprimir, m_permissaoAcao};
}

void TfFormBase::exigirDireito(ScreenRights::Operacao operacao) const
{
    ScreenRights::exigir(niveis(), operacao, TNameMenuAction, this);
}

void TfFormBase::exigirDireitoDeMudarRegistro() const
{
    exigirDireito(registroEmInclusao() ? ScreenRights::Operacao::Incluir
                                       : ScreenRights::Operacao::Alterar);
}

// Asks for the right to insert or to change according to the row being saved. With no open dataset
// or no row in edit it asks nothing.
void TfFormBase::exigirDireitoDeGravar() const
{
    ClientDataSet *ds = m_dsPrinc;
    if (!ds || !ds->active())
        return;
    if (!ds->isEditing())
        return;
    exigirDireito(registroEmInclusao() ? ScreenRights::Operacao::Incluir
                                       : ScreenRights::Operacao::Alterar);
}

// The steps a screen declares ask the right to insert while its record is being inserted.
static const bool inclusaoDoRegistro = (ScreenRights::registroEmInclusao =
                                            [](const QWidget *tela) {
                                                // A widget that is not a TfFormBase gives a null
                                                // pointer here and the answer false. The comma
                                                // expression around the lambda stores it in the hook
                                                // when the program loads; the constant itself just
                                                // holds true.
                                                const auto *f =
                                                    qobject_cast<const TfFormBase *>(tela);
                                                return f && f->registroEmInclusao();
                                            },
                                        true);

// Three signs count as inserting: the state Insert, a pending inserted row, and an open row whose
// marker is still "I". The third covers a header already saved: its row is back in edit and no
// longer pending as inserted, yet it needs the right to insert, not the one to change.
bool TfFormBase::registroEmInclusao() const
{
    const ClientDataSet *ds = m_dsPrinc;
    if (!ds || !ds->active())
        return false;
    // A record saved on its way in (a sale's header before its items) is still being inserted
    // until the insert that opened it is done.
    return ds->state() == DataSetState::Insert || ds->updateStatus() == UpdateStatus::Inserted
           || (ds->isEditing() && sInseriuAlterou == QLatin1String("I"));
}

void TfFormBase::exigirDireitoDaAcao(const QAction *acao) const
{
    using Op = ScreenRights::Operacao;
    // Actions not named here, such as cancel, exit and navigation, need no right. Viewing is
    // checked from the list alone, because on the record page the same action just goes back.
    if (acao == ac_incluir)
        exigirDireito(Op::Incluir);
    else if (acao == ac_alterar)
        exigirDireito(Op::Alterar);
    else if (acao == ac_excluir)
        exigirDireito(Op::Excluir);
    else if (acao == ac_visualizar && Paginas->currentWidget() == pagConsulta)
        exigirDireito(Op::Consultar);
    else if (acao == ac_imprimir)
        exigirDireito(Op::Imprimir);
    else if (acao == ac_exportacao)
        exigirDireito(Op::Exportar);
    else if (acao == ac_salvar)
        exigirDireitoDeGravar();
}

// Checks the right and prints nothing; a screen that prints supplies its own output.
void TfFormBase::ac_imprimirExecute()
{
    exigirDireito(ScreenRights::Operacao::Imprimir);
}
