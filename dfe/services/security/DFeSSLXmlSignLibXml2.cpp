#include "dfe/services/security/DFeSSLXmlSignLibXml2.h"

#include "dfe/model/ArvoreXml.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSL.h"
#include "dfe/services/security/XmlDSig.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

using XmlDSig::kDSig;

namespace {

const char *const kDSigNs = "http://www.w3.org/2000/09/xmldsig#";
const QString kFalhaInterpretar =
    QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
const QString kFalhaRaiz = QStringLiteral("Erro: Falha ao localizar o nó Raiz");

void iniciarLibXml2()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

struct LiberarDoc
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, LiberarDoc>;

// Documents are read as UTF-8 text without network access and without loading DTDs or
// external entities: what a signed fiscal document holds is only what its text says.
Doc lerXML(const QByteArray &bytes, int outrasOpcoes = 0)
{
    return Doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
                                 | outrasOpcoes));
}

QByteArray semQuebras(QByteArray texto)
{
    texto.erase(std::remove_if(texto.begin(), texto.end(),
                               [](char c) { return c == '\r' || c == '\n'; }),
                texto.end());
    return texto;
}

// Where the text starts after the declaration it starts with (after blanks); 0 when it starts
// with none.
qsizetype inicioSemDeclaracao(const QString &xml)
{
    qsizetype inicio = 0;
    while (inicio < xml.size() && xml.at(inicio).isSpace())
        ++inicio;
    if (!QStringView(xml).mid(inicio).startsWith(QLatin1String("<?")))
        return 0;
    const QString declaracao = ObterDeclaracaoXML(xml);
    if (declaracao.isEmpty())
        return 0;
    return inicio + declaracao.size();
}

// The text after the declaration it starts with (after blanks); the text itself when it
// starts with none. A document without one is neither searched through nor copied.
QString semDeclaracao(const QString &xml)
{
    const qsizetype inicio = inicioSemDeclaracao(xml);
    return inicio == 0 ? xml : xml.mid(inicio);
}

QString nomeLocal(const QString &nome)
{
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'));
    return doisPontos < 0 ? nome : nome.mid(doisPontos + 1);
}

bool eElemento(const xmlNode *no, const QByteArray &nome, const char *ns = nullptr)
{
    if (!no || no->type != XML_ELEMENT_NODE || nome != reinterpret_cast<const char *>(no->name))
        return false;
    if (!ns)
        return true;
    return no->ns && no->ns->href && qstrcmp(reinterpret_cast<const char *>(no->ns->href), ns) == 0;
}

// The start node when the name is blank or it matches, else its first matching descendant
// in document order.
xmlNode *localizarElemento(xmlNode *inicio, const QByteArray &nome, const char *ns = nullptr)
{
    if (!inicio)
        return nullptr;
    if (nome.trimmed().isEmpty() || eElemento(inicio, nome, ns))
        return inicio;
    for (xmlNode *filho = inicio->children; filho; filho = filho->next) {
        if (xmlNode *achado = localizarElemento(filho, nome, ns))
            return achado;
    }
    return nullptr;
}

// The element that holds the signature: the parent of the signed element (NFe for infNFe,
// also inside an nfeProc), or the root when no element is named. Null when the named element
// is missing.
xmlNode *ancoraDaAssinatura(xmlDoc *doc, const QString &infElement)
{
    xmlNode *raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        return nullptr;
    const QString elemento = nomeLocal(infElement);
    if (elemento.isEmpty())
        return raiz;
    xmlNode *ancora = localizarElemento(raiz, elemento.toUtf8());
    if (ancora && ancora->parent && ancora->parent->type == XML_ELEMENT_NODE)
        ancora = ancora->parent;
    return ancora;
}

// The last child that is not white space between tags: a line break before the closing tag of
// the document does not hide its signature.
xmlNode *ultimoFilho(xmlNode *no)
{
    xmlNode *filho = no->last;
    while (filho && xmlIsBlankNode(filho))
        filho = filho->prev;
    return filho;
}

// The signature belongs beside the signed element (or at the end of the root): the anchor's
// last child and its following siblings are looked at, then the root's.
xmlNode *localizarNoAssinatura(xmlDoc *doc, const QString &infElement)
{
    xmlNode *raiz = xmlDocGetRootElement(doc);
    xmlNode *ancora = ancoraDaAssinatura(doc, infElement);
    if (!raiz || !ancora)
        return nullptr;
    const QByteArray assinatura("Signature");
    for (xmlNode *base : {ancora, raiz}) {
        for (xmlNode *candidato = ultimoFilho(base); candidato; candidato = candidato->next) {
            if (eElemento(candidato, assinatura, kDSigNs))
                return candidato;
        }
        for (xmlNode *candidato = base->next; candidato; candidato = candidato->next) {
            if (eElemento(candidato, assinatura, kDSigNs))
                return candidato;
        }
    }
    return nullptr;
}

bool dentroDe(const xmlNode *no, const xmlNode *elemento)
{
    for (; no; no = no->parent) {
        if (no == elemento)
            return true;
    }
    return false;
}

// The element and its descendants are visible, with the namespace declarations in scope
// for them, as for a same-document reference to the element.
int visivelNoElemento(void *elemento, xmlNode *no, xmlNode *pai)
{
    if (!no)
        return 0;
    const xmlNode *alvo = no->type == XML_NAMESPACE_DECL ? pai : no;
    return dentroDe(alvo, static_cast<const xmlNode *>(elemento)) ? 1 : 0;
}

// True when an ancestor of the element carries an attribute of the xml namespace (xml:lang,
// xml:space, xml:base), which Canonical XML 1.0 hands down to the element it canonicalises.
bool herdaAtributosXml(const xmlNode *elemento)
{
    for (const xmlNode *p = elemento->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
        for (const xmlAttr *a = p->properties; a; a = a->next) {
            if (a->ns && a->ns->prefix
                && xmlStrEqual(a->ns->prefix, reinterpret_cast<const xmlChar *>("xml")))
                return true;
        }
    }
    return false;
}

// While it lives, the element is the document's only content, still linked to its parents.
// Canonicalising the document then gives the element with every namespace in scope for it,
// as for a same-document reference to the element, without walking the rest of the
// document: the signed information is a small part of a large document.
class SomenteOElemento
{
public:
    SomenteOElemento(xmlDoc *doc, xmlNode *elemento)
        : m_doc(doc), m_elemento(elemento), m_primeiro(doc->children), m_ultimo(doc->last),
          m_seguinte(elemento->next)
    {
        doc->children = doc->last = elemento;
        elemento->next = nullptr;
    }
    ~SomenteOElemento()
    {
        m_doc->children = m_primeiro;
        m_doc->last = m_ultimo;
        m_elemento->next = m_seguinte;
    }
    SomenteOElemento(const SomenteOElemento &) = delete;
    SomenteOElemento &operator=(const SomenteOElemento &) = delete;

private:
    xmlDoc *m_doc;
    xmlNode *m_elemento, *m_primeiro, *m_ultimo, *m_seguinte;
};

// Canonical XML 1.0 without comments of the element (the whole document without one).
QByteArray canonizarNo(xmlDoc *doc, xmlNode *elemento)
{
    xmlOutputBuffer *saida = xmlAllocOutputBuffer(nullptr);
    int escritos = 0;
    if (elemento && herdaAtributosXml(elemento)) {
        escritos = xmlC14NExecute(doc, visivelNoElemento, elemento, XML_C14N_1_0, nullptr, 0,
                                  saida);
    } else if (elemento) {
        const SomenteOElemento somente(doc, elemento);
        escritos = xmlC14NExecute(doc, nullptr, nullptr, XML_C14N_1_0, nullptr, 0, saida);
    } else {
        escritos = xmlC14NExecute(doc, nullptr, nullptr, XML_C14N_1_0, nullptr, 0, saida);
    }
    QByteArray resultado;
    if (escritos >= 0)
        resultado = QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(saida)),
                               qsizetype(xmlOutputBufferGetSize(saida)));
    xmlOutputBufferClose(saida);
    if (resultado.isEmpty())
        throw ETucaDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    return resultado;
}

// The same for the first element of the name (the whole document without a name).
QByteArray canonizarElemento(xmlDoc *doc, const QString &nomeElemento)
{
    xmlNode *raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        throw ETucaDFeException(kFalhaRaiz);
    xmlNode *elemento = nullptr;
    const QString nome = nomeLocal(nomeElemento);
    if (!nome.isEmpty()) {
        elemento = localizarElemento(raiz, nome.toUtf8());
        if (!elemento)
            throw ETucaDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    }
    return canonizarNo(doc, elemento);
}

// Every element of the name under the node, itself included, in document order.
void juntarElementos(xmlNode *no, const QByteArray &nome, const char *ns,
                     QList<xmlNode *> &achados)
{
    for (; no; no = no->next) {
        if (eElemento(no, nome, ns))
            achados << no;
        juntarElementos(no->children, nome, ns, achados);
    }
}

// The element children of the node with the name.
QList<xmlNode *> filhos(xmlNode *no, const QByteArray &nome, const char *ns)
{
    QList<xmlNode *> achados;
    for (xmlNode *filho = no ? no->children : nullptr; filho; filho = filho->next) {
        if (eElemento(filho, nome, ns))
            achados << filho;
    }
    return achados;
}

// A node where no reader reads an element (a comment, a CDATA section, a processing
// instruction) whose text holds the markup `marcacao` matches: the text of a second document
// hidden in this one. Null when there is none.
const xmlNode *marcacaoEscondida(const xmlNode *no, const QRegularExpression &marcacao)
{
    for (; no; no = no->next) {
        if ((no->type == XML_COMMENT_NODE || no->type == XML_PI_NODE
             || no->type == XML_CDATA_SECTION_NODE)
            && no->content
            && marcacao.match(QString::fromUtf8(reinterpret_cast<const char *>(no->content)))
                   .hasMatch())
            return no;
        if (no->type == XML_ELEMENT_NODE) {
            if (const xmlNode *achado = marcacaoEscondida(no->children, marcacao))
                return achado;
        }
    }
    return nullptr;
}

QString atributo(xmlNode *no, const QString &nome)
{
    const QByteArray utf8 = nome.toUtf8();
    xmlChar *valor = xmlGetNoNsProp(no, reinterpret_cast<const xmlChar *>(utf8.constData()));
    const QString resultado = QString::fromUtf8(reinterpret_cast<const char *>(valor));
    xmlFree(valor);
    return resultado;
}

// Appends the element text as the last child of the parent; returns the appended element.
xmlNode *anexarElemento(xmlDoc *doc, xmlNode *pai, const QString &texto)
{
    const QByteArray envelope = "<a>" + texto.toUtf8() + "</a>";
    Doc fragmento(xmlReadMemory(envelope.constData(), int(envelope.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!fragmento || !pai)
        throw ETucaDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    xmlNode *ultimo = nullptr;
    for (xmlNode *filho = xmlDocGetRootElement(fragmento.get())->children; filho;
         filho = filho->next) {
        ultimo = xmlAddChild(pai, xmlDocCopyNode(filho, doc, 1));
    }
    return ultimo;
}

void preencher(xmlNode *assinatura, const char *nome, const QByteArray &valor,
               const QString &erro)
{
    xmlNode *no = localizarElemento(assinatura, nome, kDSigNs);
    if (!no)
        throw ETucaDFeException(erro);
    xmlNodeSetContent(no, reinterpret_cast<const xmlChar *>(valor.constData()));
}

QString conteudo(xmlNode *no)
{
    xmlChar *texto = xmlNodeGetContent(no);
    const QString resultado = QString::fromUtf8(reinterpret_cast<const char *>(texto));
    xmlFree(texto);
    return resultado;
}

QByteArray serializar(xmlDoc *doc)
{
    xmlBuffer *buffer = xmlBufferCreate();
    xmlSaveCtxt *ctx = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_EMPTY);
    xmlSaveDoc(ctx, doc);
    xmlSaveClose(ctx);
    const QByteArray bytes(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                           xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return bytes;
}

QString textoDoNo(xmlDoc *doc, xmlNode *no)
{
    xmlBuffer *buffer = xmlBufferCreate();
    xmlNodeDump(buffer, doc, no, 0, 0);
    const QString texto = QString::fromUtf8(
        reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return texto;
}

#if LIBXML_VERSION >= 21200
using ErroXml = const xmlError;
#else
using ErroXml = xmlError;
#endif

// Keeps the last libxml2 error of a validation instead of printing it.
void guardarErro(void *destino, ErroXml *erro)
{
    if (erro)
        *static_cast<QString *>(destino) = QString::number(erro->code) + QLatin1String(" - ")
            + QString::fromUtf8(erro->message).trimmed();
}

struct LiberarSchema
{
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
};
using Schema = std::shared_ptr<xmlSchema>;

// A schema set is read once per process and kept while the schema files of its folder stay as
// they were (a new package of schemas replaces some of them): the NF-e schemas take longer to
// read than a document takes to validate. A read schema is only read from afterwards, so
// threads validate with it at once, each with its own context.
class SchemasLidos
{
public:
    // The schema of the file; null with the reason in MsgErro when it cannot be read.
    Schema obter(const QString &arquivo, QString &MsgErro)
    {
        {
            std::lock_guard<std::mutex> trava(m_trava);
            const auto lido = m_schemas.find(arquivo);
            if (lido != m_schemas.end() && !lido->second.conferido.hasExpired(kConferirACadaMs))
                return lido->second.schema;
        }
        const Versao versao = versaoDaPasta(arquivo);
        std::lock_guard<std::mutex> trava(m_trava);
        auto lido = m_schemas.find(arquivo);
        if (lido != m_schemas.end() && lido->second.versao == versao) {
            lido->second.conferido.start();
            return lido->second.schema;
        }

        xmlSchemaParserCtxt *parser =
            xmlSchemaNewParserCtxt(QFile::encodeName(arquivo).constData());
        if (!parser) {
            MsgErro = QStringLiteral(
                "Error: não foi possivel criar um contexto de validação para o Schema");
            return nullptr;
        }
        QString ignorado;
        xmlSchemaSetParserStructuredErrors(parser, guardarErro, &ignorado);
        // Reading the schema files reports through the thread's handler: kept quiet as well.
        xmlSetStructuredErrorFunc(&ignorado, guardarErro);
        Schema schema(xmlSchemaParse(parser), LiberarSchema());
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSchemaFreeParserCtxt(parser);
        if (!schema) {
            MsgErro = QStringLiteral("Erro: Schema inválido");
            return nullptr;
        }
        Lido &novo = m_schemas[arquivo];
        novo.versao = versao;
        novo.schema = schema;
        novo.conferido.start();
        return schema;
    }

private:
    // What tells one state of the folder's schema files from another.
    struct Versao
    {
        qsizetype arquivos = 0;
        qint64 bytes = 0;
        QDateTime ultimaAlteracao;
        bool operator==(const Versao &) const = default;
    };
    static Versao versaoDaPasta(const QString &arquivo)
    {
        const QFileInfo principal(arquivo);
        Versao v;
        const QFileInfoList schemas = principal.dir().entryInfoList(
            {QStringLiteral("*.xsd")}, QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo &f : schemas) {
            ++v.arquivos;
            v.bytes += f.size();
            v.ultimaAlteracao = qMax(v.ultimaAlteracao, f.lastModified());
        }
        return v;
    }
    // The folder is looked at again at most this often: listing it on every validation costs
    // more than a part of the validation, and a package of schemas replaced while the program
    // runs counts from the next look on.
    static constexpr qint64 kConferirACadaMs = 1000;
    struct Lido
    {
        Versao versao;
        Schema schema;
        QElapsedTimer conferido;
    };
    std::mutex m_trava;
    std::map<QString, Lido> m_schemas;
};

// The document checked against the schema as the parser reads it. Nothing is reported: the
// caller reads an invalid document again to tell why.
bool validoAoLer(xmlSchema *schema, const QByteArray &bytes)
{
    xmlSchemaValidCtxt *validacao = xmlSchemaNewValidCtxt(schema);
    if (!validacao)
        return false;
    QString ignorado;
    xmlSchemaSetValidStructuredErrors(validacao, guardarErro, &ignorado);
    xmlParserInputBuffer *entrada = xmlParserInputBufferCreateStatic(
        bytes.constData(), int(bytes.size()), XML_CHAR_ENCODING_UTF8);
    int resultado = -1;
    if (entrada) {
        // The parser inside reports a document that is not well-formed through the thread's
        // handler: kept quiet as well. The stream owns and frees the input.
        xmlSetStructuredErrorFunc(&ignorado, guardarErro);
        resultado = xmlSchemaValidateStream(validacao, entrada, XML_CHAR_ENCODING_UTF8, nullptr,
                                            nullptr);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
    }
    xmlSchemaFreeValidCtxt(validacao);
    return resultado == 0;
}

SchemasLidos &schemasLidos()
{
    // Kept to the end of the process: freeing schemas while it exits gains nothing.
    static SchemasLidos *lidos = new SchemasLidos;
    return *lidos;
}

} // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL *ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

void TDFeSSLXmlSignLibXml2::AjustarNomesAssinatura(QString &SignatureNode,
                                                   QString &SelectionNamespaces)
{
    SignatureNode = QStringLiteral("Signature");
    SelectionNamespaces = kDSig;
}

QString TDFeSSLXmlSignLibXml2::Assinar(const QString &ConteudoXML, const QString &,
                                       const QString &infElement, const QString &SignatureNode,
                                       const QString &SelectionNamespaces,
                                       const QString &IdSignature, const QString &IdAttr)
{
    iniciarLibXml2();
    const bool utf8 = DeclaraUTF8(ConteudoXML);
    const QString uri = ObterURIReferencia(ConteudoXML, IdAttr);
    QString no = SignatureNode, espacos = SelectionNamespaces;
    AjustarNomesAssinatura(no, espacos);

    // The signed text goes out without line breaks; they are taken out before the digest
    // so that what is signed is what is sent.
    Doc doc = lerXML(semQuebras(semDeclaracao(ConteudoXML).toUtf8()));
    if (!doc)
        throw ETucaDFeException(kFalhaInterpretar);
    if (xmlNode *anterior = localizarNoAssinatura(doc.get(), infElement)) {
        xmlUnlinkNode(anterior);
        xmlFreeNode(anterior);
    }

    const QByteArray canonico = canonizarElemento(doc.get(), uri.isEmpty() ? QString()
                                                                          : infElement);
    // Beside the signed element: in a processed document the signature stays inside NFe,
    // before the protocol.
    xmlNode *ancora = ancoraDaAssinatura(doc.get(), uri.isEmpty() ? QString() : infElement);
    xmlNode *assinatura = anexarElemento(
        doc.get(), ancora ? ancora : xmlDocGetRootElement(doc.get()),
        MontarModeloAssinatura(uri, true, IdSignature, FpDFeSSL->SSLDgst()));
    preencher(assinatura, "DigestValue",
              FpDFeSSL->CalcHash(canonico, FpDFeSSL->SSLDgst(), outBase64, false),
              QStringLiteral("Node DigestValue não encontrado"));
    const QByteArray infoAssinada = canonizarElemento(doc.get(), QStringLiteral("SignedInfo"));
    preencher(assinatura, "SignatureValue",
              FpDFeSSL->CalcHash(infoAssinada, FpDFeSSL->SSLDgst(), outBase64, true),
              QStringLiteral("Node SignatureValue não encontrado"));
    preencher(assinatura, "X509Certificate", FpDFeSSL->DadosCertificado().DERBase64().toLatin1(),
              QStringLiteral("X509Certificate não encontrado"));

    QString resultado = QString::fromUtf8(semQuebras(serializar(doc.get())));
    if (!utf8)
        resultado = semDeclaracao(resultado);
    return resultado;
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString &ConteudoXML, const QString &ArqSchema,
                                    QString &MsgErro)
{
    iniciarLibXml2();
    MsgErro.clear();
    const QByteArray bytes =
        QStringView(ConteudoXML).mid(inicioSemDeclaracao(ConteudoXML)).toUtf8();
    // Most documents are valid: checked as they are read, without building their tree. One
    // that is not, or that cannot be checked so, is read again as a tree, which names what is
    // wrong with it.
    QString ignorado;
    if (const Schema schema = schemasLidos().obter(ArqSchema, ignorado);
        schema && validoAoLer(schema.get(), bytes))
        return true;
    // Only read from: its short texts are kept inside their nodes, which spares the reading
    // many small allocations.
    Doc doc = lerXML(bytes, XML_PARSE_COMPACT);
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        MsgErro = kFalhaInterpretar;
        return false;
    }
    const Schema schema = schemasLidos().obter(ArqSchema, MsgErro);
    if (!schema)
        return false;
    xmlSchemaValidCtxt *validacao = xmlSchemaNewValidCtxt(schema.get());
    if (!validacao) {
        MsgErro = QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema");
        return false;
    }
    QString ultimoErro;
    xmlSchemaSetValidStructuredErrors(validacao, guardarErro, &ultimoErro);
    const bool valido = xmlSchemaValidateDoc(validacao, doc.get()) == 0;
    if (!valido) {
        MsgErro = ultimoErro.isEmpty()
            ? QStringLiteral("Erro indefinido, ao validar o Documento com o Schema")
            : ultimoErro;
    }
    xmlSchemaFreeValidCtxt(validacao);
    return valido;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro,
                                                const QString &infElement, const QString &,
                                                const QString &, const QString &,
                                                const QString &IdAttr,
                                                TDadosCertificado *AssinadoPor,
                                                QList<QByteArray> *OutrosCertificados)
{
    iniciarLibXml2();
    MsgErro.clear();
    // The document is read once, as a tree, and everything below is taken from that tree: a
    // copy of another signed document in a comment, a CDATA section or a processing
    // instruction is text there, never an element.
    const ArvoreXml arvore = ArvoreXml::ler(semDeclaracao(ConteudoXML));
    if (!arvore) {
        MsgErro = arvore.falha() == ArvoreXml::Falha::Namespace
            ? QStringLiteral("Erro: o XML é inválido ") + arvore.motivo()
            : kFalhaInterpretar;
        return false;
    }
    return verificar(arvore, nullptr, MsgErro, infElement, IdAttr, AssinadoPor,
                     OutrosCertificados);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinaturaLida(const ArvoreXml &Arvore,
                                                    const std::vector<const _xmlNode *> &Lidos,
                                                    QString &MsgErro, const QString &infElement,
                                                    const QString &IdAttr,
                                                    TDadosCertificado *AssinadoPor,
                                                    QList<QByteArray> *OutrosCertificados)
{
    iniciarLibXml2();
    MsgErro.clear();
    if (!Arvore) {
        MsgErro = kFalhaInterpretar;
        return false;
    }
    return verificar(Arvore, &Lidos, MsgErro, infElement, IdAttr, AssinadoPor,
                     OutrosCertificados);
}

bool TDFeSSLXmlSignLibXml2::verificar(const ArvoreXml &arvore,
                                      const std::vector<const _xmlNode *> *lidos,
                                      QString &MsgErro, const QString &infElement,
                                      const QString &IdAttr, TDadosCertificado *AssinadoPor,
                                      QList<QByteArray> *OutrosCertificados)
{
    // Whatever happens, the issuer's certificate is not left replaced by the signer's.
    struct Descarregar
    {
        TDFeSSL *ssl;
        ~Descarregar() { ssl->DescarregarCertificado(); }
    } descarregar{FpDFeSSL};

    xmlDoc *doc = arvore.doc();
    // A fiscal document declares no DTD; the entities of one would make a reader that does
    // not expand them read other values than the ones signed.
    if (doc->intSubset || doc->extSubset) {
        MsgErro = QStringLiteral("Erro: o XML traz uma declaração DOCTYPE, que um documento "
                                 "fiscal não tem");
        return false;
    }
    xmlNode *raiz = xmlDocGetRootElement(doc);
    if (!raiz) {
        MsgErro = kFalhaRaiz;
        return false;
    }
    const QString nome = nomeLocal(infElement);
    // The text of another signed element where no element is read: a file made for one reader
    // to see one document and another reader another. No issuer's program writes one.
    if (!nome.isEmpty()) {
        const QRegularExpression marcacao(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?")
                                              + QRegularExpression::escape(nome)
                                              + QStringLiteral("[\\s/>]"),
                                          QRegularExpression::CaseInsensitiveOption);
        if (const xmlNode *escondido = marcacaoEscondida(doc->children, marcacao)) {
            MsgErro = QStringLiteral("Erro: o XML traz o texto de um elemento %1 dentro de %2 "
                                     "(linha %3); só um documento assinado é aceito")
                          .arg(nome,
                               escondido->type == XML_COMMENT_NODE ? QStringLiteral("um comentário")
                               : escondido->type == XML_PI_NODE
                                   ? QStringLiteral("uma instrução de processamento")
                                   : QStringLiteral("uma seção CDATA"),
                               QString::number(xmlGetLineNo(escondido)));
            return false;
        }
    }
    // One signed element, the one a reader of the document reads: with two, the signature
    // could vouch for one while the other is read.
    xmlNode *assinado = nullptr;
    if (!nome.isEmpty()) {
        QList<xmlNode *> achados;
        juntarElementos(raiz, nome.toUtf8(), nullptr, achados);
        if (achados.size() > 1) {
            MsgErro = QStringLiteral("Erro: o XML traz %1 elementos %2; só um documento "
                                     "assinado é aceito")
                          .arg(achados.size())
                          .arg(nome);
            return false;
        }
        assinado = achados.value(0);
    }
    // The element the values were read from must be that one, and the only one read as it:
    // a reader that matches names another way (without case, by another namespace) could
    // otherwise take its values from an element the signature does not cover.
    if (lidos) {
        if (lidos->size() > 1) {
            MsgErro = QStringLiteral("Erro: o XML traz %1 elementos %2; só um documento "
                                     "assinado é aceito")
                          .arg(lidos->size())
                          .arg(nome);
            return false;
        }
        if (lidos->empty() || !assinado || lidos->front() != assinado) {
            const xmlNode *lido = lidos->empty() ? nullptr : lidos->front();
            MsgErro = QStringLiteral("Erro: o elemento lido como %1 (<%2>, linha %3) não é o "
                                     "elemento assinado")
                          .arg(nome,
                               lido ? QString::fromUtf8(
                                   reinterpret_cast<const char *>(lido->name))
                                    : QString(),
                               QString::number(lido ? xmlGetLineNo(lido) : 0));
            return false;
        }
    }
    xmlNode *assinatura = localizarNoAssinatura(doc, infElement);
    if (!assinatura) {
        MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
        return false;
    }
    xmlNode *infoAssinada = filhos(assinatura, "SignedInfo", kDSigNs).value(0);
    const QList<xmlNode *> referencias = filhos(infoAssinada, "Reference", kDSigNs);
    if (!infoAssinada || referencias.size() != 1) {
        MsgErro = QStringLiteral("Erro: a assinatura deve trazer uma referência (Reference), "
                                 "e só uma");
        return false;
    }
    xmlNode *digestNo = filhos(referencias.first(), "DigestValue", kDSigNs).value(0);
    const QByteArray digestValue =
        QByteArray::fromBase64(digestNo ? conteudo(digestNo).trimmed().toLatin1() : QByteArray());
    const TSSLDgst digest = LerDigestAssinatura(textoDoNo(doc, assinatura));

    QByteArray canonico;
    const QString referencia = atributo(referencias.first(), QStringLiteral("URI"));
    if (!referencia.isEmpty()) {
        // The reference names the signed element by its Id, and the signature lies beside it.
        const QString id =
            assinado ? atributo(assinado, IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr)
                     : QString();
        if (!assinado || id.isEmpty() || referencia != QLatin1Char('#') + id
            || assinatura->parent != assinado->parent) {
            MsgErro = QStringLiteral("Erro: a assinatura se refere a \"%1\", não ao elemento %2 "
                                     "lido do documento (Id \"%3\")")
                          .arg(referencia, nome, id);
            return false;
        }
        canonico = canonizarNo(doc, assinado);
    } else {
        // The whole document was signed before its signature was added.
        xmlNode *pai = assinatura->parent;
        xmlNode *seguinte = assinatura->next;
        xmlUnlinkNode(assinatura);
        try {
            canonico = canonizarNo(doc, nullptr);
        } catch (...) {
            xmlFreeNode(assinatura);
            throw;
        }
        if (seguinte)
            xmlAddPrevSibling(seguinte, assinatura);
        else
            xmlAddChild(pai, assinatura);
    }
    if (!FpDFeSSL->ValidarHash(canonico, digest, digestValue, false)) {
        MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado")
                      .arg(infElement);
        return false;
    }

    xmlNode *certificado = localizarElemento(assinatura, "X509Certificate", kDSigNs);
    if (!certificado || !FpDFeSSL->CarregarCertificadoPublico(conteudo(certificado).toLatin1())) {
        MsgErro = QStringLiteral("Erro ao ler <X509Data> da Assinatura");
        return false;
    }
    xmlNode *valor = filhos(assinatura, "SignatureValue", kDSigNs).value(0);
    const QByteArray assinaturaValor =
        QByteArray::fromBase64(valor ? conteudo(valor).toLatin1() : QByteArray());
    const bool intacta = !assinaturaValor.isEmpty()
        && FpDFeSSL->ValidarHash(canonizarNo(doc, infoAssinada), digest, assinaturaValor,
                                 true);
    if (intacta && AssinadoPor)
        *AssinadoPor = FpDFeSSL->DadosCertificado();
    // The signature's further certificates, which may help to build the signer's chain.
    if (intacta && OutrosCertificados) {
        OutrosCertificados->clear();
        const QByteArray assinante = QByteArray::fromBase64(conteudo(certificado).toLatin1());
        QList<xmlNode *> certificados;
        juntarElementos(assinatura->children, "X509Certificate", kDSigNs, certificados);
        for (xmlNode *c : certificados) {
            const QByteArray der = QByteArray::fromBase64(conteudo(c).toLatin1());
            if (!der.isEmpty() && der != assinante)
                *OutrosCertificados << der;
        }
    }
    return intacta;
}
