#include "support/TestDatabase.h"

#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// An in-memory table of products used by the cursor, edit and order tests.
std::unique_ptr<ClientDataSet> products()
{
    auto ds = std::make_unique<ClientDataSet>("cdsProdutos");
    ds->declareFields("ID integer key; NOME string(10) req; PRECO decimal(15,2); "
                      "ATIVO char(1); CADASTRO date; xPreco string(20) calc");
    ds->onCalcFields = [](ClientDataSet &d) {
        d.fieldByName("xPreco")->setAsString("R$ " + QString::number(d.fieldByName("PRECO")->asFloat(), 'f', 2));
    };
    ds->createDataSet();
    const struct { int id; const char *nome; double preco; const char *ativo; } rows[] = {
        {1, "CANETA", 2.5, "S"}, {2, "LAPIS", 1.0, "S"}, {3, "BORRACHA", 1.0, "N"}, {4, "CADERNO", 15.9, "S"}};
    for (const auto &r : rows) {
        ds->append();
        ds->fieldByName("ID")->setAsInteger(r.id);
        ds->fieldByName("NOME")->setAsString(r.nome);
        ds->fieldByName("PRECO")->setAsFloat(r.preco);
        ds->fieldByName("ATIVO")->setAsString(r.ativo);
        ds->post();
    }
    ds->mergeChangeLog();
    return ds;
}

QStringList names(ClientDataSet &ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName("NOME")->asString();
    return out;
}

} // namespace

// The compact declaration of a dataset's fields: names, types with their sizes written with or
// without spaces, the marks and their arguments (a ";" inside parentheses stays in the item), and
// the items refused with their own message.
TEST(ClientDataSet, FieldDeclarationsAreReadAsWrittenAndMalformedOnesRefused)
{
    const std::vector<FieldDef> defs = parseFieldDefs(
        "  ID integer key;NOME string(50) req ; PRECO decimal ( 15 , 2 ) fmt(#,##0.00;-#,##0.00);"
        "SIGLA char; UF CHAR(2) default('SP');\n  OBS memo noapply;"
        "Perfil string(30) lookup(cdsPerfil, FKIDPERFIL=PKIDPERFIL, NOME) ; xMarca string(1) internal;"
        "CPF string(14) mask(999.999.999-99) calc; QTD numeric; ;");
    ASSERT_EQ(defs.size(), 10u);
    const struct
    {
        const char *name;
        FieldType type;
        int size, precision;
    } expected[] = {
        {"ID", FieldType::Integer, 0, 0},      {"NOME", FieldType::String, 50, 0},
        {"PRECO", FieldType::BCD, 2, 15},      {"SIGLA", FieldType::FixedChar, 1, 0},
        {"UF", FieldType::FixedChar, 2, 0},    {"OBS", FieldType::Memo, 0, 0},
        {"Perfil", FieldType::String, 30, 0},  {"xMarca", FieldType::String, 1, 0},
        {"CPF", FieldType::String, 14, 0},     {"QTD", FieldType::BCD, 0, 15},
    };
    for (size_t i = 0; i < defs.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(defs[i].name, expected[i].name);
        EXPECT_EQ(defs[i].type, expected[i].type);
        EXPECT_EQ(defs[i].size, expected[i].size);
        EXPECT_EQ(defs[i].precision, expected[i].precision);
    }
    EXPECT_TRUE(defs[0].key);
    EXPECT_TRUE(defs[1].required);
    EXPECT_EQ(defs[2].displayFormat, "#,##0.00;-#,##0.00");
    EXPECT_EQ(defs[4].defaultValue, "'SP'");
    EXPECT_FALSE(defs[5].applied);
    EXPECT_EQ(defs[6].kind, FieldKind::Lookup);
    EXPECT_EQ(defs[6].lookupDataSetName, "cdsPerfil");
    EXPECT_EQ(defs[6].keyFields, "FKIDPERFIL");
    EXPECT_EQ(defs[6].lookupKeyFields, "PKIDPERFIL");
    EXPECT_EQ(defs[6].lookupResultField, "NOME");
    EXPECT_TRUE(defs[7].internalCalc);
    EXPECT_EQ(defs[8].editMask, "999.999.999-99");
    EXPECT_EQ(defs[8].kind, FieldKind::Calculated);

    const struct
    {
        const char *declaration;
        const char *message;
    } refused[] = {
        {"ID", "Declaração de campo inválida: ID"},
        {"ID 12", "Declaração de campo inválida: ID 12"},
        {"ID inteiro", "Tipo de campo desconhecido: ID inteiro"},
        {"NOME string(x)", "Tipo de campo desconhecido: NOME string(x)"},
        {"NOME string(10,2,1)", "Tipo de campo desconhecido: NOME string(10,2,1)"},
        {"NOME string(10) unico", "Marca de campo desconhecida 'unico' em NOME string(10) unico"},
        {"P string(5) lookup(cdsP)", "Campo de consulta inválido: P string(5) lookup(cdsP)"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.declaration);
        try {
            parseFieldDefs(r.declaration);
            ADD_FAILURE() << "accepted";
        } catch (const DataSetError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
        }
    }
}

TEST(ClientDataSet, CursorEditAndCalculatedFields)
{
    auto ds = products();
    EXPECT_EQ(ds->recordCount(), 4);
    ds->first();
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->fieldByName("xPreco")->asString(), QStringLiteral("R$ 2.50"));
    ds->last();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 4);
    ds->next();
    EXPECT_EQ(ds->recNo(), 4);

    ASSERT_TRUE(ds->locate("NOME", "lapis", LocateOption::CaseInsensitive));
    ds->edit();
    ds->fieldByName("PRECO")->setAsString("1,75");
    EXPECT_EQ(ds->fieldByName("xPreco")->asString(), QStringLiteral("R$ 1.75")); // recalculated while editing
    EXPECT_DOUBLE_EQ(ds->fieldByName("PRECO")->oldValue().toDouble(), 1.0);
    ds->post();
    EXPECT_EQ(ds->changeCount(), 1);
    EXPECT_EQ(ds->updateStatus(), UpdateStatus::Modified);

    ds->append();
    EXPECT_THROW(ds->post(), DataSetError); // NOME is required
    ds->fieldByName("NOME")->setAsString("TESOURA GRANDE"); // cut to the field's size
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), QStringLiteral("TESOURA GR"));
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 4);

    EXPECT_THROW(ds->fieldByName("ID")->setAsString("x"), DataSetError); // not editing
    ds->edit();
    EXPECT_THROW(ds->fieldByName("ID")->setAsString("x"), ConversionError);
    ds->cancel();
    EXPECT_THROW(ds->fieldByName("NADA"), DataSetError);

    ds->cancelUpdates();
    ASSERT_TRUE(ds->locate("ID", 2));
    EXPECT_DOUBLE_EQ(ds->fieldByName("PRECO")->asFloat(), 1.0);
    EXPECT_DOUBLE_EQ(ds->sum("PRECO"), 20.4);
}

TEST(ClientDataSet, FilterAndIndexesOrderAndSelectRows)
{
    auto ds = products();
    ds->setFilter("Upper(NOME) LIKE '%A%' and ATIVO = 'S'");
    ds->setFiltered(true);
    EXPECT_EQ(names(*ds), (QStringList{"CANETA", "LAPIS", "CADERNO"}));
    ds->setIndexFieldNames("NOME");
    EXPECT_EQ(names(*ds), (QStringList{"CADERNO", "CANETA", "LAPIS"}));
    ds->addIndex({"NOME_INV", "NOME", "", true});
    ds->setIndexName("NOME_INV");
    EXPECT_EQ(names(*ds), (QStringList{"LAPIS", "CANETA", "CADERNO"}));
    ds->setFiltered(false);
    ds->addIndex({"PRECO_NOME", "PRECO;NOME", "PRECO"});
    ds->setIndexName("PRECO_NOME");
    EXPECT_EQ(names(*ds), (QStringList{"CADERNO", "CANETA", "BORRACHA", "LAPIS"}));
    ds->setFilter("(NOME) = CANETA"); // a bare word is a field name, and there is none such
    EXPECT_THROW(ds->setFiltered(true), DataSetError);
}

TEST(ClientDataSet, OrdersByNumbersDatesAndMomentsWithNullsFirst)
{
    ClientDataSet ds("cdsOrdem");
    ds.declareFields("ID integer; DIA date; MOMENTO timestamp; VALOR decimal(15,2); QTDE integer; "
                     "NOME string(10)");
    ds.createDataSet();
    struct Row { int id; QVariant dia, momento, valor, qtde, nome; };
    const QVariant nulo;
    const QDate d(2025, 3, 1);
    const Row rows[] = {
        {1, d.addDays(1), QDateTime(d, QTime(10, 0)), 2.5, 3, "b"},
        {2, d, QDateTime(d, QTime(9, 59, 59, 999)), nulo, -4, "B"},
        {3, nulo, nulo, -1.25, 3, nulo},
        {4, d, QDateTime(d.addDays(-1), QTime(23, 0)), 2.5, 1000000, "a"},
        {5, d.addDays(1), nulo, 0.0, nulo, "c"},
    };
    for (const Row &r : rows) {
        ds.append();
        ds.fieldByName("ID")->setAsInteger(r.id);
        ds.fieldByName("DIA")->setValue(r.dia);
        ds.fieldByName("MOMENTO")->setValue(r.momento);
        ds.fieldByName("VALOR")->setValue(r.valor);
        ds.fieldByName("QTDE")->setValue(r.qtde);
        ds.fieldByName("NOME")->setValue(r.nome);
        ds.post();
    }
    const auto order = [&](const IndexDef &index) {
        ds.addIndex(index);
        ds.setIndexName(index.name);
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.fieldByName("ID")->asInteger();
        return ids;
    };
    EXPECT_EQ(order({"I1", "DIA;VALOR", ""}), (QList<int>{3, 2, 4, 5, 1}));
    EXPECT_EQ(order({"I2", "MOMENTO", ""}), (QList<int>{3, 5, 4, 2, 1}));
    EXPECT_EQ(order({"I3", "QTDE;ID", "QTDE"}), (QList<int>{4, 1, 3, 2, 5}));
    EXPECT_EQ(order({"I4", "VALOR;DIA", "", true}), (QList<int>{1, 4, 5, 3, 2}));
    EXPECT_EQ(order({"I5", "NOME", "", false, true}), (QList<int>{3, 4, 1, 2, 5}));
}

TEST(ClientDataSet, MasterSourceShowsTheMastersRows)
{
    ClientDataSet master("cdsPedido"), items("cdsPedidoItem");
    master.declareFields("ID integer key");
    items.declareFields("ID integer key; ID_PEDIDO integer; QTDE integer");
    master.createDataSet();
    items.createDataSet();
    for (int p = 1; p <= 2; ++p) {
        master.append();
        master.fieldByName("ID")->setAsInteger(p);
        master.post();
    }
    items.setMasterSource(&master, "ID", "ID_PEDIDO");
    master.first();
    items.append(); // takes the master's key
    items.fieldByName("ID")->setAsInteger(10);
    items.post();
    master.next();
    EXPECT_EQ(items.recordCount(), 0);
    master.first();
    EXPECT_EQ(items.recordCount(), 1);
    EXPECT_EQ(items.fieldByName("ID_PEDIDO")->asInteger(), 1);
}

class ClientDataSetDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        server = std::make_unique<SqlDataSet>("sdsUnidade", serverConnections().Conexao, "select * from UNIDADEMEDIDA");
        provider = std::make_unique<DataSetProvider>("dspUnidade", server.get(), ProviderOption::UseQuoteChar);
        units = std::make_unique<ClientDataSet>("cdsUnidadeMedida");
        units->declareFields("ID integer key; DESCRICAO string(20); UN_MED_ABREVIATURA string(3)");
        units->setProvider(provider.get());
        units->onNewRecord = [](ClientDataSet &d) { d.field(0)->setValue(serverConnections().GenID("UnidadeMedida")); };
    }
    void TearDown() override
    {
        units.reset();
        provider.reset();
        server.reset();
        DatabaseTest::TearDown();
    }
    void addUnit(const char *descricao, const char *abrev)
    {
        units->append();
        units->fieldByName("DESCRICAO")->setAsString(descricao);
        units->fieldByName("UN_MED_ABREVIATURA")->setAsString(abrev);
        units->post();
    }

    std::unique_ptr<SqlDataSet> server;
    std::unique_ptr<DataSetProvider> provider;
    std::unique_ptr<ClientDataSet> units;
};

TEST_F(ClientDataSetDbTest, AppliedRowsReachTheTableAndComeBack)
{
    units->open();
    const int before = units->recordCount();
    addUnit("PEÇA TESTE", "PZ1");
    addUnit("CAIXA TESTE", "CZ1");
    const int firstKey = units->fieldByName("ID")->asInteger() - 1;
    EXPECT_EQ(units->applyUpdates(0), 0);
    EXPECT_EQ(units->changeCount(), 0);
    EXPECT_EQ(count("UNIDADEMEDIDA"), before + 2);
    EXPECT_EQ(scalar("select DESCRICAO from UNIDADEMEDIDA where ID = :pa0", {firstKey}).toString(),
              QStringLiteral("PEÇA TESTE"));

    ASSERT_TRUE(units->locate("UN_MED_ABREVIATURA", "CZ1"));
    units->edit();
    units->fieldByName("DESCRICAO")->setAsString("CAIXA GRANDE");
    units->post();
    ASSERT_TRUE(units->locate("UN_MED_ABREVIATURA", "PZ1"));
    units->deleteRecord();
    EXPECT_EQ(units->applyUpdates(0), 0);
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'CAIXA GRANDE'"), 1);
    EXPECT_EQ(count("UNIDADEMEDIDA", "UN_MED_ABREVIATURA = 'PZ1'"), 0);

    units->close();
    units->setCommandText("select * from UNIDADEMEDIDA where UN_MED_ABREVIATURA = :pa0");
    units->setParam("pa0", "CZ1");
    units->open();
    EXPECT_EQ(units->recordCount(), 1);
}

TEST_F(ClientDataSetDbTest, ARowChangedByAnotherWorkstationIsRefused)
{
    units->open();
    addUnit("LITRO TESTE", "LZ");
    ASSERT_EQ(units->applyUpdates(0), 0);
    db().execute("update UNIDADEMEDIDA set DESCRICAO = 'LITROS' where UN_MED_ABREVIATURA = 'LZ'");
    units->edit();
    units->fieldByName("UN_MED_ABREVIATURA")->setAsString("LY");
    units->post();
    int reported = 0;
    units->onReconcileError = [&](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &) {
        ++reported;
        EXPECT_EQ(k, UpdateKind::Modify);
        EXPECT_EQ(d.fieldByName("UN_MED_ABREVIATURA")->asString(), QStringLiteral("LY"));
        EXPECT_TRUE(e.message().contains("alterado por outro usuário"));
    };
    EXPECT_EQ(units->applyUpdates(0), 1);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(units->changeCount(), 1); // the change stays pending
    // Located by its key alone, the same change goes through.
    provider->setUpdateMode(UpdateMode::WhereKeyOnly);
    EXPECT_EQ(units->applyUpdates(0), 0);
    EXPECT_EQ(count("UNIDADEMEDIDA", "UN_MED_ABREVIATURA = 'LY' and DESCRICAO = 'LITROS'"), 1);
}

TEST_F(ClientDataSetDbTest, OneRefusedRowUndoesTheWholeApply)
{
    units->open();
    addUnit("METRO TESTE", "MZ");
    addUnit("QUILOGRAMA TESTE", "KG");
    units->fieldByName("ID")->dataSet(); // keep the last key
    const int lastKey = units->fieldByName("ID")->asInteger();
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (:pa0, 'OCUPADO')", {lastKey});
    EXPECT_EQ(units->applyUpdates(0), 1);
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'METRO TESTE'"), 0);
    EXPECT_EQ(units->changeCount(), 2);
    // Tolerating any number of errors writes what it can.
    EXPECT_EQ(units->applyUpdates(-1), 1);
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'METRO TESTE'"), 1);
    EXPECT_EQ(units->changeCount(), 1);
}

TEST_F(ClientDataSetDbTest, NestedDetailRowsTravelWithTheirMaster)
{
    SqlDataSet sdsPerfil("sdsPerfil", serverConnections().Conexao, "select * from PERFIL");
    SqlDataSet sdsPermissao("sdsPerfil_permissao", serverConnections().Conexao,
                            "select * from PERFIL_PERMISSAO where PKIDPERFIL = :PKIDPERFIL");
    DataSetProvider dspPerfil("dspPerfil", &sdsPerfil,
                              ProviderOption::CascadeDeletes | ProviderOption::UseQuoteChar);
    DataSetProvider dspPermissao("dspPermissao", &sdsPermissao, ProviderOption::UseQuoteChar);
    dspPermissao.setTableName("PERFIL_PERMISSAO");
    ClientDataSet perfil("cdsPerfil"), permissao("cdsPerfil_Permissao");
    perfil.declareFields("PKIDPERFIL integer key; NOME string(25); DESCRICAO string(80)");
    permissao.declareFields("PKIDPERFIL integer key; NOME string(50) key; INSERIR char(1)");
    perfil.setProvider(&dspPerfil);
    permissao.setProvider(&dspPermissao);
    perfil.addNestedDetail(&permissao, "PKIDPERFIL", "PKIDPERFIL");
    perfil.open();

    perfil.append();
    perfil.fieldByName("PKIDPERFIL")->setAsInteger(77);
    perfil.fieldByName("NOME")->setAsString("CAIXA");
    perfil.post();
    for (const char *action : {"ac_vendas", "ac_clientes"}) {
        permissao.append();
        permissao.fieldByName("NOME")->setAsString(action);
        permissao.fieldByName("INSERIR")->setAsString("V");
        permissao.post();
    }
    EXPECT_EQ(permissao.fieldByName("PKIDPERFIL")->asInteger(), 77);
    EXPECT_EQ(perfil.applyUpdates(0), 0);
    EXPECT_EQ(count("PERFIL_PERMISSAO", "PKIDPERFIL = 77"), 2);

    perfil.close();
    perfil.open();
    ASSERT_TRUE(perfil.locate("PKIDPERFIL", 77));
    EXPECT_EQ(permissao.recordCount(), 2);
    perfil.deleteRecord();
    EXPECT_EQ(perfil.applyUpdates(0), 0);
    EXPECT_EQ(count("PERFIL_PERMISSAO", "PKIDPERFIL = 77"), 0);
    EXPECT_EQ(count("PERFIL", "PKIDPERFIL = 77"), 0);
}

TEST_F(ClientDataSetDbTest, AMetadataChangeRefusedAtCommitIsReportedAndLeavesNoLock)
{
    db().execute("create table T_PAI (ID integer not null primary key)");
    db().execute("create table T_FILHO (ID_PAI integer)");
    db().execute("insert into T_FILHO values (5)");
    // The orphan row is found only when the new key is committed.
    EXPECT_THROW(db().execute("alter table T_FILHO add constraint FK_T_FILHO foreign key (ID_PAI) "
                              "references T_PAI (ID)"),
                 DatabaseError);
    // Nothing of the refused change stays open: the table takes other changes at once.
    db().execute("alter table T_FILHO add OBS varchar(10)");
    EXPECT_EQ(count("rdb$relation_fields", "rdb$relation_name = 'T_FILHO'"), 2);
    EXPECT_EQ(count("rdb$relation_constraints", "rdb$constraint_name = 'FK_T_FILHO'"), 0);
}

TEST_F(ClientDataSetDbTest, ANullForARequiredColumnIsRefusedNotWrittenAsZero)
{
    db().execute("create table T_OBRIGATORIO (ID integer not null primary key, "
                 "NOME varchar(10) not null, QTDE integer not null)");
    EXPECT_THROW(db().execute("insert into T_OBRIGATORIO values (:pa0, :pa1, :pa2)",
                              QVariantList{1, QVariant(), 5}),
                 DatabaseError);
    EXPECT_THROW(db().execute("insert into T_OBRIGATORIO values (:pa0, :pa1, :pa2)",
                              QVariantList{2, "X", QVariant()}),
                 DatabaseError);
    EXPECT_EQ(count("T_OBRIGATORIO"), 0);
    // A text that merely looks like a placeholder stays as it is.
    db().execute("insert into T_OBRIGATORIO values (:pa0, ':pa1', :pa1)", QVariantList{3, 7});
    EXPECT_EQ(scalar("select NOME from T_OBRIGATORIO where ID = 3").toString(), ":pa1");

    SqlDataSet sds("sdsObrigatorio", serverConnections().Conexao, "select * from T_OBRIGATORIO");
    DataSetProvider dsp("dspObrigatorio", &sds);
    ClientDataSet cds("cdsObrigatorio");
    cds.declareFields("ID integer key; NOME string(10); QTDE integer");
    cds.setProvider(&dsp);
    cds.open();
    cds.append();
    cds.fieldByName("ID")->setAsInteger(4);
    cds.fieldByName("QTDE")->setAsInteger(1);
    cds.fieldByName("NOME")->clear();
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(count("T_OBRIGATORIO", "ID = 4"), 0);
}

TEST_F(ClientDataSetDbTest, RowsComeInTrimmedAndCalculatedAndAFailingCalculationLeavesItClosed)
{
    db().execute("insert into BANCO (ID, CODIGO, NOME) values (21, 341, 'ITAU')");
    db().execute("insert into BANCO (ID, CODIGO, NOME) values (22, 1, 'BRASIL')");
    SqlDataSet bancos("sdsBancos", &db(), "select ID, NOME, cast('S' as char(3)) as ATIVO from BANCO "
                                          "where ID > 20 order by ID");
    DataSetProvider dsp("dspBancos", &bancos);
    ClientDataSet ds("cdsBancos");
    ds.declareFields("ID integer; NOME string(100); ATIVO char(3); xNome string(20) calc; "
                     "xMarca string(1) internal");
    ds.setProvider(&dsp);
    int calculated = 0;
    ds.onCalcFields = [&](ClientDataSet &d) {
        ++calculated;
        EXPECT_TRUE(d.active()); // a calculation sees the dataset open
        if (d.fieldByName("ID")->asInteger() == 21)
            d.fieldByName("xNome")->setAsString(d.fieldByName("NOME")->asString().toLower());
    };
    ds.open();
    EXPECT_EQ(calculated, 2);
    EXPECT_EQ(ds.fieldByName("ATIVO")->asString(), "S"); // the padding of a fixed width goes
    EXPECT_EQ(ds.fieldByName("xNome")->asString(), "itau");
    ds.next();
    EXPECT_TRUE(ds.fieldByName("xNome")->isNull());
    ds.edit();
    ds.fieldByName("xMarca")->setAsString("X"); // a screen's mark survives the recalculation
    ds.fieldByName("ID")->setAsInteger(21);
    EXPECT_EQ(ds.fieldByName("xNome")->asString(), "brasil");
    ds.fieldByName("ID")->setAsInteger(22);
    EXPECT_TRUE(ds.fieldByName("xNome")->isNull()); // not left from the calculation before
    ds.post();
    EXPECT_EQ(ds.fieldByName("xMarca")->asString(), "X");

    ds.close();
    ds.onCalcFields = [](ClientDataSet &) { throw DataSetError("cálculo impossível"); };
    EXPECT_THROW(ds.open(), DataSetError);
    EXPECT_FALSE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
}

TEST_F(ClientDataSetDbTest, AColumnTheAnswerRepeatsIsKnownWithASuffixTheSecondTime)
{
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (77, 'LUCELIA', "
                 "'LUCÉLIA', 'SP')");
    db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (5, 'RAPIDO', 'RAPIDO LTDA', 77, 'MG')");
    ClientDataSet joined("cdsRelTransportadora");
    joined.declareFields("ID integer; NOMEFANTASIA string(50); UF char(2); ID_1 integer; "
                         "NOME string(40); UF_1 char(2)");
    joined.setProvider(provider.get());
    joined.setCommandText("select * from transportadora t, municipio m "
                          "where t.id_municipio = m.id and t.ID = 5");
    joined.open();
    ASSERT_EQ(joined.recordCount(), 1);
    EXPECT_EQ(joined.fieldByName("ID")->asInteger(), 5);
    EXPECT_EQ(joined.fieldByName("UF")->asString(), "MG");
    EXPECT_EQ(joined.fieldByName("ID_1")->asInteger(), 77);
    EXPECT_EQ(joined.fieldByName("UF_1")->asString(), "SP");

    // A suffix beyond the repetitions names no column.
    joined.close();
    ClientDataSet wrong("cdsErrado");
    wrong.declareFields("ID_2 integer");
    wrong.setProvider(provider.get());
    wrong.setCommandText(joined.commandText());
    EXPECT_THROW(wrong.open(), DataSetError);

    // Without declared fields the dataset names the repeats alike; a column the answer itself
    // calls ID_1 keeps its name and the repeat it would shadow is left out.
    ClientDataSet undeclared("cdsSemCampos");
    undeclared.setProvider(provider.get());
    undeclared.setCommandText("select t.ID, t.UF, m.ID, m.UF, m.NOME as UF_1 from transportadora t, "
                              "municipio m where t.id_municipio = m.id and t.ID = 5");
    undeclared.open();
    QStringList names;
    for (const Field *f : undeclared.fields())
        names << f->fieldName();
    EXPECT_EQ(names, (QStringList{"ID", "UF", "ID_1", "UF_1"}));
    EXPECT_EQ(undeclared.fieldByName("ID_1")->asInteger(), 77);
    EXPECT_EQ(undeclared.fieldByName("UF_1")->asString(), "LUCELIA");
}

TEST_F(ClientDataSetDbTest, PartsReadAtOnceJoinInTheirOrderCalculatedAndFailAsAWhole)
{
    for (int id = 21; id <= 26; ++id)
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa0, :pa1)",
                     {id, QStringLiteral("BANCO %1").arg(id)});
    SqlDataSet bancos("sdsBancos", &db(), "");
    DataSetProvider dsp("dspBancos", &bancos);
    ClientDataSet ds("cdsBancos");
    ds.setProvider(&dsp);
    // The division fails on bank 25 only: in the part a thread reads, or in the first.
    ds.setCommandText("select ID, NOME, 10 / (ID - cast(:zero as integer)) as COTA from BANCO "
                      "where ID between :de and :ate order by ID desc");
    ds.setParam("zero", 0);
    int calculated = 0;
    ds.onCalcFields = [&](ClientDataSet &) { ++calculated; };
    auto part = [](int de, int ate) { return SqlParams{{"de", de}, {"ate", ate}}; };
    const std::vector<SqlParams> parts{part(21, 22), part(23, 24), part(25, 26)};

    ds.openInParts(parts);
    QList<int> ids;
    ClientDataSet::Bookmark last = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        ids << ds.fieldByName("ID")->asInteger();
        last = ds.bookmark();
    }
    EXPECT_EQ(ids, (QList<int>{22, 21, 24, 23, 26, 25}));
    EXPECT_EQ(calculated, 6);
    ds.first();
    ASSERT_TRUE(ds.gotoBookmark(last)); // a row of another part is a row like any
    EXPECT_EQ(ds.fieldByName("ID")->asInteger(), 25);
    db().execute("delete from BANCO where ID = 23");
    ds.refresh(); // the same parts again
    ids.clear();
    for (ds.first(); !ds.eof(); ds.next())
        ids << ds.fieldByName("ID")->asInteger();
    EXPECT_EQ(ids, (QList<int>{22, 21, 24, 26, 25}));

    for (const std::vector<SqlParams> &failing :
         {parts, std::vector<SqlParams>{part(25, 26), part(21, 22)}}) {
        ds.close();
        ds.setParam("zero", 25);
        EXPECT_THROW(ds.openInParts(failing), DatabaseError);
        EXPECT_FALSE(ds.active());
        EXPECT_TRUE(ds.isEmpty());
        ds.setParam("zero", 0);
    }

    // What the connection's own transaction wrote is read there, part after part.
    ds.close();
    db().beginTransaction();
    db().execute("insert into BANCO (ID, CODIGO, NOME) values (27, 27, 'NOVO')");
    ds.openInParts({part(21, 21), part(26, 27)});
    EXPECT_EQ(ds.recordCount(), 3);
    ds.last();
    EXPECT_EQ(ds.fieldByName("NOME")->asString(), "BANCO 26");
    db().rollback();
}

// More sets than the reads at once: the few logins take the sets in turn, and the rows still
// join in the sets' order; a set failing after others on the same login fails the whole.
TEST_F(ClientDataSetDbTest, MoreSetsThanReadsAtOnceStillJoinInTheirOrder)
{
    const int sets = 2 * ClientDataSet::concurrentReads() + 3;
    for (int id = 1; id <= 2 * sets; ++id)
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa0, :pa1)",
                     {200 + id, QStringLiteral("BANCO %1").arg(id)});
    SqlDataSet bancos("sdsBancos", &db(), "");
    DataSetProvider dsp("dspBancos", &bancos);
    ClientDataSet ds("cdsBancos");
    ds.setProvider(&dsp);
    ds.setCommandText("select ID, 10 / (ID - cast(:zero as integer)) as COTA from BANCO "
                      "where ID between :de and :ate order by ID desc");
    ds.setParam("zero", 0);
    std::vector<SqlParams> parts;
    QList<int> expected;
    for (int i = 0; i < sets; ++i) {
        parts.push_back(SqlParams{{"de", 201 + 2 * i}, {"ate", 202 + 2 * i}});
        expected << 202 + 2 * i << 201 + 2 * i;
    }
    ds.openInParts(parts);
    QList<int> ids;
    for (ds.first(); !ds.eof(); ds.next())
        ids << ds.fieldByName("ID")->asInteger();
    EXPECT_EQ(ids, expected);

    ds.close();
    ds.setParam("zero", 200 + 2 * sets - 1); // in the last set
    EXPECT_THROW(ds.openInParts(parts), DatabaseError);
    EXPECT_FALSE(ds.active());
}

// The logins that read the parts are kept from one reading to the next (each new one costs an
// attachment and the engine's first statements, which a short list would wait for every
// time); idle, they hold no statement, so the table can still change; and they go with the
// connection's own login, leaving the database file to others.
TEST_F(ClientDataSetDbTest, ThePartsLoginsAreKeptForTheNextReadingAndGoWithTheConnection)
{
    for (int id = 41; id <= 46; ++id)
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa0, 'B')", {id});
    SqlDataSet bancos("sdsBancos", &db(), "");
    DataSetProvider dsp("dspBancos", &bancos);
    ClientDataSet ds("cdsBancos");
    ds.setProvider(&dsp);
    ds.setCommandText("select ID from BANCO where ID between :de and :ate order by ID");
    auto part = [](int de, int ate) { return SqlParams{{"de", de}, {"ate", ate}}; };
    const std::vector<SqlParams> parts{part(41, 42), part(43, 44), part(45, 46)};
    // The other attachments to the database than the main connection's.
    auto others = [&] {
        QSet<qlonglong> ids;
        QSqlQuery q = db().query("select MON$ATTACHMENT_ID from MON$ATTACHMENTS"
                                 " where MON$ATTACHMENT_ID <> current_connection"
                                 " and MON$SYSTEM_FLAG = 0");
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    };
    auto read = [&] {
        ds.close();
        ds.openInParts(parts);
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.fieldByName("ID")->asInteger();
        return ids;
    };
    const QSet<qlonglong> before = others();

    EXPECT_EQ(read(), (QList<int>{41, 42, 43, 44, 45, 46}));
    const QSet<qlonglong> kept = others() - before;
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_EQ(read(), (QList<int>{41, 42, 43, 44, 45, 46}));
    EXPECT_EQ(others() - before, kept); // the same logins, no new one

    db().execute("alter table BANCO add LOGIN_TESTE integer");
    db().execute("update BANCO set LOGIN_TESTE = ID * 2 where ID between 41 and 46");
    ds.close();
    ds.setCommandText("select ID, LOGIN_TESTE from BANCO where ID between :de and :ate order by ID");
    ds.openInParts(parts);
    ds.last();
    EXPECT_EQ(ds.fieldByName("LOGIN_TESTE")->asInteger(), 92);
    ds.close();

    db().close();
    EXPECT_TRUE((others() & kept).isEmpty());
}

// The parts after the first are read on logins of their own, which bind the parameters
// themselves (a text is left to the driver's login): every kind comes back as it was given,
// in every part, with a text among the values or without one.
TEST_F(ClientDataSetDbTest, PartsReadOnTheirOwnLoginsBindEveryKindOfParameterAsGiven)
{
    for (int id = 31; id <= 36; ++id)
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa0, 'B')", {id});
    SqlDataSet bancos("sdsBancos", &db(), "");
    DataSetProvider dsp("dspBancos", &bancos);
    ClientDataSet ds("cdsBancos");
    ds.setProvider(&dsp);
    ds.setCommandText("select ID, cast(:quando as timestamp) as QUANDO, cast(:dia as date) as DIA,"
                      " cast(:valor as numeric(15,2)) as VALOR, cast(:qtd as smallint) as QTD,"
                      " cast(:grande as bigint) as GRANDE, cast(:nada as integer) as NADA,"
                      " cast(:nome as varchar(20)) as NOME"
                      " from BANCO where ID between :de and :ate order by ID");
    const QDateTime quando(QDate(2024, 3, 5), QTime(13, 45, 10, 250));
    const QDate dia(2024, 2, 29);
    for (const QVariant &nome : {QVariant(), QVariant(QStringLiteral("Ação"))}) {
        SCOPED_TRACE(nome.toString().toStdString());
        std::vector<SqlParams> parts;
        for (int de = 31; de <= 35; de += 2) {
            parts.push_back(SqlParams{{"de", de}, {"ate", de + 1}, {"quando", quando},
                                      {"dia", dia}, {"valor", 1234.56}, {"qtd", -7},
                                      {"grande", qlonglong(9007199254740993)},
                                      {"nada", QVariant()}, {"nome", nome}});
        }
        ds.close();
        ds.openInParts(parts);
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next()) {
            ids << ds.fieldByName("ID")->asInteger();
            EXPECT_EQ(ds.fieldByName("QUANDO")->asDateTime(), quando);
            EXPECT_EQ(ds.fieldByName("DIA")->asDateTime().date(), dia);
            EXPECT_DOUBLE_EQ(ds.fieldByName("VALOR")->value().toDouble(), 1234.56);
            EXPECT_EQ(ds.fieldByName("QTD")->asInteger(), -7);
            // 2^53 + 1: a double would lose its last unit.
            EXPECT_EQ(ds.fieldByName("GRANDE")->value().toLongLong(), 9007199254740993LL);
            EXPECT_TRUE(ds.fieldByName("NADA")->isNull());
            EXPECT_EQ(ds.fieldByName("NOME")->asString(), nome.toString());
        }
        EXPECT_EQ(ids, (QList<int>{31, 32, 33, 34, 35, 36}));
    }
}

namespace {

// Twenty-five banks read ten at a time, each row calculated as it arrives.
class PacketReadingTest : public ClientDataSetDbTest
{
protected:
    void SetUp() override
    {
        ClientDataSetDbTest::SetUp();
        db().execute("execute block as declare i integer = 1; begin"
                     " while (i <= 25) do begin"
                     "  insert into BANCO (ID, CODIGO, NOME) values (100 + :i, :i,"
                     "   'BANCO ' || lpad(:i, 2, '0'));"
                     "  i = i + 1; end "
                     "end");
        bancos = std::make_unique<SqlDataSet>("sdsBancos", &db(),
                                              "select ID, CODIGO, NOME from BANCO where ID > 100 "
                                              "order by ID");
        dsp = std::make_unique<DataSetProvider>("dspBancos", bancos.get());
        ds = std::make_unique<ClientDataSet>("cdsBancos");
        ds->declareFields("ID integer key; CODIGO integer; NOME string(40); xNome string(40) calc");
        ds->onCalcFields = [](ClientDataSet &d) {
            d.fieldByName("xNome")->setAsString(d.fieldByName("NOME")->asString().toLower());
        };
        ds->setProvider(dsp.get());
        ds->setPacketRecords(10);
    }
    void TearDown() override
    {
        ds.reset();
        dsp.reset();
        bancos.reset();
        ClientDataSetDbTest::TearDown();
    }
    QList<int> codes()
    {
        QList<int> out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName("CODIGO")->asInteger();
        return out;
    }

    std::unique_ptr<SqlDataSet> bancos;
    std::unique_ptr<DataSetProvider> dsp;
    std::unique_ptr<ClientDataSet> ds;
};

} // namespace

TEST_F(PacketReadingTest, FirstPacketAtOpenTheNextOnesAsTheCursorWalksOn)
{
    QList<std::pair<int, int>> arrivals;
    QObject::connect(ds.get(), &ClientDataSet::rowsArrived,
                     [&](int first, int last) { arrivals << std::pair{first, last}; });
    ds->open();
    EXPECT_EQ(ds->fetchedRecordCount(), 10);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(ds->fieldByName("xNome")->asString(), "banco 01");
    ds->setRecNo(10);
    EXPECT_EQ(ds->fetchedRecordCount(), 10);
    ds->next(); // past the last row read: the next packet comes in
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 11);
    EXPECT_EQ(ds->fieldByName("xNome")->asString(), "banco 11");
    EXPECT_EQ(ds->fetchedRecordCount(), 20);
    ds->fetchMore();
    EXPECT_EQ(ds->fetchedRecordCount(), 25);
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_EQ(arrivals, (QList<std::pair<int, int>>{{10, 19}, {20, 24}}));

    // A walk from the top sees every row once, in the query's order.
    ds->close();
    ds->open();
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;
    EXPECT_EQ(codes(), expected);

    // A packet as large as the answer leaves nothing to read; an empty answer neither.
    ds->close();
    ds->setPacketRecords(25);
    ds->open();
    ds->fetchMore();
    EXPECT_EQ(ds->fetchedRecordCount(), 25);
    EXPECT_FALSE(ds->canFetchMore());
    ds->close();
    ds->setCommandText("select ID, CODIGO, NOME from BANCO where ID < 0");
    ds->open();
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_TRUE(ds->eof());
    EXPECT_FALSE(ds->canFetchMore());
}

// A local order the query hands its rows over in already (its order begins with the same
// fields, ascending, a table's alias allowed) still reads in packets, each joining the end in
// order; any other local order reads every row at the open.
TEST_F(PacketReadingTest, ALocalOrderTheQueryAlreadyKeepsStillReadsInPackets)
{
    const struct
    {
        const char *ordem, *indice;
        bool emPacotes;
    } casos[] = {
        {"order by NOME", "NOME", true},
        {"order by b.NOME asc, ID", "NOME", true},
        {"order by NOME, CODIGO", "NOME;CODIGO", true},
        {"order by ID", "NOME", false},
        {"order by NOME desc", "NOME", false},
        {"order by CODIGO", "NOME;CODIGO", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ordem);
        ds->close();
        ds->setIndexFieldNames(QString());
        ds->setCommandText(QStringLiteral("select b.ID, b.CODIGO, b.NOME from BANCO b where "
                                          "b.ID > 100 ")
                           + QString::fromLatin1(c.ordem));
        ds->setIndexFieldNames(QString::fromLatin1(c.indice));
        ds->open();
        EXPECT_EQ(ds->canFetchMore(), c.emPacotes);
        EXPECT_EQ(ds->fetchedRecordCount(), c.emPacotes ? 10 : 25);
        if (c.emPacotes) {
            QList<int> esperado;
            for (int i = 1; i <= 25; ++i)
                esperado << i;
            EXPECT_EQ(codes(), esperado);
        }
    }
}

TEST_F(PacketReadingTest, WhatNeedsEveryRowReadsTheRestFirst)
{
    const QString file = m_dir.filePath("bancos.xml");
    const struct
    {
        const char *caso;
        std::function<void()> ask;
        std::function<void()> check;
    } cases[] = {
        {"record count", [&] { EXPECT_EQ(ds->recordCount(), 25); }, [] {}},
        {"record number beyond those read", [&] { ds->setRecNo(23); },
         [&] { EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 23); }},
        {"locate", [&] { EXPECT_TRUE(ds->locate("CODIGO", 24)); },
         [&] { EXPECT_EQ(ds->fieldByName("NOME")->asString(), "BANCO 24"); }},
        {"lookup", [&] { EXPECT_EQ(ds->lookup("CODIGO", 22, "NOME").toString(), "BANCO 22"); }, [] {}},
        {"sum", [&] { EXPECT_EQ(ds->sum("CODIGO"), 325.0); }, [] {}},
        {"filter", [&] {
             ds->setFilter("CODIGO > 20");
             ds->setFiltered(true);
         },
         [&] { EXPECT_EQ(codes(), (QList<int>{21, 22, 23, 24, 25})); }},
        {"local order", [&] { ds->setIndexFieldNames("NOME"); },
         [&] {
             ds->last();
             EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
         }},
        {"file", [&] { ds->saveToFile(file); },
         [&] {
             ClientDataSet copia("cdsCopia");
             copia.loadFromFile(file);
             EXPECT_EQ(copia.recordCount(), 25);
         }},
        {"append goes after the last row", [&] {
             ds->append();
             ds->fieldByName("ID")->setAsInteger(999);
             ds->post();
         },
         [&] { EXPECT_EQ(ds->recNo(), 26); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        ds->setFiltered(false);
        ds->setIndexFieldNames({});
        ds->close();
        ds->open();
        ASSERT_TRUE(ds->canFetchMore());
        c.ask();
        EXPECT_FALSE(ds->canFetchMore());
        EXPECT_EQ(ds->fetchedRecordCount(), ds->recordCount());
        c.check();
        ds->cancelUpdates();
    }
}

TEST_F(PacketReadingTest, EveryRowAtOnceWhereRowsCouldNotBeReadLater)
{
    // Inside a transaction the query would end with it; a filter or an order needs every row.
    const struct
    {
        const char *caso;
        std::function<void()> before, after;
    } cases[] = {
        {"inside a transaction", [&] { db().beginTransaction(); }, [&] { db().rollback(); }},
        {"filtered", [&] {
             ds->setFilter("CODIGO > 0");
             ds->setFiltered(true);
         },
         [&] { ds->setFiltered(false); }},
        {"ordered", [&] { ds->setIndexFieldNames("NOME"); }, [&] { ds->setIndexFieldNames({}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        c.before();
        ds->open();
        EXPECT_EQ(ds->fetchedRecordCount(), 25);
        EXPECT_FALSE(ds->canFetchMore());
        ds->close();
        c.after();
    }
}

namespace {

// The read-only snapshots open on the database: those of lists still being read.
int openSnapshots(SqlConnection &db)
{
    return db.value("select count(*) from MON$TRANSACTIONS where MON$ISOLATION_MODE = 1 "
                    "and MON$READ_ONLY = 1 and MON$STATE = 1")
        .toInt();
}

} // namespace

// A list left waiting holds no snapshot of the database for long: when its connection closes,
// or when it waits past the pause, its snapshot ends, and the next packet asked for reads the
// list again in a new one, up to the rows it held and the packet, showing what changed
// meanwhile, the current row kept by its key. A dataset closed or gone ends its snapshot too.
TEST_F(PacketReadingTest, AListWaitingPastItsPauseLetsItsSnapshotGoAndReadsOnInANewOne)
{
    ds->open();
    ASSERT_TRUE(ds->canFetchMore());
    EXPECT_EQ(openSnapshots(db()), 1);
    db().close();
    EXPECT_EQ(openSnapshots(db()), 0);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(ds->fetchedRecordCount(), 10);
    db().execute("update BANCO set NOME = 'BANCO SETE' where CODIGO = 7");
    ds->setRecNo(7); // read again first: as it stands now
    EXPECT_EQ(ds->fetchedRecordCount(), 10);
    ds->fetchMore();
    EXPECT_EQ(ds->fetchedRecordCount(), 20);
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 7);
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "BANCO SETE");
    EXPECT_EQ(ds->fieldByName("xNome")->asString(), "banco sete");
    ds->last();
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
    ds->close();

    const int pause = ClientDataSet::listPauseMs();
    ClientDataSet::setListPauseMs(20);
    ds->open();
    EXPECT_EQ(openSnapshots(db()), 1);
    for (int round = 0; round < 5000 && openSnapshots(db()) > 0; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ClientDataSet::setListPauseMs(pause);
    EXPECT_EQ(openSnapshots(db()), 0);
    ASSERT_TRUE(ds->canFetchMore());
    EXPECT_EQ(codes(), [] {
        QList<int> all;
        for (int i = 1; i <= 25; ++i)
            all << i;
        return all;
    }());
    EXPECT_EQ(openSnapshots(db()), 0);

    // Closed, or gone, with rows unread: no snapshot stays behind.
    ds->close();
    ds->open();
    ASSERT_TRUE(ds->canFetchMore());
    ds->close();
    auto other = std::make_unique<ClientDataSet>("cdsOutro");
    other->setProvider(dsp.get());
    other->setPacketRecords(5);
    other->open();
    ASSERT_TRUE(other->canFetchMore());
    EXPECT_EQ(openSnapshots(db()), 1);
    other.reset();
    EXPECT_EQ(openSnapshots(db()), 0);
    db().close();
    ds->open();
    EXPECT_EQ(ds->fetchedRecordCount(), 10);
}

// Every packet of a list, and every set of a list read in parts, sees the database as it stood
// when the list was asked for: a row renamed meanwhile so that it sorts among the rows already
// read is not lost, one renamed so that it sorts among the rows still to come is not listed
// twice, and a row moved from a later set into an earlier one comes once. The next open shows
// the changes.
TEST_F(PacketReadingTest, ARowChangedWhileTheListIsReadComesOnceAsItStood)
{
    ds->setCommandText("select ID, CODIGO, NOME from BANCO where ID > 100 order by NOME");
    ds->open();
    ASSERT_EQ(ds->fetchedRecordCount(), 10);
    db().execute("update BANCO set NOME = 'BANCO 00' where CODIGO = 20"); // behind the rows read
    db().execute("update BANCO set NOME = 'BANCO 99' where CODIGO = 3");  // ahead of them
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;
    EXPECT_EQ(codes(), expected);
    ds->close();
    ds->open();
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 20);
    EXPECT_EQ(ds->recordCount(), 25);
    ds->close();

    // Parts by name: code 12 (in the second set) moves into the third, code 21 (in the third)
    // into the first, once the first set was read.
    db().execute("update BANCO set NOME = 'BANCO ' || lpad(CODIGO, 2, '0') where ID > 100");
    ds->setCommandText("select ID, CODIGO, NOME from BANCO where NOME between :de and :ate "
                       "order by NOME");
    auto part = [](const char *de, const char *ate) {
        return SqlParams{{"de", QString::fromLatin1(de)}, {"ate", QString::fromLatin1(ate)}};
    };
    const std::vector<SqlParams> sets{part("BANCO 01", "BANCO 09"), part("BANCO 10", "BANCO 19"),
                                      part("BANCO 20", "BANCO 40")};
    ds->openInParts(sets);
    ASSERT_EQ(ds->fetchedRecordCount(), 9);
    db().execute("update BANCO set NOME = 'BANCO 30' where CODIGO = 12");
    db().execute("update BANCO set NOME = 'BANCO 05A' where CODIGO = 21");
    EXPECT_EQ(codes(), expected);
    ds->close();
    ds->openInParts(sets);
    EXPECT_EQ(ds->recordCount(), 25);
    EXPECT_TRUE(ds->locate("CODIGO", 21));
    EXPECT_EQ(ds->recNo(), 6);
}

// The last row of a list read in packets comes without the rows before it where the list's
// order can be turned round: its last packet is read backwards and joins the end, the rows
// between join in their place as they are read (the last rows not listed twice), and the list
// ends whole. An order that cannot be turned round reads every row.
TEST_F(PacketReadingTest, TheLastRowComesWithoutTheRowsBeforeItAndTheRestJoinsInPlace)
{
    QList<int> all;
    for (int i = 1; i <= 25; ++i)
        all << i;
    ds->open();
    ds->last();
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
    EXPECT_EQ(ds->fieldByName("xNome")->asString(), "banco 25");
    EXPECT_EQ(ds->fetchedRecordCount(), 20);
    EXPECT_TRUE(ds->middleRowsToCome());
    EXPECT_EQ(ds->recNo(), 20);
    ds->fetchMore(); // 11 to 20: 16 to 20 are among the last rows already
    EXPECT_EQ(ds->fetchedRecordCount(), 25);
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
    EXPECT_EQ(ds->recNo(), 25);
    ds->fetchMore();
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_FALSE(ds->middleRowsToCome());
    EXPECT_EQ(codes(), all);
    ds->close();

    // Moving up from the first of the last rows reads the rows between first.
    ds->open();
    ds->last();
    ds->setRecNo(11);
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 16);
    ds->prior();
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 15);
    EXPECT_EQ(codes(), all);
    ds->close();

    // Parts: the last set's rows backwards.
    ds->setCommandText("select ID, CODIGO, NOME from BANCO where ID between :de and :ate "
                       "order by ID");
    auto part = [](int de, int ate) { return SqlParams{{"de", de}, {"ate", ate}}; };
    ds->openInParts({part(101, 108), part(109, 118), part(119, 125)});
    ds->last();
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
    EXPECT_EQ(ds->fetchedRecordCount(), 15);
    EXPECT_TRUE(ds->locate("CODIGO", 12));
    EXPECT_EQ(codes(), all);
    ds->close();

    // Orders as written: descending, nulls placed, an expression with a comma; none, or rows
    // limited by the text, read every row.
    const struct
    {
        const char *order;
        int last;
        bool backwards;
    } orders[] = {
        {"order by NOME desc", 1, true},
        {"order by coalesce(NOME, 'X') desc nulls first, ID", 1, true},
        {"order by 3 asc", 25, true},
        {"", 0, false},
        {"order by ID rows 20", 20, false},
    };
    for (const auto &o : orders) {
        SCOPED_TRACE(o.order);
        ds->setCommandText(QStringLiteral("select ID, CODIGO, NOME from BANCO where ID > 100 %1")
                               .arg(QLatin1String(o.order)));
        ds->open();
        ds->last();
        if (o.last)
            EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), o.last);
        EXPECT_EQ(ds->middleRowsToCome(), o.backwards);
        EXPECT_EQ(ds->recordCount(), o.last == 20 ? 20 : 25);
        ds->close();
    }
}

// Ctrl+End in a grid that reads only as asked reaches the list's real last row at once; the
// rows between come while the program is idle.
TEST_F(PacketReadingTest, CtrlEndInAGridReachesTheRealLastRow)
{
    DataGrid grid;
    DataSetModel *model = grid.dataModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->setReadAhead(false);
    grid.setDataSet(ds.get());
    grid.resize(400, 200);
    grid.show();
    ds->open();
    ASSERT_EQ(model->rowCount(), 10);
    grid.setFocus();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(&grid, &ctrlEnd);
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
    EXPECT_EQ(grid.currentIndex().row(), ds->recNo() - 1);
    for (int round = 0; round < 200 && ds->canFetchMore(); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_EQ(model->rowCount(), 25);
    EXPECT_EQ(grid.currentIndex().row(), 24);
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 25);
}

TEST_F(PacketReadingTest, AGridShowsTheFirstPacketAndTheRestArrivesWhileIdle)
{
    DataGrid grid;
    DataSetModel *model = grid.dataModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setDataSet(ds.get());
    grid.resize(400, 200);
    grid.show();
    ds->disableControls(); // as the selectors open: one reset when done
    ds->open();
    ds->enableControls();
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_TRUE(model->canFetchMore({}));
    EXPECT_EQ(model->data(model->index(9, model->columnOf("NOME")), Qt::DisplayRole).toString(),
              "BANCO 10");
    for (int round = 0; round < 100 && ds->canFetchMore(); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_EQ(model->rowCount(), 25);
    EXPECT_EQ(model->data(model->index(24, model->columnOf("NOME")), Qt::DisplayRole).toString(),
              "BANCO 25");

    // Rows read while controls are off come with the reset that turns them on again.
    ds->close();
    ds->open();
    ds->disableControls();
    ds->fetchAll();
    EXPECT_EQ(model->rowCount(), 25);
    ds->enableControls();
    EXPECT_EQ(model->rowCount(), 25);
}

TEST_F(PacketReadingTest, PartsOpenWithAPacketAndJoinInTheirOrderWhileIdle)
{
    ds->setCommandText("select ID, CODIGO, NOME, 10 / (ID - cast(:zero as integer)) as COTA "
                       "from BANCO where ID between :de and :ate order by ID");
    ds->setParam("zero", 0);
    auto part = [](int de, int ate) { return SqlParams{{"de", de}, {"ate", ate}}; };
    const std::vector<SqlParams> parts{part(101, 108), part(109, 118), part(119, 125)};
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;

    DataGrid grid;
    DataSetModel *model = grid.dataModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setDataSet(ds.get());
    grid.resize(400, 200);
    grid.show();
    ds->disableControls();
    ds->openInParts(parts);
    ds->enableControls();
    // The first part's rows alone: the next part's query waits until rows are asked for.
    EXPECT_EQ(ds->fetchedRecordCount(), 8);
    EXPECT_TRUE(ds->canFetchMore());
    for (int round = 0; round < 200 && ds->canFetchMore(); ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_EQ(model->rowCount(), 25);
    EXPECT_EQ(model->data(model->index(24, model->columnOf("xNome")), Qt::DisplayRole).toString(),
              "banco 25");
    EXPECT_EQ(codes(), expected);
    ds->refresh(); // the same parts again, the first packet first
    EXPECT_EQ(codes(), expected);

    // A later part that fails fails the reading that reaches it; the rows before it stay and
    // the dataset can be closed and opened again.
    ds->close();
    ds->setParam("zero", 112);
    ds->openInParts(parts);
    EXPECT_EQ(ds->fetchedRecordCount(), 8);
    EXPECT_THROW(ds->fetchAll(), DatabaseError);
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_GE(ds->fetchedRecordCount(), 8);
    EXPECT_LT(ds->fetchedRecordCount(), 12);
    ds->close();
    ds->setParam("zero", 0);

    // Closed before the other parts are in: their reads are let go, nothing joins later.
    ds->openInParts(parts);
    ds->close();
    EXPECT_FALSE(ds->canFetchMore());
    ds->openInParts(parts);
    EXPECT_EQ(ds->recordCount(), 25);
    EXPECT_EQ(codes(), expected);
    ds->close();

    // First sets without a row (a period whose first days have nothing due) do not make the
    // answer look empty: the open waits for the first set with rows and stands on its first.
    ds->openInParts({part(90, 95), part(96, 100), part(101, 108), part(109, 125)});
    EXPECT_FALSE(ds->isEmpty());
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 101);
    EXPECT_EQ(ds->fetchedRecordCount(), 8);
    EXPECT_EQ(ds->recordCount(), 25);
    EXPECT_EQ(codes(), expected);
    ds->close();
    ds->openInParts({part(90, 95), part(96, 100)});
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_TRUE(ds->eof());
    EXPECT_FALSE(ds->canFetchMore());
    ds->close();

    // A locate reads on only until it finds its row, over sets without rows in between; one
    // of no row reads to the end.
    ds->openInParts({part(101, 108), part(200, 210), part(109, 118), part(119, 125)});
    EXPECT_TRUE(ds->locate("ID", 112));
    EXPECT_EQ(ds->fieldByName("CODIGO")->asInteger(), 12);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_LT(ds->fetchedRecordCount(), 25);
    EXPECT_FALSE(ds->locate("ID", 999));
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_EQ(ds->recordCount(), 25);
}

// A look-up run again and again with new values (the counter's barcode) keeps its statement
// prepared and reads every run in one read-only transaction kept open: the runs start no
// transaction of their own, which a shop's database waits for on its disk. Each run still sees
// what was committed before it, its blobs come as the driver gives them, a run inside a
// business transaction sees that transaction's own writes, and a change of the structure is
// not held back by the kept statement.
TEST_F(PacketReadingTest, ALookUpKeptPreparedStartsNoTransactionPerRunAndSeesWhatWasCommitted)
{
    SqlDataSet consulta("sdsBanco", &db(),
                        "select ID, NOME, cast(NOME as blob sub_type 1) as NOTA, "
                        "cast(CODIGO as numeric(15,2)) as VALOR from BANCO where ID = :id");
    DataSetProvider provedor("dspBanco", &consulta);
    ClientDataSet banco("cdsBanco");
    banco.setProvider(&provedor);
    banco.setKeepPrepared(true);
    const auto buscar = [&](int id) {
        banco.close();
        banco.setParam("id", id);
        banco.open();
        return banco.fieldByName("NOME")->asString();
    };
    const auto proxima = [&] {
        return scalar("select MON$NEXT_TRANSACTION from MON$DATABASE").toLongLong();
    };
    EXPECT_EQ(buscar(101), "BANCO 01"); // the first run the usual way
    const qint64 antes = proxima();
    for (int i = 2; i <= 21; ++i) {
        const QString nome = QStringLiteral("BANCO %1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(buscar(100 + i), nome);
        EXPECT_EQ(banco.fieldByName("NOTA")->value().toByteArray(), nome.toUtf8());
        EXPECT_DOUBLE_EQ(banco.fieldByName("VALOR")->asFloat(), i);
    }
    // Twenty runs, and only the kept transaction began (beside the count's own).
    EXPECT_LE(proxima() - antes, 3);

    db().execute("update BANCO set NOME = 'NOVO' where ID = 105");
    EXPECT_EQ(buscar(105), "NOVO");
    {
        SqlTransaction transacao(db());
        db().execute("update BANCO set NOME = 'DENTRO' where ID = 105");
        EXPECT_EQ(buscar(105), "DENTRO");
    }
    EXPECT_EQ(buscar(105), "NOVO");
    EXPECT_NO_THROW(db().execute("alter table BANCO add XTESTE integer"));
    EXPECT_EQ(buscar(106), "BANCO 06");
    EXPECT_TRUE(banco.isEmpty() == false);
    banco.close();
    banco.setParam("id", 999);
    banco.open();
    EXPECT_TRUE(banco.isEmpty());
}
