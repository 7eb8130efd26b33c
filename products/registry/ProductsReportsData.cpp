#include "products/registry/ProductsReportsData.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kProductsReportsScratchDataSets[] = {
    {"cdsExecSQL", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
};
// clang-format on

} // namespace

ProductsReportsData::ProductsReportsData(QObject *parent)
    : DataModule(QStringLiteral("ProductsReportsData"), parent)
{
    for (const DataSetDecl &d : kProductsReportsScratchDataSets)
        declare(d);
    cdsExecSQL = dataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = dataSet(QStringLiteral("cdsAuxiliar"));
    declareCatalogueDataSets();
    declareProducts();
    declareStockReports();
    declareTurnover();
}

ProductsReportsData::~ProductsReportsData() = default;

// The server module keeps one SQL dataset per name for every module; report queries share
// names such as sdsAuxiliar with other modules, so this module's are named apart.
SqlDataSet *ProductsReportsData::serverDataSet(const QString &name, const QString &commandText)
{
    return DataModule::serverDataSet(objectName() + QLatin1Char('.') + name, commandText);
}

ProductsReportsData &productsReportsData()
{
    return areaDataModule<ProductsReportsData>(QStringLiteral("ProductsReportsData"));
}
