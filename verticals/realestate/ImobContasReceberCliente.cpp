// The real-estate module's part in the customer registry's receivables page: the list names a
// rent receivable's charge kind from the module's kinds, opened when the page comes to the front.
#include "finance/customertabs/AbaContasReceber.h"
#include "verticals/realestate/DMImobClient.h"

namespace {

const bool adicionaisAbertos = customerReceivablesShowing().add(10, [] {
    if (DM_Imob_Client && !DM_Imob_Client->cdsIM_adicionais->active())
        DM_Imob_Client->SelecionaIM_Adicionais(QString());
});

} // namespace
