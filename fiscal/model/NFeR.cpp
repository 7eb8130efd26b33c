/*
 * Fills a TNFe record from the XML text in Leitor.Arquivo. LerXml checks the root, removes element
 * prefixes, reads the Id and the layout number, then runs the group readers one after another.
 * They share the state of Leitor: extrai(level, tag, n) cuts a group and the field calls read from
 * the group cut last, so a method takes a group's own fields before it cuts into its sub-groups.
 * lerIde has to run before lerItens, whose IPI default depends on tpNF, and lerItens has to put
 * Arquivo back for the methods after it.
 */
#include "fiscal/model/NFeR.h"

#include "fiscal/model/FiscalRoutines.h"
#include "fiscal/services/NFeNamespace.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

const QString kCDataInicio = QStringLiteral("<![CDATA[");
const QString kCDataFim = QStringLiteral("]]>");

// The strict reading: blank text is an error here, where TNFeR::inteiro gives 0. The field name
// goes into the message, since an empty value alone would not tell which field failed.
int inteiroOuErro(const QString &texto, const QString &campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um número inteiro válido (%2)")
                                  .arg(texto, campo));
    return v;
}

// The text of a value that may hold CDATA sections: their content as it stands, the text
// around them with its entities undone.
QString semCData(const QString &bruto)
{
    QString resultado;
    qsizetype p = 0;
    while (p < bruto.size()) {
        const qsizetype inicio = bruto.indexOf(kCDataInicio, p);
        if (inicio < 0) {
            resultado += DecodificarTextoXML(bruto.mid(p));
            break;
        }
        // Outside a section "&amp;" becomes "&"; inside one the same five characters are content
        // and stay.
        resultado += DecodificarTextoXML(bruto.mid(p, inicio - p));
        const qsizetype conteudo = inicio + kCDataInicio.size();
        qsizetype fim = bruto.indexOf(kCDataFim, conteudo);
        // A section without its end mark runs to the end of the text; p then passes bruto.size()
        // by three and the loop stops.
        if (fim < 0)
            fim = bruto.size();
        resultado += bruto.mid(conteudo, fim - conteudo);
        p = fim + kCDataFim.size();
    }
    return resultado;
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
    qsizetype entregue = 0;
    QXmlStreamReader r;
    const auto entregar = [&]() {
        qsizetype fim = qMin(entregue + kPedaco, xml.size());
        // A pair of surrogates is never split between two pieces.
        if (fim < xml.size() && xml.at(fim - 1).isHighSurrogate())
            ++fim;
        // Given as text, a declared encoding plays no part: the text is already decoded.
        r.addData(xml.mid(entregue, fim - entregue));
        entregue = fim;
    };
    entregar();
    QStringList abertos;
    QSet<QString> prefixos;
    // atEnd() is also true after an error, and a used-up piece shows as
    // PrematureEndOfDocumentError. That one error is recoverable: addData lets the reader go on
    // where it stopped. So the loop keeps running on it until all the text has been handed over.
    while (!r.atEnd() || r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        r.readNext();
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (entregue == xml.size())
                break;
            entregar();
            continue;
        }
        if (r.hasError())
            break;
        if (r.isStartElement()) {
            if (abertos.isEmpty()) {
                const QString nome = r.name().toString();
                if (nome != QLatin1String("NFe") && nome != QLatin1String("nfeProc")) {
                    throw Error(QStringLiteral("O XML não é uma NF-e: o elemento raiz é <%1>, "
                                               "e não <NFe> ou <nfeProc>.")
                                    .arg(r.qualifiedName().toString()));
                }
                const QString ns = r.namespaceUri().toString();
                if (!ns.isEmpty() && ns != NAME_SPACE_NFE) {
                    throw Error(QStringLiteral("O XML não é uma NF-e: o elemento <%1> está no "
                                               "namespace \"%2\", e não em \"%3\".")
                                    .arg(r.qualifiedName().toString(), ns, NAME_SPACE_NFE));
                }
            }
            if (!r.prefix().isEmpty())
                prefixos.insert(r.prefix().toString());
            abertos << r.qualifiedName().toString();
        } else if (r.isEndElement() && !abertos.isEmpty()) {
            abertos.removeLast();
        }
    }
    // The order of these tests picks the message. Text that ran out with elements open is a
    // document cut short, and the innermost open element is named; another error is malformed XML;
    // what remains is text that ran out with nothing open, such as an empty one.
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
    // Length of the prefix with its colon at p, 4 for "nfe:", or 0. Comparing the colon as well
    // keeps a prefix "nf" from matching the start of "nfe:".
    const auto prefixoEm = [&](qsizetype p) -> qsizetype {
        for (const QString &prefixo : prefixos) {
            if (xml.mid(p, prefixo.size() + 1) == prefixo + QLatin1Char(':'))
                return prefixo.size() + 1;
        }
        return 0;
    };
    qsizetype p = 0;
    // Goes from one "<" to the next, copying what lies between as it stands, so a colon in text is
    // not touched; this loop looks for a prefix just at the name right behind "<" or "</".
    while (p < xml.size()) {
        const qsizetype tag = xml.indexOf(QLatin1Char('<'), p);
        if (tag < 0) {
            resultado += QStringView(xml).mid(p);
            break;
        }
        resultado += QStringView(xml).mid(p, tag - p);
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
                // Without its closing mark the stretch reaches to the end of the text. Jumping p
                // over the whole of it keeps a "<" inside a comment or CDATA section from being
                // taken for a tag.
                fim = fim < 0 ? xml.size() : fim + trecho.fechamento.size();
                resultado += QStringView(xml).mid(tag, fim - tag);
                p = fim;
                intocado = true;
                break;
            }
        }
        if (intocado)
            continue;
        qsizetype nome = tag + 1;
        resultado += QLatin1Char('<');
        if (nome < xml.size() && xml.at(nome) == QLatin1Char('/')) {
            resultado += QLatin1Char('/');
            ++nome;
        }
        // For "</nfe:ide>" the "</" is written, p skips the four characters of "nfe:" and the next
        // round copies "ide>". With no prefix p stands on the name itself, still past the "<", so
        // the loop moves on.
        p = nome + prefixoEm(nome);
    }
    // The declaration follows the names: xmlns:nfe= turns into xmlns=, or the unprefixed elements
    // would fall out of their namespace. The "=" in the pattern keeps "nfe" from matching
    // xmlns:nfe2, and escape() guards against a "." in a prefix, which a pattern would read as any
    // character.
    for (const QString &prefixo : prefixos) {
        resultado.replace(QRegularExpression(QStringLiteral("\\bxmlns:")
                                             + QRegularExpression::escape(prefixo)
                                             + QStringLiteral("\\s*=")),
                          QStringLiteral("xmlns="));
    }
    return resultado;
}

} // namespace

TNFeR::TNFeR(TNFe &AOwner) : NFe(AOwner) {}

// Empty text, as from an absent tag, gives 0, while digits beyond int raise: 2147483647 passes and
// 2147483648 does not. rCampo with tcInt would turn the second into 0 unnoticed, which is why the
// digits are taken from bruto here.
int TNFeR::inteiro(const QString &tag)
{
    // A number that does not fit its field is an error, not a zero.
    const QString digitos = Format::onlyDigits(bruto(tag));
    bool ok = false;
    const int v = digitos.toInt(&ok);
    if (!digitos.isEmpty() && !ok) {
        throw ConversionError(QStringLiteral("O valor %1 do elemento <%2> é grande demais para "
                                             "o campo.")
                                  .arg(digitos, tag));
    }
    return ok ? v : 0;
}

// rCampo treats the tcDe types alike and rounds for none of them, so tcDe4 here does not limit the
// decimals; what Currency holds is settled by fromDouble. An absent or unreadable number arrives
// as 0.
Currency TNFeR::valor(const QString &tag)
{
    return Currency::fromDouble(Leitor.rCampo(tcDe4, tag).toDouble());
}

bool TNFeR::LerXml()
{
    if (Leitor.Arquivo.startsWith(QChar(0xFEFF)))
        Leitor.Arquivo.remove(0, 1);
    // A document the reader has read into its index of tags is whole, well-formed and without
    // prefixes: only its root is left to see. Any other is checked here, which also names
    // what is wrong with it.
    QString raiz, nameSpace;
    const bool indexado = Leitor.RaizIndexada(raiz, nameSpace)
        && (raiz == QLatin1String("NFe") || raiz == QLatin1String("nfeProc"))
        && (nameSpace.isEmpty() || nameSpace == NAME_SPACE_NFE);
    // An empty set means there is nothing to strip: either the document was indexed or its
    // elements bear no prefix. conferirDocumento raises for a text it does not accept, and nothing
    // of NFe has been written at that point.
    const QSet<QString> prefixos = indexado ? QSet<QString>() : conferirDocumento(Leitor.Arquivo);
    if (!prefixos.isEmpty())
        Leitor.Arquivo = semPrefixos(Leitor.Arquivo, prefixos);
    Leitor.Grupo = Leitor.Arquivo;
    // The quote style of the document, judged by its versao attribute. lerItens relies on it to
    // find where the number of an item ends and to build the tag it searches for.
    m_aspas = Leitor.Arquivo.contains(QLatin1String("versao=\"")) ? QLatin1Char('"')
                                                                    : QLatin1Char('\'');

    NFe.infNFe.ID = Leitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe")).toString();
    if (Format::onlyDigits(NFe.infNFe.ID).isEmpty())
        throw Error(QStringLiteral("Não encontrei o atributo: Id"));
    // infNFe is given as the tag because nfeProc, which stands before it, can have a versao of its
    // own.
    QString versao =
        Leitor.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")).toString();
    // "4,00" reads as 4.00. The number must be set before the group readers run, because they
    // choose tags and fields by comparing it with 3.00 and 4.00.
    versao.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double numero = versao.trimmed().toDouble(&ok);
    if (!ok || versao.trimmed().isEmpty())
        throw Error(QStringLiteral("Não encontrei o atributo: versao"));
    NFe.infNFe.SetVersao(numero);

    lerIde();
    lerPartes();
    lerLocais();
    lerItens();
    lerTotal();
    lerTransporte();
    lerCobranca();
    lerPagamentos();
    lerInfAdic();
    lerOutrosGrupos();
    lerAssinaturaEProtocolo();
    return true;
}

void TNFeR::lerIde()
{
    if (!extrai(1, QStringLiteral("ide")))
        return;
    TIde &ide = NFe.Ide;
    const double v = NFe.infNFe.Versao();
    // The field calls take the first match in the cut, and ide also encloses the NFref groups,
    // which have cUF, mod, serie and nNF of their own. These reads count on the fields of ide
    // standing before the first NFref.
    ide.cUF = inteiro(QStringLiteral("cUF"));
    // A zero code is kept as -2, which the access-key builder writes back as 0 (0 itself would
    // ask for a random code).
    ide.cNF = inteiro(QStringLiteral("cNF"));
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = texto(QStringLiteral("natOp"));
    ide.indPag = codigo(StrToIndicadorPagamento, QStringLiteral("indPag"));
    ide.modelo = inteiro(QStringLiteral("mod"));
    ide.serie = inteiro(QStringLiteral("serie"));
    ide.nNF = inteiro(QStringLiteral("nNF"));
    // From 3.00 on, issue and departure are one date with time each; before that the layout has
    // plain dates and the departure hour in a tag of its own, hSaiEnt.
    if (v >= 3.00) {
        ide.dEmi = dataHora(QStringLiteral("dhEmi"));
        ide.dSaiEnt = dataHora(QStringLiteral("dhSaiEnt"));
    } else {
        ide.dEmi = data(QStringLiteral("dEmi"));
        ide.dSaiEnt = data(QStringLiteral("dSaiEnt"));
        ide.hSaiEnt = hora(QStringLiteral("hSaiEnt"));
    }
    ide.tpNF = codigo(StrToTipoNFe, QStringLiteral("tpNF"));
    if (v >= 3.00)
        ide.idDest = codigo(StrToDestinoOperacao, QStringLiteral("idDest"));
    ide.cMunFG = inteiro(QStringLiteral("cMunFG"));
    ide.tpImp = codigo(StrToTipoImpressao, QStringLiteral("tpImp"));
    ide.tpEmis = codigo(StrToTipoEmissao, QStringLiteral("tpEmis"));
    ide.cDV = inteiro(QStringLiteral("cDV"));
    ide.tpAmb = codigo(StrToTipoAmbiente, QStringLiteral("tpAmb"));
    ide.finNFe = codigo(StrToFinalidadeNFe, QStringLiteral("finNFe"));
    if (v >= 3.00) {
        ide.indFinal = codigo(StrToConsumidorFinal, QStringLiteral("indFinal"));
        ide.indPres = codigo(StrToPresencaComprador, QStringLiteral("indPres"));
    }
    ide.procEmi = codigo(StrToProcessoEmissao, QStringLiteral("procEmi"));
    ide.verProc = texto(QStringLiteral("verProc"));
    ide.dhCont = dataHora(QStringLiteral("dhCont"));
    ide.xJust = texto(QStringLiteral("xJust"));
    // Comes last because it cuts into NFref, after which ide is no longer the current group.
    lerNFref();
}

void TNFeR::lerNFref()
{
    extrai(1, QStringLiteral("ide"));
    NFe.Ide.NFref.Clear();
    // Occurrences are asked for by number until one is not found; the other lists in this code
    // that are cut by extrai are read the same way.
    for (int n = 1; extrai(2, QStringLiteral("NFref"), n); ++n) {
        TNFrefCollectionItem &ref = *NFe.Ide.NFref.New();
        ref.refNFe = bruto(QStringLiteral("refNFe"));
        // Reading a sub-group as if it were a field gives its inner text, tags included, so
        // non-blank means the group is there. The tag is compared with its ">", so refNFe does not
        // pass for refNF.
        if (!bruto(QStringLiteral("refNF")).trimmed().isEmpty())
            grupos().refNF(ref.RefNF);
        if (!bruto(QStringLiteral("refNFP")).trimmed().isEmpty()) {
            TRefNFP &r = ref.RefNFP;
            r.cUF = inteiro(QStringLiteral("cUF"));
            r.AAMM = bruto(QStringLiteral("AAMM"));
            r.CNPJCPF = Leitor.rCampoCNPJCPF();
            r.IE = bruto(QStringLiteral("IE"));
            r.modelo = QString::number(inteiro(QStringLiteral("mod")));
            r.serie = inteiro(QStringLiteral("serie"));
            r.nNF = inteiro(QStringLiteral("nNF"));
        }
        ref.refCTe = bruto(QStringLiteral("refCTe"));
        grupos().refECF(ref.RefECF);
    }
}

void TNFeR::lerPartes()
{
    const auto endereco = [this](TEndereco &e) {
        grupos().address(e);
        // An address without a country is in Brazil.
        if (e.cPais == 0)
            e.cPais = 1058;
        if (e.xPais.isEmpty())
            e.xPais = QStringLiteral("BRASIL");
    };

    if (extrai(1, QStringLiteral("emit"))) {
        TEmit &emitente = NFe.Emit;
        emitente.CNPJCPF = Leitor.rCampoCNPJCPF();
        grupos().issuer(emitente);
    }
    // Level 2 searches the group at level 1, so emit is cut again right before; the && keeps
    // enderEmit from being searched in an older group when emit is absent.
    if (extrai(1, QStringLiteral("emit")) && extrai(2, QStringLiteral("enderEmit")))
        endereco(NFe.Emit.EnderEmit);

    if (extrai(1, QStringLiteral("avulsa")))
        grupos().avulsa(NFe.Avulsa);

    if (!extrai(1, QStringLiteral("dest"))) {
        // With no recipient the tax indicator is set to non-contributor. The return ends the
        // method, so a reading that does not concern dest has to stand above it.
        NFe.Dest.indIEDest = inNaoContribuinte;
        return;
    }
    TDest &dest = NFe.Dest;
    const double v = NFe.infNFe.Versao();
    dest.CNPJCPF = Leitor.rCampoCNPJCPF();
    if (v >= 3.00)
        dest.idEstrangeiro = texto(QStringLiteral("idEstrangeiro"));
    dest.xNome = texto(QStringLiteral("xNome"));
    if (v >= 3.00)
        dest.indIEDest = codigo(StrToindIEDest, QStringLiteral("indIEDest"));
    dest.IE = texto(QStringLiteral("IE"));
    dest.ISUF = texto(QStringLiteral("ISUF"));
    if (v >= 3.00)
        dest.IM = texto(QStringLiteral("IM"));
    dest.Email = texto(QStringLiteral("email"));
    if (extrai(1, QStringLiteral("dest")) && extrai(2, QStringLiteral("enderDest")))
        endereco(dest.EnderDest);
}

void TNFeR::lerLocais()
{
    // Pick-up and delivery places share one reading. Unlike the addresses in lerPartes, they get
    // no default country here.
    const auto local = [this](TLocal &l) {
        l.CNPJCPF = Leitor.rCampoCNPJCPF();
        l.xNome = texto(QStringLiteral("xNome"));
        grupos().address(l);
        l.Email = texto(QStringLiteral("email"));
        l.IE = texto(QStringLiteral("IE"));
    };
    if (extrai(1, QStringLiteral("retirada")))
        local(NFe.Retirada);
    if (extrai(1, QStringLiteral("entrega")))
        local(NFe.Entrega);
    NFe.autXML.Clear();
    for (int n = 1; extrai(1, QStringLiteral("autXML"), n); ++n)
        NFe.autXML.New()->CNPJCPF = Leitor.rCampoCNPJCPF();
}

// Items are located by their own start tags, each read from a text that holds only that item,
// so that a group of one item is never taken from another.
void TNFeR::lerItens()
{
    // S keeps the full text while Arquivo may be swapped for single items; it is put back at the
    // end so that later level 1 reads see the document again.
    const QString S = Leitor.Arquivo;
    NFe.Det.Clear();
    const QString inicioItem = QStringLiteral("<det nItem=");
    const qsizetype p = S.indexOf(inicioItem);
    const qsizetype q = p < 0 ? -1 : S.indexOf(QLatin1String("<total"), p);
    // Items need both bounds. Without a first item or a totals tag behind it the list stays as
    // cleared above, with no error.
    if (p < 0 || q < 0)
        return;
    // The items are taken one after the other from the text between the first item and the
    // totals, without its line breaks. Only a text that has line breaks there is copied
    // without them: a large document is not copied again to read its items.
    QString semQuebras;
    QStringView D = QStringView(S).mid(p, q - p);
    if (D.contains(QLatin1String("\r\n"))) {
        semQuebras = D.toString();
        semQuebras.remove(QLatin1String("\r\n"));
        // Once D points into semQuebras its offsets no longer match S, which is why proximo then
        // leaves emS at -1.
        D = semQuebras;
    }
    // Each item read is taken off what is left, and the next one is searched from the start.
    // Items follow each other, so that is a walk along the text; only when something stands
    // between two items is the rest copied and the items taken out of the copy.
    QString copia;
    qsizetype emS = -1;     // where the item handed over last lies in S; -1 when not in S
    const auto proximo = [&]() {
        emS = -1;
        // A null copia means the walk along D is still going on. Once the copy exists it stays in
        // use to the end and D is not moved any more.
        if (copia.isNull()) {
            const qsizetype a = D.indexOf(inicioItem);
            if (a < 0)
                return QString();
            if (a == 0) {
                const qsizetype b = D.indexOf(QLatin1String("</det>"));
                const QStringView item = b < 0 ? D : D.left(b + 6);
                // item is a view into S as long as no line breaks were removed, so the distance
                // between the data pointers is its index in S.
                if (semQuebras.isNull())
                    emS = item.data() - S.constData();
                D = D.mid(item.size());
                return item.toString();
            }
            copia = D.toString();
        }
        const qsizetype a = copia.indexOf(inicioItem);
        if (a < 0)
            return QString();
        const qsizetype b = copia.indexOf(QLatin1String("</det>"), a);
        const QString item = b < 0 ? copia.mid(a) : copia.mid(a, b + 6 - a);
        copia.remove(copia.indexOf(item), item.size());
        return item;
    };
    // An item that lies in S as it is read is read there, level 1 limited to it (the reader
    // keeps the tags of S at hand); any other is read from a text of its own.
    struct SemLimite
    {
        TLeitor &leitor;
        // Runs when lerItens is left, by an exception too, so the limit set for one item does not
        // outlive the loop.
        ~SemLimite() { leitor.LimitarArquivo(0, -1); }
    } semLimite{Leitor};
    QString I = proximo();
    qsizetype IemS = emS;
    while (I.contains(inicioItem)) {
        if (IemS >= 0) {
            Leitor.Arquivo = S;
            Leitor.LimitarArquivo(IemS, I.size());
        } else {
            Leitor.Arquivo = QLatin1String("Item ") + I;
        }
        // 7 covers nItem= and its opening quote. In <det nItem="12"> the name is at 5, so a is 12,
        // the closing quote is at 14 and N is the two characters "12".
        const qsizetype a = I.indexOf(QLatin1String("nItem=")) + 7;
        const QString N = I.mid(a, I.indexOf(m_aspas, a) - a);
        // Called for its error alone: a number that does not convert stops the reading, and the
        // value is not used further.
        inteiroOuErro(N, QStringLiteral("nItem"));
        // The next item is fetched before this one is cut. That works because rExtrai reads
        // Leitor.Arquivo, already set for the current item, and N is a copy.
        I = proximo();
        IemS = emS;
        Leitor.rExtrai(1, QLatin1String("det nItem=") + m_aspas + N + m_aspas,
                       QStringLiteral("det"));
        TDetCollectionItem &det = *NFe.Det.New();
        // Numbered by position, not by the attribute: the first item gets 1 even if its nItem says
        // 5.
        det.Prod.nItem = NFe.Det.Count();
        // Must precede lerItem, which cuts prod and imposto and so replaces the group holding
        // infAdProd.
        det.infAdProd = texto(QStringLiteral("infAdProd"));
        lerItem(det);
    }
    Leitor.Arquivo = S;
}

void TNFeR::lerItem(TDetCollectionItem &det)
{
    // The three groups are siblings at level 2, each cut from the det at level 1. Tag names are
    // compared whole, so imposto does not pick up impostoDevol.
    if (extrai(2, QStringLiteral("prod")))
        lerProduto(det.Prod);
    if (extrai(2, QStringLiteral("imposto")))
        lerImposto(det);
    if (extrai(2, QStringLiteral("impostoDevol"))) {
        det.pDevol = valor(QStringLiteral("pDevol"));
        if (extrai(3, QStringLiteral("IPI")))
            det.vIPIDevol = valor(QStringLiteral("vIPIDevol"));
    }
}

void TNFeR::lerProduto(TProd &p)
{
    const double v = NFe.infNFe.Versao();
    // The plain fields come first because the cuts from NVE onward replace the current group.
    // Those lists are level 3 cuts of prod at level 2, so reading one does not disturb the next.
    p.cProd = texto(QStringLiteral("cProd"));
    p.cEAN = texto(QStringLiteral("cEAN"));
    p.xProd = texto(QStringLiteral("xProd"));
    p.NCM = texto(QStringLiteral("NCM"));
    p.CEST = texto(QStringLiteral("CEST"));
    if (v >= 4.00) {
        p.indEscala = codigo(StrToIndEscala, QStringLiteral("indEscala"));
        p.CNPJFab = texto(QStringLiteral("CNPJFab"));
        p.cBenef = texto(QStringLiteral("cBenef"));
    }
    p.EXTIPI = texto(QStringLiteral("EXTIPI"));
    p.CFOP = bruto(QStringLiteral("CFOP"));
    p.uCom = texto(QStringLiteral("uCom"));
    p.qCom = valor(QStringLiteral("qCom"));
    p.vUnCom = real(QStringLiteral("vUnCom"));
    p.vProd = valor(QStringLiteral("vProd"));
    p.cEANTrib = texto(QStringLiteral("cEANTrib"));
    p.uTrib = texto(QStringLiteral("uTrib"));
    p.qTrib = valor(QStringLiteral("qTrib"));
    p.vUnTrib = real(QStringLiteral("vUnTrib"));
    p.vFrete = valor(QStringLiteral("vFrete"));
    p.vSeg = valor(QStringLiteral("vSeg"));
    p.vDesc = valor(QStringLiteral("vDesc"));
    p.vOutro = valor(QStringLiteral("vOutro"));
    {
        // The indicator goes through a number, so "1" and "1.00" both give the code "1", and an
        // absent tag gives "0".
        bool ok = false;
        p.IndTot = StrToIndicadorTotal(
            ok, QString::number(qint64(Leitor.rCampo(tcDe2, QStringLiteral("indTot")).toDouble())));
    }
    p.xPed = texto(QStringLiteral("xPed"));
    p.nItemPed = texto(QStringLiteral("nItemPed"));
    p.nRECOPI = texto(QStringLiteral("nRECOPI"));
    p.nFCI = texto(QStringLiteral("nFCI"));

    p.NVE.Clear();
    // The cut of a simple tag holds the tag itself, so the field of the same name can be read from
    // it.
    for (int n = 1; extrai(3, QStringLiteral("NVE"), n); ++n)
        p.NVE.New()->NVE = texto(QStringLiteral("NVE"));

    p.DI.Clear();
    for (int n = 1; extrai(3, QStringLiteral("DI"), n); ++n) {
        TDICollectionItem &di = *p.DI.New();
        di.nDi = texto(QStringLiteral("nDI"));
        di.dDi = data(QStringLiteral("dDI"));
        di.xLocDesemb = texto(QStringLiteral("xLocDesemb"));
        di.UFDesemb = texto(QStringLiteral("UFDesemb"));
        di.dDesemb = data(QStringLiteral("dDesemb"));
        di.tpViaTransp = codigoInteiro(StrToTipoViaTransp, QStringLiteral("tpViaTransp"));
        di.vAFRMM = valor(QStringLiteral("vAFRMM"));
        di.tpIntermedio = codigoInteiro(StrToTipoIntermedio, QStringLiteral("tpIntermedio"));
        di.CNPJ = Leitor.rCampoCNPJCPF();
        di.UFTerceiro = texto(QStringLiteral("UFTerceiro"));
        di.cExportador = texto(QStringLiteral("cExportador"));
        di.adi.Clear();
        for (int m = 1; extrai(4, QStringLiteral("adi"), m); ++m)
            grupos().adi(*di.adi.New());
    }

    p.detExport.Clear();
    for (int n = 1; extrai(3, QStringLiteral("detExport"), n); ++n) {
        TdetExportCollectionItem &e = *p.detExport.New();
        e.nDraw = texto(QStringLiteral("nDraw"));
        // nDraw is read before this cut because the cut replaces detExport as the current group.
        // When exportInd is absent Grupo becomes empty, and the three fields below read as empty
        // and zero.
        extrai(4, QStringLiteral("exportInd"));
        e.nRE = texto(QStringLiteral("nRE"));
        e.chNFe = texto(QStringLiteral("chNFe"));
        e.qExport = valor(QStringLiteral("qExport"));
    }

    p.rastro.Clear();
    for (int n = 1; extrai(3, QStringLiteral("rastro"), n); ++n)
        grupos().rastro(*p.rastro.New());

    if (extrai(3, QStringLiteral("veicProd")))
        grupos().veicProd(p.veicProd);

    p.med.Clear();
    for (int n = 1; extrai(3, QStringLiteral("med"), n); ++n) {
        TmedCollectionItem &m = *p.med.New();
        m.cProdANVISA = texto(QStringLiteral("cProdANVISA"));
        m.xMotivoIsencao = texto(QStringLiteral("xMotivoIsencao"));
        m.nLote = texto(QStringLiteral("nLote"));
        m.qLote = valor(QStringLiteral("qLote"));
        m.dFab = data(QStringLiteral("dFab"));
        m.dVal = data(QStringLiteral("dVal"));
        m.vPMC = valor(QStringLiteral("vPMC"));
    }

    p.arma.Clear();
    for (int n = 1; extrai(3, QStringLiteral("arma"), n); ++n) {
        TarmaCollectionItem &a = *p.arma.New();
        a.tpArma = codigo(StrToTipoArma, QStringLiteral("tpArma"));
        a.nSerie = texto(QStringLiteral("nSerie"));
        a.nCano = texto(QStringLiteral("nCano"));
        a.descr = texto(QStringLiteral("descr"));
    }

    if (extrai(3, QStringLiteral("comb"))) {
        TComb &c = p.comb;
        c.cProdANP = inteiro(QStringLiteral("cProdANP"));
        c.pMixGN = valor(QStringLiteral("pMixGN"));
        c.descANP = texto(QStringLiteral("descANP"));
        c.pGLP = valor(QStringLiteral("pGLP"));
        c.pGNn = valor(QStringLiteral("pGNn"));
        c.pGNi = valor(QStringLiteral("pGNi"));
        c.vPart = valor(QStringLiteral("vPart"));
        c.CODIF = bruto(QStringLiteral("CODIF"));
        c.qTemp = valor(QStringLiteral("qTemp"));
        c.UFcons = texto(QStringLiteral("UFCons"));
        c.ICMSCons.UFcons = texto(QStringLiteral("UFCons"));
        if (extrai(4, QStringLiteral("CIDE")))
            grupos().CIDE(c.CIDE);
        if (extrai(4, QStringLiteral("encerrante")))
            grupos().encerrante(c.encerrante);
        if (extrai(4, QStringLiteral("ICMSComb")))
            grupos().ICMSComb(c.ICMS);
        if (extrai(4, QStringLiteral("ICMSInter")))
            grupos().ICMSInter(c.ICMSInter);
        if (extrai(4, QStringLiteral("ICMSCons")))
            grupos().ICMSCons(c.ICMSCons);
    }
}

void TNFeR::lerImposto(TDetCollectionItem &det)
{
    TImposto &imp = det.Imposto;
    // vTotTrib is a field of imposto itself and is read before the first level 3 cut. The tax
    // groups below are each cut from imposto at level 2, and one that is absent leaves its record
    // as it was.
    imp.vTotTrib = valor(QStringLiteral("vTotTrib"));
    if (extrai(3, QStringLiteral("ICMS")))
        lerICMS(imp.ICMS);
    if (extrai(3, QStringLiteral("ICMSUFDest"))) {
        TICMSUFDest &d = imp.ICMSUFDest;
        d.vBCUFDest = valor(QStringLiteral("vBCUFDest"));
        d.vBCFCPUFDest = valor(QStringLiteral("vBCFCPUFDest"));
        d.pFCPUFDest = valor(QStringLiteral("pFCPUFDest"));
        d.pICMSUFDest = valor(QStringLiteral("pICMSUFDest"));
        d.pICMSInter = valor(QStringLiteral("pICMSInter"));
        d.pICMSInterPart = valor(QStringLiteral("pICMSInterPart"));
        d.vFCPUFDest = valor(QStringLiteral("vFCPUFDest"));
        d.vICMSUFDest = valor(QStringLiteral("vICMSUFDest"));
        d.vICMSUFRemet = valor(QStringLiteral("vICMSUFRemet"));
    }
    if (extrai(3, QStringLiteral("IPI"))) {
        TIPI &ipi = imp.IPI;
        ipi.clEnq = texto(QStringLiteral("clEnq"));
        ipi.CNPJProd = texto(QStringLiteral("CNPJProd"));
        ipi.cSelo = texto(QStringLiteral("cSelo"));
        ipi.qSelo = inteiro(QStringLiteral("qSelo"));
        ipi.cEnq = texto(QStringLiteral("cEnq"));
        // Without a sub-group the situation follows the direction of the invoice.
        ipi.CST = NFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
        // IPITrib and IPINT lie inside IPI but are cut at level 3, straight from imposto. The
        // fields of IPI therefore have to be read before, and IPINT can still be found after
        // IPITrib has taken the level.
        if (extrai(3, QStringLiteral("IPITrib"))) {
            ipi.CST = codigo(StrToCstIpi, QStringLiteral("CST"));
            ipi.vBC = valor(QStringLiteral("vBC"));
            ipi.qUnid = valor(QStringLiteral("qUnid"));
            ipi.vUnid = valor(QStringLiteral("vUnid"));
            ipi.pIPI = valor(QStringLiteral("pIPI"));
            ipi.vIPI = valor(QStringLiteral("vIPI"));
        }
        if (extrai(3, QStringLiteral("IPINT")))
            ipi.CST = codigo(StrToCstIpi, QStringLiteral("CST"));
    }
    if (extrai(3, QStringLiteral("II")))
        grupos().II(imp.II);
    if (extrai(3, QStringLiteral("PIS"))) {
        TPIS &p = imp.PIS;
        // The variants of PIS use different fields; reading them all from the outer group covers
        // each variant, and the amounts it lacks become 0. The same goes for COFINS.
        p.CST = codigo(StrToCstPis, QStringLiteral("CST"));
        p.vBC = valor(QStringLiteral("vBC"));
        p.pPIS = valor(QStringLiteral("pPIS"));
        p.vPIS = valor(QStringLiteral("vPIS"));
        p.qBCProd = valor(QStringLiteral("qBCProd"));
        p.vAliqProd = valor(QStringLiteral("vAliqProd"));
    }
    if (extrai(3, QStringLiteral("PISST"))) {
        TPISST &p = imp.PISST;
        p.vBc = valor(QStringLiteral("vBC"));
        p.pPis = valor(QStringLiteral("pPIS"));
        p.qBCProd = valor(QStringLiteral("qBCProd"));
        p.vAliqProd = valor(QStringLiteral("vAliqProd"));
        p.vPIS = valor(QStringLiteral("vPIS"));
    }
    if (extrai(3, QStringLiteral("COFINS"))) {
        TCOFINS &c = imp.COFINS;
        c.CST = codigo(StrToCstCofins, QStringLiteral("CST"));
        c.vBC = valor(QStringLiteral("vBC"));
        c.pCOFINS = valor(QStringLiteral("pCOFINS"));
        c.qBCProd = valor(QStringLiteral("qBCProd"));
        c.vAliqProd = valor(QStringLiteral("vAliqProd"));
        c.vCOFINS = valor(QStringLiteral("vCOFINS"));
    }
    if (extrai(3, QStringLiteral("COFINSST"))) {
        TCOFINSST &c = imp.COFINSST;
        c.vBC = valor(QStringLiteral("vBC"));
        c.pCOFINS = valor(QStringLiteral("pCOFINS"));
        c.qBCProd = valor(QStringLiteral("qBCProd"));
        c.vAliqProd = valor(QStringLiteral("vAliqProd"));
        c.vCOFINS = valor(QStringLiteral("vCOFINS"));
    }
    if (extrai(3, QStringLiteral("ISSQN")))
        grupos().ISSQN(imp.ISSQN);
}

void TNFeR::lerICMS(TICMS &i)
{
    // One flat list serves the ICMS variants: the cut holds the outer ICMS group, and an amount
    // its variant does not have reads as 0. Names are compared with their ">", so vBC does not
    // take the value of vBCST or vBCFCP.
    i.orig = codigo(StrToOrigemMercadoria, QStringLiteral("orig"));
    i.CST = codigo(StrToCSTIcms, QStringLiteral("CST"));
    i.CSOSN = codigoInteiro(StrToCSOSNIcms, QStringLiteral("CSOSN"));
    i.modBC = codigo(StrToDeterminacaoBaseIcms, QStringLiteral("modBC"));
    i.pRedBC = valor(QStringLiteral("pRedBC"));
    i.vBC = valor(QStringLiteral("vBC"));
    i.pICMS = valor(QStringLiteral("pICMS"));
    i.vICMSOp = valor(QStringLiteral("vICMSOp"));
    i.pDif = valor(QStringLiteral("pDif"));
    i.vICMSDif = valor(QStringLiteral("vICMSDif"));
    i.vICMS = valor(QStringLiteral("vICMS"));
    i.vBCFCP = valor(QStringLiteral("vBCFCP"));
    i.pFCP = valor(QStringLiteral("pFCP"));
    i.vFCP = valor(QStringLiteral("vFCP"));
    i.modBCST = codigo(StrToDeterminacaoBaseIcmsST, QStringLiteral("modBCST"));
    i.pMVAST = valor(QStringLiteral("pMVAST"));
    i.pRedBCST = valor(QStringLiteral("pRedBCST"));
    i.vBCST = valor(QStringLiteral("vBCST"));
    i.pICMSST = valor(QStringLiteral("pICMSST"));
    i.vICMSST = valor(QStringLiteral("vICMSST"));
    i.vBCFCPST = valor(QStringLiteral("vBCFCPST"));
    i.pFCPST = valor(QStringLiteral("pFCPST"));
    i.vFCPST = valor(QStringLiteral("vFCPST"));
    i.UFST = texto(QStringLiteral("UFST"));
    i.pBCOp = valor(QStringLiteral("pBCOp"));
    i.vBCSTRet = valor(QStringLiteral("vBCSTRet"));
    i.vICMSSTRet = valor(QStringLiteral("vICMSSTRet"));
    i.vICMSDeson = valor(QStringLiteral("vICMSDeson"));
    i.vBCFCPSTRet = valor(QStringLiteral("vBCFCPSTRet"));
    i.pFCPSTRet = valor(QStringLiteral("pFCPSTRet"));
    i.vFCPSTRet = valor(QStringLiteral("vFCPSTRet"));
    i.pST = valor(QStringLiteral("pST"));
    i.motDesICMS = codigo(StrToMotivoDesoneracaoICMS, QStringLiteral("motDesICMS"));
    i.pCredSN = valor(QStringLiteral("pCredSN"));
    i.vCredICMSSN = valor(QStringLiteral("vCredICMSSN"));
    i.vBCSTDest = valor(QStringLiteral("vBCSTDest"));
    i.vICMSSTDest = valor(QStringLiteral("vICMSSTDest"));
    i.pRedBCEfet = valor(QStringLiteral("pRedBCEfet"));
    i.vBCEfet = valor(QStringLiteral("vBCEfet"));
    i.pICMSEfet = valor(QStringLiteral("pICMSEfet"));
    i.vICMSEfet = valor(QStringLiteral("vICMSEfet"));
    i.vICMSSubstituto = valor(QStringLiteral("vICMSSubstituto"));
    // Comes after the flat list because the cut replaces the outer ICMS group, and so that what is
    // set here stands over what was read there. ICMSST is tried when ICMSPart is not found.
    if (extrai(4, QStringLiteral("ICMSPart")))
        grupos().ICMSPart(i);
    else if (extrai(4, QStringLiteral("ICMSST")))
        grupos().ICMSST(i);
}

void TNFeR::lerTotal()
{
    if (!extrai(1, QStringLiteral("total")))
        return;
    if (extrai(2, QStringLiteral("ICMSTot")))
        grupos().ICMSTot(NFe.Total.ICMSTot);
    if (extrai(2, QStringLiteral("ISSQNtot")))
        grupos().ISSQNtot(NFe.Total.ISSQNtot, NFe.infNFe.Versao() >= 3.00);
    if (extrai(2, QStringLiteral("retTrib")))
        grupos().retTrib(NFe.Total.retTrib);
}

void TNFeR::lerTransporte()
{
    if (!extrai(1, QStringLiteral("transp")))
        return;
    TTransp &t = NFe.Transp;
    t.modFrete = codigo(StrToModalidadeFrete, QStringLiteral("modFrete"));
    t.vagao = texto(QStringLiteral("vagao"));
    t.balsa = texto(QStringLiteral("balsa"));
    if (extrai(2, QStringLiteral("transporta"))) {
        TTransporta &c = t.Transporta;
        c.CNPJCPF = Leitor.rCampoCNPJCPF();
        grupos().transporta(c);
    }
    if (extrai(2, QStringLiteral("retTransp"))) {
        TretTransp &r = t.retTransp;
        grupos().retTransp(r);
        // Stricter than cMunFG in ide: once retTransp is there, an empty or non-numeric code stops
        // the whole reading with a ConversionError, where ide takes it as 0.
        r.cMunFG = inteiroOuErro(texto(QStringLiteral("cMunFG")), QStringLiteral("cMunFG"));
    }
    if (extrai(2, QStringLiteral("veicTransp")))
        grupos().vehicle(t.veicTransp);
    t.Reboque.Clear();
    for (int n = 1; extrai(2, QStringLiteral("reboque"), n); ++n)
        grupos().vehicle(*t.Reboque.New());
    t.Vol.Clear();
    for (int n = 1; extrai(2, QStringLiteral("vol"), n); ++n) {
        TVolCollectionItem &v = *t.Vol.New();
        grupos().vol(v);
        // Seals are counted per volume, since level 3 is cut from the vol at level 2; the outer
        // loop goes back to transp at level 1 and is not affected.
        for (int m = 1; extrai(3, QStringLiteral("lacres"), m); ++m)
            v.Lacres.New()->nLacre = texto(QStringLiteral("nLacre"));
    }
}

void TNFeR::lerCobranca()
{
    // cobr is used as a test of presence: fat and dup are then cut at level 1, that is, from the
    // whole text and not from inside cobr.
    if (!extrai(1, QStringLiteral("cobr")))
        return;
    TCobr &c = NFe.Cobr;
    if (extrai(1, QStringLiteral("fat")))
        grupos().fat(c.Fat);
    c.Dup.Clear();
    for (int n = 1; extrai(1, QStringLiteral("dup"), n); ++n)
        grupos().dup(*c.Dup.New());
}

void TNFeR::lerPagamentos()
{
    const double v = NFe.infNFe.Versao();
    // Below 3.00 there is nothing to read and the list is left as it was, not cleared.
    if (v < 3.00)
        return;
    TpagCollection &lista = NFe.pag;
    lista.Clear();
    if (v >= 4.00 && extrai(1, QStringLiteral("pag")))
        lista.vTroco = valor(QStringLiteral("vTroco"));
    // From 4.00 on one pag encloses vTroco and the detPag entries; in 3.x each pag is itself a
    // payment. Level 1 finds either kind in the whole text.
    const QString grupo = v >= 4.00 ? QStringLiteral("detPag") : QStringLiteral("pag");
    for (int n = 1; extrai(1, grupo, n); ++n) {
        TpagCollectionItem &p = *lista.New();
        p.indPag = codigo(StrToIndicadorPagamento, QStringLiteral("indPag"));
        p.tPag = codigo(StrToFormaPagamento, QStringLiteral("tPag"));
        p.vPag = valor(QStringLiteral("vPag"));
        if (extrai(2, QStringLiteral("card"))) {
            p.tpIntegra = codigo(StrTotpIntegra, QStringLiteral("tpIntegra"));
            p.CNPJ = texto(QStringLiteral("CNPJ"));
            p.tBand = codigo(StrToBandeiraCartao, QStringLiteral("tBand"));
            p.cAut = texto(QStringLiteral("cAut"));
        }
    }
}

void TNFeR::lerInfAdic()
{
    if (!extrai(1, QStringLiteral("infAdic")))
        return;
    TInfAdic &i = NFe.InfAdic;
    i.infAdFisco = texto(QStringLiteral("infAdFisco"));
    i.infCpl = texto(QStringLiteral("infCpl"));
    // Observations for the taxpayer and for the tax office alike: a field name and a text.
    const auto observacoes = [this](auto &lista, const QString &grupo) {
        // The list type is left open, so one lambda serves both lists. xCampo is an attribute on
        // the opening tag of the cut group, so rAtributo finds it without a tag to start from.
        lista.Clear();
        for (int n = 1; extrai(2, grupo, n); ++n) {
            auto &o = *lista.New();
            o.xCampo = Leitor.rAtributo(QStringLiteral("xCampo")).toString();
            o.xTexto = texto(QStringLiteral("xTexto"));
        }
    };
    observacoes(i.obsCont, QStringLiteral("obsCont"));
    observacoes(i.obsFisco, QStringLiteral("obsFisco"));
    i.procRef.Clear();
    for (int n = 1; extrai(2, QStringLiteral("procRef"), n); ++n) {
        TprocRefCollectionItem &p = *i.procRef.New();
        p.nProc = texto(QStringLiteral("nProc"));
        p.indProc = codigo(StrToIndicadorProcesso, QStringLiteral("indProc"));
    }
}

void TNFeR::lerOutrosGrupos()
{
    if (extrai(1, QStringLiteral("exporta")))
        grupos().exporta(NFe.exporta);
    if (extrai(1, QStringLiteral("compra")))
        grupos().compra(NFe.compra);
    if (extrai(1, QStringLiteral("cana"))) {
        TCana &c = NFe.cana;
        grupos().cana(c);
        c.fordia.Clear();
        for (int n = 1; extrai(2, QStringLiteral("forDia"), n); ++n) {
            TForDiaCollectionItem &f = *c.fordia.New();
            // dia is required: an absent attribute reads as empty and raises, whereas an absent
            // qtde is 0.
            f.dia = inteiroOuErro(Leitor.rAtributo(QStringLiteral("dia")).toString(),
                                  QStringLiteral("dia"));
            f.qtde = valor(QStringLiteral("qtde"));
        }
        c.deduc.Clear();
        for (int n = 1; extrai(2, QStringLiteral("deduc"), n); ++n) {
            TDeducCollectionItem &d = *c.deduc.New();
            d.xDed = texto(QStringLiteral("xDed"));
            d.vDed = valor(QStringLiteral("vDed"));
        }
    }
    if (extrai(1, QStringLiteral("infRespTec"))) {
        TinfRespTec &r = NFe.infRespTec;
        r.CNPJ = texto(QStringLiteral("CNPJ"));
        r.xContato = texto(QStringLiteral("xContato"));
        r.email = texto(QStringLiteral("email"));
        r.fone = texto(QStringLiteral("fone"));
        r.idCSRT = inteiro(QStringLiteral("idCSRT"));
        r.hashCSRT = texto(QStringLiteral("hashCSRT"));
    }
}

void TNFeR::lerAssinaturaEProtocolo()
{
    // The signature fields are read from the whole text, so the group left by earlier cuts is
    // replaced. Each call takes the first match in the document.
    Leitor.Grupo = Leitor.Arquivo;
    TSignature &s = NFe.signature;
    s.URI = Leitor.rAtributo(QStringLiteral("Reference URI=")).toString();
    s.DigestValue = texto(QStringLiteral("DigestValue"));
    s.SignatureValue = texto(QStringLiteral("SignatureValue"));
    s.X509Certificate = texto(QStringLiteral("X509Certificate"));
    // Cleared first so that an unsigned document does not keep the digest of an earlier reading.
    s.signedElementDigest.clear();
    if (!s.DigestValue.isEmpty()) {
        const QString &xml = Leitor.Arquivo;
        // The character class keeps infNFeSupl, which begins with the same letters, from being
        // taken for infNFe.
        static const QRegularExpression abertura(QStringLiteral("<infNFe[\\s>]"));
        const qsizetype inicio = xml.indexOf(abertura);
        const QString fechamento = QStringLiteral("</infNFe>");
        const qsizetype fim = xml.indexOf(fechamento, inicio);
        // The slice reaches from the "<" of the start tag through the ">" of the end tag: with
        // inicio 100 and fim 500 it is 500 + 9 - 100 = 409 characters. If either tag is not found
        // the digest stays empty.
        if (inicio >= 0 && fim > inicio)
            s.signedElementDigest = TSignature::digestOf(
                QStringView(xml).mid(inicio, fim + fechamento.size() - inicio));
    }

    if (extrai(1, QStringLiteral("infNFeSupl"))) {
        // The raw text is needed here because semCData has to see the CDATA marks and undoes the
        // entities itself.
        NFe.infNFeSupl.qrCode = semCData(bruto(QStringLiteral("qrCode")));
        NFe.infNFeSupl.urlChave = texto(QStringLiteral("urlChave"));
    }
    if (extrai(1, QStringLiteral("protNFe"))) {
        // A bare NFe has no protocol group, and procNFe then keeps what it held. The tpAmb and
        // chNFe read here are those of the protocol, not of the invoice.
        TProcNFe &p = NFe.procNFe;
        p.tpAmb = codigo(StrToTipoAmbiente, QStringLiteral("tpAmb"));
        p.verAplic = texto(QStringLiteral("verAplic"));
        p.chNFe = texto(QStringLiteral("chNFe"));
        p.dhRecbto = dataHora(QStringLiteral("dhRecbto"));
        p.nProt = texto(QStringLiteral("nProt"));
        p.digVal = texto(QStringLiteral("digVal"));
        p.cStat = inteiro(QStringLiteral("cStat"));
        p.xMotivo = texto(QStringLiteral("xMotivo"));
        p.cMsg = inteiro(QStringLiteral("cMsg"));
        p.xMsg = texto(QStringLiteral("xMsg"));
    }
}
