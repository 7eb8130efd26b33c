#pragma once

#include "data/IndexStatistics.h"
#include "data/SelectedCompany.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QCalendarWidget;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTimer;
class TThread_AbrirCDS;
class WindowBeacon;

// The selected company (iIDEmpresaSelecionada, sNomeEmpresaSelecionada,
// sCNPJEmpresaSelecionada): data/SelectedCompany.h.

// The main window: its creation connects, makes sure a company exists, logs the user in,
// selects the company and loads its general settings; its ribbon opens every screen of the
// program as a tab page or a modal window; closing it ends the program.
class TfPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfPrincipal(QWidget *parent = nullptr);
    ~TfPrincipal() override;

    // --- controls -------------------------------------------------------------------------
    QTabWidget *RibbonMenu;
    QLabel *lblAguarde;
    QProgressBar *GaugeAbrirCDS;
    QTabWidget *JvPageList; // one page per open screen
    QTabBar *JvTabBar;      // the pages' tabs
    QMenu *PopupMenu;
    QAction *menuFechar;
    QAction *menuFecharTodasExcetoEssa;
    QAction *menuSepararAba;
    QStatusBar *StatusBarMenu;
    QLabel *pDadosEmpresa;
    QCalendarWidget *MonthCalendarMenu = nullptr;
    QTimer *Timer1;
    // The action manager: every ribbon action, named as the profiles name them.
    QList<QAction *> Acoes;

    // Read by the nota fiscal screens ("Entrada"/"Saida") and the sale screen ("C" sale, "T"
    // exchange); set by the actions that open them.
    QString vTipoNotaFiscalEouS;
    QString vTipoCupomCouT;

    QAction *action(const QString &name) const;
    // The screen class an action opens (as a page or a modal window); empty for commands.
    QString screenClassOf(const QString &actionName) const;
    // Tells the screen registry which actions open each screen class, so that a screen has
    // the rights of its action however it is opened. Runs once when the library loads.
    static bool declareScreenActions();
    // Status line panels: 0 date, 1 time, 2 hints, 3 spare.
    QLabel *statusPanel(int index) const;
    // A notice that must not stop the user's work (the version check that found no Internet):
    // the hint panel shows it whenever no hint is shown.
    void showNotice(const QString &notice);
    // The screen a page hosts.
    QWidget *screenOf(QWidget *page) const;
    QWidget *activePage() const;
    QList<QWidget *> pages() const;

    // --- start-up and session ---------------------------------------------------------------
    bool Conectar_DB();
    void Login_Logout();
    void SelecionarEmpresas();
    void SetDataFormat();

    // --- pages ------------------------------------------------------------------------------
    // Opens the screen of a class as a page (re-activating its page when it may be open only
    // once), or as a modal window when the general settings ask for it. The action's name is
    // handed to the screen. A class without a registered screen opens nothing.
    void NovaPagina(const QString &ClasseForm, int IndiceImagem, const QString &sNomeAction);
    bool FecharPagina(QWidget *Pagina);
    bool FecharPagina_2(QWidget *Pagina, bool TodasExcetoEssa);
    bool FecharPaginas();
    void SepararAba(QWidget *Pagina);

    // The reference-data loader started by the first showing, while it runs.
    TThread_AbrirCDS *loader() const;

public slots:
    void FormShow();
    void Timer1Timer();
    void ExibeHint(const QString &hint);

    void ac_sairdosistemaExecute();
    void ac_seg_trocauserExecute();
    void ac_seg_alterarsenhaExecute();
    void ac_ac_selecionarempresaExecute();
    void ac_restruturardbExecute();
    void ac_setgeneratorExecute();
    void ac_gerar_estoqueExecute();
    void ac_util_calculadoraExecute();
    void ac_util_acessoremotoExecute();

    void menuFecharClick();
    void menuFecharTodasExcetoEssaClick();
    void menuSepararAbaClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RibbonAction;
    static const std::vector<RibbonAction> &ribbonActions();

    void FormCreate();
    void FormClose(QCloseEvent *event);
    void buildWindow();
    void installScreenHooks();
    void buildActions();
    void buildRibbon();
    void buildCalendar();
    // The ribbon's pages and the calendar, which nothing before the login shows: built while the
    // login waits for the user (or at the latest once it closes), once.
    void finishWindow();
    // Actions start enabled when what they open exists; no profile enables the others.
    void enableAvailableActions();
    void disableUnavailableActions();
    bool isAvailable(const RibbonAction &a) const;
    void execute(const RibbonAction &a);
    void openModal(const RibbonAction &a);
    // Whether the profile lets a screen that is built on none of the form bases open (the
    // bases ask for theirs); when not, the screen was told why.
    bool mayOpen(QWidget *screen, const QString &actionName) const;
    // Ribbon caption and the company line at the bottom.
    void mostraEmpresa();
    void selecionaEmpresaAtual(class ClientDataSet *empresa);
    void runUpgradeStep(const QString &text, void (*step)(), const QString &done,
                        bool doneOnStatusLine = false);

    // The before and after steps of some actions.
    void notaEntrada();
    void notaSaida();
    void cupomVenda();
    void cupomTroca();
    void vendaBalcao();
    void empresaDoCadastro();
    void prepareUpdate(QWidget *screen);
    void prepareStockDialog(QWidget *screen);

    // Pages.
    QWidget *LocalizaPaginaFormulario(const QMetaObject *classe, bool &novaPagina) const;
    int ContaPaginasFormulario(const QMetaObject *classe) const;
    void NumeraAbasDuplicadas(const QMetaObject *classe);
    void activatePage(QWidget *page);
    void removePage(QWidget *page);
    void JvTabBarTabClosing(int index);
    void JvTabBarTabSelected(int index);
    void showTabMenu(const QPoint &pos);

    std::vector<QIcon> m_images;
    QList<QLabel *> m_statusPanels;
    QString m_notice;
    QWidget *m_background = nullptr;
    QHBoxLayout *m_backgroundLayout = nullptr;
    bool m_windowFinished = false;
    class QStackedWidget *m_workspace = nullptr;
    QLabel *m_ribbonCaption = nullptr;
    WindowBeacon *m_beacon = nullptr;
    QPointer<TThread_AbrirCDS> m_loader;
    // The day's refresh of the indexes' statistics, beside the user's work.
    std::unique_ptr<IndexStatistics::DailyRefresh> m_estatisticas;
    bool m_shown = false;
    bool m_closing = false;
    int m_lastSelectedTab = -1;
};

extern TfPrincipal *fPrincipal;

// The schema upgrade on the main connection, then the record that the structure is at this
// program's version.
void ReestruturarBancoDeDados();
