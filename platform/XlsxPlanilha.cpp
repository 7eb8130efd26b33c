/*
 * Turns the first sheet of a workbook into a dense table of values when the object is made;
 * afterwards valor() answers from memory. The constructor opens the zip, loads the shared texts,
 * finds the sheet through the workbook's relationships, then converts the cells and notes the
 * largest row and column met. The table can be sized only after that pass, so the cells wait in a
 * list and are placed last. The helpers walk libxml2 trees and copy what they find into Qt
 * strings, so nothing kept points into a freed document.
 */
#include "platform/XlsxPlanilha.h"

#include "platform/Exceptions.h"
#include "platform/ZipReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

// No member of a workbook this program reads comes near this; a bigger one is refused rather
// than unpacked into memory.
constexpr qint64 kMaxMembro = 64 * 1024 * 1024;

// Lets unique_ptr release a tree with xmlFreeDoc on every path, exceptions included. Nodes belong
// to their tree: an xmlNode pointer collected from it is good only while its Documento lives.
struct LiberaDoc
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Documento = std::unique_ptr<xmlDoc, LiberaDoc>;

// Parses without recovery, so a malformed or empty member gives no tree and ends in Error; the
// Documento returned is never null.
Documento lerXml(const QByteArray &bytes)
{
    // No network, no entity expansion: the workbook is outside input.
    xmlDoc *d = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!d)
        throw Error(QStringLiteral("O arquivo não é uma planilha do Excel válida."));
    return Documento(d);
}

// libxml2 keeps the namespace prefix out of the name, so an element written "x:c" matches "c" as
// well.
bool nomeE(const xmlNode *n, const char *nome)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar *>(nome)) == 0;
}

// A missing attribute gives a null text, not an error. xmlGetProp hands over a copy that the
// caller must free.
QString atributo(const xmlNode *n, const char *nome)
{
    xmlChar *v = xmlGetProp(n, reinterpret_cast<const xmlChar *>(nome));
    if (!v)
        return QString();
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xmlFree(v);
    return s;
}

// A relationship id attribute ("r:id": "id" in the relationships namespace).
QString atributoRelacao(const xmlNode *n)
{
    // Only an "id" that carries a namespace counts, whatever its prefix; a plain "id" attribute is
    // passed over.
    for (const xmlAttr *a = n->properties; a; a = a->next) {
        if (a->ns && xmlStrcmp(a->name, reinterpret_cast<const xmlChar *>("id")) == 0) {
            xmlChar *v = xmlNodeListGetString(n->doc, a->children, 1);
            const QString s = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
            xmlFree(v);
            return s;
        }
    }
    return QString();
}

QString conteudo(const xmlNode *n)
{
    xmlChar *v = xmlNodeGetContent(n);
    if (!v)
        return QString();
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xmlFree(v);
    return s;
}

// Every element named nome below n, in document order.
void coletar(xmlNode *n, const char *nome, QList<xmlNode *> &saida)
{
    // Starts at n itself and goes on to its siblings. An element that matches is not searched
    // inside, so a match nested in another is not listed.
    for (xmlNode *c = n; c; c = c->next) {
        if (nomeE(c, nome))
            saida << c;
        else if (c->children)
            coletar(c->children, nome, saida);
    }
}

// The text of a string item: its own <t> or the <t> of each run, phonetic hints left out.
QString textoItem(xmlNode *si)
{
    QString s;
    for (xmlNode *c = si->children; c; c = c->next) {
        if (nomeE(c, "t"))
            s += conteudo(c);
        else if (nomeE(c, "r"))
            for (xmlNode *t = c->children; t; t = t->next)
                if (nomeE(t, "t"))
                    s += conteudo(t);
    }
    return s;
}

// Points into the reader's own list, so the result is valid only while zip lives; null when no
// name matches.
const ZipReader::Entry *membro(const ZipReader &zip, const QString &nome)
{
    for (const ZipReader::Entry &e : zip.entries())
        if (e.name.compare(nome, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// The member of the workbook's first sheet, found through the workbook and its relationships.
QString primeiraPlanilha(const ZipReader &zip)
{
    const QString padrao = QStringLiteral("xl/worksheets/sheet1.xml");
    const ZipReader::Entry *wb = membro(zip, QStringLiteral("xl/workbook.xml"));
    const ZipReader::Entry *rels = membro(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
    // Without either member the usual name is tried; the constructor raises Error when that one is
    // missing too.
    if (!wb || !rels)
        return padrao;
    Documento livro = lerXml(zip.read(*wb, kMaxMembro));
    QList<xmlNode *> folhas;
    coletar(xmlDocGetRootElement(livro.get()), "sheet", folhas);
    if (folhas.isEmpty())
        return padrao;
    // The first sheet in the workbook's order need not be sheet1.xml: its relationship id tells
    // which member holds it.
    const QString id = atributoRelacao(folhas.first());
    Documento relacoes = lerXml(zip.read(*rels, kMaxMembro));
    QList<xmlNode *> lista;
    coletar(xmlDocGetRootElement(relacoes.get()), "Relationship", lista);
    for (xmlNode *r : lista) {
        if (atributo(r, "Id") != id)
            continue;
        // A target is relative to the folder "xl" unless it begins with "/":
        // "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml" both give
        // "xl/worksheets/sheet2.xml".
        QString alvo = atributo(r, "Target");
        if (alvo.startsWith(QLatin1Char('/')))
            return alvo.mid(1);
        return QStringLiteral("xl/") + alvo;
    }
    return padrao;
}

} // namespace

// Reads the letters as a base-26 number whose digits run from 1 to 26, and the rest as the row:
// "AA3" gives column 1 * 26 + 1 = 27, row 3. The limits are the format's last column, XFD (16384),
// and last row, 1048576. On false the outputs may hold partial values.
bool XlsxPlanilha::referencia(const QString &ref, int &linha, int &coluna)
{
    int i = 0;
    coluna = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        coluna = coluna * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
        // Tested at each letter, so a long run of letters stops before the product can overflow an
        // int.
        if (coluna > 16384)
            return false;
    }
    bool ok = false;
    linha = ref.mid(i).toInt(&ok);
    return i > 0 && ok && linha > 0 && linha <= 1048576;
}

XlsxPlanilha::XlsxPlanilha(const QString &fileName)
{
    std::unique_ptr<ZipReader> zip;
    try {
        zip = std::make_unique<ZipReader>(fileName);
    } catch (const Error &) {
        // Only a failure to open the archive gets this general message; errors from later member
        // reads pass on unchanged.
        throw Error(QStringLiteral("O arquivo não é uma planilha do Excel válida."));
    }
    QStringList compartilhados;
    if (const ZipReader::Entry *ss = membro(*zip, QStringLiteral("xl/sharedStrings.xml"))) {
        Documento d = lerXml(zip->read(*ss, kMaxMembro));
        // Cells name a shared text by its position, so an item is appended even when its text is
        // empty; leaving one out would shift those after it.
        for (xmlNode *si = xmlDocGetRootElement(d.get())->children; si; si = si->next)
            if (nomeE(si, "si"))
                compartilhados << textoItem(si);
    }
    const ZipReader::Entry *folha = membro(*zip, primeiraPlanilha(*zip));
    if (!folha)
        throw Error(QStringLiteral("A planilha do Excel não tem nenhuma folha."));
    Documento d = lerXml(zip->read(*folha, kMaxMembro));
    QList<xmlNode *> celulas;
    coletar(xmlDocGetRootElement(d.get()), "c", celulas);
    struct Celula
    {
        int linha, coluna;
        QVariant valor;
    };
    QList<Celula> lidas;
    for (xmlNode *c : celulas) {
        int linha = 0, coluna = 0;
        if (!referencia(atributo(c, "r"), linha, coluna))
            continue;
        const QString tipo = atributo(c, "t");
        QString v;
        bool temValor = false;
        QVariant valor;
        for (xmlNode *f = c->children; f; f = f->next) {
            if (nomeE(f, "v")) {
                v = conteudo(f);
                temValor = true;
            } else if (nomeE(f, "is")) {
                valor = textoItem(f);
            }
        }
        if (tipo == QLatin1String("inlineStr")) {
            // already read
        } else if (!temValor) {
            // A cell with formatting but no value is left out here, before it can stretch the
            // range.
            continue;
        } else if (tipo == QLatin1String("s")) {
            // An index past the end of the list leaves valor invalid, and the cell is dropped
            // below.
            const int i = v.toInt();
            if (i >= 0 && i < compartilhados.size())
                valor = compartilhados[i];
        } else if (tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
            valor = v;
        } else if (tipo == QLatin1String("b")) {
            valor = v.trimmed() == QLatin1String("1");
        } else {
            // Cells of no type or of one not named above: a number when the text reads as one,
            // otherwise the text itself.
            bool ok = false;
            const double n = v.toDouble(&ok);
            valor = ok ? QVariant(n) : QVariant(v);
        }
        if (!valor.isValid())
            continue;
        lidas.append({linha, coluna, valor});
        // Cells A1 and C5 alone give 5 rows by 3 columns, the other 13 places staying invalid.
        m_linhas = qMax(m_linhas, linha);
        m_colunas = qMax(m_colunas, coluna);
    }
    // The range is held whole: a sheet whose last cell lies absurdly far is refused.
    if (qint64(m_linhas) * m_colunas > 4'000'000)
        throw Error(QStringLiteral("A planilha do Excel é grande demais para ser importada."));
    // Under the limit just tested, 1048576 rows by 3 columns (3145728 cells) pass and by 4
    // (4194304) do not.
    m_celulas.resize(m_linhas);
    for (auto &linha : m_celulas)
        linha.resize(m_colunas);
    // referencia() let through only rows and columns from 1 up, so the subtraction never goes
    // below 0. When two cells name the same place, the later one stays.
    for (const Celula &c : lidas)
        m_celulas[c.linha - 1][c.coluna - 1] = c.valor;
}

QVariant XlsxPlanilha::valor(int r, int c) const
{
    // A sheet without values has 0 rows and 0 columns, so any position asked of it ends here.
    if (r < 1 || c < 1 || r > m_linhas || c > m_colunas)
        return QVariant();
    return m_celulas[r - 1][c - 1];
}
