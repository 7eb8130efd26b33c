#pragma once

#include "core/SaleRecords.h"
#include "data/DataModule.h"
#include "finance/CounterSales.h"
#include "products/registry/ProductOffers.h"

#include <QDate>
#include <QString>

// The sales area's data: the sales (cupons) with their payments, item groups and replicated
// copies, the sellers' consignments, the quotes and service orders with their items and
// payments, their reports and period summaries, the sale's insert sets, the customer analysis by
// payment type, the promotions (with their companies, items, prices, searches and conflicts) and
// the promotion that applies to an item sold, the payment types of a payment form, the
// side-item search, the VIP discounts, the loyalty programmes, the sales app's settings, the
// default point of sale, the service orders' account, and the summaries of sales and of the
// drawer over a period. Made at start with the other data modules and reached through
// salesData(). It shows nothing itself: a database error is told through the data layer's
// display. The value
// and summary queries that leave their rows open for the caller use the client modules' own
// datasets (DMClient2->sds_Exec_2Camadas, sds_Con_2Camadas; DMClient->sds_Con_2Camadas,
// cdsAuxiliar__), as before.
class SalesData : public DataModule,
                  public SaleRecords,
                  public CounterSales,
                  public ProductOffers
{
    Q_OBJECT
public:
    explicit SalesData(QObject *parent = nullptr);
    ~SalesData() override;

    // --- sales ----------------------------------------------------------------------------------
    // Sales of the selected company. Item lists show the long description under DESCRICAOECF
    // when the issuer's settings ask for it. The maximum ids are 0 without rows, and the sales'
    // maximum looks across every company.
    bool SelecionaCupomDia(const QDate &pDtInicio, const QDate &pDtFim,
                           const QString &pSqlComp) override;
    bool SelecionaCupomID(int iIDCupom) override;
    bool SelecionaCupomReplicado(int iIDCupom) override;
    bool SelecionaCupomItem(int iIDCupom) override; // with description, barcode and sector
    bool SelecionaCupomItemReplicado(int iIDCupom) override;
    bool SelecionaCupomItemID(int iID, int iIDCupom) override;
    bool SelecionaCupomItemID_Cupom(int iIDCupom) override;
    int SelecionaCupomItemMax(int iIDCupom) override;
    bool SelecionaCupomPagamentos(int iIDCupom) override;
    // The NFC-e payment groups of a sale (tPag, VALOR, tBand) into cdsAuxiliar__, in payment
    // order; a payment whose type lacks either fiscal mapping gives none.
    bool SelecionaCupomPagamentosNFCe(int iIDCupom) override;
    int SelecionaMaxCupomFiscal() override;
    bool SelecionaCupomGrupo(int iIDCupom, int iIDEmpresa) override;
    bool SelecionaCupomGrupoIDCupom(int iIDCupom, int iIDEmpresa, int iIDGrupo) override;
    // The line is named by its number, company, sale and product; the new value is bound.
    bool ReajustarCSTCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                  const QString &sCST);
    bool ReajustarNCMCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                  const QString &sNCM);
    bool ReajustarCFOPCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                   const QString &sCFOP);

    // --- sale-line postings (a database error is shown and answers false) ----------------------
    bool AtualizarPrCustoCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, double dPrCusto);
    bool ExpedirItemCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, double nQtde);
    bool FecharExpedicaoCupom(int iID_Cupom, int iID_Empresa);
    bool AlteraStatusConsignadoVendido(int iConsignado, int iConsignadoItem, int iIDCupom,
                                       int iIDNotaFiscal);
    // The cost of each item from its product's stock row in the sale's company; a product
    // without one keeps the cost the item has.
    void AcertarPrCustoCupom(int iID_Cupom, int iID_Empresa);

    // --- sale reports and period sums -----------------------------------------------------------
    // Sales with the names of customer, user, seller and payment form and the cost and pieces
    // of their items, into cdsCupomRel; RelCupomRelatorio keeps the sales of sellers with a
    // region (the condition may name the region as vr) by sale or cash-book date.
    bool RelCupom(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                  bool bUsarData) override;
    bool RelCupomRelatorio(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                           const QString &pSqlOrdem, bool bDataCaixa) override;
    // Totals of the sales a condition on CU admits; all 0 when none. False only when the sums
    // of the items could not be read.
    bool PegaSomaCupom(const QString &pSqlCompl, double &dTotalBruto, double &dTotalLiquido,
                       double &dTotalCusto, double &dQtdPecas, int &iQtdCupom);
    // Payment totals per payment-type description and cash flag, left in
    // DMClient->sds_Con_2Camadas.
    bool SelecionaCupomPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                         const QString &pSqlCompl, bool bUsarData,
                                         bool bDataCaixa) override;
    bool SelecionaCupomPagamentosRecebidosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                  const QString &pSqlCompl) override;
    bool SelecionaCupomPagamentosPeriodoPorRegiao(const QDate &pDtInicio, const QDate &pDtFim,
                                                  const QString &pSqlCompl,
                                                  bool bUsarData) override;

    // --- seller consignment ---------------------------------------------------------------------
    bool SelecionaVendedorConsignadoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl);
    bool RelVendedorConsignado(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl);
    bool SelecionaVendedorConsignadoID(int iID);
    bool SelecionaVendedorConsignadoItems(int iIDConsignado);
    bool SelecionaVendedorConsignadoItemID(int iIDConsignado, int iIDItem);
    bool SelecionaVendedorConsignadoItemCupom(const QString &pSqlCompl);
    int SelecionaVendedorConsignadoItemMax(int iIDConsignado); // 0 without items
    // Cost and sale value and pieces still open of the consignments (VC) and items (VCI) a
    // condition admits.
    bool PegaSaldoVendedorConsignado(const QString &pSqlCompl, double &dValorCusto,
                                     double &dValorVenda, int &iSaldo);
    // Over the consignments a condition on VENDEDORCONSIGNADO selects, each in one
    // transaction: "settle" returns every open item and leaves nothing open; "delete" removes
    // the open items and sets the totals to the items that remain.
    bool SaldarConsignadoVendedor(const QString &pSqlCondicao);
    bool ExcluirConsignadoVendedor(const QString &pSqlCondicao);

    // --- quotes -------------------------------------------------------------------------------
    bool RelOrcamento(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                      bool bUsarData);
    bool RelOrcamentoRelatorio(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl, const QString &pSqlOrdem);
    bool SelecionaOrcamentoDia(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlComp);
    bool SelecionaOrcamentoID(int pID);
    bool SelecionaOrcamentoItem(int pNumero);
    int SelecionaOrcamentoItemMax(int pNumero);
    bool SelecionaOrcamentoPagamentos(int pNumero);
    bool SelecionaOrcamentoPagamentosPeriodo(const QDate &dInicio, const QDate &dFim,
                                             const QString &pSqlCompl, bool bUsarData);
    bool SomatorioPeriodoOrcamento(const QDate &pDtInicio, const QDate &pDtFim,
                                   const QString &pSqlCompl);

    // --- service orders -----------------------------------------------------------------------
    bool SelecionaOrdemServicoID(int pID);
    bool SelecionaOSDia(const QString &pSqlComp, const QDate &pDtInicio, const QDate &pDtFim);
    bool SelecionaOrdemServicoDia(const QString &pSqlComp, const QDate &pDtInicio,
                                  const QDate &pDtFim);
    bool SelecionaOrdemServicoItem(int pNumero);
    bool SelecionaOrdemServicoItemID_OS(int iIDOS);
    int SelecionaOrdemServicoItemMax(int pNumero);
    bool SelecionaOSPagamentos(int pNumero);
    // Summaries per payment form left open in DMClient->sds_Con_2Camadas for the caller.
    bool SelecionaOSPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                      const QDate &dInicio, const QDate &dFim);
    bool SelecionaOSTipoPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                          const QDate &dInicio, const QDate &dFim) override;
    bool RelOrdemServico(const QString &pSqlCompl, bool bUsarData, const QDate &pDtInicio,
                         const QDate &pDtFim);

    // --- sales: customer analysis, exchange credit and payment forms ---------------------------
    bool SelecionarCupom_AnaliseClientePagto(const QString &sSqlCompl) override;
    // The customer's exchange credit still to use; 0 when none or not positive.
    double TotalTrocaCliente(int idCli, int idEmp);
    bool Seleciona_FormaPagamento_TipoPagamentoID(int iID);

    // --- promotions and side items --------------------------------------------------------------
    bool ConsultaProduto_Acomp(const QString &sWhere) override;
    bool Consulta_Promocao(const QString &sWhereTexto, const QString &sOrdem) override;
    // Left open in DMClient2->sds_Exec_2Camadas.
    bool Consulta_Promocao_Empresa(int iID_Promocao) override;
    bool Consulta_Promocao_Item(const QString &sWhereTexto) override;
    int Consulta_Promocao_Item_Count(int idPromocao) override;
    // Left open in DMClient2->sds_Con_2Camadas.
    bool Consulta_Promocao_Item_PrecoFixo(int idPromocao) override;
    // Items of other promotions that collide with the promotion's items (same payment-form
    // group and company, stock-entry window holding the product's last entry). The lists are
    // comma-separated ids.
    bool Consulta_Conflitos_Promocao_Item(int iID_Promocao, const QString &sListaFormaPagamento,
                                          const QString &sListaEmpresa,
                                          const QString &sWhereTexto) override;
    bool Consulta_Conflitos_Promocao_ItemSDS(int iID_Promocao,
                                             const QString &sListaFormaPagamento,
                                             const QString &sListaEmpresa,
                                             const QString &sWhereTexto);
    // The number of matching products; their ids and bar codes left open in
    // DMClient2->sds_Exec_2Camadas.
    int Produtos_Inserir_Promocao_Item(const QString &sWhereTexto);
    bool Seleciona_PromocaoID(int iID) override;
    bool Seleciona_Promocao_EmpresaID(int iID_Promocao);
    bool Seleciona_Promocao_ItemID(int iID_Promocao);
    bool Seleciona_Promocao_PrecoID(int iID_Promocao) override;
    // The promotion that applies now (DMClient2->agora(): the clock, or the moment its setClock
    // fixed) to a product sold in a company with a payment-form group.
    bool Verificar_Promocao_Venda(int iID_Empresa, int iID_Produto, int iID_FormaPagamento_grupo,
                                  double &dValorTaxa, QString &sTipoValorTaxa,
                                  QString &sComoTratarPromo);
    QString Verifica_Item_Promocao_Barra(const QString &sCodBarra, int idPromocao) override;

    // --- removals of a parent's dependents (sale, service order) ------------------------------
    // Each removes its rows and writes one audit row ("D") per row removed, in one transaction
    // that joins the caller's: a caller that opens one around a whole cascade (reopening a sale)
    // gets all of it or none. Database errors are shown under the method's title; the result
    // is then false. Sale rows are those of the selected company.
    bool ExcluirRegCupomAReceber(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSAReceber(int iIDOS, int iIDUsuario);
    bool ExcluirRegCupomCheques(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSCheques(int iIDOS, int iIDUsuario);
    bool ExcluirRegCupomPagamentos(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSPagamentos(int iIDOS, int iIDUsuario);

    // --- lines removed or retyped ----------------------------------------------------------------
    // A removal writes one audit row ("D") per row it removes, in one transaction that joins the
    // caller's; database errors are shown under the method's title and answer false. An item's
    // removal takes the first row that matches, the quote payments' every row. The kind of a
    // service-order item is 1 for a service, 2 for a revision.
    bool ExcluirRegOrcamentoItem(int iCodigo, int iIDOrcamento, int iIDUsuario);
    bool ExcluirRegOrcamentoPagamentos(int iIDOrcamento, int iIDUsuario);
    bool ExcluirRegOrdemServicoItem(int iCodigo, int iIDOS, int iIDUsuario);
    bool DefinirItemComoServico(int pID, int pID_OS, int pID_Empresa, int pID_Produto);
    bool DefinirItemComoRevisao(int pID, int pID_OS, int pID_Empresa, int pID_Produto);
    bool ExcluirRegVendedorConsignadoItem(int iID, int iIDConsignado, int iIDUsuario);
    bool ExcluirRegCupomItem(int iCodigo, int iIDCupom, int iIDUsuario);
    // Numbers the items of a sale 1, 2, 3 ... in the order of their ids, without gaps; true
    // when the sale had items.
    bool AjustarIDdoItem(int iIDCupom);

    // --- VIP discounts, loyalty and the sales app ---------------------------------------------
    bool SelecionaDescontoVIPID(int nIDDesconto);
    bool SelecionaDescontoVIP(const QString &sWhere) override;
    bool SelecionarDescontoVIP_ProdutoID(int pID_Produto) override;
    // The product's discount in one VIP discount, into cdsConsProdutoDescontoVIP.
    bool SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto);
    bool SelecionaConfigApp_Empresa(int pID_Empresa);
    bool SelecionaEmpresaHorarios(int pID_Empresa);
    // Whether the company has opening hours for that day of the week (1 is Sunday).
    bool VerificaHorarioExistenteNoDia(int pID_Empresa, int pID_DIA);
    bool SelecionaAPP_Mensagens(int pID_Empresa);
    bool SelecionaFidelidadeEmpresa(int pID_Empresa, const QString &sWhere, const QString &sOrder);
    bool SelecionaConsFidelidadeEmpresa(int pID_Empresa, const QString &sWhere,
                                        const QString &sOrder);
    bool SelecionaFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa);
    // The same products into DMClient2->cdsAuxiliar__, to be copied into another programme.
    bool SelecionaClonarFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa);
    bool SelecionaFidelidadeBrindes(int pID_Fidelidade, int pID_Empresa);
    // The loyalty entries of the sales not cancelled.
    bool SelecionaConsFidelidadeCupomEmpresa(int pID_Empresa, const QString &sWhere,
                                             const QString &sOrder);

    // --- the point of sale and the service orders' account ------------------------------------
    // The workstation's default point of sale (number 1 of the company) into cdsPDV.
    bool SelecinaPDVPadrao() override;
    // The account of credit service orders; when the settings fix none the user is told and
    // the calling action ends silently.
    int RetornaIDFixoPlanoConta_OS_A_Prazo();

    // --- sales and the drawer over a period -------------------------------------------------
    // Sales payments summed per payment type; the condition on CU begins with " and".
    bool SelecionarCupom_ResumoPagto(const QString &sSqlCompl) override;
    // Of the selected company, both days included, sales cancelled at the point of sale left
    // out.
    bool SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim) override;
    bool SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim) override;
    bool SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim) override;
    // Entries and exits of the drawer per payment type; exits (payable payments) are negative,
    // so the column sums to the drawer's balance.
    bool SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim) override;
    bool SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim) override;

    // --- calculated fields ------------------------------------------------------------------
    void cdsCupomRelCalcFields(ClientDataSet &DataSet);
    void cdsCupomItemRelCalcFields(ClientDataSet &DataSet);
    void cdsVendedorConsignadoCalcFields(ClientDataSet &DataSet);
    void cdsOrcamentoRelCalcFields(ClientDataSet &DataSet);
    void cdsOrcamentoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsOrdemServicoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsOrdemServicoRelCalcFields(ClientDataSet &DataSet);
    void cdsCupomAnaliseClienteCalcFields(ClientDataSet &DataSet);
    void cdsFormaPagamento_TipoPagamentoCalcFields(ClientDataSet &DataSet);
    void cdsPromocaoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_PromocaoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Promocao_ItemCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Conflitos_PromocaoCalcFields(ClientDataSet &DataSet);
    // Stamps the change time of a promotion price being edited.
    void cdsPromocao_PrecoAfterEdit(ClientDataSet &DataSet);
    // xAtivo: "Sim" for an active discount.
    void cdsDesconto_VIPCalcFields(ClientDataSet &DataSet);
    // The price of the product the product registry has open, with the VIP discount and the
    // markup it leaves over the cost.
    void cdsProduto_Desconto_VIPCalcFields(ClientDataSet &DataSet);
    // The name of the day of the week.
    void cdsEmpresa_HorariosCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The sales' own sets, their reports' and summaries' are SaleRecords'; the point of sale and
    // the summaries of sales and of the drawer over a period are CounterSales'; the promotions',
    // side items' and VIP discounts' the product screens read are ProductOffers'.
    // Seller consignment.
    ClientDataSet *cdsVendedorConsignado = nullptr;
    ClientDataSet *cdsVendedorConsigItem = nullptr;
    ClientDataSet *cdsVendedorConsig_Item_Cupom = nullptr;
    // Quotes and service orders.
    ClientDataSet *cdsOrcamento = nullptr;
    ClientDataSet *cdsOrcamento_Item = nullptr;
    ClientDataSet *cdsOrcamentoRel = nullptr;
    ClientDataSet *cdsOrcamentoItemRel = nullptr;
    ClientDataSet *cdsOrcamento_Pagamento = nullptr;
    ClientDataSet *cdsOrdemServico = nullptr;
    ClientDataSet *cdsOrdemServicoItem = nullptr;
    ClientDataSet *cdsOrdemServicoItemRel = nullptr;
    ClientDataSet *cdsOSPagamento = nullptr;
    ClientDataSet *cdsOrdemServicoRel = nullptr;
    // The sale's insert sets, the customer analysis and the payment types of a payment form.
    ClientDataSet *cdsFormaPagamento_TipoPagamento = nullptr;
    // Promotions.
    ClientDataSet *cdsPromocao_Item = nullptr;
    ClientDataSet *cdsPromocao_Empresa = nullptr;
    // VIP discounts, loyalty and the sales app.
    ClientDataSet *cdsConsProdutoDescontoVIP = nullptr;
    ClientDataSet *cdsFidelidade = nullptr;
    ClientDataSet *cdsFidelidade_Produto = nullptr;
    ClientDataSet *cdsFidelidade_Brindes = nullptr;
    ClientDataSet *cdsFidelidade_Cupom = nullptr;
    ClientDataSet *cdsConsFidelidade = nullptr;
    ClientDataSet *cdsConfig_App = nullptr;
    ClientDataSet *cdsEmpresa_Horarios = nullptr;
    ClientDataSet *cdsApp_Mensagens = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // Payments per payment type of the sales a condition on CU admits, each net of its change
    // or as it was handed over, left in sds_Con_2Camadas.
    bool pagamentosPorTipo(const QString &periodo, const QVariantList &params,
                           const QString &pSqlCompl, bool semTroco);
    // Whether the datasets being declared came from the second client module, whose server
    // datasets are the second server module's (the others' are the first one's).
    bool m_declaringSecond = false;

    // The VIP discounts, loyalty and sales app datasets (SalesDataLoyalty.cpp) and the
    // summaries of sales and of the drawer (SalesDataReports.cpp), declared and bound.
    void declareLoyaltyAndApp();
    void declareSummaries();
    // The start and end of a period and the selected company.
    static QVariantList periodoDaEmpresa(const QDate &inicio, const QDate &fim);

    // The design texts that the query methods extend with conditions and an order, so that a
    // query answers the columns its dataset declares.
    static const char *const kCupomRel;                  // ends with "where 1=1"
    static const char *const kOrcamentoRel;              // ends with a condition
    static const char *const kOrcamentoItemRel;          // ends with a condition
    static const char *const kConsultaPromocao;          // ends with "where 1=1"
    static const char *const kConsultaPromocaoItem;      // ends with "where 1=1"
    static const char *const kConsultaConflitosPromocao; // ends with "where 1=1"
    static const char *const kConsProdutoAcomp;          // ends with a condition
};

// The sales module made at start (looked up by its name once per module).
SalesData &salesData();
