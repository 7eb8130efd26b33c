/*
 * Starts Firebird servers with chosen login and wire encryption settings and checks which of them
 * a connection with secureServer set agrees to read from. Each server is asked twice with the same
 * database and password, once ordinary and once secure, so a refusal can be laid to the flag and
 * not to a server that does not answer. The second test turns to database texts that name no
 * server, where the refusal must also say why.
 */
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"
#include "support/Printers.h"

#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *const kPassword = "s3nh@Forte";

// Whether a connection with these parameters can read from the database.
bool reads(const ConnectionParams &params, QString *why = nullptr)
{
    SqlConnection connection(QStringLiteral("REMOTO"));
    connection.setParams(params);
    try {
        const bool ok = connection.value(QStringLiteral("select 1 from rdb$database")).toInt() == 1;
        // Reached only when the query gave a value; a failed login or read goes straight to the
        // catch and becomes false with its reason.
        connection.releaseThreadConnection();
        return ok;
    } catch (const Error &e) {
        if (why)
            *why = e.message();
        return false;
    }
}

ConnectionParams on(const QString &database, bool secure)
{
    ConnectionParams p;
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = QString::fromLatin1(kPassword);
    p.secureServer = secure;
    return p;
}

} // namespace

// A server whose address came from outside gets neither a legacy login (which sends a hash of
// the password) nor a clear wire; an ordinary connection still speaks to such servers.
TEST(SecureServerConnection, OnlySrpLoginsOverAnEncryptedWire)
{
    const struct
    {
        const char *auth;
        const char *wire;
        bool secureReads;
    } servers[] = {
        {"Srp", "Required", true},
        {"Legacy_Auth", "Enabled", false},
        {"Srp", "Disabled", false},
    };
    for (const auto &s : servers) {
        FirebirdServer server(QString::fromLatin1(kPassword),
                              {QString::fromLatin1(s.auth), QString::fromLatin1(s.wire)});
        const QString database = server.database(server.dataFolder() + "/remoto.fdb");
        FirebirdAdmin::createDatabase(database, "SYSDBA", QString::fromLatin1(kPassword));
        QString why;
        // The control: if the ordinary connection could not read either, a refusal of the secure
        // one would prove nothing.
        EXPECT_TRUE(reads(on(database, false), &why)) << s.auth << ' ' << s.wire << ' '
                                                      << why.toStdString();
        EXPECT_EQ(reads(on(database, true), &why), s.secureReads)
            << s.auth << ' ' << s.wire << ' ' << why.toStdString();
    }
}

TEST(SecureServerConnection, AFileWithoutAServerIsRefused)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString file = dir.filePath("local.fdb");
    FirebirdAdmin::createDatabase(file, "SYSDBA", QString::fromLatin1(kPassword));
    EXPECT_TRUE(reads(on(file, false)));
    QString why;
    EXPECT_FALSE(reads(on(file, true), &why));
    EXPECT_TRUE(why.contains("endereço de um servidor")) << why.toStdString();
    // This text has a port but no host in front of it, so it counts as naming no server and gets
    // the same message as a plain file.
    EXPECT_FALSE(reads(on("/3050:c:\\Korva\\DB\\Korva.fdb", true), &why));
    EXPECT_TRUE(why.contains("endereço de um servidor")) << why.toStdString();
}
