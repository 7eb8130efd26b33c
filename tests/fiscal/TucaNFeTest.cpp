/*
 * Runs the NF-e component against a local TLS server that plays the tax authority. A test queues
 * answers under a service name, calls an operation, then looks at the requests received, the state
 * of the document and the files saved. Answers have to be queued before the call, in the order in
 * which the component will ask for them. An authorisation or situation answer must carry the
 * digest of the document signed in the test, so many tests sign first and then put the digest into
 * the stored answer. The last tests check QR code addresses, contingency keys and schema
 * identification without sending anything.
 */
#include "TucaNFeTestSupport.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"

#include <QCryptographicHash>

using namespace TucaNFeTest;

namespace {

// Names under which the server queues answers and files the requests it receives; a request to one
// service does not use up an answer queued for another.
const QString kNfeAutorizacao = QStringLiteral("NfeAutorizacao");
const QString kRetAutorizacao = QStringLiteral("NfeRetAutorizacao");
const QString kConsulta = QStringLiteral("NfeConsultaProtocolo");
const QString kEvento = QStringLiteral("RecepcaoEvento");

QString corpo(const LoopbackTlsServer::Request &pedido)
{
    return QString::fromUtf8(pedido.body);
}

} // namespace

// Adds nothing to the fixture and gives these tests a suite name of their own. GoogleTest builds a
// new fixture object for each test, so queued answers, recorded waits and loaded notes do not
// carry over.
class EmissaoNFe : public ComponenteNFe
{
};

TEST_F(EmissaoNFe, AsyncBatchIsPolledUntilProcessedAndTheNfeProcIsSavedUnderTheKey)
{
    NotaFiscal &nota = novaNFe();
    ASSERT_EQ(nfe_teste::c(21), nota.NFe().Total.ICMSTot.vNF);

    nfeAutorizada();

    ASSERT_EQ(kChave, nota.NumID());
    const auto lotes = sefaz.received(kNfeAutorizacao);
    ASSERT_EQ(1, lotes.size());
    const QString lote = corpo(lotes[0]);
    // indSinc 0 asks for asynchronous processing: the answer to the batch is followed by receipt
    // queries, which the synchronous tests further down do without.
    EXPECT_TRUE(lote.contains(QLatin1String("<idLote>1</idLote><indSinc>0</indSinc><NFe")));
    EXPECT_TRUE(lote.contains(QLatin1String("<Signature")));
    // Layout 4.00: no SOAP header.
    EXPECT_FALSE(lote.contains(QLatin1String(":Header")));
    // Two receipt queries with a single wait: the first goes out at once under the fixture's
    // settings, and the pause of 1000 comes before the second.
    EXPECT_EQ(2, sefaz.received(kRetAutorizacao).size());
    EXPECT_EQ(QList<uint>{1000}, esperas);

    EXPECT_TRUE(nota.Confirmada());
    EXPECT_EQ(100, nota.cStat());
    EXPECT_EQ(QStringLiteral("135190000000002"), nota.NFe().procNFe.nProt);
    EXPECT_EQ(QStringLiteral("135190000000002"), nfe.WebServices().Retorno->Protocolo);
    EXPECT_EQ(stIdle, nfe.Status());

    // The file is looked up by the end of its name, whatever subfolder the configuration adds.
    // Exactly one may match, and its text has to equal what the document holds in memory.
    const QStringList salvos = arquivosTerminadosEm(docs(), kChave + QLatin1String("-nfe.xml"));
    ASSERT_EQ(1, salvos.size());
    const QString nfeProc = lerArquivo(salvos[0]);
    EXPECT_TRUE(nfeProc.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc"))) << nfeProc.left(100).toStdString();
    // An empty text from problemas() means the schema check found nothing; otherwise the failure
    // message shows what it found.
    EXPECT_EQ(QString(), problemas(nfeProc, QStringLiteral("procNFe_v4.00.xsd")));
    EXPECT_EQ(nfeProc, nota.XMLOriginal());
    // The signed document now sits inside nfeProc next to its protocol. Verifying again shows that
    // the wrapping left the signed content unchanged, where even a small change to it would break
    // the digest.
    EXPECT_TRUE(nota.VerificarAssinatura()) << nota.ErroValidacao().toStdString();
}

TEST_F(EmissaoNFe, ReceiptPollingStopsAfterTheConfiguredRetriesAtTheLongerInterval)
{
    // One retry means two queries in all. The first follows the initial wait of 200, the second
    // the interval of 3000, which gives the waits {200, 3000} checked below.
    nfe.Configuracoes().WebServices().SetTentativas(1);
    nfe.Configuracoes().WebServices().SetIntervaloTentativas(3000);
    nfe.Configuracoes().WebServices().SetAguardarConsultaRet(200);
    novaNFe();
    sefaz.queue(kNfeAutorizacao, {QStringLiteral("autorizacao-103.xml")});
    // The third answer would end the processing successfully; it is there so that one query too
    // many shows up as a missing error.
    sefaz.queue(kRetAutorizacao, {QStringLiteral("recibo-105.xml"),
                                  QStringLiteral("recibo-105.xml"),
                                  QStringLiteral("recibo-104.xml")});

    const QString erro = erroDe([&] { nfe.Enviar(7); });

    // The message may go on after the first line, so the text is cut at the first CR before
    // comparing.
    EXPECT_EQ(QStringLiteral("Lote em processamento"), erro.trimmed().section('\r', 0, 0))
        << erro.toStdString();
    EXPECT_EQ(2, sefaz.received(kRetAutorizacao).size());
    EXPECT_EQ((QList<uint>{200, 3000}), esperas);
    // A failed send must bring the status back to idle too, not just a successful one.
    EXPECT_EQ(stIdle, nfe.Status());
}

TEST_F(EmissaoNFe, SynchronousNfceCarriesQrCodeAndConsultationAddressWithTheTechnicalNoteHash)
{
    NotaFiscal &nota = nfe.NotasFiscais().Add();
    preencherNFCe(nota.NFe());
    // The key and the digest exist only after signing, and the answer below needs both.
    nota.Assinar();
    const QString chave = nota.NumID();
    const QString digest = nota.NFe().signature.DigestValue;
    // respostaCom() takes a stored answer and replaces the first text of each pair with the
    // second. Without these replacements the protocol would belong to another document and be
    // refused.
    sefaz.queueBody(kNfeAutorizacao,
                    respostaCom(QStringLiteral("autorizacao-104.xml"),
                                {{kChave, chave},
                                 {QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="), digest}}));

    // The batch number may be given as text as well as a number. The last argument asks for
    // synchronous processing, so the protocol comes with the first answer and no receipt is
    // queried.
    EXPECT_TRUE(nfe.Enviar(QStringLiteral("2"), false, true));

    EXPECT_TRUE(corpo(sefaz.received(kNfeAutorizacao).at(0)).contains(
        QLatin1String("<indSinc>1</indSinc>")));
    EXPECT_TRUE(sefaz.received(kRetAutorizacao).isEmpty());
    EXPECT_TRUE(nota.Confirmada());

    // The technical note's hash, worked out here: the query up to cIdToken, the six-digit
    // token id and the CSC, SHA-1 in upper-case hexadecimal. São Paulo writes the hexadecimal
    // of the emission time and of the digest in lower case.
    const QString dhEmiHex =
        QStringLiteral("323031392d30382d31305431343a33303a30302d30333a3030"); // 2019-08-10T14:30:00-03:00
    // The hexadecimal is that of the characters of the Base64 text, not of the digest bytes it
    // encodes: a letter "A" becomes 41.
    const QString digValHex = QString::fromLatin1(digest.toLatin1().toHex());
    // The query stops right after "cIdToken=" because hash and address go on differently from
    // there: the hash input adds the token id and the CSC, the address adds the token id and the
    // hash.
    const QString consulta = QLatin1String("chNFe=") + chave
        + QLatin1String("&nVersao=100&tpAmb=2&dhEmi=") + dhEmiHex
        + QLatin1String("&vNF=42.00&vICMS=0.00&digVal=") + digValHex
        + QLatin1String("&cIdToken=");
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((consulta + QLatin1String("000001") + QLatin1String(
                                                                          "0123456789ABCDEF"))
                                     .toLatin1(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .toUpper());
    // The CSC must not appear in the address. It enters through the hash alone, so that whoever
    // knows it can check the code without its being printed.
    const QString esperado = sefaz.url(QStringLiteral("URL-QRCode")) + QLatin1Char('?') + consulta
        + QLatin1String("000001&cHashQRCode=") + hash;
    EXPECT_EQ(esperado, nota.NFe().infNFeSupl.qrCode);
    EXPECT_EQ(sefaz.url(QStringLiteral("URL-ConsultaNFCe")), nota.NFe().infNFeSupl.urlChave);

    const QString nfeProc = nota.XMLOriginal();
    // The address contains "&", which may not stand bare in XML text; CDATA lets it be written
    // unescaped.
    EXPECT_TRUE(nfeProc.contains(QLatin1String("<qrCode><![CDATA[") + esperado));
    EXPECT_EQ(QString(), problemas(nfeProc, QStringLiteral("procNFe_v4.00.xsd")));
    EXPECT_TRUE(nota.VerificarAssinatura()) << nota.ErroValidacao().toStdString();
}

TEST_F(EmissaoNFe, OversizedBatchesAreRefusedBeforeAnythingIsSigned)
{
    // One more than the 50 allowed, the smallest batch that has to be refused.
    for (int i = 0; i < 51; ++i)
        novaNFe();
    EXPECT_EQ(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                             "Quantidade atual: 51"),
              erroDe([&] { nfe.Enviar(1); }));

    // Again one past the limit, here 20. The key is all that is filled in, as the count is checked
    // before the content of the events matters.
    for (int i = 0; i < 21; ++i)
        nfe.EventoNFe().Evento.New()->InfEvento.chNFe = kChave;
    EXPECT_EQ(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. "
                             "Quantidade atual: 21"),
              erroDe([&] { nfe.EnviarEvento(1); }));

    // A host that marks the errors handled still gets nothing sent.
    tratarErros = true;
    // With errors handled no exception stops the flow, so the methods have to return false
    // themselves and not go on to send.
    EXPECT_FALSE(nfe.Enviar(1));
    EXPECT_FALSE(nfe.EnviarEvento(1));
    // Empty lists are the other end of the range and are refused as well, with messages of their
    // own.
    nfe.NotasFiscais().Clear();
    nfe.EventoNFe().Evento.Clear();
    EXPECT_FALSE(nfe.Enviar(1));
    EXPECT_FALSE(nfe.EnviarEvento(1));
    // The prefix appears twice because the message itself begins with "ERRO: " and the log puts
    // its own in front.
    EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ERRO: Nenhuma NF-e adicionada ao Lote")));
    EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ERRO: Nenhum Evento adicionado ao Lote")));

    // Covers all the attempts above: no request reached the server, and no XML was left on disk.
    EXPECT_TRUE(sefaz.received().isEmpty());
    EXPECT_TRUE(arquivosTerminadosEm(docs(), QStringLiteral(".xml")).isEmpty());
}

TEST_F(EmissaoNFe, CompressedBatchGoesAsGzipInItsOwnBodyElement)
{
    NotaFiscal &nota = novaNFe();
    nota.Assinar();
    sefaz.queueBody(kNfeAutorizacao,
                    respostaCom(QStringLiteral("autorizacao-104.xml"),
                                {{QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="),
                                  nota.NFe().signature.DigestValue}}));

    // The fourth argument asks for a compressed batch, sent synchronously here.
    EXPECT_TRUE(nfe.Enviar(9, false, true, true));

    const LoopbackTlsServer::Request pedido = sefaz.received(kNfeAutorizacao).at(0);
    // Compression changes the operation called as well as the body, so the SOAP action has to name
    // the ZIP variant.
    EXPECT_TRUE(pedido.headers.value("soapaction").contains("nfeAutorizacaoLoteZIP"))
        << pedido.headers.value("soapaction").toStdString();
    const QString zip = elemento(corpo(pedido), QStringLiteral("nfeDadosMsgZip"));
    // Takes the text between the first ">" and the next "<", which is the content of the element:
    // "<a x='1'>QUJD</a>" gives "QUJD".
    const QString base64 = zip.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
    const QByteArray compactado = QByteArray::fromBase64(base64.toLatin1());
    // Gzip data starts with the bytes 1F 8B. ASSERT ends the test here, since inflating anything
    // else would make no sense.
    ASSERT_TRUE(compactado.startsWith("\x1f\x8b"));
    // One MiB is enough to inflate in a single call, because a batch above 500 Kbytes is refused
    // before sending.
    QByteArray lote(1 << 20, Qt::Uninitialized);
    z_stream z{};
    // 31 is 15 + 16: the largest window, plus 16 to make zlib expect a gzip header instead of its
    // own. The zeroed z_stream makes zlib use its default memory functions.
    inflateInit2(&z, 31);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compactado.constData()));
    z.avail_in = uInt(compactado.size());
    z.next_out = reinterpret_cast<Bytef *>(lote.data());
    z.avail_out = uInt(lote.size());
    inflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really written; the rest was never initialised.
    lote.resize(qsizetype(z.total_out));
    inflateEnd(&z);
    // The batch starts at enviNFe with no XML declaration in front, and the synchronous flag is
    // the same as in the uncompressed form.
    EXPECT_TRUE(lote.startsWith("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                "<idLote>9</idLote><indSinc>1</indSinc><NFe"));
    EXPECT_TRUE(nota.Confirmada());
}

TEST_F(EmissaoNFe, BatchAbove500KbIsNotSentEvenWhenTheHostHandlesTheError)
{
    NotaFiscal &nota = novaNFe();
    // The extra items push the batch over the limit: 500 × 1024 / 700 is about 731, so some 730
    // bytes of XML per item are enough.
    for (int i = 0; i < 700; ++i)
        nfe_teste::icmsNormal(nfe_teste::novoItem(nota.NFe(), QStringLiteral("Arruela lisa de aço "
                                                                             "inoxidável"))
                                  .Imposto.ICMS,
                              cst00, true);
    const QString erro = erroDe([&] { nfe.Enviar(1); });
    // The measured size depends on the content, so the text before and after the number is
    // compared and the number left out.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. "
                                               "Tamanho atual: ")))
        << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QLatin1String(" Kbytes")));

    // Handling the error must not turn into permission to send: the method returns false and the
    // server still sees nothing.
    tratarErros = true;
    EXPECT_FALSE(nfe.Enviar(1));
    EXPECT_TRUE(sefaz.received().isEmpty());
}

TEST_F(EmissaoNFe, RejectedSynchronousBatchLeavesTheDocumentWithoutProtocol)
{
    NotaFiscal &nota = novaNFe();
    // Just the document's own result changes from 100 to 539, while the batch around it stays
    // processed. The test therefore fails if the component looks at the batch status alone.
    sefaz.queueBody(kNfeAutorizacao,
                    respostaCom(QStringLiteral("autorizacao-104.xml"),
                                {{QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da "
                                                 "NF-e</xMotivo>"),
                                  QStringLiteral("<cStat>539</cStat><xMotivo>Rejeição: "
                                                 "Duplicidade de NF-e</xMotivo>")}}));

    EXPECT_EQ(QStringLiteral("Rejeição: Duplicidade de NF-e"),
              erroDe([&] { nfe.Enviar(1, false, true); }));
    // The rejection code goes into the exception and not into the document, which keeps status 0
    // and an empty protocol, as before sending.
    EXPECT_EQ(0, nota.cStat());
    EXPECT_TRUE(nota.NFe().procNFe.nProt.isEmpty());
}

TEST_F(EmissaoNFe, DocumentOfAnotherEnvironmentIsRefusedBeforeAnythingIsSent)
{
    // The environment is changed on the document alone, so it no longer agrees with the
    // component's configuration. Sending it would put a document meant for one environment into
    // the other.
    novaNFe().NFe().Ide.tpAmb = taProducao;
    EXPECT_EQ(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                             "(Configuracoes.WebServices.Ambiente)"),
              erroDe([&] { nfe.Enviar(1); }));
    EXPECT_TRUE(sefaz.received().isEmpty());
}

TEST_F(EmissaoNFe, ProtocolWhoseDigestDiffersIsRefused)
{
    novaNFe();
    // The stored answer is used as it is, so its digest is not that of the document just signed.
    // The other synchronous tests replace it to avoid this very error.
    sefaz.queue(kNfeAutorizacao, {QStringLiteral("autorizacao-104.xml")});
    // The digest message is the last line of a longer text, so the last part after a CR LF is
    // compared.
    EXPECT_EQ(QStringLiteral("DigestValue do documento ") + kChave + QStringLiteral(" não confere."),
              erroDe([&] { nfe.Enviar(1, false, true); }).section(QStringLiteral("\r\n"), -1));
}

// ---- events ------------------------------------------------------------------------------

class EventosNFe : public ComponenteNFe
{
};

TEST_F(EventosNFe, CancellationByEventKeepsAProofValidAgainstTheSchema)
{
    NotaFiscal &nota = nfeAutorizada();
    nfe.Configuracoes().Arquivos().SetAdicionarLiteral(false);
    // Cancelling also asks for the current situation of the document, so two services need an
    // answer, and the situation has to carry the digest of the loaded document.
    sefaz.queueBody(kConsulta, respostaCom(QStringLiteral("situacao-100.xml"),
                                           {{QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="),
                                             nota.NFe().signature.DigestValue}}));
    sefaz.queue(kEvento, {QStringLiteral("evento-128.xml")});

    EXPECT_TRUE(nfe.Cancelamento(QStringLiteral("Venda desfeita a pedido do cliente"), 3));

    const QString pedido = corpo(sefaz.received(kEvento).at(0));
    // The caller passes no protocol number; the event takes it from the authorisation stored in
    // the document.
    EXPECT_TRUE(pedido.contains(QLatin1String("<nProt>135190000000002</nProt>")));
    EXPECT_TRUE(pedido.contains(QLatin1String("<tpEvento>110111</tpEvento>")));
    const TInfEventoCollectionItem &evento = nfe.EventoNFe().Evento[0];
    EXPECT_EQ(135, evento.RetInfEvento.cStat);
    EXPECT_EQ(QStringLiteral("135190000000301"), evento.RetInfEvento.nProt);
    // The proof is named from the event type, the key and the event's two-digit sequence number,
    // so several events for one document do not overwrite each other.
    const QString nomeProva = QLatin1String("110111") + kChave + QLatin1String("01-procEventoNFe.xml");
    ASSERT_TRUE(evento.RetInfEvento.NomeArquivo.endsWith(nomeProva))
        << evento.RetInfEvento.NomeArquivo.toStdString();
    const QString prova = lerArquivo(evento.RetInfEvento.NomeArquivo);
    EXPECT_EQ(QString(), problemas(prova, QStringLiteral("procEventoNFe_v1.00.xsd")));
    EXPECT_TRUE(prova.contains(QLatin1String("<retEvento versao=\"1.00\"><infEvento>")));
    // The file is the XML declaration followed by the text kept in memory; cutting at "?>" leaves
    // the part that has to be equal.
    EXPECT_EQ(prova.section(QStringLiteral("?>"), 1), evento.RetInfEvento.XML);
}

TEST_F(EventosNFe, RejectedCancellationFailsWithTheEventsReasonThoughTheBatchWasProcessed)
{
    NotaFiscal &nota = novaNFe();
    // The authorisation is entered by hand instead of being obtained by sending; the cancellation
    // needs its protocol number.
    nota.NFe().procNFe.nProt = QStringLiteral("135190000000002");
    nota.NFe().procNFe.cStat = 100;
    nota.Assinar();
    sefaz.queueBody(kConsulta, respostaCom(QStringLiteral("situacao-100.xml"),
                                           {{QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="),
                                             nota.NFe().signature.DigestValue}}));
    // The authority's answer refuses this document's event (573) and registers another's.
    sefaz.queueBody(kEvento, respostaCom(QStringLiteral("evento-128.xml"),
                                         {{kChave, QStringLiteral("#")},
                                          {kChave2, kChave},
                                          {QStringLiteral("#"), kChave2}}));

    // Expects the reason given for this document's event; neither the processed batch nor the
    // other document's registration may hide it.
    EXPECT_EQ(QStringLiteral("Rejeição: Duplicidade de evento"),
              erroDe([&] { nfe.Cancelamento(QStringLiteral("Venda desfeita a pedido do cliente")); }));
    EXPECT_EQ(573, nfe.EventoNFe().Evento[0].RetInfEvento.cStat);
    // No proof file is named for a refused event, since there is no registration to prove.
    EXPECT_TRUE(nfe.EventoNFe().Evento[0].RetInfEvento.NomeArquivo.isEmpty());
}

TEST_F(EventosNFe, CorrectionLetterGetsTheDefaultConditionsOfUseAndEachEventItsOwnSignature)
{
    NotaFiscal &nota = nfeAutorizada();
    // Two letters for the same document differ in nSeqEvento alone. Event type and conditions of
    // use are left unset, so that the component has to fill them in.
    for (int seq = 1; seq <= 2; ++seq) {
        TInfEvento &cce = nfe.CartaCorrecao().CCe.Evento.New()->InfEvento;
        cce.chNFe = nota.NumID();
        cce.CNPJ = kCNPJ;
        cce.dhEvento = emissao().addDays(1);
        cce.nSeqEvento = seq;
        cce.detEvento.xCorrecao = QStringLiteral("Endereço de entrega: Rua das Flores, 100");
    }
    sefaz.queue(kEvento, {QStringLiteral("evento-128.xml")});

    // The batch was processed (128) and the document's first result registers the letters (135).
    EXPECT_TRUE(nfe.EnviarCartaCorrecao(5));

    const QString pedido = corpo(sefaz.received(kEvento).at(0));
    // The schema describes envEvento and not the SOAP envelope around it, so that element is cut
    // out of the request first.
    const QString envEvento = elemento(pedido, QStringLiteral("envEvento"));
    EXPECT_EQ(QString(), problemas(envEvento, QStringLiteral("envCCe_v1.00.xsd")));
    // Both events need their own conditions text and their own signature; a count of 1 would mean
    // that one of them was left without.
    EXPECT_EQ(2, pedido.count(QLatin1String("<xCondUso>") + CONDICOES_USO_CCE));
    EXPECT_EQ(2, pedido.count(QLatin1String("<SignatureValue>")));
    EXPECT_EQ(teCCe, nfe.EventoNFe().Evento[1].InfEvento.tpEvento);
    // The id is "ID", the event type 110110, the key and the sequence number in two digits, so the
    // second letter ends in 02.
    EXPECT_EQ(QLatin1String("ID110110") + kChave + QLatin1String("02"),
              nfe.EventoNFe().Evento[1].InfEvento.id);
}

TEST_F(EventosNFe, ACorrectionLetterTheAuthorityRefusesIsNoSuccess)
{
    NotaFiscal &nota = nfeAutorizada();
    TInfEvento &cce = nfe.CartaCorrecao().CCe.Evento.New()->InfEvento;
    cce.chNFe = nota.NumID();
    cce.CNPJ = kCNPJ;
    cce.dhEvento = emissao().addDays(1);
    cce.nSeqEvento = 1;
    cce.detEvento.xCorrecao = QStringLiteral("Endereço de entrega: Rua das Flores, 100");
    // The batch is processed (128), but this document's only result is a refusal (573).
    sefaz.queueBody(kEvento, respostaCom(QStringLiteral("evento-128.xml"),
                                         {{kChave, QStringLiteral("#")},
                                          {kChave2, kChave},
                                          {QStringLiteral("#"), kChave2}}));

    // A refused letter is reported by the result false, whereas the refused cancellation above
    // raises an error. Callers have to check the return value here.
    EXPECT_FALSE(nfe.EnviarCartaCorrecao(6));
    EXPECT_EQ(573, nfe.EventoNFe().Evento[0].RetInfEvento.cStat);
    EXPECT_TRUE(nfe.EventoNFe().Evento[0].RetInfEvento.NomeArquivo.isEmpty());
}

TEST_F(EventosNFe, EventForAKeyThatIsNotLoadedIsRefused)
{
    novaNFe();
    TInfEvento &evento = nfe.EventoNFe().Evento.New()->InfEvento;
    // The loaded note has another key, so the event has no document to refer to and is stopped
    // before the server is contacted.
    evento.chNFe = kChave2;
    evento.tpEvento = teCCe;
    EXPECT_EQ(QStringLiteral("Não existe NFe com a chave [") + kChave2 + QStringLiteral("] carregada"),
              erroDe([&] { nfe.EnviarEvento(1); }));
    EXPECT_TRUE(sefaz.received().isEmpty());
}

// ---- situation, voiding, registry, CSC, distribution -----------------------------------

class ConsultasNFe : public ComponenteNFe
{
};

TEST_F(ConsultasNFe, CancelledSituationUpdatesTheDocumentOnlyWhenAskedTo)
{
    // False comes first because the -NFeDFe.xml file written in the second round would otherwise
    // still be in the folder when the first expects none.
    for (const bool atualizar : {false, true}) {
        SCOPED_TRACE(atualizar);
        // Both rounds use the same component and the same key, so the note of the first has to go
        // before a new one is authorised.
        nfe.NotasFiscais().Clear();
        NotaFiscal &nota = nfeAutorizada();
        // Kept to show that the XML stays exactly as authorised when the update is switched off.
        const QString autorizada = nota.XMLOriginal();
        nfe.Configuracoes().Geral().SetAtualizarXMLCancelado(atualizar);
        sefaz.queueBody(kConsulta, respostaCom(QStringLiteral("situacao-101.xml"),
                                               {{QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="),
                                                 nota.NFe().signature.DigestValue}}));

        TNFeConsulta &consulta = *nfe.WebServices().Consulta;
        // The key may be given in printed form; the blanks are dropped, as the comparison after
        // the query shows.
        consulta.SetNFeChave(QStringLiteral("3519 0811 2223 3300 0181 5500 1000 0000 5710 0000 0095"));
        EXPECT_TRUE(consulta.Executar());

        EXPECT_EQ(kChave, consulta.NFeChave());
        // The status changes to 101 in both rounds. The setting decides whether the document's
        // protocol and XML follow it.
        EXPECT_EQ(101, nota.cStat());
        EXPECT_TRUE(nota.Cancelada());
        // The protocol is the cancellation's, not the authorisation's.
        EXPECT_EQ(QStringLiteral("135190000000301"), consulta.Protocolo);
        if (atualizar) {
            EXPECT_EQ(QStringLiteral("135190000000301"), nota.NFe().procNFe.nProt);
            EXPECT_TRUE(nota.XMLOriginal().contains(QLatin1String("<cStat>101</cStat>")));
        } else {
            EXPECT_EQ(QStringLiteral("135190000000002"), nota.NFe().procNFe.nProt);
            EXPECT_EQ(autorizada, nota.XMLOriginal());
        }
        // The query result joins the processed document and its events in one NFeDFe text, so both
        // ends of it are checked.
        EXPECT_TRUE(consulta.RetNFeDFe.startsWith(
            QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><nfeProc")));
        EXPECT_TRUE(consulta.RetNFeDFe.endsWith(QLatin1String("</procEventoNFe></NFeDFe>")));
        const QStringList nfedfe = arquivosTerminadosEm(docs(), kChave + QLatin1String("-NFeDFe.xml"));
        EXPECT_EQ(atualizar ? 1 : 0, nfedfe.size());
    }
}

TEST_F(ConsultasNFe, ConsultarWithAKeyEmptiesTheListAndAnInvalidKeyIsRefused)
{
    novaNFe();
    // The digest needs no replacement here: the loaded note is discarded, so there is no document
    // to compare the answer with.
    sefaz.queue(kConsulta, {QStringLiteral("situacao-100.xml")});
    EXPECT_TRUE(nfe.Consultar(kChave));
    EXPECT_EQ(0, nfe.NotasFiscais().Count());
    EXPECT_EQ(100, nfe.WebServices().Consulta->cStat);

    // The setter already refuses a malformed key, before any request is built.
    EXPECT_EQ(QStringLiteral("Chave \"123\" inválida."),
              erroDe([&] { nfe.WebServices().Consulta->SetNFeChave(QStringLiteral("123")); }));
    // The list is still empty after the query by key, so with no key given there is nothing to ask
    // about.
    EXPECT_EQ(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"),
              erroDe([&] { nfe.Consultar(); }));
}

TEST_F(ConsultasNFe, VoidingKeepsAProofFor102And563ButOnly102Succeeds)
{
    const QString justificativa = QStringLiteral("Numeracao pulada por falha no sistema");
    // The two answers are used in turn: the first call gets 102, the second 563 for the same
    // number range.
    sefaz.queue(QStringLiteral("NfeInutilizacao"),
                {QStringLiteral("inutilizacao-102.xml"), QStringLiteral("inutilizacao-563.xml")});

    EXPECT_TRUE(nfe.Inutilizar(kCNPJ, justificativa, 2019, 1, 10, 12));
    // The service object is reused by the second call, so this reference shows the results of
    // whichever call came last.
    TNFeInutilizacao &inu = *nfe.WebServices().Inutilizacao;
    EXPECT_EQ(102, inu.cStat);
    const QString prova = lerArquivo(inu.NomeArquivo);
    EXPECT_TRUE(inu.NomeArquivo.endsWith(QLatin1String("-procInutNFe.xml")));
    EXPECT_TRUE(prova.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" xmlns=")));
    EXPECT_TRUE(prova.contains(QLatin1String("<Signature")));
    EXPECT_TRUE(prova.contains(QLatin1String("<retInutNFe")));
    EXPECT_EQ(prova, inu.XML_ProcInutNFe);

    // Removing the first proof makes the last check meaningful: a file found there afterwards was
    // written by the second call.
    QFile::remove(inu.NomeArquivo);
    const QString erro = erroDe([&] { nfe.Inutilizar(kCNPJ, justificativa, 2019, 1, 10, 12); });
    EXPECT_EQ(563, inu.cStat);
    // erroDe() returns a text beginning with "<nothing" when no error was raised, so this demands
    // an error without fixing its wording.
    EXPECT_FALSE(erro.startsWith(QLatin1String("<nothing")));
    EXPECT_TRUE(QFile::exists(inu.NomeArquivo));
}

TEST_F(ConsultasNFe, VoidingInputsAreCheckedBeforeAnythingIsSent)
{
    // The check digits are wrong, 00 instead of 81. The message shows the number without its
    // punctuation, so it was reduced to digits before the check.
    EXPECT_EQ(QStringLiteral("CNPJ: 11222333000100, inválido."),
              erroDe([&] { nfe.Inutilizar(QStringLiteral("11.222.333/0001-00"),
                                          QStringLiteral("Numeracao pulada por falha"), 2019,
                                          1, 1, 2); }));
    // Five characters are below the minimum of 15; the blank text further down counts as missing
    // and gets a different message.
    EXPECT_EQ(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal "
                             "Eletronica deve ter no minimo 15 caracteres"),
              erroDe([&] { nfe.Inutilizar(kCNPJ, QStringLiteral("curta"), 2019, 1, 1, 2); }));
    EXPECT_EQ(QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota "
                             "Fiscal Eletronica"),
              erroDe([&] { nfe.Inutilizar(kCNPJ, QStringLiteral("   "), 2019, 1, 1, 2); }));
    EXPECT_TRUE(sefaz.received().isEmpty());
}

TEST_F(ConsultasNFe, MatoGrossoRegistryUsesItsOwnBodyElement)
{
    TNFeConsultaCadastro &cad = *nfe.WebServices().ConsultaCadastro;
    sefaz.queue(QStringLiteral("NfeConsultaCadastro"),
                {QStringLiteral("cadastro-111.xml"), QStringLiteral("cadastro-112.xml")});
    cad.UF = QStringLiteral("MT");
    // Setting the CNPJ afterwards clears the IE, so the query carries one identifier, the one set
    // last.
    cad.SetIE(QStringLiteral("131234567"));
    cad.SetCNPJ(kCNPJ);
    EXPECT_TRUE(cad.IE().isEmpty());
    EXPECT_TRUE(cad.Executar());
    const QString mt = corpo(sefaz.received(QStringLiteral("NfeConsultaCadastro")).at(0));
    // For MT an extra consultaCadastro element carries the namespace, and nfeDadosMsg inside it
    // has none.
    EXPECT_TRUE(mt.contains(QLatin1String("<consultaCadastro xmlns=")));
    EXPECT_TRUE(mt.contains(QLatin1String("><nfeDadosMsg><ConsCad")));
    EXPECT_EQ(QStringLiteral("nfeDadosMsg"), cad.BodyElement());

    // The same object now asks another state, which shows that nothing of the special body form
    // stays behind from the first call.
    cad.UF = QStringLiteral("SP");
    EXPECT_TRUE(cad.Executar());
    EXPECT_EQ(112, cad.cStat);
    const QString sp = corpo(sefaz.received(QStringLiteral("NfeConsultaCadastro")).at(1));
    EXPECT_FALSE(sp.contains(QLatin1String("consultaCadastro xmlns")));
    EXPECT_TRUE(sp.contains(QLatin1String("<nfeDadosMsg xmlns=")));
    EXPECT_FALSE(sp.contains(QLatin1String("<nfeDadosMsg><ConsCad")));
}

TEST_F(ConsultasNFe, StatusAndCscAnswers)
{
    sefaz.queue(QStringLiteral("NfeStatusServico"),
                {QStringLiteral("status-107.xml"), QStringLiteral("status-108.xml")});
    TNFeStatusServico &status = *nfe.WebServices().StatusServico;
    // 107 counts as success and 108 does not, yet 108 raises no error: Executar() returns false,
    // and the details are in the fields.
    EXPECT_TRUE(status.Executar());
    EXPECT_EQ(107, status.cStat);
    EXPECT_FALSE(status.Executar());
    EXPECT_EQ(status.xMotivo + QLatin1String("\r\n") + status.xObs, status.Msg());
    // Makes sure the comparison above really joined two texts; with an empty xObs the second part
    // would go untested.
    EXPECT_FALSE(status.xObs.isEmpty());

    sefaz.queue(QStringLiteral("AdministrarCSCNFCe"), {QStringLiteral("csc-150.xml")});
    // This service takes the root of the CNPJ, its first eight digits, and not all fourteen.
    EXPECT_TRUE(nfe.AdministrarCSC(QStringLiteral("11222333"), ioConsultaCSC, 0, QString()));
    EXPECT_EQ(2, nfe.WebServices().AdministrarCSCNFCe->retAdmCSCNFCe().dadosCsc.Count());
    const QString pedido = corpo(sefaz.received(QStringLiteral("AdministrarCSCNFCe")).at(0));
    EXPECT_TRUE(pedido.contains(QLatin1String("<raizCNPJ>11222333</raizCNPJ>")));

    // A message the caller built, to an address the caller gives; nothing is kept on disk.
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    // Earlier calls may have left files, so the number before is compared with the number after
    // instead of with zero.
    const int copias = arquivosTerminadosEm(docs(), QStringLiteral(".xml")).size();
    TNFeEnvioWebService &envio = *nfe.WebServices().EnvioWebService;
    envio.URLEnvio = sefaz.url(QStringLiteral("NfeStatusServico"));
    envio.SoapActionEnvio =
        QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    envio.XMLEnvio = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                    "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                                    "<xServ>STATUS</xServ></consStatServ>");
    EXPECT_TRUE(envio.Executar());
    // The caller sets no version; it is read from the versao attribute of the message.
    EXPECT_EQ(QStringLiteral("4.00"), envio.Versao());
    EXPECT_TRUE(envio.RetWS().startsWith(QLatin1String("<nfeResultMsg")));
    EXPECT_TRUE(corpo(sefaz.received(QStringLiteral("NfeStatusServico")).last())
                    .contains(envio.XMLEnvio));
    EXPECT_EQ(copias, arquivosTerminadosEm(docs(), QStringLiteral(".xml")).size());
}

TEST_F(ConsultasNFe, DistributionWritesDocumentsNamedFromTheirKeys)
{
    const QString nfeProc = nfeAutorizada().XMLOriginal();
    nfe.Configuracoes().Arquivos().DownloadNFe.PathDownload = docs() + QLatin1String("recebidos");
    // Adds a fourth document by replacing the closing tag of the list with a docZip element
    // followed by that same tag. Its content is the note authorised above, so its key is known.
    sefaz.queueBody(QStringLiteral("NfeDistribuicaoDFe"),
                    respostaCom(QStringLiteral("distribuicao-138.xml"),
                                {{QStringLiteral("</loteDistDFeInt>"),
                                  QStringLiteral("<docZip NSU=\"000000000000125\" "
                                                 "schema=\"procNFe_v4.00.xsd\">")
                                      + docZip(nfeProc)
                                      + QStringLiteral("</docZip></loteDistDFeInt>")}}));

    EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, kCNPJ, QStringLiteral("0")));

    // The list follows the order of the answer and names documents even when they are not written
    // to disk, as the event summary checked below shows.
    const QStringList lista = nfe.WebServices().DistribuicaoDFe->ListaArqs();
    ASSERT_EQ(4, lista.size()) << lista.join(' ').toStdString();
    EXPECT_TRUE(lista[0].endsWith(QLatin1String("-resNFe.xml")));
    EXPECT_TRUE(lista[1].endsWith(QLatin1String("-resEventoNFe.xml")));
    EXPECT_TRUE(lista[2].endsWith(QLatin1String("-procEventoNFe.xml")));
    EXPECT_EQ(kChave + QLatin1String("-nfe.xml"), lista[3]);
    for (const QString &nome : lista) {
        // The part before the first "-" has to be digits alone, so a file can be traced to its
        // document or event by name.
        const QString semSufixo = nome.section(QLatin1Char('-'), 0, 0);
        EXPECT_TRUE(FiscalText::isAllDigits(semSufixo)) << nome.toStdString();
    }
    EXPECT_EQ(1, arquivosTerminadosEm(docs() + QLatin1String("recebidos"), lista[0]).size());
    // Events are written only when the configuration asks for them.
    EXPECT_TRUE(arquivosTerminadosEm(docs(), lista[1]).isEmpty());
    const QStringList completa = arquivosTerminadosEm(docs() + QLatin1String("recebidos"),
                                                      kChave + QLatin1String("-nfe.xml"));
    ASSERT_EQ(1, completa.size());
    for (const QString &arquivo : completa)
        EXPECT_TRUE(lerArquivo(arquivo).contains(QLatin1String("<nfeProc")));

    sefaz.queue(QStringLiteral("NfeDistribuicaoDFe"), {QStringLiteral("distribuicao-137.xml")});
    EXPECT_TRUE(nfe.DistribuicaoDFePorChaveNFe(35, kCNPJ, kChave));
    // A search that finds nothing still succeeds, and the list has to be emptied, or the four
    // names of the previous call would look like new documents.
    EXPECT_TRUE(nfe.WebServices().DistribuicaoDFe->ListaArqs().isEmpty());
}

// ---- addresses, keys and schema identification -------------------------------------------

class EnderecosNFCe : public ComponenteNFe
{
};

TEST_F(EnderecosNFCe, QrCodeVersionsAndTheirHexadecimalCase)
{
    TGeralConfNFe &geral = nfe.Configuracoes().Geral();
    const QString chave = nfe_teste::chaveDe(65, 58);
    const QString digest = QStringLiteral("MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=");
    // Fixes everything except state and key, so differences between the addresses below come from
    // those two or from the configured version.
    const auto qr = [&](int uf, const QString &key) {
        return nfe.GetURLQRCode(uf, taHomologacao, key, QString(), emissao(), c(42), c(0),
                                digest, 4.00);
    };

    geral.SetVersaoQRCode(veqr100);
    // The hexadecimal is the start of "2019-"; the hyphen, 2d or 2D, is where the case shows.
    // State 35 writes it in lower case, 33 in upper case.
    EXPECT_TRUE(qr(35, chave).contains(QLatin1String("&dhEmi=323031392d")));
    EXPECT_TRUE(qr(33, chave).contains(QLatin1String("&dhEmi=323031392D")));
    EXPECT_TRUE(qr(33, chave).contains(QLatin1String("&cIdToken=000001&cHashQRCode=")));

    geral.SetVersaoQRCode(veqr200);
    const QString online = qr(35, chave);
    // The second form holds key, version, environment and token id without leading zeros, then the
    // hash. The comparison stops at the last bar because the hash is not worked out here.
    EXPECT_EQ(sefaz.url(QStringLiteral("URL-QRCode")) + QLatin1String("?p=") + chave
                  + QLatin1String("|2|2|1|"),
              online.left(online.lastIndexOf(QLatin1Char('|')) + 1));
    // Just the key changes, with emission type 9 in place of the normal one, and that selects the
    // offline form. It adds the day (10), the total and the digest in hexadecimal before the token
    // id.
    const QString chaveOffline = GerarChaveAcesso(35, emissao(), kCNPJ, 1, 58, 9, 12345678, 65);
    const QString offline = qr(35, chaveOffline);
    EXPECT_TRUE(offline.contains(chaveOffline + QLatin1String("|2|2|10|42.00|")
                                 + QString::fromLatin1(digest.toLatin1().toHex()) + QLatin1String("|1|")))
        << offline.toStdString();
    // A layout before 4.00 always gets the first form.
    EXPECT_EQ(veqr000, nfe.AjustarVersaoQRCode(veqr200, ve310));

    // The hash cannot be formed without the CSC, so an error is raised instead of returning an
    // address the authority would refuse.
    geral.SetCSC(QString());
    EXPECT_EQ(QStringLiteral("CSC (Código de Segurança do Contribuinte) não informado nas "
                             "configurações: impossível gerar o QR-Code da NFC-e"),
              erroDe([&] { qr(35, chave); }));
}

TEST_F(EnderecosNFCe, NfceOfLayout310GetsQrCodeButNoConsultationAddress)
{
    NotaFiscal &nota = nfe.NotasFiscais().Add();
    preencherNFCe(nota.NFe());
    // The version has to be set before signing, because Assinar() also fills in the QR code and
    // decides on the consultation address.
    nota.NFe().infNFe.SetVersao(3.10);
    nota.Assinar();
    EXPECT_TRUE(nota.NFe().infNFeSupl.qrCode.contains(QLatin1String("?chNFe=")));
    EXPECT_TRUE(nota.NFe().infNFeSupl.urlChave.isEmpty());
}

TEST(TTucaNFe, ContingencyKeyOfForeignRecipientAndItsCheckDigit)
{
    TTucaNFe nfe;
    TNFe doc;
    preencherNFe(doc);
    doc.Ide.tpEmis = teFSDA;
    doc.Total.ICMSTot.vNF = c(1234.565);
    doc.Total.ICMSTot.vST = c(1);
    // The 35 digits are state 33, emission type 5, the recipient's CNPJ, the total in 14 digits,
    // two digits for own and substitution ICMS, and the day. The total is in cents and rounded:
    // 1234.565 becomes 123457.
    EXPECT_EQ(QStringLiteral("33") + QStringLiteral("5") + QStringLiteral("11444777000161")
                  + QStringLiteral("00000000123457") + QStringLiteral("11") + QStringLiteral("10"),
              nfe.GerarChaveContingencia(doc).left(35));

    // A recipient abroad has neither a state code nor a CNPJ, so 99 and fourteen zeros take their
    // places; the length stays 36 with the check digit.
    doc.Dest.EnderDest.UF = QStringLiteral("EX");
    const QString chave = nfe.GerarChaveContingencia(doc);
    ASSERT_EQ(36, chave.size());
    EXPECT_TRUE(chave.startsWith(QLatin1String("995") + QString(14, QLatin1Char('0'))));
    // Weights run from 2 to 9 and start again, counted from the right. The digit is 11 minus the
    // remainder of the sum by 11, or 0 for remainders 0 and 1: a sum of 378 leaves 4 and gives 7.
    static const QString pesos = QStringLiteral("43298765432987654329876543298765432");
    int soma = 0;
    for (int i = 0; i < 35; ++i)
        soma += chave.at(i).digitValue() * pesos.at(i).digitValue();
    const int resto = soma % 11;
    EXPECT_EQ(resto <= 1 ? 0 : 11 - resto, chave.at(35).digitValue());

    doc.Dest.EnderDest.UF = QStringLiteral("RJ");
    doc.Dest.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    EXPECT_TRUE(nfe.GerarChaveContingencia(doc).endsWith(QLatin1Char('0')));
}

TEST(TTucaNFe, IdentifiesTheSchemaOfADocumentText)
{
    TTucaNFe nfe;
    // The texts are fragments with unclosed elements, so the schema has to be found by searching
    // and not by parsing. For events the type decides, with blanks around it ignored; a text that
    // matches nothing, like the last, counts as an NF-e.
    const struct
    {
        const char *texto;
        TSchemaNFe schema;
    } casos[] = {
        {"<NFe><infNFe Id=\"x\">", schNfe},
        {"<infCanc>", schcancNFe},
        {"<inutNFe><infInut>", schInutNFe},
        {"<infEvento><tpEvento> 110111 </tpEvento>", schEnvEventoCancNFe},
        {"<infEvento><tpEvento>210240</tpEvento>", schEnvConfRecebto},
        {"<infEvento><tpEvento>110140</tpEvento>", schEnvEPEC},
        {"<infEvento><tpEvento>110110</tpEvento>", schEnvCCe},
        {"<outro/>", schNfe},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(caso.schema, nfe.IdentificaSchema(QString::fromLatin1(caso.texto))) << caso.texto;
}
