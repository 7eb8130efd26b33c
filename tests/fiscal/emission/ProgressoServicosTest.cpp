// The emission window's services around the documents: the service-status job when the
// workstation has no Internet, and the lines of the mails the recipient gets with an
// authorised NF-e, its cancellation and its correction letter.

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

// The probe address answers nothing (a port nobody listens on): the status page says there is
// no connection and the authority, which would answer "em operação", is never called.
TEST_F(ProgressoServicos, WithoutInternetTheStatusJobSaysSoAndNeverCallsTheAuthority)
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
    EXPECT_EQ(janela->lblStatus2->text(), "Sem conexão com a Internet.");
    screenshotIfAsked(janela.get(), "Progresso_status_sem_internet");
    EXPECT_TRUE(messages->contains("Sem conexão com a Internt.\rNão é possível acessar o Web Service."));
    EXPECT_TRUE(janela->img_Status_WS_OK->isHidden());
    EXPECT_FALSE(janela->img_Status_WS_Nao->isHidden());
    EXPECT_TRUE(janela->cStat->text().isEmpty());
    EXPECT_EQ(janela->WS_cStat, 0);
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeStatusServico")).isEmpty());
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
