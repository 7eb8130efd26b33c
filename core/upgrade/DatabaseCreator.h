#pragma once

#include <QString>
#include <QStringList>

// Makes a new installation's database: an empty file, the base schema, then the schema
// upgrade. Used by the brenta-db tool, by scripts/run and by the tests' template database.
namespace DatabaseCreator {

struct Options
{
    // Leave synchronous writes off: a throwaway database (the tests' template) loads faster.
    bool keepForcedWritesOff = false;
    // Print each failing statement to stderr.
    bool verbose = false;
};

// Throws Error when the file cannot be created or opened; failing statements of the schema do
// not stop it (they are returned).
QStringList create(const QString &path, const Options &options = {});

} // namespace DatabaseCreator
