// A new installation's database: `brenta-db create` of a full database (base schema and the
// schema upgrade), and a second upgrade run over a database that is already up to date.
#include "core/upgrade/DatabaseCreator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// As the tool makes it for an installation: forced writes back on at the end.
void BancoNovoCriar(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("KORVA.FDB"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(arquivo);
        state.ResumeTiming();
        DatabaseCreator::create(arquivo);
    }
}
BENCHMARK(BancoNovoCriar)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BancoNovoSegundaAtualizacao(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("KORVA.FDB"));
    DatabaseCreator::create(arquivo);
    for (auto _ : state)
        DatabaseCreator::upgrade(arquivo);
}
BENCHMARK(BancoNovoSegundaAtualizacao)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace
