#pragma once

#include "core/FormBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Ajuste de Estoque": the counted quantity of one product replaces its stock, and a row of
// PRODUTOAJUSTAESTOQUE keeps the stock it had, the quantity, the user and the reason. The
// row and the stock are written together or not at all.
class TfAjustaEstoque : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfAjustaEstoque(QWidget *owner = nullptr);

    QLineEdit *DBEditID_Produto;
    QLineEdit *EditCodigoBarra;
    QPushButton *bbLocalizaProdutoBarra;
    QLineEdit *DBEditDescricao;
    QLineEdit *DBEditEstoque;
    QLineEdit *DBEditQuantidade;
    QPlainTextEdit *DBMemoObs;
    QLabel *LCalculo;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void DBEditID_ProdutoKeyPress();
    void EditCodigoBarraKeyPress();
    void bbLocalizaProdutoBarraClick();
    void DBEditQuantidadeExit();

private:
    bool localizaPorID(const QString &id);
    void produtoNaoLocalizado();
};
