#pragma once

// An NF-e component set up against the fake tax authority, and the documents its tests send.

#include "MessageTestSupport.h"

#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/nfe/WebServices.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace TucaNFeTest {

using namespace MessageTest;
using nfe_teste::c;
using nfe_teste::quando;

// The moment the tests' documents are issued.
inline QDateTime emissao()
{
    return quando(2019, 8, 10, 14, 30);
}

// An NF-e 4.00 of the test company to a client in another state, one item, paid in cash,
// whose access key is kChave (the key of the fake authority's answers).
inline void preencherNFe(TNFe &nfe)
{
    nfe_teste::cabecalho(nfe, 4.00, 55);
    nfe.signature = TSignature();
    nfe.Ide.cNF = 9;
    nfe.Ide.tpAmb = taHomologacao;
    nfe.Emit.CRT = crtRegimeNormal;
    nfe_teste::destinatario(nfe);
    TDetCollectionItem &item = nfe_teste::novoItem(nfe, QStringLiteral("Parafuso sextavado"));
    item.Prod.CFOP = QStringLiteral("6102");
    nfe_teste::icmsNormal(item.Imposto.ICMS, cst00, true);
    TICMSTot &t = nfe.Total.ICMSTot;
    t.vBC = c(21);
    t.vICMS = c(3.78);
    t.vFCP = c(0.42);
    t.vProd = c(21);
    t.vNF = c(21);
    t.vTotTrib = c(3.5);
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem &dinheiro = *nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = c(21);
}

// The consumer invoice of the writer tests, without its ready-made QR code.
inline void preencherNFCe(TNFe &nfe)
{
    nfe_teste::nfce(nfe);
    // The items' approximate taxes add up to the document's, as the authority checks.
    nfe.Total.ICMSTot.vTotTrib = c(7);
    nfe.signature = TSignature();
    nfe.infNFeSupl = TinfNFeSupl();
}

// A canned answer with texts replaced (a key, a digest), as the authority would give it
// about the document the test sent.
inline QByteArray respostaCom(const QString &arquivo,
                              const QList<QPair<QString, QString>> &trocas)
{
    QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile(arquivo));
    for (const auto &troca : trocas)
        texto.replace(troca.first, troca.second);
    return texto.toUtf8();
}

// The Base64 of the gzip of the text, as a distribution answer carries a document.
inline QString docZip(const QString &texto)
{
    const QByteArray dados = texto.toUtf8();
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return QString::fromLatin1(saida.toBase64());
}

inline QString lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file under the folder whose name ends with the text.
inline QStringList arquivosTerminadosEm(const QString &pasta, const QString &fim)
{
    QStringList achados;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.endsWith(fim))
            achados << caminho;
    }
    achados.sort();
    return achados;
}

// A component configured for homologation in São Paulo with the test company's certificate,
// its table pointing at the fake authority, files under a temporary folder, a fixed clock
// and pauses recorded instead of slept.
class ComponenteNFe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nfe_teste::fusoFixo();
        ASSERT_TRUE(m_pasta.isValid());
        TConfiguracoesNFe &conf = nfe.Configuracoes();
        const QString tabela = m_pasta.filePath(QStringLiteral("servicos.ini"));
        sefaz.writeServiceTable(tabela);
        conf.Arquivos().SetIniServicos(tabela);
        conf.Arquivos().SetPathSalvar(docs());
        conf.Geral().SetSSLLib(libOpenSSL);
        conf.Geral().SetCSC(QStringLiteral("0123456789ABCDEF"));
        conf.Geral().SetIdCSC(QStringLiteral("1"));
        conf.Certificados().SetArquivoPFX(TestPki::files().companyPfx);
        conf.Certificados().SetSenha(TestPki::kSenha);
        conf.Certificados().SetVerificarValidade(false);
        conf.WebServices().SetArquivoCAs(TestPki::files().caCert);
        conf.WebServices().SetUF(QStringLiteral("SP"));
        conf.WebServices().SetAmbiente(taHomologacao);
        conf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
        conf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        nfe.setClock(emissao().addSecs(5 * 60));
        nfe.WebServices().Aguardar = [this](uint ms) { esperas << ms; };
        nfe.OnGerarLog = [this](const QString &linha, bool &tratado) {
            log << linha;
            tratado = tratarErros && linha.startsWith(QLatin1String("ERRO: "));
        };
    }

    QString docs() const { return m_pasta.filePath(QStringLiteral("docs")) + QLatin1Char('/'); }

    NotaFiscal &novaNFe()
    {
        NotaFiscal &nota = nfe.NotasFiscais().Add();
        preencherNFe(nota.NFe());
        return nota;
    }

    // The document authorised through the asynchronous batch (receipt 105, then 104).
    NotaFiscal &nfeAutorizada()
    {
        NotaFiscal &nota = novaNFe();
        nota.Assinar();
        sefaz.queue(QStringLiteral("NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
        sefaz.queue(QStringLiteral("NfeRetAutorizacao"), {QStringLiteral("recibo-105.xml")});
        sefaz.queueBody(QStringLiteral("NfeRetAutorizacao"),
                        respostaCom(QStringLiteral("recibo-104.xml"),
                                    {{QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="),
                                      nota.NFe().signature.DigestValue}}));
        EXPECT_TRUE(nfe.Enviar(1));
        return nota;
    }

    QString erroDe(const std::function<void()> &chamada)
    {
        return SecurityTest::dfeError(chamada);
    }

    QTemporaryDir m_pasta;
    FakeTaxAuthority sefaz;
    TTucaNFe nfe;
    QStringList log;
    QList<uint> esperas;
    bool tratarErros = false;
};

} // namespace TucaNFeTest
