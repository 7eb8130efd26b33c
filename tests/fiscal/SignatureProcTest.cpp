/*
 * Checks the XML text of a digital signature and the joining of a signed fiscal document with its
 * authorisation protocol into one processed document. A test fills the public fields, calls
 * GerarXML and then reads the text and the alerts from the object's Gerador. The protocol can come
 * from a receipt answer, a situation answer, a text supplied by the caller or separate fields, and
 * its access key has to match the document's. libxml2 serves as an independent judge of whether
 * the result is well-formed and, for the signature, valid against its schema.
 */
#include "support/Printers.h"

#include "dfe/model/FiscalText.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/ProcNFe.h"
#include "dfe/model/Signature.h"
#include "dfe/model/TimeZoneConf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {

// Access key of the sample document. It is also part of that fixture's file name, so the two must
// change together.
const QString kChaveProc = QStringLiteral("35190811222333000181550010000000571000000095");
// Key of a different document, used for protocols that must be refused.
const QString kOutraChave = QStringLiteral("35190811222333000181550010000000581000000106");

QString fixtureProc(const QString &name)
{
    // The folder macro has to be a string literal, since it is joined with the next literal at
    // compile time.
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/") + name;
}

QString nfePath()
{
    return fixtureProc(QLatin1String("nfe-") + kChaveProc + QLatin1String(".xml"));
}

// Parses the text with libxml2; with a schema, validates it too. Empty when all is well.
QString xmlProblems(const QString &xml, const QString &schemaPath = QString())
{
    const QByteArray bytes = xml.toUtf8();
    // These options keep the parser off the network and silence its messages, so a failure shows
    // only as a null document.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "mem.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return QStringLiteral("not well-formed");
    QString problem;
    if (!schemaPath.isEmpty()) {
        xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(schemaPath.toUtf8().constData());
        xmlSchemaPtr schema = xmlSchemaParse(pctx);
        xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
        // libxml2 prints the reasons on stderr.
        if (!schema || xmlSchemaValidateDoc(vctx, doc) != 0)
            problem = QStringLiteral("invalid against ") + schemaPath;
        // The validation context refers to the schema, so it is released first.
        xmlSchemaFreeValidCtxt(vctx);
        xmlSchemaFree(schema);
        xmlSchemaFreeParserCtxt(pctx);
    }
    xmlFreeDoc(doc);
    return problem;
}

QString readAll(const QString &path)
{
    // Goes through the program's own reader, so fixtures are decoded as the program decodes its
    // files.
    return FiscalText::readTextFile(path);
}

// Returns the text between the first a and the next b after it, without the markers: "<a>x</a>"
// with "<a>" and "</a>" gives "x". A missing marker gives an empty text, the same as two markers
// side by side.
QString between(const QString &s, const QString &a, const QString &b)
{
    const qsizetype i = s.indexOf(a);
    const qsizetype j = s.indexOf(b, i + a.size());
    return i < 0 || j < 0 ? QString() : s.mid(i + a.size(), j - i - a.size());
}

} // namespace

// Empty values are written as an opening and a closing tag, not as one self-closed tag, and they
// raise no alert.
TEST(Signature, AnEmptySignatureHasOpenAndCloseValueTags)
{
    TSignature s;
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML,
              QStringLiteral(
                  "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                  "<CanonicalizationMethod Algorithm="
                  "\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                  "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
                  "<Reference URI=\"\"><Transforms>"
                  "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                  "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                  "</Transforms>"
                  "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
                  "<DigestValue></DigestValue></Reference></SignedInfo>"
                  "<SignatureValue></SignatureValue><KeyInfo><X509Data>"
                  "<X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"));
}

TEST(Signature, AFilledSignatureIsTheElementOfTheLayoutSchema)
{
    TSignature s;
    // The reference is "#" followed by the identifier of the signed element, here NFe plus the
    // access key.
    s.URI = QLatin1String("#NFe") + kChaveProc;
    // The three values are well-formed base64, as the signature schema requires; they are not
    // checked as a real signature.
    s.DigestValue = QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c=");
    s.SignatureValue = QStringLiteral("U2lnbmF0dXJlVmFsdWVFeGFtcGxl");
    s.X509Certificate = QStringLiteral("Q2VydGlmaWNhdGVFeGFtcGxl");
    EXPECT_TRUE(s.GerarXML());
    const QString xml = s.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(xml.contains(QLatin1String("<Reference URI=\"#NFe") + kChaveProc
                             + QLatin1String("\">")));
    EXPECT_EQ(xmlProblems(xml, fixtureProc(QStringLiteral("xmldsig-core-schema_v1.01.xsd"))),
              QString());
    // The same text as the signature of the stored sample document.
    EXPECT_EQ(QLatin1String("<Signature") + between(readAll(nfePath()), QStringLiteral("<Signature"),
                                                     QStringLiteral("</NFe>")),
              xml);

    // A certificate above the size limit is still written whole, with an alert.
    s.X509Certificate = QString(1000, QLatin1Char('A'));
    // False here means that there are alerts, not that there is no text. The call also replaces
    // the text produced earlier by the same object.
    EXPECT_FALSE(s.GerarXML());
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(QString(1000, QLatin1Char('A'))));
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(s.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(s.Gerador.ListaDeAlertas.first().contains(
        QStringLiteral("ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo "
                       "permitido [AAAA")));

    TSignature copia;
    // Assignment carries over the signature's values but not the alerts of the last generation.
    copia = s;
    EXPECT_EQ(copia.X509Certificate, s.X509Certificate);
    EXPECT_TRUE(copia.Gerador.ListaDeAlertas.isEmpty());
    copia.Clear();
    EXPECT_TRUE(copia.URI.isEmpty() && copia.DigestValue.isEmpty());
}

// The main path: document and receipt answer are read from files, the protocol with the matching
// key is picked, and both are wrapped in nfeProc.
TEST(ProcNFe, ASignedDocumentAndAReceiptAnswerBecomeAProcessedDocument)
{
    TProcNFe p;
    p.PathNFe = nfePath();
    p.PathRetConsReciNFe = fixtureProc(QStringLiteral("retConsReciNFe.xml"));
    p.Versao = QStringLiteral("4.00");
    // A protocol number known beforehand must not attach another document's protocol.
    p.nProt = QStringLiteral("135190000000001");
    ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join('\n').toStdString();
    EXPECT_EQ(p.chNFe, kChaveProc);
    // GerarXML writes back what it found: the number set above, ending in 1, is replaced by the
    // one in the answer, ending in 2.
    EXPECT_EQ(p.nProt, QStringLiteral("135190000000002"));

    const QString xml = p.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(xmlProblems(xml), QString());
    // The version attribute comes from the Versao field set above.
    EXPECT_TRUE(xml.startsWith(QLatin1String(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=")));
    EXPECT_TRUE(xml.endsWith(QLatin1String("</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2"
                                           "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>")
                             + kChaveProc
                             + QLatin1String("</chNFe><dhRecbto>2019-08-05T10:21:05-03:00"
                                             "</dhRecbto><nProt>135190000000002</nProt><digVal>"
                                             "q2Y0yyqWJtO9yFfH3l0Z1lWkq8c=</digVal><cStat>100"
                                             "</cStat><xMotivo>Autorizado o uso da NF-e"
                                             "</xMotivo></infProt></protNFe></nfeProc>")));
    EXPECT_EQ(xml.count(QLatin1String("<?xml")), 1); // the document's own declaration went

    TLeitor leitor;
    // Reading the result back with the program's own reader shows that the protocol can be found
    // again with its key.
    leitor.Arquivo = xml;
    ASSERT_FALSE(leitor.rExtrai(1, QStringLiteral("protNFe")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("chNFe")).toString(), kChaveProc);
}

// A protocol is tied to its document by the access key, so knowing a protocol number must not be
// enough to attach it.
TEST(ProcNFe, AnswersForOtherDocumentsAreNotAttached)
{
    QTemporaryDir dir;
    const QString resposta = dir.filePath(QStringLiteral("ret.xml"));
    {
        // The answer is the usual fixture with only the key changed. The inner block closes the
        // file, and so writes it out, before GerarXML reads it.
        QString texto = readAll(fixtureProc(QStringLiteral("retConsReciNFe.xml")));
        texto.replace(QLatin1String("<chNFe>") + kChaveProc,
                      QLatin1String("<chNFe>") + kOutraChave);
        QFile f(resposta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    TProcNFe p;
    p.PathNFe = nfePath();
    p.PathRetConsReciNFe = resposta;
    p.nProt = QStringLiteral("135190000000001");
    EXPECT_FALSE(p.GerarXML());
    // No partial document is left behind after a refusal.
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.isEmpty());
    // The same alert is expected twice, so the count is part of the check.
    EXPECT_EQ(p.Gerador.ListaDeAlertas,
              QStringList(2, QStringLiteral("TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - "
                                            "Nenhum valor informado.")));

    // Texts given by the caller are checked the same way.
    TProcNFe q;
    // Here no paths are given: document and protocol are supplied directly as text.
    q.XML_NFe = readAll(nfePath());
    q.XML_prot = QLatin1String("<protNFe versao=\"4.00\"><infProt><chNFe>") + kOutraChave
        + QLatin1String("</chNFe><nProt>1</nProt></infProt></protNFe>");
    EXPECT_FALSE(q.GerarXML());
    EXPECT_EQ(q.Gerador.ListaDeAlertas,
              QStringList{QStringLiteral("TAG: ID:XR01/PROTOCOLO/NFe(Numero da chave da NFe) - "
                                         "Chave de acesso do protocolo diferente da chave da "
                                         "NF-e.")});
    // Correcting nothing but the key makes the same object succeed, so the key was the sole cause,
    // and GerarXML can be called again after a failure.
    q.XML_prot.replace(kOutraChave, kChaveProc);
    EXPECT_TRUE(q.GerarXML());
}

// The protocol is rebuilt from the answer. For a cancelled document it carries the number and time
// of the cancellation, and a time given without offset stays without one.
TEST(ProcNFe, SituationAnswersGiveTheAuthorisationOrTheCancellationNumber)
{
    struct Case { const char *file; const char *nProt; const char *dhRecbto; };
    const Case cases[] = {
        {"retConsSitNFe-autorizada.xml", "135190000000002", "2019-08-05T10:21:05-03:00"},
        {"retConsSitNFe-cancelada.xml", "135190000000099", "2019-08-06T09:00:00"},
    };
    for (const Case &c : cases) {
        // A fresh object for each answer, so that nothing found in the first can pass for a result
        // of the second.
        TProcNFe p;
        p.PathNFe = nfePath();
        p.PathRetConsSitNFe = fixtureProc(QLatin1String(c.file));
        p.Versao = QStringLiteral("4.00");
        ASSERT_TRUE(p.GerarXML()) << c.file;
        EXPECT_EQ(xmlProblems(p.Gerador.ArquivoFormatoXML), QString());
        // The Id attribute is "ID" followed by the protocol number.
        EXPECT_TRUE(p.XML_prot.startsWith(QLatin1String("<protNFe versao=\"4.00\">"
                                                        "<infProt Id=\"ID")
                                          + QLatin1String(c.nProt) + QLatin1String("\">")));
        EXPECT_EQ(between(p.XML_prot, QStringLiteral("<nProt>"), QStringLiteral("</nProt>")),
                  QLatin1String(c.nProt));
        EXPECT_EQ(between(p.XML_prot, QStringLiteral("<dhRecbto>"), QStringLiteral("</dhRecbto>")),
                  QLatin1String(c.dhRecbto));
        EXPECT_TRUE(p.XML_prot.contains(QLatin1String("<cMsg></cMsg><xMsg></xMsg>")));
    }
}

// With no answer file the protocol is written from the fields, which also tests offset, prefix and
// escaping.
TEST(ProcNFe, TheProtocolCanComeFromItsOwnFields)
{
    // The time-zone settings are shared by the whole process, so they are copied here and put back
    // after generation.
    TTimeZoneConf salvo;
    salvo.Assign(TimeZoneConfGlobal());
    TimeZoneConfGlobal().SetModoDeteccao(tzPCN);

    TProcNFe p;
    p.PathNFe = nfePath();
    p.Versao = QStringLiteral("4.00");
    p.tpAmb = taHomologacao;
    p.verAplic = QStringLiteral("SVRS201908");
    // Only the clock time is given. The offset is added on writing and the hour does not shift:
    // 09:30 becomes 09:30:00-02:00.
    p.dhRecbto = QDateTime(QDate(2019, 1, 10), QTime(9, 30, 0));
    // A number that already begins with "ID" must not get the prefix twice in the Id attribute,
    // while the nProt element keeps it as given.
    p.nProt = QStringLiteral("ID135190000000002");
    p.digVal = QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c=");
    p.cStat = 100;
    // The markup characters must come out escaped, or the document would no longer be well-formed.
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e <teste> & cia");
    ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join('\n').toStdString();
    TimeZoneConfGlobal().Assign(salvo);

    // "SV..." names no state: the key's state (SP) gives the summer offset of January 2019.
    EXPECT_EQ(p.XML_prot,
              QLatin1String("<protNFe versao=\"4.00\"><infProt Id=\"ID135190000000002\">"
                            "<tpAmb>2</tpAmb><verAplic>SVRS201908</verAplic><chNFe>")
                  + kChaveProc
                  + QLatin1String("</chNFe><dhRecbto>2019-01-10T09:30:00-02:00</dhRecbto>"
                                  "<nProt>ID135190000000002</nProt>"
                                  "<digVal>q2Y0yyqWJtO9yFfH3l0Z1lWkq8c=</digVal>"
                                  "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e "
                                  "&lt;teste&gt; &amp; cia</xMotivo><cMsg>0</cMsg><xMsg></xMsg>"
                                  "</infProt></protNFe>"));
    EXPECT_EQ(xmlProblems(p.Gerador.ArquivoFormatoXML), QString());

    // A key given beforehand that is not the document's.
    TProcNFe outra;
    outra.PathNFe = nfePath();
    // A key set by the caller is compared with the document's, and a difference makes generation
    // fail.
    outra.chNFe = kOutraChave;
    outra.nProt = QStringLiteral("135190000000001");
    EXPECT_FALSE(outra.GerarXML());
}

// Each gap has its own alert, so the caller can tell which input was missing.
TEST(ProcNFe, MissingFilesAndAmbiguousAnswersAreAlertsNotSuccess)
{
    TProcNFe p;
    p.PathNFe = QStringLiteral("/nonexistent/nfe.xml");
    EXPECT_FALSE(p.GerarXML());
    // Generation goes on after the first problem: the missing document, the key that could not be
    // read from it and the absent answer are all listed, in this order.
    EXPECT_EQ(p.Gerador.ListaDeAlertas,
              (QStringList{QStringLiteral("TAG: ID:XR04/NFE(NFE) - Arquivo não encontrado."),
                           QStringLiteral("TAG: ID:XR01/ID/NFE(Numero da chave da NFe) - "
                                          "Nenhum valor informado."),
                           QStringLiteral("TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - "
                                          "Arquivo não encontrado.")}));

    TProcNFe q;
    q.PathNFe = nfePath();
    q.PathRetConsReciNFe = QStringLiteral("/nonexistent/ret.xml");
    // With the document in place, the missing answer file is the only alert left.
    EXPECT_FALSE(q.GerarXML());
    EXPECT_EQ(q.Gerador.ListaDeAlertas,
              QStringList{QStringLiteral("TAG: ID:XR06/PROTOCOLO(PROTOCOLO) - "
                                         "Arquivo não encontrado.")});

    // With both answers it is not known which holds the protocol: nothing is written and
    // the caller is told so.
    TProcNFe r;
    r.PathNFe = nfePath();
    r.PathRetConsReciNFe = fixtureProc(QStringLiteral("retConsReciNFe.xml"));
    r.PathRetConsSitNFe = fixtureProc(QStringLiteral("retConsSitNFe-autorizada.xml"));
    EXPECT_FALSE(r.GerarXML());
    EXPECT_TRUE(r.Gerador.ArquivoFormatoXML.isEmpty());

    TProcNFe copia;
    copia = r;
    EXPECT_EQ(copia.PathRetConsSitNFe, r.PathRetConsSitNFe);
    // The caller never set this key: GerarXML read it from the document before giving up, and the
    // assignment copied it. The alerts stay behind with the original object.
    EXPECT_EQ(copia.chNFe, kChaveProc);
    EXPECT_TRUE(copia.Gerador.ListaDeAlertas.isEmpty());
}
