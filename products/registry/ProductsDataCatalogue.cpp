// The full product row as every area searches it (products with their company stock rows, their
// supplier, tax rate, NCM, brand and sector) and the product-only search, the side items of a
// product and its picture.
//
// Product searches add no company or active-product condition of their own: a caller that
// wants one company's rows appends " and PE.id_empresa = " and the company.
#include "products/registry/ProductsData.h"

#include "data/AuxiliaryQueries.h"
#include "data/DMServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

namespace {

// The full product row: catalogue data from PRODUTO, prices, sector, sub-sector, stock and the
// active flag from the company's stock row, then the supplier, tax rate, NCM, brand and sector.
// The server datasets' variant reads the season before the last entry and adds the unit's
// multiplier.
enum class ProductRowSupplier { Constante, Ligado };

// Builds the select in pieces, giving four variants from two choices: whether the supplier tables
// are joined, and whether the server datasets' extra column is added. Each choice is tested once
// in the column list and again in the joins, and the two places must agree, or the statement names
// an alias that was never joined. Every piece brings its own spaces and commas.
QString productSearchRow(ProductRowSupplier fornecedor, bool servidor)
{
    QString s = QStringLiteral(
        " Select P.id, PE.id_produtosetor, P.id_icms, P.id_unidademedida, PE.id_produtosubsetor,"
        " P.id_ncm_sh, P.codbar, P.clafisc, P.cofins, P.comissao, P.cst, P.descricaoecf,"
        " P.descricaolonga, P.reffabricante, PE.prcompra, PE.prcusto, PE.prvenda, P.consignado,"
        " P.validade, P.pathfoto, P.dtcadastro, P.data_alt, P.taxa_pis, P.taxa_cofins,"
        " P.taxa_ipi, P.taxa_issqn, P.taxa_icms_st, P.ncm_sh, P.id_produto_marca, P.foto,"
        " P.foto_size, P.servico, P.qtdecaixa, PE.ativo, P.desconto_vip, P.mark_up,"
        " P.id_unidade_medida_entrada, P.desconto_comercial, P.valor_desc_comercial_avista,"
        " P.valor_desc_comercial_aprazo, P.red_base_calc_icms, P.base_reffabricante,"
        " P.cst_entrada, P.id_cst_a, P.id_cst_csosn, P.id_cfop, P.id_tipoproduto,");
    // The two columns change places between the variants, so from here a column's position depends
    // on servidor. Read them by name.
    s += servidor ? QStringLiteral(" P.id_estacao, P.dt_ultima_entrada,")
                  : QStringLiteral(" P.dt_ultima_entrada, P.id_estacao,");
    s += QStringLiteral(" P.consumo_medio, P.prviagem, P.perc_perca,");
    // Both branches yield the same three column names, so the persistent fields of cdsConsProduto
    // fit either one. The casts give the constants the declared sizes, 50 and 80 characters.
    // Without the join, a product with three suppliers gives one row per stock row instead of
    // three.
    s += fornecedor == ProductRowSupplier::Ligado
             ? QStringLiteral(" PF.ID_FORNECEDOR, F.NomeFantasia, F.RazaoSocial,")
             : QStringLiteral(" cast(0 as integer) as ID_FORNECEDOR,"
                              " cast('' as varchar(50)) as NomeFantasia,"
                              " cast('' as varchar(80)) as RazaoSocial,");
    // The NCM code of the NCM row repeats a column name of the product: it comes second, so
    // it is NCM_SH_1.
    s += QStringLiteral(" ICMS.porcicms, PNCM.NCM_SH as NCM_SH_1,"
                        " PNCM.DESCRICAO as NCM_SH_Descricao, PE.Estoque, PE.Estoquemin,"
                        " PE.dtultimobalanco, PE.ultimobalanco,"
                        " PM.DESCRICAO as Marca, PS.DESCRICAO as Setor");
    // The preceding piece ends without a comma, so this one starts with its own. The alias um
    // comes from the unit join added below under the same test.
    if (servidor)
        s += QStringLiteral(", um.multiplicador");
    s += QStringLiteral(" From Produto P ");
    // PF and F exist only in this variant. A condition that names them works with
    // LocalizaProdutoEmpresaComFornecedor and LocalizaProdutoEmpresa_SDS, and is a database error
    // in the two searches that use constants.
    if (fornecedor == ProductRowSupplier::Ligado)
        s += QStringLiteral(" left join produto_fornecedor PF on P.ID = PF.ID_PRODUTO "
                            " inner join Fornecedor F on F.ID = PF.ID_Fornecedor ");
    // Inner joins decide which products can be found at all: one without a stock row, tax rate,
    // NCM, brand or sector does not appear. The sector is taken from the stock row and not from
    // the product, so a product stocked by two companies may come back twice with different
    // sectors.
    s += QStringLiteral(" inner join produtoestoque pe on pe.id_produto = p.id "
                        " inner join icms on ICMS.id = P.ID_ICMS "
                        " inner join Produto_ncm_sh PNCM on PNCM.ID = P.ID_NCM_SH "
                        " inner join Produto_Marca PM on P.ID_PRODUTO_MARCA = PM.ID "
                        " inner join ProdutoSetor PS on Pe.ID_ProdutoSetor = PS.IDSETOR ");
    if (servidor)
        s += QStringLiteral(" inner join unidademedida um on p.ID_UNIDADEMEDIDA = um.id ");
    // The always-true condition lets a caller append " and P.codbar = :pa0" without knowing
    // whether it is the first. An empty condition is valid SQL too, and reads every row the joins
    // allow.
    s += QStringLiteral(" Where 1=1 ");
    return s;
}

} // namespace

// --- the full-row and product-only searches ------------------------------------------------------

bool ProductsData::LocalizaProdutoEmpresa(const QString &pSqlCompl, const QVariantList &params)
{
    // Fills the same dataset as LocalizaProdutoEmpresaComFornecedor, so either search replaces the
    // other's rows; ID_FORNECEDOR is 0 in all rows from this one.
    return openSelection(cdsConsProduto,
                         productSearchRow(ProductRowSupplier::Constante, false) + pSqlCompl, params,
                         QStringLiteral("Localiza Produto"), {.disableControls = true});
}

bool ProductsData::LocalizaProdutoEmpresaComFornecedor(const QString &pSqlCompl)
{
    return openSelection(cdsConsProduto,
                         productSearchRow(ProductRowSupplier::Ligado, false) + pSqlCompl, {},
                         QStringLiteral("Localiza Produto"), {.disableControls = true});
}

bool ProductsData::LocalizaProdutoEmpresa_SDS(const QString &pSqlCompl, const QVariantList &params)
{
    // Unlike LocalizaProdutoEmpresa, this one joins the suppliers; its counterpart without them is
    // LocalizaProdutoEmpresaSemFornec_SDS. Both leave their rows in DMServer->sdsConsProduto.
    return openSelection(DMServer->sdsConsProduto,
                         productSearchRow(ProductRowSupplier::Ligado, true) + pSqlCompl, params,
                         QStringLiteral("Localiza Produto"));
}

bool ProductsData::LocalizaProdutoEmpresaSemFornec_SDS(const QString &pSqlCompl)
{
    return openSelection(DMServer->sdsConsProduto,
                         productSearchRow(ProductRowSupplier::Constante, true) + pSqlCompl, {},
                         QStringLiteral("Localiza Produto"));
}

bool ProductsData::LocalizaSomenteProdutoEmpresa(const QString &pSqlCompl)
{
    // Conditions here may use P, PE, PNCM and the unaliased ICMS. Supplier, brand and sector are
    // not joined, so a condition written for the full row may not fit.
    return openSelection(cdsConsultaSomenteProduto,
                         QString::fromLatin1(kConsultaSomenteProdutoSelect) + pSqlCompl,
                         {}, QStringLiteral("Localiza Produto"));
}

// --- side items ----------------------------------------------------------------------------------

bool ProductsData::SelecionaProduto_Acomp(const QString &sWhere)
{
    // The condition must start with "and", and may refer to the table by its alias pa.
    return openSelection(cdsProduto_Acompan,
                         QStringLiteral(" select *  from produto_acompan pa  where 1=1 ") + sWhere,
                         {}, QStringLiteral("Localiza Produto Acompanhamento"));
}

bool ProductsData::SelecionaProduto_AcompItem(int nIDProduto)
{
    return openSelection(
        cdsProduto_Acompan_Item,
        QStringLiteral(" select *  from produto_acompan_item pa  where pa.id_produto = :pa0 "),
        {nIDProduto}, QStringLiteral("Localiza Produto Acompanhamento Itens"));
}

bool ProductsData::SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem)
{
    // Uses the auxiliary dataset, so checking for one side item leaves the list loaded in
    // cdsProduto_Acompan_Item as it was.
    return openSelection(auxiliaryQueries().cdsAuxiliar__,
                         QStringLiteral(" select *  from produto_acompan_item pa "
                                        " where pa.id_produto = :pa0 and pa.ID_ACOMPAN = :pa1 "),
                         {nIDProduto, nIdItem},
                         QStringLiteral("Localiza Produto Acompanhamento Por Item"));
}

bool ProductsData::ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, double dPR_VENDA)
{
    // The values follow the order :pa0 to :pa3. The change time is this computer's clock, not the
    // database's. The row goes straight to the table and cdsProduto_Acompan_Item is not read again
    // here, so a caller showing that list has to reload it.
    return runStatement(QStringLiteral(" insert into produto_acompan_item "
                                       "(id_produto, id_acompan, pr_venda, data_alt) "
                                       " values (:pa0, :pa1, :pa2, :pa3) "),
                        {iID_PRODUTO, iID_ACOMPAN, dPR_VENDA, QDateTime::currentDateTime()},
                        QStringLiteral("Clonar Produto Acompanhamento Item."),
                        QStringLiteral("Erro Insert SQL"));
}

// --- the product's picture -----------------------------------------------------------------------

bool ProductsData::SelecionaFOTO_PRODUTO_ID(int iID)
{
    // Replaces the design query's fixed ID with the product's. arg writes the integer as bare
    // digits, 1234 and not 1,234, so it can stand in the statement as it is.
    return openSelection(cdsFOTO,
                         QStringLiteral(" select ID, FOTO  from PRODUTO  where ID = %1").arg(iID),
                         {}, QStringLiteral("PRODUTO ID da FOTO"));
}

bool ProductsData::ExcluirFotoProduto(int iID)
{
    return runStatement(QStringLiteral(" UPDATE PRODUTO SET FOTO = null   Where ID = :pa0"), {iID},
                        QStringLiteral("Excluir Foto Produto."), QStringLiteral("Erro UPDATE SQL"));
}

bool ProductsData::GravarFotoProduto(int iID, const QImage &xImagem)
{
    QByteArray jpeg;
    // The buffer writes straight into jpeg, which is declared first and so outlives it; the bytes
    // are complete once save returns.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The null test runs first, so save is called only on a real picture. A failed encoding takes
    // the same way out and shows the same message. JPEG is lossy and keeps no transparency, so the
    // stored picture is not an exact copy.
    if (xImagem.isNull() || !xImagem.save(&buffer, "JPEG")) {
        reportSqlError(QStringLiteral("Gravar Foto Produto."),
                       QStringLiteral("Não há imagem para gravar."),
                       QStringLiteral("Erro UPDATE SQL"));
        // Leaving before the update keeps the picture already stored; removing one is the task of
        // ExcluirFotoProduto.
        return false;
    }
    // The bytes are :pa0 and the key is :pa1, so the list order matters. Binding them as a byte
    // array sends the picture as binary data rather than as text inside the statement.
    return runStatement(QStringLiteral(" UPDATE PRODUTO SET FOTO = :pa0   Where ID = :pa1"),
                        {jpeg, iID}, QStringLiteral("Gravar Foto Produto."),
                        QStringLiteral("Erro UPDATE SQL"));
}
