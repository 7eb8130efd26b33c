#include "products/purchasing/PurchasingReportsData.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kPurchasingReportsScratchDataSets[] = {
    {"cdsExecSQL", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
};
// clang-format on

} // namespace

PurchasingReportsData::PurchasingReportsData(QObject *parent)
    : DataModule(QStringLiteral("PurchasingReportsData"), parent)
{
    for (const DataSetDecl &d : kPurchasingReportsScratchDataSets)
        declare(d);
    cdsExecSQL = dataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = dataSet(QStringLiteral("cdsAuxiliar"));
    declarePurchasing();
    declarePurchases();
}

PurchasingReportsData::~PurchasingReportsData() = default;

// The server module keeps one SQL dataset per name for every module; report queries share
// names such as sdsAuxiliar with other modules, so this module's are named apart.
SqlDataSet *PurchasingReportsData::serverDataSet(const QString &name, const QString &commandText)
{
    return DataModule::serverDataSet(objectName() + QLatin1Char('.') + name, commandText);
}

PurchasingReportsData &purchasingReportsData()
{
    return areaDataModule<PurchasingReportsData>(QStringLiteral("PurchasingReportsData"));
}
