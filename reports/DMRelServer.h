#pragma once
// STAND-IN for the report data module frame that the settings and small-registries change
// brings: replaced by that frame when it lands.
#include "platform/data/Provider.h"

#include <QObject>
#include <map>
#include <memory>

class TDMRelServer : public QObject
{
    Q_OBJECT
public:
    explicit TDMRelServer(QObject *parent = nullptr);
    ~TDMRelServer() override;
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

private:
    std::map<QString, std::unique_ptr<SqlDataSet>> m_dataSets;
};

extern TDMRelServer *DMRelServer;
