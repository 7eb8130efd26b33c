#pragma once

// How the program's Firebird transactions meet another workstation's work. A transaction
// started without parameters of its own (every one Qt's driver starts: a business transaction
// and the one each statement outside it runs in) reads committed data and waits for a row that
// another transaction holds, at most lockTimeoutSeconds(); past it the statement fails as an
// update conflict. Transactions given their own parameters (a read-only snapshot, the
// administration calls) keep them.
namespace FirebirdTransactions {

// Seconds a statement waits for another transaction's lock before it gives up: long enough for
// a till's posting of the same product or title to commit, short enough that a workstation
// left holding a row does not stop the shop.
constexpr int kDefaultLockTimeoutSeconds = 5;

int lockTimeoutSeconds();
// For transactions started from now on; at least one second.
void setLockTimeoutSeconds(int seconds);

} // namespace FirebirdTransactions
