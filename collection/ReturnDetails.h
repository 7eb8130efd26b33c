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

// The motive columns of a detail: `count` codes of two characters from `start`. A blank column
// is unused, and so is "00" when `zeroIsUnused`; every other code is added to the title's
// MotivoRejeicaoComando as read, with describe(code) in DescricaoMotivoRejeicaoComando. A code
// that is not a number is kept and described as an unknown motive.
void readMotives(TTucaTitulo &titulo, const ReturnLine &line, int start, int count,
                 bool zeroIsUnused, const std::function<QString(int)> &describe);

} // namespace Cnab
