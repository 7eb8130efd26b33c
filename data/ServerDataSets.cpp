/*
 * Makes datasets on demand and keeps them by name; the map owns them, so returned pointers die
 * with clear() or the object.
 */
#include "data/ServerDataSets.h"

#include "data/ServerConnections.h"

SqlDataSet *ServerDataSets::get(const QString &name, const QString &commandText)
{
    auto it = m_dataSets.find(name);
    if (it != m_dataSets.end()) {
        // A text already set wins over a later one.
        if (it->second->commandText().isEmpty())
            it->second->setCommandText(commandText);
        return it->second.get();
    }
    auto ds = std::make_unique<SqlDataSet>(name, serverConnections().Conexao, commandText);
    SqlDataSet *raw = ds.get();
    m_dataSets.emplace(name, std::move(ds));
    return raw;
}
