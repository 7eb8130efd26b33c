#pragma once

#include "core/FormBase.h"

class DataGrid;
class QAction;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// "Inventário": the fiscal inventory of a company for a month and year, its items entered by
// barcode or all at once from the active products of type 3, and the fixed-width inventory
// file. The stock is never changed here.
class TfCadInventario : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadInventario(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditMes, *DBEditAno, *DBEditDataGeracao, *DBEditLocalArquivo;
    QLineEdit *EdtCodigoBarra;
    QPushButton *bbLocalizaProduto;
    QLabel *lblProduto;
    QDoubleSpinBox *editItemQuantidade, *editItemValorItem, *editItemValorTotal;
    QPushButton *btGravarItem, *BtnInserirCCe, *btnExcluirCCe;
    DataGrid *GridItens;
    QAction *ExcluirItem1;
    QString sInserirAlterarItem = QStringLiteral("I");

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void pagCadastroShow() override;
    void ac_exportacaoExecute() override;
    void EdtCodigoBarraEnter();
    void bbLocalizaProdutoClick();
    void editItemValorItemExit();
    void btGravarItemClick();
    void BtnInserirCCeClick();
    void btnExcluirCCeClick();
    void ExcluirItem1Click();

private:
    int inventario() const;
    // Stores the header as it stands, keeping it in edit.
    void gravaCabecalho();
    void recarregaItens();
    void limpaItem();
    int m_produto = 0;
    int m_fornecedor = 0;
    double m_prVenda = 0;
};
