// The receivables report's "Listagem Detalhada" over many instalments: the condition of the
// report screen, the query in the screen's order, and the eight term sums over its rows.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/reports/CondicaoRelReceber.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "platform/data/ClientDataSet.h"

#include <benchmark/benchmark.h>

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

// state.range(0): days of due dates read (30: a month, about 10,000 instalments; 400: all).
void ListagemDetalhadaComPrazos(benchmark::State &state)
{
    database();
    CondicaoRelReceber::Filtros f;
    f.empresa = 1;
    const CondicaoRelReceber::Condicao c = CondicaoRelReceber::receber(f);
    const QDate inicio(2024, 2, 1);
    const QDate fim = inicio.addDays(int(state.range(0)) - 1);
    ClientDataSet *lista = receivablesData().cdsConsulta_A_Receber;
    double soma = 0;
    for (auto _ : state) {
        if (!receivablesData().SelecionarLancamento_A_Receber_Periodo(
                QStringLiteral("LAR.DT_VENCIMENTO"), inicio, fim, c.sql,
                CondicaoRelReceber::ordem(3, QStringLiteral("NOME")), QStringLiteral("NOME")))
            state.SkipWithError("no rows");
        const EstatisticaPrazo::Somas s = EstatisticaPrazo::somar(lista);
        soma = 0;
        for (double v : s)
            soma += v;
        benchmark::DoNotOptimize(soma);
    }
    state.counters["rows"] = lista->recordCount();
    state.counters["term sums"] = soma;
}
BENCHMARK(ListagemDetalhadaComPrazos)->Arg(30)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
