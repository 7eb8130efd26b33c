/*
 * Drives the emission window that works through an external fiscal integrator, with a scripted
 * integrator in its place. The fixture installs two static hooks on the window class: one hands
 * out the integrator, the other records the files the window would open. A test fills in the
 * scripted answers, builds a window with a job, shows it, and then reads the window's fields, the
 * messages and the calls the integrator noted. The answers must be set before the window asks for
 * its integrator, because they are handed over at that moment.
 */
#include "EmissionFixture.h"

#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "support/ScriptedFiscalIntegrator.h"
#include "support/UserInput.h"

#include <QPushButton>
#include <QRegularExpression>

namespace {

using IntegradorRoteirizado = ScriptedFiscalIntegrator;

// Has the 44 digits of an access key, so a path built from it may be opened; the key test further
// down uses a text that is not a key.
const QString kChaveIntegrador = QStringLiteral("35190811222333000181550010000000571000000095");

} // namespace

class VincoIntegratorTest : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        // Each system key gets a different value, so a window that picks the wrong one is caught
        // by comparing the text.
        config.set([](IssuerConfigurationForTest::Registro &r) {
            r.Processo_Emissao = 1;
            r.IDKeyEmpresa = QStringLiteral("EMP-1");
            r.IdKeySistemaNFE = QStringLiteral("K-NFE");
            r.IdKeySistemaNFESaida = QStringLiteral("K-NFE-SAIDA");
            r.IdKeySistemaNFCE = QStringLiteral("K-NFCE");
            r.IdKeySistemaCCe = QStringLiteral("K-CCE");
            r.IdKeySistemaCCe_Saida = QStringLiteral("K-CCE-SAIDA");
        });
        // The hook is static and captures this fixture, so it outlives the test unless TearDown
        // replaces it. Ownership leaves with the returned pointer; the fixture keeps only a raw
        // one to look at afterwards.
        TfProgresso_NFe_NFCe_Vinco::CriarIntegrador = [this] {
            auto i = std::make_unique<IntegradorRoteirizado>();
            integrador = i.get();
            i->autorizacao = autorizacao;
            i->evento = evento;
            return std::unique_ptr<INFeIntegrator>(std::move(i));
        };
        TfProgresso_NFe_NFCe_Vinco::AbrirArquivo = [this](const QString &p) { abertos << p; };
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture. Left in place, a window of a later test would
        // write into a destroyed object.
        TfProgresso_NFe_NFCe_Vinco::CriarIntegrador = [] { return std::unique_ptr<INFeIntegrator>(); };
        TfProgresso_NFe_NFCe_Vinco::AbrirArquivo = nullptr;
        EmissionTest::TearDown();
    }
    std::unique_ptr<TfProgresso_NFe_NFCe_Vinco> janela(TNFe_Executar_v job)
    {
        auto j = std::make_unique<TfProgresso_NFe_NFCe_Vinco>();
        // The window's wait is replaced by one that returns at once, so the tests do not sit
        // through it.
        j->Aguardar = [](int) {};
        j->NFe_Executar = job;
        // This id comes back as the first parameter the integrator receives, which the tests
        // compare with "40".
        j->sID_NumeroNF_Vinco = QStringLiteral("40");
        return j;
    }
    void executar(TfProgresso_NFe_NFCe_Vinco &j)
    {
        j.show();
        // Showing the window starts the job through the event loop. A few bounded rounds deliver
        // the pending events without entering a loop that would need closing.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Null until a window asks for an integrator, which is how tests prove that none was called.
    // It does not own the object, so read it only while the window of that pass is alive.
    IntegradorRoteirizado *integrador = nullptr;
    TRetornoAutorizar autorizacao;
    TRetornoEvento evento;
    QStringList abertos;
};

TEST_F(VincoIntegratorTest, IncompleteSettingsAreAllToldAndNothingIsCalled)
{
    config.set([](IssuerConfigurationForTest::Registro &r) {
        r.Formato_Impressao_Danfe = 0;
        r.Processo_Emissao = 5;
    });
    auto j = janela(obTransmitir_v);
    executar(*j);
    // Two settings are wrong, so two messages come first and the abort follows: the check does not
    // stop at the first problem.
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\rAntes é necessário cadastrar o Tipo de Impressão NFe.\r"
                           "Escolha o \"Formato DANFE\" da empresa em Configurações > \"Empresa\" "
                           "(Alterar), aba \"Configura Dados NF-e\".",
                           "Atenção...\rAntes é necessário cadastrar a Finalidade da NFe.\r"
                           "Escolha o \"Processo de Emissão\" da empresa em Configurações > \"Empresa\" "
                           "(Alterar), aba \"Configura Dados NF-e\".",
                           "Operação abortada.\rAntes faça as configurações necessárias."}));
    EXPECT_EQ(integrador, nullptr);
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    // A second activation (the window shown again) runs nothing.
    j->hide();
    executar(*j);
    // Still the three messages of the first showing; a repeated check would have added to them.
    EXPECT_EQ(messages->texts().size(), 3);
}

TEST_F(VincoIntegratorTest, AnAuthorisationIsTakenFrom100Or150AndASatCode)
{
    struct Caso
    {
        const char *nome;
        int cStat;
        const char *sat;
        bool bSAT;
        TTipo_Geracao_NF_v modelo;
        bool ok;
        QString xml;
    };
    const QString nfe = "/NFe/Autorizada/" + kChaveIntegrador;
    // The SAT row has cStat 0 and is accepted for its code 06000 alone; the window then reports it
    // as 100. The row with 204 is the only one that must fail.
    const QList<Caso> casos = {
        {"100", 100, "", false, obNFe_v, true, nfe + "-procNFe.xml"},
        {"150 fora de prazo", 150, "", false, obNFe_v, true, nfe + "-procNFe.xml"},
        {"SAT 06000", 0, "06000", true, obNFCe_v, true, nfe + "-procSAT.xml"},
        {"rejeição", 204, "", false, obNFe_v, false, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abertos.clear();
        messages->clear();
        // Starts from an empty answer so that nothing from the previous row, such as a SAT code,
        // decides this one.
        autorizacao = TRetornoAutorizar();
        autorizacao.cStat = c.cStat;
        autorizacao.xMotivo = QStringLiteral("Motivo %1").arg(c.cStat);
        autorizacao.Protocolo = QStringLiteral("135190000000002");
        autorizacao.ChaveAcesso = kChaveIntegrador;
        autorizacao.SatCodigoRetorno = QString::fromLatin1(c.sat);
        autorizacao.ChaveSAT = "CFe" + kChaveIntegrador;
        auto j = janela(obTransmitir_v);
        j->bSAT = c.bSAT;
        j->Tipo_Geracao_NF = c.modelo;
        executar(*j);
        EXPECT_EQ(j->bProcesso_Geracao_OK, c.ok);
        if (c.ok) {
            EXPECT_EQ(j->WS_cStat, c.bSAT ? 100 : c.cStat);
            EXPECT_EQ(j->sWS_Protocolo, "135190000000002");
            EXPECT_EQ(j->sNomeCaminhoArquivoXML, pastaXml() + c.xml);
            EXPECT_EQ(abertos.size(), 1);
            EXPECT_TRUE(integrador->chamadas.contains(c.bSAT ? "ConsultarSAT" : "PreValidar"));
        } else {
            EXPECT_TRUE(messages->contains("Mensagem: Motivo 204"));
            EXPECT_TRUE(j->MemoRetornoWSObs->toPlainText().contains("Código Retorno: 204"));
            // The scripted rejection does carry a key, so an empty field shows that the window
            // takes the key only from an authorisation.
            EXPECT_TRUE(j->sChaveAcessoNFe.isEmpty());
            EXPECT_TRUE(abertos.isEmpty());
        }
        EXPECT_EQ(integrador->parametros, QStringList{"40"});
    }
}

TEST_F(VincoIntegratorTest, AKeyThatIsNotFortyFourDigitsOpensNothing)
{
    // The status is that of an authorisation, so the key alone decides that no file is opened.
    autorizacao.cStat = 100;
    autorizacao.ChaveAcesso = QStringLiteral("../../../bin/sh");
    auto j = janela(obTransmitir_v);
    executar(*j);
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(VincoIntegratorTest, ContingencyGivesTheMomentAndTheFixedJustification)
{
    autorizacao.cStat = 100;
    autorizacao.ChaveAcesso = kChaveIntegrador;
    for (const int tipo : {6, 1}) {
        SCOPED_TRACE(tipo);
        auto j = janela(obTransmitir_v);
        j->iTipoEmissao = tipo;
        executar(*j);
        if (tipo == 6) {
            // Only the shape of the moment is checked, date and time separated by a space, not its
            // value.
            EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                            .match(integrador->Valor_dhCont)
                            .hasMatch())
                << integrador->Valor_dhCont.toStdString();
            EXPECT_EQ(integrador->Valor_xJust, "Entrada em contingencia por instabilidade do Sefaz");
        } else {
            EXPECT_TRUE(integrador->Valor_dhCont.isEmpty());
            EXPECT_TRUE(integrador->Valor_xJust.isEmpty());
        }
        // The last number is the emission type: 6 gives "SetEnvironment 2 1 1 6" and 1 gives
        // "SetEnvironment 2 1 1 1".
        EXPECT_TRUE(integrador->chamadas.contains(QStringLiteral("SetEnvironment 2 1 1 %1").arg(tipo)));
    }
}

TEST_F(VincoIntegratorTest, EachJobUsesItsSystemKey)
{
    struct Caso
    {
        TTipo_Geracao_NF_v modelo;
        TModulo_Emissao_Sistema_v modulo;
        TTipo_Operacao_NF_v operacao;
        const char *chave;
    };
    // The job is the same in all rows. The first row shows that the NFC-e model outweighs the
    // correction module; the last two differ only in the operation, which picks the exit key or
    // the general one.
    const Caso casos[] = {
        {obNFCe_v, mCartaCorrecao_v, obSaida_v, "K-NFCE"},
        {obNFe_v, mVendaCupom_v, obSaida_v, "K-NFE"},
        {obNFe_v, mNotaSaida_v, obSaida_v, "K-NFE-SAIDA"},
        {obNFe_v, mCartaCorrecao_v, obCCe_Saida_V, "K-CCE-SAIDA"},
        {obNFe_v, mCartaCorrecao_v, obCCe_V, "K-CCE"},
    };
    evento.cStat = QStringLiteral("135");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        auto j = janela(obCartaCorrecaoNFe_v);
        j->Tipo_Geracao_NF = c.modelo;
        j->Modulo_Emissao_Sistema = c.modulo;
        j->Tipo_Operacao_NF = c.operacao;
        j->nIDCarta = QStringLiteral("7");
        executar(*j);
        EXPECT_EQ(integrador->idKeySistema, c.chave);
        // A correction letter sends two parameters in this order: the nota's id, then the
        // letter's.
        EXPECT_EQ(integrador->parametros, QStringList({"40", "7"}));
        EXPECT_TRUE(j->bProcesso_Geracao_OK);
    }
}

TEST_F(VincoIntegratorTest, CancellationNeedsFifteenCharactersAndOnly101Or135Cancel)
{
    for (const char *codigo : {"135", "101", "136"}) {
        SCOPED_TRACE(codigo);
        messages->clear();
        evento = TRetornoEvento();
        evento.cStat = QString::fromLatin1(codigo);
        evento.xMotivo = QStringLiteral("Motivo");
        evento.Protocolo = QStringLiteral("135190000000301");
        auto j = janela(obCancelaNFe_v);
        j->sChaveAcessoNFe = kChaveIntegrador;
        executar(*j);
        ASSERT_TRUE(j->bbCancelarNFe->isEnabled());
        // With its spaces this text has 18 characters, so the refusal proves that the outer spaces
        // are not counted.
        UserInput::type(j->EditJustificativa, QStringLiteral("  Venda desfeita  ")); // 14 characters
        UserInput::clickOn(j->bbCancelarNFe);
        EXPECT_TRUE(messages->contains("É necessário informar no minimo 15 caracteres"));
        EXPECT_EQ(integrador, nullptr);
        UserInput::type(j->EditJustificativa, QStringLiteral("  Venda cancelada  ")); // 15
        UserInput::clickOn(j->bbCancelarNFe);
        ASSERT_NE(integrador, nullptr);
        // The spaces are left out only for counting; the integrator receives the text as typed.
        EXPECT_EQ(integrador->justificativaRecebida, "  Venda cancelada  ");
        const bool cancela = QString::fromLatin1(codigo) != "136";
        EXPECT_EQ(j->bProcesso_Geracao_OK, cancela);
        // With 136 the button stays enabled, because the nota was not cancelled.
        EXPECT_EQ(j->bbCancelarNFe->isEnabled(), !cancela);
        EXPECT_EQ(j->WS_cStat, QString::fromLatin1(codigo).toInt());
        if (cancela) {
            EXPECT_EQ(j->sNomeCaminhoArquivoXML,
                      pastaXml() + "/NFe/Cancelada/" + kChaveIntegrador + "_110111-procEventoNFe.xml");
        }
        // The window of this pass is about to be destroyed with its integrator, and the next pass
        // expects null before its first click.
        integrador = nullptr;
    }
}

TEST_F(VincoIntegratorTest, StatusTextsOfUnknownCodesNameThemAsUnknown)
{
    // Never shown, so no job runs; only the status texts are exercised.
    TfProgresso_NFe_NFCe_Vinco j;
    for (const int codigo : {566, 0}) {
        j.DescricaoRetornoSEFAZ(codigo);
        EXPECT_EQ(j.lbl_RespostaSEFAZ->text(),
                  QStringLiteral("NFe Status: Status (%1)-Desconhecido.").arg(codigo));
    }
    j.DescricaoRetornoSEFAZ(100);
    // The trailing space belongs to the expected text.
    EXPECT_EQ(j.lblStatus2->text(), "Autorizado o uso da NF-e ");
}

TEST_F(VincoIntegratorTest, WithoutAnIntegratorTheWindowSaysSoAndSucceedsAtNothing)
{
    // Replaces the hook from SetUp with one that yields no integrator; the window must handle the
    // null pointer by telling the user.
    TfProgresso_NFe_NFCe_Vinco::CriarIntegrador = [] { return std::unique_ptr<INFeIntegrator>(); };
    auto j = janela(obTransmitir_v);
    executar(*j);
    EXPECT_FALSE(j->bProcesso_Geracao_OK);
    EXPECT_TRUE(messages->contains("O integrador fiscal não está instalado neste computador.\rPara "
                                   "emitir pelo próprio sistema, escolha \"Padrão Tuca\" em \"Emitir "
                                   "NF-e\", em Configurações, \"Parâmetros Gerais\", aba \"Cadastro "
                                   "de Notas (E/S)\"."))
        << messages->texts().join('|').toStdString();
}
