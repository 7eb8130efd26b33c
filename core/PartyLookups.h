#pragma once

#include <QString>

class ClientDataSet;

// The parties as the screens of every area find them: customers, suppliers and their types,
// sellers and carriers, the search sets of their lookup dialogs, and the registries' check
// for a document held by another row. The customers module (CustomersData) is one; a file
// that needs only these includes this header, not the module's, and reaches them through
// partyLookups(). Conditions and orders given by callers are SQL text that begins with " and"
// (or " order by"); documents and names typed by a user are bound or quoted.
class PartyLookups
{
public:
    PartyLookups(const PartyLookups &) = delete;
    PartyLookups &operator=(const PartyLookups &) = delete;

    // --- customers ----------------------------------------------------------------------------
    // Searches with the city, customer type and seller (cdsConsCliente), or only the names
    // (cdsClienteLookup, DMServer->sdsClienteLookup).
    virtual bool LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem) = 0;
    // A search of the registry or its look-up, into cdsConsCliente: the same rows, read from
    // the table whose column the condition and the order name (the customer, its town or its
    // seller), so that that table's index finds the rows and hands them over in the order
    // asked and the first ones come at once, however many the search finds.
    enum class PrimeiraTabela { Cliente, Municipio, Vendedor };
    virtual bool LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem,
                                 PrimeiraTabela primeira) = 0;
    // The table to read first for a search on a column of the customer search ("C.", "M.",
    // "V.").
    static PrimeiraTabela primeiraTabelaDe(const QString &coluna)
    {
        return coluna.startsWith(QLatin1String("M.")) ? PrimeiraTabela::Municipio
               : coluna.startsWith(QLatin1String("V.")) ? PrimeiraTabela::Vendedor
                                                        : PrimeiraTabela::Cliente;
    }
    virtual bool LocalizaCliente_Lookup(const QString &pSqlCompl, const QString &pSqlOrdem) = 0;
    virtual bool LocalizaCliente_Resumo_SDS(const QString &pSqlCompl,
                                            const QString &pSqlOrdem) = 0;
    // With the city, customer type and country, left in DMClient->sds_Con_2Camadas.
    virtual bool LocalizaCliente_SDS(const QString &pSqlCompl) = 0;
    // Full customer rows into cdsCliente (of the selected company unless a company is given).
    virtual bool SelecionaClienteID(int iID) = 0;
    virtual bool SelecionaClienteSingle(const QString &pSqlCompl, const QString &pSqlOrdem) = 0;
    virtual bool SelecionaClienteIDEmpresa(int iID_Empresa) = 0;
    virtual bool SelecionaClienteID_SDS(int iID) = 0; // any company, DMServer->sdsCliente
    // Names (CPF), ids and names (CNPJ) into DMClient->cdsAuxiliar__.
    virtual bool SelecionaClienteCPF(const QString &sCPF) = 0;
    virtual bool SelecionaClienteCNPJ(const QString &sCNPJ) = 0;

    // --- suppliers ----------------------------------------------------------------------------
    virtual bool LocalizaFornecedor(const QString &pSqlCompl) = 0; // with city and type
    // Short rows in DMClient->sds_Con_2Camadas.
    virtual bool LocalizaFornecedor_SDS(const QString &pSqlCompl) = 0;
    virtual bool LocalizaFornecedorTipo(const QString &pSqlCompl) = 0;
    virtual bool SelecionaFornecedorID(int iID) = 0;
    virtual bool SelecionaFornecedorID_SDS(int iID) = 0; // DMServer->sdsFornecedor
    // The supplier of a CNPJ the caller has already quoted ("'12.345.678/0001-90'"); any
    // argument other than one quoted text is refused with the query error.
    virtual bool SelecionaFornecedorCNPJ(const QString &sCNPJ) = 0;
    virtual bool SelecionaFornecedorFantasia(const QString &sNomeFantasia) = 0; // trade name
    virtual bool SelecionaFornecedor(const QString &pSqlCompl) = 0;

    // --- sellers and carriers -----------------------------------------------------------------
    virtual bool LocalizaVendedor(const QString &pSqlCompl) = 0; // with the city, cdsConsVendedor
    virtual bool Seleciona_Vendedor(const QString &pSqlCompl, const QString &pSqlOrdem) = 0;
    virtual bool LocalizaTransportadora(const QString &pSqlCompl) = 0;
    // Lets a database error reach the caller.
    virtual void SelecionaTranspID(int iID) = 0;

    // --- the registries' document check -------------------------------------------------------
    // Whether another row of the table holds the document in that column (the row with the id
    // being edited does not count); the user is told which row. Table and columns must exist
    // in the database; the document is bound.
    virtual bool LocalizaDocPessoaDinamico(const QString &sTabela, const QString &sCampos,
                                           const QString &sFiltroValor, const QString &sValor,
                                           int iID, const QString &sSQLComplemento) = 0;

    // --- datasets -----------------------------------------------------------------------------
    // The parties and their types.
    ClientDataSet *cdsCliente = nullptr;
    ClientDataSet *cdsClienteLookup = nullptr;
    ClientDataSet *cdsClienteTipo = nullptr;
    ClientDataSet *cdsFornecedor = nullptr;
    ClientDataSet *cdsFornecedorTipo = nullptr;
    ClientDataSet *cdsVendedor = nullptr;
    ClientDataSet *cdsTransportadora = nullptr;
    // The search sets of the lookup dialogs.
    ClientDataSet *cdsConsCliente = nullptr;
    ClientDataSet *cdsConsFornecedor = nullptr;
    ClientDataSet *cdsConsVendedor = nullptr;

protected:
    PartyLookups() = default;
    ~PartyLookups() = default;
};

// The party lookups of the customers module, made at start with it (the test fixture makes one
// per case). Reaching them before the module is made is a programming error. The screens below
// the customers area reach the module only through here: the customers area names the function
// that answers it when the library loads.
PartyLookups &partyLookups();
void providePartyLookups(PartyLookups &(*provider)());
