/*
 * Runs the progress window's SAT jobs from end to end against an emulated device and checks the
 * window's state, the request XML, the files on disk and the receipts. The shared SetUp activates
 * an emulator in a folder of its own, fixes its clock and writes the matching issuer configuration
 * and library path. Each sale test then fills the payment rows, runs the job and reads the
 * outcome. The longest test chains sale, cancellation and two reprints, passing the sale's key
 * from one window to the next. The others cover the second tax regime, a blocked device, an absent
 * library and the device status opened from the local settings screen.
 */
#include "EmissionFixture.h"

#include "shell/settings/ConfiguracoesLocais.h"
#include "fiscal/printing/sat/TucaSAT.h"
#include "fiscal/printing/sat/TucaSATExtratoESCPOS.h"
#include "fiscal/printing/sat/TucaSATExtratoFortes.h"
#include "platform/os/ProgramFolder.h"
#include "platform/report/ReportPreview.h"
#include "support/LoopbackRawPrinter.h"
#include "support/Screenshots.h"
#include "support/sat/SatEmulatorCore.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr char kCodigo[] = "codigo-123456";
constexpr char kSoftwareHouse[] = "16716114000172";

QString assinaturaAC()
{
    // The 23-character prefix is padded with Z to 344 characters, and both the device and the
    // issuer configuration get this same string, so the request can be searched for it whole.
    return QStringLiteral("ASSINATURA-AC-DE-TESTE-").leftJustified(344, QLatin1Char('Z'));
}

} // namespace

// The emission window's SAT jobs on the emulator library, with the exit nota's items as the
// sale (the recipient is its supplier).
class SatJobsTest : public EmissionTest
{
protected:
    void SetUp() override
    {
        // The base fixture must come first: m_dir, config and the nota used below belong to it.
        EmissionTest::SetUp();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the running test's name, so state set by one test, such as a blocked
        // device, does not reach another.
        m_estado = m_dir.filePath(QStringLiteral("sat-") + QString::fromLatin1(info->name()));
        qputenv(SatEmulatorCore::kVariavelPasta, m_estado.toUtf8());
        // The activation code, software house and signature given here are repeated in the issuer
        // configuration below. Change them in both places, or the program and the device will
        // disagree.
        SatEmulatorCore::prepararAtivado(
            m_estado, QString::fromLatin1(kCodigo), QString::fromLatin1(TestPki::kCNPJ), 35,
            QString::fromLatin1(kSoftwareHouse), assinaturaAC(), TestPki::files().companyPfx,
            QString::fromLatin1(TestPki::kSenha));
        // A fixed clock makes the results predictable: 2019-08-10 14:30:00 gives the 1908 inside
        // the key, the 201908 folder of the saved XML and the last date in the status listing.
        SatEmulatorCore::definir(m_estado, QStringLiteral("relogio"),
                                 QStringLiteral("20190810143000"));
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("SAT"), QStringLiteral("CAMINHO_DLL"),
                        qEnvironmentVariable("BRENTA_BIN_DIR")
                            + QStringLiteral("/libsat_emulador.so"));
        ASSERT_TRUE(ini.save());
        // These are the defaults for every test here; a test that needs another value changes it
        // after SetUp and before it creates its window. Numero_Caixa 1 is expected in the request
        // as 001.
        config.set([](IssuerConfigurationForTest::Registro &r) {
            r.Numero_Caixa = 1;
            r.CNPJ_Software_House = QString::fromLatin1(kSoftwareHouse);
            r.Assinatura_AC = assinaturaAC();
            r.Codigo_Ativacao = QString::fromLatin1(kCodigo);
            r.Versao_Dados = QStringLiteral("0,07");
            r.Emit_TipoRegime = QStringLiteral("P");
            r.UsarDescr_Longa_Cupom = QStringLiteral("N");
        });
    }

    // Starts from the base fixture's window for the nota and switches it to SAT before anything
    // runs. The caller owns the window and still has to run the job with executar.
    std::unique_ptr<TfProgresso_NFe_NFCe> janelaSAT(TNFe_Executar job)
    {
        auto j = janelaDaNota(job);
        j->bSAT = true;
        j->sCFOP = QStringLiteral("5102");
        return j;
    }

    // Returns the request stored in the emulator's folder, or an empty string when the file cannot
    // be opened, in which case the checks for expected tags fail.
    QString pedido() const
    {
        QFile f(m_estado + QStringLiteral("/ultimo_pedido.xml"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString m_estado;
};

TEST_F(SatJobsTest, ASaleIsBuiltFromTheItemsAndRegisteredThroughTheHandOver)
{
    // Two items: 2 x 10.00 and 1 x 5.00, paid by debit card (id 3) and "other" (id 9).
    db().execute("delete from NOTAFISCAL_ITEM");
    anItemOfTheNota(1, 2, 10, 0, "0000");
    anItemOfTheNota(2, 1, 5, 0, "0000");
    auto janela = janelaSAT(obEnviarSAT);
    // The payments add up to the sale: 20.00 + 5.00 = 2 x 10.00 + 1 x 5.00. The ids are the
    // program's own; the request is expected to carry 04 for id 3 and 99 for id 9.
    for (auto [id, valor] : {std::pair{3, 20.0}, std::pair{9, 5.0}}) {
        janela->cdsCobranca->append();
        janela->cdsCobranca->fieldByName(QStringLiteral("id"))->setValue(id);
        janela->cdsCobranca->fieldByName(QStringLiteral("Valor"))->setValue(valor);
        janela->cdsCobranca->post();
    }
    janela->resize(1366 * 3 / 5, 560);
    // The report receipt previews the registered sale.
    QStringList extratos;
    // The handler stays installed for the rest of the test, so extratos also counts the previews
    // of the later reprints. It holds extratos by reference, and answers -1 for a dialog that is
    // not a report preview.
    onDialog = [&](QDialog *d) {
        if (auto *p = qobject_cast<ReportPreview *>(d)) {
            extratos << p->document().title();
            EXPECT_EQ(p->document().pageCount(), 1);
            if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
                p->document().pageImage(0, 110).save(QDir(pasta).filePath("extrato_sat.png"));
            return int(QDialog::Accepted);
        }
        return -1;
    };
    executar(*janela);
    screenshotIfAsked(janela.get(), "Progresso_NFe_NFCe_SAT");

    // An assertion rather than an expectation, because everything after it depends on the key of a
    // registered sale.
    ASSERT_EQ(janela->WS_cStat, 6000) << janela->MemoInfo->toPlainText().toStdString()
                                      << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(janela->bProcesso_Geracao_OK);
    const QString chave = janela->sChaveAcessoNFe;
    // After the CFe prefix come 35, the value given to the emulator in SetUp, 1908 from the fixed
    // clock and a 14-digit CNPJ. The full length is 3 + 44 = 47, which is why mid(3) below yields
    // the bare digits.
    ASSERT_TRUE(chave.startsWith("CFe35190811222333000181")) << chave.toStdString();
    EXPECT_EQ(chave.size(), 47);
    EXPECT_EQ(janela->lbl_ok->text(), "NF-e gerada com sucesso!!!");
    EXPECT_TRUE(janela->sRespostaSEFAZ.startsWith("Emitido com sucesso"));
    EXPECT_EQ(janela->sNomeCaminhoArquivoXML,
              pastaXml() + "/CFe/201908/AD" + chave.mid(3) + ".xml");
    EXPECT_TRUE(QFile::exists(janela->sNomeCaminhoArquivoXML));
    // The device's log is kept beside the program, not where the program was started from.
    EXPECT_TRUE(QFile::exists(ProgramFolder::path() + "TucaSat.log"));
    ASSERT_EQ(extratos.size(), 1);
    // Spaces are removed first, so the comparison does not depend on how the title groups the
    // digits.
    EXPECT_EQ(extratos.first().remove(' '), "CFe:" + chave.mid(3));
    EXPECT_EQ(janela->cdsCobranca->recordCount(), 0);
    // The DANFE and e-mail buttons the sale enables do nothing for a CF-e.
    UserInput::clickOn(janela->bbDANFE);
    UserInput::clickOn(janela->bbEnviarEmail);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(smtp.messages().isEmpty());

    const QString xml = pedido();
    // The tax figures are 12% of each item: 20.00 gives 2.40 and 5.00 gives 0.60, and the sale's
    // total is their sum, 3.00.
    EXPECT_TRUE(xml.contains("<vItem12741>2.40</vItem12741>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<vItem12741>0.60</vItem12741>"));
    EXPECT_TRUE(xml.contains("<vCFeLei12741>3.00</vCFeLei12741>"));
    EXPECT_TRUE(xml.contains("<uCom>UNx</uCom>"));
    EXPECT_TRUE(xml.contains("<cMP>04</cMP>"));
    EXPECT_TRUE(xml.contains("<cMP>99</cMP>"));
    // Regime "P" is Simples Nacional.
    EXPECT_TRUE(xml.contains("<CSOSN>102</CSOSN>"));
    EXPECT_FALSE(xml.contains("<pICMS>"));
    EXPECT_TRUE(xml.contains("<numeroCaixa>001</numeroCaixa>"));
    // Neither device secret nor the buyer's document shows on the window.
    EXPECT_TRUE(xml.contains(assinaturaAC()));
    EXPECT_FALSE(janela->MemoInfo->toPlainText().contains(kCodigo));
    EXPECT_FALSE(janela->MemoInfo->toPlainText().contains(assinaturaAC()));
    EXPECT_FALSE(janela->MemoInfo->toPlainText().contains("11444777000161"));

    // The cancellation, in another window, finds the sale by its key's month.
    auto cancelar = janelaSAT(obCancelar_SAT);
    cancelar->EditChave->setText(chave); // read only: the calling screen fills it
    executar(*cancelar);
    ASSERT_EQ(cancelar->WS_cStat, 7000) << cancelar->lbl_RespostaSEFAZ->text().toStdString()
                                        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(cancelar->lbl_ok->text(), "NFC-e cancelada com sucesso!");
    EXPECT_TRUE(cancelar->MemoInfo->toPlainText().endsWith("Chave de Cancelamento: " + chave));
    EXPECT_TRUE(cancelar->sNomeCaminhoArquivoXML.contains("/CFe_Cancel/201908/ADC"));
    EXPECT_TRUE(QFile::exists(cancelar->sNomeCaminhoArquivoXML));

    // The reprint loads the sale and prints its receipt again.
    auto reimprimir = janelaSAT(obReimprimirSAT);
    reimprimir->EditChave->setText(chave); // read only: the calling screen fills it
    executar(*reimprimir);
    // The loaded sale holds its key without the CFe prefix, unlike sChaveAcessoNFe.
    EXPECT_EQ(reimprimir->TucaSAT().CFe().infCFe.ID, chave.mid(3));
    EXPECT_EQ(extratos.size(), 2);

    // With the thermal receipt, the reprint goes to the printer ConfigCaminhos.ini names.
    LoopbackRawPrinter impressora;
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "3");
    ini.writeString("ConfiguracaoImpressoras", "PORTA", QStringLiteral("127.0.0.1:%1").arg(impressora.port()));
    ASSERT_TRUE(ini.save());
    auto termica = janelaSAT(obReimprimirSAT);
    // Replaces the receipt component on this window only, before the job runs. That sends the
    // output to the printer instead of a preview, so extratos is still 2 at the end.
    termica->TucaSAT().SetExtrato(&termica->TucaSATExtratoESCPOS1());
    termica->EditChave->setText(chave); // read only: the calling screen fills it
    executar(*termica);
    EXPECT_EQ(termica->TucaPosPrinter1().Modelo(), ppEscDaruma);
    termica->TucaPosPrinter1().Desativar();
    const QByteArray bytes = impressora.received();
    // Looks for just the first 22 of the 44 digits, so the check does not require the whole key to
    // be one unbroken run in the printer's bytes.
    EXPECT_TRUE(bytes.contains(chave.mid(3).left(22).toLatin1())) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("CLIENTE ESPECIAL"));
    EXPECT_EQ(extratos.size(), 2);
}

TEST_F(SatJobsTest, NormalRegimeItemsCarryIcmsAt18Percent)
{
    // Overrides the regime "P" set in SetUp. With "R" the items are expected to carry a CST and a
    // rate, where the other regime gives a CSOSN and no pICMS.
    config.set(
        [](IssuerConfigurationForTest::Registro &r) { r.Emit_TipoRegime = QStringLiteral("R"); });
    auto janela = janelaSAT(obEnviarSAT);
    janela->cdsCobranca->append();
    janela->cdsCobranca->fieldByName(QStringLiteral("id"))->setValue(0);
    janela->cdsCobranca->fieldByName(QStringLiteral("Valor"))->setValue(100.0);
    janela->cdsCobranca->post();
    executar(*janela);
    ASSERT_EQ(janela->WS_cStat, 6000) << janela->MemoInfo->toPlainText().toStdString();
    const QString xml = pedido();
    EXPECT_TRUE(xml.contains("<CST>00</CST>"));
    EXPECT_TRUE(xml.contains("<pICMS>18.00</pICMS>"));
    EXPECT_TRUE(xml.contains("<cMP>01</cMP>"));
}

TEST_F(SatJobsTest, ADeviceRefusalStopsTheSaleWithTheAnswerShown)
{
    // Changes the state of the device that SetUp has already activated, so the library loads and
    // answers but the sale is refused.
    SatEmulatorCore::definir(m_estado, QStringLiteral("estadoOperacao"), QStringLiteral("2"));
    auto janela = janelaSAT(obEnviarSAT);
    janela->cdsCobranca->append();
    janela->cdsCobranca->fieldByName(QStringLiteral("id"))->setValue(0);
    janela->cdsCobranca->fieldByName(QStringLiteral("Valor"))->setValue(100.0);
    janela->cdsCobranca->post();
    executar(*janela);
    EXPECT_EQ(janela->WS_cStat, 6006);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->lbl_transmitir->text(), "Problemas ao Transmitir.");
    const QString memo = janela->MemoInfo->toPlainText();
    EXPECT_TRUE(memo.contains("Alerta NFe:57: ")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("SAT bloqueado pelo contribuinte."));
    // No key is left in the field after a refusal, so nothing can be taken for a registered sale.
    EXPECT_TRUE(janela->EditChave->text().isEmpty());
}

TEST_F(SatJobsTest, WithoutTheDeviceTheSaleStopsAndTheTestTogglesInitialisation)
{
    // Points the library path at a file under the test's own folder that is never created,
    // replacing the path from SetUp.
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString(QStringLiteral("SAT"), QStringLiteral("CAMINHO_DLL"),
                    m_dir.filePath("nada/libsat.so"));
    ASSERT_TRUE(ini.save());
    auto janela = janelaSAT(obEnviarSAT);
    executar(*janela);
    EXPECT_TRUE(
        messages->contains("Sem conexão com o SAT.\rNão é possível acessar o Web Service."));
    EXPECT_EQ(janela->lblStatus2->text(), "Sem conexão com o SAT.");
    EXPECT_NE(janela->WS_cStat, 6000);

    // With the library back, a first test initialises, a second one finalises.
    ini.writeString(QStringLiteral("SAT"), QStringLiteral("CAMINHO_DLL"),
                    qEnvironmentVariable("BRENTA_BIN_DIR") + QStringLiteral("/libsat_emulador.so"));
    ASSERT_TRUE(ini.save());
    auto teste = janelaSAT(obTestar_SAT);
    executar(*teste);
    EXPECT_EQ(teste->lblStatus->text(), "Inicializado com sucesso!");
    // Called on the same window, whose device the job has just initialised; this second call
    // finalises it and returns false.
    EXPECT_TRUE(teste->TestarSAT() == false);
    EXPECT_EQ(teste->lblStatus->text(), QStringLiteral("NÃO Inicializado!"));
}

TEST_F(SatJobsTest, TheLocalSettingsSatTestListsTheDeviceStatus)
{
    db().execute("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1 where ID_EMPRESA = 1");
    // The row was changed directly in the database, so the settings are selected again before the
    // screen is built.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    auto screen = std::make_unique<TfConfiguracoesLocais>();
    screen->show();
    UserInput::openTabsOf(screen->btnTestarSAT);
    ASSERT_TRUE(screen->btnTestarSAT->isEnabled());

    QStringList linhas;
    QString status;
    // Read in the window's own loop, once the button is pressed (before it, the click lets the
    // screen settle).
    const auto ler = [&] {
        // The button creates the window itself, so it has to be found among the top-level widgets.
        // If none is visible, linhas stays empty and the size assertion below fails.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *janela = qobject_cast<TfProgresso_NFe_NFCe *>(w);
            if (!janela || !janela->isVisible())
                continue;
            // The window's wait is replaced by an empty function so that it adds no delay, and a
            // few rounds of events then let pending work run before the text is read.
            janela->Aguardar = [](int) {};
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            linhas = janela->MemoInfo->toPlainText().split('\n');
            status = janela->lblStatus->text();
            screenshotIfAsked(janela, "Progresso_NFe_NFCe_StatusSAT");
            // Closing comes last, after the text and the screenshot are taken, and ends the window
            // so the test can go on.
            janela->close();
        }
    };
    // The zero timer is queued on the press and fires when an event loop next runs. The
    // single-shot connection means just the first press schedules a reading.
    QObject::connect(
        screen->btnTestarSAT, &QPushButton::pressed, screen.get(),
        [&] { QTimer::singleShot(0, ler); }, Qt::SingleShotConnection);
    UserInput::clickOn(screen->btnTestarSAT);

    ASSERT_EQ(linhas.size(), 17) << linhas.join('\n').toStdString()
                                 << messages->texts().join('\n').toStdString();
    EXPECT_EQ(status, "Inicializado com sucesso!");
    EXPECT_EQ(linhas.at(0), "NSERIE.........: 900004019");
    EXPECT_EQ(linhas.at(2), "STATUS_LAN.....: CONECTADO");
    EXPECT_EQ(linhas.at(8), "VER_LAYOUT.....: 0.07");
    EXPECT_EQ(linhas.at(13), "DH_ULTIMA......: 10/08/2019 14:30:00");
    EXPECT_EQ(linhas.at(14), "CERT_EMISSAO...: 01/01/2018");
    EXPECT_EQ(linhas.at(16), "ESTADO_OPERACAO: DESBLOQUEADO");
}
