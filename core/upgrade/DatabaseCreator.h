#pragma once

#include <QString>
#include <QStringList>

// Makes and upgrades databases of the program outside the running program: the brenta-db
// tool, scripts/run and the tests' template database use it.
namespace DatabaseCreator {

struct Options
{
    // Leave synchronous writes off: a throwaway database (the tests' template) loads faster.
    bool keepForcedWritesOff = false;
    // A file already at the path is replaced, once the new database is complete.
    bool replaceExisting = false;
    // The MASTER user's first password (a scripted installation); empty: the program's first
    // start on this machine asks for it (UserPassword's first-start mark is left beside the
    // new file).
    QString masterPassword;
    // Leave that mark when no password is given (the template of new databases has none: its
    // copies get their own).
    bool firstStartMark = true;
    // Start from the template database made with the program (templatePath()) when it is
    // there and made by this build's upgrade; otherwise, or when off, build the database
    // statement by statement.
    bool fromTemplate = true;
};

struct Report
{
    QStringList messages; // what the upgrade would have shown to a user
    QStringList warnings; // those of them that ask the user to act (warnings and errors)
    bool fromTemplate = false; // the new database is a copy of the template
    bool alreadyCurrent = false; // the upgrade found the database at this program's structure
    int runs = 0; // runs of the upgrade script
};

// The template of new databases, beside the program (BRENTA_DB_TEMPLATE names another file).
QString templatePath();

// A new installation's database: an empty file, the base schema, then the schema upgrade,
// run at least three times and until a run changes the structure no more, so that statements
// needing objects of later steps take effect; or a copy of the template, which was made so
// by this build (the program's build makes it once). The file is
// made under a temporary name in the same folder and takes its name only when complete, so a
// creation cut short never leaves a database that looks whole. Throws Error when the file
// exists (unless it is to be replaced), the disk lacks room, or any statement of the base schema fails.
Report create(const QString &path, const Options &options = {});

// Makes the template of new databases at `path` (a full creation, forced writes off) and
// notes beside it which build made it: only that build's creations copy it.
void makeTemplate(const QString &path);

// Brings an existing database file (or a database on a server, "host:path") to this program's
// structure (see ExecutarReestruturacao, which copies a file it opens itself first); a database
// already there is left as it is. A master password, when given, then becomes the MASTER
// user's (the owner sets it here). Throws UpgradeError when the upgrade stops.
Report upgrade(const QString &path, const QString &masterPassword = {});

// Free room a new database needs on its disk.
constexpr qint64 kRoomForNewDatabase = 96LL * 1024 * 1024;

} // namespace DatabaseCreator
