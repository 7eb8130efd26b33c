#pragma once

#include "collection/Cnab.h"

#include <functional>

class TTucaTitulo;

// Pieces that the return readers of several banks share: the walk over the detail records of a
// CNAB 240 batch, the motive columns of a detail, and the frame every return file has.
namespace Cnab {

// Checks the frame of a return file after a bank's reader read its titles: one file of one
// account, whole. Its last line (what follows the trailer and holds no record is no line, see
// ReturnFile) is the trailer, record type 9 (position 8 of a CNAB 240 record, 1 of a CNAB 400
// one); no other line is a file header (type 0) or a trailer: two files joined, or a file cut
// and pasted, are refused. The counts the trailer gives are those of the file: a CNAB 240
// file trailer's batches (18-23) and records (24-29), each batch trailer's records from its
// batch header on (18-23); a CNAB 400 trailer's sequence number (395-400), the number of its
// line. A count not written as the layouts write it (digits filling its field) is not
// checked; the totals of titles and values a trailer gives are the bank's portfolio, not the
// file's, and are not compared. Any fault fails the reading at the line that holds it.
void checkReturnFrame(const ReturnFile &lines, bool cnab240);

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
