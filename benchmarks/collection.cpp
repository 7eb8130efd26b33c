// Reading bank return files and boleto ini files: memory bounded by the titles kept, and time
// linear in the size of the file.
#include "support/CnabFixture.h"
#include "support/MemoryMeter.h"

#include "collection/Boleto.h"
#include "collection/ListadeBoletos.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr qint64 kFileSize = 200LL * 1024 * 1024;

QString record(std::initializer_list<std::pair<int, const char *>> fields)
{
    QString text(240, ' ');
    for (const auto &[start, value] : fields)
        text.replace(start - 1, qsizetype(strlen(value)), QString::fromLatin1(value));
    return text;
}

// A Bradesco CNAB 240 return of 200 MB: the file header, `titles` titles (segments T and U),
// then batch records up to the size, and the file trailer. `badLine` > 0 puts a line no bank
// writes at that line.
QString makeReturnFile(const QString &path, int titles, int badLine)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray header =
        record({{1, "23700000"}, {18, "211222333000181"}, {143, "206032025"}}).toLatin1() + "\r\n";
    const QByteArray t = record({{1, "23700013"}, {9, "00001T 06"}, {46, "0000000000119"},
                                 {74, "10032025000000000015000"}})
                             .toLatin1()
                         + "\r\n";
    const QByteArray u = record({{1, "23700013"}, {9, "00002U 06"}, {78, "000000000015100"}})
                             .toLatin1()
                         + "\r\n";
    const QByteArray batch = record({{1, "23700011"}}).toLatin1() + "\r\n";
    const QByteArray trailer = record({{1, "23799999"}}).toLatin1() + "\r\n";
    QByteArray block;
    qint64 written = 0;
    int line = 0;
    const auto put = [&](const QByteArray &bytes) {
        ++line;
        block += line == badLine ? QByteArray(5000, 'X') + "\r\n" : bytes;
        if (block.size() > (1 << 20)) {
            f.write(block);
            written += block.size();
            block.clear();
        }
    };
    put(header);
    for (int i = 0; i < titles; ++i) {
        put(t);
        put(u);
    }
    while (written + block.size() < kFileSize - qint64(trailer.size()))
        put(batch);
    put(trailer);
    f.write(block);
    return path;
}

double peakMegabytes()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

void readReturn(benchmark::State &state, int titles, int badLine)
{
    QTemporaryDir dir;
    const QString path = makeReturnFile(dir.filePath("retorno.ret"), titles, badLine);
    for (auto _ : state) {
        TTucaBoleto boleto;
        boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBradesco);
        boleto.Cedente()->setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        boleto.NomeArqRetorno = path;
        try {
            boleto.LerRetorno();
        } catch (const std::exception &) {
        }
        state.counters["titles"] = double(boleto.ListadeBoletos().Count());
    }
    state.counters["peak_MB"] = peakMegabytes();
}

// A 200 MB file with ten thousand (and a hundred thousand) titles: the memory is the titles'
// not the file's.
void BM_ReturnFile200MB(benchmark::State &state)
{
    readReturn(state, int(state.range(0)), 0);
}
BENCHMARK(BM_ReturnFile200MB)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same file refused at line 78.
void BM_ReturnFile200MBRefusedAtLine78(benchmark::State &state)
{
    readReturn(state, 10000, 78);
}
BENCHMARK(BM_ReturnFile200MBRefusedAtLine78)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BoletoIni(benchmark::State &state)
{
    const int titles = int(state.range(0));
    QString ini = QStringLiteral("[CEDENTE]\nNome=Loja\nCNPJCPF=11.222.333/0001-81\n[BANCO]\n"
                                 "IndiceTuca=5\n[CONTA]\nConta=12345\nAgencia=1234\n");
    for (int n = 1; n <= titles; ++n) {
        ini += QStringLiteral("[Titulo%1]\nNumeroDocumento=%1\nVencimento=10/03/2025\n"
                              "ValorDocumento=100,00\nSacado.NomeSacado=Cliente %1\n"
                              "Carteira=9\nNossoNumero=%1\nMensagem=Linha 1|Linha 2\n")
                   .arg(n);
    }
    for (auto _ : state) {
        TTucaBoleto boleto;
        boleto.LerArqIni(ini);
        state.counters["titles"] = double(boleto.ListadeBoletos().Count());
    }
}
BENCHMARK(BM_BoletoIni)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

// Remittances of 10,000 titles (CNAB 400 and 240), and 10,000-title returns (CNAB 400 and 240)
// read into titles, at a month's scale of a shop that sends thousands of boletos.
namespace {

constexpr int kTitulos = 10000;

void remessa(benchmark::State &state, TTucaTipoCobranca banco,
             TTucaLayoutRemessa layout = TTucaLayoutRemessa::c400)
{
    QTemporaryDir pasta;
    TTucaBoleto boleto;
    CnabFixture::prepararBanco(boleto, banco, pasta.path());
    CnabFixture::criarTitulos(boleto, kTitulos);
    boleto.LayoutRemessa = layout;
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    for (auto _ : state)
        benchmark::DoNotOptimize(boleto.GerarRemessa(1));
    state.counters["titulos"] = kTitulos;
}

void RemessaBradesco400De10000Titulos(benchmark::State &state)
{
    remessa(state, TTucaTipoCobranca::cobBradesco);
}
BENCHMARK(RemessaBradesco400De10000Titulos)->Unit(benchmark::kMillisecond);

void RemessaItau400De10000Titulos(benchmark::State &state)
{
    remessa(state, TTucaTipoCobranca::cobItau);
}
BENCHMARK(RemessaItau400De10000Titulos)->Unit(benchmark::kMillisecond);

void RemessaSantander240De10000Titulos(benchmark::State &state)
{
    remessa(state, TTucaTipoCobranca::cobSantander, TTucaLayoutRemessa::c240);
}
BENCHMARK(RemessaSantander240De10000Titulos)->Unit(benchmark::kMillisecond);

void RemessaBradesco240De10000Titulos(benchmark::State &state)
{
    remessa(state, TTucaTipoCobranca::cobBradesco, TTucaLayoutRemessa::c240);
}
BENCHMARK(RemessaBradesco240De10000Titulos)->Unit(benchmark::kMillisecond);

// Reading a return: the file read and every title of it in the component's list. The memory
// figure is the most the reading holds at once (the titles included).
void retorno(benchmark::State &state, TTucaTipoCobranca banco, TTucaLayoutRemessa layout,
             const QStringList &linhas)
{
    QTemporaryDir pasta;
    TTucaBoleto boleto;
    CnabFixture::prepararBanco(boleto, banco, pasta.path());
    boleto.LayoutRemessa = layout;
    boleto.NomeArqRetorno = CnabFixture::gravarRetorno(pasta.path(), QStringLiteral("retorno.ret"),
                                                       linhas);
    MemoryMeter::Figures memoria;
    for (auto _ : state) {
        MemoryMeter::start();
        boleto.LerRetorno();
        state.PauseTiming();
        memoria = MemoryMeter::stop();
        if (boleto.ListadeBoletos().Count() != kTitulos)
            state.SkipWithError("o retorno não deu um título por detalhe");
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
    retorno(state, TTucaTipoCobranca::cobSantander, TTucaLayoutRemessa::c240,
            CnabFixture::retornoSantander240(kTitulos));
}
BENCHMARK(RetornoSantander240De10000Titulos)->Unit(benchmark::kMillisecond);

void RetornoSicoob240De10000Titulos(benchmark::State &state)
{
    retorno(state, TTucaTipoCobranca::cobBancoob, TTucaLayoutRemessa::c240,
            CnabFixture::retornoSicoob240(kTitulos));
}
BENCHMARK(RetornoSicoob240De10000Titulos)->Unit(benchmark::kMillisecond);

void RetornoBancoBrasil240De10000Titulos(benchmark::State &state)
{
    retorno(state, TTucaTipoCobranca::cobBancoDoBrasil, TTucaLayoutRemessa::c240,
            CnabFixture::retornoBancoBrasil240(kTitulos));
}
BENCHMARK(RetornoBancoBrasil240De10000Titulos)->Unit(benchmark::kMillisecond);

} // namespace
