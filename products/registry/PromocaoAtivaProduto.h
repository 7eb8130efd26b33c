#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>

class DataGrid;

// "Promoções ativas para o produto.": after a new product is saved, the promotions in force it
// fits (brand, sector, sub-sector and season its own or "all", a stock-entry window holding
// its last entry). "Gravar" puts the product into the checked promotions.
class TfrmPromocaoAtivaProduto : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfrmPromocaoAtivaProduto(QWidget *owner = nullptr);

    int iID_Produto = 0, iID_Marca = -1, iID_Setor = -1, iID_SubSetor = -1, iID_Estacao = -1;
    QDate dDt_Estoque;
    DataGrid *DBGridPromocoes;

    // Fills the grid with the promotions the product fits; false (and no dialog to show) when
    // none fits or the product is already an item of a promotion in force.
    bool ObterPromocaoProduto();
    // The promotion the product already belongs to closes the dialog before it shows.
    bool bJaEmPromocao = false;

public slots:
    void bbGravarClick() override;
    void bbCancelarClick() override;
};
