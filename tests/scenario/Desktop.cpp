#include "Desktop.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSize>
#include <QThread>
#include <dlfcn.h>
#ifdef __SANITIZE_ADDRESS__
extern "C" void __asan_init();
#endif
#include <signal.h>

Desktop::Desktop() = default;

Desktop::~Desktop()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000)) {
            m_windowManager.kill();
            m_windowManager.waitForFinished(5000);
        }
    }
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

bool Desktop::start(QString *error)
{
    if (!m_probes.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // A display number nobody uses: its lock file is absent, and the server confirms it by
    // creating its socket (another run may take the same number at the same moment).
    for (int number = 140; number < 240; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-noreset")});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        if (!m_server.waitForStarted(5000)) {
            *error = QStringLiteral("Xvfb does not start: ") + m_server.errorString();
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && m_server.state() == QProcess::Running
               && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            QThread::msleep(50);
        if (m_server.state() == QProcess::Running) {
            m_number = number;
            // Windows get their size and the focus from a window manager, as on a desktop.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display());
            m_windowManager.setProcessEnvironment(env);
            m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            if (!m_windowManager.waitForStarted(5000)) {
                *error = QStringLiteral("openbox does not start");
                return false;
            }
            QThread::msleep(800);
            return true;
        }
        m_server.waitForFinished(1000);
    }
    *error = QStringLiteral("no free X display");
    return false;
}

namespace {

// The libraries to preload into the program: the probe, after AddressSanitizer's runtime in a
// sanitized build (the runtime refuses to start when another library comes before it).
QString preloadList(const QString &probeLibrary)
{
#ifdef __SANITIZE_ADDRESS__
    Dl_info runtime{};
    if (dladdr(reinterpret_cast<void *>(&__asan_init), &runtime) && runtime.dli_fname)
        return QFile::decodeName(runtime.dli_fname) + QLatin1Char(':') + probeLibrary;
#endif
    return probeLibrary;
}

} // namespace

QProcessEnvironment Desktop::environment(const QString &probeLibrary) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LD_PRELOAD"), preloadList(probeLibrary));
    env.insert(QStringLiteral("BRENTA_PROBE_DIR"), m_probes.path());
    // Fixed pixel sizes, as on the shop's screen.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    return env;
}

bool Desktop::xdotool(const QStringList &arguments, QString *output) const
{
    return runTool(QStringLiteral("xdotool"), arguments, output);
}

bool Desktop::runTool(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(20000))
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void Desktop::moveTo(int x, int y) const
{
    // "mousemove --sync" waits for the pointer to move, and never returns when it is already
    // there (a second click on the same button): then there is nothing to move.
    QString where;
    if (xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &where)
        && where.contains(QStringLiteral("X=%1\n").arg(x))
        && where.contains(QStringLiteral("Y=%1\n").arg(y)))
        return;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
             QString::number(y)});
}

void Desktop::click(int x, int y) const
{
    moveTo(x, y);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::doubleClick(int x, int y) const
{
    moveTo(x, y);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("1")});
}

void Desktop::type(const QString &text) const
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

void Desktop::key(const QString &keys) const
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

bool Desktop::windowOrigin(const QString &id, QPoint *origin) const
{
    if (id.isEmpty() || id == QLatin1String("0"))
        return false;
    // xwininfo, not xdotool: xdotool's geometry of a window inside a window manager's frame
    // counts the frame's title bar twice.
    QString info;
    if (!runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info))
        return false;
    bool haveX = false, haveY = false;
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("Absolute upper-left X:")))
            origin->setX(t.section(QLatin1Char(':'), 1).trimmed().toInt(&haveX));
        else if (t.startsWith(QLatin1String("Absolute upper-left Y:")))
            origin->setY(t.section(QLatin1Char(':'), 1).trimmed().toInt(&haveY));
    }
    return haveX && haveY;
}

QStringList Desktop::windowSizes(int *widest, int *tallest) const
{
    // One call for every window: their geometries in the order found, then their names in the
    // same order, one a line (a window without a name gives an empty line).
    // A window that closes between the search and the questions about it (a wait window
    // going) fails the whole call: the listing is asked again.
    QString listing;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral(".*"),
                     QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                     QStringLiteral("%@"), QStringLiteral("getwindowname"), QStringLiteral("%@")},
                    &listing)
            && listing.contains(QLatin1String("WINDOW="))) {
            break;
        }
        listing.clear();
        QThread::msleep(100);
    }
    QList<QSize> sizes;
    QStringList names;
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WINDOW=")))
            sizes << QSize();
        else if (line.startsWith(QLatin1String("WIDTH=")) && !sizes.isEmpty())
            sizes.last().setWidth(line.mid(6).toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")) && !sizes.isEmpty())
            sizes.last().setHeight(line.mid(7).toInt());
        else if (!line.startsWith(QLatin1String("X=")) && !line.startsWith(QLatin1String("Y="))
                 && !line.startsWith(QLatin1String("SCREEN=")))
            names << line;
    }
    QStringList out;
    int w = 0, h = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        w = std::max(w, sizes[i].width());
        h = std::max(h, sizes[i].height());
        out << QStringLiteral("%1 %2x%3")
                   .arg(names.value(i).trimmed())
                   .arg(sizes[i].width())
                   .arg(sizes[i].height());
    }
    if (widest)
        *widest = w;
    if (tallest)
        *tallest = h;
    return out;
}

qint64 Probe::newestProcess(const QString &executable) const
{
    qint64 best = 0;
    QDateTime bestTime;
    for (const QFileInfo &f : QDir(m_folder).entryInfoList(QDir::Files)) {
        const qint64 pid = f.fileName().toLongLong();
        if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
            continue;
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (QFileInfo(lines.value(1)).fileName() != executable)
            continue;
        // A process that has become a zombie is not alive.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const qsizetype end = text.lastIndexOf(')');
            if (end >= 0 && text.mid(end + 2, 1) == "Z")
                continue;
        }
        if (best == 0 || f.lastModified() > bestTime) {
            best = pid;
            bestTime = f.lastModified();
        }
    }
    return best;
}

QJsonObject Probe::ask(qint64 pid, const QString &request) const
{
    QFile file(QDir(m_folder).filePath(QString::number(pid)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString server = QString::fromUtf8(file.readLine()).trimmed();
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request.toUtf8() + '\n');
    socket.flush();
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    // A program busy with a long step answers once it processes events again.
    while (!socket.canReadLine() && clock.elapsed() < 60000
           && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(200);
    line = socket.readLine();
    return QJsonDocument::fromJson(line).object();
}
