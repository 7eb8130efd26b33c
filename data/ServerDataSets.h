#pragma once

#include "platform/data/Provider.h"

#include <map>
#include <memory>

// The SQL datasets a server data module hands out by name, all on the main connection of the
// server data module: each made on first use, and a design text given later fills one made
// without it.
class ServerDataSets
{
public:
    SqlDataSet *get(const QString &name, const QString &commandText);
    void clear() { m_dataSets.clear(); }

private:
    std::map<QString, std::unique_ptr<SqlDataSet>> m_dataSets;
};
