#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class QLineEdit;
class QPushButton;

// "Saldar Pedido": the buyer states what of an order was delivered, line by line or every line
// at once, and turns what arrived beyond what earlier notas took into a new entry nota. The caller
// selects the order's lines still to receive into purchasingData().cdsPedido_Compra_Item, sets
// iIDPedido and shows the dialog modally; bConfirmado tells whether a nota was made. It makes an
// entry nota: it opens, and saves, only with the entry notas' right to insert.
class TFSaldarPedido : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TFSaldarPedido(QWidget *owner = nullptr);

    int iIDPedido = 0;
    bool bConfirmado = false;
    double nValorTotalItens = 0; // the products' value of the nota made
    int idNotaExportada = 0;

    DataGrid *DBGridItens;
    QLineEdit *edtQuantidadeEntregue;
    QPushButton *btnSaldarTodos;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

public slots:
    // Reads the descriptions and units the grid shows for the order's products.
    void FormShow();
    void btnSaldarTodosClick();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;

};
