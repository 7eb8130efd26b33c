#pragma once

#include "core/FormBase.h"

#include <QDate>
#include <QVariantList>
#include <QVector>

class PaymentFields;
class QDateEdit;
class RadioGroup;

// "Contas à Receber": lists receivables by due-date period or by a field search, with
// document-type and balance filters and running totals; its data page shows one receivable
// with its payments. From it the user settles the receivable ("Receber"), reverses a payment,
// edits, deletes or recalculates the receivable, prints the receipt and the reports, and opens
// the batch settlement and the bulk change. The form base's main dataset is the payments of
// the current receivable; the search list is the receivables browse.
class TfLancamentosAReceber : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceber(QWidget *owner = nullptr);

    // --- search page ------------------------------------------------------------------------
    RadioGroup *rgTipoPesquisa;
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro, *cboxFiltroSaldo;
    QVector<int> ListarCampoTipoDocumento; // document-type IDs parallel to cboxFiltro
    QLabel *LQtdLancamentos, *LTotalAReceber, *LTotalRecebido, *LTotalSaldo;
    QPushButton *sbBaixarEmLote, *sbAlterarVariosCR, *sbRelResumoPeriodo;

    // --- data page --------------------------------------------------------------------------
    QLineEdit *DBEditID, *DBEditVencimento, *DBEditValor, *DBEditNumDocumento,
        *DBEditTipoDocumento, *DBEditParcela, *DBEditParcelaDe, *DBEditNumNota,
        *DBEditValorSaldo, *DBEditIDVendedor, *DBEditNomeVendedor, *DBEditIDCliente,
        *DBEditNomeCliente;
    QLabel *lblCarencia, *lblDias, *lblStatus, *imgStatus;
    DataGrid *GridPagamentos;
    QLabel *LTotalJuros, *LTotalMulta, *LTotalPago, *LTotalDesconto;
    QPushButton *sbEstornarPagamento, *sbImprimirPagtosLancamento;
    // "  Dados para Pagamento : "
    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento;
    PaymentFields *Pagamento;

    QAction *ac_recalculartotais;

    // The current receivable's balance as the browse holds it.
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
    void sbAlterarVariosCRClick();

    void PreencherDados_Edit();
    void VisualizarEditsPagamentos(bool mostrar);
    void AtualizarTotais();
    void AtualizarTelaCadastro();

private:
    int empresa() const;
    QString campoNome() const;
    // Reopens the browse as last searched and puts the cursor on the receivable.
    void reabrirConsulta(int id);
    void carregarPagamentos();
    void ajustaImprimir();
    void filtroRapido();
};
