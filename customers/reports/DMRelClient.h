#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

// The report client data module of what no single area owns: the sheets of the shared
// registries (company, municipality, carrier, customers, suppliers, sellers and their types),
// people (birthdays, mailing lists, address labels, SMS logs) and the nota fiscal's print.
// Each area's own report queries are in its report module (SalesReportsData,
// ProductsReportsData, PurchasingReportsData, FinanceReportsData). One client dataset per
// report query, each read through a provider over a SQL dataset of the report server module,
// the calculated fields of those datasets, and the report query methods. A query method puts its text into its dataset and
// opens it, answering whether rows came back; nothing here writes to the database.
//
// The caller's condition is appended as given (clauses beginning with " and "); the fixed
// text joins a report's tables by company but leaves the company to the condition.
class TDMRelClient : public DataModule
{
    Q_OBJECT
public:
    explicit TDMRelClient(QObject *parent = nullptr);
    ~TDMRelClient() override;

    // --- one record by key, for a registry's record sheet ----------------------------------------
    bool SelecionaEmpresaID(int pID);        // cdsRelEmpresa
    bool SelecionaMunicipioID(int pID);      // cdsRelMunicipios
    // The carrier joined with its municipality: the columns both have come back a second time
    // with "_1" (ID_1, UF_1 are the municipality's).
    bool SelecionaTransportadoraID(int pIDVendedor); // cdsRelTransportadora

    // --- sellers ---------------------------------------------------------------------------------
    // One row per seller, region and municipality of the region, with the seller's sales to
    // customers of that municipality and the receivables of type "C" it holds for them. With
    // both dates given (dd/mm/yyyy) sales count by date and receivables by due date within
    // them; with either missing, everything counts.
    bool SelectionaRegiaoVendedor(const QString &sSQLCompl, const QString &sSQLOrdem,
                                  const QString &dtInicial, const QString &dtFinal);

    void cdsRelRegiaoVendedorCalcFields(ClientDataSet &DataSet);

    // --- datasets --------------------------------------------------------------------------------
    ClientDataSet *cdsRelMunicipios = nullptr;
    ClientDataSet *cdsRelEmpresa = nullptr;
    ClientDataSet *cdsRelTransportadora = nullptr;
    ClientDataSet *cdsRelRegiaoVendedor = nullptr;
    // Scratch datasets of the single-value queries.
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;

    // === the nota fiscal's print =================================================================
    // One row per item of the notas issued in the period, each with the nota's header, the
    // partner, the company, the user, the CFOP, the product and the carrier (NF, I, Forn,
    // Emp, CFOP, U, P, Tr); the caller's condition names the nota (" and NF.ID = " + id).
    bool SelecionaRelNotaFiscalItem(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp); // cdsRelNotaFiscalItem
    void cdsRelNotaFiscalItemCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelNotaFiscalItem = nullptr;
    // === end of the nota fiscal's print ==========================================================

    // === customers, suppliers and their types: the registries' sheets ============================
    bool SelecionaClientesTipoID(int pID);     // cdsRelClientesTipo
    bool SelecionaFornecedorTipo(int pID);     // cdsRelFornecedorTipo
    // The customer of the selected company joined with its municipality (the columns both
    // have come back a second time with "_1").
    bool SelecionaClienteID(int pIDCliente);   // cdsRelClientes
    bool SelecionaFornecedorID(int pIDFornec); // cdsRelFornec
    bool SelecionaVendedorID(int pIDVendedor); // cdsRelVendedor (the selected company's)
    ClientDataSet *cdsRelClientesTipo = nullptr;
    ClientDataSet *cdsRelFornecedorTipo = nullptr;
    ClientDataSet *cdsRelClientes = nullptr;
    ClientDataSet *cdsRelFornec = nullptr;
    ClientDataSet *cdsRelVendedor = nullptr;
    // === end of customers and suppliers ==========================================================

    // === people: birthdays, mailing lists, the sale's address label, SMS logs ====================
    // Customers born in the month between the two days, with their city (cdsAniversarioCliente).
    bool SelecionaClientesAniversariantes(int pMes, int pDiaInicio, int pDiaFim,
                                          const QString &pSqlComp);
    // The same over another people table: CLIENTE, VENDEDOR, PRE_CLIENTE or LT_SOCIO (any
    // other name is refused with an error and no rows).
    bool SelecionaAniversariantesDinamico(int pMes, int pDiaInicio, int pDiaFim,
                                          const QString &sTabela, const QString &pSqlComp);
    bool SelecionaClientes_MalaDireta(const QString &pSqlComp);
    // One row per lot a customer bought.
    bool SelecionaClientes_MalaDireta_VendasLotes(const QString &pSqlComp);
    // The address label of a customer of the current company (cdsRelEtiquetaNFCupom).
    bool SelecionaClienteEtiqueta(int nIdCliente);
    // SMS sent in the period, one row each or counted per day and answer.
    bool SelecionaRelSmsClientes(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp);
    bool SelecionaRelSmsFornecedor(const QDate &pDtInicio, const QDate &pDtFim,
                                   const QString &pSqlComp);
    bool SelecionaRelSmsClientesResumo(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp);
    bool SelecionaRelSmsfornecedorResumo(const QDate &pDtInicio, const QDate &pDtFim,
                                         const QString &pSqlComp);
    ClientDataSet *cdsAniversarioCliente = nullptr;
    ClientDataSet *cdsAniversarioDinamico = nullptr;
    ClientDataSet *cdsRelEtiquetaNFCupom = nullptr;
    ClientDataSet *cdsRelSmsClientes = nullptr;
    ClientDataSet *cdsRelSmsFornec = nullptr;
    ClientDataSet *cdsRelSmsClientesResumo = nullptr;
    ClientDataSet *cdsRelSmsFornecResumo = nullptr;
    // === end of people ===========================================================================

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareNotaFiscalPrint(); // customers/reports/DMRelClientNotaFiscal.cpp
    void declareCustomers(); // customers/reports/DMRelClientCustomers.cpp
    void declarePeople();       // customers/reports/DMRelClientPeople.cpp
};

extern TDMRelClient *DMRelClient;
