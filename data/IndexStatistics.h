#pragma once

#include <QStringList>

#include <atomic>
#include <memory>

class SqlConnection;
struct ConnectionParams;

// The engine chooses how to reach the rows of a search by what it knows of each index: the
// share of rows one of its values leads to (its statistics). It learns that when the index is
// made and never again by itself: an index made on the empty table of a new database says
// that each value leads to one row, and the engine then walks an index of a few values, or
// joins the tables in the wrong order, as if it did. The statistics of the indexes the
// searches use are set again after an upgrade that changed rows or made indexes, and once a
// day at a start, beside the user's work, as the shop's tables grow.
namespace IndexStatistics {

// The tables whose indexes the searches use: the registries', the receivables' and payables'
// screens', the counter's and the sales documents'.
const QStringList &searchedTables();

// Sets the statistics of every active index of those tables, each in a statement of its own;
// `stop`, when given and set, ends it between two indexes. Answers how many were set. Throws
// DatabaseError when the engine refuses.
int refresh(SqlConnection &connection, const std::atomic<bool> *stop = nullptr);

// The task's name in the database's record of its upkeep (MANUTENCAO_BANCO), whose DATA_ALT
// says when the statistics were last set.
inline const char *const kTarefa = "ESTATISTICAS DOS INDICES";

// Claims today's refresh in the record: true when the statistics were last set before today
// (or never) and no other workstation claimed today first. False without the record (a
// database the upgrade has not brought to it).
bool claimToday(SqlConnection &connection);

// The daily refresh at a start: a thread of its own, on a login of its own with the
// parameters given, claims today's refresh and, when it gets it, sets the statistics. Any
// failure is only the refresh's: the next start tries again. Destroying it stops the refresh
// between two indexes and waits for the thread.
class DailyRefresh
{
public:
    explicit DailyRefresh(const ConnectionParams &params);
    ~DailyRefresh();
    DailyRefresh(const DailyRefresh &) = delete;
    DailyRefresh &operator=(const DailyRefresh &) = delete;

    // Whether the thread has ended (its work done, refused or failed).
    bool finished() const;
    // Waits for the thread to end.
    void wait();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace IndexStatistics
