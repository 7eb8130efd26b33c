#pragma once

#include "data/ServerConnections.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlConnection.h"

#include <QObject>
#include <map>
#include <memory>
#include <vector>

class TConexaoDataSnap;

// The server data module: the database connections of the process, the server-side SQL
// datasets that the client datasets' providers read and write, and new keys from the
// database's generators (its ServerConnections part).
class TDMServer : public QObject, public ServerConnections
{
    Q_OBJECT
public:
    explicit TDMServer(QObject *parent = nullptr);
    ~TDMServer() override;

    void DataModuleCreate();

    int GenID(const QString &NomeTabela) override;

    // The server dataset of that name, made on first use with its default query text (or
    // given it later when made without one), on the connection given or else on the one of
    // the database it serves.
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString(),
                        SqlConnection *connection = nullptr);

    // Connection parameters used where the connection file gives none (the user and password
    // are installation settings).
    static ConnectionParams firebirdDefaults();
    static ConnectionParams makerDatabaseDefaults();

    // The hand-over of CF-e SAT registrations (fiscal/printing/sat/ConexaoDataSnap.h).
    TConexaoDataSnap &ConexaoDataSnap();

    std::unique_ptr<SqlConnection> ConexaoOwned;
    std::unique_ptr<SqlConnection> ConexaoDBNFeOwned;
    std::unique_ptr<SqlConnection> ConexaoMySqlOwned;
    // (Conexao, ConexaoDBNFe and ConexaoMySql, the connections they own, are the
    // ServerConnections part's)

    // Server datasets that query methods open directly, each with a text of its own, and
    // leave for their callers to read the rows (read only, on the connection of the database
    // they serve).
    ClientDataSet *sdsEmpresaConsulta = nullptr; // short company rows, read by start-up
    ClientDataSet *sdsEmpresaCompleta = nullptr;
    ClientDataSet *sdsNFE_Configuracao = nullptr;
    ClientDataSet *sdsConsProduto = nullptr;
    ClientDataSet *sdsProdutoResumo = nullptr;
    ClientDataSet *sdsEtoque = nullptr;
    ClientDataSet *sdsUnidadeMedida = nullptr;
    ClientDataSet *sdsICMS = nullptr;
    ClientDataSet *sdsProdutoSetor = nullptr;
    ClientDataSet *sdsProdutoSubSetorCons = nullptr;
    ClientDataSet *sdsProduto_ncm_sh = nullptr;
    ClientDataSet *sdsNotaFiscalItem = nullptr;
    ClientDataSet *sdsNotaFiscalItemRel = nullptr;
    ClientDataSet *sdsClienteFornecedor_Dest_NFe = nullptr;
    ClientDataSet *sdsItem_Produto_NFe = nullptr;
    ClientDataSet *sdsAuxiliarMySql = nullptr;   // the maker's database
    ClientDataSet *sdsMunicipiosSQL = nullptr;   // the maker's database
    ClientDataSet *sdsMunicipio_KORVA_Web = nullptr; // the maker's database
    // parties: customers, suppliers, municipalities and states read straight from the server
    ClientDataSet *sdsCliente = nullptr;
    ClientDataSet *sdsClienteLookup = nullptr;
    ClientDataSet *sdsFornecedor = nullptr;
    ClientDataSet *sdsMunicipio = nullptr;
    ClientDataSet *sdsUF = nullptr;
    ClientDataSet *sdsAuxiliar = nullptr;

private:
    ClientDataSet *direct(const char *name);

    std::map<QString, std::unique_ptr<SqlDataSet>> m_dataSets;
    std::vector<std::unique_ptr<DataSetProvider>> m_directProviders;
    std::vector<std::unique_ptr<ClientDataSet>> m_direct;
};

extern TDMServer *DMServer;
