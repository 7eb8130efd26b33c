// NF-e at the counter: a 100-item document filled, written, signed and checked against the
// official 4.00 schemas, each step apart and all together; and the signed document read back.
//
// With BENCH_NFE_PEER_DIR naming a folder, the documents measured here (as written, and
// signed), the signing key and its certificate are written there for the peer measured beside
// this benchmark (peers/nfe_lxml.py).
#include "support/MemoryMeter.h"
#include "support/NFeFixture.h"
#include "support/TestPki.h"

#include "dfe/model/NFe.h"
#include "dfe/model/NFeR.h"
#include "dfe/model/NFeW.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/security/DFeSSL.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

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

} // namespace
