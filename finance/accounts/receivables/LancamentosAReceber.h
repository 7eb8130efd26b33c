#pragma once

#include "finance/accounts/LancamentosContas.h"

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
class TfLancamentosAReceber : public TfLancamentosContas
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceber(QWidget *owner = nullptr);

    // --- search page ------------------------------------------------------------------------
    QLabel *LTotalAReceber, *LTotalRecebido;
    QPushButton *sbAlterarVariosCR;

    // --- data page --------------------------------------------------------------------------
    QLineEdit *DBEditIDVendedor, *DBEditNomeVendedor, *DBEditIDCliente, *DBEditNomeCliente;
    QLabel *lblCarencia, *lblDias, *lblStatus;
    DataGrid *GridPagamentos;
    QLabel *LTotalPago;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_recalculartotaisExecute() override;
    void sbImprimirPagtosLancamentoClick() override;
    void sbRelResumoPeriodoClick() override;
    void sbBaixarEmLoteClick() override;
    void sbAlterarVariosCRClick();

    void PreencherDados_Edit();
    void AtualizarTotais();
    void AtualizarTelaCadastro();

protected:
    void pesquisarPeriodo(const QString &filtros) override;
    void pesquisarCampos(const QString &condicao, const QVariantList &parametros) override;
    void carregarPagamentos() override;
    bool estornarPagamento(int idPagamento) override;
    void totalizar() override { AtualizarTotais(); }
    void atualizarTelaCadastro() override { AtualizarTelaCadastro(); }

private:
    QString campoNome() const;
};
