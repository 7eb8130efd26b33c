#pragma once

#include "finance/banking/cheques/DialogoEstornoItem.h"

// The customer cheque about to leave a deposit or an anticipation.
class TfControleChequeExternoItemEstorno : public DialogoEstornoItem
{
    Q_OBJECT
public:
    explicit TfControleChequeExternoItemEstorno(QWidget *owner = nullptr);

    QLabel *LCorrentista, *LVencimento, *LEmissao, *LNum_Cheque, *LValor;
};
