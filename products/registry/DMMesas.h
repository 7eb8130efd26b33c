#pragma once

#include "data/DataModule.h"
#include "platform/data/Provider.h"

#include <QObject>
#include <map>
#include <memory>

// The tables (restaurant) module's server data module: the SQL datasets behind its client
// module's providers, on the main connection.
class TDMMesas_Server : public QObject
{
    Q_OBJECT
public:
    explicit TDMMesas_Server(QObject *parent = nullptr);
    ~TDMMesas_Server() override;
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

private:
    std::map<QString, std::unique_ptr<SqlDataSet>> m_dataSets;
};

// The tables module's client data module: the priced complements and preset remarks of the
// products, and which of them each product type offers.
class TDMMesas_Client : public DataModule
{
    Q_OBJECT
public:
    explicit TDMMesas_Client(QObject *parent = nullptr);
    ~TDMMesas_Client() override;

    bool SelecionaProduto_Complemento(const QString &sWhere);
    bool SelecionaProduto_Observacao(const QString &sWhere);
    bool SelecionaTipoProduto_Complemento(int iIDTipo);
    bool SelecionaTipoProduto_Observacao(int iIDTipo);

    ClientDataSet *cdsProduto_Complemento = nullptr;
    ClientDataSet *cdsProduto_Observacao = nullptr;
    ClientDataSet *cdsTipoProduto_Complemento = nullptr;
    ClientDataSet *cdsTipoProduto_Observacao = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;
};

extern TDMMesas_Server *DMMesas_Server;
extern TDMMesas_Client *DMMesas_Client;
