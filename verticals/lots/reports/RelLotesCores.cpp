/*
 * Gives the lot reports their status colours and the text elements that show them. coresDasLinhas
 * walks the list once and returns a colour per row; a band's handler can then set `cor` on the
 * elements that campo and titulo add, state() hands that colour over for each placement of the
 * band, and draw reads it back when it paints. The words themselves are worked out inside draw,
 * from the context it is given.
 */
#include "verticals/lots/reports/RelLotesCores.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QPainter>

namespace RelLotesCores {

std::vector<QColor> coresDasLinhas(const ClientDataSet &lotes, Leiaute leiaute)
{
    std::vector<QColor> cores;
    // A closed list, or one without STATUS, gives an empty vector, so the result can be shorter
    // than the list.
    const Field *status = lotes.active() ? lotes.findField(QStringLiteral("STATUS")) : nullptr;
    if (!status)
        return cores;
    const int linhas = lotes.recordCount();
    cores.reserve(size_t(linhas));
    QColor atual = kPreto;
    for (int r = 0; r < linhas; ++r) {
        // Statuses V, E, D give navy, navy, green in the Analise layout, but navy, black, green in
        // Valores.
        const QString s = lotes.valueAt(r, status).toString().trimmed();
        if (s == QLatin1String("V"))
            atual = kMarinho;
        else if (s == QLatin1String("D"))
            atual = kVerde;
        else if (s == QLatin1String("R"))
            atual = kVermelho;
        else if (s == QLatin1String("E") && leiaute == Leiaute::Valores)
            atual = kPreto;
        cores.push_back(atual);
    }
    return cores;
}

TextoColorido::TextoColorido(const QRectF &mm, std::function<QString(const Report::Context &)> texto,
                             const Report::TextStyle &estilo, const QColor &cor, bool sublinhado)
    : Element(mm), cor(cor), m_texto(std::move(texto)), m_estilo(estilo), m_sublinhado(sublinhado)
{
}

void TextoColorido::draw(QPainter &p, const Report::Context &c, const QRectF &area, double) const
{
    const QString texto = m_texto(c);
    // With a sink the text and its area are handed over, empty texts left out, and nothing is
    // painted.
    if (c.textSink) {
        if (!texto.isEmpty())
            c.textSink->push_back({area, texto, m_estilo});
        return;
    }
    QFont fonte(m_estilo.family);
    fonte.setPointSizeF(m_estilo.pointSize);
    fonte.setBold(m_estilo.bold);
    fonte.setItalic(m_estilo.italic);
    fonte.setUnderline(m_sublinhado);
    p.setFont(fonte);
    // Read from the placement, since `cor` holds just the last colour set; without a valid one the
    // text is black.
    const QColor guardada = c.stateOf(this).value<QColor>();
    p.setPen(guardada.isValid() ? guardada : kPreto);
    p.drawText(area, int(m_estilo.align), texto);
}

TextoColorido &campo(Report::Band &band, const QRectF &mm, const QString &campo,
                     const Report::TextStyle &estilo, const QString &formato, const QColor &cor)
{
    // Captured by value, as the lambda outlives this call. With a pattern, a null prints as
    // nothing, not as zero.
    auto texto = [campo, formato](const Report::Context &c) {
        if (formato.isEmpty())
            return c.text(campo);
        const QVariant v = c.value(campo);
        return v.isNull() || !v.isValid() ? QString() : Format::formatFloat(formato, v.toDouble());
    };
    band.elements.push_back(std::make_unique<TextoColorido>(mm, texto, estilo, cor));
    return static_cast<TextoColorido &>(*band.elements.back());
}

TextoColorido &titulo(Report::Band &band, const QRectF &mm,
                      std::function<QString(const Report::Context &)> texto, double pointSize,
                      Qt::Alignment alinhamento)
{
    band.elements.push_back(std::make_unique<TextoColorido>(
        mm, std::move(texto), Report::bold(pointSize, alinhamento), kMarinho, true));
    return static_cast<TextoColorido &>(*band.elements.back());
}

QString nomeEmpreendimento(const Report::Context &c)
{
    // Row 0 is the fallback below, so an empty list has to leave here.
    if (!c.dataSet || c.dataSet->recordCount() == 0)
        return QString();
    const Field *f = c.dataSet->findField(QStringLiteral("NOMEEMPREEND"));
    return f ? c.dataSet->valueAt(c.row >= 0 ? c.row : 0, f).toString() : QString();
}

} // namespace RelLotesCores
