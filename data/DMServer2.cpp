/*
 * Builds three read-only client datasets, each fed by a provider over the server dataset of the
 * same name, and hands out server datasets by name from the same holder.
 */
#include "data/DMServer2.h"


TDMServer2 *DMServer2 = nullptr;

TDMServer2::TDMServer2(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMServer2"));
    sdsLancamentos_A_Receber = direct("sdsLancamentos_A_Receber");
    sdsSequencial_Nfe = direct("sdsSequencial_Nfe");
    sdsExecSQL = direct("sdsExecSQL");
}

TDMServer2::~TDMServer2()
{
    // Client datasets go first, then providers, then server datasets, because each layer keeps a
    // plain pointer to the next one.
    for (auto &ds : m_direct)
        ds->close();
    m_direct.clear();
    m_providers.clear();
    m_dataSets.clear();
    if (DMServer2 == this)
        DMServer2 = nullptr;
}

SqlDataSet *TDMServer2::dataSet(const QString &name, const QString &commandText)
{
    return m_dataSets.get(name, commandText);
}

ClientDataSet *TDMServer2::direct(const char *name)
{
    // Read-only: what these datasets hold is written through the client datasets or by
    // statements.
    const QString n = QString::fromLatin1(name);
    auto provider = std::make_unique<DataSetProvider>(
        n, dataSet(n), ProviderOption::AllowCommandText | ProviderOption::ReadOnly);
    auto ds = std::make_unique<ClientDataSet>(n);
    ds->setProvider(provider.get());
    m_providers.push_back(std::move(provider));
    m_direct.push_back(std::move(ds));
    return m_direct.back().get();
}
