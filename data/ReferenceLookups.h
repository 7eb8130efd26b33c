#pragma once

#include <QString>

class ClientDataSet;

// The reference tables that screens of every area look up, with their selectors: places
// (municipalities, states, countries), units of measure, payment forms and types, and the
// product row. The main client data module (TDMClient) is one; a file that needs only these
// (and the session) includes this header, not the module's, and reaches them through
// referenceLookups().
class ReferenceLookups
{
public:
    ReferenceLookups(const ReferenceLookups &) = delete;
    ReferenceLookups &operator=(const ReferenceLookups &) = delete;

    // --- municipalities, states and countries ----------------------------------------------
    ClientDataSet *cdsMunicipio = nullptr;
    ClientDataSet *cdsMunicipoLookup = nullptr;
    ClientDataSet *cdsPAIS = nullptr;
    // These three let a database error reach the caller.
    virtual void SelecionaMuncipio(int iID) = 0;
    virtual void SelecionaMuncipioCDS(const QString &pSqlCompl) = 0;
    virtual void SelecionaMuncipio_SDS(int iID) = 0;
    // The municipality's id, 0 when none. The same name is found in several states: with a
    // state given, only that state's municipality answers.
    virtual int SelecionaMunicipioLocal(const QString &sNome, const QString &sUF = QString()) = 0;
    virtual int SelecionaMunicipioIBGELocal(int iCodigo) = 0;  // by IBGE code, 0 when none
    virtual int Retorna_Codigo_da_UF(const QString &sUF) = 0;  // 0 when none
    virtual QString Retorna_Estado_do_Codigo(int iCodigo) = 0; // the state's name, empty when none
    // The two-letter abbreviation of a state by its code; empty when there is none or on error.
    virtual QString Retorna_UF_do_Codigo(int iCodigo) = 0;

    // --- units of measure --------------------------------------------------------------------
    ClientDataSet *cdsUnidadeMedida = nullptr;
    ClientDataSet *cdsUnidadeMedida_De_para = nullptr;

    // --- payment forms and types -------------------------------------------------------------
    ClientDataSet *cdsFormaPagamento = nullptr;
    ClientDataSet *cdsFormaPagamento_Grupo = nullptr;
    ClientDataSet *cdsTipoPagamento = nullptr;
    // Payment forms of the selected company and payment-form groups; a database error reaches
    // the caller.
    virtual void SelectFormaPagamento(const QString &pSqlCompl) = 0;
    virtual void SelectFormaPagamentoID(int iID) = 0;
    virtual void SelectFormaPagamento_Grupo(const QString &pSqlCompl) = 0;
    // cdsTipoPagamento with the payment types of a list of ids (digits and commas only), or
    // with all of them; false, after telling why, when the list or the query fails.
    virtual bool Fitro_TipoPagamento_IDs(const QString &iIDs_lista) = 0;
    virtual bool Fitro_TipoPagamento_Todos() = 0;

    // --- the product row ---------------------------------------------------------------------
    ClientDataSet *cdsProduto = nullptr;

protected:
    ReferenceLookups() = default;
    ~ReferenceLookups() = default;
};

// The reference tables of the main client data module, made at start with it (the test
// fixture makes one per case). Reaching them before the module is made is a programming error.
ReferenceLookups &referenceLookups();
