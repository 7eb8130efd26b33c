#pragma once

#include <QString>

class ClientDataSet;

// The finance reference tables that screens of every area look up: the chart of accounts and
// cost centres, banks and bank accounts, document types and collaborators, with their
// selectors. The second client data module (TDMClient2) is one; a file that needs only these
// includes this header, not the module's, and reaches them through financeLookups().
// Selectors answer whether a row came back; getters answer 0 when none did. Database errors
// show "Erro SQL" with the method's title and never reach the caller.
class FinanceLookups
{
public:
    FinanceLookups(const FinanceLookups &) = delete;
    FinanceLookups &operator=(const FinanceLookups &) = delete;

    // --- bank accounts and banks -------------------------------------------------------------
    ClientDataSet *cdsBanco = nullptr;
    ClientDataSet *cdsBanco_Conta = nullptr;
    virtual bool SelecionarContaBancaria(const QString &sSQL_Where) = 0;
    virtual int PegarCodigo_BancoPeloID(int iID) = 0;
    virtual int PegarID_BancoPeloCodigo(int iCodigo) = 0;

    // --- chart of accounts and cost centres ----------------------------------------------------
    ClientDataSet *cdsPlano_Conta = nullptr;
    ClientDataSet *cdsConsPlanoContas = nullptr;
    ClientDataSet *cdsCentro_Custo = nullptr;
    virtual bool SelecionaPlano_de_Contas_Crud(const QString &sWhere, const QString &sOrdem) = 0;
    virtual int SelecionaPlano_de_Contas_Contar(const QString &sWhere) = 0;
    virtual bool LocalizaPlanoContas(const QString &pSqlCompl) = 0;

    // --- document types and collaborators ------------------------------------------------------
    ClientDataSet *cdsTipoDocumento = nullptr;
    ClientDataSet *cdsColaboradores = nullptr;
    virtual bool LocalizaColaboradores(const QString &sWhere) = 0;

protected:
    FinanceLookups() = default;
    ~FinanceLookups() = default;
};

// The finance lookups of the second client data module, made at start with it (the test
// fixture makes one per case). Reaching them before the module is made is a programming error.
FinanceLookups &financeLookups();
