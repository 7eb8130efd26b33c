#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlConnection.h"

#include <QObject>
#include <map>
#include <memory>

// The server data module: the database connections of the process, the server-side SQL
// datasets that the client datasets' providers read and write, and new keys from the
// database's generators.
class TDMServer : public QObject
{
    Q_OBJECT
public:
    explicit TDMServer(QObject *parent = nullptr);
    ~TDMServer() override;

    void DataModuleCreate();

    // Next value of the table's generator GEN_<table>_ID; a reserved key is never given back.
    // Throws DatabaseError when the generator does not exist or the database cannot be reached.
    int GenID(const QString &NomeTabela);

    // The server dataset of that name, made on first use with its default query text, on the
    // connection given or else on the one of the database it serves.
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString(),
                        SqlConnection *connection = nullptr);

    // Connection parameters used where the connection file gives none (the user and password
    // are installation settings).
    static ConnectionParams firebirdDefaults();
    static ConnectionParams makerDatabaseDefaults();

    std::unique_ptr<SqlConnection> ConexaoOwned;
    std::unique_ptr<SqlConnection> ConexaoDBNFeOwned;
    std::unique_ptr<SqlConnection> ConexaoMySqlOwned;
    SqlConnection *Conexao = nullptr;      // "KORVA": every business table
    SqlConnection *ConexaoDBNFe = nullptr; // "DBNFE": archive of fiscal XML documents
    SqlConnection *ConexaoMySql = nullptr; // "KORVAMYSQL": the maker's database

    // The short company rows of the server dataset "sdsEmpresaConsulta", read directly by
    // start-up (the selected company) rather than through a client dataset.
    ClientDataSet *sdsEmpresaConsulta = nullptr;

private:
    std::map<QString, std::unique_ptr<SqlDataSet>> m_dataSets;
    std::unique_ptr<DataSetProvider> m_empresaConsultaProvider;
    std::unique_ptr<ClientDataSet> m_empresaConsulta;
};

extern TDMServer *DMServer;
