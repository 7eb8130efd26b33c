// NF-e at the counter: a 100-item document filled, written, signed and checked against the
// official 4.00 schemas, each step apart and all together; and the signed document read back.
//
// With BENCH_NFE_PEER_DIR naming a folder, the documents measured here (as written, and
// signed), the signing key and its certificate are written there for the peer measured beside
// this benchmark (peers/nfe_lxml.py).
//
// AssinaturaEmProcessosNovos: the signature as a fresh process of the program meets it, beside
// python lxml and xmlsec's in fresh processes of their own, in the same run (a python process
// right after each of the program's; ten of each). Each copy of the program is a sale screen
// that opened a moment before (200 ms of its event loop, less than any sale takes to type; the
// screen prepares the signature beside the user's work), then signs the document with a component made for the
// emission, as each emission makes one: primeira_ms that first signature, proxima_ms the middle
// of the five after it, each in a component of its own; razao the middle of the copies' first /
// next. Each python process reads the same PKCS#12 file with its password and signs the same
// document: py_primeira_ms its first signature with the reading of the key, py_proxima_ms the
// middle of the five after it; ante_python the highest of the copies' ratios of the program's
// next signatures to the python process's beside it (at most 1 where the program is as fast in
// every process), and the middle of those ratios (ante_python_mediana). cpu_primeira_ms and
// cpu_proxima_ms are the processor time of the signing thread, falhas_primeira and
// falhas_proxima the pages the system gave it fresh (minor page faults), each the middle of the
// copies'.
#include "support/MemoryMeter.h"
#include "support/NFeFixture.h"
#include "support/TestPki.h"

#include "dfe/model/NFe.h"
#include "dfe/model/NFeR.h"
#include "dfe/model/NFeW.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/security/DFeSSL.h"

#include <QCoreApplication>
#include <map>
#include <sys/resource.h>
#include <time.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

constexpr int kItens = 100;

QString escrever(TNFe &nfe);
QString assinar(TDFeSSL &ssl, const QString &xml);

void gravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || arquivo.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// The documents of the peer's run, written once per process when it is asked for.
void gravarDocumentosDoPar(TDFeSSL &ssl)
{
    static std::once_flag once;
    std::call_once(once, [&ssl] {
        const QString pasta = qEnvironmentVariable("BENCH_NFE_PEER_DIR");
        if (pasta.isEmpty())
            return;
        if (!QDir().mkpath(pasta))
            throw std::runtime_error("cannot make " + pasta.toStdString());
        TNFe nfe;
        NFeFixture::preencher(nfe, kItens);
        const QString escrito = escrever(nfe);
        gravar(pasta + QStringLiteral("/nfe-100-itens.xml"), escrito.toUtf8());
        gravar(pasta + QStringLiteral("/nfe-100-itens-assinada.xml"),
               assinar(ssl, escrito).toUtf8());
        const QString pki = TestPki::files().folder;
        gravar(pasta + QStringLiteral("/chave.pem"), TestPki::readFile(pki + "/company.key"));
        gravar(pasta + QStringLiteral("/certificado.pem"),
               TestPki::readFile(TestPki::files().companyCert));
    });
}

std::unique_ptr<TDFeSSL> assinador()
{
    TimeZoneConfGlobal().SetModoDeteccao(tzManual);
    TimeZoneConfGlobal().SetTimeZoneStr(QStringLiteral("-03:00"));
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLHttpLib(httpOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    ssl->SetArquivoPFX(TestPki::files().companyPfx);
    ssl->SetSenha(TestPki::kSenha);
    ssl->CarregarCertificado();
    gravarDocumentosDoPar(*ssl);
    return ssl;
}

QString escrever(TNFe &nfe)
{
    TNFeW w(nfe);
    if (!w.GerarXml())
        throw std::runtime_error(w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString());
    return w.Gerador.ArquivoFormatoXML;
}

QString assinar(TDFeSSL &ssl, const QString &xml)
{
    return ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
}

void validar(TDFeSSL &ssl, const QString &xml)
{
    QString erro;
    if (!ssl.Validar(xml, NFeFixture::schemaNFe(), erro))
        throw std::runtime_error(erro.toStdString());
}

void NFe100ItensPreencher(benchmark::State &state)
{
    for (auto _ : state) {
        TNFe nfe;
        NFeFixture::preencher(nfe, kItens);
        benchmark::DoNotOptimize(nfe.Det.Count());
    }
}
BENCHMARK(NFe100ItensPreencher)->Unit(benchmark::kMillisecond);

void NFe100ItensEscreverXml(benchmark::State &state)
{
    auto ssl = assinador();
    TNFe nfe;
    NFeFixture::preencher(nfe, kItens);
    qsizetype tamanho = 0;
    for (auto _ : state)
        tamanho = escrever(nfe).size();
    state.counters["bytes"] = double(tamanho);
}
BENCHMARK(NFe100ItensEscreverXml)->Unit(benchmark::kMillisecond);

void NFe100ItensAssinar(benchmark::State &state)
{
    auto ssl = assinador();
    TNFe nfe;
    NFeFixture::preencher(nfe, kItens);
    const QString xml = escrever(nfe);
    for (auto _ : state)
        benchmark::DoNotOptimize(assinar(*ssl, xml));
}
BENCHMARK(NFe100ItensAssinar)->Unit(benchmark::kMillisecond);

void NFe100ItensValidarSchema(benchmark::State &state)
{
    auto ssl = assinador();
    TNFe nfe;
    NFeFixture::preencher(nfe, kItens);
    const QString assinado = assinar(*ssl, escrever(nfe));
    validar(*ssl, assinado);    // the first validation of the process reads the schemas
    for (auto _ : state)
        validar(*ssl, assinado);
}
BENCHMARK(NFe100ItensValidarSchema)->Unit(benchmark::kMillisecond);

// What the counter waits for: the filled model written, signed and validated.
void NFe100ItensEscreverAssinarValidar(benchmark::State &state)
{
    auto ssl = assinador();
    TNFe nfe;
    NFeFixture::preencher(nfe, kItens);
    validar(*ssl, assinar(*ssl, escrever(nfe)));
    for (auto _ : state)
        validar(*ssl, assinar(*ssl, escrever(nfe)));
}
BENCHMARK(NFe100ItensEscreverAssinarValidar)->Unit(benchmark::kMillisecond);

// The signed document read into a new model; the memory figure is the most the reading holds
// at once, as a multiple of the document's size in bytes.
void NFe100ItensLer(benchmark::State &state)
{
    auto ssl = assinador();
    TNFe origem;
    NFeFixture::preencher(origem, kItens);
    const QString assinado = assinar(*ssl, escrever(origem));
    const double bytes = double(assinado.toUtf8().size());
    MemoryMeter::Figures memoria;
    for (auto _ : state) {
        state.PauseTiming();
        const QString texto = assinado;
        MemoryMeter::start();
        state.ResumeTiming();
        {
            TNFe nfe;
            TNFeR leitor(nfe);
            leitor.Leitor.Arquivo = texto;
            leitor.LerXml();
            benchmark::DoNotOptimize(nfe.Det.Count());
            state.PauseTiming();
            memoria = MemoryMeter::stop();
            state.ResumeTiming();
        }
    }
    state.counters["bytes"] = bytes;
    state.counters["peak_x_doc"] = double(memoria.peak) / bytes;
}
BENCHMARK(NFe100ItensLer)->Unit(benchmark::kMillisecond);

// --- the signature in fresh processes ----------------------------------------------------

// Set in a copy of this program started to time its signatures, with the folder of the files.
constexpr char kFilho[] = "BRENTA_BENCH_NFE_FILHO";
constexpr char kPastaFilho[] = "BRENTA_BENCH_NFE_PASTA";
constexpr int kProximas = 5;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2]
                                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// A component for one emission, configured as the emission window configures it.
std::unique_ptr<TDFeSSL> componenteDaEmissao(const QString &pasta)
{
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLHttpLib(httpOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    ssl->SetArquivoPFX(pasta + QStringLiteral("/certificado.pfx"));
    ssl->SetSenha(TestPki::kSenha);
    return ssl;
}

// In the copy of the program: the screen's reading of the certificate, the moment the sale
// takes, then the first signature and the next ones, each in a component of its own.
void FilhoAssinatura(benchmark::State &state)
{
    const QString pasta = qEnvironmentVariable(kPastaFilho);
    TimeZoneConfGlobal().SetModoDeteccao(tzManual);
    TimeZoneConfGlobal().SetTimeZoneStr(QStringLiteral("-03:00"));
    QFile documento(pasta + QStringLiteral("/nfe-100-itens.xml"));
    QFile pfx(pasta + QStringLiteral("/certificado.pfx"));
    if (!documento.open(QIODevice::ReadOnly) || !pfx.open(QIODevice::ReadOnly)) {
        state.SkipWithError("os arquivos da cópia não existem");
        return;
    }
    const QString xml = QString::fromUtf8(documento.readAll());
    double primeira = 0, cpuPrimeira = 0, falhasPrimeira = 0;
    std::vector<double> proximas, cpuProximas, falhasProximas;
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const auto falhas = [] {
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        return double(uso.ru_minflt);
    };
    for (auto _ : state) {
        TDFeSSL::PrepararAssinaturaAoLado(pfx.readAll(), TestPki::kSenha);
        // The screen's moment before the sale, its event loop running as the program's does
        // while the user types.
        QElapsedTimer momento;
        momento.start();
        while (momento.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i <= kProximas; ++i) {
            const double falhasAntes = falhas();
            const double cpuAntes = cpuMs();
            QElapsedTimer relogio;
            relogio.start();
            auto ssl = componenteDaEmissao(pasta);
            const QString assinado = assinar(*ssl, xml);
            const double ms = double(relogio.nsecsElapsed()) / 1e6;
            const double cpu = cpuMs() - cpuAntes;
            const double paginas = falhas() - falhasAntes;
            if (!assinado.contains(QLatin1String("<SignatureValue>")))
                state.SkipWithError("a assinatura não foi feita");
            if (i == 0) {
                primeira = ms;
                cpuPrimeira = cpu;
                falhasPrimeira = paginas;
            } else {
                proximas.push_back(ms);
                cpuProximas.push_back(cpu);
                falhasProximas.push_back(paginas);
            }
        }
        state.SetIterationTime(primeira / 1000);
    }
    state.counters["primeira_ms"] = primeira;
    state.counters["proxima_ms"] = mediana(proximas);
    state.counters["cpu_primeira_ms"] = cpuPrimeira;
    state.counters["cpu_proxima_ms"] = mediana(cpuProximas);
    state.counters["falhas_primeira"] = falhasPrimeira;
    state.counters["falhas_proxima"] = mediana(falhasProximas);
}

QJsonObject medidasDe(QProcess &processo)
{
    const QByteArray saida = processo.readAllStandardOutput();
    const QJsonDocument json = QJsonDocument::fromJson(saida.mid(saida.indexOf('{')));
    const QJsonArray medidas = json.object().value(QLatin1String("benchmarks")).toArray();
    if (!medidas.isEmpty())
        return medidas.at(0).toObject();
    return json.object();
}

void AssinaturaEmProcessosNovos(benchmark::State &state)
{
    QTemporaryDir pasta;
    {
        TNFe nfe;
        NFeFixture::preencher(nfe, kItens);
        gravar(pasta.filePath(QStringLiteral("nfe-100-itens.xml")), escrever(nfe).toUtf8());
        gravar(pasta.filePath(QStringLiteral("certificado.pfx")),
               TestPki::readFile(TestPki::files().companyPfx));
    }
    // The script names the system's python, whose lxml and xmlsec the Debian packages install.
    const QString peer = QStringLiteral(BRENTA_SOURCE_DIR "/benchmarks/peers/nfe_lxml.py");
    std::vector<double> primeiras, proximas, razoes, pyPrimeiras, pyProximas, antePython;
    std::map<std::string, std::vector<double>> diagnostico;
    for (auto _ : state) {
        for (int copia = 0; copia < 10; ++copia) {
            QProcess programa;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kFilho), QStringLiteral("1"));
            env.insert(QLatin1String(kPastaFilho), pasta.path());
            programa.setProcessEnvironment(env);
            programa.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--benchmark_filter=^FilhoAssinatura"),
                            QStringLiteral("--benchmark_format=json")});
            QProcess python;
            if (!programa.waitForFinished(120000) || programa.exitCode() != 0) {
                state.SkipWithError("a cópia do programa falhou");
                return;
            }
            python.start(peer, {QStringLiteral("--primeira"), pasta.path(),
                                QString::fromLatin1(TestPki::kSenha)});
            if (!python.waitForFinished(120000) || python.exitCode() != 0) {
                state.SkipWithError(("o python falhou: " + python.readAllStandardError())
                                        .constData());
                return;
            }
            const QJsonObject nosso = medidasDe(programa);
            const QJsonObject deles = medidasDe(python);
            if (nosso.contains(QLatin1String("error_message")) || deles.isEmpty()) {
                state.SkipWithError("uma cópia não mediu");
                return;
            }
            for (const char *c : {"cpu_primeira_ms", "cpu_proxima_ms", "falhas_primeira",
                                  "falhas_proxima"})
                diagnostico[c].push_back(nosso.value(QLatin1String(c)).toDouble());
            const double primeira = nosso.value(QLatin1String("primeira_ms")).toDouble();
            const double proxima = nosso.value(QLatin1String("proxima_ms")).toDouble();
            const double pyProxima = deles.value(QLatin1String("proxima_ms")).toDouble();
            primeiras.push_back(primeira);
            proximas.push_back(proxima);
            razoes.push_back(primeira / proxima);
            pyPrimeiras.push_back(deles.value(QLatin1String("primeira_ms")).toDouble());
            pyProximas.push_back(pyProxima);
            antePython.push_back(proxima / pyProxima);
        }
        state.SetIterationTime(mediana(primeiras) / 1000);
    }
    state.counters["primeira_ms"] = mediana(primeiras);
    state.counters["proxima_ms"] = mediana(proximas);
    state.counters["razao"] = mediana(razoes);
    state.counters["py_primeira_ms"] = mediana(pyPrimeiras);
    state.counters["py_proxima_ms"] = mediana(pyProximas);
    state.counters["ante_python"] = *std::max_element(antePython.begin(), antePython.end());
    state.counters["ante_python_mediana"] = mediana(antePython);
    for (const auto &[nome, valores] : diagnostico)
        state.counters[nome] = mediana(valores);
}

const bool kRegistrados = [] {
    if (qEnvironmentVariableIsSet(kFilho)) {
        benchmark::RegisterBenchmark("FilhoAssinatura", FilhoAssinatura)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        return true;
    }
    benchmark::RegisterBenchmark("AssinaturaEmProcessosNovos", AssinaturaEmProcessosNovos)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
