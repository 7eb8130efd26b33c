// The receivables query of the second client data module over many instalments: the rows with
// their customer, seller, town and document type, and the calculated balances of each.
//
// The database writes as a shop's does (synchronous writes on). The consultation's period is
// read at three sizes of a shop, 1,000, 10,000 and 100,000 instalments over the same months:
// tempo the wall time, cpu_ms the processor time of the whole process (its reading threads
// and the embedded engine included), espera = wall / processor (what the list waits on
// rather than works at), por_titulo the wall time of one instalment.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/ProcessClock.h"

#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EventWait.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kInstalments = 100000;

// The database of `instalments` instalments; the one of another size goes first (the data
// modules are the process's own, one set at a time).
BenchDatabase &database(int instalments = kInstalments)
{
    static std::unique_ptr<BenchDatabase> db;
    static int size = 0;
    static const bool cleanup = [] {
        atBenchmarksEnd([] { db.reset(); });
        return true;
    }();
    (void)cleanup;
    if (!db || size != instalments) {
        db.reset();
        db = std::make_unique<BenchDatabase>();
        db->fillReceivables(instalments);
        db->writeAsAShop();
        size = instalments;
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

// Until every row is in, calculated; at each size of a shop, with the process's processor time.
void ConsultaAReceberPeriodoTodasAsLinhas(benchmark::State &state)
{
    const int instalments = int(state.range(0));
    database(instalments);
    ClientDataSet *consulta = receivablesData().cdsConsulta_A_Receber;
    // The first search of the database (its statements prepared, its pages read) out of the
    // clock: the figure is the one of every search after it.
    searchEveryInstalment();
    consulta->close();
    ProcessClock clock;
    for (auto _ : state) {
        clock.start();
        if (!searchEveryInstalment())
            state.SkipWithError("no rows");
        if (consulta->recordCount() != instalments)
            state.SkipWithError("not every instalment came back");
        clock.stop();
        state.PauseTiming();
        consulta->close();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = clock.processorMs() / double(state.iterations());
    state.counters["espera"] = clock.waitRatio();
    state.counters["por_titulo"] = benchmark::Counter(
        instalments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ConsultaAReceberPeriodoTodasAsLinhas)
    ->ArgName("titulos")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The receivables screen as a person uses it: the period typed in its boxes, "Localizar"
// clicked, until the grid holds the last row (read while the screen is idle, the totals
// growing as rows come). The same sizes, largest first (the catalogue of the jobs above is
// the largest), with the process's processor time.
void TelaContasAReceberPeriodoAteAUltimaLinha(benchmark::State &state)
{
    const int instalments = int(state.range(0));
    database(instalments);
    EventWait::showPauseMs = 0;
    TfLancamentosAReceber form;
    form.setNameMenuAction(QStringLiteral("ac_mov_lancamentosareceber"));
    form.resize(1366, 700);
    form.show();
    QApplication::processEvents();
    form.dtpInicio->setDate(QDate(2024, 1, 1));
    form.dtpFinal->setDate(QDate(2024, 12, 31));
    ClientDataSet *consulta = receivablesData().cdsConsulta_A_Receber;
    int rows = 0;
    ProcessClock clock;
    for (auto _ : state) {
        clock.start();
        form.bbLocalizar->click();
        // Waiting for events as the program's loop does: a list that waits on something shows
        // it as wall time without processor time.
        while (consulta->canFetchMore())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        clock.stop();
        rows = form.Grid->model() ? form.Grid->model()->rowCount() : 0;
        if (rows != instalments)
            state.SkipWithError("the grid does not hold every instalment");
    }
    state.counters["cpu_ms"] = clock.processorMs() / double(state.iterations());
    state.counters["espera"] = clock.waitRatio();
    state.counters["por_titulo"] = benchmark::Counter(
        instalments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TelaContasAReceberPeriodoAteAUltimaLinha)
    ->ArgName("titulos")
    ->Arg(100000)
    ->Arg(10000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
