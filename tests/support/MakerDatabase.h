#pragma once

#include "MariaDbServer.h"

#include <QString>

// The maker's vendor database for one test: a database of its own on the run's MariaDB server
// with the customer and municipality tables, and the server data module's vendor connection
// pointed at it. Create it after the data modules (DatabaseTest::SetUp).
class MakerDatabase
{
public:
    MakerDatabase();

    // A customer of the maker (an installation) with its CNPJ, the host its remote database
    // server answers at, and the version it is to install.
    void aCustomer(int id, const QString &cnpj, const QString &host,
                   const QString &versao = QStringLiteral("1.0.0"));
    void aMunicipality(int id, int cdPrevidencia, const QString &nome, const QString &uf);

    MariaDbDatabase &database() { return m_database; }

private:
    MariaDbDatabase m_database;
};
