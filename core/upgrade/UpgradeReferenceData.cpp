// Rows a database needs to be used offline from its first day: the country's municipalities
// and the customer type a customer saved without one points to.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

#include "dfe/model/FiscalText.h"
#include "platform/data/SqlConnection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The municipalities with their IBGE codes, as the statistics office publishes them
// ("ibge,name,uf_code,uf").
const char *const kMunicipalitiesFile = ":/upgrade/municipios-ibge.csv";

struct Municipality
{
    int ibge = 0;
    QString name;
    QString uf;
};

QList<Municipality> readMunicipalities()
{
    QFile f(QString::fromLatin1(kMunicipalitiesFile));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Tabela de referência não encontrada: %1")
                        .arg(QString::fromLatin1(kMunicipalitiesFile)));
    QList<Municipality> out;
    f.readLine(); // the header
    while (!f.atEnd()) {
        const QStringList cols = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        if (cols.size() < 4)
            continue;
        bool ok = false;
        const int ibge = cols[0].toInt(&ok);
        if (ok && ibge > 0)
            out << Municipality{ibge, cols[1].trimmed(), cols[3].trimmed()};
    }
    return out;
}

} // namespace

void closingMunicipalities()
{
    SqlConnection *c = Upgrade::mainConnection();
    try {
        // A database that holds municipalities keeps its own (their keys are in use): only
        // one with none of the country's gets the published list.
        if (c->exists(QStringLiteral("SELECT 1 FROM MUNICIPIO WHERE ID > 0")))
            return;
        const QList<Municipality> list = readMunicipalities();
        // The key is the IBGE code, which fiscal documents carry (CD_PREVIDENCIA); the name
        // is kept in upper case without accents for searches and as written for lists.
        SqlTransaction transaction(*c);
        QSqlQuery q(c->database());
        if (!q.prepare(QStringLiteral("INSERT INTO MUNICIPIO (ID, CD_PREVIDENCIA, CD_ZONAFRANCA, "
                                      "NOME, UF, NOMEACENTUADO) VALUES (?, ?, 0, ?, ?, ?)")))
            throw DatabaseError(SqlConnection::errorText(q.lastError()));
        for (const Municipality &m : list) {
            q.bindValue(0, m.ibge);
            q.bindValue(1, m.ibge);
            q.bindValue(2, FiscalText::removeAccents(m.name).toUpper().left(40));
            q.bindValue(3, m.uf);
            q.bindValue(4, m.name.left(40));
            if (!q.exec())
                throw DatabaseError(SqlConnection::errorText(q.lastError()));
        }
        transaction.commit();
    } catch (const Error &e) {
        Upgrade::stopOnLostDatabase(e);
        return;
    }
    // Municipalities registered later get keys after the seeded codes.
    keepGeneratorAboveKeys(QStringLiteral("GEN_MUNICIPIO_ID"), QStringLiteral("MUNICIPIO"), 0);
}

void closingDefaultCustomerType()
{
    // A customer saved without a type gets type 0: it must exist, or every list that joins
    // the customer to its type leaves the customer out.
    Upgrade::run("INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal')");
}
