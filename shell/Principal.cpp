#include "shell/Principal.h"

#include "core/MakerData.h"
#include "core/DocumentKinds.h"
#include "core/FormSession.h"

#include "shell/Login.h"
#include "data/EngineWarmUp.h"
#include "core/NewPasswordDialog.h"
#include "shell/settings/LocalBancoDados.h"
#include "core/Mensagem.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenProgress_Processos.h"
#include "shell/SelecionarEmpresas.h"
#include "core/StartupHooks.h"
#include "sales/closing/CancelamentoVenda.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/StoredSecrets.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/Thread_AbrirCDS.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TopLevelWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

TfPrincipal *fPrincipal = nullptr;

namespace {

const char *const kTitulo = "KORVA - Brenta";
// The maker's contact, shown in the ribbon's caption.
const char *const kContatoFabricante = "Suporte: suporte@korva.com.br";

// Frees a wait window when the step that showed it leaves, however it leaves.
template <typename Window>
struct WaitWindow
{
    std::unique_ptr<Window> window;
    explicit WaitWindow(QWidget *owner) : window(std::make_unique<Window>(owner)) {}
    void text(const QString &t)
    {
        window->lblInformacao->setText(t);
        window->lblInformacao->repaint();
    }
    void show()
    {
        window->show();
        QApplication::processEvents();
    }
    void close() { window->close(); }
};

// Runs the work once, from the event loop, right after the watched window's first paint (and
// not at all when the context goes first).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *watched, QObject *context, std::function<void()> work)
        : QObject(watched), m_context(context), m_work(std::move(work))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_work && m_context) {
            QTimer::singleShot(0, m_context, std::move(m_work));
            m_work = nullptr;
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

// The ribbon's tabs with the room around their captions halved: the twelve tabs fit a screen
// 1366 pixels wide, the last one reached without scroll arrows.
class RibbonTabsStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

} // namespace

void ReestruturarBancoDeDados()
{
    ExecutarReestruturacao();
    SchemaVersion::record(*DMServer->Conexao);
}

TfPrincipal::TfPrincipal(QWidget *parent) : QMainWindow(parent)
{
    fPrincipal = this;
    setObjectName(QStringLiteral("fPrincipal"));
    setWindowTitle(QString::fromLatin1(kTitulo));
    buildWindow();
    buildActions();
    enableAvailableActions();
    m_beacon = new WindowBeacon(this);
    installScreenHooks();
    // An error of a creation step goes to the application's exception handler; the window
    // still opens.
    Handlers::run([this] { FormCreate(); });
    finishWindow();
}

void TfPrincipal::finishWindow()
{
    if (m_windowFinished)
        return;
    m_windowFinished = true;
    buildCalendar();
    buildRibbon();
}

TfPrincipal::~TfPrincipal()
{
    Timer1->stop();
    m_estatisticas.reset();
    // The loader reads with its own connection; it ends with the window, before the modules.
    delete m_loader.data();
    if (fPrincipal == this) {
        fPrincipal = nullptr;
        FormSession::loggedUserHook = nullptr;
        FormSession::permissionsHook = nullptr;
        FormSession::closePageHook = nullptr;
        FormSession::mainWindowActionsHook = nullptr;
        DocumentKinds::notaFiscalHook = nullptr;
        DocumentKinds::counterSaleHook = nullptr;
    }
}

// The screens ask who is logged in, what the profile allows and how their page closes
// through FormSession; the window answers from the login and its own pages.
void TfPrincipal::installScreenHooks()
{
    FormSession::loggedUserHook = [] {
        FormSession::LoggedUser u;
        TUsuario *usuario = TUsuario::GetInstance();
        if (usuario->Logado()) {
            const TDadosUsuario dados = usuario->GetIDUsuario();
            u.id = dados.ID;
            u.nome = dados.Nome;
            u.autorizaPagamentos = usuario->AutorizarPagto();
            u.auditaCaixa = usuario->Auditor_Caixa();
        } else if (DMClient) {
            u.id = DMClient->IDUsuario;
            u.nome = DMClient->NomeUsuario;
        }
        return u;
    };
    FormSession::permissionsHook = [](const QString &action) {
        const TPermissao p = TUsuario::GetInstance()->GetPermissao(action);
        return FormSession::Levels{p.Incluir,   p.Excluir,  p.Alterar,
                                   p.Consultar, p.Imprimir, p.Permissao};
    };
    FormSession::closePageHook = [this](QWidget *screen) {
        // Up to the screen's own window only: a screen in a window another screen opened (the
        // customer registry over a sale's look-up) is not that screen's page.
        for (QWidget *w = screen; w; w = w->parentWidget()) {
            if (JvPageList->indexOf(w) >= 0) {
                FecharPagina(w);
                return true;
            }
            if (w != screen && w->isWindow())
                break;
        }
        return false;
    };
    FormSession::mainWindowActionsHook = [this] { return Acoes; };
    DocumentKinds::notaFiscalHook = [this] { return vTipoNotaFiscalEouS; };
    DocumentKinds::counterSaleHook = [this] { return vTipoCupomCouT; };
}

void TfPrincipal::buildWindow()
{
    // Maximised. The size it has before the window manager maximises it, and again when the
    // user restores it, leaves room for the manager's frame: the screen's free area whole would
    // put the title bar's height past the screen's bottom for a moment. Without a window
    // manager, about the screen's free area.
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        const QSize frameRoom(16, 48);
        setGeometry(QRect(area.topLeft() + QPoint(frameRoom.width(), frameRoom.height()) / 2,
                          area.size() - frameRoom));
    } else {
        resize(1280, 720);
    }
    setWindowState(Qt::WindowMaximized);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pCentral"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The ribbon's caption is a line of its own above the tabs, so the tabs keep the width.
    m_ribbonCaption = new QLabel(central);
    m_ribbonCaption->setObjectName(QStringLiteral("RibbonMenuCaption"));
    m_ribbonCaption->setAlignment(Qt::AlignCenter);
    m_ribbonCaption->setContentsMargins(8, 1, 8, 1);
    layout->addWidget(m_ribbonCaption);
    RibbonMenu = new QTabWidget(central);
    RibbonMenu->setObjectName(QStringLiteral("RibbonMenu"));
    RibbonMenu->setDocumentMode(true);
    {
        auto *estilo = new RibbonTabsStyle(QApplication::style()->name());
        estilo->setParent(RibbonMenu);
        RibbonMenu->tabBar()->setStyle(estilo);
    }
    RibbonMenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(RibbonMenu);

    auto *progress = new QHBoxLayout;
    lblAguarde = new QLabel(QStringLiteral("Aguarde...."), central);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    GaugeAbrirCDS = new QProgressBar(central);
    GaugeAbrirCDS->setObjectName(QStringLiteral("GaugeAbrirCDS"));
    GaugeAbrirCDS->setRange(0, TThread_AbrirCDS::kGaugeMax);
    GaugeAbrirCDS->setValue(0);
    progress->addWidget(lblAguarde);
    progress->addWidget(GaugeAbrirCDS, 1);
    layout->addLayout(progress);
    lblAguarde->hide();
    GaugeAbrirCDS->hide();

    // The pages, and behind them (while none is open) the calendar.
    m_workspace = new QStackedWidget(central);
    m_background = new QWidget(m_workspace);
    m_background->setObjectName(QStringLiteral("pFundo"));
    m_backgroundLayout = new QHBoxLayout(m_background);
    m_backgroundLayout->addStretch();

    JvPageList = new QTabWidget(m_workspace);
    JvPageList->setObjectName(QStringLiteral("JvPageList"));
    JvPageList->setTabsClosable(true);
    JvPageList->setMovable(true);
    JvPageList->setDocumentMode(true);
    JvTabBar = JvPageList->tabBar();
    JvTabBar->setObjectName(QStringLiteral("JvTabBar"));
    JvTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_workspace->addWidget(m_background);
    m_workspace->addWidget(JvPageList);
    layout->addWidget(m_workspace, 1);

    pDadosEmpresa = new QLabel(central);
    pDadosEmpresa->setObjectName(QStringLiteral("pDadosEmpresa"));
    pDadosEmpresa->setFrameShape(QFrame::StyledPanel);
    pDadosEmpresa->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(pDadosEmpresa);
    setCentralWidget(central);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    menuFechar = PopupMenu->addAction(QStringLiteral("Fechar"));
    menuFechar->setObjectName(QStringLiteral("menuFechar"));
    menuFecharTodasExcetoEssa = PopupMenu->addAction(QStringLiteral("Fechar todas as abas exceto esta"));
    menuFecharTodasExcetoEssa->setObjectName(QStringLiteral("menuFecharTodasExcetoEssa"));
    menuSepararAba = PopupMenu->addAction(QStringLiteral("Abrir aba em janela separada"));
    menuSepararAba->setObjectName(QStringLiteral("menuSepararAba"));
    Handlers::onTriggered(menuFechar, this, &TfPrincipal::menuFecharClick);
    Handlers::onTriggered(menuFecharTodasExcetoEssa, this,
                          &TfPrincipal::menuFecharTodasExcetoEssaClick);
    Handlers::onTriggered(menuSepararAba, this, &TfPrincipal::menuSepararAbaClick);

    connect(JvTabBar, &QTabBar::tabCloseRequested, this,
            [this](int index) { Handlers::run([this, index] { JvTabBarTabClosing(index); }); });
    connect(JvPageList, &QTabWidget::currentChanged, this, [this](int index) {
        JvTabBarTabSelected(index);
        m_workspace->setCurrentWidget(JvPageList->count() > 0 ? static_cast<QWidget *>(JvPageList)
                                                               : m_background);
    });
    connect(JvTabBar, &QWidget::customContextMenuRequested, this, &TfPrincipal::showTabMenu);

    StatusBarMenu = new QStatusBar(this);
    StatusBarMenu->setObjectName(QStringLiteral("StatusBarMenu"));
    const int widths[] = {200, 120, 520, 70};
    const char *const initial[] = {"Data do Sistema", "Hora do Sistema", "", ""};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(QString::fromUtf8(initial[i]), StatusBarMenu);
        panel->setObjectName(QStringLiteral("StatusBarMenuPanel%1").arg(i));
        // The hint line takes the room the others leave: a notice of the start is read whole.
        if (i == 2)
            panel->setMinimumWidth(widths[i]);
        else
            panel->setFixedWidth(widths[i]);
        if (i < 2)
            panel->setAlignment(Qt::AlignCenter);
        StatusBarMenu->addWidget(panel, i == 2 ? 1 : 0);
        m_statusPanels << panel;
    }
    setStatusBar(StatusBarMenu);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfPrincipal::Timer1Timer);
    Timer1->start();
    Timer1Timer();
    // Enter moves to the next control as Tab does, in this window and the screens it hosts.
    installEnterAsTab(this);
}

void TfPrincipal::buildCalendar()
{
    MonthCalendarMenu = new QCalendarWidget(m_background);
    MonthCalendarMenu->setObjectName(QStringLiteral("MonthCalendarMenu"));
    MonthCalendarMenu->setGridVisible(true);
    // Day and month names in Portuguese from the start: the date-format step of the window's
    // creation does not run when the version check abandons it.
    MonthCalendarMenu->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendarMenu->setSelectedDate(QDate::currentDate());
    MonthCalendarMenu->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_backgroundLayout->addWidget(MonthCalendarMenu, 0, Qt::AlignTop);
}

TThread_AbrirCDS *TfPrincipal::loader() const
{
    return m_loader.data();
}

QLabel *TfPrincipal::statusPanel(int index) const
{
    return m_statusPanels.value(index);
}

QAction *TfPrincipal::action(const QString &name) const
{
    for (QAction *a : Acoes) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// --- creation -----------------------------------------------------------------------------

void TfPrincipal::FormCreate()
{
    Handlers::setExceptionHandler([](const std::exception &e) {
        if (DMClient)
            DMClient->ManipulaExcecoes(e);
        else
            Messages::error(QString::fromUtf8(e.what()));
    });

    if (!Conectar_DB())
        return;

    // A database older than the program is brought to its structure before anything reads
    // it; one made or upgraded by this version is left alone.
    if (SchemaVersion::olderThanProgram(*DMServer->Conexao)) {
        // No other attachment of this program may be reading while the structure changes.
        EngineWarmUp::finish();
        runUpgradeStep(QStringLiteral("Aguarde... Reestruturando Banco de Dados."),
                       &ReestruturarBancoDeDados, MakerData::kEstruturaAlterada, true);
    }
    // As the shop's tables grow, the engine's plans follow them: once a day, on a login of
    // its own, beside the user's work.
    m_estatisticas = std::make_unique<IndexStatistics::DailyRefresh>(DMServer->Conexao->params());

    // A new installation's own key for the secrets it will keep (the database's copy from the
    // template holds none sealed).
    try {
        StoredSecrets::makeKeyFileForNewInstallation(*DMServer->Conexao);
    } catch (const Error &e) {
        Messages::warning(e.message());
    }

    WaitWindow<TfScreenProgress_Informar> wait(this);
    QApplication::processEvents();
    wait.show();
    EventWait::processEventsFor(EventWait::showPauseMs);

    // MASTER without a password is set only by the database's owner: any other start says so,
    // and goes on only when someone else can log in.
    SqlConnection &conexao = *DMServer->Conexao;
    if (UserPassword::masterNeedsPassword(conexao) && !UserPassword::ownersFirstStart(conexao)) {
        wait.close();
        Messages::bringApplicationToFront();
        Messages::warning(UserPassword::masterWithoutPasswordMessage(conexao.params().database));
        if (!UserPassword::anotherUserCanLogIn(conexao)) {
            AppLifecycle::terminate();
            abortSilently();
        }
    }

    if (!DMClient->VerificaEmpresasExistentes() && StartupHooks::firstRunSetup) {
        wait.close();
        StartupHooks::firstRunSetup(this);
        AppLifecycle::restart();
        AppLifecycle::terminate();
        abortSilently();
    }

    wait.close();
    Login_Logout();

    wait.text(QStringLiteral("Selecionando Empresas"));
    wait.show();

    if (DMClient->Quantidade_Empresa_Cadastradas_SDS() < 2) {
        wait.text(QStringLiteral("Selecionando Empresa ( 1 )"));
        QApplication::processEvents();
        DMClient->SelecionaEmpresa_DadosResumo_SDS(DMClient->ID_Empresa_Unica_SDS());
        selecionaEmpresaAtual(DMServer->sdsEmpresaConsulta);
        if (!DMClient->SelecionaConfig_Gerais_Empresa(iIDEmpresaSelecionada)) {
            // The message stays until the settings are saved; the structure was settled above,
            // so the upgrade does not run again here.
            Messages::bringApplicationToFront();
            Messages::warning(QStringLiteral("Atenção...\nÉ necessário incluir as Configurações "
                                             "Gerais na aba CONFIGURAÇÕES !!!"));
        }
        mostraEmpresa();
    } else {
        wait.close();
        SelecionarEmpresas();
        wait.show();
        DMClient->SelecionaEmpresa_DadosResumo_SDS(
            DMClient->cdsEmpresaConsulta->active() && !DMClient->cdsEmpresaConsulta->isEmpty()
                ? DMClient->cdsEmpresaConsulta->fieldByName(QStringLiteral("ID"))->asInteger()
                : 0);
    }

    if (StartupHooks::updateCheck)
        StartupHooks::updateCheck(sCNPJEmpresaSelecionada);

    wait.text(QStringLiteral("Configurando Data..."));
    wait.show();
    EventWait::processEventsFor(EventWait::showPauseMs);
    SetDataFormat();
    MonthCalendarMenu->setSelectedDate(QDate::currentDate());

    wait.text(QStringLiteral("Configurando Empresa..."));
    QApplication::processEvents();
    EventWait::processEventsFor(EventWait::showPauseMs / 2);

    ClientDataSet *empresa = DMServer->sdsEmpresaConsulta;
    if (!empresa->active() || empresa->isEmpty()) {
        wait.close();
        iIDEmpresaSelecionada = 0;
        DMClient->idEmpresa_DM = 0;
        sNomeEmpresaSelecionada = QStringLiteral("ATENÇÃO... É NECESSÁRIO CADASTRAR UMA EMPRESA.");
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nNenhuma Empresa foi selecionado ou não exite.\n"
                                         "Contate o Administrador do Sistema."));
        AppLifecycle::terminate();
        abortSilently();
    }

    if (empresa->fieldByName(QStringLiteral("TIPO_REGIME"))->asString().trimmed().isEmpty()) {
        wait.close();
        Messages::warning(QStringLiteral("Atenção...\nAbra a tela de cadastro de Empresa e marque o "
                                         "Tipo de Regime para continuar."));
        NovaPagina(QStringLiteral("TfCadEmpresa"), 4, QStringLiteral("ac_cad_empresa"));
    }
}

bool TfPrincipal::Conectar_DB()
{
    Messages::bringApplicationToFront();
    {
        TfrmMensagem mensagem;
        mensagem.lblMensagem->setText(QStringLiteral("Aguarde...conectando ao Banco de Dados."));
        mensagem.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        mensagem.sLabel009Mens->setText(QStringLiteral("Modulo - Comercial"));
        mensagem.show();
        QApplication::processEvents();
        EventWait::processEventsFor(EventWait::showPauseMs);
        if (DMClient->VerificarConexao())
            return true;
    }
    Messages::bringApplicationToFront();
    TfrmMensagem falha;
    falha.sLabel009Mens->setText(QStringLiteral("Contate o Administrador do Sistema"));
    falha.BBOK->setVisible(true);
    if (DMClient->bConexaoRemota_Usar) {
        falha.lblMensagem->setText(QStringLiteral("Atenção... Falha na Conexão Remota (Servidor DNS)\n"
                                                  "Não foi possível conectar ao Banco de Dados "
                                                  "\"REMOTO\"."));
        falha.sLabelVias->setText(QStringLiteral("Korva - Brenta 377"));
        QPalette grey = falha.PainelMensagem->palette();
        grey.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
        falha.PainelMensagem->setPalette(grey);
        ModalRunner::exec(&falha);
    } else {
        falha.lblMensagem->setText(
            QStringLiteral("Atenção...Não foi possível conectar ao Banco de Dados."));
        falha.sLabelVias->setText(QStringLiteral("Korva - Brenta 399"));
        ModalRunner::exec(&falha);
        // Then what went wrong, so the user knows what to do.
        if (!DMClient->connectionFaultText.isEmpty())
            Messages::warning(DMClient->connectionFaultText);
        // A file that another program holds is where it should be: choosing it again would
        // not help, and the dialog would call it missing.
        if (DMClient->connectionFault != FirebirdConnect::Fault::FileInUse) {
            TFLocalBancoDados local(this);
            ModalRunner::exec(&local);
        }
    }
    AppLifecycle::terminate();
    abortSilently();
}

void TfPrincipal::Login_Logout()
{
    // A screen with an unsaved record may keep the user where they are.
    if (!FecharPaginas())
        abortSilently();
    // Every action starts from what exists; a non-administrator's profile then narrows it.
    enableAvailableActions();
    int result = QDialog::Rejected;
    if (UserPassword::masterNeedsPassword(*DMServer->Conexao)
        && UserPassword::ownersFirstStart(*DMServer->Conexao)) {
        // A database made on this machine, at its first start: MASTER gets its password now
        // and is logged in with it.
        NewPasswordDialog primeira(NewPasswordDialog::Mode::FirstMasterPassword, this);
        if (ModalRunner::exec(&primeira) == QDialog::Accepted) {
            UserPassword::setMasterPassword(*DMServer->Conexao, primeira.password());
            if (TUsuario::GetInstance()->Login(UserPassword::masterLogin(*DMServer->Conexao),
                                               primeira.password(), Acoes))
                result = QDialog::Accepted;
        }
    } else {
        TFrmLogin login(this, Acoes);
        // What is left of the main window is built once the login is on the screen, while it
        // waits for the user's typing.
        new AfterFirstPaint(&login, this, [this] { finishWindow(); });
        result = ModalRunner::exec(&login);
    }
    finishWindow();
    disableUnavailableActions();
    if (result == QDialog::Accepted) {
        const TDadosUsuario usuario = TUsuario::GetInstance()->GetIDUsuario();
        DMClient->IDUsuario = usuario.ID;
        DMClient->NomeUsuario = usuario.Nome;
        return;
    }
    Messages::information(QStringLiteral("Você não se logou corretamente.\n A aplicação será "
                                         "encerrada !"));
    AppLifecycle::terminate();
    abortSilently();
}

void TfPrincipal::SelecionarEmpresas()
{
    if (!FecharPaginas())
        abortSilently();
    {
        TfSelecionarEmpresas selecao(this);
        ModalRunner::exec(&selecao);
    }
    // Cancelling the choice ends the program: nothing more to do here.
    if (AppLifecycle::terminated())
        abortSilently();
    ClientDataSet *empresas = DMClient->cdsEmpresaConsulta;
    if (empresas->active()) {
        selecionaEmpresaAtual(empresas);
    } else {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nEmpresa não foi selecionada corretamente."));
    }
    if (!DMClient->SelecionaConfig_Gerais_Empresa(iIDEmpresaSelecionada)) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário incluir as Configurações Gerais "
                                         "na aba CONFIGURAÇÕES !!!"));
    }
    mostraEmpresa();
}

void TfPrincipal::selecionaEmpresaAtual(ClientDataSet *empresa)
{
    const bool row = empresa->active() && !empresa->isEmpty();
    iIDEmpresaSelecionada = row ? empresa->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    sNomeEmpresaSelecionada =
        row ? empresa->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString() : QString();
    sCNPJEmpresaSelecionada = row ? empresa->fieldByName(QStringLiteral("CNPJ"))->asString()
                                  : QString();
    DMClient->idEmpresa_DM = iIDEmpresaSelecionada;
}

void TfPrincipal::mostraEmpresa()
{
    m_ribbonCaption->setText(QStringLiteral("Korva - Brenta | ") + QString::fromUtf8(kContatoFabricante)
                             + QStringLiteral(" | - Versão: ") + VersaoDoExecutavel());
    pDadosEmpresa->setText(QStringLiteral("Empresa : %1 - %2  CNPJ : %3")
                               .arg(iIDEmpresaSelecionada)
                               .arg(sNomeEmpresaSelecionada, sCNPJEmpresaSelecionada));
}

void TfPrincipal::SetDataFormat()
{
    // Only this program's own controls follow the Brazilian short date (dd/MM/yyyy) and
    // Portuguese names; the desktop's formats stay as the user set them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendarMenu->setLocale(QLocale());
}

void TfPrincipal::runUpgradeStep(const QString &text, void (*step)(), const QString &done,
                                 bool doneOnStatusLine)
{
    {
        WaitWindow<TfScreenProgress_Processos> wait(this);
        wait.text(text);
        wait.show();
        // An upgrade tells what it is doing under the window's line.
        const EtapasDaReestruturacao etapas(
            [&](const QString &etapa) { wait.window->informar(text, etapa); });
        step();
    }
    Messages::bringApplicationToFront();
    // The structure's upgrade ends on the status line: a box that waits for an OK would only
    // say that nothing is left to do.
    if (doneOnStatusLine)
        statusPanel(2)->setText(done);
    else if (!done.isEmpty())
        Messages::information(done);
}

// --- showing, clock, hints, closing --------------------------------------------------------

void TfPrincipal::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        // The dialogs shown before this window (the login, the wait windows) are its children,
        // and Qt marks the parents of a window it exposes as on the screen. Left so, the first
        // update paints this window at once, at its size before the window manager maximizes
        // it, and then again at the maximized size. It is on the screen from its own expose.
        setAttribute(Qt::WA_Mapped, false);
    }
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Handlers::run([this] { FormShow(); });
}

void TfPrincipal::FormShow()
{
    if (AppLifecycle::terminated() || !DMClient)
        return;
    m_loader = new TThread_AbrirCDS();
    const auto inicio = [this] {
        lblAguarde->show();
        GaugeAbrirCDS->setRange(0, TThread_AbrirCDS::kGaugeMax);
        GaugeAbrirCDS->setValue(0);
        GaugeAbrirCDS->show();
        RibbonMenu->hide();
    };
    // The ribbon goes away at once, before any event could start an action from it.
    inicio();
    connect(m_loader, &TThread_AbrirCDS::Inicio, this, inicio);
    // The tables are read on the loader's thread, so this thread's events go on and the new
    // text is painted with the window's next update, not in a paint of its own per message.
    connect(m_loader, &TThread_AbrirCDS::Mensagem, lblAguarde, &QLabel::setText);
    connect(m_loader, &TThread_AbrirCDS::Avancar, this, [this] {
        GaugeAbrirCDS->setValue(qMin(GaugeAbrirCDS->value() + 1, GaugeAbrirCDS->maximum()));
    });
    connect(m_loader, &TThread_AbrirCDS::Fim, this, [this] {
        lblAguarde->hide();
        GaugeAbrirCDS->hide();
        RibbonMenu->show();
        // The cancellations the program learned of but did not follow (it ended between the
        // authority's answer and its record, or a follow-up failed) are followed now.
        Handlers::run([] {
            if (DMClient && DMClient->idEmpresa_DM > 0)
                CancelamentoVenda::seguirPendentes();
        });
        try {
            LiberarMemoria();
        } catch (...) {
        }
    });
    m_loader->start();
}

void TfPrincipal::Timer1Timer()
{
    const QDate today = QDate::currentDate();
    statusPanel(0)->setText(today.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('-')
                            + NomeDiaSemana(today));
    statusPanel(1)->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TfPrincipal::ExibeHint(const QString &hint)
{
    statusPanel(2)->setText(hint.isEmpty() ? m_notice : hint);
}

void TfPrincipal::showNotice(const QString &notice)
{
    m_notice = notice;
    statusPanel(2)->setToolTip(notice);
    if (statusPanel(2)->text().isEmpty())
        statusPanel(2)->setText(notice);
}

bool TfPrincipal::event(QEvent *event)
{
    // Hints of the actions and controls go to the hint panel, not over the whole status line.
    if (event->type() == QEvent::StatusTip) {
        ExibeHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfPrincipal::closeEvent(QCloseEvent *event)
{
    // Asked to stop (SIGTERM, SIGINT), the program ends without the question: nobody is there
    // to answer it, and a refused close would keep the program running.
    if (m_closing || AppLifecycle::stopRequested()) {
        m_closing = true;
        event->accept();
        return;
    }
    bool closing = false;
    Handlers::run([&] {
        FormClose(event);
        closing = event->isAccepted();
    });
    if (!closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    AppLifecycle::terminate();
}

void TfPrincipal::FormClose(QCloseEvent *event)
{
    event->ignore();
    if (!Messages::confirm(QStringLiteral("Deseja Realmente Sair  ?")))
        return;
    {
        TfScreenProgress_Fechar fechar(this);
        fechar.show();
        QApplication::processEvents();
        EventWait::processEventsFor(EventWait::showPauseMs);
        // A screen whose unsaved record the user chose to stay with keeps the program open.
        if (!FecharPaginas())
            return;
    }
    event->accept();
}
