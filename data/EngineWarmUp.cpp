#include "data/EngineWarmUp.h"

#include "data/DMServer.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"

#include <QFileInfo>

#include <condition_variable>
#include <optional>
#include <mutex>
#include <thread>

namespace {

struct WarmUp
{
    std::thread thread;
    std::mutex mutex;
    std::condition_variable releasedSignal;
    bool done = false;

    bool released()
    {
        std::lock_guard lock(mutex);
        return done;
    }
};

WarmUp *current = nullptr;

// The parameters the main connection ("KORVA") will attach with, when they name a database file
// of this machine; nothing when the start will go elsewhere or make the file.
std::optional<ConnectionParams> localDatabase()
{
    SqlConnection main(QStringLiteral("KORVA"));
    main.setDefaults(TDMServer::firebirdDefaults());
    main.setLoadParamsOnConnect(true);
    const IniFile ini(main.connectionFile());
    // A workstation set to a remote server attaches there, after its own checks.
    if (ini.readString(QStringLiteral("SERVIDOR_REMOTO"), QStringLiteral("usar_remoto")).trimmed()
        == QLatin1String("sim"))
        return std::nullopt;
    const ConnectionParams p = main.params();
    if (p.driver != QLatin1String("QIBASE") || p.database.isEmpty() || !p.hostName.isEmpty()
        || FirebirdConnect::serverOf(p.database))
        return std::nullopt;
    // Only a whole file: one still to be made or copied is left to the start that makes it.
    const QFileInfo file(p.database);
    if (!file.isFile() || file.size() == 0)
        return std::nullopt;
    return p;
}

} // namespace

namespace EngineWarmUp {

void start(const QStringList &tablesReadFirst)
{
    if (current)
        return;
    std::optional<ConnectionParams> params;
    try {
        params = localDatabase();
    } catch (...) {
        // An unreadable connection file is the main connection's to report.
    }
    if (!params)
        return;
    current = new WarmUp;
    WarmUp *w = current;
    w->thread = std::thread([w, p = *params, tablesReadFirst] {
        SqlConnection warm(QStringLiteral("KORVA_ABERTURA"));
        warm.setParams(p);
        try {
            warm.open();
            for (const QString &table : tablesReadFirst) {
                if (w->released())
                    break;
                warm.value(QStringLiteral("SELECT FIRST 1 1 FROM ") + table);
            }
        } catch (...) {
            // Whatever stops this attachment stops the program's own, which says so.
        }
        std::unique_lock lock(w->mutex);
        w->releasedSignal.wait(lock, [w] { return w->done; });
        lock.unlock();
        warm.releaseThreadConnection();
    });
}

void release()
{
    WarmUp *w = current;
    if (!w)
        return;
    {
        std::lock_guard lock(w->mutex);
        w->done = true;
    }
    w->releasedSignal.notify_one();
}

void finish()
{
    WarmUp *w = current;
    if (!w)
        return;
    release();
    current = nullptr;
    w->thread.join();
    delete w;
}

} // namespace EngineWarmUp
