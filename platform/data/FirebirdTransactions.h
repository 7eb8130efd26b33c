#pragma once

#include <functional>

// How the program's Firebird transactions meet another workstation's work. A transaction
// started without parameters of its own (every one Qt's driver starts: a business transaction
// and the one each statement outside it runs in) reads committed data and waits for a row that
// another transaction holds. The engine waits kLockSliceSeconds at a time; the data layer runs
// the statement again until lockTimeoutSeconds() have passed (LockWait), so that the window
// stays painted and says that it waits. Transactions given their own parameters (a read-only
// snapshot, the administration calls) keep them.
namespace FirebirdTransactions {

// Seconds a statement waits for another transaction's lock before it gives up: long enough for
// a till's posting of the same product or title to commit, short enough that a workstation
// left holding a row does not stop the shop.
constexpr int kDefaultLockTimeoutSeconds = 5;

// The engine's own wait for one statement: its shortest. Between two such waits the program
// paints its windows.
constexpr int kLockSliceSeconds = 1;

int lockTimeoutSeconds();
// At least one second.
void setLockTimeoutSeconds(int seconds);

// What a statement that waits for another workstation's lock tells the layer that shows
// windows: true when the wait starts (and again, every time the engine's wait ends and the
// statement is run again: the hook paints meanwhile), false once when the wait is over,
// whichever way it ended. The data layer shows nothing itself.
using WaitHook = std::function<void(bool waiting)>;
void setWaitHook(WaitHook hook);
void notifyWaiting(bool waiting);

// While one lives, the transactions the current thread starts without parameters of their own
// are read-only snapshots: every statement in one sees the database as it stood when it began
// (the reading of a list in packets and parts, which must list a row another workstation
// changes meanwhile once, and not lose it). Such a transaction holds back the engine's
// clean-up of old row versions for every workstation while it lasts: its owner ends it soon.
class ReadOnlySnapshot
{
public:
    ReadOnlySnapshot();
    ~ReadOnlySnapshot();
    ReadOnlySnapshot(const ReadOnlySnapshot &) = delete;
    ReadOnlySnapshot &operator=(const ReadOnlySnapshot &) = delete;
};

} // namespace FirebirdTransactions
