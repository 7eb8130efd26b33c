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
#include <cstdio>
#include <signal.h>

namespace {

QString binFolder()
{
    const QString bin = qEnvironmentVariable("BRENTA_BIN_DIR");
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

} // namespace

QPoint Scenario::onScreen(const QJsonObject &o, int dx, int dy) const
{
    QPoint origin;
    if (m_desktop.windowOrigin(o.value(QStringLiteral("win")).toString(), &origin))
        return origin + QPoint(o.value(QStringLiteral("wx")).toInt() + dx,
                               o.value(QStringLiteral("wy")).toInt() + dy);
    return {o.value(QStringLiteral("x")).toInt() + dx, o.value(QStringLiteral("y")).toInt() + dy};
}

QPoint Scenario::centreOf(const QJsonObject &o) const
{
    return onScreen(o, o.value(QStringLiteral("w")).toInt() / 2,
                    o.value(QStringLiteral("h")).toInt() / 2);
}

Scenario::Scenario() : m_bin(binFolder()) {}

Scenario::~Scenario()
{
    stop();
}

bool Scenario::prepare(QString *error)
{
    if (!m_home.isValid() || !m_runtime.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // BRENTA_SCENARIO_KEEP keeps the program folder (database, settings) for a look afterwards.
    if (!qEnvironmentVariableIsEmpty("BRENTA_SCENARIO_KEEP")) {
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
    return m_desktop.start(error);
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
    while (clock.elapsed() < ms) {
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

void Scenario::clickAt(const QJsonObject &rect)
{
    const QPoint p = centreOf(rect);
    m_desktop.click(p.x(), p.y());
    settle(200);
}

void Scenario::click(const QString &name)
{
    const QJsonObject c = control(name);
    if (!c.value(QStringLiteral("enabled")).toBool(true))
        ADD_FAILURE() << name.toStdString() << " is disabled";
    clickAt(c);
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
    settle(500);
}

void Scenario::tick(const QString &name)
{
    const QJsonObject c = control(name);
    const QPoint p = onScreen(c, 8, c.value(QStringLiteral("h")).toInt() / 2);
    m_desktop.click(p.x(), p.y());
    settle(200);
}

void Scenario::doubleClick(const QString &name)
{
    const QPoint p = centreOf(control(name));
    m_desktop.doubleClick(p.x(), p.y());
    settle(300);
}

void Scenario::clickTab(const QString &caption)
{
    QJsonObject tab;
    waitUntil([&] {
        tab = ask(QStringLiteral("tab ") + caption);
        return tab.value(QStringLiteral("found")).toBool();
    }, 15000);
    if (!tab.value(QStringLiteral("found")).toBool()) {
        shot(QStringLiteral("sem-aba"));
        ADD_FAILURE() << "no tab " << caption.toStdString();
        return;
    }
    clickAt(tab);
}

bool Scenario::clickButton(const QString &caption)
{
    QJsonObject b;
    waitUntil([&] {
        b = ask(QStringLiteral("button ") + caption);
        return b.value(QStringLiteral("found")).toBool();
    }, 15000);
    if (!b.value(QStringLiteral("found")).toBool()) {
        shot(QStringLiteral("sem-botao"));
        ADD_FAILURE() << "no button " << caption.toStdString();
        return false;
    }
    clickAt(b);
    return true;
}

void Scenario::clickCell(const QString &grid, int row, int column)
{
    QJsonObject cell;
    waitUntil([&] {
        cell = ask(QStringLiteral("cell %1 %2 %3").arg(grid).arg(row).arg(column));
        return cell.value(QStringLiteral("found")).toBool();
    }, 15000);
    if (!cell.value(QStringLiteral("found")).toBool()) {
        ADD_FAILURE() << "no cell " << row << "," << column << " in " << grid.toStdString();
        return;
    }
    clickAt(cell);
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
    m_desktop.type(text);
    settle(200);
}

void Scenario::choose(const QString &combo, const QString &item)
{
    click(combo);
    settle(300);
    m_desktop.type(item);
    m_desktop.key(QStringLiteral("Return"));
    settle(300);
    const QString now = text(combo);
    if (!now.startsWith(item, Qt::CaseInsensitive))
        ADD_FAILURE() << combo.toStdString() << " shows " << now.toStdString() << ", not "
                      << item.toStdString();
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

void Scenario::expectBox(const QString &part, const QString &button)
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
        clickButton(button);
        // The next key goes where the box leaves the keyboard: not before it is gone (another
        // box may follow it).
        const auto gone = [&] {
            const QJsonObject now = messageBox();
            return now.value(QStringLiteral("win")) != box.value(QStringLiteral("win"))
                   || now.value(QStringLiteral("message")) != box.value(QStringLiteral("message"));
        };
        if (!waitUntil(gone, 30000)) {
            shot(QStringLiteral("caixa-nao-fechou"));
            ADD_FAILURE() << "the message with \"" << part.toStdString() << "\" did not close";
        }
        settle(400);
    }
}

void Scenario::passBoxes(const QStringList &expected, int quietMs)
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs) {
        const QJsonObject box = messageBox();
        if (box.isEmpty()) {
            settle(100);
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
            clickButton(QStringLiteral("OK"));
            return;
        }
        // A box without OK (a question) is not passed over: the step fails once.
        if (!clickButton(QStringLiteral("OK")))
            return;
        settle(400);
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
    m_desktop.key(QStringLiteral("Return"));
    settle(400);
}

void Scenario::settle(int ms) const
{
    // A moment for the X server to hand the program what was typed or clicked, then two
    // questions the program answers only from its event loop: a handler still busy with a key
    // holds the answer back until it is done, and what it left for the loop's next turn runs
    // between the two. Waiting the whole time asked for only made the day longer.
    QThread::msleep(ulong(qMin(ms, 120)));
    ask(QStringLiteral("focus"));
    QThread::msleep(ulong(qMin(ms, 60)));
    ask(QStringLiteral("focus"));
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
    // The processes this scenario started: the program, the one it restarted into and the
    // helpers they started, each announced by its probe.
    QList<qint64> pids;
    for (const QFileInfo &f : QDir(m_desktop.probeFolder()).entryInfoList(QDir::Files))
        if (const qint64 pid = f.fileName().toLongLong(); pid > 0 && ::kill(pid_t(pid), 0) == 0)
            pids << pid;
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGTERM);
    waitUntil([&] {
        for (qint64 pid : pids)
            if (::kill(pid_t(pid), 0) == 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) {
                QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                if (stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z "))
                    return false;
            }
        return true;
    }, 10000);
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGKILL);
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}
