/*
 * Searches a bank's constant code tables in both directions and makes the text of codes and
 * motives. Tables are tried in the order given and the first match wins, with the bank's own rows
 * hiding shared rows of the same code. The rows and texts found are pointers into the caller's
 * arrays, not copies.
 */
#include "collection/OccurrenceTable.h"

namespace Occurrences {

namespace {

const Code *rowWithCode(Table table, int code)
{
    for (const Code &row : table) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

} // namespace

const Code *byCode(std::initializer_list<Layers> tables, int code)
{
    for (const Layers &t : tables) {
        if (const Code *row = rowWithCode(t.own, code)) {
            // A row that takes the code away also keeps this layer's shared row from answering,
            // but the search goes on to the next layers.
            if (row->tipo != TTucaTipoOcorrencia::toTipoOcorrenciaNenhum)
                return row;
        } else if (const Code *row = rowWithCode(t.base, code)) {
            return row;
        }
    }
    return nullptr;
}

const Code *byTipo(std::initializer_list<Layers> tables, TTucaTipoOcorrencia tipo)
{
    for (const Layers &t : tables) {
        for (const Code &row : t.own) {
            if (row.tipo == tipo && tipo != TTucaTipoOcorrencia::toTipoOcorrenciaNenhum)
                return &row;
        }
        // A shared row whose code the bank states again is not the bank's.
        for (const Code &row : t.base) {
            // If the bank gives code 2 another occurrence, the shared row for code 2 no longer
            // answers for its old one.
            if (row.tipo == tipo && !rowWithCode(t.own, row.code))
                return &row;
        }
    }
    return nullptr;
}

QString codeText(int code)
{
    // Codes of two digits (nearly all) are made at once; a file writes one per title.
    if (code >= 0 && code <= 99) {
        // Code 7 gives 7 / 10 = 0 and 7 % 10 = 7, so "07".
        const char16_t text[2] = {char16_t(u'0' + code / 10), char16_t(u'0' + code % 10)};
        return QString(reinterpret_cast<const QChar *>(text), 2);
    }
    return QString::number(code).rightJustified(2, '0');
}

const char *findMotive(MotiveTables tables, TTucaTipoOcorrencia tipo, int code)
{
    for (const MotiveTable &t : tables) {
        if (t.tipo != tipo)
            continue;
        bool own = false;
        for (const Motive &m : t.motives) {
            if (m.code == code) {
                if (m.text)
                    return m.text;
                // A row without text skips the shared motives of this table only; a later table
                // for the same occurrence can still answer.
                own = true;
                break;
            }
        }
        for (const Motive &m : own ? std::span<const Motive>() : t.base) {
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
