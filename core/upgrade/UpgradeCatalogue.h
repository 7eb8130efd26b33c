#pragma once

#include <QString>

class SqlConnection;

// What a run of the script already finds in the database, so that a statement the engine
// would only refuse because its object exists is not sent at all: a run over a database at
// the current structure meets some two thousand such statements, and each refusal costs the
// engine a transaction and an error. Only names are compared, as the engine compares them
// when it refuses: a table, a sequence, a trigger or an index by its name, a column by its
// table and name, a constraint by its name.
namespace Upgrade::Catalogue {

// The catalogue is kept only while a run of the whole script lasts: a step run on its own,
// or a statement outside the script, always goes to the engine.
class Run
{
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
};

// Forgets what was read (the structure changed in a way not followed here).
void reset();

// Whether the statement creates or adds an object that already exists, so that the engine
// would refuse it. False outside a run, for any statement not understood here, on another
// connection than the one the catalogue was read from, or when the catalogue cannot be read.
bool alreadyThere(const QString &statement, SqlConnection &connection);

// After the engine took a statement: a created or added object joins what is known; any
// other change of the structure makes the catalogue be read again.
void accepted(const QString &statement, SqlConnection &connection);

} // namespace Upgrade::Catalogue
