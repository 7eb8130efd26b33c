#pragma once

#include <QDialog>

class DataGrid;
class QLabel;

// "Itens do Cupom de Venda": a read-only view of one sale's items, totals and payments, opened
// from the customer and seller registries. The caller sets pID_Cupom, shows it modally and
// frees it.
class TfVisualizaItensCupom : public QDialog
{
    Q_OBJECT
public:
    explicit TfVisualizaItensCupom(QWidget *owner = nullptr);

    int pID_Cupom = 0;

    DataGrid *GridItens;
    DataGrid *GridPagamentos;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescAcrescDescricao, *lblDescontoAcrescimo, *lblValorTotal,
        *lblTroco;

    // Loads the sale's items, totals and payments.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
