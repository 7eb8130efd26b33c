#include "finance/FinanceReportsData.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kFinanceReportsScratchDataSets[] = {
    {"cdsExecSQL", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
};
// clang-format on

} // namespace

FinanceReportsData::FinanceReportsData(QObject *parent)
    : DataModule(QStringLiteral("FinanceReportsData"), parent)
{
    for (const DataSetDecl &d : kFinanceReportsScratchDataSets)
        declare(d);
    cdsExecSQL = dataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = dataSet(QStringLiteral("cdsAuxiliar"));
    declaraDataSetsCaixa();
    declareReceivables();
    declareBanking();
    declarePayables();
    declareDRE();
}

FinanceReportsData::~FinanceReportsData() = default;

// The server module keeps one SQL dataset per name for every module; report queries share
// names such as sdsAuxiliar with other modules, so this module's are named apart.
SqlDataSet *FinanceReportsData::serverDataSet(const QString &name, const QString &commandText)
{
    return DataModule::serverDataSet(objectName() + QLatin1Char('.') + name, commandText);
}

FinanceReportsData &financeReportsData()
{
    return areaDataModule<FinanceReportsData>(QStringLiteral("FinanceReportsData"));
}
