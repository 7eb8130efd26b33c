#include "support/Printers.h"
#include "support/StoredPasswords.h"
#include "support/TestDatabase.h"

#include "core/MasterPassword.h"
#include "core/PasswordHash.h"
#include "core/UserPassword.h"
#include "core/Utilities.h"
#include "core/upgrade/DatabaseCreator.h"
#include "core/upgrade/SchemaVersion.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/IndexStatistics.h"
#include "data/DMServer.h"
#include "data/StoredSecrets.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <vector>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Every row of every user table, as text, in a stable order.
QString rowsOf(SqlConnection &db)
{
    QStringList tables;
    QSqlQuery t = db.query("select trim(rdb$relation_name) from rdb$relations "
                           "where rdb$system_flag = 0 and rdb$view_blr is null order by 1");
    while (t.next())
        tables << t.value(0).toString();
    // The record of the database's upkeep notes when a run last set the indexes' statistics.
    tables.removeAll(QStringLiteral("MANUTENCAO_BANCO"));
    QString out;
    for (const QString &table : tables) {
        QSqlQuery q = db.query(QStringLiteral("select * from %1").arg(table));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join('|');
        }
        rows.sort();
        out += table + ":\n" + rows.join('\n') + '\n';
    }
    return out;
}

QString metadataOf(const QString &file)
{
    QProcess isql;
    isql.start("isql-fb", {"-x", "-ch", "UTF8", file});
    isql.waitForFinished(60000);
    return QString::fromUtf8(isql.readAllStandardOutput());
}

} // namespace

class UpgradeTest : public DatabaseTest
{
protected:
    // The upgrade as the program runs it, on this test's database.
    void upgrade()
    {
        messages->clear();
        ExecutarReestruturacao();
    }
};

TEST_F(UpgradeTest, ASecondRunChangesNeitherStructureNorRowsAndAsksNothing)
{
    const QString rowsBefore = rowsOf(db());
    db().releaseThreadConnection();
    const QString metadataBefore = metadataOf(m_databasePath);
    ASSERT_FALSE(metadataBefore.isEmpty());
    std::vector<Upgrade::Progress> reports;
    {
        const Upgrade::ProgressListener ouvinte(
            [&](const Upgrade::Progress &p) { reports.push_back(p); });
        upgrade();
    }
    // Nothing is shown or asked on a database that already has the current structure (the
    // closing re-synchronisation finds the CRM registries it reads): what the run does goes to
    // its listeners, step by step to the last.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    ASSERT_FALSE(reports.empty());
    EXPECT_LE(reports.front().step, 1);
    EXPECT_GT(reports.back().steps, 100);
    EXPECT_EQ(reports.back().step, reports.back().steps);
    EXPECT_EQ(rowsOf(db()), rowsBefore);
    db().releaseThreadConnection();
    EXPECT_EQ(metadataOf(m_databasePath), metadataBefore);
}

// A run that must make things again says what it sends the database as it goes, then sets
// the statistics of the indexes the searches use, which the engine otherwise keeps from the
// index's making (on the empty tables of a new database).
TEST_F(UpgradeTest, ARunThatRebuildsToldWhatItDoesAndSetsTheStatisticsOfTheSearchIndexes)
{
    db().execute("execute block as declare i integer = 1; begin"
                 " while (i <= 400) do begin"
                 "  insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO,"
                 "   ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR,"
                 "   ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS)"
                 "  values (1000 + :i, 1, 0, 'CLIENTE ' || mod(:i, 4), -1, 0, 'F', -1, -1, 0, 0, 0,"
                 "   0, 1);"
                 "  i = i + 1; end "
                 "end");
    db().execute("drop index IDX_CLIENTE_NOME_UPPER");
    const auto estatistica = [this](const char *indice) {
        return scalar("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = :pa0",
                      {QString::fromLatin1(indice)})
            .toDouble();
    };
    ASSERT_EQ(estatistica("IDX_CLIENTE_CPF"), 0.0);
    QStringList feito;
    {
        const Upgrade::ProgressListener ouvinte([&](const Upgrade::Progress &p) {
            if (!p.doing.isEmpty())
                feito << p.doing;
        });
        upgrade();
    }
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(feito.contains("criando o índice IDX_CLIENTE_NOME_UPPER de CLIENTE"))
        << feito.join('\n').toStdString();
    ASSERT_FALSE(feito.isEmpty());
    EXPECT_EQ(feito.last(), "atualizando as estatísticas dos índices");
    // Four names over 400 customers: each leads to a quarter of them (the engine keeps one
    // over the number of different values). No customer has a CPF: one value for all.
    const double nomes =
        scalar("select count(distinct upper(NOME)) from CLIENTE").toDouble();
    ASSERT_GE(nomes, 4);
    EXPECT_NEAR(estatistica("IDX_CLIENTE_NOME_UPPER"), 1.0 / nomes, 0.001);
    EXPECT_NEAR(estatistica("IDX_CLIENTE_CPF"),
                1.0 / scalar("select count(distinct CPF) + max(iif(CPF is null, 1, 0)) from "
                             "CLIENTE").toDouble(),
                0.001);
    // The day's refresh at the next start is not needed once more.
    EXPECT_FALSE(IndexStatistics::claimToday(db()));
}

// What the wait window says a statement does.
TEST(UpgradeProgress, TheWaitWindowSaysWhatEachStatementDoes)
{
    const std::pair<const char *, const char *> casos[] = {
        {"CREATE TABLE PEDIDOS (ID INTEGER)", "criando a tabela PEDIDOS"},
        {"create index idx_x on cliente (nome)", "criando o índice IDX_X de CLIENTE"},
        {"CREATE DESCENDING INDEX IDX_Y ON VENDA COMPUTED BY (ID)", "criando o índice IDX_Y de VENDA"},
        {"ALTER TABLE LOG ADD CONSTRAINT PKLOG PRIMARY KEY (ID)", "criando a chave PKLOG de LOG"},
        {"ALTER TABLE CLIENTE ADD VIP CHAR(1)", "incluindo a coluna VIP em CLIENTE"},
        {"ALTER TABLE CLIENTE ALTER NOME TYPE VARCHAR(80)", "alterando a tabela CLIENTE"},
        {"UPDATE CLIENTE SET VIP = 'N' WHERE VIP IS NULL", "atualizando os registros de CLIENTE"},
        {"MERGE INTO TITULO_COBRANCA T USING X", "atualizando os registros de TITULO_COBRANCA"},
        {"UPDATE OR INSERT INTO UNIDADEMEDIDA (A) VALUES (1)", "gravando registros em UNIDADEMEDIDA"},
        {"DELETE FROM SEQUENCIAL_NFE WHERE 1=0", "removendo registros de SEQUENCIAL_NFE"},
        {"CREATE TRIGGER T FOR X ACTIVE", "alterando a estrutura do banco de dados"},
    };
    for (const auto &[comando, texto] : casos)
        EXPECT_EQ(Upgrade::describe(QString::fromUtf8(comando)), QString::fromUtf8(texto)) << comando;
    EXPECT_EQ(Upgrade::progressLine({2, 12, 140, "criando a tabela X"}),
              "Etapa 12 de 140 (2ª passagem): criando a tabela X");
    EXPECT_EQ(Upgrade::progressLine({1, 3, 140, QString()}), "Etapa 3 de 140");
}

// A run passes over the statements whose objects are already there, as it reads them at its
// start: objects gone since an earlier run, or during this one through statements the script
// does not follow, are made again.
TEST_F(UpgradeTest, ObjectsGoneSinceTheLastRunAreMadeAgain)
{
    upgrade();
    db().execute("alter table PLANO_CONTA drop constraint FK_PLANO_CONTA_EMPRESA");
    db().execute("alter table PLANO_CONTA drop ID_EMPRESA");
    db().execute("drop index IDX_BANCO_CONTA_EXTRATO_DIA");
    db().execute("drop index IDX_LANC_A_RECEBER_VENCIMENTO");
    upgrade();
    EXPECT_EQ(count("rdb$relation_fields",
                    "rdb$relation_name = 'PLANO_CONTA' and rdb$field_name = 'ID_EMPRESA'"),
              1);
    EXPECT_EQ(count("rdb$relation_constraints",
                    "rdb$constraint_name = 'FK_PLANO_CONTA_EMPRESA'"),
              1);
    EXPECT_EQ(count("rdb$indices", "rdb$index_name = 'IDX_BANCO_CONTA_EXTRATO_DIA'"), 1);
    EXPECT_EQ(count("rdb$indices", "rdb$index_name = 'IDX_LANC_A_RECEBER_VENCIMENTO' and "
                                   "rdb$relation_name = 'LANCAMENTO_A_RECEBER'"),
              1);
}

TEST_F(UpgradeTest, PlaceholderRowsExistOnceAndKeepTheirEdits)
{
    db().execute("update PERFIL set DESCRICAO = 'EDITADO' where PKIDPERFIL = 0");
    upgrade();
    upgrade();
    EXPECT_EQ(count("PERFIL", "PKIDPERFIL = 0 and NOME = 'MASTER'"), 1);
    EXPECT_EQ(scalar("select DESCRICAO from PERFIL where PKIDPERFIL = 0").toString(), "EDITADO");
    EXPECT_EQ(count("USUARIO", "PKIDUSUARIO = 0 and LOGIN = 'MASTER' and FKIDPERFIL = 0 and ID_EMPRESA = 1"), 1);
    // MASTER starts without a password: its owner sets one.
    EXPECT_TRUE(UserPassword::masterNeedsPassword(db()));
    for (const char *table : {"TRANSPORTADORA", "CAIXA", "CAIXA_MOVIMENTO", "CHEQUE_INTERNO", "BANCO",
                              "BANCO_CONTA", "CHEQUE_TALAO", "CHEQUE_EXTERNO", "FORNECEDORTIPO"})
        EXPECT_EQ(count(table, "ID = 0"), 1) << table;
    EXPECT_EQ(scalar("select DESCRICAO from CAIXA_MOVIMENTO where ID = 0").toString(), "Não Movimenta Caixa");
    EXPECT_EQ(count("TIPODOCUMENTO", "ID between 1 and 4"), 4);
    EXPECT_EQ(count("EMPRESA", "NOMEFANTASIA = 'EMPRESA PADRÃO'"), 1);
    // The new database was made at the program's version, by this build's upgrade script.
    EXPECT_EQ(count("VERSAO"), 2);
}

// The structure is older than the program unless a done row of the program's module names
// this version or a later one and the structure row holds this build's upgrade fingerprint;
// recording the upgrade makes it current.
TEST_F(UpgradeTest, TheStructureIsOlderThanTheProgramUntilItsVersionIsRecorded)
{
    EXPECT_EQ(scalar("select VERSAO from VERSAO where MODULO = 'KORVA' and REESTRUTURA = 'N'")
                  .toString(),
              VersaoDoExecutavel());
    EXPECT_FALSE(SchemaVersion::olderThanProgram(db()));
    struct Case
    {
        const char *modulo, *versao, *reestrutura;
        bool older;
    } cases[] = {
        {"KORVA", "1.9.9.9", "N", true},
        {"KORVA", "2.0.0.0", "S", true}, // an upgrade that still has to run
        {"OUTRO", "9.0.0.0", "N", true},
        {"KORVA", "2.0.0.0", "N", false},
        {"KORVA", "2.0.0.10", "N", false},
        {"KORVA", "10.0", "N", false},
    };
    for (const Case &c : cases) {
        db().execute("delete from VERSAO where MODULO <> 'KORVA_ESTRUTURA'");
        db().execute("insert into VERSAO (MODULO, VERSAO, REESTRUTURA) values (:pa0, :pa1, :pa2)",
                     {c.modulo, c.versao, c.reestrutura});
        EXPECT_EQ(SchemaVersion::olderThanProgram(db()), c.older) << c.modulo << " " << c.versao;
    }
    db().execute("delete from VERSAO");
    EXPECT_TRUE(SchemaVersion::olderThanProgram(db()));
    db().execute("insert into VERSAO (MODULO, VERSAO, REESTRUTURA) values ('KORVA', :pa0, 'S')",
                 {VersaoDoExecutavel()});
    SchemaVersion::record(db());
    SchemaVersion::record(db());
    EXPECT_EQ(count("VERSAO"), 2);
    EXPECT_FALSE(SchemaVersion::olderThanProgram(db()));
    // Another build's upgrade script, within the same program version, runs once more.
    db().execute("update VERSAO set VERSAO = 'outro' where MODULO = 'KORVA_ESTRUTURA'");
    EXPECT_TRUE(SchemaVersion::olderThanProgram(db()));
    SchemaVersion::record(db());
    EXPECT_EQ(scalar("select VERSAO from VERSAO where MODULO = 'KORVA_ESTRUTURA'").toString(),
              SchemaVersion::fingerprint());
    EXPECT_FALSE(SchemaVersion::olderThanProgram(db()));
    EXPECT_LT(SchemaVersion::compare("2.0.9", "2.0.10"), 0);
    EXPECT_EQ(SchemaVersion::compare("2.0", "2.0.0.0"), 0);
}

TEST_F(UpgradeTest, ExistingSettingsAndAuditRowsSurviveTheUpgrade)
{
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, BAIXAR_COM_ESTOQUE_ZERO, SALVAR_LOG) "
                  "values (1, 1, 'S', 'S')");
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA) values (2, 1)");
    db().execute("insert into LOG (ID_EMPRESA, ID_USUARIO, ACAO, DATAHORA, SISTEMA) "
                 "values (1, 1, 'I', current_timestamp, 'APP')");
    db().execute("insert into LOG (ID_EMPRESA, ID_USUARIO, ACAO, DATAHORA) values (1, 1, 'U', current_timestamp)");
    upgrade();
    EXPECT_EQ(scalar("select BAIXAR_COM_ESTOQUE_ZERO from CONFIGURACOES_GERAIS where ID = 1").toString(), "S");
    EXPECT_EQ(scalar("select BAIXAR_COM_ESTOQUE_ZERO from CONFIGURACOES_GERAIS where ID = 2").toString(), "N");
    EXPECT_EQ(scalar("select SISTEMA from LOG where ACAO = 'I'").toString(), "APP");
    // Rows written without one keep the mark of older versions only after the next upgrade.
    EXPECT_EQ(scalar("select SISTEMA from LOG where ACAO = 'U'").toString(), "RET");
}

// A database of an earlier version kept its passwords in the clear, in narrower columns.
TEST_F(UpgradeTest, PasswordsStoredInTheClearAreSealedUnderAKeyFileMadeOnlyThen)
{
    const QString keyFile = m_dir.filePath("ChaveSegredos.key");
    upgrade();
    EXPECT_FALSE(QFile::exists(keyFile)) << "nothing to seal, no key";

    db().execute("alter table NFE_CONFIGURACAO drop EMAIL_SENHA");
    db().execute("alter table NFE_CONFIGURACAO add EMAIL_SENHA varchar(100)");
    db().execute("alter table EMPRESAS_SMS drop SENHA");
    db().execute("alter table EMPRESAS_SMS add SENHA varchar(45)");
    const QString longa = QString(100, 'x');
    db().execute("update NFE_CONFIGURACAO set EMAIL_SENHA = :pa0, CODIGO_CSC = 'CSC-DA-LOJA' "
                 "where ID_EMPRESA = 1",
                 {longa});
    db().execute("update EMPRESAS_SMS set SENHA = 'sms-loja' where ID = 2");
    upgrade();

    ASSERT_TRUE(QFile::exists(keyFile));
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    const QString email = scalar("select EMAIL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString();
    const QString csc = scalar("select CODIGO_CSC from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString();
    const QString sms = scalar("select SENHA from EMPRESAS_SMS where ID = 2").toString();
    EXPECT_EQ(StoredSecrets::reveal(email, StoredSecrets::Secret::EmailSenha), longa);
    EXPECT_EQ(StoredSecrets::reveal(csc, StoredSecrets::Secret::CodigoCSC), "CSC-DA-LOJA");
    EXPECT_EQ(StoredSecrets::reveal(sms, StoredSecrets::Secret::SmsSenha), "sms-loja");
    for (const QString &stored : {email, csc, sms})
        EXPECT_TRUE(StoredSecrets::isSealed(stored)) << stored.toStdString();

    // Sealed values are left as they are by the next run.
    upgrade();
    EXPECT_EQ(scalar("select EMAIL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString(), email);
    EXPECT_EQ(scalar("select SENHA from EMPRESAS_SMS where ID = 2").toString(), sms);
}

// An earlier version's passwords: users' unsalted MD5 digests, MASTER's built-in one, and
// supervisor passwords kept as typed. None of them stays in the database after the upgrade, and
// the count of wrong passwords that makes a login wait is there.
TEST_F(UpgradeTest, WeakPasswordsLeaveTheDatabaseAtTheUpgrade)
{
    db().execute("drop table LOGIN_FALHAS");
    db().execute("update USUARIO set SENHA = 'c4a91f6d0b7e25c83d9f1a6e47b0d2f5' where PKIDUSUARIO = 0");
    const QString atual = PasswordHash::hash("atual12");
    for (const auto &[id, senha] : {std::pair{7, GerarHashMD5("antiga1")}, {8, atual}})
        db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                     "FKIDPERFIL, DT_ALT) values (:pa0, 1, :pa1, :pa1, :pa2, 'S', 0, current_date)",
                     {id, QStringLiteral("U%1").arg(id), senha});
    const QString hashed = StoredPasswords::master("9999");
    const std::pair<int, QVariant> masters[] = {
        {1, QStringLiteral("4321")}, {2, hashed}, {3, QVariant()}, {4, QStringLiteral("")}};
    for (const auto &[id, senha] : masters)
        db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SENHA_MASTER) "
                     "values (:pa0, 1, :pa1)",
                     {id, senha});
    upgrade();

    EXPECT_EQ(scalar("select SENHA from USUARIO where PKIDUSUARIO = 0").toString(), "");
    const QString wrapped = scalar("select SENHA from USUARIO where PKIDUSUARIO = 7").toString();
    EXPECT_TRUE(wrapped.startsWith("$M1$")) << wrapped.toStdString();
    bool outdated = false;
    EXPECT_TRUE(PasswordHash::verify("antiga1", wrapped, &outdated));
    EXPECT_TRUE(outdated); // a new password at the next login
    EXPECT_EQ(scalar("select SENHA from USUARIO where PKIDUSUARIO = 8").toString(), atual);
    EXPECT_EQ(count("USUARIO", "char_length(trim(SENHA)) = 32"), 0);

    const QString master = scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID = 1").toString();
    EXPECT_TRUE(MasterPassword::isStoredForm(master)) << master.toStdString();
    EXPECT_TRUE(MasterPassword::matches("4321", master));
    EXPECT_EQ(scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID = 2").toString(), hashed);
    EXPECT_TRUE(scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID = 3").isNull());
    EXPECT_EQ(scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID = 4").toString(), "");
    EXPECT_EQ(count("rdb$relation_fields", "rdb$relation_name = 'LOGIN_FALHAS'"), 5);

    // The next run leaves them as they are.
    upgrade();
    EXPECT_EQ(scalar("select SENHA from USUARIO where PKIDUSUARIO = 7").toString(), wrapped);
    EXPECT_EQ(scalar("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID = 1").toString(), master);
}

// Nothing is left in the clear silently: a key file that cannot be made stops the run.
TEST_F(UpgradeTest, AKeyFileThatCannotBeMadeStopsTheUpgradeAndSaysWhere)
{
    IniFile ini(m_dir.filePath("ConfigCaminhos.ini"));
    ini.writeString("Seguranca", "ArquivoChave", "/proc/sem-permissao/ChaveSegredos.key");
    ASSERT_TRUE(ini.save());
    db().execute("update EMPRESAS_SMS set SENHA = 'sms-loja' where ID = 1");
    try {
        upgrade();
        FAIL() << "the upgrade went on";
    } catch (const UpgradeError &e) {
        EXPECT_TRUE(e.message().startsWith("A atualização do banco de dados parou ao cifrar as "
                                           "senhas gravadas.\nErro: "))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("/proc/sem-permissao")) << e.message().toStdString();
    }
    EXPECT_EQ(scalar("select SENHA from EMPRESAS_SMS where ID = 1").toString(), "sms-loja");
}

TEST_F(UpgradeTest, AFailingStatementNeverStopsTheRun)
{
    db().execute("drop table VERSAO");
    db().execute("alter table USUARIO drop AUDITOR_CAIXA");
    // A table the steps extend is missing: its statements fail, the later steps still run.
    db().execute("drop table USUARIO_EMPRESAS");
    upgrade();
    EXPECT_EQ(count("rdb$relations", "rdb$relation_name = 'VERSAO'"), 1);
    EXPECT_EQ(count("rdb$relation_fields", "rdb$relation_name = 'USUARIO' and rdb$field_name = 'AUDITOR_CAIXA'"), 1);
    EXPECT_EQ(scalar("select AUDITOR_CAIXA from USUARIO where PKIDUSUARIO = 0").toString(), "N");
    messages->clear();
    EXPECT_FALSE(ExecutarScript("create table VERSAO (X integer)", &db()));
    EXPECT_EQ(messages->count("Erro SQL"), 0);
    EXPECT_FALSE(ExecutarScriptMsg("create table VERSAO (X integer)", &db()));
    ASSERT_EQ(messages->count("Erro SQL \"Script\":\ncreate table VERSAO (X integer)\nErro: "), 1);
}

TEST_F(UpgradeTest, GeneratorsFollowTheLargestStoredKey)
{
    // Brands: a table a new database leaves empty.
    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (57, 'X')");
    EXPECT_EQ(RetornarMaximo("PRODUTO_MARCA", "ID", &db()), 57);
    ASSERT_TRUE(ReiniciarGenerator("GEN_PRODUTO_MARCA_ID", 57, &db()));
    EXPECT_EQ(DMServer->GenID("PRODUTO_MARCA"), 58);
    db().execute("delete from PRODUTO_MARCA");
    EXPECT_EQ(RetornarMaximo("PRODUTO_MARCA", "ID", &db()), 0);
    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (-5, 'A')");
    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (-2, 'B')");
    EXPECT_EQ(RetornarMaximo("PRODUTO_MARCA", "ID", &db()), -2);
    EXPECT_FALSE(ReiniciarGenerator("GEN_NAO_EXISTE_ID", 10, &db()));
    EXPECT_EQ(RetornarMaximo("NAO_EXISTE", "ID", &db()), 1);
    EXPECT_EQ(messages->count("Erro SQL \"Script\":\n Tabela:NAO_EXISTE\n"), 1);
    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (120, 'C')");
    AjustarGenerators();
    EXPECT_EQ(DMServer->GenID("PRODUTO_MARCA"), 121);
}

TEST_F(UpgradeTest, EveryGeneratorOfTheListFindsItsTable)
{
    const struct
    {
        const char *insert;
        const char *generatorTable; // GenID's argument: GEN_<it>_ID
        int next;
    } cases[] = {
        {"insert into CRM_FORMACAO (ID, DESCRICAO) values (7, 'DIREITO')", "CRM_FORMACAO", 8},
        {"insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, ID_VENDEDOR, "
         "ID_CARTORIO_RI, QUADRA, LOTE_NUM, STATUS) values (15, 1, 3, 0, 0, 0, 'A', 2, 'D')",
         "LT_LOTE", 16},
        {"insert into TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO) "
         "values (4, 1, 0, 0)",
         "TRANSF_LOTE_CLIENTE", 5},
        {"insert into EVENTOS_VENDAS_PAGAMENTO (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, "
         "ID_TIPOPAGAMENTO, VALOR) values (30, 2, 1, 1, 10)",
         "EVENTOS_VENDAS_PAGAMENTO", 31},
        {"insert into BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, "
         "PAGANTES) values (9, 1, 1, 50)",
         "BUFFET_INF_PAC_PRECOS", 10},
    };
    for (const auto &c : cases)
        db().execute(c.insert);
    messages->clear();
    AjustarGenerators();
    EXPECT_EQ(messages->count("Erro SQL"), 0) << messages->texts().join('\n').toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(DMServer->GenID(c.generatorTable), c.next) << c.generatorTable;
}

// A new database comes with rows written with their keys (countries, payment forms, product
// types, ...): the first row a user registers must get a key after them, not one of them.
TEST_F(UpgradeTest, ANewDatabaseHandsOutKeysAfterTheRowsItWasGiven)
{
    QSqlQuery q = db().query(
        "select trim(g.RDB$GENERATOR_NAME) from RDB$GENERATORS g "
        "where coalesce(g.RDB$SYSTEM_FLAG, 0) = 0 and g.RDB$GENERATOR_NAME starting with 'GEN_' "
        "and exists (select 1 from RDB$RELATION_FIELDS f where f.RDB$RELATION_NAME = "
        "substring(g.RDB$GENERATOR_NAME from 5 for char_length(trim(g.RDB$GENERATOR_NAME)) - 7) "
        "and f.RDB$FIELD_NAME = 'ID')");
    QStringList generators;
    while (q.next())
        generators << q.value(0).toString();
    ASSERT_GT(generators.size(), 100);
    QStringList behind;
    for (const QString &generator : generators) {
        const QString table = generator.mid(4, generator.size() - 7);
        const qint64 next = db().value(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE")
                                           .arg(generator)).toLongLong();
        const qint64 highest =
            db().value(QStringLiteral("select coalesce(max(ID), 0) from %1").arg(table)).toLongLong();
        if (next < highest)
            behind << QStringLiteral("%1 (%2 < %3)").arg(generator).arg(next).arg(highest);
    }
    EXPECT_TRUE(behind.isEmpty()) << behind.join(", ").toStdString();
    // The first product type and country a shop registers.
    EXPECT_GT(DMServer->GenID("TIPOPRODUTO"),
              db().value("select max(ID) from TIPOPRODUTO").toLongLong());
    EXPECT_GT(DMServer->GenID("PAIS"), db().value("select max(ID) from PAIS").toLongLong());
}

TEST_F(UpgradeTest, TheLocalVersionKeyIsWrittenOnlyWhenEmpty)
{
    const QString ini = ProgramFolder::path() + "ConfigCaminhos.ini";
    IniFile::write(ini, "VersaoKORVA", "Numero", "   ");
    AtualizarNumeroVersaoLocal();
    EXPECT_EQ(IniFile::read(ini, "VersaoKORVA", "Numero"), "2.0.0.0");
    IniFile::write(ini, "VersaoKORVA", "Numero", "2.5.0.1");
    AtualizarNumeroVersaoLocal();
    EXPECT_EQ(IniFile::read(ini, "VersaoKORVA", "Numero"), "2.5.0.1");
}

TEST(DatabaseCreation, ANewDatabaseIsMadeFromNothing)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString file = dir.filePath("NOVO.FDB");
    const DatabaseCreator::Report report = DatabaseCreator::create(file);
    // Every run reaches its closing statements: the replay of lot transfers finds its table and
    // the re-synchronised CRM generators find theirs.
    EXPECT_EQ(report.messages.filter("Erro SQL").size(), 0)
        << report.messages.join('\n').toStdString();
    EXPECT_THROW(DatabaseCreator::create(file), DatabaseError); // the file exists already
}

// A shop's new database writes every page to the disk before a commit returns; only a
// throwaway copy (the tests' template) asked to keep them off does not. A copy of the template
// has them as the template keeps them, with no switch of its own.
TEST(DatabaseCreation, ANewDatabaseHasForcedWritesAndAThrowawayOneDoesNot)
{
    const auto folder = newDatabaseFolder();
    for (const bool throwaway : {false, true}) {
        SCOPED_TRACE(throwaway ? "throwaway" : "a shop's");
        const QString file = folder->filePath(throwaway ? "RAPIDO.FDB" : "NOVO.FDB");
        DatabaseCreator::Options options;
        options.keepForcedWritesOff = throwaway;
        const DatabaseCreator::Report report = DatabaseCreator::create(file, options);
        EXPECT_TRUE(report.fromTemplate);
        SqlConnection c("escrita");
        ConnectionParams params = TDMServer::firebirdDefaults();
        params.database = file;
        c.setParams(params);
        c.open();
        EXPECT_EQ(c.value("select MON$FORCED_WRITES from MON$DATABASE").toInt(), throwaway ? 0 : 1);
        c.close();
    }
}

// MASTER's password is set where the database is made or upgraded by its owner. A scripted
// installation gives it in a file to `create`; without one, the new database keeps MASTER
// without a password and a mark beside its file for its first start on this machine (a copy
// elsewhere has none); `upgrade` sets it from a file on an existing database and removes the
// mark. A password that breaks the user registry's rules changes nothing.
TEST(DatabaseCreation, TheToolSetsMastersPasswordFromAFile)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    // The tool is built beside the test programs.
    const QString tool = QCoreApplication::applicationDirPath() + "/brenta-db";
    ASSERT_TRUE(QFile::exists(tool)) << tool.toStdString();
    const QString file = dir.filePath("NOVO.FDB");
    struct Result
    {
        int code;
        QString out, error;
    };
    auto run = [&](const QStringList &args, const QString &password = {}) {
        QStringList all = args;
        if (!password.isNull()) {
            QFile f(dir.filePath("senha.txt"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(password.toUtf8());
            f.close();
            all.insert(1, "--master-password-file");
            all.insert(2, f.fileName());
        }
        QProcess p;
        p.start(tool, all << file);
        EXPECT_TRUE(p.waitForFinished(120000));
        return Result{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError())};
    };
    auto connectTo = [](const QString &path) {
        auto c = std::make_unique<SqlConnection>("criada");
        ConnectionParams params = TDMServer::firebirdDefaults();
        params.database = path;
        c->setParams(params);
        c->open();
        return c;
    };
    const QString mark = UserPassword::firstStartMarkPath(file);

    const Result refused = run({"create", "--fast"}, "12345\n");
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.error.contains("minomo 6")) << refused.error.toStdString();
    EXPECT_FALSE(QFile::exists(file));

    // Without a password: the mark, for this machine's first start only. The database file,
    // which the embedded engine opens for anyone who can read it, is its owner's alone.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    const Result made = run({"create", "--fast"});
    ASSERT_EQ(made.code, 0) << made.error.toStdString();
    ASSERT_TRUE(QFile::exists(mark));
    EXPECT_EQ(QFile::permissions(mark) & ~userBits, ownerOnly);
    EXPECT_EQ(QFile::permissions(file) & ~userBits, ownerOnly);
    {
        auto c = connectTo(file);
        EXPECT_TRUE(UserPassword::masterNeedsPassword(*c));
        EXPECT_TRUE(UserPassword::ownersFirstStart(*c));
        c->close();
        c->releaseThreadConnection();
    }
    const QString copy = dir.filePath("COPIA.FDB");
    ASSERT_TRUE(QFile::copy(file, copy));
    {
        auto c = connectTo(copy);
        EXPECT_TRUE(UserPassword::masterNeedsPassword(*c));
        EXPECT_FALSE(UserPassword::ownersFirstStart(*c));
        c->close();
        c->releaseThreadConnection();
    }

    // The owner sets it on the existing database.
    const Result weak = run({"upgrade"}, "12345");
    EXPECT_EQ(weak.code, 1);
    EXPECT_TRUE(QFile::exists(mark));
    const Result upgraded = run({"upgrade"}, "s3nh@ boa\r\n");
    ASSERT_EQ(upgraded.code, 0) << upgraded.error.toStdString();
    EXPECT_TRUE(upgraded.out.contains("senha do usuário MASTER definida")) << upgraded.out.toStdString();
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(QFile::permissions(file) & ~userBits, ownerOnly);
    {
        auto c = connectTo(file);
        const QString stored = c->value("select SENHA from USUARIO where PKIDUSUARIO = 0").toString();
        EXPECT_TRUE(PasswordHash::verify("s3nh@ boa", stored)) << stored.toStdString();
        EXPECT_FALSE(UserPassword::masterNeedsPassword(*c));
        c->close();
        c->releaseThreadConnection();
    }

    // A scripted creation: the password from the file, no mark.
    ASSERT_TRUE(QFile::remove(file));
    const Result scripted = run({"create", "--fast"}, "0utra senha\n");
    ASSERT_EQ(scripted.code, 0) << scripted.error.toStdString();
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(QFile::permissions(file) & ~userBits, ownerOnly);
    auto c = connectTo(file);
    const QString stored = c->value("select SENHA from USUARIO where PKIDUSUARIO = 0").toString();
    EXPECT_TRUE(PasswordHash::verify("0utra senha", stored)) << stored.toStdString();
    EXPECT_FALSE(SchemaVersion::olderThanProgram(*c));
    c->close();
}

// The embedded engine converts every text of a UTF8 connection with ICU: it must find the
// installed one under the first name it asks for, not after some 230 failed library lookups,
// and every conversion must still be the installed ICU's.
TEST(DatabaseCreation, TheEngineFindsItsIcuAtOnce)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString tool = QCoreApplication::applicationDirPath() + "/brenta-db";
    const QString file = dir.filePath("NOVO.FDB");
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), file));

    // The dynamic loader names every library a process looks for.
    QProcess upgrade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");
    upgrade.setProcessEnvironment(env);
    upgrade.start(tool, {"upgrade", file});
    ASSERT_TRUE(upgrade.waitForFinished(120000));
    const QString loader = QString::fromLocal8Bit(upgrade.readAllStandardError());
    ASSERT_EQ(upgrade.exitCode(), 0) << loader.toStdString();
    // Our platform library (its part without windows, the one the tool loads) loads the ICU
    // face beside it; the engine then asks for no ICU by name that the loader must look for.
    QStringList icuLookups;
    static const QRegularExpression lookup(
        R"(file=(\S*libicu\S*) \[0\];  dynamically loaded by (\S+))");
    for (auto it = lookup.globalMatch(loader); it.hasNext();) {
        const auto m = it.next();
        icuLookups << QFileInfo(m.captured(1)).fileName() + " <- "
                          + QFileInfo(m.captured(2)).fileName();
    }
#ifdef __SANITIZE_ADDRESS__
    // Under AddressSanitizer its runtime makes every dlopen on the caller's behalf.
    const QString loaderOfIcu = "libasan.so";
#else
    const QString loaderOfIcu = "libbrenta_platform_base.so";
#endif
    ASSERT_EQ(icuLookups.size(), 1) << icuLookups.join(", ").toStdString();
    EXPECT_TRUE(icuLookups[0].startsWith("libicuuc.so.5 <- " + loaderOfIcu))
        << icuLookups[0].toStdString();

    // Conversions and case through the engine's ICU, in this process as in the tool.
    SqlConnection c("icu");
    ConnectionParams params = TDMServer::firebirdDefaults();
    params.database = file;
    c.setParams(params);
    c.open();
    EXPECT_EQ(c.value("select upper(_utf8 'ação é úñ') from rdb$database").toString(),
              QString("AÇÃO É ÚÑ"));
    EXPECT_EQ(c.value("select cast('Conceição' as varchar(20) character set win1252) "
                      "from rdb$database").toString(),
              QString("Conceição"));
    EXPECT_EQ(c.value("select char_length(_utf8 'coração') from rdb$database").toInt(), 7);
    c.close();
}

// A shop's database as it comes: made by `brenta-db create`, filled with the shop's customers
// and instalments. The daily refresh at a start (a thread of its own, on a login of its own)
// sets the statistics of the indexes the searches use, which the new database's indexes,
// made on empty tables, do not have; a second start the same day leaves them as they are.
TEST(IndexStatisticsOfAShop, TheDailyRefreshSetsTheStatisticsOfANewDatabaseFilled)
{
    const auto folder = newDatabaseFolder();
    const QString tool = QCoreApplication::applicationDirPath() + "/brenta-db";
    const QString file = folder->filePath("LOJA.FDB");
    QProcess criar;
    criar.start(tool, {"create", file});
    ASSERT_TRUE(criar.waitForFinished(120000));
    ASSERT_EQ(criar.exitCode(), 0) << criar.readAllStandardError().toStdString();

    ConnectionParams p = TDMServer::firebirdDefaults();
    p.database = file;
    SqlConnection loja(QStringLiteral("LOJA_ESTATISTICAS"));
    loja.setParams(p);
    const auto estatistica = [&](const char *indice) {
        return loja.value("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = :pa0",
                          {QString::fromLatin1(indice)})
            .toDouble();
    };
    EXPECT_EQ(estatistica("IDX_CLIENTE_MUNICIPIO"), 0.0);
    // 2,000 customers in 20 towns; 4,000 instalments, two for each.
    loja.execute("update or insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO) values "
                 "(0, 1, 'VENDEDOR', 0) matching (ID, ID_EMPRESA)");
    loja.execute("execute block as declare i integer = 1; begin "
                 "while (i <= 2000) do begin "
                 "insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                 "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
                 "ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values (:i, 1, 0, "
                 "'CLIENTE ' || :i, (select first 1 skip (mod(:i, 20)) ID from MUNICIPIO order "
                 "by ID), 0, 'F', -1, -1, 0, 0, 0, 0, 1); "
                 "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                 "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) select 2 * :i - 1 + x, "
                 "1, :i, 0, 1, 0, 0, 'C', :i, 1 + x, 2, current_date, current_date + 30 * x, 10 "
                 "from (select 0 as x from RDB$DATABASE union all select 1 from RDB$DATABASE); "
                 "i = i + 1; end end");
    loja.releaseThreadConnection();

    IndexStatistics::DailyRefresh(p).wait();
    // One over the number of different values each index holds.
    EXPECT_NEAR(estatistica("IDX_CLIENTE_MUNICIPIO"), 1.0 / 20, 0.001);
    EXPECT_NEAR(estatistica("IDX_CLIENTE_NOME_UPPER"), 1.0 / 2000, 0.0001);
    EXPECT_NEAR(estatistica("IDX_LANC_A_RECEBER_CLIENTE"), 1.0 / 2000, 0.0001);
    EXPECT_NEAR(estatistica("IDX_LANC_A_RECEBER_NUM_NOTA"), 1.0 / 2000, 0.0001);
    EXPECT_EQ(loja.value("select cast(DATA_ALT as date) from MANUTENCAO_BANCO where TAREFA = "
                         ":pa0",
                         {QString::fromLatin1(IndexStatistics::kTarefa)})
                  .toDate(),
              QDate::currentDate());

    // Later the same day: the refresh is not made again.
    loja.execute("update CLIENTE set ID_MUNICIPIO = (select min(ID) from MUNICIPIO)");
    loja.releaseThreadConnection();
    IndexStatistics::DailyRefresh(p).wait();
    EXPECT_NEAR(estatistica("IDX_CLIENTE_MUNICIPIO"), 1.0 / 20, 0.001);
    loja.releaseThreadConnection();
}
