#pragma once

#include <QDialog>

class ClientDataSet;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal dialog in which one product line of a parent document is typed: the
// product by ID, barcode or look-up, its quantity and a discount or surcharge rate, with the
// line total shown as it changes. It inserts one row into its caller's item dataset when it
// shows and applies it when saved; the caller reads its item list again afterwards.
//
// Caller contract: create it with the calling form as owner, set NumeroItem,
// NomeCampoNumero, NomeCampoPCusto, NomeCampoQtd and bPodeQtdNegativa, show it modally, free it.
class TfFormBaseItem : public QDialog
{
    Q_OBJECT
public:
    TfFormBaseItem(QWidget *owner, ClientDataSet *itens);
    ~TfFormBaseItem() override;

    double vDesconto = 0;
    double vAcrescimo = 0;
    int NumeroItem = 0;
    QString NomeCampoNumero;
    QString NomeCampoPCusto;
    QString NomeCampoQtd;
    bool pFecharAposGravar = true;
    bool bPodeQtdNegativa = false;
    double dAliqICMS = 0;
    QString sNCM;
    QString sCST;
    double dAliqIPI = 0;
    double dAliqICMS_ST = 0;

    QGroupBox *gbProduto;
    QLineEdit *DBEditID_Produto, *EdtCodigoBarra, *DBEditQuantidade, *DBEditPreco;
    QPushButton *bbLocalizaProduto;
    QLineEdit *edtDescAcresc, *editTotalItem;
    QLabel *labelDescricaoProduto;
    QAction *ac_incluir, *ac_alterar, *ac_excluir, *ac_visualizar, *ac_cancelar, *ac_salvar,
        *ac_descacresc, *ac_sair;

    ClientDataSet *dsPrinc() const { return m_itens; }
    void AtualizaTotais();

public slots:
    virtual void FormShow();
    void DBEditID_ProdutoKeyPress();  // Enter
    void EdtCodigoBarraKeyPress();    // Enter
    void bbLocalizaProdutoClick();
    void DBEditQuantidadeExit();
    void DBEditQuantidadeKeyPress();  // Enter
    void ac_descacrescExecute();
    virtual void ac_salvarExecute();
    void ac_cancelarExecute();
    void ac_sairExecute();

protected:
    // Binds the ID, quantity and price edits to the item columns of the descendant.
    void vincularCampos(const QString &idProduto, const QString &quantidade, const QString &preco);
    double quantidade() const;
    double preco() const;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void preencherProduto(bool comImpostos);
    void informar(const QString &texto);

    ClientDataSet *m_itens;
    QString m_campoID, m_campoPreco;
};
