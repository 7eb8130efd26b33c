#pragma once

#include "collection/OccurrenceTable.h"

#include <span>

// The codes that Banese and Banestes publish alike: the return occurrences of both layouts
// (and the rows only their CNAB 240 layout reports), the CNAB 400 remittance instructions and
// the settlement, write-off and tariff motive texts. Their rejection motive tables differ, so
// each bank keeps its own.
namespace BaneseBanestes {

// Return occurrences read from both layouts.
Occurrences::Table ocorrencias();

// Return occurrences only the CNAB 240 layout reports; they count while the component is set
// to it.
Occurrences::Table ocorrencias240();

// The instructions of a CNAB 400 detail; any other occurrence registers the title ("01").
Occurrences::Table instrucoes400();

// Motives of a rejected entry.
std::span<const Occurrences::Motive> rejeicoes();
std::span<const Occurrences::Motive> liquidacoes();
std::span<const Occurrences::Motive> baixas();
std::span<const Occurrences::Motive> tarifas();

} // namespace BaneseBanestes
