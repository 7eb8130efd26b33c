#pragma once

#include "core/FormBaseRelatorio.h"

// The invoices of a period (DMClient.cdsNotaFiscalRel), one line each: RLReport with their
// totals and the payment and CFOP summaries (RLMemo: description, RLMemoValor: amount) that
// the opener fills; RLReport1 the triangular-operation listings (the customer's invoice not
// received, or the stock not consumed) with their totals.
class TfRelNotaResumoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaResumoPeriodo(QObject *owner = nullptr);

    Report::Label *rlCaption = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;

    Report::Definition RLReport1;
    Report::Label *RLLabel34 = nullptr;
    Report::Label *RLLabel46 = nullptr;
    QString rlSistema2;
};

// Fills a pair of summary memos side by side (descriptions, amounts), each as tall as its
// lines need.
void preencherMemosResumo(Report::Memo *descricoes, Report::Memo *valores, const QStringList &linhasDescricao,
                          const QStringList &linhasValor);
// The summary memos of the invoice reports: fixed-width lines, so the padded amounts stand in
// one column beside their descriptions.
Report::TextStyle estiloMemoResumo();
