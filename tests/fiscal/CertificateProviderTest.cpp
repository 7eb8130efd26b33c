/*
 * Drives TDFeSSL with the OpenSSL provider through certificate loading, digests, signatures, HMAC
 * and CNPJ checks, and compares the results with fixed texts, QCryptographicHash and the openssl
 * command. Components built by hand choose the provider first, then the PFX file or data, then the
 * password; nothing is read until a getter, a signature or CarregarCertificado needs it. Refusals
 * are compared by their full message, which dfeError hands back. The signature checks run the
 * openssl program, so it must be on the path. The last test leaves the provider unset and meets
 * the base classes.
 */
#include "SecurityTestSupport.h"

#include "dfe/services/security/DFeOpenSSL.h"
#include "platform/os/Cp1252.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QProcess>

using namespace SecurityTest;

namespace {

// The PEM certificate's DER in Base64, as one line.
QString derBase64(const QString &pemFile)
{
    // The body of a PEM file already is the Base64 of the DER, so dropping the two marker lines
    // and the line feeds is enough. Only '\n' is removed: a file with CR LF line ends would keep
    // its CRs and match nothing.
    QString pem = QString::fromLatin1(TestPki::readFile(pemFile));
    pem.remove(QStringLiteral("-----BEGIN CERTIFICATE-----"));
    pem.remove(QStringLiteral("-----END CERTIFICATE-----"));
    pem.remove(QLatin1Char('\n'));
    return pem;
}

// The signature the openssl command makes with the company's key.
QByteArray opensslSignature(const QByteArray &data, const char *digest)
{
    // For "sha1" the command is "openssl dgst -sha1 -sign <folder>/company.key". With no input
    // file named, dgst signs what arrives on its standard input.
    QProcess process;
    process.start(QStringLiteral("openssl"),
                  {QStringLiteral("dgst"), QLatin1String("-") + QLatin1String(digest),
                   QStringLiteral("-sign"),
                   TestPki::files().folder + QStringLiteral("/company.key")});
    process.write(data);
    // The end of input tells openssl that the data is complete. Without it the command would keep
    // waiting and waitForFinished would run into its time limit.
    process.closeWriteChannel();
    process.waitForFinished();
    // If the command does not start or refuses the key, this is an empty array, and the comparison
    // with a real signature fails.
    return process.readAllStandardOutput();
}

} // namespace

TEST(CertificateProvider, ACompanyPfxLoadsWithItsHolderCnpjSerialAndValidity)
{
    auto ssl = facade();
    EXPECT_EQ(ssl->CertRazaoSocial(), QString::fromLatin1(TestPki::kRazaoSocial));
    EXPECT_TRUE(ssl->CertificadoLido());
    EXPECT_EQ(ssl->CertCNPJ(), QString::fromLatin1(TestPki::kCNPJ));
    EXPECT_EQ(ssl->CertNumeroSerie(), QString::fromLatin1(TestPki::kNumeroSerie));
    // The authority's short name is just the start of the issuer's CN: "AC TESTE" out of "AC TESTE
    // RFB v5".
    EXPECT_EQ(ssl->CertCertificadora(), QStringLiteral("AC TESTE"));
    EXPECT_EQ(ssl->CertIssuerName(), QStringLiteral("C=BR, O=ICP-Brasil, CN=AC TESTE RFB v5"));
    EXPECT_EQ(ssl->CertSubjectName(),
              QStringLiteral("C=BR, O=ICP-Brasil, OU=Certificado PJ A1, "
                             "CN=LOJA EXEMPLO LTDA:11222333000181"));
    // The expiry is measured from today, so the test certificate must have been made shortly
    // before the run with about a year of validity. daysTo counts the midnights crossed, not spans
    // of 24 hours, and the range 363 to 366 leaves room for that.
    const qint64 dias = QDateTime::currentDateTime().daysTo(ssl->CertDataVenc());
    EXPECT_GE(dias, 363);
    EXPECT_LE(dias, 366);
    // The type stays unknown even though the subject's OU says "Certificado PJ A1": that text does
    // not decide it.
    EXPECT_EQ(ssl->CertTipo(), tpcDesconhecido);

    const TDadosCertificado &dados = ssl->DadosCertificado();
    EXPECT_EQ(dados.DERBase64(), derBase64(TestPki::files().companyCert));
    // The thumbprint is the SHA-1 of the DER bytes, not of their Base64 text, hence the decoding
    // first. It is written as 40 upper-case hex digits.
    EXPECT_EQ(dados.ThumbPrint(),
              QString::fromLatin1(QCryptographicHash::hash(
                                      QByteArray::fromBase64(dados.DERBase64().toLatin1()),
                                      QCryptographicHash::Sha1)
                                      .toHex()
                                      .toUpper()));

    // The same from the data alone.
    auto porDados = std::make_unique<TDFeSSL>();
    porDados->SetSSLCryptLib(cryOpenSSL);
    porDados->SetDadosPFX(TestPki::readFile(TestPki::files().companyPfx));
    porDados->SetSenha(TestPki::kSenha);
    // This getter is the first question put to the component, with no CarregarCertificado before
    // it, so it has to load the data by itself.
    EXPECT_EQ(porDados->CertNumeroSerie(), QString::fromLatin1(TestPki::kNumeroSerie));
}

TEST(CertificateProvider, TheTaxpayerNumberComesFromTheOtherNamesWhenTheSubjectHasNone)
{
    const TestPki::Files &f = TestPki::files();
    struct Case
    {
        QString pfx;
        QString razaoSocial;
        QString numero;
    };
    // CertCNPJ gives the holder's number whichever kind it is: the personal certificate answers
    // with a CPF through the same getter. The holder's name must come out complete also where no
    // colon separates it from a number.
    const Case cases[] = {
        {f.noColonPfx, QStringLiteral("OUTRA EMPRESA SA"), TestPki::kCNPJSemDoisPontos},
        {f.personPfx, QStringLiteral("FULANO DE TAL"), TestPki::kCPF},
        // Protected with the algorithms of older systems (RC2 and 3DES).
        {f.legacyPfx, QString::fromLatin1(TestPki::kRazaoSocial), TestPki::kCNPJ},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pfx.toStdString());
        auto ssl = facade(c.pfx);
        EXPECT_EQ(ssl->CertRazaoSocial(), c.razaoSocial);
        EXPECT_EQ(ssl->CertCNPJ(), c.numero);
    }
}

TEST(CertificateProvider, AMissingOrUnreadableCertificateSaysWhy)
{
    const QString pfx = TestPki::files().companyPfx;
    // One component goes through all the steps and keeps its state between them, so the order of
    // the setters is part of the test. With no source, a serial number alone and then a missing
    // file, the message changes each time.
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(dfeError([&] { ssl->CarregarCertificado(); }),
              QStringLiteral("Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou "
                             "\"DadosPFX\""));
    ssl->SetNumeroSerie(QStringLiteral("0a 1b"));
    EXPECT_EQ(dfeError([&] { ssl->CarregarCertificado(); }),
              QStringLiteral("TDFeOpenSSL não suporta carga de Certificado pelo número de "
                             "série.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""));
    ssl->SetArquivoPFX(QStringLiteral("/nao/existe.pfx"));
    EXPECT_EQ(dfeError([&] { ssl->CarregarCertificado(); }),
              QStringLiteral("Arquivo: /nao/existe.pfx não encontrado, e DadosPFX não "
                             "informado"));

    const QString senhaErrada = QStringLiteral(
        "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    // From here on the file exists, so the only thing left to go wrong is the password.
    ssl->SetArquivoPFX(pfx);
    ssl->SetSenha("errada");
    EXPECT_EQ(dfeError([&] { ssl->CarregarCertificado(); }), senhaErrada);
    EXPECT_FALSE(ssl->CertificadoLido());
    // An existing file is preferred to the data. If the path stayed set, the company's file would
    // fail with the wrong password and the same message, and the bytes below would never be looked
    // at.
    ssl->SetArquivoPFX(QString());
    ssl->SetDadosPFX("not a PKCS#12");
    // Bytes that are no PKCS#12 at all give the same text as a wrong password, which is why the
    // message only says "provavelmente".
    EXPECT_EQ(dfeError([&] { ssl->CarregarCertificado(); }), senhaErrada);

    EXPECT_EQ(dfeError([&] { ssl->SelecionarCertificado(); }),
              QStringLiteral("\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"));
    EXPECT_EQ(dfeError([&] { ssl->LerCertificadosStore(); }),
              QStringLiteral("\"LerCertificadosStore\" não suportado em: TDFeOpenSSL"));
}

TEST(CertificateProvider, AnExistingFileWinsOverDataAndANewSourceUnloads)
{
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetArquivoPFX(TestPki::files().companyPfx);
    // The file is the company's and the data a person's, so the number read below tells which of
    // the two was used.
    ssl->SetDadosPFX(TestPki::readFile(TestPki::files().personPfx));
    ssl->SetSenha(TestPki::kSenha);
    EXPECT_EQ(ssl->CertCNPJ(), QString::fromLatin1(TestPki::kCNPJ));
    // After the loading DadosPFX holds the bytes of the file, and the person's data set above is
    // gone.
    EXPECT_EQ(ssl->DadosPFX(), TestPki::readFile(TestPki::files().companyPfx));

    // The same password again changes nothing; another one unloads.
    ssl->SetSenha(TestPki::kSenha);
    EXPECT_TRUE(ssl->CertificadoLido());
    EXPECT_EQ(ssl->Senha(), QByteArray(TestPki::kSenha));
    ssl->SetSenha("outra");
    EXPECT_FALSE(ssl->CertificadoLido());
    EXPECT_EQ(ssl->Senha(), QByteArray("outra"));

    // The certificate is loaded again so that the next setter has something to unload; after
    // "outra" it was already unloaded and the last check would hold by itself.
    ssl->SetSenha(TestPki::kSenha);
    ssl->CarregarCertificado();
    ssl->SetNumeroSerie(QStringLiteral(" 0a 1b 2c "));
    // Blanks are dropped at the ends and inside, and letters become upper case: " 0a 1b 2c " is
    // kept as "0A1B2C". Setting the serial number also empties the PFX data.
    EXPECT_EQ(ssl->NumeroSerie(), QStringLiteral("0A1B2C"));
    EXPECT_TRUE(ssl->DadosPFX().isEmpty());
    EXPECT_FALSE(ssl->CertificadoLido());
}

// A certificate is read once per process and shared by the components of later emissions,
// also when a screen prepared it beside the user's work: but only for the same file and the
// same password. A wrong password is refused every time, before and after the right one was
// read, and a failed reading does not stop the right password from opening it later.
TEST(CertificateProvider, ACertificateReadOnceServesLaterEmissionsOnlyWithItsOwnPassword)
{
    const QString senhaErrada = QStringLiteral(
        "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    const QByteArray empresa = TestPki::readFile(TestPki::files().legacyPfx);
    const QByteArray pessoa = TestPki::readFile(TestPki::files().personPfx);
    // Each call builds a new component, so whatever one emission gains from an earlier one can
    // only come from what the process shares, not from the component.
    auto emissao = [](const QByteArray &pfx, const QByteArray &senha) {
        auto ssl = std::make_unique<TDFeSSL>();
        ssl->SetSSLCryptLib(cryOpenSSL);
        ssl->SetDadosPFX(pfx);
        ssl->SetSenha(senha);
        return ssl;
    };

    // A preparation with the wrong password raises nothing at this call. The error appears when a
    // component loads the certificate, as the next check expects.
    TDFeSSL::PrepararAssinaturaAoLado(empresa, "errada");
    EXPECT_EQ(dfeError([&] { emissao(empresa, "errada")->CarregarCertificado(); }), senhaErrada);
    // Prepared and at once signed with, while it may still be being read.
    TDFeSSL::PrepararAssinaturaAoLado(empresa, TestPki::kSenha);
    // The first round may meet the preparation still at work, the second comes after a complete
    // reading. Both must give the same signature.
    for (int vez = 0; vez < 2; ++vez) {
        auto ssl = emissao(empresa, TestPki::kSenha);
        const QByteArray dados("nota da emissão");
        const QByteArray assinatura = ssl->CalcHash(dados, dgstSHA1, outBinary, true);
        // PKCS#1 v1.5 signatures have no random part, so the same key and data give the same bytes
        // and can be compared directly. The key inside the legacy PFX therefore has to be the one
        // in company.key.
        EXPECT_EQ(assinatura, opensslSignature(dados, "sha1"));
        EXPECT_EQ(ssl->CertCNPJ(), QString::fromLatin1(TestPki::kCNPJ));
    }
    EXPECT_EQ(dfeError([&] { emissao(empresa, "errada")->CarregarCertificado(); }), senhaErrada);
    // An empty password is refused like any wrong one; it does not mean "use the one that worked
    // before".
    EXPECT_EQ(dfeError([&] { emissao(empresa, QByteArray())->CarregarCertificado(); }),
              senhaErrada);
    // Another file is another certificate, whatever was read before.
    EXPECT_EQ(emissao(pessoa, TestPki::kSenha)->CertCNPJ(), QString::fromLatin1(TestPki::kCPF));
    // Going back to the first file after reading another shows that the second reading did not
    // take its place.
    EXPECT_EQ(emissao(empresa, TestPki::kSenha)->CertCNPJ(), QString::fromLatin1(TestPki::kCNPJ));
}

TEST(CertificateProvider, SignaturesArePkcs1AsOpensslMakesThemAndCheckOut)
{
    auto ssl = facade();
    const QByteArray dados("conteúdo a assinar");
    for (const auto &[digest, nome] : {std::pair{dgstSHA1, "sha1"}, {dgstSHA256, "sha256"},
                                       {dgstSHA512, "sha512"}}) {
        SCOPED_TRACE(nome);
        const QByteArray assinatura = ssl->CalcHash(dados, digest, outBinary, true);
        // An RSA signature is as long as the key's modulus, so 256 bytes means a 2048-bit key. The
        // digest chosen does not change the length.
        EXPECT_EQ(assinatura.size(), 256);
        EXPECT_EQ(assinatura, opensslSignature(dados, nome));
        EXPECT_TRUE(ssl->ValidarHash(dados, digest, assinatura, true));
        QByteArray alterada = assinatura;
        // Flipping the lowest bit changes the byte whatever its value was and keeps the length, so
        // the refusal comes from the content and not from the size.
        alterada[10] = char(alterada[10] ^ 1);
        EXPECT_FALSE(ssl->ValidarHash(dados, digest, alterada, true));
        EXPECT_FALSE(ssl->ValidarHash(dados + ' ', digest, assinatura, true));
    }
}

TEST(CertificateProvider, DigestsHaveTheirStandardValuesInEachOutputForm)
{
    auto ssl = facade();
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outHexa),
              QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outBase64),
              QByteArray("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstSHA1, outBinary),
              QByteArray::fromHex("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstMD5, outHexa),
              QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(ssl->CalcHash(QByteArray("abc"), dgstRMD160, outHexa),
              QByteArray("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"));
    EXPECT_TRUE(ssl->CalcHash(QByteArray("abc"), dgstSHA512, outHexa).startsWith("DDAF35A1"));
    // MD2 is a value of the digest enumeration that this provider cannot load. It is reported by
    // its lower-case name, not answered with an empty result.
    EXPECT_EQ(dfeError([&] { ssl->CalcHash(QByteArray("abc"), dgstMD2, outHexa); }),
              QStringLiteral("Erro ao carregar Digest: md2"));

    // A stream larger than one 32 KiB block, read from its start.
    QByteArray grande(100000, 'x');
    QBuffer buffer(&grande);
    buffer.open(QIODevice::ReadOnly);
    // Hashing from the current position would cover only 99500 bytes and give another digest. The
    // full 100000 bytes take three blocks of 32768 and a last one of 1696, so the short final
    // block is covered too.
    buffer.seek(500);
    EXPECT_EQ(ssl->CalcHash(&buffer, dgstSHA256, outBinary),
              QCryptographicHash::hash(grande, QCryptographicHash::Sha256));

    // Lines end in CR LF and are in the Windows code page.
    EXPECT_EQ(ssl->CalcHash(QStringList{QStringLiteral("a"), QStringLiteral("ção")}, dgstSHA1,
                            outBinary),
              QCryptographicHash::hash("a\r\n" + Cp1252::encode(QStringLiteral("ção")) + "\r\n",
                                       QCryptographicHash::Sha1));

    // Without the fourth argument ValidarHash compares plain digests and needs no signature. The
    // digest has to be in raw bytes at the end of the given text: a prefix before it is accepted,
    // its hex and Base64 forms are not.
    const QByteArray digest = ssl->CalcHash(QByteArray("abc"), dgstSHA1, outBinary);
    EXPECT_TRUE(ssl->ValidarHash(QByteArray("abc"), dgstSHA1, digest));
    EXPECT_TRUE(ssl->ValidarHash(QByteArray("abc"), dgstSHA1, "prefix" + digest));
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("abc"), dgstSHA1, digest.toHex()));
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("abc"), dgstSHA1, digest.toBase64()));

    EXPECT_EQ(dfeError([&] { ssl->CalcHash(static_cast<QIODevice *>(nullptr), dgstSHA1,
                                           outHexa); }),
              QStringLiteral("Stream inválido"));
    // Empty input has a well-defined SHA-1, but here it is refused as an error, and so is an empty
    // hash to compare with.
    EXPECT_EQ(dfeError([&] { ssl->CalcHash(QByteArray(), dgstSHA1, outHexa); }),
              QStringLiteral("Stream vazio"));
    EXPECT_EQ(dfeError([&] { ssl->ValidarHash(QByteArray("abc"), dgstSHA1, QByteArray()); }),
              QStringLiteral("Hash vazio"));
}

// The standard pads a SHA-512 key to 128 bytes, so the last value here cannot be reproduced with
// ordinary HMAC tools. For MD5, SHA-1 and SHA-256 the standard block is 64 bytes and the published
// values apply.
TEST(CertificateProvider, HmacUsesA64ByteBlockForEveryDigest)
{
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    const QByteArray hiThere("Hi There");
    // RFC 2202 and RFC 4231 values where the block is 64 bytes anyway.
    EXPECT_EQ(ssl->CalcHMAC(hiThere, QByteArray(16, '\x0b'), dgstMD5).toHex(),
              QByteArray("9294727a3638bb1c13f48ef8158bfc9d"));
    EXPECT_EQ(ssl->CalcHMAC(hiThere, QByteArray(20, '\x0b'), dgstSHA1).toHex(),
              QByteArray("b617318655057264e28bc0b6fb378c8ef146be00"));
    EXPECT_EQ(ssl->CalcHMAC(hiThere, QByteArray(20, '\x0b'), dgstSHA256).toHex(),
              QByteArray("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"));
    // An 80-byte key is longer than the 64-byte block, so it is hashed first and the digest serves
    // as the key.
    EXPECT_EQ(ssl->CalcHMAC("Test Using Larger Than Block-Size Key - Hash Key First",
                            QByteArray(80, '\xaa'), dgstSHA1)
                  .toHex(),
              QByteArray("aa4ae5e15272d00e95705637ce8a3b55ed402112"));
    // SHA-512 with the 64-byte block: not the RFC 4231 value (87aa7cde...), and stored
    // values depend on it.
    EXPECT_EQ(ssl->CalcHMAC(hiThere, QByteArray(20, '\x0b'), dgstSHA512).toHex(),
              QByteArray("9656975ee5de55e75f2976ecce9a04501060b9dc22a6eda2eaef638966280182"
                         "477fe09f080b2bf564649cad42af8607a2bd8d02979df3a980f15e2326a0a22a"));
}

TEST(CertificateProvider, TheDocumentCnpjMustBelongToTheCertificatesCompany)
{
    auto ssl = facade();
    // Punctuation in the document's number is ignored. Only the first eight digits, the company's
    // root, have to agree: 11222333 is shared by 0001-81 here and by 0002-62 below.
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("11.222.333/0001-81")));
    // Another branch of the same company.
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("11222333000262")));
    // A CPF is not checked.
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QString::fromLatin1(TestPki::kCPF)));
    EXPECT_EQ(dfeError([&] { ssl->ValidarCNPJCertificado(QStringLiteral("99888777000100")); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    // The root agrees with the certificate, but the last check digit is 0 where 1 is due. The
    // number's own validity is thus checked too, and has a message of its own.
    EXPECT_EQ(dfeError([&] { ssl->ValidarCNPJCertificado(QStringLiteral("11222333000180")); }),
              QStringLiteral("Erro CNPJ Documento: CNPJ inválido"));

    // A personal certificate (CPF) checks nothing.
    auto pessoa = facade(TestPki::files().personPfx);
    // The same number was refused above with the company's certificate.
    EXPECT_NO_THROW(pessoa->ValidarCNPJCertificado(QStringLiteral("99888777000100")));
}

TEST(CertificateProvider, WithoutAProviderEveryOperationIsRefused)
{
    TDFeSSL ssl;
    EXPECT_EQ(ssl.SSLCryptClass()->ClassName(), QStringLiteral("TDFeSSLCryptClass"));
    EXPECT_EQ(dfeError([&] { ssl.CalcHash(QByteArray("abc"), dgstSHA1, outHexa); }),
              QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
    EXPECT_EQ(dfeError([&] { ssl.CarregarCertificadoPublico("AAAA"); }),
              QStringLiteral("\"CarregarCertificadoPublico\" não suportado em: "
                             "TDFeSSLCryptClass"));
    // The base class accepts the loading without any source and counts as loaded afterwards,
    // unlike the OpenSSL provider, which asks for a PFX.
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    // The base HTTP class raises by itself, so no server has to listen at this address.
    EXPECT_EQ(dfeError([&] { ssl.Enviar("<a/>", QStringLiteral("https://127.0.0.1:1/"),
                                        QString()); }),
              QStringLiteral("Método \"Enviar\" não implementado em: TDFeSSLHttpClass"));
    EXPECT_EQ(dfeError([&] { ssl.Assinar(QStringLiteral("<a/>"), QStringLiteral("a"),
                                         QString()); }),
              QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado"));
    // The schema path is checked first, empty and then missing, so these messages come even with
    // no XML provider chosen. They arrive as exceptions, not through erro.
    QString erro;
    EXPECT_EQ(dfeError([&] { ssl.Validar(QStringLiteral("<a/>"), QString(), erro); }),
              QStringLiteral("Arquivo de Schema não especificado"));
    EXPECT_EQ(dfeError([&] { ssl.Validar(QStringLiteral("<a/>"), QStringLiteral("/x.xsd"),
                                         erro); }),
              QStringLiteral("Arquivo \r\n/x.xsd\r\nNão encontrado"));
}
