// Five NF-e 4.00 documents as shops issue them (a consumer sale delivered to someone else, an
// interstate sale to a consumer issued in contingency, an import on behalf of an acquirer, a
// gas station's fuel sale passing on retained ST, an export naming the documents it comes
// from), written to the TXT layout and to the document INI and read back: each comes back as
// the same signed document, valid against the official schema.

#include "NFeDocumentos.h"
#include "SecurityTestSupport.h"

#include "dfe/model/NFeRTXT.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSchemaNFe400 = nfe_teste::schema(QStringLiteral("4.00"), QStringLiteral("nfe_v4.00.xsd"));

struct DocumentoNFe400
{
    const char *arquivo;
    // The issuer's certificate: the company's, or the other companies' of the test authority.
    QString TestPki::Files::*certificado;
};

const DocumentoNFe400 kDocumentosNFe400[] = {
    {"nfe-sp-consumidor-entrega", &TestPki::Files::companyPfx},
    {"nfe-mg-ba-difal-contingencia", &TestPki::Files::noColonPfx},
    {"nfe-rs-importacao-di", &TestPki::Files::otherCompanyPfx},
    {"nfe-mg-combustivel", &TestPki::Files::noColonPfx},
    {"nfe-sp-exportacao", &TestPki::Files::companyPfx},
};

QString lerDocumentoNFe400(const QString &nome)
{
    QFile f(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/nfe400/") + nome
            + QStringLiteral(".xml"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The signed document's content, one element per line, so that a difference names its place.
QStringList conteudoNFe400(const QString &xml)
{
    const qsizetype inicio = xml.indexOf(QLatin1String("<infNFe "));
    const qsizetype fim = xml.indexOf(QLatin1String("</infNFe>"));
    if (inicio < 0 || fim < inicio)
        return {QStringLiteral("(sem infNFe)")};
    QString texto = xml.mid(inicio, fim - inicio);
    texto.replace(QLatin1String("><"), QLatin1String(">\n<"));
    return texto.split(QLatin1Char('\n'));
}

// Every occurrence of the element, with its tags.
QStringList elementosNFe400(const QString &xml, const QString &nome)
{
    QStringList achados;
    const QRegularExpression re(QLatin1Char('<') + nome + QLatin1String("[ >].*?</") + nome
                                + QLatin1Char('>'));
    auto it = re.globalMatch(xml);
    while (it.hasNext())
        achados << it.next().captured(0);
    return achados;
}

// The lines missing from or added to the expected text (a longest-common-subsequence diff),
// empty when both are the same.
QString diferencasNFe400(const QStringList &esperado, const QStringList &obtido)
{
    const qsizetype n = esperado.size(), m = obtido.size();
    std::vector<std::vector<int>> lcs(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            lcs[i][j] = esperado[i] == obtido[j] ? lcs[i + 1][j + 1] + 1
                                                 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    QString saida;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && esperado[i] == obtido[j]) {
            ++i, ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            saida += QStringLiteral("+ %1\n").arg(obtido[j++]);
        } else {
            saida += QStringLiteral("- %1\n").arg(esperado[i++]);
        }
    }
    return saida;
}

class DocumentosNFe400 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nfe_teste::fusoFixo();
        ASSERT_TRUE(m_pasta.isValid());
    }

    // A component that signs with the issuer's certificate.
    std::unique_ptr<TTucaNFe> componente(const DocumentoNFe400 &d)
    {
        auto nfe = std::make_unique<TTucaNFe>();
        TConfiguracoesNFe &conf = nfe->Configuracoes();
        conf.Arquivos().SetPathSalvar(m_pasta.path() + QLatin1Char('/'));
        conf.Geral().SetSSLLib(libOpenSSL);
        conf.Certificados().SetArquivoPFX(TestPki::files().*(d.certificado));
        conf.Certificados().SetSenha(TestPki::kSenha);
        conf.Certificados().SetVerificarValidade(false);
        conf.WebServices().SetAmbiente(taHomologacao);
        conf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
        conf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        return nfe;
    }

    QString assinado(NotaFiscal &nota)
    {
        nota.Assinar();
        return nota.XMLAssinado();
    }

    QTemporaryDir m_pasta;
};

} // namespace

TEST_F(DocumentosNFe400, EachDocumentComesBackWholeFromTheTxtLayoutAndTheIni)
{
    for (const DocumentoNFe400 &d : kDocumentosNFe400) {
        SCOPED_TRACE(d.arquivo);
        const QString fixture = lerDocumentoNFe400(QString::fromLatin1(d.arquivo));
        ASSERT_FALSE(fixture.isEmpty());

        auto nfe = componente(d);
        ASSERT_TRUE(nfe->NotasFiscais().LoadFromString(fixture));
        NotaFiscal &original = nfe->NotasFiscais().Items(0);
        const QString xmlOriginal = assinado(original);
        ASSERT_EQ(nfe_teste::problemasXml(xmlOriginal, kSchemaNFe400), QString());
        // The document as issued: the writer changed nothing of it.
        EXPECT_EQ(diferencasNFe400(conteudoNFe400(fixture), conteudoNFe400(xmlOriginal)), QString());

        // Through the TXT layout, as a file in the Windows code page.
        const QString txt = original.GerarTXT();
        const QString arquivoTxt = m_pasta.filePath(QString::fromLatin1(d.arquivo) + ".txt");
        {
            QFile f(arquivoTxt);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Cp1252::encode(txt));
        }
        auto doTxt = componente(d);
        NotaFiscal &lidaTxt = doTxt->NotasFiscais().Add();
        TNFeRTXT leitor(lidaTxt.NFe());
        ASSERT_TRUE(leitor.CarregarArquivo(arquivoTxt));
        ASSERT_TRUE(leitor.LerTxt());
        const QString xmlTxt = assinado(lidaTxt);
        EXPECT_EQ(nfe_teste::problemasXml(xmlTxt, kSchemaNFe400), QString()) << txt.toStdString();
        EXPECT_EQ(diferencasNFe400(conteudoNFe400(xmlOriginal), conteudoNFe400(xmlTxt)), QString())
            << txt.toStdString();

        // Through the document INI.
        const QString ini = original.GerarNFeIni();
        auto doIni = componente(d);
        ASSERT_TRUE(doIni->NotasFiscais().LoadFromIni(ini));
        const QString xmlIni = assinado(doIni->NotasFiscais().Items(0));
        EXPECT_EQ(nfe_teste::problemasXml(xmlIni, kSchemaNFe400), QString()) << ini.toStdString();
        EXPECT_EQ(diferencasNFe400(conteudoNFe400(xmlOriginal), conteudoNFe400(xmlIni)), QString())
            << ini.toStdString();

        // Named once more, the groups the formats used to lose: the recipient's municipal
        // registration, the taxable event's municipality, the retained ST passed on, every
        // date with the offset it was written with, a card's integration and an invoice
        // without a number.
        for (const char *grupo : {"pag", "NFref", "ICMSUFDest", "comb", "exporta", "compra",
                                  "DI", "infRespTec", "entrega", "dhCont", "autXML",
                                  "detExport", "IM", "cMunFG", "ICMSST", "dhEmi", "dhSaiEnt",
                                  "card", "fat"}) {
            SCOPED_TRACE(grupo);
            const QString nome = QString::fromLatin1(grupo);
            const QString esperados = elementosNFe400(xmlOriginal, nome).join('\n');
            EXPECT_EQ(elementosNFe400(xmlTxt, nome).join('\n').toStdString(), esperados.toStdString());
            EXPECT_EQ(elementosNFe400(xmlIni, nome).join('\n').toStdString(), esperados.toStdString());
        }
    }
}
