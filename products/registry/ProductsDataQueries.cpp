// The product catalogue as the registry searches it: the summary searches, the registry row,
// units of measure, brands, sectors and sub-sectors, NCM codes and the duplicate-barcode check
// of the product registry.
//
// Product searches add no company or active-product condition of their own: a caller that
// wants one company's rows appends " and PE.id_empresa = " and the company.
#include "products/registry/ProductsData.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"

#include <QRegularExpression>

namespace {

// The registry row: PRODUTO's columns without the photo.
const char *const kProductsProdutoCrud =
    " Select ID, ID_PRODUTOSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTOSUBSETOR,"
    " ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, CLAFISC, COFINS, COMISSAO, CST, DESCRICAOECF,"
    " DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, CONSIGNADO, VALIDADE, PATHFOTO,"
    " DTCADASTRO, DATA_ALT, TAXA_PIS, TAXA_COFINS, TAXA_IPI, TAXA_ISSQN, TAXA_ICMS_ST, NCM_SH,"
    " FOTO_SIZE, SERVICO, ATIVO, QTDECAIXA, DESCONTO_VIP, MARK_UP, ID_UNIDADE_MEDIDA_ENTRADA,"
    " DESCONTO_COMERCIAL, VALOR_DESC_COMERCIAL_AVISTA, VALOR_DESC_COMERCIAL_APRAZO,"
    " RED_BASE_CALC_ICMS, BASE_REFFABRICANTE, ID_CST_A, ID_CST_CSOSN, CST_ENTRADA, ID_CFOP,"
    " ID_TIPOPRODUTO, ID_ESTACAO, DT_ULTIMA_ENTRADA, CONSUMO_MEDIO, PRVIAGEM, PERC_PERCA "
    " From PRODUTO ";

// The product summary search and its romaneio variant (the ten columns grouped, so a product
// with several suppliers is listed once).
const char *const kProductsResumoColunas =
    "P.ID, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, Pe.PRCOMPRA, Pe.PRCUSTO, Pe.PRVENDA,"
    " PE.Estoque, PE.Estoquemin, PM.DESCRICAO";
// A supplier of the product, one row per product all the same: the one the search asked for
// when it names a supplier.
const char *const kProductsResumoFornecedor = "min(F.NOMEFANTASIA) as FORNECEDOR";

// Like the other heads here, this one stops after the table name and a space, without a WHERE, so
// that each selection can add its own condition and order. Selections that share a head deliver
// the same columns.
const char *const kProductsUnidadeColunas =
    " Select ID, DESCRICAO, MULTIPLICADOR, UN_MED_ABREVIATURA, ATIVO, MOSTRAR_ROMANEIO,"
    " MOSTRAR_ATRIBUTOS_ENTRADA From UNIDADEMEDIDA ";
// Besides heading the sector selections, this is the complete text that subSetoresDoSetor falls
// back on when the sector dataset is closed or has no text.
const char *const kProductsSetorColunas =
    " Select IDSETOR, DESCRICAO, DATA_ALT, ORDEM, ITEM_UNICO_GRUPO_VENDA, MOSTRAR_PDV,"
    " MOSTRAR_APP, ADICIONAIS From ProdutoSetor ";
// Used by the flat sub-sector lists and by the nested rows that subSetoresDoSetor reads, so a
// column added here appears in both.
const char *const kProductsSubSetorColunas =
    " Select IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA From PRODUTOSUBSETOR ";
// Passed to productsReopenNcm either alone, for the whole table, or with one condition on :pa0.
const char *const kProductsNcm = " Select * From Produto_ncm_sh ";

// The comparison operators a manufacturer-reference search may use; the operator is written
// into the statement, so nothing else is taken.
bool productsIsComparison(const QString &op)
{
    // The list is compared exactly, so entries must be in capitals with single spaces between
    // words, the form that the normalization below produces.
    static const QStringList allowed = {QStringLiteral("="),       QStringLiteral("<>"),
                                        QStringLiteral("!="),      QStringLiteral("<"),
                                        QStringLiteral(">"),       QStringLiteral("<="),
                                        QStringLiteral(">="),      QStringLiteral("LIKE"),
                                        QStringLiteral("NOT LIKE"), QStringLiteral("STARTING WITH"),
                                        QStringLiteral("CONTAINING")};
    // Case and spacing are levelled before the comparison: "  not   like " becomes "NOT LIKE" and
    // is accepted.
    const QString normalized =
        op.trimmed().toUpper().replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    // An empty operator is not in the list and is refused like an unknown one.
    return allowed.contains(normalized);
}

// Reopens a dataset with a text and a value for :pa0, with no failure handling: the NCM
// selections let a database error reach the caller.
void productsReopenNcm(ClientDataSet *ds, const QString &sql, const QVariant &pa0 = QVariant())
{
    // The dataset is closed and its parameters are cleared before the new text goes in, so a value
    // bound for the previous selection cannot linger.
    ds->close();
    ds->clearParams();
    ds->setCommandText(sql);
    // Only an invalid QVariant, the default, means that the text has no :pa0. A zero or an empty
    // string is a valid value and is bound.
    if (pa0.isValid())
        ds->setParam(QStringLiteral("pa0"), pa0);
    ds->open();
}

// Reopens the main module's value-query dataset with a text.
void productsOpenValueQuery(const QString &sql)
{
    // This dataset also serves LocalizaRefFabricante_Produto and SelecionarSubSetorPorProduto_SDS,
    // so each query on it replaces the rows of the one before. Read what is needed before calling
    // another.
    ClientDataSet *ds = DMClient->sds_Con_2Camadas;
    ds->close();
    ds->clearParams();
    ds->setCommandText(sql);
    ds->open();
}

} // namespace

// --- product searches --------------------------------------------------------------------------

bool ProductsData::LocalizaProdutoEmpresaCDS_Resumo(const QString &sWhere, const QString &sOrdem)
{
    // Both supplier joins are outer joins: products without a supplier are found, and a
    // condition may still test the supplier's columns.
    return openSelection(cdsConsProdutoRes,
                         QStringLiteral(" Select %1 as Marca, %2 From Produto P "
                                        " left join produto_fornecedor PF on P.ID = PF.ID_PRODUTO "
                                        " left outer join Fornecedor F on F.ID = PF.ID_Fornecedor "
                                        " inner join produtoestoque pe on pe.id_produto = p.id "
                                        " inner join Produto_Marca PM on P.ID_PRODUTO_MARCA = PM.ID "
                                        " Where 1=1 ")
                                 .arg(QLatin1String(kProductsResumoColunas),
                                      QLatin1String(kProductsResumoFornecedor))
                             + sWhere + QStringLiteral(" GROUP BY ")
                             + QLatin1String(kProductsResumoColunas) + QLatin1Char(' ') + sOrdem,
                         {}, QStringLiteral("Localiza Produto CDS Resumido"), {.disableControls = true});
}

// Fills the same dataset with the same columns as LocalizaProdutoEmpresaCDS_Resumo, but the
// supplier is an inner join here, so a product without one is not listed. The pr and nf tables are
// outer joins: a product without such rows is still found as long as sWhere does not test their
// columns. sWhere must start with "and", and sOrdem must bring its own "order by".
bool ProductsData::LocalizaProdutoEmpresaCDS_ResumoRomaneio(const QString &sWhere,
                                                            const QString &sOrdem)
{
    // Grouping undoes the multiplication of rows by the joins: with two suppliers and three pr
    // rows, one stock row is joined into six rows but comes out once. The supplier shown is the
    // lowest name among the rows that passed sWhere.
    return openSelection(cdsConsProdutoRes,
                         QStringLiteral(" Select %1 as Marca, %2 From Produto P "
                                        " left join produto_fornecedor PF on P.ID = PF.ID_PRODUTO "
                                        " inner join Fornecedor F on F.ID = PF.ID_Fornecedor "
                                        " inner join produtoestoque pe on pe.id_produto = p.id "
                                        " inner join Produto_Marca PM on P.ID_PRODUTO_MARCA = PM.ID "
                                        " left outer join PRODUTO_ROMANEIO pr on"
                                        " pe.id_produto = pr.id_produto and pe.id_empresa = pr.id_empresa "
                                        " left outer join notafiscal nf on"
                                        " pr.id_notafiscal = nf.id and pr.id_empresa = nf.id_empresa "
                                        " Where 1=1 ")
                                 .arg(QLatin1String(kProductsResumoColunas),
                                      QLatin1String(kProductsResumoFornecedor))
                             + sWhere + QStringLiteral(" GROUP BY ")
                             + QLatin1String(kProductsResumoColunas) + QLatin1Char(' ') + sOrdem,
                         {}, QStringLiteral("Localiza Produto CDS Resumido"), {.disableControls = true});
}

// The choice of primeira changes the order of the tables, not the columns or the rows. pSqlCompl
// follows finished conditions, so it must start with "and" and may end with an "order by". No
// supplier table is joined, so it cannot test a supplier's columns.
bool ProductsData::LocalizaProdutoEmpresa_SemFornecedor(const QString &pSqlCompl,
                                                        PrimeiraTabela primeira)
{
    // Only products with a stock row in the selected company, with a brand and a sector. The
    // tables are joined in a fixed order, and the conditions of the WHERE keep every one of them
    // required, so the rows are the same whichever comes first: the product, whose indexes
    // serve the searches on its barcode and descriptions and whose description's index gives
    // the order of the long lists (the engine hands over their first rows without sorting all
    // of them first); the company's stock rows, for a search on the stock row, in the order of
    // the index of the column searched; or the brands, for a search on the brand, whose
    // products are reached through the index of their brand.
    const int empresa = DMClient->idEmpresa_DM;
    // daEmpresa stays empty when the product or the brand comes first, because the company is then
    // part of the join to the stock row.
    QString origem, daEmpresa;
    // There is no default branch: a new PrimeiraTabela value must set origem here, or the
    // statement would have no FROM.
    switch (primeira) {
    // With the stock table first there is no join condition on PE that could hold the company, so
    // it goes into the WHERE through daEmpresa.
    case PrimeiraTabela::Estoque:
        origem = QStringLiteral(" From ProdutoEstoque PE left outer join Produto P on"
                                " P.id = PE.id_produto"
                                " left outer join Produto_Marca PM on P.id_produto_marca = PM.ID");
        daEmpresa = QStringLiteral(" And PE.id_empresa = %1 ").arg(empresa);
        break;
    // A brand without products leaves the outer joins with null product columns. The comparison
    // P.id_produto_marca = PM.ID is then not true, and the WHERE drops the row.
    case PrimeiraTabela::Marca:
        origem = QStringLiteral(" From Produto_Marca PM left outer join Produto P on"
                                " P.id_produto_marca = PM.ID"
                                " left outer join ProdutoEstoque PE on"
                                " (P.id = PE.id_produto and PE.id_empresa = %1)")
                     .arg(empresa);
        break;
    // A product without a stock row in the company gets a null Pe.id_produtosetor, so the
    // comparison with PS.idsetor in the WHERE removes it.
    case PrimeiraTabela::Produto:
        origem = QStringLiteral(" From Produto P left outer join ProdutoEstoque PE on"
                                " (P.id = PE.id_produto and PE.id_empresa = %1)"
                                " left outer join Produto_Marca PM on P.id_produto_marca = PM.ID")
                     .arg(empresa);
        break;
    }
    // Prices, stock, sector and the active flag are read from PE, so they are the company's own
    // values; the descriptions, barcode and reference come from the product. The conditions on PM
    // and PS turn the outer joins back into required ones and must stay.
    return openSelection(cdsProdutoConsResumo,
                         QStringLiteral(" Select P.ID, Pe.ID_PRODUTOSETOR, Pe.ID_PRODUTOSUBSETOR,"
                                        " P.ID_PRODUTO_MARCA, P.CODBAR, P.DESCRICAOECF,"
                                        " P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA,"
                                        " PE.PRCUSTO, PE.PRVENDA, Pe.ATIVO, P.dtcadastro,"
                                        " P.data_alt, P.servico, P.CST, P.ID_NCM_SH, P.COMISSAO,"
                                        " (PM.DESCRICAO)as Marca, (PS.DESCRICAO)as Setor,"
                                        " (PE.ESTOQUE)as Estoque ")
                             + origem
                             + QStringLiteral(" left outer join ProdutoSetor PS on"
                                              " Pe.id_produtosetor = PS.idsetor "
                                              " Where P.id_produto_marca = PM.ID "
                                              " And Pe.id_produtosetor = PS.idsetor ")
                             + daEmpresa + pSqlCompl,
                         {}, QStringLiteral("Localiza Produto Resumido"), {.disableControls = true});
}

// Searches the references of one brand with an operator chosen by the caller and leaves the rows
// in the shared value-query dataset. The reference is written as a quoted literal, so with LIKE
// the caller supplies the wildcards, as in AB%.
bool ProductsData::LocalizaRefFabricante_Produto(const QString &sReferencia, int iID_Marca,
                                                 const QString &sCondicaoParam)
{
    const QString title = QStringLiteral("Consulta Ref.Fabricante");
    if (!productsIsComparison(sCondicaoParam)) {
        // Closing first keeps the caller from reading the rows of an earlier query as the answer
        // to a refused search.
        DMClient->sds_Con_2Camadas->close();
        reportSqlError(title, QStringLiteral("Operador de comparação inválido: %1").arg(sCondicaoParam));
        return false;
    }
    // The operator is filled in before the reference is joined on, so a "%1" inside the reference
    // is not taken for a place marker. With LIKE, AB% and brand 7 the condition reads
    // REFFABRICANTE LIKE 'AB%' And id_produto_marca=7.
    return openSelection(DMClient->sds_Con_2Camadas,
                         QStringLiteral(" Select ID, CODBAR, DESCRICAOECF, REFFABRICANTE"
                                        " From PRODUTO  Where REFFABRICANTE %1 ")
                                 .arg(sCondicaoParam.trimmed())
                             + QuotedStr(sReferencia)
                             + QStringLiteral(" And id_produto_marca=%1").arg(iID_Marca),
                         {}, title);
}

// Finds an exact reference within one brand. Both values are bound, so neither quoting nor the
// operator check is needed. There is no handler and no result: a database error reaches the
// caller, who must look at sqlProdutoKorva to see whether a row came back.
void ProductsData::PegaKorvaProduto_RefFabricante(const QString &sRef, int iID_Marca)
{
    DMClient->sqlProdutoKorva->close();
    DMClient->sqlProdutoKorva->clearParams();
    DMClient->sqlProdutoKorva->setCommandText(QStringLiteral(" Select ID, CODBAR, DESCRICAOLONGA, REFFABRICANTE"
                                                   " From PRODUTO  Where REFFABRICANTE = :pa0"
                                                   " and id_produto_marca = :pa1 "));
    DMClient->sqlProdutoKorva->setParam(QStringLiteral("pa0"), sRef);
    DMClient->sqlProdutoKorva->setParam(QStringLiteral("pa1"), iID_Marca);
    DMClient->sqlProdutoKorva->open();
}

// Loads one product into cdsProduto. The three selections that follow fill the same dataset with
// the same columns, so each call replaces the rows of the last; edits still pending there should
// be dealt with first.
bool ProductsData::SelecionaProdutos_CRUD(int pIDPRoduto)
{
    return openSelection(DMClient->cdsProduto,
                         QString::fromLatin1(kProductsProdutoCrud) + QStringLiteral(" where id = %1").arg(pIDPRoduto),
                         {}, QStringLiteral("Produto ID"), {.disableControls = true});
}

// sWhere is joined on after "1=1" and so must start with "and"; an empty text selects the whole
// catalogue, inactive products included.
bool ProductsData::SelecionaProdutos(const QString &sWhere)
{
    return openSelection(DMClient->cdsProduto, QString::fromLatin1(kProductsProdutoCrud) + QStringLiteral(" where  1=1 ") + sWhere,
                         {}, QStringLiteral("Produto ID"), {.disableControls = true});
}

// The sector and the active flag tested here are those of the product row itself, whereas
// LocalizaProdutoEmpresa_SemFornecedor takes both from the company's stock row.
bool ProductsData::SelecionaProdutos_Setor(int pIDSetor)
{
    return openSelection(DMClient->cdsProduto,
                         QString::fromLatin1(kProductsProdutoCrud)
                             + QStringLiteral(" where ID_PRODUTOSETOR = %1 and ATIVO = 'S'").arg(pIDSetor),
                         {}, QStringLiteral("Produto ID"), {.disableControls = true});
}

// sLista is written between the parentheses as it stands, for example 12,15,20. It must hold at
// least one id, since an empty list is not valid SQL here; a repeated id does not repeat its row.
bool ProductsData::SelecionaProdutos_Lista(const QString &sLista)
{
    return openSelection(DMClient->cdsProduto,
                         QString::fromLatin1(kProductsProdutoCrud) + QStringLiteral(" where id in (") + sLista
                             + QStringLiteral(")"),
                         {}, QStringLiteral("Produto ID"), {.disableControls = true});
}

// Reads one product with its NCM and ICMS data. Both tables are joined by equality, so a product
// whose id_ncm_sh or id_icms matches no row gives an empty result. The prices are the product's
// own, not those of a company's stock row.
bool ProductsData::SelecionaProdutos_SDS(int pIDPRoduto)
{
    return openSelection(DMServer->sdsProdutoResumo,
                         QStringLiteral(" Select P.ID, P.ID_PRODUTOSETOR, P.ID_PRODUTO_MARCA,"
                                        " P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA,"
                                        " P.REFFABRICANTE, P.PRCOMPRA, P.PRCUSTO, P.PRVENDA,"
                                        " P.ATIVO, P.CST, P.ID_NCM_SH, (PNCM.DESCRICAO)as NCM,"
                                        " P.RED_BASE_CALC_ICMS, ICMS.porcicms, PNCM.ncm_sh "
                                        " From Produto P, Produto_NCM_SH PNCM, ICMS "
                                        " Where P.id_ncm_sh = PNCM.id and P.id_icms = icms.id "
                                        " and p.id = %1")
                             .arg(pIDPRoduto),
                         {}, QStringLiteral("Produto ID"), {.disableControls = true});
}

// --- units of measure, brands, sectors and sub-sectors ----------------------------------------

bool ProductsData::LocalizaUnidadeMedida(const QString &sUnidade)
{
    // The description must match in full. If several units share it, the order by ID puts the
    // lowest key first, so a caller that reads one row gets a steady answer.
    return openSelection(DMServer->sdsUnidadeMedida,
                         QString::fromLatin1(kProductsUnidadeColunas) + QStringLiteral(" Where DESCRICAO = ")
                             + QuotedStr(sUnidade) + QStringLiteral(" order by ID"),
                         {}, QStringLiteral("Localiza unidade medida"));
}

// Uses the same server dataset as LocalizaUnidadeMedida, so the result of a search by description
// is gone after this one.
bool ProductsData::LocalizaUnidadeMedidaAbreviado(const QString &sUnidade)
{
    return openSelection(DMServer->sdsUnidadeMedida,
                         QString::fromLatin1(kProductsUnidadeColunas)
                             + QStringLiteral(" Where UN_MED_ABREVIATURA = ") + QuotedStr(sUnidade)
                             + QStringLiteral(" order by ID"),
                         {}, QStringLiteral("Localiza unidade medida abreviado"));
}

// Lists all units, inactive ones included, in cdsUnidadeMedida. The two selections below narrow
// that same dataset, so call this again to get back the full list.
bool ProductsData::LocalizaUnidadesdeMedidas()
{
    return openSelection(DMClient->cdsUnidadeMedida,
                         QString::fromLatin1(kProductsUnidadeColunas) + QStringLiteral(" order by ID"), {},
                         QStringLiteral("Localiza unidade medida"), {.filterOff = true});
}

// sWhere stands between "1=1" and the order by, so it must start with "and" and cannot bring an
// order of its own.
bool ProductsData::LocalizaUnidadesdeMedidasSQL(const QString &sWhere)
{
    return openSelection(DMClient->cdsUnidadeMedida,
                         QString::fromLatin1(kProductsUnidadeColunas) + QStringLiteral(" where 1=1 ") + sWhere
                             + QStringLiteral(" order by ID"),
                         {}, QStringLiteral("Localiza unidade medida"), {.filterOff = true});
}

// Asks the same condition as LocalizaUnidadeMedidaAbreviado but fills the client dataset, which
// leaves the row found in DMServer->sdsUnidadeMedida untouched.
bool ProductsData::LocalizaUnidadesdeMedidasAbreviadasSQL(const QString &sUnidade)
{
    return openSelection(DMClient->cdsUnidadeMedida,
                         QString::fromLatin1(kProductsUnidadeColunas)
                             + QStringLiteral(" Where UN_MED_ABREVIATURA = ") + QuotedStr(sUnidade)
                             + QStringLiteral(" order by ID"),
                         {}, QStringLiteral("Localiza unidade medida"), {.filterOff = true});
}

// Lists the rows in which the given unit is the source; rows that have it only as the target are
// not included. All rows share the value they are ordered by, so their sequence among themselves
// is not fixed.
bool ProductsData::LocalizaUnidadesdeMedidasDePara(int iID_De)
{
    return openSelection(DMClient->cdsUnidadeMedida_De_para,
                         QStringLiteral(" Select * From UNIDADEMEDIDA_DE_PARA "
                                        " where ID_UNIDADE_DE = :pa0  order by ID_UNIDADE_DE"),
                         {iID_De}, QStringLiteral("Localiza unidade medida de para"), {.filterOff = true});
}

// cdsAuxiliar__ is a general helper dataset, also filled by ListaAuxiliarUnidadeMostrarAtributos,
// so a list opened here lasts only until its next use.
bool ProductsData::ListaAuxiliarUnidadeDePara()
{
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" Select * From UNIDADEMEDIDA  order by DESCRICAO"), {},
                         QStringLiteral("Localiza Auxiliar unidade medida"));
}

// Narrows the helper list to one unit with all its columns, replacing whatever cdsAuxiliar__ held.
// An unknown id gives an empty dataset.
bool ProductsData::ListaAuxiliarUnidadeMostrarAtributos(int iIDUnidade)
{
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" Select * From UNIDADEMEDIDA  where ID = %1"
                                        " order by DESCRICAO")
                             .arg(iIDUnidade),
                         {}, QStringLiteral("Localiza Auxiliar unidade medida mostrar atributos"));
}

// pSqlCompl is a further condition starting with "and"; the order by description is added after
// it, so an empty text lists every brand by name.
bool ProductsData::Localiza_Produto_Marca(const QString &pSqlCompl)
{
    return openSelection(cdsProduto_Marca,
                         QStringLiteral(" Select * From produto_marca  where 1=1 ") + pSqlCompl
                             + QStringLiteral(" order by DESCRICAO"),
                         {}, QStringLiteral("Localiza Produto Marca"), {.filterOff = true});
}

// Reads one sector into the server dataset, leaving the client sector lists and their current row
// alone.
bool ProductsData::SelecionarSetorProduto(int iSetor)
{
    return openSelection(DMServer->sdsProdutoSetor,
                         QString::fromLatin1(kProductsSetorColunas)
                             + QStringLiteral(" Where IDSETOR = %1 order by DESCRICAO").arg(iSetor),
                         {}, QStringLiteral("Auxiliar Select Setor"));
}

// Puts one sector into cdsProduto_SetorCad, the dataset that SelecionarTodosSetorProduto fills
// with all of them, so each call undoes the other.
bool ProductsData::SelecionarSetorProdutoID(int nIdSetor)
{
    return openSelection(cdsProduto_SetorCad,
                         QString::fromLatin1(kProductsSetorColunas)
                             + QStringLiteral(" Where IDSETOR = %1").arg(nIdSetor),
                         {}, QStringLiteral("Auxiliar Select Setor"));
}

// No order is requested, so the rows come in whatever sequence the engine delivers.
bool ProductsData::SelecionarTodosSetorProduto()
{
    return openSelection(cdsProduto_SetorCad, QString::fromLatin1(kProductsSetorColunas), {},
                         QStringLiteral("Auxiliar Select Setor"));
}

// The text left in cdsProdutoSetor matters later: subSetoresDoSetor reopens the dataset with it.
// Opening the full list here lets every sector be found there.
bool ProductsData::SelecionarTodosSetorProdutoCDS()
{
    return openSelection(cdsProdutoSetor, QString::fromLatin1(kProductsSetorColunas), {},
                         QStringLiteral("Auxiliar Select Setor"));
}

// The condition stays in the text of cdsProdutoSetor. While that dataset is open,
// subSetoresDoSetor can find only the sectors that meet it; a sector excluded here gives false
// there.
bool ProductsData::SelecionarSetorProdutoSQL(const QString &sTextoSQL)
{
    return openSelection(cdsProdutoSetor,
                         QString::fromLatin1(kProductsSetorColunas) + QStringLiteral(" where 1=1 ") + sTextoSQL,
                         {}, QStringLiteral("Auxiliar Select Setor"));
}

// Shares its dataset with SelecionarSetorProduto, so looking up a single sector replaces this
// list.
bool ProductsData::SelecionarTodosSetorProduto_SDS()
{
    return openSelection(DMServer->sdsProdutoSetor,
                         QString::fromLatin1(kProductsSetorColunas) + QStringLiteral(" order by DESCRICAO"),
                         {}, QStringLiteral("Auxiliar Select Setor"));
}

// Reads the sub-sectors as a flat list into a dataset of their own, so the sector need not be the
// current row of cdsProdutoSetor, unlike in subSetoresDoSetor.
bool ProductsData::SelecionarSubSetorProduto(int iSetor)
{
    return openSelection(cdsProdutoSubSetorCons,
                         QString::fromLatin1(kProductsSubSetorColunas)
                             + QStringLiteral(" Where IDSETOR = %1 order by IDSUBSETOR").arg(iSetor),
                         {}, QStringLiteral("Auxiliar Select Sub-Setor"));
}

// True means that the sector is in the list and has at least one sub-sector meeting sTextoSQL,
// which must be empty or start with "and". The steps depend on their order: the server text is
// changed first, the sector dataset is reopened so that the nested rows are read with it, and only
// then is the sector located.
bool ProductsData::subSetoresDoSetor(int iSetor, const QString &sTextoSQL)
{
    // The sub-sectors are the nested rows of their sector: the sector's row is read again with
    // its sub-sectors under the condition asked, and becomes the current sector row.
    const QString title = QStringLiteral("Auxiliar Select Sub-Setor");
    SqlDataSet *server = DMServer->dataSet(QStringLiteral("sdsProdutoSubSetor"));
    // Kept so that the condition of this call does not remain in the server dataset; it is put
    // back both after a successful read and in the handler.
    const QString design = server->commandText();
    UserFeedback::Busy wait;
    bool found = false;
    try {
        // iSetor is not bound to :IDSETOR here. The nested rows are read for their sector row, and
        // iSetor only chooses the current sector further down.
        server->setCommandText(QString::fromLatin1(kProductsSubSetorColunas)
                               + QStringLiteral(" Where IDSETOR = :IDSETOR ") + sTextoSQL
                               + QStringLiteral(" order by DESCRICAO"));
        // An open sector list is read again with its own text, so a condition set by
        // SelecionarSetorProdutoSQL survives. This must be worked out before the close below,
        // because it tests whether the dataset is active.
        const QString setores = cdsProdutoSetor->active() && !cdsProdutoSetor->commandText().isEmpty()
                                    ? cdsProdutoSetor->commandText()
                                    : QString::fromLatin1(kProductsSetorColunas);
        cdsProdutoSetor->close();
        cdsProdutoSetor->setCommandText(setores);
        cdsProdutoSetor->open();
        // The order of the two tests matters: locate moves to the sector, and only then does
        // cdsProdutoSubSetor show that sector's rows. If the sector is not found, the second test
        // is skipped and the result is false.
        found = cdsProdutoSetor->locate(QStringLiteral("IDSETOR"), iSetor)
                && !cdsProdutoSubSetor->isEmpty();
    } catch (const Error &e) {
        // After a failure the sector dataset is left closed, so the next call starts from the full
        // sector list instead of the text that was in use.
        server->setCommandText(design);
        cdsProdutoSetor->close();
        reportSqlError(title, e.message());
        return false;
    }
    server->setCommandText(design);
    return found;
}

// Passes an empty condition, so all sub-sectors of the sector are read. Like the next method, it
// changes the current row of cdsProdutoSetor.
bool ProductsData::SelecionarSubSetorProdutoPorSetor(int iSetor)
{
    return subSetoresDoSetor(iSetor, QString());
}

// StextoSQL is placed right after the sector condition and before the order by, so it must start
// with "and".
bool ProductsData::SelecionarSubSetorPorSetorSQL(int iSetor, const QString &StextoSQL)
{
    return subSetoresDoSetor(iSetor, StextoSQL);
}

// Gives the sub-sectors of all sectors together, in no set order, and replaces a list made by
// SelecionarSubSetorProduto.
bool ProductsData::SelecionarSubSetorTodosProduto()
{
    return openSelection(cdsProdutoSubSetorCons, QString::fromLatin1(kProductsSubSetorColunas), {},
                         QStringLiteral("Auxiliar Select Sub-Setor"));
}

// The two arg calls fill the markers in turn: sector 3 and sub-sector 2 give IDSETOR = 3 and
// IDSUBSETOR = 2. Swapped arguments would still be valid SQL but ask for another row.
bool ProductsData::SelecionarSubSetorProdutounico(int iSetor, int iSubSetor)
{
    return openSelection(DMServer->sdsProdutoSubSetorCons,
                         QString::fromLatin1(kProductsSubSetorColunas)
                             + QStringLiteral(" Where IDSETOR = %1 and IDSUBSETOR = %2")
                                   .arg(iSetor)
                                   .arg(iSubSetor),
                         {}, QStringLiteral("Auxiliar Select Sub-Setor"));
}

// Asks the same as SelecionarSubSetorProduto but fills the server dataset, where it replaces the
// row read by SelecionarSubSetorProdutounico.
bool ProductsData::SelecionarSubSetorProduto_SDS(int iSetor)
{
    return openSelection(DMServer->sdsProdutoSubSetorCons,
                         QString::fromLatin1(kProductsSubSetorColunas)
                             + QStringLiteral(" Where IDSETOR = %1 order by IDSUBSETOR").arg(iSetor),
                         {}, QStringLiteral("Auxiliar Select Sub-Setor (SDS)"));
}

// sSetor is compared with the description of the sub-sector, not with that of a sector, and the
// key of the sub-sector is returned. An invalid or null value becomes 0 through toInt. The sector
// is not part of the condition, so equal descriptions in two sectors are not told apart.
int ProductsData::SelecionarSubSetorPorProduto_SDS(const QString &sSetor)
{
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" Select IDSETOR, IDSUBSETOR, DESCRICAO From PRODUTOSUBSETOR "
                                      " Where DESCRICAO = ")
                           + QuotedStr(sSetor),
                       {}, QStringLiteral("IDSUBSETOR"), QStringLiteral("Auxiliar Select Sub-Setor"))
        .toInt();
}

// --- NCM codes -----------------------------------------------------------------------------------

void ProductsData::SelecionaNcmProduto(int pIDNCM)
{
    // Leaves the row in cdsProduto_ncm_sh, which also holds the full list of
    // SelecionaListaNcmProduto, so looking up one code discards that list.
    productsReopenNcm(cdsProduto_ncm_sh, QString::fromLatin1(kProductsNcm) + QStringLiteral(" where ID = :pa0 "),
              pIDNCM);
}

// Reads the row into the server dataset instead, so a list open in cdsProduto_ncm_sh keeps its
// rows and position.
void ProductsData::SelecionaNcmProduto_SDS(int pIDNCM)
{
    productsReopenNcm(DMServer->sdsProduto_ncm_sh,
              QString::fromLatin1(kProductsNcm) + QStringLiteral(" where ID = :pa0 "), pIDNCM);
}

// No value is passed, so productsReopenNcm binds nothing and the whole table is read, in no set
// order.
void ProductsData::SelecionaListaNcmProduto()
{
    productsReopenNcm(cdsProduto_ncm_sh, QString::fromLatin1(kProductsNcm));
}

// Returns the key for an NCM code, or 0 if there is none. The text must equal the stored one,
// punctuation included: 12345678 does not find 1234.56.78.
int ProductsData::SelecionaNcmProdutoPorDescNCM(const QString &pNCM)
{
    productsReopenNcm(cdsProduto_ncm_sh, QString::fromLatin1(kProductsNcm) + QStringLiteral(" where NCM_SH = :pa0 "),
              pNCM);
    // The emptiness test comes before the field is read, and the dataset stays open so that the
    // caller can read the other columns of the row.
    return cdsProduto_ncm_sh->isEmpty()
               ? 0
               : cdsProduto_ncm_sh->fieldByName(QStringLiteral("ID"))->asInteger();
}

// Asks the same condition as SelecionaNcmProdutoPorDescNCM on the server dataset. Nothing is
// returned, so the caller must check there whether a row was found.
void ProductsData::SelecionaNcmProdutoPorNcm(const QString &pNCM)
{
    productsReopenNcm(DMServer->sdsProduto_ncm_sh,
              QString::fromLatin1(kProductsNcm) + QStringLiteral(" where ncm_sh = :pa0 "), pNCM);
}

// Returns true only when a product other than iID holds the barcode, after warning the user. False
// is returned when there is none, when the row found is iID itself, and after a database error has
// been reported.
bool ProductsData::LocalizaCodigoBarraProduto(const QString &sBarra, int iID)
{
    UserFeedback::Busy wait;
    try {
        // Barcodes are unique across the whole catalogue, compared exactly as typed.
        productsOpenValueQuery(QStringLiteral(" Select ID,CODBAR,DESCRICAOECF From PRODUTO "
                                              " Where CODBAR = ")
                               + QuotedStr(sBarra));
        // The value-query dataset is shared, so it is closed on each way out of this method.
        if (DMClient->sds_Con_2Camadas->isEmpty()) {
            DMClient->sds_Con_2Camadas->close();
            return false;
        }
        UserFeedback::bringApplicationToFront();
        // The id and the description are copied out first, because the dataset is closed before
        // they are compared and shown.
        const int id = DMClient->sds_Con_2Camadas->fieldByName(QStringLiteral("ID"))->asInteger();
        const QString descricao =
            DMClient->sds_Con_2Camadas->fieldByName(QStringLiteral("DESCRICAOECF"))->asString();
        DMClient->sds_Con_2Camadas->close();
        // A product does not clash with itself: with iID 15, a barcode found on product 15 gives
        // false, while one found on product 20 goes on to the warning.
        if (id == iID)
            return false;
        {
            // A failure to close the progress window is handled here on its own, so the duplicate
            // is still reported and true is still returned. Left to the outer handler, an Error
            // would end the check with false.
            try {
                UserFeedback::closeProgressWindow();
            } catch (const std::exception &e) {
                UserFeedback::error(QStringLiteral("Erro ao fechar \"Progress Cód.Barra\":\n")
                                + QString::fromUtf8(e.what()));
            }
        }
        // The description is filled in after the id, so a "%1" in the product's text is shown as
        // it is and not replaced.
        UserFeedback::warning(QStringLiteral("Código de Barra já Existe :\nID : %1\nDESCRIÇÃO : %2")
                              .arg(id)
                              .arg(descricao));
        return true;
    } catch (const Error &e) {
        DMClient->sds_Con_2Camadas->close();
        reportSqlError(QStringLiteral("Auxiliar Conta Sub-Setor"), e.message());
        return false;
    }
}

// --- the links of a product, removed with their audit rows ---------------------------------------

void ProductsData::ExcluirRegProd_Forn(int iProduto, int iFornecedor, int iIDUsuario)
{
    // The values are bound by position: product to :pa0, supplier to :pa1. The text after them
    // names the same keys for the audit, for example ID_PRODUTO=12 | ID_FORNECEDOR=5, so a change
    // to the condition must be made in both places.
    deleteAudited(QStringLiteral(" DELETE FROM PRODUTO_FORNECEDOR  Where ID_PRODUTO = :pa0"
                                 " AND ID_FORNECEDOR = :pa1"),
                  {iProduto, iFornecedor},
                  QStringLiteral("ID_PRODUTO=%1 | ID_FORNECEDOR=%2").arg(iProduto).arg(iFornecedor),
                  QStringLiteral("Produto-Fornecedor"), iIDUsuario,
                  QStringLiteral("Auxiliar Excluir Produto/Fornecedor"));
}

// Removes the link in one direction only: with 12 and 30, the row from product 12 to 30 goes,
// while a row from 30 to 12 is not touched by this statement.
void ProductsData::ExcluirRegProd_Relacionado(int iProduto, int iRelacionado, int iIDUsuario)
{
    deleteAudited(
        QStringLiteral(" DELETE FROM PRODUTO_RELACIONADO  Where ID_PRODUTO = :pa0"
                       " AND ID_PRODUTO_RELACIONADO = :pa1"),
        {iProduto, iRelacionado},
        QStringLiteral("ID_PRODUTO=%1 | ID_PRODUTO_RELACIONADO=%2").arg(iProduto).arg(iRelacionado),
        QStringLiteral("Produto-Relacionado"), iIDUsuario,
        QStringLiteral("Auxiliar Excluir Produtos Relacionados"));
}

// --- the cost apportionment of a product's entry invoices ---------------------------------------

namespace {

// The text ends right after the equals sign, so the product id must be the next thing added;
// further conditions use the alias p.
const char *const kProductsRateioSelect = " select p.*  from PRODUTO_RATEIO_CUSTO p  where p.ID_PRODUTO = ";

} // namespace

// Lists the whole history of the product with the latest issue date first. The id is an int, so
// its digits can be joined to the text directly.
bool ProductsData::ConsultaRateiodoProduto(int iIdPRoduto)
{
    return openSelection(cdsPRODUTO_RATEIO_CUSTO,
                         QString::fromLatin1(kProductsRateioSelect) + QString::number(iIdPRoduto)
                             + QStringLiteral(" order by p.dt_emissao desc "),
                         {}, QStringLiteral("Consulta rateio do produto"));
}

// Fills the same dataset as ConsultaRateiodoProduto, so the narrowed list replaces the full one.
// BETWEEN includes both bounds, and the dates must arrive in the order of :pa0 and :pa1, start
// before end.
bool ProductsData::ConsultaRateiodoProdutoPeriodo(int iIdPRoduto, const QDate &Dtini,
                                                  const QDate &DtFim)
{
    return openSelection(cdsPRODUTO_RATEIO_CUSTO,
                         QString::fromLatin1(kProductsRateioSelect) + QString::number(iIdPRoduto)
                             + QStringLiteral(" and p.dt_emissao between :pa0 and :pa1 "
                                              " order by p.dt_emissao desc "),
                         periodParams(Period::AsGiven, Dtini, DtFim),
                         QStringLiteral("Consulta rateio do produto por período"));
}
