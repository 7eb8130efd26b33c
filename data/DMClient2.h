#pragma once

#include "data/DataModule.h"

// The second client data module: the client datasets of the finance, cash book, bank, quote,
// service-order, promotion and tax tables and of the older per-screen access table, with the
// methods that query and update them.
class TDMClient2 : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient2(QObject *parent = nullptr);
    ~TDMClient2() override;

    void DataModuleCreate();

    // New-record handler: the key from the table's generator into the first field, and the
    // company selected at login into ID_EMPRESA.
    void GetID(ClientDataSet &dataSet);
    // Save-error handler: reports the refused row.
    void GetError(ClientDataSet &dataSet, const DatabaseError &error, UpdateKind kind,
                  ReconcileAction &action);

    // Runs one statement; a database error shows the SQL error and then the statement, and
    // answers false.
    bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL);

    // --- registries -------------------------------------------------------------------------
    // Every row of the per-user, per-screen access table, into cdsAcessos.
    bool SelecionaFormularios();

    ClientDataSet *cdsAcessos = nullptr;
};

extern TDMClient2 *DMClient2;
