// A supplier's file of many NF-e documents, as the import screen reads it: 1,000, 2,000 and
// 4,000 signed three-item notas in one file. The document list's reading of the file with each
// signature checked against its issuer (the fiscal part); and the import screen's "Abrir
// XML/TXT NF-e" on a database (the same, the notas' and items' grids filled and each supplier
// code looked up). The counter por_nota is the cost of one nota; flat from 1,000 to 4,000 is
// linear.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"
#include "support/MemoryMeter.h"
#include "support/NFeFixture.h"
#include "support/TestPki.h"

#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "fiscal/invoicing/import/ImportaXMLNfe.h"
#include "dfe/model/NFe.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/security/DFeSSL.h"
#include "dfe/services/security/IssuerCertificate.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/EventWait.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kItens = 3;

QTemporaryDir &pasta()
{
    static QTemporaryDir dir;
    return dir;
}

// The file of n notas, made once per size: one signed document, its number and key changed
// per nota and signed again, written one after the other.
QString arquivo(int n)
{
    static QMap<int, QString> feitos;
    if (feitos.contains(n))
        return feitos.value(n);
    TimeZoneConfGlobal().SetModoDeteccao(tzManual);
    TimeZoneConfGlobal().SetTimeZoneStr(QStringLiteral("-03:00"));
    TTucaNFe componente;
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLHttpLib(httpOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(TestPki::files().companyPfx);
    ssl.SetSenha(TestPki::kSenha);
    ssl.CarregarCertificado();
    QByteArray conteudo;
    for (int i = 0; i < n; ++i) {
        componente.NotasFiscais().Clear();
        NotaFiscal &nota = componente.NotasFiscais().Add();
        NFeFixture::preencher(nota.NFe(), kItens);
        nota.NFe().Ide.nNF = 1000 + i;
        nota.NFe().Ide.cNF = 10000000 + i;
        // Within the test certificate's validity.
        nota.NFe().Ide.dEmi = QDateTime(QDate::currentDate().addDays(1), QTime(14, 30));
        nota.NFe().Ide.dSaiEnt = nota.NFe().Ide.dEmi;
        conteudo += ssl.Assinar(nota.GerarXML(), QStringLiteral("NFe"), QStringLiteral("infNFe"))
                        .toUtf8();
        conteudo += '\n';
    }
    const QString caminho = pasta().filePath(QStringLiteral("notas-%1.xml").arg(n));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
    feitos.insert(n, caminho);
    return caminho;
}

void LerEConferirNotas(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString caminho = arquivo(n);
    MemoryMeter::Figures memoria;
    for (auto _ : state) {
        MemoryMeter::start();
        TTucaNFe leitor;
        leitor.Configuracoes().Geral().SetSSLLib(libOpenSSL);
        TNotasFiscais &notas = leitor.NotasFiscais();
        notas.ConferirAssinaturasAoLer = true;
        notas.LoadFromFile(caminho);
        const IssuerCertificateChecker autoridades(TestPki::files().caCert);
        int confirmadas = 0;
        for (int i = 0; i < notas.Count(); ++i)
            confirmadas += notas[i].VerificarEmitente(autoridades).verdict
                == IssuerCertificateCheck::Verdict::Confirmed;
        if (confirmadas != n)
            state.SkipWithError("not every nota was confirmed");
        memoria = MemoryMeter::stop();
    }
    state.counters["pico_MB"] = double(memoria.peak) / (1024 * 1024);
    state.counters["arquivo_MB"] = double(QFileInfo(caminho).size()) / (1024 * 1024);
    state.counters["por_nota"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                          | benchmark::Counter::kInvert);
}
BENCHMARK(LerEConferirNotas)->ArgName("notas")->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        db = new BenchDatabase();
        // The notas are addressed to the company.
        db->db().execute(QStringLiteral("update EMPRESA set CNPJ = '11.444.777/0001-61' where ID = 1"));
        EventWait::showPauseMs = 0;
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        IniFile ini(ProgramFolder::withTrailingSlash(ProgramFolder::path())
                    + QStringLiteral("ConfigCaminhos.ini"));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("ArquivoCAs"), TestPki::files().caCert);
        ini.save();
        atBenchmarksEnd([] {
            delete DMRelClient;
            delete DMRelServer;
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

void TelaAbrirArquivoDeNotas(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString caminho = arquivo(n);
    database();
    NoMessages mensagens;
    Messages::Handler *anterior = Messages::setHandler(&mensagens);
    TfrmImportaXMLNfe tela;
    tela.resize(1366, 740);
    tela.show();
    QApplication::processEvents();
    for (auto _ : state) {
        tela.AbrirArquivo(caminho);
        if (tela.cdsNotasFiscaisEmitentes->recordCount() != n)
            state.SkipWithError(("the screen shows no notas: " + mensagens.shown.join(' '))
                                    .toStdString()
                                    .c_str());
    }
    Messages::setHandler(anterior);
    state.counters["por_nota"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                          | benchmark::Counter::kInvert);
}
BENCHMARK(TelaAbrirArquivoDeNotas)->ArgName("notas")->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

} // namespace
