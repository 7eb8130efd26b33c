#pragma once

// "Histórico Contas a Receber" of the customer registry: the customer's receivables
// (receivablesData().cdsLancamento_A_Receber) with the payments of the selected one
// (cdsLancamento_A_Receber_PG). From here the clerk enters, corrects, deletes, settles and
// reverses them, hands land-lot contracts to their dialogs, prints receipts and reprints a
// registered boleto. The registry calls mostrarCliente with the customer of its data page.

#include "core/Extensions.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/customertabs/RepassesContasReceber.h"

#include <QWidget>

#include <memory>

class DataGrid;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TTucaBoleto;
class TTucaBoletoFCFortes;

class AbaContasReceber : public QWidget
{
    Q_OBJECT
public:
    explicit AbaContasReceber(QWidget *parent = nullptr);
    ~AbaContasReceber() override;

    // The tab comes to the front (or the record moved) with this customer of the data page;
    // 0 loads nothing and leaves the totals as they were.
    void mostrarCliente(int idCliente);

    QPushButton *sbMostrarSaldo, *sbMostrarSaldado, *sbMostrarTudo;
    QLineEdit *edtFiltroLote;
    QPushButton *sbFiltrarLote;
    DataGrid *JvDBUltimGridAReceber, *JvDBUltimGridPagamentos;
    QLabel *LTotaisLancamentosAReceber;
    QPushButton *sbInserirAReceber, *sbAlterarAReceber, *sbExluirAReceber, *sbPagarAReceber,
        *sbEstornarPagamento, *sbAlterarVariosCR, *sbImprimirRecibo;
    QPushButton *sbValorPresenteVPL, *sbReajuste, *sbRenegociar, *sbRefinanciamento,
        *sbHistoricoRefinanciamento, *sbImprimirQuitacaoAmortizacaoLote;
    QAction *RecalcularTotaisdoItemselecionado1, *ReImprimirBoleto1, *ConsultarHistricodeCobrana1;
    QAction *ImprimirComprovantePagamento1, *ImprimirComprovanteClinica1;

    TTucaBoleto &TucaBoleto() { return *m_boleto; }

    // The three lists, each named after what it shows, and the totals label.
    void AtualizaLancamentosAReceberClienteSaldo();
    void AtualizaLancamentosAReceberClienteSaldado();
    void AtualizaLancamentosAReceberClienteTudo();
    void CalcularRegistrosTelaLancamentosAReceber();

    void ImprimirComprovantePagamento();
    void ImprimirComprovanteClinica();
    void ImprimirComprovanteAluguel();

public slots:
    void tshLancamentoAReceberShow();
    void sbMostrarSaldoClick();
    void sbMostrarSaldadoClick();
    void sbMostrarTudoClick();
    void JvDBUltimGridAReceberCellClick();
    void sbInserirAReceberClick();
    void sbAlterarAReceberClick();
    void sbExluirAReceberClick();
    void sbPagarAReceberClick();
    void sbEstornarPagamentoClick();
    void sbAlterarVariosCRClick();
    void sbFiltrarLoteClick();
    void RecalcularTotaisdoItemselecionado1Click();
    void ConsultarHistricodeCobrana1Click();
    void sbImprimirReciboClick();
    void ReImprimirBoleto1Click();
    void sbValorPresenteVPLClick();
    void sbReajusteClick();
    void sbRenegociarClick();
    void sbRefinanciamentoClick();
    void sbHistoricoRefinanciamentoClick();
    void sbImprimirQuitacaoAmortizacaoLoteClick();

private:
    enum class Lista { Saldo, Saldado, Tudo };
    void carregar(Lista lista);
    void botoesLista(Lista lista);
    void carregarPagamentos();
    // Reloads the balance list standing on the receivable given, with its payments.
    void recarregarEm(int id);
    bool listaVazia() const;
    int idAtual() const;
    // The refusals before a land-lot dialog; false (after telling the user) when one applies.
    bool podeRepassar(bool exigeSaldo, const QString &mensagemVazia);
    // The plot of the current instalment by its link row, among the customer's plots; false
    // (after the warning) when the instalment is linked to no plot.
    bool loteDaParcela(RepassesLote::Vinculo &vinculo, RepassesContasReceber::Lote &lote);
    RepassesContasReceber::Parcela parcelaAtual() const;
    QList<RepassesContasReceber::Parcela> parcelasListadas() const;
    RepassesContasReceber::Cliente cliente() const;
    void habilitarRepasses();
    void construir();

    int m_idCliente = 0;
    std::unique_ptr<TTucaBoleto> m_boleto;
    std::unique_ptr<TTucaBoletoFCFortes> m_impressora;
};

// What the page asks of the modules above finance each time it comes to the front: the
// real-estate module opens its charge kinds, by which the list names a rent receivable's kind.
Extension<void()> &customerReceivablesShowing();
