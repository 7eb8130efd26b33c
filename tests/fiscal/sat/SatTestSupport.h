#pragma once

// The SAT component on the emulator library: an activated device in a folder named after the
// test, the component bound to the library by path, its saved files in a temporary folder.

#include "fiscal/printing/sat/TucaSAT.h"
#include "fiscal/services/security/DFeSSL.h"

#include "support/TestPki.h"
#include "support/sat/SatEmulatorCore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sat_teste {

inline constexpr char kCodigoAtivacao[] = "codigo-123456";
inline constexpr char kCNPJSoftwareHouse[] = "16716114000172";
inline constexpr char kCPFConsumidor[] = "52998224725";

inline QString signAC()
{
    return QString(QStringLiteral("SGR-SAT-ASSINATURA-DE-TESTE-")).leftJustified(344, QLatin1Char('Q'));
}

inline QString biblioteca(const char *nome = "libsat_emulador.so")
{
    return qEnvironmentVariable("BRENTA_BIN_DIR") + QLatin1Char('/') + QString::fromLatin1(nome);
}

// Runs "xmlsec1 --verify" over a file with the test certificate; empty when it verifies.
inline QString xmlsecVerify(const QString &arquivo, const QString &elemento = QStringLiteral("infCFe"))
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xmlsec1"),
                  {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                   TestPki::files().companyCert, QStringLiteral("--id-attr:Id"), elemento, arquivo});
    process.waitForFinished(30000);
    const QString output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode() == 0 && output.contains(QLatin1String("OK")) ? QString() : output;
}

// The device's QR code signature checked with the certificate's public key.
inline bool assinaturaQrValida(const QString &texto, const QString &assinatura)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(TestPki::files().companyPfx);
    ssl.SetSenha(QByteArray(TestPki::kSenha));
    return ssl.ValidarHash(texto.toUtf8(), dgstSHA256, assinatura.toLatin1(), true);
}

inline QByteArray lerArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_estado = m_dir.filePath(QStringLiteral("sat-") + QString::fromLatin1(info->name()));
        qputenv(SatEmulatorCore::kVariavelPasta, m_estado.toUtf8());
        SatEmulatorCore::prepararAtivado(m_estado, QString::fromLatin1(kCodigoAtivacao),
                                         QString::fromLatin1(TestPki::kCNPJ), 35,
                                         QString::fromLatin1(kCNPJSoftwareHouse), signAC(),
                                         TestPki::files().companyPfx,
                                         QString::fromLatin1(TestPki::kSenha));
        SatEmulatorCore::definir(m_estado, QStringLiteral("relogio"), QStringLiteral("20180815103000"));
        configurar(sat);
    }

    void configurar(TTucaSAT &s)
    {
        s.ArqLOG = m_dir.filePath(QStringLiteral("TucaSat.log"));
        s.SetNomeDLL(biblioteca());
        s.OnGetcodigoDeAtivacao = [](QString &c) { c = QString::fromLatin1(kCodigoAtivacao); };
        s.OnGetsignAC = [](QString &c) { c = signAC(); };
        s.Config().ide_CNPJ = QString::fromLatin1(kCNPJSoftwareHouse);
        s.Config().emit_CNPJ = QString::fromLatin1(TestPki::kCNPJ);
        s.Config().emit_IE = QStringLiteral("110042490114");
        s.Config().ide_numeroCaixa = 1;
        s.Config().emit_cRegTrib = RTRegimeNormal;
        s.ConfigArquivos().SalvarCFe = true;
        s.ConfigArquivos().SalvarCFeCanc = true;
        s.ConfigArquivos().SetSepararPorMes(true);
        s.ConfigArquivos().SetPastaCFeVenda(m_dir.filePath(QStringLiteral("CFe")));
        s.ConfigArquivos().SetPastaCFeCancelamento(m_dir.filePath(QStringLiteral("CFe_Cancel")));
        s.ConfigArquivos().SetPastaEnvio(m_dir.filePath(QStringLiteral("Envio")));
    }

    // One item of 2 x 10.00 paid in cash, to a consumer with a CPF.
    void vendaDeUmItem()
    {
        sat.InicializaCFe();
        TCFe &cfe = sat.CFe();
        cfe.Dest.CNPJCPF = QString::fromLatin1(kCPFConsumidor);
        auto &det = *cfe.Det.New();
        det.nItem = 1;
        det.Prod.cProd = QStringLiteral("0001");
        det.Prod.xProd = QStringLiteral("CAMISETA");
        det.Prod.NCM = QStringLiteral("61091000");
        det.Prod.CFOP = QStringLiteral("5102");
        det.Prod.uCom = QStringLiteral("UNx");
        det.Prod.qCom = Currency::fromDouble(2);
        det.Prod.vUnCom = 10.0;
        det.Imposto.vItem12741 = Currency::fromDouble(2.40);
        det.Imposto.ICMS.orig = oeNacional;
        det.Imposto.ICMS.CST = cst00;
        det.Imposto.ICMS.pICMS = Currency::fromDouble(18);
        det.Imposto.PIS.CST = pis49;
        det.Imposto.COFINS.CST = cof49;
        cfe.Total.vCFeLei12741 = Currency::fromDouble(2.40);
        auto &mp = *cfe.Pagto.New();
        mp.cMP = mpDinheiro;
        mp.vMP = Currency::fromDouble(20);
    }

    QString log() const { return QString::fromLatin1(lerArquivo(sat.ArqLOG)); }

    QTemporaryDir m_dir;
    QString m_estado;
    TTucaSAT sat;
};

} // namespace sat_teste
