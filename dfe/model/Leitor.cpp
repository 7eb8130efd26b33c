#include "dfe/model/Leitor.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/XmlTagIndex.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

#include <algorithm>

namespace {

constexpr int kNiveis = 11;

bool mesmoTexto(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

bool soAscii(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; });
}

int number(const QString &text, const QString &content)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || text.isEmpty() || !FiscalText::isAllDigits(text))
        throw ConversionError(QStringLiteral("'%1' não é uma data ou hora válida").arg(content));
    return v;
}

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

// The first place of the tag text (which starts with "<") in the group, ignoring case as
// Qt's case-insensitive search does. Fields are looked up by the thousand in a document, so
// the search runs from one "<" to the next instead of folding every character.
qsizetype indiceSemCaixa(QStringView texto, QStringView agulha)
{
    if (agulha.isEmpty() || agulha.front() != QLatin1Char('<'))
        return texto.indexOf(agulha, 0, Qt::CaseInsensitive);
    const qsizetype ultimo = texto.size() - agulha.size();
    for (qsizetype p = texto.indexOf(QLatin1Char('<')); p >= 0 && p <= ultimo;
         p = texto.indexOf(QLatin1Char('<'), p + 1)) {
        qsizetype i = 1;
        while (i < agulha.size() && XmlTagIndex::sameCharIgnoringCase(texto[p + i], agulha[i]))
            ++i;
        if (i == agulha.size())
            return p;
    }
    return -1;
}

} // namespace

// The searches of a group or of a level's text: by the index of the text when it has one,
// else in the text itself; either way the first place where the text reads the pattern.
class TLeitor::Busca
{
public:
    Busca(const QString &fonte, const XmlTagIndex *indice) : m_fonte(fonte), m_indice(indice) {}

    // The first place in [de, ate) where the text reads "<" ("</" when fechando), nome and
    // sufixo, the whole pattern before ate; -1 when none. Without case, as indiceSemCaixa.
    qsizetype primeiro(bool fechando, QStringView nome, QStringView sufixo, qsizetype de,
                       qsizetype ate, Qt::CaseSensitivity cs) const
    {
        if (de >= ate)
            return -1;
        if (m_indice) {
            const std::optional<qsizetype> p =
                m_indice->find(fechando, nome, sufixo, de, ate, cs);
            if (p)
                return *p;
        }
        QString padrao = fechando ? QStringLiteral("</") : QStringLiteral("<");
        padrao += nome;
        padrao += sufixo;
        const QStringView janela = QStringView(m_fonte).mid(de, ate - de);
        const qsizetype p = cs == Qt::CaseSensitive ? janela.indexOf(padrao)
                                                    : indiceSemCaixa(janela, padrao);
        return p < 0 ? -1 : de + p;
    }

private:
    const QString &m_fonte;
    const XmlTagIndex *m_indice;
};

TLeitor::TLeitor() : m_niveis(kNiveis), m_limite{QString(), 0, -1} {}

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

void TLeitor::LimitarArquivo(qsizetype inicio, qsizetype tamanho)
{
    m_limite = tamanho < 0 ? Nivel{QString(), 0, -1} : Nivel{Arquivo, inicio, tamanho};
}

bool TLeitor::RaizIndexada(QString &nome, QString &nameSpace)
{
    const XmlTagIndex *indice = indiceDe(Arquivo, true);
    if (!indice)
        return false;
    nome = indice->rootName();
    nameSpace = indice->rootNamespace();
    return true;
}

TLeitor::Nivel TLeitor::nivelDoArquivo() const
{
    if (m_limite.tamanho < 0 || !mesmoTexto(m_limite.fonte, Arquivo))
        return Nivel{Arquivo, 0, Arquivo.size()};
    const qsizetype inicio = qBound(qsizetype(0), m_limite.inicio, Arquivo.size());
    return Nivel{Arquivo, inicio, qMin(m_limite.tamanho, Arquivo.size() - inicio)};
}

const XmlTagIndex *TLeitor::indiceDe(const QString &texto, bool indexarArquivo)
{
    if (m_indice && m_indice->indexes(texto))
        return m_indice.get();
    if (!indexarArquivo || texto.isEmpty() || mesmoTexto(m_semIndice, texto))
        return nullptr;
    if (std::shared_ptr<const XmlTagIndex> novo = XmlTagIndex::build(texto)) {
        m_indice = std::move(novo);
        return m_indice.get();
    }
    m_semIndice = texto;
    return nullptr;
}

QString TLeitor::rExtrai(int nivel, const QString &TagInicio, const QString &TagFim, int item)
{
    if (nivel < 1 || nivel >= kNiveis)
        throw Error(QStringLiteral("Nível de leitura fora do intervalo (%1)").arg(nivel));
    QString fim = TagFim.trimmed();
    if (fim.isEmpty())
        fim = TagInicio.trimmed();
    const QString inicio = TagInicio.trimmed();

    // Level 1 reads the whole text (or the part of it the caller limited it to); a deeper
    // level reads the group its upper level cut out. Groups are places in the text, so
    // reading the items of a large document copies none of it but the group it hands back.
    // The text read is the window [de, ate) of the level's text, and each step below moves
    // the window as cutting the text itself would.
    const Nivel base = nivel == 1 ? nivelDoArquivo() : m_niveis[nivel - 1];
    const Busca busca(base.fonte, indiceDe(base.fonte, nivel == 1));
    qsizetype de = base.inicio;
    qsizetype ate = base.inicio + base.tamanho;
    Grupo.clear();

    // 1-based place in the window of the closing tag ("</fim" and the suffix); 0 when none.
    const auto fechamento = [&](QStringView sufixo) -> qsizetype {
        const qsizetype p = busca.primeiro(true, fim, sufixo, de, ate, Qt::CaseSensitive);
        return p < 0 ? 0 : p - de + 1;
    };
    // The window becomes its part from the 1-based index, count characters long at most.
    const auto copiar = [&](qsizetype indice, qsizetype quantos) {
        indice = qMax(indice, qsizetype(1));
        if (quantos <= 0 || indice > ate - de) {
            de = ate;
            return;
        }
        de += indice - 1;
        ate = qMin(ate, de + quantos);
    };
    const QStringView fecha(u">");
    const QStringView prefixado(u":");

    // Skip the occurrences before the wanted one: the window then starts after their closing
    // tags.
    for (int i = 1; i < item; ++i)
        copiar(fechamento(fecha) + fim.size() + 3, ate - de);

    qsizetype a = fechamento(fecha);
    if (a == 0)
        a = fechamento(prefixado);
    copiar(1, a + fim.size() + 3);

    qsizetype inicioGrupo = -1;
    for (const QStringView depois : {QStringView(u">"), QStringView(u" "), QStringView(u":")}) {
        inicioGrupo = busca.primeiro(false, inicio, depois, de, ate, Qt::CaseSensitive);
        if (inicioGrupo >= 0)
            break;
    }
    if (inicioGrupo < 0)
        return QString();

    de = inicioGrupo;
    qsizetype b = fechamento(fecha);
    if (b == 0)
        b = fechamento(prefixado);
    copiar(1, b + fim.size() + 2);
    while (ate > de && base.fonte.at(ate - 1).unicode() <= 32)
        --ate;
    m_niveis[nivel] = Nivel{base.fonte, de, ate - de};
    Grupo = QStringView(base.fonte).mid(de, ate - de).toString();
    m_grupoCortado = GrupoCortado{Grupo, base.fonte, de};
    return Grupo;
}

QVariant TLeitor::rCampo(TpcnTipoCampo Tipo, const QString &aTAG, const QString &TAGparada)
{
    // Where Grupo lies: in the text it was cut from while it is the group cut last, in
    // Arquivo when it is Arquivo, else in itself.
    const QString *fonte = &Grupo;
    qsizetype de = 0;
    bool indexar = false;
    if (!Grupo.isEmpty() && mesmoTexto(Grupo, m_grupoCortado.texto)) {
        fonte = &m_grupoCortado.fonte;
        de = m_grupoCortado.inicio;
    } else if (mesmoTexto(Grupo, Arquivo)) {
        fonte = &Arquivo;
        indexar = true;
    }
    const qsizetype ate = de + Grupo.size();
    const Busca busca(*fonte, indiceDe(*fonte, indexar));

    // Tags are matched without case: an ASCII name as it is, another in upper case as it
    // always was.
    const auto nomeDaBusca = [](const QString &tag, QString &maiusculas) {
        const QStringView nome = QStringView(tag).trimmed();
        if (soAscii(nome))
            return nome;
        maiusculas = nome.toString().toUpper();
        return QStringView(maiusculas);
    };
    QString maiusculas, maiusculasParada;
    const QStringView TAG = nomeDaBusca(aTAG, maiusculas);
    const QStringView fecha(u">");
    const qsizetype b = busca.primeiro(false, TAG, fecha, de, ate, Qt::CaseInsensitive);
    qsizetype c = b;
    if (!QStringView(TAGparada).trimmed().isEmpty()) {
        c = busca.primeiro(false, nomeDaBusca(TAGparada, maiusculasParada), fecha, de, ate,
                           Qt::CaseInsensitive);
        if (c < 0)
            c = b;
    }
    QString conteudo;
    if (b >= 0 && c >= b) {
        const qsizetype inicio = b + TAG.size() + 2;
        const qsizetype fim = busca.primeiro(true, TAG, fecha, de, ate, Qt::CaseInsensitive);
        if (fim >= inicio)
            conteudo = QStringView(*fonte).mid(inicio, fim - inicio).trimmed().toString();
    }
    return converterCampo(Tipo, conteudo, aTAG);
}

QVariant TLeitor::converterCampo(TpcnTipoCampo Tipo, const QString &conteudo,
                                 const QString &aTAG)
{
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
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? v : 0.0;
    }
    default:
        break;
    }

    if (Tipo == tcBoolStr || Tipo == tcStrOrig || Tipo == tcNumStr)
        throw Error(QStringLiteral("Tag <%1> com conteúdo inválido. %2")
                        .arg(aTAG.trimmed().toUpper(), conteudo));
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
