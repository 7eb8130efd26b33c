#pragma once

#include "data/DataModule.h"
#include "products/stock/ConsignmentLookups.h"

#include <QDate>
#include <QDateTime>

// The sales area's report queries: sales, quotes and service orders listed, summed and
// ranked for the report screens; a product's history of invoices, sales and seller
// consignment; the sheets of the sale's registries. Each query method puts its text into its
// dataset and opens it, answering whether rows came back; nothing here writes to the
// database. Made at start with the other area modules and reached through salesReportsData().
//
// The caller's condition is appended as given (clauses beginning with " and "); the fixed
// text joins a report's tables by company but leaves the company to the condition.
class SalesReportsData : public DataModule, public ConsignmentLookups
{
    Q_OBJECT
public:
    explicit SalesReportsData(QObject *parent = nullptr);
    ~SalesReportsData() override;

    // --- a product's history: invoices, sales and exchanges, seller consignment ------------------
    // Invoice items issued in the period (NF, NFI, P, F, U aliases).
    bool SelecionaRelNotaItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp); // cdsNotaEntradaDetalhado
    // Sold items of the period, by cash date or sale date (CU, CUI, P, PE, C, U, F, V, vr).
    bool SelecionaRelCupomItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlComp,
                                        bool pDT_Caixa); // cdsCupomVendaDetalhado
    // Consigned items by the consignment's departure date, for the current company (VC, VCI, V,
    // P, U, PE), into cdsVendedorConsigRel (declared with the sales reports).
    bool SelecionaRelVendedorConsignadoItens(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlCompl); // cdsVendedorConsigRel
    bool SelecionaRelVendedorConsignadoItensAgrupado(
        const QDate &pDtInicio, const QDate &pDtFim,
        const QString &pSqlCompl); // cdsVendedorConsigRelAgrupado
    // Sums per item status and seller into cdsAuxiliar.
    bool SelecionaRelVendedorConsignadoResumo(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlCompl);
    void cdsNotaEntradaDetalhadoCalcFields(ClientDataSet &DataSet);
    void cdsCupomVendaDetalhadoCalcFields(ClientDataSet &DataSet);
    void cdsVendedorConsigRelCalcFields(ClientDataSet &DataSet);

    // --- seller consignment and a sale's items ---------------------------------------------------
    // The items of one seller consignment of the current company, with the product's barcode
    // and stock (cdsVendedorConsigRel, which is ConsignmentLookups').
    bool SelecionaVendedorConsignadoIDItens(int pID) override;
    // Seller consignment lines of the current company (:pa0) of any date; the caller's
    // condition and order follow and bind their values from :pa1 on.
    bool SelecionaRelVendedorConsignadoItensDinamico(const QString &pSqlCompl, const QVariantList &params = {});
    // The items of one sale of the company with its customer (cdsRelCupomItem); false for a
    // sale of another company.
    bool SelecionaRelCupomItemPorCupom(int pIdCupom, int pIdEmpresa);
    ClientDataSet *cdsRelCupomItem = nullptr;

    // a product's history
    ClientDataSet *cdsNotaEntradaDetalhado = nullptr;
    ClientDataSet *cdsCupomVendaDetalhado = nullptr;
    ClientDataSet *cdsVendedorConsigRelAgrupado = nullptr;

    // --- the sale's registries: payment conditions and types, CFOP, fiscal printers --------------
    bool SelecionaFormaPagamentoID(int pID);      // cdsRelFormaPagto (the selected company's)
    bool SelecionaTipoPagamentoID(int pID);       // cdsTipoPagamento
    bool SelecionaCFOPID(const QString &pID);     // cdsRelCFOP
    bool SelecionaECFID(int pID);                 // cdsRelECF
    ClientDataSet *cdsRelFormaPagto = nullptr;
    ClientDataSet *cdsTipoPagamento = nullptr;
    ClientDataSet *cdsRelCFOP = nullptr;
    ClientDataSet *cdsRelECF = nullptr;

    // --- sales reports: lines, sectors, sellers, hours, most sold, ABC curve, profit -------------
    // Periods are whole days of the sale date (DT_CAIXA, the cash date, where pDT_Caixa).
    // The lines of the period's sales with customer, payment form and names (cdsRelCupomItem).
    bool SelecionaRelCupomItem(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp);
    // The detailed lines without the sellers' regions (cdsCupomVendaDetalhado).
    bool SelecionaRelCupomItemDetalhado2(const QDate &pDtInicio, const QDate &pDtFim,
                                         const QString &pSqlComp);
    // Sold value, cost and quantity by sector, sector and product, sub-sector, sub-sector and
    // product; only sales whose seller has a region row count (callers may filter on vr.ID).
    bool SelecionaRelCupomResumoSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomDetalheSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                const QString &pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomDetalheSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlComp, bool pDT_Caixa);
    // Per seller: payments by payment type, net sales by payment form, sales by product.
    bool SelecionaRelCupomResumoVendedor(const QDate &pDtInicio, const QDate &pDtFim,
                                         const QString &pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoVendedorFPagto(const QDate &pDtInicio, const QDate &pDtFim,
                                               const QString &pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoVendedorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                const QString &pSqlComp);
    // Sales summed by hour, day of the month or weekday (cdsRelCupomHora); sOrder follows.
    bool SelecionaRelCupomResumoHora(const QDate &pDtInicio, const QDate &pDtFim,
                                     const QString &pSqlComp, bool pDT_Caixa, const QString &sOrder);
    bool SelecionaRelCupomResumoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp, bool pDT_Caixa, const QString &sOrder);
    bool SelecionaRelCupomResumoDiaSemana(const QDate &pDtInicio, const QDate &pDtFim,
                                          const QString &pSqlComp, bool pDT_Caixa,
                                          const QString &sOrder);
    bool SelecionaRelCupomItemMaisVendidos(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlComp, const QString &pSqlOrdem);
    // Products by sold value, largest first; the period's total into DMClient->cdsAuxiliar__.
    bool SelecionarRelCupomCurvaABC(const QDate &dInicio, const QDate &dFinal,
                                    const QString &sSqlCompl);
    bool SelecionarTotalRelCupomCurvaABC(const QDate &dInicio, const QDate &dFinal,
                                         const QString &sSqlCompl);
    // Products in stock sold in the period, with their margin (cdsLucroProduto).
    bool SelecionarRelLucroProduto(const QDate &dInicio, const QDate &dFinal,
                                   const QString &sSqlCompl);
    void cdsRelCupomItemCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsCupomVendaSetorResumo = nullptr;
    ClientDataSet *cdsCupomVendaSetorDetalhe = nullptr;
    ClientDataSet *cdsCupomVendaSubSetorResumo = nullptr;
    ClientDataSet *cdsCupomVendaSubSetorDetalhe = nullptr;
    ClientDataSet *cdsResumoCupomVendedor = nullptr;
    ClientDataSet *cdsResumoCupomVendedorFPagto = nullptr;
    ClientDataSet *cdsRelCupomHora = nullptr;
    ClientDataSet *cdsRelComissaoVendedorItens = nullptr;
    ClientDataSet *cdsItensMaisVendido = nullptr;
    ClientDataSet *cdsCupomVendaCurvaABC = nullptr;
    ClientDataSet *cdsLucroProduto = nullptr;

    // --- quotes ----------------------------------------------------------------------------------
    // The lines of the quotes of the period that meet the condition, with their header and
    // names (cdsRelOrcamentoItem).
    bool SelecionaRelOrcamentoItem(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp);
    ClientDataSet *cdsRelOrcamentoItem = nullptr;
    void cdsRelOrcamentoItemCalcFields(ClientDataSet &DataSet);
    // The quote report screen's queries over the period, each with the caller's condition (ORC
    // the quote; P, Pe, PS, PSS the product, its company stock row, sector and sub-sector where
    // the query has lines). The sector sums count what was sold: quantity times the line's
    // price after its rate, and quantity times cost.
    bool SelecionaRelOrcamentoItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                            const QString &pSqlComp); // cdsOrcamentoVendaDetalhado
    bool SelecionaRelOrcamentoResumoSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlComp); // cdsOrcamentoVendaSetorResumo
    bool SelecionaRelOrcamentoDetalheSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                  const QString &pSqlComp); // cdsOrcamentoVendaSetorDetalhe
    bool SelecionaRelOrcamentoResumoSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlComp); // cdsOrcamentoVendaSubSetorResumo
    bool SelecionaRelOrcamentoDetalheSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                     const QString &pSqlComp); // cdsOrcamentoVendaSubSetorDetalhe
    // Per seller: the quotes' payments by payment type, and their net totals by payment form.
    bool SelecionaRelOrcamentoResumoVendedor(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlComp); // cdsResumoOrcamentoVendedorTPagto
    bool SelecionaRelOrcamentoResumoVendedorFPagto(const QDate &pDtInicio, const QDate &pDtFim,
                                                   const QString &pSqlComp); // cdsResumoOrcamentoVendedorFPagto
    ClientDataSet *cdsOrcamentoVendaDetalhado = nullptr;
    ClientDataSet *cdsOrcamentoVendaSetorResumo = nullptr;
    ClientDataSet *cdsOrcamentoVendaSetorDetalhe = nullptr;
    ClientDataSet *cdsOrcamentoVendaSubSetorResumo = nullptr;
    ClientDataSet *cdsOrcamentoVendaSubSetorDetalhe = nullptr;
    ClientDataSet *cdsResumoOrcamentoVendedorTPagto = nullptr;
    ClientDataSet *cdsResumoOrcamentoVendedorFPagto = nullptr;

    // --- service orders and customer consignment -------------------------------------------------
    // The lines of the service orders of the period that meet the condition, with their header,
    // product, customer, payment condition, seller, CFOP and the company's OBS_OS (cdsRelOSItem).
    bool SelecionaRelOSItem(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp);
    // One row per order (cdsRelOSResumo) or per order line (cdsRelOSDetal), by order number.
    bool SelecionaRelOSResumo(const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl);
    bool SelecionaRelOSDetal(const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl);
    // Goods lent to customers by lending date (cdsRelConsignadoCliente) and their sums per seller
    // and customer (cdsRelConsignadoCliResumo); bJoinCupom keeps only those linked to a sale.
    bool SelecionarRelConsignadoCliente(const QDate &dInicio, const QDate &dFinal, const QString &sWhere,
                                        bool bJoinCupom);
    bool SelecionarRelConsignadoClienteResumo(const QDate &dInicio, const QDate &dFinal, const QString &sWhere,
                                              bool bJoinCupom);
    ClientDataSet *cdsRelOSItem = nullptr;
    ClientDataSet *cdsRelOSResumo = nullptr;
    ClientDataSet *cdsRelOSDetal = nullptr;
    ClientDataSet *cdsRelConsignadoCliente = nullptr;
    ClientDataSet *cdsRelConsignadoCliResumo = nullptr;
    void cdsRelOSItemCalcFields(ClientDataSet &DataSet);
    void cdsRelOSResumoCalcFields(ClientDataSet &DataSet);

    // Scratch datasets the queries above leave their rows in.
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareSalesRegistries();
    void declareProductHistoryDataSets();
    void declareSalesReports();
    // The lines of sales with their names, for the caller's condition and order.
    static QString cupomItemSql(const QString &condicao);
    void declareQuotes();
    void declareServiceOrders();
};

SalesReportsData &salesReportsData();
