#include "platform/data/FirebirdTransactions.h"

#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <vector>

namespace FirebirdTransactions {

namespace {

std::atomic<int> g_lockTimeout{kDefaultLockTimeoutSeconds};
thread_local int t_snapshots = 0;

// Made on first use: the layer that installs it may load before this file's statics are.
WaitHook &waitHook()
{
    static WaitHook hook;
    return hook;
}

} // namespace

void setWaitHook(WaitHook hook)
{
    waitHook() = std::move(hook);
}

void notifyWaiting(bool waiting)
{
    if (waitHook())
        waitHook()(waiting);
}

int lockTimeoutSeconds()
{
    return g_lockTimeout.load();
}

void setLockTimeoutSeconds(int seconds)
{
    g_lockTimeout.store(std::max(1, seconds));
}

ReadOnlySnapshot::ReadOnlySnapshot()
{
    ++t_snapshots;
}

ReadOnlySnapshot::~ReadOnlySnapshot()
{
    --t_snapshots;
}

bool readOnlySnapshotAsked()
{
    return t_snapshots > 0;
}

} // namespace FirebirdTransactions

namespace {

// One database of a transaction as the client library takes them in a list.
struct TransactionDatabase
{
    isc_db_handle *database;
    int parameterLength;
    const char *parameters;
};

} // namespace

// Every transaction of the process starts here, the ones Qt's Firebird driver starts included:
// this definition comes before the client library's in the order the dynamic linker looks
// symbols up. The driver gives no parameters, which would make the engine's default: a
// snapshot that meets an update conflict as soon as another workstation commits a change of a
// row it wants to write, and that waits for a lock for ever. Such a transaction gets read
// committed data and waits for a lock one slice at a time instead (the data layer waits the
// rest, painting); parameters given by the caller go through unchanged.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS *status,
                                                               isc_tr_handle *transaction,
                                                               short count, ...)
{
    const unsigned int timeout = unsigned(
        std::min(FirebirdTransactions::kLockSliceSeconds, FirebirdTransactions::lockTimeoutSeconds()));
    const char waiting[] = {isc_tpb_version3,
                            isc_tpb_write,
                            isc_tpb_read_committed,
                            isc_tpb_rec_version,
                            isc_tpb_wait,
                            isc_tpb_lock_timeout,
                            4,
                            char(timeout & 0xFF),
                            char((timeout >> 8) & 0xFF),
                            char((timeout >> 16) & 0xFF),
                            char((timeout >> 24) & 0xFF)};
    static const char snapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                    isc_tpb_wait};
    const bool readOnly = FirebirdTransactions::readOnlySnapshotAsked();
    std::vector<TransactionDatabase> databases(size_t(std::max<short>(count, 0)));
    va_list arguments;
    va_start(arguments, count);
    for (TransactionDatabase &d : databases) {
        d.database = va_arg(arguments, isc_db_handle *);
        d.parameterLength = va_arg(arguments, int);
        d.parameters = va_arg(arguments, const char *);
        if ((d.parameterLength <= 0 || !d.parameters) && readOnly) {
            d.parameterLength = int(sizeof snapshot);
            d.parameters = snapshot;
        } else if (d.parameterLength <= 0 || !d.parameters) {
            d.parameterLength = int(sizeof waiting);
            d.parameters = waiting;
        }
    }
    va_end(arguments);
    return isc_start_multiple(status, transaction, count, databases.data());
}
