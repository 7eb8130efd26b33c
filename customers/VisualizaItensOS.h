#pragma once

#include <QDialog>

class DataGrid;
class QLabel;

// "Itens da Ordem de Serviço": a read-only view of one service order's items, totals and
// payments, opened from the customer's service-order history. The caller sets pID_OS, shows
// it modally and frees it.
class TfVisualizaItensOS : public QDialog
{
    Q_OBJECT
public:
    explicit TfVisualizaItensOS(QWidget *owner = nullptr);

    int pID_OS = 0;

    DataGrid *GridItens;
    DataGrid *GridPagamentos;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescAcrescDescricao, *lblDescontoAcrescimo,
        *lblValorTotal;

    // Loads the order's items and totals them.
    void FormShow();
    void SubTotalizaOSAtual();

protected:
    void showEvent(QShowEvent *event) override;
};
