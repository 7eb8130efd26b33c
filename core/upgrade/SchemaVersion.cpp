#include "core/upgrade/SchemaVersion.h"

#include "core/upgrade/SchemaFingerprint.h"

#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace SchemaVersion {

int compare(const QString &a, const QString &b)
{
    return compareVersions(a, b);
}

QString fingerprint()
{
    return QStringLiteral(BRENTA_SCHEMA_FINGERPRINT);
}

namespace {

// Whether a row of the program's module, not waiting for an upgrade, is of this version or a
// later one while the structure row holds this build's fingerprint in the given state ('N'
// done, 'S' with steps still waiting). A missing VERSAO table answers false.
bool recordedWith(SqlConnection &connection, const char *estrutura)
{
    const QString program = VersaoDoExecutavel();
    try {
        // One statement reads both rows: the first statement of an attachment is the one the
        // engine makes slow (it loads the table's description), and a start on a current
        // database runs only this one.
        QSqlQuery q = connection.query(
            QStringLiteral("SELECT V.VERSAO FROM VERSAO V WHERE V.MODULO = :pa0 "
                           "AND V.REESTRUTURA = 'N' AND EXISTS (SELECT 1 FROM VERSAO F "
                           "WHERE F.MODULO = :pa1 AND F.VERSAO = :pa2 AND "
                           "F.REESTRUTURA = :pa3)"),
            {QString::fromLatin1(kModulo), QString::fromLatin1(kModuloEstrutura), fingerprint(),
             QString::fromLatin1(estrutura)});
        while (q.next()) {
            if (compare(q.value(0).toString(), program) >= 0)
                return true;
        }
    } catch (const DatabaseError &) {
    }
    return false;
}

} // namespace

bool olderThanProgram(SqlConnection &connection)
{
    // The upgrade of this build has run when the structure row holds its fingerprint (a
    // program version alone misses the statements added within one version).
    return !recordedWith(connection, "N");
}

namespace {

QSet<QString> &waiting()
{
    static QSet<QString> steps;
    return steps;
}

} // namespace

void setStepWaiting(const QString &step, bool waits)
{
    if (waits)
        waiting().insert(step);
    else
        waiting().remove(step);
}

bool onlyWaitingSteps(SqlConnection &connection)
{
    return recordedWith(connection, "S");
}

void record(SqlConnection &connection)
{
    const QString estrutura = !std::exchange(waiting(), {}).isEmpty() ? QStringLiteral("S")
                                                              : QStringLiteral("N");
    const QString program = VersaoDoExecutavel();
    const QVariantList key{QString::fromLatin1(kModulo), program};
    SqlTransaction transaction(connection);
    if (connection.exists(QStringLiteral("SELECT 1 FROM VERSAO WHERE MODULO = :pa0 AND VERSAO = :pa1"),
                          key))
        connection.execute(QStringLiteral("UPDATE VERSAO SET REESTRUTURA = 'N' WHERE MODULO = :pa0 "
                                          "AND VERSAO = :pa1"),
                           key);
    else
        connection.execute(QStringLiteral("INSERT INTO VERSAO (MODULO, VERSAO, REESTRUTURA) "
                                          "VALUES (:pa0, :pa1, 'N')"),
                           key);
    // The script brings any older structure to this one: rows of earlier versions that still
    // ask for the upgrade are done by this run too.
    QList<QVariant> asking;
    {
        QSqlQuery q = connection.query(QStringLiteral("SELECT ID, VERSAO FROM VERSAO WHERE "
                                                      "MODULO = :pa0 AND REESTRUTURA = 'S'"),
                                       {key[0]});
        while (q.next()) {
            if (compare(q.value(1).toString(), program) <= 0)
                asking << q.value(0);
        }
    }
    for (const QVariant &id : asking)
        connection.execute(QStringLiteral("UPDATE VERSAO SET REESTRUTURA = 'N' WHERE ID = :pa0"),
                           {id});
    const QVariantList structure{QString::fromLatin1(kModuloEstrutura), fingerprint(), estrutura};
    connection.execute(QStringLiteral("DELETE FROM VERSAO WHERE MODULO = :pa0"), {structure[0]});
    connection.execute(QStringLiteral("INSERT INTO VERSAO (MODULO, VERSAO, REESTRUTURA) "
                                      "VALUES (:pa0, :pa1, :pa2)"),
                       structure);
    transaction.commit();
}

} // namespace SchemaVersion
