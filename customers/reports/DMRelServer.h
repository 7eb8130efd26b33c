#pragma once

#include "data/ServerDataSets.h"
#include "platform/data/Provider.h"

#include <QObject>
#include <map>
#include <memory>

// The report server data module: the SQL datasets behind the report client module's
// providers, all on the main connection. It runs no query of its own.
class TDMRelServer : public QObject
{
    Q_OBJECT
public:
    explicit TDMRelServer(QObject *parent = nullptr);
    ~TDMRelServer() override;

    // The SQL dataset of that name, made on first use with its design text.
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

private:
    ServerDataSets m_dataSets;
};

extern TDMRelServer *DMRelServer;
