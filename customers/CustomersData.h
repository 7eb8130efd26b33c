#pragma once

#include "core/PartyLookups.h"
#include "data/DataModule.h"

#include <QList>
#include <QString>

// The customers area's data: the parties of a business as the screens find them (customers,
// suppliers and their types, sellers, carriers, and the search sets of their lookup dialogs),
// the registries' duplicate-document and seller checks, the free column selection of the mass
// e-mail and SMS screens, the copies of customers and sellers from one company into the others,
// the sellers' regions and their cities, customers' children and exchange credit, the SMS
// accounts and lists, and a customer's open debt against the credit limit. Made at start with
// the other data modules and reached through customersData(). It shows nothing itself: a
// database error or a refused row is told through the data layer's display.
//
// Conditions and orders given by callers are SQL text that begins with " and" (or " order
// by"); documents, names and other values typed by a user are bound or quoted.
class CustomersData : public DataModule, public PartyLookups
{
    Q_OBJECT
public:
    explicit CustomersData(QObject *parent = nullptr);
    ~CustomersData() override;

    // --- customers ----------------------------------------------------------------------------
    // Searches with the city, customer type and seller (cdsConsCliente), or only the names
    // (cdsClienteLookup, DMServer->sdsClienteLookup); conditions begin with " and".
    bool LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem) override;
    bool LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem,
                         PrimeiraTabela primeira) override;
    bool LocalizaCliente_Lookup(const QString &pSqlCompl, const QString &pSqlOrdem) override;
    bool LocalizaCliente_Resumo_SDS(const QString &pSqlCompl, const QString &pSqlOrdem) override;
    // With the city, customer type and country, left in DMClient->sds_Con_2Camadas.
    bool LocalizaCliente_SDS(const QString &pSqlCompl) override;
    // Full customer rows into cdsCliente (of the selected company unless a company is given).
    bool SelecionaClienteID(int iID) override;
    bool SelecionaClienteSingle(const QString &pSqlCompl, const QString &pSqlOrdem) override;
    bool SelecionaClienteIDEmpresa(int iID_Empresa) override;
    bool SelecionaClienteID_SDS(int iID) override; // any company, DMServer->sdsCliente
    int MaxCliente();                     // 0 for a company without customers
    // Names (CPF), ids and names (CNPJ) into DMClient->cdsAuxiliar__.
    bool SelecionaClienteCPF(const QString &sCPF) override;
    bool SelecionaClienteCNPJ(const QString &sCNPJ) override;
    // One row with the customer's open debt and credit limit into cdsLimiteCliente; false when
    // the company has no such customer.
    bool SelecionaLimiteClienteSaldoDevedor(int iID_Empresa, int iID_Cliente);

    // --- suppliers ----------------------------------------------------------------------------
    bool LocalizaFornecedor(const QString &pSqlCompl) override;     // with city and type
    // Short rows in DMClient->sds_Con_2Camadas.
    bool LocalizaFornecedor_SDS(const QString &pSqlCompl) override;
    bool LocalizaFornecedorTipo(const QString &pSqlCompl) override;
    bool SelecionaFornecedorID(int iID) override;
    bool SelecionaFornecedorID_SDS(int iID) override; // DMServer->sdsFornecedor
    // The supplier of a CNPJ the caller has already quoted ("'12.345.678/0001-90'"); any
    // argument other than one quoted text is refused with the query error.
    bool SelecionaFornecedorCNPJ(const QString &sCNPJ) override;
    // The trade name contains it.
    bool SelecionaFornecedorFantasia(const QString &sNomeFantasia) override;
    bool SelecionaFornecedor(const QString &pSqlCompl) override;
    int RetornaIDPLanoContasFornecedor(int iID); // 0 when none

    // --- sellers and carriers -----------------------------------------------------------------
    bool LocalizaVendedor(const QString &pSqlCompl) override; // with the city, into cdsConsVendedor
    // The company's sellers.
    bool Seleciona_Vendedor(const QString &pSqlCompl, const QString &pSqlOrdem) override;
    int PegaPrimeiroID_Vendedor_Empresa(int iID_Empresa); // 0 without sellers
    int PegaUltimoID_Vendedor_Empresa(int iID_Empresa);
    bool LocalizaTransportadora(const QString &pSqlCompl) override;
    // Lets a database error reach the caller.
    void SelecionaTranspID(int iID) override;

    // --- the mass e-mail and SMS screens, companies -------------------------------------------
    // Columns of a table for the mass e-mail and SMS screens, left in DMClient->sds_Con_2Camadas;
    // true when the selection opened, rows or not. Table and columns must exist in the database.
    bool SelecionaEmailDinamico(const QString &sTabela, const QString &sCampos,
                                const QString &sComplemento);
    // The ids of the other companies, in order, into DMClient->cdsAuxiliar__.
    bool SelecionarEmpresasDiferentedaCorrente(int iID_Empresa);

    // --- the checks the registries run ----------------------------------------------------------
    // Whether another row of the table holds the document in that column (the row with the id
    // being edited does not count); the user is told which row. Table and columns must exist
    // in the database; the document is bound.
    bool LocalizaDocPessoaDinamico(const QString &sTabela, const QString &sCampos,
                                   const QString &sFiltroValor, const QString &sValor, int iID,
                                   const QString &sSQLComplemento) override;
    // Whether the seller has sales in the selected company (the user is told it stays).
    bool VendedorComVendas(int iID_Vendedor);
    // Whether the seller has a region in the selected (or given) company.
    bool VendedorSemRegiao(int iID_Vendedor);
    bool VendedorSemRegiaoIDEmpresa(int iID_Vendedor, int idEmpresa);

    // --- copies of customers and sellers into the other companies -------------------------------
    // The customer on which cdsCliente stands, with its seller, into every other company.
    void ClonarClienteEmpresa(int nIDCliente, int nIDEmpresaCorrente);
    // A customer of the selected company, with its seller, into a new company.
    void ClonarCLientePadraoEmpresa(int nIDCliente, int nIDEmpresaNova);
    // Every customer (seller) of the company into every other company.
    void ClonarTODOSClientesEmpresa(int nIDEmpresaCorrente);
    void ClonarTODOSVendedoresEmpresa(int nIDEmpresaCorrente);
    // The row on which cdsCliente (cdsVendedor) stands written as the customer (seller) of that
    // id in the company: updated when it exists there, inserted otherwise. A seller that has no
    // region in the company gets its default region.
    void AlteraInsereClienteEmpresa(int nIDCliente, int nIDEmpresa);
    void AlterarInserirVendedor(int nIDVendedor, int nIDEmpresa);

    // --- sellers' regions ---------------------------------------------------------------------
    // True (after telling the user) when the city is in a region of the company already.
    bool CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa);
    // True (after telling the user) when the region's seller has sales.
    bool RegiaoComVendas(int iID_Regiao);
    // The region's city ids as "7,12,31"; "0" when it has none.
    QString RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa);
    bool SelecionaCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor);
    bool AlterarCidadesRegiaoVendedor(int iID_Regiao, int iID_Empresa, int iID_Vendedor,
                                      int iID_Municipio, int nIDNovoVendedor);
    bool SelecionaRegiaoVendedor(int iID_Empresa, int iID_Vendedor);
    bool SelecionaRegiaoVendedorGeral();

    // --- customers' children, SMS and exchange credit -------------------------------------------
    bool Selecionar_Filhos(const QString &pSqlCompl);
    bool Selecionar_Filhos_CRUD(const QString &pSqlCompl);
    bool SelecionarEmpresaSMS(int nIDEmpresa);
    bool SelecionaSmsClientes();
    bool SelectTrocaCliente(const QString &pSqlCompl);
    // Adds to a customer's exchange credit (a first grant creates the row).
    bool InserirAlterarTotalTroca(int idCli, int idEmp, double ValorHAver);
    bool SaldaTroca(int idCli, int idEmp, double ValorUsado);
    // The customer's credit balance (credited less used), read with its row held until the
    // caller's transaction ends: another till spending or taking back the same credit waits for
    // this one and then finds the balance it left. 0 for a customer without credit.
    double travarSaldoHaver(int idCli, int idEmp);
    // Spends `valor` of the credit inside the caller's transaction, refusing
    // (RecusaDaPostagem, `recusa` with the balance as %1 and `valor` as %2, both "R$ 0,00")
    // an amount the balance held under lock does not cover.
    void gastarHaver(int idCli, int idEmp, double valor, const QString &recusa);
    // Takes back `valor` of what was credited (a reversal of what gave it) inside the caller's
    // transaction, refused as gastarHaver when the customer has already used that much.
    void retirarHaver(int idCli, int idEmp, double valor, const QString &recusa);

    // --- calculated fields ----------------------------------------------------------------------
    void cdsClienteCalcFields(ClientDataSet &DataSet);
    void cdsConsClienteCalcFields(ClientDataSet &DataSet);
    void cdsFornecedorCalcFields(ClientDataSet &DataSet);
    void cdsCliente_Troca_HaverCalcFields(ClientDataSet &DataSet);
    void cdsClienteFilhosCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The parties, their types and the lookup dialogs' search sets are PartyLookups'.
    // Sellers' regions, exchange credit, customers' children and SMS.
    ClientDataSet *cdsVendedor_Regiao = nullptr;
    ClientDataSet *cdsVendedor_Regiao_Municipio = nullptr;
    ClientDataSet *cdsCliente_Troca_Haver = nullptr;
    ClientDataSet *cdsClienteFilhos = nullptr;
    ClientDataSet *cdsEmpresas_SMS = nullptr;
    ClientDataSet *cdsSMS_CLIENTES = nullptr;
    ClientDataSet *cdsSMS_FORNECEDORES = nullptr;
    // A customer's credit.
    ClientDataSet *cdsLimiteCliente = nullptr;

private:
    // The ids of the companies other than the one given, in order.
    QList<int> otherCompanies(int nIDEmpresaCorrente);
    // Copies the seller of the customer on which cdsCliente stands, then the customer.
    void copyPartyWithSeller(int nIDEmpresa);
    // Writes the current row of a dataset as the row (id, company) of a table: updated when
    // it exists there, inserted otherwise. False (after the message) when it was not written.
    bool copyRowToCompany(ClientDataSet *source, const char *table, const char *columns, int id,
                          int empresa, const QString &errorTitle);
};

// The customers module made at start (looked up by its name once per module).
CustomersData &customersData();
