#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

// The products area's report queries: the stock history and counts, product lists by
// sector, address and lot, the romaneio's entries and exits, the registry's suppliers and
// related products, turnover for the supplier registry, and the sheets of the catalogue's
// reference tables. Each query method puts its text into its dataset and opens it, answering
// whether rows came back; nothing here writes to the database. Made at start with the other
// area modules and reached through productsReportsData().
//
// The caller's condition is appended as given (clauses beginning with " and "); the fixed
// text joins a report's tables by company but leaves the company to the condition.
class ProductsReportsData : public DataModule
{
    Q_OBJECT
public:
    explicit ProductsReportsData(QObject *parent = nullptr);
    ~ProductsReportsData() override;

    // --- catalogue reference tables: one record for the registry's sheet -------------------------
    bool SelecionaUnidadeMedidaID(int pID); // cdsRelunidadeMedida
    bool SelecionaProdutosNCNID(int pID);   // cdsRelProdutosNCM
    bool SelecionaICMSID(int pID);          // cdsRelICMS

    // --- stock and product reports ---------------------------------------------------------------
    // The daily stock history of the current company's products (cdsProdutoEstoqueDia): every
    // product with its history rows up to dDtIni, only those from dDtIni to dDtFim, or the
    // latest row (by ID) on or before dDtFim. The condition may use the bound dates as :pa0.
    bool SelecionaRelProdutosEstoqueDiaEmpresa(const QString &pSqlComp, const QDateTime &dDtIni,
                                               const QDateTime &dDtFim);
    bool SelecionaRelProdutosEstoqueSomentePeriodoEmpresa(const QString &pSqlComp,
                                                          const QDateTime &dDtIni,
                                                          const QDateTime &dDtFim);
    bool SelecionaRelProdutosEstoqueDiaProdutosPeriodo(const QString &pSqlComp,
                                                       const QDateTime &dDtIni,
                                                       const QDateTime &dDtFim);
    // The daily counts dated within the period, one row per count line (cdsRelContaEstoqueDia).
    bool SelecionaRelContagemEstoqueDia(const QString &pSqlComp, const QDateTime &dDtIni,
                                        const QDateTime &dDtFim);
    // Romaneio lines of the company by storage address, and their balance by supplier and
    // product valued at the incoming invoice's price.
    bool SelecionarRelProdutoEnderecoAgrupado(int nIDEmpresa, const QString &sComplSql);
    bool SelecionarRelProdutoLoteAgrupado(int nIDEmpresa, const QString &sComplSql);
    // The company's romaneio entries (one per line, by entry day) and exits (one per validated
    // requisition item, negative, by the requisition's day) within the period, by type and
    // product (cdsRelMovEntradaSaidaRomaneio). The condition may name pr, p, pe and un.
    bool SelecionarRelMovEntradaSaidaRomaneio(const QDate &pDataIni, const QDate &pDataFim,
                                              int nIDEmpresa, const QString &sComplSql);
    void cdsRelMovEntradaSaidaRomaneioCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelMovEntradaSaidaRomaneio = nullptr;
    // The current company's products with their stock row (cdsRelProdutos), once per supplier
    // link; the VIP form once per VIP discount of the product.
    bool SelecionaRelProdutosEmpresa(const QString &pSqlComp);
    bool SelecionaRelProdutosEmpresaDescVip(const QString &pSqlComp);
    // Stock and value totals grouped by the two expressions given (cdsSetorAgrupado).
    bool SelecionaRelSetorAgrupado(const QString &pCampo1, const QString &pCampo2,
                                   const QString &pSqlComp);
    void cdsProdutoEstoqueDiaCalcFields(ClientDataSet &DataSet);
    void cdsRelProdutosCalcFields(ClientDataSet &DataSet);
    void cdsSetorAgrupadoCalcFields(ClientDataSet &DataSet);
    void cdsRelProdutoAgrupadoLoteCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsProdutoEstoqueDia = nullptr;
    ClientDataSet *cdsRelContaEstoqueDia = nullptr;
    ClientDataSet *cdsRelProdutos = nullptr;
    ClientDataSet *cdsSetorAgrupado = nullptr;
    ClientDataSet *cdsRelProdutoEnderecoAgrupado = nullptr;
    ClientDataSet *cdsRelProdutoAgrupadoLote = nullptr;

    // catalogue reference tables
    ClientDataSet *cdsRelunidadeMedida = nullptr;
    ClientDataSet *cdsRelProdutosNCM = nullptr;
    ClientDataSet *cdsRelICMS = nullptr;

    // --- products: the registry's suppliers and related products, sector sheets ------------------
    // The product's suppliers with their names, documents and phones; the caller's condition
    // names the product (" And PF.ID_PRODUTO = " + id, or " And PF.ID_PRODUTO < 0" for none).
    bool SelecionaRelProdFornecedores(const QString &pSqlComp);   // cdsRelProdFornecedores
    // The products related to a product, with their unit and the take-away mark.
    bool SelecionaRelProdRelacionados(const QString &pSqlComp);   // cdsRelProdRelacionados
    bool SelecionaProdutosSetorID(int pID);      // cdsRelFichaProdutosSetor: the sector's row
    // The sector's sub-sectors, each with the sector's description as DESCRSETOR.
    bool SelecionaProdutosSubSetorID(int pID);   // cdsRelProdutoSubSetor
    void cdsRelProdRelacionadosCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelProdFornecedores = nullptr;
    ClientDataSet *cdsRelProdRelacionados = nullptr;
    ClientDataSet *cdsRelFichaProdutosSetor = nullptr;
    ClientDataSet *cdsRelProdutoSubSetor = nullptr;

    // --- product turnover for the supplier registry ----------------------------------------------
    // The company's products with their stock row and, for the period (bound), what came in
    // through closed incoming invoices and went out through validated sales, each summed in
    // the stock row's company (cdsRelProdutoGiro). The caller's condition may name the supplier
    // link PF; its order text follows. True when rows came back.
    bool SelecionaRelProdutosEmpresaGiro(const QDate &pDtInicio, const QDate &pDtFim,
                                         const QString &pSqlComp, const QString &pSqlOrdem);
    void cdsRelProdutoGiroCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelProdutoGiro = nullptr;
    // What validated sales took out (cdsItemVendaParaGiro) and closed incoming invoices brought
    // in (cdsItemCompraParaGiro) per product in the period, each in the company of the stock
    // row the caller's condition names (PE.ID_EMPRESA); the caller's condition (P, PE) comes
    // before the grouping, its order after. True when rows came back.
    bool SelecionaGiroVenda(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp,
                            const QString &pSqlOrdem);
    bool SelecionaGiroCompra(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp,
                             const QString &pSqlOrdem);
    // Empties cdsGiroProdutos and fills it with one row per product sold or bought: the sales
    // rows first, then each purchase row joined to its product's row (or a row of its own).
    // The rows keep the index the caller chose. Always false.
    bool MontarGiroProduto(ClientDataSet *xCDSItemVenda, ClientDataSet *xCDSItemCompra);
    void cdsItemVendaParaGiroCalcFields(ClientDataSet &DataSet);
    void cdsItemCompraParaGiroCalcFields(ClientDataSet &DataSet);
    void cdsGiroProdutosCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsItemVendaParaGiro = nullptr;
    ClientDataSet *cdsItemCompraParaGiro = nullptr;
    ClientDataSet *cdsGiroProdutos = nullptr; // in memory, always open

    // Scratch datasets the queries above leave their rows in.
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareCatalogueDataSets();
    void declareProducts();
    void declareStockReports();
    void declareTurnover();
};

ProductsReportsData &productsReportsData();
