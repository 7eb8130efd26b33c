// The promotions of the sales module: their searches, conflicts and selections, the products a
// promotion may take, the promotion that applies to an item sold, and the side-item search.
#include "sales/SalesData.h"

#include "data/AuxiliaryQueries.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>

namespace {

// A list of ids as the promotion screens build it ("1,2,3"); anything else would become SQL.
bool salesIsIdList(const QString &list)
{
    // The whole text has to match, with at least one number and single commas between numbers.
    // "1,2,3" and " -4 , 5 " pass, while "1,,2", "1,2," and a blank list fail. The pattern is
    // static, so it is built once and reused by later calls.
    static const QRegularExpression ids(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    return ids.match(list).hasMatch();
}

// The items of other promotions that collide with promotion :pa0: the same payment-form group
// and company, a stock-entry window that holds the product's last entry, and a product that the
// promotion also prices for one of those groups. Empty when a list is not a list of ids.
QString salesConflitosPromocao(const QString &formas, const QString &empresas, bool precoNoItem)
{
    // Both lists go into the SQL as text, because an IN list of varying length has no fixed number
    // of parameters. This check must therefore stay ahead of the arg call. Callers tell a refused
    // list by the empty result, as accepted lists give a text that is never empty.
    if (!salesIsIdList(formas) || !salesIsIdList(empresas))
        return {};
    // This is a subquery correlated to promi, so each colliding item is tested with its own
    // product's last entry. A product without an entry date compares as null in both window tests,
    // and its rows drop out.
    const QString ultimaEntrada =
        QStringLiteral("(select prodx.dt_ultima_entrada from produto prodx "
                       " where prodx.id = promi.id_produto)");
    // The five texts are replaced in one arg call, so a % inside one of them is not expanded
    // again. With formas "1,2" and precoNoItem set, the inner select ends in "and
    // pp0.id_formapagamento_grupo in (1,2)"; otherwise both the join to promocao_preco and that
    // condition vanish. The text relies on the aliases prom, promi, propre and proemp in the
    // caller's select, and on a WHERE that is already open. The marker :pa0 appears twice but
    // takes a single value.
    return QStringLiteral(" and prom.id <> :pa0 and propre.id_formapagamento_grupo in (%1) "
                          " and proemp.id_empresa in (%2) "
                          " and prom.DT_ENTRADAEST_INICIO <= %3 and prom.DT_ENTRADAEST_FIM >= %3 "
                          " and promi.id_produto in (select pi0.id_produto from promocao_item pi0 "
                          "%4 where pi0.id_promocao = :pa0%5) ")
        .arg(formas, empresas, ultimaEntrada,
             precoNoItem ? QStringLiteral(" inner join promocao_preco pp0 "
                                          " on pp0.id_promocao = pi0.id_promocao")
                         : QString(),
             precoNoItem ? QStringLiteral(" and pp0.id_formapagamento_grupo in (%1)").arg(formas)
                         : QString());
}

} // namespace

// --- side items and promotions -------------------------------------------------------------------

bool SalesData::ConsultaProduto_Acomp(const QString &sWhere)
{
    // The condition is glued straight onto the constant select, so it has to fit where that text
    // ends and bring its own connecting word.
    return openSelection(cdsConsProduto_Acomp,
                         QString::fromLatin1(kConsProdutoAcomp) + sWhere, {},
                         QStringLiteral("Consulta Produto Acompanhamento"));
}

// Both texts end up in the statement as given: sOrdem must hold the complete order clause, and no
// space is added between the two. Values typed by a user have to be made fit for SQL before they
// get here.
bool SalesData::Consulta_Promocao(const QString &sWhereTexto, const QString &sOrdem)
{
    return openSelection(cdsConsulta_Promocao,
                         QString::fromLatin1(kConsultaPromocao) + sWhereTexto +
                             sOrdem,
                         {}, QStringLiteral("Consulta Promoções"));
}

// The rows stay open in sds_Exec_2Camadas for the caller. The SDS conflict search, the product
// search and the sale check in this class use the same dataset, so the companies must be read
// before one of those runs.
bool SalesData::Consulta_Promocao_Empresa(int iID_Promocao)
{
    return openSelection(auxiliaryQueries().sds_Exec_2Camadas,
                         QStringLiteral(" select pe.ID_EMPRESA, pe.ID_PROMOCAO, emp.nomefantasia, "
                                        "emp.razaosocial from PROMOCAO_EMPRESA pe inner join "
                                        "EMPRESA emp     on(emp.id = pe.id_empresa)  Where "
                                        "pe.ID_PROMOCAO = %1 order  by pe.id_empresa ")
                             .arg(iID_Promocao),
                         {}, QStringLiteral("Promoção/Empresa - Agrupar"));
}

// The order by product is added after sWhereTexto, which can therefore hold conditions only. A
// second order clause in it would break the statement.
bool SalesData::Consulta_Promocao_Item(const QString &sWhereTexto)
{
    Selection how;
    // Asks for the dataset's filter to be off, so that the result depends on the conditions passed
    // in and not on what a screen filtered before.
    how.filterOff = true;
    return openSelection(cdsConsulta_Promocao_Item,
                         QString::fromLatin1(kConsultaPromocaoItem) + sWhereTexto +
                             QStringLiteral(" Order by promi.Id_produto"),
                         {}, QStringLiteral("Consulta Promoções e Itens"), how);
}

// A count without grouping gives one row even when nothing matches, so a promotion without items
// yields 0. It runs on sds_Con_2Camadas, the dataset in which Consulta_Promocao_Item_PrecoFixo
// leaves its rows, and so must not be called while those are being read.
int SalesData::Consulta_Promocao_Item_Count(int idPromocao)
{
    return selectValue(auxiliaryQueries().sds_Con_2Camadas,
                       QStringLiteral(" select count(id_produto)as qtd   from promocao_item "
                                      " where id_promocao = %1")
                           .arg(idPromocao),
                       {}, QStringLiteral("QTD"), QStringLiteral("Contar Item Promoção"))
        .toInt();
}

// Leaves one row per promotion item open in sds_Con_2Camadas, with the barcode and last entry date
// taken from the product. The join is an inner one, so an item whose product row does not exist is
// left out.
bool SalesData::Consulta_Promocao_Item_PrecoFixo(int idPromocao)
{
    return openSelection(auxiliaryQueries().sds_Con_2Camadas,
                         QStringLiteral(" select promi.id_produto, p.codbar, p.dt_ultima_entrada "
                                        "    from promocao_item promi , produto p "
                                        " where promi.id_produto = p.id "
                                        "        and  promi.id_promocao = %1")
                             .arg(idPromocao),
                         {}, QStringLiteral("Preço Fixo Item Promoção"));
}

// Lists the colliding items for the screen in their own dataset. It asks for the stricter form of
// the conditions: promotion iID_Promocao must itself have a price for one of the listed payment
// groups, or no product of it can collide.
bool SalesData::Consulta_Conflitos_Promocao_Item(int iID_Promocao,
                                                 const QString &sListaFormaPagamento,
                                                 const QString &sListaEmpresa,
                                                 const QString &sWhereTexto)
{
    const QString titulo = QStringLiteral("Consulta Conflitos Promoções e Itens");
    const QString condicoes = salesConflitosPromocao(sListaFormaPagamento, sListaEmpresa, true);
    // Without this stop the select would run with no conflict conditions at all and list items
    // that do not collide. A refused list is reported under the same title as a failing query, and
    // the dataset keeps what it held.
    if (condicoes.isEmpty()) {
        reportSqlError(titulo, QStringLiteral("Lista de formas de pagamento ou de empresas "
                                              "inválida."));
        return false;
    }
    Selection how;
    how.filterOff = true;
    // Sorting by product, then payment group, then promotion name puts the rows that compete for
    // the same product and group next to each other. The single bound value serves both uses of
    // :pa0 in the conditions.
    return openSelection(cdsConsulta_Conflitos_Promocao,
                         QString::fromLatin1(kConsultaConflitosPromocao) +
                             condicoes + sWhereTexto +
                             QStringLiteral(" Order by promi.Id_produto, "
                                            "propre.id_formapagamento_grupo, prom.NOME_PROMOCAO"),
                         {iID_Promocao}, titulo, how);
}

// Does the same search into the shared sds_Exec_2Camadas, with the looser conditions: an item
// collides even if promotion iID_Promocao has no price for the listed groups. It can thus find
// rows that Consulta_Conflitos_Promocao_Item leaves out.
bool SalesData::Consulta_Conflitos_Promocao_ItemSDS(int iID_Promocao,
                                                    const QString &sListaFormaPagamento,
                                                    const QString &sListaEmpresa,
                                                    const QString &sWhereTexto)
{
    const QString titulo = QStringLiteral("Conflitos Promoções e Itens (SDS)");
    const QString condicoes = salesConflitosPromocao(sListaFormaPagamento, sListaEmpresa, false);
    if (condicoes.isEmpty()) {
        reportSqlError(titulo, QStringLiteral("Lista de formas de pagamento ou de empresas "
                                              "inválida."));
        return false;
    }
    // The joins multiply: a colliding item whose promotion matches two payment groups and two
    // companies comes back as four rows. The "where 1=1" is there so that the conditions, which
    // begin with "and", can follow directly. Since sWhereTexto ends the statement, an order clause
    // can be passed at its end.
    return openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" select prom.id, promi.id_produto, "
                       " propre.id_formapagamento_grupo, proemp.id_empresa, "
                       " prom.dt_entradaest_inicio, prom.dt_entradaest_fim, "
                       " prom.dt_inicio_promo, prom.dt_fim_promo, "
                       " prom.nome_promocao, prom.tipo_aplicacao_vltx "
                       " from promocao prom "
                       " inner join promocao_item promi on promi.id_promocao = prom.id "
                       " inner join promocao_preco propre on propre.id_promocao = prom.id "
                       " inner join promocao_empresa proemp on proemp.id_promocao = prom.id "
                       " where 1=1 ") +
            condicoes + sWhereTexto,
        {iID_Promocao}, titulo);
}

// Returns the count and leaves the list open in sds_Exec_2Camadas. sWhereTexto goes into both
// statements, so it may use only the aliases they share: prod, marca, setor, sub and est. The
// stock alias pe exists in the count alone.
int SalesData::Produtos_Inserir_Promocao_Item(const QString &sWhereTexto)
{
    // The same joins serve the count (over the login company's stock rows, where the sector
    // and sub-sector come from) and the list the caller inserts from.
    const QString titulo = QStringLiteral("Consulta Produtos para inserir na promoção/Itens");
    const QString contagem =
        QStringLiteral(" select Count(prod.id)as contar  from produto prod "
                       " inner join PRODUTOESTOQUE pe on pe.id_produto = prod.id "
                       " left join produto_marca marca on marca.id = prod.id_produto_marca "
                       " left join produtosetor setor on setor.idsetor = pe.id_produtosetor "
                       " left join produtosubsetor sub on sub.idsetor = pe.id_produtosetor "
                       "  and sub.idsubsetor = pe.id_produtosubsetor "
                       " left join produto_estacao est on est.id = prod.id_estacao "
                       " Where 1=1 and pe.id_empresa = %1")
            .arg(clientSession().idEmpresa_DM);
    ClientDataSet *exec = auxiliaryQueries().sds_Exec_2Camadas;
    int quantos = 0;
    {
        // The inner block limits the wait object to the count, so it is gone before openSelection
        // starts on the list.
        UserFeedback::Busy wait;
        try {
            // The dataset is shared, so the statement and parameters of its last user are cleared
            // first. A leftover :pa0 would not belong to this text, which has no parameters.
            exec->close();
            exec->clearParams();
            exec->setCommandText(contagem + sWhereTexto);
            exec->open();
            quantos = exec->fieldByName(QStringLiteral("CONTAR"))->asInteger();
            // Closed again because the list below is opened on the same dataset with a different
            // statement.
            exec->close();
        } catch (const Error &e) {
            // After a failed count the list is not attempted: the caller gets 0 and a closed
            // dataset, so there are no rows of an earlier query to insert from.
            exec->close();
            reportSqlError(titulo, e.message(), QStringLiteral("Erro SQL Count---"));
            return 0;
        }
    }
    openSelection(
        exec,
        QStringLiteral(" select prod.id, prod.codbar  from produto prod "
                       " left join produto_marca marca on marca.id = prod.id_produto_marca "
                       " left join produtosetor setor on setor.idsetor = prod.id_produtosetor "
                       " left join produtosubsetor sub on sub.idsetor = prod.id_produtosetor "
                       "  and sub.idsubsetor = prod.id_produtosubsetor "
                       " left join produto_estacao est on est.id = prod.id_estacao "
                       " Where 1=1 ") +
            sWhereTexto,
        {}, titulo);
    return quantos;
}

// --- one promotion and the promotion of a sale ---------------------------------------------------

bool SalesData::Seleciona_PromocaoID(int iID)
{
    // This and the next three methods load one promotion in four parts, each into a dataset of its
    // own, so header, companies, items and prices can be open side by side. An int can go into the
    // text directly, as it can only turn into digits and a sign.
    return openSelection(cdsPromocao,
                         QStringLiteral(" select * from PROMOCAO where ID = %1").arg(iID), {},
                         QStringLiteral("Seleciona ID Promoção"));
}

// The parameter is the promotion's id, not the id of a company row; the result is every company
// the promotion is valid for.
bool SalesData::Seleciona_Promocao_EmpresaID(int iID_Promocao)
{
    return openSelection(
        cdsPromocao_Empresa,
        QStringLiteral(" select * from PROMOCAO_EMPRESA where ID_PROMOCAO = %1").arg(iID_Promocao),
        {}, QStringLiteral("Seleciona ID Promoção Empresas"));
}

// Gives the bare item rows without product data. Consulta_Promocao_Item_PrecoFixo is the one that
// adds barcode and entry date.
bool SalesData::Seleciona_Promocao_ItemID(int iID_Promocao)
{
    return openSelection(
        cdsPromocao_Item,
        QStringLiteral(" select * from PROMOCAO_ITEM where ID_PROMOCAO = %1").arg(iID_Promocao), {},
        QStringLiteral("Seleciona ID Promoção Itens"));
}

// A promotion has a price row per payment-form group, so several rows can come back.
// Verificar_Promocao_Venda later picks from the same table by group.
bool SalesData::Seleciona_Promocao_PrecoID(int iID_Promocao)
{
    return openSelection(
        cdsPromocao_Preco,
        QStringLiteral(" select * from PROMOCAO_PRECO where ID_PROMOCAO = %1").arg(iID_Promocao),
        {}, QStringLiteral("Seleciona ID Promoção Preços xxx"));
}

// Has three outcomes behind two return values. A match fills the three outputs and returns true;
// no match resets them to 0 and empty text; a failed query leaves them untouched. The last two
// both return false, so a caller that needs to tell them apart must look at the outputs.
bool SalesData::Verificar_Promocao_Venda(int iID_Empresa, int iID_Produto,
                                         int iID_FormaPagamento_grupo, double &dValorTaxa,
                                         QString &sTipoValorTaxa, QString &sComoTratarPromo)
{
    ClientDataSet *exec = auxiliaryQueries().sds_Exec_2Camadas;
    // One moment serves both ends: a promotion runs from its start to its end, both included.
    const bool aplica = openSelection(
        exec,
        QStringLiteral(" select promi.*, prom.TIPO_APLICACAO_VLTX, propre.VALOR_TAXA_PROMO, "
                       " prom.COMO_TRATAR_PROMO  from promocao prom "
                       " inner join promocao_item promi on (prom.id = promi.id_promocao) "
                       " inner join promocao_empresa proemp on (prom.id = proemp.id_promocao) "
                       " inner join promocao_preco propre on (prom.id = propre.id_promocao) "
                       " where proemp.id_empresa = :pa0 and promi.id_produto = :pa1 "
                       " and propre.id_formapagamento_grupo = :pa2 "
                       " and prom.DT_FIM_PROMO >= :pa3 and prom.DT_INICIO_PROMO <= :pa3 "),
        {iID_Empresa, iID_Produto, iID_FormaPagamento_grupo, businessClock().agora()},
        QStringLiteral("Verificar Promoção para o Item da Venda."));
    // openSelection returns false for an empty result as well as for an error, and only a failed
    // one leaves the dataset closed. This test must come before the one on aplica, or an error
    // would wipe the caller's values.
    if (!exec->active())
        return false; // failed: the caller's values stay
    // No promotion applies now, so values kept from an item checked earlier must not carry over to
    // this one.
    if (!aplica) {
        dValorTaxa = 0;
        sTipoValorTaxa.clear();
        sComoTratarPromo.clear();
        return false;
    }
    // Only the first row counts, even if several promotions cover the same product, company and
    // payment group at this moment.
    exec->first();
    dValorTaxa = exec->fieldByName(QStringLiteral("VALOR_TAXA_PROMO"))->asFloat();
    sTipoValorTaxa =
        exec->fieldByName(QStringLiteral("TIPO_APLICACAO_VLTX"))->asString();
    sComoTratarPromo =
        exec->fieldByName(QStringLiteral("COMO_TRATAR_PROMO"))->asString();
    return true;
}

// Returns the product's long description as proof that the barcode belongs to the promotion. An
// unknown barcode and a product outside the promotion both give an empty text. The barcode is free
// text and is bound as a parameter, unlike the numeric id.
QString SalesData::Verifica_Item_Promocao_Barra(const QString &sCodBarra, int idPromocao)
{
    return selectValue(
               auxiliaryQueries().sds_Con_2Camadas,
               QStringLiteral(" select p.descricaolonga   from produto p "
                              " inner join promocao_item promi  on (p.id = promi.id_produto) "
                              " where p.codbar = :pa0 and promi.id_promocao = %1")
                   .arg(idPromocao),
               {sCodBarra}, QStringLiteral("DESCRICAOLONGA"),
               QStringLiteral("Verifica Item Promoção por Código Barra"))
        .toString();
}
