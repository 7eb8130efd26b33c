#pragma once

#include "core/FormBaseRelatorio.h"

// The sales of a period (DMClient.cdsCupomRel), one line each, with their sums and the
// payment summary lines (RLMemo: payment type, RLMemoValor: amount) that the opener fills.
// The exchanges layout is the same list under its own title.
class TfRelCupomResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomResumidoPeriodo(QObject *owner = nullptr);

    // Turns the report into the exchanges layout ("Relatório de Trocas Resumido").
    void usarRLRelTrocas();

    Report::Label *RLTexto = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
    // Worked out from the whole listing: the average margin, the surcharge and discount
    // rates over the gross total and the average sale.
    Report::Label *rlMargemMedia = nullptr;
    Report::Label *rlPorcAcrescimo1 = nullptr;
    Report::Label *rlPorcDesconto1 = nullptr;
    Report::Label *rlTicket = nullptr;

    void RLBand3BeforePrint();
};
