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
    // The MASTER user's first password (a scripted installation); empty: the program's first
    // start asks for it.
    QString masterPassword;
};

struct Report
{
    QStringList failedBaseStatements; // base schema statements refused, with their messages
    QStringList messages;             // what the upgrade would have shown to a user
};

// A new installation's database: an empty file, the base schema, then the schema upgrade,
// run three times so that statements needing objects of later steps take effect. Throws Error when
// the file cannot be created or opened.
Report create(const QString &path, const Options &options = {});

// Runs the schema upgrade once over an existing database file.
Report upgrade(const QString &path);

} // namespace DatabaseCreator
