#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>

class ClientDataSet;

// A catalogue test on a new database: a second company besides company 1, both with general
// settings, and helpers that write the rows a case needs straight into the database.
class ProductsTest : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sector with one sub-sector per description given (numbered from 1).
    void aSector(int id, const QString &descricao, const QStringList &subSetores = {"GERAL"});
    // A product of sector 1 with a stock row in each company listed; its key from the
    // product generator.
    struct Product
    {
        QString descricao = {};
        QString codbar = {};
        QList<int> empresas = {1, 2};
        QString ativo = "S";
        QString servico = "N";
        int tipo = 1;
        double prVenda = 10;
        QString ref = "";
        int marca = 1;
    };
    int aProduct(const Product &p);
    void aSupplier(int id, const QString &nome, const QString &depositante = "N");
    void aLink(int product, int supplier);
    // A general setting of both companies ("S", "N" or anything).
    void setting(const QString &column, const QVariant &value);

    // The values of one column of a dataset's rows, in order.
    static QStringList column(ClientDataSet *dataSet, const QString &field);
};
