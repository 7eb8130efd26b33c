#pragma once

#include <QWidget>

class ClientDataSet;
class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RadioGroup;

// Price labels for ink-jet and laser sheets: a list of products with a price and a number of
// labels each (typed or read barcode, product lookup, storage batch, or an entry nota),
// expanded into one row per label and previewed on the sheet of the chosen label type; the
// two Zebra types preview the romaneio labels of the listed batches instead.
class TfGerarEtiquetaLaserComCodigo : public QWidget
{
    Q_OBJECT
public:
    // Label types in the order of the radio group.
    enum TipoEtiqueta {
        Cinco65ComBarra,
        Cinco65SemBarra,
        Cinco65SemBarraEPreco,
        Quatro20ComBarra,
        Tres30BarraEPreco,
        Tres30SomenteBarra,
        Tres30SomentePreco,
        Tres30CodigoEPreco,
        Tres30SomenteCodigo,
        ZebraUmaColuna,
        ZebraFornecedor
    };

    explicit TfGerarEtiquetaLaserComCodigo(QWidget *owner = nullptr);
    ~TfGerarEtiquetaLaserComCodigo() override;

    // The item list (one row per product, in order of price) and the label rows.
    ClientDataSet *CDS;
    ClientDataSet *CDSEtiqueta;

    QLineEdit *edtCodBarra, *edtDescricao, *edtReferencia, *edtPreco, *edtQuantidade, *edtLote;
    QToolButton *btnPesquisarProduto;
    QPushButton *btnInserir, *btnImportar, *btnVisualizar, *btnLimpar, *btnSalvarInfo, *btnSair;
    RadioGroup *rgTipoEtiqueta;
    DataGrid *DBGrid1;
    QToolButton *nvPrimeiro, *nvAnterior, *nvProximo, *nvUltimo, *nvApagar;
    QLabel *lblTotalEtiquetas, *lblQtdFolhas;
    QLineEdit *edtLinha1, *edtLinha2, *edtTipoPagto1, *edtTipoPagto2, *edtTipoPagto3;

    // "  Qtd.Folhas aproximada: 1,1   Sobra : -60" for a total of labels (65 to a sheet).
    static QString textoFolhas(int totalEtiquetas);
    // Where the list is written when the screen closes.
    static QString arquivoLista();

public slots:
    void FormShow();
    void edtCodBarraExit();
    void edtLoteExit();
    void btnPesquisarProdutoClick();
    void btnInserirClick();
    void btnImportarClick();
    void btnVisualizarClick();
    void btnLimparClick();
    void btnSalvarInfoClick();
    void CalcularTotais();
    // Empties the label rows and adds one per label of each item, numbered from 1.
    void GerarEtiquetas();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preencher(const QString &codigo, const QString &descricao, const QString &referencia,
                   double preco);
    void gravarItem();
    void visualizarRomaneio(bool segundoLayout);
    void salvarLista();
    bool m_salvo = false;
    bool m_mostrado = false;
};
