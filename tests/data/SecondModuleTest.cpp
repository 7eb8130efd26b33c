/*
 * Checks that DMClient2 reports a failed direct statement through the messages list and that a
 * newly appended access row keeps its user column null with nothing shown to the user.
 */
#include "support/TestDatabase.h"

#include "data/DMClient2.h"

#include <gtest/gtest.h>

using SecondModule = DatabaseTest;

TEST_F(SecondModule, AFailedDirectStatementShowsTheErrorThenTheStatementAndAnswersFalse)
{
    const QString sql = "insert into ACESSOS (USUARIOID, FORMULARIO) values (1, 'fCadCliente')";
    EXPECT_TRUE(DMClient2->ExecutaSQL_ExceptionDM2(sql));
    EXPECT_TRUE(messages->texts().isEmpty());
    // The same access again breaks the key.
    EXPECT_FALSE(DMClient2->ExecutaSQL_ExceptionDM2(sql));
    const QStringList texts = messages->texts();
    // An assert, not an expect: texts[0] and texts[1] below may only be read when both entries
    // exist.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Erro SQL \"Script SQL Direta DM2\":\n")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Script Error:\n" + sql
                            + "\nFavor mandar um \"Print\" ao Administrador do Sistema.");
}

TEST_F(SecondModule, AnAccessRowGetsNoGeneratedKey)
{
    // The table has no generator: a generated key would fail the insert.
    ClientDataSet *acessos = DMClient2->cdsAcessos;
    // False is the expected answer here, and the append that follows still has to work on the
    // dataset.
    ASSERT_FALSE(DMClient2->SelecionaFormularios());
    acessos->append();
    EXPECT_TRUE(acessos->fieldByName("USUARIOID")->isNull());
    EXPECT_TRUE(messages->texts().isEmpty());
}
