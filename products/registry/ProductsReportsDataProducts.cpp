// The report module's product queries that the product registry and the sector registry use:
// the suppliers and the related products of a product, and the sheets of one sector and of its
// sub-sectors.
#include "products/registry/ProductsReportsData.h"

namespace {

using namespace DeclShorthands;

// The names follow the column names that kProdFornecedoresSelect returns, so a column added to
// that query needs its entry here as well.
const char *const kProdFornecedores =
    "ID_PRODUTO integer; ID_FORNECEDOR integer; NOMEFANTASIA string(50); RAZAOSOCIAL string(80); "
    "CNPJ string(18); CPF string(14); FONE1 string(18); FONE2 string(18); CELULAR1 string(18); "
    "CELULAR2 string(18)";

// The calc column xItem_Viagem is absent from the query and is filled by
// cdsRelProdRelacionadosCalcFields. ITEM_VIAGEM and QUANTIDADE describe the link between the two
// products; the names, prices and unit belong to the related product.
const char *const kProdRelacionados =
    "ID_PRODUTO integer; ID_PRODUTO_RELACIONADO integer; CODBAR string(20); "
    "DESCRICAOLONGA string(2000); DESCRICAOECF string(30); PRCOMPRA decimal(15,2) fmt(#,##0.00); "
    "PRCUSTO decimal(15,2) fmt(#,##0.00); PRVENDA decimal(15,2) fmt(#,##0.00); "
    "COMISSAO decimal(15,2); REFFABRICANTE string(50); ITEM_VIAGEM char(1); "
    "QUANTIDADE decimal(18,4) fmt(0.0000); ID_UNIDADEMEDIDA integer; "
    "DESCR_UNIDADEMEDIDA string(20); xItem_Viagem string(10) calc";

// The sector query selects with an asterisk, so this declaration is where the expected columns are
// spelled out. FOTO is a blob, which is why the table entry for this sheet adds kBlobs to kText.
const char *const kSetor =
    "IDSETOR integer; DESCRICAO string(50); MOSTRAR_APP char(1); ADICIONAIS char(1); FOTO blob; "
    "DATA_ALT timestamp; ORDEM integer; ITEM_UNICO_GRUPO_VENDA char(1); MOSTRAR_PDV char(1)";

// DESCRSETOR is the alias for the sector's own DESCRICAO; without it the name would clash with the
// sub-sector's DESCRICAO.
const char *const kSubSetor =
    "DESCRSETOR string(50); IDSUBSETOR integer; IDSETOR integer; DESCRICAO string(40)";

// The WHERE clause is already open and holds just the join, so the caller's text must continue it,
// for example with " and PF.id_produto = 7". Empty text lists the suppliers of all products.
const char *const kProdFornecedoresSelect =
    " Select PF.id_produto,PF.id_fornecedor ,F.nomefantasia,F.razaosocial,F.cnpj,F.cpf"
    " ,F.fone1,F.fone2,F.celular1,F.celular2  From PRODUTO_FORNECEDOR PF, FORNECEDOR F "
    " Where PF.id_fornecedor = F.id ";

// P is joined on id_produto_relacionado, not on id_produto, so descriptions and prices are those
// of the related product. The unit is an inner join: a related product without a matching unit
// drops out.
const char *const kProdRelacionadosSelect =
    " Select PR.id_produto,PR.id_produto_relacionado  ,P.codbar,P.descricaolonga,P.descricaoecf "
    " ,P.prcompra,P.prcusto,P.prvenda  ,P.comissao,P.reffabricante, pr.ITEM_VIAGEM  , pr.QUANTIDADE"
    " ,um.id as id_unidademedida, um.descricao as descr_unidademedida "
    " From PRODUTO_RELACIONADO PR, PRODUTO P, unidademedida um "
    " Where PR.id_produto_relacionado = P.id and P.id_unidademedida = um.id ";

// clang-format off
const DataSetDecl kProducts[] = {
    {"cdsRelProdFornecedores", "", "dspRelProdFornecedore", "sdsRelProdFornecedores", kText, kAll,
     kProdFornecedores, "select * from produto_fornecedor where id_produto = 0"},
    {"cdsRelProdRelacionados", "", "dspRelProdRelacionados", "sdsRelProdRelacionados", kText,
     kAll, kProdRelacionados, "select * from produto_relacionado where id_produto = 0"},
    {"cdsRelFichaProdutosSetor", "", "dspRelProdutosSetor", "sdsRelProdutosSetor", kText | kBlobs,
     kAll, kSetor, "select * from produtosetor p where p.idsetor = 0"},
    {"cdsRelProdutoSubSetor", "", "dspRelProdutosSubSetor", "sdsRelProdutosSubSetor", kText, kAll,
     kSubSetor, "select * from produtosubsetor where idsetor = 0"},
};
// clang-format on

} // namespace

// Has to run before the Seleciona methods below, since they use the data set pointers assigned
// here. The declarations come first because dataSet looks the sets up by the declared name.
void ProductsReportsData::declareProducts()
{
    for (const DataSetDecl &d : kProducts)
        declare(d);
    cdsRelProdFornecedores = dataSet(QStringLiteral("cdsRelProdFornecedores"));
    cdsRelProdRelacionados = dataSet(QStringLiteral("cdsRelProdRelacionados"));
    cdsRelFichaProdutosSetor = dataSet(QStringLiteral("cdsRelFichaProdutosSetor"));
    cdsRelProdutoSubSetor = dataSet(QStringLiteral("cdsRelProdutoSubSetor"));
    // The handler captures this, so it must not be called after the module is gone.
    cdsRelProdRelacionados->onCalcFields = [this](ClientDataSet &ds) {
        cdsRelProdRelacionadosCalcFields(ds);
    };
}

bool ProductsReportsData::SelecionaRelProdFornecedores(const QString &pSqlComp)
{
    // The supplier grid waits for the new rows, and gets them back also when the query fails.
    return openSelection(cdsRelProdFornecedores,
                         QString::fromLatin1(kProdFornecedoresSelect) + pSqlComp, {},
                         QStringLiteral("Relatório Produto dos Fornecedores"),
                         {.disableControls = true});
}

// pSqlComp is pasted into the statement as SQL text, not bound as a value, and continues an open
// WHERE clause.
bool ProductsReportsData::SelecionaRelProdRelacionados(const QString &pSqlComp)
{
    return openSelection(cdsRelProdRelacionados,
                         QString::fromLatin1(kProdRelacionadosSelect) + pSqlComp, {},
                         QStringLiteral("Relatório Produto Relacionados"));
}

// The ID travels as the bound value :pa0, the first entry of the parameter list. An unknown ID
// gives an empty sheet.
bool ProductsReportsData::SelecionaProdutosSetorID(int pID)
{
    return openSelection(cdsRelFichaProdutosSetor,
                         QStringLiteral(" select * from produtosetor p where p.idsetor =:pa0 "),
                         {pID}, QStringLiteral("Relatório Setor de Produtos ID"));
}

// The inner join returns one row per sub-sector, so a sector without sub-sectors gives no rows.
// With the sector fixed by :pa0, the sort in effect is by idsubsetor.
bool ProductsReportsData::SelecionaProdutosSubSetorID(int pID)
{
    return openSelection(cdsRelProdutoSubSetor,
                         QStringLiteral(" select p.descricao as descrsetor, ps.idsubsetor,"
                                        " ps.idsetor,  ps.descricao from produtosetor p,"
                                        " produtosubsetor ps  where p.idsetor = ps.idsetor and"
                                        " p.idsetor =:pa0  order by p.idsetor, ps.idsubsetor"),
                         {pID}, QStringLiteral("Relatório Sub Setor de Produtos ID"));
}

// Turns the one-letter mark into its display text: "S " is trimmed to "S" and gives "Sim". The
// comparison is case-sensitive, and an empty or other mark, such as "X", leaves the text empty.
void ProductsReportsData::cdsRelProdRelacionadosCalcFields(ClientDataSet &DataSet)
{
    const QString marca = DataSet.fieldByLiteral("ITEM_VIAGEM")->asString().trimmed();
    QString texto;
    if (marca == QLatin1String("S"))
        texto = QStringLiteral("Sim");
    else if (marca == QLatin1String("N"))
        texto = QStringLiteral("Não");
    else if (marca == QLatin1String("P"))
        texto = QStringLiteral("Padrão");
    // Written in every case, so an unknown mark yields an empty text instead of skipping the
    // field.
    DataSet.fieldByLiteral("xItem_Viagem")->setAsString(texto);
}
