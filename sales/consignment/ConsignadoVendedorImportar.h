#pragma once

#include "sales/FormBaseItem.h"

class DataGrid;

// Pieces a seller sold out of consignment, brought into the open sale: each barcode read
// becomes one line of the sale and settles the same number of pieces on the seller's consigned
// lines of that product, oldest departure first, each settlement linked to the sale line. The
// base's own entry (barcode, quantity, F6) is switched off: this dialog writes its lines.
class TfConsignadoVendedorImportar : public TfFormBaseItem
{
    Q_OBJECT
public:
    explicit TfConsignadoVendedorImportar(QWidget *owner = nullptr);

    bool bOKConfirmado = false;
    int iID_Cupom = 0;
    int iID_Vendedor = 0;
    QString sID_CFOP;
    // The sale's payment condition rates (percent); a discount wins over a surcharge.
    double dTaxaDesconto = 0, dTaxaAcrescimo = 0;

    DataGrid *GridConsignado;
    QLineEdit *edtQtdConsignado, *edtConsignado, *edtConsignadoCusto;
    QLineEdit *EdtCodigoBarraX;
    QPushButton *BitBtn1;
    QLabel *labelDescricaoFornecedor;
    QLineEdit *editItemQuantidade, *editItemValorItem, *editItemAliqICMS, *editItemAliqIPI,
        *editItemAliqICMS_ST, *editValorDesconto, *editValorAcrescimo, *editItemValorTotal,
        *editItemNCM, *editItemCST, *editItemValorIPI, *editCFOP;
    QPushButton *btGravarItem;
    QLabel *lblSubTotal, *lblValorTotal, *LSomaPecas;

    // The consigned balance of the lines in view.
    double dSaldoQtd = 0, dSaldoVenda = 0, dSaldoCusto = 0;

public slots:
    void FormShow() override;
    void ac_salvarExecute() override {}
    void EdtCodigoBarraXKeyPress(); // Enter
    void BitBtn1Click();
    void editItemQuantidadeExit();
    void editItemValorItemExit();
    void editItemValorTotalExit();
    void btGravarItemClick();

    bool PreencherDadosItem();
    void VerificarStatusEstoque();
    void FiltraId_Produto_consignado(int idProduto);
    void CalculaTotaisConsignado();
    void CalculaTotaisCupom();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the typed line and settles it on the consigned lines, all or nothing; the new
    // line's ID, or 0 when nothing was written.
    int IncluirItem();
    double numero(QLineEdit *e) const;
    void mostrar(QLineEdit *e, double v, int casas);
    bool calcularTotal();
    bool produtoNoCupom(const QString &barra) const;
    void limparEntrada();
    void recusa(const QString &texto, QWidget *foco = nullptr);
    int m_idProduto = 0;
};
