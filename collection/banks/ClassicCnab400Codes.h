#pragma once

#include "collection/OccurrenceTable.h"

#include <span>

// The CNAB 400 codes of the collection layout that Bradesco published while the payer was
// still called "sacado", which the Bic, HSBC and Banco do Nordeste layouts keep word for word:
// the remittance instruction codes, the motive texts of the return occurrences, and the
// return occurrences that HSBC and Banco do Nordeste share (each adds its own few rows).
namespace ClassicCnab400 {

// Return occurrences 02 to 35 and 99, without the rows a bank adds of its own (searched
// before these: they hold codes and occurrences this table lacks).
Occurrences::Table ocorrencias();

// Remittance instructions: 02 write-off, 04 and 05 grant and cancel a rebate, 06 new due
// date, 08 new control number, 09 protest, 18 and 19 cancel a protest instruction, 31 other
// changes. Any other occurrence registers the title ("01").
Occurrences::Table instrucoes();

// Motive texts by return occurrence (rejections, write-offs, settlements, tariffs, debit
// scheduling and the payer's replies). A pair missing from the table reads
// "<motive> - Outros Motivos" (Occurrences::motiveText).
std::span<const Occurrences::MotiveTable> motivos();

// Motives of a change of other data refused, of a write-off refused and of an instruction
// refused, which banks with a few texts of their own read over them.
std::span<const Occurrences::Motive> motivosAlteracaoRejeitada();
std::span<const Occurrences::Motive> motivosBaixaRejeitada();
std::span<const Occurrences::Motive> motivosComandoRecusado();

} // namespace ClassicCnab400
