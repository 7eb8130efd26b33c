// The refusals a user's work meets in the database are told in the user's words, whatever path
// the statement took (a bound statement, a client dataset's save): a row others depend on, a row
// pointing at one that is gone, a text longer than its column, a character the column's
// character set lacks. The engine's own English never reaches the screen, and nothing is
// written.
#include "FinanceFixture.h"

#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "finance/accounts/receivables/ReceivablesData.h"

#include <gtest/gtest.h>

namespace {

class EngineRefusals : public FinanceTest
{
protected:
    // The statement's refusal, or "" when it ran.
    QString refusal(const QString &sql, const QVariantList &params = {})
    {
        try {
            db().execute(sql, params);
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return QString();
    }
};

} // namespace

TEST_F(EngineRefusals, EachRefusalIsToldInPortugueseAndWritesNothing)
{
    aReceivable({.id = 1, .valor = 100});
    aReceivablePayment(1, 1, 1, QDate(2024, 3, 10), 40);
    const QString longo(51, QLatin1Char('X')); // NUM_DOCUMENTO holds 50
    const struct
    {
        const char *caso;
        QString sql;
        QVariantList params;
        QString texto;
    } casos[] = {
        {"a receivable with a payment removed",
         "delete from LANCAMENTO_A_RECEBER where ID = 1",
         {},
         "Há pagamentos de contas a receber que dependem deste registro: ele não pode ser "
         "excluído nem ter a chave alterada enquanto existirem.\nNada foi gravado."},
        {"a payment of a receivable that is gone",
         "insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
         "ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, "
         "VALOR) values (2, 77, 1, 1, 1, 1, 0, 0, current_date, 10)",
         {},
         "O que se quis gravar em pagamentos de contas a receber aponta para um registro que "
         "não existe"},
        {"a text longer than its column",
         "update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = :pa0 where ID = 1",
         {longo},
         "Um texto é maior do que o campo do banco de dados comporta (até 50 caracteres).\n"
         "Nada foi gravado: encurte o texto e tente de novo."},
        {"a character the column's set lacks",
         "update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = :pa0 where ID = 1",
         {QStringLiteral("PARCELA 😀")},
         "Um texto tem um caractere que o banco de dados não guarda neste campo (um emoji ou a "
         "letra de outro alfabeto, por exemplo).\nNada foi gravado: retire o caractere e tente "
         "de novo."},
    };
    const QString antes = scalar("select count(*) || '|' || list(coalesce(NUM_DOCUMENTO, '-')) "
                                 "from LANCAMENTO_A_RECEBER")
                              .toString();
    for (const auto &c : casos) {
        const QString texto = refusal(c.sql, c.params);
        EXPECT_TRUE(texto.startsWith(c.texto)) << c.caso << ": " << texto.toStdString();
        for (const char *ingles : {"violation", "truncation", "transliterate", "constraint"})
            EXPECT_FALSE(texto.contains(QLatin1String(ingles), Qt::CaseInsensitive))
                << c.caso << ": " << texto.toStdString();
    }
    EXPECT_EQ(scalar("select count(*) || '|' || list(coalesce(NUM_DOCUMENTO, '-')) from "
                     "LANCAMENTO_A_RECEBER")
                  .toString(),
              antes);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
}

// A client dataset's save meets the same words (its fields cut a long text to their size, but
// a character the column cannot keep reaches the engine): the receivable stays as it was.
TEST_F(EngineRefusals, ADataSetsSaveIsRefusedInTheSameWords)
{
    aReceivable({.id = 1, .valor = 100});
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    ds->close();
    ds->setCommandText("select * from LANCAMENTO_A_RECEBER where ID = 1");
    ds->open();
    ds->edit();
    ds->fieldByName("NUM_DOCUMENTO")->setAsString(QStringLiteral("NF ✓ 12"));
    ds->post();
    QString texto;
    try {
        ds->applyUpdates(0);
    } catch (const DatabaseError &e) {
        texto = e.message();
    }
    texto += messages->texts().join('|');
    EXPECT_TRUE(texto.contains("Um texto tem um caractere que o banco de dados não guarda neste "
                               "campo"))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("transliterate")) << texto.toStdString();
    EXPECT_TRUE(scalar("select NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = 1").isNull());
}
