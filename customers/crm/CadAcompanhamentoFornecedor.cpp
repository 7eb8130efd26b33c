/*
 * Binds the shared follow-up dialog to suppliers, whose id goes to ID_FORNECEDOR on a new row;
 * DMCRM_Client must already exist.
 */
#include "customers/crm/CadAcompanhamentoFornecedor.h"

#include "customers/crm/DMCRM_Client.h"

TfCadAcompanhamentoFornecedor::TfCadAcompanhamentoFornecedor(QWidget *owner)
    : FollowUpDialog(DMCRM_Client->cdsFornecedor_Acompanhar, "ID_FORNECEDOR", owner)
{
    setObjectName(QStringLiteral("fCadAcompanhamentoFornecedor"));
    setWindowTitle(QStringLiteral("Acompanhamento do Fornecedor"));
}
