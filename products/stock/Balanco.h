#pragma once

#include "core/FormBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QDateEdit;

// "Balanço": a stock count of the current company. Products are counted by scanning their
// barcodes into an open count; closing it makes the counted quantities the company's stock
// (every product not counted goes to zero with an "X" item that keeps its former stock).
// The closing is one unit of work over the company's locked stock rows: it happens entirely
// or not at all, and other workstations' stock moves wait for it.
class TfBalanco : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfBalanco(QWidget *owner = nullptr);

    QLineEdit *DBEditIDBalanco;
    QLineEdit *DBEditData;
    QPlainTextEdit *DBMemo1;
    QLabel *imgAberto;
    QLabel *imgFechado;
    QPushButton *sbFecharBalanco;
    QLineEdit *edtIdConsignado;
    QPushButton *sbImportarConsignado;
    QLabel *lblTotalConsignado;
    QGroupBox *gbItens;
    QLineEdit *EdtCodigoBarra;
    QPushButton *bbLocalizaProduto;
    QLabel *lblQuantidade;
    QLabel *lblProduto;
    DataGrid *GridItens;
    QLineEdit *edtTotalPecas;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void FormKeyDown() override; // the INSERT key
    void EdtCodigoBarraKeyPress();
    void bbLocalizaProdutoClick();
    void GridItensKeyDown(); // the DELETE key
    void sbFecharBalancoClick();
    void sbImportarConsignadoClick();

    void InserirProduto();
    void SubTotalizaBalanco();
    bool ValidarBalanco();
    // The pieces and value still with the seller in the loaded consignment.
    QPair<double, double> SubTotalizaConsignadoSelecionado();
    void ImagemValidada();

private:
    bool fechado() const;
    int numero() const;
    // Refuses with the closed-count message when the count is closed.
    bool recusaFechado();
    void habilitaEdicao(bool on);
    void gravaCabecalho();
    void executaProcedimento(int produto, double quantidade, double prVenda, double prCusto,
                             double estoque);
    void fechamento(const QList<QPair<int, double>> &itens);
};
