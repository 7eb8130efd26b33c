// Bank collection files at a month's scale: CNAB 400 remittances of 10,000 titles, and
// 10,000-title returns (CNAB 400 and 240) read into titles.
#include "support/CnabFixture.h"
#include "support/MemoryMeter.h"

#include "collection/ListadeBoletos.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the writing and reading of bank files of one fixed size through the boleto component. Two
// shared functions do the work, remessa400 for remittances and retorno for returns, and each
// registered benchmark only picks the bank, the layout and the generated lines. Folder, component
// and input are prepared before the timed loop, so fixture building stays out of the figures.
constexpr int kTitulos = 10000;

// The titles are created once and the same list is written on every iteration, under the same file
// name in a temporary folder that goes away with the function.
void remessa400(benchmark::State &state, TTucaTipoCobranca banco)
{
    QTemporaryDir pasta;
    TTucaBoleto boleto;
    CnabFixture::prepararBanco(boleto, banco, pasta.path());
    CnabFixture::criarTitulos(boleto, kTitulos);
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    for (auto _ : state)
        benchmark::DoNotOptimize(boleto.GerarRemessa(1));
    state.counters["titulos"] = kTitulos;
}

void RemessaBradesco400De10000Titulos(benchmark::State &state)
{
    remessa400(state, TTucaTipoCobranca::cobBradesco);
}
BENCHMARK(RemessaBradesco400De10000Titulos)->Unit(benchmark::kMillisecond);

void RemessaItau400De10000Titulos(benchmark::State &state)
{
    remessa400(state, TTucaTipoCobranca::cobItau);
}
BENCHMARK(RemessaItau400De10000Titulos)->Unit(benchmark::kMillisecond);

// Reading a return: the file read and every title of it in the component's list. The memory
// figure is the most the reading holds at once (the titles included).
void retorno(benchmark::State &state, TTucaTipoCobranca banco, TTucaLayoutRemessa layout,
             const QStringList &linhas)
{
    QTemporaryDir pasta;
    TTucaBoleto boleto;
    CnabFixture::prepararBanco(boleto, banco, pasta.path());
    boleto.LayoutRemessa = layout;
    // The file is written once and read again on each iteration.
    boleto.NomeArqRetorno = CnabFixture::gravarRetorno(pasta.path(), QStringLiteral("retorno.ret"),
                                                       linhas);
    MemoryMeter::Figures memoria;
    for (auto _ : state) {
        // The meter runs inside the timed section, so the time includes whatever its counting
        // costs.
        MemoryMeter::start();
        boleto.LerRetorno();
        state.PauseTiming();
        // Stopped before the list is cleared, so the peak covers the titles read; the counter
        // reports the last iteration's figure.
        memoria = MemoryMeter::stop();
        if (boleto.ListadeBoletos().Count() != kTitulos)
            state.SkipWithError("o retorno não deu um título por detalhe");
        // Emptied off the clock, so each reading starts with no titles and the count above stays
        // that of a single file.
        boleto.ListadeBoletos().Clear();
        state.ResumeTiming();
    }
    state.counters["titulos"] = kTitulos;
    state.counters["pico_MB"] = double(memoria.peak) / (1024 * 1024);
}

void RetornoBradesco400De10000Titulos(benchmark::State &state)
{
    retorno(state, TTucaTipoCobranca::cobBradesco, TTucaLayoutRemessa::c400,
            CnabFixture::retornoBradesco400(kTitulos));
}
BENCHMARK(RetornoBradesco400De10000Titulos)->Unit(benchmark::kMillisecond);

void RetornoItau400De10000Titulos(benchmark::State &state)
{
    retorno(state, TTucaTipoCobranca::cobItau, TTucaLayoutRemessa::c400,
            CnabFixture::retornoItau400(kTitulos));
}
BENCHMARK(RetornoItau400De10000Titulos)->Unit(benchmark::kMillisecond);

void RetornoSantander240De10000Titulos(benchmark::State &state)
{
    // Bank, layout and generated lines must describe the same file. The check counts titles, not
    // lines, so a title spread over several segments must still come out as one.
    retorno(state, TTucaTipoCobranca::cobSantander, TTucaLayoutRemessa::c240,
            CnabFixture::retornoSantander240(kTitulos));
}
BENCHMARK(RetornoSantander240De10000Titulos)->Unit(benchmark::kMillisecond);

void RetornoSicoob240De10000Titulos(benchmark::State &state)
{
    // The Sicoob lines go with the enumerator cobBancoob.
    retorno(state, TTucaTipoCobranca::cobBancoob, TTucaLayoutRemessa::c240,
            CnabFixture::retornoSicoob240(kTitulos));
}
BENCHMARK(RetornoSicoob240De10000Titulos)->Unit(benchmark::kMillisecond);

} // namespace
