#pragma once

// The receivables the refinancing and renegotiation screens of the lots work on.

#include "finance/accounts/receivables/ReceivablesData.h"

class ClientDataSet;

namespace LotesReceber {

// The receivables listed on the screen.
inline ClientDataSet *receber()
{
    return receivablesData().cdsLancamento_A_Receber;
}

} // namespace LotesReceber
