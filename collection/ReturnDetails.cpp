#include "collection/ReturnDetails.h"

#include "collection/Titulo.h"

namespace Cnab {

void forEachTitleSegment(const ReturnFile &lines,
                         const std::function<TTucaTitulo &(const ReturnLine &)> &segmentT,
                         const std::function<void(TTucaTitulo &, const ReturnLine &)> &other)
{
    TTucaTitulo *titulo = nullptr;
    // Line 1 is the file header and the last line the file trailer: every line up to the
    // one before the last, found as the reading goes (the file is not counted first).
    for (int n = 2; lines.contains(n + 1); ++n) {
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
