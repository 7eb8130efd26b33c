/*
 * Signs invoice XML through the TDFeSSL facade and checks the result from several sides: the exact
 * text, the facade's own verification, the schemas, and the external program xmlsec1, which must
 * be installed for the cross-checks to mean anything. Tests that need a certificate get a facade
 * of their own from facade(), sign the unsigned fixture or a variant of it, then alter the text
 * and expect a particular failure. Since documents are handled as plain strings, many expectations
 * depend on exact adjacency of tags. The last tests call the text-level signing helpers directly,
 * with no certificate configured.
 */
#include "SecurityTestSupport.h"

#include "dfe/model/FiscalText.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace SecurityTest;

namespace {

// The Id attribute of the fixture's infNFe: "NFe" followed by the 44-digit access key. The
// signature's Reference URI must be "#" plus this text, so the constant has to change together
// with the fixture.
const QString kId = QStringLiteral("NFe35190811222333000181550010000000571000000095");

// Reads the fixture afresh on each call, so a test can edit its copy without touching the text
// another test starts from.
QString nfeSemAssinatura()
{
    return FiscalText::readTextFile(fixture(QStringLiteral("nfe-sem-assinatura.xml")));
}

// The element names say where things go: the signature is placed inside NFe and covers infNFe.
// Passing an already signed text as xml is how the tests exercise signing again.
QString assinarNFe(TDFeSSL &ssl, const QString &xml = nfeSemAssinatura())
{
    return ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
}

// Runs "xmlsec1 --verify" over the document with the certificate's public key; empty when
// the signature verifies, else xmlsec1's report.
QString xmlsecVerify(const QString &xml, const QString &idElement = QStringLiteral("infNFe"))
{
    QTemporaryDir dir;
    // xmlsec1 reads from disk, so the text is stored as UTF-8 in a directory that disappears when
    // the function returns. The file has to be closed before the process starts, otherwise
    // buffered bytes might not be there yet.
    QFile file(dir.filePath(QStringLiteral("doc.xml")));
    file.open(QIODevice::WriteOnly);
    file.write(xml.toUtf8());
    file.close();
    QStringList args{QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                     TestPki::files().companyCert};
    // Without a DTD an XML parser doesn't know that the attribute Id is an identifier, so a
    // reference such as "#NFe3519..." would not resolve. This option declares it for the named
    // element. A signature with an empty URI covers the whole document and needs no such help,
    // which is why idElement may be empty.
    if (!idElement.isEmpty())
        args << QStringLiteral("--id-attr:Id") << idElement;
    args << file.fileName();
    QProcess process;
    // Diagnostics on standard error are joined with standard output, so that a failed expectation
    // shows the whole report.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xmlsec1"), args);
    process.waitForFinished(30000);
    const QString output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode() == 0 && output.contains(QLatin1String("OK"))
        ? QString()
        : output;
}

// Returns what lies between the first a and the first b after it, without the delimiters, or a
// null string if either is missing. With "<a>1</a>", "<a>" and "</a>", i is 0 and j is 4, so
// mid(3, 1) gives "1". Nesting is not considered.
QString betweenXml(const QString &s, const QString &a, const QString &b)
{
    const qsizetype i = s.indexOf(a);
    const qsizetype j = s.indexOf(b, i + a.size());
    return i < 0 || j < 0 ? QString() : s.mid(i + a.size(), j - i - a.size());
}

} // namespace

TEST(XmlSignature, ASignedNFeVerifiesWithXmlsecAndValidatesAgainstTheSchemas)
{
    auto ssl = facade();
    const QString assinado = assinarNFe(*ssl);

    // The declaration is kept and the root follows it directly, with no line break between them.
    EXPECT_TRUE(assinado.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                  "<NFe xmlns=")));
    // This covers the Base64 of the signature and certificate too, which crypto libraries often
    // wrap into lines.
    EXPECT_FALSE(assinado.contains(QLatin1Char('\n')) || assinado.contains(QLatin1Char('\r')));
    EXPECT_TRUE(
        assinado.contains(QLatin1String("<Reference URI=\"#") + kId + QLatin1String("\">")));
    // The signature is the last child of NFe, after infNFe, and carries the certificate.
    EXPECT_TRUE(assinado.contains(QLatin1String("</infNFe><Signature xmlns=")));
    EXPECT_TRUE(assinado.endsWith(QLatin1String("</Signature></NFe>")));
    // An exact match means the certificate is embedded as one unbroken Base64 run, and that it is
    // the one the facade signed with.
    EXPECT_EQ(betweenXml(assinado, QStringLiteral("<X509Certificate>"),
                      QStringLiteral("</X509Certificate>")),
              ssl->DadosCertificado().DERBase64());
    // The empty Transform is expected with separate opening and closing tags; the self-closing
    // form would be equal XML but different text.
    EXPECT_TRUE(assinado.contains(QLatin1String(
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform>")));
    // Accented text has to come through parsing and serialising as the same characters, not as
    // entities or broken bytes.
    EXPECT_TRUE(assinado.contains(QStringLiteral("observação")));

    EXPECT_EQ(xmlsecVerify(assinado), QString());
    QString erro;
    EXPECT_TRUE(ssl->Validar(assinado, schemaNFe(), erro)) << erro.toStdString();
    EXPECT_EQ(erro, QString());

    // One byte of the signed content changed: neither xmlsec1 nor the facade accept it.
    QString alterado = assinado;
    alterado.replace(QStringLiteral("<vNF>157.50</vNF>"), QStringLiteral("<vNF>157.51</vNF>"));
    // Guards the replacement: if the fixture's total were no longer 157.50, nothing would be
    // altered and the checks below would be looking at a valid document.
    ASSERT_NE(alterado, assinado);
    EXPECT_NE(xmlsecVerify(alterado), QString());
    EXPECT_FALSE(ssl->VerificarAssinatura(alterado, erro, QStringLiteral("infNFe")));
    // A digest mismatch has a message of its own, which names the element passed by the caller.
    EXPECT_EQ(erro, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
}

TEST(XmlSignature, VerificationReportsWhoSignedAndLeavesNoCertificateLoaded)
{
    auto ssl = facade();
    const QString assinado = assinarNFe(*ssl);
    // Starts with text in it so that the empty value expected after a successful call proves that
    // the call clears it.
    QString erro = QStringLiteral("x");
    TDadosCertificado assinante;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, erro, QStringLiteral("infNFe"), QString(),
                                         QString(), QString(), QString(), &assinante));
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(assinante.CNPJ(), QString::fromLatin1(TestPki::kCNPJ));
    EXPECT_EQ(assinante.RazaoSocial(), QString::fromLatin1(TestPki::kRazaoSocial));
    // The same facade had just signed with its own certificate, yet none counts as loaded once the
    // verification is over.
    EXPECT_FALSE(ssl->CertificadoLido());

    // A document signed by another company verifies as intact, and says so.
    auto outra = facade(TestPki::files().otherCompanyPfx);
    const QString daOutra = assinarNFe(*outra);
    // A true result says the content matches the signature, not that the expected company signed
    // it. A caller who cares must compare the CNPJ returned in assinante, which this call
    // overwrites.
    EXPECT_TRUE(ssl->VerificarAssinatura(daOutra, erro, QStringLiteral("infNFe"), QString(),
                                         QString(), QString(), QString(), &assinante));
    EXPECT_EQ(assinante.CNPJ(), QStringLiteral("99888777000100"));

    // Only the signature value changed: false without a message.
    const QString valor = betweenXml(assinado, QStringLiteral("<SignatureValue>"),
                                  QStringLiteral("</SignatureValue>"));
    QString trocado = assinado;
    // Swaps the first Base64 character for another valid one: "A" becomes "B" and anything else
    // becomes "A". The length and alphabet stay right, so the value still decodes and the failure
    // comes from the signature check itself.
    trocado.replace(valor, (valor.front() == QLatin1Char('A') ? QLatin1Char('B')
                                                               : QLatin1Char('A'))
                               + valor.mid(1));
    EXPECT_FALSE(ssl->VerificarAssinatura(trocado, erro, QStringLiteral("infNFe")));
    // The digest of infNFe still matches, so there is no digest message to give. Callers must
    // therefore test the returned value and not take an empty message for success.
    EXPECT_EQ(erro, QString());

    // A certificate replaced by another: the signature no longer checks out.
    QString outroCertificado = assinado;
    // The signed content and its digest stay untouched here; the public key of the other
    // certificate simply doesn't match the SignatureValue.
    const QString certificadoOutra = betweenXml(daOutra, QStringLiteral("<X509Certificate>"),
                                             QStringLiteral("</X509Certificate>"));
    outroCertificado.replace(betweenXml(assinado, QStringLiteral("<X509Certificate>"),
                                     QStringLiteral("</X509Certificate>")),
                             certificadoOutra);
    EXPECT_FALSE(ssl->VerificarAssinatura(outroCertificado, erro, QStringLiteral("infNFe")));

    EXPECT_FALSE(ssl->VerificarAssinatura(nfeSemAssinatura(), erro, QStringLiteral("infNFe")));
    EXPECT_EQ(erro, QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    // Unparseable text is reported as such, even when the caller names no signed element.
    EXPECT_FALSE(ssl->VerificarAssinatura(QStringLiteral("<NFe>"), erro));
    EXPECT_EQ(erro, QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
}

// The signature vouches for the document's one signed element, read as XML: a second infNFe
// (another document copied in), a signature lying away from the infNFe, or a DTD (whose
// entities one reader expands and another does not) leave the document unverified, whatever
// the signature says of the element it covers.
TEST(XmlSignature, OnlyTheOneSignedElementBesideItsSignatureVerifies)
{
    auto ssl = facade();
    // The declaration has to go because the pieces are embedded in nfeProc below, and XML allows a
    // declaration only at the very start.
    const QString assinado = SemDeclaracaoXML(assinarNFe(*ssl));
    const QString abre = assinado.left(assinado.indexOf(QLatin1String("<infNFe")));
    // betweenXml leaves the delimiters out, so both are put back. The element must be reproduced
    // exactly, or its digest would no longer match.
    const QString infNFe = QStringLiteral("<infNFe") + betweenXml(assinado, QStringLiteral("<infNFe"),
                                                                QStringLiteral("</infNFe>"))
        + QStringLiteral("</infNFe>");
    // From the signature to the end, less the six characters of "</NFe>", which leaves the
    // Signature element alone.
    const QString assinatura = assinado.mid(assinado.indexOf(QLatin1String("<Signature")))
                                   .chopped(QStringLiteral("</NFe>").size());
    QString outra = infNFe;
    // The copy keeps the Id of the genuine element and changes only the total, so both would
    // answer to the same reference.
    outra.replace(QStringLiteral("<vNF>157.50</vNF>"), QStringLiteral("<vNF>9157.50</vNF>"));
    // In every case the genuine infNFe and its signature are present unchanged, so a check of the
    // digest and signature value alone could accept them. What differs is the arrangement, and
    // erro holds the part of the message that tells which rule refused it.
    const struct
    {
        const char *nome;
        QString documento;
        const char *erro;
    } casos[] = {
        {"a second infNFe before it", abre + outra + infNFe + assinatura + "</NFe>",
         "o XML traz 2 elementos infNFe"},
        {"a second NFe beside it",
         "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinado + abre + outra
             + "</NFe></nfeProc>",
         "o XML traz 2 elementos infNFe"},
        {"the signature outside the NFe",
         "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + abre + infNFe + "</NFe>"
             + assinatura + "</nfeProc>",
         "não ao elemento infNFe"},
        {"a DTD", "<!DOCTYPE NFe>" + assinado, "DOCTYPE"},
    };
    QString erro;
    // The control case: the same pieces in their proper order verify. This shows that the refusals
    // below come from the arrangement and not from the way the text was cut up.
    ASSERT_TRUE(ssl->VerificarAssinatura(abre + infNFe + assinatura + "</NFe>", erro,
                                         QStringLiteral("infNFe")))
        << erro.toStdString();
    for (const auto &c : casos) {
        EXPECT_FALSE(ssl->VerificarAssinatura(c.documento, erro, QStringLiteral("infNFe")))
            << c.nome;
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.erro))) << c.nome << ": " << erro.toStdString();
    }
}

TEST(XmlSignature, SigningTwiceKeepsOneSignatureAndTheSameText)
{
    auto ssl = facade();
    const QString uma = assinarNFe(*ssl);
    const QString duas = assinarNFe(*ssl, uma);
    // The space after the name keeps SignatureValue and SignatureMethod out of the count.
    EXPECT_EQ(duas.count(QLatin1String("<Signature ")), 1);
    // Equal text can be expected because this kind of RSA signature is deterministic: the same
    // key, digest and content give the same bytes.
    EXPECT_EQ(duas, uma);

    // A "Signature" outside the XML-DSig namespace is not a signature: it stays.
    QString estranho = nfeSemAssinatura();
    // The foreign element sits exactly where a real signature would, so going by its name and
    // position alone would remove it.
    estranho.replace(QStringLiteral("</infNFe></NFe>"),
                     QStringLiteral("</infNFe><Signature xmlns=\"urn:outro\">x</Signature></NFe>"));
    const QString assinado = ssl->Assinar(estranho, QStringLiteral("NFe"),
                                          QStringLiteral("infNFe"), QStringLiteral("ds:Sig"),
                                          QStringLiteral("xmlns:ds=\"urn:x\""));
    EXPECT_TRUE(assinado.contains(QLatin1String("<Signature xmlns=\"urn:outro\">x</Signature>")));
    // The search text joins the end of the XML-DSig namespace to SignedInfo, so the foreign
    // element is not counted.
    EXPECT_EQ(assinado.count(QLatin1String("xmldsig#\"><SignedInfo>")), 1);
    // Signing once more replaces the real signature even with the foreign one standing beside it.
    EXPECT_EQ(assinarNFe(*ssl, assinado).count(QLatin1String("<SignedInfo>")), 1);
}

// White space between the signature and the end of NFe (a stored, pretty-printed document)
// neither hides the signature from verification nor makes signing add a second one; in a
// processed document the signature goes inside NFe, before the protocol.
TEST(XmlSignature, WhiteSpaceAroundTheSignatureAndProcessedDocuments)
{
    auto ssl = facade();
    const QString assinado = assinarNFe(*ssl);
    QString erro;
    for (const char *espaco : {"\n", "\r\n", "\n  \t", "  "}) {
        QString texto = assinado;
        // The blanks go outside infNFe, so the signed content and its digest don't change; what is
        // tested is whether the signature is still found.
        texto.replace(QStringLiteral("</Signature></NFe>"),
                      QStringLiteral("</Signature>") + QLatin1String(espaco)
                          + QStringLiteral("</NFe>"));
        EXPECT_TRUE(ssl->VerificarAssinatura(texto, erro, QStringLiteral("infNFe")))
            << erro.toStdString();
        EXPECT_EQ(erro, QString());
        // Also shows that signing works right after a verification, although that leaves no
        // certificate loaded.
        const QString novamente = assinarNFe(*ssl, texto);
        EXPECT_EQ(novamente.count(QLatin1String("<Signature ")), 1);
        EXPECT_EQ(xmlsecVerify(novamente), QString());
    }

    QString documento = nfeSemAssinatura();
    // Drops everything before the root, the declaration included, because the document is about to
    // be nested inside nfeProc.
    documento.remove(0, documento.indexOf(QLatin1String("<NFe")));
    const QString protocolo = QStringLiteral(
        "<protNFe versao=\"4.00\"><infProt><nProt>135190000000001</nProt></infProt></protNFe>");
    const QString proc = QStringLiteral("<nfeProc versao=\"4.00\" "
                                        "xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
        + documento.trimmed() + protocolo + QStringLiteral("</nfeProc>");
    const QString procAssinado = assinarNFe(*ssl, proc);
    // The root is now nfeProc, so the signature has to be placed by the NFe end tag and not by the
    // end of the text; the protocol after it must come through unchanged.
    EXPECT_TRUE(procAssinado.contains(QLatin1String("</Signature></NFe>") + protocolo
                                      + QLatin1String("</nfeProc>")));
    EXPECT_EQ(xmlsecVerify(procAssinado), QString());
    EXPECT_TRUE(ssl->VerificarAssinatura(procAssinado, erro, QStringLiteral("infNFe")));
    EXPECT_EQ(assinarNFe(*ssl, procAssinado), procAssinado);
}

TEST(XmlSignature, VariantsOfDocumentAndDigestVerifyWithXmlsec)
{
    auto ssl = facade();
    ssl->SetSSLDgst(dgstSHA256);
    const QString sha256 = assinarNFe(*ssl);
    // One setting governs both algorithms: the one that signs SignedInfo and the one that digests
    // the reference.
    EXPECT_TRUE(sha256.contains(QLatin1String("xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(sha256.contains(QLatin1String("xmlenc#sha256")));
    EXPECT_EQ(xmlsecVerify(sha256), QString());
    QString erro;
    EXPECT_TRUE(ssl->VerificarAssinatura(sha256, erro, QStringLiteral("infNFe")));
    // Back to SHA-1, so the remaining variants don't run with the setting changed above.
    ssl->SetSSLDgst(dgstSHA1);

    // The root declares a namespace the signed element does not use: it belongs to the
    // canonical form of the element all the same.
    QString comXsi = nfeSemAssinatura();
    comXsi.replace(QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"),
                   QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    // Inclusive canonicalisation writes the namespaces in scope on the element being digested, so
    // xmlns:xsi appears on infNFe even though it is declared on NFe. Leaving it out would give a
    // digest that xmlsec1 does not reproduce.
    EXPECT_EQ(xmlsecVerify(assinarNFe(*ssl, comXsi)), QString());

    // Without an Id the whole document is signed; without a declaration none is added.
    const QString semId = ssl->Assinar(
        QStringLiteral("<evento xmlns=\"urn:e\"><infEvento><a>1</a></infEvento></evento>"),
        QStringLiteral("evento"), QStringLiteral("infEvento"));
    EXPECT_TRUE(semId.startsWith(QLatin1String("<evento xmlns=\"urn:e\"><infEvento>")));
    EXPECT_TRUE(semId.contains(QLatin1String("<Reference URI=\"\">")));
    // The empty second argument omits the Id option, as an empty URI has no identifier to resolve.
    EXPECT_EQ(xmlsecVerify(semId, QString()), QString());
    EXPECT_TRUE(ssl->VerificarAssinatura(semId, erro, QStringLiteral("infEvento")));
}

TEST(XmlSignature, TheFacadeKeepsTheCallersDeclarationAndLetsAHandlerSign)
{
    auto ssl = facade();
    const QString minuscula = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    QString xml = nfeSemAssinatura();
    xml.replace(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), minuscula);
    // The caller's declaration comes back character for character, with its lower-case encoding
    // name, instead of being rewritten in the usual form.
    EXPECT_TRUE(assinarNFe(*ssl, xml).startsWith(minuscula + QLatin1String("<NFe")));

    int chamadas = 0;
    // This handler leaves conteudo as it was, which tells the facade to go on and sign by itself.
    // It captures chamadas by reference, so it must not be called after the test ends.
    ssl->SetAntesDeAssinar([&](QString &conteudo, const QString &doc, const QString &inf,
                               const QString &, const QString &, const QString &) {
        ++chamadas;
        EXPECT_EQ(doc, QStringLiteral("NFe"));
        EXPECT_EQ(inf, QStringLiteral("infNFe"));
        Q_UNUSED(conteudo);
    });
    EXPECT_TRUE(assinarNFe(*ssl).contains(QLatin1String("<SignatureValue>")));
    ssl->SetAntesDeAssinar([](QString &conteudo, const QString &, const QString &,
                              const QString &, const QString &, const QString &) {
        // Changing conteudo is how a handler takes the signing over: the facade returns this text
        // as it stands, without demanding that it be XML.
        conteudo = QStringLiteral("assinado lá fora");
    });
    EXPECT_EQ(assinarNFe(*ssl), QStringLiteral("assinado lá fora"));
    // Still one after two signings: setting the second handler replaced the first instead of
    // chaining to it.
    EXPECT_EQ(chamadas, 1);
}

TEST(XmlSignature, SchemaViolationsAndUnreadableInputAreReported)
{
    auto ssl = facade();
    QString erro;
    QString invalido = assinarNFe(*ssl);
    // A decimal comma breaks the schema's number format. The edit also spoils the digest, but
    // Validar is concerned with the schema and reports that error.
    invalido.replace(QStringLiteral("<pesoL>1.250</pesoL>"),
                     QStringLiteral("<pesoL>1,250</pesoL>"));
    EXPECT_FALSE(ssl->Validar(invalido, schemaNFe(), erro));
    // The message starts with a number and " - Element" and must name the offending field; the
    // rest of the wording is left open.
    EXPECT_TRUE(erro.contains(QRegularExpression(QStringLiteral("^\\d+ - Element.*pesoL"))))
        << erro.toStdString();
    EXPECT_FALSE(ssl->Validar(QStringLiteral("<NFe"), schemaNFe(), erro));
    EXPECT_EQ(erro, QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
    // The document is well formed this time and the schema path points to a certificate file, so
    // the error has to blame the schema.
    EXPECT_FALSE(ssl->Validar(QStringLiteral("<NFe/>"), TestPki::files().caCert, erro));
    EXPECT_EQ(erro, QStringLiteral("Erro: Schema inválido"));

    EXPECT_EQ(dfeError([&] { assinarNFe(*ssl, QStringLiteral("<NFe><infNFe>")); }),
              QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
    // This text isn't well-formed XML either, yet the complaint is about the missing quote: the Id
    // is looked up in the text before a parse failure would be reported.
    EXPECT_EQ(dfeError([&] { assinarNFe(*ssl, QStringLiteral("<NFe><infNFe Id=NFe1/></NFe>")); }),
              QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    // An Id on NFe itself is no substitute for the infNFe that was asked for: nothing is selected,
    // and signing fails.
    EXPECT_EQ(dfeError([&] { assinarNFe(*ssl, QStringLiteral("<NFe Id=\"x\"><a/></NFe>")); }),
              QStringLiteral("Erro ao selecionar os elementos do XML."));
}

TEST(XmlSignature, TheDigestIsReadFromTheSignatureMethod)
{
    // The helpers used here work on text, so a facade with no certificate or other settings is
    // enough.
    TDFeSSL ssl;
    TDFeSSLXmlSignClass *base = ssl.SSLXmlSignClass();
    auto metodo = [](const QString &algoritmo) {
        return QLatin1String("<Signature><SignedInfo><SignatureMethod Algorithm=\"") + algoritmo
            + QLatin1String("\" /></SignedInfo></Signature>");
    };
    EXPECT_EQ(base->LerDigestAssinatura(metodo(QStringLiteral(
                  "http://www.w3.org/2000/09/xmldsig#rsa-sha1"))),
              dgstSHA1);
    // The algorithm name is in capitals here, so the comparison has to ignore case.
    EXPECT_EQ(base->LerDigestAssinatura(metodo(QStringLiteral(
                  "http://www.w3.org/2001/04/xmldsig-more#RSA-SHA256"))),
              dgstSHA256);
    EXPECT_EQ(base->LerDigestAssinatura(metodo(QStringLiteral(
                  "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512"))),
              dgstSHA512);
    // The message quotes just the part after the "#". An unknown algorithm raises an error instead
    // of falling back to a default digest.
    EXPECT_EQ(dfeError([&] { base->LerDigestAssinatura(metodo(QStringLiteral(
                                 "http://www.w3.org/2001/04/xmldsig-more#rsa-md5"))); }),
              QStringLiteral("Digest Algorithm, \"rsa-md5\" não suportado"));
    EXPECT_EQ(dfeError([&] { base->LerDigestAssinatura(QStringLiteral("<Signature/>")); }),
              QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
}

TEST(XmlSignature, TemplatesGoBeforeTheDocumentEndAndSignedTextsAreTidied)
{
    TDFeSSL ssl;
    TDFeSSLXmlSignClass *base = ssl.SSLXmlSignClass();
    // With the last two arguments empty, the reference is taken from the Id found in the text,
    // giving "#NFe1". Whatever follows the closing tag, here "resto", is dropped, so the result
    // ends at "</NFe>".
    const QString comModelo = base->InserirElementoAssinatura(
        QStringLiteral("<NFe><infNFe Id=\"NFe1\"/></NFe>resto"), false, QStringLiteral("NFe"),
        QString(), QString());
    EXPECT_TRUE(comModelo.startsWith(QLatin1String("<NFe><infNFe Id=\"NFe1\"/><Signature ")));
    EXPECT_TRUE(comModelo.contains(QLatin1String("<Reference URI=\"#NFe1\">")));
    EXPECT_TRUE(comModelo.endsWith(QLatin1String("<KeyInfo></KeyInfo></Signature></NFe>")));
    EXPECT_EQ(dfeError([&] { base->InserirElementoAssinatura(QStringLiteral("<NFe>"), false,
                                                             QStringLiteral("NFe"), QString(),
                                                             QString()); }),
              QStringLiteral("Não encontrei final do elemento: </NFe>"));

    // Gathers what has to be tidied: a declaration with a line break after it, a blank and a line
    // break inside the signature value, and a chain of three certificates.
    const QString cadeia = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<NFe><Signature><SignatureValue>"
        "AB CD\nEF</SignatureValue><KeyInfo><X509Data><X509Certificate>C1</X509Certificate>"
        "<X509Certificate>C2</X509Certificate><X509Certificate>C3</X509Certificate>"
        "</X509Data></KeyInfo></Signature></NFe>");
    // A certificate given by the caller takes the place of the whole chain, leaving a single
    // X509Certificate.
    EXPECT_EQ(base->AcertarXMLAssinado(cadeia, QStringLiteral("MEU")),
              QStringLiteral("<NFe><Signature><SignatureValue>ABCDEF</SignatureValue><KeyInfo>"
                             "<X509Data><X509Certificate>MEU</X509Certificate></X509Data>"
                             "</KeyInfo></Signature></NFe>"));
    // With none given, the last certificate of the chain is the one kept: C3 out of C1, C2 and C3.
    EXPECT_EQ(base->AcertarXMLAssinado(cadeia, QString()),
              QStringLiteral("<NFe><Signature><SignatureValue>ABCDEF</SignatureValue><KeyInfo>"
                             "<X509Data><X509Certificate>C3</X509Certificate></X509Data>"
                             "</KeyInfo></Signature></NFe>"));
}

// A document is put inside another without its declaration; text that does not begin with
// one is left as it is.
TEST(XmlSignature, TheLeadingDeclarationIsTakenOffAndNothingElse)
{
    // Blanks before the declaration go away with it, but a line break after it stays. A processing
    // instruction further inside is left alone, and a declaration with no "?>" comes back whole,
    // since there is no end to cut at.
    const struct
    {
        const char *texto;
        const char *esperado;
    } casos[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>", "<NFe/>"},
        {"  <?xml version=\"1.0\"?>\n<NFe/>", "\n<NFe/>"},
        {"<NFe/>", "<NFe/>"},
        {"<NFe><?pi x?></NFe>", "<NFe><?pi x?></NFe>"},
        {"<?xml version=\"1.0\"", "<?xml version=\"1.0\""},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SemDeclaracaoXML(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado))
            << c.texto;
}
