/*
 * Reads XML as plain text: a load call fills Arquivo, rExtrai cuts one group out of it, and rCampo
 * and rAtributo take values from that cut. The cut is kept twice, as the string Grupo for the
 * field readers and as a place in m_niveis[nivel] from which the next deeper level cuts. A caller
 * therefore works from the outside in and reads what it needs from a group before it cuts another.
 */
#include "fiscal/model/Leitor.h"

#include "fiscal/model/FiscalRoutines.h"
#include "fiscal/model/FiscalText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace {

// Slots 0 to 10; slot 0 stays unused because level 1 reads Arquivo itself. A slot not yet cut is
// an empty text, so a deeper read from it finds nothing.
constexpr int kNiveis = 11;

// Delphi-style 1-based search: the position of sub in s, 0 when absent.
qsizetype pos1(const QString &sub, QStringView s)
{
    return s.indexOf(sub) + 1;
}

// Delphi-style Copy(s, index, count) with 1-based index.
QStringView copy1(QStringView s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QStringView();
    return s.mid(index - 1, count);
}

// Where "<" + tag + after starts in the text, or -1.
qsizetype indexOfTag(QStringView texto, const QString &tag, char16_t after)
{
    for (qsizetype p = texto.indexOf(QLatin1Char('<')); p >= 0;
         p = texto.indexOf(QLatin1Char('<'), p + 1)) {
        const QStringView resto = texto.mid(p + 1);
        if (resto.startsWith(tag) && resto.size() > tag.size() && resto[tag.size()] == after)
            return p;
    }
    return -1;
}

int number(const QString &text, const QString &content)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || text.isEmpty() || !FiscalText::isAllDigits(text))
        throw ConversionError(QStringLiteral("'%1' não é uma data ou hora válida").arg(content));
    return v;
}

// y, m and d are 0-based offsets into content: 0, 5, 8 fit "2024-03-15" and 6, 3, 0 fit
// "15/03/2024". A content too short gives an empty piece, which number() rejects.
QDate dateOf(const QString &content, int y, int m, int d)
{
    const QDate date(number(content.mid(y, 4), content), number(content.mid(m, 2), content),
                     number(content.mid(d, 2), content));
    if (!date.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(content));
    return date;
}

QTime timeOf(const QString &content, int h, int n, int s)
{
    const QTime time(number(content.mid(h, 2), content), number(content.mid(n, 2), content),
                     number(content.mid(s, 2), content));
    if (!time.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma hora válida").arg(content));
    return time;
}

bool mesmoCaractereSemCaixa(QChar a, QChar b)
{
    if (a == b)
        return true;
    // ASCII pairs are settled by arithmetic, 'A' (65) + 32 = 'a' (97). With one character outside
    // ASCII the full folding decides, since such a character can fold to a plain letter, as the
    // Kelvin sign does to "k".
    if (a.unicode() < 128 && b.unicode() < 128) {
        const auto minuscula = [](char16_t c) -> char16_t {
            return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        };
        return minuscula(a.unicode()) == minuscula(b.unicode());
    }
    return a.toCaseFolded() == b.toCaseFolded();
}

// The first place of the tag text (which starts with "<") in the group, ignoring case as
// Qt's case-insensitive search does. Fields are looked up by the thousand in a document, so
// the search runs from one "<" to the next instead of folding every character.
qsizetype indiceSemCaixa(QStringView texto, QStringView agulha)
{
    if (agulha.isEmpty() || agulha.front() != QLatin1Char('<'))
        return texto.indexOf(agulha, 0, Qt::CaseInsensitive);
    // Last place where the needle still fits, which keeps texto[p + i] in range. It is negative
    // for a text shorter than the needle, and the loop then does not run.
    const qsizetype ultimo = texto.size() - agulha.size();
    for (qsizetype p = texto.indexOf(QLatin1Char('<')); p >= 0 && p <= ultimo;
         p = texto.indexOf(QLatin1Char('<'), p + 1)) {
        qsizetype i = 1;
        while (i < agulha.size() && mesmoCaractereSemCaixa(texto[p + i], agulha[i]))
            ++i;
        if (i == agulha.size())
            return p;
    }
    return -1;
}

} // namespace

TLeitor::TLeitor() : m_niveis(kNiveis) {}

bool TLeitor::CarregarArquivo(const QString &CaminhoArquivo)
{
    Arquivo = FiscalText::joinLines(FiscalText::splitLines(
        FiscalText::readTextFile(CaminhoArquivo)));
    return true;
}

bool TLeitor::CarregarArquivo(QIODevice &Stream)
{
    Arquivo = QString::fromUtf8(Stream.readAll());
    return true;
}

// Looks for the closing tag first, cuts the text just behind it and then seeks the start tag
// inside that piece, so a start tag beyond the first closing tag is not taken. TagInicio may carry
// an attribute, such as det nItem="3", in which case TagFim has to name the bare tag.
QString TLeitor::rExtrai(int nivel, const QString &TagInicio, const QString &TagFim, int item)
{
    if (nivel < 1 || nivel >= kNiveis)
        throw Error(QStringLiteral("Nível de leitura fora do intervalo (%1)").arg(nivel));
    QString fim = TagFim.trimmed();
    if (fim.isEmpty())
        fim = TagInicio.trimmed();
    const QString inicio = TagInicio.trimmed();
    const QString fechamento = QLatin1String("</") + fim + QLatin1Char('>');
    const QString fechamentoPrefixado = QLatin1String("</") + fim + QLatin1Char(':');

    // Level 1 reads the whole text; a deeper level reads the group its upper level cut out.
    // Groups are places in the text, so reading the items of a large document copies none
    // of it but the group it hands back.
    const Nivel base = nivel == 1 ? Nivel{Arquivo, 0, Arquivo.size()} : m_niveis[nivel - 1];
    QStringView w = base.texto();
    Grupo.clear();

    // Skip the occurrences before the wanted one: w then starts after their closing tags.
    for (int i = 1; i < item; ++i)
        w = copy1(w, pos1(fechamento, w) + fim.size() + 3, w.size());

    // A closing tag is fim.size() + 3 characters long: for "det" found at 50 it fills 50 to 55, so
    // the skipping above resumes at 56. The cut below keeps one character more than the tag, and
    // the final one at resultado ends exactly on its ">".
    qsizetype a = pos1(fechamento, w);
    if (a == 0)
        a = pos1(fechamentoPrefixado, w);
    w = copy1(w, 1, a + fim.size() + 3);

    // The bare form wins over one with attributes, even when the latter stands earlier in w; the
    // form with a colon is the last resort.
    qsizetype inicioGrupo = indexOfTag(w, inicio, u'>');
    if (inicioGrupo < 0)
        inicioGrupo = indexOfTag(w, inicio, u' ');
    if (inicioGrupo < 0)
        inicioGrupo = indexOfTag(w, inicio, u':');
    // Grupo is already empty here, but m_niveis[nivel] still holds its former cut. A caller must
    // test the result before it goes a level deeper, or it would read inside the old group.
    if (inicioGrupo < 0)
        return QString();

    w = w.mid(inicioGrupo);
    qsizetype b = pos1(fechamento, w);
    if (b == 0)
        b = pos1(fechamentoPrefixado, w);
    QStringView resultado = copy1(w, 1, b + fim.size() + 2);
    while (!resultado.isEmpty() && resultado.back().unicode() <= 32)
        resultado.chop(1);
    const QStringView fonte(base.fonte);
    // The views all point into the buffer of base.fonte, so the difference of the data pointers is
    // the offset of the group. An empty view may have no pointer to subtract, hence the 0.
    m_niveis[nivel] = Nivel{base.fonte, resultado.isEmpty() ? 0 : resultado.data() - fonte.data(),
                            resultado.size()};
    Grupo = resultado.toString();
    return Grupo;
}

QVariant TLeitor::rCampo(TpcnTipoCampo Tipo, const QString &aTAG, const QString &TAGparada)
{
    const QString TAG = aTAG.trimmed().toUpper();
    const QString abertura = QLatin1Char('<') + TAG + QLatin1Char('>');
    const qsizetype b = indiceSemCaixa(Grupo, abertura);
    qsizetype c = b;
    // TAGparada turns the field down when it begins behind the stop tag: with the field at 120 and
    // the stop tag at 80, c < b and conteudo stays empty. A stop tag not in the group imposes
    // nothing.
    if (!TAGparada.trimmed().isEmpty()) {
        c = indiceSemCaixa(Grupo, QLatin1Char('<') + TAGparada.trimmed().toUpper()
                                      + QLatin1Char('>'));
        if (c < 0)
            c = b;
    }
    QString conteudo;
    if (b >= 0 && c >= b) {
        const qsizetype inicio = b + abertura.size();
        const qsizetype fim = indiceSemCaixa(Grupo, QLatin1String("</") + TAG + QLatin1Char('>'));
        if (fim >= inicio)
            conteudo = Grupo.mid(inicio, fim - inicio).trimmed();
    }

    switch (Tipo) {
    case tcStr:
        return DecodificarTextoXML(conteudo);
    case tcEsp:
        return conteudo;
    case tcInt: {
        bool ok = false;
        const int v = Format::onlyDigits(conteudo).toInt(&ok);
        return ok ? v : 0;
    }
    case tcDe2: case tcDe3: case tcDe4: case tcDe6: case tcDe10: {
        QString t = conteudo.trimmed();
        // A decimal comma is accepted, "12,5" giving 12.5. With a thousands point as well,
        // "1.234,56" becomes "1.234.56", which does not convert and reads as 0.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? v : 0.0;
    }
    default:
        break;
    }

    if (Tipo == tcBoolStr || Tipo == tcStrOrig || Tipo == tcNumStr)
        throw Error(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(TAG, conteudo));
    if (conteudo.isEmpty())
        return QDateTime();
    const QDate zero = fiscalZeroDate();
    switch (Tipo) {
    case tcDat:
        return QDateTime(dateOf(conteudo, 0, 5, 8), QTime(0, 0));
    case tcDatHor:
        return QDateTime(dateOf(conteudo, 0, 5, 8), timeOf(conteudo, 11, 14, 17));
    case tcHor:
        return QDateTime(zero, timeOf(conteudo, 0, 3, 6));
    case tcDatCFe:
        return QDateTime(dateOf(conteudo, 0, 4, 6), QTime(0, 0));
    case tcHorCFe:
        return QDateTime(zero, timeOf(conteudo, 0, 2, 4));
    case tcDatVcto:
        return QDateTime(dateOf(conteudo, 6, 3, 0), QTime(0, 0));
    case tcDatHorCFe:
        return QDateTime(dateOf(conteudo, 0, 4, 6), timeOf(conteudo, 8, 10, 12));
    default:
        return QVariant();
    }
}

QString TLeitor::rCampoCNPJCPF(const QString &TAGparada)
{
    const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).toString().trimmed();
    if (!cnpj.isEmpty())
        return cnpj;
    return rCampo(tcStr, QStringLiteral("CPF"), TAGparada).toString().trimmed();
}

QVariant TLeitor::rAtributo(const QString &Atributo, const QString &Tag)
{
    const QString nome = Atributo.trimmed();
    if (nome.isEmpty())
        return QString();

    auto localizar = [&](qsizetype de) {
        if (nome.endsWith(QLatin1Char('=')))
            return Grupo.indexOf(nome, de);
        const qsizetype p = Grupo.indexOf(nome + QLatin1Char('='), de);
        return p >= 0 ? p : Grupo.indexOf(nome + QLatin1Char(' '), de);
    };
    qsizetype p = localizar(0);
    // Tag moves the search on when the first hit lies before it: with a versao on nfeProc and
    // another on infNFe, Tag infNFe selects the second. If none follows the tag, the answer is
    // empty.
    if (!Tag.isEmpty()) {
        const qsizetype a = Grupo.indexOf(Tag);
        if (a >= 0 && p >= 0 && p < a)
            p = localizar(a);
    }
    if (p < 0)
        return QString();

    // Read in place: the group is often the whole document.
    const QStringView resto = QStringView(Grupo).mid(p + nome.size()).trimmed();
    const qsizetype duplas = resto.indexOf(QLatin1Char('"'));
    const qsizetype simples = resto.indexOf(QLatin1Char('\''));
    QChar aspas = QLatin1Char('"');
    if (simples >= 0 && (duplas < 0 || simples < duplas))
        aspas = QLatin1Char('\'');
    const qsizetype abre = resto.indexOf(aspas);
    if (abre < 0)
        return QString();
    const QStringView valor = resto.mid(abre + 1).trimmed();
    const qsizetype fecha = valor.indexOf(aspas);
    if (fecha <= 0)
        return QString();
    return DecodificarTextoXML(valor.left(fecha).toString());
}

int TLeitor::PosLast(const QString &SubStr, const QString &S)
{
    if (SubStr.isEmpty())
        return 0;
    return int(S.lastIndexOf(SubStr) + 1);
}
