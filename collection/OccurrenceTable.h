#pragma once

#include "collection/BoletoTypes.h"

#include <QString>
#include <initializer_list>
#include <span>

// The code tables of a bank layout: return occurrence codes with their occurrence and text,
// and motive (rejection, settlement, tariff) texts per occurrence. A bank declares them as
// constant arrays, one per layout, and looks them up here; the slots of TTucaBancoClass
// (7 to 12) answer from them.
namespace Occurrences {

struct Code
{
    int code;
    TTucaTipoOcorrencia tipo;
    const char *descricao;
};

using Table = std::span<const Code>;

// The first row with this code (or occurrence) in the tables, searched in the order given:
// a layout's own table before the table its layouts share. nullptr when none has it.
const Code *byCode(std::initializer_list<Table> tables, int code);
const Code *byTipo(std::initializer_list<Table> tables, TTucaTipoOcorrencia tipo);

// The code of a row as the banks write it, two digits at least.
QString codeText(int code);

struct Motive
{
    int code;
    const char *text;
};

struct MotiveTable
{
    TTucaTipoOcorrencia tipo;
    std::span<const Motive> motives;
};

// The text of a motive under its occurrence, or "<code> - Outros Motivos" (two digits at
// least) when the bank gives none.
QString motiveText(std::span<const MotiveTable> tables, TTucaTipoOcorrencia tipo, int code);

} // namespace Occurrences
