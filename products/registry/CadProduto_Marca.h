#pragma once

#include "core/FormBase.h"

// The product brands and makers (PRODUTO_MARCA).
class TfCadProduto_Marca : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadProduto_Marca(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditDataAlt;

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void pagCadastroShow() override;
};
