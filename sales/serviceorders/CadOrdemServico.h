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
    void GravarTotais();
    bool VerificarCamposObrigatorios(); // aborts on the first failing check
    void FiltroRapidoOS();
    void SubTotalizaCupomAtual();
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
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void ac_imprimirExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void ParaVendaCupom1Click();
    void sbRelResumoPeriodoClick() override;
    void bbLocalizaClienteClick();
    void DBEditIDClienteKeyPress();
    void dblID_FormaPagamentoExit();
    void DBEditComissaoExit();
    void sbFecharCupomClick();
    void sbReabrirCupomClick();
    void tshHistorioShow();
    void JvDBUltimGrid2CellClick();
    void sbSalvarAlteacaoVencimentosClick();
    void tshChequeCadastradosShow();
    void FormKeyDown(int key);
    // lines
    void EdtCodigoBarraKeyPress();
    void bbLocalizaProdutoClick();
    void editItemQuantidadeExit();
    void editItemValorTotalExit();
    void edtDescricaoServicoExit();
    void btGravarItemClick();
    void GridItensKeyDown(int key);
    void acRevisaoExecute();
    void acServicoExecute();
    void sbDescAcrescClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construirCadastro();
    void construirItem(QWidget *pai);
    void construirAbas();
    void abrirDaLista();
    void aposNavegar();
    void habilitarEdicao(bool sim);
    void recarregarDia(int id, const QDate &data);
    void limparEntradaItem();
    void normalizarNCM();
    void preencherParcela();
    void carregarPagamentosReceber();
    void carregarChequeAtual();
    void definirTipoItem(int tipo);
    TfrmMensagem *janelaEspera(const QString &texto, int pontos = 0);
};
