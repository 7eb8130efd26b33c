#pragma once

#include "dfe/model/CodeTables.h"

#include <cstddef>

// Shorthands for the code-table sources: the table is a C array of rows.
namespace CodeTable {

template <typename E, std::size_t N>
QString toStr(E value, const CodeRow<E> (&table)[N])
{
    return EnumToStrByTable<E>(value, table);
}

template <typename E, std::size_t N>
E fromStr(bool &ok, const QString &text, const CodeRow<E> (&table)[N])
{
    return StrToEnumByTable<E>(ok, text, table);
}

template <typename E, std::size_t N>
QString description(E value, const CodeRow<E> (&table)[N])
{
    return EnumToDescricaoByTable<E>(value, table);
}

} // namespace CodeTable

// The two conversions of one code table, named as the tables' callers know them:
// <Nome>ToStr writes a value's code, StrTo<Nome> reads one back (ok false for an unknown code).
#define CODE_TABLE_FUNCTIONS(Nome, Tipo, tabela)                                              \
    QString Nome##ToStr(Tipo v)                                                                \
    {                                                                                          \
        return CodeTable::toStr(v, tabela);                                                    \
    }                                                                                          \
    Tipo StrTo##Nome(bool &ok, const QString &s)                                               \
    {                                                                                          \
        return CodeTable::fromStr(ok, s, tabela);                                              \
    }
