/*
 * Exercises the component's list of notes through signing, schema validation, loading from text
 * and file, naming, TXT export and mailing. novaNFe() and nfeAutorizada() put a note in the list
 * and return a reference to it, so the tests copy out the text they need before calling Clear().
 * Expected failures are compared by message: erroDe runs a lambda and gives back the error text.
 * The mail test joins the parts: an authorised note goes through a test DANFE layout and a local
 * SMTP server, and the received message is taken apart again.
 */
#include "TucaNFeTestSupport.h"

#include "platform/Format.h"
#include "support/LoopbackSmtpServer.h"
#include "support/MimeMessage.h"

#include "dfe/services/reports/TucaDFeDANFeReport.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"
#include "platform/report/Report.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>

using namespace TucaNFeTest;

namespace {

// A DANFE layout of the tests: one page naming the document, written as the layouts do,
// key + "-nfe.pdf" in the PDF folder.
class DANFeTeste : public TTucaDFeDANFeReport
{
public:
    using TTucaDFeDANFeReport::TTucaDFeDANFeReport;

    void ImprimirDANFE(const TNFe *) override {}
    // Renders the page first and sets the inherited FArquivoPDF last, so the field names a file
    // only once rendering has returned.
    void ImprimirDANFEPDF(const TNFe *NFE) override
    {
        Report::Definition definicao;
        definicao.title = QStringLiteral("DANFE");
        // infNFe.ID carries the "NFe" prefix before the key; keeping only the digits leaves the
        // bare key used in the title and the file name.
        const QString chave = Format::onlyDigits(NFE->infNFe.ID);
        definicao.addBand(Report::BandType::Title, 20)
            .text(QRectF(0, 0, 190, 10), QStringLiteral("DANFE ") + chave);
        // The key is appended directly, so PathPDF() has to end in a separator; without one the
        // folder name would run into the file name.
        const QString arquivo = PathPDF() + chave + QLatin1String("-nfe.pdf");
        QDir().mkpath(PathPDF());
        Report::render(definicao).toPdf(arquivo);
        FArquivoPDF = arquivo;
    }
};

} // namespace

// Adds nothing to ComponenteNFe; the separate type gives these tests their own suite name, and
// gtest builds a new instance for each test.
class ListaNotas : public ComponenteNFe
{
};

TEST_F(ListaNotas, SignedDocumentIsReadBackAndSavedUnderItsKey)
{
    NotaFiscal &nota = novaNFe();
    nota.Assinar();

    const QString assinado = nota.XMLAssinado();
    EXPECT_TRUE(assinado.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe")));
    EXPECT_EQ(assinado, nota.XMLOriginal());
    // The reference is "#" plus the Id of the signed element, and that Id is "NFe" followed by the
    // key.
    EXPECT_EQ(QLatin1String("#NFe") + kChave, nota.NFe().signature.URI);
    EXPECT_FALSE(nota.NFe().signature.DigestValue.isEmpty());
    EXPECT_TRUE(assinado.contains(QLatin1String("<DigestValue>")
                                  + nota.NFe().signature.DigestValue));
    // Nothing here asks for a save, so the single file found under docs() is the one signing left
    // behind. The ASSERT also guards the salvos[0] access below.
    const QStringList salvos = arquivosTerminadosEm(docs(), kChave + QLatin1String("-nfe.xml"));
    ASSERT_EQ(1, salvos.size());
    EXPECT_EQ(assinado, lerArquivo(salvos[0]));
    nota.Validar();
    EXPECT_TRUE(nota.VerificarAssinatura());

    // Changing the document after signing drops the stale signature from the next text.
    nota.NFe().Dest.EnderDest.xLgr = QStringLiteral("Rua Nova");
    EXPECT_FALSE(nota.GerarXML().contains(QLatin1String("<Signature")));
    // GerarXML() has just returned unsigned text, so XMLAssinado() must sign again to return the
    // new street with a signature that verifies.
    EXPECT_TRUE(nota.XMLAssinado().contains(QLatin1String("Rua Nova")));
    EXPECT_TRUE(nota.VerificarAssinatura());
}

TEST_F(ListaNotas, SigningForAnotherCompanysCnpjIsRefused)
{
    NotaFiscal &nota = novaNFe();
    // The signer compares the emitter's CNPJ with the certificate's, so changing the emitter alone
    // is enough to make Assinar() fail.
    nota.NFe().Emit.CNPJCPF = nfe_teste::kCNPJCliente;
    EXPECT_EQ(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"),
              erroDe([&] { nota.Assinar(); }));
}

TEST_F(ListaNotas, SchemaFailureNamesTheNumberAndTheValidatorsReason)
{
    NotaFiscal &nota = novaNFe();
    // The name is cleared before signing, so the signature covers the faulty content and the
    // schema is the only thing left to object. Assinar() stands outside erroDe: signing is
    // expected to accept a document that the schema rejects.
    nota.NFe().Emit.xNome.clear();
    nota.Assinar();
    const QString erro = erroDe([&] { nota.Validar(); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha na validação dos dados da nota: 57\r\n")));
    EXPECT_EQ(nota.ErroValidacaoCompleto(), erro);
    EXPECT_GT(nota.ErroValidacaoCompleto().size(), nota.ErroValidacao().size());

    // The setting chooses which text is raised: the longer one with the validator's reason while
    // it is on, the short ErroValidacao() once it is off.
    nfe.Configuracoes().Geral().SetExibirErroSchema(false);
    EXPECT_EQ(nota.ErroValidacao(), erroDe([&] { nota.Validar(); }));
}

// The documents of a file are found by their markup: a closing tag in a comment, a CDATA
// section or a processing instruction closes nothing, and each nota read is the one signed.
TEST_F(ListaNotas, DocumentsAreFoundByTheirMarkupNotByTheTextInsideThem)
{
    NotaFiscal &nota = novaNFe();
    const QString observacao = QStringLiteral("ver </NFe> e </nfeProc>");
    nota.NFe().InfAdic.infCpl = observacao;
    nota.Assinar();
    // An XML declaration may stand only at the very start of a document, so it is removed before
    // two copies are joined in one string.
    QString assinada = SemDeclaracaoXML(nota.XMLAssinado());
    const QString escapada = QStringLiteral("ver &lt;/NFe&gt; e &lt;/nfeProc&gt;");
    // Without this check a different escaping would make the replace below do nothing, and the
    // test would pass without trying a CDATA section.
    ASSERT_TRUE(assinada.contains(escapada)) << assinada.toStdString();
    // The same text as a CDATA section, and a comment inside the signed element: neither
    // changes what was signed.
    assinada.replace(escapada, QStringLiteral("<![CDATA[") + observacao + QStringLiteral("]]>"));
    // The captured start tag is put back by \1 with the comment right after it. Canonicalisation
    // turns CDATA into escaped text and, in its default form, omits comments, so the digest stays
    // the same.
    assinada.replace(QRegularExpression(QStringLiteral("(<infNFe[^>]*>)")),
                     QStringLiteral("\\1<!-- </NFe></nfeProc> -->"));
    nfe.NotasFiscais().Clear();

    TNotasFiscais &lista = nfe.NotasFiscais();
    // The processing instruction comes first, so a plain search for the closing tag would end a
    // document before one had begun. Identical copies are both kept, hence a count of 2.
    ASSERT_TRUE(lista.LoadFromString(QStringLiteral("<?marca </NFe>?>") + assinada
                                     + QStringLiteral("\n") + assinada));
    ASSERT_EQ(lista.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lista[i].NFe().InfAdic.infCpl, observacao) << i;
        EXPECT_TRUE(lista[i].VerificarAssinatura()) << i << lista[i].ErroValidacao().toStdString();
    }
}

TEST_F(ListaNotas, LoadingRecognisesSingleDocumentsProcessedOnesAndNone)
{
    NotaFiscal &primeira = nfeAutorizada();
    // Copied before Clear(), because primeira refers to an item of the list being emptied.
    const QString nfeProc = primeira.XMLOriginal();
    nfe.NotasFiscais().Clear();

    NotaFiscal &outra = novaNFe();
    outra.NFe().Ide.nNF = 58;
    const QString semAssinatura = outra.GerarXML();
    nfe.NotasFiscais().Clear();

    TNotasFiscais &lista = nfe.NotasFiscais();
    EXPECT_TRUE(lista.LoadFromString(semAssinatura + QLatin1Char('\n') + semAssinatura));
    ASSERT_EQ(2, lista.Count());
    // The loaded text had no signature, so XMLAssinado() signs the item on demand.
    EXPECT_TRUE(lista[1].XMLAssinado().contains(QLatin1String("<Signature")));
    lista.Clear();

    EXPECT_TRUE(lista.LoadFromString(nfeProc));
    ASSERT_EQ(1, lista.Count());
    EXPECT_EQ(100, lista[0].cStat());
    EXPECT_EQ(QStringLiteral("Autorizado o uso da NF-e"), lista[0].Msg());
    EXPECT_EQ(kChave, lista[0].NumID());
    EXPECT_FALSE(lista[0].XMLOriginal().isEmpty());
    // An authorised document comes back as it was loaded, not signed anew; a new signature would
    // part it from the text its protocol belongs to.
    EXPECT_EQ(lista[0].XMLOriginal(), lista[0].XMLAssinado());
    EXPECT_TRUE(lista[0].VerificarAssinatura()) << lista[0].ErroValidacao().toStdString();

    lista.Clear();
    // Well-formed XML without a note is reported by the return value, not by an exception, and
    // leaves the list empty.
    EXPECT_FALSE(lista.LoadFromString(QStringLiteral("<nada/>")));
    QString erros;
    // An empty list counts as a failed verification with its own message, not as success for lack
    // of a bad signature.
    EXPECT_FALSE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(QStringLiteral("Nenhuma NFe carregada"), erros);

    // From a file: the items remember where they came from.
    const QString arquivo = m_pasta.filePath(QStringLiteral("entrada.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(nfeProc.toUtf8());
    // Closing flushes the buffered bytes, so that LoadFromFile finds the whole document.
    f.close();
    EXPECT_TRUE(lista.LoadFromFile(arquivo));
    EXPECT_EQ(arquivo, lista[0].NomeArq);
}

TEST_F(ListaNotas, FileNamesAndTheTxtOfTheWholeList)
{
    NotaFiscal &nota = novaNFe();
    // The name is built from the key in the ID, which a new note lacks until GerarXML() is called
    // below.
    EXPECT_EQ(QStringLiteral("ID Inválido. Impossível Salvar XML"),
              erroDe([&] { nota.CalcularNomeArquivoCompleto(); }));
    nota.GerarXML();
    // A full file name wins over the folder argument, which is then ignored.
    EXPECT_EQ(QStringLiteral("/outra/pasta/nota.xml"),
              nota.CalcularNomeArquivoCompleto(QStringLiteral("/outra/pasta/nota.xml"),
                                               QStringLiteral("/ignorada")));
    // With no name given, the folder is trimmed and gets its separator: " /aqui " becomes "/aqui/"
    // before the key.
    EXPECT_EQ(QStringLiteral("/aqui/") + kChave + QLatin1String("-nfe.xml"),
              nota.CalcularNomeArquivoCompleto(QString(), QStringLiteral(" /aqui ")));
    EXPECT_TRUE(nota.CalcularNomeArquivoCompleto().startsWith(
        nfe.Configuracoes().Arquivos().GetPathNFe(nfe.Agora(), kCNPJ, 55)));

    novaNFe().NFe().Ide.nNF = 58;
    const QString txt = m_pasta.filePath(QStringLiteral("lote.txt"));
    EXPECT_TRUE(nfe.NotasFiscais().GravarTXT(txt));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Lines end in CR LF; splitting at LF leaves the CR on each line, so it is part of the
    // expected text.
    EXPECT_EQ(QByteArray("NOTA FISCAL|2\r"), linhas.first());
    int cabecalhos = 0;
    for (const QByteArray &linha : linhas)
        cabecalhos += linha.startsWith("NOTA FISCAL|") ? 1 : 0;
    // One header carries the count for the whole list, 2 here, instead of one header for each
    // note.
    EXPECT_EQ(1, cabecalhos);

    nfe.NotasFiscais().Clear();
    EXPECT_FALSE(nfe.NotasFiscais().GravarTXT(txt));
}

TEST_F(ListaNotas, ListOwnerMustBeTheNFeComponent)
{
    QObject outro;
    // The constructor itself checks the owner's type, so building the list inside the lambda is
    // the whole test.
    EXPECT_EQ(QStringLiteral("AOwner deve ser do tipo TTucaNFe"),
              erroDe([&] { TNotasFiscais lista(&outro); }));
    EXPECT_EQ(QStringLiteral("Componente DANFE não associado."),
              erroDe([&] { nfe.NotasFiscais().Imprimir(); }));
    EXPECT_EQ(QStringLiteral("Componente DAVeZivo não associado"),
              erroDe([&] { novaNFe().EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")); }));
}

TEST_F(ListaNotas, EmailCarriesTheXmlAndThePdfOfTheLinkedReport)
{
    LoopbackSmtpServer servidor;
    TDAVeZivo correio;
    correio.Host = QStringLiteral("127.0.0.1");
    correio.Port = QString::number(servidor.port());
    correio.From = QStringLiteral("loja@brenta.com.br");
    nfe.SetMAIL(&correio);
    DANFeTeste danfe;
    danfe.SetPathPDF(m_pasta.filePath(QStringLiteral("pdf")));
    danfe.SetTucaNFe(&nfe);
    // The link was made from the report's side; this confirms that the component sees it too.
    ASSERT_EQ(&danfe, nfe.DANFE());

    QList<TStatusTucaNFe> estados;
    nfe.OnStatusChange = [&] { estados << nfe.Status(); };
    NotaFiscal &nota = nfeAutorizada();
    // Authorising the note has already gone through states of its own; they are dropped so that
    // only those of the mailing are compared.
    estados.clear();
    nota.EnviarEmail(QStringLiteral("compras@cliente.com.br"), QStringLiteral("Sua NF-e"),
                     {QStringLiteral("Segue a nota fiscal.")});

    EXPECT_EQ((QList<TStatusTucaNFe>{stNFeEmail, stIdle}), estados);
    const QList<LoopbackSmtpServer::Message> mensagens = servidor.messages();
    ASSERT_EQ(1, mensagens.size());
    EXPECT_EQ(QList<QByteArray>{"compras@cliente.com.br"}, mensagens[0].recipients);
    const MimePart mime = MimePart::parse(mensagens[0].data);
    QMap<QString, QByteArray> anexos;
    // leaves() flattens the nested multipart structure. The message text has no filename and is
    // skipped, which leaves the attachments.
    for (const MimePart &parte : mime.leaves()) {
        const QString nome = QString::fromUtf8(parte.parameter("content-disposition", "filename"));
        if (!nome.isEmpty())
            anexos.insert(nome, parte.body);
    }
    // QMap returns its keys sorted, so the PDF precedes the XML here whatever their order in the
    // message.
    ASSERT_EQ((QStringList{kChave + QLatin1String("-nfe.pdf"), kChave + QLatin1String("-nfe.xml")}),
              anexos.keys());
    EXPECT_EQ(nota.XMLOriginal().toUtf8(), anexos.value(kChave + QLatin1String("-nfe.xml")));
    const QByteArray pdf = anexos.value(kChave + QLatin1String("-nfe.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const QString pdfArquivo = m_pasta.filePath(QStringLiteral("anexo.pdf"));
    QFile f(pdfArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QProcess texto;
    // Text inside a PDF is usually compressed, so the raw bytes can't be searched. The "-" sends
    // the extracted text to standard output; pdftotext must be on the PATH, or waitForFinished()
    // returns false and the test stops.
    texto.start(QStringLiteral("pdftotext"), {pdfArquivo, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(20000));
    EXPECT_TRUE(texto.readAllStandardOutput().contains("DANFE " + kChave.toLatin1()));
}
