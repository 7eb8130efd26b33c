#pragma once

// The database connection the purchase order services and the quotation import work through.

#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"

namespace ConexaoCompras {

inline SqlConnection &conexao()
{
    return *DMServer->Conexao;
}

} // namespace ConexaoCompras
