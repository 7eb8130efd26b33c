#pragma once

#include "core/FormBase.h"
#include "core/FormSupport.h"

#include <functional>
#include <optional>

namespace JanelasFechamento {
class Aguarde;
}
namespace VendaFiscal {
struct Numeracao;
}

class QCheckBox;
class QToolButton;
class QDateEdit;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class RadioGroup;
class TfrmMensagem;
class NFCupomRecebiveis;

// The counter: one sale ("C") or one exchange or return of goods ("T") per CUPOMFISCAL row,
// chosen by the main-window action that opened the screen. A list page finds and sums the
// sales of a period; the record page holds the header, the items, the totals and the
// fiscal, receivable and cheque tabs. Items, closing and the fiscal actions plug in here.
class TfNFCupom : public TfFormBase, public ControlesListaDocumentos
{
    Q_OBJECT
    // A page of the main window, never a window that holds the rest of the program.
    Q_CLASSINFO("opensBesideOthers", "S")
public:
    // The mode and the commercial view come from the main window's action (the main window's
    // vTipoCupomCouT and DMClient->bVisao_Comercial); a test may give the mode itself.
    explicit TfNFCupom(QWidget *owner = nullptr);
    TfNFCupom(QWidget *owner, const QString &modo);

    // --- the document's tax calculator -----------------------------------------------------
    // The sale's values handed to the invoice tax calculator and what it gives back; the
    // calculator fills the hook when it is linked in.
    struct ItemCalculo
    {
        int Item = 0;
        QString CodProduto;
        QString DescProduto;
        QString NCMSH;
        double AliqMVA = 0, AliqIPI = 0, Quantidade = 0, ValorUnitario = 0;
        double ValorDesconto_Item = 0, ValorAcrescimo_Item = 0;
        QString CST_ICMS; // "cst00" ... "cst90", "cstVazio"
        QString CST, CST_IPI; // the row's own texts: origin and CST or CSOSN; IPI situation
        double ReducaoICMS = 0, AliquotaICMS = 0; // reduction: the share of the base that remains
        double AliquotaICMSST = 0;
        // Outputs: the ICMS of the operation the document carries for the row, and what the
        // row is sold for in it (its goods and surcharges, its share of the sale's own, less
        // its discounts and its share of the sale's discount, plus other expenses): the base of
        // its approximate taxes. The customer's credit is a payment, not a discount.
        double BaseICMS = 0, ValorICMS = 0, ValorVendido = 0;
    };
    struct DocumentoCalculo
    {
        double VL_FRETE = 0, VL_SEGURO = 0, VL_TROCAS_DEV = 0, VL_DESCONTO_GLOBAL = 0;
        double VL_ACRESCIMO_GLOBAL = 0, VL_DESPACESS = 0;
        // The issuer is the settings' (as every nota's calculation takes it).
        QString DestinatarioNome, DestinatarioEstado;
        bool ConsumidorFinal = false; // the IPI joins the ICMS base
        QList<ItemCalculo> ItensNF;
        // Outputs.
        double VL_TOTAL_PROD = 0, VL_TOTAL_NF = 0, BS_ICMS_ST = 0, VL_ICMS_ST = 0;
    };
    static std::function<void(DocumentoCalculo &)> CalculadoraNotaFiscal;
    // The invoice tax calculator over a sale's values: the hook's value from start.
    static void CalcularDocumento(DocumentoCalculo &doc);
    // The CST_ICMS value of a row's CST ("0102" -> "cst10"; anything unknown -> "cstVazio").
    static QString CstIcmsDoItem(const QString &cst);

    // --- state -----------------------------------------------------------------------------
    QString vTipoCupomCouT;
    bool bVisao_Comercial = false;
    QString sInserirAlterarItem;
    bool bClienta_NaoExiste = true;
    bool bCliente_Ativo = false;
    bool bSAT = false;
    QString ini_ID_ICMS, ini_ID_CFOP;
    QVector<int> ListarCampoVendedor;
    // The workstation's receipt printer and copies, read when the screen shows.
    QString sModeloImpressora, sPortaImpressora, sAutenticacao, sLinhas;
    bool bImpressoraConfigurada = false;
    bool bDuasVias = false;
    // The last customer entered: read by the item rows.
    static bool bClienteEstrangeiro;
    static bool bCalcularDifal;

    double vValorBruto = 0, vValorLiquido = 0, vValorTrocaUsar = 0;
    // The rows as the last calculation of the sale's taxes left them (the base of the
    // approximate taxes the sale stores, as its document carries them).
    QList<ItemCalculo> m_itensCalculados;
    double vDesconto = 0, porcDesconto = 0, vAcrescimo = 0, porcAcrescimo = 0;
    double vValorBaseICMS = 0, vValorICMS = 0, vValorBaseICMS_ST = 0, vValorICMS_ST = 0;
    double vValorPIS = 0, vValorCOFINS = 0, vValorIPI = 0;

    // --- controls --------------------------------------------------------------------------
    // list page
    QLabel *lblCamposPesquisa;
    QComboBox *cboxFiltro, *cboxFiltroVendedor, *cboxFiltroSEFAZ;
    QCheckBox *cbCancelado;
    QFrame *PTexto;
    QLabel *lblQuantidade, *lblQuantidadeNaoFechado;
    // record page
    QWidget *tshChequeCadastrados, *TabInfoAdicionais, *tbsTributacao, *TabDifal;
    QGroupBox *gbCabecalho;
    QFrame *pnlCabecalho, *pnlItem;
    QLineEdit *DBEditIDCupom, *DBEditIDCliente, *EditNomeCliente, *editCpfCnpj;
    QLineEdit *DBEditNum_Orcamento, *DBEditNUMERO, *DBEditSERIE, *DBEditTOTALTROCA;
    QPushButton *bbLocalizaCliente, *sbAnaliseCliente;
    QComboBox *dblID_Vendedor, *dblID_FormaPagamento, *dblID_CFOP;
    QLabel *lblFormaPagamento, *lblClienteVIP, *lblTroca;
    DataGrid *GridItens, *GridTipoPagamento;
    QLabel *ImageTroca, *ImageValidadorNao, *ImageValidadorOK;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescrDesc, *lblDesconto, *lblDescrAcresc,
        *lblAcrescimo, *lblValorTotal, *lblTroco, *lblMargemTitulo, *LMargem;
    QPushButton *sbDescAcresc, *btnItemTroca, *btnImportaConsignado, *btnFecharCupom,
        *btnReabrirCupom, *btnEmitirNFCe, *btnEmitirNFe;
    QComboBox *cbFinalidade, *cbTipoComplemento, *cbModalidadeFrete;
    QLabel *lblTipoComplemento;
    QPlainTextEdit *memoInfoComplementares;
    QLabel *lblTotICMS, *lblBaseICMS, *lblTotPIS, *lblTotCOFINS, *lblTotIPI, *lblIBPTFederal,
        *lblIBPTEstadual, *lblIBPTMunicipal;
    DataGrid *GridCupomRef;
    DataGrid *GridReceber, *GridReceberPG, *GridCheques;
    // The receivables and cheques tabs and the period summary.
    NFCupomRecebiveis *Recebiveis = nullptr;
    QPushButton *BitBtn1, *BitBtn2, *btnVisualizarCCe;
    QAction *ac_reimpressao;
    QLabel *lblInformacao; // the customer's store-credit balance
    // item entry (record page)
    QLineEdit *EdtCodigoBarra;
    QPushButton *bbLocalizaProduto, *btGravarItem;
    QLabel *labelDescricaoFornecedor;
    QLineEdit *editItemQuantidade, *editItemValorItem, *editValorDesconto, *editValorAcrescimo,
        *editItemValorTotal, *editItemAliqICMS, *editItemAliqICMS_ST, *editItemAliqIPI,
        *editItemValorIPI, *edtRedBaseCalcICMS, *editItemNCM, *editItemCST, *edtItemCST_IPI,
        *editCFOP;
    // popups of the item grid and of the additional-information memo
    QAction *AlterarItem1, *AjustarNCMdosItens1, *AjustarCSTdosItens1, *AjustarIDdosItens1,
        *AjustarCFOPdoitens1, *ImportarExplicacaoCFOP1;
    DataGrid *GridDifal;
    // The line being changed ("A" in sInserirAlterarItem).
    int iIDItemAlterado = 0;

    // --- routines the other parts of the screen use ----------------------------------------
    void ConfigurarBotoesCadastro();
    void ConfigurarBotoesConsulta();
    void ConfigurarBotoesVisualizacao();
    void AbrirDadosCupomAtual();
    bool ValidarCabecalhoCupom();
    void VerificarLimiteCliente();
    bool VerificarSituacaoCliente(int iID_Empresa, int iID_Cliente);
    void MostrarAnaliseDoCliente();
    void MostrarAnaliseDoCliente_SDS() { MostrarAnaliseDoCliente(); }
    void SubTotalizaCupomAtual();
    void AplicarDescontoAcrescimo();
    void GravarTotaisCupom();
    void CalcularImpostosItens();
    void GravarDadosIBPT(int iIDCupom);
    void CalcularRegistrosTela();
    void MostrarBotoesFiscais();
    // --- item entry and item rows (sales/NFCupomItens.cpp) -----------------------------------
    // Fills the entry from the current product; false when the entry stops there.
    bool PreencherDadosItem();
    void VerificarStatusEstoque();
    std::optional<double> estoqueQueNaoCobre(double quantidade) const;
    void Verifica_Aplica_Promocao_Vigente();
    void CarregarClienteCupom();
    // Writes the typed line (new or changed) with its taxes and, for a DIFAL sale, its DIFAL
    // row, in one transaction.
    void IncluirItem(int iIDConsignado, int iIDItemConsignado);
    bool InserirDifal(int nIdCupomItem, int nIdProduto, double nValor);
    // The number an entry edit shows (decimal comma or point).
    double numero(QLineEdit *edit) const;

    // The list for the period of the date fields (or the one given) of the company and mode.
    void AbrirListaPeriodo(const QDate &inicio, const QDate &fim);
    bool emEdicao() const;
    // Why the emission key of the NFC-e (or the NF-e) cannot act on the sale shown, and where
    // that is set; empty when it can.
    QString motivoSemEmissao(bool nfce) const;

    // Closing and reopening the sale shown (sales/closing/NFCupomFechamento.cpp).
    void sbFecharCupomClick();
    void sbReabrirCupomClick();
    void imprimirCupom(int idCupom);
    // How much of the customer's store credit the sale uses (mode "C", while editing).
    void Funcao_da_Troca_Devolucao();
    void MostrarSituacaoFechamento();

    // --- fiscal actions (sales/fiscal/) --------------------------------------------------------
    // The sale's NF-e or NFC-e through the emission windows: each action fills one window from
    // the sale, shows it, and stores what it reports; the windows never write the sale.
    QLabel *lblEmissorNaoConfigurado = nullptr;
    QPushButton *btnEmitirNFeContigencia, *btnLoteProc, *btnPreVisualizar, *bbReimprimirDANFE,
        *bbCancelarNFe, *btnInutilizar, *btnFuncAdm;
    QLabel *lbl_FiltroSEFAZ, *lblSituacaoNFe;
    QToolButton *tbtnExpImp;
    QAction *ac_GerarNFe, *GerartextoNFeVriasNotas1, *ImportarXMLNFe1,
        *AjustarnmerodessaNFeSeroprximovalordasequencia1;
    DataGrid *GridCCe;
    QPlainTextEdit *edtCCe;
    QPushButton *BtnInserirCCe, *btnAlterarCCe, *btnExcluirCCe, *sbSalvarCCe, *sbCancelarCCe,
        *ebEnviarCCe;
    // The windows the several-notes TXT and the XML import open (their screens plug in here).
    static inline std::function<void(QWidget *owner)> AbrirGerarTXTVariasNotas;
    static inline std::function<void(QWidget *owner, const QString &sTipoNota)>
        AbrirImportaXMLNfe;

    void AjustarTelaConfigNFe();
    void sbEmitirNFeClick();
    void sbEmitirNFCeClick();
    void btnEmitirNFeContigenciaClick();
    // Whether a document of the model ("55", "65") may be issued for the sale: false, told,
    // when the sale has one of the other model already.
    bool umDocumentoPorVenda(const QString &modelo);
    void btnLoteProcClick();
    void btnPreVisualizarClick();
    void bbReimprimirDANFEClick();
    void bbCancelarNFeClick();
    void btnInutilizarClick();
    void ebEnviarCCeClick();
    void spbVisualizarCCEClick();
    void BtnInserirCCeClick();
    void btnAlterarCCeClick();
    void btnExcluirCCeClick();
    void sbSalvarCCeClick();
    void sbCancelarCCeClick();
    void ac_GerarNFeExecute();
    void GerartextoNFeVriasNotas1Click();
    void ImportarXMLNFe1Click();
    void AjustarnmerodessaNFeSeroprximovalordasequencia1Click();
    void dbFinalidadeChange();

    void EmitirNFeIntegrador();
    void EmitirNFCeIntegrador();
    void EmitirNFeTuca();
    // The sale's NFC-e through the in-process window (an issuer that emits directly).
    void EmitirNFCeTuca();
    // Set while the hand-over fills the window for an NFC-e.
    bool nfceNaJanela = false;
    void EmitirNFeContingenciaIntegrador();
    void EmitirNFeContingenciaTuca();
    void VerificarNFeIntegrador();
    void VerificarNFeTuca();
    void PreVisualizarDANFEIntegrador();
    void PreVisualizarDANFETuca();
    void ReimprimirDANFE();
    void EnviarCCeIntegrador();
    void EnviarCCeTuca();
    void VisualizarCCe();
    // True when the tax authority accepted the cancellation (the sale is then "C", its stock,
    // money and credit given back).
    bool CancelarNFe();
    void InutilizarNFe();
    void GerarArquivoTXTNFe();
    // What follows a cancellation the sale recorded, when it has not run yet (the stock, money
    // and credit the closing took, given back), and the sale shown as it now stands.
    void RetornarEstoqueCupom();
    // Whether the sale shown is cancelled: then it is said so, as no change of it is allowed.
    bool vendaCancelada();

public slots:
    // The page receipt or the label (sales/closing/NFCupomImpressao.cpp); the reprint of the
    // text receipt.
    void ac_imprimirExecute() override;
    void ac_reimpressaoExecute();
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void pagConsultaShow() override;
    void rgTipoPesquisaClick();
    void DBEditIDClienteKeyPress();
    void bbLocalizaClienteClick();
    void sbAnaliseClienteClick();
    void sbDescAcrescClick();
    void tbsTributacaoShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void FormKeyDown(int key);
    // item entry
    void EdtCodigoBarraKeyPress(); // Enter in the barcode edit
    void bbLocalizaProdutoClick();
    void btGravarItemClick();
    void AlterarItem1Click();
    void editItemQuantidadeExit();
    // Enter in the quantity: the line is recorded and the next scan follows.
    void editItemQuantidadeKeyPress();
    void editItemValorItemExit();
    void editItemValorTotalExit();
    void editItemNCMExit();
    void editItemCSTExit();
    void GridItensKeyDown(int key);
    void AjustarNCMdosItens1Click();
    void AjustarCSTdosItens1Click();
    void AjustarIDdosItens1Click();
    void AjustarCFOPdoitens1Click();
    void ImportarExplicacaoCFOP1Click();
    void TabDifalShow();
    // The exchange line dialog.
    void sbNovoItemClick();
    // Pieces the sale's seller holds on consignment, brought in as lines (F9).
    void sbImportaConsignadoClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void construirConsulta();
    void construirCadastro();
    void construirItem(QWidget *pai);
    void ligarItens();
    void limparEntradaItem();
    // The quantity's checks and sums of a line being typed; false when the line is refused.
    bool conferirQuantidade();
    // The line typed, checked as the quantity is left and recorded.
    void gravarItemDigitado();
    // Insert in the barcode box: the number typed there is the next line's quantity.
    void quantidadeParaProximoItem();
    bool m_quantidadeProximoItem = false;
    void aplicarPercentualFormaPagamento();
    void calcularTotalItem();
    bool recusarDescontoMaiorQuePreco();
    void mostrarNumero(QLineEdit *edit, double valor, int casas);
    void normalizarNCM();
    bool linhaEmDigitacao() const;
    void passosComunsCliente(bool pelaConsulta);
    void carregarCupomDaLista(int idCupom);
    void habilitarEdicao(bool sim);
    void mostrarAbasMovimento(bool sim);
    void cfopPorModo();
    void mostrarMensagemModulo(const QString &texto, const QString &modulo, bool atencao);
    void gravaLogCupom(const QString &acao, const QString &clicou);
    void aplicarCabecalho();
    void mostrarFrete();
    TfrmMensagem *janelaEspera(const QString &texto, int pontos);
    bool enviarCupomTermica(int idCupom, JanelasFechamento::Aguarde &espera, int pausaSegundaVia);
    void atualizarAbaAtiva();
    double campo(const char *nome) const;

    QWidget *m_abaAnterior = nullptr;
    // A close of the sale being typed is waiting for its payment (see aplicarCabecalho).
    bool m_cabecalhoAteOPagamento = false;

    // fiscal actions (sales/fiscal/)
    void construirFiscal();
    void modoEdicaoCCe(bool editando);
    void emitirIntegrador(bool nfce, int tipoEmissao);
    // The company's NF-e settings and the sale's purpose, told by name when missing.
    bool conferirDadosDaEmissao();
    void devolverNumeroDaPrevia(const VendaFiscal::Numeracao &n, const QString &serieAnterior);
};
