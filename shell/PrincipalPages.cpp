// The main window's pages: each hosts one screen; screens open as pages or as modal windows,
// pages close (asking their screen), tabs move with their pages, and a page's screen can be
// detached into a window of its own.
#include "shell/Principal.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

const char *const kNotaFiscal = "TfNotaFiscal";

// The size of a screen opened in a window of its own: the room the screen has (the window's
// frame left out), as a page of the main window gets the window's whole width; screens are
// laid out for that room, and one whose fields scroll would otherwise hide most of them.
QSize windowSizeFor(const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() - QSize(16, 40) : QSize(1024, 700);
}

// A screen that is not a dialog of its own, shown modally: a sizeable window around it that
// closes when the screen closes and asks the screen before it closes itself.
class ScreenWindow : public QDialog
{
public:
    ScreenWindow(QWidget *screen, QWidget *owner) : QDialog(owner), m_screen(screen)
    {
        setObjectName(QStringLiteral("JanelaTela"));
        setWindowTitle(screen->windowTitle());
        setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        screen->setParent(this);
        screen->setWindowFlags(Qt::Widget);
        layout->addWidget(screen);
        screen->show();
        screen->installEventFilter(this);
        resize(windowSizeFor(owner));
    }

    void reject() override
    {
        if (m_closing || !m_screen || m_screen->close())
            QDialog::reject();
    }

    // The profile did not let the screen open (it stays hidden and said why): there is no
    // window to show.
    bool refused() const { return !m_screen || m_screen->isHidden(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The screen closed itself (its own close or cancel button): the window goes with it.
        if (watched == m_screen && event->type() == QEvent::Hide && m_screen->isHidden()
            && !m_closing) {
            m_closing = true;
            QDialog::reject();
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_screen;
    bool m_closing = false;
};

// Centres a window on the room the screen has, its frame counted (before it is first shown the
// frame is not known yet: the room windowSizeFor leaves for it is taken), and never higher or
// further left than that room: the title bar stays on the screen, where the window is moved by.
void centre(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        frame = QSize(16, 40);
    const QSize inner = window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSize());
    if (inner != window->size())
        window->resize(inner);
    const QSize outer = inner + frame;
    QPoint topLeft(area.left() + (area.width() - outer.width()) / 2,
                   area.top() + (area.height() - outer.height()) / 2);
    topLeft.setX(std::max(topLeft.x(), area.left()));
    topLeft.setY(std::max(topLeft.y(), area.top()));
    // Before it is first shown a window's move places its inside, and the window manager then
    // puts the title bar above that, off the screen at the top: the native window is told the
    // position is its frame's. A widget a layout once placed (a page's screen made a window of
    // its own) would have its old inside position pushed again when shown: it is not kept.
    window->setAttribute(Qt::WA_Moved, false);
    window->winId();
    if (QWindow *nativo = window->windowHandle())
        nativo->setFramePosition(topLeft);
    else
        window->move(topLeft);
}

} // namespace

QList<QWidget *> TfPrincipal::pages() const
{
    QList<QWidget *> out;
    for (int i = 0; i < JvPageList->count(); ++i)
        out << JvPageList->widget(i);
    return out;
}

QWidget *TfPrincipal::activePage() const
{
    return JvPageList->count() > 0 ? JvPageList->currentWidget() : nullptr;
}

QWidget *TfPrincipal::screenOf(QWidget *page) const
{
    if (!page)
        return nullptr;
    // The screen is the page's first owned widget (it stays owned when detached).
    for (QObject *child : page->children()) {
        if (auto *w = qobject_cast<QWidget *>(child))
            return w;
    }
    return nullptr;
}

QWidget *TfPrincipal::LocalizaPaginaFormulario(const QMetaObject *classe, bool &novaPagina) const
{
    novaPagina = true;
    for (QWidget *page : pages()) {
        QWidget *screen = screenOf(page);
        if (screen && screen->metaObject() == classe) {
            // "Tag" 0: the screen may be open more than once.
            novaPagina = screen->property("Tag").toInt() == 0;
            return page;
        }
    }
    return nullptr;
}

int TfPrincipal::ContaPaginasFormulario(const QMetaObject *classe) const
{
    int n = 0;
    for (QWidget *page : pages()) {
        QWidget *screen = screenOf(page);
        if (screen && screen->metaObject() == classe)
            ++n;
    }
    return n;
}

void TfPrincipal::NumeraAbasDuplicadas(const QMetaObject *classe)
{
    if (ContaPaginasFormulario(classe) <= 1)
        return;
    int n = 0;
    for (QWidget *page : pages()) {
        QWidget *screen = screenOf(page);
        if (!screen || screen->metaObject() != classe)
            continue;
        const QString caption = QStringLiteral("%1 (%2)").arg(screen->windowTitle()).arg(++n);
        page->setWindowTitle(caption);
        JvPageList->setTabText(JvPageList->indexOf(page), caption);
    }
}

void TfPrincipal::activatePage(QWidget *page)
{
    const int index = JvPageList->indexOf(page);
    if (index < 0)
        return;
    if (!JvPageList->isTabVisible(index)) {
        // A detached page: its screen's window comes to the front.
        if (QWidget *screen = screenOf(page)) {
            screen->show();
            screen->raise();
            screen->activateWindow();
        }
        return;
    }
    JvPageList->setCurrentIndex(index);
}

void TfPrincipal::NovaPagina(const QString &ClasseForm, int IndiceImagem,
                             const QString &sNomeAction)
{
    const ScreenRegistry::Entry *entry = ScreenRegistry::find(ClasseForm);
    if (!entry)
        return;
    bool novaPagina = true;
    QWidget *found = LocalizaPaginaFormulario(entry->metaObject, novaPagina);
    // The nota fiscal screen always opens another instance.
    if (found && !novaPagina && ClasseForm != QLatin1String(kNotaFiscal)) {
        activatePage(found);
        return;
    }

    ClientDataSet *settings = clientSession().cdsConfiguracoesGerais;
    if (!settings->active())
        settings->open();
    const Field *separada = settings->isEmpty()
                                ? nullptr
                                : settings->findField(QStringLiteral("ABRE_TELA_SEPARADA"));
    const bool modal = separada && separada->asString().trimmed() == QLatin1String("S");
    // A screen that works beside the others (the counter's sale, where the clerk looks things
    // up while a customer waits) never holds the program: with windows of their own asked for,
    // it opens as a page in a window of its own.
    const bool aoLado = entry->metaObject->indexOfClassInfo("opensBesideOthers") >= 0;

    if (!modal || aoLado) {
        auto *page = new QWidget(JvPageList);
        page->setObjectName(QStringLiteral("Pagina_%1").arg(ClasseForm));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        const int index = JvPageList->addTab(page, QString());
        m_workspace->setCurrentWidget(JvPageList);
        QWidget *screen = entry->create(page);
        screen->setParent(page);
        screen->setWindowFlags(Qt::Widget);
        layout->addWidget(screen);
        page->setWindowTitle(screen->windowTitle());
        JvPageList->setTabText(index, screen->windowTitle());
        // The page shows the icon of the action that opened it, else the image of its index.
        if (QAction *opened = action(sNomeAction); opened && !opened->icon().isNull())
            JvPageList->setTabIcon(index, opened->icon());
        else if (IndiceImagem >= 0 && size_t(IndiceImagem) < m_images.size())
            JvPageList->setTabIcon(index, m_images[size_t(IndiceImagem)]);
        screen->setProperty("NameMenuAction", sNomeAction);
        installEnterAsTab(page);
        NumeraAbasDuplicadas(entry->metaObject);
        JvPageList->setCurrentWidget(page);
        if (!ScreenRights::verificadaPelaBase(screen) && !mayOpen(screen, sNomeAction))
            screen->hide();
        else
            screen->show();
        // A screen the profile does not let open stays hidden (and said why): its page goes.
        if (screen->isHidden()) {
            removePage(page);
            // The numbering it brought to the pages of its class goes with it.
            NumeraAbasDuplicadas(entry->metaObject);
            for (QWidget *outra : pages()) {
                QWidget *tela = screenOf(outra);
                if (ContaPaginasFormulario(entry->metaObject) == 1 && tela
                    && tela->metaObject() == entry->metaObject) {
                    outra->setWindowTitle(tela->windowTitle());
                    JvPageList->setTabText(JvPageList->indexOf(outra), tela->windowTitle());
                }
            }
            return;
        }
        // The keyboard works in the page as soon as it opens: its function keys act while the
        // focus is inside it, and a screen that focuses none of its boxes would leave it on the
        // ribbon.
        if (QWidget *focus = QApplication::focusWidget(); !focus || !screen->isAncestorOf(focus)) {
            QWidget *first = screen->nextInFocusChain();
            while (first != screen && !(screen->isAncestorOf(first) && first->isVisible()
                                        && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
                first = first->nextInFocusChain();
            first->setFocus(Qt::OtherFocusReason);
        }
        if (modal)
            SepararAba(page);
        return;
    }

    std::unique_ptr<QWidget> screen(entry->create(this));
    screen->setProperty("NameMenuAction", sNomeAction);
    if (!ScreenRights::verificadaPelaBase(screen.get()) && !mayOpen(screen.get(), sNomeAction))
        return;
    if (auto *dialog = qobject_cast<QDialog *>(screen.get())) {
        dialog->setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint
                               | Qt::WindowCloseButtonHint);
        dialog->setSizeGripEnabled(true);
        centre(dialog);
        ModalRunner::exec(dialog);
        return;
    }
    // The window takes the screen as its child and frees it with itself.
    ScreenWindow window(screen.release(), this);
    if (window.refused())
        return;
    centre(&window);
    ModalRunner::exec(&window);
}

bool TfPrincipal::mayOpen(QWidget *screen, const QString &actionName) const
{
    // A screen built on none of the form bases is asked here, as the bases ask for theirs.
    return ScreenRights::podeAbrir(ScreenRights::direitosDaJanela(screen, actionName));
}

bool TfPrincipal::FecharPagina(QWidget *Pagina)
{
    const int index = JvPageList->indexOf(Pagina);
    if (index < 0)
        return true;
    // The screen may refuse (its close query); then nothing changes.
    QWidget *screen = screenOf(Pagina);
    if (screen && !screen->close())
        return false;
    QWidget *left = index > 0 ? JvPageList->widget(index - 1) : nullptr;
    removePage(Pagina);
    if (left)
        activatePage(left);
    return true;
}

void TfPrincipal::removePage(QWidget *page)
{
    const int index = JvPageList->indexOf(page);
    if (index >= 0)
        JvPageList->removeTab(index);
    page->hide();
    page->deleteLater();
    if (JvPageList->count() == 0)
        m_workspace->setCurrentWidget(m_background);
}

bool TfPrincipal::FecharPagina_2(QWidget *Pagina, bool TodasExcetoEssa)
{
    const QList<QWidget *> all = pages();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (TodasExcetoEssa && *it == Pagina)
            continue;
        if (!FecharPagina(*it))
            return false;
    }
    return true;
}

bool TfPrincipal::FecharPaginas()
{
    return FecharPagina_2(nullptr, false);
}

void TfPrincipal::SepararAba(QWidget *Pagina)
{
    QWidget *screen = screenOf(Pagina);
    const int index = JvPageList->indexOf(Pagina);
    if (!screen || index < 0)
        return;
    // Still owned by its page, but a window of its own.
    screen->setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    screen->setWindowTitle(Pagina->windowTitle());
    screen->resize(windowSizeFor(this).boundedTo(Pagina->size().expandedTo(QSize(1024, 640))));
    // Placed as every window of its own is, its title bar on the screen: left where it was
    // born, its inside would start at the screen's corner and its title bar above it.
    centre(screen);
    screen->installEventFilter(this);
    JvPageList->setTabVisible(index, false);
    screen->show();
}

bool TfPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    // A detached screen that was closed takes its hidden page with it.
    if (event->type() == QEvent::Hide) {
        auto *screen = qobject_cast<QWidget *>(watched);
        if (screen && screen->isWindow() && screen->isHidden()) {
            QWidget *page = screen->parentWidget();
            const int index = JvPageList->indexOf(page);
            if (index >= 0 && !JvPageList->isTabVisible(index))
                removePage(page);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfPrincipal::JvTabBarTabClosing(int index)
{
    JvPageList->setCurrentIndex(index);
    FecharPagina(JvPageList->widget(index));
}

void TfPrincipal::JvTabBarTabSelected(int index)
{
    m_lastSelectedTab = index;
}

void TfPrincipal::showTabMenu(const QPoint &pos)
{
    const int index = JvTabBar->tabAt(pos);
    if (index < 0)
        return;
    JvPageList->setCurrentIndex(index);
    PopupMenu->popup(JvTabBar->mapToGlobal(pos));
}

void TfPrincipal::menuFecharClick()
{
    if (QWidget *page = activePage())
        FecharPagina(page);
}

void TfPrincipal::menuFecharTodasExcetoEssaClick()
{
    if (QWidget *page = activePage())
        FecharPagina_2(page, true);
}

void TfPrincipal::menuSepararAbaClick()
{
    if (QWidget *page = activePage())
        SepararAba(page);
}
