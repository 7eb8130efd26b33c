/*
 * Sets up the third client module, which passes requests for server datasets on to DMServer3 and
 * withdraws its global pointer when destroyed.
 */
#include "data/DMClient3.h"

#include "data/DMClient.h"
#include "data/DMServer3.h"

TDMClient3 *DMClient3 = nullptr;

TDMClient3::TDMClient3(QObject *parent) : DataModule(QStringLiteral("DMClient3"), parent)
{
    DataModuleCreate();
}

TDMClient3::~TDMClient3()
{
    // Destroying another instance leaves the global pointer alone.
    if (DMClient3 == this)
        DMClient3 = nullptr;
}

SqlDataSet *TDMClient3::serverDataSet(const QString &name, const QString &commandText)
{
    return DMServer3->dataSet(name, commandText);
}

void TDMClient3::DataModuleCreate()
{
}
