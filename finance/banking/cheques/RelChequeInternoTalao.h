#pragma once

#include "core/FormBaseRelatorio.h"

// "Movimento de talonario de cheques.": every own cheque of a book with the totals issued and
// per status; the detailed layout adds each cheque's observations. Reads the issued-cheques
// report dataset as selected by the caller.
class TfRelChequeInternoTalao : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelChequeInternoTalao(bool detalhado, QObject *owner = nullptr);
};
