/*
 * Lists the customer types in two columns, code and description; the title label that
 * montarListagem returns is kept public so a caller can change its caption.
 */
#include "customers/registry/RelClientesTipo.h"

TfRelClientesTipo::TfRelClientesTipo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelClientesTipo"));
    RLLabelTitulo = montarListagem(QStringLiteral("Listagem de Tipos de Clientes"),
                                   {
                                       {0, 20, QStringLiteral("ID"), QStringLiteral("ID")},
                                       {22, 120, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
                                   });
}
