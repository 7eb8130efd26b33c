#include "sales/SalesReportsData.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kSalesReportsScratchDataSets[] = {
    {"cdsExecSQL", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
};
// clang-format on

} // namespace

SalesReportsData::SalesReportsData(QObject *parent)
    : DataModule(QStringLiteral("SalesReportsData"), parent)
{
    for (const DataSetDecl &d : kSalesReportsScratchDataSets)
        declare(d);
    cdsExecSQL = dataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = dataSet(QStringLiteral("cdsAuxiliar"));
    declareSalesRegistries();
    declareProductHistoryDataSets();
    declareSalesReports();
    declareQuotes();
    declareServiceOrders();
}

SalesReportsData::~SalesReportsData() = default;

// The server module keeps one SQL dataset per name for every module; report queries share
// names such as sdsAuxiliar with other modules, so this module's are named apart.
SqlDataSet *SalesReportsData::serverDataSet(const QString &name, const QString &commandText)
{
    return DataModule::serverDataSet(objectName() + QLatin1Char('.') + name, commandText);
}

SalesReportsData &salesReportsData()
{
    return areaDataModule<SalesReportsData>(QStringLiteral("SalesReportsData"));
}
