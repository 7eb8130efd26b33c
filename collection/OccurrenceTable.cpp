#include "collection/OccurrenceTable.h"

namespace Occurrences {

const Code *byCode(std::initializer_list<Table> tables, int code)
{
    for (const Table &t : tables) {
        for (const Code &row : t) {
            if (row.code == code)
                return &row;
        }
    }
    return nullptr;
}

const Code *byTipo(std::initializer_list<Table> tables, TTucaTipoOcorrencia tipo)
{
    for (const Table &t : tables) {
        for (const Code &row : t) {
            if (row.tipo == tipo)
                return &row;
        }
    }
    return nullptr;
}

QString codeText(int code)
{
    return QString::number(code).rightJustified(2, '0');
}

const char *findMotive(MotiveTables tables, TTucaTipoOcorrencia tipo, int code)
{
    for (const MotiveTable &t : tables) {
        if (t.tipo != tipo)
            continue;
        for (const Motive &m : t.motives) {
            if (m.code == code)
                return m.text;
        }
    }
    return nullptr;
}

QString motiveText(MotiveTables tables, TTucaTipoOcorrencia tipo, int code)
{
    if (const char *text = findMotive(tables, tipo, code))
        return QString::fromUtf8(text);
    return codeText(code) + QStringLiteral(" - Outros Motivos");
}

} // namespace Occurrences
