// What a person waits for, measured from outside the program over fresh processes: each
// iteration starts the real program or tool as a command does (posix_spawn of the binary
// beside this one) and the time runs from the start to the moment waited for. Each job shows
// the least (min_ms) and the middle (median_ms) of its processes.
// - ComandoBrentaDbCreate: `brenta-db create FILE` to its exit (a new database each time).
// - ComandoBrentaDbUpgrade: `brenta-db upgrade FILE` on a current database, to its exit.
// - JanelaDeLogin: `brenta` on an X display (Xvfb with openbox) to its login window painted.
// - JanelaPrincipalAposEnter: from the Enter in the login's password (typed through the X
//   server) to the main window painted, both times taken by the program's clock, less the time
//   the start's message boxes waited for their Enter.
// The windows' times come from benchmarks/preload (loaded with LD_PRELOAD), which notes when a
// window is first painted and when Enter is pressed; the program itself has no such feature.
//
// A time alone says little on a shared machine, whose load moves it several times over: each
// job also times a reference in the same run, a process of it right after each of the
// program's, and shows the reference's middle (ref_median_ms) and the middle of the ratios of
// each pair (razao), which the load moves far less. The references (benchmarks/reference):
// - create: a plain copy of the template file (`cp`) plus the bare attachment to the copy;
// - upgrade: the bare attachment (reference_attach: the embedded engine attaches to the
//   database and detaches, with the program's character set and ICU shortcut);
// - login window: a bare Qt Widgets program (reference_window) to its window, of the login
//   window's size, painted;
// - main window: in that bare program, from the Enter typed in its window to a second window,
//   maximized as the main window is, painted; plus the time of one check of a password against
//   its stored form (PasswordHash::verify, in this process), which every login spends by
//   design to slow the guessing of passwords.
#include "Desktop.h"

#include "core/PasswordHash.h"
#include "core/upgrade/DatabaseCreator.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr char kSenha[] = "bench123";

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

QString bin(const QString &program)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(program);
}

// A started program: its process id, and the time just before it was started.
struct Started
{
    pid_t pid = -1;
    long long at = 0;
};

Started spawn(const QString &program, const QStringList &arguments,
              const QProcessEnvironment &environment)
{
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString &a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<QByteArray> env;
    for (const QString &e : environment.toStringList())
        env.push_back(e.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The program's output would only slow it on a terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Started s;
    s.at = nowNs();
    if (posix_spawn(&s.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        s.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return s;
}

// Waits for the program's exit; its exit code, or -1 when it did not end normally.
int waitExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    waitExit(pid);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The figures of a job's processes beside Google Benchmark's mean; with the reference's
// processes (one after each of the program's), the reference's figures and the middle of the
// ratios of each pair.
void report(benchmark::State &state, const std::vector<double> &ms,
            const std::vector<double> &references = {})
{
    if (ms.empty())
        return;
    state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["median_ms"] = median(ms);
    state.counters["processos"] = double(ms.size());
    if (references.size() != ms.size())
        return;
    std::vector<double> ratios;
    for (size_t i = 0; i < ms.size(); ++i)
        ratios.push_back(ms[i] / references[i]);
    state.counters["ref_min_ms"] = *std::min_element(references.begin(), references.end());
    state.counters["ref_median_ms"] = median(references);
    state.counters["razao"] = median(ratios);
}

// Runs the program from its start to its exit: the milliseconds it took, or nothing when it
// failed.
std::optional<double> timeToExit(const QString &program, const QStringList &arguments)
{
    const Started s = spawn(program, arguments, QProcessEnvironment::systemEnvironment());
    const int code = s.pid < 0 ? -1 : waitExit(s.pid);
    const double elapsed = double(nowNs() - s.at) / 1e6;
    if (code != 0)
        return std::nullopt;
    return elapsed;
}

// A program folder as scripts/run leaves it: a database made by the tool with MASTER's
// password, the connection file naming it, the wait-screen helper beside it; the company set
// up, so that the start runs no first-run setup.
class Installation
{
public:
    Installation()
    {
        m_database = m_home.filePath(QStringLiteral("KORVA.FDB"));
        QFile password(m_home.filePath(QStringLiteral("senha.txt")));
        if (!password.open(QIODevice::WriteOnly) || password.write(kSenha) < 0)
            return;
        password.close();
        const Started s = spawn(bin(QStringLiteral("brenta-db")),
                                {QStringLiteral("create"), QStringLiteral("--master-password-file"),
                                 password.fileName(), m_database},
                                QProcessEnvironment::systemEnvironment());
        if (s.pid < 0 || waitExit(s.pid) != 0)
            return;
        {
            SqlConnection c(QStringLiteral("BENCH"));
            ConnectionParams p = TDMServer::firebirdDefaults();
            p.database = m_database;
            c.setParams(p);
            c.execute(QStringLiteral("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA', "
                                     "TIPO_REGIME = 'S' WHERE ID = 1"));
            // The embedded engine holds the file for one process: the program's.
            c.releaseThreadConnection();
        }
        QFile settings(m_home.filePath(QStringLiteral("dbxconnections.ini")));
        if (!settings.open(QIODevice::WriteOnly))
            return;
        settings.write(QStringLiteral("[KORVA]\r\nDatabase=%1\r\n\r\n[DBNFE]\r\nDatabase=%1\r\n")
                           .arg(m_database)
                           .toUtf8());
        settings.close();
        QFile::link(bin(QStringLiteral("ScreenProgress")),
                    m_home.filePath(QStringLiteral("ScreenProgress")));
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    QString home() const { return m_home.path(); }
    QString database() const { return m_database; }

private:
    QTemporaryDir m_home;
    QString m_database;
    bool m_ready = false;
};

// The program (or the bare reference) on the benchmark's X display, its windows' times noted in
// a file.
class Session
{
public:
    Session(const Desktop &desktop, const Installation &installation,
            const QString &program = bin(QStringLiteral("brenta")),
            const QStringList &arguments = {})
    {
        m_times = m_user.filePath(QStringLiteral("janelas.txt"));
        QProcessEnvironment env = desktop.environment(bin(QStringLiteral("libbench_window_shown.so")));
        env.remove(QStringLiteral("BRENTA_PROBE_DIR"));
        env.insert(QStringLiteral("BENCH_WINDOW_SHOWN"), m_times);
        env.insert(QStringLiteral("BRENTA_HOME"), installation.home());
        // A user of this computer as on a shop's first day: no login remembered.
        env.insert(QStringLiteral("HOME"), m_user.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_user.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_user.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_user.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_user.path());
        m_started = spawn(program, arguments, env);
    }
    ~Session() { stop(m_started.pid); }

    long long startedAt() const { return m_started.at; }

    // When the program noted the event ("shown fPrincipal"), waiting for it up to a minute;
    // nothing when it did not come or the program ended.
    std::optional<long long> waitFor(const QByteArray &event)
    {
        const long long deadline = nowNs() + 60'000'000'000LL;
        while (nowNs() < deadline) {
            if (const auto at = lastOf(event))
                return at;
            int status = 0;
            if (waitpid(m_started.pid, &status, WNOHANG) == m_started.pid) {
                m_started.pid = -1;
                return std::nullopt;
            }
            QThread::usleep(500);
        }
        return std::nullopt;
    }

    // Every event the program noted, in order: (what and window, when).
    std::vector<std::pair<QByteArray, long long>> events() const
    {
        std::vector<std::pair<QByteArray, long long>> out;
        QFile f(m_times);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const int space = line.lastIndexOf(' ');
            if (space > 0)
                out.emplace_back(line.left(space), line.mid(space + 1).toLongLong());
        }
        return out;
    }

    bool running()
    {
        int status = 0;
        if (m_started.pid > 0 && waitpid(m_started.pid, &status, WNOHANG) == m_started.pid)
            m_started.pid = -1;
        return m_started.pid > 0;
    }

    // When the program last noted the event ("key FrmLogin"), if it did.
    std::optional<long long> lastOf(const QByteArray &event) const
    {
        QFile f(m_times);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        std::optional<long long> at;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith(event + ' '))
                at = line.mid(event.size() + 1).toLongLong();
        }
        return at;
    }

    // How many times the program noted the event.
    int count(const QByteArray &event) const
    {
        int n = 0;
        for (const auto &[what, at] : events())
            n += what == event;
        return n;
    }

    // The size the window had when first painted ("size FrmLogin 420x260").
    std::optional<QSize> sizeOf(const QByteArray &window) const
    {
        QFile f(m_times);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray prefix = "size " + window + ' ';
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.startsWith(prefix))
                continue;
            const QList<QByteArray> wh = line.mid(prefix.size()).split('x');
            if (wh.size() == 2)
                return QSize(wh[0].toInt(), wh[1].toInt());
        }
        return std::nullopt;
    }

private:
    QTemporaryDir m_user;
    QString m_times;
    Started m_started;
};

Installation &installation()
{
    static Installation i;
    return i;
}

Desktop *desktop(benchmark::State &state)
{
    static Desktop d;
    static QString failure;
    static bool started = d.start(&failure);
    if (!started) {
        state.SkipWithError(("no X display: " + failure).toUtf8().constData());
        return nullptr;
    }
    return &d;
}

// Each round runs `brenta-db` with the arguments from its start to its exit, then the
// reference; `before` readies the round outside the timing.
void timeTool(benchmark::State &state, const QStringList &arguments,
              const std::function<std::optional<double>()> &reference,
              const std::function<void()> &before = {})
{
    std::vector<double> ms, references;
    for (auto _ : state) {
        if (before)
            before();
        const auto elapsed = timeToExit(bin(QStringLiteral("brenta-db")), arguments);
        if (!elapsed) {
            state.SkipWithError(("brenta-db " + arguments.first() + " failed").toUtf8().constData());
            break;
        }
        const auto referenceMs = reference();
        if (!referenceMs) {
            state.SkipWithError("the reference failed");
            break;
        }
        state.SetIterationTime(*elapsed / 1e3);
        ms.push_back(*elapsed);
        references.push_back(*referenceMs);
    }
    report(state, ms, references);
}

// The bare attachment to the database and its detachment, start to exit.
std::optional<double> bareAttach(const QString &database)
{
    return timeToExit(bin(QStringLiteral("reference_attach")), {database});
}

void ComandoBrentaDbCreate(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("NOVO.FDB"));
    const QString copy = dir.filePath(QStringLiteral("COPIA.FDB"));
    const QString cp = QStandardPaths::findExecutable(QStringLiteral("cp"));
    // The reference: a plain copy of the template, then the bare attachment to the copy.
    const auto reference = [&]() -> std::optional<double> {
        QFile::remove(copy);
        const auto copied = timeToExit(cp, {DatabaseCreator::templatePath(), copy});
        const auto attached = copied ? bareAttach(copy) : std::nullopt;
        if (!attached)
            return std::nullopt;
        return *copied + *attached;
    };
    timeTool(state, {QStringLiteral("create"), file}, reference, [&] { QFile::remove(file); });
}
BENCHMARK(ComandoBrentaDbCreate)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The installation and the X display the window jobs need; nothing when one is missing (the
// run says why).
Desktop *windowsReady(benchmark::State &state)
{
    Desktop *d = desktop(state);
    if (d && !installation().ready()) {
        state.SkipWithError("the installation was not made");
        return nullptr;
    }
    return d;
}

void ComandoBrentaDbUpgrade(benchmark::State &state)
{
    if (!installation().ready()) {
        state.SkipWithError("the installation was not made");
        return;
    }
    const QString database = installation().database();
    timeTool(state, {QStringLiteral("upgrade"), database}, [&] { return bareAttach(database); });
}
BENCHMARK(ComandoBrentaDbUpgrade)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The bare Qt program with a first window of the login window's size.
QStringList bareWindowArguments(const std::optional<QSize> &login)
{
    const QSize size = login.value_or(QSize(400, 300));
    return {QString::number(size.width()), QString::number(size.height())};
}

void JanelaDeLogin(benchmark::State &state)
{
    Desktop *d = windowsReady(state);
    if (!d)
        return;
    std::vector<double> ms, references;
    for (auto _ : state) {
        std::optional<QSize> size;
        {
            Session session(*d, installation());
            const auto shown = session.waitFor("shown FrmLogin");
            if (!shown) {
                state.SkipWithError("the login window did not show");
                break;
            }
            const double elapsed = double(*shown - session.startedAt()) / 1e6;
            state.SetIterationTime(elapsed / 1e3);
            ms.push_back(elapsed);
            size = session.sizeOf("FrmLogin");
        }
        Session bare(*d, installation(), bin(QStringLiteral("reference_window")),
                     bareWindowArguments(size));
        const auto shown = bare.waitFor("shown Primeira");
        if (!shown) {
            state.SkipWithError("the bare window did not show");
            break;
        }
        references.push_back(double(*shown - bare.startedAt()) / 1e6);
    }
    report(state, ms, references);
}
BENCHMARK(JanelaDeLogin)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The reference of the main window: in the bare program, the Enter typed in its window to its
// second window painted, plus one check of a password against its stored form.
std::optional<double> bareSecondWindow(Desktop &d, const std::optional<QSize> &login)
{
    static const QString stored = PasswordHash::hash(QString::fromLatin1(kSenha));
    Session bare(d, installation(), bin(QStringLiteral("reference_window")),
                 bareWindowArguments(login));
    if (!bare.waitFor("shown Primeira"))
        return std::nullopt;
    d.key(QStringLiteral("Return"));
    const auto second = bare.waitFor("shown Segunda");
    const auto key = bare.lastOf("key Primeira");
    if (!second || !key)
        return std::nullopt;
    const long long checkStart = nowNs();
    if (!PasswordHash::verify(QString::fromLatin1(kSenha), stored))
        return std::nullopt;
    const long long check = nowNs() - checkStart;
    return double(*second - *key + check) / 1e6;
}

void JanelaPrincipalAposEnter(benchmark::State &state)
{
    Desktop *d = windowsReady(state);
    if (!d)
        return;
    std::vector<double> ms, references;
    for (auto _ : state) {
        std::optional<QSize> size;
        {
            Session session(*d, installation());
            if (!session.waitFor("shown FrmLogin")) {
                state.SkipWithError("the login window did not show");
                break;
            }
            size = session.sizeOf("FrmLogin");
            // As a person types: the user, Enter to the password, the password, Enter.
            d->type(QStringLiteral("MASTER"));
            d->key(QStringLiteral("Return"));
            d->type(QString::fromLatin1(kSenha));
            d->key(QStringLiteral("Return"));
            // The time runs from the second Enter, once the program has taken it.
            const long long keyDeadline = nowNs() + 60'000'000'000LL;
            while (session.count("key FrmLogin") < 2 && nowNs() < keyDeadline
                   && session.running())
                QThread::usleep(500);
            // Messages the start shows before the main window (here: no Internet for the
            // version check, the company's general settings missing) are answered with Enter
            // as a person does, and the time they waited for the reader is not the program's.
            const auto login = session.lastOf("key FrmLogin");
            std::optional<long long> shown;
            long long reading = 0;
            size_t seen = 0;
            long long boxShown = -1; // when the box waiting for its Enter showed
            const long long deadline = nowNs() + 120'000'000'000LL;
            while (!shown && nowNs() < deadline && session.running()) {
                const auto events = session.events();
                for (; seen < events.size(); ++seen) {
                    const auto &[what, at] = events[seen];
                    if (!login || at <= *login)
                        continue;
                    if (what == "shown fPrincipal") {
                        shown = at;
                    } else if (what == "shown -") {
                        boxShown = at;
                        d->key(QStringLiteral("Return"));
                    } else if (what.startsWith("key ") && boxShown >= 0) {
                        reading += at - boxShown;
                        boxShown = -1;
                    }
                }
                QThread::usleep(500);
            }
            if (!shown || !login) {
                state.SkipWithError("the main window did not show after the login");
                break;
            }
            const double elapsed = double(*shown - *login - reading) / 1e6;
            state.SetIterationTime(elapsed / 1e3);
            ms.push_back(elapsed);
        }
        const auto reference = bareSecondWindow(*d, size);
        if (!reference) {
            state.SkipWithError("the bare program's second window did not show");
            break;
        }
        references.push_back(*reference);
    }
    report(state, ms, references);
}
BENCHMARK(JanelaPrincipalAposEnter)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
