// STAND-IN for the report data module frame that the settings and small-registries change
// brings: replaced by that frame when it lands.
#include "reports/DMRelClient.h"

#include "reports/DMRelServer.h"

TDMRelClient *DMRelClient = nullptr;

TDMRelClient::TDMRelClient(QObject *parent) : DataModule(QStringLiteral("DMRelClient"), parent)
{
    declareProducts();
}

TDMRelClient::~TDMRelClient()
{
    if (DMRelClient == this)
        DMRelClient = nullptr;
}

SqlDataSet *TDMRelClient::serverDataSet(const QString &name, const QString &commandText)
{
    return DMRelServer->dataSet(name, commandText);
}
