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
    // start asks for it.
    QString masterPassword;
};

struct Report
{
    QStringList messages; // what the upgrade would have shown to a user
};

// A new installation's database: an empty file, the base schema, then the schema upgrade,
// run three times so that statements needing objects of later steps take effect. The file is
// made under a temporary name in the same folder and takes its name only when complete, so a
// creation cut short never leaves a database that looks whole. Throws Error when the file
// exists (unless it is to be replaced), the disk lacks room, or any statement of the base schema fails.
Report create(const QString &path, const Options &options = {});

// Runs the schema upgrade once over an existing database file, copying it first (see
// ExecutarReestruturacao). Throws UpgradeError when the upgrade stops.
Report upgrade(const QString &path);

// Free room a new database needs on its disk.
constexpr qint64 kRoomForNewDatabase = 96LL * 1024 * 1024;

} // namespace DatabaseCreator
