#pragma once

#include "core/FormBase.h"

// The seasons of the year (PRODUTO_ESTACAO) that products and promotion filters name.
class TfCadProdutoEstacao : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadProdutoEstacao(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditDataAlt;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void pagCadastroShow() override;
};
