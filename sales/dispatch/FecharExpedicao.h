#pragma once

#include <QDialog>

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// "Fechar Expedição": the goods of a sale waiting for shipping are checked out by barcode.
// A scan of "X" followed by a number sets the quantity of the next product scan; a product
// scanned without one ships what is left of its item. The sale is closed as shipped only
// when nothing is left to ship.
class TfrmFecharExpedicao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFecharExpedicao(QWidget *owner = nullptr);
    ~TfrmFecharExpedicao() override;

    double nQtdeItens = 0;

    QLineEdit *edtPesquisa;
    QPushButton *btnPesquisar;
    QLabel *lblCliente, *lblData, *lblExpedicao;
    DataGrid *GridItens;
    QLabel *lblQtdeItens, *lblQtdeExpedido, *lblQtdeAExpedir;
    QLineEdit *EdtCodigoBarra;
    QLabel *lblDescricao;
    QPushButton *btnGravarItem;
    QPushButton *btnFecharExpedicao;
    QPushButton *btnGerarPedido;
    QPushButton *btnSair;

public slots:
    void btnPesquisarClick();
    void EdtCodigoBarraExit();
    void btnGravarItemClick();
    void ExtornarLancamentoClick();
    void btnFecharExpedicaoClick();
    void btnGerarPedidoClick();

private:
    int m_cupom = 0;
    int m_produto = 0;
    double saldoDoItem() const;
};
