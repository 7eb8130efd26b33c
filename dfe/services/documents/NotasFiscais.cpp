/*
 * Holds a list of fiscal documents and takes each through reading, generating, signing,
 * validating, saving, mailing and printing. A NotaFiscal keeps the model beside the XML text, and
 * the two are brought together at set points: generating writes the model into the text, and
 * loading parses the text into the model. New text drops the stored signature check, and a signed
 * copy is kept apart from the plain one. The collection splits a text into documents by walking
 * its markup, adds a nota for each, and repeats the single-document operations over its list.
 * Settings, signing, sending and reports come from the owning component.
 */
#include "dfe/services/documents/NotasFiscais.h"

#include "dfe/model/ArvoreXml.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/documents/NFeIni.h"
#include "dfe/services/documents/NotasFiscaisTextos.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/reports/TucaDFeDANFeReport.h"
#include "dfe/services/security/DFeSSL.h"
#include "dfe/services/security/DadosCertificado.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

using NotasFiscaisTextos::kCRLF;

namespace {

// The value of the first element of the tag; empty when absent.
QString valorDaTag(const QString &texto, const QString &tag)
{
    // Matches the bare tag alone: "<DigestValue>" is found, the same tag with an attribute is not.
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype inicio = texto.indexOf(abre);
    if (inicio < 0)
        return QString();
    const qsizetype fim = texto.indexOf(QLatin1String("</") + tag + QLatin1Char('>'), inicio);
    return fim < 0 ? QString() : texto.mid(inicio + abre.size(), fim - inicio - abre.size());
}

// Bytes of a file or stream as text: UTF-8 when they are valid UTF-8, else Windows-1252.
QString textoDosBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The error state is known only after decoding. An "é" stored as the single byte E9 before a
    // plain letter is invalid UTF-8, so such a text goes to Windows-1252.
    const QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    return Cp1252::decode(bytes);
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves an
// existing file as it was.
void gravarTexto(const QString &arquivo, const QByteArray &bytes)
{
    const QFileInfo info(arquivo);
    if (!QDir().mkpath(info.absolutePath()))
        throw ETucaNFeException(QStringLiteral("Não foi possível criar a pasta ")
                                + info.absolutePath());
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(bytes) != bytes.size() || !saida.commit())
        throw ETucaNFeException(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
}

// The XML document that begins at `inicio`: where it ends, just after its root element's end
// tag (or its empty tag), its prolog (declaration, comments, processing instructions, a DTD)
// before it; and its root element's local name. Comments, CDATA sections, processing
// instructions and quoted attribute values are passed over whole, so nothing inside them opens
// or closes an element. A document cut short ends with the text: the reader then says what is
// wrong with it.
struct DocumentoNoTexto
{
    // Index just past the last character, so fim minus the start is the length.
    qsizetype fim = 0;
    // Stays empty when no start tag was met, which makes the caller pass the piece over.
    QString raiz;
};

// Counts element depth and stops when it is back at zero. For "<NFe><a/></NFe>" from 0 the depth
// goes 1, 1, 0, and fim is 15.
DocumentoNoTexto documentoEm(const QString &texto, qsizetype inicio)
{
    DocumentoNoTexto doc;
    const QStringView t(texto);
    const qsizetype n = t.size();
    const auto depoisDe = [&](qsizetype de, QLatin1StringView fecho) {
        const qsizetype fim = t.indexOf(fecho, de);
        return fim < 0 ? n : fim + fecho.size();
    };
    // The '>' that ends a markup begun before `de`, passing over quoted values (and, in a
    // document type declaration, its bracketed subset); the text's end when there is none.
    const auto fimDaMarcacao = [&](qsizetype de, bool comColchetes) {
        int colchetes = 0;
        // Null outside quotes, otherwise the character that closes the quoted value, so a '>' or
        // the other kind of quote inside it is skipped.
        QChar aspa;
        for (qsizetype j = de; j < n; ++j) {
            const QChar c = t.at(j);
            if (!aspa.isNull()) {
                if (c == aspa)
                    aspa = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                aspa = c;
            } else if (comColchetes && c == QLatin1Char('[')) {
                ++colchetes;
            } else if (comColchetes && c == QLatin1Char(']')) {
                --colchetes;
            } else if (c == QLatin1Char('>') && colchetes <= 0) {
                // Inside a bracketed subset a '>' ends an inner declaration, not the markup
                // itself, so the brackets must be closed first.
                return j;
            }
        }
        return n;
    };
    int profundidade = 0;
    qsizetype i = inicio;
    while (i < n) {
        const qsizetype tag = t.indexOf(QLatin1Char('<'), i);
        if (tag < 0)
            break;
        const QStringView resto = t.mid(tag);
        // Comments and CDATA also begin with "<!", so both are tested before the general "<!"
        // case. Each search starts past the opening mark, so its own characters cannot serve as
        // the closing one.
        if (resto.startsWith(QLatin1StringView("<!--"))) {
            i = depoisDe(tag + 4, QLatin1StringView("-->"));
        } else if (resto.startsWith(QLatin1StringView("<![CDATA["))) {
            i = depoisDe(tag + 9, QLatin1StringView("]]>"));
        } else if (resto.startsWith(QLatin1StringView("<?"))) {
            i = depoisDe(tag + 2, QLatin1StringView("?>"));
        } else if (resto.startsWith(QLatin1StringView("<!"))) {
            // A document type declaration, its internal subset in brackets.
            i = std::min(n, fimDaMarcacao(tag + 2, true) + 1);
        } else {
            const bool fecha = resto.startsWith(QLatin1StringView("</"));
            i = fimDaMarcacao(tag + 1, false);
            // A tag with no closing '>' leaves nothing more to walk, and the document ends with
            // the text.
            if (i >= n)
                break;
            // The first start tag names the root; later ones leave the name alone.
            if (doc.raiz.isEmpty() && !fecha) {
                qsizetype fimNome = tag + 1;
                while (fimNome < i && !t.at(fimNome).isSpace()
                       && t.at(fimNome) != QLatin1Char('/'))
                    ++fimNome;
                const QStringView nome = t.mid(tag + 1, fimNome - tag - 1);
                // "ns:NFe" gives "NFe". Without a colon indexOf gives -1, the cut starts at 0 and
                // the whole name stays.
                doc.raiz = nome.mid(nome.indexOf(QLatin1Char(':')) + 1).toString();
            }
            // Here i is still on the '>', so the character before it tells whether the element
            // closes itself; it moves past the tag afterwards.
            const bool vazio = !fecha && t.at(i - 1) == QLatin1Char('/');
            ++i;
            if (fecha)
                --profundidade;
            else if (!vazio)
                ++profundidade;
            // Zero is reached by the root's end tag or by an empty root. A stray end tag gives -1
            // and also ends the piece, with no root name, so the caller moves on past it.
            if (profundidade <= 0) {
                doc.fim = i;
                return doc;
            }
        }
    }
    doc.fim = n;
    return doc;
}

} // namespace

// The position counts from one and covers notas alone, as LoadFromString skips other documents
// before counting.
DocumentoGrande::DocumentoGrande(int Posicao, qsizetype Tamanho, qsizetype Maximo)
    : ETucaDFeException(QStringLiteral("O documento %1 do arquivo tem %2 caracteres, mais que os "
                                       "%3 que um documento pode ter.")
                            .arg(Posicao)
                            .arg(Tamanho)
                            .arg(Maximo)),
      posicao(Posicao), tamanho(Tamanho)
{
}

// ---- NotaFiscal --------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais &Collection)
    : FCollection(Collection), FNFeW(FNFe), FNFeR(FNFe)
{
    // Starting values come from the component's settings at the moment of creation; later changes
    // to them do not reach the model fields set here.
    const TConfiguracoesNFe &conf = configuracoes();
    FNFe.Ide.modelo = conf.Geral().ModeloDFCodigo();
    FNFe.infNFe.SetVersao(VersaoDFToDbl(conf.Geral().VersaoDF()));
    FNFe.Ide.tpNF = tnSaida;
    FNFe.Ide.indPag = ipVista;
    FNFe.Ide.verProc = QStringLiteral("TucaNFe");
    FNFe.Ide.tpAmb = conf.WebServices().Ambiente();
    FNFe.Ide.tpEmis = conf.Geral().FormaEmissao();
    // The report is optional; without one the print type keeps the model's own default.
    if (TTucaDFeDANFeReport *danfe = nfe().DANFE())
        FNFe.Ide.tpImp = danfe->TipoDANFE();
    FNFe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    FNFe.Emit.EnderEmit.cPais = 1058;
    FNFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    FNFe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    FNFe.Dest.EnderDest.cPais = 1058;
}

NotaFiscal::~NotaFiscal() = default;

TTucaNFe &NotaFiscal::nfe() const
{
    return FCollection.TucaNFe();
}

TConfiguracoesNFe &NotaFiscal::configuracoes() const
{
    return FCollection.TucaNFe().Configuracoes();
}

// Outcome of the check made while LerXML had the parsed tree at hand. The message is filled when
// the check fails; the signer and the other certificates are handed out when it succeeds.
struct NotaFiscal::AssinaturaLida
{
    bool intacta = false;
    QString erro;
    TDadosCertificado assinante;
    QList<QByteArray> outros;
};

// Each text that becomes the document's XML through here loses the stored check, gets a UTF-8
// declaration in place of a different one, and settles whether a signed copy exists.
void NotaFiscal::SetXMLOriginal(const QString &AValue)
{
    FAssinaturaLida.reset();
    QString texto = AValue;
    if (!DeclaraUTF8(texto))
        texto = kDeclaracaoUTF8 + SemDeclaracaoXML(texto);
    FXMLOriginal = texto;
    // Any tag beginning with "<signature", in any letter case, makes the text count as signed.
    // Otherwise the old signed copy is cleared, so XMLAssinado signs anew instead of returning a
    // stale text.
    if (texto.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
        FXMLAssinado = texto;
    else
        FXMLAssinado.clear();
}

// Not a plain getter: without a signed copy it runs Assinar, which regenerates the text and may
// save a file.
QString NotaFiscal::XMLAssinado()
{
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

// One run of the writer serves both forms, so asking for the TXT also replaces the XML text and
// drops the stored signature check.
QString NotaFiscal::gerar(bool txt)
{
    // Taken before the writer runs, as the ID may be different afterwards and the file name is
    // built from it.
    const QString idAnterior = FNFe.infNFe.ID;
    TConfiguracoesNFe &conf = configuracoes();
    TGeradorOpcoes &opcoes = FNFeW.Gerador.Opcoes;
    opcoes.FormatoAlerta = conf.Geral().FormatoAlerta();
    opcoes.RetirarAcentos = conf.Geral().RetirarAcentos();
    opcoes.RetirarEspacos = conf.Geral().RetirarEspacos();
    opcoes.IdentarXML = conf.Geral().IdentarXML();
    FNFeW.Opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
    FNFeW.Opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
    FNFeW.Opcoes.CamposFatObrigatorios = conf.Geral().CamposFatObrigatorios();
    FNFeW.Opcoes.ForcarGerarTagRejeicao938 = conf.Geral().ForcarGerarTagRejeicao938();
    // The time zone setting is shared beyond this nota, so it is assigned just before each XML run
    // and the writer works with this component's values.
    if (!txt) {
        TimeZoneConfGlobal().Assign(conf.WebServices().TimeZoneConf());
        FNFeW.IdCSRT = conf.RespTec().IdCSRT;
        FNFeW.CSRT = conf.RespTec().CSRT;
    }
    FNFeW.Opcoes.GerarTXTSimultaneamente = txt;

    FNFeW.GerarXml();
    SetXMLOriginal(FNFeW.Gerador.ArquivoFormatoXML);

    // A nota that already had a file name follows its new ID within the same folder: "/a/old.xml"
    // becomes "/a/", the digits of the ID and "-nfe.xml".
    if (!NomeArq.isEmpty() && idAnterior != FNFe.infNFe.ID)
        NomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(NomeArq).path());
    FAlertas = FNFeW.Gerador.ListaDeAlertas.join(kCRLF);
    return txt ? FNFeW.Gerador.ArquivoFormatoTXT : FXMLOriginal;
}

QString NotaFiscal::GerarXML()
{
    return gerar(false);
}

QString NotaFiscal::GerarTXT()
{
    return gerar(true);
}

// Signs freshly generated text, so edits to the model are included. The signature values are then
// copied into the model, which lets a later GerarXML write them again.
void NotaFiscal::Assinar()
{
    TTucaNFe &componente = nfe();
    // The certificate's CNPJ is compared with the issuer's unless an OnAntesDeAssinar handler is
    // set.
    if (!componente.OnAntesDeAssinar())
        componente.SSL()->ValidarCNPJCertificado(FNFe.Emit.CNPJCPF);

    const QString gerado = GerarXML();
    const QString assinado = componente.SSL()->Assinar(gerado, QStringLiteral("NFe"),
                                                       QStringLiteral("infNFe"));
    // Assigned directly, not through SetXMLOriginal, so the signed text stays exactly as the
    // signer returned it; the stored check must therefore be reset here too.
    FXMLOriginal = assinado;
    FXMLAssinado = assinado;
    FAssinaturaLida.reset();

    TSignature &assinatura = FNFe.signature;
    const QString marca = QStringLiteral("<Reference URI=\"");
    const qsizetype uri = assinado.indexOf(marca);
    if (uri >= 0) {
        const qsizetype de = uri + marca.size();
        // Takes what stands between the quotes: URI="#NFe35" gives "#NFe35". Without the mark the
        // model keeps the URI it had.
        assinatura.URI = assinado.mid(de, assinado.indexOf(QLatin1Char('"'), de) - de);
    }
    assinatura.DigestValue = valorDaTag(assinado, QStringLiteral("DigestValue"));
    assinatura.SignatureValue = valorDaTag(assinado, QStringLiteral("SignatureValue"));
    assinatura.X509Certificate = valorDaTag(assinado, QStringLiteral("X509Certificate"));
    // The values cover the infNFe just written: a later change of the document drops them
    // instead of writing a signature that no longer verifies.
    const qsizetype inicio = gerado.indexOf(QLatin1String("<infNFe"));
    const QString fecho = QStringLiteral("</infNFe>");
    const qsizetype fim = gerado.indexOf(fecho, inicio);
    // Covers the text from "<infNFe" through its end tag, both included. If either is not found
    // the digest is left empty.
    assinatura.signedElementDigest =
        inicio >= 0 && fim > inicio
            ? TSignature::digestOf(QStringView(gerado).mid(inicio, fim + fecho.size() - inicio))
            : QByteArray();

    // This step has to follow the signing, because the QR code is built from the new DigestValue.
    // It sits in infNFeSupl, and the text is generated again at the end to include it.
    if (FNFe.Ide.modelo == 65) {
        // A foreign identification takes precedence; the CNPJ or CPF is used when it is blank.
        const QString destinatario = FNFe.Dest.idEstrangeiro.trimmed().isEmpty()
            ? FNFe.Dest.CNPJCPF.trimmed()
            : FNFe.Dest.idEstrangeiro.trimmed();
        const double versao = FNFe.infNFe.Versao();
        FNFe.infNFeSupl.qrCode = componente.GetURLQRCode(
            FNFe.Ide.cUF, FNFe.Ide.tpAmb, NumID(), destinatario, FNFe.Ide.dEmi,
            FNFe.Total.ICMSTot.vNF, FNFe.Total.ICMSTot.vICMS, assinatura.DigestValue, versao);
        // The margin lets a version stored as a double slightly under 4.0 still count as 4.0.
        if (versao >= 4.0 - 1e-9)
            FNFe.infNFeSupl.urlChave =
                componente.GetURLConsultaNFCe(FNFe.Ide.cUF, FNFe.Ide.tpAmb, versao);
        // The model holds the signature now: the new text carries it with the QR code.
        GerarXML();
    }

    const TArquivosConfNFe &arquivos = configuracoes().Arquivos();
    // Saving at this point requires Salvar without the limit to processed notas. A computed name
    // is used for this save but not stored in NomeArq.
    if (arquivos.Salvar() && !arquivos.SalvarApenasNFeProcessadas)
        componente.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq,
                          FXMLOriginal);
}

// Keeps the declaration and the NFe element alone, so an nfeProc wrapper around it does not reach
// the schema check.
QString NotaFiscal::documentoParaValidar()
{
    const QString xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const QString declaracao = ObterDeclaracaoXML(xml);
    const QString abre = QStringLiteral("<NFe xmlns");
    const qsizetype inicio = xml.indexOf(abre);
    const qsizetype fim = xml.indexOf(QLatin1String("</NFe>"), inicio);
    // Without a start tag written as "<NFe xmlns" or without its end tag the body is empty. The
    // result is then not well-formed XML, which cannot pass as a valid document.
    const QString corpo = inicio >= 0 && fim > inicio
        ? xml.mid(inicio + abre.size(), fim - inicio - abre.size())
        : QString();
    return declaracao + abre + corpo + QLatin1String("</NFe>");
}

// Returns quietly when the schema accepts the document and throws otherwise. It checks the text
// already held and does not generate it from the model.
void NotaFiscal::Validar()
{
    TTucaNFe &componente = nfe();
    const TpcnVersaoDF versao = VersaoDFDoNumero(FNFe.infNFe.Versao());
    const TpcnModeloDF modelo = FNFe.Ide.modelo == 65 ? moNFCe : moNFe;
    // The layout depends on version, model and state, and together with the version it selects the
    // schema file.
    const TLayOut layout = componente.EhAutorizacao(versao, modelo, FNFe.Ide.cUF)
        ? LayNfeAutorizacao
        : LayNfeRecepcao;
    const QString schema = componente.GerarNomeArqSchema(layout, FNFe.infNFe.Versao());
    QString erro;
    if (componente.SSL()->Validar(documentoParaValidar(), schema, erro))
        return;
    // Two messages are kept: the short one has the number and the writer's alerts, the complete
    // one adds the schema error. ExibirErroSchema chooses which is thrown; both stay readable
    // afterwards.
    FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ")
        + QString::number(FNFe.Ide.nNF) + kCRLF + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + kCRLF + erro;
    throw ETucaNFeException(configuracoes().Geral().ExibirErroSchema() ? FErroValidacaoCompleto
                                                                       : FErroValidacao);
}

QString NotaFiscal::documentoLido() const
{
    return FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
}

// Answers from the check stored by LerXML when there is one, otherwise verifies the current text.
// Either output pointer may be null, and on a stored failure neither is written.
bool NotaFiscal::conferirAssinatura(TDadosCertificado *Assinante, QList<QByteArray> *Outros)
{
    // Checked on the tree it was read from; any new text of the document drops that check.
    if (FAssinaturaLida) {
        if (!FAssinaturaLida->intacta) {
            // Put back each time, since a validation in between may have replaced the message.
            FErroValidacao = FAssinaturaLida->erro;
            return false;
        }
        if (Assinante)
            *Assinante = FAssinaturaLida->assinante;
        if (Outros)
            *Outros = FAssinaturaLida->outros;
        return true;
    }
    QString erro;
    // The whole document as it was read, never a piece cut out of its text: the signature
    // must vouch for the very infNFe the reader took its values from.
    const bool valida = nfe().SSL()->VerificarAssinatura(
        documentoLido(), erro, QStringLiteral("infNFe"), QString(), QString(), QString(),
        QString(), Assinante, Outros);
    if (!valida)
        FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ")
            + QString::number(FNFe.Ide.nNF) + kCRLF + erro;
    return valida;
}

bool NotaFiscal::VerificarAssinatura()
{
    return conferirAssinatura(nullptr);
}

// The certificate is judged only once the signature is intact; a broken one gives NotIntact with
// the message from the signature check.
IssuerCertificateCheck NotaFiscal::VerificarEmitente(const IssuerCertificateChecker &Autoridades)
{
    TDadosCertificado assinante;
    QList<QByteArray> outros;
    if (!conferirAssinatura(&assinante, &outros)) {
        IssuerCertificateCheck r;
        r.verdict = IssuerCertificateCheck::Verdict::NotIntact;
        r.reason = FErroValidacao;
        return r;
    }
    // The certificate is held as Base64 text, while the checker takes its raw DER bytes.
    const QByteArray signatario = QByteArray::fromBase64(assinante.DERBase64().toLatin1());
    // The issue date and the issuer's CNPJ or CPF go along, so the certificate is judged against
    // this document and not by itself.
    return Autoridades.check(signatario, outros, FNFe.Ide.dEmi, FNFe.Emit.CNPJCPF,
                             FNFe.Ide.procEmi == peAvulsaFisco);
}

bool NotaFiscal::LerXML(const QString &AXML)
{
    // Must come before the signature check below, because it clears the stored outcome.
    SetXMLOriginal(AXML);
    // The reader parses real XML (entities, namespaces): the text goes to it as it is.
    FNFe = TNFe();
    // The model was just reset, so no field of an earlier document survives into this one.
    FNFeR.Leitor.Arquivo = SemDeclaracaoXML(AXML).trimmed();
    // With the check turned off nothing is stored, and a later VerificarAssinatura verifies the
    // text on demand.
    if (!FCollection.ConferirAssinaturasAoLer) {
        FNFeR.LerXml();
        return true;
    }
    // The signature is checked on the tree the values were just read from, and on the
    // elements the reader took them from.
    ArvoreXml arvore;
    FNFeR.LerXml(&arvore);
    auto lida = std::make_shared<AssinaturaLida>();
    QString erro;
    lida->intacta = nfe().SSL()->VerificarAssinaturaLida(arvore, FNFeR.InfNFeLidos, erro,
                                                         QStringLiteral("infNFe"), QString(),
                                                         &lida->assinante, &lida->outros);
    // These elements belong to the tree parsed above, which ends with this method, so the reader
    // must not hold on to them.
    FNFeR.InfNFeLidos.clear();
    // A bad signature does not fail the reading: the values are loaded, true is returned, and the
    // message waits for conferirAssinatura.
    if (!lida->intacta)
        lida->erro = QStringLiteral("Falha na validação da assinatura da nota: ")
            + QString::number(FNFe.Ide.nNF) + kCRLF + erro;
    FAssinaturaLida = std::move(lida);
    return true;
}

// A folder inside the name wins over PathArquivo, and PathArquivo wins over the configured folder.
// "/tmp/a.xml" with the path "/x" gives "/tmp/a.xml".
QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    if (NomeArquivo.isEmpty()) {
        // The ID is needed just to make up a name; a caller that gives one can save a document
        // without an ID.
        if (NumID().isEmpty())
            throw ETucaNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        NomeArquivo = NumID() + QLatin1String("-nfe.xml");
    }
    QString pasta;
    if (NomeArquivo.contains(QLatin1Char('/'))) {
        const QFileInfo info(NomeArquivo);
        pasta = info.path();
        NomeArquivo = info.fileName();
    } else if (PathArquivo.trimmed().isEmpty()) {
        TArquivosConfNFe &arquivos = configuracoes().Arquivos();
        // The configured folder may depend on the date: the issue date or the current time, as
        // EmissaoPathNFe says.
        const QDateTime data = arquivos.EmissaoPathNFe ? FNFe.Ide.dEmi : nfe().Agora();
        pasta = arquivos.GetPathNFe(data, FNFe.Emit.CNPJCPF, FNFe.Ide.modelo);
    } else {
        pasta = PathArquivo.trimmed();
    }
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + NomeArquivo;
}

bool NotaFiscal::GravarXML(const QString &NomeArquivo, const QString &PathArquivo)
{
    // Generates just when there is no text yet. Changes made to the model after that are not saved
    // until GerarXML runs again.
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // Worked out after the generation above, which may have set the ID that the name is built
    // from.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return nfe().Gravar(NomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarTXT(const QString &NomeArquivo, const QString &PathArquivo)
{
    // Set before GerarTXT, so that if the ID changes while generating, gerar can correct the name
    // in the same folder.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const QString texto = GerarTXT();
    const QFileInfo info(NomeArq);
    // completeBaseName drops the last suffix alone, so "1-nfe.xml" is written as "1-nfe.txt"
    // beside it. NomeArq itself keeps the XML name.
    gravarTexto(info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(".txt"),
                Cp1252::encode(texto));
    return true;
}

bool NotaFiscal::GravarStream(QIODevice &AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // Buffers and files are emptied first, so the tail of a longer earlier content cannot remain
    // after the new XML. Any other device is written from where it stands.
    if (auto *buffer = qobject_cast<QBuffer *>(&AStream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto *arquivo = qobject_cast<QFileDevice *>(&AStream)) {
        arquivo->resize(0);
        arquivo->seek(0);
    }
    AStream.write(FXMLOriginal.toUtf8());
    return true;
}

void NotaFiscal::EnviarEmail(const QString &sPara, const QString &sAssunto,
                             const QStringList &sMensagem, bool EnviaPDF,
                             const QStringList &sCC, const QStringList &Anexos,
                             const QStringList &sReplyTo)
{
    // Mails the XML from memory, with the PDF as a file on disk when it is asked for and a report
    // is attached.
    TTucaNFe &componente = nfe();
    if (!componente.MAIL())
        throw ETucaNFeException(QStringLiteral("Componente DAVeZivo não associado"));
    QStringList anexos = Anexos;
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    // The buffer lives on this stack frame, so the pointer passed on below is valid for the length
    // of that call.
    GravarStream(xml);
    if (EnviaPDF && componente.DANFE()) {
        TTucaDFeDANFeReport &danfe = *componente.DANFE();
        danfe.ImprimirDANFEPDF(&FNFe);
        QString pasta = danfe.PathPDF();
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        // The path is put together here and not returned by the report, so the name must match the
        // file that the report writes.
        anexos << pasta + NumID() + QLatin1String("-nfe.pdf");
    }
    componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml,
                           NumID() + QLatin1String("-nfe.xml"), sReplyTo);
}

// Passes its own document to the report, where the collection's version passes nullptr.
void NotaFiscal::Imprimir()
{
    TTucaDFeDANFeReport *danfe = nfe().DANFE();
    if (!danfe)
        throw ETucaNFeException(QStringLiteral("Componente DANFE não associado."));
    danfe->ImprimirDANFE(&FNFe);
}

void NotaFiscal::ImprimirPDF()
{
    TTucaDFeDANFeReport *danfe = nfe().DANFE();
    if (!danfe)
        throw ETucaNFeException(QStringLiteral("Componente DANFE não associado."));
    danfe->ImprimirDANFEPDF(&FNFe);
}

// This and the two tests below classify the same status code, taken from the protocol part of the
// model.
bool NotaFiscal::Confirmada() const
{
    return CstatConfirmada(FNFe.procNFe.cStat);
}

bool NotaFiscal::Processada() const
{
    return CstatProcessado(FNFe.procNFe.cStat);
}

bool NotaFiscal::Cancelada() const
{
    return CstatCancelada(FNFe.procNFe.cStat);
}

int NotaFiscal::cStat() const
{
    return FNFe.procNFe.cStat;
}

QString NotaFiscal::Msg() const
{
    return FNFe.procNFe.xMotivo;
}

// Digits of the ID alone: "NFe3519" gives "3519". Empty while the document has no ID, which
// callers use as the test for a missing one.
QString NotaFiscal::NumID() const
{
    return Format::onlyDigits(FNFe.infNFe.ID);
}

// ---- TNotasFiscais -----------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(QObject *AOwner) : FTucaNFe(dynamic_cast<TTucaNFe *>(AOwner))
{
    // A null owner ends here too, as casting it gives null. Past this check the pointer can be
    // used without testing it again.
    if (!FTucaNFe)
        throw ETucaNFeException(QStringLiteral("AOwner deve ser do tipo TTucaNFe"));
}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFe &TNotasFiscais::Configuracoes() const
{
    return FTucaNFe->Configuracoes();
}

// The key must be digits alone, as NumID is. Returns the first match, still owned by the
// collection, or nullptr.
NotaFiscal *TNotasFiscais::notaDaChave(const QString &chave) const
{
    for (const auto &nota : FItems) {
        if (nota->NumID() == chave)
            return nota.get();
    }
    return nullptr;
}

NotaFiscal &TNotasFiscais::Add()
{
    // Each nota is allocated by itself, so references to it stay valid while the list grows, until
    // that nota is deleted.
    FItems.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItems.back();
}

NotaFiscal &TNotasFiscais::Insert(int Index)
{
    // The index is clamped: in a list of 2, an Index of 9 appends and -1 inserts at the front.
    auto it = FItems.insert(FItems.begin() + qBound(0, Index, Count()),
                            std::make_unique<NotaFiscal>(*this));
    return **it;
}

void TNotasFiscais::Delete(int Index)
{
    // The index is not clamped here as it is in Insert; the caller must pass one from 0 to Count()
    // - 1.
    FItems.erase(FItems.begin() + Index);
}

void TNotasFiscais::Clear()
{
    FItems.clear();
}

void TNotasFiscais::GerarNFe()
{
    for (const auto &nota : FItems)
        nota->GerarXML();
}

void TNotasFiscais::Assinar()
{
    for (const auto &nota : FItems)
        nota->Assinar();
}

void TNotasFiscais::Validar()
{
    // The first nota that fails throws, so those after it are not validated in this call.
    for (const auto &nota : FItems)
        nota->Validar();
}

// Goes through the whole list and gathers a message for each failure, instead of stopping at the
// first.
bool TNotasFiscais::VerificarAssinatura(QString &Erros)
{
    Erros.clear();
    // An empty list counts as a failure here, while ValidarRegrasdeNegocios returns true for one.
    if (FItems.empty()) {
        Erros = QStringLiteral("Nenhuma NFe carregada");
        return false;
    }
    bool resultado = true;
    for (const auto &nota : FItems) {
        if (!nota->VerificarAssinatura()) {
            resultado = false;
            Erros += nota->ErroValidacao() + kCRLF;
        }
    }
    return resultado;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString &Erros)
{
    Erros.clear();
    bool resultado = true;
    for (const auto &nota : FItems) {
        if (!nota->ValidarRegrasdeNegocios()) {
            resultado = false;
            Erros += nota->ErroRegrasdeNegocios() + kCRLF;
        }
    }
    return resultado;
}

namespace {

// Lets the print methods below share one check for a missing report.
TTucaDFeDANFeReport &danfeDe(TTucaNFe &componente)
{
    if (!componente.DANFE())
        throw ETucaNFeException(QStringLiteral("Componente DANFE não associado."));
    return *componente.DANFE();
}

} // namespace

void TNotasFiscais::Imprimir()
{
    // nullptr takes the place of a single document, since the call is made for the collection.
    danfeDe(*FTucaNFe).ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirCancelado()
{
    danfeDe(*FTucaNFe).ImprimirDANFECancelado(nullptr);
}

void TNotasFiscais::ImprimirResumido()
{
    danfeDe(*FTucaNFe).ImprimirDANFEResumido(nullptr);
}

void TNotasFiscais::ImprimirPDF()
{
    danfeDe(*FTucaNFe).ImprimirDANFEPDF(nullptr);
}

void TNotasFiscais::ImprimirResumidoPDF()
{
    danfeDe(*FTucaNFe).ImprimirDANFEResumidoPDF(nullptr);
}

// Adds to the list without clearing it, so several texts can be loaded one after another.
bool TNotasFiscais::LoadFromString(const QString &AXMLString, bool AGerarNFe)
{
    QString texto = AXMLString;
    if (DeclaraUTF8(texto))
        texto = SemDeclaracaoXML(texto);
    // The documents are found by reading the markup, never by searching the text for a closing
    // tag: one inside a comment, a CDATA section, a processing instruction or an attribute
    // value closes nothing. The text is walked once, so a file of thousands of documents reads
    // in time proportional to its size.
    const auto brancos = [&texto](qsizetype de) {
        while (de < texto.size() && texto.at(de).isSpace())
            ++de;
        return de;
    };
    qsizetype pos = brancos(0);
    int documentos = 0;
    // Stops when no markup is left, so trailing text without a '<' is not taken for a document.
    while (texto.indexOf(QLatin1Char('<'), pos) >= 0) {
        const DocumentoNoTexto documento = documentoEm(texto, pos);
        const qsizetype inicio = pos;
        // Counts from the prolog and not from the root tag, so leading comments and declarations
        // add to the size held against the limit.
        const qsizetype tamanho = documento.fim - pos;
        // Moved on before the root is looked at, so skipping a document below still advances the
        // loop.
        pos = brancos(documento.fim);
        // Other documents (an answer of the authority, a stray element) hold no nota.
        static const QStringList kNotas{QStringLiteral("NFe"), QStringLiteral("nfeProc"),
                                        QStringLiteral("procNFe")};
        if (!kNotas.contains(documento.raiz))
            continue;
        // Counted after the filter: with a stray answer first and two notas after it, the second
        // nota is number 2.
        ++documentos;
        // Found out before anything of it is read: reading holds it several times over.
        if (TamanhoMaximoDocumento > 0 && tamanho > TamanhoMaximoDocumento)
            throw DocumentoGrande(documentos, tamanho, TamanhoMaximoDocumento);
        const QString parte = texto.mid(inicio, tamanho);
        NotaFiscal &nota = Add();
        nota.LerXML(parte);
        if (AGerarNFe)
            nota.GerarXML();
        // Reports the characters walked so far out of the total, once for each nota read.
        if (AoLerDocumento)
            AoLerDocumento(pos, texto.size());
    }
    // Looks at the whole list, so it is also true when the notas came from an earlier load and
    // this text had none.
    return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(QIODevice &AStream, bool AGerarNFe)
{
    // Reads from the start wherever the stream stood, so the device has to support seeking.
    AStream.seek(0);
    return LoadFromString(textoDosBytes(AStream.readAll()), AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe)
{
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ETucaNFeException(QStringLiteral("Não foi possível ler o arquivo ")
                                + CaminhoArquivo);
    // Marks where the new notas begin, so those already in the list keep their own file names.
    const int antes = Count();
    // The file's bytes go as soon as they are text: a large file is not held twice over.
    QString texto = textoDosBytes(arquivo.readAll());
    arquivo.close();
    const bool resultado = LoadFromString(texto, AGerarNFe);
    for (int i = antes; i < Count(); ++i)
        Items(i).NomeArq = CaminhoArquivo;
    return resultado;
}

bool TNotasFiscais::GravarXML(const QString &APathNomeArquivo)
{
    const QFileInfo info(APathNomeArquivo);
    const QString nome = APathNomeArquivo.isEmpty() ? QString() : info.fileName();
    // A bare file name leaves the folder empty, and each nota then uses the configured one.
    // "/tmp/" gives the folder and no name, so each file is named after its ID.
    const QString pasta = APathNomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
    bool resultado = true;
    for (const auto &nota : FItems) {
        // Stops at the first nota that reports a failed save; the files written before it remain.
        if (!resultado)
            break;
        resultado = nota->GravarXML(nome, pasta);
    }
    return resultado;
}

bool TNotasFiscais::GravarTXT(const QString &APathNomeArquivo)
{
    if (FItems.empty())
        return false;
    QStringList linhas;
    for (const auto &nota : FItems) {
        QStringList texto = FiscalText::splitLines(nota->GerarTXT());
        // One header for the whole file: each document's own header gives way to it.
        if (!texto.isEmpty() && texto.first().startsWith(QLatin1String("NOTA FISCAL|")))
            texto.removeFirst();
        linhas += texto;
    }
    // The header carries the number of notas: two documents give "NOTA FISCAL|2", followed by the
    // lines of both.
    linhas.prepend(QLatin1String("NOTA FISCAL|") + QString::number(Count()));
    // Blank lines are dropped from the joined text, including any that a document produced between
    // its own records.
    linhas.removeAll(QString());
    QString arquivo = APathNomeArquivo;
    if (arquivo.isEmpty()) {
        QString pasta = Configuracoes().Arquivos().PathSalvar();
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        arquivo = pasta + QLatin1String("NFe.TXT");
    }
    gravarTexto(arquivo, Cp1252::encode(FiscalText::joinLines(linhas)));
    return true;
}

// ---- Document INI ------------------------------------------------------------------------

bool NotaFiscal::LerArqIni(const QString &AIniString)
{
    const TConfiguracoesNFe &conf = configuracoes();
    // Settings that the INI text may leave out are supplied from the configuration.
    PadroesNFeIni padroes;
    padroes.VersaoDF = conf.Geral().VersaoDF();
    padroes.FormaEmissao = conf.Geral().FormaEmissao();
    padroes.Ambiente = conf.WebServices().Ambiente();
    LerNFeIni(FNFe, AIniString, padroes);
    // Brings the XML text in line with the model just filled; otherwise the text from before the
    // INI would remain.
    GerarXML();
    return true;
}

QString NotaFiscal::GerarNFeIni()
{
    // The leading "::" reaches the free function; without it the name would mean this method.
    return ::GerarNFeIni(FNFe);
}

bool TNotasFiscais::LoadFromIni(const QString &AIniString)
{
    Add().LerArqIni(AIniString);
    return Count() > 0;
}

QString TNotasFiscais::GerarIni()
{
    // Writes the first nota alone, and gives an empty text for an empty list.
    return Count() == 0 ? QString() : Items(0).GerarNFeIni();
}
