#pragma once

#include "core/FormBaseLancamentos.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What the manual entry and the manual write-off share: a product identified by barcode or
// through the product lookup, its current stock, the quantity typed and the updated balance
// (each shown with one decimal), and the save that moves the stock by the quantity. The
// screen stays open for the next product when its opener clears bFecharTelaAoGravar.
class TfMovimentoEstoqueManual : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    // sinal: +1 for the entry, -1 for the write-off.
    TfMovimentoEstoqueManual(int sinal, QWidget *owner = nullptr);

    QLineEdit *EditCodigoBarra;
    QPushButton *bbLocalizaProdutoBarra;
    QLineEdit *DBEditID_Produto;
    QLineEdit *DBEditDescricao;
    QLineEdit *edtEstoqueAtual;
    QLineEdit *edtQtdeASerBaixada;
    QLineEdit *edtSaldoAtualizado;
    QLabel *lblQuantidade;
    // The product panel, bound to the product search row.
    QLineEdit *DBEditPainelID, *DBEditDescricaoECF, *DBEditDescricaoLonga, *DBEditCodBar,
        *DBEditFornecedor, *DBEditEstoqueMin, *DBEditEstoque;

public slots:
    void FormShow() override;
    void EditCodigoBarraKeyPress();
    void bbLocalizaProdutoBarraClick();
    void edtQtdeASerBaixadaExit();
    void bbGravarClick() override;

private:
    void identifica(const QString &codbar);
    void limpa();
    bool generalSettingIs(const QString &campo) const;
    int m_sinal;
    int m_produto = 0;
};
