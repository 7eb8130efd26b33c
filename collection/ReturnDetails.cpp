#include "collection/ReturnDetails.h"

#include "collection/Titulo.h"

namespace Cnab {

void forEachTitleSegment(const ReturnFile &lines,
                         const std::function<TTucaTitulo &(const ReturnLine &)> &segmentT,
                         const std::function<void(TTucaTitulo &, const ReturnLine &)> &other)
{
    TTucaTitulo *titulo = nullptr;
    // Line 1 is the file header and the last line the file trailer.
    for (int n = 2; n < lines.size(); ++n) {
        const ReturnLine line = lineAt(lines, n);
        if (line.length() == 0 || line.charAt(8) != QLatin1Char('3'))
            continue;
        if (line.charAt(14) == 'T')
            titulo = &segmentT(line);
        else if (titulo)
            other(*titulo, line);
    }
}

} // namespace Cnab
