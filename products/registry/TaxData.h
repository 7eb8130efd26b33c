#pragma once

#include "data/DataModule.h"

#include <QString>

// The tax tables' data: ICMS rates, CFOP rows and their CST rules for IPI, the tax-burden table
// (IBPT), the tax-regime and tax-situation code tables, the states and the interstate ICMS
// rules by NCM, the NFC-e payment and card-brand codes, and the SAT devices. Made at start with
// the other data modules and reached through taxData(). It shows nothing itself: a database
// error is told through the data layer's display.
class TaxData : public DataModule
{
    Q_OBJECT
public:
    explicit TaxData(QObject *parent = nullptr);
    ~TaxData() override;

    // --- CFOP, ICMS and the tax-burden table ---------------------------------------------------
    bool SelecionaCFOP(const QString &IDCFOP);                                   // cdsCFOP
    bool SelecionaListaCFOP();                                                   // cdsCFOP
    bool SelecionaCFOP_CST_IPI_PorEmpresa(const QString &sID_CFOP, int nID_Empresa);
    bool LocalizaICMS(double vTaxa); // DMServer->sdsICMS
    bool SelecionaFiscoIBPT(const QString &sWhere); // cdsFisco_IBPT
    // One row of the IBPT tax-burden table into FISCO_IBPT (DESCRICAO cut to 250 characters,
    // DATA_ALT today), then the local NCM code of its ID ("0000.00.00") linked to it when a
    // row with that ID exists. Failures are shown; true when the row is in the table (it went
    // in, or was there already) and the link did not fail.
    bool Insert_IBPT_Local(int ID, int EX, int TABELA, double ALIQ_NACIONAL, double ALIQ_IMPORTADO,
                           double NACIONAL_FEDERAL, double IMPORTADO_FEDERAL, double ESTADUAL,
                           double MUNICIPAL, const QString &DESCRICAO, const QString &VERSAO,
                           const QString &CHAVE);

    // --- states and SAT devices ------------------------------------------------------------------
    bool SelecionaUF(const QString &sUF); // cdsUF
    // The NCM's rates and margin from one state to another, by the states' ids and the NCM
    // code's id (cdsTrib_UF_ORI_DES).
    bool LocalizaTributosNCMEstados(int nID_UF_Origem, int nID_UF_Destino, int nID_NCM);
    bool SelecionaEquipamentosSat(const QString &sWhere); // cdsSAT

    // --- calculated fields ----------------------------------------------------------------------
    void cdsCFOPCalcFields(ClientDataSet &DataSet);
    void cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet);
    void cdsSATCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // ICMS rates, CFOP rows, CFOP x CST rules for IPI, and the tax-burden table.
    ClientDataSet *cdsICMS = nullptr;
    ClientDataSet *cdsCFOP = nullptr;
    ClientDataSet *cdsCFOP_CST_IPI = nullptr;
    ClientDataSet *cdsFisco_IBPT = nullptr;
    // Tax regimes and situations, interstate rules, states, NFC-e codes and SAT devices.
    ClientDataSet *cdsTrib_CRT = nullptr;
    ClientDataSet *cdsTrib_CST_A = nullptr;
    ClientDataSet *cdsTrib_CST_B = nullptr;
    ClientDataSet *cdsTrib_CSOSN = nullptr;
    ClientDataSet *cdsTrib_UF_ORI_DES = nullptr;
    ClientDataSet *cdsUF = nullptr;
    ClientDataSet *cdsNFCE_FORMAPAGTO = nullptr;
    ClientDataSet *cdsNFCE_BANDEIRACARTAO = nullptr;
    ClientDataSet *cdsSAT = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;
};

// The tax tables' module made at start (looked up by its name once per module).
TaxData &taxData();
