#pragma once

#include "sales/DocumentoVendaTela.h"

class TfrmMensagem;

// "Orçamento Cliente": the quotes of the company. The list page finds and sums the quotes of a
// period or of a search; the record page holds the header, the lines with their per-unit
// discount or surcharge, the whole-quote discount or surcharge, the totals and the payments.
// A quote is typed open, closed with its payments and a receipt, reopened with the supervisor
// password, and turned into an open sale of the counter (or split into two).
class TfOrcamento : public TfDocumentoVendaTela
{
    Q_OBJECT
public:
    explicit TfOrcamento(QWidget *owner = nullptr);

    // --- state -----------------------------------------------------------------------------
    // The workstation's receipt printer, read when the screen shows.
    QString sModeloImpressora, sPortaImpressora, sAutenticacao, sLinhas;
    bool bDuasVias = false;

    // --- controls --------------------------------------------------------------------------
    QComboBox *dbTransportadora;
    QLabel *lblQuantidade;
    QPushButton *sbNovoItem, *sbReplicar;
    QAction *ac_transferir_para_venda = nullptr;

    // --- operations ------------------------------------------------------------------------
    void TotalizarConsulta();
    void MostrarDadosCliente();
    void AtualizarStatusOrcamento();
    void GravarTotais() override;
    void ValidarCabecalhoOrcamento(); // aborts on the first failing check
    bool EfetuarPagamentoOrcamento();
    bool DesvalidarOrcamento();
    void FiltrarPorID();
    void SubTotalizaCupomAtual() override;
    void IncluirItemOrcamento();
    void AbrirItemOrcamento();
    void AplicarDescontoAcrescimo();
    bool PreencherDadosItem();
    // The quote's receipt to the receipt printer (file, then port).
    void ImprimirOrcamentoTermica(int idOrcamento);
    // The receipt's lines, from the quote shown.
    QStringList LinhasReciboOrcamento() const;

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    // The form base's enabling rules; the transfer to a sale follows the insert's.
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void ac_transferir_para_vendaExecute();
    void sbRelResumoPeriodoClick() override;
    void DBEditIDClienteKeyPress() override;
    void dblID_FormaPagamentoExit() override;
    void dbTransportadoraExit();
    // The commission is a percentage: anything else (a scan that landed there) is refused at
    // once, in the field, and the field goes back to zero.
    void DBEditComissaoExit();
    void sbFecharCupomClick() override;
    void sbReabrirCupomClick() override;
    void sbReplicarClick();
    void FormKeyDown(int key);
    // lines
    void EdtCodigoBarraKeyPress() override;
    void bbLocalizaProdutoClick() override;
    void editItemQuantidadeExit();
    // Enter in the quantity: the line is recorded and the next scan follows.
    void editItemQuantidadeKeyPress();
    // The line typed, checked as the quantity is left and recorded.
    void gravarItemDigitado();
    void editItemValorItemExit();
    void editItemValorTotalExit() override;
    void btGravarItemClick() override;
    void GridItensKeyDown(int key);
    void sbNovoItemClick();
    void sbDescAcrescClick() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construirCadastro();
    void construirItem(QWidget *pai);
    void habilitarTransferencia();
    void normalizarNCM();
    void aplicarPercentualFormaPagamento();
    void mensagemModulo(const QString &texto);
    // The base's steps, in the quote's terms.
    void validarCabecalho() override { ValidarCabecalhoOrcamento(); }
    void habilitarEdicao(bool sim) override;
    void atualizarStatus() override { AtualizarStatusOrcamento(); }
    void mostrarCliente() override
    {
        MostrarDadosCliente();
        proporVendedor();
    }
    void selecionarDocumento(int id) override;
    void selecionarItens(int id) override;
    void recarregarDia(int id, const QDate &data) override;
    void aposNavegar() override { abrirDaLista(); }
    void limparEntradaItem() override;
};
