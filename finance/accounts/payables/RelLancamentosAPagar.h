#pragma once

#include "core/FormBaseRelatorio.h"
#include "finance/accounts/reports/RelPagamentosTitulo.h"

// "Relatório de Lançamentos a Pagar": the payables of the screen's list, landscape, with the
// period and filters in the header line the caller sets, and the count and sums of the
// balance, original value, total to pay and total paid at the end. The document column shows
// the document number, or the invoice number for the variant by invoice.
class TfRelLancamentosAPagar : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentosAPagar(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Label *RLLabel16 = nullptr; // the document column's heading
    QString campoDocumento = QStringLiteral("NUM_DOCUMENTO"); // RLDBText13's field

    // The variant by invoice number.
    void porNota();
};

// "Relatório de Pagamentos dos Lançamentos a Pagar": the payments of one payable under a
// header with the payable's figures, which the caller fills, and their sums at the end.
class TfRelLancamentosAPagarPagamentos : public RelPagamentosTitulo
{
    Q_OBJECT
public:
    explicit TfRelLancamentosAPagarPagamentos(QObject *owner = nullptr);

    L &rlIDFornecedor = m_parte, &rlNomeFornecedor = m_nome, &rlTotalAPagar = m_total,
      &rlTotalPago = m_pago;
};
