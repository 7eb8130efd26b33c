#pragma once

#include <QString>
#include <QVariantList>

class ClientDataSet;

// The second client data module's own query datasets on the main connection, which the area
// modules and screens borrow for value, summary and statement queries, with its statement
// runner and the company's general settings. The module (TDMClient2) is one; a file that needs
// only these includes this header, not the module's, and reaches them through
// auxiliaryQueries().
class AuxiliaryQueries
{
public:
    AuxiliaryQueries(const AuxiliaryQueries &) = delete;
    AuxiliaryQueries &operator=(const AuxiliaryQueries &) = delete;

    // Value and summary queries; a method that leaves one open leaves it for its caller to read.
    ClientDataSet *sds_Con_2Camadas = nullptr;
    // Statements, single values and existence checks (and a few summaries left open).
    ClientDataSet *sds_Exec_2Camadas = nullptr;
    // General purpose client datasets.
    ClientDataSet *cdsExecSQL__ = nullptr;
    ClientDataSet *cdsAuxiliar__ = nullptr;

    // Runs one statement; a database error shows the SQL error and then the statement, and
    // answers false.
    virtual bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL) = 0;
    // The same with the values of :pa0, :pa1, ... bound (copied values such as a cloned
    // chart's descriptions go in as they are).
    virtual bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL,
                                         const QVariantList &pParametros) = 0;

    // A general setting of the selected company (its settings row opened when closed).
    virtual QString configuracaoGeral(const char *campo) const = 0;

protected:
    AuxiliaryQueries() = default;
    ~AuxiliaryQueries() = default;
};

// The query datasets of the second client data module, made at start with it (the test
// fixture makes one per case). Reaching them before the module is made is a programming error.
AuxiliaryQueries &auxiliaryQueries();
