// The report queries of the catalogue's reference tables.
#include "products/registry/ProductsReportsData.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kCatalogueDataSets[] = {
    {"cdsRelunidadeMedida", "", "dspRelunidadeMedida", "sdsRelunidadeMedida", kText, kAll, "",
     "select * from unidademedida u where u.id = 0"},
    {"cdsRelProdutosNCM", "", "dspRelProdutosNCM", "sdsRelProdutosNCM", kText, kAll, "",
     "select * from produto_ncm_sh where id = 0"},
    {"cdsRelICMS", "", "dspRelICMS", "sdsRelICMS", kText, kAll, "",
     "select * from icms i where i.id = 0"},
};
// clang-format on

} // namespace

// The three names are looked up as strings, so each must match its entry in kCatalogueDataSets,
// and the declare loop has to run before the lookups. The declared texts select id 0; the
// Seleciona methods pass their own text with the wanted id.
void ProductsReportsData::declareCatalogueDataSets()
{
    for (const DataSetDecl &d : kCatalogueDataSets)
        declare(d);
    cdsRelunidadeMedida = dataSet(QStringLiteral("cdsRelunidadeMedida"));
    cdsRelProdutosNCM = dataSet(QStringLiteral("cdsRelProdutosNCM"));
    cdsRelICMS = dataSet(QStringLiteral("cdsRelICMS"));
}

// Opens the unit's row with pID as the single entry of the value list, which fills :pa0; the id
// never becomes part of the SQL text.
bool ProductsReportsData::SelecionaUnidadeMedidaID(int pID)
{
    return openSelection(cdsRelunidadeMedida,
                         QStringLiteral(" select * from unidademedida u where u.id = :pa0 "), {pID},
                         QStringLiteral("Relatório Unidade de Medida ID"));
}

// Reads produto_ncm_sh by its id column, so pID is the record's key and not the classification
// code.
bool ProductsReportsData::SelecionaProdutosNCNID(int pID)
{
    return openSelection(cdsRelProdutosNCM,
                         QStringLiteral(" select * from produto_ncm_sh where id = :pa0 "), {pID},
                         QStringLiteral("Relatório NCM / SH de Produtos ID"));
}

// The closing text is the title given to openSelection along with the query.
bool ProductsReportsData::SelecionaICMSID(int pID)
{
    return openSelection(cdsRelICMS, QStringLiteral(" select * from icms i where i.id = :pa0 "),
                         {pID}, QStringLiteral("Relatório ICMS ID"));
}
