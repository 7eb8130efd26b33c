#pragma once

#include "data/ServerDataSets.h"
#include "platform/data/Provider.h"

#include <QObject>
#include <map>
#include <memory>

// The third server data module: the SQL datasets behind the third client data module's
// providers, all on the main connection of the server data module. It has no methods of its
// own beyond handing those datasets out.
class TDMServer3 : public QObject
{
    Q_OBJECT
public:
    explicit TDMServer3(QObject *parent = nullptr);
    ~TDMServer3() override;

    // The server dataset of that name on the main connection, made on first use.
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

private:
    ServerDataSets m_dataSets;
};

extern TDMServer3 *DMServer3;
