#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class SqlConnection;

// Where the key of a new row of a table comes from.
enum class KeySource {
    // The generator GEN_<TABLE>_ID, and a trigger that takes its next value for a row inserted
    // without a key (several statements of the program name no key and leave it to the database).
    Generator,
    // The generator alone: the code that writes the rows sets the key itself, and the generator
    // is only kept in step with the table; or the schema upgrade installs the table's own trigger.
    GeneratorOnly,
    // No generator: the key is natural or composite and the writer sets it.
    Caller,
};

// The tables a new installation's database starts from. The schema upgrade only extends an
// existing database, so the tables it never creates are declared here, each once, in the
// field notation of the datasets (see parseFieldDefs): "key" columns form the primary key,
// "req" columns are NOT NULL. A table's first column is the one its generator fills.
struct BaseTable
{
    const char *name;
    const char *columns;
    KeySource keys = KeySource::Generator;
    // Primary key constraint name; empty gives "PK_<TABLE>".
    const char *primaryKeyName = "";
    // Generator name; empty gives "GEN_<TABLE>_ID". A table whose dataset carries another name
    // draws its keys from the generator named after the dataset.
    const char *generatorName = "";
};

namespace BaseSchema {

const std::vector<BaseTable> &tables();

// CREATE TABLE (with its primary key), generator and key trigger statements of one table.
QStringList statementsFor(const BaseTable &table);

// Every statement of the base schema, in order: tables with their generators and triggers, then
// the rows a new installation holds.
QStringList statements();

// Runs the base schema on an empty database. Returns the statements that failed, with the
// database's message after a tab.
QStringList create(SqlConnection &connection);

} // namespace BaseSchema
