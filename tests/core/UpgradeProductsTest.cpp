/*
 * Checks what a run of the database upgrade does to products, units, promotions, payment groups,
 * warehouse addresses and purchase orders in a Firebird database. The tests arrange rows through
 * the fixture's insertRow or plain SQL, then call the whole run, or in one case a single step, and
 * read the outcome back with field, count and scalar. Where a rule must hold on repeated runs, the
 * test runs the upgrade again, often after spoiling a value in between. Other tests write rows
 * straight away, because what they check is a trigger, a key or a cascade in the schema itself.
 */
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <tuple>

namespace {

// Records what the last-entry step asks of the stock service.
class RecordingServices final : public UpgradeServices
{
public:
    // Construction installs the recorder as the upgrade's service and destruction takes it out
    // again, so its scope decides who answers. Code that should reach the built-in service must
    // run after the recorder's block has closed.
    RecordingServices() { setUpgradeServices(this); }
    ~RecordingServices() override { setUpgradeServices(nullptr); }
    void aplicaDataUltimaEntradaEstoque(int idEmpresa, int idProduto, const QDate &data) override
    {
        // A set forgets order and exact repeats: two identical calls count as one. Two different
        // dates for the same company and product would stay as two entries and make a comparison
        // fail.
        calls.insert({idEmpresa, idProduto, data.toString(Qt::ISODate)});
    }
    // Names company 1 only, while the last-entry test also expects a call for company 2, so that
    // expectation does not rest on this list.
    QList<int> empresas() override { return {1}; }

    std::set<std::tuple<int, int, QString>> calls;
};

// The abbreviations the upgrade must seed. The unit test compares the table's row count with the
// size of this array, so a unit added to the upgrade's list has to be added here as well.
const char *const kListedUnits[] = {
    "AMPOLA", "BALDE", "BANDEJ", "BARRA", "BISNAG", "BLOCO", "BOBINA", "BOMB", "CAPS", "CART",
    "CENTO", "CJ", "CM", "CM2", "CX", "CX2", "CX3", "CX5", "CX10", "CX15", "CX20", "CX25",
    "CX50", "CX100", "DISP", "DUZIA", "EMBAL", "FARDO", "FOLHA", "FRASCO", "GALAO", "GF",
    "GRAMAS", "JOGO", "KG", "KIT", "LATA", "LITRO", "M", "M2", "M3", "MILHEI", "ML", "MWH",
    "PACOTE", "PALETE", "PARES", "PC", "POTE", "K", "RESMA", "ROLO", "SACO", "SACOLA",
    "TAMBOR", "TANQUE", "TON", "TUBO", "UNID", "VASIL", "VIDRO",
};

} // namespace

class UpgradeProductsTest : public DatabaseTest
{
protected:
    void upgrade()
    {
        // Messages left by earlier work are dropped, so what the list holds afterwards comes from
        // this run.
        messages->clear();
        ExecutarReestruturacao();
    }

    // Inserts a row with the given values (a null QVariant writes NULL); every other column
    // the table requires takes a neutral value (the placeholder rows the upgrade seeds, else
    // 0, 'N' or now), so a test names only what it is about.
    void insertRow(const QString &table, QVariantMap values)
    {
        // The NCM placeholder below is key 1, so that row has to exist before the product refers
        // to it. A caller that gives its own ID_NCM_SH gets no such row and must see to the
        // reference itself.
        if (table == "PRODUTO" && !values.contains("ID_NCM_SH")
            && count("PRODUTO_NCM_SH", "ID = 1") == 0)
            db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH) values (1, '00000000')");
        // These values go before the lookup of a referenced table's first row, so a column listed
        // here gets the same key whatever rows a test has added.
        static const QVariantMap kPlaceholders = {
            {"ID_TIPOPRODUTO", 1}, {"ID_ESTACAO", 0}, {"ID_FORMAPAGAMENTO_GRUPO", 0},
            {"ID_DESCONTO_VIP", 0}, {"ID_COLABORADOR", 0}, {"ID_EMPRESA", 1},
            {"ID_CFOP", "5.102"}, {"ID_NCM_SH", 1}, {"ID_PAIS", 1}};
        // Finds the columns that are NOT NULL and have no default, neither of their own nor from
        // their domain. Columns with a default are left to the engine. The names are trimmed
        // because the system tables pad them with blanks, and a padded name would match no key of
        // the map.
        QSqlQuery q = db().query(
            "select trim(rf.rdb$field_name), f.rdb$field_type from rdb$relation_fields rf "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "where rf.rdb$relation_name = :pa0 and rf.rdb$null_flag = 1 "
            "and rf.rdb$default_source is null and f.rdb$default_source is null",
            {table});
        while (q.next()) {
            const QString column = q.value(0).toString();
            // A key holding a null QVariant counts as given, so it is not filled here and reaches
            // the statement as NULL. Tests use this to make a trigger supply the key.
            if (values.contains(column))
                continue;
            if (kPlaceholders.contains(column)) {
                values[column] = kPlaceholders.value(column);
                continue;
            }
            // A required reference takes the first row of the table it points to.
            const QVariant parent = firstReferencedKey(table, column);
            if (!parent.isNull()) {
                values[column] = parent;
                continue;
            }
            // The engine's type codes: 12 is a date, 13 a time, 35 a timestamp, 14 and 37 are
            // text. 'N' fits even a one-character column; the remaining types take 0.
            switch (q.value(1).toInt()) {
            case 12: values[column] = QDate::currentDate(); break;
            case 13: values[column] = QTime::currentTime(); break;
            case 35: values[column] = QDateTime::currentDateTime(); break;
            case 14: case 37: values[column] = "N"; break;
            default: values[column] = kPlaceholders.value(column, 0);
            }
        }
        QStringList columns, params;
        SqlParams bound;
        // Names and placeholders are appended in the same turn, so the two lists stay aligned.
        // With DESCRICAOECF 'NOVO' and a null ID, the lists receive DESCRICAOECF, ID and
        // :VDESCRICAOECF, NULL, and only the first value is bound.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            // Written as text: the driver sends a bound NULL as 0 to a NOT NULL column.
            if (it.value().isNull()) {
                params << "NULL";
                continue;
            }
            params << ":V" + it.key();
            bound.insert(":V" + it.key(), it.value());
        }
        db().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, columns.join(','), params.join(',')),
                     bound);
    }

    // A product of brand 1; without a key it takes one from its generator.
    void addProduct(QVariantMap values)
    {
        // The brand is made by the first call only; a test that adds several products would
        // otherwise insert key 1 twice.
        if (count("PRODUTO_MARCA", "ID = 1") == 0)
            insertRow("PRODUTO_MARCA", {{"ID", 1}, {"DESCRICAO", "MARCA"}});
        // insert replaces an existing entry, so a brand or bar code given by the caller is
        // overwritten.
        values.insert("ID_PRODUTO_MARCA", 1);
        values.insert("CODBAR", "789");
        insertRow("PRODUTO", values);
    }

    // The issue date is also written as the entry or exit date, so these invoices do not show
    // which of the two columns a step reads.
    void addInvoice(int id, int empresa, const QDate &emissao, const QList<int> &produtos,
                    const char *tipo = "E")
    {
        insertRow("NOTAFISCAL", {{"ID", id}, {"ID_EMPRESA", empresa}, {"DATA_EMISSAO", emissao},
                                 {"DATA_ENTRADA_SAIDA", emissao}, {"TIPO_NOTA", tipo}});
        // Item keys derive from the invoice's: invoice 1 with products 10 and 11 gets items 101
        // and 102, invoice 2 starts at 201. Beyond 100 products the keys would run into those of
        // the next invoice.
        int item = id * 100;
        for (int produto : produtos)
            insertRow("NOTAFISCAL_ITEM",
                      {{"ID", ++item}, {"ID_NOTAFISCAL", id}, {"ID_PRODUTO", produto}});
    }

    void addCompany(int id)
    {
        insertRow("EMPRESA", {{"ID", id}, {"NOMEFANTASIA", "FILIAL"}, {"RAZAOSOCIAL", "FILIAL"}});
    }

    // One column of the row that the condition selects.
    QVariant field(const QString &table, const QString &column, const QString &where)
    {
        // The three texts are pasted into the statement as they are, so the column may be an
        // expression and the table a join. Values inside the condition must already be quoted.
        return scalar(QStringLiteral("select %1 from %2 where %3").arg(column, table, where));
    }

    // Every row of the tables, as text, in key order.
    QString rowsOf(const QStringList &tables)
    {
        QString out;
        for (const QString &table : tables) {
            // The fixed order makes two snapshots comparable as plain text. It sorts by the first
            // two columns because some tables repeat the first one, such as the address tables
            // with ID 0 for each company.
            QSqlQuery q = db().query(QStringLiteral("select * from %1 order by 1, 2").arg(table));
            out += table + ":\n";
            while (q.next()) {
                QStringList cells;
                // NULL and an empty text both become an empty cell, so a change from one to the
                // other does not show.
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out += cells.join('|') + '\n';
            }
        }
        return out;
    }
};

TEST_F(UpgradeProductsTest, TheLastEntryStepHandsEachCompanysLatestInvoiceToTheStockService)
{
    addCompany(2);
    for (int id : {10, 11, 12})
        addProduct({{"ID", id}});
    // Product 11 gets its older invoice last, under the higher key 4, so only a choice by date
    // yields 2024-01-05. Product 10 has a later date in company 2 than in company 1, which shows
    // that companies are kept apart. Product 12 has no invoice and must cause no call.
    addInvoice(1, 1, QDate(2024, 1, 5), {10, 11});
    addInvoice(2, 1, QDate(2024, 3, 1), {10}, "S"); // an exit invoice counts too
    addInvoice(3, 2, QDate(2024, 4, 1), {10});
    addInvoice(4, 1, QDate(2023, 12, 1), {11});
    {
        RecordingServices services;
        AtualizarDataUltimaEntrada();
        const std::set<std::tuple<int, int, QString>> expected = {
            {1, 10, "2024-03-01"}, {1, 11, "2024-01-05"}, {2, 10, "2024-04-01"}};
        EXPECT_EQ(services.calls, expected);
    }
    // The built-in service writes the date into the product; a product without invoices
    // keeps the date it has.
    db().execute("update PRODUTO set DT_ULTIMA_ENTRADA = '2020-06-30'");
    // Only product 11 is checked for a new date: its invoices belong to one company, so the result
    // does not depend on the order in which companies are handled. Product 10 has dates in two.
    AtualizarDataUltimaEntrada();
    EXPECT_EQ(field("PRODUTO", "DT_ULTIMA_ENTRADA", "ID = 11").toDate(), QDate(2024, 1, 5));
    EXPECT_EQ(field("PRODUTO", "DT_ULTIMA_ENTRADA", "ID = 12").toDate(), QDate(2020, 6, 30));
}

TEST_F(UpgradeProductsTest, AFailingInvoiceQueryEndsTheWholeRun)
{
    // This row serves as a marker. The purchase-order step would put it back, so its absence at
    // the end proves that the run did not get that far.
    db().execute("delete from COLABORADORES where ID = 0");
    // The items' dependants go first, or the engine refuses to drop the table.
    QSqlQuery refs = db().query(
        "select trim(fk.rdb$relation_name), trim(fk.rdb$constraint_name) "
        "from rdb$ref_constraints r "
        "join rdb$relation_constraints fk on fk.rdb$constraint_name = r.rdb$constraint_name "
        "join rdb$relation_constraints pk on pk.rdb$constraint_name = r.rdb$const_name_uq "
        "where pk.rdb$relation_name = 'NOTAFISCAL_ITEM'");
    // The statements are collected first and run afterwards, so the query over the system tables
    // is read to its end before the schema it describes changes.
    QStringList drops;
    while (refs.next())
        drops << QStringLiteral("alter table %1 drop constraint %2")
                     .arg(refs.value(0).toString(), refs.value(1).toString());
    for (const QString &drop : drops)
        db().execute(drop);
    db().execute("drop table NOTAFISCAL_ITEM");
    messages->clear();
    int passos = 0;
    {
        // Keeps the highest step reported, which still tells how far the run came after the
        // exception has left it.
        const Upgrade::ProgressListener ouvinte([&](const Upgrade::Progress &p) {
            passos = std::max(passos, p.step);
        });
        // ExecutarScript passes over a missing table in a script statement, but the invoice
        // query's error is not treated that way: it reaches the caller as a DatabaseError.
        EXPECT_THROW(ExecutarReestruturacao(), DatabaseError);
    }
    // The run had begun (it asks nothing first) and stopped at the failing step.
    EXPECT_GT(passos, 1);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    // The purchase-order step, later in the run, never ran.
    EXPECT_EQ(count("COLABORADORES", "ID = 0"), 0);
}

TEST_F(UpgradeProductsTest, AProductWithoutKeyTakesTheNextKeyAndTodayAndEveryChangeIsStamped)
{
    upgrade(); // the trigger is made again on every run
    // gen_id with 0 reads the generator without moving it. If it stands at 41, the next product
    // must get 42. It is read after the upgrade so that nothing the run does to the generator can
    // falsify the number.
    const int next = scalar("select gen_id(GEN_PRODUTO_ID, 0) from rdb$database").toInt() + 1;
    addProduct({{"ID", QVariant()}, {"DESCRICAOECF", "NOVO"}});
    const QString novo = QStringLiteral("ID = %1").arg(next);
    EXPECT_EQ(field("PRODUTO", "DESCRICAOECF", novo).toString(), "NOVO");
    EXPECT_EQ(field("PRODUTO", "DTCADASTRO", novo).toDate(), QDate::currentDate());
    EXPECT_EQ(field("PRODUTO", "DT_ULTIMA_ENTRADA", novo).toDate(), QDate::currentDate());

    addProduct({{"ID", 500}, {"DTCADASTRO", QDate(2015, 2, 3)}});
    EXPECT_EQ(field("PRODUTO", "DTCADASTRO", "ID = 500").toDate(), QDate(2015, 2, 3));
    // The trigger replaces even a stamp written explicitly: 2001 is sent and today is stored. The
    // registration date above is the opposite case, where a given value stays.
    db().execute("update PRODUTO set DATA_ALT = '2001-01-01 10:00:00' where ID = 500");
    EXPECT_EQ(field("PRODUTO", "cast(DATA_ALT as date)", "ID = 500").toDate(),
              QDate::currentDate());
}

TEST_F(UpgradeProductsTest, TheUnitListSeedsEachUnitOnceAndRestoresItsDescriptionAndMultiplier)
{
    // CX belongs to the list and is spoiled in both columns, so the run must restore it. Unit FL
    // is not in the list, and its multiplier 6 has to survive.
    db().execute("update UNIDADEMEDIDA set DESCRICAO = 'CAIXINHA', MULTIPLICADOR = 12 "
                 "where UN_MED_ABREVIATURA = 'CX'");
    insertRow("UNIDADEMEDIDA", {{"ID", 900}, {"DESCRICAO", "FORA DA LISTA"},
                                {"UN_MED_ABREVIATURA", "FL"}, {"MULTIPLICADOR", 6}});
    upgrade();
    upgrade();
    for (const char *abbreviation : kListedUnits) {
        const QString where = QStringLiteral("UN_MED_ABREVIATURA = '%1'").arg(abbreviation);
        EXPECT_EQ(count("UNIDADEMEDIDA", where), 1) << abbreviation;
    }
    // Beside the listed units: the one outside the list and the placeholder row -1.
    EXPECT_EQ(count("UNIDADEMEDIDA", "ID > 0"), int(std::size(kListedUnits)) + 1);
    EXPECT_EQ(field("UNIDADEMEDIDA", "DESCRICAO", "UN_MED_ABREVIATURA = 'CX'").toString(), "CAIXA");
    EXPECT_EQ(field("UNIDADEMEDIDA", "MULTIPLICADOR", "UN_MED_ABREVIATURA = 'CX'").toDouble(), 1.0);
    EXPECT_EQ(field("UNIDADEMEDIDA", "DESCRICAO", "UN_MED_ABREVIATURA = 'M3'").toString(),
              "METRO CÚBICO");
    EXPECT_EQ(field("UNIDADEMEDIDA", "MULTIPLICADOR", "ID = 900").toDouble(), 6.0);
    // Comparing the filtered count with the full one demands these flags of every row, including
    // unit 900 and the placeholder.
    EXPECT_EQ(count("UNIDADEMEDIDA", "ATIVO = 'S' and MOSTRAR_ROMANEIO = 'S' and "
                                     "MOSTRAR_ATRIBUTOS_ENTRADA = 'N'"),
              count("UNIDADEMEDIDA"));
}

TEST_F(UpgradeProductsTest, AUnitWithoutMultiplierReadsOneAfterEveryRun)
{
    insertRow("UNIDADEMEDIDA", {{"ID", 900}, {"DESCRICAO", "ZERO"}, {"UN_MED_ABREVIATURA", "Z0"},
                                {"MULTIPLICADOR", 0}});
    insertRow("UNIDADEMEDIDA", {{"ID", 901}, {"DESCRICAO", "NULO"}, {"UN_MED_ABREVIATURA", "Z1"}});
    insertRow("UNIDADEMEDIDA", {{"ID", 902}, {"DESCRICAO", "DUZIA DE PARES"},
                                {"UN_MED_ABREVIATURA", "Z2"}, {"MULTIPLICADOR", 24}});
    for (int run = 0; run < 2; ++run) {
        upgrade();
        EXPECT_EQ(field("UNIDADEMEDIDA", "MULTIPLICADOR", "ID = 900").toDouble(), 1.0);
        EXPECT_EQ(field("UNIDADEMEDIDA", "MULTIPLICADOR", "ID = 901").toDouble(), 1.0);
        EXPECT_EQ(field("UNIDADEMEDIDA", "MULTIPLICADOR", "ID = 902").toDouble(), 24.0);
        // Puts the zero back so that the second pass must repair it again; a correction made only
        // on the first run would fail there.
        db().execute("update UNIDADEMEDIDA set MULTIPLICADOR = 0 where ID = 900");
    }
}

TEST_F(UpgradeProductsTest, OlderRowsTakeTheirDefaultsOnceAndKeepLaterValues)
{
    for (int setor : {1, 2})
        insertRow("PRODUTOSETOR", {{"IDSETOR", setor}, {"DESCRICAO", "SETOR"}});
    addProduct({{"ID", 10}, {"ID_PRODUTOSETOR", 1}, {"ID_PRODUTOSUBSETOR", 0},
                {"ID_UNIDADEMEDIDA", 1}, {"ATIVO", "S"}});
    addProduct({{"ID", 11}, {"ID_PRODUTOSETOR", 2}, {"ID_PRODUTOSUBSETOR", 0},
                {"ID_UNIDADEMEDIDA", 2}});
    // The rows must look as if they came from before these columns were filled, so anything the
    // inserts or triggers supplied is cleared. The stock and purchase rows get the same treatment
    // below.
    db().execute("update PRODUTO set ID_UNIDADE_MEDIDA_ENTRADA = null, DESCONTO_VIP = null");
    insertRow("PRODUTOESTOQUE", {{"ID_EMPRESA", 1}, {"ID_PRODUTO", 10}});
    db().execute("update PRODUTOESTOQUE set ID_PRODUTOSETOR = null, ID_PRODUTOSUBSETOR = null, "
                 "ATIVO = null");
    insertRow("PEDIDO_COMPRA", {{"ID", 1}});
    insertRow("PEDIDO_COMPRA_ITEM", {{"ID", 1}, {"ID_PEDIDO_COMPRA", 1}, {"ID_PRODUTO", 10},
                                     {"QUANTIDADE", 10}, {"QUANTIDADE_ENTREGUE", 4}});
    db().execute("update PEDIDO_COMPRA_ITEM set SALDO_RECEBER = null");

    upgrade();
    // Products of sector 1 leave sub-sector 0; other sectors keep it.
    EXPECT_EQ(field("PRODUTO", "ID_PRODUTOSUBSETOR", "ID = 10").toInt(), 1);
    EXPECT_EQ(field("PRODUTO", "ID_PRODUTOSUBSETOR", "ID = 11").toInt(), 0);
    EXPECT_EQ(field("PRODUTO", "ID_UNIDADE_MEDIDA_ENTRADA", "ID = 11").toInt(), 2);
    EXPECT_EQ(field("PRODUTO", "DESCONTO_VIP", "ID = 11").toDouble(), 0.0);
    // The stock row was filled from the product before the sub-sector fix ran.
    EXPECT_EQ(field("PRODUTOESTOQUE", "ID_PRODUTOSETOR || '/' || ID_PRODUTOSUBSETOR || '/' || "
                                      "ATIVO", "ID_PRODUTO = 10").toString(),
              "1/0/S");
    // Ordered 10 less delivered 4 leaves 6 to receive.
    EXPECT_EQ(field("PEDIDO_COMPRA_ITEM", "SALDO_RECEBER", "ID = 1").toDouble(), 6.0);

    // Calculated again, the balance would be 10 - 5 = 5. Keeping 3 shows that only a missing
    // balance is filled.
    db().execute("update PEDIDO_COMPRA_ITEM set SALDO_RECEBER = 3, QUANTIDADE_ENTREGUE = 5");
    db().execute("update PRODUTO set ID_UNIDADE_MEDIDA_ENTRADA = 7, ID_PRODUTOSUBSETOR = 0 "
                 "where ID = 10");
    upgrade();
    EXPECT_EQ(field("PEDIDO_COMPRA_ITEM", "SALDO_RECEBER", "ID = 1").toDouble(), 3.0);
    EXPECT_EQ(field("PRODUTO", "ID_UNIDADE_MEDIDA_ENTRADA", "ID = 10").toInt(), 7);
    // Unlike the values above, the sub-sector rule applies on each run: the 0 written back to a
    // product of sector 1 becomes 1 again.
    EXPECT_EQ(field("PRODUTO", "ID_PRODUTOSUBSETOR", "ID = 10").toInt(), 1);
}

TEST_F(UpgradeProductsTest, ACustomerOfAnOlderVersionStartsAtVipLevelZero)
{
    // The constraint goes first because the engine will not drop a column that a foreign key uses.
    // The customer is inserted while the column is gone, so its level can only come from the
    // upgrade.
    db().execute("alter table CLIENTE drop constraint FK_CLIENTE_DESCONTO_VIP");
    db().execute("alter table CLIENTE drop ID_DESCONTO_VIP");
    insertRow("CLIENTE", {{"ID", 70}});
    upgrade();
    EXPECT_EQ(field("CLIENTE c join DESCONTO_VIP d on d.ID = c.ID_DESCONTO_VIP", "d.DESCRICAO",
                    "c.ID = 70")
                  .toString(),
              "Sem Desconto VIP");
    EXPECT_EQ(count("rdb$relation_fields", "rdb$relation_name = 'CLIENTE' and rdb$null_flag = 1 "
                                           "and rdb$field_name = 'ID_DESCONTO_VIP'"),
              1);
    // No level 99 exists, so the refusal shows that the foreign key dropped above is back.
    EXPECT_THROW(db().execute("update CLIENTE set ID_DESCONTO_VIP = 99 where ID = 70"),
                 DatabaseError);
}

TEST_F(UpgradeProductsTest, NewPaymentFormGroupsNeverCollideWithStoredOnes)
{
    const QString insertGroup =
        "insert into FORMAPAGAMENTO_GRUPO (DESCRICAO) values ('NOVO') returning ID";
    // After the seeded groups 0 to 4.
    EXPECT_EQ(scalar(insertGroup).toInt(), 6);
    upgrade();
    EXPECT_EQ(scalar(insertGroup).toInt(), 7);
    // A key given by hand can lie far above the generator. The following run must raise the
    // generator to 40, which makes the next key 41.
    db().execute("insert into FORMAPAGAMENTO_GRUPO (ID, DESCRICAO) values (40, 'IMPORTADO')");
    upgrade();
    EXPECT_EQ(scalar(insertGroup).toInt(), 41);
    // The five seeded groups plus 6, 7, 40 and 41.
    EXPECT_EQ(count("FORMAPAGAMENTO_GRUPO"), 9);
    EXPECT_EQ(field("FORMAPAGAMENTO_GRUPO", "DESCRICAO", "ID = 3").toString(), "A PRAZO CREDIÁRIO");
}

TEST_F(UpgradeProductsTest, APromotionKeepsAGivenRegistrationDateAndTakesItsRowsWhenDeleted)
{
    addProduct({{"ID", 10}});
    // Taken from the database's clock, the one that also stamps the row, so the comparison does
    // not depend on the test process's own clock. The year 2000 sent as DATA_ALT must be replaced
    // by a later moment.
    const QDateTime before = scalar("select current_timestamp from rdb$database").toDateTime();
    insertRow("PROMOCAO", {{"ID", 5}, {"NOME_PROMOCAO", "VERAO"},
                           {"DT_CADASTRO", QDate(2019, 1, 2)},
                           {"DATA_ALT", QDateTime(QDate(2000, 1, 1), QTime(0, 0))}});
    EXPECT_EQ(field("PROMOCAO", "DT_CADASTRO", "ID = 5").toDate(), QDate(2019, 1, 2));
    EXPECT_GE(field("PROMOCAO", "DATA_ALT", "ID = 5").toDateTime(), before);
    insertRow("PROMOCAO", {{"ID", QVariant()}, {"NOME_PROMOCAO", "INVERNO"}});
    EXPECT_EQ(field("PROMOCAO", "DT_CADASTRO", "NOME_PROMOCAO = 'INVERNO'").toDate(),
              QDate::currentDate());

    insertRow("PROMOCAO_ITEM", {{"ID_PROMOCAO", 5}, {"ID_PRODUTO", 10}});
    insertRow("PROMOCAO_EMPRESA", {{"ID_PROMOCAO", 5}, {"ID_EMPRESA", 1}});
    insertRow("PROMOCAO_PRECO", {{"ID_PROMOCAO", 5}, {"ID_FORMAPAGAMENTO_GRUPO", 1},
                                 {"VALOR_TAXA_PROMO", 10}});
    // One row per product of a promotion, whatever the payment group.
    EXPECT_THROW(insertRow("PROMOCAO_ITEM", {{"ID_PROMOCAO", 5}, {"ID_PRODUTO", 10}}),
                 DatabaseError);
    db().execute("delete from PROMOCAO where ID = 5");
    // Only promotion 5 had rows in these tables, so a count without a condition is enough to show
    // that the deletion reached all of them.
    for (const char *table : {"PROMOCAO_ITEM", "PROMOCAO_EMPRESA", "PROMOCAO_PRECO"})
        EXPECT_EQ(count(table), 0) << table;
}

TEST_F(UpgradeProductsTest, DeletingASaleDeletesItsLoyaltyRow)
{
    // The inserts follow the references: the loyalty plan names a payment form, and the loyalty
    // row names both the plan and the sale. Another order would meet a missing parent.
    insertRow("FORMAPAGAMENTO", {{"ID", 1}, {"ID_EMPRESA", 1}});
    insertRow("FIDELIDADE", {{"ID", 1}, {"ID_EMPRESA", 1}, {"DESCRICAO", "PONTOS"},
                             {"ID_FORMAPAGTO", 1}});
    insertRow("CUPOMFISCAL", {{"IDCUPOM", 30}, {"ID_EMPRESA", 1}});
    insertRow("FIDELIDADE_CUPOM", {{"ID_CUPOM", 30}, {"ID_EMPRESA", 1}, {"ID_FIDELIDADE", 1},
                                   {"CREDITO", 12}});
    db().execute("delete from CUPOMFISCAL where IDCUPOM = 30");
    EXPECT_EQ(count("FIDELIDADE_CUPOM"), 0);
}

TEST_F(UpgradeProductsTest, WarehousePlaceholdersFollowTheCompaniesAndTheLotCounterKeepsCounting)
{
    addCompany(2);
    db().execute("update PRODUTOSEQLOTE set SEQUENCIAL = 57");
    upgrade();
    for (const char *table : {"ENDERECO_ESTOQUE", "END_ESTOQUE_ALTURA", "END_ESTOQUE_NUMERO"}) {
        // ID 0 occurs once for each company, so ID alone does not identify a row here. The total
        // of 2 also rules out rows beside the placeholders.
        EXPECT_EQ(count(table), 2) << table;
        EXPECT_EQ(count(table, "ID = 0 and ID_EMPRESA in (1, 2) and ATIVO = 'S'"), 2) << table;
    }
    EXPECT_EQ(count("ENDERECO_ESTOQUE", "ENDERECO = 'Não Alocado'"), 2);
    // list joins all rows into one text, so this checks the number of rows and the counter
    // together: a second row would add another pair after 1:57.
    EXPECT_EQ(scalar("select list(ID || ':' || SEQUENCIAL) from PRODUTOSEQLOTE").toString(),
              "1:57");
    // A move between addresses must name an address, level and position that exist.
    EXPECT_EQ(count("rdb$relation_constraints", "rdb$relation_name = 'PRODUTO_ROMANEIO_HIST' and "
                                                "rdb$constraint_type = 'FOREIGN KEY'"),
              7);
}

TEST_F(UpgradeProductsTest, ASecondRunLeavesProductAndPurchaseRowsAsTheFirstLeftThem)
{
    insertRow("PRODUTOSETOR", {{"IDSETOR", 1}, {"DESCRICAO", "SETOR"}});
    // No registration date: its last entry date has nothing to start from.
    addProduct({{"ID", 10}, {"ID_PRODUTOSETOR", 1}, {"ID_PRODUTOSUBSETOR", 0},
                {"ID_UNIDADEMEDIDA", 1}});
    insertRow("PRODUTOESTOQUE", {{"ID_EMPRESA", 1}, {"ID_PRODUTO", 10}});
    insertRow("UNIDADEMEDIDA", {{"ID", 900}, {"DESCRICAO", "ZERO"}, {"UN_MED_ABREVIATURA", "Z0"},
                                {"MULTIPLICADOR", 0}});
    insertRow("PEDIDO_COMPRA", {{"ID", 1}});
    insertRow("PEDIDO_COMPRA_ITEM", {{"ID", 1}, {"ID_PEDIDO_COMPRA", 1}, {"ID_PRODUTO", 10},
                                     {"QUANTIDADE", 10}, {"QUANTIDADE_ENTREGUE", 4}});
    const QStringList tables = {
        "PRODUTO", "PRODUTOESTOQUE", "UNIDADEMEDIDA", "PEDIDO_COMPRA", "PEDIDO_COMPRA_ITEM",
        "FORMAPAGAMENTO_GRUPO", "DESCONTO_VIP", "COLABORADORES", "PRODUTO_ESTACAO",
        "TIPOESTOQUEDIA", "CENTRO_CUSTO", "ENDERECO_ESTOQUE", "END_ESTOQUE_ALTURA",
        "END_ESTOQUE_NUMERO"};
    // The first run may change rows, such as the zero multiplier of unit 900; the snapshot is
    // therefore taken after it. Every update of a product renews its DATA_ALT, so even a second
    // run that rewrote equal values could show up as a difference.
    upgrade();
    const QString first = rowsOf(tables);
    upgrade();
    EXPECT_EQ(rowsOf(tables), first);
}
