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
        if (line.text().isEmpty() || line.charAt(8) != '3')
            continue;
        if (line.charAt(14) == 'T')
            titulo = &segmentT(line);
        else if (titulo)
            other(*titulo, line);
    }
}

void readMotives(TTucaTitulo &titulo, const ReturnLine &line, int start, int count,
                 bool zeroIsUnused, const std::function<QString(int)> &describe)
{
    for (int i = 0; i < count; ++i) {
        const QString motivo = line.at(start + 2 * i, 2);
        const QString codigo = motivo.trimmed();
        if (codigo.isEmpty() || (zeroIsUnused && isNumber(codigo) && codigo.toInt() == 0))
            continue;
        titulo.MotivoRejeicaoComando << motivo;
        titulo.DescricaoMotivoRejeicaoComando
            << (isNumber(codigo) ? describe(codigo.toInt())
                                 : codigo + QStringLiteral(" - Outros Motivos"));
    }
}

} // namespace Cnab
