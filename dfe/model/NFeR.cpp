/*
 * Reads the XML of an NF-e into the TNFe model. TNFeR::LerXml parses the text into a tree, and
 * Leitura walks it with a stack of frames, using one Tabela per group to find what an element
 * fills. Fields are handed to the tables' functions as Valor objects when they close, and groups
 * answer the object their contents go into. Opening infNFe fixes the layout version that many
 * fields depend on, so it must come before them. After the walk the kept text loses its element
 * prefixes and the signed part is digested for later comparison.
 */
#include "dfe/model/NFeR.h"

#include "dfe/model/ArvoreXml.h"
#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/NFeNamespace.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <libxml/tree.h>

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// The strict counterpart of Valor::inteiro: "12a" raises an error here but reads as 12 there. An
// empty text raises too, which the callers rely on to report an absent value. The message quotes
// the text untrimmed, next to the name of the field.
int inteiroOuErro(const QString &texto, const QString &campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um número inteiro válido (%2)")
                                  .arg(texto, campo));
    return v;
}

// The text must be a whole XML document whose root is an NF-e (NFe or nfeProc, in the NF-e
// namespace or in none, as the document list hands it over): a document cut short or another
// document would otherwise read as an NF-e with whatever part of it matched. Answers the
// prefixes the elements use.
QSet<QString> conferirDocumento(const QString &xml)
{
    // The text is handed to the reader a piece at a time: given whole, the reader keeps
    // several copies of a large document at once.
    constexpr qsizetype kPedaco = 16 * 1024;
    // Counts the characters already handed over. Once it equals xml.size() there is nothing more
    // to give, which is how the loop below tells a truncated document from a piece that merely
    // ended.
    qsizetype entregue = 0;
    QXmlStreamReader r;
    const auto entregar = [&]() {
        // The end is capped at the length of the text. If character 16383 is the first half of a
        // surrogate pair, the first piece takes 16385 characters instead of 16384. With an empty
        // text fim is 0 and the check on fim - 1 is not reached.
        qsizetype fim = qMin(entregue + kPedaco, xml.size());
        // A pair of surrogates is never split between two pieces.
        if (fim < xml.size() && xml.at(fim - 1).isHighSurrogate())
            ++fim;
        // Given as text, a declared encoding plays no part: the text is already decoded.
        r.addData(xml.mid(entregue, fim - entregue));
        entregue = fim;
    };
    entregar();
    // Qualified names of the elements now open, outermost first. While it is empty the next start
    // tag is the root, and after an early end its last entry is the element left unclosed.
    QStringList abertos;
    QSet<QString> prefixos;
    // atEnd is also true after an error, and running out of text counts as one. The second
    // condition keeps the loop going in that case, since the reader can continue once more text is
    // added.
    while (!r.atEnd() || r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        r.readNext();
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            // All the text was given and the reader still wants more, so the document really stops
            // early. The checks after the loop decide which message that deserves.
            if (entregue == xml.size())
                break;
            entregar();
            continue;
        }
        if (r.hasError())
            break;
        if (r.isStartElement()) {
            // Only the root is tested for name and namespace; elements inside it are just
            // recorded.
            if (abertos.isEmpty()) {
                const QString nome = r.name().toString();
                if (nome != QLatin1String("NFe") && nome != QLatin1String("nfeProc")) {
                    throw Error(QStringLiteral("O XML não é uma NF-e: o elemento raiz é <%1>, "
                                               "e não <NFe> ou <nfeProc>.")
                                    .arg(r.qualifiedName().toString()));
                }
                // An absent namespace is accepted, another one is refused. The message shows both
                // so that the user can compare them.
                const QString ns = r.namespaceUri().toString();
                if (!ns.isEmpty() && ns != NAME_SPACE_NFE) {
                    throw Error(QStringLiteral("O XML não é uma NF-e: o elemento <%1> está no "
                                               "namespace \"%2\", e não em \"%3\".")
                                    .arg(r.qualifiedName().toString(), ns, NAME_SPACE_NFE));
                }
            }
            if (!r.prefix().isEmpty())
                prefixos.insert(r.prefix().toString());
            // The qualified name is kept, prefix included, so the message can quote the element as
            // the text writes it.
            abertos << r.qualifiedName().toString();
        } else if (r.isEndElement() && !abertos.isEmpty()) {
            abertos.removeLast();
        }
    }
    // The order of these three checks matters, because the last one accepts whatever error is
    // left. First comes a document cut inside an element, then a real syntax error with line and
    // column, and last a text that ended with nothing open, such as an empty one.
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError && !abertos.isEmpty()) {
        throw Error(QStringLiteral("O XML da NF-e está incompleto: o texto termina na linha %1 "
                                   "sem fechar o elemento <%2>.")
                        .arg(r.lineNumber())
                        .arg(abertos.last()));
    }
    if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        throw Error(QStringLiteral("O XML da NF-e é inválido na linha %1, coluna %2: %3")
                        .arg(r.lineNumber())
                        .arg(r.columnNumber())
                        .arg(r.errorString()));
    }
    if (r.hasError())
        throw Error(QStringLiteral("O texto não contém uma NF-e."));
    return prefixos;
}

// The same document with its element names unprefixed ("nfe:infNFe" becomes "infNFe") and
// those prefixes declared as the default namespace, which is how the reading finds its tags.
// Comments, CDATA sections and processing instructions are left as they are.
QString semPrefixos(const QString &xml, const QSet<QString> &prefixos)
{
    QString resultado;
    resultado.reserve(xml.size());
    // Answers how many characters to skip at p: for the prefix nfe, "nfe:infNFe" gives 4 and
    // "infNFe" gives 0. The colon is part of the comparison, so a prefix n does not match the
    // start of "nfe:".
    const auto prefixoEm = [&](qsizetype p) -> qsizetype {
        for (const QString &prefixo : prefixos) {
            if (xml.mid(p, prefixo.size() + 1) == prefixo + QLatin1Char(':'))
                return prefixo.size() + 1;
        }
        return 0;
    };
    qsizetype p = 0;
    while (p < xml.size()) {
        // Everything up to the next "<" is copied unchanged. Only a name straight after "<" or
        // "</" can lose its prefix, so character data and attribute names pass through this loop
        // as they are.
        const qsizetype tag = xml.indexOf(QLatin1Char('<'), p);
        if (tag < 0) {
            resultado += QStringView(xml).mid(p);
            break;
        }
        resultado += QStringView(xml).mid(p, tag - p);
        // Stretches copied whole by this loop, with the marks that open and close them. Inside
        // them a "<" does not start an element, so looking for prefixes there would damage the
        // content.
        static const struct
        {
            QLatin1StringView abertura, fechamento;
        } kIntocados[] = {{QLatin1StringView("<!--"), QLatin1StringView("-->")},
                          {QLatin1StringView("<![CDATA["), QLatin1StringView("]]>")},
                          {QLatin1StringView("<?"), QLatin1StringView("?>")}};
        bool intocado = false;
        for (const auto &trecho : kIntocados) {
            if (QStringView(xml).mid(tag).startsWith(trecho.abertura)) {
                qsizetype fim = xml.indexOf(trecho.fechamento, tag);
                // Without a closing mark the stretch runs to the end of the text, so the loop
                // still moves forward and ends.
                fim = fim < 0 ? xml.size() : fim + trecho.fechamento.size();
                resultado += QStringView(xml).mid(tag, fim - tag);
                p = fim;
                intocado = true;
                break;
            }
        }
        // p already stands after the stretch, so the outer loop goes on from there.
        if (intocado)
            continue;
        qsizetype nome = tag + 1;
        resultado += QLatin1Char('<');
        if (nome < xml.size() && xml.at(nome) == QLatin1Char('/')) {
            resultado += QLatin1Char('/');
            ++nome;
        }
        // For "</nfe:det>" the "</" is already written and p jumps past "nfe:"; the next turn
        // copies "det>" together with the text that follows. Without a prefix p stays on the name.
        p = nome + prefixoEm(nome);
    }
    // With the prefixes gone from the names, their declarations must become the default one or the
    // elements would lose their namespace: xmlns:nfe="..." turns into xmlns="...". Escaping makes
    // a dot in a prefix match literally, and blanks before the equals sign are accepted.
    for (const QString &prefixo : prefixos) {
        resultado.replace(QRegularExpression(QStringLiteral("\\bxmlns:")
                                             + QRegularExpression::escape(prefixo)
                                             + QStringLiteral("\\s*=")),
                          QStringLiteral("xmlns="));
    }
    return resultado;
}

} // namespace

// The document is read in one walk over its tree: each element, as it opens, is looked up by
// name in the table of the group it lies in, and is either a field, whose text goes straight
// into the model when it closes, or a group, whose table reads what it holds.
namespace NFeXml {

class Leitura;

// The text of one element as the parser hands it over (entities undone, CDATA sections
// unwrapped); without an element, the empty value a group gives the fields it lacks.
class Valor
{
public:
    // The text is a view, not a copy: it points into the buffer of Leitura and holds only during
    // the call that receives the Valor. A null name marks the empty value used for clearing.
    Valor(Leitura &leitura, std::string_view texto, const char *nome)
        : r(leitura), m_texto(texto), m_nome(nome)
    {
    }

    // Public so that a field's function can reach the state of the whole reading, for instance to
    // note that cMunFG was seen.
    Leitura &r;

    // Tells clearing from an element that came without text: for <CNPJ/> texto() is empty but
    // vazio() is false. cnpj and anotarModReferenciado behave differently in the two cases.
    bool vazio() const { return m_nome == nullptr; }
    QString texto() const
    {
        // The early answer avoids a conversion for each cleared field. Blanks at both ends are
        // dropped, while those inside the text stay.
        if (m_texto.empty())
            return QString();
        return QString::fromUtf8(m_texto.data(), qsizetype(m_texto.size())).trimmed();
    }
    int inteiro() const;
    double numero() const;
    // Goes through double, so comma handling and the zero for unreadable text are those of numero.
    Currency valor() const { return Currency::fromDouble(numero()); }
    QDateTime data(TpcnTipoCampo tipo) const;
    template <typename E>
    E codigo(E (*conversao)(bool &, const QString &)) const
    {
        // The success flag is dropped: for an unknown or empty code the field takes whatever value
        // the conversion answers, and the reading goes on. Clearing a code field takes the same
        // path with an empty text.
        bool ok = false;
        return conversao(ok, texto());
    }
    template <typename E>
    E codigoInteiro(E (*conversao)(bool &, const QString &)) const
    {
        // Passing through an integer normalises the code before the lookup: "01" is looked up as
        // "1". An absent element is looked up as "0", not as an empty text.
        bool ok = false;
        return conversao(ok, QString::number(inteiro()));
    }
    double versao() const;

    // CNPJ or CPF into one field, whichever order they come in: the CNPJ when it has one,
    // else the CPF.
    void cnpj(QString &destino) const
    {
        // An empty <CNPJ/> must not erase a CPF read before it, so an empty text is stored only
        // when clearing. With CPF first and a filled CNPJ after it, the CNPJ replaces the CPF.
        const QString t = texto();
        if (!t.isEmpty() || vazio())
            destino = t;
    }
    void cpf(QString &destino) const
    {
        // Writes only into an empty field, so a CPF that follows a CNPJ is ignored. After an empty
        // CNPJ the CPF still gets in.
        if (destino.isEmpty())
            destino = texto();
    }

private:
    std::string_view aparado() const;

    std::string_view m_texto;
    const char *m_nome;
};

// Trims by narrowing the view, without allocating, which suits numeric fields that are parsed
// straight from the bytes. The result points into the same buffer as m_texto.
std::string_view Valor::aparado() const
{
    const auto branco = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::string_view t = m_texto;
    while (!t.empty() && branco(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && branco(t.back()))
        t.remove_suffix(1);
    return t;
}

// The digits of the text, whatever stands between them; none reads as zero. A number that
// does not fit its field is an error, not a zero.
int Valor::inteiro() const
{
    // Wider than the result, so the overflow shows before it can happen: v is at most 2147483647
    // before a step, and ten times that plus 9 fits easily. "04.567-000" reads as 4567000, its
    // leading zero gone, while 2147483648 raises the error.
    qint64 v = 0;
    for (const char c : m_texto) {
        if (c < '0' || c > '9')
            continue;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int>::max()) {
            // The message quotes only the digits, which are what was too large, and the name of
            // the element that held them.
            QString digitos;
            for (const char d : m_texto) {
                if (d >= '0' && d <= '9')
                    digitos += QLatin1Char(d);
            }
            throw ConversionError(QStringLiteral("O valor %1 do elemento <%2> é grande demais "
                                                 "para o campo.")
                                      .arg(digitos, QString::fromUtf8(m_nome)));
        }
    }
    return int(v);
}

// A decimal with "." or ","; what does not read as a number is zero.
double Valor::numero() const
{
    const std::string_view t = aparado();
    if (t.empty())
        return 0;
    bool ok = false;
    double v = 0;
    // The common case, without a comma, parses the bytes in place. With a comma a copy is needed:
    // "1234,56" becomes 1234.56, but "1.234,56" ends up with two points, does not parse and gives
    // zero.
    if (t.find(',') == std::string_view::npos) {
        v = QByteArrayView(t.data(), qsizetype(t.size())).toDouble(&ok);
    } else {
        QByteArray ponto(t.data(), qsizetype(t.size()));
        ponto.replace(',', '.');
        v = ponto.toDouble(&ok);
    }
    return ok ? v : 0.0;
}

QDateTime Valor::data(TpcnTipoCampo tipo) const
{
    // An empty text gives a null date without calling the converter. Otherwise tipo says how to
    // read it: date, date with time, or time alone.
    const std::string_view t = aparado();
    if (t.empty())
        return QDateTime();
    return TLeitor::converterCampo(tipo, QString::fromUtf8(t.data(), qsizetype(t.size())),
                                   QString::fromUtf8(m_nome))
        .toDateTime();
}

// The attributes of an element of the tree.
class Atributos
{
public:
    // Keeps the node pointer without owning it, so an object of this class must not outlive the
    // tree.
    explicit Atributos(const xmlNode *no) : m_no(no) {}

    // Needed beside valor because that one answers an empty text both for an absent attribute and
    // for an empty one; the reading of det treats the two differently.
    bool tem(const char *nome) const { return achar(nome) != nullptr; }
    // Trimmed; empty when the element has no such attribute.
    QString valor(const char *nome) const
    {
        const xmlAttr *a = achar(nome);
        if (!a)
            return QString();
        // libxml2 allocates this string, so it must go back through xmlFree. For an attribute
        // without content the pointer may be null, which fromUtf8 turns into an empty text.
        xmlChar *v = xmlNodeListGetString(m_no->doc, a->children, 1);
        const QString resultado = QString::fromUtf8(reinterpret_cast<const char *>(v)).trimmed();
        xmlFree(v);
        return resultado;
    }

private:
    const xmlAttr *achar(const char *nome) const
    {
        // Attribute names are compared with their case, unlike element names: "id" is not found
        // when "Id" is asked for.
        for (const xmlAttr *a = m_no->properties; a; a = a->next) {
            if (std::strcmp(reinterpret_cast<const char *>(a->name), nome) == 0)
                return a;
        }
        return nullptr;
    }

    const xmlNode *m_no;
};

class Tabela;

// What a group element reads into: its object and the table of its elements.
struct Alvo
{
    // The object travels as void *, so nothing checks at run time that it is of the type the table
    // expects. The helpers grupo and dentro check it at compile time; an Alvo built by hand must
    // get the pair right.
    const Tabela *tabela = nullptr;
    void *objeto = nullptr;
};

// The elements of one group by name (matched without case, as the fields were always
// found): a field converts its text into the object, a group answers the object it fills.
class Tabela
{
public:
    // An entry has either campo or grupo set, and Leitura::abrir tests campo first. Both are plain
    // function pointers, so an entry carries no captured state and can be copied freely.
    struct Entrada
    {
        // Not copied, so it must point to text that lives as long as the table; the tables here
        // use string literals.
        const char *nome = nullptr;
        void (*campo)(void *objeto, const Valor &) = nullptr;
        // A group: what it fills; a null object when it is not read.
        Alvo (*grupo)(void *objeto, Leitura &, const Atributos &) = nullptr;
        // Given its empty value when its group opens (a field); its own fields cleared when
        // it opens (a group). A repeated field, or a group that goes on filling its parent,
        // is not.
        bool limpa = true;
        // Worked out from nome by the Tabela constructor; whoever builds an entry leaves both at
        // zero.
        quint32 hash = 0;
        quint32 tamanho = 0;
    };
    struct Ganchos
    {
        void (*aoAbrir)(void *objeto, Leitura &) = nullptr;    // after its fields are cleared
        // Receives the name of the element that is closing. In a group with profundo it also runs
        // when an element of unlisted name inside it closes, which is how the ICMS table learns
        // that the values came in ICMSPart.
        void (*aoFechar)(void *objeto, Leitura &, const char *nome) = nullptr;
        // Elements of other names are looked into: the group's fields are read at any depth,
        // as in the groups whose fields lie in a sub-group named by its code (ICMS00, PISAliq).
        bool profundo = false;
    };

    Tabela(std::vector<Entrada> entradas, Ganchos ganchos);

    // Null when the group does not list the name. The pointer stays valid as long as the table
    // does.
    const Entrada *achar(const xmlChar *nome) const;
    // Every field to its empty value, then what the group does on opening.
    void limpar(void *objeto, Leitura &r) const;

    const Ganchos ganchos;

private:
    // Folds only A to Z and leaves other bytes alone, so the result does not depend on the locale
    // and the bytes of a UTF-8 sequence survive.
    static char minuscula(unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); }
    static quint32 hashDe(const char *nome, quint32 &tamanho);

    std::vector<Entrada> m_entradas;
    // Holds positions in m_entradas. At least half of the slots stay free, which keeps probes
    // short and guarantees that a search meets a free one.
    std::vector<int> m_indice;      // open addressing over m_entradas; -1 where free
    quint32 m_mascara = 0;
};

// FNV-1a over the lower-cased bytes, so "CNPJ" and "cnpj" get the same hash. The length comes out
// of the same pass and spares the lookup a strlen.
quint32 Tabela::hashDe(const char *nome, quint32 &tamanho)
{
    quint32 h = 2166136261u;
    const char *p = nome;
    for (; *p; ++p)
        h = (h ^ quint32(quint8(minuscula(quint8(*p))))) * 16777619u;
    tamanho = quint32(p - nome);
    return h;
}

Tabela::Tabela(std::vector<Entrada> entradas, Ganchos g)
    : ganchos(g), m_entradas(std::move(entradas))
{
    // The size is a power of two, at least twice the number of entries, so a bit mask can replace
    // the remainder. Three entries need 6 and get 8 slots with mask 7; one entry gets the minimum
    // of 4.
    quint32 tamanho = 4;
    while (tamanho < 2 * m_entradas.size())
        tamanho *= 2;
    m_mascara = tamanho - 1;
    m_indice.assign(tamanho, -1);
    for (size_t i = 0; i < m_entradas.size(); ++i) {
        Entrada &e = m_entradas[i];
        e.hash = hashDe(e.nome, e.tamanho);
        quint32 p = e.hash & m_mascara;
        // On a collision the entry goes into the next free slot, wrapping at the end. If a name is
        // listed twice the earlier entry is nearer to the start of the probe and is the one found.
        while (m_indice[p] >= 0)
            p = (p + 1) & m_mascara;
        m_indice[p] = int(i);
    }
}

const Tabela::Entrada *Tabela::achar(const xmlChar *nome) const
{
    quint32 tamanho = 0;
    const char *n = reinterpret_cast<const char *>(nome);
    const quint32 h = hashDe(n, tamanho);
    // Follows the same steps as the insertion and stops at the first free slot, past which the
    // name cannot be.
    for (quint32 p = h & m_mascara; m_indice[p] >= 0; p = (p + 1) & m_mascara) {
        const Entrada &e = m_entradas[size_t(m_indice[p])];
        // Hash and length are compared first, so the letters are checked almost only for the right
        // entry. The check is still required, since two names can share a hash.
        if (e.hash != h || e.tamanho != tamanho)
            continue;
        quint32 i = 0;
        while (i < tamanho && minuscula(quint8(e.nome[i])) == minuscula(quint8(n[i])))
            ++i;
        if (i == tamanho)
            return &e;
    }
    return nullptr;
}

// A table that reads into objects of one type; its entries are made by the functions below
// from lambdas that take that type.
template <typename T>
class TabelaDe : public Tabela
{
public:
    using Objeto = T;
    using Tabela::Tabela;
};

// Finds the object type of a lambda from its call operator: for [](TIde &i, V v) it gives TIde. It
// needs a lambda with declared parameter types; a generic or mutable one does not match and fails
// to compile.
template <typename F>
struct ObjetoDe;
template <typename C, typename R, typename T, typename... A>
struct ObjetoDe<R (C::*)(T &, A...) const>
{
    using Tipo = T;
};
template <typename F>
using ObjetoDoLambda = typename ObjetoDe<decltype(&F::operator())>::Tipo;

using V = const Valor &;

// A field: [](TObjeto &o, V v) { o.campo = v.texto(); }.
template <typename F>
Tabela::Entrada campo(const char *nome, F)
{
    using T = ObjetoDoLambda<F>;
    // The lambda argument serves only for its type. The stored function creates it anew with F{},
    // which works because a lambda without captures can be default-constructed; one with captures
    // would not compile. The cast restores the type that was lost in void *.
    Tabela::Entrada e;
    e.nome = nome;
    e.campo = [](void *o, const Valor &v) { F{}(*static_cast<T *>(o), v); };
    return e;
}

// A field that may come many times, each adding to a list: never cleared.
template <typename F>
Tabela::Entrada repetido(const char *nome, F f)
{
    // Clearing goes through the field's own function, so for a list it would add an empty element,
    // and for cMunFG it would raise an error before the element was even reached.
    Tabela::Entrada e = campo(nome, f);
    e.limpa = false;
    return e;
}

// A group read with `tabela` into the object the lambda answers from its parent (null: not
// read): [](TPai &p, Leitura &r, const Atributos &a) { return &p.filho; }.
template <const auto &tabela, typename F>
Tabela::Entrada grupo(const char *nome, F, bool limpa = true)
{
    using T = ObjetoDoLambda<F>;
    using C = typename std::remove_cvref_t<decltype(tabela)>::Objeto;
    // The table is a template argument, so its address is part of the function and needs no
    // capture. This is why inner tables are defined before the outer ones that name them.
    Tabela::Entrada e;
    e.nome = nome;
    e.grupo = [](void *o, Leitura &r, const Atributos &a) {
        // Storing the answer in a C * makes the compiler verify that the object fits the table: a
        // lambda that answers another type is rejected.
        C *filho = F{}(*static_cast<T *>(o), r, a);
        return Alvo{&tabela, static_cast<void *>(filho)};
    };
    e.limpa = limpa;
    return e;
}

// A group that keeps filling its parent's object with `tabela` (its fields not cleared).
template <const auto &tabela, typename T>
Tabela::Entrada dentro(const char *nome)
{
    // The cast goes from void * to T and only then to C, so the pointer is adjusted correctly if C
    // is a base of T. Going from void * straight to C would skip that step.
    Tabela::Entrada e;
    e.nome = nome;
    e.grupo = [](void *o, Leitura &, const Atributos &) {
        using C = typename std::remove_cvref_t<decltype(tabela)>::Objeto;
        return Alvo{&tabela, static_cast<void *>(static_cast<C *>(static_cast<T *>(o)))};
    };
    e.limpa = false;
    return e;
}

template <typename F>
auto aoAbrir(F)
{
    using T = ObjetoDoLambda<F>;
    // The unary plus turns the lambda into a plain function pointer, which is what Ganchos stores.
    return +[](void *o, Leitura &r) { F{}(*static_cast<T *>(o), r); };
}

template <typename F>
auto aoFechar(F)
{
    using T = ObjetoDoLambda<F>;
    // The same conversion for the closing hook, with the element's name as an extra argument.
    return +[](void *o, Leitura &r, const char *nome) { F{}(*static_cast<T *>(o), r, nome); };
}

std::vector<Tabela::Entrada> juntar(std::vector<Tabela::Entrada> a,
                                    std::initializer_list<Tabela::Entrada> b)
{
    // Since a is taken by value, the entries of a shared list can be extended without changing the
    // list another table uses.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One reading: the groups open at the moment, the text of the field being read, and what the
// rules that span groups need to know.
class Leitura
{
public:
    // The 32 frames are reserved capacity and not a limit; a deeper document makes the stack grow.
    explicit Leitura(TNFe &documento) : nfe(documento) { m_pilha.reserve(32); }

    TNFe &nfe;
    // Stays zero until infNFe opens. The fields that test it lie inside infNFe, so they find it
    // set.
    double versao = 0;
    // Still false after the walk means that no infNFe was read, and ler then raises an error.
    bool viuInfNFe = false;
    bool viuDest = false;
    bool viuItem = false;
    // Set when a total opens after at least one item. Together with viuItem it decides, when
    // infNFe closes, whether the items are kept.
    bool totalAposItens = false;
    // Belongs to the retTransp now open: reset when it opens and checked when it closes.
    bool viuCMunFG = false;
    // The first model code of a referenced document, whichever kind it is.
    QString modReferenciado;
    bool temModReferenciado = false;
    // Prefixes met on elements during the walk. LerXml uses them afterwards to rewrite the kept
    // text.
    QSet<QString> prefixos;

    // The element being opened, and every element read as the nota's infNFe.
    const xmlNode *noAtual = nullptr;
    // These point into the tree and are valid only while it lives, so whoever takes them must take
    // the tree too.
    std::vector<const xmlNode *> infNFeLidos;

    // Reads the whole tree; raises Error or ConversionError as TNFeR::LerXml tells. Where the
    // text `original` has CR LF line breaks, those inside an item's fields read joined, as the
    // items were always read.
    void ler(const ArvoreXml &arvore, const QString &original);

private:
    // A frame is in one of three states: no table, for a skipped element; a table without campo,
    // for an open group; a table with campo, for a field whose text is being gathered.
    struct Quadro
    {
        const Tabela *tabela = nullptr;     // null: an element not read, and all inside it
        void *objeto = nullptr;
        const Tabela::Entrada *campo = nullptr;
    };

    void abrir(const xmlNode *no);
    void fechar(const xmlNode *no);
    void caracteres(const xmlChar *texto);

    std::vector<Quadro> m_pilha;
    // One buffer for all fields, emptied when a field opens. That is enough because a field never
    // contains another field being read.
    std::string m_texto;
    // True when the original text had CR LF line breaks; it takes effect only while m_itensAbertos
    // is above zero.
    bool m_juntarLinhasNosItens = false;
    int m_itensAbertos = 0;
};

// Defined here because Leitura is only declared where Valor is written.
double Valor::versao() const
{
    return r.versao;
}

void Tabela::limpar(void *objeto, Leitura &r) const
{
    // Clearing reuses the functions that read the fields, each given an empty text, so no second
    // list of defaults is needed. A field tied to a version tests it here too: in a layout below
    // 3.00 idDest is not even cleared.
    const Valor vazio(r, std::string_view(), nullptr);
    // Only the fields of this very table are cleared. The object of a sub-group that the document
    // lacks keeps what it held.
    for (const Entrada &e : m_entradas) {
        if (e.campo && e.limpa)
            e.campo(objeto, vazio);
    }
    // Comes after the clearing so that a hook can set a default the clearing would otherwise
    // overwrite, as the IPI table does with its situation.
    if (ganchos.aoAbrir)
        ganchos.aoAbrir(objeto, r);
}

// The groups, from the innermost out. Each lists the fields the document model keeps.

template <typename A>
std::vector<Tabela::Entrada> camposDeEndereco()
{
    // Shared by TEndereco and TLocal, which have the same member names. The postal code is an
    // integer: 01001-000 is kept as 1001000.
    return {
        campo("xLgr", [](A &a, V v) { a.xLgr = v.texto(); }),
        campo("nro", [](A &a, V v) { a.nro = v.texto(); }),
        campo("xCpl", [](A &a, V v) { a.xCpl = v.texto(); }),
        campo("xBairro", [](A &a, V v) { a.xBairro = v.texto(); }),
        campo("cMun", [](A &a, V v) { a.cMun = v.inteiro(); }),
        campo("xMun", [](A &a, V v) { a.xMun = v.texto(); }),
        campo("UF", [](A &a, V v) { a.UF = v.texto(); }),
        campo("CEP", [](A &a, V v) { a.CEP = v.inteiro(); }),
        campo("cPais", [](A &a, V v) { a.cPais = v.inteiro(); }),
        campo("xPais", [](A &a, V v) { a.xPais = v.texto(); }),
        campo("fone", [](A &a, V v) { a.fone = v.texto(); }),
    };
}

// The issuer's and the recipient's: an address without a country is in Brazil.
const TabelaDe<TEndereco> kEndereco(camposDeEndereco<TEndereco>(),
                                    {.aoFechar = aoFechar([](TEndereco &e, Leitura &,
                                                             const char *) {
                                         // Runs at closing, when both fields have had their chance
                                         // to be read; an absent code is zero because the opening
                                         // cleared it. An address group that never appears does
                                         // not get the default.
                                         if (e.cPais == 0)
                                             e.cPais = 1058;
                                         if (e.xPais.isEmpty())
                                             e.xPais = QStringLiteral("BRASIL");
                                     })});

// Has the address fields and, unlike kEndereco, no closing hook, so a country left out stays zero
// and empty here.
const TabelaDe<TLocal> kLocal(juntar(camposDeEndereco<TLocal>(), {
    campo("CNPJ", [](TLocal &l, V v) { v.cnpj(l.CNPJCPF); }),
    campo("CPF", [](TLocal &l, V v) { v.cpf(l.CNPJCPF); }),
    campo("xNome", [](TLocal &l, V v) { l.xNome = v.texto(); }),
    campo("email", [](TLocal &l, V v) { l.Email = v.texto(); }),
    campo("IE", [](TLocal &l, V v) { l.IE = v.texto(); }),
}), {});

// A referenced document: RefECF's model is the first model code of whichever kind came.
void anotarModReferenciado(const Valor &v)
{
    // Opening a group clears its fields through this same function, so the empty value must not
    // count as a model. After the first real one later codes are ignored, until the next NFref
    // resets the flag.
    if (!v.vazio() && !v.r.temModReferenciado) {
        v.r.modReferenciado = v.texto();
        v.r.temModReferenciado = true;
    }
}

// The CNPJ is stored directly because this kind of reference has no CPF. The model code is kept
// twice: as a number here, and as text in the reading for RefECF.
const TabelaDe<TRefNF> kRefNF({
    campo("cUF", [](TRefNF &r, V v) { r.cUF = v.inteiro(); }),
    campo("AAMM", [](TRefNF &r, V v) { r.AAMM = v.texto(); }),
    campo("CNPJ", [](TRefNF &r, V v) { r.CNPJ = v.texto(); }),
    campo("mod", [](TRefNF &r, V v) { r.modelo = v.inteiro(); anotarModReferenciado(v); }),
    campo("serie", [](TRefNF &r, V v) { r.serie = v.inteiro(); }),
    campo("nNF", [](TRefNF &r, V v) { r.nNF = v.inteiro(); }),
}, {});

const TabelaDe<TRefNFP> kRefNFP({
    campo("cUF", [](TRefNFP &r, V v) { r.cUF = v.inteiro(); }),
    campo("AAMM", [](TRefNFP &r, V v) { r.AAMM = v.texto(); }),
    campo("CNPJ", [](TRefNFP &r, V v) { v.cnpj(r.CNPJCPF); }),
    campo("CPF", [](TRefNFP &r, V v) { v.cpf(r.CNPJCPF); }),
    campo("IE", [](TRefNFP &r, V v) { r.IE = v.texto(); }),
    campo("mod", [](TRefNFP &r, V v) {
        // The text passes through an integer, so "04" is kept as "4" and an absent model as "0".
        r.modelo = QString::number(v.inteiro());
        anotarModReferenciado(v);
    }),
    campo("serie", [](TRefNFP &r, V v) { r.serie = v.inteiro(); }),
    campo("nNF", [](TRefNFP &r, V v) { r.nNF = v.inteiro(); }),
}, {});

// The model is not stored when it is read but when the enclosing NFref closes, since it may come
// from one of the other two kinds of reference.
const TabelaDe<TRefECF> kRefECF({
    campo("mod", [](TRefECF &, V v) { anotarModReferenciado(v); }),
    campo("nECF", [](TRefECF &r, V v) { r.nECF = v.texto(); }),
    campo("nCOO", [](TRefECF &r, V v) { r.nCOO = v.texto(); }),
}, {});

const TabelaDe<TNFrefCollectionItem> kNFref({
    campo("refNFe", [](TNFrefCollectionItem &r, V v) { r.refNFe = v.texto(); }),
    campo("refCTe", [](TNFrefCollectionItem &r, V v) { r.refCTe = v.texto(); }),
    grupo<kRefNF>("refNF", [](TNFrefCollectionItem &r, Leitura &, const Atributos &) {
        return &r.RefNF;
    }),
    grupo<kRefNFP>("refNFP", [](TNFrefCollectionItem &r, Leitura &, const Atributos &) {
        return &r.RefNFP;
    }),
    grupo<kRefECF>("refECF", [](TNFrefCollectionItem &r, Leitura &, const Atributos &) {
        // The false that follows keeps this group from being cleared on opening; the hook below
        // already did that when NFref opened, so the fields are empty even if refECF never comes.
        return &r.RefECF;
    }, false),
}, {
    .aoAbrir = aoAbrir([](TNFrefCollectionItem &r, Leitura &l) {
        // Clearing runs mod with the empty value, which anotarModReferenciado ignores. The two
        // resets after it make sure a model from the previous reference is not carried into this
        // one.
        kRefECF.limpar(&r.RefECF, l);
        l.modReferenciado.clear();
        l.temModReferenciado = false;
    }),
    .aoFechar = aoFechar([](TNFrefCollectionItem &r, Leitura &l, const char *) {
        // Runs for each NFref, also for one that holds only an access key. In that case the
        // conversion gets an empty text and its answer becomes the model.
        bool ok = false;
        r.RefECF.modelo = StrToECFModRef(ok, l.modReferenciado);
    }),
});

// The layout version decides which date elements count: dhEmi and dhSaiEnt from 3.00 on, dEmi,
// dSaiEnt and hSaiEnt before. Both sets write the same date members, so a date element of the
// other layout is ignored instead of replacing the right one.
const TabelaDe<TIde> kIde({
    campo("cUF", [](TIde &i, V v) { i.cUF = v.inteiro(); }),
    campo("cNF", [](TIde &i, V v) { i.cNF = v.inteiro(); }),
    campo("natOp", [](TIde &i, V v) { i.natOp = v.texto(); }),
    campo("indPag", [](TIde &i, V v) { i.indPag = v.codigo(StrToIndicadorPagamento); }),
    campo("mod", [](TIde &i, V v) { i.modelo = v.inteiro(); }),
    campo("serie", [](TIde &i, V v) { i.serie = v.inteiro(); }),
    campo("nNF", [](TIde &i, V v) { i.nNF = v.inteiro(); }),
    campo("dhEmi", [](TIde &i, V v) {
        // Comparing a double with 3.00 is reliable because that value is exact in binary; 3.10 is
        // not, but it only has to be greater.
        if (v.versao() >= 3.00) {
            i.dEmi = v.data(tcDatHor);
            // The offset is taken from the text itself and kept beside the date, so the document's
            // own time zone remains known.
            i.dEmiOffset = FusoDoTexto(v.texto());
        }
    }),
    campo("dhSaiEnt", [](TIde &i, V v) {
        if (v.versao() >= 3.00) {
            i.dSaiEnt = v.data(tcDatHor);
            i.dSaiEntOffset = FusoDoTexto(v.texto());
        }
    }),
    campo("dEmi", [](TIde &i, V v) {
        if (v.versao() < 3.00)
            i.dEmi = v.data(tcDat);
    }),
    campo("dSaiEnt", [](TIde &i, V v) {
        if (v.versao() < 3.00)
            i.dSaiEnt = v.data(tcDat);
    }),
    campo("hSaiEnt", [](TIde &i, V v) {
        // In the older layouts the time of departure is an element of its own and goes to a member
        // of its own, not into dSaiEnt.
        if (v.versao() < 3.00)
            i.hSaiEnt = v.data(tcHor);
    }),
    campo("tpNF", [](TIde &i, V v) { i.tpNF = v.codigo(StrToTipoNFe); }),
    campo("idDest", [](TIde &i, V v) {
        if (v.versao() >= 3.00)
            i.idDest = v.codigo(StrToDestinoOperacao);
    }),
    campo("cMunFG", [](TIde &i, V v) { i.cMunFG = v.inteiro(); }),
    campo("tpImp", [](TIde &i, V v) { i.tpImp = v.codigo(StrToTipoImpressao); }),
    campo("tpEmis", [](TIde &i, V v) { i.tpEmis = v.codigo(StrToTipoEmissao); }),
    campo("cDV", [](TIde &i, V v) { i.cDV = v.inteiro(); }),
    campo("tpAmb", [](TIde &i, V v) { i.tpAmb = v.codigo(StrToTipoAmbiente); }),
    campo("finNFe", [](TIde &i, V v) { i.finNFe = v.codigo(StrToFinalidadeNFe); }),
    campo("indFinal", [](TIde &i, V v) {
        if (v.versao() >= 3.00)
            i.indFinal = v.codigo(StrToConsumidorFinal);
    }),
    campo("indPres", [](TIde &i, V v) {
        if (v.versao() >= 3.00)
            i.indPres = v.codigo(StrToPresencaComprador);
    }),
    campo("procEmi", [](TIde &i, V v) { i.procEmi = v.codigo(StrToProcessoEmissao); }),
    campo("verProc", [](TIde &i, V v) { i.verProc = v.texto(); }),
    campo("dhCont", [](TIde &i, V v) {
        // Read in every layout: the contingency time has no version test, unlike the issue and
        // departure times.
        i.dhCont = v.data(tcDatHor);
        i.dhContOffset = FusoDoTexto(v.texto());
    }),
    campo("xJust", [](TIde &i, V v) { i.xJust = v.texto(); }),
    grupo<kNFref>("NFref", [](TIde &i, Leitura &, const Atributos &) { return i.NFref.New(); }),
}, {
    .aoAbrir = aoAbrir([](TIde &i, Leitura &) { i.NFref.Clear(); }),
    // A zero code is kept as -2, which the access-key builder writes back as 0 (0 itself
    // would ask for a random code).
    .aoFechar = aoFechar([](TIde &i, Leitura &, const char *) {
        // This also covers an absent cNF, since the clearing at opening left zero there. It must
        // wait for the closing: done earlier, the element's own zero would overwrite it.
        if (i.cNF == 0)
            i.cNF = -2;
    }),
});

// CNPJ and CPF end in one member through cnpj and cpf, so their order in the document does not
// matter.
const TabelaDe<TEmit> kEmit({
    campo("CNPJ", [](TEmit &e, V v) { v.cnpj(e.CNPJCPF); }),
    campo("CPF", [](TEmit &e, V v) { v.cpf(e.CNPJCPF); }),
    campo("xNome", [](TEmit &e, V v) { e.xNome = v.texto(); }),
    campo("xFant", [](TEmit &e, V v) { e.xFant = v.texto(); }),
    campo("IE", [](TEmit &e, V v) { e.IE = v.texto(); }),
    campo("IEST", [](TEmit &e, V v) { e.IEST = v.texto(); }),
    campo("IM", [](TEmit &e, V v) { e.IM = v.texto(); }),
    campo("CNAE", [](TEmit &e, V v) { e.CNAE = v.texto(); }),
    campo("CRT", [](TEmit &e, V v) { e.CRT = v.codigo(StrToCRT); }),
    grupo<kEndereco>("enderEmit", [](TEmit &e, Leitura &, const Atributos &) {
        return &e.EnderEmit;
    }),
}, {});

// Here the CNPJ is a plain text field, with no CPF as an alternative.
const TabelaDe<TAvulsa> kAvulsa({
    campo("CNPJ", [](TAvulsa &a, V v) { a.CNPJ = v.texto(); }),
    campo("xOrgao", [](TAvulsa &a, V v) { a.xOrgao = v.texto(); }),
    campo("matr", [](TAvulsa &a, V v) { a.matr = v.texto(); }),
    campo("xAgente", [](TAvulsa &a, V v) { a.xAgente = v.texto(); }),
    campo("fone", [](TAvulsa &a, V v) { a.fone = v.texto(); }),
    campo("UF", [](TAvulsa &a, V v) { a.UF = v.texto(); }),
    campo("nDAR", [](TAvulsa &a, V v) { a.nDAR = v.texto(); }),
    campo("dEmi", [](TAvulsa &a, V v) { a.dEmi = v.data(tcDat); }),
    campo("vDAR", [](TAvulsa &a, V v) { a.vDAR = v.valor(); }),
    campo("repEmi", [](TAvulsa &a, V v) { a.repEmi = v.texto(); }),
    campo("dPag", [](TAvulsa &a, V v) { a.dPag = v.data(tcDat); }),
}, {});

// Three fields count only from layout 3.00 on. If the document has no dest at all nothing in this
// table runs, and kInfNFe sets indIEDest when it closes.
const TabelaDe<TDest> kDest({
    campo("CNPJ", [](TDest &d, V v) { v.cnpj(d.CNPJCPF); }),
    campo("CPF", [](TDest &d, V v) { v.cpf(d.CNPJCPF); }),
    campo("idEstrangeiro", [](TDest &d, V v) {
        if (v.versao() >= 3.00)
            d.idEstrangeiro = v.texto();
    }),
    campo("xNome", [](TDest &d, V v) { d.xNome = v.texto(); }),
    campo("indIEDest", [](TDest &d, V v) {
        if (v.versao() >= 3.00)
            d.indIEDest = v.codigo(StrToindIEDest);
    }),
    campo("IE", [](TDest &d, V v) { d.IE = v.texto(); }),
    campo("ISUF", [](TDest &d, V v) { d.ISUF = v.texto(); }),
    campo("IM", [](TDest &d, V v) {
        if (v.versao() >= 3.00)
            d.IM = v.texto();
    }),
    campo("email", [](TDest &d, V v) { d.Email = v.texto(); }),
    grupo<kEndereco>("enderDest", [](TDest &d, Leitura &, const Atributos &) {
        return &d.EnderDest;
    }),
}, {});

// Each autXML adds an entry of its own, holding one CNPJ or CPF.
const TabelaDe<TautXMLCollectionItem> kAutXML({
    campo("CNPJ", [](TautXMLCollectionItem &a, V v) { v.cnpj(a.CNPJCPF); }),
    campo("CPF", [](TautXMLCollectionItem &a, V v) { v.cpf(a.CNPJCPF); }),
}, {});

// Additions hang on the import declaration that is open, because kDI creates them in its own list.
const TabelaDe<TAdiCollectionItem> kAdi({
    campo("nAdicao", [](TAdiCollectionItem &a, V v) { a.nAdicao = v.inteiro(); }),
    campo("nSeqAdic", [](TAdiCollectionItem &a, V v) { a.nSeqAdi = v.inteiro(); }),
    campo("cFabricante", [](TAdiCollectionItem &a, V v) { a.cFabricante = v.texto(); }),
    campo("vDescDI", [](TAdiCollectionItem &a, V v) { a.vDescDI = v.valor(); }),
    campo("nDraw", [](TAdiCollectionItem &a, V v) { a.nDraw = v.texto(); }),
}, {});

// The member CNPJ takes either document number, by the same rule as the parties. The list of
// additions is emptied when the declaration opens, before the first adi is met.
const TabelaDe<TDICollectionItem> kDI({
    campo("nDI", [](TDICollectionItem &d, V v) { d.nDi = v.texto(); }),
    campo("dDI", [](TDICollectionItem &d, V v) { d.dDi = v.data(tcDat); }),
    campo("xLocDesemb", [](TDICollectionItem &d, V v) { d.xLocDesemb = v.texto(); }),
    campo("UFDesemb", [](TDICollectionItem &d, V v) { d.UFDesemb = v.texto(); }),
    campo("dDesemb", [](TDICollectionItem &d, V v) { d.dDesemb = v.data(tcDat); }),
    campo("tpViaTransp", [](TDICollectionItem &d, V v) {
        // Looked up through an integer, so a code written with a leading zero matches the one
        // without it.
        d.tpViaTransp = v.codigoInteiro(StrToTipoViaTransp);
    }),
    campo("vAFRMM", [](TDICollectionItem &d, V v) { d.vAFRMM = v.valor(); }),
    campo("tpIntermedio", [](TDICollectionItem &d, V v) {
        d.tpIntermedio = v.codigoInteiro(StrToTipoIntermedio);
    }),
    campo("CNPJ", [](TDICollectionItem &d, V v) { v.cnpj(d.CNPJ); }),
    campo("CPF", [](TDICollectionItem &d, V v) { v.cpf(d.CNPJ); }),
    campo("UFTerceiro", [](TDICollectionItem &d, V v) { d.UFTerceiro = v.texto(); }),
    campo("cExportador", [](TDICollectionItem &d, V v) { d.cExportador = v.texto(); }),
    grupo<kAdi>("adi", [](TDICollectionItem &d, Leitura &, const Atributos &) {
        return d.adi.New();
    }),
}, {.aoAbrir = aoAbrir([](TDICollectionItem &d, Leitura &) { d.adi.Clear(); })});

// A table of its own, although it fills the same object as kDetExport, because these fields count
// only inside exportInd.
const TabelaDe<TdetExportCollectionItem> kExportInd({
    campo("nRE", [](TdetExportCollectionItem &e, V v) { e.nRE = v.texto(); }),
    campo("chNFe", [](TdetExportCollectionItem &e, V v) { e.chNFe = v.texto(); }),
    campo("qExport", [](TdetExportCollectionItem &e, V v) { e.qExport = v.valor(); }),
}, {});

// The fields of the indirect export are the item's own, present or not.
const TabelaDe<TdetExportCollectionItem> kDetExport({
    campo("nDraw", [](TdetExportCollectionItem &e, V v) { e.nDraw = v.texto(); }),
    dentro<kExportInd, TdetExportCollectionItem>("exportInd"),
}, {.aoAbrir = aoAbrir([](TdetExportCollectionItem &e, Leitura &r) {
    // The object is shared, so the fields are cleared with the parent; otherwise they would keep
    // old values when exportInd is absent. The entry for exportInd itself does not clear.
    kExportInd.limpar(&e, r);
})});

// Each rastro of a product becomes a new entry, so a product made up of several lots keeps them
// all in document order.
const TabelaDe<TRastroCollectionItem> kRastro({
    campo("nLote", [](TRastroCollectionItem &x, V v) { x.nLote = v.texto(); }),
    campo("qLote", [](TRastroCollectionItem &x, V v) { x.qLote = v.valor(); }),
    campo("dFab", [](TRastroCollectionItem &x, V v) { x.dFab = v.data(tcDat); }),
    campo("dVal", [](TRastroCollectionItem &x, V v) { x.dVal = v.data(tcDat); }),
    campo("cAgreg", [](TRastroCollectionItem &x, V v) { x.cAgreg = v.texto(); }),
}, {});

// Measures such as weight and power are kept as the document writes them. An integer field like
// lota drops whatever is not a digit, so "05" becomes 5.
const TabelaDe<TveicProd> kVeicProd({
    campo("tpOp", [](TveicProd &x, V v) { x.tpOP = v.codigo(StrToTipoOperacao); }),
    campo("chassi", [](TveicProd &x, V v) { x.chassi = v.texto(); }),
    campo("cCor", [](TveicProd &x, V v) { x.cCor = v.texto(); }),
    campo("xCor", [](TveicProd &x, V v) { x.xCor = v.texto(); }),
    campo("pot", [](TveicProd &x, V v) { x.pot = v.texto(); }),
    campo("cilin", [](TveicProd &x, V v) { x.Cilin = v.texto(); }),
    campo("pesoL", [](TveicProd &x, V v) { x.pesoL = v.texto(); }),
    campo("pesoB", [](TveicProd &x, V v) { x.pesoB = v.texto(); }),
    campo("nSerie", [](TveicProd &x, V v) { x.nSerie = v.texto(); }),
    campo("tpComb", [](TveicProd &x, V v) { x.tpComb = v.texto(); }),
    campo("nMotor", [](TveicProd &x, V v) { x.nMotor = v.texto(); }),
    campo("CMT", [](TveicProd &x, V v) { x.CMT = v.texto(); }),
    campo("dist", [](TveicProd &x, V v) { x.dist = v.texto(); }),
    campo("anoMod", [](TveicProd &x, V v) { x.anoMod = v.inteiro(); }),
    campo("anoFab", [](TveicProd &x, V v) { x.anoFab = v.inteiro(); }),
    campo("tpPint", [](TveicProd &x, V v) { x.tpPint = v.texto(); }),
    campo("tpVeic", [](TveicProd &x, V v) { x.tpVeic = v.inteiro(); }),
    campo("espVeic", [](TveicProd &x, V v) { x.espVeic = v.inteiro(); }),
    campo("VIN", [](TveicProd &x, V v) { x.VIN = v.texto(); }),
    campo("condVeic", [](TveicProd &x, V v) { x.condVeic = v.codigo(StrToCondicaoVeiculo); }),
    campo("cMod", [](TveicProd &x, V v) { x.cMod = v.texto(); }),
    campo("cCorDENATRAN", [](TveicProd &x, V v) { x.cCorDENATRAN = v.texto(); }),
    campo("lota", [](TveicProd &x, V v) { x.lota = v.inteiro(); }),
    campo("tpRest", [](TveicProd &x, V v) { x.tpRest = v.inteiro(); }),
}, {});

// Lot, quantity and dates have their own members here and are independent of those in the
// product's rastro entries.
const TabelaDe<TmedCollectionItem> kMed({
    campo("cProdANVISA", [](TmedCollectionItem &m, V v) { m.cProdANVISA = v.texto(); }),
    campo("xMotivoIsencao", [](TmedCollectionItem &m, V v) { m.xMotivoIsencao = v.texto(); }),
    campo("nLote", [](TmedCollectionItem &m, V v) { m.nLote = v.texto(); }),
    campo("qLote", [](TmedCollectionItem &m, V v) { m.qLote = v.valor(); }),
    campo("dFab", [](TmedCollectionItem &m, V v) { m.dFab = v.data(tcDat); }),
    campo("dVal", [](TmedCollectionItem &m, V v) { m.dVal = v.data(tcDat); }),
    campo("vPMC", [](TmedCollectionItem &m, V v) { m.vPMC = v.valor(); }),
}, {});

// Each arma element yields one entry, with the permitted or restricted use converted by
// StrToTipoArma.
const TabelaDe<TarmaCollectionItem> kArma({
    campo("tpArma", [](TarmaCollectionItem &a, V v) { a.tpArma = v.codigo(StrToTipoArma); }),
    campo("nSerie", [](TarmaCollectionItem &a, V v) { a.nSerie = v.texto(); }),
    campo("nCano", [](TarmaCollectionItem &a, V v) { a.nCano = v.texto(); }),
    campo("descr", [](TarmaCollectionItem &a, V v) { a.descr = v.texto(); }),
}, {});

// Reached only through comb; the amounts are stored as given and not recalculated.
const TabelaDe<TCIDE> kCIDE({
    campo("qBCProd", [](TCIDE &c, V v) { c.qBCProd = v.valor(); }),
    campo("vAliqProd", [](TCIDE &c, V v) { c.vAliqProd = v.valor(); }),
    campo("vCIDE", [](TCIDE &c, V v) { c.vCIDE = v.valor(); }),
}, {});

const TabelaDe<Tencerrante> kEncerrante({
    campo("nBico", [](Tencerrante &e, V v) { e.nBico = v.inteiro(); }),
    campo("nBomba", [](Tencerrante &e, V v) { e.nBomba = v.inteiro(); }),
    campo("nTanque", [](Tencerrante &e, V v) { e.nTanque = v.inteiro(); }),
    campo("vEncIni", [](Tencerrante &e, V v) { e.vEncIni = v.valor(); }),
    campo("vEncFin", [](Tencerrante &e, V v) { e.vEncFin = v.valor(); }),
}, {});

// Has elements named like those of the item's ICMS, vICMS and vICMSST among them. They do not mix,
// because a name is looked up only in the table of the group now open.
const TabelaDe<TICMSComb> kICMSComb({
    campo("vBCICMS", [](TICMSComb &c, V v) { c.vBCICMS = v.valor(); }),
    campo("vICMS", [](TICMSComb &c, V v) { c.vICMS = v.valor(); }),
    campo("vBCICMSST", [](TICMSComb &c, V v) { c.vBCICMSST = v.valor(); }),
    campo("vICMSST", [](TICMSComb &c, V v) { c.vICMSST = v.valor(); }),
}, {});

const TabelaDe<TICMSInter> kICMSInter({
    campo("vBCICMSSTDest", [](TICMSInter &c, V v) { c.vBCICMSSTDest = v.valor(); }),
    campo("vICMSSTDest", [](TICMSInter &c, V v) { c.vICMSSTDest = v.valor(); }),
}, {});

const TabelaDe<TICMSCons> kICMSCons({
    campo("vBCICMSSTCons", [](TICMSCons &c, V v) { c.vBCICMSSTCons = v.valor(); }),
    campo("vICMSSTCons", [](TICMSCons &c, V v) { c.vICMSSTCons = v.valor(); }),
    campo("UFCons", [](TICMSCons &c, V v) { c.UFcons = v.texto(); }),
}, {});

// The fuel's state of consumption stands for the consumption group's too, which may name its
// own.
const TabelaDe<TComb> kComb({
    campo("cProdANP", [](TComb &c, V v) { c.cProdANP = v.inteiro(); }),
    campo("pMixGN", [](TComb &c, V v) { c.pMixGN = v.valor(); }),
    campo("descANP", [](TComb &c, V v) { c.descANP = v.texto(); }),
    campo("pGLP", [](TComb &c, V v) { c.pGLP = v.valor(); }),
    campo("pGNn", [](TComb &c, V v) { c.pGNn = v.valor(); }),
    campo("pGNi", [](TComb &c, V v) { c.pGNi = v.valor(); }),
    campo("vPart", [](TComb &c, V v) { c.vPart = v.valor(); }),
    campo("CODIF", [](TComb &c, V v) { c.CODIF = v.texto(); }),
    campo("qTemp", [](TComb &c, V v) { c.qTemp = v.valor(); }),
    campo("UFCons", [](TComb &c, V v) { c.UFcons = c.ICMSCons.UFcons = v.texto(); }),
    grupo<kCIDE>("CIDE", [](TComb &c, Leitura &, const Atributos &) { return &c.CIDE; }),
    grupo<kEncerrante>("encerrante", [](TComb &c, Leitura &, const Atributos &) {
        // Answers a member of the fuel object, so a second encerrante would overwrite the first
        // rather than add one.
        return &c.encerrante;
    }),
    grupo<kICMSComb>("ICMSComb", [](TComb &c, Leitura &, const Atributos &) { return &c.ICMS; }),
    grupo<kICMSInter>("ICMSInter", [](TComb &c, Leitura &, const Atributos &) {
        return &c.ICMSInter;
    }),
    grupo<kICMSCons>("ICMSCons", [](TComb &c, Leitura &, const Atributos &) {
        return &c.ICMSCons;
    }),
}, {});

// Unit prices are kept as double, read with numero, while the quantities and totals become
// Currency. Repeated groups add to lists that are emptied when prod opens; single groups fill a
// fixed member, which is cleared only when its element comes.
const TabelaDe<TProd> kProd({
    campo("cProd", [](TProd &p, V v) { p.cProd = v.texto(); }),
    campo("cEAN", [](TProd &p, V v) { p.cEAN = v.texto(); }),
    campo("xProd", [](TProd &p, V v) { p.xProd = v.texto(); }),
    campo("NCM", [](TProd &p, V v) { p.NCM = v.texto(); }),
    campo("CEST", [](TProd &p, V v) { p.CEST = v.texto(); }),
    campo("indEscala", [](TProd &p, V v) {
        // indEscala, CNPJFab and cBenef count only from layout 4.00 on; in an older document they
        // are ignored even when present.
        if (v.versao() >= 4.00)
            p.indEscala = v.codigo(StrToIndEscala);
    }),
    campo("CNPJFab", [](TProd &p, V v) {
        if (v.versao() >= 4.00)
            p.CNPJFab = v.texto();
    }),
    campo("cBenef", [](TProd &p, V v) {
        if (v.versao() >= 4.00)
            p.cBenef = v.texto();
    }),
    campo("EXTIPI", [](TProd &p, V v) { p.EXTIPI = v.texto(); }),
    campo("CFOP", [](TProd &p, V v) { p.CFOP = v.texto(); }),
    campo("uCom", [](TProd &p, V v) { p.uCom = v.texto(); }),
    campo("qCom", [](TProd &p, V v) { p.qCom = v.valor(); }),
    campo("vUnCom", [](TProd &p, V v) { p.vUnCom = v.numero(); }),
    campo("vProd", [](TProd &p, V v) { p.vProd = v.valor(); }),
    campo("cEANTrib", [](TProd &p, V v) { p.cEANTrib = v.texto(); }),
    campo("uTrib", [](TProd &p, V v) { p.uTrib = v.texto(); }),
    campo("qTrib", [](TProd &p, V v) { p.qTrib = v.valor(); }),
    campo("vUnTrib", [](TProd &p, V v) { p.vUnTrib = v.numero(); }),
    campo("vFrete", [](TProd &p, V v) { p.vFrete = v.valor(); }),
    campo("vSeg", [](TProd &p, V v) { p.vSeg = v.valor(); }),
    campo("vDesc", [](TProd &p, V v) { p.vDesc = v.valor(); }),
    campo("vOutro", [](TProd &p, V v) { p.vOutro = v.valor(); }),
    campo("indTot", [](TProd &p, V v) {
        bool ok = false;
        // The number is cut to an integer before the lookup: "1.00" is looked up as "1", and an
        // absent element as "0".
        p.IndTot = StrToIndicadorTotal(ok, QString::number(qint64(v.numero())));
    }),
    campo("xPed", [](TProd &p, V v) { p.xPed = v.texto(); }),
    campo("nItemPed", [](TProd &p, V v) { p.nItemPed = v.texto(); }),
    campo("nRECOPI", [](TProd &p, V v) { p.nRECOPI = v.texto(); }),
    campo("nFCI", [](TProd &p, V v) { p.nFCI = v.texto(); }),
    repetido("NVE", [](TProd &p, V v) { p.NVE.New()->NVE = v.texto(); }),
    grupo<kDI>("DI", [](TProd &p, Leitura &, const Atributos &) { return p.DI.New(); }),
    grupo<kDetExport>("detExport", [](TProd &p, Leitura &, const Atributos &) {
        return p.detExport.New();
    }),
    grupo<kRastro>("rastro", [](TProd &p, Leitura &, const Atributos &) {
        return p.rastro.New();
    }),
    grupo<kVeicProd>("veicProd", [](TProd &p, Leitura &, const Atributos &) {
        return &p.veicProd;
    }),
    grupo<kMed>("med", [](TProd &p, Leitura &, const Atributos &) { return p.med.New(); }),
    grupo<kArma>("arma", [](TProd &p, Leitura &, const Atributos &) { return p.arma.New(); }),
    grupo<kComb>("comb", [](TProd &p, Leitura &, const Atributos &) { return &p.comb; }),
}, {.aoAbrir = aoAbrir([](TProd &p, Leitura &) {
    // The lists are emptied once, here. Doing it when their elements open would leave only the
    // last entry of each.
    p.NVE.Clear();
    p.DI.Clear();
    p.detExport.Clear();
    p.rastro.Clear();
    p.med.Clear();
    p.arma.Clear();
})});

// ICMS: the fields lie in the sub-group named by the situation (ICMS00, ICMSSN102...). The
// partition (ICMSPart) and retained-ST (ICMSST) groups write the plain codes 10 and 90, 41
// and 60: the group they came in tells them apart.
const TabelaDe<TICMS> kICMS({
    campo("orig", [](TICMS &i, V v) { i.orig = v.codigo(StrToOrigemMercadoria); }),
    campo("CST", [](TICMS &i, V v) { i.CST = v.codigo(StrToCSTIcms); }),
    campo("CSOSN", [](TICMS &i, V v) { i.CSOSN = v.codigoInteiro(StrToCSOSNIcms); }),
    campo("modBC", [](TICMS &i, V v) { i.modBC = v.codigo(StrToDeterminacaoBaseIcms); }),
    campo("pRedBC", [](TICMS &i, V v) { i.pRedBC = v.valor(); }),
    campo("vBC", [](TICMS &i, V v) { i.vBC = v.valor(); }),
    campo("pICMS", [](TICMS &i, V v) { i.pICMS = v.valor(); }),
    campo("vICMSOp", [](TICMS &i, V v) { i.vICMSOp = v.valor(); }),
    campo("pDif", [](TICMS &i, V v) { i.pDif = v.valor(); }),
    campo("vICMSDif", [](TICMS &i, V v) { i.vICMSDif = v.valor(); }),
    campo("vICMS", [](TICMS &i, V v) { i.vICMS = v.valor(); }),
    campo("vBCFCP", [](TICMS &i, V v) { i.vBCFCP = v.valor(); }),
    campo("pFCP", [](TICMS &i, V v) { i.pFCP = v.valor(); }),
    campo("vFCP", [](TICMS &i, V v) { i.vFCP = v.valor(); }),
    campo("modBCST", [](TICMS &i, V v) {
        i.modBCST = v.codigo(StrToDeterminacaoBaseIcmsST);
    }),
    campo("pMVAST", [](TICMS &i, V v) { i.pMVAST = v.valor(); }),
    campo("pRedBCST", [](TICMS &i, V v) { i.pRedBCST = v.valor(); }),
    campo("vBCST", [](TICMS &i, V v) { i.vBCST = v.valor(); }),
    campo("pICMSST", [](TICMS &i, V v) { i.pICMSST = v.valor(); }),
    campo("vICMSST", [](TICMS &i, V v) { i.vICMSST = v.valor(); }),
    campo("vBCFCPST", [](TICMS &i, V v) { i.vBCFCPST = v.valor(); }),
    campo("pFCPST", [](TICMS &i, V v) { i.pFCPST = v.valor(); }),
    campo("vFCPST", [](TICMS &i, V v) { i.vFCPST = v.valor(); }),
    campo("UFST", [](TICMS &i, V v) { i.UFST = v.texto(); }),
    campo("pBCOp", [](TICMS &i, V v) { i.pBCOp = v.valor(); }),
    campo("vBCSTRet", [](TICMS &i, V v) { i.vBCSTRet = v.valor(); }),
    campo("vICMSSTRet", [](TICMS &i, V v) { i.vICMSSTRet = v.valor(); }),
    campo("vICMSDeson", [](TICMS &i, V v) { i.vICMSDeson = v.valor(); }),
    campo("vBCFCPSTRet", [](TICMS &i, V v) { i.vBCFCPSTRet = v.valor(); }),
    campo("pFCPSTRet", [](TICMS &i, V v) { i.pFCPSTRet = v.valor(); }),
    campo("vFCPSTRet", [](TICMS &i, V v) { i.vFCPSTRet = v.valor(); }),
    campo("pST", [](TICMS &i, V v) { i.pST = v.valor(); }),
    campo("motDesICMS", [](TICMS &i, V v) {
        i.motDesICMS = v.codigo(StrToMotivoDesoneracaoICMS);
    }),
    campo("pCredSN", [](TICMS &i, V v) { i.pCredSN = v.valor(); }),
    campo("vCredICMSSN", [](TICMS &i, V v) { i.vCredICMSSN = v.valor(); }),
    campo("vBCSTDest", [](TICMS &i, V v) { i.vBCSTDest = v.valor(); }),
    campo("vICMSSTDest", [](TICMS &i, V v) { i.vICMSSTDest = v.valor(); }),
    campo("pRedBCEfet", [](TICMS &i, V v) { i.pRedBCEfet = v.valor(); }),
    campo("vBCEfet", [](TICMS &i, V v) { i.vBCEfet = v.valor(); }),
    campo("pICMSEfet", [](TICMS &i, V v) { i.pICMSEfet = v.valor(); }),
    campo("vICMSEfet", [](TICMS &i, V v) { i.vICMSEfet = v.valor(); }),
    campo("vICMSSubstituto", [](TICMS &i, V v) { i.vICMSSubstituto = v.valor(); }),
}, {
    .aoFechar = aoFechar([](TICMS &i, Leitura &, const char *nome) {
        // profundo makes this hook run when a sub-group closes as well as when ICMS does. ICMSPart
        // arrives here by name with its CST already read, so 10 becomes cstPart10; the later call
        // with "ICMS" matches neither name and changes nothing.
        if (std::strcmp(nome, "ICMSPart") == 0) {
            if (i.CST == cst10)
                i.CST = cstPart10;
            else if (i.CST == cst90)
                i.CST = cstPart90;
        } else if (std::strcmp(nome, "ICMSST") == 0) {
            // Only 41 and 60 are changed; another situation found in ICMSST stays as read.
            if (i.CST == cst41)
                i.CST = cstRep41;
            else if (i.CST == cst60)
                i.CST = cstRep60;
        }
    }),
    .profundo = true,
});

// The two bases and three rates are separate fields; none is derived from another when absent, it
// just stays zero.
const TabelaDe<TICMSUFDest> kICMSUFDest({
    campo("vBCUFDest", [](TICMSUFDest &d, V v) { d.vBCUFDest = v.valor(); }),
    campo("vBCFCPUFDest", [](TICMSUFDest &d, V v) { d.vBCFCPUFDest = v.valor(); }),
    campo("pFCPUFDest", [](TICMSUFDest &d, V v) { d.pFCPUFDest = v.valor(); }),
    campo("pICMSUFDest", [](TICMSUFDest &d, V v) { d.pICMSUFDest = v.valor(); }),
    campo("pICMSInter", [](TICMSUFDest &d, V v) { d.pICMSInter = v.valor(); }),
    campo("pICMSInterPart", [](TICMSUFDest &d, V v) { d.pICMSInterPart = v.valor(); }),
    campo("vFCPUFDest", [](TICMSUFDest &d, V v) { d.vFCPUFDest = v.valor(); }),
    campo("vICMSUFDest", [](TICMSUFDest &d, V v) { d.vICMSUFDest = v.valor(); }),
    campo("vICMSUFRemet", [](TICMSUFDest &d, V v) { d.vICMSUFRemet = v.valor(); }),
}, {});

// Fills the same TIPI as its parent kIPI, but opening it clears only the fields listed here, so
// cEnq and the seal data already read survive.
const TabelaDe<TIPI> kIPITrib({
    campo("CST", [](TIPI &i, V v) { i.CST = v.codigo(StrToCstIpi); }),
    campo("vBC", [](TIPI &i, V v) { i.vBC = v.valor(); }),
    campo("qUnid", [](TIPI &i, V v) { i.qUnid = v.valor(); }),
    campo("vUnid", [](TIPI &i, V v) { i.vUnid = v.valor(); }),
    campo("pIPI", [](TIPI &i, V v) { i.pIPI = v.valor(); }),
    campo("vIPI", [](TIPI &i, V v) { i.vIPI = v.valor(); }),
}, {});

// Lists the situation alone, so the amounts inside an IPINT would be skipped.
const TabelaDe<TIPI> kIPINT({
    campo("CST", [](TIPI &i, V v) { i.CST = v.codigo(StrToCstIpi); }),
}, {});

// Without a sub-group the situation follows the direction of the invoice.
const TabelaDe<TIPI> kIPI({
    campo("clEnq", [](TIPI &i, V v) { i.clEnq = v.texto(); }),
    campo("CNPJProd", [](TIPI &i, V v) { i.CNPJProd = v.texto(); }),
    campo("cSelo", [](TIPI &i, V v) { i.cSelo = v.texto(); }),
    campo("qSelo", [](TIPI &i, V v) { i.qSelo = v.inteiro(); }),
    campo("cEnq", [](TIPI &i, V v) { i.cEnq = v.texto(); }),
    grupo<kIPITrib>("IPITrib", [](TIPI &i, Leitura &, const Atributos &) { return &i; }),
    grupo<kIPINT>("IPINT", [](TIPI &i, Leitura &, const Atributos &) { return &i; }),
}, {.aoAbrir = aoAbrir([](TIPI &i, Leitura &r) {
    // An incoming invoice starts with ipi53 and an outgoing one with ipi03; the CST of a sub-group
    // then replaces it. It uses tpNF, so ide must have been read before the items, as the document
    // order has it.
    i.CST = r.nfe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
})});

// The element vBC goes into the member vBc, which this model type spells its own way.
const TabelaDe<TII> kII({
    campo("vBC", [](TII &i, V v) { i.vBc = v.valor(); }),
    campo("vDespAdu", [](TII &i, V v) { i.vDespAdu = v.valor(); }),
    campo("vII", [](TII &i, V v) { i.vII = v.valor(); }),
    campo("vIOF", [](TII &i, V v) { i.vIOF = v.valor(); }),
}, {});

// PIS and COFINS: the fields lie in the sub-group of the kind of rate (PISAliq, COFINSNT...).
const TabelaDe<TPIS> kPIS({
    campo("CST", [](TPIS &p, V v) { p.CST = v.codigo(StrToCstPis); }),
    campo("vBC", [](TPIS &p, V v) { p.vBC = v.valor(); }),
    campo("pPIS", [](TPIS &p, V v) { p.pPIS = v.valor(); }),
    campo("vPIS", [](TPIS &p, V v) { p.vPIS = v.valor(); }),
    campo("qBCProd", [](TPIS &p, V v) { p.qBCProd = v.valor(); }),
    campo("vAliqProd", [](TPIS &p, V v) { p.vAliqProd = v.valor(); }),
}, {.profundo = true});

// Without profundo: the fields are expected directly under PISST, not in a sub-group as in PIS.
const TabelaDe<TPISST> kPISST({
    campo("vBC", [](TPISST &p, V v) { p.vBc = v.valor(); }),
    campo("pPIS", [](TPISST &p, V v) { p.pPis = v.valor(); }),
    campo("qBCProd", [](TPISST &p, V v) { p.qBCProd = v.valor(); }),
    campo("vAliqProd", [](TPISST &p, V v) { p.vAliqProd = v.valor(); }),
    campo("vPIS", [](TPISST &p, V v) { p.vPIS = v.valor(); }),
}, {});

// profundo lets one table serve the sub-groups of all kinds of rate. Fields that a given kind
// lacks stay at the empty value set when COFINS opened.
const TabelaDe<TCOFINS> kCOFINS({
    campo("CST", [](TCOFINS &c, V v) { c.CST = v.codigo(StrToCstCofins); }),
    campo("vBC", [](TCOFINS &c, V v) { c.vBC = v.valor(); }),
    campo("pCOFINS", [](TCOFINS &c, V v) { c.pCOFINS = v.valor(); }),
    campo("qBCProd", [](TCOFINS &c, V v) { c.qBCProd = v.valor(); }),
    campo("vAliqProd", [](TCOFINS &c, V v) { c.vAliqProd = v.valor(); }),
    campo("vCOFINS", [](TCOFINS &c, V v) { c.vCOFINS = v.valor(); }),
}, {.profundo = true});

// A separate table and object from COFINS, so an item can hold both without one overwriting the
// other.
const TabelaDe<TCOFINSST> kCOFINSST({
    campo("vBC", [](TCOFINSST &c, V v) { c.vBC = v.valor(); }),
    campo("pCOFINS", [](TCOFINSST &c, V v) { c.pCOFINS = v.valor(); }),
    campo("qBCProd", [](TCOFINSST &c, V v) { c.qBCProd = v.valor(); }),
    campo("vAliqProd", [](TCOFINSST &c, V v) { c.vAliqProd = v.valor(); }),
    campo("vCOFINS", [](TCOFINSST &c, V v) { c.vCOFINS = v.valor(); }),
}, {});

// cMunFG and cMun are two different municipalities, and cPais gets no default here, unlike the
// country of an address.
const TabelaDe<TISSQN> kISSQN({
    campo("vBC", [](TISSQN &s, V v) { s.vBC = v.valor(); }),
    campo("vAliq", [](TISSQN &s, V v) { s.vAliq = v.valor(); }),
    campo("vISSQN", [](TISSQN &s, V v) { s.vISSQN = v.valor(); }),
    campo("cMunFG", [](TISSQN &s, V v) { s.cMunFG = v.inteiro(); }),
    campo("cListServ", [](TISSQN &s, V v) { s.cListServ = v.texto(); }),
    campo("cSitTrib", [](TISSQN &s, V v) { s.cSitTrib = v.codigo(StrToISSQNcSitTrib); }),
    campo("vDeducao", [](TISSQN &s, V v) { s.vDeducao = v.valor(); }),
    campo("vOutro", [](TISSQN &s, V v) { s.vOutro = v.valor(); }),
    campo("vDescIncond", [](TISSQN &s, V v) { s.vDescIncond = v.valor(); }),
    campo("vDescCond", [](TISSQN &s, V v) { s.vDescCond = v.valor(); }),
    campo("vISSRet", [](TISSQN &s, V v) { s.vISSRet = v.valor(); }),
    campo("indISS", [](TISSQN &s, V v) { s.indISS = v.codigo(StrToindISS); }),
    campo("cServico", [](TISSQN &s, V v) { s.cServico = v.texto(); }),
    campo("cMun", [](TISSQN &s, V v) { s.cMun = v.inteiro(); }),
    campo("cPais", [](TISSQN &s, V v) { s.cPais = v.inteiro(); }),
    campo("nProcesso", [](TISSQN &s, V v) { s.nProcesso = v.texto(); }),
    campo("indIncentivo", [](TISSQN &s, V v) { s.indIncentivo = v.codigo(StrToindIncentivo); }),
}, {});

// Opening imposto clears only vTotTrib. A tax that the item lacks keeps the state its object had
// when the item was created.
const TabelaDe<TImposto> kImposto({
    campo("vTotTrib", [](TImposto &i, V v) { i.vTotTrib = v.valor(); }),
    grupo<kICMS>("ICMS", [](TImposto &i, Leitura &, const Atributos &) { return &i.ICMS; }),
    grupo<kICMSUFDest>("ICMSUFDest", [](TImposto &i, Leitura &, const Atributos &) {
        return &i.ICMSUFDest;
    }),
    grupo<kIPI>("IPI", [](TImposto &i, Leitura &, const Atributos &) { return &i.IPI; }),
    grupo<kII>("II", [](TImposto &i, Leitura &, const Atributos &) { return &i.II; }),
    grupo<kPIS>("PIS", [](TImposto &i, Leitura &, const Atributos &) { return &i.PIS; }),
    grupo<kPISST>("PISST", [](TImposto &i, Leitura &, const Atributos &) { return &i.PISST; }),
    grupo<kCOFINS>("COFINS", [](TImposto &i, Leitura &, const Atributos &) {
        return &i.COFINS;
    }),
    grupo<kCOFINSST>("COFINSST", [](TImposto &i, Leitura &, const Atributos &) {
        return &i.COFINSST;
    }),
    grupo<kISSQN>("ISSQN", [](TImposto &i, Leitura &, const Atributos &) { return &i.ISSQN; }),
}, {});

// Kept apart from kIPI because an IPI inside impostoDevol holds only the returned amount. The
// meaning of the name depends on the table of the group that is open.
const TabelaDe<TDetCollectionItem> kIPIDevol({
    campo("vIPIDevol", [](TDetCollectionItem &d, V v) { d.vIPIDevol = v.valor(); }),
}, {});

const TabelaDe<TDetCollectionItem> kImpostoDevol({
    campo("pDevol", [](TDetCollectionItem &d, V v) { d.pDevol = v.valor(); }),
    grupo<kIPIDevol>("IPI", [](TDetCollectionItem &d, Leitura &, const Atributos &) {
        // The returned tax has no object of its own: both levels answer the item, where pDevol and
        // vIPIDevol live.
        return &d;
    }),
}, {});

// prod and imposto fill members of the item, while impostoDevol writes straight into the item.
const TabelaDe<TDetCollectionItem> kDet({
    campo("infAdProd", [](TDetCollectionItem &d, V v) { d.infAdProd = v.texto(); }),
    grupo<kProd>("prod", [](TDetCollectionItem &d, Leitura &, const Atributos &) {
        return &d.Prod;
    }),
    grupo<kImposto>("imposto", [](TDetCollectionItem &d, Leitura &, const Atributos &) {
        return &d.Imposto;
    }),
    grupo<kImpostoDevol>("impostoDevol", [](TDetCollectionItem &d, Leitura &,
                                            const Atributos &) { return &d; }),
}, {});

// Stored as the document states them; nothing here compares them with the sum of the items.
const TabelaDe<TICMSTot> kICMSTot({
    campo("vBC", [](TICMSTot &t, V v) { t.vBC = v.valor(); }),
    campo("vICMS", [](TICMSTot &t, V v) { t.vICMS = v.valor(); }),
    campo("vICMSDeson", [](TICMSTot &t, V v) { t.vICMSDeson = v.valor(); }),
    campo("vFCPUFDest", [](TICMSTot &t, V v) { t.vFCPUFDest = v.valor(); }),
    campo("vICMSUFDest", [](TICMSTot &t, V v) { t.vICMSUFDest = v.valor(); }),
    campo("vICMSUFRemet", [](TICMSTot &t, V v) { t.vICMSUFRemet = v.valor(); }),
    campo("vFCP", [](TICMSTot &t, V v) { t.vFCP = v.valor(); }),
    campo("vBCST", [](TICMSTot &t, V v) { t.vBCST = v.valor(); }),
    campo("vST", [](TICMSTot &t, V v) { t.vST = v.valor(); }),
    campo("vFCPST", [](TICMSTot &t, V v) { t.vFCPST = v.valor(); }),
    campo("vFCPSTRet", [](TICMSTot &t, V v) { t.vFCPSTRet = v.valor(); }),
    campo("vProd", [](TICMSTot &t, V v) { t.vProd = v.valor(); }),
    campo("vFrete", [](TICMSTot &t, V v) { t.vFrete = v.valor(); }),
    campo("vSeg", [](TICMSTot &t, V v) { t.vSeg = v.valor(); }),
    campo("vDesc", [](TICMSTot &t, V v) { t.vDesc = v.valor(); }),
    campo("vII", [](TICMSTot &t, V v) { t.vII = v.valor(); }),
    campo("vIPI", [](TICMSTot &t, V v) { t.vIPI = v.valor(); }),
    campo("vIPIDevol", [](TICMSTot &t, V v) { t.vIPIDevol = v.valor(); }),
    campo("vPIS", [](TICMSTot &t, V v) { t.vPIS = v.valor(); }),
    campo("vCOFINS", [](TICMSTot &t, V v) { t.vCOFINS = v.valor(); }),
    campo("vOutro", [](TICMSTot &t, V v) { t.vOutro = v.valor(); }),
    campo("vNF", [](TICMSTot &t, V v) { t.vNF = v.valor(); }),
    campo("vTotTrib", [](TICMSTot &t, V v) { t.vTotTrib = v.valor(); }),
}, {});

// The fields from the competence date on came with layout 3.00.
const TabelaDe<TISSQNtot> kISSQNtot({
    campo("vServ", [](TISSQNtot &t, V v) { t.vServ = v.valor(); }),
    campo("vBC", [](TISSQNtot &t, V v) { t.vBC = v.valor(); }),
    campo("vISS", [](TISSQNtot &t, V v) { t.vISS = v.valor(); }),
    campo("vPIS", [](TISSQNtot &t, V v) { t.vPIS = v.valor(); }),
    campo("vCOFINS", [](TISSQNtot &t, V v) { t.vCOFINS = v.valor(); }),
    campo("dCompet", [](TISSQNtot &t, V v) {
        // The test covers clearing too: below 3.00 this field and the six after it are neither
        // read nor reset.
        if (v.versao() >= 3.00)
            t.dCompet = v.data(tcDat);
    }),
    campo("vDeducao", [](TISSQNtot &t, V v) {
        if (v.versao() >= 3.00)
            t.vDeducao = v.valor();
    }),
    campo("vOutro", [](TISSQNtot &t, V v) {
        if (v.versao() >= 3.00)
            t.vOutro = v.valor();
    }),
    campo("vDescIncond", [](TISSQNtot &t, V v) {
        if (v.versao() >= 3.00)
            t.vDescIncond = v.valor();
    }),
    campo("vDescCond", [](TISSQNtot &t, V v) {
        if (v.versao() >= 3.00)
            t.vDescCond = v.valor();
    }),
    campo("vISSRet", [](TISSQNtot &t, V v) {
        if (v.versao() >= 3.00)
            t.vISSRet = v.valor();
    }),
    campo("cRegTrib", [](TISSQNtot &t, V v) {
        if (v.versao() >= 3.00)
            t.cRegTrib = v.codigo(StrToRegTribISSQN);
    }),
}, {});

// Withheld amounts and their bases; what the document leaves out becomes zero when the group
// opens.
const TabelaDe<TretTrib> kRetTrib({
    campo("vRetPIS", [](TretTrib &t, V v) { t.vRetPIS = v.valor(); }),
    campo("vRetCOFINS", [](TretTrib &t, V v) { t.vRetCOFINS = v.valor(); }),
    campo("vRetCSLL", [](TretTrib &t, V v) { t.vRetCSLL = v.valor(); }),
    campo("vBCIRRF", [](TretTrib &t, V v) { t.vBCIRRF = v.valor(); }),
    campo("vIRRF", [](TretTrib &t, V v) { t.vIRRF = v.valor(); }),
    campo("vBCRetPrev", [](TretTrib &t, V v) { t.vBCRetPrev = v.valor(); }),
    campo("vRetPrev", [](TretTrib &t, V v) { t.vRetPrev = v.valor(); }),
}, {});

// Has no fields of its own. A total without ISSQNtot therefore leaves that object untouched.
const TabelaDe<TTotal> kTotal({
    grupo<kICMSTot>("ICMSTot", [](TTotal &t, Leitura &, const Atributos &) {
        return &t.ICMSTot;
    }),
    grupo<kISSQNtot>("ISSQNtot", [](TTotal &t, Leitura &, const Atributos &) {
        return &t.ISSQNtot;
    }),
    grupo<kRetTrib>("retTrib", [](TTotal &t, Leitura &, const Atributos &) {
        return &t.retTrib;
    }),
}, {});

// The carrier may be a company or a person; both numbers go to CNPJCPF, with the CNPJ taking
// precedence.
const TabelaDe<TTransporta> kTransporta({
    campo("CNPJ", [](TTransporta &t, V v) { v.cnpj(t.CNPJCPF); }),
    campo("CPF", [](TTransporta &t, V v) { v.cpf(t.CNPJCPF); }),
    campo("xNome", [](TTransporta &t, V v) { t.xNome = v.texto(); }),
    campo("IE", [](TTransporta &t, V v) { t.IE = v.texto(); }),
    campo("xEnder", [](TTransporta &t, V v) { t.xEnder = v.texto(); }),
    campo("xMun", [](TTransporta &t, V v) { t.xMun = v.texto(); }),
    campo("UF", [](TTransporta &t, V v) { t.UF = v.texto(); }),
}, {});

// The retained ICMS of the transport must name its municipality.
const TabelaDe<TretTransp> kRetTransp({
    campo("vServ", [](TretTransp &t, V v) { t.vServ = v.valor(); }),
    campo("vBCRet", [](TretTransp &t, V v) { t.vBCRet = v.valor(); }),
    campo("pICMSRet", [](TretTransp &t, V v) { t.pICMSRet = v.valor(); }),
    campo("vICMSRet", [](TretTransp &t, V v) { t.vICMSRet = v.valor(); }),
    campo("CFOP", [](TretTransp &t, V v) { t.CFOP = v.texto(); }),
    repetido("cMunFG", [](TretTransp &t, V v) {
        // Strict on purpose: text that is not a number stops the reading here, where
        // Valor::inteiro would give zero. The entry is made with repetido so that opening the
        // group does not run this line with an empty text.
        t.cMunFG = inteiroOuErro(v.texto(), QStringLiteral("cMunFG"));
        v.r.viuCMunFG = true;
    }),
}, {
    .aoAbrir = aoAbrir([](TretTransp &, Leitura &r) { r.viuCMunFG = false; }),
    .aoFechar = aoFechar([](TretTransp &t, Leitura &r, const char *) {
        // With no cMunFG seen, the empty text makes inteiroOuErro raise the same error as an
        // unreadable one. The assignment is never completed.
        if (!r.viuCMunFG)
            t.cMunFG = inteiroOuErro(QString(), QStringLiteral("cMunFG"));
    }),
});

// One list of fields for the towing vehicle and the trailers; the type argument only has to offer
// these three members.
template <typename Veiculo>
std::vector<Tabela::Entrada> camposDeVeiculo()
{
    return {
        campo("placa", [](Veiculo &x, V v) { x.placa = v.texto(); }),
        campo("UF", [](Veiculo &x, V v) { x.UF = v.texto(); }),
        campo("RNTC", [](Veiculo &x, V v) { x.RNTC = v.texto(); }),
    };
}
const TabelaDe<TveicTransp> kVeicTransp(camposDeVeiculo<TveicTransp>(), {});
const TabelaDe<TreboqueCollectionItem> kReboque(camposDeVeiculo<TreboqueCollectionItem>(), {});

// A lacres element holds one seal, and each one adds an entry to the volume that is open.
const TabelaDe<TLacresCollectionItem> kLacres({
    campo("nLacre", [](TLacresCollectionItem &l, V v) { l.nLacre = v.texto(); }),
}, {});

// No hook empties Lacres, since kTransp creates a new volume for each vol and its list starts from
// there.
const TabelaDe<TVolCollectionItem> kVol({
    campo("qVol", [](TVolCollectionItem &x, V v) { x.qVol = v.inteiro(); }),
    campo("esp", [](TVolCollectionItem &x, V v) { x.esp = v.texto(); }),
    campo("marca", [](TVolCollectionItem &x, V v) { x.marca = v.texto(); }),
    campo("nVol", [](TVolCollectionItem &x, V v) { x.nVol = v.texto(); }),
    campo("pesoL", [](TVolCollectionItem &x, V v) { x.pesoL = v.valor(); }),
    campo("pesoB", [](TVolCollectionItem &x, V v) { x.pesoB = v.valor(); }),
    grupo<kLacres>("lacres", [](TVolCollectionItem &x, Leitura &, const Atributos &) {
        return x.Lacres.New();
    }),
}, {});

// There is a single carrier and vehicle, but trailers and volumes are lists, which the opening of
// transp empties.
const TabelaDe<TTransp> kTransp({
    campo("modFrete", [](TTransp &t, V v) { t.modFrete = v.codigo(StrToModalidadeFrete); }),
    campo("vagao", [](TTransp &t, V v) { t.vagao = v.texto(); }),
    campo("balsa", [](TTransp &t, V v) { t.balsa = v.texto(); }),
    grupo<kTransporta>("transporta", [](TTransp &t, Leitura &, const Atributos &) {
        return &t.Transporta;
    }),
    grupo<kRetTransp>("retTransp", [](TTransp &t, Leitura &, const Atributos &) {
        return &t.retTransp;
    }),
    grupo<kVeicTransp>("veicTransp", [](TTransp &t, Leitura &, const Atributos &) {
        return &t.veicTransp;
    }),
    grupo<kReboque>("reboque", [](TTransp &t, Leitura &, const Atributos &) {
        return t.Reboque.New();
    }),
    grupo<kVol>("vol", [](TTransp &t, Leitura &, const Atributos &) { return t.Vol.New(); }),
}, {.aoAbrir = aoAbrir([](TTransp &t, Leitura &) {
    t.Reboque.Clear();
    t.Vol.Clear();
})});

// The original, discount and net amounts are independent fields; the net one is not recomputed.
const TabelaDe<TFat> kFat({
    campo("nFat", [](TFat &f, V v) { f.nFat = v.texto(); }),
    campo("vOrig", [](TFat &f, V v) { f.vOrig = v.valor(); }),
    campo("vDesc", [](TFat &f, V v) { f.vDesc = v.valor(); }),
    campo("vLiq", [](TFat &f, V v) { f.vLiq = v.valor(); }),
}, {});

const TabelaDe<TDupCollectionItem> kDup({
    campo("nDup", [](TDupCollectionItem &d, V v) { d.nDup = v.texto(); }),
    campo("dVenc", [](TDupCollectionItem &d, V v) { d.dVenc = v.data(tcDat); }),
    campo("vDup", [](TDupCollectionItem &d, V v) { d.vDup = v.valor(); }),
}, {});

// Emptying Dup when cobr opens keeps instalments of an earlier reading into the same model from
// piling up.
const TabelaDe<TCobr> kCobr({
    grupo<kFat>("fat", [](TCobr &c, Leitura &, const Atributos &) { return &c.Fat; }),
    grupo<kDup>("dup", [](TCobr &c, Leitura &, const Atributos &) { return c.Dup.New(); }),
}, {.aoAbrir = aoAbrir([](TCobr &c, Leitura &) { c.Dup.Clear(); })});

// The card has no object of its own; these fields are members of the payment, which is why kDetPag
// answers the payment itself for card.
const TabelaDe<TpagCollectionItem> kCard({
    campo("tpIntegra", [](TpagCollectionItem &p, V v) { p.tpIntegra = v.codigo(StrTotpIntegra); }),
    campo("CNPJ", [](TpagCollectionItem &p, V v) { p.CNPJ = v.texto(); }),
    campo("tBand", [](TpagCollectionItem &p, V v) {
        // The conversion answers some brand even for an empty text, so the enum alone cannot tell
        // whether one was given. The flag beside it records that.
        p.tBand = v.codigo(StrToBandeiraCartao);
        // Opening the card clears its fields with an empty value: that is no brand given.
        p.tBandInformada = !v.texto().isEmpty();
    }),
    campo("cAut", [](TpagCollectionItem &p, V v) { p.cAut = v.texto(); }),
}, {});

// One payment: each detPag of layout 4.00, each pag of layout 3.10.
const TabelaDe<TpagCollectionItem> kDetPag({
    campo("indPag", [](TpagCollectionItem &p, V v) {
        // The payment term belongs to the single payment here, while ide has an indPag of its own
        // for the older position of the field.
        p.indPag = v.codigo(StrToIndicadorPagamento);
    }),
    campo("tPag", [](TpagCollectionItem &p, V v) { p.tPag = v.codigo(StrToFormaPagamento); }),
    campo("vPag", [](TpagCollectionItem &p, V v) { p.vPag = v.valor(); }),
    grupo<kCard>("card", [](TpagCollectionItem &p, Leitura &, const Atributos &) { return &p; }),
}, {});

// The object is the collection itself, because the change lies beside the list of payments. The
// list is emptied earlier, when infNFe opens.
const TabelaDe<TpagCollection> kPag({
    campo("vTroco", [](TpagCollection &p, V v) { p.vTroco = v.valor(); }),
    grupo<kDetPag>("detPag", [](TpagCollection &p, Leitura &, const Atributos &) {
        return p.New();
    }),
}, {});

const TabelaDe<TobsContCollectionItem> kObsCont({
    campo("xTexto", [](TobsContCollectionItem &o, V v) { o.xTexto = v.texto(); }),
}, {});

const TabelaDe<TobsFiscoCollectionItem> kObsFisco({
    campo("xTexto", [](TobsFiscoCollectionItem &o, V v) { o.xTexto = v.texto(); }),
}, {});

// An observation names its field in an attribute.
template <typename Observacao>
Observacao *novaObservacao(OwningList<Observacao> &lista, const Atributos &a)
{
    // The attribute can be read at once because the clearing that follows touches only the fields
    // of the table, here xTexto, so xCampo survives it.
    Observacao *o = lista.New();
    o->xCampo = a.valor("xCampo");
    return o;
}

const TabelaDe<TprocRefCollectionItem> kProcRef({
    campo("nProc", [](TprocRefCollectionItem &p, V v) { p.nProc = v.texto(); }),
    campo("indProc", [](TprocRefCollectionItem &p, V v) {
        p.indProc = v.codigo(StrToIndicadorProcesso);
    }),
}, {});

// Remarks and process references are lists in which each element adds one entry. The two long
// texts are single fields, where a repeated element replaces the earlier one.
const TabelaDe<TInfAdic> kInfAdic({
    campo("infAdFisco", [](TInfAdic &i, V v) { i.infAdFisco = v.texto(); }),
    campo("infCpl", [](TInfAdic &i, V v) { i.infCpl = v.texto(); }),
    grupo<kObsCont>(
        "obsCont", [](TInfAdic &i, Leitura &, const Atributos &a) {
            return novaObservacao(i.obsCont, a);
        }),
    grupo<kObsFisco>(
        "obsFisco", [](TInfAdic &i, Leitura &, const Atributos &a) {
            return novaObservacao(i.obsFisco, a);
        }),
    grupo<kProcRef>("procRef", [](TInfAdic &i, Leitura &, const Atributos &) {
        return i.procRef.New();
    }),
}, {.aoAbrir = aoAbrir([](TInfAdic &i, Leitura &) {
    i.obsCont.Clear();
    i.obsFisco.Clear();
    i.procRef.Clear();
})});

// The element UFEmbarq fills UFembarq; lookup ignores case, but the member's spelling is the
// model's own.
const TabelaDe<TExporta> kExporta({
    campo("UFEmbarq", [](TExporta &e, V v) { e.UFembarq = v.texto(); }),
    campo("xLocEmbarq", [](TExporta &e, V v) { e.xLocEmbarq = v.texto(); }),
    campo("UFSaidaPais", [](TExporta &e, V v) { e.UFSaidaPais = v.texto(); }),
    campo("xLocExporta", [](TExporta &e, V v) { e.xLocExporta = v.texto(); }),
    campo("xLocDespacho", [](TExporta &e, V v) { e.xLocDespacho = v.texto(); }),
}, {});

// Three plain texts, kept even when they look like numbers, so zeros in front are not lost.
const TabelaDe<TCompra> kCompra({
    campo("xNEmp", [](TCompra &c, V v) { c.xNEmp = v.texto(); }),
    campo("xPed", [](TCompra &c, V v) { c.xPed = v.texto(); }),
    campo("xCont", [](TCompra &c, V v) { c.xCont = v.texto(); }),
}, {});

const TabelaDe<TForDiaCollectionItem> kForDia({
    campo("qtde", [](TForDiaCollectionItem &f, V v) { f.qtde = v.valor(); }),
}, {});

const TabelaDe<TDeducCollectionItem> kDeduc({
    campo("xDed", [](TDeducCollectionItem &d, V v) { d.xDed = v.texto(); }),
    campo("vDed", [](TDeducCollectionItem &d, V v) { d.vDed = v.valor(); }),
}, {});

// The quantities stay double and the amounts become Currency. Only the daily supplies and the
// deductions are lists.
const TabelaDe<TCana> kCana({
    campo("safra", [](TCana &c, V v) { c.safra = v.texto(); }),
    campo("ref", [](TCana &c, V v) { c.ref = v.texto(); }),
    campo("qTotMes", [](TCana &c, V v) { c.qTotMes = v.numero(); }),
    campo("qTotAnt", [](TCana &c, V v) { c.qTotAnt = v.numero(); }),
    campo("qTotGer", [](TCana &c, V v) { c.qTotGer = v.numero(); }),
    campo("vFor", [](TCana &c, V v) { c.vFor = v.valor(); }),
    campo("vTotDed", [](TCana &c, V v) { c.vTotDed = v.valor(); }),
    campo("vLiqFor", [](TCana &c, V v) { c.vLiqFor = v.valor(); }),
    grupo<kForDia>("forDia", [](TCana &c, Leitura &, const Atributos &a) {
        TForDiaCollectionItem *f = c.fordia.New();
        // The day is an attribute, read when the element opens; if it is absent or not a number
        // the whole reading fails. The clearing afterwards resets only qtde, so dia stays.
        f->dia = inteiroOuErro(a.valor("dia"), QStringLiteral("dia"));
        return f;
    }),
    grupo<kDeduc>("deduc", [](TCana &c, Leitura &, const Atributos &) {
        return c.deduc.New();
    }),
}, {.aoAbrir = aoAbrir([](TCana &c, Leitura &) {
    c.fordia.Clear();
    c.deduc.Clear();
})});

// idCSRT is an integer, so "01" is kept as 1. The hash stays text, exactly as given but for blanks
// at the ends.
const TabelaDe<TinfRespTec> kInfRespTec({
    campo("CNPJ", [](TinfRespTec &r, V v) { r.CNPJ = v.texto(); }),
    campo("xContato", [](TinfRespTec &r, V v) { r.xContato = v.texto(); }),
    campo("email", [](TinfRespTec &r, V v) { r.email = v.texto(); }),
    campo("fone", [](TinfRespTec &r, V v) { r.fone = v.texto(); }),
    campo("idCSRT", [](TinfRespTec &r, V v) { r.idCSRT = v.inteiro(); }),
    campo("hashCSRT", [](TinfRespTec &r, V v) { r.hashCSRT = v.texto(); }),
}, {});

// The items are read only when the totals follow them.
const TabelaDe<TNFe> kInfNFe({
    grupo<kIde>("ide", [](TNFe &n, Leitura &, const Atributos &) { return &n.Ide; }),
    grupo<kEmit>("emit", [](TNFe &n, Leitura &, const Atributos &) { return &n.Emit; }),
    grupo<kAvulsa>("avulsa", [](TNFe &n, Leitura &, const Atributos &) { return &n.Avulsa; }),
    grupo<kDest>("dest", [](TNFe &n, Leitura &r, const Atributos &) {
        // Noted because an absent dest and an empty one differ: only without the element does the
        // closing hook set the non-contributor default.
        r.viuDest = true;
        return &n.Dest;
    }),
    grupo<kLocal>("retirada", [](TNFe &n, Leitura &, const Atributos &) { return &n.Retirada; }),
    grupo<kLocal>("entrega", [](TNFe &n, Leitura &, const Atributos &) { return &n.Entrega; }),
    grupo<kAutXML>("autXML", [](TNFe &n, Leitura &, const Atributos &) {
        return n.autXML.New();
    }),
    // Items are numbered by their place in the document, whatever number they carry; an
    // item number that is not a number ends the reading.
    grupo<kDet>("det", [](TNFe &n, Leitura &r, const Atributos &a) -> TDetCollectionItem * {
        // An item without the attribute is passed over together with all it holds, and it takes no
        // number. An attribute that is present but empty is an error on the next line.
        if (!a.tem("nItem"))
            return nullptr;
        // Only checks the number; the answer is dropped.
        inteiroOuErro(a.valor("nItem"), QStringLiteral("nItem"));
        TDetCollectionItem *det = n.Det.New();
        // The new item is already in the list, so Count gives its position from 1: two items
        // marked 5 and 9 become 1 and 2.
        det->Prod.nItem = n.Det.Count();
        r.viuItem = true;
        return det;
    }),
    grupo<kTotal>("total", [](TNFe &n, Leitura &r, const Atributos &) {
        // A total that comes before the first item does not set the flag. With det, total, det the
        // flag stays set and both items are kept.
        if (r.viuItem)
            r.totalAposItens = true;
        return &n.Total;
    }),
    grupo<kTransp>("transp", [](TNFe &n, Leitura &, const Atributos &) { return &n.Transp; }),
    grupo<kCobr>("cobr", [](TNFe &n, Leitura &, const Atributos &) { return &n.Cobr; }),
    [] {
        // The payments of layout 4.00 are a group of detPag; those of 3.10, pag themselves.
        Tabela::Entrada e;
        e.nome = "pag";
        // Written out by hand because grupo ties an entry to one table, while here the version
        // picks the table and the object.
        e.grupo = [](void *o, Leitura &r, const Atributos &) {
            TNFe &n = *static_cast<TNFe *>(o);
            if (r.versao >= 4.00)
                return Alvo{&kPag, static_cast<void *>(&n.pag)};
            // In this layout each pag is one payment, so each one adds an entry. In 4.00 the
            // single pag hands over the collection and its detPag elements add the entries.
            if (r.versao >= 3.00)
                return Alvo{&kDetPag, static_cast<void *>(n.pag.New())};
            // Below 3.00 the empty target makes Leitura skip the element and everything in it.
            return Alvo{};
        };
        return e;
    }(),
    grupo<kInfAdic>("infAdic", [](TNFe &n, Leitura &, const Atributos &) {
        return &n.InfAdic;
    }),
    grupo<kExporta>("exporta", [](TNFe &n, Leitura &, const Atributos &) {
        return &n.exporta;
    }),
    grupo<kCompra>("compra", [](TNFe &n, Leitura &, const Atributos &) { return &n.compra; }),
    grupo<kCana>("cana", [](TNFe &n, Leitura &, const Atributos &) { return &n.cana; }),
    grupo<kInfRespTec>("infRespTec", [](TNFe &n, Leitura &, const Atributos &) {
        return &n.infRespTec;
    }),
}, {.aoFechar = aoFechar([](TNFe &n, Leitura &r, const char *) {
    // Decided at closing, when it is certain that no dest will come.
    if (!r.viuDest)
        n.Dest.indIEDest = inNaoContribuinte;
    // Items without a total after them are thrown away as a whole, so the model never holds a part
    // of them.
    if (r.viuItem && !r.totalAposItens)
        n.Det.Clear();
})});

// These lie outside infNFe, as a sibling of it, so they are no part of the element whose text is
// digested at the end of LerXml.
const TabelaDe<TinfNFeSupl> kInfNFeSupl({
    campo("qrCode", [](TinfNFeSupl &s, V v) { s.qrCode = v.texto(); }),
    campo("urlChave", [](TinfNFeSupl &s, V v) { s.urlChave = v.texto(); }),
}, {});

// The signature's values, the first of each in the document.
const TabelaDe<TSignature> kAssinatura({
    campo("DigestValue", [](TSignature &s, V v) {
        // Keeps the first value when a signature holds several. It depends on LerXml emptying the
        // members beforehand, or the values of an earlier reading would win.
        if (s.DigestValue.isEmpty())
            s.DigestValue = v.texto();
    }),
    campo("SignatureValue", [](TSignature &s, V v) {
        if (s.SignatureValue.isEmpty())
            s.SignatureValue = v.texto();
    }),
    campo("X509Certificate", [](TSignature &s, V v) {
        if (s.X509Certificate.isEmpty())
            s.X509Certificate = v.texto();
    }),
    grupo<kAssinatura>("Reference", [](TSignature &s, Leitura &, const Atributos &a) {
        // The URI sits in an attribute, so Reference must be a group to get at it. It goes on with
        // this same table and object, without clearing, so the DigestValue inside it is found as
        // usual.
        if (s.URI.isEmpty())
            s.URI = a.valor("URI");
        return &s;
    }, false),
}, {.profundo = true});

// The values lie one level down, inside protNFe's inner element; profundo looks through that
// element without naming it.
const TabelaDe<TProcNFe> kProtocolo({
    campo("tpAmb", [](TProcNFe &p, V v) { p.tpAmb = v.codigo(StrToTipoAmbiente); }),
    campo("verAplic", [](TProcNFe &p, V v) { p.verAplic = v.texto(); }),
    campo("chNFe", [](TProcNFe &p, V v) { p.chNFe = v.texto(); }),
    campo("dhRecbto", [](TProcNFe &p, V v) { p.dhRecbto = v.data(tcDatHor); }),
    campo("nProt", [](TProcNFe &p, V v) { p.nProt = v.texto(); }),
    campo("digVal", [](TProcNFe &p, V v) { p.digVal = v.texto(); }),
    campo("cStat", [](TProcNFe &p, V v) { p.cStat = v.inteiro(); }),
    campo("xMotivo", [](TProcNFe &p, V v) { p.xMotivo = v.texto(); }),
    campo("cMsg", [](TProcNFe &p, V v) { p.cMsg = v.inteiro(); }),
    campo("xMsg", [](TProcNFe &p, V v) { p.xMsg = v.texto(); }),
}, {.profundo = true});

// The identification and version come first: a document without them is not read.
const TabelaDe<TNFe> kNFe({
    grupo<kInfNFe>("infNFe", [](TNFe &n, Leitura &r, const Atributos &a) {
        // The attributes are checked before anything inside is read. An Id without a single digit
        // counts as absent, since the digits are what makes up the key.
        n.infNFe.ID = a.valor("Id");
        if (Format::onlyDigits(n.infNFe.ID).isEmpty())
            throw Error(QStringLiteral("Não encontrei o atributo: Id"));
        QString versao = a.valor("versao");
        // A comma is accepted as the decimal mark, so "3,10" and "3.10" give the same version.
        versao.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double numero = versao.trimmed().toDouble(&ok);
        if (!ok || versao.trimmed().isEmpty())
            throw Error(QStringLiteral("Não encontrei o atributo: versao"));
        n.infNFe.SetVersao(numero);
        // Read back from the model rather than taken from numero, so the reading and the model
        // work with the same version.
        r.versao = n.infNFe.Versao();
        r.viuInfNFe = true;
        // Keeps the element itself, not a copy, so that the caller can later tell which nodes were
        // read as the nota's content.
        r.infNFeLidos.push_back(r.noAtual);
        // These lists hang directly on the nota and belong to no inner group that could empty
        // them. The payments are emptied only in the layouts that read them.
        n.autXML.Clear();
        n.Det.Clear();
        if (r.versao >= 3.00)
            n.pag.Clear();
        return &n;
    }),
    grupo<kInfNFeSupl>("infNFeSupl", [](TNFe &n, Leitura &, const Atributos &) {
        return &n.infNFeSupl;
    }),
    grupo<kAssinatura>("Signature", [](TNFe &n, Leitura &, const Atributos &) {
        return &n.signature;
    }, false),
}, {});

// The NFe inside goes on filling the same nota, without clearing it, while protNFe fills the
// protocol stored in that nota.
const TabelaDe<TNFe> kNfeProc({
    dentro<kNFe, TNFe>("NFe"),
    grupo<kProtocolo>("protNFe", [](TNFe &n, Leitura &, const Atributos &) {
        return &n.procNFe;
    }),
}, {});

void Leitura::ler(const ArvoreXml &arvore, const QString &original)
{
    // Has to be found in the original text: an XML parser turns CR LF into LF, so the tree no
    // longer shows it.
    m_juntarLinhasNosItens = original.contains(QLatin1String("\r\n"));
    const xmlNode *raiz = xmlDocGetRootElement(arvore.doc());
    if (!raiz)
        throw Error(QStringLiteral("O texto não contém uma NF-e."));
    // Depth first, each element opened before what it holds and closed after it.
    const xmlNode *no = raiz;
    // Walks with the links of the tree and not by recursion, so the call stack does not grow with
    // the depth of the document. Comments and processing instructions are passed over.
    for (;;) {
        bool desce = false;
        if (no->type == XML_ELEMENT_NODE) {
            abrir(no);
            // An element without children is closed at once, so an empty field is still delivered
            // with an empty text.
            desce = no->children != nullptr;
            if (!desce)
                fechar(no);
        } else if (no->type == XML_TEXT_NODE || no->type == XML_CDATA_SECTION_NODE) {
            caracteres(no->content);
        }
        if (desce) {
            no = no->children;
            continue;
        }
        // A node without a next sibling was the last of its parent, so the parent closes, and so
        // on upwards. It stops at the root, whose own siblings, such as a trailing comment, are
        // not visited.
        while (no != raiz && !no->next) {
            no = no->parent;
            fechar(no);
        }
        if (no == raiz)
            break;
        no = no->next;
    }
    // A lone <nfeProc/>, for example, passes the root check yet holds no nota; it gets the same
    // message as an infNFe without Id.
    if (!viuInfNFe)
        throw Error(QStringLiteral("Não encontrei o atributo: Id"));
}

// Pushes exactly one frame on each path that does not raise an error, and fechar pops one. A new
// path that forgot to push would shift all the elements that follow.
void Leitura::abrir(const xmlNode *no)
{
    const xmlChar *nome = no->name;
    // Taken before anything is skipped, so prefixes of elements that are not read are collected
    // too.
    if (no->ns && no->ns->prefix)
        prefixos.insert(QString::fromUtf8(reinterpret_cast<const char *>(no->ns->prefix)));
    // Counts by name alone, even in a skipped item, and fechar uses the same test, so the two stay
    // in step.
    if (xmlStrcasecmp(nome, reinterpret_cast<const xmlChar *>("det")) == 0)
        ++m_itensAbertos;
    // Only the root meets an empty stack. Its name is compared with case, unlike those of the
    // elements inside.
    if (m_pilha.empty()) {
        static const QByteArray kNamespace = NAME_SPACE_NFE.toUtf8();
        const char *n = reinterpret_cast<const char *>(nome);
        const QString qualificado = no->ns && no->ns->prefix
            ? QString::fromUtf8(reinterpret_cast<const char *>(no->ns->prefix))
                  + QLatin1Char(':') + QString::fromUtf8(n)
            : QString::fromUtf8(n);
        if (std::strcmp(n, "NFe") != 0 && std::strcmp(n, "nfeProc") != 0) {
            throw Error(QStringLiteral("O XML não é uma NF-e: o elemento raiz é <%1>, e não <NFe> "
                                       "ou <nfeProc>.")
                            .arg(qualificado));
        }
        const char *uri = no->ns && no->ns->href
            ? reinterpret_cast<const char *>(no->ns->href) : "";
        // No namespace is accepted; one that differs from the NF-e's is refused.
        if (*uri && kNamespace != uri) {
            throw Error(QStringLiteral("O XML não é uma NF-e: o elemento <%1> está no namespace "
                                       "\"%2\", e não em \"%3\".")
                            .arg(qualificado, QString::fromUtf8(uri), NAME_SPACE_NFE));
        }
        m_pilha.push_back({std::strcmp(n, "nfeProc") == 0 ? &kNfeProc : &kNFe, &this->nfe,
                           nullptr});
        return;
    }
    const Quadro topo = m_pilha.back();
    // An element inside a skipped one, or inside a field, gets an empty frame, so its text is not
    // gathered. <xNome>A<b>B</b>C</xNome> reads as "AC".
    if (!topo.tabela || topo.campo) {
        m_pilha.push_back({});
        return;
    }
    const Tabela::Entrada *e = topo.tabela->achar(nome);
    if (!e) {
        // With profundo the parent's frame is repeated, so fields further down are looked up in
        // the same table and go to the same object. Otherwise the element and all it holds are
        // skipped.
        m_pilha.push_back(topo.tabela->ganchos.profundo ? Quadro{topo.tabela, topo.objeto, nullptr}
                                                        : Quadro{});
        return;
    }
    if (e->campo) {
        // Only the start of the text is set here. The value is converted at closing, when all its
        // pieces have arrived.
        m_texto.clear();
        m_pilha.push_back({topo.tabela, topo.objeto, e});
        return;
    }
    // Must be set before the next line, because the infNFe entry reads it while the group function
    // runs.
    noAtual = no;
    const Alvo alvo = e->grupo(topo.objeto, *this, Atributos(no));
    if (!alvo.objeto) {
        m_pilha.push_back({});
        return;
    }
    // Comes after the group function, which may have just created the object. What that function
    // set outside the table's own fields is not affected.
    if (e->limpa)
        alvo.tabela->limpar(alvo.objeto, *this);
    m_pilha.push_back({alvo.tabela, alvo.objeto, nullptr});
}

void Leitura::fechar(const xmlNode *no)
{
    if (m_pilha.empty())
        return;
    // Copied before the pop, since the reference would not survive it.
    const Quadro q = m_pilha.back();
    m_pilha.pop_back();
    const char *n = reinterpret_cast<const char *>(no->name);
    if (q.campo) {
        // The parser gives every line break as LF: inside an item, where the text had CR LF,
        // they go.
        if (m_juntarLinhasNosItens && m_itensAbertos > 0)
            std::erase(m_texto, '\n');
        q.campo->campo(q.objeto, Valor(*this, m_texto, n));
    } else if (q.tabela && q.tabela->ganchos.aoFechar) {
        q.tabela->ganchos.aoFechar(q.objeto, *this, n);
    }
    if (xmlStrcasecmp(no->name, reinterpret_cast<const xmlChar *>("det")) == 0)
        --m_itensAbertos;
}

void Leitura::caracteres(const xmlChar *texto)
{
    // Appends, since text broken up by a CDATA section or a comment arrives in several nodes.
    // Blanks between the elements of a group are dropped here because no field is open.
    if (texto && !m_pilha.empty() && m_pilha.back().campo)
        m_texto.append(reinterpret_cast<const char *>(texto));
}

} // namespace NFeXml

TNFeR::TNFeR(TNFe &AOwner) : NFe(AOwner) {}

// Raises an error for text it cannot read, so it answers only true. The order is fixed: reset,
// parse, walk, then rewrite the text and take the digest. The model is filled as the walk goes, so
// after an error it may hold part of the document.
bool TNFeR::LerXml(ArvoreXml *Arvore)
{
    // The mark is dropped from the text that is kept, not just from a copy handed to the parser.
    if (Leitor.Arquivo.startsWith(QChar(0xFEFF)))
        Leitor.Arquivo.remove(0, 1);
    // The signature table keeps the first value that is not empty, so leftovers of an earlier
    // reading would block the new ones.
    TSignature &s = NFe.signature;
    s.URI.clear();
    s.DigestValue.clear();
    s.SignatureValue.clear();
    s.X509Certificate.clear();
    s.signedElementDigest.clear();
    InfNFeLidos.clear();

    // The text is read once, as it is: nothing rewrites it before the reading, so what is read
    // is the tree a signature is checked on.
    ArvoreXml arvore = ArvoreXml::ler(Leitor.Arquivo);
    if (!arvore) {
        // Called only for the error it may raise, with line and column or the name of the open
        // element; its answer is not used. If it finds nothing to name, the general message below
        // follows.
        if (arvore.falha() == ArvoreXml::Falha::MalFormado)
            conferirDocumento(Leitor.Arquivo);     // names what is wrong, where it can
        throw Error(QStringLiteral("O XML da NF-e é inválido ") + arvore.motivo());
    }
    NFeXml::Leitura leitura(NFe);
    leitura.ler(arvore, Leitor.Arquivo);
    if (Arvore) {
        // The pointers go out only together with the tree they point into. Without a caller to
        // take it, the tree ends with this function and the list stays empty.
        InfNFeLidos = std::move(leitura.infNFeLidos);
        *Arvore = std::move(arvore);
    }
    // Comes after the walk, so the tree keeps the prefixes as written and only the stored text
    // changes. The search below needs this, as it looks for "<infNFe" without a prefix.
    if (!leitura.prefixos.isEmpty())
        Leitor.Arquivo = semPrefixos(Leitor.Arquivo, leitura.prefixos);

    // The signed element as the text holds it, for the writer to tell whether what it writes
    // is still what was signed.
    if (!s.DigestValue.isEmpty()) {
        const QString &xml = Leitor.Arquivo;
        qsizetype inicio = xml.indexOf(QLatin1String("<infNFe"));
        // The 7 is the length of "<infNFe". The next character must end the name, or "<infNFeSupl"
        // would be taken for it; in that case the search goes on further along.
        while (inicio >= 0 && inicio + 7 < xml.size() && xml.at(inicio + 7) != QLatin1Char('>')
               && !xml.at(inicio + 7).isSpace())
            inicio = xml.indexOf(QLatin1String("<infNFe"), inicio + 7);
        const QString fechamento = QStringLiteral("</infNFe>");
        const qsizetype fim = inicio < 0 ? -1 : xml.indexOf(fechamento, inicio);
        // The piece runs from the opening tag to the end of the closing one. If either is not
        // found, the digest stays empty as it was set at the start.
        if (inicio >= 0 && fim > inicio)
            s.signedElementDigest = TSignature::digestOf(
                QStringView(xml).mid(inicio, fim + fechamento.size() - inicio));
    }
    return true;
}
