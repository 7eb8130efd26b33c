#include "NFeDocumentos.h"
#include "SecurityTestSupport.h"

#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/security/IssuerCertificate.h"

using namespace SecurityTest;

namespace {

using Verdict = IssuerCertificateCheck::Verdict;

// Inside the test certificates' validity, whatever offset the document's time is written
// and read with.
QDateTime amanha()
{
    return QDateTime::currentDateTime().addDays(1);
}

// A supplier's NF-e as its own program writes and signs it: the issuer's number, the issue
// moment and the way it was issued as given, signed with the certificate of the file (no
// check of the certificate against the issuer on the signing side: a forger makes none).
QString notaAssinada(const QString &pfx, const QString &emitente, const QDateTime &emissao,
                     TpcnProcessoEmissao processo = peAplicativoContribuinte)
{
    nfe_teste::fusoFixo();
    TTucaNFe componente;
    NotaFiscal &nota = componente.NotasFiscais().Add();
    nfe_teste::cabecalho(nota.NFe(), 4.00, 55);
    nota.NFe().Emit.CNPJCPF = emitente;
    nota.NFe().Ide.dEmi = emissao;
    nota.NFe().Ide.dSaiEnt = emissao;
    nota.NFe().Ide.procEmi = processo;
    nfe_teste::novoItem(nota.NFe(), QStringLiteral("Parafuso"));
    return facade(pfx)->Assinar(nota.GerarXML(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
}

// The received document read as the import reads it and checked against the authorities.
IssuerCertificateCheck conferir(const QString &xml, const QString &autoridades)
{
    TTucaNFe leitor;
    leitor.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    EXPECT_TRUE(leitor.NotasFiscais().LoadFromString(xml));
    const IssuerCertificateChecker checker(autoridades);
    return leitor.NotasFiscais()[0].VerificarEmitente(checker);
}

} // namespace

// Only a certificate of the test ICP chain, valid when the nota was issued and held by its
// issuer (the company, by the first eight digits of its CNPJ; a person, by her CPF) confirms
// the issuer. A forger's self-signed certificate, one outside its validity or an unknown
// authority leave the nota unconfirmed; somebody else's certificate is another holder, except
// on a nota the tax authority issued on the taxpayer's behalf.
TEST(IssuerCertificate, ANotaIsConfirmedOnlyByItsIssuersIcpCertificateValidWhenIssued)
{
    const TestPki::Files &pki = TestPki::files();
    const QString empresa = QString::fromLatin1(TestPki::kCNPJ);
    struct Case
    {
        const char *name;
        QString pfx;
        QString emitente;
        QDateTime emissao;
        QString autoridades;
        Verdict verdict;
        const char *reason; // a part of it
        TpcnProcessoEmissao processo = peAplicativoContribuinte;
    };
    const Case cases[] = {
        {"the issuer's own certificate", pki.companyPfx, empresa, amanha(), pki.caCert,
         Verdict::Confirmed, ""},
        {"a branch signing with the head office's certificate", pki.companyPfx,
         QStringLiteral("11222333000262"), amanha(), pki.caCert, Verdict::Confirmed, ""},
        {"a person with her own certificate", pki.personPfx, QString::fromLatin1(TestPki::kCPF),
         amanha(), pki.caCert, Verdict::Confirmed, ""},
        {"the forger's self-signed QUALQUER UM", pki.impostorPfx, empresa, amanha(), pki.caCert,
         Verdict::Unconfirmed, "autoassinado"},
        {"another company's certificate of the same authority", pki.otherCompanyPfx, empresa,
         amanha(), pki.caCert, Verdict::OtherHolder,
         "o certificado é de EMPRESA INTRUSA SA (99.888.777/0001-00), não do emitente "
         "(11.222.333/0001-81)"},
        {"another person's certificate", pki.personPfx, QStringLiteral("11144477735"), amanha(),
         pki.caCert, Verdict::OtherHolder, "(529.982.247-25)"},
        {"issued by the tax authority on the issuer's behalf", pki.otherCompanyPfx, empresa,
         amanha(), pki.caCert, Verdict::Unconfirmed, "EMPRESA INTRUSA SA", peAvulsaFisco},
        {"issued before the certificate existed", pki.companyPfx, empresa,
         nfe_teste::quando(2019, 8, 10, 14, 30), pki.caCert, Verdict::Unconfirmed,
         "o certificado não era válido na data de emissão da nota (10/08/2019)"},
        {"no authorities file set", pki.companyPfx, empresa, amanha(), QString(),
         Verdict::Unconfirmed, "nenhum arquivo de autoridades certificadoras ICP-Brasil"},
        {"an authorities file that is not there", pki.companyPfx, empresa, amanha(),
         pki.folder + QStringLiteral("/sumiu.pem"), Verdict::Unconfirmed, "não pôde ser lido"},
        {"authorities of another chain", pki.companyPfx, empresa, amanha(), pki.rogueCert,
         Verdict::Unconfirmed, "não foi emitido por uma autoridade certificadora ICP-Brasil"},
    };
    for (const Case &c : cases) {
        const IssuerCertificateCheck r =
            conferir(notaAssinada(c.pfx, c.emitente, c.emissao, c.processo), c.autoridades);
        EXPECT_EQ(int(r.verdict), int(c.verdict)) << c.name << ": " << r.reason.toStdString();
        if (c.verdict == Verdict::Confirmed)
            EXPECT_EQ(r.reason, QString()) << c.name;
        else
            EXPECT_TRUE(r.reason.contains(QString::fromUtf8(c.reason)))
                << c.name << ": " << r.reason.toStdString();
    }

    // What the confirmed signer is: the holder's name and number, from the certificate's
    // ICP-Brasil fields.
    const IssuerCertificateCheck loja =
        conferir(notaAssinada(pki.companyPfx, empresa, amanha()), pki.caCert);
    EXPECT_EQ(loja.holder, QString::fromLatin1(TestPki::kRazaoSocial));
    EXPECT_EQ(loja.number, empresa);
}

// A changed document is told as such before any certificate is looked at.
TEST(IssuerCertificate, AChangedDocumentIsNotIntact)
{
    QString xml = notaAssinada(TestPki::files().companyPfx, QString::fromLatin1(TestPki::kCNPJ),
                               amanha());
    const qsizetype p = xml.indexOf(QStringLiteral("<xProd>Parafuso</xProd>"));
    ASSERT_GE(p, 0);
    xml.replace(p, 23, QStringLiteral("<xProd>Parafusa</xProd>"));
    const IssuerCertificateCheck r = conferir(xml, TestPki::files().caCert);
    EXPECT_EQ(int(r.verdict), int(Verdict::NotIntact));
    EXPECT_TRUE(r.reason.contains(QStringLiteral("DigestValue não confere"))) << r.reason.toStdString();
}
