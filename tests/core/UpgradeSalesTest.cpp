/*
 * Runs the database upgrade again on a Firebird database that already has the current layout, and
 * checks what it leaves in the sales, invoice, restaurant and app tables. A typical test first
 * shapes the data it needs, by writing rows with empty columns or by dropping columns, keys or
 * tables back to an older layout, then calls upgrade() and reads the outcome with SQL. Rows go in
 * through insertRow(), which learns the required columns and foreign keys from the system tables.
 * Where a test calls upgrade() twice, the second call proves that a repeated run changes nothing
 * more. A few tests skip the upgrade and examine the tables and triggers as they stand.
 */
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "core/upgrade/ReestruturarDBSql.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// The upgrade of sales, NF-e and NFC-e, restaurant and ordering-app tables, checked on a copy
// of a database that the upgrade has already brought up to date.
class UpgradeSalesTest : public DatabaseTest
{
protected:
    // Empties the collected messages before the run, so that a later look at messages->texts()
    // concerns the last run alone. The test of the number sequence depends on this when it expects
    // no messages after two runs.
    void upgrade()
    {
        messages->clear();
        ExecutarReestruturacao();
    }

    // Inserts a row with the given values; the test names only what it is about. Every other
    // column that must be filled gets the key of an existing row when it is a foreign key (a
    // row is made when the referenced table has none), a new key when it belongs to the
    // primary key, and a neutral value of its type otherwise.
    void insertRow(const QString &table, SqlParams values, int depth = 0)
    {
        // Stops the recursion through foreign keys: the test's own row has depth 0 and rows made
        // for it may reach depth 3. Two tables that require each other would otherwise call back
        // and forth without end. The assertion leaves only the current call; the caller then finds
        // that its second search still has no row and fails as well.
        ASSERT_LT(depth, 4) << "foreign keys too deep from " << table.toStdString();
        // A column is required when it, or the domain it is based on, forbids null and neither of
        // them has a default. Columns with a default are left out on purpose: the insert does not
        // name them and the database fills them in.
        const QStringList required = columnsWhere(table, "coalesce(rf.rdb$null_flag, "
                                                         "f.rdb$null_flag, 0) = 1 and "
                                                         "rf.rdb$default_source is null and "
                                                         "f.rdb$default_source is null");
        for (const Reference &r : referencesOf(table)) {
            // One required column is enough to make the whole key needed. A foreign key whose
            // columns may all be null is left empty, which keeps the number of extra rows small.
            bool needed = false;
            for (const QString &c : r.local)
                needed |= required.contains(c);
            // A key from a table to itself is passed over, because looking for a parent in an
            // empty table would insert into the same table again. If its column is required, it
            // gets a plain value in the last loop instead.
            if (!needed || r.table == table)
                continue;
            // The condition that is always true keeps the query valid when the test has given none
            // of the key's columns; the first row of the referenced table is then taken.
            QStringList where{"1 = 1"};
            SqlParams known;
            for (int i = 0; i < r.local.size(); ++i) {
                // Columns already given narrow the search, under the name they have in the
                // referenced table. For a key (A, B) to (X, Y) with only A = 5 given, the search
                // is "1 = 1 and X = :X" with X = 5, and B then comes from the Y of the row found.
                if (values.contains(r.local[i])) {
                    where << QStringLiteral("%1 = :%1").arg(r.remote[i]);
                    known[r.remote[i]] = values[r.local[i]];
                }
            }
            const QString pick = QStringLiteral("select first 1 %1 from %2 where %3")
                                     .arg(r.remote.join(','), r.table, where.join(" and "));
            QSqlQuery row = db().query(pick, known);
            // No row fits, so one is made that carries the known key values; the same query must
            // then find it. Passing on these values matters, since a parent with a key of its own
            // choosing would not match what the test gave.
            if (!row.next()) {
                insertRow(r.table, known, depth + 1);
                row = db().query(pick, known);
                ASSERT_TRUE(row.next()) << pick.toStdString();
            }
            // Copies the whole key from one row, so that its columns belong together. Later
            // references see these values too: once one key has settled the company, the next key
            // that shares that column searches within the same company.
            for (int i = 0; i < r.local.size(); ++i)
                values.insert(r.local[i], row.value(i));
        }
        // Field types in the Firebird system tables: 12 is DATE, 13 TIME, 35 TIMESTAMP, 14 CHAR
        // and 37 VARCHAR. Whatever is required and in none of these lists gets the number 0.
        const QStringList primaryKey = primaryKeyOf(table);
        const QStringList dates = columnsWhere(table, "f.rdb$field_type = 12");
        const QStringList times = columnsWhere(table, "f.rdb$field_type = 13");
        const QStringList stamps = columnsWhere(table, "f.rdb$field_type = 35");
        const QStringList texts = columnsWhere(table, "f.rdb$field_type in (14, 37)");
        for (const QString &c : required) {
            // A value given as QVariant() counts as given and is written as null. That is how
            // tests create rows with an empty column even where the column has a default.
            if (values.contains(c))
                continue;
            // The primary key is tested before the types, because a key stored as text or as a
            // number needs a new value in either case; the neutral "0" or 0 would collide on the
            // second row.
            if (primaryKey.contains(c))
                values[c] = nextKey(table, c);
            else if (dates.contains(c))
                values[c] = QDate(2020, 1, 2);
            else if (times.contains(c))
                values[c] = QTime(8, 0);
            else if (stamps.contains(c))
                values[c] = QDateTime(QDate(2020, 1, 2), QTime(8, 0));
            else
                values[c] = texts.contains(c) ? QVariant("0") : QVariant(0);
        }
        QStringList names, marks;
        // Each column name also serves as the name of its placeholder, so names, marks and bound
        // values come from the same map and cannot get out of step.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            marks << ':' + it.key();
        }
        db().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, names.join(','), marks.join(',')),
                     values);
    }

    // One foreign key. The column local[i] refers to remote[i] of the table, so both lists have
    // the same length and order.
    struct Reference
    {
        QString table;
        QStringList local, remote;
    };

    // Reads one line per key column and groups the lines by constraint name. The join on the field
    // position pairs the first column of the key with the first column of the key it refers to,
    // and so on; without it a key of two columns would give four mixed pairs.
    QList<Reference> referencesOf(const QString &table)
    {
        QSqlQuery q = db().query(
            "select trim(rc.rdb$constraint_name), trim(uq.rdb$relation_name), "
            "trim(s.rdb$field_name), trim(us.rdb$field_name) "
            "from rdb$relation_constraints rc "
            "join rdb$ref_constraints r on r.rdb$constraint_name = rc.rdb$constraint_name "
            "join rdb$relation_constraints uq on uq.rdb$constraint_name = r.rdb$const_name_uq "
            "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
            "join rdb$index_segments us on us.rdb$index_name = uq.rdb$index_name "
            "and us.rdb$field_position = s.rdb$field_position "
            "where rc.rdb$relation_name = :pa0 and rc.rdb$constraint_type = 'FOREIGN KEY' "
            "order by 1, s.rdb$field_position",
            {table});
        QMap<QString, Reference> byName;
        while (q.next()) {
            // The first line of a constraint creates its entry and the following lines add to it.
            // The table name is set again each time, to the same value. Since the map is sorted by
            // name, insertRow() handles the keys in the same order on every run.
            Reference &r = byName[q.value(0).toString()];
            r.table = q.value(1).toString();
            r.local << q.value(2).toString();
            r.remote << q.value(3).toString();
        }
        return byName.values();
    }

    // Gives the columns in no particular order, which is enough because insertRow() only asks
    // whether a column is among them.
    QStringList primaryKeyOf(const QString &table)
    {
        QStringList out;
        QSqlQuery q = db().query(
            "select trim(s.rdb$field_name) from rdb$relation_constraints rc "
            "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
            "where rc.rdb$relation_name = :pa0 and rc.rdb$constraint_type = 'PRIMARY KEY'",
            {table});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The condition goes into the SQL text as it is and may use the aliases rf for the column and
    // f for its domain. Computed columns are left out, since an insert cannot write them. The trim
    // removes the blanks that pad names in the system tables; with them a comparison with a plain
    // name would fail.
    QStringList columnsWhere(const QString &table, const char *condition)
    {
        QStringList out;
        QSqlQuery q = db().query(
            QStringLiteral("select trim(rf.rdb$field_name) from rdb$relation_fields rf "
                           "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                           "where rf.rdb$relation_name = :pa0 and f.rdb$computed_blr is null "
                           "and %1")
                .arg(QLatin1String(condition)),
            {table});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The cast makes the maximum numeric, so that a text key "10" counts as more than "9". An
    // empty table gives 0 + 1 = 1. A key holding text that is not a number makes the cast fail,
    // and such a key must be given by the test.
    QVariant nextKey(const QString &table, const QString &column)
    {
        return scalar(QStringLiteral("select coalesce(max(cast(%1 as integer)), 0) + 1 from %2")
                          .arg(column, table));
    }

    // Returns the columns in their table order, so that a comparison with a list checks the order
    // as well. Without a connection the main database is read. A table that does not exist gives
    // an empty list, not an error.
    QStringList columnsOf(const QString &table, SqlConnection *connection = nullptr)
    {
        QStringList out;
        QSqlQuery q = (connection ? *connection : db())
                          .query("select trim(rdb$field_name) from rdb$relation_fields where "
                                 "rdb$relation_name = :pa0 order by rdb$field_position",
                                 {table});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The name must be in capitals, as the system table stores unquoted names. A view of that name
    // would count too, since views are listed in the same place.
    bool tableExists(const QString &table)
    {
        return count("rdb$relations", QStringLiteral("rdb$relation_name = '%1'").arg(table)) == 1;
    }

    // A text form that shows every stored decimal place.
    QString text(const QString &sql)
    {
        // The cast happens in the database, before the number can pass through a double and lose
        // places. The table rdb$database has a single row, so the query returns exactly one value.
        return scalar(QStringLiteral("select cast((%1) as varchar(60)) from rdb$database").arg(sql))
            .toString();
    }

    // The column is put into the SQL text because a placeholder can stand only for a value. The
    // result is a plain QVariant, so that callers can tell a null from a zero.
    QVariant ofSale(const char *column, int sale)
    {
        return scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0")
                          .arg(QLatin1String(column)),
                      {sale});
    }

    // Needs both numbers, because items are counted within their sale: item 1 exists under sale
    // 601 and again under sale 801.
    QVariant ofItem(const char *column, int sale, int item)
    {
        return scalar(QStringLiteral("select %1 from CUPOMITEM where IDCUPOM = :pa0 and ID = :pa1")
                          .arg(QLatin1String(column)),
                      {sale, item});
    }

    // The upgrade may have seeded the code already, and a second insert with the same ID would
    // break the primary key, hence the count first.
    void ensureCfop(const char *id)
    {
        if (count("CFOP", QStringLiteral("ID = '%1'").arg(id)) == 0)
            insertRow("CFOP", {{"ID", id}, {"DESCRICAO", "Venda"}});
    }

    // The sale number, company and CFOP are put in after the caller's values and replace them if
    // both name the same column. The code must exist before the row refers to it.
    void insertSale(int id, SqlParams values = {})
    {
        ensureCfop("5.101");
        values.insert("IDCUPOM", id);
        values.insert("ID_EMPRESA", 1);
        values.insert("ID_CFOP", "5.101");
        insertRow("CUPOMFISCAL", values);
    }

    // As in insertSale(), the item's keys, company and CFOP win over the caller's values. The
    // tests insert the sale first.
    void insertSaleItem(int sale, int id, SqlParams values = {})
    {
        ensureCfop("5.101");
        values.insert("ID", id);
        values.insert("IDCUPOM", sale);
        values.insert("ID_EMPRESA", 1);
        values.insert("ID_CFOP", "5.101");
        insertRow("CUPOMITEM", values);
    }
};

TEST_F(UpgradeSalesTest, EveryCompanyHasOneIssuerSettingsRowAlsoACompanyAddedLater)
{
    ASSERT_EQ(count("NFE_CONFIGURACAO", "ID = 1 and ID_EMPRESA = 1"), 1);
    // A mark on the row of company 1: if the upgrade replaced the row instead of leaving it, the
    // serial would no longer read the same.
    db().execute("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_SERIE = 'A1-REAL' where ID = 1");
    insertRow("EMPRESA", {{"ID", 2}, {"NOMEFANTASIA", "FILIAL"}, {"RAZAOSOCIAL", "FILIAL"}});
    insertRow("EMPRESA", {{"ID", 3}, {"NOMEFANTASIA", "LOJA 3"}, {"RAZAOSOCIAL", "LOJA 3"}});
    upgrade();
    // The first run adds the rows of companies 2 and 3. The second must find them and add none, so
    // the count stays at 3.
    upgrade();
    EXPECT_EQ(count("NFE_CONFIGURACAO"), 3);
    EXPECT_EQ(count("NFE_CONFIGURACAO", "ID = ID_EMPRESA and ID_EMPRESA in (1, 2, 3)"), 3);
    EXPECT_EQ(scalar("select CERTIFICADO_DIGITAL_SERIE from NFE_CONFIGURACAO where ID = 1"),
              "A1-REAL");
    // Five settings are read as one text: three times "N", then "SP", then "3.10". A single null
    // among them would make the whole text null, so this also proves that each one is filled.
    EXPECT_EQ(scalar("select SALVAR_XML || USAR_NFCE || USAR_NFE_DIRETO || WEBSERVICE_UF || "
                     "VERSAO_PROCESSO_EMISSAO from NFE_CONFIGURACAO where ID = 3"),
              "NNNSP3.10");
    // The key to the company carries no name of its own; repeated runs must not add another.
    EXPECT_EQ(count("rdb$relation_constraints", "rdb$relation_name = 'NFE_CONFIGURACAO' "
                                                "and rdb$constraint_type = 'FOREIGN KEY'"),
              1);
}

TEST_F(UpgradeSalesTest, ReferenceTablesHoldTheirRows)
{
    // The destination's number is appended to this text. The result is the internal rate and the
    // interstate rate from state 35, for instance "17.50/7.00" for destination 11.
    const QString difal = "select ALIQUOTA_INTERNA || '/' || ALIQUOTA_INTERESTADUAL "
                          "from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = 35 and ID_UF_DESTINO = ";
    const QString uf =
        "select ESTADO || '/' || UF_ESTADO || '/' || ID_UF_REGIAO from UF where ID = ";
    // Everything is compared as text, so the accents and the two decimals of the rates count. The
    // 26 destinations of state 35 agree with the 28 rows of UF less the state itself and the entry
    // 99 for abroad.
    const std::pair<QString, QString> cases[] = {
        {"select count(*) from UF", "28"},
        {uf + "35", "São Paulo/SP/3"},
        {uf + "99", "Exterior/EX/0"},
        {uf + "53", "Distrito Federal/DF/5"},
        {"select count(*) from UF_REGIAO", "6"},
        {"select REGIAO_UF from UF_REGIAO where ID = 5", "Região Centro-Oeste"},
        {"select count(*) from NFCE_FORMAPAGTO", "10"},
        {"select DESCRICAO from NFCE_FORMAPAGTO where ID = 3", "Cartão de Crédito"},
        {"select DESCRICAO from NFCE_FORMAPAGTO where ID = 13", "Vale Combustível"},
        {"select count(*) from NFCE_BANDEIRACARTAO", "6"},
        {"select DESCRICAO from NFCE_BANDEIRACARTAO where ID = 0", "Nenhuma"},
        {"select CODIGO from PAIS where ID = 2", "639"},
        {"select NOME_PTBR || '/' || SIGLA2 from PAIS where ID = 1", "Brasil/BR"},
        {"select NOME || '/' || UF || '/' || NOMEACENTUADO from MUNICIPIO where ID = -1",
         "EXTERIOR/EX/Exterior"},
        {"select DESCRICAO from TIPOPRODUTO where ID = 1", "Produto Final para Venda"},
        {"select count(*) from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = 35", "26"},
        {difal + "11", "17.50/7.00"},
        {difal + "42", "17.00/12.00"},
        {difal + "53", "18.00/7.00"},
        {difal + "43", "18.00/12.00"},
    };
    for (const auto &[sql, expected] : cases)
        EXPECT_EQ(scalar(sql).toString(), expected) << sql.toStdString();
}

TEST_F(UpgradeSalesTest, TheFiscalArchiveTableGoesToTheArchiveDatabase)
{
    // The archive starts as an empty database in the test's own folder, so every table found in it
    // afterwards comes from the upgrade.
    const QString archive = m_dir.filePath("DBNFE.FDB");
    const ConnectionParams p = TDMServer::firebirdDefaults();
    FirebirdAdmin::createDatabase(archive, p.user, p.password);
    IniFile ini(m_dir.filePath("dbxconnections.ini"));
    ini.writeString("DBNFE", "Database", archive);
    ASSERT_TRUE(ini.save());
    // Comes after the new path is saved: a connection still open from earlier would keep pointing
    // to the previous archive, while the next use after the release opens the one named in the
    // settings.
    DMServer->ConexaoDBNFe->releaseThreadConnection();
    upgrade();
    SqlConnection *nfe = DMServer->ConexaoDBNFe;
    EXPECT_EQ(columnsOf("ARQUIVOSNFE", nfe),
              QStringList({"ID", "ID_EMPRESA", "ID_SUBEMPRESA", "DATANFE", "NUMNFE", "SERIE",
                           "PROTOCOLO", "CODIGORETORNO", "STATUSINTERNO", "TIPONOTAINTERNO",
                           "ID_NF_CUPOM", "ARQUIVO", "XML"}));
    EXPECT_EQ(nfe->value("select count(*) from rdb$indices where rdb$relation_name = 'ARQUIVOSNFE' "
                         "and rdb$index_name in ('IDX_NUMNFE', 'IDX_ID_NF_CUPOM', "
                         "'IDX_ID_EMPRESA', 'IDX_ID_DATANFE')"),
              4);
    // An empty list means the table does not exist there: only the archive's own statements may
    // run on this connection, not those of the main database.
    EXPECT_EQ(columnsOf("NFE_CONFIGURACAO", nfe), QStringList());
    nfe->releaseThreadConnection();
}

TEST_F(UpgradeSalesTest, AnUnreachableArchiveDatabaseDoesNotStopTheRun)
{
    IniFile ini(m_dir.filePath("dbxconnections.ini"));
    // The path names a file that nobody creates, so opening the archive fails during the run.
    ini.writeString("DBNFE", "Database", m_dir.filePath("NAO_EXISTE.FDB"));
    ASSERT_TRUE(ini.save());
    DMServer->ConexaoDBNFe->releaseThreadConnection();
    // Serves as a marker. The table can be back after the run only if the upgrade went on past the
    // failure and reached the step that creates it.
    db().execute("drop table CUPOM_MESAS");
    EXPECT_NO_THROW(upgrade());
    // A step after the archive's statements still ran.
    EXPECT_TRUE(tableExists("CUPOM_MESAS"));
}

TEST_F(UpgradeSalesTest, RowsFromBeforeTheUpgradeGetTheValuesOfTheirNewColumns)
{
    // Written as an explicit null, so the upgrade has something to fill whatever default the
    // column has.
    insertSale(501, {{"TOTALTROCA", QVariant()}});
    // Empties the three columns after the insert, so that none of them can hold a value from a
    // default before the upgrade runs.
    db().execute("update CUPOMFISCAL set ID_TRANSPORTADORA = null, TIPO_FRETE = null, "
                 "FINALIDADE = null where IDCUPOM = 501");
    insertRow("MUNICIPIO", {{"ID", 9001}, {"NOME", "NOVA"}, {"MOSTRAR_APP", QVariant()}});
    insertRow("LANCAMENTO_A_RECEBER", {{"ID", 9001},
                                       {"ID_EMPRESA", 1},
                                       {"DT_VENCIMENTO", QDate(2024, 5, 10)},
                                       {"DATA_ALT", QVariant()}});
    upgrade();
    // Carrier 0 is the placeholder carrier; freight mode 9 is "no transport"; purpose 1 normal.
    EXPECT_EQ(ofSale("ID_TRANSPORTADORA", 501), 0);
    EXPECT_EQ(ofSale("TIPO_FRETE", 501), 9);
    EXPECT_EQ(ofSale("FINALIDADE", 501), 1);
    EXPECT_EQ(ofSale("TOTALTROCA", 501).toDouble(), 0.0);
    // The sale now refers to carrier 0, so the row with that number must exist, and just once.
    EXPECT_EQ(count("TRANSPORTADORA", "ID = 0 and RAZAOSOCIAL = 'TRANSPORTADORA VERIFICAR'"), 1);
    // An existing municipality is not offered in the ordering app.
    EXPECT_EQ(scalar("select MOSTRAR_APP from MUNICIPIO where ID = 9001"), "N");
    // A receivable that never changed reads its due date as its change date.
    EXPECT_EQ(scalar("select DATA_ALT from LANCAMENTO_A_RECEBER where ID = 9001").toDateTime(),
              QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
}

TEST_F(UpgradeSalesTest, QuantitiesKeepFourDecimalPlaces)
{
    insertSale(601);
    // The quantity is given as text, so no binary fraction comes between the test and the column.
    insertSaleItem(601, 1, {{"QUANTIDADE", "1.2345"}});
    insertRow("NOTAFISCAL_ITEM", {{"ID", 1}, {"ID_NOTAFISCAL", 601}, {"QUANTIDADE", "1.2345"}});
    upgrade();
    EXPECT_EQ(text("select QUANTIDADE from CUPOMITEM where ID = 1 and IDCUPOM = 601"), "1.2345");
    EXPECT_EQ(text("select QUANTIDADE from NOTAFISCAL_ITEM where ID = 1 and ID_NOTAFISCAL = 601"),
              "1.2345");
    // Firebird stores the number of decimals as a negative scale, so -4 means four places. The
    // check on the definition complements the one on the values: it holds for future rows too.
    for (const char *table : {"CUPOMITEM", "NOTAFISCAL_ITEM"})
        EXPECT_EQ(scalar("select f.rdb$field_scale from rdb$relation_fields rf "
                         "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                         "where rf.rdb$relation_name = :pa0 and rf.rdb$field_name = 'QUANTIDADE'",
                         {table}),
                  -4)
            << table;
}

TEST_F(UpgradeSalesTest, ExistingDocumentsGetTheirModelBeforeSalesSentAsXmlGetTheirStatus)
{
    // The first three fields describe the sale before the upgrade, the last two what is expected
    // after it.
    struct Case
    {
        int sale;
        QVariant situacao, enviado;
        int modelo;
        QString depois;
    };
    // The status found decides the model: A, C and E give 55, while R or none gives 0. Only then
    // does an empty status become "I" if the XML was sent. Sale 704 shows the order: it has no
    // status when the models are set, so it gets 0, and "I" afterwards. Sale 705 was not sent and
    // stays without a status.
    const Case cases[] = {
        {701, "A", "S", 55, "A"}, {702, "C", "N", 55, "C"}, {703, "E", {}, 55, "E"},
        {704, {}, "S", 0, "I"},   {705, {}, "N", 0, ""},    {706, "R", "S", 0, "R"},
    };
    // MODELO_NF is written as null, since a value already there would leave the upgrade nothing to
    // decide.
    for (const Case &c : cases)
        insertSale(c.sale, {{"NFE_SITUACAO", c.situacao}, {"XMLNFEENVIADO", c.enviado},
                            {"MODELO_NF", QVariant()}});
    insertRow("NOTAFISCAL", {{"ID", 701}, {"NFE_SITUACAO", "C"}, {"MODELO_NF", QVariant()}});
    upgrade();
    // A later run sees the models already set and changes nothing.
    upgrade();
    for (const Case &c : cases) {
        EXPECT_EQ(ofSale("MODELO_NF", c.sale), c.modelo) << c.sale;
        // A null status reads as empty text here, which is what sale 705 expects.
        EXPECT_EQ(ofSale("NFE_SITUACAO", c.sale).toString(), c.depois) << c.sale;
    }
    EXPECT_EQ(scalar("select MODELO_NF from NOTAFISCAL where ID = 701"), 55);
}

TEST_F(UpgradeSalesTest, IcmsOfOldSalesIsFixedOnceWhenTheirNFeColumnsArrive)
{
    // Documents of the current layout keep what was recorded: an exempt sale, an item at 4 %.
    insertSale(801, {{"TOTALLIQUIDO", 100}, {"TOTICMS", 0}, {"BASE_CALC_ICMS", 100}});
    // Item 1 is consistent at its own rate, 4 % of 50 being 2. Were it recalculated at 18 %, its
    // tax would change to 9, so the first run is easy to tell from the second.
    insertSaleItem(801, 1, {{"QUANTIDADE", 3}, {"ICMS", 4}, {"BASE_ICMS", 50}, {"VALOR_ICMS", 2}});
    insertSaleItem(801, 2, {{"ICMS", QVariant()}, {"BASE_ICMS", 50}});
    upgrade();
    EXPECT_EQ(ofSale("TOTICMS", 801).toDouble(), 0.0);
    EXPECT_EQ(ofItem("ICMS", 801, 1).toDouble(), 4.0);
    // An item without a rate is taxed at 18 % on every run.
    EXPECT_EQ(ofItem("ICMS", 801, 2).toDouble(), 18.0);
    // The base of 50 at 18 % gives 9.
    EXPECT_EQ(ofItem("VALOR_ICMS", 801, 2).toDouble(), 9.0);

    // The same rows in a database from before the NF-e layout are brought to 18 %.
    db().execute("alter table CUPOMFISCAL drop BASE_CALC_ICMS");
    // The absence of these two columns is what marks a database as older; each table has its own
    // marker, so both are dropped. The rows themselves stay, which lets the same sale go through
    // both paths.
    db().execute("alter table CUPOMITEM drop QTDE_EXPEDIDO");
    // Ends the connection that changed the tables, so that the upgrade works on a new one that
    // sees the current columns.
    db().releaseThreadConnection();
    upgrade();
    // The base returns from the sale's net total of 100, and the tax becomes 18 % of it. For item
    // 1 the kept base of 50 gives 9, and the dispatched quantity is copied from its quantity of 3.
    EXPECT_EQ(ofSale("BASE_CALC_ICMS", 801).toDouble(), 100.0);
    EXPECT_EQ(ofSale("TOTICMS", 801).toDouble(), 18.0);
    EXPECT_EQ(ofItem("ICMS", 801, 1).toDouble(), 18.0);
    EXPECT_EQ(ofItem("VALOR_ICMS", 801, 1).toDouble(), 9.0);
    EXPECT_EQ(ofItem("QTDE_EXPEDIDO", 801, 1), 3);

    // Later exempt sales keep their zero on the next run.
    db().execute("update CUPOMFISCAL set TOTICMS = 0 where IDCUPOM = 801");
    // The base column exists again, so this run must not treat the sale as old. If it did, the
    // zero would turn back into 18.
    upgrade();
    EXPECT_EQ(ofSale("TOTICMS", 801).toDouble(), 0.0);
}

TEST_F(UpgradeSalesTest, TheCashDateOfASaleIsTheDayOfItsCashBook)
{
    const QDate monday(2024, 3, 4), tuesday(2024, 3, 5);
    insertRow("CAIXA", {{"ID", 71}, {"ID_EMPRESA", 1}, {"DATA", monday}});
    insertRow("CAIXA", {{"ID", 72}, {"ID_EMPRESA", 1}, {"DATA", tuesday}});
    // Counts up across all payments, so that each one gets its own movement number, starting with
    // 701.
    int movement = 700;
    // Books one payment: a movement in the given cash book and the link from the sale to it. The
    // upgrade can reach the day only along this path, since the sale itself does not name a cash
    // book.
    auto pay = [&](int sale, int caixa) {
        ++movement;
        insertRow("CAIXA_MOVIMENTO", {{"ID", movement}, {"ID_EMPRESA", 1}, {"ID_CAIXA", caixa}});
        insertRow("CUPOMFISCAL_CAIXA_MOVIMENTO", {{"ID_CUPOM", sale},
                                                  {"ID_CAIXA_MOVIMENTO", movement},
                                                  {"ID_EMPRESA", 1},
                                                  {"ID_CAIXA", caixa}});
    };
    insertSale(901);
    pay(901, 71);
    // Two movements in the same cash book still give one day, so their number must not matter,
    // only the number of different dates.
    insertSale(902);
    pay(902, 72);
    pay(902, 72);
    // Movements on two different days: which day is the sale's is not known.
    insertSale(903);
    pay(903, 71);
    pay(903, 72);
    // This sale has a date already, which must win over the Monday of its cash book.
    insertSale(904, {{"DT_CAIXA", QDate(2024, 1, 1)}});
    pay(904, 71);
    upgrade();
    EXPECT_EQ(ofSale("DT_CAIXA", 901).toDate(), monday);
    EXPECT_EQ(ofSale("DT_CAIXA", 902).toDate(), tuesday);
    EXPECT_TRUE(ofSale("DT_CAIXA", 903).isNull());
    EXPECT_EQ(ofSale("DT_CAIXA", 904).toDate(), QDate(2024, 1, 1));
}

TEST_F(UpgradeSalesTest, EveryUpdateOfAStockRowLeavesADailySnapshot)
{
    ensureCfop("5.101");
    insertRow("PRODUTO", {{"ID", 9101}, {"CODBAR", "789"}, {"PRCUSTO", 2.5},
                          {"ID_TIPOPRODUTO", 1}, {"ID_CFOP", "5.101"}});
    insertRow("PRODUTOESTOQUE", {{"ID_EMPRESA", 1}, {"ID_PRODUTO", 9101}, {"ESTOQUE", 10}});
    // The insert alone must leave no snapshot, so the rows counted later come from the two
    // updates.
    EXPECT_EQ(count("PRODUTOESTOQUEDIARIO", "ID_PRODUTO = 9101"), 0);
    db().execute("update PRODUTOESTOQUE set ESTOQUE = 7 where ID_PRODUTO = 9101");
    // Writes the same stock again. A snapshot is still expected, which shows that any update
    // counts and not only a change of quantity; hence two rows with 7. Their cost of 2.5 is the
    // product's cost price.
    db().execute("update PRODUTOESTOQUE set ESTOQUE = 7 where ID_PRODUTO = 9101");
    EXPECT_EQ(count("PRODUTOESTOQUEDIARIO", "ID_EMPRESA = 1 and ID_PRODUTO = 9101 and "
                                            "ESTOQUEDIA = 7 and PR_CUSTO_MEDIO = 2.5 and "
                                            "DIA is not null and ID is not null"),
              2);
    // An existing stock row shows in the ordering app.
    upgrade();
    EXPECT_EQ(scalar("select MOSTRAR_APP from PRODUTOESTOQUE where ID_PRODUTO = 9101"), "S");
}

TEST_F(UpgradeSalesTest, RestaurantOrdersLiveWithTheSaleAndTriangularInvoicesNameTheSale)
{
    for (const char *gone : {"PEDIDOS", "PEDIDOS_ITENS", "PEDIDOS_MESAS", "PEDIDOS_PAGAMENTO",
                             "PEDIDOS_CAIXA_MOVIMENTO"})
        EXPECT_FALSE(tableExists(gone)) << gone;
    for (const char *kept :
         {"MESAS_COMANDAS", "CUPOM_MESAS", "PDV", "PDV_SINCRONIZAR", "CUPOMITEM_GRUPO",
          "CUPOMITEM_DIFAL", "NOTAFISCAL_ITEM_DIFAL", "TRIB_DIFAL_FCP", "NOTAFISCAL_ITEM_DI",
          "NF_ITEM_DI_ADICAO", "ECF_TIPOPAGTO", "SAT", "CAIXA_VALORES_ADIC", "ETIQUETA_EMPRESA",
          "FISCO_IBPT"})
        EXPECT_TRUE(tableExists(kept)) << kept;
    // The two flags stay for the reports of pending triangular operations.
    EXPECT_EQ(columnsOf("NOTAFISCAL_TRIANGULO"),
              QStringList({"ID", "ID_NOTAFISCAL", "ID_EMPRESA", "RECEBEU_NF_CLIENTE",
                           "CONSUMIU_ESTOQUE", "ID_CUPOMFISCAL"}));
    // Skips the first 14 columns and compares the rest, names and order alike. A column added at
    // the end therefore makes this list fail.
    EXPECT_EQ(columnsOf("PDV").mid(14),
              QStringList({"TIPO_CONEXAO", "TIPO_NF", "SOLICITAR_SENHA", "PW_SUPERVISOR",
                           "PW_GERENTE", "PW_CHEFE_CAIXA", "VENDER_COM_ESTOQUE_ZERO",
                           "CODBAR_BALANCA", "IMPORTAR_LACTO_REC", "IMPORTAR_CAMPOS_DEMARCADOS",
                           "TIPO_IMPRESSAO_PDV", "PRECO_VIAGEM_FIXO", "IMPRIMIR_SANGRIA",
                           "SENHA_DESCONTO", "VER_CONTAS_REC",
                           "ID_CLIENTE_CAD"}));
    // A sale deleted takes its tables along.
    insertSale(1001);
    insertRow("MESAS_COMANDAS", {{"NUMERO", 12}});
    // The test did not choose the table's ID, so the highest one is taken for the link.
    db().execute("insert into CUPOM_MESAS (ID_CUPOM, ID_EMPRESA, ID_MESA) "
                 "select 1001, 1, max(ID) from MESAS_COMANDAS");
    // Nothing deletes the link explicitly; it has to go with the sale inside the database.
    db().execute("delete from CUPOMFISCAL where IDCUPOM = 1001");
    EXPECT_EQ(count("CUPOM_MESAS", "ID_CUPOM = 1001"), 0);
}

TEST_F(UpgradeSalesTest, DeletingACustomerOrAPreRegistrationDeletesItsAppLogin)
{
    // The customer is inserted before its login, so that insertRow() finds this very row when it
    // looks for the parent.
    insertRow("CLIENTE", {{"ID", 9201}, {"ID_EMPRESA", 1}, {"NOME", "CLIENTE APP"}});
    insertRow("CLIENTE_USER_APP", {{"ID_CLIENTE", 9201}, {"ID_EMPRESA", 1}, {"NOME_USUARIO", "a"}});
    db().execute("delete from CLIENTE where ID = 9201");
    EXPECT_EQ(count("CLIENTE_USER_APP", "ID_CLIENTE = 9201"), 0);

    // A date far in the past is passed on purpose: reading today's date back proves that the
    // database replaces the given value.
    insertRow("PRE_CLIENTE", {{"ID", 9202}, {"ID_EMPRESA", 1}, {"NOME", "PRÉ CADASTRO"},
                              {"DTCADASTRO", QDate(2000, 1, 1)}});
    // Every write stamps the registration date.
    EXPECT_EQ(scalar("select DTCADASTRO from PRE_CLIENTE where ID = 9202").toDate(),
              QDate::currentDate());
    insertRow("PRE_CLIENTE_USER_APP",
              {{"ID_CLIENTE", 9202}, {"ID_EMPRESA", 1}, {"NOME_USUARIO", "p"}});
    db().execute("delete from PRE_CLIENTE where ID = 9202");
    EXPECT_EQ(count("PRE_CLIENTE_USER_APP", "ID_CLIENTE = 9202"), 0);
}

// A database of the version that numbered the NF-e and the NFC-e from one sequence: its numbers
// (one stored twice by two workstations) become numbers of both models, the key and the last
// number's index follow the model, and each model goes on after the last number drawn, without
// giving either one of them again. A later run changes nothing.
TEST_F(UpgradeSalesTest, NumbersDrawnFromOneSequenceCountForBothModelsAfterTheUpgrade)
{
    // The key and the computed index both use MODELO, so they have to go before the column can be
    // dropped.
    db().execute("alter table SEQUENCIAL_NFE drop constraint UK_SEQUENCIAL_NFE_MODELO");
    db().execute("drop index IDX_SEQ_NFE_MODELO_ULTIMO");
    db().execute("alter table SEQUENCIAL_NFE drop MODELO");
    db().execute("alter table SEQUENCIAL_NFE add constraint UK_SEQUENCIAL_NFE_NUMERO unique "
                 "(ID_EMPRESA, SERIE, NUM_NOTA)");
    // Padding to nine digits makes the text order equal to the numeric order: "00000009" becomes
    // "1/1/000000009" and sorts below "1/1/000000010". Being descending, the index has the last
    // number of a series first.
    db().execute("create descending index IDX_SEQ_NFE_ULTIMO on SEQUENCIAL_NFE computed by "
                 "(ID_EMPRESA || '/' || SERIE || '/' || LPAD(TRIM(NUM_NOTA), 9, '0'))");
    for (const char *numero : {"00000007", "00000008", "00000009"})
        db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (:pa0, '1', 1)",
                     {QString::fromLatin1(numero)});
    upgrade();
    upgrade();
    // Model 0 stands for a number that counts for both models. The total of 3 shows that the rows
    // were converted in place and not copied once per model.
    EXPECT_EQ(scalar("select count(*) from SEQUENCIAL_NFE where MODELO = 0"), 3);
    EXPECT_EQ(scalar("select count(*) from SEQUENCIAL_NFE"), 3);
    EXPECT_EQ(scalar("select count(*) from rdb$relation_constraints where rdb$constraint_name in "
                     "('UK_SEQUENCIAL_NFE_NUMERO')"),
              0);
    EXPECT_EQ(scalar("select count(*) from rdb$indices where rdb$index_name in "
                     "('UK_SEQUENCIAL_NFE_MODELO', 'IDX_SEQ_NFE_MODELO_ULTIMO')"),
              2);
    // Both models may use number 10 of the series, each once.
    for (int modelo : {55, 65})
        db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA, MODELO) "
                     "values ('00000010', '1', 1, :pa0)",
                     {modelo});
    // This is the second 10 for model 65 in the same company and series, which the new key must
    // refuse. The pair inserted just before differs in the model and is accepted.
    EXPECT_THROW(db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA, MODELO) "
                              "values ('00000010', '1', 1, 65)"),
                 DatabaseError);
    // A workstation of the earlier version records a number of both models.
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000011', '1', 1)");
    EXPECT_EQ(scalar("select MODELO from SEQUENCIAL_NFE where NUM_NOTA = '00000011'"), 0);
    // Checks the second upgrade, since upgrade() clears the messages of the first.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
}

TEST_F(UpgradeSalesTest, EveryMoneyColumnOfADocumentHoldsNineDigitsBeforeTheComma)
{
    // The exact columns with places (money, taxes and their rates) of every table of a sale,
    // nota, quote, order or service order, their items and payments, as the catalogue has
    // them: "TABLE.COLUMN precision,scale".
    auto narrowColumns = [&] {
        QStringList out;
        // Types 7, 8 and 16 are SMALLINT, INTEGER and BIGINT, in which Firebird keeps exact
        // decimals. The scale is negated to give the number of places. The condition on the view
        // source leaves out views, whose columns cannot be widened themselves.
        QSqlQuery q = db().query(
            "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_precision, "
            "-f.rdb$field_scale, f.rdb$field_type from rdb$relation_fields rf "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
            "where r.rdb$view_blr is null and f.rdb$field_scale < 0 "
            "and f.rdb$field_type in (7, 8, 16) and (rf.rdb$relation_name like 'CUPOM%' "
            "or rf.rdb$relation_name like 'NOTAFISCAL%' or rf.rdb$relation_name like 'ORCAMENTO%' "
            "or rf.rdb$relation_name like 'PEDIDO%' or rf.rdb$relation_name like 'ORDEMSERVICO%' "
            "or rf.rdb$relation_name like 'OSPAGAMENTO%') order by 1, 2");
        // An empty result would also come from a query that matches nothing, so the columns
        // examined are counted and must exceed 200.
        int seen = 0;
        while (q.next()) {
            ++seen;
            // 999.999.999,99 needs nine digits before the comma.
            if (q.value(2).toInt() - q.value(3).toInt() < 9)
                out << QStringLiteral("%1.%2 %3,%4")
                           .arg(q.value(0).toString(), q.value(1).toString())
                           .arg(q.value(2).toInt())
                           .arg(q.value(3).toInt());
        }
        EXPECT_GT(seen, 200) << "the documents' columns were not found";
        return out;
    };
    EXPECT_EQ(narrowColumns(), QStringList());

    // An older installation's sale and service order, whose PIS and COFINS totals held four
    // and seven digits before the comma: the upgrade widens them and keeps what they hold.
    db().execute("alter table CUPOMFISCAL drop TOTCOFINS");
    db().execute("alter table CUPOMFISCAL add TOTCOFINS decimal(12,8)");
    db().execute("alter table ORDEMSERVICO drop TOTPIS");
    db().execute("alter table ORDEMSERVICO add TOTPIS decimal(9,2)");
    // Proves that the search does find narrow columns: 12 - 8 leaves four digits and 9 - 2 leaves
    // seven, both under nine. Without this the empty lists before and after would say little.
    ASSERT_EQ(narrowColumns(), QStringList({"CUPOMFISCAL.TOTCOFINS 12,8",
                                            "ORDEMSERVICO.TOTPIS 9,2"}));
    // Both values fill their old column to the last digit, so any loss while widening would show.
    insertSale(701, {{"TOTCOFINS", "9999.12345678"}});
    insertRow("ORDEMSERVICO", {{"ID", 701}, {"ID_EMPRESA", 1}, {"TOTPIS", "9999999.99"}});
    upgrade();
    EXPECT_EQ(narrowColumns(), QStringList());
    EXPECT_EQ(text("select TOTCOFINS from CUPOMFISCAL where IDCUPOM = 701"), "9999.12345678");
    EXPECT_EQ(text("select TOTPIS from ORDEMSERVICO where ID = 701"), "9999999.99");
    // A sale of 1.000.000,00 at COFINS 7,6 %: 76.000,00, with its eight places.
    db().execute("update CUPOMFISCAL set TOTCOFINS = 76000.12345678 where IDCUPOM = 701");
    // Five digits before the comma did not fit the old column of four, so the update itself
    // depends on the widening.
    EXPECT_EQ(text("select TOTCOFINS from CUPOMFISCAL where IDCUPOM = 701"), "76000.12345678");
}
