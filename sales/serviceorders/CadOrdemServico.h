#pragma once

#include "core/FormBase.h"

class QDateEdit;
class QGroupBox;
class RadioGroup;
class TfrmMensagem;

// "Ordem de Serviço": work sold to a customer. The list page finds and sums the orders of a
// period or of a search; the record page holds the header, the service lines with their kind
// ("Revisão" rows in red), the whole-order discount or surcharge, the totals and payments, the
// order's receivables (edited in place) and the cheques it took. An order is typed open,
// closed into payments, instalments, cash and cheques, reopened with the master password and
// copied into an open sale for its fiscal document.
class TfCadOrdemServico : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadOrdemServico(QWidget *owner = nullptr);

    // --- state -----------------------------------------------------------------------------
    double vDesconto = 0, vAcrescimo = 0, porcDesconto = 0, porcAcrescimo = 0;
    double vValorBruto = 0, vValorLiquido = 0, vValorTroca = 0;
    QVector<int> ListarCampoVendedor;
    QString ini_ID_ICMS, ini_ID_CFOP;
    bool bCliente_Ativo = true;
    QString sCPFCliente, sCNPJCliente; // of the customer last looked up

    // --- controls --------------------------------------------------------------------------
    RadioGroup *rgTipoPesquisa;
    QDateEdit *dtpInicio, *dtpFinal;
    QLabel *lblPeriodo, *lblPeriodoA;
    QComboBox *cboxFiltro, *cboxFiltroVendedor;
    QLabel *LQuantidade, *LTotalValorBruto, *LTotalValorLiquido;
    QLabel *LQuantidadeNaoFechado, *LTotalValorBrutoNaoFechado, *LTotalValorLiquidoNaoFechado;
    QPushButton *sbRelResumoPeriodo;
    QGroupBox *gbCabecalho;
    QFrame *pnlCabecalho, *pnlCabecalho2;
    QLineEdit *DBEditID, *DBEditIDCliente, *EditNomeCliente, *editCpfCnpj, *DBEditNum_Orcamento,
        *DBEditComissao, *EditDataEmissao;
    QPushButton *bbLocalizaCliente;
    QComboBox *dblID_Vendedor, *dblID_FormaPagamento;
    QLabel *DBTextDesconto, *DBTextAcrescimo, *lblClienteVIP, *lblCupomTransferido;
    QFrame *PanelItem;
    QLineEdit *EdtCodigoBarra, *editItemQuantidade, *editItemValorItem, *editValorDesconto,
        *editValorAcrescimo, *editItemValorTotal, *editItemAliqICMS, *editItemAliqIPI,
        *editItemAliqICMS_ST, *editItemValorIPI, *editItemNCM, *editItemCST, *editCFOP,
        *edtDescricaoServico;
    QPushButton *bbLocalizaProduto, *btGravarItem;
    QLabel *labelDescricaoFornecedor;
    DataGrid *GridItens, *GridTipoPagamento;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescrDesc, *lblDesconto, *lblValorTotal, *lblTroco,
        *lblTroca, *LMargem, *ImageValidadorNao, *ImageValidadorOK;
    QPushButton *sbDescAcresc, *sbFecharCupom, *sbReabrirCupom;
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
    // Whether the screen's header shows a closed order.
    bool fechado() const;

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
    void rgTipoPesquisaClick();
    void bbLocalizaClienteClick();
    void DBEditIDClienteKeyPress();
    void dblID_FormaPagamentoExit();
    void DBEditComissaoExit();
    void DBEditNum_OrcamentoExit();
    void sbFecharCupomClick();
    void sbReabrirCupomClick();
    void sbRelResumoPeriodoClick();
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
    void construirConsulta();
    void construirCadastro();
    void construirItem(QWidget *pai);
    void construirAbas();
    void abrirDaLista();
    void aposNavegar();
    void habilitarEdicao(bool sim);
    void recarregarDia(int id, const QDate &data);
    bool emEdicao() const;
    void recusarSeFechado(const QString &mensagem);
    void aplicarCabecalho();
    double percentualForma(const char *campo) const;
    double numero(QLineEdit *edit) const;
    void mostrarNumero(QLineEdit *edit, double valor, int casas = 2);
    void limparEntradaItem();
    void calcularTotalItem();
    void normalizarNCM();
    void preencherParcela();
    void carregarPagamentosReceber();
    void carregarChequeAtual();
    void definirTipoItem(int tipo);
    TfrmMensagem *janelaEspera(const QString &texto, int pontos = 0);
    int idAtual() const;
    double valorCabecalho(const char *nome) const;
};
