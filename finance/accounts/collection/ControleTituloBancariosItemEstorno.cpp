/*
 * Builds the dialog that shows one receivable before it leaves an anticipation. The constructor
 * adds a captioned row for each detail through the base's linha and keeps the returned labels, so
 * the caller can fill them.
 */
#include "finance/accounts/collection/ControleTituloBancariosItemEstorno.h"

#include <QLabel>

TfControleTituloBancariosItemEstorno::TfControleTituloBancariosItemEstorno(QWidget *owner)
    : DialogoEstornoItem(owner)
{
    setObjectName(QStringLiteral("fControleTituloBancariosItemEstorno"));
    lCliente = linha(QStringLiteral("Cliente :"), "lCliente");
    LVencimento = linha(QStringLiteral("Data Vencimento :"), "LVencimento");
    LEmissao = linha(QStringLiteral("Data Emissão :"), "LEmissao");
    LNum_Documento = linha(QStringLiteral("Documento Nº :"), "LNum_Documento");
    LValor = linha(QStringLiteral("Título Valor :"), "LValor");
    LMensagemTodos->setText(QStringLiteral("ESTORNAR TODOS OS TÍTULOS DATA : 00/00/0000"));
}
