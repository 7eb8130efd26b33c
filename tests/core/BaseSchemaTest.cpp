// The database a new installation starts from, before the schema upgrade extends it.
#include "core/upgrade/BaseSchema.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens a connection to the database file at path with the default Firebird settings, replacing
// just the file. The parameters have to be set before open, and the caller owns the connection.
std::unique_ptr<SqlConnection> connectTo(const QString &path)
{
    auto db = std::make_unique<SqlConnection>(QStringLiteral("BASE"));
    ConnectionParams p = TDMServer::firebirdDefaults();
    p.database = path;
    db->setParams(p);
    db->open();
    return db;
}

} // namespace

// One database with the base schema alone, made once; tests that write rows work on a copy.
class BaseSchemaTest : public ::testing::Test
{
protected:
    // Builds the shared database in order: folder, empty file, write mode, then the schema. It is
    // costly, so it runs once for the suite, and SetUp hands each test a copy of the result.
    static void SetUpTestSuite()
    {
        // Released from its smart pointer because the folder must outlive this function;
        // TearDownTestSuite deletes it.
        s_dir = newDatabaseFolder().release();
        s_path = s_dir->filePath(QStringLiteral("BASE.FDB"));
        const ConnectionParams p = TDMServer::firebirdDefaults();
        FirebirdAdmin::createDatabase(s_path, p.user, p.password);
        // With forced writes off, Firebird leaves flushing to the operating system. That is faster
        // and costs durability, which a throwaway database does not need.
        FirebirdAdmin::setForcedWrites(s_path, p.user, p.password, false);
        auto db = connectTo(s_path);
        // The outcome is kept rather than asserted here, so that one test can report the
        // statements that failed.
        s_failed = BaseSchema::create(*db);
        // Gives the connection back before SetUp copies the file, so that the copy is not taken
        // from a database still in use.
        db->releaseThreadConnection();
    }

    // Deleting the QTemporaryDir also removes the folder with the shared database in it, so this
    // may happen only after the last test has taken its copy.
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Gives the test a private copy, so rows it writes and generators it advances do not reach
    // another test. A failed assertion here skips the test body but not TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString copy = m_dir.filePath(QStringLiteral("COPY.FDB"));
        ASSERT_TRUE(QFile::copy(s_path, copy));
        // QFile::copy carries the source's permissions over, so the owner's right to write is set
        // explicitly for the tests that insert rows.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        m_db = connectTo(copy);
    }

    void TearDown() override
    {
        // The pointer is still null when SetUp stopped before connecting.
        if (m_db)
            m_db->releaseThreadConnection();
    }

    // The values in pa are bound in order to :pa0, :pa1 and so on.
    QVariant value(const QString &sql, const QVariantList &pa = {}) { return m_db->value(sql, pa); }
    // A null or non-numeric result counts as 0, because that is what QVariant::toInt returns for
    // it.
    int count(const QString &sql, const QVariantList &pa = {}) { return value(sql, pa).toInt(); }

    // "VARCHAR(50) NOT NULL", "DECIMAL(15,2)", ... as the database declares the column; empty
    // when the table has no such column.
    QString column(const QString &table, const QString &name)
    {
        // Each column points through RDB$FIELD_SOURCE to the RDB$FIELDS row holding its type and
        // size. The null flag is taken from the column's own row, rf, and not from f. Names are
        // matched as stored, which is upper case for unquoted identifiers.
        QSqlQuery q = m_db->query(
            "select f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_PRECISION, "
            "f.RDB$FIELD_SCALE, f.RDB$CHARACTER_LENGTH, rf.RDB$NULL_FLAG "
            "from RDB$RELATION_FIELDS rf "
            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "where rf.RDB$RELATION_NAME = :pa0 and rf.RDB$FIELD_NAME = :pa1",
            {table, name});
        // The null string returned here compares equal to the empty text that the test cases use
        // for a column that must be absent.
        if (!q.next())
            return QString();
        const int type = q.value(0).toInt(), sub = q.value(1).toInt();
        // Firebird stores the scale as a negative power of ten, so DECIMAL(15,2) has -2 there and
        // the sign is turned round.
        const int precision = q.value(2).toInt(), scale = -q.value(3).toInt();
        const int length = q.value(4).toInt();
        QString text;
        // Decimals are stored as scaled integers and differ from plain ones by sub-type 2. Type
        // 16, sub-type 2, precision 15 and scale -2 give DECIMAL(15,2), while type 16 with
        // sub-type 0 falls through to BIGINT. A NUMERIC column has sub-type 1, so it would also
        // show up as a plain integer and fail a DECIMAL case.
        if ((type == 7 || type == 8 || type == 16) && sub == 2)
            text = QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(scale);
        else if (type == 14)
            text = QStringLiteral("CHAR(%1)").arg(length);
        else if (type == 37)
            text = QStringLiteral("VARCHAR(%1)").arg(length);
        else if (type == 261)
            text = QStringLiteral("BLOB SUB_TYPE %1").arg(sub);
        else
            text = QHash<int, QString>{{7, "SMALLINT"}, {8, "INTEGER"}, {16, "BIGINT"},
                                       {10, "FLOAT"}, {27, "DOUBLE PRECISION"}, {12, "DATE"},
                                       {13, "TIME"}, {35, "TIMESTAMP"}}
                       .value(type, QStringLiteral("?%1").arg(type));
        // The flag is null for a column that accepts nulls, and null reads as 0.
        return q.value(5).toInt() == 1 ? text + " NOT NULL" : text;
    }

    // The primary key's columns in order, joined by commas; empty when the table has none.
    QString primaryKey(const QString &table)
    {
        // Goes from the constraint to its index and on to the index segments, ordered by position,
        // since the order of the columns is part of what the tests compare. The names are trimmed
        // because system tables may pad them with blanks.
        QSqlQuery q = m_db->query(
            "select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS rc "
            "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
            "where rc.RDB$RELATION_NAME = :pa0 and rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "order by s.RDB$FIELD_POSITION",
            {table});
        QStringList cols;
        while (q.next())
            cols << q.value(0).toString();
        return cols.join(',');
    }

    // RDB$RELATIONS lists views as well as tables, so a view of that name would also count.
    bool hasTable(const QString &name)
    {
        return count("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :pa0", {name});
    }

    // Needs the exact stored name, as hasTable does. It tells whether the generator exists, not
    // whether a trigger draws from it.
    bool hasGenerator(const QString &name)
    {
        return count("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :pa0", {name});
    }

    // Set up once by SetUpTestSuite and shared by the tests, which read these but do not change
    // them.
    static QTemporaryDir *s_dir;
    static QString s_path;
    static QStringList s_failed;
    // The declaration order matters: m_dir refers to the object m_folder owns and must come after
    // it. Members are destroyed in reverse, so m_db goes before the folder holding its file is
    // removed.
    std::unique_ptr<QTemporaryDir> m_folder = newDatabaseFolder();
    QTemporaryDir &m_dir = *m_folder;
    std::unique_ptr<SqlConnection> m_db;
};

QTemporaryDir *BaseSchemaTest::s_dir = nullptr;
QString BaseSchemaTest::s_path;
QStringList BaseSchemaTest::s_failed;

// Comparing with an empty list makes a failure print the statements that did not run. The loop
// then looks for each listed table in the database itself.
TEST_F(BaseSchemaTest, EveryStatementRunsOnAnEmptyDatabase)
{
    EXPECT_EQ(s_failed, QStringList());
    for (const BaseTable &t : BaseSchema::tables())
        EXPECT_TRUE(hasTable(t.name)) << t.name;
}

// Compares the whole declaration as text, so type, size, scale and the required flag are checked
// together. An empty expectation means that the base schema must not have the column.
TEST_F(BaseSchemaTest, ColumnsHaveTheDatasetsTypesSizesAndRequiredFlags)
{
    const struct
    {
        // The declared text must match what column() builds to the letter: no blank after the
        // comma in DECIMAL(15,2), and NOT NULL at the end.
        const char *table, *column, *declared;
    } cases[] = {
        {"LANCAMENTO_A_RECEBER", "ID_CHEQUE_EXT", "INTEGER NOT NULL"},
        {"LANCAMENTO_A_RECEBER", "ID_VENDEDOR", "INTEGER"},
        {"LANCAMENTO_A_RECEBER", "TIPO_LANCAMENTO", "CHAR(1) NOT NULL"},
        {"LANCAMENTO_A_RECEBER", "OBS", "BLOB SUB_TYPE 1"},
        // Payment rates keep the four places the screens compute.
        {"LANCAMENTO_A_PAGAR_PG", "TAXA_DESCONTO", "DECIMAL(8,5)"},
        {"LANCAMENTO_A_RECEBER_PG", "TAXA_JUROS", "DECIMAL(8,5)"},
        {"LANCAMENTO_A_RECEBER_PG", "TAXA_OUTROS", "DECIMAL(12,5)"},
        {"CUPOMFISCAL", "ID_USUARIO", "SMALLINT NOT NULL"},
        {"CUPOMFISCAL", "HORA", "TIME NOT NULL"},
        {"CUPOMFISCAL", "TOTALBRUTO", "DECIMAL(15,8)"},
        {"CUPOMITEM", "QUANTIDADE", "DECIMAL(15,4)"},
        {"CUPOMITEM", "CST", "CHAR(4)"},
        {"CONFIGURACOES_GERAIS", "CONTA_RECEBER_JUROS", "DOUBLE PRECISION"},
        {"CONFIGURACOES_GERAIS", "ID_EMPRESA", "INTEGER NOT NULL"},
        {"CLIENTE_TROCA_HAVER", "VALOR_HAVER", "FLOAT"},
        {"EMPRESA", "LOGO", "BLOB SUB_TYPE 0"},
        {"EMPRESA", "ALIQUOTA_PIS", "DECIMAL(15,6)"},
        {"CFOP", "ID", "VARCHAR(7) NOT NULL"},
        {"CFOP", "DESCRICAO", "VARCHAR(220) NOT NULL"},
        {"PLANO_CONTA", "CONTA", "VARCHAR(20) NOT NULL"},
        {"PRODUTO", "DESCRICAOLONGA", "VARCHAR(2000)"},
        {"PRODUTO", "FOTO", "BLOB SUB_TYPE 0"},
        {"LOG", "DATAHORA", "TIMESTAMP NOT NULL"},
        {"PERFIL", "DT_ALT", "DATE"},
        {"PERFIL_PERMISSAO", "DT_ALT", "DATE"},
        {"BANCO_CONTA_SALDO_DIA", "SALDO", "DECIMAL(15,2)"},
        {"LANCAMENTO_A_RECEBER_ANT", "VALOR_TITULO", "DECIMAL(15,2)"},
        // Older columns that the upgrade drops.
        {"PEDIDO_COMPRA", "INDICADOR_FORMA_PAGAMENTO", "CHAR(1)"},
        {"CLIENTE_TROCA_HAVER", "QTDEHAVER", "FLOAT"},
        // Discount totals keep their cents.
        {"LANCAMENTO_A_RECEBER", "TOTAL_DESCONTO", "DECIMAL(15,2)"},
        {"CHEQUE_EXTERNO_DEVOLVIDO", "TOTAL_DESCONTO", "DECIMAL(15,2)"},
        // Columns that the upgrade adds are left to it.
        {"EMPRESA", "ATIVO", ""},
        {"EMPRESA", "PIS", ""},
        {"CUPOMFISCAL", "CHAVE_ACESSO", ""},
        {"CUPOMITEM", "ID_CFOP", ""},
        {"CONFIGURACOES_GERAIS", "SENHA_ATUAL", ""},
        {"LANCAMENTO_A_RECEBER", "NOSSONUMERO", ""},
        {"FORNECEDOR", "ID_PLANO_CONTA", ""},
        {"TIPOPAGAMENTO", "ID_NFCE_PAGTO", ""},
        {"PLANO_CONTA", "ID_EMPRESA", ""},
        {"CLIENTEFILHOS", "ID_EMPRESA", ""},
        {"LOG", "SISTEMA", ""},
        // CRM registries, land lots, events and buffet.
        {"CRM_CANAL_CONTATO", "DESCRICAO", "VARCHAR(40)"},
        {"CRM_SITUACAO_CONTATO", "DESCRICAO", "VARCHAR(60)"},
        {"CRM_GRAU_PARENTESCO", "DESCRICAO", "VARCHAR(20)"},
        {"CRM_REDE_SOCIAL", "REDE_SOCIAL", "VARCHAR(60)"},
        {"CRM_OPORTUNIDADE", "ID", "INTEGER NOT NULL"},
        {"LT_LOTE", "QUADRA", "VARCHAR(8)"},
        {"LT_LOTE", "ID_CARTORIO_RI", "INTEGER NOT NULL"},
        {"LT_LOTE", "VALOR_FINANCIADO", "DECIMAL(15,2)"},
        {"LT_EMPREENDIMENTO", "ID_MUNICIPIO_ADM", "INTEGER NOT NULL"},
        {"LT_EMPREENDIMENTO", "FOTO", "BLOB SUB_TYPE 0"},
        {"LT_SOCIO", "DTNASCIMENTO", "DATE NOT NULL"},
        {"LT_CONVERSAO_COEFICIENTE", "COEFICIENTE", "DOUBLE PRECISION"},
        {"TRANSF_LOTE_CLIENTE", "ID_CLIENTE_NOVO", "INTEGER NOT NULL"},
        {"TRANSF_LOTE_CLIENTE", "VALOR_TRANSFERIDO", "DECIMAL(15,2)"},
        {"TRANSF_LOTE_CLIENTE", "DATA_ALT", "TIMESTAMP"},
        {"EVENTOS_AGENDAMENTO", "HORARIO_INICIO", "TIME NOT NULL"},
        {"EVENTOS_VENDAS", "ID_CFOP", "VARCHAR(8) NOT NULL"},
        {"EVENTOS_VENDAS", "PESOBRUTO", "DECIMAL(15,3)"},
        {"EVENTOS_VENDAS_ITEM", "VALOR_ICMS_ST", "DECIMAL(15,6)"},
        {"BUFFET_INF_PEDIDO", "TAXADESCONTO", "DECIMAL(12,5)"},
        {"BUFFET_INF_PEDIDO", "PACOTE_PRECO_FIXO", "CHAR(1) NOT NULL"},
        {"BUFFET_INF_PACOTES_PRECOS", "PAGANTES", "INTEGER NOT NULL"},
        {"LT_LOTE", "TAXA_FINANCIAMENTO", ""},
        {"LT_LOTE", "OBS_PAGTO_ENTRADA", ""},
        {"LT_EMPREENDIMENTO", "TAXA_FINANCIAMENTO", ""},
        {"LT_CONVERSAO_COEFICIENTE", "ID_EMPRESA", ""},
    };
    // The table and column names are streamed because the loop runs all cases from one source
    // line, and a failure would not otherwise say which one it was.
    for (const auto &c : cases)
        EXPECT_EQ(column(c.table, c.column), QString::fromLatin1(c.declared))
            << c.table << "." << c.column;
}

// Checks which columns identify a row and which tables have a generator to number new rows. Both
// lists also cover what must be absent from the base schema.
TEST_F(BaseSchemaTest, PrimaryKeysAndGenerators)
{
    const struct
    {
        const char *table, *key;
    } keys[] = {
        {"CUPOMFISCAL", "IDCUPOM,ID_EMPRESA"},
        {"CUPOMITEM", "ID,IDCUPOM,ID_EMPRESA"},
        {"PRODUTOESTOQUE", "ID_EMPRESA,ID_PRODUTO"},
        {"PERFIL_PERMISSAO", "PKIDPERFIL,NOME"},
        {"PRODUTOSETOR", "IDSETOR"},
        {"BANCO", "CODIGO"},
        {"PRODUTO_NCM_SH", "ID"},
        {"LANCAMENTO_A_PAGAR_PG", "ID,ID_LANCAMENTO_A_PAGAR,ID_EMPRESA"},
        {"LANCAMENTO_A_RECEBER", "ID,ID_EMPRESA"},
        {"NOTAFISCAL_ITEM", "ID,ID_NOTAFISCAL"},
        {"ACESSOS", "USUARIOID,FORMULARIO"},
        {"BANCO_CONTA_SALDO_DIA", "ID_BANCO_CONTA,DATA"},
        {"LOG", "ID"},
        // Rows of these tables share keys across companies.
        {"CLIENTE", "ID,ID_EMPRESA"},
        {"VENDEDOR", "ID,ID_EMPRESA"},
        {"FORMAPAGAMENTO", "ID,ID_EMPRESA"},
        {"CAIXA", "ID,ID_EMPRESA"},
        {"CHEQUE_EXTERNO", "ID,ID_EMPRESA"},
        // The upgrade declares these keys.
        {"PRODUTO", ""},
        {"CLIENTEFILHOS", ""},
        {"SEQUENCIAL_NFE", ""},
        // The lot's receivables refer to a lot by all three columns.
        {"LT_LOTE", "ID,ID_EMPRESA,ID_EMPREENDIMENTO"},
        {"LT_EMPREENDIMENTO_SOCIO", "ID_EMPRESA,ID_SOCIO,ID_EMPREENDIMENTO"},
        {"CRM_CANAL_CONTATO", "ID"},
        {"TRANSF_LOTE_CLIENTE", "ID"},
        {"EVENTOS_VENDAS_ITEM", "ID,ID_EVENTOS_VENDAS,ID_EMPRESA"},
        {"EVENTOS_VENDAS_PAGAMENTO", "ID,ID_EVENTOS_VENDAS,ID_EMPRESA"},
        {"BUFFET_INF_PACOTES_ITENS", "ID,ID_EMPRESA,ID_BUFFET_INF_PACOTES"},
    };
    // The column order counts: CUPOMFISCAL starts with its own number and PRODUTOESTOQUE with the
    // company. An empty key means that the base declares none.
    for (const auto &k : keys)
        EXPECT_EQ(primaryKey(k.table), QString::fromLatin1(k.key)) << k.table;

    for (const char *g : {"GEN_PRODUTOSETOR_ID", "GEN_BALANCO_ID", "GEN_CUPOMFISCAL_ID",
                          "GEN_CONFIGURACOES_GERAIS_ID", "GEN_LANCAMENTO_A_RECEBER_ANT_ID",
                          "GEN_PRODUTO_ID", "GEN_CUPOMITEM_ID", "GEN_NOTAFISCAL_ITEM_ID",
                          "GEN_CRM_CANAL_CONTATO_ID", "GEN_CRM_VINCULO_CONTATO_ID",
                          "GEN_LT_CONVERSAO_COEFICIENTE_ID", "GEN_TRANSF_LOTE_CLIENTE_ID",
                          "GEN_EVENTOS_VENDAS_ID", "GEN_EVENTOS_VENDAS_PAGAMENTO_ID",
                          "GEN_BUFFET_INF_PAC_PRECOS_ID"})
        EXPECT_TRUE(hasGenerator(g)) << g;
    // Some of these tables have no number to draw: the key of CFOP is text, PERFIL_PERMISSAO is
    // keyed by profile and name, and PRODUTOESTOQUE by company and product.
    for (const char *g : {"GEN_CFOP_ID", "GEN_PRODUTOESTOQUE_ID", "GEN_PERFIL_PERMISSAO_ID",
                          "GEN_PRODUTOSUBSETOR_ID", "GEN_BALANCOITEM_ID",
                          "GEN_LT_EMPREENDIMENTO_SOCIO_ID"})
        EXPECT_FALSE(hasGenerator(g)) << g;
    // Tables that the upgrade creates are left to it.
    for (const char *t : {"VERSAO", "UF", "PROMOCAO", "USUARIO_EMPRESAS", "NFE_CONFIGURACAO",
                          "LANCAMENTO_A_RECEBER_ANTECIPADO", "ARQUIVOSNFE",
                          "LT_LOTE_LANCAMENTO_A_RECEBER", "CLIENTE_ACOMPANHAR"})
        EXPECT_FALSE(hasTable(t)) << t;
}

// Inserts a row without its key into each table and expects key 1 from a generator standing at 1.
// The referenced users, banks and accounts are mostly not there (USUARIO is empty in a new
// database), so a foreign key added to the base schema for them would make these inserts fail.
TEST_F(BaseSchemaTest, ARowWrittenWithoutItsKeyTakesTheNextGeneratorValue)
{
    const struct
    {
        const char *table, *key, *insert;
        // The default lets a case give three values and leave this one out.
        const char *generator = nullptr; // GEN_<table>_ID when null
    } cases[] = {
        {"LOG", "ID",
         "insert into LOG (ID_USUARIO, ACAO, TABELA, DATAHORA, ID_EMPRESA) "
         "values (1, 'I', 'CAIXA', current_timestamp, 1)"},
        {"CAIXA", "ID",
         "insert into CAIXA (ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
         "values (1, 1, current_date, 'T', 'N')"},
        {"BANCO_CONTA", "ID",
         "insert into BANCO_CONTA (ID_EMPRESA, ID_BANCO, IP_PLANO_CONTA, TIPO_CONTA) "
         "values (1, 1, 1, 'C')"},
        {"CHEQUE_TALAO", "ID",
         "insert into CHEQUE_TALAO (ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
         "values (1, 1, 0, 0)"},
        {"CHEQUE_INTERNO", "ID",
         "insert into CHEQUE_INTERNO (ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, "
         "EMISSAO, VENCIMENTO) values (1, 1, 1, 0, '1899-12-31', '1899-12-31')"},
        {"CONFIGURACOES_GERAIS", "ID",
         "insert into CONFIGURACOES_GERAIS (DATA_ALT, SALVAR_LOG, ID_EMPRESA) "
         "values (current_timestamp, 'S', 2)"},
        {"SEQUENCIAL_NFE", "ID", "insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE) values ('1', '1')"},
        {"PRODUTO_NCM_SH", "ID",
         "insert into PRODUTO_NCM_SH (NCM_SH, DESCRICAO, DATA_ALT) "
         "values ('2203.00.00', 'Cervejas', current_timestamp)"},
        {"PLANO_CONTA", "ID",
         "insert into PLANO_CONTA (CONTA, DESCRICAO, TIPO, ATIVO, SINAL) "
         "values ('1.01', 'Caixa', 'A', 'S', '+')"},
        {"LANCAMENTO_A_RECEBER_ANT", "ID",
         "insert into LANCAMENTO_A_RECEBER_ANT (ID_LANCAMENTO_A_RECEBER, "
         "ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, VALOR_JUROS, VALOR_TITULO) "
         "values (5, 1, 123, 1.5, 100)"},
        {"PRODUTOSETOR", "IDSETOR", "insert into PRODUTOSETOR (DESCRICAO) values ('BEBIDAS')"},
        {"CRM_CANAL_CONTATO", "ID",
         "insert into CRM_CANAL_CONTATO (DESCRICAO) values ('TELEFONE')"},
        {"LT_CONVERSAO_COEFICIENTE", "ID",
         "insert into LT_CONVERSAO_COEFICIENTE (QTD_MESES, COEFICIENTE) values (12, 0.088849)"},
        // A price of a buffet package draws from the generator named after its dataset.
        {"BUFFET_INF_PACOTES_PRECOS", "ID",
         "insert into BUFFET_INF_PACOTES_PRECOS (ID_EMPRESA, ID_BUFFET_INF_PACOTES, PAGANTES) "
         "values (1, 1, 50)",
         "GEN_BUFFET_INF_PAC_PRECOS_ID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        // A failed insert ends the whole test, since the two checks below would have no row to
        // look at.
        ASSERT_NO_THROW(m_db->execute(c.insert));
        const QString generator = c.generator ? QString::fromLatin1(c.generator)
                                              : QStringLiteral("GEN_%1_ID").arg(c.table);
        // GEN_ID with step 0 reads the generator without advancing it. Exactly 1 shows that the
        // insert drew one value; a second draw would leave 2.
        EXPECT_EQ(value(QStringLiteral("select GEN_ID(%1, 0) from RDB$DATABASE").arg(generator))
                      .toInt(),
                  1);
        // Relies on the table having been empty, so that the row found is the one just inserted.
        EXPECT_EQ(value(QStringLiteral("select %1 from %2").arg(c.key, c.table)).toInt(), 1);
    }
    // A key the statement gives is kept and leaves the generator alone.
    m_db->execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) "
                  "values (-7, 1, 1, current_date, 'T')");
    // The negative key must come back unchanged, which shows that the schema fills in a key only
    // when the statement gives none.
    EXPECT_EQ(count("select count(*) from CAIXA where ID = -7"), 1);
    // Still 1 from the CAIXA row inserted in the loop; a draw for the row with -7 would have made
    // it 2.
    EXPECT_EQ(value("select GEN_ID(GEN_CAIXA_ID, 0) from RDB$DATABASE").toInt(), 1);
}

// Relies on ID and ID_EMPRESA forming the key together: (0, 1) and (0, 2) can both exist, where a
// key on ID alone would refuse the second. It also needs a given 0 to be stored as 0 and not taken
// for a missing key.
TEST_F(BaseSchemaTest, EachCompanyHoldsItsOwnRowsWithKeyZero)
{
    // The placeholder rows a new company is given, for company 1 and then company 2.
    const char *const seeds[] = {
        "insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
        "values (0, %1, 1, '2000-01-01', 'T', 'S')",
        "insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
        "values (0, %1, 0, 0, 'Não Movimenta Caixa')",
        "insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
        "ID_VENDEDOR, NUM_CHEQUE, EMISSAO, VENCIMENTO, PF_PJ) "
        "values (0, %1, 1, 0, 1, 0, 0, '2000-01-01', '2000-01-01', 'J')",
        "insert into BANCO_CONTA (ID, ID_EMPRESA, ID_BANCO, IP_PLANO_CONTA, CORRENTISTA, "
        "TIPO_CONTA) values (0, %1, 1, 1, 'CONTA PADRAO', 'C')",
        "insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
        "values (0, %1, 0, 0, 0)",
        "insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, "
        "EMISSAO, VENCIMENTO, NOMINAL_A) "
        "values (0, %1, 0, 1, 0, '1899-12-31', '1899-12-31', 'NOMINAL PADRÃO')",
        // A payment form and a customer copied into another company keep their keys.
        "insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT) "
        "values (17, %1, 'E1 - ENTRADA + 1X  ', current_timestamp)",
        "update or insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, "
        "ID_MUNICIPIO, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
        "ID_FORMACAO, ID_OCUPACAO) values (0, %1, 0, 0, 'CONSUMIDOR', 1, 'F', 1, 1, 0, 0, 0) "
        "matching (ID, ID_EMPRESA)",
    };
    // The order of the seeds matters: the last loop repeats the first six, which are plain inserts
    // and must clash. The CLIENTE statement has to stay outside that range, because update or
    // insert would overwrite the row instead of failing.
    for (const char *s : seeds) {
        SCOPED_TRACE(s);
        // The seeds contain accented letters, so they are decoded as UTF-8 before the company
        // number replaces %1.
        EXPECT_NO_THROW(m_db->execute(QString::fromUtf8(s).arg(1)));
        EXPECT_NO_THROW(m_db->execute(QString::fromUtf8(s).arg(2)));
    }
    // Two rows means one per company. FORMAPAGAMENTO is left out because its key is 17. For
    // CLIENTE, matching on ID alone would have updated company 1's row and left a count of 1.
    for (const char *t : {"CAIXA", "CAIXA_MOVIMENTO", "CHEQUE_EXTERNO", "BANCO_CONTA",
                          "CHEQUE_TALAO", "CHEQUE_INTERNO", "CLIENTE"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ID = 0").arg(t)), 2) << t;
    // A company's placeholder is there once: inserting it again is refused by the key.
    for (int i = 0; i < 6; ++i)
        EXPECT_THROW(m_db->execute(QString::fromUtf8(seeds[i]).arg(1)), DatabaseError) << seeds[i];
}

// Writes amounts with cents and reads them back through the database. In a column with no decimal
// places 10.55 would return as 11 and 0.99 as 1, so both values show the loss.
TEST_F(BaseSchemaTest, DiscountTotalsKeepTheirCents)
{
    m_db->execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, "
                  "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                  "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_DESCONTO) "
                  "values (1, 1, 1, 1, 0, 1, 'M', 10, 1, 1, '2024-03-01', '2024-04-01', 100, "
                  "10.55)");
    m_db->execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                  "ID_USUARIO, TOTAL_DESCONTO) values (3, 1, 1, 0.99)");
    // No where clause is needed, as this test's copy holds just the one row in each table.
    EXPECT_DOUBLE_EQ(value("select TOTAL_DESCONTO from LANCAMENTO_A_RECEBER").toDouble(), 10.55);
    EXPECT_DOUBLE_EQ(value("select TOTAL_DESCONTO from CHEQUE_EXTERNO_DEVOLVIDO").toDouble(), 0.99);
}

// Looks at the rows that creating the schema leaves behind: one company with key 1 and nothing in
// the tables checked at the end. The zero-key placeholder in CAIXA is therefore not part of the
// base.
TEST_F(BaseSchemaTest, ANewInstallationHoldsOnlyThePlaceholderCompany)
{
    // The count comes first, because the two lookups by ID = 1 would not notice a second company.
    EXPECT_EQ(count("select count(*) from EMPRESA"), 1);
    EXPECT_EQ(value("select NOMEFANTASIA from EMPRESA where ID = 1").toString(),
              QStringLiteral("EMPRESA PADRÃO"));
    EXPECT_EQ(value("select RAZAOSOCIAL from EMPRESA where ID = 1").toString(),
              QStringLiteral("EMPRESA PADRÃO"));
    // The first company the registry adds takes the key after it.
    EXPECT_EQ(value("select GEN_ID(GEN_EMPRESA_ID, 1) from RDB$DATABASE").toInt(), 2);
    // These tables have to start empty. A row added to CAIXA or CONFIGURACOES_GERAIS by the base
    // schema would also upset the test that expects key 1 for the first insert.
    for (const char *t : {"USUARIO", "PERFIL", "CAIXA", "TRANSPORTADORA", "CONFIGURACOES_GERAIS"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t)), 0) << t;
}
