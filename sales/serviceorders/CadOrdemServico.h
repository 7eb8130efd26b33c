#pragma once

#include "sales/DocumentoVendaTela.h"

class QGroupBox;
class TfrmMensagem;

// "Ordem de Serviço": work sold to a customer. The list page finds and sums the orders of a
// period or of a search; the record page holds the header, the service lines with their kind
// ("Revisão" rows in red), the whole-order discount or surcharge, the totals and payments, the
// order's receivables (edited in place) and the cheques it took. An order is typed open,
// closed into payments, instalments, cash and cheques, reopened with the master password and
// copied into an open sale for its fiscal document.
class TfCadOrdemServico : public TfDocumentoVendaTela
{
    Q_OBJECT
public:
    explicit TfCadOrdemServico(QWidget *owner = nullptr);

    // --- state -----------------------------------------------------------------------------
    double vValorTroca = 0;
    QString sCPFCliente, sCNPJCliente; // of the customer last looked up

    // --- controls --------------------------------------------------------------------------
    QGroupBox *gbCabecalho;
    QLabel *lblClienteVIP, *lblTroca;
    QLineEdit *edtDescricaoServico;
    QAction *acRevisao, *acServico, *ParaVendaCupom1;
    // Receivables, cheques and (hidden) vehicle tabs.
    QWidget *tshChequeCadastrados, *tabVeiculo; // tshHistorio is the base's
    DataGrid *JvDBUltimGrid2, *GridPagamentosReceber, *GridCheques, *GridChequePagamentos;
    QLineEdit *editVencimento, *editNumDocumento, *editValorParcela;
    QComboBox *cboxTipoDocumento;
    QPushButton *sbSalvarAlteacaoVencimentos;
    QLabel *lblChequeRepassado, *lblChequeDevolvido;

    // --- operations ------------------------------------------------------------------------
    void CalcularRegistrosTela();
    void DadosClienteTela();
    void ImagemValidada();
    void GravarTotais() override;
    bool VerificarCamposObrigatorios(); // aborts on the first failing check
    void FiltroRapidoOS();
    void SubTotalizaCupomAtual() override;
    void IncluirItem();
    void DescontoAcrescimo();
    void Botoes_EstiloCadastro();
    void Botoes_SomenteNavegador();

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void ParaVendaCupom1Click();
    void sbRelResumoPeriodoClick() override;
    void DBEditIDClienteKeyPress() override;
    void dblID_FormaPagamentoExit() override;
    void DBEditComissaoExit();
    void sbFecharCupomClick() override;
    void sbReabrirCupomClick() override;
    void tshHistorioShow();
    void JvDBUltimGrid2CellClick();
    void sbSalvarAlteacaoVencimentosClick();
    void tshChequeCadastradosShow();
    void FormKeyDown(int key);
    // lines
    void EdtCodigoBarraKeyPress() override;
    void bbLocalizaProdutoClick() override;
    void editItemQuantidadeExit();
    void editItemValorTotalExit() override;
    void edtDescricaoServicoExit();
    void btGravarItemClick() override;
    void GridItensKeyDown(int key);
    void acRevisaoExecute();
    void acServicoExecute();
    void sbDescAcrescClick() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_devolvendoFoco = false; // while a refused line box takes the focus back
    void construirCadastro();
    void construirItem(QWidget *pai);
    void construirAbas();
    void normalizarNCM();
    // The base's steps, in the order's terms.
    void validarCabecalho() override { VerificarCamposObrigatorios(); }
    void habilitarEdicao(bool sim) override;
    void atualizarStatus() override { ImagemValidada(); }
    void mostrarCliente() override { DadosClienteTela(); }
    void selecionarDocumento(int id) override;
    void selecionarItens(int id) override;
    void recarregarDia(int id, const QDate &data) override;
    void aposNavegar() override;
    void limparEntradaItem() override;
    void preencherParcela();
    void carregarPagamentosReceber();
    void carregarChequeAtual();
    void definirTipoItem(int tipo);
};
