#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

// The purchasing area's report queries: purchase-order prints and summaries, the purchase
// suggestion, entry invoices summed by sector and CFOP. Each query method puts its text into
// its dataset and opens it, answering whether rows came back; nothing here writes to the
// database. Made at start with the other area modules and reached through
// purchasingReportsData().
//
// The caller's condition is appended as given (clauses beginning with " and "); the fixed
// text joins a report's tables by company but leaves the company to the condition.
class PurchasingReportsData : public DataModule
{
    Q_OBJECT
public:
    explicit PurchasingReportsData(QObject *parent = nullptr);
    ~PurchasingReportsData() override;

    // --- purchase orders: prints and summaries ---------------------------------------------------
    // Order lines of the period (issue date) with product, supplier, unit, requester and the
    // authorising user's name; the caller's condition and order follow (cdsRelPedidoItem).
    bool SelecionaRelPedidoItem(const QDate &pDtInicio, const QDate &pDtFim,
                                const QString &pSqlComp, const QString &pSqlOrdem);
    // One order with its lines, supplier and their descriptions (cdsRelResumoPedidoItem); an
    // order nobody authorised is listed too.
    bool SelecionaRelResmoPedidoItemID(int pID);
    // The billing forecast of the current company's orders issued in the period, summed per
    // payment type (cdsAuxiliar: DESCR_FORMA_PAGTO, VALOR).
    bool SelecionaPedidoPreFaturamentoPeriodo(const QDate &dInicio, const QDate &dFim);
    ClientDataSet *cdsRelPedidoItem = nullptr;
    ClientDataSet *cdsRelResumoPedidoItem = nullptr;

    // --- purchases and invoices ------------------------------------------------------------------
    // The active products of the caller's condition (which names the company on pe) with
    // their stock, minimum, what is out on open consignment of that company and the local
    // stock; ACRESCENTAR carries the add-on percentage on every row (cdsRelSugestaoCompra).
    bool SelecionaRelSugestaoCompra(const QString &pSqlComp, const QString &pOrderBy,
                                    double fAcrescentar);
    // The add-on as the query writes it: two decimals after a point.
    static QString textoAcrescimo(double fAcrescentar);
    void cdsRelSugestaoCompraCalcFields(ClientDataSet &DataSet);
    // What entry invoices of the period bought, per supplier and product, with the product's
    // sector and sub-sector (cdsRelItensComprados; aliases NF, NFI, P, F, PE, PS, PSS).
    bool SelecionaRelNotaItemMaisComprado(const QDate &pDtInicio, const QDate &pDtFim,
                                          const QString &pSqlComp, const QString &pSqlOrdem);
    // Invoices' items of the period summed per sector, sub-sector, and their products: what
    // the items came to (SOMAPR), their cost (quantity times the item's cost) and quantity.
    // Each item counts once; the caller names the company (NF.ID_EMPRESA), the operation and
    // may filter the supplier with EXISTS on PRODUTO_FORNECEDOR (aliases NF, NFI, U, P, pe,
    // PS, PSS).
    bool SelecionaRelNotaResumoSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                            const QString &pSqlComp); // cdsNotaEntradaSetorResumo
    bool SelecionaRelNotaResumoSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                               const QString &pSqlComp); // cdsNotaEntradaSubSetorResumo
    bool SelecionaRelNotaDetalheSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlComp); // cdsNotaEntradaSetorDetalhe
    bool SelecionaRelNotaDetalheSubSetorProduto(const QDate &pDtInicio, const QDate &pDtFim,
                                                const QString &pSqlComp); // cdsNotaEntradaSubSetorDetalhe
    // The items summed per item CFOP (cdsRelResumoCFOP); the period applies with bUsarData.
    bool SelecionaResumoCFOPPeriodo(const QDate &dInicio, const QDate &dFim, const QString &pSqlCompl,
                                    bool bUsarData);
    void cdsRelResumoCFOPCalcFields(ClientDataSet &DataSet);
    // The order print of every order issued in the period (cdsRelResumoPedidoItem).
    bool SelecionaRelResmoPedidoItemPeriodo(const QDateTime &dDataIni, const QDateTime &dDataFim);
    // The products related to the order's lines, with the quantity the order needs of each and
    // its stock in the company: per line (cdsRelPedidoRelacionado, the print's columns and
    // DESCRICAOLONGA_1, QUANTIDADE_1, QTDE_ITEM_RELACIONDO, ESTOQUE, ESTOQUEMIN,
    // UNI_PRODUTOREL) or summed per related product (cdsRelPedidoRelacionadoAgrupado).
    bool SelecionarRelPedidoRelacionado(int nIDEmpresa, int nIDPedido, const QString &sComplSql);
    bool SelecionarRelPedidoRelacionadoAgrupado(int nIDEmpresa, int nIDPedido, const QString &sComplSql);
    ClientDataSet *cdsRelPedidoRelacionado = nullptr;
    ClientDataSet *cdsRelPedidoRelacionadoAgrupado = nullptr;
    // The order print's line: its quantity, the order's state and payment form, the line's
    // value in the unit's pieces at the price after its rate, what is still to be received.
    void cdsRelResumoPedidoItemCalcFields(ClientDataSet &DataSet);
    void cdsRelPedidoRelacionadoCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelSugestaoCompra = nullptr;
    ClientDataSet *cdsRelItensComprados = nullptr;
    ClientDataSet *cdsNotaEntradaSetorResumo = nullptr;
    ClientDataSet *cdsNotaEntradaSubSetorResumo = nullptr;
    ClientDataSet *cdsNotaEntradaSetorDetalhe = nullptr;
    ClientDataSet *cdsNotaEntradaSubSetorDetalhe = nullptr;
    ClientDataSet *cdsRelResumoCFOP = nullptr;

    // Scratch datasets the queries above leave their rows in.
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declarePurchasing();
    void declarePurchases();
};

PurchasingReportsData &purchasingReportsData();
