#pragma once

#include <QDialog>

class ClientDataSet;
class DataGrid;
class LookupCombo;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Inserir Produtos em Lote": a list of new products sharing a supplier, brand, sector and
// sub-sector, typed row by row, kept in "CadProdutoEmLote.xml" of the user's data folder
// between openings, and written as products by "Processar".
class TfProduto_Inserir_Varios : public QDialog
{
    Q_OBJECT
public:
    explicit TfProduto_Inserir_Varios(QWidget *owner = nullptr);
    ~TfProduto_Inserir_Varios() override;

    static QString arquivoLista();
    // (sale / base - 1) x 100; 0 when it cannot be computed.
    static double markup(double venda, double base);

    ClientDataSet *cdsProdutosEmLote;

    QLineEdit *edtCodMarca, *edtCodFornecedor, *edtCodSetor, *edtCodSubSetor;
    QLabel *lblMarca, *lblFornecedor, *lblSetor, *lblSubSetor;
    QPushButton *sbLocMarca, *sbLocFornecedor, *sbLocSetor;

    QFrame *pnlDados;
    QLineEdit *edtDescrECF, *edtDescrLonga, *edtRefFabricante, *edtPrecoCompra, *edtPrecoCusto,
        *edtPrecoVenda, *edtComissao;
    LookupCombo *cboNCM, *cboICMS, *cboUnidade;
    QLabel *lblMarkupCusto, *lblMarkupCompra;

    QPushButton *bbNovo, *bbSalvar, *bbCancelar, *bbExcluirItem, *bbLimparTudo, *bbProcessar,
        *bbPesquisarRef, *bbFechar;
    QProgressBar *Gauge;
    DataGrid *DBGrid1;

public slots:
    void bbNovoClick();
    void bbSalvarClick();
    void bbCancelarClick();
    void bbExcluirItemClick();
    void bbLimparTudoClick();
    void bbProcessarClick();
    void sbLocMarcaClick();
    void sbLocFornecedorClick();
    void sbLocSetorClick();
    void calculaMarkups();
    void bbPesquisarRefClick();

protected:
    void done(int result) override;

private:
    void botoes(bool editando);
    void gravaLista();
    void pesquisarReferencia(const QString &referencia);
};
