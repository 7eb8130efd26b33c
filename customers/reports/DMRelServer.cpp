/*
 * Keeps the report datasets by name and, when destroyed, resets the global pointer only if it
 * still points to this module.
 */
#include "customers/reports/DMRelServer.h"

TDMRelServer *DMRelServer = nullptr;

TDMRelServer::TDMRelServer(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMRelServer"));
}

TDMRelServer::~TDMRelServer()
{
    m_dataSets.clear();
    if (DMRelServer == this)
        DMRelServer = nullptr;
}

SqlDataSet *TDMRelServer::dataSet(const QString &name, const QString &commandText)
{
    return m_dataSets.get(name, commandText);
}
