#pragma once

#include "finance/accounts/LancamentosContas.h"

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
class TfLancamentosAPagar : public TfLancamentosContas
{
    Q_OBJECT
public:
    explicit TfLancamentosAPagar(QWidget *owner = nullptr);

    // --- search page ------------------------------------------------------------------------
    QLabel *LTotalAPagar, *LTotalPago;
    QPushButton *sbAutorizar;

    // --- data page --------------------------------------------------------------------------
    QLineEdit *DBEditIDFornecedor, *DBEditNomeFornecedor, *DBEditObs;
    QLabel *LStatus;
    DataGrid *JvDBUltimGrid3;
    QLabel *LTotalPagoLanc;
    QComboBox *DBLboxPlano_Contas;
    // The own cheque of the payment: "ID Cheque  :" and "Dados Cheque :".
    QLineEdit *DBEditIDCheque, *edtContaCheque, *edtNumCheque, *edtValorCheque, *edtEmissaoCheque;
    QPushButton *sbConsultaCheque;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
    void ac_recalculartotaisExecute() override;
    void sbImprimirPagtosLancamentoClick() override;
    void sbRelResumoPeriodoClick() override;
    void sbBaixarEmLoteClick() override;
    void sbAutorizarClick();
    void DBEditIDChequeKeyPress();
    void sbConsultaChequeClick();
    void JvDBUltimGrid3CellClick();

    void CalcularRegistrosTela();
    void AlterarStatusPagamento();
    void AtualizaLancamentosAPagarFornecedorSaldo();

protected:
    void pesquisarPeriodo(const QString &filtros) override;
    void pesquisarCampos(const QString &condicao, const QVariantList &parametros) override;
    void carregarPagamentos() override;
    bool estornarPagamento(int idPagamento) override;
    void totalizar() override { CalcularRegistrosTela(); }
    void atualizarTelaCadastro() override;
    void aposNavegar() override;

private:
    // Shows the own cheque of that key in the cheque fields; false (fields cleared) when
    // no own cheque has it.
    bool mostrarCheque(int idCheque);
    void limparCheque(const QString &id = QString());
};
