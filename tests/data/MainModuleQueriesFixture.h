#pragma once

#include "MainModuleFixture.h"

#include "data/DMServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/EventWait.h"

#include <QStringList>

// A main-module test whose wait windows take no pause, with helpers for the rows the party,
// report, cheque, consignment and renegotiation cases share.
class MainModuleQueriesTest : public MainModuleTest
{
protected:
    void SetUp() override
    {
        MainModuleTest::SetUp();
        m_pause = EventWait::showPauseMs;
        EventWait::showPauseMs = 0;
    }
    void TearDown() override
    {
        EventWait::showPauseMs = m_pause;
        MainModuleTest::TearDown();
    }

    void aMunicipality(int id, const QString &nome, const QString &uf, int ibge = 0)
    {
        db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                     "values (:pa0, :pa1, :pa1, :pa2, :pa3)",
                     {id, nome, uf, ibge});
    }
    void aRegion(int seller, int company, const QString &descricao)
    {
        db().execute("insert into VENDEDOR_REGIAO (ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (:pa0, :pa1, :pa2)",
                     {company, seller, descricao});
    }
    // The values of one column over the rows of a dataset.
    static QStringList column(ClientDataSet *ds, const char *field)
    {
        QStringList out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(field)->asString();
        return out;
    }
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        QSqlQuery q = db().query(sql, params);
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }

private:
    int m_pause = 0;
};
