#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class SqlConnection;

// The tables a new installation's database starts from. The schema upgrade only extends an
// existing database, so the tables it never creates are declared here, each once, in the
// field notation of the datasets (see parseFieldDefs): "key" columns form the primary key,
// "req" columns are NOT NULL.
struct BaseTable
{
    const char *name;
    const char *columns;
    // Primary key constraint name; empty gives "PK_<TABLE>".
    const char *primaryKeyName = "";
    // Keys come from GEN_<TABLE>_ID unless the table is keyed by hand.
    bool generated = true;
};

namespace BaseSchema {

const std::vector<BaseTable> &tables();

// CREATE TABLE, primary key and generator statements of one table.
QStringList statementsFor(const BaseTable &table);

// Every statement of the base schema, in order: tables, generators, triggers, seed rows.
QStringList statements();

// Runs the base schema on an empty database. Returns the statements that failed, with the
// database's message after a tab.
QStringList create(SqlConnection &connection);

} // namespace BaseSchema
