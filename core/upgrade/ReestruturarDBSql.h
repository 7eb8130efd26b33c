#pragma once

#include "data/UpgradeServices.h"
#include "platform/Exceptions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class SqlConnection;

// The schema upgrade: a fixed script of DDL and DML statements that brings any older main
// database to the structure this version expects. It keeps no record of what ran before:
// every statement runs on every upgrade, so the script is written to be harmless when
// repeated. The refusals a repeated run meets (the object exists or is missing, a key or a
// constraint refuses a row, the server does not take the statement, another connection uses
// the object) are passed over; any other failure (input/output error, full disk, lost
// connection, damaged file, anything unforeseen) stops the run at once with UpgradeError.

// The upgrade stopped before its end. The message tells the statement, the database's error
// and, where one was made, the copy of the database taken before the run.
class UpgradeError : public DatabaseError
{
public:
    UpgradeError(const QString &message, const QString &backupPath = QString(),
                 bool databaseFailed = false)
        : DatabaseError(message), m_backupPath(backupPath), m_databaseFailed(databaseFailed)
    {
    }
    const QString &backupPath() const { return m_backupPath; }
    // The database itself failed (input/output error, full disk, lost connection): the file
    // the run left is not to be trusted, and the copy is put back in its place.
    bool databaseFailed() const { return m_databaseFailed; }

private:
    QString m_backupPath;
    bool m_databaseFailed = false;
};

// Runs one statement; false when the database refused it in one of the ways a repeated run
// expects (nothing is shown). Throws UpgradeError for any other failure.
bool ExecutarScript(const QString &texto, SqlConnection *conexao);
// The same, showing the refusal with the statement and the database's message.
bool ExecutarScriptMsg(const QString &texto, SqlConnection *conexao);
// Runs the whole script on the main connection of the server data module, again until a run
// changes the structure no more (a statement that needs an object of a later step takes
// effect on the next run). It asks nothing: what it is doing is told to the listeners of its
// progress (Upgrade::ProgressListener), the caller's wait window. When a run changed rows or
// made indexes, the statistics of the indexes the searches use are set again at its end. A database older than the program is first copied beside itself
// (when the disk has room for the copy and for the upgrade's growth; a database on a server
// is copied by its server's administrator); the three newest copies are kept. Throws
// UpgradeError when the run cannot start or stops; its message says where the copy is. When
// the database itself failed during the run (a full disk, say), the engine may have left the
// file damaged: the copy is put back at the database's path and the message says so.
void ExecutarReestruturacao();

// What the upgrade needs of the client data modules: UpgradeServices and setUpgradeServices in
// data/UpgradeServices.h. The installed ones, or else the built-in ones (plain statements).
UpgradeServices &upgradeServices();

// Helpers of the steps. Every statement goes to the main connection through ExecutarScript.
namespace Upgrade {

// How far an upgrade is, as it goes: the pass over the script (a second one runs while the
// first still changed the structure), the step of the pass among the script's steps, and what
// the run is doing in the database when it sends it a change (empty between changes).
struct Progress
{
    int pass = 1;
    int step = 0;
    int steps = 0;
    QString doing;
};
// The line a wait window shows under its own for a report: "Etapa 12 de 140" and what is
// being done ("Etapa 12 de 140: criando o índice IDX_CLIENTE_MUNICIPIO de CLIENTE").
QString progressLine(const Progress &progress);
// What a statement of the script does, told to the user: "criando a tabela X", "incluindo a
// coluna C em X", "criando o índice I de X", "atualizando os registros de X", ...
QString describe(const QString &statement);
// Hears every report of the upgrades run while it lives (the wait window that shows them, a
// test that follows a run). Listeners live on the thread that runs the upgrade.
class ProgressListener
{
public:
    explicit ProgressListener(std::function<void(const Progress &)> listener);
    ~ProgressListener();
    ProgressListener(const ProgressListener &) = delete;
    ProgressListener &operator=(const ProgressListener &) = delete;

private:
    std::function<void(const Progress &)> m_listener;
};

// The steps and the closing statements, without the opening message or the copy: for a
// database made just now, which has nothing to lose.
void runScript();
// Runs the script at least `atLeast` times and then until a run leaves the structure as it
// found it (a few runs at most). Answers the number of runs.
int runUntilSettled(int atLeast = 1);
// A digest of the main database's structure: columns and their types, indexes, constraints,
// generators, triggers and procedures.
QByteArray structureDigest();
// Copies an upgrade left of the database, newest first.
QStringList copiesOf(const QString &databasePath);
// Removes all but the newest `count` copies.
void keepNewestCopies(const QString &databasePath, int count);
// Removes copies that an upgrade began and never finished (its process was killed).
void removeAbandonedPartialCopies(const QString &databasePath);
// Copies of the database an upgrade keeps.
constexpr int kCopiesKept = 3;
// Copies the main database file beside itself under a dated name and answers the copy's
// path; empty for a database on a server. Refuses with UpgradeError, before anything changes,
// when the disk lacks room for the copy plus a margin for the upgrade's growth.
QString copyDatabase();
// The file whose presence beside the main database file says that it must be written anew
// (rewriteDatabaseFile) before anything else: made before values that were in the clear are
// sealed, removed once the file holds them no more. Empty for a database on a server, whose
// file is its administrator's.
QString rewriteMarker();
// Writes the main database file anew through the engine's backup and restore (a database
// opened by this program with the embedded engine): the new file holds the rows as they
// stand, none of the older versions the engine keeps of changed rows nor the freed space
// where they lay. It takes the old file's place in one step, and the old file's bytes are
// overwritten. Refuses with UpgradeError, leaving the database as it was, when another
// connection uses it, the disk lacks room, or the engine fails.
void rewriteDatabaseFile();
// After the database failed under a run: sets the file aside and copies the copy back to the
// database's path. Answers the sentences that tell the user what was done.
QString putBackCopy(const QString &copy);
// Stops the run when the error means the database or its connection is failing (the
// refusals the script expects pass); used where a step catches errors itself.
void stopOnLostDatabase(const std::exception &error);

SqlConnection *mainConnection();
SqlConnection *archiveConnection();
// Runs each statement in order; a failure never stops the others.
void run(std::initializer_list<const char *> statements);
void run(const QString &statement);
// Adds a column and, when a default is given, writes it into the rows where the column is
// still NULL (so existing values survive every later run).
void addColumn(const char *table, const char *column, const char *type,
               const char *defaultValue = nullptr);
// A column every row must fill. The database refuses to add a NOT NULL column to a table
// that has rows, so it is added open, the default written where it is NULL, and only then
// closed to NULL (the last statement acts, harmlessly, on every run).
void addRequiredColumn(const char *table, const char *column, const char *type,
                       const char *defaultValue = nullptr);
// Gives an existing column of `table` the type DECIMAL(precision, scale) (a float, or a decimal
// of other digits), its values and its place kept; nothing when it has that type already or
// does not exist.
void retypeExact(const QString &table, const QString &column, int precision, int scale);
// The same to DOUBLE PRECISION: nothing when the column is a float already or does not exist.
void retypeFloat(const QString &table, const QString &column);
// Lets the window repaint between long steps.
void processMessages();
// Rows of a reference table shipped with the program (":/upgrade/cfop.csv"): lines split on
// ";", the header line left out.
QList<QStringList> referenceRows(const QString &resource);

} // namespace Upgrade
