// Warehouse requisitions and their picking-list reports, and the products of purchase orders
// with what requisitions still hold of them.
#include "products/warehouse/WarehouseData.h"

#include "data/ClientSession.h"
#include "data/FinanceLookups.h"

namespace {

// Base text shared by ConsultaRequisicaoEmpresa and SelecionaRequisicaoData. Both append
// conditions that start with " and ", so the constant has to end inside an open where clause.
QString warehouseConsRequisicao()
{
    return QString::fromLatin1(WarehouseData::kConsRequisicaoSelect);
}

// The conditions go straight onto the end of the select, so they must begin with " and ". Anything
// that follows them, such as an order by, comes last in the same text.
QString warehouseConsRequisicaoItem(const QString &condicoes)
{
    return QString::fromLatin1(WarehouseData::kConsRequisicaoItemSelect) + condicoes;
}

// The picking list: items in the order of their package's storage address. Items whose
// package came without an invoice (no supplier) are listed too: a picking list must not
// leave out goods to fetch.
QString warehouseRelRequisicao(const QString &condicoes)
{
    return QString::fromLatin1(WarehouseData::kRelRequisicaoSelect) + condicoes;
}

} // namespace

// --- requisitions --------------------------------------------------------------------------------

bool WarehouseData::SelecionaRequisicaoEmpresa(int iID, int iID_Empresa)
{
    // The company is tested together with the id, so a requisition of another company gives an
    // empty selection. The row goes to cdsRequisicao, apart from the joined rows that the
    // consultations below put in cdsConsRequisicao.
    return openSelection(cdsRequisicao,
                         QStringLiteral(" select * from Requisicao R  where r.id = :pa0 "
                                        " and r.ID_EMPRESA = :pa1   order by r.id  "),
                         {iID, iID_Empresa}, QStringLiteral("Seleciona Requisicao Empresa "));
}

// sWhere and sOrder are pasted into the statement as SQL text: sWhere continues the where clause
// with " and ...", and sOrder must bring its own "order by". Both may be empty, and then the row
// order is whatever the base select gives. Only :pa0 is bound, so neither text can use a parameter
// of its own.
bool WarehouseData::ConsultaRequisicaoEmpresa(int iID_Empresa, const QString &sWhere,
                                              const QString &sOrder)
{
    return openSelection(cdsConsRequisicao,
                         warehouseConsRequisicao() + QStringLiteral(" and r.id_empresa = :pa0 ")
                             + sWhere + sOrder,
                         {iID_Empresa}, QStringLiteral("Consulta Requisicao "));
}

// Fills the same cdsConsRequisicao as ConsultaRequisicaoEmpresa, so each call replaces the rows of
// the other. periodParams has to yield exactly two values, for :pa1 and :pa2; between includes
// both ends, and a requisition without data_cadastro never matches.
bool WarehouseData::SelecionaRequisicaoData(int iID_Empresa, const QString &sWhere,
                                            const QDate &dDataIni, const QDate &dDataFim,
                                            const QString &sOrder)
{
    return openSelection(cdsConsRequisicao,
                         warehouseConsRequisicao() +
                             QStringLiteral(" and r.id_empresa = :pa0 "
                                            " and r.data_cadastro between :pa1 and :pa2 ") +
                             sWhere + sOrder,
                         QVariantList{iID_Empresa} +
                             periodParams(Period::AsGiven, dDataIni, dDataFim),
                         QStringLiteral("Consulta Requisicao "));
}

// The rows land in the dataset of financeLookups(), not in one of this class, so other users of
// that lookup see the filtered list. "where 1=1" lets sWhere be empty or start with " and ". The
// fixed text does not filter by company.
bool WarehouseData::SelecionaCentroCusto(const QString &sWhere)
{
    return openSelection(financeLookups().cdsCentro_Custo,
                         QStringLiteral(" select * from Centro_Custo c  where 1=1  ") + sWhere +
                             QStringLiteral(" order by c.descricao  "),
                         {}, QStringLiteral("Seleciona Centro de Custo "));
}

// The values are bound in the order of the placeholders, requisition first and company second,
// which is the reverse of the arguments. Without an order by, the database is free to return the
// items in any order.
bool WarehouseData::SelecionaRequisicaoItem(int iIDEmpresa, int iIDRequisicao)
{
    return openSelection(cdsRequisicao_Item,
                         QStringLiteral(" Select * from Requisicao_Item "
                                        "  where ID_REQUISICAO = :pa0 and id_empresa = :pa1 "),
                         {iIDRequisicao, iIDEmpresa}, QStringLiteral("Seleciona Requisicao Item "));
}

// Loads a single item into cdsRequisicao_Item, the dataset SelecionaRequisicaoItem uses for the
// whole requisition, so the full list is gone after this call.
bool WarehouseData::SelecionaRequisicaoItemPorItem(int iIDEmpresa, int iIDRequisicao, int iIDItem)
{
    return openSelection(cdsRequisicao_Item,
                         QStringLiteral(" Select * from Requisicao_Item   where ID = :pa0 "
                                        " and ID_REQUISICAO = :pa1 and id_empresa = :pa2 "),
                         {iIDItem, iIDRequisicao, iIDEmpresa},
                         QStringLiteral("Seleciona Requisicao Item Por Item "));
}

// The id in question is that of the requisition: all its items come back, sorted by item id. They
// go to cdsConsRequisicao_Item and leave the plain rows in cdsRequisicao_Item untouched.
bool WarehouseData::SelecionaRequisicaoItemPorID(int iIDEmpresa, int iIDRequisicao)
{
    return openSelection(cdsConsRequisicao_Item,
                         warehouseConsRequisicaoItem(QStringLiteral(" and ri.id_requisicao = :pa0 "
                                                           " and ri.id_empresa = :pa1 "
                                                           " order by ri.id ")),
                         {iIDRequisicao, iIDEmpresa},
                         QStringLiteral("Seleciona Requisicao Item  por ID"));
}

// sWhere sits between the company condition and the fixed order by, so it may be empty or add "
// and ..." conditions, but it cannot carry an ordering. With an empty sWhere it lists the items of
// all the company's requisitions.
bool WarehouseData::SelecionaRequisicaoItemMontaSQL(int iIDEmpresa, const QString &sWhere)
{
    return openSelection(cdsConsRequisicao_Item,
                         warehouseConsRequisicaoItem(QStringLiteral(" and ri.id_empresa = :pa0 "))
                             + sWhere + QStringLiteral(" order by ri.id "),
                         {iIDEmpresa}, QStringLiteral("Seleciona Requisicao Item  por ID"));
}

// --- picking lists -------------------------------------------------------------------------------

bool WarehouseData::RelRequisicao(int iIDEmpresa, int iIDRequisicao)
{
    // Takes the items whatever their status and sorts them by item id; the other reports on
    // cdsRelRequisicao sort by pr.endereco.
    return openSelection(cdsRelRequisicao,
                         warehouseRelRequisicao(QStringLiteral(" and ri.id_requisicao = :pa0 "
                                                      " and ri.id_empresa = :pa1 order by ri.id ")),
                         {iIDRequisicao, iIDEmpresa}, QStringLiteral("Seleciona Rel Requisicao "));
}

// Only items with status 'V'. An item with status 'A' belongs to RelRequisicaoNaoConsolidado,
// which otherwise has the same conditions and fills the same dataset, so the two lists cannot be
// held at once.
bool WarehouseData::RelRequisicaoConsolidado(int iIDEmpresa, int iIDRequisicao)
{
    return openSelection(
        cdsRelRequisicao,
        warehouseRelRequisicao(QStringLiteral(" and ri.status = 'V' "
                                     " and ri.id_requisicao = :pa0 "
                                     " and ri.id_empresa = :pa1 order by pr.endereco ")),
        {iIDRequisicao, iIDEmpresa}, QStringLiteral("Seleciona Rel Requisicao "));
}

bool WarehouseData::RelRequisicaoNaoConsolidado(int iIDEmpresa, int iIDRequisicao)
{
    return openSelection(
        cdsRelRequisicao,
        warehouseRelRequisicao(QStringLiteral(" and ri.status = 'A' "
                                     " and ri.id_requisicao = :pa0 "
                                     " and ri.id_empresa = :pa1 order by pr.endereco ")),
        {iIDRequisicao, iIDEmpresa}, QStringLiteral("Seleciona Rel Requisicao "));
}

// Not tied to one requisition: items with status 'A' from all requisitions of the company are
// mixed, in address order, so items stored close together can be listed together.
bool WarehouseData::RelRequisicaoTudoNaoConsolidado(int iIDEmpresa)
{
    return openSelection(
        cdsRelRequisicao,
        warehouseRelRequisicao(QStringLiteral(" and ri.status = 'A' "
                                     " and ri.id_empresa = :pa0 order by pr.endereco ")),
        {iIDEmpresa}, QStringLiteral("Seleciona Rel Requisicao "));
}

// The period tests the date of the requisition (r.data_cadastro), while the status is that of the
// item (ri.status). One requisition can therefore appear with only some of its items. The status
// and company take :pa0 and :pa1, so the two dates must follow them in the list.
bool WarehouseData::RelRequisicaoPorPeriodo(int iIDEmpresa, const QString &sStatus,
                                            const QDate &dDataIni, const QDate &dDataFim)
{
    return openSelection(
        cdsRelRequisicao,
        warehouseRelRequisicao(QStringLiteral(" and ri.status = :pa0 and ri.id_empresa = :pa1 "
                                     " and r.data_cadastro between :pa2 and :pa3 "
                                     " order by pr.endereco ")),
        QVariantList{sStatus, iIDEmpresa} + periodParams(Period::AsGiven, dDataIni, dDataFim),
        QStringLiteral("Seleciona Rel Requisicao Periodo "));
}

// sWhere must be empty or start with " and ", and must not contain an order by, because one
// follows it. It can refer to the aliases the other reports use: r, ri and pr.
bool WarehouseData::RelRequisicaoMontaSQL(int iIDEmpresa, const QString &sWhere)
{
    return openSelection(cdsRelRequisicao,
                         warehouseRelRequisicao(QStringLiteral(" and ri.id_empresa = :pa0 ")) +
                             sWhere + QStringLiteral(" order by pr.endereco "),
                         {iIDEmpresa}, QStringLiteral("Seleciona Rel Requisicao "));
}

// --- purchase-order links ------------------------------------------------------------------------

bool WarehouseData::SelecionaPedidoItemRelacPorPedido(int iID_Pedido)
{
    // The three selections of PEDIDO_ITEM_RELAC share cdsPedido_Item_Relac, and the last one
    // called decides its contents. None of them filters by company.
    return openSelection(cdsPedido_Item_Relac,
                         QStringLiteral(" select *  from PEDIDO_ITEM_RELAC p "
                                        " where p.ID_PEDIDO_COMPRA = :pa0 "),
                         {iID_Pedido}, QStringLiteral("Seleciona Pedido Item Relacionado "));
}

// Narrows the links of the order to one product; an order that does not hold the product gives an
// empty selection.
bool WarehouseData::SelecionaPedidoItemRelacPorProdutoPedido(int iID_Pedido, int iIDProduto)
{
    return openSelection(
        cdsPedido_Item_Relac,
        QStringLiteral(" select *  from PEDIDO_ITEM_RELAC p "
                       " where p.ID_PEDIDO_COMPRA = :pa0 and p.id_produto = :pa1 "),
        {iID_Pedido, iIDProduto}, QStringLiteral("Seleciona Pedido Produto Item Relacionado "));
}

bool WarehouseData::SelecionaPedidoItemRelacPorID(int iID)
{
    return openSelection(cdsPedido_Item_Relac,
                         QStringLiteral(" select *  from PEDIDO_ITEM_RELAC p  where p.ID = :pa0  "),
                         {iID}, QStringLiteral("Seleciona Pedido Item Relac ID "));
}

// The company comes from the client session, not from an argument, so the result depends on who is
// logged in. sSQLCompl is placed before the order by and can only add conditions.
bool WarehouseData::ConsultaPedidoItemRelacPorPedido(int iID_Pedido, const QString &sSQLCompl)
{
    return openSelection(cdsConsPedidoItemRelac,
                         QString::fromLatin1(kConsPedidoItemRelacSelect) +
                             QStringLiteral(" and pc.id = :pa0 and pe.id_empresa = :pa1 ") +
                             sSQLCompl + QStringLiteral(" order by p.descricaolonga "),
                         {iID_Pedido, clientSession().idEmpresa_DM},
                         QStringLiteral("Consulta Pedido Item Relacionado "));
}

// Rows are per product and unit, so a product ordered in two units gives two rows.
// bloqueado_requisicao ignores the unit: items of 4 and 6 with status 'A' and one of 5 with 'V'
// give 10 on both rows, and 0 when there are none. pe.id_empresa and pe.id_produto are in the
// group by because that subquery refers to them. sSQLCompl falls between where and group by, so it
// may only filter rows. A product without a stock row in the session's company is dropped by the
// inner join.
bool WarehouseData::ConsultaPedidoItemRelac(const QString &sSQLCompl)
{
    // What open orders still have to deliver, per product and unit.
    return openSelection(
        cdsRelPosicaoEstoque,
        QStringLiteral(
            " select pir.id_produto, pir.id_unidademedida, sum(pir.quantidade) as quantidade, "
            " p.reffabricante, p.descricaolonga, um.descricao as unidade_medida, "
            " p.codbar, pe.estoque, pe.estoquemin, "
            " coalesce((select sum(ri.quantidade) from requisicao_item ri "
            "  where ri.id_empresa = pe.id_empresa and ri.id_produto = pe.id_produto "
            "  and ri.status = 'A'), 0) as bloqueado_requisicao "
            " from pedido_compra pc "
            " inner join pedido_item_relac pir on pir.id_pedido_compra = pc.id "
            " inner join produto p on p.id = pir.id_produto "
            " inner join unidademedida um on um.id = pir.id_unidademedida "
            " inner join produtoestoque pe on pe.id_produto = pir.id_produto "
            " where pc.saldado = 'N' and pir.quantidade > pir.qtde_recebido "
            " and pe.id_empresa = :pa0 ") +
            sSQLCompl +
            QStringLiteral(" group by pir.id_produto, pir.id_unidademedida, p.reffabricante, "
                           "p.descricaolonga, "
                           "         um.descricao, p.codbar, pe.estoque, pe.estoquemin, "
                           "pe.id_empresa, pe.id_produto  order by p.descricaolonga "),
        {clientSession().idEmpresa_DM}, QStringLiteral("Consulta Pedido Item Relacionado "));
}
