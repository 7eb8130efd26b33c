#pragma once

#include <QString>

class SqlConnection;

// Which program version a database's structure was prepared for. The VERSAO table keeps one
// row per module and version; a row of this program's module with REESTRUTURA "N" says the
// schema upgrade of that version has run. The upgrade runs at start only when the database
// is older than the program; a new database is made at the program's version.
//
// Besides the version, a row of module "KORVA_ESTRUTURA" holds the fingerprint of the upgrade
// script that last ran (a digest of its sources, made at build time): a build whose script
// differs runs it once more, so statements added within one program version reach the
// databases of earlier builds.
namespace SchemaVersion {

// The module the rows belong to.
inline const char *const kModulo = "KORVA";
// The module of the row holding the fingerprint of the upgrade script that last ran.
inline const char *const kModuloEstrutura = "KORVA_ESTRUTURA";

// This build's upgrade script fingerprint (ten hexadecimal digits).
QString fingerprint();

// Whether the database's structure is older than this program: no row of the module whose
// version is this program's or later with the upgrade done. A database without the table
// (made by a much older version) is older too.
bool olderThanProgram(SqlConnection &connection);

// Records that the structure is at this program's version (after the upgrade ran): the
// module's rows of this version and earlier ones no longer ask for the upgrade. When a step
// of the run left work waiting (setStepWaiting), the structure row is kept asking: the next
// upgrade runs the waiting steps again instead of finding the database current.
void record(SqlConnection &connection);

// Whether the step, by its name, leaves work waiting: each step that may have to wait for the
// user to mend data says so on each run, before the run is recorded; the run leaves work
// waiting while any of them does.
void setStepWaiting(const QString &step, bool waiting);

// Whether the database is at this build's structure but for steps a run left waiting: the
// upgrade needs only those, with nothing else to change and so no copy of the database.
bool onlyWaitingSteps(SqlConnection &connection);

// Compares two version texts part by part as numbers ("2.0.10" is later than "2.0.9");
// negative, zero or positive.
int compare(const QString &a, const QString &b);

} // namespace SchemaVersion
