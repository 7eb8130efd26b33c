#pragma once

#include "support/TestDatabase.h"

#include <QDate>
#include <QString>

// A test of the main client data module on a new database, with helpers that write the
// business rows its cases need (directly, not through the module under test).
class MainModuleTest : public DatabaseTest
{
protected:
    // A company besides the placeholder company 1.
    void aCompany(int id);
    // A catalogue product, with the sector, sub-sector, brand, NCM code and tax rate it points
    // to; its key comes from the product generator.
    int aProduct(const QString &barcode, double prCusto = 0);
    void aStockRow(int product, int company, double estoque, double prCusto = 0);
    double stockOf(int product, int company);
    void aSeller(int id, int company, const QString &nome);
    void aCustomer(int id, int company, const QString &nome, int seller = 1);
    void aSupplier(int id);
    // The customer (supplier) a document of the test names, registered when it is not yet: the
    // database keeps every document's party. 0 names none.
    void ensureCustomer(int id, int company);
    void ensureSupplier(int id);
    // A sale of company 1 by customer 1 and seller 1 (created when missing).
    void aSale(int id, const QDate &date, double totalBruto, double desconto, double liquido);
    void aSaleItem(int id, int sale, int product, double quantidade, double custo);
    // An invoice of company 1 from supplier 1 (created when missing).
    void anInvoice(int id, const QString &tipoOperacao, const QDate &emissao, double total,
                   int numOrcamento = 0);
    void anInvoiceItem(int id, int invoice, int product, double quantidade, double total);

private:
    void ensureCatalogueParents();
    void ensureSalesParents();
    bool m_catalogue = false;
    bool m_sales = false;
};
