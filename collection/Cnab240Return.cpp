/*
 * Checks that a return file comes from the expected bank, takes its date and number from the
 * header line, and then passes title segments to the caller's functions, which do the filling.
 */
#include "collection/Cnab240Return.h"

#include "collection/Boleto.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

namespace Cnab {

Return240::Return240(TTucaBoleto &boleto, const ReturnFile &lines, int banco,
                     const QString &nomeBanco)
    : m_lines(lines), m_header(lineAt(lines, 1))
{
    // A bank number that cannot be read becomes -1, so it is refused like another bank's. This
    // happens before the component's date and number are changed.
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
    forEachTitleSegment(m_lines, segmentT, [&](TTucaTitulo &titulo, const ReturnLine &line) {
        if (line.charAt(14) == 'U')
            segmentU(titulo, line);
    });
}

} // namespace Cnab
