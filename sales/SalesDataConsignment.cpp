// Goods a seller takes out on consignment: the consignments and their items, what is still open
// of a set of them, and the seller registry's two bulk operations, "settle" (every open item
// comes back) and "delete" (the open items go). None of the selections adds the company: the
// callers' conditions do.
#include "sales/SalesData.h"

#include "data/MessageWindow.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The ids of the consignments a caller's condition on VENDEDORCONSIGNADO selects.
QList<int> salesConsignados(SqlConnection &conexao, const QString &condicao)
{
    // The selection is read to its end into a list, so the callers' updates and deletes run after
    // this cursor is gone and cannot disturb the walk.
    QList<int> ids;
    // The condition follows "where" directly, so it has to be a complete expression with no
    // leading "and". That differs from the pSqlCompl fragments of the selectors below, which
    // continue an existing condition. An empty condition would leave a bare "where", which is not
    // valid SQL.
    QSqlQuery q =
        conexao.query(QStringLiteral(" select * from vendedorconsignado   where ") + condicao);
    while (q.next())
        ids << q.value(QStringLiteral("ID")).toInt();
    return ids;
}

} // namespace

// pSqlCompl lands between the period condition and the "order by", so it is either empty or starts
// with "and", and it cannot bring an ordering of its own. Between includes both ends: 1 to 31
// March also takes what left on the 1st and on the 31st. "order by 1" sorts on the table's first
// column.
bool SalesData::SelecionaVendedorConsignadoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                               const QString &pSqlCompl)
{
    return openSelection(cdsVendedorConsignado,
                         QStringLiteral(" select *  from VENDEDORCONSIGNADO "
                                        " where DATA_SAIDA Between :pa0 and :pa1 ")
                             + pSqlCompl + QStringLiteral(" order by 1"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Vendedor Consignado Dia."));
}

// Fills the same dataset as SelecionaVendedorConsignadoDia, so whichever of them ran last decides
// which rows cdsVendedorConsignado holds. The rules for pSqlCompl are the same.
bool SalesData::RelVendedorConsignado(const QDate &pDtInicio, const QDate &pDtFim,
                                      const QString &pSqlCompl)
{
    return openSelection(cdsVendedorConsignado,
                         QStringLiteral(" Select * From VENDEDORCONSIGNADO "
                                        "  Where Data_Saida between :pa0 and :pa1 ")
                             + pSqlCompl + QStringLiteral(" Order By ID "),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Vendedor Consignado"));
}

bool SalesData::SelecionaVendedorConsignadoID(int iID)
{
    return openSelection(cdsVendedorConsignado,
                         QStringLiteral(" select *  from VENDEDORCONSIGNADO  where ID = %1")
                             .arg(iID),
                         {}, QStringLiteral("ID Vendedor Consignado"));
}

// Takes the items whatever their STATUS, so returned and settled ones come along with the open
// ones.
bool SalesData::SelecionaVendedorConsignadoItems(int iIDConsignado)
{
    return openSelection(cdsVendedorConsigItem,
                         QStringLiteral(" select *  from VENDEDORCONSIGNADO_ITEM "
                                        " where ID_VENDEDORCONSIGNADO = %1")
                             .arg(iIDConsignado),
                         {}, QStringLiteral("ID Vendedor Consignado Item"));
}

// Both ids must match, so an item number that belongs to another consignment selects nothing. The
// placeholders run against the parameter order: %1 is the item and %2 the consignment.
bool SalesData::SelecionaVendedorConsignadoItemID(int iIDConsignado, int iIDItem)
{
    return openSelection(cdsVendedorConsigItem,
                         QStringLiteral(" select *  from VENDEDORCONSIGNADO_ITEM  where ID = %1"
                                        " and ID_VENDEDORCONSIGNADO = %2")
                             .arg(iIDItem)
                             .arg(iIDConsignado),
                         {}, QStringLiteral("ID Vendedor Consignado Item"));
}

// The "1=1" lets pSqlCompl be empty or a run of "and ..." conditions. Empty, it selects the whole
// table.
bool SalesData::SelecionaVendedorConsignadoItemCupom(const QString &pSqlCompl)
{
    return openSelection(cdsVendedorConsig_Item_Cupom,
                         QStringLiteral(" select *  from VENDEDORCONSIG_ITEM_CUPOM  where 1=1 ")
                             + pSqlCompl,
                         {}, QStringLiteral("ID Vendedor Consignado Item"));
}

// MAX over no rows is null, which converts to 0, so 0 stands for a consignment without items.
int SalesData::SelecionaVendedorConsignadoItemMax(int iIDConsignado)
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From VENDEDORCONSIGNADO_ITEM "
                                      " Where ID_VENDEDORCONSIGNADO = %1")
                           .arg(iIDConsignado),
                       {}, QStringLiteral("ultimo"),
                       QStringLiteral("Auxiliar Max Item Vendedor Consignado"))
        .toInt();
}

// What is open of an item is the quantity taken less the returned and the settled. With 10 taken,
// 3 returned and 2 settled, 5 are open; at a cost of 4 and a price of 7 that adds 20 to
// dValorCusto, 35 to dValorVenda and 5 to iSaldo. STATUS is not tested here, so a caller that
// wants only some items says so in pSqlCompl, which starts with "and" and can use the aliases VC
// and VCI.
bool SalesData::PegaSaldoVendedorConsignado(const QString &pSqlCompl, double &dValorCusto,
                                            double &dValorVenda, int &iSaldo)
{
    // Cleared before the query, so a failed one leaves zeros beside the false result and not the
    // caller's earlier figures.
    dValorCusto = dValorVenda = 0;
    iSaldo = 0;
    UserFeedback::Busy wait;
    try {
        QSqlQuery q = clientSession().connection()->query(
            QStringLiteral(" Select Sum((VCI.QUANTIDADE - VCI.QUANT_DEVOLVIDA - VCI.QTD_ACERTADO)"
                           " * VCI.PRECOCUSTO)As SomaValorCusto , "
                           " Sum((VCI.QUANTIDADE - VCI.QUANT_DEVOLVIDA - VCI.QTD_ACERTADO)"
                           " * VCI.PRECO)As SomaValorVenda , "
                           " Sum(VCI.QUANTIDADE - VCI.QUANT_DEVOLVIDA - VCI.QTD_ACERTADO)"
                           "As SomaSaldo "
                           " from VENDEDORCONSIGNADO VC, VENDEDORCONSIGNADO_ITEM VCI "
                           " Where VC.ID = VCI.ID_VENDEDORCONSIGNADO ")
            + pSqlCompl);
        // A sum without grouping gives one row even when no item matches. Its columns are then
        // null and read as 0.
        if (q.next()) {
            const QSqlRecord linha = q.record();
            dValorCusto = linha.value(QStringLiteral("SOMAVALORCUSTO")).toDouble();
            dValorVenda = linha.value(QStringLiteral("SOMAVALORVENDA")).toDouble();
            // Quantities may be fractional, but the balance is a whole number: an open 2.4 is
            // given as 2, while the two values keep the fraction.
            iSaldo = qRound(linha.value(QStringLiteral("SOMASALDO")).toDouble());
        }
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Soma Valores - Vendedor Consignado."), e.message());
        return false;
    }
}

// For each consignment the items are updated before the header, and that order matters. The
// header's sums take only items with STATUS 'C', and the first update has just turned those into
// 'D', so both open totals fall to 0 through the coalesce. An item of 10 with 3 returned and 2
// settled ends with 8 returned, and 10 - 8 - 2 leaves nothing open.
bool SalesData::SaldarConsignadoVendedor(const QString &pSqlCondicao)
{
    MessageWindow janela(
        QStringLiteral("Aguarde... iniciando processo de Saldar consignado do vendedor."));
    try {
        // One transaction covers all the consignments: an error in any of them skips the commit at
        // the end, so none is committed alone.
        SqlTransaction transacao(*clientSession().connection());
        // The list is built once, before the first update. If the condition selects nothing, the
        // loop is skipped and the method still returns true.
        for (int id : salesConsignados(*clientSession().connection(), pSqlCondicao)) {
            // What was still open comes back: the returned quantity is all that was not
            // settled, so nothing of the item stays open.
            clientSession().connection()->execute(
                QStringLiteral(" UPDATE vendedorconsignado_item SET "
                               " QUANT_DEVOLVIDA = QUANTIDADE - coalesce(QTD_ACERTADO, 0),"
                               " STATUS = 'D'  where ID_VENDEDORCONSIGNADO = %1"
                               " and status = 'C'  ")
                    .arg(id));
            // The header's open totals follow its items.
            clientSession().connection()->execute(
                QStringLiteral(" update vendedorconsignado set "
                               " TOTAL_SALDO = (select coalesce(sum((i.QUANTIDADE"
                               " - coalesce(i.QUANT_DEVOLVIDA, 0) - coalesce(i.QTD_ACERTADO, 0))"
                               " * i.PRECO), 0) from vendedorconsignado_item i"
                               " where i.ID_VENDEDORCONSIGNADO = %1 and i.STATUS = 'C'),"
                               " TOTAL_PECAS_SALDO = (select coalesce(sum(i.QUANTIDADE"
                               " - coalesce(i.QUANT_DEVOLVIDA, 0) - coalesce(i.QTD_ACERTADO, 0)),"
                               " 0) from vendedorconsignado_item i"
                               " where i.ID_VENDEDORCONSIGNADO = %1 and i.STATUS = 'C')"
                               " where id = %1")
                    .arg(id));
            janela.setText(QStringLiteral("Saldando item do consignado."));
        }
        transacao.commit();
    } catch (const Error &e) {
        // Closed before the error is shown, so the waiting message does not stay on screen beside
        // it.
        janela.close();
        reportSqlError(QStringLiteral("Saldar Vendedor Consignado."), e.message());
        return false;
    }
    return true;
}

// Only the open items, STATUS 'C', are deleted; the consignment rows themselves stay. The first
// pass deletes and the second recomputes the totals, which must come after. With 2 pieces at 10
// returned and 3 at 5 open, TOTAL becomes 20 and TOTAL_PECAS 2.
bool SalesData::ExcluirConsignadoVendedor(const QString &pSqlCondicao)
{
    MessageWindow janela(
        QStringLiteral("Aguarde... iniciando processo de exclusão dos consignados do vendedor."));
    try {
        SqlTransaction transacao(*clientSession().connection());
        // Kept in a variable because both passes walk it: the totals must be redone for exactly
        // the consignments that lost items, even if the condition would select differently after
        // the deletes.
        const QList<int> ids = salesConsignados(*clientSession().connection(), pSqlCondicao);
        for (int id : ids) {
            clientSession().connection()->execute(
                QStringLiteral(" delete from vendedorconsignado_item "
                               " where ID_VENDEDORCONSIGNADO = %1"
                               " and status = 'C'  ")
                    .arg(id));
            janela.setText(QStringLiteral("Excluindo o item do consignado "));
        }
        // The totals become those of the items that remain (returned or sold).
        for (int id : ids) {
            QSqlQuery q = clientSession().connection()->query(
                QStringLiteral(" select sum(v.preco * v.quantidade) AS TOTAL, "
                               " sum(v.quantidade) AS TOTAL_PECAS "
                               " from vendedorconsignado_item v "
                               " where v.id_vendedorconsignado =  %1")
                    .arg(id));
            double total = 0, pecas = 0;
            if (q.next()) {
                total = q.value(0).toDouble();
                pecas = q.value(1).toDouble();
            }
            clientSession().connection()->execute(QStringLiteral(" update vendedorconsignado set "
                                                 " TOTAL = :pa0, TOTAL_SALDO = :pa0,"
                                                 " TOTAL_PECAS = :pa1, TOTAL_PECAS_SALDO = :pa1"
                                                 " where id = %1")
                                      .arg(id),
                                  QVariantList{total, pecas});
            janela.setText(QStringLiteral("Ajustando o saldo do consignado "));
        }
        // Deletes and new totals are committed together, so no header is left counting items that
        // are gone.
        transacao.commit();
    } catch (const Error &e) {
        janela.close();
        reportSqlError(QStringLiteral("Saldar Vendedor Consignado."), e.message());
        return false;
    }
    return true;
}
