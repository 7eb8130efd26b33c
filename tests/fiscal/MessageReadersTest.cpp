/*
 * Feeds canned web service answers, and some built in place, to the message readers and checks the
 * fields they fill. The path is the same throughout: the text goes into the reader's
 * Leitor.Arquivo, LerXml or LerXML is called and must say whether the expected root was found, and
 * only then are the fields compared. Counts are asserted before a list is indexed, because a
 * failed ASSERT leaves the test while a failed EXPECT goes on. Some tests read twice with one
 * object to pin down what a second read clears, keeps or appends. The stored request, event and
 * ini forms are read through their own loading methods, from text or from a temporary file.
 */
#include "MessageTestSupport.h"

#include "dfe/services/messages/AdmCSCNFCe.h"
#include "dfe/services/messages/ConsCad.h"
#include "dfe/services/messages/ConsReciDFe.h"
#include "dfe/services/messages/ConsSitNFe.h"
#include "dfe/services/messages/ConsStatServ.h"
#include "dfe/services/messages/DistDFeInt.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/messages/InutNFe.h"
#include "dfe/services/messages/RetEnvNFe.h"
#include "dfe/services/messages/RetEventoNFe.h"
#include "platform/Compression.h"

#include <QTemporaryDir>

using namespace MessageTest;
using nfe_teste::quando;

namespace {

// Hands back a reader loaded with the text but not yet read, so that the caller can assert on the
// read itself or set fields before it. The default argument needs a default constructor; readers
// built with a document name, such as TRetDistDFeInt, are set up by hand in the tests.
template <typename Leitor>
Leitor ler(const QString &texto, Leitor leitor = Leitor())
{
    // The member Leitor is looked up in the object, so it does not clash with the template
    // parameter of the same name.
    leitor.Leitor.Arquivo = texto;
    return leitor;
}

// A distribution answer with one docZip of the bytes given.
QString distribuicaoCom(const QByteArray &docZip, const QString &schema,
                        const QString &nsu = QStringLiteral("000000000000200"))
{
    // The three values go into one arg call, which replaces all the markers in a single pass, so a
    // percent sign inside a value could not be taken for a marker. The default NSU, ending in 200,
    // is the one the error messages further down are expected to quote.
    return QStringLiteral("<retDistDFeInt versao=\"1.01\"><tpAmb>2</tpAmb><cStat>138</cStat>"
                          "<loteDistDFeInt><docZip NSU=\"%1\" schema=\"%2\">%3</docZip>"
                          "</loteDistDFeInt></retDistDFeInt>")
        .arg(nsu, schema, QString::fromLatin1(docZip.toBase64()));
}

} // namespace

TEST(MessageReaders, EveryCannedAnswerIsValidAgainstItsAnswerSchema)
{
    // Each row pairs an answer with the root element to cut out of its SOAP envelope and the
    // schema for that element. A new canned answer needs a row here to be validated.
    struct Caso
    {
        const char *arquivo, *raiz, *schema;
    } casos[] = {
        {"status-107.xml", "retConsStatServ", "retConsStatServ_v4.00.xsd"},
        {"status-108.xml", "retConsStatServ", "retConsStatServ_v4.00.xsd"},
        {"autorizacao-103.xml", "retEnviNFe", "retEnviNFe_v4.00.xsd"},
        {"autorizacao-104.xml", "retEnviNFe", "retEnviNFe_v4.00.xsd"},
        {"recibo-105.xml", "retConsReciNFe", "retConsReciNFe_v4.00.xsd"},
        {"recibo-104.xml", "retConsReciNFe", "retConsReciNFe_v4.00.xsd"},
        {"situacao-100.xml", "retConsSitNFe", "retConsSitNFe_v4.00.xsd"},
        {"situacao-101.xml", "retConsSitNFe", "retConsSitNFe_v4.00.xsd"},
        {"situacao-217.xml", "retConsSitNFe", "retConsSitNFe_v4.00.xsd"},
        {"cadastro-111.xml", "retConsCad", "retConsCad_v2.00.xsd"},
        {"cadastro-112.xml", "retConsCad", "retConsCad_v2.00.xsd"},
        {"inutilizacao-102.xml", "retInutNFe", "retInutNFe_v4.00.xsd"},
        {"inutilizacao-563.xml", "retInutNFe", "retInutNFe_v4.00.xsd"},
        {"evento-128.xml", "retEnvEvento", "retEnvEvento_v1.00.xsd"},
        {"distribuicao-137.xml", "retDistDFeInt", "retDistDFeInt_v1.01.xsd"},
        {"distribuicao-138.xml", "retDistDFeInt", "retDistDFeInt_v1.01.xsd"},
        {"distribuicao-138-zlib.xml", "retDistDFeInt", "retDistDFeInt_v1.01.xsd"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString texto = resposta(QLatin1String(c.arquivo));
        // An empty text ends the whole test, not just this row, so the rows after it are not
        // checked in that run.
        ASSERT_FALSE(texto.isEmpty());
        EXPECT_TRUE(texto.contains(QLatin1String("http://www.w3.org/2003/05/soap-envelope")));
        // The schema describes the inner answer, so the root is cut out of the envelope first.
        // Comparing with an empty string makes a failure print the problems found.
        EXPECT_EQ(problemas(elemento(texto, QLatin1String(c.raiz)), QLatin1String(c.schema)),
                  QString());
    }
    // The documents the distribution answer carries validate as well.
    TRetDistDFeInt dist(QStringLiteral("NFe"));
    dist.Leitor.Arquivo = resposta(QStringLiteral("distribuicao-138.xml"));
    ASSERT_TRUE(dist.LerXml());
    // The order follows the documents in the distribution answer: index 0 is checked against the
    // first schema, and so on. Reordering either side breaks the pairing.
    const char *schemas[] = {"resNFe_v1.01.xsd", "resEvento_v1.01.xsd", "procEventoNFe_v1.00.xsd"};
    ASSERT_EQ(dist.docZip.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(problemas(dist.docZip[i].XML, QLatin1String(schemas[i])), QString()) << i;
}

TEST(MessageReaders, StatusBatchAndReceiptAnswers)
{
    auto status = ler<TRetConsStatServ>(resposta(QStringLiteral("status-108.xml")));
    ASSERT_TRUE(status.LerXml());
    EXPECT_EQ(status.versao, QStringLiteral("4.00"));
    EXPECT_EQ(status.tpAmb, taHomologacao);
    EXPECT_EQ(status.cStat, 108);
    EXPECT_EQ(status.xMotivo, QStringLiteral("Serviço Paralisado Momentaneamente (curto prazo)"));
    EXPECT_EQ(status.cUF, 35);
    // The zone suffix is left aside, not applied.
    EXPECT_EQ(status.dhRecbto, quando(2019, 8, 2, 10, 11, 12));
    EXPECT_EQ(status.tMed, 45);
    EXPECT_EQ(status.dhRetorno, quando(2019, 8, 2, 11, 0, 0));
    EXPECT_EQ(status.xObs, QStringLiteral("Manutenção programada"));

    // The receipt number is kept as text, and it is the same one that the receipt answer read
    // below must return.
    auto lote = ler<TretEnvNFe>(resposta(QStringLiteral("autorizacao-103.xml")));
    ASSERT_TRUE(lote.LerXml());
    EXPECT_EQ(lote.cStat, 103);
    EXPECT_EQ(lote.infRec.nRec, QStringLiteral("351000000012345"));
    EXPECT_EQ(lote.infRec.tMed, 1);
    EXPECT_EQ(lote.infRec.dhRecbto, quando(2019, 8, 5, 10, 21, 0));

    TRetConsReciDFe recibo(QStringLiteral("NFe"));
    recibo.Leitor.Arquivo = resposta(QStringLiteral("recibo-104.xml"));
    ASSERT_TRUE(recibo.LerXML());
    EXPECT_EQ(recibo.nRec, QStringLiteral("351000000012345"));
    ASSERT_EQ(recibo.ProtDFe.Count(), 2);
    EXPECT_EQ(recibo.ProtDFe[0].chDFe, kChave);
    EXPECT_EQ(recibo.ProtDFe[0].cStat, 100);
    EXPECT_EQ(recibo.ProtDFe[0].Id, QStringLiteral("ID135190000000002"));
    EXPECT_EQ(recibo.ProtDFe[0].digVal, QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="));
    // The protocol's own XML is kept beside the parsed fields, beginning at its opening tag with
    // the version attribute in place.
    EXPECT_TRUE(recibo.ProtDFe[0].XMLprotDFe.startsWith(QLatin1String("<protNFe versao=\"4.00\">")));
    EXPECT_EQ(recibo.ProtDFe[1].chDFe, kChave2);
    EXPECT_EQ(recibo.ProtDFe[1].cStat, 110);
    // A second read appends.
    ASSERT_TRUE(recibo.LerXML());
    // Two protocols from the first read plus two from the second make four: the list is not
    // cleared, so code that polls with the same object has to expect the earlier protocols in it.
    EXPECT_EQ(recibo.ProtDFe.Count(), 4);

    // Still processing: protocols, even present, are not taken.
    QString processando = resposta(QStringLiteral("recibo-105.xml"));
    // Puts a protocol just before the closing tag of the 105 answer. Without it a count of zero
    // would prove nothing, as there would be no protocol for the reader to pass over.
    processando.replace(QLatin1String("</retConsReciNFe>"),
                        elemento(resposta(QStringLiteral("recibo-104.xml")),
                                 QStringLiteral("protNFe"))
                            + QLatin1String("</retConsReciNFe>"));
    TRetConsReciDFe emProcessamento(QStringLiteral("NFe"));
    emProcessamento.Leitor.Arquivo = processando;
    ASSERT_TRUE(emProcessamento.LerXML());
    EXPECT_EQ(emProcessamento.cStat, 105);
    EXPECT_EQ(emProcessamento.ProtDFe.Count(), 0);
}

TEST(MessageReaders, SituationAnswersWithProtocolCancellationAndEvents)
{
    auto autorizada = ler<TRetConsSitNFe>(resposta(QStringLiteral("situacao-100.xml")));
    ASSERT_TRUE(autorizada.LerXml());
    EXPECT_EQ(autorizada.cStat, 100);
    EXPECT_EQ(autorizada.chNfe, kChave);
    EXPECT_EQ(autorizada.protNFe.nProt, QStringLiteral("135190000000002"));
    EXPECT_EQ(autorizada.protNFe.cStat, 100);
    EXPECT_EQ(autorizada.protNFe.dhRecbto, quando(2019, 8, 5, 10, 21, 5));
    EXPECT_TRUE(autorizada.XMLprotNFe.startsWith(QLatin1String("<protNFe")));
    // With no cancellation in the answer the group's status is zero, which is how a caller tells
    // it from a cancelled document.
    EXPECT_EQ(autorizada.retCancNFe.cStat, 0);
    ASSERT_EQ(autorizada.procEventoNFe.Count(), 1);
    // A reference into the list held by autorizada, valid only while that object and its list stay
    // as they are.
    const TRetEventoNFe &cce = autorizada.procEventoNFe[0].RetEventoNFe;
    EXPECT_EQ(cce.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao,
              QStringLiteral("Endereco de entrega: Rua das Flores, 100"));
    // The signature points at the event's Id, which is "ID", the event type 110110, the 44-digit
    // key and the two-digit sequence 01.
    EXPECT_EQ(cce.signature.URI, QLatin1String("#ID110110") + kChave + QLatin1String("01"));
    ASSERT_EQ(cce.retEvento.Count(), 1);
    EXPECT_EQ(cce.retEvento[0].RetInfEvento.xEvento, QStringLiteral("Carta de Correção registrada"));
    EXPECT_TRUE(cce.XML.startsWith(QLatin1String("<procEventoNFe")));

    auto cancelada = ler<TRetConsSitNFe>(resposta(QStringLiteral("situacao-101.xml")));
    ASSERT_TRUE(cancelada.LerXml());
    // The authorisation protocol keeps its own 100 even though the document was cancelled; the 101
    // is found in the cancellation group. Looking at protNFe alone would therefore miss the
    // cancellation.
    EXPECT_EQ(cancelada.protNFe.cStat, 100);
    EXPECT_EQ(cancelada.retCancNFe.cStat, 101);
    EXPECT_EQ(cancelada.retCancNFe.chNFE, kChave);
    EXPECT_EQ(cancelada.retCancNFe.nProt, QStringLiteral("135190000000301"));
    ASSERT_EQ(cancelada.procEventoNFe.Count(), 2);
    EXPECT_EQ(cancelada.procEventoNFe[1].RetEventoNFe.InfEvento.tpEvento, teCancelamento);
    EXPECT_EQ(cancelada.procEventoNFe[1].RetEventoNFe.InfEvento.detEvento.xJust,
              QStringLiteral("Venda desfeita a pedido do cliente"));

    // A rejection reads the header only: the protocol keeps what it had, the rest empties.
    QString rejeicao = resposta(QStringLiteral("situacao-101.xml"));
    // The match has to be exact. If the canned wording changed, replace would find nothing, the
    // header would keep its old status and the check for 217 below would fail.
    rejeicao.replace(QLatin1String("<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado"
                                   "</xMotivo><cUF>"),
                     QLatin1String("<cStat>217</cStat><xMotivo>Rejeicao: NF-e nao consta na "
                                   "base de dados da SEFAZ</xMotivo><cUF>"));
    // The same object is used again on purpose, since what is kept or cleared shows only on a
    // reader that already holds values.
    cancelada.Leitor.Arquivo = rejeicao;
    ASSERT_TRUE(cancelada.LerXml());
    EXPECT_EQ(cancelada.cStat, 217);
    EXPECT_EQ(cancelada.protNFe.nProt, QStringLiteral("135190000000002"));
    // The first read left 101 here, so zero means the old cancellation was cleared and not merely
    // left unread.
    EXPECT_EQ(cancelada.retCancNFe.cStat, 0);
    // Two events again, not four: here a second read does not pile up on the first, unlike the
    // protocols of the receipt reader.
    EXPECT_EQ(cancelada.procEventoNFe.Count(), 2) << "events of the document are still read";
}

TEST(MessageReaders, RegistryAnswers)
{
    auto dois = ler<TRetConsCad>(resposta(QStringLiteral("cadastro-112.xml")));
    ASSERT_TRUE(dois.LerXML());
    EXPECT_EQ(dois.versao, QStringLiteral("2.00"));
    EXPECT_EQ(dois.cStat, 112);
    EXPECT_EQ(dois.dhCons, quando(2019, 8, 7, 14, 30));
    ASSERT_EQ(dois.InfCad.Count(), 2);
    const TInfCadCollectionItem &primeiro = dois.InfCad[0];
    // A CNPJ has 14 digits, so 4252011000110 comes back as 04252011000110 and can be compared with
    // CNPJs from other sources.
    EXPECT_EQ(primeiro.CNPJ, QStringLiteral("04252011000110")) << "13 digits get a leading zero";
    // An ampersand must be escaped in XML, so a bare one in the expected name shows that the
    // reader decodes entities.
    EXPECT_EQ(primeiro.xNome, QStringLiteral("DISTRIBUIDORA IRMÃOS & CIA"));
    EXPECT_EQ(primeiro.IE, QStringLiteral("222222222226"));
    EXPECT_EQ(primeiro.cSit, 1);
    EXPECT_EQ(primeiro.indCredCTe, 4);
    EXPECT_EQ(primeiro.CNAE, 4751201);
    EXPECT_EQ(primeiro.dIniAtiv, QDate(2010, 1, 15));
    EXPECT_EQ(primeiro.xRegApur, QStringLiteral("NORMAL - REGIME PERIÓDICO DE APURAÇÃO"));
    EXPECT_EQ(primeiro.cMun, 3550308);
    // The postal code is a number here, so the leading zero of an eight-digit code such as
    // 01001000 is lost and must be put back when it is shown.
    EXPECT_EQ(primeiro.CEP, 1001000);
    EXPECT_EQ(dois.CNPJ, dois.InfCad[1].CNPJ);
    EXPECT_EQ(dois.CNPJ, kCNPJ);

    // No registration found: one empty record.
    QString nenhum = resposta(QStringLiteral("cadastro-111.xml"));
    // Removes the only registration from the answer and leaves the rest, so the root is still
    // found and the read succeeds.
    nenhum.replace(elemento(nenhum, QStringLiteral("infCad")), QString());
    auto vazio = ler<TRetConsCad>(nenhum);
    ASSERT_TRUE(vazio.LerXML());
    // Because of this empty record a count of one does not prove that a registration exists; the
    // caller has to look at the status or at the record's fields.
    ASSERT_EQ(vazio.InfCad.Count(), 1);
    EXPECT_EQ(vazio.InfCad[0].IE, QString());
    EXPECT_EQ(vazio.InfCad[0].cSit, 0);
}

TEST(MessageReaders, VoidingAnswersAndStoredRequests)
{
    auto homologada = ler<TRetInutNFe>(resposta(QStringLiteral("inutilizacao-102.xml")));
    ASSERT_TRUE(homologada.LerXml());
    EXPECT_EQ(homologada.cStat, 102);
    EXPECT_EQ(homologada.nProt, QStringLiteral("135190000000400"));
    EXPECT_EQ(homologada.nNFIni, 10);
    EXPECT_EQ(homologada.nNFFin, 12);
    EXPECT_EQ(homologada.Modelo, 55);
    auto recusada = ler<TRetInutNFe>(resposta(QStringLiteral("inutilizacao-563.xml")));
    ASSERT_TRUE(recusada.LerXml());
    EXPECT_EQ(recusada.cStat, 563);
    // A refused voiding still reads successfully. The return value tells that the answer was
    // understood, not that the request was granted, and the protocol number stays empty.
    EXPECT_EQ(recusada.nProt, QString());

    // A processed voiding (signed request followed by the answer) fills both sides.
    TinutNFe pedido;
    // The range 10 to 12 and model 55 repeat what the canned 102 answer holds, so that request and
    // answer describe the same voiding when they are joined below.
    pedido.tpAmb = taHomologacao;
    pedido.cUF = 35;
    pedido.ano = 19;
    pedido.CNPJ = kCNPJ;
    pedido.modelo = 55;
    pedido.serie = 1;
    pedido.nNFIni = 10;
    pedido.nNFFin = 12;
    pedido.xJust = QStringLiteral("Numeracao pulada por falha");
    pedido.Versao = QStringLiteral("4.00");
    // Has to run before signing, which takes the text from Gerador.ArquivoFormatoXML.
    pedido.GerarXML();
    auto ssl = SecurityTest::facade();
    const QString assinado = ssl->Assinar(pedido.Gerador.ArquivoFormatoXML,
                                          QStringLiteral("inutNFe"), QStringLiteral("infInut"));
    // The signed request comes first and the answer second, inside one root, and the result is
    // validated before it is read, so a failure further down points at the reader and not at the
    // sample.
    const QString processado = QLatin1String("<ProcInutNFe versao=\"4.00\" xmlns=\"")
        + QLatin1String("http://www.portalfiscal.inf.br/nfe\">") + assinado
        + elemento(resposta(QStringLiteral("inutilizacao-102.xml")), QStringLiteral("retInutNFe"))
        + QLatin1String("</ProcInutNFe>");
    EXPECT_EQ(problemas(processado, "procInutNFe_v4.00.xsd"), QString());
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("inu.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(processado.toUtf8());
    // Closing flushes the buffered bytes; LerXML then opens the file again by its path.
    f.close();
    TinutNFe lido;
    ASSERT_TRUE(lido.LerXML(arquivo));
    EXPECT_EQ(lido.ID, pedido.ID);
    EXPECT_EQ(lido.Versao, QStringLiteral("4.00"));
    EXPECT_EQ(lido.xJust, QStringLiteral("Numeracao pulada por falha"));
    EXPECT_EQ(lido.signature.URI, QLatin1Char('#') + pedido.ID);
    EXPECT_FALSE(lido.signature.SignatureValue.isEmpty());
    EXPECT_EQ(lido.RetInutNFe.nProt, QStringLiteral("135190000000400"));
    // The justification and the Id expected on the answer side are those of the request, so either
    // side can be used on its own after the read.
    EXPECT_EQ(lido.RetInutNFe.xJust, QStringLiteral("Numeracao pulada por falha"));
    EXPECT_EQ(lido.RetInutNFe.Id, pedido.ID);

    // The answer alone: the request's fields come from the answer's own group.
    TinutNFe soResposta;
    ASSERT_TRUE(soResposta.LerXMLFromString(resposta(QStringLiteral("inutilizacao-102.xml"))));
    EXPECT_EQ(soResposta.nNFFin, 12);
    EXPECT_EQ(soResposta.CNPJ, kCNPJ);
    EXPECT_EQ(soResposta.tpAmb, taHomologacao);
}

TEST(MessageReaders, EventAnswersAndStoredEvents)
{
    auto lote = ler<TRetEventoNFe>(resposta(QStringLiteral("evento-128.xml")));
    ASSERT_TRUE(lote.LerXml());
    EXPECT_EQ(lote.idLote, 1);
    // The batch status only says that the batch was processed. Under the same 128 the first event
    // was registered with 135 and the second refused with 573, so success has to be judged event
    // by event.
    EXPECT_EQ(lote.cStat, 128);
    ASSERT_EQ(lote.retEvento.Count(), 2);
    const TRetInfEvento &aceito = lote.retEvento[0].RetInfEvento;
    EXPECT_EQ(aceito.cStat, 135);
    EXPECT_EQ(aceito.tpEvento, teCancelamento);
    EXPECT_EQ(aceito.nProt, QStringLiteral("135190000000301"));
    EXPECT_EQ(aceito.dhRegEvento, quando(2019, 8, 6, 9, 0, 5));
    EXPECT_TRUE(aceito.XML.startsWith(QLatin1String("<infEvento>")));
    const TRetInfEvento &duplicado = lote.retEvento[1].RetInfEvento;
    EXPECT_EQ(duplicado.cStat, 573);
    EXPECT_EQ(duplicado.chNFe, kChave2);
    EXPECT_EQ(duplicado.nProt, QString());

    // A stored processed event: the request with its signature, and its result.
    TRetDistDFeInt dist(QStringLiteral("NFe"));
    dist.Leitor.Arquivo = resposta(QStringLiteral("distribuicao-138.xml"));
    ASSERT_TRUE(dist.LerXml());
    const QString procEvento = dist.docZip[2].XML;
    TEventoNFe eventos;
    ASSERT_TRUE(eventos.LerXMLFromString(procEvento));
    ASSERT_EQ(eventos.Evento.Count(), 1);
    const TInfEventoCollectionItem &item = eventos.Evento[0];
    EXPECT_EQ(item.InfEvento.tpEvento, teCancelamento);
    // Read from XML the version comes back as "1", while the ini batch further down gets "1.00",
    // so the two cannot be compared as plain text.
    EXPECT_EQ(item.InfEvento.versaoEvento, QStringLiteral("1"));
    EXPECT_EQ(item.InfEvento.cOrgao(), 35);
    EXPECT_EQ(item.InfEvento.detEvento.nProt, QStringLiteral("135190000000002"));
    // A cancellation has no conditions of use: reading gives the correction letter's.
    EXPECT_EQ(item.InfEvento.detEvento.xCondUso(), CONDICOES_USO_CCE);
    EXPECT_EQ(item.signature.DigestValue, QStringLiteral("vFL68WETQ+mvj1aJAMDx+oVi928="));
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    EXPECT_EQ(item.RetInfEvento.CNPJDest, QStringLiteral("44555666000135"));
    EXPECT_EQ(item.RetInfEvento.emailDest, QStringLiteral("compras@cliente.com.br"));

    // A request alone is an event without result; a text without either reads nothing
    // but still appends an empty event.
    EXPECT_TRUE(eventos.LerXMLFromString(elemento(procEvento, QStringLiteral("evento"))));
    // The result is looked up at index 1 because LerXMLFromString adds to the batch and leaves the
    // first event in place.
    EXPECT_EQ(eventos.Evento[1].RetInfEvento.cStat, 0);
    EXPECT_FALSE(eventos.LerXMLFromString(QStringLiteral("<outro/>")));
    // The stored event, the lone request and the empty event of the failed read make three. A
    // caller that loads several texts must check the return value, since the count grows even on
    // failure.
    EXPECT_EQ(eventos.Evento.Count(), 3);

    // A result with a CPF recipient and pending keys; 110112 is a cancellation by substitution.
    auto resultado = ler<TRetEventoNFe>(QStringLiteral(
        "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>135</cStat>"
        "<tpEvento>110112</tpEvento><CPFDest>52998224725</CPFDest>"
        "<chNFePend>111</chNFePend><chNFePend>222</chNFePend></infEvento></retEvento>"));
    ASSERT_TRUE(resultado.LerXml());
    // A lone retEvento as the root is accepted as well and gives a list of one; with no batch
    // around it, idLote stays zero.
    ASSERT_EQ(resultado.retEvento.Count(), 1);
    const TRetInfEvento &r = resultado.retEvento[0].RetInfEvento;
    // The recipient's CPF goes into the same field as a CNPJ, so its length, 11 digits against 14,
    // is what tells them apart.
    EXPECT_EQ(r.CNPJDest, QStringLiteral("52998224725"));
    EXPECT_EQ(r.tpEvento, teCancSubst);
    ASSERT_EQ(r.chNFePend.Count(), 2);
    EXPECT_EQ(r.chNFePend[1].ChavePend, QStringLiteral("222"));
    EXPECT_EQ(resultado.idLote, 0);
}

TEST(MessageReaders, EventIniFillsTheBatch)
{
    // The doubled backslashes leave the escapes in the text for the ini reader to decode: E7 is ç
    // and E3 is ã, which turns Corre\xE7\xE3o into Correção. Section 002 is left out on purpose,
    // so 003 must not be reached.
    const QString ini = QStringLiteral(
        "[EVENTO]\r\nidLote=42\r\n"
        "[EVENTO001]\r\nchNFe=%1\r\ncOrgao=35\r\nCNPJ=%2\r\ndhEvento=06/08/2019 09:00:00\r\n"
        "tpEvento=110110\r\nnSeqEvento=2\r\nxCorrecao=Corre\\xE7\\xE3o do endere\\xE7o\r\n"
        "[EVENTO003]\r\nchNFe=%3\r\ntpEvento=110111\r\n")
                            .arg(kChave, kCNPJ, kChave2);
    TEventoNFe lote;
    ASSERT_TRUE(lote.LerFromIni(ini));
    EXPECT_EQ(lote.idLote, 42);
    ASSERT_EQ(lote.Evento.Count(), 1) << "the sections stop at the first gap";
    const TInfEvento &e = lote.Evento[0].InfEvento;
    EXPECT_EQ(e.tpEvento, teCCe);
    EXPECT_EQ(e.nSeqEvento, 2);
    // The ini text gives neither this version nor verAplic below, so both are defaults filled in
    // by the reader.
    EXPECT_EQ(e.versaoEvento, QStringLiteral("1.00"));
    EXPECT_EQ(e.dhEvento, quando(2019, 8, 6, 9, 0, 0));
    EXPECT_EQ(e.detEvento.xCorrecao, QStringLiteral("Correção do endereço"));
    EXPECT_EQ(e.detEvento.xCondUso(), CONDICOES_USO_CCE);
    EXPECT_EQ(e.detEvento.verAplic, QStringLiteral("1.0"));

    // As correction letters the type key is not read; EPEC reads the shared recipient.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("evento.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The value is written the Brazilian way, with a dot for thousands and a comma for decimals:
    // 1.500,50 has to become 1500.5. DEST carries no event number, so its recipient is not tied to
    // one event section.
    f.write(QStringLiteral("[CCE]\r\nidLote=5\r\n[EVENTO001]\r\nchNFe=%1\r\ntpEvento=110140\r\n"
                           "vNF=1.500,50\r\n[DEST]\r\nDestUF=PR\r\nDestCNPJCPF=%2\r\n")
                .arg(kChave, kCNPJ)
                .toUtf8());
    f.close();
    // The argument may be a path as well as the ini text itself. With true, the events are taken
    // as correction letters, although the file says 110140.
    ASSERT_TRUE(lote.LerFromIni(arquivo, true));
    EXPECT_EQ(lote.idLote, 5);
    // Still one event although lote already held one: reading an ini replaces the batch, whereas
    // LerXMLFromString appends to it.
    ASSERT_EQ(lote.Evento.Count(), 1);
    EXPECT_EQ(lote.Evento[0].InfEvento.tpEvento, teCCe);
    ASSERT_TRUE(lote.LerFromIni(arquivo, false));
    // Taken only after the last read, because each LerFromIni call refills the batch and an
    // earlier reference could be left dangling.
    const TDetEvento &epec = lote.Evento[0].InfEvento.detEvento;
    EXPECT_EQ(lote.Evento[0].InfEvento.tpEvento, teEPECNFe);
    EXPECT_EQ(epec.dest.UF, QStringLiteral("PR"));
    EXPECT_EQ(epec.vNF, nfe_teste::c(1500.5));
    EXPECT_EQ(epec.tpNF, tnSaida);
}

TEST(MessageReaders, DistributionAnswersInflateTheirDocuments)
{
    // Both answers must give identical values, so the reader has to accept gzip and zlib data
    // alike. A new reader for each file keeps the count of three independent of the file before.
    for (const char *arquivo : {"distribuicao-138.xml", "distribuicao-138-zlib.xml"}) {
        SCOPED_TRACE(arquivo);
        TRetDistDFeInt dist(QStringLiteral("NFe"));
        dist.Leitor.Arquivo = resposta(QLatin1String(arquivo));
        ASSERT_TRUE(dist.LerXml());
        EXPECT_EQ(dist.cStat, 138);
        // NSUs stay zero-padded text of 15 digits, so they can be compared or sent back without
        // being formatted again.
        EXPECT_EQ(dist.ultNSU, QStringLiteral("000000000000125"));
        ASSERT_EQ(dist.docZip.Count(), 3);
        const TdocZipCollectionItem &res = dist.docZip[0];
        EXPECT_EQ(res.NSU, QStringLiteral("000000000000123"));
        // Which of resDFe, resEvento and procEvento is filled depends on this value, so it must be
        // checked before reading from any of them.
        EXPECT_EQ(res.schema, schresNFe);
        EXPECT_TRUE(res.XML.startsWith(
            QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));
        EXPECT_EQ(res.resDFe.chDFe, QStringLiteral("35190811222333000181550010000000591000000111"));
        EXPECT_EQ(res.resDFe.xNome, QStringLiteral("DISTRIBUIDORA JOSÉ & FILHOS LTDA"));
        EXPECT_EQ(res.resDFe.vNF, nfe_teste::c(1500.5));
        EXPECT_EQ(res.resDFe.cSitDFe, snCancelado);
        EXPECT_EQ(res.resDFe.tpNF, tnSaida);
        const TdocZipCollectionItem &evento = dist.docZip[1];
        EXPECT_EQ(evento.schema, schresEvento);
        EXPECT_EQ(evento.resEvento.tpEvento, teCancelamento);
        EXPECT_EQ(evento.resEvento.xEvento, QStringLiteral("Cancelamento da NF-e pelo emitente"));
        const TdocZipCollectionItem &proc = dist.docZip[2];
        EXPECT_EQ(proc.schema, schprocEventoNFe);
        EXPECT_EQ(proc.procEvento.Id, QLatin1String("ID110111")
                                          + QStringLiteral("35190811222333000181550010000000591000000111")
                                          + QLatin1String("01"));
        EXPECT_EQ(proc.procEvento.detEvento.xJust, QStringLiteral("Venda desfeita a pedido do cliente"));
        // A processed event fills both halves of procEvento: the request's details above and the
        // registration result here.
        EXPECT_EQ(proc.procEvento.RetinfEvento.cStat, 135);
        EXPECT_EQ(proc.procEvento.RetinfEvento.xEvento, QStringLiteral("Cancelamento registrado"));
    }

    TRetDistDFeInt nada(QStringLiteral("NFe"));
    nada.Leitor.Arquivo = resposta(QStringLiteral("distribuicao-137.xml"));
    ASSERT_TRUE(nada.LerXml());
    EXPECT_EQ(nada.cStat, 137);
    // The read succeeds with no documents, so true does not mean that there is something to fetch
    // from the list.
    EXPECT_EQ(nada.docZip.Count(), 0);
}

TEST(MessageReaders, DistributionOfAFullDocumentAndItsFailures)
{
    // An older-layout NF-e, cancelled: its key from the Id, its issue date from dEmi.
    const QByteArray nfeProc =
        "<nfeProc versao=\"3.10\"><NFe><infNFe Id=\"NFe35190811222333000181550010000000571000000095\""
        " versao=\"3.10\"><ide><dEmi>2019-08-05</dEmi><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181"
        "</CNPJ><xNome>LOJA EXEMPLO LTDA</xNome><IE>111111111119</IE></emit><total><ICMSTot>"
        "<vNF>250.00</vNF></ICMSTot></total></infNFe></NFe><protNFe><infProt><digVal>abc=</digVal>"
        "<nProt>135190000000002</nProt><cStat>101</cStat></infProt></protNFe></nfeProc>";
    TRetDistDFeInt dist(QStringLiteral("NFe"));
    // The sample is compressed here and put into Base64 by distribuicaoCom, the reverse of the
    // steps the reader has to undo.
    dist.Leitor.Arquivo = distribuicaoCom(Compression::gzip(nfeProc), QStringLiteral("procNFe_v3.10.xsd"));
    ASSERT_TRUE(dist.LerXml());
    ASSERT_EQ(dist.docZip.Count(), 1);
    const TresDFe &r = dist.docZip[0].resDFe;
    EXPECT_EQ(dist.docZip[0].schema, schprocNFe);
    // The Id is "NFe" followed by the 44-digit key, so the key is what remains after the first
    // three characters.
    EXPECT_EQ(r.chDFe, kChave);
    // The status comes from the 101 in the protocol; the sample holds no cancellation event.
    EXPECT_EQ(r.cSitDFe, snCancelado);
    EXPECT_EQ(r.dhEmi, quando(2019, 8, 5));
    EXPECT_EQ(r.vNF, nfe_teste::c(250));
    EXPECT_EQ(r.xNome, QStringLiteral("LOJA EXEMPLO LTDA"));

    // Returns the message of the error raised by a read, using a new reader each time so that no
    // case affects the next. The marker text at the end makes a read that raises nothing fail the
    // comparison with a readable value.
    auto erro = [](const QString &texto) {
        TRetDistDFeInt d(QStringLiteral("NFe"));
        d.Leitor.Arquivo = texto;
        try {
            d.LerXml();
        } catch (const Error &e) {
            return e.message();
        }
        return QStringLiteral("<nothing raised>");
    };
    // A document larger than the limit is refused without inflating it all.
    const QByteArray grande(TRetDistDFeInt::kTamanhoMaximoDocumento + 1, 'a');
    // One byte over the limit is the smallest size that must be refused. A run of equal letters
    // compresses to very little, so the excess shows only while inflating.
    EXPECT_EQ(erro(distribuicaoCom(Compression::gzip(grande), QStringLiteral("resNFe_v1.01.xsd"))),
              QStringLiteral("O documento do NSU 000000000000200 excede o limite de 16 MB ao ser "
                             "descompactado"));
    // The Base64 is valid here and only the decompression fails; unlike the other two data errors,
    // this message does not name the NSU.
    EXPECT_EQ(erro(distribuicaoCom("nao e gzip nem zlib", QStringLiteral("resNFe_v1.01.xsd"))),
              QStringLiteral("Dados compactados inválidos"));
    // Written by hand because distribuicaoCom encodes whatever it gets and so cannot produce
    // invalid Base64.
    EXPECT_EQ(erro(QStringLiteral("<retDistDFeInt><docZip NSU=\"1\" schema=\"resNFe\">!!</docZip>"
                                  "</retDistDFeInt>")),
              QStringLiteral("O documento do NSU 1 não está em Base64"));
    // The schema name is cut at the underscore and prefixed with "sch", giving schresCFe. An
    // unknown schema raises an error and is not skipped, even though its content inflates well.
    EXPECT_EQ(erro(distribuicaoCom(Compression::gzip("<x/>"), QStringLiteral("resCFe_v1.00.xsd"))),
              QStringLiteral("\"schresCFe\" não é um valor TSchemaDFe válido."));
}

TEST(MessageReaders, CSCAnswersAndAnswersWithoutTheirRoot)
{
    auto csc = ler<TRetAdmCSCNFCe>(resposta(QStringLiteral("csc-150.xml")));
    ASSERT_TRUE(csc.LerXml());
    EXPECT_EQ(csc.cStat, 150);
    EXPECT_EQ(csc.indOP, ioConsultaCSC);
    ASSERT_EQ(csc.dadosCsc.Count(), 2);
    EXPECT_EQ(csc.dadosCsc[0].idCsc, 1);
    EXPECT_EQ(csc.dadosCsc[1].codigoCsc, QStringLiteral("Z9Y8X7W6V5U4T3S2"));
    auto semCodigos = ler<TRetAdmCSCNFCe>(QStringLiteral(
        "<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp><cStat>151</cStat>"
        "</retAdmCscNFCe>"));
    ASSERT_TRUE(semCodigos.LerXml());
    EXPECT_EQ(semCodigos.indOP, ioRevogaCSC);
    // As with the registry answer, a list without entries still gets one empty item, so an idCsc
    // of zero has to be read as no code.
    ASSERT_EQ(semCodigos.dadosCsc.Count(), 1);
    EXPECT_EQ(semCodigos.dadosCsc[0].idCsc, 0);

    // Any reader given another answer reads nothing and keeps what it had.
    const QString outra = resposta(QStringLiteral("csc-150.xml"));
    auto status = ler<TRetConsStatServ>(outra);
    // A value the reader would not produce by itself: if a failed read cleared the fields, 999
    // would be gone.
    status.cStat = 999;
    EXPECT_FALSE(status.LerXml());
    EXPECT_EQ(status.cStat, 999);
    auto situacao = ler<TRetConsSitNFe>(outra);
    EXPECT_FALSE(situacao.LerXml());
    auto cadastro = ler<TRetConsCad>(outra);
    cadastro.versao = QStringLiteral("x");
    EXPECT_FALSE(cadastro.LerXML());
    EXPECT_EQ(cadastro.versao, QStringLiteral("x"));
    // The single empty record is added only when the root is found; with a foreign answer the list
    // stays empty.
    EXPECT_EQ(cadastro.InfCad.Count(), 0);
    TRetConsReciDFe recibo(QStringLiteral("NFe"));
    recibo.Leitor.Arquivo = outra;
    EXPECT_FALSE(recibo.LerXML());
    EXPECT_FALSE(ler<TretEnvNFe>(outra).LerXml());
    EXPECT_FALSE(ler<TRetInutNFe>(outra).LerXml());
    EXPECT_FALSE(ler<TRetEventoNFe>(outra).LerXml());
    TRetDistDFeInt dist(QStringLiteral("NFe"));
    dist.Leitor.Arquivo = outra;
    EXPECT_FALSE(dist.LerXml());
    // The CSC reader needs a different foreign text, since the one used above is its own answer.
    EXPECT_FALSE(ler<TRetAdmCSCNFCe>(resposta(QStringLiteral("status-107.xml"))).LerXml());
}
