/*
 * Parses a text with libxml2 into a tree that copies of the object share, or records why there is
 * none. During the parse a handler notes the first error of all and the first namespace error;
 * afterwards ler() tests well-formedness, then namespaces, and keeps the document only if both
 * hold. motivo() later builds its sentence from the fields that ler() filled.
 */
#include "dfe/model/ArvoreXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <mutex>

namespace {

// The first error of the reading, and the first error of its namespaces.
struct Erros
{
    bool temErro = false;
    int linha = 0, coluna = 0;
    QString mensagem;
    // Kept apart from the first error, which may be of another kind and would hide the prefix and
    // name needed for the namespace message.
    bool temNamespace = false;
    int linhaNs = 0, colunaNs = 0;
    QString mensagemNs, prefixo, nome;
    bool atributo = false;
};

QString texto(const char *c)
{
    // Trimmed because libxml2 ends its messages with a line break.
    return c ? QString::fromUtf8(c).trimmed() : QString();
}

#if LIBXML_VERSION >= 21200
// From libxml2 2.12 on the handler takes a const error; the signature has to match the headers in
// use.
void guardar(void *contexto, const xmlError *e)
#else
void guardar(void *contexto, xmlError *e)
#endif
{
    auto *ctxt = static_cast<xmlParserCtxt *>(contexto);
    // Warnings are ignored. The record is reached through the context's _private, so readings in
    // different threads do not mix their errors.
    if (!e || !ctxt || !ctxt->_private || e->level < XML_ERR_ERROR)
        return;
    Erros &erros = *static_cast<Erros *>(ctxt->_private);
    if (e->domain == XML_FROM_NAMESPACE && !erros.temNamespace) {
        erros.temNamespace = true;
        erros.linhaNs = e->line;
        erros.colunaNs = e->int2;
        erros.mensagemNs = texto(e->message);
        // Only this error fills prefixo; for other namespace errors it stays empty, and motivo()
        // then quotes the parser's message instead.
        if (e->code == XML_NS_ERR_UNDEFINED_NAMESPACE) {
            erros.prefixo = texto(e->str1);
            // For an attribute: its name, then the element's.
            erros.atributo = e->str3 != nullptr;
            erros.nome = texto(e->str2);
        }
    }
    if (!erros.temErro) {
        erros.temErro = true;
        erros.linha = e->line;
        erros.coluna = e->int2;
        erros.mensagem = texto(e->message);
    }
}

// A libxml2 document has to be released with xmlFreeDoc; a plain delete would leave its nodes
// behind.
struct LiberarDoc
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};

} // namespace

ArvoreXml ArvoreXml::ler(const QString &texto)
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { xmlInitParser(); });

    ArvoreXml arvore;
    const QByteArray bytes = texto.toUtf8();
    xmlParserCtxt *ctxt = bytes.isEmpty()
        ? nullptr
        : xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size()));
    // Nothing was parsed, so line and column stay 0 and motivo() gives "na linha 0, coluna 0:
    // Document is empty".
    if (!ctxt) {
        arvore.m_falha = Falha::MalFormado;
        arvore.m_mensagem = QStringLiteral("Document is empty");
        return arvore;
    }
    Erros erros;
    // Both must be in place before parsing starts, or the first errors would be lost.
    ctxt->_private = &erros;
    ctxt->sax->serror = guardar;
    // Read as it is written: no entity replaced, no DTD loaded, nothing fetched; the text is
    // already decoded, whatever its declaration says. Only read from, so short texts are kept
    // inside their nodes.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
                                | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT);
    xmlParseDocument(ctxt);
    // Freeing the context does not free its document, so it is taken over here and released on
    // each failing return below. The two flags must be read before the context goes.
    std::unique_ptr<xmlDoc, LiberarDoc> doc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    const bool bemFormado = ctxt->wellFormed != 0;
    const bool namespacesCertos = ctxt->nsWellFormed != 0 && !erros.temNamespace;
    xmlFreeParserCtxt(ctxt);

    // Tested before the namespaces: a broken text can have errors of both kinds, and the position
    // reported is then that of the first one.
    if (!bemFormado || !doc || !xmlDocGetRootElement(doc.get())) {
        arvore.m_falha = Falha::MalFormado;
        arvore.m_linha = erros.linha;
        arvore.m_coluna = erros.coluna;
        arvore.m_mensagem = erros.temErro ? erros.mensagem : QStringLiteral("Document is empty");
        return arvore;
    }
    if (!namespacesCertos) {
        arvore.m_falha = Falha::Namespace;
        arvore.m_linha = erros.linhaNs;
        arvore.m_coluna = erros.colunaNs;
        arvore.m_mensagem = erros.mensagemNs;
        arvore.m_prefixo = erros.prefixo;
        arvore.m_nome = erros.nome;
        arvore.m_atributo = erros.atributo;
        return arvore;
    }
    arvore.m_doc = std::shared_ptr<xmlDoc>(doc.release(), LiberarDoc());
    return arvore;
}

QString ArvoreXml::motivo() const
{
    QString oQue;
    switch (m_falha) {
    case Falha::Nenhuma:
        return QString();
    case Falha::MalFormado:
        oQue = m_mensagem;
        break;
    case Falha::Namespace:
        if (m_prefixo.isEmpty())
            oQue = QStringLiteral("os namespaces dos elementos estão errados (%1)").arg(m_mensagem);
        else if (m_atributo)
            oQue = QStringLiteral("o prefixo \"%1\" do atributo %1:%2 não foi declarado")
                       .arg(m_prefixo, m_nome);
        else
            oQue = QStringLiteral("o prefixo \"%1\" do elemento <%1:%2> não foi declarado")
                       .arg(m_prefixo, m_nome);
        break;
    }
    // The reason goes in last, so a "%1" inside a parser message is not taken for a placeholder.
    return QStringLiteral("na linha %1, coluna %2: %3").arg(m_linha).arg(m_coluna).arg(oQue);
}
