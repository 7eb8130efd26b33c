// The emission window's services around the documents: the service-status job and the
// emission whatever the workstation's Internet probe says, the certificate they need, and the
// lines of the mails the recipient gets with an authorised NF-e, its cancellation and its
// correction letter.

#include "fiscal/emission/EmissionFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/MimeMessage.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QPushButton>

namespace {

// The text lines of a mail's plain body, blank ones left out.
QStringList linhasDoCorpo(const LoopbackSmtpServer::Message &m)
{
    for (const MimePart &parte : MimePart::parse(m.data).leaves()) {
        if (parte.mimeType() == "text/plain" && parte.parameter("Content-Disposition", "filename").isEmpty())
            return QString::fromUtf8(parte.body).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

class ProgressoServicos : public EmissionTest
{
protected:
    QString autorizar()
    {
        const QString chave = chaveDaNota();
        autorizarEmLote(chave);
        auto janela = janelaDaNota();
        executar(*janela);
        EXPECT_TRUE(janela->bProcesso_Geracao_OK) << janela->MemoInfo->toPlainText().toStdString();
        return chave;
    }
    std::unique_ptr<TfProgresso_NFe_NFCe> janelaDeEvento(TNFe_Executar job, const QString &chave)
    {
        auto j = janelaDaNota(job);
        j->sChaveAcessoNFe = QStringLiteral("NFe") + chave;
        j->EditChave->setText(j->sChaveAcessoNFe);
        j->sCNPJ = QString::fromLatin1(TestPki::kCNPJ);
        return j;
    }
    static QByteArray eventoRegistrado(const QString &chave, const char *tipo)
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile("evento-128.xml"));
        texto.replace(QStringLiteral("35190811222333000181550010000000571000000095"), chave);
        texto.replace(QStringLiteral("110111"), QString::fromLatin1(tipo));
        return texto.toUtf8();
    }
};

// The workstation's Internet probe answers nothing (a port nobody listens on). The authority is
// asked all the same: when it answers, the status page shows its answer and a document goes
// out and is authorised; when it does not answer either, the page and the message say there
// is no connection, name the address called and the environment, and where those are set.
TEST_F(ProgressoServicos, TheAuthorityIsAskedWhateverTheProbeSaysAndItsSilenceIsExplained)
{
    const int porta = LoopbackHttpServer::closedPort();
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString(QStringLiteral("Internet"), QStringLiteral("TesteConexao"),
                    QStringLiteral("https://127.0.0.1:%1/").arg(porta));
    ASSERT_TRUE(ini.save());

    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    auto janela = janelaDaNota(obStatusWService);
    executar(*janela);
    EXPECT_EQ(janela->paginas->currentWidget(), janela->tbsStatus);
    EXPECT_EQ(janela->cStat->text(), "107");
    EXPECT_FALSE(janela->img_Status_WS_OK->isHidden());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();

    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto emissao = janelaDaNota();
    executar(*emissao);
    EXPECT_TRUE(emissao->bProcesso_Geracao_OK) << emissao->MemoInfo->toPlainText().toStdString()
                                               << messages->texts().join('\n').toStdString();
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeAutorizacao")).size(), 1);

    // No answer from the authority either (its service fails): no connection, and where.
    messages->clear();
    auto semResposta = janelaDaNota(obStatusWService);
    executar(*semResposta);
    EXPECT_EQ(semResposta->lblStatus2->text(), "Sem conexão com a Internet.");
    screenshotIfAsked(semResposta.get(), "Progresso_status_sem_internet");
    ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join('\n').toStdString();
    const QString texto = messages->texts().first();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Sem conexão com a Internet: a SEFAZ-SP não respondeu em "
                                                "%1 (ambiente de homologação).")
                                     .arg(sefaz.url(QStringLiteral("NfeStatusServico")))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("A UF do serviço e o ambiente (produção ou homologação) se escolhem em "
                               "Configurações > \"Empresa\" (Alterar), aba \"Configura Dados NF-e\", "
                               "quadro \"Web Service\"."))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("ArquivoCAs da seção [NFe] do ConfigCaminhos.ini")) << texto.toStdString();
    EXPECT_TRUE(semResposta->img_Status_WS_OK->isHidden());
    EXPECT_FALSE(semResposta->img_Status_WS_Nao->isHidden());
}

// A document is signed with the company's certificate and sent through it: without its file,
// with a file that is not there, or with a wrong password, the emission stops before anything
// is sent and says where the certificate and its password are given.
TEST_F(ProgressoServicos, ACertificateThatCannotBeOpenedStopsTheEmissionAndSaysWhereItIsSet)
{
    const QString onde = "\rInforme o arquivo do certificado (.pfx) e a sua senha em "
                         "Configurações > \"Empresa\" (Alterar), aba \"Configurações NF-e Tuca\", "
                         "quadro \"Certificado Digital\".";
    const QString ausente = m_dir.filePath("nao-existe.pfx");
    const struct
    {
        QString arquivo, senha, problema;
    } casos[] = {
        {"", QString::fromLatin1(TestPki::kSenha), "O certificado digital da empresa não foi informado."},
        {ausente, QString::fromLatin1(TestPki::kSenha),
         "O arquivo do certificado digital da empresa não foi encontrado: " + ausente + "."},
        {TestPki::files().companyPfx, "senha-errada",
         "O certificado digital da empresa (" + TestPki::files().companyPfx + ") não pôde ser aberto: "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.problema.toStdString());
        config.set([&](IssuerConfigurationForTest::Registro &r) {
            r.Certificado_Digital_Caminho = c.arquivo;
            r.Certificado_Digital_Senha = c.senha;
        });
        messages->clear();
        auto janela = janelaDaNota();
        executar(*janela);
        EXPECT_FALSE(janela->bProcesso_Geracao_OK);
        ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join('\n').toStdString();
        EXPECT_TRUE(messages->texts().first().startsWith("Atenção...\r" + c.problema))
            << messages->texts().first().toStdString();
        EXPECT_TRUE(messages->texts().first().endsWith(onde)) << messages->texts().first().toStdString();
        EXPECT_TRUE(janela->bbFechar->isEnabled());
    }
    EXPECT_TRUE(sefaz.received().isEmpty());
}

// Each mail names the company, its legal name and the document's key, then the company's own
// text; the event mails open with what the event is.
TEST_F(ProgressoServicos, TheMailsNameTheCompanyAndTheKey)
{
    config.set([](IssuerConfigurationForTest::Registro &r) {
        r.Email_Texto = QStringLiteral("Qualquer dúvida, estamos à disposição.\nLoja Exemplo");
    });
    const QString chave = autorizar();
    const QStringList comum = {QStringLiteral("Segue arquivo XML gerado pela Empresa : LOJA EXEMPLO"),
                               QStringLiteral("Razão Social : LOJA EXEMPLO LTDA"),
                               QStringLiteral("Chave de Acesso : ") + chave,
                               QStringLiteral("Qualquer dúvida, estamos à disposição."),
                               QStringLiteral("Loja Exemplo")};
    ASSERT_EQ(smtp.messages().size(), 1);
    EXPECT_EQ(linhasDoCorpo(smtp.messages().at(0)), comum);

    sefaz.queue(QStringLiteral("NfeStatusServico"),
                {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoRegistrado(chave, "110111"));
    auto cancelamento = janelaDeEvento(obCancelaNFe, chave);
    executar(*cancelamento);
    UserInput::type(cancelamento->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
    UserInput::clickOn(cancelamento->bbCancelarNFe);
    ASSERT_EQ(smtp.messages().size(), 2) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(linhasDoCorpo(smtp.messages().at(1)), QStringList{"Cancelamento de NF-e"} + comum);

    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoRegistrado(chave, "110110"));
    auto carta = janelaDeEvento(obCartaCorrecaoNFe, chave);
    carta->nIDCarta = 1;
    carta->EditJustificativa->setText(QStringLiteral("Endereço de entrega: Rua das Flores, 100"));
    executar(*carta);
    ASSERT_EQ(smtp.messages().size(), 3) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(linhasDoCorpo(smtp.messages().at(2)), QStringList{"Carta de Correção de NF-e"} + comum);
}
