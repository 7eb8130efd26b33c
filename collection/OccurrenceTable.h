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

// A bank's row that takes a shared code away: the bank does not send it, and it reads as a
// code no table holds.
constexpr Code semCodigo(int code)
{
    return {code, TTucaTipoOcorrencia::toTipoOcorrenciaNenhum, nullptr};
}

// A table, or a bank's rows laid over a table it shares with other banks: each of the bank's
// rows replaces the shared row with the same code, from a code to its occurrence and from an
// occurrence back to its code alike (semCodigo takes it away), and the shared rows it does
// not replace stand as they are. A bank whose table differs from another's in a few rows
// states only those rows.
struct Layers
{
    Table own{};
    Table base{};

    constexpr Layers() = default;
    constexpr Layers(Table table) : own(table) {}
    template <std::size_t N>
    constexpr Layers(const Code (&table)[N]) : own(table)
    {
    }
    constexpr Layers(Table rows, Table shared) : own(rows), base(shared) {}

    bool empty() const { return own.empty() && base.empty(); }
};

// The first row with this code (or occurrence) in the tables, searched in the order given:
// a layout's own table before the table its layouts share. nullptr when none has it.
const Code *byCode(std::initializer_list<Layers> tables, int code);
const Code *byTipo(std::initializer_list<Layers> tables, TTucaTipoOcorrencia tipo);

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
    // A shared table these motives lie over: a motive the bank's rows lack reads from it
    // (semMotivo takes one away).
    std::span<const Motive> base{};
};

// A bank's motive row that takes a shared motive away: it has no text at that bank.
constexpr Motive semMotivo(int code)
{
    return {code, nullptr};
}

using MotiveTables = std::span<const MotiveTable>;

// The text of a motive under its occurrence, or "<code> - Outros Motivos" (two digits at
// least) when the bank gives none.
QString motiveText(MotiveTables tables, TTucaTipoOcorrencia tipo, int code);
// The text of a motive under its occurrence, or nullptr when the bank gives none.
const char *findMotive(MotiveTables tables, TTucaTipoOcorrencia tipo, int code);

// All the code tables of one bank, from which TTucaBancoClass answers slots 7 to 10, 12 and
// 13 (see BancoClass.h). A bank declares one of these as data; the slots pick the tables of
// the layout the component works with (CNAB 400 or 240).
struct BankCodes
{
    // Return occurrences of each layout, each searched before the table both layouts share.
    Layers retorno400{};
    Layers retorno240{};
    Layers retornoComum{};
    // Rows searched only from an occurrence to its code and text (slots 7 and 9), after the
    // others: codes the bank reports under an occurrence that reads back as another.
    Layers somenteDescricao{};
    // What a return code no table holds reads as.
    TTucaTipoOcorrencia codigoDesconhecido = TTucaTipoOcorrencia::toRetornoOutrasOcorrencias;
    // Remittance instruction codes read back into occurrences (slot 12); a code the table
    // lacks is a registration.
    Layers instrucoes{};
    // The remittance code of an occurrence (slot 13); an occurrence the table lacks is
    // written "01".
    Layers remessa{};
    // Motive texts of each layout's occurrences (slot 10).
    MotiveTables motivos400{};
    MotiveTables motivos240{};
    // Motives searched after the layout's: a bank whose texts differ from a shared table in
    // a few rows states those rows as its own and the shared table here.
    MotiveTables motivosComuns{};
    // A motive without a text reads as "<code> - Outros Motivos" (true) or as no text.
    bool outrosMotivos = true;
    // The code (and so the text) of an occurrence without a row in slots 7 and 9, or 0 for
    // none. The occurrence a code no table holds reads as (codigoDesconhecido) keeps none
    // whatever this says: the title then describes itself by the code it read, instead of
    // passing for another occurrence.
    int codigoSemLinha = 0;
};

} // namespace Occurrences
