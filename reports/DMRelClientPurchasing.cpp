// The purchase-order queries of the report client module.
#include "data/DMClient.h"
#include "reports/DMRelClient.h"

namespace {

using namespace DeclShorthands;

// The payment type's text; the summary and the order print name an unknown code.
QString formaPagamento(const char *alias, bool comPadrao)
{
    // Without the default, %2 becomes empty and the case has no else, so an unknown code yields
    // SQL null. A null FORMA_PAGAMENTO matches no when either and ends the same way: as null, or
    // as the default text when comPadrao is set. The alias must be the one the calling query gives
    // PEDIDO_COMPRA.
    return QStringLiteral("(case %1.FORMA_PAGAMENTO when '0' then 'A Vista' when '1' then 'A Prazo' "
                          "when '2' then 'Outros' %2 end)")
        .arg(QLatin1String(alias),
             comPadrao ? QStringLiteral("else 'Campo em branco ou valor incorreto'") : QString());
}

// clang-format off
const DataSetDecl kPurchasing[] = {
    {"cdsRelPedidoItem", "", "dspRelPedidoItem", "sdsRelPedidoItem", kText, kAll},
    {"cdsRelResumoPedidoItem", "", "dspRelResumoPedidoItem", "sdsRelResumoPedidoItem", kText, kAll},
    {"cdsRelPedidoRelacionado", "", "dspRelPedidoRelacionado", "sdsRelPedidoRelacionado", kText, kAll},
    {"cdsRelPedidoRelacionadoAgrupado", "", "dspRelPedidoRelacionadoAgrupado",
     "sdsRelPedidoRelacionadoAgrupado", kText, kAll,
     "ID integer; DATA_EMISSAO date; DESCRICAOLONGA string(2000); "
     "QTDE_PRODUTOREL decimal(18,4) fmt(#,##0.00); QTDE_ITEM_RELACIONDO decimal(18,4) fmt(#,##0.00); "
     "ESTOQUE decimal(15,2) fmt(#,##0.00); UNI_PRODUTOREL string(50); "
     "ESTOQUEMIN decimal(15,2) fmt(#,##0.00); xDispRequi float calc fmt(#,##0.00)"},
};
// clang-format on

} // namespace

// Declares the four purchase-order datasets and keeps their pointers for the selection methods
// below, which therefore need this to have run first.
void TDMRelClient::declarePurchasing()
{
    for (const DataSetDecl &d : kPurchasing)
        declare(d);
    cdsRelPedidoItem = dataSet(QStringLiteral("cdsRelPedidoItem"));
    cdsRelResumoPedidoItem = dataSet(QStringLiteral("cdsRelResumoPedidoItem"));
    cdsRelPedidoRelacionado = dataSet(QStringLiteral("cdsRelPedidoRelacionado"));
    cdsRelPedidoRelacionadoAgrupado = dataSet(QStringLiteral("cdsRelPedidoRelacionadoAgrupado"));
    // The stock left once the order's need of the related product is met.
    cdsRelPedidoRelacionadoAgrupado->onCalcFields = [](ClientDataSet &ds) {
        // The difference may be negative and is kept so, which shows the shortage: 10 in stock
        // against a need of 12 gives -2.
        ds.fieldByLiteral("xDispRequi")
            ->setValue(ds.fieldByLiteral("ESTOQUE")->asFloat()
                       - ds.fieldByLiteral("QTDE_ITEM_RELACIONDO")->asFloat());
    };
}

// Lists order lines by the order's issue date. pSqlComp must be empty or start with "and", and can
// use the aliases of the query, such as c for the order, i for the line and cl for the supplier.
// The query compares no company with a given one, so a caller that wants a single one must filter
// on c.ID_EMPRESA.
bool TDMRelClient::SelecionaRelPedidoItem(const QDate &pDtInicio, const QDate &pDtFim,
                                          const QString &pSqlComp, const QString &pSqlOrdem)
{
    // The authorising user is read by a subselect, so an order nobody has authorised stays in the
    // list with a null NOME_AUTORIZOU. The plain joins do drop rows: a line is left out when its
    // order has no matching user, supplier or requester, or its product has no unit or no stock
    // row in the order's company. A payment code outside the three known ones comes out null here.
    const QString sql =
        QStringLiteral(
            " select c.ID as ID_PEDIDO, c.DATA_EMISSAO, c.DATA_FATURAMENTO, c.DATA_PREVISTA_ENTREGA, "
            " c.DATA_ENTREGA, c.STATUS_PEDIDO, c.VALOR_TOTAL_PRODUTOS, c.VALOR_TOTAL_NOTA, "
            " c.VALOR_DESCONTO, c.TAXA_DESCONTO, c.VALOR_ACRESCIMO, c.TAXA_ACRESCIMO, "
            " c.QUANTIDADE_FATURA, c.OBSERVACOES, c.SALDADO, c.ID_NOTAFISCAL_EXPORTADO, "
            " %1 as FORMA_PAGAMENTO, c.DESCR_FORMA_PAGTO, c.STATUS_AUTORIZACAO, c.DATA_AUTORIZACAO, "
            " i.QUANTIDADE, i.QUANTIDADE_ENTREGUE, i.VALOR_UNITARIO, i.VALOR_TOTAL, i.SALDO_RECEBER, "
            " i.IND_AUTORIZACAO, p.CODBAR, p.DESCRICAOECF, cl.NOMEFANTASIA, p.DESCRICAOLONGA, "
            " um.DESCRICAO as UNIDADEMEDIDA, co.NOME as SOLICITANTE, "
            " (select us.NOME from USUARIO us where us.PKIDUSUARIO = c.ID_USUARIO_AUTORIZACAO) "
            "   as NOME_AUTORIZOU "
            " from PEDIDO_COMPRA c "
            " join PEDIDO_COMPRA_ITEM i on i.ID_PEDIDO_COMPRA = c.ID "
            " join PRODUTO p on p.ID = i.ID_PRODUTO "
            " join USUARIO u on u.PKIDUSUARIO = c.ID_USUARIO "
            " join FORNECEDOR cl on cl.ID = c.ID_FORNECEDOR "
            " join UNIDADEMEDIDA um on um.ID = p.ID_UNIDADEMEDIDA "
            " join COLABORADORES co on co.ID = c.ID_COLABORADOR "
            " join PRODUTOESTOQUE pe on pe.ID_PRODUTO = p.ID and pe.ID_EMPRESA = c.ID_EMPRESA "
            " where c.DATA_EMISSAO Between :pa0 and :pa1 ")
            .arg(formaPagamento("c", false))
        + pSqlComp + QLatin1Char(' ') + pSqlOrdem;
    return openSelection(cdsRelPedidoItem, sql, periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Pedido Itens"));
}

bool TDMRelClient::SelecionaRelResmoPedidoItemID(int pID)
{
    // The payment text is named DESCR_FORMA_PAGTO_1 because pc.* already brings the order's own
    // DESCR_FORMA_PAGTO. The left joins keep a line in print when its city, unit, CFOP or
    // authorising user is missing.
    const QString sql =
        QStringLiteral(
            " select pc.*, pci.*, f.*, m.NOMEACENTUADO, p.DESCRICAOECF, p.DESCRICAOLONGA, p.CODBAR, "
            " p.REFFABRICANTE, um.DESCRICAO as DESCR_UNIDADE_MEDIDA, um.MULTIPLICADOR, "
            " cf.DESCRICAO as DESCR_CFOP, %1 as DESCR_FORMA_PAGTO_1, us.NOME "
            " from PEDIDO_COMPRA pc "
            " join PEDIDO_COMPRA_ITEM pci on pci.ID_PEDIDO_COMPRA = pc.ID "
            " join FORNECEDOR f on f.ID = pc.ID_FORNECEDOR "
            " left join MUNICIPIO m on m.ID = f.ID_MUNICIPIO "
            " left join UNIDADEMEDIDA um on um.ID = pci.ID_UNIDADE_MEDIDA "
            " left join CFOP cf on cf.ID = pci.ID_CFOP "
            " join PRODUTO p on p.ID = pci.ID_PRODUTO "
            " left join USUARIO us on us.PKIDUSUARIO = pc.ID_USUARIO_AUTORIZACAO "
            " where pc.ID = :pa0 order by pci.ID ")
            .arg(formaPagamento("pc", true));
    return openSelection(cdsRelResumoPedidoItem, sql, {pID},
                         QStringLiteral("Relatório Pedido Itens 2"));
}

// Sums the forecast billing amounts of the company's orders per payment type, choosing the orders
// by issue date and not by the date of a forecast. An order without a PEDIDO_COMPRA_PREV_FAT row
// adds nothing.
bool TDMRelClient::SelecionaPedidoPreFaturamentoPeriodo(const QDate &dInicio, const QDate &dFim)
{
    QVariantList params = periodParams(Period::DaysOnly, dInicio, dFim);
    // Third in the list because the query reads the company as :pa2.
    params << DMClient->idEmpresa_DM;
    // The grouping is by the stored code, not by its text, so two different unknown codes give two
    // rows with the same default text. The result goes to cdsAuxiliar and not to one of the
    // purchasing datasets declared above.
    return openSelection(
        cdsAuxiliar,
        QStringLiteral(" select %1 as DESCR_FORMA_PAGTO, sum(pcpf.VALOR) as VALOR "
                       " from PEDIDO_COMPRA pc, PEDIDO_COMPRA_PREV_FAT pcpf "
                       " where pc.ID = pcpf.ID_PEDIDO_COMPRA and pc.DATA_EMISSAO Between :pa0 and :pa1 "
                       " and pc.ID_EMPRESA = :pa2 group by pc.FORMA_PAGAMENTO ")
            .arg(formaPagamento("pc", true)),
        params, QStringLiteral("Pedido Pré Faturamento Período"));
}

// The columns of the order print: the order, its lines and supplier with their descriptions.
static QString colunasImpressaoPedido()
{
    // Begins with a space and ends without a comma, so a caller can go straight on to the joins or
    // add columns with a leading comma. The aliases come from juncoesImpressaoPedido, and the two
    // must be used together.
    return QStringLiteral(" pc.*, pci.*, f.*, m.NOMEACENTUADO, p.DESCRICAOECF, p.CODBAR, "
                          " p.REFFABRICANTE, um.DESCRICAO as DESCR_UNIDADE_MEDIDA, um.MULTIPLICADOR, "
                          " cf.DESCRICAO as DESCR_CFOP, %1 as DESCR_FORMA_PAGTO_1 ")
        .arg(formaPagamento("pc", true));
}

// The from clause that goes with colunasImpressaoPedido. Supplier and product are required for a
// line to appear; city, unit and CFOP may be missing and then give null descriptions.
static QString juncoesImpressaoPedido()
{
    return QStringLiteral(" from PEDIDO_COMPRA pc "
                          " join PEDIDO_COMPRA_ITEM pci on pci.ID_PEDIDO_COMPRA = pc.ID "
                          " join FORNECEDOR f on f.ID = pc.ID_FORNECEDOR "
                          " left join MUNICIPIO m on m.ID = f.ID_MUNICIPIO "
                          " left join UNIDADEMEDIDA um on um.ID = pci.ID_UNIDADE_MEDIDA "
                          " left join CFOP cf on cf.ID = pci.ID_CFOP "
                          " join PRODUTO p on p.ID = pci.ID_PRODUTO ");
}

// The products related to each line's product, with their stock in the company (a related
// product without a stock row there is left out) and unit.
static QString juncoesRelacionados()
{
    // Needs pci to be joined already, and takes :pa0 for the company. A query that uses it must
    // therefore bind the company first and number its own parameters from :pa1.
    return QStringLiteral(" join PRODUTO_RELACIONADO pr on pr.ID_PRODUTO = pci.ID_PRODUTO "
                          " join PRODUTO p_pr on p_pr.ID = pr.ID_PRODUTO_RELACIONADO "
                          " join PRODUTOESTOQUE pe on pe.ID_PRODUTO = p_pr.ID and pe.ID_EMPRESA = :pa0 "
                          " left join UNIDADEMEDIDA um_pr on um_pr.ID = p_pr.ID_UNIDADEMEDIDA ");
}

// Loads the orders of a period with the columns of the order print. Both bounds are bound as
// given, time of day included, and do not pass through periodParams as in the other period queries
// here. Unlike the selection by ID, it returns neither the authorising user's NOME nor
// DESCRICAOLONGA.
bool TDMRelClient::SelecionaRelResmoPedidoItemPeriodo(const QDateTime &dDataIni, const QDateTime &dDataFim)
{
    return openSelection(cdsRelResumoPedidoItem,
                         QStringLiteral(" select ") + colunasImpressaoPedido() + juncoesImpressaoPedido()
                             + QStringLiteral(" where pc.DATA_EMISSAO between :pa0 and :pa1 "
                                              " order by pc.ID, pci.ID "),
                         {dDataIni, dDataFim}, QStringLiteral("Relatório Pedido Itens 2"));
}

// Gives one row for each pairing of an order line with a related product, so a line with three
// related products appears three times and a line with none does not appear. The quantity needed
// is the related quantity times the line's: 3 per unit on a line of 5 gives 15.
bool TDMRelClient::SelecionarRelPedidoRelacionado(int nIDEmpresa, int nIDPedido, const QString &sComplSql)
{
    // The suffix _1 keeps the related product's quantity apart from the line's QUANTIDADE, which
    // pci.* already brings. sComplSql follows the where condition, so it must be empty or start
    // with "and", and it must not bring an order by of its own.
    const QString sql =
        QStringLiteral(" select ") + colunasImpressaoPedido()
        + QStringLiteral(", us.NOME, p_pr.DESCRICAOLONGA as DESCRICAOLONGA_1, "
                         " pr.QUANTIDADE as QUANTIDADE_1, "
                         " (pr.QUANTIDADE * pci.QUANTIDADE) as QTDE_ITEM_RELACIONDO, pe.ESTOQUE, "
                         " pe.ESTOQUEMIN, um_pr.DESCRICAO as UNI_PRODUTOREL ")
        + juncoesImpressaoPedido() + juncoesRelacionados()
        + QStringLiteral(" left join USUARIO us on us.PKIDUSUARIO = pc.ID_USUARIO_AUTORIZACAO "
                         " where pc.ID = :pa1 ")
        + sComplSql + QStringLiteral(" order by pci.id  ");
    return openSelection(cdsRelPedidoRelacionado, sql, {nIDEmpresa, nIDPedido},
                         QStringLiteral("Pedido Relacionado."));
}

// Adds up the need of a related product over the lines of the order: lines of 5 and 2, each taking
// 3 per unit, give 15 + 6 = 21. The quantity per unit is part of the group, so a product taken at
// 3 by one line and at 4 by another keeps two rows, each shown with the full stock.
bool TDMRelClient::SelecionarRelPedidoRelacionadoAgrupado(int nIDEmpresa, int nIDPedido,
                                                          const QString &sComplSql)
{
    // The related joins refer to nothing but pci, so the supplier, city and CFOP joins of the
    // print can be left out here. The aliases must keep the names declared in kPurchasing, since
    // xDispRequi is worked out from ESTOQUE and QTDE_ITEM_RELACIONDO.
    const QString sql =
        QStringLiteral(" select pc.ID, pc.DATA_EMISSAO, p_pr.DESCRICAOLONGA, pr.QUANTIDADE as QTDE_PRODUTOREL, "
                       " sum(pr.QUANTIDADE * pci.QUANTIDADE) as QTDE_ITEM_RELACIONDO, pe.ESTOQUE, "
                       " um_pr.DESCRICAO as UNI_PRODUTOREL, pe.ESTOQUEMIN "
                       " from PEDIDO_COMPRA pc "
                       " join PEDIDO_COMPRA_ITEM pci on pci.ID_PEDIDO_COMPRA = pc.ID ")
        + juncoesRelacionados() + QStringLiteral(" where pc.ID = :pa1 ") + sComplSql
        + QStringLiteral(" group by pc.ID, pc.DATA_EMISSAO, p_pr.DESCRICAOLONGA, pr.QUANTIDADE, "
                         " pe.ESTOQUE, um_pr.DESCRICAO, pe.ESTOQUEMIN "
                         " order by p_pr.descricaolonga ");
    return openSelection(cdsRelPedidoRelacionadoAgrupado, sql, {nIDEmpresa, nIDPedido},
                         QStringLiteral("Pedido Relacionado Agrupado."));
}
