// The saved daily balances of a bank account with a long statement: a row dated a year back
// rebuilds every saved day from its day through the last one.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "finance/banking/BankingData.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// Fills a temporary database once with one account's statement and its saved daily balances, then
// times how long those balances take to rebuild after a late entry. The fixture is built on the
// first call to database() and kept until the benchmarks end. Each iteration inserts one backdated
// credit with the clock stopped and times only RefazSaldoContaAPartirDe. The inserted rows stay,
// so the balance being rebuilt grows from one iteration to the next.
constexpr int kRows = 50000;
const QDate kPrimeiroDia(2024, 1, 1);
constexpr int kDias = 1095; // three years, about 46 rows a day

BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        db = new BenchDatabase();
        SqlConnection &c = db->db();
        c.execute("insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO, ATIVO) "
                  "values (2, 1, '01.01', 'RECEITAS', '+', 'A', 'S')");
        c.execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                  "AGENCIA, NUM_CONTA, CORRENTISTA) values (1, 0, 1, 2, 'C', '1', '1-1', 'EMPRESA')");
        // Credits and debits spread over the days, four in five reconciled.
        c.executeDirect(QStringLiteral(
                            "execute block as declare i integer = 0; begin "
                            " while (i < %1) do begin "
                            "  insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, "
                            "   DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, "
                            "   NUM_CHEQUE, CONCILIADO) values (:i + 1, 1, "
                            "   dateadd(mod(:i, %2) day to date '2024-01-01'), 'DOC', 'MOVIMENTO', "
                            "   iif(mod(:i, 2) = 0, 10.5, 0), iif(mod(:i, 2) = 0, 0, 7.25), "
                            "   iif(mod(:i, 2) = 0, 'C', 'D'), 2, 0, iif(mod(:i, 5) = 0, 'N', 'S')); "
                            "  i = i + 1; "
                            " end "
                            "end")
                            .arg(kRows)
                            .arg(kDias));
        c.execute("set generator GEN_BANCO_CONTA_EXTRATO_ID to 100000");
        // The balances must be saved before anything is timed, since the benchmark measures
        // rebuilding days already saved.
        bankingData().GravaSaldoContaDia(kPrimeiroDia, kPrimeiroDia.addDays(kDias),
                                      " and bc.ID = 1 and bc.ID_EMPRESA = 1", false);
        atBenchmarksEnd([] {
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

// One reconciled credit a year before the last day, then every later saved day rebuilt.
void RebuildFromAYearBack(benchmark::State &state)
{
    SqlConnection &c = database().db();
    const QDate ultimo = kPrimeiroDia.addDays(kDias - 1);
    // With 1095 days the last one is 2026-12-30, so this is 2025-12-30: 366 days to rebuild, both
    // ends counted.
    const QDate dia = ultimo.addDays(-365);
    // Starts above the seeded ids 1 to 50000 and the generator's 100000, so the inserted rows
    // don't collide with them.
    int id = 200000;
    for (auto _ : state) {
        state.PauseTiming();
        c.execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, "
                  "VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, NUM_CHEQUE, CONCILIADO) values "
                  "(:pa0, 1, :pa1, 'DOC', 'ATRASADO', 100, 0, 'C', 2, 0, 'S')",
                  {++id, dia});
        state.ResumeTiming();
        if (!bankingData().RefazSaldoContaAPartirDe(1, 1, dia))
            state.SkipWithError("nothing was rebuilt");
    }
    state.counters["saved days"] =
        c.value("select count(*) from BANCO_CONTA_SALDO_DIA where DATA >= :pa0", {dia}).toInt();
    state.counters["last balance"] =
        c.value("select SALDO from BANCO_CONTA_SALDO_DIA where DATA = :pa0", {ultimo}).toDouble();
}
// The count is fixed because each iteration adds a row: every run ends with the same ten late
// credits and its last balance can be compared.
BENCHMARK(RebuildFromAYearBack)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
