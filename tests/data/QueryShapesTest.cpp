/*
 * Runs the shared query helpers of DataModule against a test database and checks the rows, the
 * parameters and the messages they leave behind. Shapes brings the helpers into reach, and the
 * fixture stores three banks and can add cash movements stamped at a chosen moment. A test hands a
 * shared client dataset to a helper and reads the same dataset back, so what it sees is the result
 * of the latest selection. Failures show up as texts in messages, which pile up within a test;
 * that is why the expected counts depend on the order of the calls.
 */
#include "support/TestDatabase.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "data/DMServer2.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/data/SqlConnection.h"
#include "data/FinanceLookups.h"
#include "data/AuxiliaryQueries.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The shapes every query method of the client modules is built from.
struct Shapes : DataModule
{
    using DataModule::openSelection;
    using DataModule::openSelectionInParts;
    using DataModule::periodParams;
    using DataModule::periodParts;
    using DataModule::listPeriodRuns;
    using DataModule::runStatement;
    using DataModule::selectExists;
    using DataModule::selectValue;
};

class QueryShapes : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the inserts, which already go through db().
        DatabaseTest::SetUp();
        // Only the first element names std::tuple; the braced ones after it take their type from
        // it. The codes do not follow the ids, so mixing up the two columns shows in the results.
        for (const auto &[id, codigo, nome] : {std::tuple{11, 341, "ITAU"}, {12, 1, "BRASIL"},
                                               {13, 104, "CAIXA"}})
            db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa1, :pa2)",
                         {id, codigo, nome});
    }

    // A cash movement of the company stamped at a moment.
    void aMovement(int id, const QDateTime &when)
    {
        // Movements differ only in id and moment, so a test can tell by the ids alone which
        // moments a period took in.
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DESCRICAO, DATA_HORA, VALOR_CREDITO, VALOR_DEBITO, TIPO) "
                     "values (:pa0, 1, 0, :pa1, 'VENDA', :pa2, 10, 0, 'C')",
                     {id, firstReferencedKey("CAIXA_MOVIMENTO", "ID_PLANO_CONTA").toInt(), when});
    }

    // The condition that is true for every row lets a caller append " and ..." directly, and the
    // blank at the end keeps the words apart.
    const QString kBancos = QStringLiteral(" select * from BANCO where 1=1 ");
};

} // namespace

// The answer of openSelection tells whether rows came back, not whether the query ran: code 999
// gives false, yet the dataset is open and no message appears.
TEST_F(QueryShapes, AComplementNarrowsTheRowsAndAnEmptyOneKeepsThemAll)
{
    ClientDataSet *banco = financeLookups().cdsBanco;
    EXPECT_TRUE(Shapes::openSelection(banco, kBancos + "", {}, "Banco"));
    // The expected number is read from the table instead of being written as 3, so banks present
    // before the fixture's own do no harm.
    EXPECT_EQ(banco->recordCount(), count("BANCO"));
    EXPECT_TRUE(Shapes::openSelection(banco, kBancos + " and CODIGO = :pa0", {341}, "Banco"));
    EXPECT_EQ(banco->recordCount(), 1);
    EXPECT_EQ(banco->fieldByName("NOME")->asString(), "ITAU");
    EXPECT_FALSE(Shapes::openSelection(banco, kBancos + " and CODIGO = :pa0", {999}, "Banco"));
    EXPECT_TRUE(banco->active()); // open and empty
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(QueryShapes, ABrokenComplementIsReportedUnderTheTitleAndTheNextCallWorks)
{
    ClientDataSet *banco = financeLookups().cdsBanco;
    // The failure comes after the controls were asked to be disabled, so this call also checks
    // that they are enabled again on the error path.
    EXPECT_FALSE(Shapes::openSelection(banco, kBancos + " and NAO_EXISTE = 1", {},
                                       "Seleciona Banco", {.disableControls = true}));
    // An assertion, because the next line reads the first text and needs it to exist.
    ASSERT_EQ(messages->texts().size(), 1);
    const QString text = messages->texts().at(0);
    EXPECT_TRUE(text.startsWith("Erro SQL \"Seleciona Banco\":\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("NAO_EXISTE")) << text.toStdString(); // the database's own words
    EXPECT_FALSE(banco->active());
    EXPECT_FALSE(banco->controlsDisabled());

    EXPECT_TRUE(Shapes::openSelection(banco, kBancos, {}, "Seleciona Banco"));
    // Still the one text from the broken call: a selection that works adds none.
    EXPECT_EQ(messages->texts().size(), 1);

    // Getters, checks and statements report the same way and answer their neutral value.
    EXPECT_EQ(Shapes::selectValue(auxiliaryQueries().sds_Exec_2Camadas, "select NADA from BANCO",
                                  {}, "NADA", "Valor")
                  .toInt(),
              0);
    EXPECT_FALSE(Shapes::selectExists(auxiliaryQueries().sds_Exec_2Camadas,
                                      "select NADA from BANCO", {}, "Existe"));
    EXPECT_FALSE(Shapes::runStatement("update BANCO set NADA = 1", {}, "Atualiza Banco",
                                      "Erro UPDATE SQL"));
    // One text from the broken selection plus one each from the getter, the check and the
    // statement.
    ASSERT_EQ(messages->texts().size(), 4);
    EXPECT_TRUE(messages->texts()[1].startsWith("Erro SQL \"Valor\":\n"));
    EXPECT_TRUE(messages->texts()[2].startsWith("Erro SQL \"Existe\":\n"));
    // runStatement takes the heading as its last argument, so "Erro UPDATE SQL" stands where the
    // others have "Erro SQL".
    EXPECT_TRUE(messages->texts()[3].startsWith("Erro UPDATE SQL \"Atualiza Banco\":\n"));
}

TEST_F(QueryShapes, GettersAnswerTheFirstRowsColumnOrZeroAndCloseTheirDataSet)
{
    // The same dataset serves every getter call here, so each one has to leave it closed for the
    // next.
    ClientDataSet *exec = auxiliaryQueries().sds_Exec_2Camadas;
    const QString maior = " select max(CODIGO) as MAIOR from BANCO where ID > :pa0 ";
    EXPECT_EQ(Shapes::selectValue(exec, maior, {0}, "MAIOR", "Maior").toInt(), 341);
    EXPECT_FALSE(exec->active());
    // No bank above that key: the maximum is NULL and reads as 0.
    const QVariant none = Shapes::selectValue(exec, maior, {1000}, "MAIOR", "Maior");
    // An aggregate over no rows still returns one row, holding NULL. A caller that only converts
    // to a number gets 0 here and also after a failed query; the message is what tells them apart.
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.toInt(), 0);
    EXPECT_TRUE(Shapes::selectExists(exec, " select ID from BANCO where CODIGO = :pa0 ", {104}, "Existe"));
    EXPECT_FALSE(Shapes::selectExists(exec, " select ID from BANCO where CODIGO = :pa0 ", {7}, "Existe"));
    EXPECT_FALSE(exec->active());
    // Values are bound by position: the name goes to :pa0 and the code to :pa1.
    EXPECT_TRUE(Shapes::runStatement(" update BANCO set NOME = :pa0 where CODIGO = :pa1 ",
                                     {"ITAÚ UNIBANCO", 341}, "Atualiza"));
    EXPECT_EQ(scalar("select NOME from BANCO where CODIGO = 341").toString(), "ITAÚ UNIBANCO");
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(QueryShapes, AQuotedSeriesStaysOneValue)
{
    // The series is bound as a parameter, so its quote is stored as it stands and the search below
    // has a real value to match.
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (1, '10', :pa0, 1)",
                 {"A'1"});
    // Gives the last search something to find by mistake: if its text broke out of the literal,
    // the condition would read SERIE = '1' or '1'='1' and return both rows.
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (2, '11', '1', 1)");
    ClientDataSet *sequencial = invoicingData().cdsSequencial_NFe;
    const QString sql = " select * from SEQUENCIAL_NFE where SERIE = %1 ";
    // Inside an SQL literal the quote must be doubled, so the condition has to arrive as SERIE =
    // 'A''1'.
    ASSERT_TRUE(Shapes::openSelection(sequencial, sql.arg(QuotedStr("A'1")), {}, "Sequencial"));
    EXPECT_EQ(sequencial->recordCount(), 1);
    EXPECT_EQ(sequencial->fieldByName("SERIE")->asString(), "A'1");
    // A series written to end the literal early finds only what it says.
    EXPECT_FALSE(Shapes::openSelection(sequencial, sql.arg(QuotedStr("1' or '1'='1")), {}, "Sequencial"));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(QueryShapes, AWholeDaysPeriodHoldsBothDaysFromTheirFirstToTheirLastMoment)
{
    // Movement 1 falls a tenth of a second before March begins and movement 5 exactly when April
    // does; both must stay out. Movement 4 lies half a second after 23:59:59, so an upper bound
    // cut to whole seconds would lose it.
    aMovement(1, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 900)));
    aMovement(2, QDateTime(QDate(2024, 3, 1), QTime(0, 0, 30)));
    aMovement(3, QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    aMovement(4, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 500)));
    aMovement(5, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    ClientDataSet *movimento = bankingData().cdsCaixa_Movimento;
    const QString sql = " select * from CAIXA_MOVIMENTO where DATA_HORA between :pa0 and :pa1 "
                        " order by DATA_HORA ";
    ASSERT_TRUE(Shapes::openSelection(
        movimento, sql, Shapes::periodParams(Period::WholeDays, QDate(2024, 3, 1), QDate(2024, 3, 31)),
        "Movimento"));
    QList<int> ids;
    for (movimento->first(); !movimento->eof(); movimento->next())
        ids << movimento->fieldByName("ID")->asInteger();
    // The query sorts by moment, so the list can be compared without sorting it here.
    EXPECT_EQ(ids, (QList<int>{2, 3, 4}));

    // The other forms: the values as given, the days alone, and midnight of each day.
    const QDateTime from(QDate(2024, 3, 1), QTime(8, 30)), to(QDate(2024, 3, 31), QTime(17, 0));
    // AsGiven changes neither the values nor their type: moments keep their time and dates remain
    // dates.
    EXPECT_EQ(Shapes::periodParams(Period::AsGiven, from, to), (QVariantList{from, to}));
    EXPECT_EQ(Shapes::periodParams(Period::AsGiven, from.date(), to.date()),
              (QVariantList{from.date(), to.date()}));
    EXPECT_EQ(Shapes::periodParams(Period::DaysOnly, from, to),
              (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31)}));
    // The last day's bound is its first moment, so a between on a timestamp column takes in
    // nothing later on that day, unlike WholeDays.
    EXPECT_EQ(Shapes::periodParams(Period::Midnights, from, to),
              (QVariantList{QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                            QDateTime(QDate(2024, 3, 31), QTime(0, 0))}));
}

TEST_F(QueryShapes, APeriodReadInPartsSelectsWhatTheWholePeriodDoes)
{
    const QDate first(2024, 3, 1), last(2024, 3, 31);
    aMovement(1, QDateTime(first.addDays(-1), QTime(23, 59, 59, 900)));
    // Ids 10 to 40, one per day. The hours alternate between 23:00 and 0:00, so rows lie close to
    // the edges of the days, where a bad seam between two parts would drop or repeat one.
    for (int day = 0; day < 31; ++day)
        aMovement(10 + day, QDateTime(first.addDays(day), QTime(day % 2 ? 0 : 23, 0)));
    aMovement(2, QDateTime(last.addDays(1), QTime(0, 0)));
    const QString sql = " select * from CAIXA_MOVIMENTO where DATA_HORA between :pa0 and :pa1 ";
    // Sorted because the query gives no order, and rows read in parts need not come in the order
    // of the whole.
    auto ids = [](ClientDataSet *ds) {
        QList<int> out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName("ID")->asInteger();
        std::sort(out.begin(), out.end());
        return out;
    };
    ClientDataSet *movimento = bankingData().cdsCaixa_Movimento;
    ASSERT_TRUE(Shapes::openSelection(movimento, sql, Shapes::periodParams(Period::WholeDays, first, last),
                                      "Movimento"));
    const QList<int> whole = ids(movimento);
    EXPECT_EQ(whole.size(), 31);
    ASSERT_TRUE(Shapes::openSelectionInParts(
        movimento, sql, Shapes::periodParts(Period::WholeDays, first, last), "Movimento"));
    EXPECT_EQ(ids(movimento), whole);

    // The runs cover the days once, in order; what cannot be split stays whole.
    const auto parts = Shapes::periodParts(Period::DaysOnly, first, last);
    // At most one part per day and at most one per concurrent read: with 4 reads allowed, the 31
    // days make 4 parts.
    ASSERT_EQ(int(parts.size()), std::min(31, ClientDataSet::concurrentReads()));
    QDate next = first;
    for (const QVariantList &part : parts) {
        // Each part must start on the day after the previous one ended, which rules out both gaps
        // and overlaps.
        EXPECT_EQ(part.value(0).toDate(), next);
        next = part.value(1).toDate().addDays(1);
    }
    EXPECT_EQ(next, last.addDays(1));
    // A single day, a reversed period, the two forms that are not split and a missing start each
    // give one part, equal to what periodParams returns.
    const struct { Period form; QDate start, end; } whole_[] = {
        {Period::DaysOnly, first, first}, {Period::DaysOnly, last, first},
        {Period::Midnights, first, last}, {Period::AsGiven, first, last}, {Period::DaysOnly, {}, last}};
    for (const auto &c : whole_)
        EXPECT_EQ(Shapes::periodParts(c.form, c.start, c.end),
                  std::vector<QVariantList>{Shapes::periodParams(c.form, c.start, c.end)});

    // A list's runs cover the period once, in order; its first and last days are runs of their
    // own (the first rows and the last come from one day's rows sorted), and no run is longer
    // than two weeks, whatever the period.
    for (const auto &[inicio, fim] : {std::pair{first, last}, {QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                      {first, first.addDays(1)}, {first, first.addDays(2)},
                                      {QDate(2020, 1, 1), QDate(2029, 12, 31)}}) {
        SCOPED_TRACE(inicio.daysTo(fim) + 1);
        const auto runs = Shapes::listPeriodRuns(inicio, fim);
        QDate proximo = inicio;
        for (const QVariantList &run : runs) {
            EXPECT_EQ(run.value(0).toDate(), proximo);
            EXPECT_LE(run.value(0).toDate(), run.value(1).toDate());
            // A difference of 13 days between the ends is 14 days counted with both.
            EXPECT_LE(run.value(0).toDate().daysTo(run.value(1).toDate()), 13);
            proximo = run.value(1).toDate().addDays(1);
        }
        EXPECT_EQ(proximo, fim.addDays(1));
        EXPECT_EQ(runs.front().value(0).toDate(), runs.front().value(1).toDate());
        EXPECT_EQ(runs.back().value(0).toDate(), runs.back().value(1).toDate());
        // Keeps the number of runs in check: 31 days allow 31 / 14 + 10 = 12 runs, and the 366
        // days of 2024 allow 36.
        EXPECT_LE(int(runs.size()), (inicio.daysTo(fim) + 1) / 14 + 10);
    }
    EXPECT_EQ(Shapes::listPeriodRuns(last, first),
              std::vector<QVariantList>{Shapes::periodParams(Period::DaysOnly, last, first)});

    // A part that fails is reported under the title, as a selector's failure is.
    EXPECT_FALSE(Shapes::openSelectionInParts(
        movimento, " select ID, 1 / (ID - 40) from CAIXA_MOVIMENTO where DATA_HORA between :pa0 and :pa1 ",
        Shapes::periodParts(Period::WholeDays, first, last), "Movimento"));
    // Id 40 is the movement of March 31, so the division by zero strikes the part holding that
    // day. The selection as a whole still fails, and no rows of other parts stay open.
    EXPECT_FALSE(movimento->active());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().first().startsWith("Erro SQL \"Movimento\"")) << messages->texts().first().toStdString();
}

TEST_F(QueryShapes, ASelectorPreparesItsTargetAsAsked)
{
    // A filter a screen left on hides nothing of the new rows.
    ClientDataSet *banco = financeLookups().cdsBanco;
    banco->open();
    banco->setFilter("CODIGO = 1");
    banco->setFiltered(true);
    // Left on, the filter would show only code 1 and hide the other banks, so the count below
    // would fall short.
    EXPECT_TRUE(Shapes::openSelection(banco, kBancos, {}, "Banco", {.filterOff = true}));
    EXPECT_FALSE(banco->filtered());
    EXPECT_EQ(banco->recordCount(), count("BANCO"));

    // The server dataset over the same query is closed first.
    ClientDataSet *direto = DMServer2->sdsLancamentos_A_Receber;
    direto->setCommandText("select * from LANCAMENTO_A_RECEBER");
    direto->open();
    // The answer is not looked at, since this query may well find nothing; what counts is that
    // direto was closed.
    Shapes::openSelection(receivablesData().cdsLancamento_A_Receber,
                          " select * from LANCAMENTO_A_RECEBER where ID = 0 ", {}, "Receber",
                          {.closeFirst = direto});
    EXPECT_FALSE(direto->active());

    // Without its indexes the target keeps the order the query gives.
    ClientDataSet *caixa = bankingData().cdsCaixa;
    caixa->open();
    // An index in use would sort the rows by DATA ascending, against the descending order the
    // query asks for.
    caixa->addIndex({"PorData", "DATA", {}});
    caixa->setIndexName("PorData");
    Shapes::openSelection(caixa, " select * from CAIXA order by DATA desc ", {}, "Caixa",
                          {.resetIndex = true});
    // Both must go: the definitions and the name of the one in use.
    EXPECT_TRUE(caixa->indexDefs().empty());
    EXPECT_TRUE(caixa->indexName().isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
}
