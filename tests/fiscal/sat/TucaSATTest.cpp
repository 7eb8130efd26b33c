/*
 * Drives the whole SAT component, from loading the library to selling, cancelling, printing,
 * mailing and the MF-e integrator. Most tests run against the emulator library: they choose a
 * model, initialise, issue a command and then read the parsed answer, the saved files, the log and
 * the emulator's own state. A refusal by the device comes back as a return code, while misuse of
 * the component raises ETucaSATErro, which erroDe turns into text. The last tests swap in small
 * recording classes and a fake integrator in place of the printer, the mailer and the device
 * library.
 */
#include "SatTestSupport.h"

#include "fiscal/printing/sat/TucaSATDrivers.h"
#include "fiscal/printing/sat/TucaSATExtrato.h"
#include "dfe/services/integrator/VFPe.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "platform/net/DAVeZivo.h"
#include "platform/os/ProgramFolder.h"

#include "support/FakeIntegrator.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>

using namespace sat_teste;

namespace {

// Runs the function and returns the message of the ETucaSATErro it raised, or an empty text when
// it raised none, so comparing with a message also proves that the call failed. Other exceptions
// pass through and fail the test.
template <typename F> QString erroDe(F &&f)
{
    try {
        f();
    } catch (const ETucaSATErro &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// --- library binding ------------------------------------------------------------------------

TEST(SatLibrary, TheLibraryNameGetsTheDefaultFileWhenItNamesOnlyAFolder)
{
    struct Caso
    {
        const char *valor;
        const char *guardado;
    };
    const Caso casos[] = {{"", "SAT.DLL"},
                          {"/opt/sat/", "/opt/sat/SAT.DLL"},
                          {"C:\\SAT\\", "C:\\SAT\\SAT.DLL"},
                          {"  /opt/sat/libsat.so  ", "/opt/sat/libsat.so"}};
    for (const Caso &c : casos) {
        TTucaSAT sat;
        // Another name is set first, so the empty row shows that the default replaces a previous
        // value.
        sat.SetNomeDLL(QStringLiteral("outra.so"));
        sat.SetNomeDLL(QString::fromLatin1(c.valor));
        EXPECT_EQ(sat.NomeDLL(), QString::fromLatin1(c.guardado)) << c.valor;
    }
}

TEST(SatLibrary, BindingFailuresNameTheFileOrTheFirstMissingFunction)
{
    TTucaSAT sat;
    EXPECT_EQ(erroDe([&] { sat.Inicializar(); }), "Modelo de SAT não definido");
    // Commands are refused before initialisation, whatever the reason it did not succeed.
    EXPECT_EQ(erroDe([&] { sat.ConsultarSAT(); }), "TucaSAT não foi inicializado corretamente");
    sat.SetModelo(satDinamico_stdcall);
    EXPECT_EQ(sat.ModeloStr(), "Emulador_SAT_Dinamico");

    // A folder that does not hold the file; a bare name is left to the system's search.
    sat.SetNomeDLL(QStringLiteral("/nao/existe/libsat.so"));
    // The existence check applies to a name with a folder. The bare name tried next goes past it,
    // so its failure shows up as the first function that could not be resolved.
    EXPECT_EQ(erroDe([&] { sat.Inicializar(); }), "Arquivo não encontrado: /nao/existe/libsat.so");
    sat.SetNomeDLL(QStringLiteral("SAT.DLL"));
    EXPECT_EQ(erroDe([&] { sat.Inicializar(); }),
              "Erro ao carregar a função: AssociarAssinatura na Biblioteca: SAT.DLL");

    // Fourteen of the fifteen names.
    const QString incompleta = biblioteca("libsat_emulador_incompleto.so");
    // This library lacks TrocarCodigoDeAtivacao, so the message has to name that function and the
    // file, and the component must not count as initialised on a partial binding.
    sat.SetNomeDLL(incompleta);
    EXPECT_EQ(erroDe([&] { sat.Inicializar(); }),
              "Erro ao carregar a função: TrocarCodigoDeAtivacao na Biblioteca: " + incompleta);
    EXPECT_FALSE(sat.Inicializado());

    // The base driver serves nothing.
    sat.SetModelo(satNenhum);
    // The base class is created directly, without going through a model, to reach its default
    // answer: an error carrying the name of the procedure and of the model.
    TTucaSATClass base(&sat);
    const QString msg = erroDe([&] { base.ConsultarSAT(); });
    EXPECT_TRUE(
        msg.startsWith("Procedure: ConsultarSAT \r\n não implementada para o SAT: Não Definido"))
        << msg.toStdString();
}

// --- against the emulator -------------------------------------------------------------------

class SatDevice : public SatTest
{
};

TEST_F(SatDevice, InitialisingReadsTheLayoutVersionAndLocksTheModel)
{
    sat.SetModelo(satDinamico_cdecl);
    // Zeroed so that the 0.07 expected below can only have come from the device during
    // Inicializar.
    sat.Config().infCFe_versaoDadosEnt = 0;
    sat.Inicializar();
    EXPECT_TRUE(sat.Inicializado());
    EXPECT_DOUBLE_EQ(sat.Config().infCFe_versaoDadosEnt, 0.07);
    EXPECT_EQ(sat.Status().VER_LAYOUT, "0.07");
    // Changing the driver under an open library is refused; DesInicializar has to come first.
    EXPECT_EQ(erroDe([&] { sat.SetModelo(satDinamico_stdcall); }),
              "Não é possível mudar o Modelo com o SAT Inicializado");
    EXPECT_TRUE(log().contains("TucaSAT.Inicializado"));

    sat.DesInicializar();
    EXPECT_FALSE(sat.Inicializado());
    // Closing also clears the status read from the device, so no serial number of an earlier
    // session remains.
    EXPECT_TRUE(sat.Status().NSERIE.isEmpty());
}

TEST_F(SatDevice, ASaleIsRegisteredSignedAndSavedInItsMonthFolder)
{
    sat.SetModelo(satDinamico_stdcall);
    sat.Inicializar();
    vendaDeUmItem();

    // Without an argument the component generates the XML from the sale it holds.
    const QString resposta = sat.EnviarDadosVenda();
    ASSERT_EQ(sat.Resposta().codigoDeRetorno(), 6000) << resposta.toStdString();
    // The device got the reference request byte for byte.
    EXPECT_EQ(lerArquivo(m_estado + "/ultimo_pedido.xml"),
              lerArquivo(SatVendaExemplo::requisicaoEsperada()));

    const QStringList campos = sat.Resposta().RetornoLst();
    // After a registered sale the document in memory carries the key the device assigned: 44
    // digits, without the "CFe" prefix that field 8 of the answer has.
    const QString chave = sat.CFe().infCFe.ID;
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(campos.at(8), "CFe" + chave);
    // The key starts with the 35 the device was prepared with, then 1808 from the fixed clock,
    // then the issuer's CNPJ.
    EXPECT_TRUE(chave.startsWith("351808" + kCNPJEmitente + "59"));
    const QString arquivo = m_dir.filePath("CFe/201808/AD" + chave + ".xml");
    ASSERT_TRUE(QFile::exists(arquivo)) << log().toStdString();
    EXPECT_EQ(xmlsecVerify(arquivo), QString());
    // The signed text is key, time, total, consumer and signAC joined by bars. This sale has no
    // consumer, so that field is empty and two bars stand together.
    EXPECT_TRUE(assinaturaQrValida(chave + "|20180815103000|2.50||" + signAC(),
                                   sat.CFe().ide.assinaturaQRCODE));

    // A second sale, to a consumer with a CPF, and its cancellation: the device's signed
    // answer saved as ADC + the cancellation's key.
    vendaDeUmItem();
    // Set after vendaDeUmItem, which starts a new document and would wipe it.
    sat.CFe().Dest.CNPJCPF = QString::fromLatin1(kCPFConsumidor);
    sat.EnviarDadosVenda();
    ASSERT_EQ(sat.Resposta().codigoDeRetorno(), 6000);
    const QString segunda = sat.CFe().infCFe.ID;
    EXPECT_TRUE(
        assinaturaQrValida(segunda + "|20180815103000|2.50|" + kCPFConsumidor + "|" + signAC(),
                           sat.CFe().ide.assinaturaQRCODE));
    // Without arguments the sale in memory is cancelled, so this must follow the sale directly.
    const QString cancelamento = sat.CancelarUltimaVenda();
    ASSERT_EQ(sat.Resposta().codigoDeRetorno(), 7000) << cancelamento.toStdString();
    EXPECT_EQ(sat.CFeCanc().infCFe.chCanc, "CFe" + segunda);
    // The cancellation has a key of its own, different from chCanc, which holds the cancelled
    // sale's key with its prefix. The file is named after the former.
    const QString chaveCanc = sat.CFeCanc().infCFe.ID;
    ASSERT_EQ(chaveCanc.size(), 44);
    const QString arquivoCanc = m_dir.filePath("CFe_Cancel/201808/ADC" + chaveCanc + ".xml");
    ASSERT_TRUE(QFile::exists(arquivoCanc)) << log().toStdString();
    EXPECT_EQ(xmlsecVerify(arquivoCanc), QString());

    // The secrets and the consumer never reach the log; the log is in the Windows code page.
    const QByteArray bruto = lerArquivo(sat.ArqLOG);
    EXPECT_FALSE(bruto.contains(kCodigoAtivacao));
    EXPECT_FALSE(bruto.contains(signAC().toLatin1()));
    EXPECT_FALSE(bruto.contains(kCPFConsumidor));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows: the
    // "d" of the next word would otherwise become part of the character.
    EXPECT_TRUE(bruto.contains("conte\xfa"
                               "do notas"));
}

TEST_F(SatDevice, ASaleWithoutAUtf8DeclarationGetsOne)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    vendaDeUmItem();
    // Keeps what follows the first "?>", which leaves the document without its declaration.
    const QString corpo
        = QString::fromUtf8(sat.CFe().GerarXML(true)).section(QStringLiteral("?>"), 1);
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    struct Caso
    {
        QString enviado;
        QString recebido;
    };
    // A declaration that already says UTF-8 is left as it is, with single quotes and lower case
    // accepted too, so the second text has to arrive unchanged.
    const Caso casos[] = {
        {corpo, declaracao + corpo},
        {QStringLiteral("<?xml version='1.0' encoding='utf-8'?>") + corpo,
         QStringLiteral("<?xml version='1.0' encoding='utf-8'?>") + corpo},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + corpo,
         declaracao + QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + corpo}};
    for (const Caso &c : casos) {
        // The answer is ignored; what counts is the request the emulator wrote down as received.
        sat.EnviarDadosVenda(c.enviado);
        EXPECT_EQ(QString::fromUtf8(lerArquivo(m_estado + "/ultimo_pedido.xml")), c.recebido);
    }
}

TEST_F(SatDevice, DeviceRefusalsAreAnswersNotExceptions)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    // A wrong activation code, then a blocked device, then a request off the field tables.
    sat.OnGetcodigoDeAtivacao = [](QString &c) { c = QStringLiteral("errado"); };
    sat.ConsultarStatusOperacional();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 10001);
    // The right code has to be back before the next command, or the block itself would be refused.
    sat.OnGetcodigoDeAtivacao = [](QString &c) { c = QString::fromLatin1(kCodigoAtivacao); };
    sat.BloquearSAT();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 16000);
    // The sale is well formed, so 6006 is due to the block alone. It also stays in memory for the
    // step below.
    vendaDeUmItem();
    sat.EnviarDadosVenda();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 6006);
    sat.DesbloquearSAT();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 17000);
    // Removing the payments from the same sale turns it into one the device rejects for its
    // content: return code 6010 with error 1999.
    sat.CFe().Pagto.Clear();
    sat.EnviarDadosVenda();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 6010);
    EXPECT_EQ(sat.Resposta().codigoDeErro(), 1999);
    // A refused sale gets no key, so later steps cannot mistake it for a registered one.
    EXPECT_TRUE(sat.CFe().infCFe.ID.isEmpty());
    // No sale to cancel.
    EXPECT_EQ(erroDe([&] { sat.CancelarUltimaVenda(QStringLiteral(" "), QStringLiteral("<x/>")); }),
              "Parâmetro: \"chave\" não informado");
    // Here the parameters are complete, so the command does reach the device and the refusal is
    // its answer, 7002. The blank key above was stopped by the component with an exception.
    sat.CancelarUltimaVenda(QStringLiteral("CFe35180808223516000107599000040190000010000000"),
                            QStringLiteral("<CFeCanc/>"));
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 7002);
}

TEST_F(SatDevice, ACommandWhileWaitingIsRefusedAsBusy)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    QString segundo;
    int sessao = 0;
    sat.OnAguardandoRespostaChange = [&] {
        // The event reports a change of the waiting state, so the first test makes sure a command
        // is in progress; the second keeps the inner command from being issued twice.
        if (sat.AguardandoResposta() && segundo.isEmpty()) {
            sessao = sat.numeroSessao();
            segundo = erroDe([&] { sat.ConsultarSAT(); });
        }
    };
    sat.ConsultarSAT();
    EXPECT_EQ(segundo,
              QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão %1").arg(sessao));
    // The refused inner command must not disturb the outer one, which still finishes with its own
    // answer and releases the waiting state.
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 8000);
    EXPECT_FALSE(sat.AguardandoResposta());
    const int numero = sat.numeroSessao();
    // Session numbers have at most six digits; the range checked ends at 999998.
    EXPECT_GE(numero, 0);
    EXPECT_LE(numero, 999998);
}

TEST_F(SatDevice, AnAnswerOfAnotherSessionIsLoggedOrRecoveredBySessionQuery)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    int proxima = 7;
    // Numbers run upward from 7, one for each command. The first query is 7, the status query 8,
    // the query that recovers it 9, and the last status query 10, which is the number in the final
    // error message.
    sat.OnGetNumeroSessao = [&](int &n) { n = proxima++; };

    // Validation off: only logged.
    SatEmulatorCore::definir(m_estado, QStringLiteral("proximaSessaoResposta"),
                             QStringLiteral("5"));
    sat.ConsultarSAT();
    EXPECT_TRUE(
        log().contains("   ERRO: Sessao retornada pelo SAT [5], diferente da enviada [7]."));
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 8000);

    // Validation on: the lost session is asked for again as a command of its own.
    sat.ValidarNumeroSessaoResposta = true;
    // Set again because the altered session number applies to the next answer alone.
    SatEmulatorCore::definir(m_estado, QStringLiteral("proximaSessaoResposta"),
                             QStringLiteral("5"));
    const QString primeira = sat.ConsultarStatusOperacional();
    // The call returns the text first received, with the foreign session 5, while the parsed
    // answer checked further down is the recovered one of session 8.
    EXPECT_TRUE(primeira.startsWith("5|10000"));
    EXPECT_TRUE(log().contains("   Consultando Sessao [8], tentativa: 1"));
    EXPECT_TRUE(log().contains("   Sessao [8] recuperada com sucesso"));
    EXPECT_EQ(sat.Resposta().numeroSessao(), 8);

    // A session the device never saw: 11003 after a mismatch fails the command.
    sat.OnConsultaStatusOperacional = [](QString &r) { r = QStringLiteral("1|10000|Resposta|||"); };
    const QString msg = erroDe([&] { sat.ConsultarStatusOperacional(); });
    EXPECT_EQ(msg, "ERRO: SAT nao respondeu a sessao [10]") << log().toStdString();
    // The waiting state has to be released on failure too, or the next command would be refused as
    // busy.
    EXPECT_FALSE(sat.AguardandoResposta());
}

TEST_F(SatDevice, StatusFieldsFollowTheAnswersLength)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    // Together with the session number put in front, this covers fields 0 to 21 and ends in a bar,
    // so the text added by each case starts at field 22.
    const QString comum = QStringLiteral(
        "|10000|Resposta com Sucesso.|||900004019|DHCP|10.0.0.5|00:0A|255.0.0.0|10.0.0.1|"
        "8.8.8.8|8.8.4.4|CONECTADO|BAIXO|4 GB|1 MB|20180815103000|01.00.00|0.07|"
        "000010|000001|");
    struct Caso
    {
        QString resto;
        QString listaFinal;
        QDateTime dhCFe;
        TTucaSATEstadoOperacao estado;
    };
    const Caso casos[] = {
        // 27 fields: DH_CFe from field 22.
        {QStringLiteral("20180815100000|20180815090000|20180101|20280101|3"), QString(),
         QDateTime(QDate(2018, 8, 15), QTime(10, 0)), opBLOQUEIO_AUTONOMO},
        // 28 fields: LISTA_FINAL from 22, DH_CFe from 23.
        {QStringLiteral("000009|20180815100000|20180815090000|20180101|20280101|BLOQUEIO_SEFAZ"),
         QStringLiteral("000009"), QDateTime(QDate(2018, 8, 15), QTime(10, 0)), opBLOQUEIO_SEFAZ}};
    for (const Caso &c : casos) {
        // The current session number is put in front so that the supplied answer matches the
        // command that was sent.
        sat.OnConsultaStatusOperacional
            = [&](QString &r) { r = QString::number(sat.numeroSessao()) + comum + c.resto; };
        sat.ConsultarStatusOperacional();
        EXPECT_EQ(sat.Status().LISTA_FINAL, c.listaFinal);
        EXPECT_EQ(sat.Status().DH_CFe, c.dhCFe);
        // The same in both cases: it sits right after the date of the last CF-e, whose position
        // moves with the length.
        EXPECT_EQ(sat.Status().DH_ULTIMA, QDateTime(QDate(2018, 8, 15), QTime(9, 0)));
        EXPECT_EQ(sat.Status().ESTADO_OPERACAO, c.estado);
        EXPECT_EQ(sat.Status().NIVEL_BATERIA, batBAIXO);
        EXPECT_EQ(sat.Rede().lanIP, "10.0.0.5");
        EXPECT_EQ(sat.Status().CERT_VENCIMENTO.date(), QDate(2028, 1, 1));
    }
}

TEST_F(SatDevice, TheActivationCodeCanBeReplacedOrGivenForOneCall)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    // Empty: the event's code; given: that one.
    sat.TrocarCodigoDeAtivacao(QString(), 1, QStringLiteral("novo-codigo-1"));
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 18000);
    sat.TrocarCodigoDeAtivacao(QStringLiteral("novo-codigo-1"), 1, QStringLiteral("novo-codigo-2"));
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 18000);
    // Looks into the emulator's state, as the return code alone does not tell which of the codes
    // was stored.
    EXPECT_EQ(SatEmulatorCore::ler(m_estado, QStringLiteral("codigoAtivacao")), "novo-codigo-2");
    EXPECT_FALSE(log().contains("novo-codigo"));

    // The device's log comes back as lines.
    QStringList linhas;
    sat.ExtrairLogs(linhas);
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 15001); // the event still gives the old code
    // This overload writes to a file and refuses an empty name with an exception, where the
    // refusal above was the device's answer.
    EXPECT_EQ(erroDe([&] { sat.ExtrairLogs(QString()); }),
              "Nome para Arquivo de Log não especificado");
}

TEST_F(SatDevice, ARelativeLibraryPathIsThePrograms)
{
    // Wherever the program was started from, "sat/..." means the program folder's.
    const QString antes = ProgramFolder::path();
    ProgramFolder::setPath(m_dir.path());
    QDir().mkpath(m_dir.filePath("sat"));
    // A real copy of the library is placed under the temporary program folder, as the relative
    // name has to lead to a file there.
    ASSERT_TRUE(QFile::copy(biblioteca(), m_dir.filePath("sat/libsat.so")));
    sat.SetNomeDLL(QStringLiteral("sat/libsat.so"));
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    // Put back once the library is loaded: the program folder is shared by the whole process, and
    // later tests would otherwise see a temporary one.
    ProgramFolder::setPath(antes);
    EXPECT_TRUE(sat.Inicializado());
}

TEST_F(SatDevice, ActivationLinkingNetworkAndTheEndToEndTestReachTheDevice)
{
    // SetUp delivers an activated and linked device. Both marks are erased so that activation and
    // linking can be tried from the start.
    SatEmulatorCore::definir(m_estado, QStringLiteral("ativado"), QString());
    SatEmulatorCore::definir(m_estado, QStringLiteral("signAC"), QString());
    sat.SetModelo(satDinamico_stdcall);
    sat.Config().infCFe_versaoDadosEnt = 0.07;
    sat.Inicializar();
    QList<int> codigosSEFAZ;
    sat.OnMensagemSEFAZ = [&](int cod, const QString &) { codigosSEFAZ << cod; };

    // The CNPJ goes as digits alone.
    sat.AtivarSAT(1, QStringLiteral("08.223.516/0001-07"), 35);
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 4000);
    EXPECT_EQ(SatEmulatorCore::ler(m_estado, "cnpjEmitente"), kCNPJEmitente);
    sat.AtivarSAT(1, QStringLiteral("08223516000107"), 35);
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 4003);
    EXPECT_TRUE(log().contains("AtivarSAT( 1, 08223516000107, 35 )"));

    // The first argument is two CNPJs joined, the software house's and then the issuer's; the
    // punctuation of the first is accepted.
    sat.AssociarAssinatura(QStringLiteral("16.716.114/0001-72") + kCNPJEmitente, signAC());
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 13000);
    EXPECT_FALSE(log().contains(signAC()));

    // Empty data sends the network configuration held by the component.
    sat.Rede().tipoLan = lanPPPoE;
    sat.Rede().usuario = QStringLiteral("loja");
    sat.Rede().senha = QStringLiteral("senha-pppoe-9");
    sat.ConfigurarInterfaceDeRede();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 12000) << sat.RespostaComando().toStdString();
    EXPECT_EQ(SatEmulatorCore::ler(m_estado, "tipoLan"), "PPPoE");
    EXPECT_FALSE(log().contains("senha-pppoe-9"));

    vendaDeUmItem();
    // The end-to-end test takes the XML as a parameter, and its answer is loaded into the
    // component's own document, which then has a key. The saved file is set apart from real sales
    // by its "-teste" ending.
    sat.TesteFimAFim(QString::fromUtf8(sat.CFe().GerarXML(true)));
    ASSERT_EQ(sat.Resposta().codigoDeRetorno(), 9000) << sat.RespostaComando().toStdString();
    EXPECT_EQ(sat.CFe().infCFe.ID.size(), 44);
    EXPECT_TRUE(
        QFile::exists(m_dir.filePath("CFe/201808/AD" + sat.CFe().infCFe.ID + "-teste.xml")));

    sat.ConsultarStatusOperacional();
    EXPECT_EQ(sat.Status().ULTIMO_CFe, QString()); // a test sale is not the device's last CF-e
    // A refusal with the authority's code reaches the event.
    vendaDeUmItem();
    sat.CFe().Emit.IE = QStringLiteral("X");
    sat.EnviarDadosVenda();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 6010);
    // One entry in the list also shows that the earlier commands of this test, the refused second
    // activation among them, did not fire the event.
    EXPECT_EQ(codigosSEFAZ, QList<int>{1224});
}

TEST_F(SatDevice, TheFolderHookPlacesSavedSalesAndTheDeviceLogComesBack)
{
    sat.SetModelo(satDinamico_cdecl);
    sat.Inicializar();
    QString cnpjVisto;
    // The hook assigns the folder instead of appending to it, so the month level disappears and
    // the file lands directly in "outra".
    sat.OnCalcPath = [&](QString &pasta, const QString &cnpj, const QDateTime &) {
        cnpjVisto = cnpj;
        pasta = m_dir.filePath(QStringLiteral("outra/"));
    };
    vendaDeUmItem();
    sat.EnviarDadosVenda();
    ASSERT_EQ(sat.Resposta().codigoDeRetorno(), 6000);
    EXPECT_EQ(cnpjVisto, kCNPJEmitente);
    EXPECT_TRUE(QFile::exists(m_dir.filePath("outra/AD" + sat.CFe().infCFe.ID + ".xml")));

    QStringList linhas;
    sat.ExtrairLogs(linhas);
    ASSERT_EQ(sat.Resposta().codigoDeRetorno(), 15000);
    // One sale was made on this device, so its log has a single line, ending in that sale's key.
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.first().endsWith("venda CFe" + sat.CFe().infCFe.ID));
    const QString arquivo = m_dir.filePath("device.log");
    sat.ExtrairLogs(arquivo);
    // The file variant holds the same line, closed by a carriage return and line feed.
    EXPECT_EQ(lerArquivo(arquivo), (linhas.first() + "\r\n").toLatin1());
}

TEST_F(SatDevice, ASaleIsValidatedAgainstASchemaBeforeSending)
{
    // The test never calls Inicializar: validation needs the schema and the XML library, not the
    // device.
    sat.SetModelo(satDinamico_cdecl);
    QString msg;
    EXPECT_EQ(erroDe([&] { sat.ValidarDadosVenda(QStringLiteral("<CFe/>"), msg); }),
              "Config.ArqSchema não informado");
    const QString xsd = m_dir.filePath("cfe-teste.xsd");
    // A minimal schema: a CFe element with exactly one infCFe of any content, enough to tell a
    // valid document from an invalid one.
    QFile f(xsd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
            "<xs:element name=\"CFe\"><xs:complexType><xs:sequence>"
            "<xs:element name=\"infCFe\" type=\"xs:anyType\"/></xs:sequence></xs:complexType>"
            "</xs:element></xs:schema>");
    // Closed before use, since buffered text might not be on disk yet when the validator opens the
    // file.
    f.close();
    sat.Config().ArqSchema = xsd;
    sat.Config().SetXmlSignLib(xsLibXml2);
    EXPECT_EQ(erroDe([&] { sat.ValidarDadosVenda(QStringLiteral("  "), msg); }),
              "Parâmetro: \"dadosVenda\" não informado");
    EXPECT_TRUE(sat.ValidarDadosVenda(QStringLiteral("<CFe><infCFe/></CFe>"), msg))
        << msg.toStdString();
    // An invalid document is a normal result: false, with the reason in msg. Exceptions are kept
    // for a missing schema or missing data.
    EXPECT_FALSE(sat.ValidarDadosVenda(QStringLiteral("<CFe><outro/></CFe>"), msg));
    EXPECT_FALSE(msg.isEmpty());
}

// --- prints and mail ------------------------------------------------------------------------

namespace {

// Stands in for the printer and notes which kind of print was asked for, in order.
class ExtratoDeTeste : public TTucaSATExtratoClass
{
public:
    QStringList impressos;
    void ImprimirExtrato(TCFe *) override { impressos << "venda"; }
    void ImprimirExtratoResumido(TCFe *) override { impressos << "resumido"; }
    void ImprimirExtratoCancelamento(TCFe *, TCFeCanc *) override { impressos << "cancelamento"; }
};

class CorreioDeTeste : public TDAVeZivo
{
public:
    QByteArray anexo;
    QString nomeAnexo;
    bool enviado = false;
    void AddAttachment(const QByteArray &Data, const QString &FileName) override
    {
        anexo = Data;
        nomeAnexo = FileName;
        // The base class still gets the attachment after the copy is taken, so the message is
        // built as usual; Send is replaced and nothing leaves the machine.
        TDAVeZivo::AddAttachment(Data, FileName);
    }
    void Send() override { enviado = true; }
};

} // namespace

TEST(SatPrinting, PrintsNeedTheExtratoAndALoadedDocument)
{
    TTucaSAT sat;
    EXPECT_EQ(erroDe([&] { sat.ImprimirExtrato(); }),
              "Nenhum componente \"TucaSATExtrato\" associado");
    {
        // The inner block ends the extrato's life before the component's, which is the order the
        // link must survive.
        ExtratoDeTeste extrato;
        extrato.SetTucaSAT(&sat);
        EXPECT_EQ(sat.Extrato(), &extrato);
        EXPECT_EQ(erroDe([&] { sat.ImprimirExtrato(); }), "Nenhum CFe carregado na memória");
        EXPECT_EQ(erroDe([&] { sat.ImprimirExtratoCancelamento(); }),
                  "Nenhum CFeCanc ou CFe carregado na memória");
        // The key is what makes a sale count as loaded. The cancellation print accepts it as well,
        // although no cancellation has been filled in.
        sat.CFe().infCFe.ID = QStringLiteral("35180811222333000181599000040190000011234567");
        sat.ImprimirExtrato();
        sat.ImprimirExtratoResumido();
        sat.ImprimirExtratoCancelamento();
        EXPECT_EQ(extrato.impressos, QStringList({"venda", "resumido", "cancelamento"}));
    }
    // A freed extrato leaves no dangling link.
    EXPECT_EQ(sat.Extrato(), nullptr);

    EXPECT_EQ(erroDe([&] { sat.EnviarEmail("a@b.com", "CF-e", nullptr, nullptr, nullptr); }),
              "Componente DAVeZivo não associado");
    CorreioDeTeste correio;
    sat.MAIL = &correio;
    // The body is given as HTML lines; the plain text alternative is derived from it by dropping
    // the tags.
    const QStringList corpo{"<b>Seu</b> CF-e"};
    sat.EnviarEmail("a@b.com", "CF-e", &corpo, nullptr, nullptr);
    EXPECT_TRUE(correio.enviado);
    EXPECT_EQ(correio.AltBody(), "Seu CF-e");
    // The sale was never saved to disk: the attachment is generated from the document in memory
    // and named like a saved file.
    EXPECT_EQ(correio.nomeAnexo, "AD35180811222333000181599000040190000011234567.xml");
    EXPECT_TRUE(correio.anexo.contains("<CFe"));
}

// --- MF-e -----------------------------------------------------------------------------------

TEST_F(SatDevice, TheMFeSendsEachCommandAsAnIntegratorMethodCall)
{
    QTemporaryDir pastas;
    ZODAvOvevivadud integrador;
    FakeIntegrator fake(pastas.filePath("input"), pastas.filePath("output"));
    fake.attach(integrador, QDateTime(QDate(2018, 8, 15), QTime(10, 30)));
    // Works on the folder prepared by SetUp, so the integrator fronts the same activated device
    // that the other tests reach through the library.
    SatEmulatorCore core(m_estado);
    // Plays the integrator: each command is turned into the matching emulator call and the answer
    // wrapped again. Locals are captured by reference, so they have to outlive the commands sent
    // below.
    fake.setHandler([&](const FakeIntegrator::Command &c) {
        const int s = c.parameters.value("numeroSessao").toInt();
        auto xml = [&](const char *nome) {
            // The component sends XML wrapped in CDATA, while the emulator takes it plain, so the
            // wrapping is removed first.
            QString v = c.parameters.value(nome);
            v.remove("<![CDATA[");
            v.remove("]]>");
            return v;
        };
        // Payments are addressed to another component and get a fixed reply, which is where the
        // 8812 checked later comes from.
        if (c.component == "VFP-e")
            return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                                  "<IntegradorResposta><Codigo>AP</Codigo><Valor>ok</Valor>"
                                  "</IntegradorResposta><Resposta><IDPagamento>8812</IDPagamento>"
                                  "<retorno>sucesso</retorno></Resposta></Integrador>")
                .arg(c.session);
        const QString codigo = c.parameters.value("codigoDeAtivacao");
        QString r;
        if (c.method == "ConsultarMFe")
            r = core.ConsultarSAT(s);
        else if (c.method == "ConsultarStatusOperacional")
            r = core.ConsultarStatusOperacional(s, codigo);
        else if (c.method == "EnviarDadosVenda")
            r = core.EnviarDadosVenda(s, codigo, xml("dadosVenda"));
        else if (c.method == "CancelarUltimaVenda")
            r = core.CancelarUltimaVenda(s, codigo, "CFe" + c.parameters.value("chave"),
                                         xml("dadosCancelamento"));
        return FakeIntegrator::answer(s, r);
    });

    TTucaSAT mfe;
    configurar(mfe);
    // The integrator must be attached before this model can be chosen.
    EXPECT_EQ(erroDe([&] { mfe.SetModelo(mfe_Integrador_XML); }),
              "Componente TucaIntegrador não atribuido a TucaSAT");
    mfe.SetIntegrador(&integrador);
    mfe.SetModelo(mfe_Integrador_XML);
    mfe.Inicializar();
    EXPECT_DOUBLE_EQ(mfe.Config().infCFe_versaoDadosEnt, 0.07);

    mfe.InicializaCFe();
    TCFe &cfe = mfe.CFe();
    // Indented output is switched on so that the checks on line breaks and blanks below have
    // something to remove.
    cfe.IdentarXML = true;
    cfe.Dest.CNPJCPF = QString::fromLatin1(kCPFConsumidor);
    auto &det = *cfe.Det.New();
    det.nItem = 1;
    det.Prod.cProd = "0001";
    det.Prod.xProd = "CAMISETA";
    det.Prod.CFOP = "5102";
    det.Prod.uCom = "UNx";
    det.Prod.qCom = Currency::fromDouble(1);
    det.Prod.vUnCom = 5.0;
    det.Imposto.ICMS.CST = cst00;
    det.Imposto.ICMS.pICMS = Currency::fromDouble(18);
    det.Imposto.PIS.CST = pis49;
    det.Imposto.COFINS.CST = cof49;
    cfe.Pagto.New()->vMP = Currency::fromDouble(5);
    mfe.EnviarDadosVenda();
    ASSERT_EQ(mfe.Resposta().codigoDeRetorno(), 6000) << mfe.RespostaComando().toStdString();

    const FakeIntegrator::Command &venda = fake.taken().at(fake.taken().size() - 1);
    EXPECT_EQ(venda.component, "MF-e");
    // The order in which the parameters are sent is checked as well as their presence.
    EXPECT_EQ(venda.parameterOrder.mid(0, 4),
              QStringList({"numeroSessao", "codigoDeAtivacao", "dadosVenda", "nrDocumento"}));
    const QString dados = venda.parameters.value("dadosVenda");
    EXPECT_TRUE(dados.startsWith("<![CDATA[<?xml")) << dados.left(40).toStdString();
    EXPECT_TRUE(dados.endsWith("</CFe>]]>"));
    EXPECT_FALSE(dados.contains('\n'));
    EXPECT_FALSE(dados.contains("> <"));

    mfe.CancelarUltimaVenda();
    ASSERT_EQ(mfe.Resposta().codigoDeRetorno(), 7000) << mfe.RespostaComando().toStdString();
    const FakeIntegrator::Command &canc = fake.taken().last();
    // The integrator receives the key as 44 digits, without the "CFe" prefix, which the handler
    // above adds again for the emulator.
    EXPECT_EQ(canc.parameters.value("chave"), mfe.CFe().infCFe.ID);
    EXPECT_EQ(canc.parameters.value("chave").size(), 44);
    // A payment goes through the SAT component's frame, under its session number.
    auto &driver = dynamic_cast<TTucaSATMFe_integrador_XML &>(mfe.SAT());
    TEnviarPagamento pagamento;
    pagamento.ChaveAcessoValidador = QStringLiteral("11111111-2222-3333-4444-555555555555");
    pagamento.ChaveRequisicao = QStringLiteral("REQ-1");
    pagamento.CNPJ = kCNPJEmitente;
    pagamento.ValorTotalVenda = 5;
    const auto paga = driver.EnviarPagamento(pagamento);
    ASSERT_TRUE(paga);
    EXPECT_EQ(paga->IDPagamento, 8812);
    // A payment takes a session number and the waiting state like a device command, and has to
    // release the latter at the end.
    EXPECT_FALSE(mfe.AguardandoResposta());
    EXPECT_TRUE(log().contains(QStringLiteral("NumeroSessao: %1").arg(mfe.numeroSessao())));

    // The integrator's own lines go to the SAT log, masked.
    EXPECT_TRUE(log().contains("Sessão:"));
    // The code does travel to the integrator as a parameter, so its absence here shows that it was
    // masked when logged.
    EXPECT_FALSE(lerArquivo(mfe.ArqLOG).contains(kCodigoAtivacao));
}

TEST(SatMFe, WrappedXmlIsOneLineWithoutBlanksBetweenTags)
{
    // Line breaks go, runs of blanks shrink to one and a single blank between tags is dropped. The
    // tab stays, and the double blank inside a value shrinks too: "x  y" becomes "x y".
    const QString xml
        = QStringLiteral("<config>\r\n   <tipoInter>ETHE</tipoInter>\n\t<a>x  y</a>\r</config>");
    EXPECT_EQ(CompactarXMLIntegrador(xml),
              "<![CDATA[<config><tipoInter>ETHE</tipoInter>\t<a>x y</a></config>]]>");
    // With the second argument true, three bars are added after the XML, still inside the CDATA
    // section.
    EXPECT_EQ(CompactarXMLIntegrador(QStringLiteral("<config> </config>"), true),
              "<![CDATA[<config></config>|||]]>");
}
