// The purchase-order queries of the report client module.
#include "data/CalcFields.h"
#include "data/ClientSession.h"
#include "products/purchasing/PurchasingReportsData.h"

namespace {

using namespace DeclShorthands;

// The payment type's text; the summary and the order print name an unknown code.
QString formaPagamento(const char *alias, bool comPadrao)
{
    // The two-argument arg fills both places in one pass. Without comPadrao there is no else, so
    // an unknown or null code yields null; with it both yield the fixed text. The expression comes
    // back without a column name, and each query adds its own "as". The alias has to be the one
    // its query gives PEDIDO_COMPRA.
    return QStringLiteral("(case %1.FORMA_PAGAMENTO when '0' then 'A Vista' when '1' then 'A Prazo' "
                          "when '2' then 'Outros' %2 end)")
        .arg(QLatin1String(alias),
             comPadrao ? QStringLiteral("else 'Campo em branco ou valor incorreto'") : QString());
}

// The order print's columns: the order's, its line's (a repeated name gets "_1") and its
// supplier's, with their descriptions.
#define IMPRESSAO_PEDIDO                                                                          \
    "ID integer; ID_EMPRESA integer; ID_FORNECEDOR integer; ID_CFOP string(8); "                  \
    "ID_USUARIO smallint; DATA_EMISSAO date; DATA_FATURAMENTO date; DATA_PREVISTA_ENTREGA date; "  \
    "DATA_ENTREGA date; STATUS_PEDIDO char(1); SALDADO char(1); FORMA_PAGAMENTO char(1); "         \
    "DESCR_FORMA_PAGTO string(200); STATUS_AUTORIZACAO char(1); DATA_AUTORIZACAO timestamp; "      \
    "ID_NOTAFISCAL_EXPORTADO integer; OBSERVACOES memo; "                                           \
    "VALOR_TOTAL_PRODUTOS decimal(15,6) fmt(#,##0.00); VALOR_TOTAL_NOTA decimal(15,6) fmt(#,##0.00); " \
    "VALOR_DESCONTO decimal(15,6) fmt(#,##0.00); TAXA_DESCONTO decimal(15,6) fmt(0.00); "          \
    "DESCONTO_ITENS decimal(15,6) fmt(#,##0.00); VALOR_ACRESCIMO decimal(15,6) fmt(#,##0.00); "    \
    "TAXA_ACRESCIMO decimal(15,6) fmt(0.00); ACRESCIMO_ITENS decimal(15,6) fmt(#,##0.00); "        \
    "VALOR_FRETE decimal(15,6) fmt(#,##0.00); "                                                    \
    "ID_1 integer; ID_PEDIDO_COMPRA integer; ID_PRODUTO integer; ID_CFOP_1 string(8); "            \
    "ID_UNIDADE_MEDIDA integer; QUANTIDADE decimal(15,2) fmt(0.00); "                              \
    "QUANTIDADE_ENTREGUE decimal(15,2) fmt(0.00); SALDO_RECEBER decimal(12,2) fmt(0.00); "         \
    "VALOR_UNITARIO decimal(15,6) fmt(#,##0.00); VALOR_TOTAL decimal(15,6) fmt(#,##0.00); "        \
    "PRECO_CUSTO decimal(15,6) fmt(#,##0.00); TAXA_DESCONTO_1 decimal(15,6) fmt(0.00); "           \
    "VALOR_DESCONTO_1 decimal(15,6) fmt(#,##0.00); TAXA_ACRESCIMO_1 decimal(15,6) fmt(0.00); "     \
    "VALOR_ACRESCIMO_1 decimal(15,6) fmt(#,##0.00); IND_AUTORIZACAO char(1); "                     \
    "NOMEFANTASIA string(50); RAZAOSOCIAL string(80); ENDERECO string(50); "                       \
    "ENDERECONUM string(10); BAIRRO string(30); CEP string(10); UF char(2); FONE1 string(18); "    \
    "CPF string(14); CNPJ string(18); CONTATO1 string(34); INSESTADUAL string(20); "               \
    "NOMEACENTUADO string(60); DESCRICAOECF string(120); DESCRICAOLONGA string(2000); "            \
    "CODBAR string(20); REFFABRICANTE string(60); DESCR_UNIDADE_MEDIDA string(20); "               \
    "MULTIPLICADOR decimal(15,4); DESCR_CFOP string(220); DESCR_FORMA_PAGTO_1 string(40); "        \
    "NOME string(50); "                                                                            \
    "xQuantidade float calc fmt(0.00); xStatus string(20) calc; xSaldado string(20) calc; "        \
    "xSubTotal float calc fmt(#,##0.00); "

// clang-format off
const DataSetDecl kPurchasing[] = {
    {"cdsRelPedidoItem", "", "dspRelPedidoItem", "sdsRelPedidoItem", kText, kAll},
    {"cdsRelResumoPedidoItem", "", "dspRelResumoPedidoItem", "sdsRelResumoPedidoItem", kText, kAll,
     IMPRESSAO_PEDIDO
     "xSubTotalARececer float calc fmt(#,##0.00); xValorBruto float calc fmt(#,##0.00); "
     "xValorLiquido float calc fmt(#,##0.00); xAcrescimo float calc fmt(#,##0.00); "
     "xDesconto float calc fmt(#,##0.00); xFormaPagto string(20) calc; "
     "xStatus_Autorizacao string(30) calc; xAutoriacao string(20) calc"},
    {"cdsRelPedidoRelacionado", "", "dspRelPedidoRelacionado", "sdsRelPedidoRelacionado", kText, kAll,
     IMPRESSAO_PEDIDO
     "DESCRICAOLONGA_1 string(2000); QUANTIDADE_1 decimal(15,4) fmt(#,##0.00); "
     "QTDE_ITEM_RELACIONDO decimal(18,4) fmt(#,##0.00); ESTOQUE decimal(15,2) fmt(#,##0.00); "
     "ESTOQUEMIN decimal(15,2) fmt(#,##0.00); UNI_PRODUTOREL string(20); "
     "xDispRequi float calc fmt(#,##0.00)"},
    {"cdsRelPedidoRelacionadoAgrupado", "", "dspRelPedidoRelacionadoAgrupado",
     "sdsRelPedidoRelacionadoAgrupado", kText, kAll,
     "ID integer; DATA_EMISSAO date; DESCRICAOLONGA string(2000); "
     "QTDE_PRODUTOREL decimal(18,4) fmt(#,##0.00); QTDE_ITEM_RELACIONDO decimal(18,4) fmt(#,##0.00); "
     "ESTOQUE decimal(15,2) fmt(#,##0.00); UNI_PRODUTOREL string(50); "
     "ESTOQUEMIN decimal(15,2) fmt(#,##0.00); xDispRequi float calc fmt(#,##0.00)"},
};
// clang-format on

#undef IMPRESSAO_PEDIDO

// The words of an order's authorisation ("A", "P", "N"); nothing for another letter.
const CodeWord kAutorizacao[] = {
    {"A", u"Autorizado"}, {"P", u"Parcialmente Autorizado"}, {"N", u"NÃO Autorizado"}};

// The line's unit price after its discount rate or, without one, its surcharge rate, the
// rate's part rounded to cents.
double precoLiquido(const CalcRow &r)
{
    // The rates with "_1" are the line's; the plain TAXA_DESCONTO and TAXA_ACRESCIMO belong to the
    // order and play no part here. A price of 3.33 at a 10 percent discount loses 0.33 (0.333
    // rounded) and gives 3.00. When both rates are set the discount wins and the surcharge is
    // ignored; with neither, the price comes back unchanged.
    const double unitario = r.num("VALOR_UNITARIO");
    return r.num("TAXA_DESCONTO_1") > 0 ? unitario - money(r.num("TAXA_DESCONTO_1") * unitario / 100)
                                        : unitario + money(r.num("TAXA_ACRESCIMO_1") * unitario / 100);
}

// What the order print's line and the related-product line share: the quantity, the order's
// state, and the line's value in pieces of the unit (a box of 12 counts 12 per unit).
void calculaLinhaPedido(const CalcRow &r)
{
    // The caller has to pass a row of a dataset declared with IMPRESSAO_PEDIDO, since the columns
    // read and written from here on come from that list.
    r.set("xQuantidade", r.num("QUANTIDADE"));
    // Only "S" reads as closed; any other content, blank included, shows the order as open.
    r.set("xStatus", r.text("STATUS_PEDIDO") == QLatin1String("S") ? QStringLiteral("Fechado")
                                                                  : QStringLiteral("Aberto"));
    // The same rule as for the state: anything but "S" counts as not settled.
    r.set("xSaldado", r.text("SALDADO") == QLatin1String("S") ? QStringLiteral("Saldado")
                                                             : QStringLiteral("Não Saldado"));
    // Two boxes of 12 at a net price of 9.50 a piece come to 12 * 2 * 9.50 = 228. The discount is
    // rounded on the single piece before multiplying, so the result can differ by some cents from
    // a discount taken on the whole line.
    r.set("xSubTotal", r.num("MULTIPLICADOR") * r.num("QUANTIDADE") * precoLiquido(r));
}

// The stock left once the order's need of the related product is met.
void estoqueDisponivel(const CalcRow &r)
{
    // Not held at zero: a stock of 10 against a need of 12 gives -2, which shows how much is
    // short. Both related-product datasets use it, so both selects have to deliver ESTOQUE and
    // QTDE_ITEM_RELACIONDO under these names.
    r.set("xDispRequi", r.num("ESTOQUE") - r.num("QTDE_ITEM_RELACIONDO"));
}

} // namespace

// The constructor calls this after fetching the scratch datasets and before declarePurchases.
// Beyond declaring, it ties each dataset that has calc columns to the function that fills them.
void PurchasingReportsData::declarePurchasing()
{
    // The datasets have to be declared before they are asked for by name below.
    for (const DataSetDecl &d : kPurchasing)
        declare(d);
    cdsRelPedidoItem = dataSet(QStringLiteral("cdsRelPedidoItem"));
    cdsRelResumoPedidoItem = dataSet(QStringLiteral("cdsRelResumoPedidoItem"));
    cdsRelPedidoRelacionado = dataSet(QStringLiteral("cdsRelPedidoRelacionado"));
    cdsRelPedidoRelacionadoAgrupado = dataSet(QStringLiteral("cdsRelPedidoRelacionadoAgrupado"));
    // cdsRelPedidoItem gets no handler: its declaration has no calc columns, and its query already
    // turns the payment code into words.
    cdsRelResumoPedidoItem->onCalcFields = [this](ClientDataSet &ds) { cdsRelResumoPedidoItemCalcFields(ds); };
    cdsRelPedidoRelacionado->onCalcFields = [this](ClientDataSet &ds) { cdsRelPedidoRelacionadoCalcFields(ds); };
    // The grouped dataset has no order-line columns such as QUANTIDADE or MULTIPLICADOR, so only
    // the remaining stock is worked out for it.
    cdsRelPedidoRelacionadoAgrupado->onCalcFields = [](ClientDataSet &ds) { estoqueDisponivel(CalcRow(ds)); };
}

// Serves both the print of one order and the print of a period, as both queries fill the same
// dataset with the same columns.
void PurchasingReportsData::cdsRelResumoPedidoItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    calculaLinhaPedido(r);
    // The same formula as xSubTotal, with the open quantity in place of the ordered one. For 10
    // boxes of 12 at 2.00 with 4 still to come, xSubTotal is 240 and this is 96.
    r.set("xSubTotalARececer", r.num("MULTIPLICADOR") * r.num("SALDO_RECEBER") * precoLiquido(r));
    // VALOR_TOTAL is the line's own total, while VALOR_TOTAL_NOTA, VALOR_ACRESCIMO and
    // VALOR_DESCONTO below are the order's. Those three repeat on every line of an order, so
    // adding them up over the lines would count them several times.
    r.set("xValorBruto", r.num("VALOR_TOTAL"));
    r.set("xValorLiquido", r.num("VALOR_TOTAL_NOTA"));
    r.set("xAcrescimo", r.num("VALOR_ACRESCIMO"));
    r.set("xDesconto", r.num("VALOR_DESCONTO"));
    const QString forma = r.text("FORMA_PAGAMENTO");
    // An unknown or blank code reads "Outros" here, whereas DESCR_FORMA_PAGTO_1 from the query
    // says that the field is blank or wrong. The two texts can therefore differ on one row.
    r.set("xFormaPagto", forma == QLatin1String("0")   ? QStringLiteral("A Vista")
                         : forma == QLatin1String("1") ? QStringLiteral("A Prazo")
                                                       : QStringLiteral("Outros"));
    // Two levels of authorisation meet here: STATUS_AUTORIZACAO speaks for the whole order and
    // knows a partial state, while IND_AUTORIZACAO in the next step speaks for the single line and
    // is yes only on "S".
    r.set("xStatus_Autorizacao", wordFor(kAutorizacao, r.text("STATUS_AUTORIZACAO")));
    r.set("xAutoriacao", r.text("IND_AUTORIZACAO") == QLatin1String("S") ? QStringLiteral("Autorizado")
                                                                        : QStringLiteral("Não Autorizado"));
}

// The line's part comes from the same helper as in the order print, so both reports show the same
// xSubTotal for a line; the related product adds only its remaining stock.
void PurchasingReportsData::cdsRelPedidoRelacionadoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    calculaLinhaPedido(r);
    estoqueDisponivel(r);
}

// pSqlComp continues the where and has to begin with " and " or be empty; pSqlOrdem closes the
// statement, so it has to be a complete order by clause or empty. Both may use the aliases of the
// fixed text, among them c, i, p, cl and pe.
bool PurchasingReportsData::SelecionaRelPedidoItem(const QDate &pDtInicio, const QDate &pDtFim,
                                          const QString &pSqlComp, const QString &pSqlOrdem)
{
    // The authorising user is read in a subselect, so an order nobody authorised keeps its row
    // with a null name. The other tables are inner joins: a line whose product has no unit, or no
    // stock row in the order's company, is not listed. No column is taken from pe, but the
    // caller's condition can filter on it. arg runs before the caller's texts are added, which
    // leaves percent signs in them untouched.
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

// Takes the company from the session instead of a parameter, so the result follows whichever
// company is current when it is called.
bool PurchasingReportsData::SelecionaPedidoPreFaturamentoPeriodo(const QDate &dInicio, const QDate &dFim)
{
    QVariantList params = periodParams(Period::DaysOnly, dInicio, dFim);
    // Values are matched by position: periodParams fills :pa0 and :pa1, and the company appended
    // here becomes :pa2. Putting it first would shift the dates.
    params << clientSession().idEmpresa_DM;
    // The rows land in the scratch dataset cdsAuxiliar, so they have to be read before something
    // else is loaded into it. Each forecast row of an order adds its VALOR, and an order without
    // forecast rows contributes nothing. The grouping is on the payment code, not on the text
    // shown for it.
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
    // The order of the three stars matters. The order's columns come first and keep their plain
    // names, so a name repeated by the line, such as TAXA_DESCONTO, arrives as TAXA_DESCONTO_1,
    // which precoLiquido reads. PEDIDO_COMPRA has a DESCR_FORMA_PAGTO of its own, hence the "_1"
    // in the alias of the payment text. There is no trailing comma, so callers go on with ",
    // us.NOME".
    return QStringLiteral(" pc.*, pci.*, f.*, m.NOMEACENTUADO, p.DESCRICAOECF, p.DESCRICAOLONGA, p.CODBAR, "
                          " p.REFFABRICANTE, um.DESCRICAO as DESCR_UNIDADE_MEDIDA, um.MULTIPLICADOR, "
                          " cf.DESCRICAO as DESCR_CFOP, %1 as DESCR_FORMA_PAGTO_1 ")
        .arg(formaPagamento("pc", true));
}

// Supplies the aliases that colunasImpressaoPedido refers to, so the two are used together. City,
// unit and CFOP are left joins, and a line lacking one of them still prints; lines, supplier and
// product are inner, so an order without lines gives no row. The unit is the one on the order
// line, not the product's, and its MULTIPLICADOR feeds the calculated values. The authorising user
// is joined by each query itself.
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
    // Has to follow a from clause that defines pci. The company is :pa0 because this join stands
    // before the where, so a query using it binds the company first and its own values from :pa1
    // on. A line whose product has no related products drops out.
    return QStringLiteral(" join PRODUTO_RELACIONADO pr on pr.ID_PRODUTO = pci.ID_PRODUTO "
                          " join PRODUTO p_pr on p_pr.ID = pr.ID_PRODUTO_RELACIONADO "
                          " join PRODUTOESTOQUE pe on pe.ID_PRODUTO = p_pr.ID and pe.ID_EMPRESA = :pa0 "
                          " left join UNIDADEMEDIDA um_pr on um_pr.ID = p_pr.ID_UNIDADEMEDIDA ");
}

// An order without an authorising user prints too: it is the one to be authorised.
bool PurchasingReportsData::SelecionaRelResmoPedidoItemID(int pID)
{
    // The left join on USUARIO is what keeps the unauthorised order; an inner join would return
    // nothing for it. Sorting by pci.ID lists the lines by their ids.
    return openSelection(cdsRelResumoPedidoItem,
                         QStringLiteral(" select ") + colunasImpressaoPedido()
                             + QStringLiteral(", us.NOME ") + juncoesImpressaoPedido()
                             + QStringLiteral(" left join USUARIO us on us.PKIDUSUARIO = pc.ID_USUARIO_AUTORIZACAO "
                                              " where pc.ID = :pa0 order by pci.ID "),
                         {pID}, QStringLiteral("Relatório Pedido Itens 2"));
}

// Loads the same dataset as SelecionaRelResmoPedidoItemID, so whichever ran last decides what it
// holds. The period is the only condition, so orders of all companies are included.
bool PurchasingReportsData::SelecionaRelResmoPedidoItemPeriodo(const QDateTime &dDataIni, const QDateTime &dDataFim)
{
    // The two bounds are bound exactly as given, time of day included, without going through
    // periodParams; both ends belong to the period. Sorting by pc.ID first keeps the lines of one
    // order together.
    return openSelection(cdsRelResumoPedidoItem,
                         QStringLiteral(" select ") + colunasImpressaoPedido()
                             + QStringLiteral(", us.NOME ") + juncoesImpressaoPedido()
                             + QStringLiteral(" left join USUARIO us on us.PKIDUSUARIO = pc.ID_USUARIO_AUTORIZACAO "
                                              " where pc.DATA_EMISSAO between :pa0 and :pa1 "
                                              " order by pc.ID, pci.ID "),
                         {dDataIni, dDataFim}, QStringLiteral("Relatório Pedido Itens 2"));
}

// sComplSql stands between the where and the order by, so it can only add conditions beginning
// with " and ". Besides the order's aliases it can use pr, p_pr, pe and um_pr.
bool PurchasingReportsData::SelecionarRelPedidoRelacionado(int nIDEmpresa, int nIDPedido, const QString &sComplSql)
{
    // One row per pair of order line and related product: a line whose product has three related
    // ones appears three times, with the line's own values repeated. If a related product is
    // needed 2 times per unit and the line orders 5, QTDE_ITEM_RELACIONDO is 10. DESCRICAOLONGA_1
    // is the related product's description, as the plain name is taken by the ordered product.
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
    // The company has to come first in the list, since :pa0 sits in the join of
    // juncoesRelacionados and the order's number is :pa1.
    return openSelection(cdsRelPedidoRelacionado, sql, {nIDEmpresa, nIDPedido},
                         QStringLiteral("Pedido Relacionado."));
}

// The short form of the report above, without the order print's columns. juncoesRelacionados needs
// only pci, so the order and its lines are enough as a base, and sComplSql cannot refer to
// supplier, CFOP or the ordered product's own table here.
bool PurchasingReportsData::SelecionarRelPedidoRelacionadoAgrupado(int nIDEmpresa, int nIDPedido,
                                                                   const QString &sComplSql)
{
    // Lines of 5 and 3 whose products each need 2 of the same related product give one row with a
    // need of 16. QTDE_PRODUTOREL is part of the grouping, so different quantities per unit stay
    // on separate rows. The stock columns are grouped and not summed, as they repeat on each
    // joined row and a sum would multiply them.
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
    // The same binding order as in the query per line, company and then order, because the shared
    // join text fixes :pa0.
    return openSelection(cdsRelPedidoRelacionadoAgrupado, sql, {nIDEmpresa, nIDPedido},
                         QStringLiteral("Pedido Relacionado Agrupado."));
}
