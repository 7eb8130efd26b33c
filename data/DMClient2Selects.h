#pragma once

// The design texts of some of the second module's datasets: the select lists and joins that
// their query methods extend with conditions and an order, so that a query answers the columns
// its dataset declares. Each is defined beside its dataset's declaration.
namespace DMClient2Selects {

// Romaneio, requisitions and purchase-order links.
extern const char *const ConsProdutoRomaneio;     // ends with "where 1=1"
extern const char *const ItensSemRomaneioNF;      // ends with a condition
extern const char *const RelEtiquetaRomaneio;     // ends with "where 1=1"
extern const char *const ConsRequisicao;          // ends with a condition
extern const char *const ConsRequisicaoItem;      // ends with "where 1=1"
extern const char *const RelRequisicao;           // ends with "where 1=1"
extern const char *const ConsPedidoItemRelac;     // ends with "where 1=1"

} // namespace DMClient2Selects
