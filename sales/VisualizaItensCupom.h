#pragma once

#include "core/VisualizaItens.h"

// "Itens do Cupom de Venda": a read-only view of one sale's items, totals and payments, opened
// from the customer and seller registries. The caller sets pID_Cupom, shows it modally and
// frees it.
class TfVisualizaItensCupom : public TfVisualizaItens
{
    Q_OBJECT
public:
    explicit TfVisualizaItensCupom(QWidget *owner = nullptr);

    int pID_Cupom = 0;

    QLabel *lblTroco;

    // Loads the sale's items, totals and payments.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
