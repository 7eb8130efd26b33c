#pragma once

// The receivables the refinancing and renegotiation screens of the lots work on.

#include "data/DMClient2.h"

class ClientDataSet;

namespace LotesReceber {

// The receivables listed on the screen.
inline ClientDataSet *receber()
{
    return DMClient2->cdsLancamento_A_Receber;
}

} // namespace LotesReceber
