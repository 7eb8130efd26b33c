#pragma once

#include "platform/data/ClientDataSet.h"
#include "data/ServerDataSets.h"
#include "platform/data/Provider.h"

#include <QObject>
#include <map>
#include <memory>

// The second server data module: the server SQL datasets behind the second client data module's
// providers, all on the main connection of the server data module. A few of them are also
// opened directly by that module's methods, which leave the rows there for their callers.
class TDMServer2 : public QObject
{
    Q_OBJECT
public:
    explicit TDMServer2(QObject *parent = nullptr);
    ~TDMServer2() override;

    // The server dataset of that name on the main connection, made on first use; a design text
    // given later fills one made without it.
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

    // Opened directly: the instalments of a sale, the NF-e number sequence and ad-hoc selects.
    ClientDataSet *sdsLancamentos_A_Receber = nullptr;
    ClientDataSet *sdsSequencial_Nfe = nullptr;
    ClientDataSet *sdsExecSQL = nullptr;

private:
    ClientDataSet *direct(const char *name);

    ServerDataSets m_dataSets;
    std::vector<std::unique_ptr<DataSetProvider>> m_providers;
    std::vector<std::unique_ptr<ClientDataSet>> m_direct;
};

extern TDMServer2 *DMServer2;
