#pragma once

#include "core/VisualizaItens.h"

// "Itens da Ordem de Serviço": a read-only view of one service order's items, totals and
// payments, opened from the customer's service-order history. The caller sets pID_OS, shows
// it modally and frees it.
class TfVisualizaItensOS : public TfVisualizaItens
{
    Q_OBJECT
public:
    explicit TfVisualizaItensOS(QWidget *owner = nullptr);

    int pID_OS = 0;

    // Loads the order's items and totals them.
    void FormShow();
    void SubTotalizaOSAtual();

protected:
    void showEvent(QShowEvent *event) override;
};
