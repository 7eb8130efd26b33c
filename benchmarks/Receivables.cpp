// The receivables query of the second client data module over many instalments: the rows with
// their customer, seller, town and document type, and the calculated balances of each.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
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
    ClientDataSet *consulta = receivablesData().cdsConsulta_A_Receber;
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
    const QString sql =
        receivablesData().cdsConsulta_A_Receber->provider()->dataSet()->commandText();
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

// The consultation screen's search of a period holding every instalment (the company's
// condition, due-date order), as the screen asks for it.
bool searchEveryInstalment()
{
    return receivablesData().SelecionarLancamento_A_Receber_Periodo(
        QStringLiteral("LAR.DT_VENCIMENTO"), QDate(2024, 1, 1), QDate(2024, 12, 31),
        QStringLiteral(" And LAR.ID_EMPRESA=1"),
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME"), QStringLiteral("NOME"));
}

// Until the search returns with the first rows to show (the rest still being read).
void ConsultaAReceberPeriodoPrimeirasLinhas(benchmark::State &state)
{
    database();
    ClientDataSet *consulta = receivablesData().cdsConsulta_A_Receber;
    int shown = 0;
    for (auto _ : state) {
        if (!searchEveryInstalment())
            state.SkipWithError("no rows");
        shown = consulta->fetchedRecordCount();
        state.PauseTiming();
        consulta->close(); // the reads still going are let go out of the clock
        state.ResumeTiming();
    }
    state.counters["first rows"] = shown;
}
BENCHMARK(ConsultaAReceberPeriodoPrimeirasLinhas)->Unit(benchmark::kMillisecond)->Iterations(5);

// Until every row is in, calculated.
void ConsultaAReceberPeriodoTodasAsLinhas(benchmark::State &state)
{
    database();
    ClientDataSet *consulta = receivablesData().cdsConsulta_A_Receber;
    for (auto _ : state) {
        if (!searchEveryInstalment())
            state.SkipWithError("no rows");
        if (consulta->recordCount() != kInstalments)
            state.SkipWithError("not every instalment came back");
    }
    consulta->last();
    state.counters["rows"] = consulta->recordCount();
    state.counters["last balance"] = consulta->fieldByName("xSaldoAPagar")->asFloat();
}
BENCHMARK(ConsultaAReceberPeriodoTodasAsLinhas)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
