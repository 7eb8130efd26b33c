#pragma once

#include "finance/banking/cheques/DialogoEstornoItem.h"

// The receivable about to leave a title anticipation.
class TfControleTituloBancariosItemEstorno : public DialogoEstornoItem
{
    Q_OBJECT
public:
    explicit TfControleTituloBancariosItemEstorno(QWidget *owner = nullptr);

    QLabel *lCliente, *LVencimento, *LEmissao, *LNum_Documento, *LValor;
};
