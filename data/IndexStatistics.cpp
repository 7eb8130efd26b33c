/*
 * Recomputes the optimizer statistics of the indexes on a fixed list of tables, at most one
 * claimed run a day per database. DailyRefresh starts a thread that opens its own connection, asks
 * claimToday for the day and, if granted, calls refresh. The thread and its owner share one State:
 * an atomic stop flag going in, and a done flag under a mutex coming out.
 */
#include "data/IndexStatistics.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace IndexStatistics {

const QStringList &searchedTables()
{
    static const QStringList tables{
        QStringLiteral("CLIENTE"),           QStringLiteral("FORNECEDOR"),
        QStringLiteral("VENDEDOR"),          QStringLiteral("MUNICIPIO"),
        QStringLiteral("TRANSPORTADORA"),    QStringLiteral("PRODUTO"),
        QStringLiteral("PRODUTOESTOQUE"),    QStringLiteral("PRODUTO_FORNECEDOR"),
        QStringLiteral("PRODUTO_MARCA"),     QStringLiteral("LANCAMENTO_A_RECEBER"),
        QStringLiteral("LANCAMENTO_A_RECEBER_PG"), QStringLiteral("LANCAMENTO_A_PAGAR"),
        QStringLiteral("LANCAMENTO_A_PAGAR_PG"), QStringLiteral("CUPOMFISCAL"),
        QStringLiteral("CUPOMITEM"),         QStringLiteral("NOTAFISCAL"),
        QStringLiteral("NOTAFISCAL_ITEM"),   QStringLiteral("CHEQUE_EXTERNO"),
        QStringLiteral("TITULO_COBRANCA"),
    };
    return tables;
}

int refresh(SqlConnection &connection, const std::atomic<bool> *stop)
{
    // All names are collected first, and the inner block ends the catalogue query before the first
    // SET STATISTICS runs.
    QStringList indexes;
    {
        // The join supplies only the inner quotes, giving IN ('CLIENTE', 'FORNECEDOR', ...). A
        // null flag counts as 0, so such an index is taken as active and not a system one.
        QSqlQuery q = connection.query(
            QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE "
                           "RDB$RELATION_NAME IN ('%1') AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 "
                           "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME, "
                           "RDB$INDEX_NAME")
                .arg(searchedTables().join(QStringLiteral("', '"))));
        while (q.next())
            indexes << q.value(0).toString();
    }
    int set = 0;
    for (const QString &index : std::as_const(indexes)) {
        if (stop && *stop)
            break;
        // The names come from the engine's own catalogue; quoted, as the engine keeps them.
        QString quoted = index;
        // An embedded quote is doubled, so A"B is sent as "A""B" and stays one identifier.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        connection.executeDirect(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(quoted));
        ++set;
    }
    return set;
}

// CURRENT_DATE compares as today's midnight: a row stamped yesterday at 23:50 is updated and
// claimed, one stamped today at 08:00 is not.
bool claimToday(SqlConnection &connection)
{
    const QString tarefa = QString::fromLatin1(kTarefa);
    try {
        // One statement decides, so that two workstations starting together cannot both claim
        // the day: the row's update, or its first insert (the key refuses the second).
        if (connection.execute(QStringLiteral("UPDATE MANUTENCAO_BANCO SET DATA_ALT = "
                                              "CURRENT_TIMESTAMP WHERE TAREFA = :pa0 AND "
                                              "(DATA_ALT IS NULL OR DATA_ALT < CURRENT_DATE)"),
                               {tarefa})
            > 0)
            return true;
        // No row updated means either already claimed today or no row yet; only the second goes on
        // to the insert.
        if (connection.exists(QStringLiteral("SELECT 1 FROM MANUTENCAO_BANCO WHERE TAREFA = :pa0"),
                              {tarefa}))
            return false;
        connection.execute(QStringLiteral("INSERT INTO MANUTENCAO_BANCO (TAREFA, DATA_ALT) "
                                          "VALUES (:pa0, CURRENT_TIMESTAMP)"),
                           {tarefa});
        return true;
    } catch (const DatabaseError &) {
        // Any database error counts as not claimed, including the insert that lost the race.
        return false;
    }
}

struct DailyRefresh::State
{
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

DailyRefresh::DailyRefresh(const ConnectionParams &params) : m_state(std::make_shared<State>())
{
    m_state->thread = std::thread([state = m_state, params] {
        {
            // Connections belong to the thread that made them: this one is the thread's own.
            SqlConnection own(QStringLiteral("KORVA_ESTATISTICAS"));
            own.setParams(params);
            try {
                // Stop is tested before claiming, so a program closed at once leaves the day
                // unclaimed.
                if (!state->stop && claimToday(own))
                    refresh(own, &state->stop);
            } catch (const std::exception &) {
                // The user's work goes on; the next start tries again.
            }
            own.releaseThreadConnection();
        }
        // Set after the block has released the connection, so whoever returns from wait() finds it
        // already let go.
        const std::lock_guard lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
    });
}

DailyRefresh::~DailyRefresh()
{
    // Stop is read only between indexes, so the join can last as long as the statement then
    // running.
    m_state->stop = true;
    if (m_state->thread.joinable())
        m_state->thread.join();
}

bool DailyRefresh::finished() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->done;
}

void DailyRefresh::wait()
{
    std::unique_lock lock(m_state->mutex);
    // The predicate makes this return at once when the thread ended before the call.
    m_state->ended.wait(lock, [this] { return m_state->done; });
}

} // namespace IndexStatistics
