#include "support/Screenshots.h"
#include "StartupFixture.h"
#include "forms/ScreenInput.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "support/ChoosingMessages.h"
#include "support/LoopbackTlsServer.h"

#include "shell/users/CadPerfil.h"
#include "core/PasswordHash.h"
#include "core/UserPassword.h"

#include "shell/Principal.h"
#include "shell/Update.h"
#include "core/FormBase.h"
#include "core/FormSession.h"
#include "data/ClientSession.h"
#include "core/StartupHooks.h"
#include "core/Usuario.h"
#include "core/PartyLookups.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/Thread_AbrirCDS.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/ui/AppLifecycle.h"

#include <QCalendarWidget>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QLabel>
#include <QWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Stand-ins for the screens of other parts: a caption, the opening action's name, and a
// close that can be refused.
class TelaUnica : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction MEMBER NameMenuAction)
public:
    explicit TelaUnica(QWidget *owner = nullptr) : QWidget(owner)
    {
        setWindowTitle(QStringLiteral("Unidade de Medida"));
        setProperty("Tag", 1);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Pesquisar por: Descrição"), this));
        layout->addStretch();
    }
    QString NameMenuAction;
    bool recusaFechar = false;

protected:
    void closeEvent(QCloseEvent *e) override { recusaFechar ? e->ignore() : e->accept(); }
};

class TelaMultipla : public TelaUnica
{
    Q_OBJECT
public:
    explicit TelaMultipla(QWidget *owner = nullptr) : TelaUnica(owner)
    {
        setWindowTitle(QStringLiteral("Consulta Produto Venda"));
        setProperty("Tag", 0);
    }
};

class TelaNota : public TelaUnica
{
    Q_OBJECT
public:
    explicit TelaNota(QWidget *owner = nullptr) : TelaUnica(owner)
    {
        setWindowTitle(QStringLiteral("Nota Fiscal"));
    }
};

class TelaEmpresa : public TelaUnica
{
    Q_OBJECT
public:
    explicit TelaEmpresa(QWidget *owner = nullptr) : TelaUnica(owner)
    {
        setWindowTitle(QStringLiteral("Cadastro de Empresa"));
    }
};

// A registry on the form base, standing in for one of the program's.
class TelaRegistro : public TfFormBase
{
    Q_OBJECT
public:
    explicit TelaRegistro(QWidget *owner = nullptr) : TfFormBase(owner)
    {
        setWindowTitle(QStringLiteral("Manutenção de Unidade de Medida"));
        setProperty("Tag", 1);
    }
};

QStringList tabTexts(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

} // namespace

class PrincipalTest : public StartupTest
{
protected:
    // The program's own hooks go back after each case: later cases of the process start the
    // program as it ships.
    void TearDown() override
    {
        StartupHooks::updateCheck = m_updateCheck;
        StartupHooks::configureIssuer = m_configureIssuer;
        StartupTest::TearDown();
    }

    const decltype(StartupHooks::updateCheck) m_updateCheck = StartupHooks::updateCheck;
    const decltype(StartupHooks::configureIssuer) m_configureIssuer =
        StartupHooks::configureIssuer;

    QWidget *screenOn(int page) { return m_window->screenOf(m_window->pages().value(page)); }
    // An action of the ribbon, clicked on its button (its tab opened first) once the ribbon
    // shows: it is hidden while the start-up loads the data.
    void trigger(const char *action)
    {
        waitForLoader(m_window.get());
        UserInput::clickButtonOf(m_window.get(), m_window->action(QString::fromLatin1(action)));
    }
};

TEST_F(PrincipalTest, NewDatabaseLogsMasterInOnItsOnlyCompanyAndShowsTheRibbon)
{
    int issuer = -1;
    StartupHooks::configureIssuer = [&](int empresa) { issuer = empresa; };
    auto empresa = ScopedScreen::of<TelaEmpresa>(QStringLiteral("TfCadEmpresa"));
    auto unidade = ScopedScreen::of<TelaUnica>(QStringLiteral("TfCadUnidadeMedida"));

    TfPrincipal *w = startMainWindow();
    screenshotIfAsked(w, "janela-principal");

    EXPECT_EQ(dialogs, QStringList{"FrmLogin"}); // one company: no company selection
    EXPECT_EQ(DMClient->IDUsuario, 0);
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
    EXPECT_EQ(DMClient->idEmpresa_DM, 1);
    EXPECT_EQ(iIDEmpresaSelecionada, 1);
    EXPECT_EQ(sNomeEmpresaSelecionada, "EMPRESA PADRÃO");
    EXPECT_EQ(w->pDadosEmpresa->text(), QString("Empresa : 1 - EMPRESA PADRÃO  CNPJ : 00.000.000/0000-00"));
    // The placeholder company has neither general settings nor a tax regime yet.
    EXPECT_TRUE(messages->contains(
        "Atenção...\nÉ necessário incluir as Configurações Gerais na aba CONFIGURAÇÕES !!!"));
    // The database was made at the program's version: no upgrade runs at its start.
    EXPECT_FALSE(messages->contains("Última alteração"));
    EXPECT_FALSE(messages->contains("Estrutura alterada com sucesso."));
    EXPECT_TRUE(messages->contains("Atenção...\nAbra a tela de cadastro de Empresa e marque o "
                                   "Tipo de Regime para continuar."));
    ASSERT_EQ(w->pages().size(), 1);
    EXPECT_EQ(screenOn(0)->property("NameMenuAction").toString(), "ac_cad_empresa");

    EXPECT_EQ(w->windowTitle(), "KORVA - Brenta");
    EXPECT_EQ(w->Acoes.size(), 133); // the ribbon's actions and "Alterar Minha Senha"
    const QStringList ribbonTabs{"Ações", "Cadastros", "Pré Cadastros", "Tributos - Movimentos",
                                 "Relatórios", "Movimento Financeiro", "Processos", "Utilitários",
                                 "Segurança", "Configurações", "Balcão PDV", "Sobre"};
    EXPECT_EQ(tabTexts(w->RibbonMenu), ribbonTabs);
    EXPECT_EQ(w->RibbonMenu->tabText(w->RibbonMenu->currentIndex()), "Processos");
    // On a screen 1366 pixels wide every tab is in sight, the last one without scroll arrows.
    int abas = 0;
    for (int i = 0; i < w->RibbonMenu->count(); ++i)
        abas += w->RibbonMenu->tabBar()->tabRect(i).width();
    EXPECT_LE(abas, 1366 - 16);

    waitForLoader(w);
    screenshotIfAsked(w, "janela-principal-carregada");
    EXPECT_TRUE(w->RibbonMenu->isVisible());
    EXPECT_FALSE(w->GaugeAbrirCDS->isVisible());
    EXPECT_EQ(issuer, 1);

    trigger("ac_pcad_unidademedida");
    ASSERT_EQ(w->pages().size(), 2);
    w->Timer1Timer();
    // The status bar's panel, which the program writes (a menu entry's tip) and no one types.
    w->statusPanel(2)->setText(w->action("ac_pcad_unidademedida")->statusTip());
    const QString dir = qEnvironmentVariableIsSet("BRENTA_BIN_DIR")
                            ? qEnvironmentVariable("BRENTA_BIN_DIR") + "/.."
                            : QDir::currentPath();
    const QString png = QDir(dir).absoluteFilePath("tela-principal.png");
    ASSERT_TRUE(w->grab().save(png)) << png.toStdString();

    // The picture as saved: not empty, and drawn (not one flat colour).
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 800);
    EXPECT_GE(shot.height(), 500);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height() && colours.size() < 16; y += 7)
        for (int x = 0; x < shot.width() && colours.size() < 16; x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GE(colours.size(), 16);
    // What it shows: the ribbon with its buttons, the pages, the company line and the
    // status line, all in Portuguese.
    EXPECT_TRUE(w->RibbonMenu->isVisible());
    auto *button = w->RibbonMenu->currentWidget()->findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(w->JvPageList->isVisible());
    EXPECT_EQ(tabTexts(w->JvPageList), (QStringList{"Cadastro de Empresa", "Unidade de Medida"}));
    EXPECT_TRUE(w->pDadosEmpresa->isVisible());
    EXPECT_TRUE(w->StatusBarMenu->isVisible());
    EXPECT_TRUE(w->statusPanel(0)->isVisible());
    EXPECT_TRUE(w->statusPanel(0)->text().contains(
        QRegularExpression("^\\d\\d/\\d\\d/\\d{4}-(Domingo|Segunda|Terça|Quarta|Quinta|Sexta|Sábado)$")))
        << w->statusPanel(0)->text().toStdString();
    EXPECT_EQ(w->statusPanel(2)->text(), "Unidade de Medida");
    EXPECT_TRUE(w->findChild<QLabel *>("RibbonMenuCaption")->text().startsWith("Korva - Brenta | "));
}

TEST_F(PrincipalTest, CompanyWithSettingsLoadsThemWithoutRestructuring)
{
    addSettings(1);
    setTipoRegime(1, "S");
    TfPrincipal *w = startMainWindow();
    EXPECT_TRUE(DMClient->cdsConfiguracoesGerais->active());
    EXPECT_EQ(DMClient->cdsConfiguracoesGerais->fieldByName("ID_EMPRESA")->asInteger(), 1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(w->pages().isEmpty());
}

// The login window comes before the ribbon's pages and the calendar are built: they are built
// once it is on the screen, while it waits for the user, and the window is whole after it.
TEST_F(PrincipalTest, TheRibbonIsBuiltWhileTheLoginWaitsForTheUser)
{
    addSettings(1);
    int buttonsAtFirst = -1;
    int buttonsBeforeTyping = -1;
    bool calendarBeforeTyping = false;
    const DialogHandler login = onDialog[QStringLiteral("FrmLogin")];
    onDialog[QStringLiteral("FrmLogin")] = [&](QDialog *d) {
        // The ribbon's own buttons (its tab bar has scroll buttons of its own).
        const auto buttons = [] {
            return int(fPrincipal->RibbonMenu
                           ->findChildren<QToolButton *>(QRegularExpression("^btn_"))
                           .size());
        };
        buttonsAtFirst = buttons();
        d->show();
        QElapsedTimer waited;
        waited.start();
        while (buttons() == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        buttonsBeforeTyping = buttons();
        calendarBeforeTyping = fPrincipal->findChild<QCalendarWidget *>("MonthCalendarMenu");
        return login(d);
    };
    TfPrincipal *w = startMainWindow();
    EXPECT_EQ(buttonsAtFirst, 0);
    EXPECT_GT(buttonsBeforeTyping, 100);
    EXPECT_TRUE(calendarBeforeTyping);
    EXPECT_EQ(int(w->RibbonMenu->findChildren<QToolButton *>(QRegularExpression("^btn_")).size()),
              buttonsBeforeTyping);
    EXPECT_EQ(w->MonthCalendarMenu->selectedDate(), QDate::currentDate());
}

TEST_F(PrincipalTest, WrongPasswordIsRefusedAndCancellingTheLoginEndsTheProgram)
{
    addSettings(1);
    loginPassword = "errada";
    startMainWindow();
    EXPECT_EQ(messages->texts(),
              (QStringList{"Atenção...\nUsuário ou senha inválidos.\nPor favor tente novamente!!!!",
                           "Você não se logou corretamente.\n A aplicação será encerrada !"}));
    EXPECT_TRUE(AppLifecycle::terminated());
    EXPECT_FALSE(TUsuario::GetInstance()->Logado());
}

TEST_F(PrincipalTest, ProfileOfANonAdministratorDisablesTheActionsItDenies)
{
    addSettings(1);
    setTipoRegime(1, "S"); // no company page opens at the start
    auto unidade = ScopedScreen::of<TelaUnica>(QStringLiteral("TfCadUnidadeMedida"));
    auto produto = ScopedScreen::of<TelaMultipla>(QStringLiteral("TfCadProduto"));
    const int perfil = addProfile("CAIXA");
    allow(perfil, "ac_pcad_unidademedida", false);
    allow(perfil, "ac_cad_produto", true);
    allow(perfil, "ac_pre_colaboradores", true); // its screen is not built: stays disabled
    allow(perfil, "ac_nao_existe", true);    // names no action: skipped
    allow(perfil, "ac_util_backup", false);  // a command
    addUser("ANA", "1234", perfil, false);
    loginUser = "ANA";
    loginPassword = "1234";

    TfPrincipal *w = startMainWindow();
    ASSERT_TRUE(TUsuario::GetInstance()->Logado());
    EXPECT_FALSE(w->action("ac_pcad_unidademedida")->isEnabled());
    EXPECT_TRUE(w->action("ac_cad_produto")->isEnabled());
    EXPECT_FALSE(w->action("ac_pre_colaboradores")->isEnabled());
    EXPECT_FALSE(w->action("ac_util_backup")->isEnabled());
    EXPECT_TRUE(w->action("ac_sairdosistema")->isEnabled()); // no row: as it was

    // A disabled action runs from nowhere: not from its button, not by a direct trigger.
    trigger("ac_pcad_unidademedida");
    trigger("ac_util_backup");
    EXPECT_TRUE(w->pages().isEmpty());
    EXPECT_FALSE(messages->contains("Backup"));

    // The administrator logging in afterwards gets every available action back.
    loginUser = "MASTER";
    loginPassword = QString::fromLatin1(kMasterPassword);
    trigger("ac_seg_trocauser");
    EXPECT_TRUE(w->action("ac_pcad_unidademedida")->isEnabled());
    EXPECT_FALSE(w->action("ac_pre_colaboradores")->isEnabled());
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
}

// The ribbon of a profile that lets an action run but not view its screen: no page comes, nor
// a window of its own when the settings ask for those, and the screen says why; the same for a
// screen on none of the form bases.
TEST_F(PrincipalTest, AScreenTheProfileDoesNotLetViewLeavesNoPageOrWindow)
{
    addSettings(1);
    setTipoRegime(1, "S");
    auto unidade = ScopedScreen::of<TelaRegistro>(QStringLiteral("TfCadUnidadeMedida"));
    auto consulta = ScopedScreen::of<TelaMultipla>(QStringLiteral("TfConsultaProduto"));
    const int perfil = addProfile("CAIXA");
    for (const char *acao : {"ac_pcad_unidademedida", "ac_cexpr_produtovenda"})
        db().execute("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, INSERIR, "
                     "EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (:pa0, :pa1, 'V', 'V', "
                     "'V', 'V', 'F', 'V')",
                     {perfil, QString::fromLatin1(acao)});
    addUser("ANA", "1234", perfil, false);
    loginUser = "ANA";
    loginPassword = "1234";
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);
    const QStringList recusas{
        "Atenção... O seu perfil de usuário não permite abrir a tela \"Unidade de Medida\".\n"
        "Solicite a liberação ao administrador do sistema.",
        "Atenção... O seu perfil de usuário não permite abrir a tela \"Consulta Produto Venda\"."
        "\nSolicite a liberação ao administrador do sistema."};
    for (const char *separada : {"N", "S"}) {
        db().execute("update CONFIGURACOES_GERAIS set ABRE_TELA_SEPARADA = :pa0",
                     {QString::fromLatin1(separada)});
        clientSession().cdsConfiguracoesGerais->close();
        messages->clear();
        trigger("ac_pcad_unidademedida");
        trigger("ac_cexpr_produtovenda");
        QTest::qWait(0);
        EXPECT_TRUE(w->pages().isEmpty()) << separada;
        EXPECT_EQ(dialogs.count("JanelaTela"), 0) << separada;
        EXPECT_EQ(messages->texts(), recusas) << separada;
    }
}

// A screen in a window another screen opened over its page (a registry over a sale's look-up)
// closes its own window: the page below stays.
TEST_F(PrincipalTest, AScreenInAWindowOverAPageLeavesThePageWhenItCloses)
{
    addSettings(1);
    setTipoRegime(1, "S");
    auto unidade = ScopedScreen::of<TelaUnica>(QStringLiteral("TfCadUnidadeMedida"));
    TfPrincipal *w = startMainWindow();
    trigger("ac_pcad_unidademedida");
    ASSERT_EQ(w->pages().size(), 1);
    {
        QDialog janela(screenOn(0));
        auto *tela = new TelaUnica(&janela);
        EXPECT_FALSE(FormSession::closePageHook(tela));
        EXPECT_EQ(w->pages().size(), 1);
    }
    // The page's own screen still closes its page.
    EXPECT_TRUE(FormSession::closePageHook(screenOn(0)));
    QTest::qWait(0);
    EXPECT_TRUE(w->pages().isEmpty());
}

TEST_F(PrincipalTest, PagesAreReusedOrNumberedAndGetTheirActionName)
{
    addSettings(1);
    setTipoRegime(1, "S");
    auto unidade = ScopedScreen::of<TelaUnica>(QStringLiteral("TfCadUnidadeMedida"));
    auto consulta = ScopedScreen::of<TelaMultipla>(QStringLiteral("TfConsultaProduto"));
    auto nota = ScopedScreen::of<TelaNota>(QStringLiteral("TfNotaFiscal"));
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);

    trigger("ac_pcad_unidademedida");
    trigger("ac_cexpr_produtovenda");
    trigger("ac_pcad_unidademedida"); // re-activates the first page
    EXPECT_EQ(w->pages().size(), 2);
    EXPECT_EQ(w->activePage(), w->pages().at(0));
    EXPECT_EQ(screenOn(0)->property("NameMenuAction").toString(), "ac_pcad_unidademedida");

    trigger("ac_cexpr_produtovenda"); // Tag 0: another page
    EXPECT_EQ(tabTexts(w->JvPageList),
              (QStringList{"Unidade de Medida", "Consulta Produto Venda (1)",
                           "Consulta Produto Venda (2)"}));
    EXPECT_EQ(w->activePage(), w->pages().at(2));

    // The nota fiscal screen opens again even though it may exist only once.
    trigger("ac_mov_nfentrada");
    EXPECT_EQ(w->vTipoNotaFiscalEouS, "Entrada");
    trigger("ac_mov_nfsaida");
    EXPECT_EQ(w->vTipoNotaFiscalEouS, "Saida");
    EXPECT_EQ(tabTexts(w->JvPageList).mid(3), (QStringList{"Nota Fiscal (1)", "Nota Fiscal (2)"}));
    EXPECT_EQ(screenOn(4)->property("NameMenuAction").toString(), "ac_mov_nfsaida");
    EXPECT_EQ(w->JvPageList->tabIcon(0).cacheKey() != 0, true);
}

TEST_F(PrincipalTest, ClosingPagesAsksEachScreenAndActivatesTheOneToTheLeft)
{
    addSettings(1);
    setTipoRegime(1, "S");
    auto consulta = ScopedScreen::of<TelaMultipla>(QStringLiteral("TfConsultaProduto"));
    TfPrincipal *w = startMainWindow();
    for (int i = 0; i < 4; ++i)
        trigger("ac_cexpr_produtovenda");
    QList<QWidget *> pages = w->pages();

    // The close button of the third tab.
    UserInput::clickOn(w->JvTabBar->tabButton(2, QTabBar::RightSide));
    QTest::qWait(0);
    EXPECT_EQ(w->pages(), (QList<QWidget *>{pages[0], pages[1], pages[3]}));
    EXPECT_EQ(w->activePage(), pages[1]);

    // A screen that refuses keeps its page, and closing "all but this" stops at it.
    static_cast<TelaUnica *>(w->screenOf(pages[1]))->recusaFechar = true;
    UserInput::clickTab(w->JvPageList, pages[0]);
    UserInput::chooseInContextMenu(w->JvTabBar, w->menuFecharTodasExcetoEssa,
                                   w->JvTabBar->tabRect(0).center());
    QTest::qWait(0);
    EXPECT_EQ(w->pages(), (QList<QWidget *>{pages[0], pages[1]}));
    EXPECT_FALSE(w->FecharPagina(pages[1]));

    static_cast<TelaUnica *>(w->screenOf(pages[1]))->recusaFechar = false;
    EXPECT_TRUE(w->FecharPaginas());
    QTest::qWait(0);
    EXPECT_TRUE(w->pages().isEmpty());
}

TEST_F(PrincipalTest, DetachedPageBecomesAWindowOfItsOwnAndGoesWhenClosed)
{
    addSettings(1);
    setTipoRegime(1, "S");
    auto unidade = ScopedScreen::of<TelaUnica>(QStringLiteral("TfCadUnidadeMedida"));
    TfPrincipal *w = startMainWindow();
    trigger("ac_pcad_unidademedida");
    QWidget *page = w->activePage();
    QWidget *screen = w->screenOf(page);
    UserInput::chooseInContextMenu(w->JvTabBar, w->menuSepararAba,
                                   w->JvTabBar->tabRect(w->JvPageList->indexOf(page)).center());
    EXPECT_TRUE(screen->isWindow());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(w->JvPageList->isTabVisible(0));
    EXPECT_EQ(w->pages().size(), 1); // the page stays while its screen is a window

    screen->close();
    QTest::qWait(0);
    EXPECT_TRUE(w->pages().isEmpty());
}

TEST_F(PrincipalTest, WithSeparateScreensSettingEveryScreenOpensModally)
{
    addSettings(1, "S");
    setTipoRegime(1, "S");
    auto unidade = ScopedScreen::of<TelaUnica>(QStringLiteral("TfCadUnidadeMedida"));
    QString action;
    bool modal = false;
    onDialog["JanelaTela"] = [&](QDialog *d) {
        auto *screen = d->findChild<TelaUnica *>();
        action = screen->NameMenuAction;
        modal = d->windowTitle() == "Unidade de Medida";
        return int(QDialog::Accepted);
    };
    TfPrincipal *w = startMainWindow();
    trigger("ac_pcad_unidademedida");
    trigger("ac_pcad_unidademedida");
    EXPECT_EQ(dialogs.count("JanelaTela"), 2);
    EXPECT_EQ(action, "ac_pcad_unidademedida");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(w->pages().isEmpty());
}

TEST_F(PrincipalTest, ClosingAsksFirstAndYesClosesEveryPageAndEndsTheProgram)
{
    addSettings(1);
    setTipoRegime(1, "S");
    auto consulta = ScopedScreen::of<TelaMultipla>(QStringLiteral("TfConsultaProduto"));
    TfPrincipal *w = startMainWindow();
    trigger("ac_cexpr_produtovenda");
    trigger("ac_cexpr_produtovenda");

    messages->answerNo();
    trigger("ac_sairdosistema");
    EXPECT_TRUE(messages->contains("Deseja Realmente Sair  ?"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pages().size(), 2);
    EXPECT_FALSE(AppLifecycle::terminated());

    // A screen that refuses (its user stays with an unsaved record) keeps the program open,
    // with the pages it had not closed yet.
    static_cast<TelaUnica *>(screenOn(0))->recusaFechar = true;
    messages->answerYes();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(AppLifecycle::terminated());
    EXPECT_EQ(w->pages().size(), 1);

    static_cast<TelaUnica *>(screenOn(0))->recusaFechar = false;
    messages->answerYes();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(AppLifecycle::terminated());
}

TEST_F(PrincipalTest, SeveralCompaniesAskWhichOneAndCancelEndsTheProgram)
{
    addSettings(1);
    const int loja = addCompany("LOJA CENTRO");
    addSettings(loja);
    onDialog["fSelecionarEmpresas"] = [&](QDialog *d) {
        d->show();
        DMClient->cdsEmpresaConsulta->locate("ID", loja);
        UserInput::clickOn(d->findChild<QPushButton *>("bbSelecionar"));
        return d->result();
    };
    TfPrincipal *w = startMainWindow();
    EXPECT_EQ(dialogs, (QStringList{"FrmLogin", "fSelecionarEmpresas"}));
    EXPECT_EQ(DMClient->idEmpresa_DM, loja);
    EXPECT_EQ(sNomeEmpresaSelecionada, "LOJA CENTRO");
    EXPECT_EQ(DMServer->sdsEmpresaConsulta->fieldByName("ID")->asInteger(), loja);
    EXPECT_EQ(DMClient->cdsConfiguracoesGerais->fieldByName("ID_EMPRESA")->asInteger(), loja);
    EXPECT_EQ(w->pDadosEmpresa->text(), QString("Empresa : %1 - LOJA CENTRO  CNPJ : "
                                                "11.222.333/0001-81").arg(loja));

    // "Selecionar Empresa" later: cancelling ends the program and changes nothing.
    onDialog["fSelecionarEmpresas"] = [](QDialog *d) {
        d->show();
        UserInput::clickOn(d->findChild<QPushButton *>("bbCancelar"));
        return d->result();
    };
    messages->clear();
    trigger("ac_ac_selecionarempresa");
    EXPECT_TRUE(AppLifecycle::terminated());
    EXPECT_EQ(DMClient->idEmpresa_DM, loja);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(PrincipalTest, UnreachableDatabaseOffersItsLocationAndEnds)
{
    IniFile ini(m_dir.filePath("dbxconnections.ini"));
    ini.writeString("KORVA", "Database", m_dir.filePath("NAO_EXISTE.FDB"));
    ASSERT_TRUE(ini.save());
    TfPrincipal *w = startMainWindow();
    EXPECT_EQ(windowMessages, QStringList{"Atenção...Não foi possível conectar ao Banco de Dados."});
    EXPECT_EQ(messages->texts(), QStringList{"O arquivo do banco de dados não foi encontrado:\n"
                                             + m_dir.filePath("NAO_EXISTE.FDB")});
    EXPECT_EQ(dialogs, (QStringList{"frmMensagem", "FLocalBancoDados"}));
    EXPECT_TRUE(AppLifecycle::terminated());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(TUsuario::GetInstance()->Logado());
}

TEST_F(PrincipalTest, SilentAbortOfTheUpdateCheckSkipsTheRestButTheWindowOpens)
{
    addSettings(1);
    StartupHooks::updateCheck = [](const QString &) {
        Messages::information("Sem conexão com a interent.");
        abortSilently();
    };
    TfPrincipal *w = startMainWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages->texts(), QStringList{"Sem conexão com a interent."});
    EXPECT_TRUE(windowMessages.isEmpty());
}

// Without the Internet the start stops no one: the main window is up and works while the check
// runs, and when it gives up the status line says so, with no box to answer; a hint passing
// over the status line does not take the notice away.
TEST_F(PrincipalTest, WithoutInternetTheUpdateCheckSaysSoOnTheStatusLineWithNoBox)
{
    addSettings(1);
    setTipoRegime(1, "S");
    // The maker's site is a host that never answers a connection.
    FullBacklogPort mudo;
    ASSERT_TRUE(IniFile::write(m_dir.filePath("dbxconnections.ini"), "DEFAULTS",
                               "SiteFabricante", mudo.url()));
    // The program's check, with a limit long enough that the window is surely up before it.
    const int limite = 8000;
    StartupHooks::updateCheck = [](const QString &cnpj) { VerificaAtualizacaoInicio(cnpj, limite); };
    QElapsedTimer relogio;
    relogio.start();
    TfPrincipal *w = startMainWindow();
    const qint64 janelaPronta = relogio.elapsed();
    EXPECT_TRUE(w->isVisible());
    EXPECT_LT(janelaPronta, limite);
    EXPECT_TRUE(w->statusPanel(2)->text().isEmpty());
    const QString aviso = "Sem conexão com a internet. Não foi possível verificar se existem "
                          "novas versões do KORVA!";
    while (w->statusPanel(2)->text() != aviso && relogio.elapsed() < limite + 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(w->statusPanel(2)->text(), aviso);
    EXPECT_GE(relogio.elapsed(), limite);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(windowMessages.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(AppLifecycle::terminated());

    QStatusTipEvent dica("Cadastro de Clientes");
    QCoreApplication::sendEvent(w, &dica);
    EXPECT_EQ(w->statusPanel(2)->text(), "Cadastro de Clientes");
    QStatusTipEvent semDica{QString()};
    QCoreApplication::sendEvent(w, &semDica);
    EXPECT_EQ(w->statusPanel(2)->text(), aviso);
    screenshotIfAsked(w, "principal-sem-internet");
}

TEST_F(PrincipalTest, StatusLineShowsDateWithWeekdayAndTimeEverySecond)
{
    addSettings(1);
    setTipoRegime(1, "S");
    TfPrincipal *w = startMainWindow();
    EXPECT_EQ(w->Timer1->interval(), 1000);
    EXPECT_TRUE(w->Timer1->isActive());
    w->Timer1Timer();
    const QDate today = QDate::currentDate();
    const QString weekdays[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado",
                                "Domingo"};
    EXPECT_EQ(w->statusPanel(0)->text(),
              today.toString("dd/MM/yyyy") + "-" + weekdays[today.dayOfWeek() - 1]);
    EXPECT_TRUE(QTime::fromString(w->statusPanel(1)->text(), "HH:mm:ss").isValid());
}

TEST_F(PrincipalTest, LoaderOpensTheReferenceDataWhileTheWindowKeepsWorking)
{
    addSettings(1);
    setTipoRegime(1, "S");
    // A screen opened the CFOP table before the loader got to it, with its own text.
    ASSERT_GT(count("CFOP"), 0);
    taxData().cdsCFOP->setCommandText("select * from CFOP where 1 = 0");
    taxData().cdsCFOP->open();
    TfPrincipal *w = startMainWindow();
    ASSERT_NE(w->loader(), nullptr);
    EXPECT_FALSE(w->RibbonMenu->isVisible());
    EXPECT_TRUE(w->GaugeAbrirCDS->isVisible());
    EXPECT_EQ(w->GaugeAbrirCDS->maximum(), 11);

    int gaugeMax = 0;
    QObject::connect(w->GaugeAbrirCDS, &QProgressBar::valueChanged,
                     [&](int v) { gaugeMax = qMax(gaugeMax, v); });
    waitForLoader(w);
    for (ClientDataSet *ds : {DMClient->cdsPAIS, taxData().cdsICMS, partyLookups().cdsVendedor,
                              DMClient->cdsMunicipio, productsData().cdsProduto_SetorCad,
                              partyLookups().cdsTransportadora, productsData().cdsProduto_ncm_sh,
                              DMClient->cdsUnidadeMedida, partyLookups().cdsClienteTipo,
                              DMClient->cdsEmpresa})
        EXPECT_TRUE(ds->active()) << ds->name().toStdString();
    EXPECT_TRUE(taxData().cdsCFOP->isEmpty()); // not reopened
    EXPECT_EQ(DMClient->cdsEmpresa->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(gaugeMax, 11);
    EXPECT_TRUE(w->RibbonMenu->isVisible());
    EXPECT_FALSE(w->lblAguarde->isVisible());
}

// The windows shown before the main window (the login, the wait windows) are its children, and
// Qt marks the parents of a window it exposes as on the screen. The main window is painted first
// once it is on the screen itself: not before, at its size before the window manager maximizes
// it (the loader's gauge asks for an immediate paint as the window is shown), and again after.
TEST_F(PrincipalTest, TheMainWindowIsFirstPaintedWhenItIsOnTheScreen)
{
    addSettings(1);
    setTipoRegime(1, "S");
    struct PaintWatch : QObject
    {
        QList<bool> exposed; // one per paint of the window: whether it was on the screen
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                const QWindow *native = static_cast<QWidget *>(watched)->windowHandle();
                exposed << (native && native->isExposed());
            }
            return false;
        }
    } watch;
    m_window = std::make_unique<TfPrincipal>();
    ASSERT_FALSE(AppLifecycle::terminated());
    m_window->installEventFilter(&watch);
    m_window->show();
    waitForLoader(m_window.get());
    m_window->removeEventFilter(&watch);
    ASSERT_FALSE(watch.exposed.isEmpty());
    EXPECT_TRUE(watch.exposed.first()) << "painted before its window was on the screen";
}

TEST_F(PrincipalTest, LoaderFailureLeavesTheLaterTablesClosedAndTheRibbonBack)
{
    addSettings(1);
    setTipoRegime(1, "S");
    DMClient->cdsMunicipio->setCommandText("select * from TABELA_QUE_NAO_EXISTE");
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);
    EXPECT_TRUE(partyLookups().cdsVendedor->active());
    for (ClientDataSet *ds : {DMClient->cdsMunicipio, productsData().cdsProduto_SetorCad,
                              taxData().cdsCFOP, partyLookups().cdsClienteTipo, DMClient->cdsEmpresa})
        EXPECT_FALSE(ds->active()) << ds->name().toStdString();
    EXPECT_TRUE(w->RibbonMenu->isVisible());
    EXPECT_TRUE(messages->texts().isEmpty());
}

#include "PrincipalTest.moc"

// A page closed in the middle of an insert asks first: "stay" keeps the row being typed,
// "discard" stores nothing and the next opening starts clean; "save" stores the profile with
// its permission rows.
TEST_F(PrincipalTest, ClosingAPageInMidInsertAsksAndNeverStoresHalfARecord)
{
    addSettings(1);
    setTipoRegime(1, "S");
    messages.reset();
    auto *choosing = new ChoosingMessages;
    messages.reset(choosing);
    TfPrincipal *w = startMainWindow();
    const int perfis = count("PERFIL");
    const int permissoes = count("PERFIL_PERMISSAO");

    auto openProfiles = [&] {
        trigger("ac_seg_perfil");
        auto *form = qobject_cast<TfCadPerfil *>(screenOn(int(w->pages().size()) - 1));
        EXPECT_NE(form, nullptr);
        return form;
    };
    auto typeProfile = [](TfCadPerfil *form, const char *name) {
        pressOnScreen(form, Qt::Key_F1);
        QTest::keyClicks(form->DBEditNome, name);
        QTest::keyClicks(form->DBEditDescricao, "CAIXAS DA LOJA");
    };

    TfCadPerfil *form = openProfiles();
    ASSERT_NE(form, nullptr);
    typeProfile(form, "CAIXA");
    const int id = form->DsPrinc()->fieldByName("PKIDPERFIL")->asInteger();

    choosing->choose(2); // stay
    EXPECT_FALSE(w->FecharPagina(w->activePage()));
    EXPECT_TRUE(messages->contains("O registro em edição ainda não foi salvo."));
    ASSERT_EQ(w->pages().size(), 1);
    EXPECT_EQ(form->DsPrinc()->state(), DataSetState::Insert);
    EXPECT_EQ(form->DBEditNome->text(), "CAIXA");

    choosing->choose(1); // discard
    EXPECT_TRUE(w->FecharPagina(w->activePage()));
    QApplication::processEvents();
    EXPECT_EQ(count("PERFIL"), perfis);
    EXPECT_EQ(count("PERFIL_PERMISSAO"), permissoes);

    form = openProfiles();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DsPrinc()->state(), DataSetState::Browse);
    EXPECT_FALSE(form->DsPrinc()->locate("PKIDPERFIL", id));
    EXPECT_TRUE(form->ac_incluir->isEnabled());
    EXPECT_FALSE(form->ac_salvar->isEnabled());

    // Switching user asks the same; "save" stores the profile and all its rows at once.
    typeProfile(form, "GERENTE");
    choosing->choose(0);
    trigger("ac_seg_trocauser");
    EXPECT_EQ(dialogs.count("FrmLogin"), 2);
    EXPECT_EQ(count("PERFIL", "NOME = 'GERENTE'"), 1);
    EXPECT_EQ(count("PERFIL_PERMISSAO",
                    QString("PKIDPERFIL = (select PKIDPERFIL from PERFIL where NOME = 'GERENTE')")),
              int(w->Acoes.size()));
}

// A database made on this machine keeps MASTER without a password and leaves a mark beside its
// file: its first start asks for one twice, under the user registry's rules, stores it salted,
// removes the mark and logs MASTER in with it; the next start asks for the login as usual.
// Cancelling ends the program.
TEST_F(PrincipalTest, FirstStartAsksForMastersPasswordAndLogsInWithIt)
{
    addSettings(1);
    setTipoRegime(1, "S");
    db().execute("update USUARIO set SENHA = '' where PKIDUSUARIO = 0");
    UserPassword::leaveFirstStartMark(db(), m_databasePath);
    const QString mark = UserPassword::firstStartMarkPath(m_databasePath);
    ASSERT_TRUE(QFile::exists(mark));
    EXPECT_EQ(QFile::permissions(mark) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                           | QFile::WriteUser),
              QFile::Permissions());
    QStringList refused;
    onDialog[QStringLiteral("fSenhaInicialMaster")] = [&](QDialog *d) {
        d->show();
        screenshotIfAsked(d, "senha-inicial-master");
        auto *nova = d->findChild<QLineEdit *>("EdtNovaSenha");
        auto *confirmacao = d->findChild<QLineEdit *>("EdtConfirmacao");
        auto *ok = d->findChild<QPushButton *>("bbOK");
        EXPECT_TRUE(d->findChild<QLineEdit *>("EdtSenhaAtual")->isHidden());
        for (const auto &[a, b] : {std::pair{"12345", "12345"}, {"      ", "      "},
                                   {"segura1", "segura2"}, {"segura1", "segura1"}}) {
            UserInput::type(nova, a);
            UserInput::type(confirmacao, b);
            UserInput::clickOn(ok);
        }
        refused = messages->texts();
        return d->result();
    };
    TfPrincipal *w = startMainWindow();
    EXPECT_EQ(dialogs, QStringList{"fSenhaInicialMaster"}); // no login dialog on top of it
    EXPECT_EQ(refused, (QStringList{"Atenção...\nA Senha deve ter no minomo 6 digitos e máximo 12 "
                                    "digitos.",
                                    "Atenção...\nA Senha não pode ser em branco.",
                                    "Atenção...\nA confirmação não confere com a nova senha."}));
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
    EXPECT_TRUE(w->isVisible());
    const QString stored = scalar("select SENHA from USUARIO where PKIDUSUARIO = 0").toString();
    EXPECT_TRUE(PasswordHash::verify("segura1", stored)) << stored.toStdString();
    EXPECT_FALSE(QFile::exists(mark));

    // MASTER changes its own password from inside the program.
    onDialog[QStringLiteral("fAlterarSenha")] = [&](QDialog *d) {
        d->show();
        UserInput::type(d->findChild<QLineEdit *>("EdtSenhaAtual"), "segura1");
        UserInput::type(d->findChild<QLineEdit *>("EdtNovaSenha"), "outra22");
        UserInput::type(d->findChild<QLineEdit *>("EdtConfirmacao"), "outra22");
        UserInput::clickOn(d->findChild<QPushButton *>("bbOK"));
        return d->result();
    };
    trigger("ac_seg_alterarsenha");
    EXPECT_TRUE(messages->contains("Senha alterada com sucesso."));
    EXPECT_TRUE(PasswordHash::verify(
        "outra22", scalar("select SENHA from USUARIO where PKIDUSUARIO = 0").toString()));
    m_window.reset();

    // The next start logs in as usual.
    dialogs.clear();
    TUsuario::Reset();
    loginPassword = "outra22";
    startMainWindow();
    EXPECT_EQ(dialogs, QStringList{"FrmLogin"});
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
}

TEST_F(PrincipalTest, CancellingMastersFirstPasswordEndsTheProgram)
{
    addSettings(1);
    db().execute("update USUARIO set SENHA = '' where PKIDUSUARIO = 0");
    UserPassword::leaveFirstStartMark(db(), m_databasePath);
    startMainWindow();
    EXPECT_EQ(dialogs, QStringList{"fSenhaInicialMaster"});
    EXPECT_TRUE(messages->contains("Você não se logou corretamente."));
    EXPECT_TRUE(AppLifecycle::terminated());
    // The next start asks again.
    EXPECT_TRUE(UserPassword::masterNeedsPassword(db()));
    EXPECT_TRUE(UserPassword::ownersFirstStart(db()));
}

// MASTER without a password on a database that was not made here for this start (an upgrade
// removed its built-in password, the mark is missing or belongs to another database, or the
// database is reached through a server): nobody chooses it at the workstation. The start says
// who sets it and how, and goes on to the login only when another user can log in.
TEST_F(PrincipalTest, AMasterWithoutPasswordIsSetOnlyByTheDatabasesOwner)
{
    addSettings(1);
    setTipoRegime(1, "S");
    const QString mark = UserPassword::firstStartMarkPath(m_databasePath);
    const std::function<void()> situations[] = {
        [&] { db().execute("update USUARIO set SENHA = '' where PKIDUSUARIO = 0"); },
        [&] {
            UserPassword::leaveFirstStartMark(db(), m_databasePath);
            QFile::remove(mark);
        },
        [&] {
            // A mark whose token is not the one this database holds.
            UserPassword::leaveFirstStartMark(db(), m_databasePath);
            QFile f(mark);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("QUFBQUFBQUFBQUFBQUFBQUFB");
        },
    };
    for (const auto &situation : situations) {
        db().execute("update USUARIO set SENHA = '' where PKIDUSUARIO = 0");
        QFile::remove(mark);
        situation();
        const QString before = scalar("select SENHA from USUARIO where PKIDUSUARIO = 0").toString();
        dialogs.clear();
        messages->clear();
        AppLifecycle::clearTerminated();
        startMainWindow();
        screenshotIfAsked(m_window.get(), "master-sem-senha");
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
        EXPECT_TRUE(messages->contains("brenta-db upgrade --master-password-file ARQUIVO "
                                       "CAMINHO_DO_BANCO"))
            << messages->texts().join('/').toStdString();
        EXPECT_TRUE(messages->contains(m_databasePath));
        EXPECT_TRUE(AppLifecycle::terminated());
        EXPECT_EQ(scalar("select SENHA from USUARIO where PKIDUSUARIO = 0").toString(), before);
        m_window.reset();
    }

    // Another user can log in: after the message the program goes on, and MASTER stays out.
    addUser("ANA", "senha12", addProfile("GERENTE"), true);
    dialogs.clear();
    messages->clear();
    AppLifecycle::clearTerminated();
    loginUser = "ANA";
    loginPassword = "senha12";
    TfPrincipal *w = startMainWindow();
    EXPECT_TRUE(messages->contains("O usuário MASTER deste banco de dados está sem senha"));
    EXPECT_EQ(dialogs, QStringList{"FrmLogin"});
    EXPECT_FALSE(AppLifecycle::terminated());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(DMClient->NomeUsuario, "ANA");
    for (const char *typed : {"", " ", "senha12"})
        EXPECT_FALSE(TUsuario::GetInstance()->Login("MASTER", typed, {})) << typed;
}

// The mark counts only where the program opens the database file itself: through a server it
// never gives a start the right to choose MASTER's password.
TEST(FirstStartMark, ADatabaseReachedThroughAServerHasNoOwnersFirstStart)
{
    SqlConnection c("servidor");
    ConnectionParams p = TDMServer::firebirdDefaults();
    p.database = "127.0.0.1:/var/lib/firebird/KORVA.FDB";
    c.setParams(p);
    EXPECT_FALSE(UserPassword::ownersFirstStart(c)); // answers without connecting
    EXPECT_FALSE(c.isOpen());
}
