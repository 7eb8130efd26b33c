/*
 * Adds five rows describing a customer cheque to the reversal dialog it inherits; the public value
 * labels start empty, to be filled from outside, while confirmation and its result stay in
 * DialogoEstornoItem.
 */
#include "finance/banking/cheques/ControleChequeExternoItemEstorno.h"

#include <QLabel>

TfControleChequeExternoItemEstorno::TfControleChequeExternoItemEstorno(QWidget *owner)
    : DialogoEstornoItem(owner)
{
    setObjectName(QStringLiteral("fControleChequeExternoItemEstorno"));
    LCorrentista = linha(QStringLiteral("Correntista :"), "LCorrentista");
    LVencimento = linha(QStringLiteral("Cheque Vencimento :"), "LVencimento");
    LEmissao = linha(QStringLiteral("Cheque Emissão :"), "LEmissao");
    LNum_Cheque = linha(QStringLiteral("Cheque Nº :"), "LNum_Cheque");
    LValor = linha(QStringLiteral("Cheque Valor :"), "LValor");
}
