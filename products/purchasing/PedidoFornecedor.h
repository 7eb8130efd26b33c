#pragma once

#include "core/FormBase.h"
#include <functional>
#include "products/purchasing/PedidoCompraCalculos.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class DataGrid;

// "Pedido Fornecedor": the buyer's orders to a supplier. The header is the registry's record;
// the item panel writes lines straight away (the order is written first when it is new);
// closing writes the billing forecast and reopening, with the supervisor password, removes it.
class TfPedidoFornecedor : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfPedidoFornecedor(QWidget *owner = nullptr);

    // header
    QLabel *DBEditID;
    QLineEdit *DBEditIDFornecedor;
    QLabel *edtNomeFornecedor;
    QLabel *edtCPF_CNPJ;
    QComboBox *DBLCBoxTransportadora;
    QComboBox *cBoxTipoFormaPagamento;
    QLineEdit *DBLCBoxCFOP;
    QDateEdit *dtEmissao;
    QDateEdit *dtPrevisaoEntrega;
    QDateEdit *dtFaturamento;
    QDateEdit *dtEntrega;
    QLineEdit *DBEdit2; // freight
    QLabel *lblSaldo;
    QLabel *ImageValidadorOK;
    QLabel *ImageValidadorNao;
    QPushButton *sbFecharCupom;
    QPushButton *sbReabrirCupom;
    QPushButton *sbDescAcresc;
    // item panel
    QWidget *pnlItem;
    QLineEdit *EdtCodigoBarra;
    QLineEdit *edtQuantidade;
    QComboBox *cBoxUnidade;
    QLineEdit *edtPrecoUnitario;
    QLineEdit *edtDesconto;
    QLineEdit *edtAcrescimo;
    QLineEdit *edtValorTotal;
    QLineEdit *cBoxItemCFOP;
    QPushButton *btGravarItem;
    QLabel *lblProduto;
    DataGrid *GridItens;
    // totals
    QLabel *lblSubTotal, *lblValorTotal, *lblDescrDesc, *lblDesconto, *lblDescrAcresc,
        *lblAcrescimo, *LSomaPecas, *LMargem;

    PedidoCompra::TotaisPedido totais;
    // Asks how many instalments an "A Prazo" order is closed in; 0 cancels the closing.
    std::function<int()> perguntarParcelas;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void GridDblClick() override;
    void EdtCodigoBarraEnter();
    void btGravarItemClick();
    void sbFecharCupomClick();
    void sbReabrirCupomClick();
    void sbDescAcrescClick();
    void dtPrevisaoEntregaExit();
    // The line under the cursor into the item panel, to be written again ("A").
    void AlterarItem1Click();
    // Deletes the line under the cursor (Delete key on the item grid).
    void ExcluirItem();

private:
    bool ValidarCabecalhoPedido();
    void MostrarStatusPedido();
    void MostrarFornecedorPedido();
    void RecalcularTotaisPedido();
    // Writes the header so that lines and closing find it.
    void gravarCabecalho();
    int pedidoAtual() const;
    void abrirPedido(int id);
    void habilitarEdicao(bool on);

    int m_idProduto = 0;
    QString sInserirAlterarItem = QStringLiteral("I");
    int iID_Item_Alterar = 0;
    friend class PurchaseOrderScreenTest;
};
