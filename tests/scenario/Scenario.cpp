#include "Scenario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPoint>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <sched.h>

namespace {

QString binFolder()
{
    const QString bin = qEnvironmentVariable("BRENTA_BIN_DIR");
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

// The run queue per processor this test may use, from the load average: a first guess at the
// machine's slowness until the program has run long enough to measure it.
double loadPerProcessor()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const double load = QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0).toDouble();
    cpu_set_t set;
    CPU_ZERO(&set);
    const int processors =
        sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(CPU_COUNT(&set), 1) : 1;
    return load / processors;
}

bool pathHas(const QJsonObject &seen, const QString &id)
{
    return seen.value(QStringLiteral("path")).toArray().contains(QJsonValue(id));
}

qint64 countOf(const QJsonObject &input, const char *kind)
{
    return input.value(QLatin1String(kind)).toObject().value(QStringLiteral("n")).toInteger();
}

// Whether a process has ended (a zombie has).
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end < 0 || text.mid(end + 2, 1) == "Z";
}

} // namespace

Scenario::Scenario() : m_bin(binFolder()) {}

Scenario::~Scenario()
{
    stop();
    std::fprintf(stderr, "scenario: the program ran at most %.1f times slower than on an idle machine\n",
                 m_slowest);
}

bool Scenario::prepare(QString *error)
{
    if (!m_home.isValid() || !m_runtime.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // BRENTA_SCENARIO_KEEP keeps the program folder (database, settings) for a look afterwards.
    const bool keep = !qEnvironmentVariableIsEmpty("BRENTA_SCENARIO_KEEP");
    if (keep) {
        m_home.setAutoRemove(false);
        std::fprintf(stderr, "scenario folder: %s\n", qPrintable(m_home.path()));
    }
    QFile::setPermissions(m_runtime.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_shots = qEnvironmentVariable("BRENTA_SCREENSHOTS");
    if (m_shots.isEmpty())
        m_shots = QDir(m_bin).absoluteFilePath(QStringLiteral("../scenario-shots"));
    QDir(m_shots).removeRecursively();
    QDir().mkpath(m_shots);

    // As scripts/run does: a new database beside the settings file that names it. A copy of
    // the database named by BRENTA_SCENARIO_FROM instead, to run a day alone on a company set
    // up before.
    const QString database = m_home.filePath(QStringLiteral("KORVA.FDB"));
    if (const QString from = qEnvironmentVariable("BRENTA_SCENARIO_FROM"); !from.isEmpty()) {
        m_fromCopy = QFile::copy(from, database);
        if (!m_fromCopy) {
            *error = QStringLiteral("cannot copy ") + from;
            return false;
        }
    }
    QProcess create;
    create.setProcessChannelMode(QProcess::MergedChannels);
    if (!m_fromCopy)
        create.start(QDir(m_bin).filePath(QStringLiteral("brenta-db")),
                     {QStringLiteral("create"), database});
    if (!m_fromCopy && (!create.waitForFinished(600000) || create.exitCode() != 0)) {
        *error = QStringLiteral("brenta-db create failed: ")
                 + QString::fromUtf8(create.readAll());
        return false;
    }
    QFile settings(m_home.filePath(QStringLiteral("dbxconnections.ini")));
    if (!settings.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write dbxconnections.ini");
        return false;
    }
    settings.write(QStringLiteral("[KORVA]\r\nDatabase=%1\r\n\r\n[DBNFE]\r\nDatabase=%1\r\n")
                       .arg(database)
                       .toUtf8());
    settings.close();
    // The wait-screen helper lives beside the program.
    QFile::link(QDir(m_bin).filePath(QStringLiteral("ScreenProgress")),
                m_home.filePath(QStringLiteral("ScreenProgress")));
    QDir().mkpath(m_home.filePath(QStringLiteral("user")));
    if (!m_desktop.start(error))
        return false;
    // Should the test process end without removing its folders, the desktop's guardian does.
    m_desktop.removeAtTheEnd(m_runtime.path());
    if (!keep)
        m_desktop.removeAtTheEnd(m_home.path());
    return true;
}

void Scenario::start()
{
    QProcessEnvironment env =
        m_desktop.environment(QDir(m_bin).filePath(QStringLiteral("libbrenta_gui_probe.so")));
    env.insert(QStringLiteral("BRENTA_HOME"), m_home.path());
    // The user's own settings (the remembered login, screen lists) stay in the scenario.
    env.insert(QStringLiteral("HOME"), m_home.filePath(QStringLiteral("user")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("user/config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("user/data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(QDir(m_bin).filePath(QStringLiteral("brenta")), {});
    ASSERT_TRUE(m_program.waitForStarted(10000));
}

qint64 Scenario::programPid() const
{
    return Probe(m_desktop.probeFolder()).newestProcess(QStringLiteral("brenta"));
}

double Scenario::patience() const
{
    if (m_sampled.isValid() && m_sampled.elapsed() < 500)
        return std::clamp(m_slowness, 1.0, 8.0);
    m_sampled.start();
    // The program's main thread: the time it ran and the time it waited for a processor, since
    // it started (ns). Over a stretch in which it ran at least 30 ms, their ratio is how much
    // longer than its work the program takes on this machine now.
    const qint64 pid = programPid();
    QFile file(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (pid > 0 && file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        const qint64 run = fields.value(0).toLongLong(), wait = fields.value(1).toLongLong();
        if (pid != m_samplePid || run < m_sampleRun) {
            m_samplePid = pid;
            m_sampleRun = run;
            m_sampleWait = wait;
        } else if (run - m_sampleRun >= 30'000'000) {
            m_slowness = 1.0 + double(wait - m_sampleWait) / double(run - m_sampleRun);
            m_sampleRun = run;
            m_sampleWait = wait;
        }
    }
    if (m_slowness <= 0)
        return std::clamp(loadPerProcessor(), 1.0, 4.0);
    m_slowest = std::max(m_slowest, std::min(m_slowness, 8.0));
    return std::clamp(m_slowness, 1.0, 8.0);
}

QJsonObject Scenario::ask(const QString &request) const
{
    const qint64 pid = programPid();
    if (pid <= 0)
        return {};
    return Probe(m_desktop.probeFolder()).ask(pid, request);
}

bool Scenario::waitUntil(const std::function<bool()> &test, int ms) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < patient(ms)) {
        if (test())
            return true;
        QThread::msleep(25);
    }
    return test();
}

bool Scenario::hasWindow(const QString &title) const
{
    const QJsonArray windows =
        ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue &w : windows)
        if (w.toObject().value(QStringLiteral("title")).toString() == title)
            return true;
    return false;
}

void Scenario::waitWindow(const QString &title, int ms)
{
    const bool shown = waitUntil([&] { return hasWindow(title); }, ms);
    if (!shown) {
        shot(QStringLiteral("sem-janela"));
        FAIL() << "no window titled " << title.toStdString() << "; windows: "
               << QJsonDocument(ask(QStringLiteral("windows"))).toJson().toStdString();
    }
}

bool Scenario::waitActive(const QString &title, int ms) const
{
    return waitUntil([&] {
        if (!messageBox().isEmpty())
            return false;
        const QJsonArray windows =
            ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
        for (const QJsonValue &w : windows) {
            const QJsonObject o = w.toObject();
            if (o.value(QStringLiteral("title")).toString() == title)
                return o.value(QStringLiteral("active")).toBool();
        }
        return false;
    }, ms);
}

bool Scenario::bringToFront(const QString &title, int ms) const
{
    const QJsonArray windows =
        ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue &w : windows) {
        const QJsonObject o = w.toObject();
        if (o.value(QStringLiteral("title")).toString() == title) {
            m_desktop.xdotool({QStringLiteral("windowactivate"),
                               o.value(QStringLiteral("win")).toString()});
            break;
        }
    }
    return waitActive(title, ms);
}

QJsonObject Scenario::control(const QString &name, int ms)
{
    QJsonObject found;
    waitUntil(
        [&] {
            found = ask(QStringLiteral("find ") + name);
            return found.value(QStringLiteral("found")).toBool();
        },
        ms);
    if (!found.value(QStringLiteral("found")).toBool()) {
        shot(QStringLiteral("sem-") + name);
        ADD_FAILURE() << "no visible control " << name.toStdString();
    }
    return found;
}

QString Scenario::focused() const
{
    return ask(QStringLiteral("focus")).value(QStringLiteral("name")).toString();
}

void Scenario::waitFocus(const QString &name, int ms)
{
    if (!waitUntil([&] { return focused() == name; }, ms)) {
        shot(QStringLiteral("foco"));
        ADD_FAILURE() << "the focus is on " << focused().toStdString() << ", not on "
                      << name.toStdString();
    }
}

QPoint Scenario::onScreen(const QJsonObject &o, int dx, int dy) const
{
    QPoint origin;
    if (m_desktop.windowOrigin(o.value(QStringLiteral("win")).toString(), &origin))
        return origin + QPoint(o.value(QStringLiteral("wx")).toInt() + dx,
                               o.value(QStringLiteral("wy")).toInt() + dy);
    return {o.value(QStringLiteral("x")).toInt() + dx, o.value(QStringLiteral("y")).toInt() + dy};
}

bool Scenario::placed(const QString &request, QJsonObject *target, QPoint *origin) const
{
    // A window shown by the program is mapped by the window manager once framed and placed;
    // until then the X server's place of it is the one asked for, not the one it gets. Once
    // mapped, its place is taken when the X server gives the same twice running, or gives the
    // one the program itself knows (it learns it when the window manager has placed it).
    QPoint last(-1, -1);
    bool haveLast = false;
    return waitUntil(
        [&] {
            *target = ask(request);
            if (!target->value(QStringLiteral("found")).toBool()
                || !target->value(QStringLiteral("exposed")).toBool()) {
                haveLast = false;
                return false;
            }
            QPoint now;
            if (!m_desktop.windowOrigin(target->value(QStringLiteral("win")).toString(), &now)) {
                haveLast = false;
                return false;
            }
            const QPoint inWindow(target->value(QStringLiteral("wx")).toInt(),
                                  target->value(QStringLiteral("wy")).toInt());
            const QPoint known(target->value(QStringLiteral("x")).toInt(),
                               target->value(QStringLiteral("y")).toInt());
            const bool settled = now + inWindow == known || (haveLast && now == last);
            last = now;
            haveLast = true;
            *origin = now;
            return settled;
        },
        15000);
}

bool Scenario::press(const QString &request, Clicks clicks, Aim aim)
{
    const char *const taken = clicks == Clicks::Two ? "double" : "press";
    // Whether a click reached the target: the program received it (the press and the double
    // click) first on the target or on a widget inside it, and the release, when it went to
    // the same widget (not to a window the press opened), inside it, as a button needs.
    const auto reached = [&](const QJsonObject &after, const QJsonObject &before,
                             const QString &id) {
        if (countOf(after, taken) <= countOf(before, taken))
            return false;
        const QJsonObject got = after.value(QLatin1String(taken)).toObject();
        const QJsonObject release = after.value(QStringLiteral("release")).toObject();
        return pathHas(got, id)
               && (clicks == Clicks::Two || countOf(after, "release") <= countOf(before, "release")
                   || release.value(QStringLiteral("path")) != got.value(QStringLiteral("path"))
                   || release.value(QStringLiteral("inside")).toBool());
    };
    QString missed;
    QJsonObject lastBefore;
    QString lastId;
    qint64 lastPid = 0;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // A person looks before clicking again: a box (or a window) whose button was clicked and
        // is now gone took the click, however late the program said so.
        if (attempt > 1) {
            settle();
            if (!ask(request).value(QStringLiteral("found")).toBool()) {
                std::fprintf(stderr, "scenario: \"%s\" is gone after the click: it took\n",
                             qPrintable(request));
                // As after any click that closes a window: the next key waits for the
                // keyboard to come back to a window of the program.
                keyboardBack(QString(), QString());
                return true;
            }
        }
        QJsonObject target;
        QPoint origin;
        if (!placed(request, &target, &origin)) {
            shot(QStringLiteral("sem-alvo"));
            ADD_FAILURE() << "\"" << request.toStdString() << "\" is not on the screen"
                          << missed.toStdString();
            return false;
        }
        const qint64 pid = programPid();
        const QJsonObject before = Probe(m_desktop.probeFolder()).ask(pid, QStringLiteral("input"));
        if (before.isEmpty()) {
            ADD_FAILURE() << "the program does not answer before a click on "
                          << request.toStdString();
            return false;
        }
        // A person looks again before clicking again: the last click may have come late.
        if (pid == lastPid && reached(before, lastBefore, lastId)) {
            std::fprintf(stderr, "scenario: the click on \"%s\" came late; not clicked again\n",
                         qPrintable(request));
            settle();
            return true;
        }
        const int w = target.value(QStringLiteral("w")).toInt();
        const int h = target.value(QStringLiteral("h")).toInt();
        const QPoint at = origin
                          + QPoint(target.value(QStringLiteral("wx")).toInt(),
                                   target.value(QStringLiteral("wy")).toInt())
                          + (aim == Aim::Box ? QPoint(8, h / 2) : QPoint(w / 2, h / 2));
        if (clicks == Clicks::Two)
            m_desktop.doubleClick(at.x(), at.y());
        else
            m_desktop.click(at.x(), at.y());
        // The program has the click once its probe has noted it: the press and its release,
        // or the double click.
        QJsonObject after;
        const bool noted = waitUntil(
            [&] {
                after = Probe(m_desktop.probeFolder()).ask(pid, QStringLiteral("input"));
                return after.isEmpty()
                       || (countOf(after, taken) > countOf(before, taken)
                           && (clicks == Clicks::Two
                               || countOf(after, "release") > countOf(before, "release")));
            },
            3000);
        const QString id = target.value(QStringLiteral("id")).toString();
        if (after.isEmpty()) {
            // The program ended on the click (the company's setup starts it again): it stops
            // answering, then its process ends.
            if (waitUntil([&] { return processEnded(pid) || programPid() != pid; }, 60000))
                return true;
            ADD_FAILURE() << "the program does not answer after a click on "
                          << request.toStdString();
            return false;
        }
        if (reached(after, before, id)) {
            // Clicked in a window that did not hold the keyboard: what is typed next goes to it
            // (or to the window the click opened) once the window manager has handed it over;
            // a window the click closed hands nothing.
            if (!target.value(QStringLiteral("active")).toBool()) {
                const qint64 activations = before.value(QStringLiteral("activations")).toInteger();
                const auto handed = [&] {
                    return ask(QStringLiteral("input")).value(QStringLiteral("activations")).toInteger()
                               > activations
                           || !ask(request).value(QStringLiteral("found")).toBool();
                };
                if (!waitUntil(handed, 3000)) {
                    m_desktop.xdotool({QStringLiteral("windowactivate"),
                                       target.value(QStringLiteral("win")).toString()});
                    waitUntil(handed, 5000);
                }
            }
            // Its handler has run once the program answers from its event loop again.
            settle();
            return true;
        }
        lastBefore = before;
        lastId = id;
        lastPid = pid;
        const char *const where = noted ? "went elsewhere" : "was not received";
        missed += QStringLiteral("; click %1 at %2,%3 %4")
                      .arg(attempt)
                      .arg(at.x())
                      .arg(at.y())
                      .arg(QString::fromLatin1(where));
        std::fprintf(stderr, "scenario: the click on \"%s\" at %d,%d %s; clicking again\n",
                     qPrintable(request), at.x(), at.y(), where);
    }
    shot(QStringLiteral("clique-perdido"));
    ADD_FAILURE() << "four clicks did not reach \"" << request.toStdString() << "\""
                  << missed.toStdString();
    return false;
}

void Scenario::click(const QString &name)
{
    const QJsonObject c = control(name);
    if (!c.value(QStringLiteral("found")).toBool())
        return;
    if (!c.value(QStringLiteral("enabled")).toBool(true))
        ADD_FAILURE() << name.toStdString() << " is disabled";
    press(QStringLiteral("find ") + name);
}

void Scenario::action(const QString &name)
{
    const QJsonObject where = ask(QStringLiteral("ribbon ") + name);
    if (!where.value(QStringLiteral("found")).toBool()) {
        ADD_FAILURE() << "no ribbon action " << name.toStdString();
        return;
    }
    if (!where.value(QStringLiteral("enabled")).toBool())
        ADD_FAILURE() << "ribbon action " << name.toStdString() << " is disabled";
    clickTab(where.value(QStringLiteral("tab")).toString());
    click(name);
    settle();
}

void Scenario::tick(const QString &name)
{
    if (control(name).value(QStringLiteral("found")).toBool())
        press(QStringLiteral("find ") + name, Clicks::One, Aim::Box);
}

void Scenario::doubleClick(const QString &name)
{
    if (control(name).value(QStringLiteral("found")).toBool())
        press(QStringLiteral("find ") + name, Clicks::Two);
}

void Scenario::clickTab(const QString &caption)
{
    press(QStringLiteral("tab ") + caption);
}

bool Scenario::clickButton(const QString &caption)
{
    return press(QStringLiteral("button ") + caption);
}

void Scenario::clickCell(const QString &grid, int row, int column)
{
    press(QStringLiteral("cell %1 %2 %3").arg(grid).arg(row).arg(column));
}

void Scenario::doubleClickCell(const QString &grid, int row, int column)
{
    press(QStringLiteral("cell %1 %2 %3").arg(grid).arg(row).arg(column), Clicks::Two);
}

QString Scenario::cell(const QString &grid, int row, const QString &heading) const
{
    const QJsonArray headers =
        ask(QStringLiteral("rows ") + grid).value(QStringLiteral("headers")).toArray();
    for (int c = 0; c < headers.size(); ++c)
        if (headers[c].toString() == heading)
            return ask(QStringLiteral("cell %1 %2 %3").arg(grid).arg(row).arg(c))
                .value(QStringLiteral("text"))
                .toString();
    ADD_FAILURE() << "no column " << heading.toStdString() << " in " << grid.toStdString();
    return {};
}

int Scenario::rows(const QString &grid) const
{
    return ask(QStringLiteral("rows ") + grid).value(QStringLiteral("rows")).toInt();
}

void Scenario::typeInto(const QString &name, const QString &text)
{
    click(name);
    type(text);
    settle();
}

void Scenario::type(const QString &text)
{
    send(int(text.size()), [&] { m_desktop.type(text); });
}

void Scenario::key(const QString &keys)
{
    send(int(keys.count(QLatin1Char(' '))) + 1, [&] { m_desktop.key(keys); });
}

void Scenario::send(int keys, const std::function<void()> &typing)
{
    const Probe probe(m_desktop.probeFolder());
    qint64 pid = programPid();
    QJsonObject before = probe.ask(pid, QStringLiteral("input"));
    if (before.value(QStringLiteral("holder")).toString().isEmpty()) {
        keyboardBack(QString(), QString());
        pid = programPid();
        before = probe.ask(pid, QStringLiteral("input"));
    }
    typing();
    // Every key received; or a box came up on one of them and took the keyboard from what
    // followed, as it does from a person typing.
    QJsonObject after;
    bool interrupted = false;
    const bool received = waitUntil(
        [&] {
            after = probe.ask(pid, QStringLiteral("input"));
            if (after.isEmpty()
                || after.value(QStringLiteral("keys")).toInteger()
                       >= before.value(QStringLiteral("keys")).toInteger() + keys)
                return true;
            const QString modal = after.value(QStringLiteral("modal")).toString();
            interrupted = !modal.isEmpty() && modal != before.value(QStringLiteral("modal")).toString();
            return interrupted;
        },
        3000 + 60 * keys);
    if (after.isEmpty()) {
        // The program ended on the key, or does not answer.
        if (!waitUntil([&] { return processEnded(pid) || programPid() != pid; }, 60000))
            ADD_FAILURE() << "the program does not answer after keys were sent";
        return;
    }
    if (!received && !interrupted) {
        shot(QStringLiteral("teclas-perdidas"));
        ADD_FAILURE() << "the program received "
                      << after.value(QStringLiteral("keys")).toInteger()
                             - before.value(QStringLiteral("keys")).toInteger()
                      << " of the " << keys << " keys sent";
    }
}

void Scenario::choose(const QString &combo, const QString &item)
{
    click(combo);
    settle();
    type(item);
    key(QStringLiteral("Return"));
    settle();
    const QString now = text(combo);
    if (!now.startsWith(item, Qt::CaseInsensitive))
        ADD_FAILURE() << combo.toStdString() << " shows " << now.toStdString() << ", not "
                      << item.toStdString();
}

QStringList Scenario::otherWindows(const QString &win) const
{
    // A tooltip or a list dropped down is no window left open.
    static const QStringList passing{QStringLiteral("QTipLabel"), QStringLiteral("QMenu"),
                                     QStringLiteral("QComboBoxPrivateContainer")};
    QStringList titles;
    for (const QJsonValue &w : ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray()) {
        const QJsonObject o = w.toObject();
        if (o.value(QStringLiteral("win")).toString() != win
            && !passing.contains(o.value(QStringLiteral("class")).toString()))
            titles << o.value(QStringLiteral("title")).toString();
    }
    return titles;
}

QJsonObject Scenario::messageBox() const
{
    const QJsonArray windows =
        ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue &w : windows) {
        QJsonObject o = w.toObject();
        if (o.contains(QStringLiteral("message")))
            return o;
        // The program's own message window, shown modally with its OK button.
        if (o.value(QStringLiteral("class")).toString() == QLatin1String("TfrmMensagem")
            && o.value(QStringLiteral("modal")).toBool()) {
            QStringList texts;
            for (const QJsonValue &t : o.value(QStringLiteral("texts")).toArray())
                texts << t.toString();
            o.insert(QStringLiteral("message"), texts.join(QLatin1Char('\n')));
            return o;
        }
    }
    return {};
}

bool Scenario::keyboardBack(const QString &leaving, const QString &under)
{
    const auto holds = [&] {
        const QJsonObject k = ask(QStringLiteral("keyboard"));
        return k.value(QStringLiteral("found")).toBool()
               && (leaving.isEmpty() || k.value(QStringLiteral("id")).toString() != leaving);
    };
    if (waitUntil(holds, 3000))
        return true;
    // The window manager left no window of the program with the keyboard: a person clicks the
    // window in front: a box (or another modal window), else the one under the box they
    // answered, else the one last in front.
    QString front;
    QString latestWin;
    qint64 latest = -1;
    for (const QJsonValue &w :
         ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray()) {
        const QJsonObject o = w.toObject();
        if (o.value(QStringLiteral("id")).toString() == leaving)
            continue;
        if (front.isEmpty() && o.value(QStringLiteral("modal")).toBool())
            front = o.value(QStringLiteral("win")).toString();
        if (o.value(QStringLiteral("activated")).toInteger() > latest) {
            latest = o.value(QStringLiteral("activated")).toInteger();
            latestWin = o.value(QStringLiteral("win")).toString();
        }
    }
    if (front.isEmpty())
        front = under.isEmpty() || under == QLatin1String("0") ? latestWin : under;
    if (!front.isEmpty())
        m_desktop.xdotool({QStringLiteral("windowactivate"), front});
    if (waitUntil(holds, 10000))
        return true;
    shot(QStringLiteral("sem-teclado"));
    ADD_FAILURE() << "no window of the program holds the keyboard; windows: "
                  << QJsonDocument(ask(QStringLiteral("windows"))).toJson().toStdString();
    return false;
}

bool Scenario::closeBox(const QJsonObject &box, const std::function<bool()> &answer)
{
    const QString id = box.value(QStringLiteral("id")).toString();
    const QString message = box.value(QStringLiteral("message")).toString();
    // Gone: that box is no longer shown (another may have come in its place).
    const auto gone = [&] {
        const QJsonObject now = messageBox();
        return now.value(QStringLiteral("id")).toString() != id
               || now.value(QStringLiteral("message")).toString() != message;
    };
    // A person answers once, and waits: an answer given again while a slow program closes the
    // box would go to the window under it.
    if (!answer())
        return false;
    if (!waitUntil(gone, 30000)) {
        shot(QStringLiteral("caixa-nao-fechou"));
        ADD_FAILURE() << "the message with \"" << message.toStdString() << "\" did not close";
        return false;
    }
    // The next key goes where the box leaves the keyboard: not before a window holds it.
    keyboardBack(id, box.value(QStringLiteral("underWin")).toString());
    return true;
}

bool Scenario::boxHoldsKeyboard(const QJsonObject &box)
{
    const QString id = box.value(QStringLiteral("id")).toString();
    const auto holds = [&] {
        return ask(QStringLiteral("keyboard")).value(QStringLiteral("id")).toString() == id;
    };
    if (waitUntil(holds, 3000))
        return true;
    // The window manager has not handed the box the keyboard: a person clicks on it first.
    m_desktop.xdotool({QStringLiteral("windowactivate"), box.value(QStringLiteral("win")).toString()});
    if (waitUntil(holds, 10000))
        return true;
    shot(QStringLiteral("caixa-sem-teclado"));
    ADD_FAILURE() << "the message with \"" << box.value(QStringLiteral("message")).toString().toStdString()
                  << "\" does not hold the keyboard";
    return false;
}

bool Scenario::answerBox(const QJsonObject &box, const QString &button, Answer how)
{
    // As a clerk at the keyboard answers: Enter for the default button, else the button's
    // accelerator; the mouse only for a button the keyboard cannot reach.
    const QString request =
        QStringLiteral("boxbutton %1 %2").arg(box.value(QStringLiteral("id")).toString(), button);
    QJsonObject target;
    waitUntil([&] {
        target = ask(request);
        return target.value(QStringLiteral("found")).toBool();
    }, 5000);
    if (!target.value(QStringLiteral("found")).toBool()) {
        shot(QStringLiteral("caixa-sem-botao"));
        ADD_FAILURE() << "the message with \"" << box.value(QStringLiteral("message")).toString().toStdString()
                      << "\" has no button " << button.toStdString();
        return false;
    }
    QString keys; // none: clicked
    const QString shortcut = target.value(QStringLiteral("shortcut")).toString();
    if (how == Answer::Key && target.value(QStringLiteral("default")).toBool())
        keys = QStringLiteral("Return");
    else if (how == Answer::Key && shortcut.startsWith(QLatin1String("Alt+")))
        keys = QStringLiteral("alt+") + shortcut.mid(4).toLower();
    if (keys.isEmpty())
        return closeBox(box, [&] { return press(request); });
    return closeBox(box, [&] {
        if (!boxHoldsKeyboard(box))
            return false;
        key(keys);
        return true;
    });
}

bool Scenario::answerWithKey(const QString &keys)
{
    const QJsonObject box = messageBox();
    if (box.isEmpty()) {
        ADD_FAILURE() << "no message to answer with " << keys.toStdString();
        return false;
    }
    return closeBox(box, [&] {
        if (!boxHoldsKeyboard(box))
            return false;
        key(keys);
        return true;
    });
}

void Scenario::expectBox(const QString &part, const QString &button, Answer how)
{
    QJsonObject box;
    waitUntil([&] {
        box = messageBox();
        return !box.isEmpty();
    }, 30000);
    const QString message = box.value(QStringLiteral("message")).toString();
    if (box.isEmpty() || !message.contains(part)) {
        shot(QStringLiteral("caixa-inesperada"));
        ADD_FAILURE() << "expected a message with \"" << part.toStdString() << "\", got \""
                      << message.toStdString() << "\"";
    }
    if (!box.isEmpty()) {
        answerBox(box, button, how);
        settle();
    }
}

void Scenario::passBoxes(const QStringList &expected, int quietMs)
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < patient(quietMs)) {
        settle();
        const QJsonObject box = messageBox();
        if (box.isEmpty()) {
            QThread::msleep(25);
            continue;
        }
        const QString message = box.value(QStringLiteral("message")).toString();
        bool known = false;
        for (const QString &part : expected)
            known = known || message.contains(part);
        if (!known) {
            shot(QStringLiteral("caixa-inesperada"));
            ADD_FAILURE() << "unexpected message: \"" << message.toStdString() << "\"";
            // The step has failed: one try to close it, never a wait on a box that stays.
            answerBox(box, QStringLiteral("OK"));
            return;
        }
        // A box without OK (a question) is not passed over: the step fails once.
        if (!answerBox(box, QStringLiteral("OK")))
            return;
        quiet.restart();
    }
}

void Scenario::noBox(const QString &step)
{
    const QJsonObject box = messageBox();
    if (box.isEmpty())
        return;
    shot(QStringLiteral("erro-") + step);
    ADD_FAILURE() << "unexpected message at " << step.toStdString() << ": \""
                  << box.value(QStringLiteral("message")).toString().toStdString() << "\"";
    // Out of the way, so the next steps show what else is wrong.
    answerWithKey(QStringLiteral("Return"));
}

void Scenario::settle() const
{
    // Until the program has nothing left to do: it answers once its event loop has slept
    // (a long job may outlast one question); a program that ended has nothing to do.
    waitUntil([&] { return programPid() <= 0 || !ask(QStringLiteral("idle")).isEmpty(); }, 120000);
}

void Scenario::shot(const QString &step)
{
    const QString file = QDir(m_shots).filePath(
        QStringLiteral("%1-%2.png").arg(++m_shotNumber, 2, 10, QLatin1Char('0')).arg(step));
    ask(QStringLiteral("shot ") + file);
    // No window of any process on the display (the program's, its helper's) is wider or
    // taller than the screen, frame included.
    int widest = 0, tallest = 0;
    const QStringList sizes = m_desktop.windowSizes(&widest, &tallest);
    // The program's own window at least: an empty listing would pass the check unseen.
    EXPECT_GT(widest, 0) << step.toStdString() << ": no window listed";
    EXPECT_LE(widest, Desktop::kWidth) << step.toStdString() << ": " << sizes.join(", ").toStdString();
    EXPECT_LE(tallest, Desktop::kHeight) << step.toStdString() << ": " << sizes.join(", ").toStdString();
    const QJsonArray windows = ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue &w : windows) {
        const QJsonObject o = w.toObject();
        EXPECT_LE(o.value(QStringLiteral("frameW")).toInt(), Desktop::kWidth)
            << step.toStdString() << ": " << o.value(QStringLiteral("title")).toString().toStdString();
        EXPECT_LE(o.value(QStringLiteral("frameH")).toInt(), Desktop::kHeight)
            << step.toStdString() << ": " << o.value(QStringLiteral("title")).toString().toStdString();
    }
}

void Scenario::stop()
{
    // The program, the one it restarted into and the helpers they started: every process of
    // the display but the X server and its window manager.
    m_desktop.endPrograms();
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}
