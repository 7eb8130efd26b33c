#include "collection/Cnab240Return.h"

#include "collection/Boleto.h"
#include "platform/Exceptions.h"

namespace Cnab {

Return240::Return240(TTucaBoleto &boleto, const QStringList &lines, int banco,
                     const QString &nomeBanco)
    : m_lines(lines), m_header(lineAt(lines, 1))
{
    if (m_header.integerOr(1, 3, -1) != banco) {
        throw Error(boleto.NomeArqRetorno + QStringLiteral("não")
                    + QStringLiteral("é um arquivo de retorno do ") + nomeBanco);
    }
    boleto.DataArquivo = m_header.date(144, "ddmmyyyy");
    boleto.NumeroArquivo = m_header.integerOr(158, 6, 0);
}

QString Return240::nomeCedente() const
{
    return m_header.at(73, 30).trimmed();
}

QString Return240::documentoCedente() const
{
    return digits(m_header.at(19, 14));
}

void Return240::readTitles(
    const std::function<TTucaTitulo &(const ReturnLine &)> &segmentT,
    const std::function<void(TTucaTitulo &, const ReturnLine &)> &segmentU) const
{
    TTucaTitulo *titulo = nullptr;
    // The last line is the file trailer.
    for (int n = 2; n < m_lines.size(); ++n) {
        const ReturnLine line = lineAt(m_lines, n);
        if (line.text().isEmpty() || line.charAt(8) != '3')
            continue;
        const QChar segment = line.charAt(14);
        if (segment == 'T')
            titulo = &segmentT(line);
        else if (segment == 'U' && titulo)
            segmentU(*titulo, line);
    }
}

} // namespace Cnab
