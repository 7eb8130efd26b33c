#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QList>
#include <QString>

// The warehouse area's data: the romaneio packages of the products (their lots, stock
// addresses, labels and movement history), the stock addresses themselves (address, height and
// position), the requisitions with their picking lists, and the products of purchase orders
// with what requisitions still hold of them. Made at start with the other data modules and
// reached through warehouseData(). It shows nothing but the data layer's own feedback.
class WarehouseData : public DataModule
{
    Q_OBJECT
public:
    explicit WarehouseData(QObject *parent = nullptr);
    ~WarehouseData() override;

    // --- romaneio packages and lots ------------------------------------------------------------
    bool SelecionaProdutoRomaneio();
    bool SelecionaProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa);
    bool SelecionaProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa);
    bool SelecionaProdutoRomaneioPorID(int iID, int iID_Produto, int iID_Empresa);
    bool SelecionaProdutoRomaneioPorItemNF(int iID, int iID_NotaFiscal, int iID_Empresa);
    bool ConsProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa);
    bool ConsProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa);
    bool ConsProdutoRomaneioPorProdutoSomenteSaldo(int iID_Produto, int iID_Empresa);
    bool ConsProdutoRomaneioPorProdutoTudo(int iID_Produto, int iID_Empresa);
    bool ConsProdutoRomaneioPorEndereco(int iID_Empresa, int iIDEndereco, int iIDAltura,
                                        int iIDNumero);
    double SelecionaProdutoRomaneioSomaItem(int iID_Item_Nota, int iID_Produto,
                                            int iID_NotaFiscal, int iID_Empresa);
    // The lot of the next package of a product on an invoice: the lot it already has there,
    // with the next sub-lot, or a new lot with sub-lot 1.
    void GerarLoteRomaneio(int iID_Produto, int iID_NotaFiscal, int iID_Empresa, int &iIDLote,
                           int &iIDSubLote);
    // Reserves the next lot number: the counter moves on at once, outside the caller's
    // transaction, so two workstations never get the same lot. 0 on failure.
    int SelecionaMaxProdutoSeqLote();
    // Moves the lot counter up to nLote (never down).
    void AtualizarMacProdutoSeqLote(int nLote);
    bool RelEtiquetaRomaneio(int iIDProdutoRomaneio, int iIDEmpresa);
    bool RelEtiquetaRomaneioPorNF(int iIDNotaFiscal, int iIDEmpresa);
    bool RelEtiquetaRomaneioPorLote(int iIDLote, int iIDEmpresa);
    bool RelEtiquetaRomaneioPorVariosRomaneios(int iIDEmpresa, const QString &sWhere);
    // The "Não Alocado" place (address, height and number 0) of a company, made when the
    // company has none yet (the upgrade seeds only the first companies).
    void GarantirEnderecoNaoAlocado(int iIDEmpresa);
    // The labels of several storage batches by their numbers, each bound, never spliced.
    bool RelEtiquetaRomaneioPorLotes(int iIDEmpresa, const QList<int> &lotes);

    // --- the romaneio of an invoice ------------------------------------------------------------
    // Whether the invoice has items whose product has no package on it (into
    // cdsItensSemRomaneioNF).
    bool VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa);
    // A default romaneio package for each item listed in cdsItensSemRomaneioNF.
    bool InserirRomaneioItensNFSemRomaneio(int iID_NotaFiscal, int iID_Empresa);
    bool ExcluirItemNotaRomaneio(int iID_Empresa, int iID_NotaFiscal, int iID_Item);
    // Marks an invoice item's romaneio complete ("S") or not ("N").
    bool SetarItemComoRomanio_Completo(int iID, int iCod_Prod, int iNumNota,
                                       const QString &sStatus);

    // --- requisitions and picking lists --------------------------------------------------------
    bool SelecionaRequisicaoEmpresa(int iID, int iID_Empresa);
    bool ConsultaRequisicaoEmpresa(int iID_Empresa, const QString &sWhere, const QString &sOrder);
    bool SelecionaRequisicaoData(int iID_Empresa, const QString &sWhere, const QDate &dDataIni,
                                 const QDate &dDataFim, const QString &sOrder);
    // The cost centres a requisition may name, into the second module's cdsCentro_Custo.
    bool SelecionaCentroCusto(const QString &sWhere);
    bool SelecionaRequisicaoItem(int iIDEmpresa, int iIDRequisicao);
    bool SelecionaRequisicaoItemPorItem(int iIDEmpresa, int iIDRequisicao, int iIDItem);
    bool SelecionaRequisicaoItemPorID(int iIDEmpresa, int iIDRequisicao);
    bool SelecionaRequisicaoItemMontaSQL(int iIDEmpresa, const QString &sWhere);
    bool RelRequisicao(int iIDEmpresa, int iIDRequisicao);
    bool RelRequisicaoConsolidado(int iIDEmpresa, int iIDRequisicao);
    bool RelRequisicaoNaoConsolidado(int iIDEmpresa, int iIDRequisicao);
    bool RelRequisicaoTudoNaoConsolidado(int iIDEmpresa);
    bool RelRequisicaoPorPeriodo(int iIDEmpresa, const QString &sStatus, const QDate &dDataIni,
                                 const QDate &dDataFim);
    bool RelRequisicaoMontaSQL(int iIDEmpresa, const QString &sWhere);

    // --- purchase-order links ------------------------------------------------------------------
    bool SelecionaPedidoItemRelacPorPedido(int iID_Pedido);
    bool SelecionaPedidoItemRelacPorProdutoPedido(int iID_Pedido, int iIDProduto);
    bool SelecionaPedidoItemRelacPorID(int iID);
    bool ConsultaPedidoItemRelacPorPedido(int iID_Pedido, const QString &sSQLCompl);
    // What open orders still have to deliver, per product and unit (into cdsRelPosicaoEstoque).
    bool ConsultaPedidoItemRelac(const QString &sSQLCompl);

    // --- stock addresses and the romaneio history ----------------------------------------------
    bool SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                               const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura, int iIDEmpresa,
                                                     const QString &sSqlWhere);
    bool SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa);
    bool SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere);

    // --- calculated fields ----------------------------------------------------------------------
    void cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet);
    void cdsRelRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet);
    // xAtivo: "Sim" for an active row, otherwise "Não".
    void cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet);
    void cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet);

    // --- datasets: romaneio -------------------------------------------------------------------
    ClientDataSet *cdsProduto_Romaneio = nullptr;
    ClientDataSet *cdsConsProduto_Romaneio = nullptr;
    ClientDataSet *cdsProdutoSeqLote = nullptr;
    ClientDataSet *cdsProdutoRomaneioSomaItem = nullptr;
    ClientDataSet *cdsItensSemRomaneioNF = nullptr;
    ClientDataSet *cdsRelEtiquetaRomaneio = nullptr;
    // --- datasets: requisitions ---------------------------------------------------------------
    ClientDataSet *cdsRequisicao = nullptr;
    ClientDataSet *cdsRequisicao_Item = nullptr;
    ClientDataSet *cdsConsRequisicao = nullptr;
    ClientDataSet *cdsConsRequisicao_Item = nullptr;
    ClientDataSet *cdsRelRequisicao = nullptr;
    ClientDataSet *cdsRelRequisicaoFiltro = nullptr;
    // --- datasets: purchase-order links and what they still bring ------------------------------
    ClientDataSet *cdsPedido_Item_Relac = nullptr;
    ClientDataSet *cdsConsPedidoItemRelac = nullptr;
    ClientDataSet *cdsRelPosicaoEstoque = nullptr;
    // --- datasets: stock addresses and the romaneio history ------------------------------------
    ClientDataSet *cdsENDERECO_ESTOQUE = nullptr;
    ClientDataSet *cdsEnd_Estoque_Altura = nullptr;
    ClientDataSet *cdsEnd_Estoque_Numero = nullptr;
    ClientDataSet *cdsProduto_Romaneio_Hist = nullptr;
    ClientDataSet *cdsConsProduto_Romaneio_Hist = nullptr;

    // The select lists and joins that the query methods extend with conditions and an order,
    // so that a query answers the columns its dataset declares.
    static const char *const kConsProdutoRomaneioSelect;  // ends with "where 1=1"
    static const char *const kItensSemRomaneioNFSelect;   // ends with a condition
    static const char *const kRelEtiquetaRomaneioSelect;  // ends with "where 1=1"
    static const char *const kConsRequisicaoSelect;       // ends with a condition
    static const char *const kConsRequisicaoItemSelect;   // ends with "where 1=1"
    static const char *const kRelRequisicaoSelect;        // ends with "where 1=1"
    static const char *const kConsPedidoItemRelacSelect;  // ends with "where 1=1"
};

// The warehouse module made at start (looked up by its name once per module).
WarehouseData &warehouseData();
