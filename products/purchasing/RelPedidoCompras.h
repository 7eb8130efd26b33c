#pragma once

#include "core/FormBaseRelatorio.h"

// The prints of one purchase order (over purchasingReportsData().cdsRelResumoPedidoItem): the supplier's
// quotation sheets (short or long descriptions, prices left blank), the administrative print,
// the supplier's print with values and the authorised purchase order; and the period summary
// of the billing forecasts by payment type (RLReport1, fed through its memos).
class TfRelPedidoCompras : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelPedidoCompras(QObject *owner = nullptr);

    // RLReport (inherited): "Impressão Fornecedor (Cotação)"
    Report::Definition RLReport2;     // quotation with the long description
    Report::Definition RLReportAdmin; // administrative
    Report::Definition RLReport3;     // supplier's print with values
    Report::Definition RLReport4;     // authorised purchase order
    Report::Definition RLReport1;     // period summary

    Report::Memo *RLPeriodo333 = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;

    // The order's discount and surcharge over its gross products, as the summaries show them
    // (filled before each preview from the report data).
    QString rlPorcAcrescimo1;
    QString rlPorcDesconto1;

    // "12,50 %" for a part of a gross total; the text "0.00 %" when the total is zero.
    static QString Porcentagem(double valor, double bruto);
    // Reads the percentages from the order's rows.
    void CalcularPorcentagens();

    static void Preview(const Report::Definition &relatorio, QWidget *parent = nullptr);

private:
    QString m_sistema2, m_sistemaAdmin, m_sistema3, m_sistema4, m_sistema1;
};
