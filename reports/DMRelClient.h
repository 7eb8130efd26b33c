#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

// The report client data module: one client dataset per report query, each read through a
// provider over a SQL dataset of the report server module, the calculated fields of those
// datasets, and the report query methods. A query method puts its text into its dataset and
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

    // --- one record by key, for a registry's record sheet -------------------------------------
    bool SelecionaEmpresaID(int pID);        // cdsRelEmpresa
    bool SelecionaMunicipioID(int pID);      // cdsRelMunicipios
    // The carrier joined with its municipality: the columns both have come back a second time
    // with "_1" (ID_1, UF_1 are the municipality's).
    bool SelecionaTransportadoraID(int pIDVendedor); // cdsRelTransportadora

    // --- catalogue reference tables: one record for the registry's sheet -----------------------
    bool SelecionaUnidadeMedidaID(int pID); // cdsRelunidadeMedida
    bool SelecionaProdutosNCNID(int pID);   // cdsRelProdutosNCM
    bool SelecionaICMSID(int pID);          // cdsRelICMS

    // --- a product's history: invoices, sales and exchanges, seller consignment ------------------
    // Invoice items issued in the period (NF, NFI, P, F, U aliases).
    bool SelecionaRelNotaItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp); // cdsNotaEntradaDetalhado
    // Sold items of the period, by cash date or sale date (CU, CUI, P, PE, C, U, F, V, vr).
    bool SelecionaRelCupomItemDetalhado(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlComp,
                                        bool pDT_Caixa); // cdsCupomVendaDetalhado
    // Consigned items by the consignment's departure date, for the current company (VC, VCI, V,
    // P, U, PE), into cdsVendedorConsigRel (declared with the stock reports).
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

    // --- sellers ------------------------------------------------------------------------------
    // One row per seller, region and municipality of the region, with the seller's sales to
    // customers of that municipality and the receivables of type "C" it holds for them. With
    // both dates given (dd/mm/yyyy) sales count by date and receivables by due date within
    // them; with either missing, everything counts.
    bool SelectionaRegiaoVendedor(const QString &sSQLCompl, const QString &sSQLOrdem,
                                  const QString &dtInicial, const QString &dtFinal);

    void cdsRelRegiaoVendedorCalcFields(ClientDataSet &DataSet);

    // --- cash book ----------------------------------------------------------------------------
    // The opening balance of a user's new cash: the final balance of the latest cash the
    // condition selects (" and ID_EMPRESA = n and ID_USUARIO = u") when it is closed, told
    // when bMostrarMensagem; 0 with bFechado false (and the refusal shown) while it is open.
    double SelecionarUltimoSaldoCaixa(const QString &sSqlCompl, bool bMostrarMensagem,
                                      bool &bFechado);
    // The day's sales summed by payment type (cdsRelCupomPagtoAgrupado); the cash date
    // restricts them only with bUsarData.
    bool SelecionaCupomPagamentosCaixa(const QDate &dInicio, const QDate &dFim,
                                       const QString &pSqlCompl, bool bUsarData);
    // Receivable and payable payments of a period summed by payment type
    // (cdsRelContaReceberPagtoAgrupado, cdsRelContaPagarPagtoAgrupado).
    bool SelecionarConta_A_Receber_PG_Agrupar(const QDate &dInicio, const QDate &dFinal,
                                              const QString &sSqlCompl);
    bool SelecionarConta_A_Pagar_PG_Agrupar(const QDate &dInicio, const QDate &dFinal,
                                            const QString &sSqlCompl);
    // The credits and debits of every movement of a cash (0 when it has none).
    void SomaCaixaMovimento(int pID_Caixa, int pID_Empresa, double &dCredito, double &dDebito);
    ClientDataSet *cdsRelCupomPagtoAgrupado = nullptr;
    ClientDataSet *cdsRelContaReceberPagtoAgrupado = nullptr;
    ClientDataSet *cdsRelContaPagarPagtoAgrupado = nullptr;

    // --- stock and product reports ------------------------------------------------------------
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

    // The items of one seller consignment of the current company, with the product's barcode
    // and stock (cdsVendedorConsigRel).
    bool SelecionaVendedorConsignadoIDItens(int pID);
    // Seller consignment lines of the current company (:pa0) of any date; the caller's
    // condition and order follow and bind their values from :pa1 on.
    bool SelecionaRelVendedorConsignadoItensDinamico(const QString &pSqlCompl, const QVariantList &params = {});
    // The items of one sale of the company with its customer (cdsRelCupomItem); false for a
    // sale of another company.
    bool SelecionaRelCupomItemPorCupom(int pIdCupom, int pIdEmpresa);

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
    ClientDataSet *cdsVendedorConsigRel = nullptr;
    ClientDataSet *cdsRelCupomItem = nullptr;

    // --- datasets -----------------------------------------------------------------------------
    ClientDataSet *cdsRelMunicipios = nullptr;
    ClientDataSet *cdsRelEmpresa = nullptr;
    ClientDataSet *cdsRelTransportadora = nullptr;
    ClientDataSet *cdsRelRegiaoVendedor = nullptr;
    // catalogue reference tables
    ClientDataSet *cdsRelunidadeMedida = nullptr;
    ClientDataSet *cdsRelProdutosNCM = nullptr;
    ClientDataSet *cdsRelICMS = nullptr;
    // a product's history
    ClientDataSet *cdsNotaEntradaDetalhado = nullptr;
    ClientDataSet *cdsCupomVendaDetalhado = nullptr;
    ClientDataSet *cdsVendedorConsigRelAgrupado = nullptr;
    // Scratch datasets of the single-value queries.
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;

    // === products: the registry's suppliers and related products, sector sheets ==============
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
    // === end of products ======================================================================

    // === the nota fiscal's print ===============================================================
    // One row per item of the notas issued in the period, each with the nota's header, the
    // partner, the company, the user, the CFOP, the product and the carrier (NF, I, Forn,
    // Emp, CFOP, U, P, Tr); the caller's condition names the nota (" and NF.ID = " + id).
    bool SelecionaRelNotaFiscalItem(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp); // cdsRelNotaFiscalItem
    void cdsRelNotaFiscalItemCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelNotaFiscalItem = nullptr;
    // === end of the nota fiscal's print =======================================================

    // === receivables and their registries ====================================================
    bool SelecionaTipoDocumentoID(int pID); // cdsRelTipoDocumento
    ClientDataSet *cdsRelTipoDocumento = nullptr;
    // === end of receivables ===================================================================

    // === the sale's registries: payment conditions and types, CFOP, fiscal printers ==========
    bool SelecionaFormaPagamentoID(int pID);      // cdsRelFormaPagto (the selected company's)
    bool SelecionaTipoPagamentoID(int pID);       // cdsTipoPagamento
    bool SelecionaCFOPID(const QString &pID);     // cdsRelCFOP
    bool SelecionaECFID(int pID);                 // cdsRelECF
    ClientDataSet *cdsRelFormaPagto = nullptr;
    ClientDataSet *cdsTipoPagamento = nullptr;
    ClientDataSet *cdsRelCFOP = nullptr;
    ClientDataSet *cdsRelECF = nullptr;
    // === end of the sale's registries ==========================================================

    // === customers, suppliers and their types: the registries' sheets ========================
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
    // === end of customers and suppliers =======================================================

    // === purchasing: the purchase-order prints and summaries ==================================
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
    // === end of purchasing ====================================================================

    // === sales reports: lines, sectors, sellers, hours, most sold, ABC curve, profit =========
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
    // === end of sales reports =================================================================

    // === people: birthdays, mailing lists, the sale's address label, SMS logs ==================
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
    // === end of people ========================================================================

    // === bank accounts: bank and account sheets, the statement, own cheques ===================
    bool SelecionaBancoID(int pID);      // cdsRelBanco
    bool SelecionaBancoContaID(int pID); // cdsRelBancoContas (the selected company's)
    // Open own cheques (status "A") of the account's books due up to the day, summed.
    double PegarValorChequeACompensarConta(int iID_Banco_Conta, int iID_Empresa,
                                           const QDate &dData);
    // Statement rows of the period with their day's saved balance (rows of a day without one
    // are left out) and chart-of-accounts entry; the condition names the account
    // (cdsExtratoBancario). The grouped forms sum per day and description or entry.
    bool SelecionaRelExtatoBancario(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp);
    bool SelecionaRelExtatoBancarioAgrupadoDescricao(const QDate &pDtInicio, const QDate &pDtFim,
                                                     const QString &pSqlComp);
    bool SelecionaRelExtatoBancarioAgrupadoPlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                      const QString &pSqlComp);
    // Statement rows up to the day (no saved balance joined), into cdsAuxiliar.
    bool SelecionaRelExtatoBancarioTotalAConciliar(const QString &pSqlComp, const QDate &dData);
    // The debit and credit sums of those rows in cdsAuxiliar; answers the debit sum.
    double SelecionaSaldoTotalAComciliar(const QString &pSqlComp, const QDate &dData);
    // Own cheques with their book, account and bank (cdsRelChequesEmitidos).
    bool SelectionaRelChequeInternosEmitidos(const QString &pSqlComp, const QString &pSqlOrdem);
    bool SelectionaRelChequeInternosEmitidosAteVencimento(const QString &pSqlComp,
                                                          const QString &pSqlOrdem,
                                                          const QDate &dVencimento);
    // "Ch.Aberto", "Ch.Compensado", "Ch.Sustado", "Ch.Cancelado" for A, C, S, X.
    static QString textoStatusCheque(const QString &status);
    ClientDataSet *cdsRelBanco = nullptr;
    ClientDataSet *cdsRelBancoContas = nullptr;
    ClientDataSet *cdsExtratoBancario = nullptr;
    ClientDataSet *cdsRelChequesEmitidos = nullptr;
    // The statement's rows of the period, as SelecionaRelExtatoBancario reads them, into
    // cdsAuxiliar; and the sum of their debits (0 when there are none).
    bool SelecionaRelExtatoBancarioAConciliar(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp);
    double SelecionaSaldoAComciliar(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp);
    // === end of bank accounts ===================================================================

    // === quotes (reports/DMRelClientQuotes.cpp) ===============================================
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
    // === end of quotes ========================================================================

    // === service orders and customer consignment (reports/DMRelClientServiceOrders.cpp) =======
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
    // === end of service orders and customer consignment =======================================
    // === payables reports (reports/DMRelClientPayables.cpp) ===================================
    // Per supplier type: the sum of the values and of the amounts paid of the payables due in
    // the period, each payable counted once (cdsRelContasPagarTipoFornec: DESCRICAO, VALORPAGO,
    // TOTALPAGOVENC). The condition may name lp (payable), f (supplier) and fp (type).
    bool SelecionaContasPagarTipoFornec(const QString &pSqlCompl, const QDate &dInicio,
                                        const QDate &dFim);
    // Per supplier type: the payments made in the period (the same dataset, TOTALPAGOVENC 0).
    // The condition may name lpp (payment) too.
    bool SelecionaContasPagasTipoFornec(const QString &pSqlCompl, const QDate &dInicio,
                                        const QDate &dFim);
    // The expected billings of purchase orders not yet turned into an entry invoice, due in the
    // period, with their suppliers (cdsRelPrevFatPedidos; aliases LAP, F, M, TP).
    bool SelecionarPrev_Fat_PedidoPeriodo(const QString &pSqlCompl, const QString &pSqlOrdem,
                                          const QDate &dInicio, const QDate &dFim);
    ClientDataSet *cdsRelContasPagarTipoFornec = nullptr;
    ClientDataSet *cdsRelPrevFatPedidos = nullptr;
    // === end of payables reports ==============================================================

    // === purchases and invoices (reports/DMRelClientPurchases.cpp) =====================    // The active products of the caller's condition (which names the company on pe) with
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
    // === end of purchases and invoices ========================================================

    // === product turnover for the supplier registry (reports/DMRelClientGiro.cpp) ============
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
    // === end of product turnover ==============================================================

    // === receivables summed per customer and document (reports/DMRelClientReceivables.cpp) ===
    // The receivables whose date column (LAR.DT_VENCIMENTO or LAR.DT_EMISSAO) lies in the
    // period, summed per customer and document number into cdsRelLanctoRecCLienteResumo,
    // the customer's name taken from sCampoNome ("NOME" or "RAZAO"); SALDO_REC is value less
    // amount paid. Any other column is refused with an error and no rows. True when rows
    // came back.
    bool SelecionarLanctoRecResumoDocumento(const QString &sCampoData, const QDate &dInicio,
                                            const QDate &dFinal, const QString &sSqlCompl,
                                            const QString &sSqlOrdem, const QString &sCampoNome);
    void cdsRelLanctoRecCLienteResumoCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelLanctoRecCLienteResumo = nullptr;
    // === end of receivables summed per document ===============================================

    // === income statement (reports/DMRelClientDRE.cpp) ========================================
    // The simple income statement of the company for the period (cdsRelDRESimples): the cash
    // and credit sales, the receivables due and, per chart-of-accounts description and sign,
    // the payables due of the suppliers tied to it; ordered by sign, "n" first.
    bool SelecionarRelDRESimples(const QDate &dInicio, const QDate &dFinal, int nIDEmpresa);
    static void cdsRelDRESimplesCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelDRESimples = nullptr;
    // === end of income statement ==============================================================

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareReceivables();
    void declareSalesRegistries(); // reports/DMRelClientSalesRegistries.cpp
    void declareNotaFiscalPrint(); // reports/DMRelClientNotaFiscal.cpp
    void declareCustomers(); // reports/DMRelClientCustomers.cpp
    void declareCatalogueDataSets();      // reports/DMRelClientCatalogue.cpp
    void declareProductHistoryDataSets(); // reports/DMRelClientProductHistory.cpp
    void declaraDataSetsCaixa();
    void declareProducts();
    void declareStockReports();
    void declarePurchasing(); // reports/DMRelClientPurchasing.cpp
    void declareSalesReports(); // reports/DMRelClientSales.cpp
    void declarePeople();       // reports/DMRelClientPeople.cpp
    // The lines of sales with their names, for the caller's condition and order.
    static QString cupomItemSql(const QString &condicao);
    void declareBanking();    // reports/DMRelClientBanking.cpp
    void declareQuotes(); // reports/DMRelClientQuotes.cpp
    void declareServiceOrders(); // reports/DMRelClientServiceOrders.cpp
    void declarePayables(); // reports/DMRelClientPayables.cpp
    void declarePurchases(); // reports/DMRelClientPurchases.cpp
    void declareTurnover(); // reports/DMRelClientGiro.cpp
    void declareDRE(); // reports/DMRelClientDRE.cpp
};

extern TDMRelClient *DMRelClient;
