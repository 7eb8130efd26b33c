#include "verticals/lots/reports/RelLotesCores.h"

#include "platform/data/ClientDataSet.h"

namespace RelLotesCores {

std::vector<QColor> coresDasLinhas(const ClientDataSet &lotes, Leiaute leiaute)
{
    std::vector<QColor> cores;
    const Field *status = lotes.active() ? lotes.findField(QStringLiteral("STATUS")) : nullptr;
    if (!status)
        return cores;
    const int linhas = lotes.recordCount();
    cores.reserve(size_t(linhas));
    QColor atual = kPreto;
    for (int r = 0; r < linhas; ++r) {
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

QString nomeEmpreendimento(const Report::Context &c)
{
    if (!c.dataSet || c.dataSet->recordCount() == 0)
        return QString();
    const Field *f = c.dataSet->findField(QStringLiteral("NOMEEMPREEND"));
    return f ? c.dataSet->valueAt(c.row >= 0 ? c.row : 0, f).toString() : QString();
}

Report::TextStyle titulo(double pointSize)
{
    Report::TextStyle s = Report::bold(pointSize);
    s.underline = true;
    return s;
}

} // namespace RelLotesCores
