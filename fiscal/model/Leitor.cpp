#include "fiscal/model/Leitor.h"

#include "fiscal/model/FiscalRoutines.h"
#include "fiscal/model/FiscalText.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kNiveis = 11;

// Delphi-style 1-based search: the position of sub in s, 0 when absent.
qsizetype pos1(const QString &sub, const QString &s)
{
    return s.indexOf(sub) + 1;
}

// Delphi-style Copy(s, index, count) with 1-based index.
QString copy1(const QString &s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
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

} // namespace

TLeitor::TLeitor()
{
    for (int i = 0; i < kNiveis; ++i)
        m_niveis << QString();
}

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

    m_niveis[0] = Arquivo;
    QString w = m_niveis[nivel - 1];
    Grupo.clear();

    // Skip the occurrences before the wanted one: w then starts after their closing tags.
    for (int i = 1; i < item; ++i)
        w = copy1(w, pos1(fechamento, w) + fim.size() + 3, w.size());

    qsizetype a = pos1(fechamento, w);
    if (a == 0)
        a = pos1(fechamentoPrefixado, w);
    w = copy1(w, 1, a + fim.size() + 3);

    qsizetype inicioGrupo = w.indexOf(QLatin1Char('<') + inicio + QLatin1Char('>'));
    if (inicioGrupo < 0)
        inicioGrupo = w.indexOf(QLatin1Char('<') + inicio + QLatin1Char(' '));
    if (inicioGrupo < 0)
        inicioGrupo = w.indexOf(QLatin1Char('<') + inicio + QLatin1Char(':'));
    if (inicioGrupo < 0)
        return QString();

    w = w.mid(inicioGrupo);
    qsizetype b = pos1(fechamento, w);
    if (b == 0)
        b = pos1(fechamentoPrefixado, w);
    QString resultado = copy1(w, 1, b + fim.size() + 2);
    while (!resultado.isEmpty() && resultado.back().unicode() <= 32)
        resultado.chop(1);
    m_niveis[nivel] = resultado;
    Grupo = resultado;
    return resultado;
}

QVariant TLeitor::rCampo(TpcnTipoCampo Tipo, const QString &aTAG, const QString &TAGparada)
{
    const QString TAG = aTAG.trimmed().toUpper();
    const QString abertura = QLatin1Char('<') + TAG + QLatin1Char('>');
    const qsizetype b = Grupo.indexOf(abertura, 0, Qt::CaseInsensitive);
    qsizetype c = b;
    if (!TAGparada.trimmed().isEmpty()) {
        c = Grupo.indexOf(QLatin1Char('<') + TAGparada.trimmed().toUpper() + QLatin1Char('>'), 0,
                          Qt::CaseInsensitive);
        if (c < 0)
            c = b;
    }
    QString conteudo;
    if (b >= 0 && c >= b) {
        const qsizetype inicio = b + abertura.size();
        const qsizetype fim = Grupo.indexOf(QLatin1String("</") + TAG + QLatin1Char('>'), 0,
                                            Qt::CaseInsensitive);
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
        const int v = FiscalText::onlyDigits(conteudo).toInt(&ok);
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
    if (!Tag.isEmpty()) {
        const qsizetype a = Grupo.indexOf(Tag);
        if (a >= 0 && p >= 0 && p < a)
            p = localizar(a);
    }
    if (p < 0)
        return QString();

    const QString resto = Grupo.mid(p + nome.size()).trimmed();
    const qsizetype duplas = resto.indexOf(QLatin1Char('"'));
    const qsizetype simples = resto.indexOf(QLatin1Char('\''));
    QChar aspas = QLatin1Char('"');
    if (simples >= 0 && (duplas < 0 || simples < duplas))
        aspas = QLatin1Char('\'');
    const qsizetype abre = resto.indexOf(aspas);
    if (abre < 0)
        return QString();
    const QString valor = resto.mid(abre + 1).trimmed();
    const qsizetype fecha = valor.indexOf(aspas);
    if (fecha <= 0)
        return QString();
    return DecodificarTextoXML(valor.left(fecha));
}

int TLeitor::PosLast(const QString &SubStr, const QString &S)
{
    if (SubStr.isEmpty())
        return 0;
    return int(S.lastIndexOf(SubStr) + 1);
}
