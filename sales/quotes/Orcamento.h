#pragma once

#include "core/FormBase.h"

class QDateEdit;
class QGroupBox;
class RadioGroup;
class TfrmMensagem;

// "Orçamento Cliente": the quotes of the company. The list page finds and sums the quotes of a
// period or of a search; the record page holds the header, the lines with their per-unit
// discount or surcharge, the whole-quote discount or surcharge, the totals and the payments.
// A quote is typed open, closed with its payments and a receipt, reopened with the supervisor
// password, and turned into an open sale of the counter (or split into two).
class TfOrcamento : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfOrcamento(QWidget *owner = nullptr);

    // --- state -----------------------------------------------------------------------------
    double vDesconto = 0, vAcrescimo = 0, porcDesconto = 0, porcAcrescimo = 0;
    double vValorBruto = 0, vValorLiquido = 0;
    QVector<int> ListarCampoVendedor;
    // The workstation's receipt printer and the sale keys, read when the screen shows.
    QString sModeloImpressora, sPortaImpressora, sAutenticacao, sLinhas;
    QString ini_ID_ICMS, ini_ID_CFOP;
    bool bDuasVias = false;
    bool bCliente_Ativo = true;

    // --- controls --------------------------------------------------------------------------
    RadioGroup *rgTipoPesquisa;
    QDateEdit *dtpInicio, *dtpFinal;
    QLabel *lblPeriodo, *lblPeriodoA;
    QComboBox *cboxFiltro, *cboxFiltroVendedor;
    QLabel *LQuantidade, *LTotalValorBruto, *LTotalValorLiquido;
    QLabel *LQuantidadeNaoFechado, *LTotalValorBrutoNaoFechado, *LTotalValorLiquidoNaoFechado;
    QPushButton *sbRelResumoPeriodo;
    QFrame *pnlCabecalho, *pnlCabecalho2;
    QLineEdit *DBEditID, *DBEditIDCliente, *EditNomeCliente, *editCpfCnpj, *DBEditNum_Orcamento,
        *DBEditComissao, *EditDataEmissao;
    QPushButton *bbLocalizaCliente;
    QComboBox *dblID_Vendedor, *dblID_FormaPagamento, *dbTransportadora;
    QLabel *DBTextDesconto, *DBTextAcrescimo, *lblCupomTransferido;
    QFrame *PanelItem;
    QLineEdit *EdtCodigoBarra, *editItemQuantidade, *editItemValorItem, *editValorDesconto,
        *editValorAcrescimo, *editItemValorTotal, *editItemAliqICMS, *editItemAliqIPI,
        *editItemAliqICMS_ST, *editItemValorIPI, *editItemNCM, *editItemCST, *editCFOP;
    QPushButton *bbLocalizaProduto, *btGravarItem;
    QLabel *labelDescricaoFornecedor, *lblQuantidade;
    DataGrid *GridItens, *GridTipoPagamento;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescrDesc, *lblDesconto, *lblValorTotal, *lblTroco,
        *LMargem, *ImageValidadorNao, *ImageValidadorOK;
    QPushButton *sbNovoItem, *sbDescAcresc, *sbFecharCupom, *sbReabrirCupom, *sbReplicar;
    QAction *ac_transferir_para_venda;

    // --- operations ------------------------------------------------------------------------
    void TotalizarConsulta();
    void MostrarDadosCliente();
    void AtualizarStatusOrcamento();
    void GravarTotais();
    void ValidarCabecalhoOrcamento(); // aborts on the first failing check
    bool EfetuarPagamentoOrcamento();
    bool DesvalidarOrcamento();
    void FiltrarPorID();
    void SubTotalizaCupomAtual();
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
    void ac_transferir_para_vendaExecute();
    void rgTipoPesquisaClick();
    void bbLocalizaClienteClick();
    void DBEditIDClienteKeyPress();
    void dblID_FormaPagamentoExit();
    void dbTransportadoraExit();
    void DBEditNum_OrcamentoExit();
    void sbFecharCupomClick();
    void sbReabrirCupomClick();
    void sbRelResumoPeriodoClick();
    void sbReplicarClick();
    void FormKeyDown(int key);
    // lines
    void EdtCodigoBarraKeyPress();
    void bbLocalizaProdutoClick();
    void editItemQuantidadeExit();
    void editItemValorItemExit();
    void editItemValorTotalExit();
    void btGravarItemClick();
    void GridItensKeyDown(int key);
    void sbNovoItemClick();
    void sbDescAcrescClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construirConsulta();
    void construirCadastro();
    void construirItem(QWidget *pai);
    void abrirDaLista();
    void habilitarEdicao(bool sim);
    void recarregarDia(int id, const QDate &data);
    bool emEdicao() const;
    bool fechado() const;
    void recusarSeFechado(const QString &mensagem);
    void aplicarCabecalho();
    double percentualForma(const char *campo) const;
    double numero(QLineEdit *edit) const;
    void mostrarNumero(QLineEdit *edit, double valor, int casas = 2);
    void limparEntradaItem();
    void calcularTotalItem();
    void normalizarNCM();
    void aplicarPercentualFormaPagamento();
    void mensagemModulo(const QString &texto);
    TfrmMensagem *janelaEspera(const QString &texto, int pontos = 0);
    int idAtual() const;
    double valorCabecalho(const char *nome) const;
};
