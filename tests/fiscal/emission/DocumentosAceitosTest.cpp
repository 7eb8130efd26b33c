// Documents the authorities accept: the access key's random code, the NFC-e issued off-line
// and sent later, the answer lost on the way, correction letters whose mail fails and a
// voiding asked for twice, against the fake tax authority.

#include "EmissionFixture.h"

#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "support/LoopbackRawPrinter.h"

#include "../NFeDocumentos.h"
#include "support/UserInput.h"

#include <QDirIterator>
#include <QSet>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QString chaveDoPedidoAceito(const LoopbackTlsServer::Request &pedido)
{
    const QRegularExpression re(QStringLiteral("Id=\"NFe(\\d{44})\""));
    return re.match(QString::fromUtf8(pedido.body)).captured(1);
}

QStringList arquivosDaPastaAceitos(const QString &pasta)
{
    QStringList out;
    QDirIterator it(pasta, QDir::Files);
    while (it.hasNext())
        out << it.next();
    return out;
}

// The stored document: the version sent with the digest the authority recorded, under the
// first sending's protocol, valid against the processed document's schema.
void esperarAutorizadaComoEnviada(const QString &proc, const QString &digVal)
{
    EXPECT_TRUE(proc.contains("<nProt>135190000000002</nProt>"));
    EXPECT_TRUE(proc.contains("<DigestValue>" + digVal + "</DigestValue>"));
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
}

} // namespace

TEST(CodigoNumerico, TheAuthoritiesRuleRefusesTheNumberAndTheKnownSequences)
{
    const struct
    {
        int codigo;
        qint64 numero;
        bool aceito;
    } casos[] = {
        {57, 57, false},       {12345678, 57, false}, {1234567, 57, false},
        {90123456, 57, false}, {23456789, 57, false}, {11111111, 57, false},
        {99999999, 57, false}, {0, 57, false},        {100000000, 57, false},
        {12345679, 57, true},  {57, 58, true},        {98765432, 57, true},
        {24681357, 57, true},  {123456789, 123456789, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.codigo).arg(c.numero).toStdString());
        EXPECT_EQ(CodigoNumericoValido(c.codigo, c.numero), c.aceito);
    }
    // Drawn codes all pass, and are not one fixed value.
    QSet<int> vistos;
    for (int i = 0; i < 2000; ++i) {
        const int codigo = SortearCodigoNumerico(12345678);
        ASSERT_TRUE(CodigoNumericoValido(codigo, 12345678)) << codigo;
        vistos.insert(codigo);
    }
    EXPECT_GT(vistos.size(), 1990);
    // A key asked with code 0 draws one the rule accepts.
    const QString chave = GerarChaveAcesso(35, QDateTime(QDate(2019, 8, 10), QTime(10, 0)),
                                           QStringLiteral("11222333000181"), 1, 57, 1, 0, 55);
    EXPECT_TRUE(CodigoNumericoValido(chave.mid(35, 8).toInt(), 57)) << chave.toStdString();
}

TEST_F(EmissionTest, ANotaDrawsItsKeyCodeOnceAndKeepsItForTheResend)
{
    db().execute("update NOTAFISCAL set CODIGO_NUMERICO_NFE = null where ID = :pa0", {kNota});
    // The TXT job builds the whole document without any authority.
    auto primeira = janelaDaNota(obArquivoTxt);
    primeira->sCaminho_integracao_nfe = m_dir.path();
    executar(*primeira);
    ASSERT_TRUE(primeira->bProcesso_Geracao_OK) << primeira->MemoInfo->toPlainText().toStdString();
    const QString chave = chave44(primeira->EditChave->text());
    const int codigo = chave.mid(35, 8).toInt();
    EXPECT_NE(codigo, 57);
    EXPECT_TRUE(CodigoNumericoValido(codigo, 57));
    EXPECT_EQ(db().value("select CODIGO_NUMERICO_NFE from NOTAFISCAL where ID = :pa0", {kNota})
                  .toInt(),
              codigo);

    auto segunda = janelaDaNota(obArquivoTxt);
    segunda->sCaminho_integracao_nfe = m_dir.path();
    executar(*segunda);
    EXPECT_EQ(chave44(segunda->EditChave->text()), chave);

    // A kept code the rule refuses for the number (it is the number) is replaced.
    db().execute("update NOTAFISCAL set CODIGO_NUMERICO_NFE = 57 where ID = :pa0", {kNota});
    auto terceira = janelaDaNota(obArquivoTxt);
    terceira->sCaminho_integracao_nfe = m_dir.path();
    executar(*terceira);
    const int novo = chave44(terceira->EditChave->text()).mid(35, 8).toInt();
    EXPECT_NE(novo, 57);
    EXPECT_EQ(db().value("select CODIGO_NUMERICO_NFE from NOTAFISCAL where ID = :pa0", {kNota})
                  .toInt(),
              novo);
}

TEST_F(EmissionTest, AResendAfterALostAnswerEndsAuthorisedWithTheFirstProtocol)
{
    const QString chave = chaveDaNota();
    // The first sending reaches the authority, which authorises it, but its answer is lost
    // (the service answers with an error page).
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"), "<html>Gateway Timeout</html>", 504);
    auto primeira = janelaDaNota();
    executar(*primeira);
    EXPECT_FALSE(primeira->bProcesso_Geracao_OK);
    const qsizetype antes = sefaz.received(QStringLiteral("NfeAutorizacao")).size();
    ASSERT_GE(antes, 1);
    const QStringList enviadas = arquivosDaPastaAceitos(pastaXml() + "/NFe/Enviadas");
    ASSERT_EQ(enviadas.size(), 1);
    // The digest the authority recorded is the first sending's.
    const QString digestHex = enviadas.first().section('/', -1).section('-', 1, 1);
    const QString digVal = QString::fromLatin1(QByteArray::fromHex(digestHex.toLatin1()).toBase64());

    // Sent again. Asked first, the authority has no record of the key yet (the first batch
    // still in its queue); the resend gets 204, duplicate of the document it now has.
    QString recibo = QString::fromUtf8(sobre(QStringLiteral("recibo-104.xml"), chave));
    recibo.replace(QStringLiteral("<nProt>135190000000002</nProt>"), QString());
    recibo.replace(QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"),
                   QStringLiteral("<cStat>204</cStat><xMotivo>Rejeição: Duplicidade de NF-e "
                                  "[nRec:351000000012345]</xMotivo>"));
    QString situacao = QString::fromUtf8(sobre(QStringLiteral("situacao-100.xml"), chave));
    situacao.replace(QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="), digVal);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"),
                    sobre(QStringLiteral("situacao-217.xml"), chave));
    sefaz.queue(QStringLiteral("NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
    sefaz.queueBody(QStringLiteral("NfeRetAutorizacao"), recibo.toUtf8());
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), situacao.toUtf8());
    auto segunda = janelaDaNota();
    executar(*segunda);

    const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), antes + 1);
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeConsultaProtocolo")).size(), 2);
    EXPECT_EQ(chaveDoPedidoAceito(pedidos.first()), chave);
    EXPECT_EQ(chaveDoPedidoAceito(pedidos.last()), chave);
    EXPECT_TRUE(segunda->bProcesso_Geracao_OK) << segunda->MemoInfo->toPlainText().toStdString()
                                               << messages->texts().join('\n').toStdString();
    EXPECT_EQ(segunda->WS_cStat, 100);
    EXPECT_EQ(segunda->sWS_Protocolo, "135190000000002");
    EXPECT_TRUE(messages->contains("já havia sido autorizado"));
    esperarAutorizadaComoEnviada(
        lerArquivo(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml"), digVal);
}

// A batch the authority took (its receipt came back) whose result never did: the next
// sending asks the authority about the key first, and sends nothing when it holds the
// document authorised.
TEST_F(EmissionTest, ABatchWhoseResultNeverCameIsAskedAboutBeforeItIsSentAgain)
{
    const QString chave = chaveDaNota();
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
    sefaz.queueBody(QStringLiteral("NfeRetAutorizacao"), "<html>Gateway Timeout</html>", 504);
    auto primeira = janelaDaNota();
    executar(*primeira);
    EXPECT_FALSE(primeira->bProcesso_Geracao_OK);
    ASSERT_EQ(sefaz.received(QStringLiteral("NfeAutorizacao")).size(), 1);
    const QStringList enviadas = arquivosDaPastaAceitos(pastaXml() + "/NFe/Enviadas");
    ASSERT_EQ(enviadas.size(), 1);
    const QString digestHex = enviadas.first().section('/', -1).section('-', 1, 1);
    const QString digVal = QString::fromLatin1(QByteArray::fromHex(digestHex.toLatin1()).toBase64());

    QString situacao = QString::fromUtf8(sobre(QStringLiteral("situacao-100.xml"), chave));
    situacao.replace(QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="), digVal);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), situacao.toUtf8());
    auto segunda = janelaDaNota();
    executar(*segunda);

    EXPECT_EQ(sefaz.received(QStringLiteral("NfeAutorizacao")).size(), 1);
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
    EXPECT_TRUE(segunda->bProcesso_Geracao_OK) << segunda->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(segunda->WS_cStat, 100);
    EXPECT_EQ(segunda->sWS_Protocolo, "135190000000002");
    EXPECT_EQ(chave44(segunda->sChaveAcessoNFe), chave);
    esperarAutorizadaComoEnviada(
        lerArquivo(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml"), digVal);
}

// A sale of the counter, in Minas Gerais (São Paulo takes no off-line NFC-e).
class NFCeAceitaTest : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([](IssuerConfigurationForTest::Registro &r) {
            r.Emit_UF = QStringLiteral("MG");
            r.Emit_IE = QStringLiteral("0623079040081"); // a registration of Minas Gerais
            r.WebService_UF = QStringLiteral("MG");
            r.Emit_Cidade = QStringLiteral("Belo Horizonte");
            r.Emit_CodigoCidade = 3106200;
        });
        aCustomer(Customer{});
        // The customer's own municipality, with its IBGE code.
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, "
                     "CD_PREVIDENCIA) values (3106200, 'BELO HORIZONTE', 'Belo Horizonte', 'MG', "
                     "3106200)");
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '30110-000', UF = 'MG', ID_MUNICIPIO = 3106200, ID_PAIS = 1 "
                     "where ID = 10");
        aSale(31, "S", "E", 100, 100, QDate(2019, 8, 10));
        anItem(31, 1, 2, 50, 0, 0, "0000");
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "1");
        ini.writeString("ConfiguracaoImpressoras", "PORTA",
                        QStringLiteral("127.0.0.1:%1").arg(impressora.port()));
        ASSERT_TRUE(ini.save());
    }

    std::unique_ptr<TfProgresso_NFe_NFCe> janelaDaVenda(TNFe_Executar job = obTransmitir)
    {
        auto j = janelaDaNota(job);
        j->Modulo_Emissao_Sistema = mVendaCupom;
        j->Tipo_Geracao_NF = obNFCe;
        j->iID_Nota_ou_Cupom = 31;
        j->iID_Destinatario = 10;
        j->sNumNF = QStringLiteral("58");
        j->sCFOP = QStringLiteral("5.102");
        j->Total_ICMSTot_vBC = QStringLiteral("0");
        j->Total_ICMSTot_vICMS = QStringLiteral("0");
        return j;
    }

    LoopbackRawPrinter impressora;
};

TEST_F(NFCeAceitaTest, InContingencyItIsIssuedOffLineAndSentLater)
{
    const QString chave = chaveDaNota(65, 58, 9, 31);
    // The service is stopped: the user takes the contingency.
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-108.xml")});
    messages->answerYes();
    auto offline = janelaDaVenda();
    // Paid with a food voucher and a credit card: the payment types' fiscal codes.
    ClientDataSet *pagamentos = offline->cdsPagamentos;
    pagamentos->close();
    pagamentos->createDataSet();
    for (const auto &[codigo, valor] : {std::pair{10, 40.0}, std::pair{3, 60.0}}) {
        pagamentos->append();
        pagamentos->fieldByName(QStringLiteral("tPag"))->setValue(codigo);
        pagamentos->fieldByName(QStringLiteral("vPag"))->setValue(valor);
        pagamentos->post();
    }
    executar(*offline);

    EXPECT_TRUE(messages->contains("Deseja o DANFE em Contigência ?"));
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    ASSERT_TRUE(offline->bProcesso_Geracao_OK) << offline->MemoInfo->toPlainText().toStdString()
                                               << messages->texts().join('\n').toStdString();
    EXPECT_EQ(offline->NFe_TipoEmissao, obteOffLine);
    EXPECT_EQ(offline->WS_cStat, 0);
    EXPECT_EQ(offline->sChaveAcessoNFe, "NFe" + chave);
    const QString pendente = pastaXml() + "/NFCe/Contingencia/" + chave + "-nfe.xml";
    ASSERT_EQ(offline->sNomeCaminhoArquivoXML, pendente);
    const QString xml = lerArquivo(pendente);
    EXPECT_TRUE(xml.contains("<tpEmis>9</tpEmis>"));
    EXPECT_TRUE(xml.contains("<dhCont>2019-08-10T14:35:00-03:00</dhCont>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<xJust>Site Receita fora do ar / sem internet.</xJust>"));
    // The card paid on a terminal apart carries its card group.
    EXPECT_TRUE(xml.contains("<detPag><tPag>10</tPag><vPag>40.00</vPag></detPag>"
                             "<detPag><tPag>03</tPag><vPag>60.00</vPag><card><tpIntegra>2</tpIntegra>"
                             "</card></detPag>"))
        << xml.toStdString();
    // The off-line QR code: key, version 2, environment, day, value and digest.
    const QString qr = nfe_teste::entre(xml, "<qrCode>", "</qrCode>");
    EXPECT_TRUE(qr.contains(chave + "|2|2|10|100.00|")) << qr.toStdString();
    EXPECT_EQ(nfe_teste::problemasXml(
                  xml, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/nfe_v4.00.xsd")),
              QString());
    // Printed at once, with its QR code.
    const QByteArray impresso = impressora.received();
    EXPECT_TRUE(impresso.contains("Documento Auxiliar da Nota Fiscal de Consumidor"));
    EXPECT_TRUE(impresso.contains(QByteArray::fromHex("1d6b51")));

    // Later the verification sends the very document printed, and stores its authorisation.
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"),
                    sobre(QStringLiteral("autorizacao-104.xml"), chave));
    auto depois = janelaDaVenda(obVerificarNFe_a);
    depois->sChaveAcessoNFe = "NFe" + chave;
    executar(*depois);
    const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(chaveDoPedidoAceito(pedidos[0]), chave);
    EXPECT_TRUE(QString::fromUtf8(pedidos[0].body)
                    .contains(nfe_teste::entre(xml, "<SignatureValue>", "</SignatureValue>")));
    EXPECT_TRUE(depois->bProcesso_Geracao_OK) << depois->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(depois->sWS_Protocolo, "135190000000002");
    EXPECT_TRUE(QFile::exists(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml"));
    EXPECT_FALSE(QFile::exists(pendente));
}

// São Paulo registers the NFC-e of a contingency beforehand (EPEC) and refuses one issued
// off-line (712): with its service stopped the counter is not offered the off-line
// contingency, it is told to send the NFC-e when the service is back, and nothing is issued,
// kept or printed.
TEST_F(NFCeAceitaTest, SaoPauloIsNotOfferedTheOffLineContingencyItRefuses)
{
    config.set([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_UF = QStringLiteral("SP");
        r.Emit_IE = QStringLiteral("110042490114");
        r.WebService_UF = QStringLiteral("SP");
        r.Emit_Cidade = QStringLiteral("São Paulo");
        r.Emit_CodigoCidade = 3550308;
    });
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-108.xml")});
    messages->answerYes();
    auto janela = janelaDaVenda();
    executar(*janela);

    EXPECT_FALSE(messages->contains("Deseja o DANFE em Contigência ?"));
    EXPECT_TRUE(messages->contains("A SEFAZ-SP não aceita NFC-e emitida em contingência off-line"))
        << messages->texts().join('\n').toStdString();
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->NFe_TipoEmissao, obteNormal);
    EXPECT_TRUE(janela->bbFechar->isEnabled());
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    EXPECT_TRUE(arquivosDaPastaAceitos(pastaXml() + "/NFCe/Contingencia").isEmpty());
    // Nothing reached the printer (waiting for a job that never comes would hold the test).
    EXPECT_FALSE(impressora.contacted());
}

TEST_F(NFCeAceitaTest, ASendingWithoutAnswerIsNoSuccessAndTheNextOneAsksFirst)
{
    const QString chave = chaveDaNota(65, 58, 1, 31);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    // Nothing queued for the authorisation: the service answers HTTP 500.
    auto janela = janelaDaVenda();
    executar(*janela);
    const qsizetype enviados = sefaz.received(QStringLiteral("NfeAutorizacao")).size();
    EXPECT_GT(enviados, 0);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_FALSE(QFile::exists(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml"));

    // The authority had authorised it: asked about the key, it says so, and the NFC-e is
    // not sent a second time.
    const QStringList copias = arquivosDaPastaAceitos(pastaXml() + "/NFe/Enviadas");
    ASSERT_EQ(copias.size(), 1);
    const QString digestHex = copias.first().section('/', -1).section('-', 1, 1);
    QString situacao = QString::fromUtf8(sobre(QStringLiteral("situacao-100.xml"), chave));
    situacao.replace(QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="),
                     QString::fromLatin1(QByteArray::fromHex(digestHex.toLatin1()).toBase64()));
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), situacao.toUtf8());
    auto segunda = janelaDaVenda();
    executar(*segunda);
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeAutorizacao")).size(), enviados);
    EXPECT_TRUE(segunda->bProcesso_Geracao_OK) << segunda->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(segunda->WS_cStat, 100);
    EXPECT_EQ(segunda->sWS_Protocolo, "135190000000002");
    const QString proc = lerArquivo(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml");
    EXPECT_TRUE(proc.contains("<nProt>135190000000002</nProt>"));
    EXPECT_TRUE(proc.contains("<tpEmis>1</tpEmis>"));
}

TEST_F(EmissionTest, ARepeatedVoidingKeepsTheVoidingProof)
{
    for (const char *resposta : {"inutilizacao-102.xml", "inutilizacao-563.xml"}) {
        SCOPED_TRACE(resposta);
        sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
        sefaz.queue(QStringLiteral("NfeInutilizacao"), {QString::fromLatin1(resposta)});
        auto janela = janelaDaNota(obInutilizarNFe);
        janela->sNumNF = QStringLiteral("58");
        executar(*janela);
        UserInput::type(janela->EditJustificativa, QStringLiteral("Numero pulado pelo sistema"));
        UserInput::clickOn(janela->btnInutilizar);
    }
    QStringList provas;
    for (const QString &f : arquivosDaPastaAceitos(pastaXml() + "/Inutilizado"))
        if (f.endsWith("-procInutNFe.xml"))
            provas << f;
    ASSERT_EQ(provas.size(), 2) << provas.join('\n').toStdString();
    std::sort(provas.begin(), provas.end());
    // The proof keeps the voiding (102); the refusal lies beside it.
    const QString prova = provas.last().contains("-563-") ? provas.first() : provas.last();
    EXPECT_TRUE(lerArquivo(prova).contains("<cStat>102</cStat>"));
}

// A workstation in Paraná finds its state's service stopped and takes the contingency: the
// NF-e goes at once to the contingency service that serves Paraná (SVC-RS) as emission type 7,
// with the moment and the reason it entered contingency, and is authorised there; the
// state's own authorisation service gets nothing.
TEST_F(EmissionTest, AStoppedServiceSendsTheNFeToTheStatesContingencyService)
{
    config.set([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_UF = QStringLiteral("PR");
        r.Emit_IE = QStringLiteral("1234567850"); // a registration of Paraná
        r.WebService_UF = QStringLiteral("PR");
        r.Emit_Cidade = QStringLiteral("Curitiba");
        r.Emit_CodigoCidade = 4106902;
        r.Emit_CEP = QStringLiteral("80010000");
    });
    const QString chave = chaveDaNota(55, 57, 7, 41);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-108.xml")});
    sefaz.queue(QStringLiteral("SVC-RS/NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
    sefaz.queueBody(QStringLiteral("SVC-RS/NfeRetAutorizacao"), sobre(QStringLiteral("recibo-104.xml"), chave));
    sefaz.queueBody(QStringLiteral("SVC-RS/NfeConsultaProtocolo"),
                    sobre(QStringLiteral("situacao-100.xml"), chave));
    messages->answerYes();
    auto janela = janelaDaNota();
    executar(*janela);

    EXPECT_TRUE(messages->contains("Deseja o DANFE em Contigência ?"));
    ASSERT_TRUE(janela->bProcesso_Geracao_OK) << janela->MemoInfo->toPlainText().toStdString()
                                               << messages->texts().join('\n').toStdString();
    EXPECT_EQ(janela->NFe_TipoEmissao, obteSVCRS);
    EXPECT_EQ(janela->sChaveAcessoNFe, "NFe" + chave);
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    const auto pedidos = sefaz.received(QStringLiteral("SVC-RS/NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    const QString enviado = QString::fromUtf8(pedidos.first().body);
    EXPECT_TRUE(enviado.contains("<tpEmis>7</tpEmis>"));
    EXPECT_TRUE(enviado.contains("<dhCont>2019-08-10T14:35:00-03:00</dhCont>")) << enviado.toStdString();
    EXPECT_TRUE(enviado.contains("<xJust>Site Receita fora do ar / sem internet.</xJust>"));
    const QString proc = lerArquivo(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml");
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
}
