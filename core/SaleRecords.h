#pragma once

#include <QDate>
#include <QString>

class ClientDataSet;

// The recorded sales (cupons) as screens and reports of every area read them: a sale with its
// items, payments, item groups and replicated copies, the sale's insert sets, the sale reports
// and the payment summaries of a period. The sales module (SalesData) is one; a file that needs
// only these includes this header, not the module's, and reaches them through saleRecords().
// Sales are of the selected company; conditions given by callers are SQL text that begins with
// " and".
class SaleRecords
{
public:
    SaleRecords(const SaleRecords &) = delete;
    SaleRecords &operator=(const SaleRecords &) = delete;

    // --- a sale, its items and payments -------------------------------------------------------
    // Item lists show the long description under DESCRICAOECF when the issuer's settings ask
    // for it. The maximum ids are 0 without rows, and the sales' maximum looks across every
    // company.
    virtual bool SelecionaCupomDia(const QDate &pDtInicio, const QDate &pDtFim,
                                   const QString &pSqlComp) = 0;
    virtual bool SelecionaCupomID(int iIDCupom) = 0;
    virtual bool SelecionaCupomReplicado(int iIDCupom) = 0;
    virtual bool SelecionaCupomItem(int iIDCupom) = 0; // with description, barcode and sector
    virtual bool SelecionaCupomItemReplicado(int iIDCupom) = 0;
    virtual bool SelecionaCupomItemID(int iID, int iIDCupom) = 0;
    virtual bool SelecionaCupomItemID_Cupom(int iIDCupom) = 0;
    virtual int SelecionaCupomItemMax(int iIDCupom) = 0;
    virtual bool SelecionaCupomPagamentos(int iIDCupom) = 0;
    // The NFC-e payment groups of a sale (tPag, VALOR, tBand) into cdsAuxiliar__: the
    // customer's credit the sale used first (store credit, 05), then the payments in their
    // order; a payment whose type lacks either fiscal mapping gives none.
    virtual bool SelecionaCupomPagamentosNFCe(int iIDCupom) = 0;
    virtual int SelecionaMaxCupomFiscal() = 0;
    virtual bool SelecionaCupomGrupo(int iIDCupom, int iIDEmpresa) = 0;
    virtual bool SelecionaCupomGrupoIDCupom(int iIDCupom, int iIDEmpresa, int iIDGrupo) = 0;

    // --- sale reports and period summaries ----------------------------------------------------
    // Sales with the names of customer, user, seller and payment form and the cost and pieces
    // of their items, into cdsCupomRel; RelCupomRelatorio keeps the sales of sellers with a
    // region (the condition may name the region as vr) by sale or cash-book date.
    virtual bool RelCupom(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                          bool bUsarData) = 0;
    virtual bool RelCupomRelatorio(const QDate &pDtInicio, const QDate &pDtFim,
                                   const QString &pSqlCompl, const QString &pSqlOrdem,
                                   bool bDataCaixa) = 0;
    // Payment totals per payment-type description and cash flag, left in
    // DMClient->sds_Con_2Camadas.
    virtual bool SelecionaCupomPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlCompl, bool bUsarData,
                                                 bool bDataCaixa) = 0;
    virtual bool SelecionaCupomPagamentosPeriodoPorRegiao(const QDate &pDtInicio,
                                                          const QDate &pDtFim,
                                                          const QString &pSqlCompl,
                                                          bool bUsarData) = 0;
    // The customer analysis by payment type, into cdsCupomAnaliseCliente.
    virtual bool SelecionarCupom_AnaliseClientePagto(const QString &sSqlCompl) = 0;
    // Sales payments summed per payment type.
    virtual bool SelecionarCupom_ResumoPagto(const QString &sSqlCompl) = 0;

    // --- datasets -----------------------------------------------------------------------------
    // A sale, its items, payments, item groups and replicated copies.
    ClientDataSet *cdsCupomFiscal = nullptr;
    ClientDataSet *cdsCupomItem = nullptr;
    ClientDataSet *cdsCupomPagamento = nullptr;
    ClientDataSet *cdsCupomItem_Grupo = nullptr;
    ClientDataSet *cdsCupomItem_GrupoRel = nullptr;
    ClientDataSet *cdsCupomItem_GrupoSel = nullptr;
    ClientDataSet *cdsCupomReplicado = nullptr;
    ClientDataSet *cdsCupomItemReplicado = nullptr;
    // The sale reports.
    ClientDataSet *cdsCupomItemRel = nullptr;
    ClientDataSet *cdsCupomRel = nullptr;
    // The sale's insert sets.
    ClientDataSet *cdsNFCupomInsert = nullptr;
    ClientDataSet *cdsNFCupomItemInsert = nullptr;
    // The customer analysis and the payment summaries (those of a period are CounterSales').
    ClientDataSet *cdsCupomAnaliseCliente = nullptr;
    ClientDataSet *cdsCupom_ResumoPagto = nullptr;

protected:
    SaleRecords() = default;
    ~SaleRecords() = default;
};

// The sale records of the sales module, made at start with it (the test fixture makes one per
// case). Reaching them before the module is made is a programming error. The screens below the
// sales area reach the module only through here: the sales area names the function that answers
// it when the library loads.
SaleRecords &saleRecords();
void provideSaleRecords(SaleRecords &(*provider)());
