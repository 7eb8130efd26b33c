// Loaded into the real program by the whole-process benchmarks (LD_PRELOAD), never by the
// program itself: writes to the file BENCH_WINDOW_SHOWN names, on the system's monotonic clock,
// when each top-level window is first painted on the X server ("shown <objectName> <ns>", and
// its size then: "size <objectName> <width>x<height>") and when Return or Enter is pressed
// ("key <objectName> <ns>"). It changes nothing in the
// program: the benchmark reads the times a person waits between a command or a key and the
// window.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class WindowShown : public QObject
{
public:
    explicit WindowShown(int fd) : QObject(qApp), m_fd(fd) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (!window || !window->isExposed() || m_shown.contains(window))
                return false;
            // The window paints and flushes what the expose asked for (this filter lets the
            // event pass the second time); then it is on the screen.
            m_shown.insert(window);
            QCoreApplication::sendEvent(window, event);
            const QString name = nameOf(window);
            note("shown", name);
            write("size " + label(name) + ' ' + QByteArray::number(window->width()) + 'x'
                  + QByteArray::number(window->height()) + '\n');
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && (key == Qt::Key_Return || key == Qt::Key_Enter)
                && widget == QApplication::focusWidget())
                note("key", widget->window()->objectName());
        }
        return false;
    }

private:
    static QString nameOf(QWindow *window)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == window)
                return w->objectName();
        }
        return window->objectName();
    }

    static QByteArray label(const QString &name)
    {
        return name.isEmpty() ? QByteArray("-") : name.toUtf8();
    }

    void note(const char *what, const QString &name)
    {
        write(QByteArray(what) + ' ' + label(name) + ' ' + QByteArray::number(nowNs()) + '\n');
    }

    void write(const QByteArray &line)
    {
        if (::write(m_fd, line.constData(), size_t(line.size())) < 0)
            return;
    }

    int m_fd;
    QSet<QWindow *> m_shown;
};

void startWindowShown()
{
    const QByteArray file = qgetenv("BENCH_WINDOW_SHOWN");
    if (file.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    qApp->installEventFilter(new WindowShown(fd));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWindowShown)
