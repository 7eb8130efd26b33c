#pragma once

#include <QString>
#include <QTemporaryDir>

class SqlConnection;

// A new database in a folder of its own, with the server and client data modules created on
// it, for the benchmarks that read real rows. Everything goes when it is destroyed.
class BenchDatabase
{
public:
    BenchDatabase();
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    // The main connection of the server data module.
    SqlConnection &db();

    // Receivable instalments of company 1: spread over a thousand customers and ten sellers,
    // with interest, fines, discounts and partial payments.
    void fillReceivables(int instalments);

    // Synchronous writes on, as a shop's database has them (they are off while it is filled):
    // what a reading waits for on the disk is then in its figure.
    void writeAsAShop();

private:
    QTemporaryDir m_dir;
};
