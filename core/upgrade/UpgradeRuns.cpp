// How many times the script runs, and the copies an upgrade leaves beside the database.
#include "core/upgrade/ReestruturarDBSql.h"

#include "platform/data/SqlConnection.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The database's structure as lines of text: every column with its type and nullability,
// every index and constraint by table and columns, every generator, trigger and procedure.
// Names the engine makes up (RDB$..., INTEG_...) are left out: a key dropped and made again
// gets a new one, and the structure is still the same.
const char *const kStructureQueries[] = {
    "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ':' || "
    "F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || ':' || "
    "COALESCE(F.RDB$FIELD_LENGTH, 0) || ':' || COALESCE(F.RDB$FIELD_SCALE, 0) || ':' || "
    "COALESCE(F.RDB$FIELD_PRECISION, 0) || ':' || COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0",
    "SELECT 'I ' || TRIM(I.RDB$RELATION_NAME) || ':' || "
    "IIF(I.RDB$INDEX_NAME STARTING WITH 'RDB$', '', TRIM(I.RDB$INDEX_NAME)) || ':' || "
    "COALESCE(I.RDB$UNIQUE_FLAG, 0) || ':' || COALESCE(I.RDB$INDEX_INACTIVE, 0) || ':' || "
    "COALESCE(I.RDB$INDEX_TYPE, 0) || ':' || COALESCE((SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM "
    "RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME), '') || ':' || "
    "COALESCE((SELECT TRIM(R.RDB$RELATION_NAME) FROM RDB$INDICES R WHERE R.RDB$INDEX_NAME = "
    "I.RDB$FOREIGN_KEY), '') FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0",
    "SELECT 'C ' || TRIM(C.RDB$RELATION_NAME) || ':' || TRIM(C.RDB$CONSTRAINT_TYPE) || ':' || "
    "IIF(C.RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_', '', TRIM(C.RDB$CONSTRAINT_NAME)) || ':' || "
    "COALESCE((SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S WHERE "
    "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME), '') FROM RDB$RELATION_CONSTRAINTS C "
    "WHERE C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'",
    "SELECT 'G ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
    "SELECT 'T ' || TRIM(RDB$TRIGGER_NAME) || ':' || COALESCE(RDB$TRIGGER_INACTIVE, 0) "
    "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
    "SELECT 'P ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
};

// A run that still changes the structure after this many is not settling: the last one
// stands (the next upgrade goes on from there).
constexpr int kMostRuns = 6;

const QString kCopyTag = QStringLiteral("-copia-");
const QString kPartialSuffix = QStringLiteral(".parcial");

} // namespace

namespace Upgrade {

QByteArray structureDigest()
{
    SqlConnection *c = mainConnection();
    QStringList lines;
    for (const char *sql : kStructureQueries) {
        QSqlQuery q = c->query(QString::fromLatin1(sql));
        while (q.next())
            lines << q.value(0).toString();
    }
    lines.sort();
    return QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(),
                                    QCryptographicHash::Sha256);
}

int runUntilSettled(int atLeast)
{
    QByteArray before = structureDigest();
    int runs = 0;
    for (;;) {
        runScript();
        ++runs;
        const QByteArray after = structureDigest();
        if ((after == before && runs >= atLeast) || runs >= kMostRuns)
            return runs;
        before = after;
    }
}

QStringList copiesOf(const QString &databasePath)
{
    const QFileInfo file(databasePath);
    const QString suffix = file.suffix().isEmpty() ? QString() : '.' + file.suffix();
    QFileInfoList found = file.dir().entryInfoList({file.completeBaseName() + kCopyTag + '*'},
                                                   QDir::Files | QDir::Hidden);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const QFileInfo &f) {
                                   return !f.fileName().endsWith(suffix)
                                          || f.fileName().endsWith(kPartialSuffix);
                               }),
                found.end());
    // Newest first: by the time the copy was made, then by name.
    std::sort(found.begin(), found.end(), [](const QFileInfo &a, const QFileInfo &b) {
        if (a.lastModified() != b.lastModified())
            return a.lastModified() > b.lastModified();
        return a.fileName() > b.fileName();
    });
    QStringList out;
    for (const QFileInfo &f : found)
        out << f.absoluteFilePath();
    return out;
}

void keepNewestCopies(const QString &databasePath, int count)
{
    const QStringList copies = copiesOf(databasePath);
    for (int i = count; i < copies.size(); ++i)
        QFile::remove(copies[i]);
}

void removeAbandonedPartialCopies(const QString &databasePath)
{
    const QFileInfo file(databasePath);
    const QFileInfoList parts = file.dir().entryInfoList(
        {file.completeBaseName() + kCopyTag + '*' + kPartialSuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &part : parts) {
        // A copy being written is locked by its writer; one nobody holds was cut short.
        const QByteArray path = QFile::encodeName(part.absoluteFilePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace Upgrade
