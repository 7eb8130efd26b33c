// Every column of the database that names a customer or a supplier keeps its party through a
// foreign key to the registry, found from the database's own catalogue: a table added later
// that names a party without a key fails here. Every such key is one the registry knows, so
// that its F3 names what holds the party, and goes with the party only where the row is a
// part of the party's own registry.
#include "support/TestDatabase.h"

#include "data/PartyDocuments.h"
#include "platform/data/SqlConnection.h"

#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using PartyDocuments::Documento;
using PartyDocuments::Parte;

struct Chave
{
    QString tabela, nome, cadastro, regra;
    QStringList colunas;
};

class PartyKeys : public DatabaseTest
{
protected:
    // The foreign keys to the customer and supplier registries, with their columns.
    QList<Chave> chavesDasPartes()
    {
        QList<Chave> out;
        QSqlQuery q = db().query(QStringLiteral(
            "select trim(C.RDB$RELATION_NAME), trim(C.RDB$CONSTRAINT_NAME), "
            "trim(U.RDB$RELATION_NAME), trim(R.RDB$DELETE_RULE), C.RDB$INDEX_NAME from "
            "RDB$RELATION_CONSTRAINTS C join RDB$REF_CONSTRAINTS R on "
            "R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME join RDB$RELATION_CONSTRAINTS U on "
            "U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ where U.RDB$RELATION_NAME in "
            "('CLIENTE', 'FORNECEDOR')"));
        while (q.next()) {
            // The key's columns in their order in the key (a list() of the segments has none).
            QStringList colunas;
            QSqlQuery segmentos = db().query(
                QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$INDEX_SEGMENTS where "
                               "RDB$INDEX_NAME = :pa0 order by RDB$FIELD_POSITION"),
                {q.value(4)});
            while (segmentos.next())
                colunas << segmentos.value(0).toString();
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), colunas});
        }
        return out;
    }

    // The columns of the tables (not views) whose name says they hold a customer's or a
    // supplier's key as the program writes it: ID_CLIENTE, ID_FORNECEDOR, ID_FORNEC and their
    // variants (ID_CLIENTE_NOVO), not the type of a party (ID_CLIENTETIPO) nor the key's own
    // column beside them (..._CAD).
    QList<std::pair<QString, QString>> colunasQueNomeiamUmaParte()
    {
        QList<std::pair<QString, QString>> out;
        QSqlQuery q = db().query(QStringLiteral(
            "select trim(F.RDB$RELATION_NAME), trim(F.RDB$FIELD_NAME) from RDB$RELATION_FIELDS F "
            "join RDB$RELATIONS T on T.RDB$RELATION_NAME = F.RDB$RELATION_NAME where "
            "coalesce(T.RDB$SYSTEM_FLAG, 0) = 0 and T.RDB$VIEW_BLR is null and "
            "trim(F.RDB$FIELD_NAME) similar to 'ID\\_?(CLIENTE|FORNEC|FORNECEDOR)(\\_[A-Z0-9_]+)?' "
            "escape '\\' and trim(F.RDB$FIELD_NAME) not similar to '%\\_CAD' escape '\\' "
            "order by 1, 2"));
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString()});
        return out;
    }
};

} // namespace

TEST_F(PartyKeys, EveryColumnThatNamesACustomerOrASupplierHasItsKey)
{
    const QList<Chave> chaves = chavesDasPartes();
    // A column with a key to another table names that table's row (a pre-registration's
    // customer, PRE_CLIENTE), not a party.
    QSqlQuery outras = db().query(QStringLiteral(
        "select trim(C.RDB$RELATION_NAME), trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C "
        "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME and S.RDB$FIELD_POSITION "
        "= 0 join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME join "
        "RDB$RELATION_CONSTRAINTS U on U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ where "
        "U.RDB$RELATION_NAME not in ('CLIENTE', 'FORNECEDOR')"));
    QSet<QString> deOutraTabela;
    while (outras.next())
        deOutraTabela.insert(outras.value(0).toString() + '.' + outras.value(1).toString());

    const QList<std::pair<QString, QString>> colunas = colunasQueNomeiamUmaParte();
    ASSERT_GT(colunas.size(), 30);
    QStringList semChave;
    for (const auto &[tabela, coluna] : colunas) {
        if (deOutraTabela.contains(tabela + '.' + coluna))
            continue;
        const bool temChave = std::any_of(chaves.begin(), chaves.end(), [&](const Chave &k) {
            return k.tabela == tabela
                   && (k.colunas.first() == coluna
                       || k.colunas.first() == coluna + QStringLiteral("_CAD"));
        });
        if (!temChave)
            semChave << tabela + '.' + coluna;
    }
    EXPECT_TRUE(semChave.isEmpty()) << "without a key to its party: "
                                    << semChave.join(QStringLiteral(", ")).toStdString();

    // Every key to a party is the registry's: its F3 names the documents it counts, and only
    // the registry's own parts go with the party.
    for (const Chave &k : chaves) {
        const Parte parte = k.cadastro == QLatin1String("CLIENTE") ? Parte::Cliente
                                                                   : Parte::Fornecedor;
        const auto &documentos = PartyDocuments::documentos(parte);
        const auto d = std::find_if(documentos.begin(), documentos.end(), [&](const Documento &d) {
            return QLatin1String(d.tabela) == k.tabela && PartyDocuments::nomeDaChave(d) == k.nome;
        });
        if (d == documentos.end()) {
            ADD_FAILURE() << "a key the registry does not know: " << k.nome.toStdString() << " of "
                          << k.tabela.toStdString();
            continue;
        }
        EXPECT_EQ(k.colunas.first(), PartyDocuments::colunaDaChave(*d)) << k.nome.toStdString();
        // A customer is the company's: its key names the document's company too.
        if (parte == Parte::Cliente) {
            EXPECT_EQ(k.colunas.value(1), PartyDocuments::colunaDaEmpresa(*d)) << k.nome.toStdString();
        }
        EXPECT_EQ(k.regra, d->vinculo == PartyDocuments::Vinculo::Acompanha
                               ? QStringLiteral("CASCADE")
                               : QStringLiteral("RESTRICT"))
            << k.nome.toStdString();
        // The key's column is kept by the table's trigger as the program writes its own.
        if (PartyDocuments::chaveDoCadastro(*d)) {
            EXPECT_EQ(count("RDB$TRIGGERS", QStringLiteral("RDB$TRIGGER_NAME = '%1' and "
                                                           "coalesce(RDB$TRIGGER_INACTIVE, 0) = 0")
                                                .arg(PartyDocuments::nomeDoGatilho(*d))),
                      1)
                << k.nome.toStdString();
        }
    }
}
