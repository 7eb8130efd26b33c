#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class QLabel;

// "Itens da Nota Fiscal": a read-only view of one nota's items with the piece count, the
// products subtotal, the nota's surcharge or discount and its total. The caller sets ID_Nota,
// shows it modally and frees it.
class TfVisualizaItensNota : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfVisualizaItensNota(QWidget *owner = nullptr);

    int ID_Nota = 0;

    DataGrid *GridItens;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescAcrescDescricao, *lblDescontoAcrescimo,
        *lblValorTotal;

    // Loads the nota and its items and totals them.
    void FormShow();
    void SubTotalizaNotaAtual();

protected:
    void showEvent(QShowEvent *event) override;
};
