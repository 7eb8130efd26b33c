#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QString>

// The purchasing area's data: the purchase orders to suppliers with their items, the order
// report, the billing forecast of an order and the billing places. Made at start with the
// other data modules and reached through purchasingData(). It shows nothing itself: a
// database error is told through the data layer's display.
class PurchasingData : public DataModule
{
    Q_OBJECT
public:
    explicit PurchasingData(QObject *parent = nullptr);
    ~PurchasingData() override;

    // --- purchase orders ----------------------------------------------------------------------
    // The order report into cdsPedidoRel: every order the condition admits (in the period of
    // its emission, delivery or named date column when bUsarData), with its supplier's trade
    // name, its user's name, the cost and pieces of its items and its payment form's text
    // (DESCR_FORMA_PAGTO_1). An order without supplier or user row is not listed. The date
    // column of RelPedidoComplStrData must be one of the order's ("pc." may lead).
    bool RelPedido(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                   bool bUsarData);
    bool RelPedidoDTEntrega(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                            bool bUsarData);
    bool RelPedidoComplStrData(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl, bool bUsarData,
                               const QString &sTipoData);
    bool SelecionaPedidoDia(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp);
    bool SelecionaPedidoID(int pID);
    bool SelecionaPedidoItem(int pNumero); // with product and unit, into cdsPedidoItemRel
    bool SelecionaPedidoItemID(int iID, int iIDPedido);
    bool SelecionaPedidoItemIDProduto(int iIDPedido, int IdProduto);
    bool SelecionaPedidoItemID_Pedido(int iIDPedido);
    // The items still to be received.
    bool SelecionaPedidoItemID_PedidoSomenteComSaldo(int iIDPedido);
    int SelecionaPedidoItemMax(int pNumero); // 0 for an order without items
    bool SelecionarPedidoCompraPrevFat(int pID_Pedido);
    void ExcluirPreFaturasPedido(int iIDPedido);
    // Removes one line of an order (the first that matches) with its audit row; true when it
    // was found and removed.
    bool ExcluirRegPedidoItem(int iCodigo, int iIDPedido, int iIDUsuario);
    // Billing places into cdspraca_faturamento; a database error reaches the caller.
    void SelecionaPracaID(int pID);
    void SelecionaPracaID_Empresa(int pID_Empresa);

    // --- calculated fields ----------------------------------------------------------------------
    void cdsPedidoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsPedidoRelCalcFields(ClientDataSet &DataSet);
    void cdsPEDIDO_COMPRACalcFields(ClientDataSet &DataSet);
    void cdsPedido_Compra_ItemCalcFields(ClientDataSet &DataSet);
    void cdsPEDIDO_COMPRA_PREV_FATCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    ClientDataSet *cdsPEDIDO_COMPRA = nullptr;
    ClientDataSet *cdsPedido_Compra_Item = nullptr;
    ClientDataSet *cdsPedidoRel = nullptr;
    ClientDataSet *cdsPedidoItemRel = nullptr;
    ClientDataSet *cdspraca_faturamento = nullptr;
    ClientDataSet *cdsPEDIDO_COMPRA_PREV_FAT = nullptr;
};

// The purchasing module made at start (looked up by its name once per module).
PurchasingData &purchasingData();
