#pragma once

#include "core/FormBase.h"

class QPushButton;
class QSpinBox;

// "Acompanhamento do Produto": how many side items a product takes and which products can be
// chosen as its side items, at which price; the side items of another product can be cloned.
class TfCadProduto_Acomp : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadProduto_Acomp(QWidget *owner = nullptr);

    QLineEdit *DBEditProduto;
    QLabel *LProdutoDescricao;
    QPushButton *btnProduto;
    QSpinBox *DBSpinQtde;
    DataGrid *DBGridItens;
    QGroupBox *pnlItem;
    QLineEdit *DBEditAcompanhamento, *DBEditValor;
    QLabel *LAcompanhamentoDescricao;
    QPushButton *btnAcompanhamento;
    QPushButton *btnInserir, *btnAlterarItem, *btnExcluirItem, *btnSalvarItem, *btnCancelarItem,
        *btnClonar;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void pagCadastroShow() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void btnProdutoClick();
    void btnAcompanhamentoClick();
    void btnInserirClick();
    void btnAlterarItemClick();
    void btnExcluirItemClick();
    void btnSalvarItemClick();
    void btnCancelarItemClick();
    void btnClonarClick();

private:
    void itemEmEdicao(bool on);
    int produtoAtual() const;
};
