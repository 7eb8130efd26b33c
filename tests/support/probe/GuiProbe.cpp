// A read-only window probe for the scenario test, loaded into the real program with LD_PRELOAD.
// It changes nothing in the program: it answers where a control is on the screen, what it
// shows, which windows are open and what their messages say, and it photographs the screen,
// so that the test can send real key presses and mouse clicks (through the X server) to the
// right place and see what the program answers. It also notes which widget took the last
// click and which window last took the keyboard, so that the test can tell a click that
// reached its button from one that went elsewhere, as a person sees it.
//
// Each process that loads it (the program, the program it restarts, the wait-screen helper)
// listens on a local socket and announces it with a file named after its process id in the
// folder BRENTA_PROBE_DIR names. One request per line, one JSON answer per line; "idle" is
// answered once the program has nothing left to do.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <sys/resource.h>

namespace {

QString widgetText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->displayText();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    return QString();
}

// A widget's or a window's id in the answers.
QString idOf(const QObject *o)
{
    return QString::number(quintptr(o), 16);
}

// Where a part of a widget is: on the screen as the toolkit believes it, and within its
// top-level window with that window's X id. A window the window manager has just placed may
// not have told the toolkit its position yet (on a busy machine it can stay so), while the X
// server always knows: the test asks it for the window's place and adds the offset. With it:
// the widget's id (what the receiver of a click is compared with), whether its window holds
// the keyboard ("active") and whether the X server shows the window ("exposed": mapped, not
// merely asked to be).
QJsonObject rectOf(const QWidget *w, const QRect &local)
{
    const QPoint topLeft = w->mapToGlobal(local.topLeft());
    const QWidget *window = w->window();
    const QPoint inWindow = w->mapTo(window, local.topLeft());
    const QWindow *handle = window->windowHandle();
    return QJsonObject{{QStringLiteral("x"), topLeft.x()},
                       {QStringLiteral("y"), topLeft.y()},
                       {QStringLiteral("w"), local.width()},
                       {QStringLiteral("h"), local.height()},
                       {QStringLiteral("id"), idOf(w)},
                       {QStringLiteral("win"), QString::number(window->internalWinId())},
                       {QStringLiteral("wx"), inWindow.x()},
                       {QStringLiteral("wy"), inWindow.y()},
                       {QStringLiteral("active"), window->isActiveWindow()},
                       {QStringLiteral("exposed"), handle && handle->isExposed()}};
}

QJsonObject describe(const QWidget *w)
{
    QJsonObject o = rectOf(w, w->rect());
    o.insert(QStringLiteral("found"), true);
    o.insert(QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className()));
    o.insert(QStringLiteral("name"), w->objectName());
    o.insert(QStringLiteral("enabled"), w->isEnabled());
    o.insert(QStringLiteral("visible"), w->isVisible());
    o.insert(QStringLiteral("focus"), w->hasFocus());
    o.insert(QStringLiteral("text"), widgetText(w));
    if (auto *e = qobject_cast<const QLineEdit *>(w)) {
        o.insert(QStringLiteral("readOnly"), e->isReadOnly());
        o.insert(QStringLiteral("cursor"), e->cursorPosition());
        o.insert(QStringLiteral("selected"), e->selectedText());
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        o.insert(QStringLiteral("checked"), b->isChecked());
        // How a person at the keyboard presses it: Enter for the window's default button (or
        // the button with the focus), else its accelerator ("Alt+S" of "&Sim").
        const auto *push = qobject_cast<const QPushButton *>(w);
        o.insert(QStringLiteral("default"),
                 push && (push->isDefault()
                           || (push->autoDefault() && push->window()->focusWidget() == push)));
        o.insert(QStringLiteral("shortcut"), b->shortcut().toString(QKeySequence::PortableText));
    }
    return o;
}

// What the program received of the mouse and the keyboard, and which window last took the
// keyboard: the widget that first took the last press, release and double click (with the
// widgets it sits in), whether the release fell inside it (a button clicks only then), how many
// keys it received (modifiers aside, each once: as a shortcut or as a key), and the order in
// which the windows became active. A click sent through the X server may land elsewhere or be
// lost (a window not yet where the window manager puts it), keys typed while no window holds
// the keyboard are lost: this is how the test sees where they went. Only what came from the X
// server counts (it carries the server's time), not an event the program makes itself. It
// only watches events; it never filters one out.
class InputWatch : public QObject
{
public:
    struct Seen
    {
        quint64 count = 0;
        quint64 stamp = 0;
        QJsonArray path;
        bool inside = false;
    };

    explicit InputWatch(QObject *parent) : QObject(parent) {}

    quint64 activations() const { return m_activations; }
    quint64 activated(const QWidget *window) const { return m_activated.value(window); }

    QJsonObject seen() const
    {
        const auto json = [](const Seen &s) {
            return QJsonObject{{QStringLiteral("n"), qint64(s.count)},
                               {QStringLiteral("path"), s.path},
                               {QStringLiteral("inside"), s.inside}};
        };
        // The window that takes what is typed now (an open popup, else the active window)
        // and the modal window in front (a box), by their ids; empty when none.
        QWidget *holder = QApplication::activePopupWidget();
        if (!holder)
            holder = QApplication::activeWindow();
        const QWidget *modal = QApplication::activeModalWidget();
        return QJsonObject{{QStringLiteral("found"), true},
                           {QStringLiteral("holder"), holder ? idOf(holder) : QString()},
                           {QStringLiteral("modal"), modal ? idOf(modal) : QString()},
                           {QStringLiteral("keys"), qint64(m_keys)},
                           {QStringLiteral("press"), json(m_press)},
                           {QStringLiteral("release"), json(m_release)},
                           {QStringLiteral("double"), json(m_double)},
                           {QStringLiteral("activations"), qint64(m_activations)}};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::ShortcutOverride || t == QEvent::KeyPress) {
            // A key goes first to the shortcuts (ShortcutOverride), then, unless a shortcut took
            // it, to the widget with the focus, and up to its parents: the same key each time.
            const auto *key = static_cast<const QKeyEvent *>(event);
            static const QList<int> modifiers{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt,
                                              Qt::Key_Meta, Qt::Key_AltGr, Qt::Key_CapsLock,
                                              Qt::Key_NumLock};
            if (key->timestamp() != 0 && !modifiers.contains(key->key())
                && (key->timestamp() != m_keyStamp || key->key() != m_lastKey)) {
                m_keyStamp = key->timestamp();
                m_lastKey = key->key();
                ++m_keys;
            }
            return false;
        }
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        if (t == QEvent::WindowActivate) {
            if (w->isWindow()) {
                if (!m_activated.contains(w))
                    connect(w, &QObject::destroyed, this, [this, w] { m_activated.remove(w); });
                m_activated[w] = ++m_activations;
            }
            return false;
        }
        Seen *seen = t == QEvent::MouseButtonPress     ? &m_press
                     : t == QEvent::MouseButtonRelease  ? &m_release
                     : t == QEvent::MouseButtonDblClick ? &m_double
                                                         : nullptr;
        if (!seen)
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // The same event passed on to the parents of a widget that ignored it: the widget that
        // took it first is the one clicked.
        if (seen->count > 0 && mouse->timestamp() == seen->stamp)
            return false;
        seen->count++;
        seen->stamp = mouse->timestamp();
        seen->inside = w->rect().contains(mouse->position().toPoint());
        seen->path = QJsonArray();
        for (const QWidget *p = w; p; p = p->parentWidget())
            seen->path.append(idOf(p));
        return false;
    }

private:
    Seen m_press;
    Seen m_release;
    Seen m_double;
    quint64 m_keys = 0;
    quint64 m_keyStamp = 0;
    int m_lastKey = 0;
    quint64 m_activations = 0;
    QHash<const QWidget *, quint64> m_activated;
};

InputWatch *g_input = nullptr;

// The windows a person can see, the one in front first.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> out;
    if (QWidget *modal = QApplication::activeModalWidget())
        out << modal;
    if (QWidget *popup = QApplication::activePopupWidget())
        out << popup;
    if (QWidget *active = QApplication::activeWindow(); active && !out.contains(active))
        out << active;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !out.contains(w))
            out << w;
    return out;
}

// Every texts a window shows in labels, for reading a message box or a message window.
QStringList labelTexts(const QWidget *window)
{
    QStringList texts;
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().trimmed().isEmpty())
            texts << l->text();
    return texts;
}

QJsonObject windowInfo(QWidget *w)
{
    QJsonObject o = rectOf(w, w->rect());
    const QRect frame = w->frameGeometry();
    o.insert(QStringLiteral("frameW"), frame.width());
    o.insert(QStringLiteral("frameH"), frame.height());
    o.insert(QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className()));
    o.insert(QStringLiteral("name"), w->objectName());
    o.insert(QStringLiteral("title"), w->windowTitle());
    o.insert(QStringLiteral("modal"), w->isModal() || w == QApplication::activeModalWidget());
    o.insert(QStringLiteral("active"), w->isActiveWindow());
    // The order in which windows took the keyboard: the latest is the one a person sees in front.
    o.insert(QStringLiteral("activated"), qint64(g_input ? g_input->activated(w) : 0));
    // A box's window under it, which takes the keyboard back once the box is answered.
    if (const QWidget *parent = w->parentWidget()) {
        o.insert(QStringLiteral("underTitle"), parent->window()->windowTitle());
        o.insert(QStringLiteral("underWin"), QString::number(parent->window()->internalWinId()));
    }
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        o.insert(QStringLiteral("message"), box->text());
        o.insert(QStringLiteral("icon"), int(box->icon()));
    }
    o.insert(QStringLiteral("texts"), QJsonArray::fromStringList(labelTexts(w)));
    return o;
}

bool sameName(const QWidget *w, const QString &name)
{
    if (w->objectName() == name)
        return true;
    // A ribbon button is found by its action's name.
    if (auto *b = qobject_cast<const QToolButton *>(w); b && b->defaultAction())
        return b->defaultAction()->objectName() == name;
    return false;
}

// A visible control by name, looked for in the window in front first.
QWidget *findVisible(const QString &name)
{
    for (QWidget *window : visibleWindows()) {
        if (sameName(window, name))
            return window;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisible() && sameName(w, name))
                return w;
    }
    return nullptr;
}

QJsonObject notFound()
{
    return QJsonObject{{QStringLiteral("found"), false}};
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

QJsonObject answer(const QStringList &words, const QString &rest)
{
    const QString verb = words.value(0);
    if (verb == QLatin1String("windows")) {
        QJsonArray list;
        for (QWidget *w : visibleWindows())
            list.append(windowInfo(w));
        return QJsonObject{{QStringLiteral("windows"), list}};
    }
    if (verb == QLatin1String("find")) {
        QWidget *w = findVisible(rest);
        return w ? describe(w) : notFound();
    }
    if (verb == QLatin1String("focus")) {
        QWidget *w = QApplication::focusWidget();
        return w ? describe(w) : notFound();
    }
    if (verb == QLatin1String("tab")) {
        // A tab of any visible tab bar by its text.
        for (QWidget *window : visibleWindows())
            for (QTabBar *bar : window->findChildren<QTabBar *>()) {
                if (!bar->isVisible())
                    continue;
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabVisible(i) && plain(bar->tabText(i)) == rest) {
                        QJsonObject o = rectOf(bar, bar->tabRect(i));
                        o.insert(QStringLiteral("found"), true);
                        o.insert(QStringLiteral("enabled"), bar->isTabEnabled(i));
                        o.insert(QStringLiteral("current"), bar->currentIndex() == i);
                        return o;
                    }
            }
        return notFound();
    }
    if (verb == QLatin1String("ribbon")) {
        // The ribbon tab that holds the button of an action, so it can be chosen first.
        for (QWidget *w : QApplication::allWidgets()) {
            auto *b = qobject_cast<QToolButton *>(w);
            if (!b || !b->defaultAction() || b->defaultAction()->objectName() != rest)
                continue;
            for (QWidget *p = b; p && p->parentWidget(); p = p->parentWidget()) {
                auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
                auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
                if (tabs && tabs->indexOf(p) >= 0)
                    return QJsonObject{{QStringLiteral("found"), true},
                                       {QStringLiteral("tab"), plain(tabs->tabText(tabs->indexOf(p)))},
                                       {QStringLiteral("enabled"), b->defaultAction()->isEnabled()}};
            }
        }
        return notFound();
    }
    if (verb == QLatin1String("button")) {
        // A visible button by its caption (without the accelerator mark).
        for (QWidget *window : visibleWindows())
            for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
                if (b->isVisible() && plain(b->text()) == rest)
                    return describe(b);
        return notFound();
    }
    if (verb == QLatin1String("boxbutton")) {
        // boxbutton WINDOW CAPTION: a button of that window (a box's, by the window's id).
        const QString window = words.value(1);
        const QString caption = rest.section(QLatin1Char(' '), 1);
        for (QWidget *w : visibleWindows())
            if (idOf(w) == window)
                for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                    if (b->isVisible() && plain(b->text()) == caption)
                        return describe(b);
        return notFound();
    }
    if (verb == QLatin1String("input"))
        return g_input ? g_input->seen() : notFound();
    if (verb == QLatin1String("keyboard")) {
        // The window that takes what is typed now: an open popup, else the active window.
        QWidget *holder = QApplication::activePopupWidget();
        if (!holder)
            holder = QApplication::activeWindow();
        if (!holder)
            return notFound();
        QJsonObject o = windowInfo(holder);
        o.insert(QStringLiteral("found"), true);
        return o;
    }
    if (verb == QLatin1String("cell") || verb == QLatin1String("rows")) {
        // cell NAME ROW COLUMN: where a grid cell is and what it shows; rows NAME: the count.
        auto *view = qobject_cast<QAbstractItemView *>(findVisible(words.value(1)));
        if (!view || !view->model())
            return notFound();
        QAbstractItemModel *model = view->model();
        if (verb == QLatin1String("rows")) {
            QJsonArray headers;
            for (int c = 0; c < model->columnCount(); ++c)
                headers.append(model->headerData(c, Qt::Horizontal).toString());
            return QJsonObject{{QStringLiteral("found"), true},
                               {QStringLiteral("rows"), model->rowCount()},
                               {QStringLiteral("headers"), headers}};
        }
        const QModelIndex index = model->index(words.value(2).toInt(), words.value(3).toInt());
        if (!index.isValid())
            return notFound();
        view->scrollTo(index);
        QJsonObject o = rectOf(view->viewport(), view->visualRect(index));
        o.insert(QStringLiteral("found"), true);
        o.insert(QStringLiteral("text"), index.data().toString());
        return o;
    }
    if (verb == QLatin1String("items")) {
        auto *combo = qobject_cast<QComboBox *>(findVisible(rest));
        if (!combo)
            return notFound();
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return QJsonObject{{QStringLiteral("found"), true},
                           {QStringLiteral("items"), items},
                           {QStringLiteral("current"), combo->currentIndex()}};
    }
    if (verb == QLatin1String("shot")) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const bool ok = screen && screen->grabWindow(0).save(rest, "PNG");
        return QJsonObject{{QStringLiteral("found"), ok}};
    }
    if (verb == QLatin1String("tree")) {
        // The named controls of the window in front, for writing a scenario.
        QJsonArray list;
        const QList<QWidget *> windows = visibleWindows();
        if (!windows.isEmpty())
            for (QWidget *w : windows.first()->findChildren<QWidget *>())
                if (w->isVisible() && !w->objectName().isEmpty()
                    && !w->objectName().startsWith(QLatin1String("qt_")))
                    list.append(describe(w));
        return QJsonObject{{QStringLiteral("controls"), list}};
    }
    return QJsonObject{{QStringLiteral("error"), QStringLiteral("unknown request")}};
}

// Notes every top-level window the process shows, with the largest size it took (frame
// included), in the file windows/<pid> of the probe folder: a line "WIDTH HEIGHT TITLE" each
// time a window grows. It only watches events; it never filters one out.
class WindowWatch : public QObject
{
public:
    WindowWatch(const QString &folder, QObject *parent) : QObject(parent)
    {
        QDir(folder).mkpath(QStringLiteral("windows"));
        m_file.setFileName(QDir(folder).filePath(
            QStringLiteral("windows/%1").arg(QCoreApplication::applicationPid())));
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::Show && t != QEvent::Resize && t != QEvent::Move)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow() || !w->isVisible()
            || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop)
            return false;
        const QRect frame = w->frameGeometry();
        const QSize size(qMax(frame.width(), w->width()), qMax(frame.height(), w->height()));
        if (!m_largest.contains(w))
            connect(w, &QObject::destroyed, this, [this, w] { m_largest.remove(w); });
        QSize &largest = m_largest[w];
        if (size.width() <= largest.width() && size.height() <= largest.height())
            return false;
        largest = largest.expandedTo(size);
        const QString title = w->windowTitle().isEmpty()
                                  ? QString::fromLatin1(w->metaObject()->className())
                                  : w->windowTitle();
        m_file.write(QStringLiteral("%1 %2 %3\n")
                         .arg(largest.width())
                         .arg(largest.height())
                         .arg(title)
                         .toUtf8());
        m_file.flush();
        return false;
    }

private:
    QFile m_file;
    QHash<QObject *, QSize> m_largest;
};

// When the program has nothing left to do: its event loop sleeps, waiting for the user, the
// clock or the network (with a box or a dialog up, it waits for the user too). A handler
// still at work, even one that lets events through now and then (a long job that repaints its
// window), keeps it from sleeping. The loop says when it is about to wait; whether it did wait
// shows in the thread's voluntary context switches (being pushed off the processor by another
// program is no wait). An "idle" request is answered once the loop has slept since it came.
class IdleWatch : public QObject
{
public:
    explicit IdleWatch(QObject *parent) : QObject(parent)
    {
        QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            m_waiting = true;
            m_switches = voluntarySwitches();
        });
        connect(loop, &QAbstractEventDispatcher::awake, this, [this] {
            // Also said on entering a loop run by a handler (which never waits).
            m_sleptLast = m_waiting && voluntarySwitches() > m_switches;
            if (m_sleptLast)
                ++m_sleeps;
            m_waiting = false;
        });
        // Wakes the loop now and then while a request waits, so that a loop asleep for good
        // shows it has slept.
        m_tick.setInterval(20);
        connect(&m_tick, &QTimer::timeout, this, [this] { answerWaiting(); });
    }

    // Answers now when the loop has just slept, else once it has.
    void ask(QLocalSocket *socket)
    {
        if (m_sleptLast) {
            answer(socket);
            return;
        }
        m_pending.append({socket, m_sleeps});
        m_tick.start();
    }

private:
    struct Pending
    {
        QPointer<QLocalSocket> socket;
        quint64 since;
    };

    static long voluntarySwitches()
    {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }

    static void answer(QLocalSocket *socket)
    {
        socket->write(QJsonDocument(QJsonObject{{QStringLiteral("found"), true}})
                          .toJson(QJsonDocument::Compact)
                      + '\n');
        socket->flush();
    }

    void answerWaiting()
    {
        for (qsizetype i = 0; i < m_pending.size();) {
            if (!m_pending[i].socket) {
                m_pending.removeAt(i);
            } else if (m_sleeps > m_pending[i].since) {
                answer(m_pending[i].socket);
                m_pending.removeAt(i);
            } else {
                ++i;
            }
        }
        if (m_pending.isEmpty())
            m_tick.stop();
    }

    bool m_waiting = false;
    bool m_sleptLast = false;
    long m_switches = 0;
    quint64 m_sleeps = 0;
    QTimer m_tick;
    QList<Pending> m_pending;
};

class GuiProbe : public QObject
{
public:
    explicit GuiProbe(const QString &folder) : QObject(qApp), m_folder(folder)
    {
        qApp->installEventFilter(new WindowWatch(folder, this));
        g_input = new InputWatch(this);
        qApp->installEventFilter(g_input);
        auto *idle = new IdleWatch(this);
        const QString name =
            QStringLiteral("brenta-probe-%1").arg(QCoreApplication::applicationPid());
        QLocalServer::removeServer(name);
        m_server.listen(name);
        connect(&m_server, &QLocalServer::newConnection, this, [this, idle] {
            while (QLocalSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QLocalSocket::readyRead, s, [s, idle] {
                    while (s->canReadLine()) {
                        const QString line = QString::fromUtf8(s->readLine()).trimmed();
                        if (line == QLatin1String("idle")) {
                            idle->ask(s);
                            continue;
                        }
                        const QStringList words = line.split(QLatin1Char(' '));
                        const QString rest = line.section(QLatin1Char(' '), 1);
                        s->write(QJsonDocument(answer(words, rest)).toJson(QJsonDocument::Compact)
                                 + '\n');
                        s->flush();
                    }
                });
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        QFile announce(QDir(m_folder).filePath(QString::number(QCoreApplication::applicationPid())));
        if (announce.open(QIODevice::WriteOnly))
            announce.write(m_server.fullServerName().toUtf8() + '\n'
                           + QCoreApplication::applicationFilePath().toUtf8() + '\n');
    }

private:
    QString m_folder;
    QLocalServer m_server;
};

void startGuiProbe()
{
    const QString folder = qEnvironmentVariable("BRENTA_PROBE_DIR");
    if (folder.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Once the application is whole and events run (a modal dialog before the main loop
    // counts).
    QTimer::singleShot(0, qApp, [folder] { new GuiProbe(folder); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startGuiProbe)
