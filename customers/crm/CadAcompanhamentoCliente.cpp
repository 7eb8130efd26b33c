/*
 * Binds the shared follow-up dialog to customers; DMCRM_Client must exist by then, as the
 * constructor reads its dataset.
 */
#include "customers/crm/CadAcompanhamentoCliente.h"

#include "customers/crm/DMCRM_Client.h"

TfCadAcompanhamentoCliente::TfCadAcompanhamentoCliente(QWidget *owner)
    : FollowUpDialog(DMCRM_Client->cdsCliente_Acompanhar, "ID_CLIENTE", owner)
{
    setObjectName(QStringLiteral("fCadAcompanhamentoCliente"));
    setWindowTitle(QStringLiteral("Acompanhamento do Cliente"));
}
