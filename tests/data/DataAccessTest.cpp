/*
 * Runs the data layer against a test database: key generation, saving rows through a client
 * dataset, the audit row and the direct statement calls. The tests share the DMClient module and
 * the fixture's recorded messages, so they check what was written, what was returned and whether
 * the user was told. Key expectations are relative to a value read first, not to fixed numbers.
 */
#include "support/TestDatabase.h"

#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/ServerConnections.h"

#include <gtest/gtest.h>

using DataAccess = DatabaseTest;

TEST_F(DataAccess, GeneratorsGiveConsecutiveKeysAndShareTheSettingsName)
{
    const int a = serverConnections().GenID("UnidadeMedida");
    const int b = serverConnections().GenID("UnidadeMedida");
    EXPECT_EQ(b, a + 1);
    // Both spellings must step one generator: if the first call gives 8, the second gives 9.
    // Separate generators would let two code paths hand out the same key.
    const int c = serverConnections().GenID("ConfiguracoesGerais");
    const int d = serverConnections().GenID("Configuracoes_Gerais");
    EXPECT_EQ(d, c + 1);
    EXPECT_EQ(DMClient->Obter_ID_GenId("GEN_CONFIGURACOES_GERAIS_ID"), d);
    EXPECT_EQ(DMClient->Obter_ID_GenId("GEN_CONFIGURACOES_GERAIS_ID"), d); // reading does not step it
    EXPECT_THROW(serverConnections().GenID("SEM_GENERATOR"), DatabaseError);
    // A name that is not a plain identifier is refused with the same exception as an unknown
    // generator.
    EXPECT_THROW(serverConnections().GenID("X_ID,1) from rdb$database; --"), DatabaseError);
}

TEST_F(DataAccess, ANewRowTakesItsKeyFromTheGeneratorAndIsWritten)
{
    ClientDataSet *units = DMClient->cdsUnidadeMedida;
    units->open();
    // Read before append(), because appending already steps the generator. With the generator at
    // 10, the cancelled row takes 11 and the saved one 12.
    const int next = DMClient->Obter_ID_GenId("GEN_UNIDADEMEDIDA_ID") + 1;
    units->append();
    EXPECT_EQ(units->fieldByName("ID")->asInteger(), next);
    units->fieldByName("DESCRICAO")->setAsString("UNIDADE");
    units->cancel(); // a reserved key is not given back
    units->append();
    EXPECT_EQ(units->fieldByName("ID")->asInteger(), next + 1);
    units->fieldByName("DESCRICAO")->setAsString("UNIDADE");
    EXPECT_EQ(units->applyUpdates(0), 0);
    EXPECT_EQ(count("UNIDADEMEDIDA", QStringLiteral("ID = %1").arg(next + 1)), 1);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(DataAccess, ARefusedRowIsReportedByTheSaveErrorHandler)
{
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'EXISTE')");
    ClientDataSet *units = DMClient->cdsUnidadeMedida;
    units->open();
    units->append();
    // Replaces the generated key with one already stored, so the clash surfaces at applyUpdates(),
    // which returns one error instead of throwing.
    units->fieldByName("ID")->setAsInteger(900);
    units->fieldByName("DESCRICAO")->setAsString("REPETIDA");
    EXPECT_EQ(units->applyUpdates(0), 1);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao gravar registro\nErro: "));
    EXPECT_TRUE(messages->texts()[0].contains("PRIMARY"));
}

TEST_F(DataAccess, TheAuditRowCarriesWhoWhatWhenAndWhere)
{
    const QDateTime when(QDate(2026, 12, 1), QTime(10, 30, 0));
    // Auditing is off until the company's settings ask for it: nothing is written, and that
    // is no failure for the caller.
    EXPECT_TRUE(DMClient->ExecutaSQLLog(5, "I", "ID Inseridos: ID:1", when, "UnidadeMedida"));
    EXPECT_EQ(count("LOG"), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) values (1, 1, 'S')");
    // Closed so that the settings row inserted above is read; an open dataset would keep the rows
    // it had fetched before.
    DMClient->cdsConfiguracoesGerais->close();
    const bool logged = DMClient->ExecutaSQLLog(5, "I", "ID Inseridos: ID:1", when,
                                        "UmNomeDeTabelaComMaisDeTrintaCaracteres");
    ASSERT_TRUE(logged) << messages->texts().join("\n").toStdString();
    QSqlQuery q = db().query("select ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS, IP, SERIEHD, ID_EMPRESA, ID from LOG");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toString().trimmed(), "I");
    // The 39-character table name arrives cut to its first 30 instead of making the insert fail.
    EXPECT_EQ(q.value(2).toString(), "UmNomeDeTabelaComMaisDeTrintaC");
    EXPECT_EQ(q.value(3).toDateTime(), when);
    EXPECT_EQ(q.value(4).toString(), "ID Inseridos: ID:1");
    EXPECT_EQ(q.value(5).toString(), PegaIpLocal());
    // The value depends on the machine, so its length alone is checked.
    EXPECT_EQ(q.value(6).toString().size(), 8);
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_GT(q.value(8).toInt(), 0);
}

TEST_F(DataAccess, StatementServicesAnswerWithoutRaising)
{
    EXPECT_TRUE(DMClient->ExecutaSQL("update EMPRESA set UF = 'RJ' where ID = 1"));
    // ExecutaSQL reports failure through its result alone, while ExecutaSQL_Exception also shows a
    // message; the message counts tell them apart.
    EXPECT_FALSE(DMClient->ExecutaSQL("update NAO_EXISTE set X = 1"));
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_FALSE(DMClient->ExecutaSQL_Exception("update NAO_EXISTE set X = 1"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Script\":\n"));
    EXPECT_TRUE(DMClient->Verificar_Registro_Existe("select * from EMPRESA where UF = 'RJ'"));
    EXPECT_FALSE(DMClient->Verificar_Registro_Existe("select * from EMPRESA where UF = 'AM'"));
    // The accented literal must match the stored name, so text encoding has to survive the trip to
    // the database.
    EXPECT_EQ(count("EMPRESA", "NOMEFANTASIA = 'EMPRESA PADRÃO'"), 1);
}
