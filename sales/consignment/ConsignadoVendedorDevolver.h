#pragma once

#include "core/FormBaseDialogo.h"

class QAction;
class QLabel;
class QLineEdit;

// Pieces of one consignment line coming back: the returned quantity is typed, and the line is
// "D" when nothing of it is out any more, "C" otherwise. It changes the consignment: it opens, and
// saves, only with the consignments' right to change.
class TfConsignadoVendedorDevolver : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    // The line of the consignment, as the database holds it.
    TfConsignadoVendedorDevolver(int idConsignado, int idLinha, QWidget *owner = nullptr);

    QLabel *labelDescricaoProduto;
    QLineEdit *DBEditID_Produto, *EdtCodigoBarra, *DBEditQuantidade, *DBEditQtd_devolvida, *DBEditPreco;
    QAction *ac_cancelar, *ac_salvar, *ac_sair;

    // What remains out when `devolvida` pieces of a line came back; below zero is refused.
    static double restante(double quantidade, double devolvida, double acertado)
    {
        return quantidade - devolvida - acertado;
    }

public slots:
    void ac_salvarExecute();
    void ac_cancelarExecute();
    void ac_sairExecute();

private:
    int m_consignado;
    int m_linha;
    double m_acertado = 0;
};
