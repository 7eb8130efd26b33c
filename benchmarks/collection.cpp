// Reading bank return files and boleto ini files: memory bounded by the titles kept, and time
// linear in the size of the file.
#include "support/CnabFixture.h"
#include "support/MemoryMeter.h"

#include "collection/Boleto.h"
#include "collection/ListadeBoletos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The boleto INI exchange of 1,000, 8,000 and 24,000 titles, read (LerArqIni) and written
// (GravarArqIni, the titles of a return): por_titulo, the time of one title, should not grow
// with the file.
QString boletoIni(int titles)
{
    QString ini = QStringLiteral("[CEDENTE]\nNome=Loja\nCNPJCPF=11.222.333/0001-81\n[BANCO]\n"
                                 "IndiceTuca=5\n[CONTA]\nConta=12345\nAgencia=1234\n");
    for (int n = 1; n <= titles; ++n) {
        ini += QStringLiteral("[Titulo%1]\nNumeroDocumento=%1\nVencimento=10/03/2025\n"
                              "ValorDocumento=100,00\nSacado.NomeSacado=Cliente %1\n"
                              "Carteira=9\nNossoNumero=%1\nMensagem=Linha 1|Linha 2\n")
                   .arg(n);
    }
    return ini;
}

void perTitle(benchmark::State &state, int titles)
{
    state.counters["por_titulo"] = benchmark::Counter(
        double(titles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BoletoIni(benchmark::State &state)
{
    const int titles = int(state.range(0));
    const QString ini = boletoIni(titles);
    for (auto _ : state) {
        TTucaBoleto boleto;
        boleto.LerArqIni(ini);
        if (boleto.ListadeBoletos().Count() != titles) {
            state.SkipWithError("titles missing");
            break;
        }
    }
    perTitle(state, titles);
}
BENCHMARK(BM_BoletoIni)->Arg(1000)->Arg(8000)->Arg(24000)->Unit(benchmark::kMillisecond);

void BM_BoletoIniGravar(benchmark::State &state)
{
    const int titles = int(state.range(0));
    TTucaBoleto boleto;
    boleto.LerArqIni(boletoIni(titles));
    // On the memory disk when the machine has one: the figure is the program's, not the disk's.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir pasta = shm ? QTemporaryDir(QStringLiteral("/dev/shm/brenta-bench-ini-XXXXXX"))
                              : QTemporaryDir();
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("Retorno.ini"));
    for (auto _ : state) {
        // A new file each time: writing over the last one would read it first.
        state.PauseTiming();
        QFile::remove(arquivo);
        state.ResumeTiming();
        boleto.GravarArqIni(pasta.path(), QStringLiteral("Retorno.ini"));
    }
    perTitle(state, titles);
}
BENCHMARK(BM_BoletoIniGravar)->Arg(1000)->Arg(8000)->Arg(24000)->Unit(benchmark::kMillisecond);

} // namespace

// Remittances (CNAB 400 and 240) written to a memory disk, and returns (CNAB 400 and 240) read
// into titles, of 1,000, 10,000 and 100,000 titles: a month of a shop that sends thousands of
// boletos, and ten times as much. por_titulo is the time of one title, which should not grow
// with the file; pico_MB the most a call holds at once (titles read included), measured in a
// call of its own outside the timing; falhas_por_chamada the pages the system gave a timed call
// fresh (minor page faults, letting go of the titles between calls included).
//
// PrimeiraChamada*: the first call in a fresh process against the next one (10,000 titles):
// each run is a new copy of this program that times its first and second call
// (primeira_ms, proxima_ms; razao = first / next, medians of five copies), with the pages the
// system gave each call fresh (falhas_primeira, falhas_proxima: minor page faults) and the
// processor time of each call's thread (cpu_primeira_ms, cpu_proxima_ms).
namespace {

constexpr int kTitulos = 10000;
// Set in a copy of this program started to time its first call, with the folder of the files.
constexpr char kFilho[] = "BRENTA_BENCH_COLLECTION_FILHO";
constexpr char kPastaFilho[] = "BRENTA_BENCH_COLLECTION_PASTA";

struct Caso
{
    const char *nome;
    TTucaTipoCobranca banco;
    TTucaLayoutRemessa layout;
    QStringList (*retorno)(int titulos) = nullptr; // null: a remittance
};

using enum TTucaTipoCobranca;
const Caso kCasos[] = {
    {"RemessaBradesco400", cobBradesco, TTucaLayoutRemessa::c400},
    {"RemessaItau400", cobItau, TTucaLayoutRemessa::c400},
    {"RemessaSantander240", cobSantander, TTucaLayoutRemessa::c240},
    {"RemessaBradesco240", cobBradesco, TTucaLayoutRemessa::c240},
    {"RetornoBradesco400", cobBradesco, TTucaLayoutRemessa::c400,
     &CnabFixture::retornoBradesco400},
    {"RetornoItau400", cobItau, TTucaLayoutRemessa::c400, &CnabFixture::retornoItau400},
    {"RetornoSantander240", cobSantander, TTucaLayoutRemessa::c240,
     &CnabFixture::retornoSantander240},
    {"RetornoSicoob240", cobBancoob, TTucaLayoutRemessa::c240, &CnabFixture::retornoSicoob240},
    {"RetornoBancoBrasil240", cobBancoDoBrasil, TTucaLayoutRemessa::c240,
     &CnabFixture::retornoBancoBrasil240},
};

// A folder on the memory disk when the machine has one: the figure is the program's, not the
// disk's.
QString pastaNaMemoria()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? QStringLiteral("/dev/shm/brenta-bench-XXXXXX")
                                           : QString();
}

QTemporaryDir novaPasta()
{
    const QString modelo = pastaNaMemoria();
    return modelo.isEmpty() ? QTemporaryDir() : QTemporaryDir(modelo);
}

// The minor page faults of the process so far: pages the system gave it fresh.
double falhasDoProcesso()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_minflt);
}

QString nomeDoRetorno(const Caso &caso, int titulos)
{
    return QStringLiteral("%1-%2.ret").arg(QLatin1String(caso.nome)).arg(titulos);
}

// One call of a case, on a component made for it: the remittance of `titulos` titles, or the
// reading of the return of `titulos` titles that lies in the folder.
class Trabalho
{
public:
    Trabalho(const Caso &caso, int titulos, const QString &pasta) : m_caso(caso), m_titulos(titulos)
    {
        CnabFixture::prepararBanco(m_boleto, caso.banco, pasta);
        m_boleto.LayoutRemessa = caso.layout;
        if (caso.retorno) {
            // A return is read on the computer's clock, as the program reads it: only the
            // remittance's bytes need a fixed moment.
            m_boleto.setClock(QDateTime());
            m_boleto.NomeArqRetorno = nomeDoRetorno(caso, titulos);
        } else {
            CnabFixture::criarTitulos(m_boleto, titulos);
            m_boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
        }
    }

    // Empty when the call did its work.
    QString executar()
    {
        try {
            return chamar();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }

    // What follows a call, outside the timing: the titles read are let go, and the remittance
    // written is removed. The program gives each remittance a name no file has yet, so its
    // writing never throws away an earlier file's pages; a call here must not either.
    void depois()
    {
        if (m_caso.retorno)
            m_boleto.ListadeBoletos().Clear();
        else
            QFile::remove(QDir(m_boleto.DirArqRemessa).filePath(m_boleto.NomeArqRemessa));
    }

private:
    QString chamar()
    {
        if (!m_caso.retorno) {
            benchmark::DoNotOptimize(m_boleto.GerarRemessa(1));
            return QString();
        }
        m_boleto.LayoutRemessa = m_caso.layout;
        m_boleto.LerRetorno();
        return m_boleto.ListadeBoletos().Count() == m_titulos
                   ? QString()
                   : QStringLiteral("o retorno não deu um título por detalhe");
    }

    const Caso &m_caso;
    int m_titulos;
    TTucaBoleto m_boleto;
};

void gravarRetorno(const Caso &caso, int titulos, const QString &pasta)
{
    if (caso.retorno)
        CnabFixture::gravarRetorno(pasta, nomeDoRetorno(caso, titulos), caso.retorno(titulos));
}

void medir(benchmark::State &state, const Caso &caso)
{
    const int titulos = int(state.range(0));
    const QTemporaryDir pasta = novaPasta();
    gravarRetorno(caso, titulos, pasta.path());
    Trabalho trabalho(caso, titulos, pasta.path());
    // The memory in a call of its own (counting every allocation costs time); it warms the
    // program as a second call would be warm.
    // A return's titles lie in memory its list maps for itself, beside the heap.
    const std::size_t mapeadaAntes = ReadingMemory::heldByAll();
    MemoryMeter::start();
    const QString erro = trabalho.executar();
    const MemoryMeter::Figures memoria = MemoryMeter::stop();
    const std::size_t mapeada = ReadingMemory::heldByAll() - mapeadaAntes;
    trabalho.depois();
    if (!erro.isEmpty()) {
        state.SkipWithError(erro.toUtf8().constData());
        return;
    }
    const double falhasAntes = falhasDoProcesso();
    for (auto _ : state) {
        benchmark::DoNotOptimize(trabalho.executar());
        state.PauseTiming();
        trabalho.depois();
        state.ResumeTiming();
    }
    state.counters["falhas_por_chamada"] =
        (falhasDoProcesso() - falhasAntes) / double(qMax<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["titulos"] = titulos;
    state.counters["por_titulo"] = benchmark::Counter(
        titulos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pico_MB"] = double(memoria.peak + mapeada) / (1024 * 1024);
}

// The floor under a remittance: its bytes, made beforehand, saved as the program saves them (a
// new file of the same folder, written whole or not at all, in pieces of the writer's 256 KB)
// and nothing else made. What the floor's cost per title gains from 1,000 to 100,000 titles is
// the memory disk's, not the writer's: beyond the caches every page of a new file is memory
// the machine must fetch and fill.
void pisoDaRemessa(benchmark::State &state, const Caso &caso)
{
    const int titulos = int(state.range(0));
    const QTemporaryDir pasta = novaPasta();
    QByteArray bytes;
    {
        Trabalho trabalho(caso, titulos, pasta.path());
        const QString erro = trabalho.executar();
        QFile feito(QDir(pasta.path()).filePath(QStringLiteral("remessa.rem")));
        if (!erro.isEmpty() || !feito.open(QIODevice::ReadOnly)) {
            state.SkipWithError(erro.isEmpty() ? "a remessa não foi gravada" : erro.toUtf8().constData());
            return;
        }
        bytes = feito.readAll();
        feito.close();
        trabalho.depois();
    }
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("piso.rem"));
    constexpr qsizetype kPedaco = 256 * 1024;
    for (auto _ : state) {
        QSaveFile arquivo(nome);
        bool gravou = arquivo.open(QIODevice::WriteOnly);
        for (qsizetype feito = 0; gravou && feito < bytes.size(); feito += kPedaco) {
            const qsizetype n = qMin(kPedaco, bytes.size() - feito);
            gravou = arquivo.write(bytes.constData() + feito, n) == n;
        }
        if (!gravou || !arquivo.commit()) {
            state.SkipWithError("o piso não gravou o arquivo");
            return;
        }
        state.PauseTiming();
        QFile::remove(nome);
        state.ResumeTiming();
    }
    state.counters["titulos"] = titulos;
    state.counters["bytes_por_titulo"] = double(bytes.size()) / titulos;
    state.counters["por_titulo"] = benchmark::Counter(
        titulos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// In the copy of the program: the first and the second call, nothing of the kind before them.
void filho(benchmark::State &state, const Caso &caso)
{
    Trabalho trabalho(caso, kTitulos, qEnvironmentVariable(kPastaFilho));
    double ms[2] = {0, 0};
    double falhas[2] = {0, 0};
    double cpu[2] = {0, 0};
    const auto falhasAteAgora = falhasDoProcesso;
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (auto _ : state) {
        for (int chamada = 0; chamada < 2; ++chamada) {
            const double antes = falhasAteAgora();
            const double cpuAntes = cpuMs();
            QElapsedTimer relogio;
            relogio.start();
            const QString erro = trabalho.executar();
            ms[chamada] = double(relogio.nsecsElapsed()) / 1e6;
            cpu[chamada] = cpuMs() - cpuAntes;
            falhas[chamada] = falhasAteAgora() - antes;
            trabalho.depois();
            if (!erro.isEmpty())
                state.SkipWithError(erro.toUtf8().constData());
        }
        state.SetIterationTime(ms[0] / 1000);
    }
    state.counters["primeira_ms"] = ms[0];
    state.counters["proxima_ms"] = ms[1];
    state.counters["falhas_primeira"] = falhas[0];
    state.counters["falhas_proxima"] = falhas[1];
    state.counters["cpu_primeira_ms"] = cpu[0];
    state.counters["cpu_proxima_ms"] = cpu[1];
}

// The least of a job's repetitions: on a shared machine, the figure the work itself sets when
// no neighbour slows it.
double menor(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void primeiraChamada(benchmark::State &state, const Caso &caso)
{
    const QTemporaryDir pasta = novaPasta();
    gravarRetorno(caso, kTitulos, pasta.path());
    std::vector<double> primeiras;
    std::vector<double> proximas;
    std::vector<double> falhasPrimeiras;
    std::vector<double> falhasProximas;
    std::vector<double> cpuPrimeiras, cpuProximas;
    for (auto _ : state) {
        for (int copia = 0; copia < 5; ++copia) {
            QProcess programa;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kFilho), QStringLiteral("1"));
            env.insert(QLatin1String(kPastaFilho), pasta.path());
            programa.setProcessEnvironment(env);
            programa.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--benchmark_filter=^Filho%1/")
                                .arg(QLatin1String(caso.nome)),
                            QStringLiteral("--benchmark_format=json")});
            if (!programa.waitForFinished(600000) || programa.exitCode() != 0) {
                state.SkipWithError("a cópia do programa falhou");
                return;
            }
            const QJsonArray medidas = QJsonDocument::fromJson(programa.readAllStandardOutput())
                                           .object()
                                           .value(QLatin1String("benchmarks"))
                                           .toArray();
            if (medidas.size() != 1 || medidas.at(0).toObject().contains(QLatin1String("error_message"))) {
                state.SkipWithError("a cópia do programa não mediu");
                return;
            }
            primeiras.push_back(medidas.at(0).toObject().value(QLatin1String("primeira_ms")).toDouble());
            proximas.push_back(medidas.at(0).toObject().value(QLatin1String("proxima_ms")).toDouble());
            falhasPrimeiras.push_back(
                medidas.at(0).toObject().value(QLatin1String("falhas_primeira")).toDouble());
            falhasProximas.push_back(
                medidas.at(0).toObject().value(QLatin1String("falhas_proxima")).toDouble());
            cpuPrimeiras.push_back(
                medidas.at(0).toObject().value(QLatin1String("cpu_primeira_ms")).toDouble());
            cpuProximas.push_back(
                medidas.at(0).toObject().value(QLatin1String("cpu_proxima_ms")).toDouble());
        }
        state.SetIterationTime(mediana(primeiras) / 1000);
    }
    state.counters["primeira_ms"] = mediana(primeiras);
    state.counters["proxima_ms"] = mediana(proximas);
    state.counters["razao"] = mediana(primeiras) / mediana(proximas);
    state.counters["falhas_primeira"] = mediana(falhasPrimeiras);
    state.counters["falhas_proxima"] = mediana(falhasProximas);
    state.counters["cpu_primeira_ms"] = mediana(cpuPrimeiras);
    state.counters["cpu_proxima_ms"] = mediana(cpuProximas);
}

const bool kRegistrados = [] {
    if (qEnvironmentVariableIsSet(kFilho)) {
        for (const Caso &caso : kCasos) {
            benchmark::RegisterBenchmark((std::string("Filho") + caso.nome).c_str(), filho, caso)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        return true;
    }
    for (const Caso &caso : kCasos) {
        // A CNAB 240 batch numbers its records in five digits: 24,000 titles of up to four
        // segments are about the most one remittance holds.
        const bool lote240 = !caso.retorno && caso.layout == TTucaLayoutRemessa::c240;
        const auto tamanhos = [lote240](benchmark::internal::Benchmark *b) {
            b->ArgName("titulos")
                ->Arg(1000)
                ->Arg(10000)
                ->Arg(lote240 ? 24000 : 100000)
                ->ComputeStatistics("min", menor)
                ->Unit(benchmark::kMillisecond);
        };
        tamanhos(benchmark::RegisterBenchmark(caso.nome, medir, caso));
        if (!caso.retorno) {
            tamanhos(benchmark::RegisterBenchmark((std::string("Piso") + caso.nome).c_str(),
                                                  pisoDaRemessa, caso));
        }
    }
    for (const Caso &caso : kCasos) {
        const std::string nome = caso.nome;
        if (nome == "RemessaBradesco400" || nome == "RemessaSantander240"
            || nome == "RetornoBradesco400" || nome == "RetornoSantander240") {
            benchmark::RegisterBenchmark(("PrimeiraChamada" + nome).c_str(), primeiraChamada,
                                         caso)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
