#pragma once

#include <QString>

class SqlConnection;

// The database connections of the process and new keys from the database's generators, as
// nearly every screen and data module asks them of the server data module (TDMServer is
// one). A file that needs only these includes this header, not the module's, and reaches
// them through serverConnections().
class ServerConnections
{
public:
    ServerConnections(const ServerConnections &) = delete;
    ServerConnections &operator=(const ServerConnections &) = delete;

    SqlConnection *Conexao = nullptr;      // "KORVA": every business table
    SqlConnection *ConexaoDBNFe = nullptr; // "DBNFE": archive of fiscal XML documents
    SqlConnection *ConexaoMySql = nullptr; // "KORVAMYSQL": the maker's database

    // Next value of the table's generator GEN_<table>_ID; a reserved key is never given back.
    // Throws DatabaseError when the generator does not exist or the database cannot be reached.
    virtual int GenID(const QString &NomeTabela) = 0;

protected:
    ServerConnections() = default;
    ~ServerConnections() = default;
};

// The connections of the server data module in use, made at start (the test fixture makes one
// per case, and the database creator puts its own in place while it works). Reaching them
// before the module is made is a programming error.
ServerConnections &serverConnections();
