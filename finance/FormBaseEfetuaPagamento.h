#pragma once

#include <QDialog>
#include <QString>

class ClientDataSet;
class DataGrid;
class LookupCombo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Efetua Pagamento para Encerrar Venda": the payment of a finished sale, quote or nota. The
// operator picks a payment type, types a value and confirms it until the amount due is
// covered; finishing writes one payment row per value into dsTabPagamentos. Every amount is
// cut (not rounded) to two decimals. The caller reads CupomCancelado after the dialog closes.
class TfFormBaseEfetuaPagamento : public QDialog
{
    Q_OBJECT
public:
    TfFormBaseEfetuaPagamento(ClientDataSet *tabPagamentos, ClientDataSet *tabMaster,
                              QWidget *owner = nullptr);
    ~TfFormBaseEfetuaPagamento() override;

    // Set by the caller before showing.
    QString sID;
    int IdVenda = 0;
    double TotalVenda = 0;
    double Desconto = 0;
    double Acrescimo = 0;
    // Result: true unless the dialog ended by finishing.
    bool CupomCancelado = true;
    // False leaves the rows posted but not applied, so that the caller writes them together
    // with the rest of its work in one transaction.
    bool bAplicarLinhas = true;

    // Values kept by the dialog.
    double ValorAReceber = 0;
    double ValorRecebido = 0;
    double SaldoRestante = 0;
    double Troco = 0;

    ClientDataSet *dsTabPagamentos;
    ClientDataSet *dsTabMaster;
    ClientDataSet *cdsValores; // the values entered: DESCRICAO, VALOR, ID

    LookupCombo *ComboTipoPagamento;
    QLineEdit *EditValorPago;
    DataGrid *GridValores;
    QGroupBox *gbEntrada;
    QPushButton *botaoConfirma, *BotaoCancela, *botaoSim, *botaoNao, *btnFimSair;
    QWidget *PanelPergunta, *PanelFim;
    QLabel *LabelPergunta, *Label1, *Label2;
    QLabel *LTotalVenda, *LDesconto, *LAcrescimo, *LTotalReceber, *LTotalRecebido, *LTroco,
        *LSaldoRestante;

    void FormActivate();
    void TelaPadrao();
    void AtualizaLabelsValores();
    void VerificaSaldoRestante();
    void EditValorPagoExit();
    void botaoSimClick();
    void botaoNaoClick();
    void botaoConfirmaClick();
    void GridValoresKeyDown(int key);
    void FechamentoRapido();
    void FinalizaVenda();
    void CancelaOperacao();
    void FormKeyDown(int key);

    // The amount cut after its second decimal.
    static double Corta(double valor);

protected:
    // The warning for letters typed in the payment-type list that start none of its types.
    virtual QString tipoNaoListado(const QString &digitado) const;
    virtual void FormShow();
    virtual void FormClose();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preencheValorPago();
    double valorDigitado() const;
    bool m_fechado = false;
    bool m_finalizado = false;
};
