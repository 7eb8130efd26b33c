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
// cut (not rounded) to two decimals. Change is given only from the money handed over: a value
// in another type (a card, a receivable) that would leave more change than that is refused,
// and one that leaves more change than the largest banknote is asked about. The caller reads
// CupomCancelado after the dialog closes.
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
    // The customer's credit (exchanges, store credit) the document uses: it lowers what is
    // received as a discount does, and is shown under its own name.
    double Credito = 0;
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
    ClientDataSet *cdsValores; // the values entered: DESCRICAO, VALOR, ID, DINHEIRO

    LookupCombo *ComboTipoPagamento;
    QLineEdit *EditValorPago;
    DataGrid *GridValores;
    QGroupBox *gbEntrada;
    QPushButton *botaoConfirma, *BotaoCancela, *botaoSim, *botaoNao, *btnFimSair;
    QWidget *PanelPergunta, *PanelFim;
    QLabel *LabelPergunta, *Label1, *Label2;
    QLabel *LTotalVenda, *LDesconto, *LAcrescimo, *LTotalReceber, *LTotalRecebido, *LTroco,
        *LSaldoRestante, *LCredito;
    QGroupBox *gbResumo;

    // The dialog of a purchase (an entry nota's payments): it speaks of the purchase and of
    // what is paid, not of a sale and what is received.
    void TextosDaCompra();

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
    // Change above this (the largest banknote of the Real) means the customer handed over more
    // than anyone needs to: the value is asked about before it is taken.
    static constexpr double kTrocoParaPerguntar = 200.0;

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
    // The values entered in types that count in the drawer as money, the only ones change can
    // be given from.
    double dinheiroRecebido() const;
    void preencheValorPago();
    double valorDigitado() const;
    // Whether the chosen payment type is money in the drawer (a cheque is not, whatever its
    // drawer flag says).
    bool tipoEmDinheiro() const;
    // The change a value would leave, given only from money: false (the user told) when the
    // money received cannot give it.
    bool trocoDoDinheiro(double digitado);
    // A value far above what is due asks before it is taken; false when the user says no.
    bool confirmaTrocoAlto(double digitado);
    double m_valorPerguntado = -1; // the value whose large change was confirmed
    bool m_fechado = false;
    bool m_finalizado = false;
    // The dialog's words for a sale or, after TextosDaCompra, for a purchase.
    QString finalizar() const;
    bool m_compra = false;
};
