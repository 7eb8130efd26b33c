// The next NF-e number of a series that has used a million numbers: what the sale and invoice
// screens ask before every emission.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "data/DMServer2.h"
#include "fiscal/invoicing/InvoicingData.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kUsedNumbers = 1000000;

BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        db = new BenchDatabase();
        // Series 1 holds the million numbers of the NF-e; series 2 a few, stored with the zeros
        // of a registry typed by hand and drawn before the models were numbered apart, beside
        // them.
        db->db().execute(
            QStringLiteral(
                "execute block as declare i integer = 1; begin"
                " while (i <= %1) do begin"
                "  insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA, MODELO)"
                "   values (lpad(:i, 8, '0'), '1', 1, 55);"
                "  i = i + 1; end"
                " insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('9', '2', 1);"
                " insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000010',"
                " '2', 1);"
                "end")
                .arg(kUsedNumbers));
        atBenchmarksEnd([] {
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

// What a caller does: the last number's row, read and added to.
QString nextNumber(const QString &serie)
{
    invoicingData().SelecionaSequencialNFe(serie, kModeloNFe);
    ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
    const int last =
        ultimo->isEmpty() ? 0 : ultimo->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger();
    return QStringLiteral("%1").arg(last + 1, 8, 10, QLatin1Char('0'));
}

void NextNumberOfAMillion(benchmark::State &state)
{
    database();
    for (auto _ : state) {
        if (nextNumber(QStringLiteral("1")) != QLatin1String("01000001"))
            state.SkipWithError("wrong next number");
    }
}
BENCHMARK(NextNumberOfAMillion)->Unit(benchmark::kMillisecond);

// A small series beside the large one.
void NextNumberOfASmallSeries(benchmark::State &state)
{
    database();
    for (auto _ : state) {
        if (nextNumber(QStringLiteral("2")) != QLatin1String("00000011"))
            state.SkipWithError("wrong next number");
    }
}
BENCHMARK(NextNumberOfASmallSeries)->Unit(benchmark::kMillisecond);

// A series with no number yet.
void FirstNumberOfAnEmptySeries(benchmark::State &state)
{
    database();
    for (auto _ : state) {
        if (nextNumber(QStringLiteral("3")) != QLatin1String("00000001"))
            state.SkipWithError("wrong next number");
    }
}
BENCHMARK(FirstNumberOfAnEmptySeries)->Unit(benchmark::kMillisecond);

} // namespace
