/*
 * Gives the SAT tests a prepared device, a configured component and a sample sale. SatTest creates
 * the emulator's state folder and publishes it in the environment before the component under test
 * is configured, so that the emulator library loaded later finds the same device. Tests then drive
 * the component through its public calls and look at the results from outside: the saved files,
 * the emulator's state folder and the log. The free functions verify signatures independently of
 * the component.
 */
#pragma once

// The SAT component on the emulator library: an activated device in a folder named after the
// test, the component bound to the library by path, its saved files in a temporary folder.

#include "fiscal/printing/sat/TucaSAT.h"
#include "dfe/services/security/DFeSSL.h"

#include "support/SatVendaExemplo.h"
#include "support/TestPki.h"
#include "support/sat/SatEmulatorCore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sat_teste {

inline constexpr char kCodigoAtivacao[] = "codigo-123456";
inline constexpr char kCPFConsumidor[] = "52998224725";


inline const QString kCNPJSoftwareHouse = SatVendaExemplo::kCnpjSoftwareHouse;
inline const QString kCNPJEmitente = SatVendaExemplo::kCnpjEmitente;

inline QString signAC()
{
    return SatVendaExemplo::kSignAC;
}

inline QString biblioteca(const char *nome = "libsat_emulador.so")
{
    // BRENTA_BIN_DIR has to name the folder with the emulator libraries; a test may ask for
    // another library in it by name.
    return qEnvironmentVariable("BRENTA_BIN_DIR") + QLatin1Char('/') + QString::fromLatin1(nome);
}

// Runs "xmlsec1 --verify" over a file with the test certificate; empty when it verifies.
inline QString xmlsecVerify(const QString &arquivo,
                            const QString &elemento = QStringLiteral("infCFe"))
{
    QProcess process;
    // Both output channels are merged so that one read collects everything the tool prints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xmlsec1"),
                  {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                   TestPki::files().companyCert, QStringLiteral("--id-attr:Id"), elemento,
                   arquivo});
    process.waitForFinished(30000);
    const QString output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode() == 0 && output.contains(QLatin1String("OK")) ? QString() : output;
}

// The device's QR code signature checked with the certificate's public key.
inline bool assinaturaQrValida(const QString &texto, const QString &assinatura)
{
    // A separate TDFeSSL loaded with the test company's certificate does the checking, so the
    // component does not judge its own work. The signature arrives as base64 and is checked over
    // the SHA-256 hash of the text in UTF-8; the caller must rebuild that text with exactly the
    // fields and bars that were signed.
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(TestPki::files().companyPfx);
    ssl.SetSenha(QByteArray(TestPki::kSenha));
    return ssl.ValidarHash(texto.toUtf8(), dgstSHA256,
                           QByteArray::fromBase64(assinatura.toLatin1()), true);
}

inline QByteArray lerArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened reads as empty; tests that care about its presence check that
    // separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_estado = m_dir.filePath(QStringLiteral("sat-") + QString::fromLatin1(info->name()));
        // The environment belongs to the whole process, so each test overwrites the folder set by
        // the one before.
        qputenv(SatEmulatorCore::kVariavelPasta, m_estado.toUtf8());
        SatEmulatorCore::prepararAtivado(
            m_estado, QString::fromLatin1(kCodigoAtivacao), kCNPJEmitente, 35,
            kCNPJSoftwareHouse, signAC(), TestPki::files().companyPfx,
            QString::fromLatin1(TestPki::kSenha));
        // The device clock is fixed, which is why tests can expect the folder 201808 and the time
        // 20180815103000 in the signed text.
        SatEmulatorCore::definir(m_estado, QStringLiteral("relogio"),
                                 QStringLiteral("20180815103000"));
        configurar(sat);
    }

    // Takes the component as a parameter because the MF-e test configures one of its own in place
    // of the member. The model is left to the test, as is the call to Inicializar.
    void configurar(TTucaSAT &s)
    {
        s.ArqLOG = m_dir.filePath(QStringLiteral("TucaSat.log"));
        s.SetNomeDLL(biblioteca());
        // The activation code is supplied by an event, so a test can make the device refuse it by
        // swapping this function.
        s.OnGetcodigoDeAtivacao = [](QString &c) { c = QString::fromLatin1(kCodigoAtivacao); };
        s.OnGetsignAC = [](QString &c) { c = signAC(); };
        s.Config().ide_CNPJ = kCNPJSoftwareHouse;
        s.Config().emit_CNPJ = kCNPJEmitente;
        s.Config().emit_IE = QStringLiteral("111111111111");
        s.Config().emit_indRatISSQN = irNao;
        s.Config().ide_numeroCaixa = 1;
        s.Config().emit_cRegTrib = RTRegimeNormal;
        s.ConfigArquivos().SalvarCFe = true;
        s.ConfigArquivos().SalvarCFeCanc = true;
        // Month folders are switched on, hence the 201808 level in the expected paths of saved
        // sales and cancellations.
        s.ConfigArquivos().SetSepararPorMes(true);
        s.ConfigArquivos().SetPastaCFeVenda(m_dir.filePath(QStringLiteral("CFe")));
        s.ConfigArquivos().SetPastaCFeCancelamento(m_dir.filePath(QStringLiteral("CFe_Cancel")));
        s.ConfigArquivos().SetPastaEnvio(m_dir.filePath(QStringLiteral("Envio")));
    }

    // The reference sale (support/SatVendaExemplo.h), built the way the program builds one:
    // the component's settings first, then the sale's own data.
    void vendaDeUmItem()
    {
        // Starts a new document, so calling this again discards the previous sale; copy its key
        // first if it is still needed.
        sat.InicializaCFe();
        TCFe &cfe = sat.CFe();
        auto &det = *cfe.Det.New();
        det.nItem = 1;
        det.Prod.cProd = QStringLiteral("0001");
        det.Prod.xProd = QStringLiteral("Agua Mineral");
        det.Prod.NCM = QStringLiteral("22011000");
        det.Prod.CFOP = QStringLiteral("5102");
        det.Prod.uCom = QStringLiteral("UN");
        det.Prod.qCom = Currency::fromDouble(1);
        det.Prod.vUnCom = 2.50;
        det.Imposto.vItem12741 = Currency::fromDouble(0.35);
        det.Imposto.ICMS.orig = oeNacional;
        det.Imposto.ICMS.CST = cst00;
        det.Imposto.ICMS.pICMS = Currency::fromDouble(18);
        det.Imposto.PIS.CST = pis01;
        det.Imposto.PIS.vBC = Currency::fromDouble(2.50);
        det.Imposto.PIS.pPIS = Currency::fromDouble(0.65);
        det.Imposto.COFINS.CST = cof01;
        det.Imposto.COFINS.vBC = Currency::fromDouble(2.50);
        det.Imposto.COFINS.pCOFINS = Currency::fromDouble(3);
        cfe.Total.vCFeLei12741 = Currency::fromDouble(0.35);
        auto &mp = *cfe.Pagto.New();
        mp.cMP = mpDinheiro;
        // More is paid than the sale costs: 1 unit at 2.50 against 5. The signed text of the sale
        // test carries the total, 2.50, not the amount paid.
        mp.vMP = Currency::fromDouble(5);
    }

    // Latin-1 maps each byte to one character, so accented letters written in the Windows code
    // page compare correctly.
    QString log() const { return QString::fromLatin1(lerArquivo(sat.ArqLOG)); }

    // Declared before sat, so it is destroyed after it: the folder still exists while the
    // component shuts down and may write to its log.
    QTemporaryDir m_dir;
    QString m_estado;
    TTucaSAT sat;
};

} // namespace sat_teste
