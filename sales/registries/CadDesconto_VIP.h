#pragma once

#include "core/FormBase.h"

class QCheckBox;

// "Desconto VIP": the VIP discount classes customers belong to; a class gives one flat rate
// or each product's own VIP rate.
class TfCadDesconto_VIP : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadDesconto_VIP(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditDesconto;
    QCheckBox *dbcheckAtivo, *dbcheckDescProduto;
    QLabel *lblDesconto;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void GridDblClick() override;
    void dbcheckDescProdutoClick();

private:
    void mostrarPercentual();
};
