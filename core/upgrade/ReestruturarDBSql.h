#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <initializer_list>

class SqlConnection;

// The schema upgrade: a fixed script of DDL and DML statements that brings any older main
// database to the structure this version expects. It keeps no record of what ran before:
// every statement runs on every upgrade and every failure is ignored, so the script is
// written to be harmless when repeated.

// Runs one statement; false when the database refused it (nothing is shown).
bool ExecutarScript(const QString &texto, SqlConnection *conexao);
// The same, showing the refusal with the statement and the database's message.
bool ExecutarScriptMsg(const QString &texto, SqlConnection *conexao);
// Runs the whole script on the main connection of the server data module.
void ExecutarReestruturacao();

// What the upgrade needs of the client data modules, kept narrow so that the script does not
// depend on their datasets.
class UpgradeServices
{
public:
    virtual ~UpgradeServices() = default;
    // Writes the later of the date and the company's latest entry invoice date for the
    // product into PRODUTO.DT_ULTIMA_ENTRADA.
    virtual void aplicaDataUltimaEntradaEstoque(int idEmpresa, int idProduto, const QDate &data) = 0;
    // Keys of every company, in key order.
    virtual QList<int> empresas() = 0;
};

// Replaces the services (nullptr restores the built-in ones, which use plain statements).
void setUpgradeServices(UpgradeServices *services);
UpgradeServices &upgradeServices();

// Helpers of the steps. Every statement goes to the main connection through ExecutarScript.
namespace Upgrade {

SqlConnection *mainConnection();
SqlConnection *archiveConnection();
// Runs each statement in order; a failure never stops the others.
void run(std::initializer_list<const char *> statements);
void run(const QString &statement);
// Adds a column and, when a default is given, writes it into the rows where the column is
// still NULL (so existing values survive every later run).
void addColumn(const char *table, const char *column, const char *type,
               const char *defaultValue = nullptr);
// A column every row must fill. The database refuses to add a NOT NULL column to a table
// that has rows, so it is added open, the default written where it is NULL, and only then
// closed to NULL (the last statement acts, harmlessly, on every run).
void addRequiredColumn(const char *table, const char *column, const char *type,
                       const char *defaultValue = nullptr);
// Lets the window repaint between long steps.
void processMessages();
// Rows of a reference table shipped with the program (":/upgrade/cfop.csv"): lines split on
// ";", the header line left out.
QList<QStringList> referenceRows(const QString &resource);

} // namespace Upgrade
