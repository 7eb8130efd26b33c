// Purchase orders to suppliers: the order report, orders and their items, the billing
// forecast and the billing places.
#include "products/purchasing/PurchasingData.h"

#include "data/ClientSession.h"

namespace {

// The order report: the order, its supplier's trade name and its user's name, the cost and
// pieces of its items and the text of its payment form (the order's own free text keeps the
// name DESCR_FORMA_PAGTO, so the form's text comes second, as DESCR_FORMA_PAGTO_1).
QString purchasingPedidoRelSelect(bool castTotals)
{
    // A subquery per order, so the outer select needs no grouping and an order without items still
    // appears, with a null sum. It refers to the outer alias pc, which has to keep that name.
    const QString custo = QStringLiteral("(select Sum(I.QUANTIDADE * I.PRECO_CUSTO) "
                                         "from PEDIDO_COMPRA_ITEM I where I.ID_PEDIDO_COMPRA = pc.ID)");
    const QString pecas = QStringLiteral("(select Sum(I.QUANTIDADE) "
                                         "from PEDIDO_COMPRA_ITEM I where I.ID_PEDIDO_COMPRA = pc.ID)");
    auto cast = [&](const QString &e) {
        // Uncast, the cost can carry eight decimals, two from QUANTIDADE and six from PRECO_CUSTO:
        // 3.00 * 1.234567 is 3.70370100. The cast brings it to two, 3.70.
        return castTotals ? QStringLiteral("cast(%1 as decimal(18,2))").arg(e) : e;
    };
    // The text stops inside the where clause, so whatever a caller appends must begin with "and".
    // A payment form that is null or not 0, 1 or 2 falls to the else text.
    return QStringLiteral(" Select pc.*, (f.nomefantasia)as nomefantasia, (U.nome)as NomeUsuario, "
                          " %1 as TotalCusto, %2 as QuantidadePecas, "
                          " (case pc.FORMA_PAGAMENTO when '0' then 'A Vista' "
                          " when '1' then 'A Prazo' when '2' then 'Outros' "
                          " else 'Campo em branco ou valor incorreto' end)as DESCR_FORMA_PAGTO_1 "
                          " from pedido_compra pc, fornecedor f, Usuario U "
                          " where pc.id_fornecedor = f.ID  and pc.ID_Usuario = U.PKIDUSUARIO ")
        .arg(cast(custo), cast(pecas));
}

// The numbers are positions in the select list, which begins with pc.*. They follow the column
// order of PEDIDO_COMPRA, so a column inserted early in that table changes the sort.
const char *const kPurchasingPedidoRelOrdem = " Order By 10 DESC,1";

// The date columns of an order a report may filter on; the timestamp ones take the whole of
// their last day.
struct PurchasingDateColumn
{
    // Upper case and without prefix, the form purchasingPedidoDateColumn brings its argument to
    // before comparing.
    const char *name;
    bool timestamp;
};
const PurchasingDateColumn kPurchasingPedidoDateColumns[] = {
    {"DATA_EMISSAO", false}, {"DATA_FATURAMENTO", false}, {"DATA_PREVISTA_ENTREGA", false},
    {"DATA_ENTREGA", false}, {"DATA_ALT", false},         {"DATA_AUTORIZACAO", true},
};

// Trims, upper-cases and drops a leading "PC.", so " pc.data_entrega" finds DATA_ENTREGA. The
// result points into the constant table above, or is null when the name is not listed.
const PurchasingDateColumn *purchasingPedidoDateColumn(const QString &given)
{
    QString name = given.trimmed().toUpper();
    if (name.startsWith(QLatin1String("PC.")))
        name = name.mid(3);
    for (const PurchasingDateColumn &c : kPurchasingPedidoDateColumns) {
        // The whole name has to match; a column followed by further text finds nothing.
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// Ends at the equals sign: the order's id must follow at once, and further conditions come after
// it.
const char *const kPurchasingPedidoItemSelect = " select *  from PEDIDO_COMPRA_ITEM  where ID_PEDIDO_COMPRA = ";

} // namespace

bool PurchasingData::RelPedido(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl, bool bUsarData)
{
    // One flag decides both the date condition and its parameters, so the placeholders :pa0 and
    // :pa1 and the values appear together or not at all. pSqlCompl lands between the conditions
    // and the order clause.
    return openSelection(cdsPedidoRel,
                         purchasingPedidoRelSelect(true)
                             + (bUsarData ? QStringLiteral(" and pc.DATA_EMISSAO Between :pa0 and :pa1 ")
                                          : QStringLiteral(" "))
                             + pSqlCompl + QString::fromLatin1(kPurchasingPedidoRelOrdem),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim) : QVariantList{},
                         QStringLiteral("Relatório Pedido 2"));
}

bool PurchasingData::RelPedidoDTEntrega(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl, bool bUsarData)
{
    // Differs from RelPedido in the date column and in leaving the totals uncast. With a period
    // given, an order whose DATA_ENTREGA is null is not listed, since a null never satisfies
    // Between.
    return openSelection(cdsPedidoRel,
                         purchasingPedidoRelSelect(false)
                             + (bUsarData ? QStringLiteral(" and pc.DATA_ENTREGA Between :pa0 and :pa1 ")
                                          : QStringLiteral(" "))
                             + pSqlCompl + QString::fromLatin1(kPurchasingPedidoRelOrdem),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim) : QVariantList{},
                         QStringLiteral("Relatório Pedido 2"));
}

bool PurchasingData::RelPedidoComplStrData(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlCompl, bool bUsarData,
                                           const QString &sTipoData)
{
    const QString title = QStringLiteral("Relatório Pedido 2");
    QString condicao = QStringLiteral(" ");
    QVariantList params;
    if (bUsarData) {
        // The column goes into the text, so only an order's date column may.
        const PurchasingDateColumn *coluna = purchasingPedidoDateColumn(sTipoData);
        if (!coluna) {
            // Closed so that the rows of an earlier report are not taken for the result of this
            // one.
            cdsPedidoRel->close();
            reportSqlError(title, QStringLiteral("Coluna de data inválida: %1").arg(sTipoData));
            return false;
        }
        // The name put into the text is the table's own, not the string the caller passed.
        condicao = QStringLiteral(" and pc.%1 Between :pa0 and :pa1 ").arg(QLatin1String(coluna->name));
        // For a timestamp, an end given as a plain day means its midnight, and an authorization at
        // 15:00 on the last day would be missed; hence whole days for that column.
        params = periodParams(coluna->timestamp ? Period::WholeDays : Period::DaysOnly, pDtInicio,
                              pDtFim);
    }
    return openSelection(cdsPedidoRel,
                         purchasingPedidoRelSelect(true) + condicao + pSqlCompl
                             + QString::fromLatin1(kPurchasingPedidoRelOrdem),
                         params, title);
}

bool PurchasingData::SelecionaPedidoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlComp)
{
    // pSqlComp is placed after the period and must begin with "and". The table has no alias here,
    // so conditions written with "pc." for the report do not fit.
    return openSelection(cdsPEDIDO_COMPRA,
                         QStringLiteral(" select *  from PEDIDO_COMPRA "
                                        " where DATA_EMISSAO Between :pa0 and :pa1 ")
                             + pSqlComp + QStringLiteral(" order by 1"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Pedido 1"));
}

bool PurchasingData::SelecionaPedidoID(int pID)
{
    return openSelection(cdsPEDIDO_COMPRA,
                         QStringLiteral(" Select * From PEDIDO_COMPRA Where ID= %1").arg(pID), {},
                         QStringLiteral("Relatório Pedido ID 1"));
}

bool PurchasingData::SelecionaPedidoItem(int pNumero)
{
    // The joins are inner: an item whose ID_UNIDADE_MEDIDA is null or has no unit row is missing
    // here, although SelecionaPedidoItemID_Pedido returns it.
    return openSelection(cdsPedidoItemRel,
                         QStringLiteral(" Select I.*,P.DESCRICAOECF,P.CODBAR,U.DESCRICAO,"
                                        "U.MULTIPLICADOR  From pedido_compra_item I, PRODUTO P,"
                                        " UNIDADEMEDIDA u  Where i.id_pedido_compra = %1"
                                        " And I.ID_PRODUTO = P.ID  and i.ID_UNIDADE_MEDIDA = u.ID "
                                        " Order by 1")
                             .arg(pNumero),
                         {}, QStringLiteral("Item Pedido 1"));
}

bool PurchasingData::SelecionaPedidoItemID(int iID, int iIDPedido)
{
    // ID and ID_PEDIDO_COMPRA are declared as the key together, so both are needed to name one
    // item. The order's id fills %1 and the item's %2, the reverse of the parameter order.
    return openSelection(cdsPedido_Compra_Item,
                         QString::fromLatin1(kPurchasingPedidoItemSelect)
                             + QStringLiteral("%1 and ID = %2").arg(iIDPedido).arg(iID),
                         {}, QStringLiteral("Pedido Item ID_CUPOM - ID"));
}

bool PurchasingData::SelecionaPedidoItemIDProduto(int iIDPedido, int IdProduto)
{
    // May give several rows, as nothing here limits a product to one line of an order.
    return openSelection(cdsPedido_Compra_Item,
                         QString::fromLatin1(kPurchasingPedidoItemSelect)
                             + QStringLiteral("%1 and ID_PRODUTO = %2").arg(iIDPedido).arg(IdProduto),
                         {}, QStringLiteral("Pedido Item ID_CUPOM - ID"));
}

bool PurchasingData::SelecionaPedidoItemID_Pedido(int iIDPedido)
{
    return openSelection(cdsPedido_Compra_Item,
                         QString::fromLatin1(kPurchasingPedidoItemSelect) + QString::number(iIDPedido), {},
                         QStringLiteral("Relatório Pedido Item ID_PEDIDO 1"));
}

bool PurchasingData::SelecionaPedidoItemID_PedidoSomenteComSaldo(int iIDPedido)
{
    // Tests the stored SALDO_RECEBER, not the calculated xSaldoAEntregar. Items where it is null
    // drop out along with those at zero.
    return openSelection(cdsPedido_Compra_Item,
                         QString::fromLatin1(kPurchasingPedidoItemSelect) + QString::number(iIDPedido)
                             + QStringLiteral(" and SALDO_RECEBER > 0 "),
                         {}, QStringLiteral("Relatório Pedido Item ID_PEDIDO 3"));
}

int PurchasingData::SelecionaPedidoItemMax(int pNumero)
{
    // The alias Qtd holds the highest item ID, not a count: items 1 and 3 give 3. Without items
    // MAX is null, which toInt turns into 0.
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As Qtd From PEDIDO_COMPRA_ITEM "
                                      " Where ID_PEDIDO_COMPRA = %1")
                           .arg(pNumero),
                       {}, QStringLiteral("Qtd"), QStringLiteral("Auxiliar Max Item Pedido"))
        .toInt();
}

bool PurchasingData::SelecionarPedidoCompraPrevFat(int pID_Pedido)
{
    // Sorted by due date, so the instalments come in the order they fall due.
    return openSelection(cdsPEDIDO_COMPRA_PREV_FAT,
                         QStringLiteral(" Select *  From PEDIDO_COMPRA_PREV_FAT  "
                                        " Where  ID_PEDIDO_COMPRA = %1 Order By DT_VENCIMENTO ASC")
                             .arg(pID_Pedido),
                         {}, QStringLiteral("Seleciona Previsão de Faturamento."));
}

void PurchasingData::ExcluirPreFaturasPedido(int iIDPedido)
{
    // Removes the order's whole forecast, instalments with a VALOR_FATURADO included.
    runStatement(QStringLiteral(" delete from pedido_compra_prev_fat  where id_pedido_compra = %1")
                     .arg(iIDPedido),
                 {}, QStringLiteral("Auxiliar Excluir Pré Faturas Pedido"));
}

bool PurchasingData::ExcluirRegPedidoItem(int iCodigo, int iIDPedido, int iIDUsuario)
{
    // The listed fields must be among the columns of the select. The condition on both ids keeps
    // the removal within the given order.
    return removeFirstAudited(
        {clientSession().cdsExecSQL__,
         QStringLiteral(
             " Select * From PEDIDO_COMPRA_ITEM  Where ID = %1 AND ID_PEDIDO_COMPRA = %2")
             .arg(iCodigo)
             .arg(iIDPedido),
         {{"ID"}, {"ID_PEDIDO_COMPRA"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"VALOR_UNITARIO"}},
         QStringLiteral("Pedido Compras"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Item Pedido")});
}

namespace {

// The billing places keep no failure handling of their own: an error reaches the caller.
void purchasingReopenPracas(ClientDataSet *ds, const QString &sql, int value)
{
    // The old parameters go before the new text is set, and pa0 is given its value before opening.
    // The text passed in must therefore use :pa0 and no other placeholder.
    ds->close();
    ds->clearParams();
    ds->setCommandText(sql);
    ds->setParam(QStringLiteral("pa0"), value);
    ds->open();
}

} // namespace

void PurchasingData::SelecionaPracaID(int pID)
{
    // An order's ID_PRACA_FATURAMENTO_EMPRESA names a row of PRACA_FATURAMENTO.
    purchasingReopenPracas(cdspraca_faturamento,
                 QStringLiteral(" select *  from praca_faturamento  where ID = :pa0  order by 1 "), pID);
}

void PurchasingData::SelecionaPracaID_Empresa(int pID_Empresa)
{
    // Replaces whatever the shared dataset held. The sort fixes which place comes first, which
    // matters to an order that takes the company's first one.
    purchasingReopenPracas(cdspraca_faturamento,
                 QStringLiteral(" select *  from praca_faturamento  where ID_EMPRESA = :pa0 "
                                " order by 1 "),
                 pID_Empresa);
}
