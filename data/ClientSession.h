#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

class ClientDataSet;
class SqlConnection;

// What nearly every screen asks of the main client data module: the selected company and the
// logged-in user, statements and the audit row, and the company's row and general settings.
// The main client data module (TDMClient) is one; a file that needs only these includes this
// header, not the module's, and reaches them through clientSession().
class ClientSession
{
public:
    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

    // --- company and user -------------------------------------------------------------------
    int idEmpresa_DM = 0; // the selected company
    int IDUsuario = 0;
    QString NomeUsuario;
    // The counter sale the user opened from the main window: in its commercial view (true) or
    // as the plain sale or exchange (false).
    bool bVisao_Comercial = false;

    // --- statements, generators, audit ------------------------------------------------------
    // The main connection.
    virtual SqlConnection *connection() const = 0;
    // Each runs a statement under the wait cursor; false when it failed (ExecutaSQL silently,
    // ExecutaSQL_Exception after showing "Erro SQL"). With params, they are bound to :pa0,
    // :pa1, ... in order.
    virtual bool ExecutaSQL(const QString &pTextoSQL) = 0;
    virtual bool ExecutaSQL(const QString &pTextoSQL, const QVariantList &params) = 0;
    virtual bool ExecutaSQL_Exception(const QString &pTextoSQL) = 0;
    virtual bool ExecutaSQL_Exception(const QString &pTextoSQL, const QVariantList &params) = 0;
    // Writes the audit row when the company's settings ask for it. True when it was written or
    // auditing is off; false only when the insert failed (told here): a posting then undoes
    // itself whole.
    virtual bool ExecutaSQLLog(int pID_Usuario, const QString &pAcao,
                               const QString &pCamposAlterados, const QDateTime &pDataHora,
                               const QString &pTabela) = 0;
    // The generator's current value, without advancing it; 0 after showing the error.
    virtual int Obter_ID_GenId(const QString &sGenerator) = 0;
    // Value queries: a method opens it with its text and reads (or leaves for its caller to
    // read) the columns of the first row.
    ClientDataSet *sds_Con_2Camadas = nullptr;
    // Scratch datasets whose text the caller gives (cdsExecSQL__: the audited removals').
    ClientDataSet *cdsAuxiliar__ = nullptr;
    ClientDataSet *cdsExecSQL__ = nullptr;

    // --- the company and its general settings ---------------------------------------------
    ClientDataSet *cdsEmpresa = nullptr;
    ClientDataSet *cdsConfiguracoesGerais = nullptr;
    virtual bool SelecionaEmpresa(int iID_Empresa) = 0;              // cdsEmpresa
    virtual bool SelecionaConfig_Gerais_Empresa(int iID_Empresa) = 0; // cdsConfiguracoesGerais

protected:
    ClientSession() = default;
    ~ClientSession() = default;
};

// The session of the main client data module, made at start with it (the test fixture makes
// one per case). Reaching it before the module is made is a programming error.
ClientSession &clientSession();
