#include "support/TestDatabase.h"

#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(FirebirdAdmin, PathsAndPasswordsGoInAsTheyAreWhateverTheyHold)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    ASSERT_TRUE(QDir(dir.path()).mkpath("pct%1dir"));
    // A "%1" or "%2" stays itself (chained placeholders once turned it into the page size),
    // and a quote is doubled as the engine reads literals.
    const QString file = dir.filePath("pct%1dir/o'neil %2 %3.fdb");
    const ConnectionParams defaults = TDMServer::firebirdDefaults();
    FirebirdAdmin::createDatabase(file, defaults.user, QStringLiteral("se%1'nha%2"));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QDir(dir.filePath("pct%1dir")).entryList(QDir::Files).size(), 1);
    FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, false);
    SqlConnection c("ADMIN");
    ConnectionParams p = defaults;
    p.database = file;
    c.setParams(p);
    EXPECT_EQ(c.value("select 1 from RDB$DATABASE").toInt(), 1);
    c.releaseThreadConnection();

    // What the engine cannot take is refused with a message, not cut short.
    EXPECT_THROW(FirebirdAdmin::createDatabase(dir.filePath("x.fdb"), defaults.user, "x",
                                               "WIN1252; DROP"),
                 DatabaseError);
    EXPECT_THROW(FirebirdAdmin::setForcedWrites(file, QString(300, 'U'), "x", true), DatabaseError);
}
