#include "data/DMServer3.h"

#include "data/DMServer.h"

TDMServer3 *DMServer3 = nullptr;

TDMServer3::TDMServer3(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMServer3"));
}

TDMServer3::~TDMServer3()
{
    m_dataSets.clear();
    if (DMServer3 == this)
        DMServer3 = nullptr;
}

SqlDataSet *TDMServer3::dataSet(const QString &name, const QString &commandText)
{
    auto it = m_dataSets.find(name);
    if (it != m_dataSets.end()) {
        if (it->second->commandText().isEmpty())
            it->second->setCommandText(commandText);
        return it->second.get();
    }
    auto ds = std::make_unique<SqlDataSet>(name, DMServer->Conexao, commandText);
    SqlDataSet *raw = ds.get();
    m_dataSets.emplace(name, std::move(ds));
    return raw;
}
