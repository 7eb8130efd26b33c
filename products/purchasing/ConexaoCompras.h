#pragma once

// The database connection the purchase order services and the quotation import work through.

#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"

namespace ConexaoCompras {

inline SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

} // namespace ConexaoCompras
