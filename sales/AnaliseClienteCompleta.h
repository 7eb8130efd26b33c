#pragma once

#include "core/FormBaseDialogo.h"

class ClientDataSet;
class DataGrid;
class QFrame;
class QLabel;
class QTableWidget;
class QTabWidget;

// "Análise Cliente ": three years of a customer's purchases, the open receivables and the
// cheques received, summed for the selected company, with a one-line verdict. Read-only; the
// caller sets the customer and company and the header labels, shows it modally and frees it.
class TfAnaliseClienteCompleta : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfAnaliseClienteCompleta(QWidget *owner = nullptr);

    int iID_Cliente = 0;
    int iID_Empresa = 0;
    // True once the sums found something to settle.
    bool bPendente = false;

    QLabel *lblNome, *lblRazao, *lblEndereco, *lblCidade, *lblCEP, *lblTelefone, *lblCelular,
        *lblCPF, *lblCNPJ, *lblRendaFatura, *lblLimiteCredito;
    QTabWidget *PageControl;
    QLabel *lblTotalCompras, *lblTotalPecas;
    QTableWidget *GridTipoPagamento;
    QLabel *lblReceberVencido, *lblReceberVencer, *lblMediaAtraso, *lblMediaPrazoVencer;
    DataGrid *GridReceberMes;
    QLabel *lblChequeVencer, *lblChequeMediaPrazo, *lblChequeRepassado, *lblChequeAntecipado,
        *lblChequeVencido, *lblChequeDevolvido, *lblChequeQuitado, *lblChequeDevolvidoSaldo;
    DataGrid *GridChequeMes;
    DataGrid *GridReceber, *GridCheques;
    // The cheque clicked: its pass-on and return records.
    QLabel *lblMotivoRepasse, *lblNomeRepasse, *lblDataRepasse;
    QLabel *lblDataDevolucao, *lblTotalPagoDev, *lblDataQuitacao, *lblQuitado, *lblUltimoPagto,
        *lblMultaDev, *lblJurosDev, *lblDescontoDev, *lblQtdPagtos, *lblSaldoPagar;
    QFrame *pnlStatus;
    QLabel *lblStatus;
    // The verdict's pictures, one at each end of the status panel: approval or warning.
    QLabel *imgAprovado1, *imgAprovado2, *imgPendente1, *imgPendente2;

    // The header labels from a customer row (the customer lookup's columns).
    void PreencherCabecalho(const ClientDataSet &cliente);
    // Runs every sum and sets the verdict.
    void Analisar();
    // The detail panels of the current cheque of the list.
    void MostrarDetalheCheque();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_analisado = false;
};
