#pragma once

#include "core/FormBase.h"

#include <QDate>
#include <QVector>

class PaymentFields;
class QDateEdit;
class RadioGroup;

// "Contas à Pagar": lists payables by due-date period or by a field search, with
// document-type and balance filters and running totals; its data page shows one payable with
// its payments and the own cheque that paid each. From it the user pays the payable ("Pagar",
// into the cash book or from a bank account, optionally naming an own cheque), reverses a
// payment, changes, deletes, authorises or recalculates the payable, prints the receipt and
// the reports, and opens the batch settlement. The form base's main dataset is the payments
// of the current payable; the search list is the payables browse.
class TfLancamentosAPagar : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfLancamentosAPagar(QWidget *owner = nullptr);

    // --- search page ------------------------------------------------------------------------
    RadioGroup *rgTipoPesquisa;
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro, *cboxFiltroSaldo;
    QVector<int> ListarCampoTipoDocumento; // document-type IDs parallel to cboxFiltro
    QLabel *LQtdLancamentos, *LTotalAPagar, *LTotalPago, *LTotalSaldo;
    QPushButton *sbBaixarEmLote, *sbRelResumoPeriodo, *sbAutorizar;

    // --- data page --------------------------------------------------------------------------
    QLineEdit *DBEditID, *DBEditVencimento, *DBEditValor, *DBEditNumDocumento,
        *DBEditTipoDocumento, *DBEditParcela, *DBEditParcelaDe, *DBEditNumNota,
        *DBEditValorSaldo, *DBEditIDFornecedor, *DBEditNomeFornecedor, *DBEditObs;
    QLabel *LStatus, *imgStatus;
    DataGrid *JvDBUltimGrid3;
    QLabel *LTotalJuros, *LTotalMulta, *LTotalPagoLanc, *LTotalDesconto;
    QPushButton *sbEstornarPagamento, *sbImprimirPagtosLancamento;
    // "  Dados para Pagamento : "
    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento, *DBLboxPlano_Contas;
    PaymentFields *Pagamento;
    // The own cheque of the payment: "ID Cheque  :" and "Dados Cheque :".
    QLineEdit *DBEditIDCheque, *edtContaCheque, *edtNumCheque, *edtValorCheque, *edtEmissaoCheque;
    QPushButton *sbConsultaCheque;

    QAction *ac_recalculartotais;

    double saldoAtual() const;
    int idAtual() const;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void pagCadastroShow() override;
    void pagConsultaShow() override;
    void ac_recalculartotaisExecute();
    void rgTipoPesquisaClick();
    void sbEstornarPagamentoClick();
    void sbImprimirPagtosLancamentoClick();
    void sbRelResumoPeriodoClick();
    void sbBaixarEmLoteClick();
    void sbAutorizarClick();
    void DBEditIDChequeKeyPress();
    void sbConsultaChequeClick();
    void JvDBUltimGrid3CellClick();

    void CalcularRegistrosTela();
    void AlterarStatusPagamento();
    void VisualizarEditsPagamentos(bool mostrar);
    void AtualizaLancamentosAPagarFornecedorSaldo();

private:
    int empresa() const;
    void reabrirConsulta(int id);
    void carregarPagamentos();
    void atualizarTelaCadastro();
    void ajustaImprimir();
    void filtroRapido();
    // Shows the own cheque of that key in the cheque fields; false (fields cleared) when
    // no own cheque has it.
    bool mostrarCheque(int idCheque);
    void limparCheque(const QString &id = QString());
};
