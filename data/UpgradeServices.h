#pragma once

#include <QDate>
#include <QList>
#include <functional>

// What the schema upgrade needs of the client data modules, kept narrow so that the script does
// not depend on their datasets. The main client module installs its own while it lives; without
// them the upgrade uses plain statements.
class UpgradeServices
{
public:
    virtual ~UpgradeServices() = default;
    // Writes the later of the date and the company's latest entry invoice date for the
    // product into PRODUTO.DT_ULTIMA_ENTRADA.
    virtual void aplicaDataUltimaEntradaEstoque(int idEmpresa, int idProduto, const QDate &data) = 0;
    // Keys of every company, in key order.
    virtual QList<int> empresas() = 0;
};

// Replaces the services (nullptr restores the built-in ones, which use plain statements).
void setUpgradeServices(UpgradeServices *services);
// The installed services; nullptr while the built-in ones serve.
UpgradeServices *installedUpgradeServices();

// Runs the whole schema upgrade on the main connection and records this program's version in
// the database (throws what the upgrade throws); set by the upgrade, which lives above the data
// modules that start it.
inline std::function<void()> runSchemaUpgrade;
