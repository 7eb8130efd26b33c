// The receivables query of the second client data module over many instalments: the rows with
// their customer, seller, town and document type, and the calculated balances of each.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "data/DMClient2.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kInstalments = 100000;

BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        db = new BenchDatabase();
        db->fillReceivables(kInstalments);
        atBenchmarksEnd([] {
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

// The query dataset opened on every instalment, each row calculated as a grid would show it.
void OpenConsultaAReceber(benchmark::State &state)
{
    database();
    ClientDataSet *consulta = DMClient2->cdsConsulta_A_Receber;
    for (auto _ : state) {
        consulta->close();
        consulta->open();
        if (consulta->recordCount() != kInstalments)
            state.SkipWithError("not every instalment came back");
    }
    consulta->last();
    state.counters["rows"] = consulta->recordCount();
    state.counters["last balance"] = consulta->fieldByName("xSaldoAPagar")->asFloat();
}
BENCHMARK(OpenConsultaAReceber)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows read by the database driver alone: the floor under the dataset's own work.
void FetchConsultaAReceberRows(benchmark::State &state)
{
    SqlConnection &db = database().db();
    const QString sql = DMClient2->cdsConsulta_A_Receber->provider()->dataSet()->commandText();
    for (auto _ : state) {
        QSqlQuery q = db.query(sql);
        const int columns = q.record().count();
        int rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        if (rows != kInstalments)
            state.SkipWithError("not every instalment came back");
    }
}
BENCHMARK(FetchConsultaAReceberRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
