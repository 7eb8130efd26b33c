#pragma once

#include "collection/Cnab.h"

#include <functional>

class TTucaTitulo;

// Pieces that the return readers of several banks share: the walk over the detail records of a
// CNAB 240 batch, and the motive columns of a detail.
namespace Cnab {

// Walks the detail records (position 8 "3") between the file header and the file trailer of a
// CNAB 240 return. A segment T (position 14) makes its title through `segmentT`; every other
// segment after it goes to `other` together with that title (the segment letter is at
// position 14 of the line). Segments before the first T have no title and are skipped, and so
// are empty lines.
void forEachTitleSegment(const ReturnFile &lines,
                         const std::function<TTucaTitulo &(const ReturnLine &)> &segmentT,
                         const std::function<void(TTucaTitulo &, const ReturnLine &)> &other);

// The motive columns of a detail: `count` codes of two characters from `start`, how the bank
// marks a column it leaves unused and how its codes are described (through the layout's
// slots 10 and 11, for the title's occurrence).
struct MotiveColumns
{
    enum class Unused : uint8_t {
        Blank,       // blanks
        BlankOrZero, // blanks, or a number that is zero
        BlankOr00,   // blanks, or "00"
    };
    enum class Code : uint8_t {
        NumberOrOther, // a number by its value, any other code as "<code> - Outros Motivos"
        NumberOrZero,  // a number by its value, any other code as motive 0
        Number,        // a number by its value; any other code fails the reading of the line
        Text,          // the code as text, for banks whose motives have letters
    };
    int start = 214;
    int count = 5;
    Unused unused = Unused::Blank;
    Code code = Code::NumberOrOther;
    // The title keeps the code trimmed rather than as read.
    bool trimmed = false;
};

} // namespace Cnab
