#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QStringList>

// The sales of a period (salesData().cdsCupomRel), one line each, with their sums, the average
// margin, the surcharge and discount rates, the average ticket and the payment summary lines
// (RLMemo: payment type, RLMemoValor: amount) that the opener fills. Besides RLReport it
// holds the listings grouped by seller, the NF-e XML control, the exchanges and the listing
// grouped by day, whose days show their own payments.
class TfRelCupomResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomResumidoPeriodo(QObject *owner = nullptr);

    // Turns the report into the exchanges layout ("Relatório de Trocas Resumido").
    void usarRLRelTrocas();
    // Previews one of the layouts, modal.
    void Previsualizar(const Report::Definition &layout, QWidget *parent = nullptr) const;

    // The payments condition of the day summaries and whether they count by the cash date.
    QString sSqlComplemento;
    bool bDataCaixa = false;

    Report::Label *RLTexto = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;

    Report::Definition RLReportAgrupaVendedor;
    Report::Label *RLPeriodoAgrupaVendedor = nullptr;
    Report::Memo *RLMemoAgrupaVendedor = nullptr;
    Report::Memo *RLMemoValorAgrupaVendedor = nullptr;
    Report::Definition rlControleNFe;
    Report::Label *RLLabel13 = nullptr;
    Report::Memo *RLMemo1 = nullptr;
    Report::Memo *RLMemo2 = nullptr;
    Report::Definition RLRelTrocas;
    Report::Memo *RLMemo3 = nullptr;
    Report::Definition RLCupomAgrupadoDia;
    Report::Label *RLMemo6 = nullptr;
    Report::Memo *RLMemo7 = nullptr;
    Report::Memo *RLMemo8 = nullptr;
    QString rlSistema2, rlSistema3, rlSistema4;

    // The payment summary lines of one day (types, values), read once per day.
    QPair<QStringList, QStringList> pagamentosDia(const QDate &dia);
    // A registry's summary of the sales it lists, of every date: the period line and, per
    // payment type of the sales the condition admits, its total under the summary's captions.
    void resumoPagamentos(const QString &periodo, const QString &condicao);

private:
    struct Calculos
    {
        bool margem, taxas, ticket;
    };
    void novoLayout(Report::Definition &layout, const QString *sistema);
    // The eight sums of a summary or group footer and the values computed from them.
    void somasECalculos(Report::Band &band, Calculos calculos);

    QHash<QDate, QPair<QStringList, QStringList>> m_pagamentosDia;
};
