#pragma once

#include "core/FormBase.h"
#include "core/FormSupport.h"
#include "fiscal/invoicing/nota/CustoNotaFiscal.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QToolButton;
class QPlainTextEdit;
class RadioGroup;
class TfrmMensagem;
class TNotaFiscal;
class TfProgresso_NFe_NFCe;
namespace JanelasFechamento {
class Aguarde;
}
namespace VendaFiscal {
struct CancelamentoRegistrado;
}

// The nota fiscal screen: entry notas (goods received, "Entrada") and exit notas (goods sent,
// "Saida") on the same tables, the kind fixed when the screen is made. The list page finds
// and sums the notas of a period; the record page holds the header, the items, the totals and
// the tabs of invoices, NF-e data, taxes, imports, correction letters, DIFAL and romaneio.
class TfNotaFiscal : public TfFormBase, public ControlesListaDocumentos
{
    Q_OBJECT
public:
    // The kind comes from the main window's vTipoNotaFiscalEouS; a test may give it itself.
    explicit TfNotaFiscal(QWidget *owner = nullptr);
    TfNotaFiscal(QWidget *owner, const QString &entradaSaida);

    // --- state -----------------------------------------------------------------------------
    QString vEntradaSaida;  // "Entrada" or "Saida"
    QString vTipo_Operacao; // "E" or "S"
    double vValorBruto = 0, vValorLiquido = 0, vDescontoItem = 0;
    double vDesconto = 0, vAcrescimo = 0, porcDesconto = 0, porcAcrescimo = 0;
    // Shared by the handlers of every nota screen: the partner last chosen and what it
    // decides for the items.
    static inline QString sUFFornecedor;
    static inline QString sPessoaFornecedor; // its PF_PJ: "J" a company, else a person
    static inline QString sIEFornecedor;     // its state registration as registered
    static inline bool bNotaImportacao = false;
    static inline bool bCalcularDifal = false;
    static inline QString sModoItem = QStringLiteral("I");
    QString sCampoPesquisa, sSqlCampo, sSqlFiltro;

    // --- controls: list page -----------------------------------------------------------------
    QLabel *lblCampos, *lblTipoConsulta, *lblPesquisa;
    QComboBox *cboxFiltroStatus, *cboxFiltroSEFAZ;
    QPushButton *sbRelResumoPeriodo;
    QLabel *lblEmpresa;

    // --- controls: record page -----------------------------------------------------------------
    QWidget *tbsInfoNFe, *tbsTributacao, *tbsDeclaracaoImportacao, *TabCCe, *tbsDifal,
        *tbsRomaneio;
    QLabel *lblTipoNota;
    QGroupBox *gbCabecalho;
    QFrame *pnlCabecalho;
    QLabel *lblParceiroSuperior, *lblParceiroInferior;
    QLineEdit *DBEditIDFornecedor, *EditNomeFornecedor, *EditCPFCNPJ, *DBEditNumero,
        *DBEditSerie, *DBEditHora;
    QPushButton *bbLocalizaFornecedor;
    QDateEdit *DBEditDataEmissao, *EditDataEntradaSaida;
    QComboBox *dblID_CFOP, *dblID_Transportadora, *dbFinalidade, *dbTipoComplemento,
        *dbOpSimples, *cbTipoFormaPagto, *cbModalidadeFrete;
    QLabel *lblTipoComplemento;
    QLineEdit *edtPedidoCompra;
    QLabel *lblPedidoCompra;
    // An exit nota's mark that the recipient, a contributor, buys for its own use or
    // consumption (or fixed assets): a final consumer.
    QLabel *lblUsoConsumo;
    QCheckBox *DBCheckUsoConsumo;
    QTabWidget *pgcItens;
    QWidget *tbsCalculoImposto, *tbsIncluirItem, *tbsTipoPagamento, *tbsImpostoImportacao;
    QFrame *pnlItem;
    QLineEdit *EdtCodigoBarra;
    QComboBox *cBoxItemCFOP;
    QLabel *lblDescricaoProduto; // "Produto: ... Estoque: ..."
    QLineEdit *DBEditBaseICMS, *DBEditValorICMS, *DBEditValorIPI, *DBEditBaseICMS_ST,
        *DBEditValorICMS_ST, *DBEditValorFrete, *DBEditValorSeguro, *DBEditValorDesconto,
        *DBEditOutrasDespesas, *DBEditValorPIS, *DBEditValorCOFINS, *DBEditTotalImpostoImport,
        *DBEditTotalBaseImpostoImport;
    QLabel *LSomaPecas;
    DataGrid *GridItens;
    QGroupBox *gbFuncoes;
    QPushButton *btnReabrirNota, *sbDescAcresc, *btnFecharNota, *btnRefazerCusto, *sbEmitirNFe,
        *spImportaXML;
    QLabel *lblSubTotal, *lblValorTotal, *lblDescrDescAcresc, *lblDescAcresc;
    QLabel *ImageValidadorOK, *ImageValidadorNao;
    QGroupBox *gbOpcoesAdicionais; // "  Opções Adicionais para Nota Fiscal  "
    // "Informações Adicionais NFe": the NF-e's situation, flags and key, its fiscal operations
    // and the referenced documents a return nota passes on.
    RadioGroup *rgNFeSituacao, *rgXMLNFeGerado, *rgXMLNFeEnviado;
    QLineEdit *DBEditChaveAcesso, *DBEditDigitoChaveAcesso;
    QPlainTextEdit *memoInfoComplementares;
    QPushButton *btnEnviarNFeContingencia, *btnLoteProc, *btnPreVisualizar, *bbReimprimirDANFE,
        *bbCancelarNFe, *btnInutilizar;
    QPushButton *BitBtn1, *BitBtn2; // "Inseir NF-e Ref.", "Exceluir NF-e Ref."
    DataGrid *GridNotasRef;
    // "Carta de Correção CC-e" (TabCCe): built by construirPaginaCCe.
    QPushButton *BtnInserirCCe = nullptr, *btnAlterarCCe = nullptr, *btnExcluirCCe = nullptr,
                *sbSalvarCCe = nullptr, *sbCancelarCCe = nullptr, *ebEnviarCCe = nullptr,
                *spbVisualizarCCE = nullptr;
    QPlainTextEdit *edtCCe = nullptr;
    DataGrid *GridCCe = nullptr;
    // Pop-up item "Gerar NF-e em texto Integração": built by construirOperacoesNFe.
    QAction *ac_GerarNFe = nullptr;
    // "Faturas / Contas a Pagar "
    DataGrid *GridPagar, *GridPagarPG;
    // "Tributação"
    QLabel *lblIBPTFederal, *lblIBPTImportado, *lblIBPTEstadual, *lblIBPTMunicipal, *lblVersaoIBPT;
    // "Romaneio"
    DataGrid *GridRomaneio;
    QPushButton *spbImprimir;
    QAction *ImportarXMLNFe1; // "Importar XML/TXT NF-e" (entry notas only)

    // --- items: panel, declarations, import tax, DIFAL and batch adjustments -----------------
    static inline int iIDItemAlteracao = 0; // the item the panel alters ("A")
    QPushButton *bbLocalizaProduto, *btGravarItem;
    QLineEdit *editItemQuantidade, *editItemValorItem, *editItemDesconto, *editItemValorOutros,
        *editItemValorTotal, *editItemAliqICMS, *edtRedBaseCalcICMS, *editItemAliqICMS_ST,
        *editItemMVA, *editItemAliqIPI, *editItemValorIPI, *edtTaxaII, *editItemCST, *edtItemCST_IPI, *editItemNCM;
    // "Imposto de Impostação"
    QLineEdit *edtBaseII, *edtValorII, *DBEditValorAduaneiras, *DBEditValorIOF;
    QLineEdit *edtAliqPISImportacao, *edtAliqCOFINSImportacao;
    QPushButton *BitBtn4;
    QMenu *PopupMenuItens;
    QAction *AlterarItem1, *AjustarNCM1, *AjustarCST1, *AlterarCFOP1, *InformarCST1, *AjustarICMS1,
        *AjustarRedBC1, *AjustarBCSimples1, *ImportarExplicacaoCFOP1;
    // "Declaração de Importação"
    DataGrid *JvDBUltimGrid5, *JvDBUltimGrid6;
    QComboBox *dbLookItemNota, *cbViaTransp, *cbIntermedio, *cbUFDesembaraco, *cbUFTerceiro;
    QLineEdit *edtNumDI, *edtCodExportador, *edtLocalDesembaraco, *edtValorAFRMM, *edtCNPJAdquirente;
    QDateEdit *dtpDataRegistro, *dtpDataDesembaraco;
    QLineEdit *edtNumAdicao, *edtSeqAdicao, *edtDescontoAdicao, *edtDrawback, *edtCodFabricante;
    QAction *ac_subIncluir, *ac_subalterar, *ac_subexcluir, *ac_subcancelar, *ac_subsalvar;
    QAction *ac_Adic_Incluir, *ac_adic_Alterar, *ac_adic_excluir, *ac_adic_cancel, *ac_adic_Save;
    // "Difal - Diferença de Alíquota"
    DataGrid *GridDifal;

    // Item panel.
    void EdtCodigoBarraKeyPress(); // Enter on the barcode
    void bbLocalizaProdutoClick();
    void PreencherItemProduto();
    void AvisarEstoqueNegativo();
    void btGravarItemClick();
    void AlterarItem1Click();
    void GridItensKeyDown(int key);
    void GridItensCellClick();
    void editItemQuantidadeExit();
    void editItemValoresExit(); // unit price, discount and other expenses
    void editItemValorTotalExit();
    void editItemAliqIPIExit();
    void editItemCSTExit();
    void editItemNCMExit();
    void edtTaxaIIExit();
    // Declarations, import tax and DIFAL.
    void InserirDifalItem(int iIDItem, int iIDProduto, double base);
    void TabDIShow();
    void TabImposto_ImportShow();
    void TabDifalShow();
    void ac_subsalvarExecute();
    void ac_adic_SaveExecute();
    void ExcluirDeclaracao();
    void CarregarAdicoes();
    // Batch adjustments, the nota's discount and the CFOP's explanation.
    enum class CodigoItens { NCM, CST, CFOP, CSTManual };
    void AjustarCodigosItens(CodigoItens qual);
    void AjustarBaseSimplesNacional();
    void AjustarICMSItens();
    void AjustarReducaoBCItens();
    void sbDescAcrescClick();
    void AplicarDescontoAcrescimo();
    void ImportarExplicacaoCFOP();

    // --- closing, reopening, payables, payment types and romaneio ---------------------------
    // "Faturas / Contas a Pagar ": the selected instalment's editable fields.
    QGroupBox *gbAlterarLancamento;
    QDateEdit *DBEditVencimento;
    QLineEdit *DBEditNumDocumento, *DBEditValorParcela;
    QComboBox *dblTipoDocumento;
    QPushButton *sbSalvarAlteacaoVencimentos, *sbPagarContasAPagar;
    // "Tipo de Pagamento": the payments taken when the nota was closed.
    DataGrid *GridTiposPagamentos;
    // "Romaneio".
    QPushButton *spbInserirRomaneio, *spbAlterarRomaneio, *spbExcluirRomaneio, *spbAlocar,
        *spbFecharRomaneio;
    QToolButton *spbMarcarTodos, *spbDesmarcarTodos, *spbInverter;
    QAction *RomanearItem1, *ExcluirRomaneiodoitemselecionado1,
        *HistricodeMovimentaodoRomaneio1;

    bool ConfirmarFechamentoNota();
    void ReabrirNota();
    bool VoltarNotaParaEdicao();
    // The changed stored fields of the dataset's current row: "| NAME Antes: \"old Para: new"
    // for each, money included.
    static QString ListarCamposAlterados(ClientDataSet *ds);
    void MarcarRomaneioAtual();
    void MarcarDesmarcarRomaneios(bool marcar);
    void InverterMarcacaoRomaneios();

public slots:
    void sbFecharNotaClick();
    void sbReabrirNotaClick();
    void sbCorrigirCustoNFClick();
    void sbSalvarAlteacaoVencimentosClick();
    void sbPagarContasAPagarClick();
    void cBoxTipoFormaPagamentoChange();
    void tbsTiposPagamentosShow();
    void tabRomaneioShow();
    void RomanearItem1Click();
    void ExcluirRomaneiodoitemselecionado1Click();
    void spbInserirRomaneioClick();
    void spbAlterarRomaneioClick();
    void spbExcluirRomaneioClick();
    void spbAlocarClick();
    void spbFecharRomaneioClick();
    void spbMarcarTodosClick();
    void spbDesmarcarTodosClick();
    void spbInverterClick();
    void GridRomaneioCellClick(int coluna);
    void HistricodeMovimentaodoRomaneio1Click();
    void dsProduto_RomaneiosStateChange();

private:
    void construirFechamento();
    void construirPagar();
    void construirRomaneio();
    void escreverFechamento(bool refazerCusto, int parcelas, bool gerarFaturas,
                            JanelasFechamento::Aguarde &espera);
    void escreverReabertura(bool moverEstoque, JanelasFechamento::Aguarde &espera);
    void postarCustos(bool refazerCusto, bool moverEstoque, bool correcao,
                      JanelasFechamento::Aguarde &espera);
    void escreverFaturas(int parcelas);
    // The instalments a supplier's document came with (its duplicatas), in their order.
    QList<CustoNotaFiscal::Parcela> duplicatasDaNota(int idNota) const;
    void reexibirNota(int id);
    void recarregarRomaneios();
    bool entrada() const;
    QString cfopNota() const;
    QString configuracao(const char *coluna) const;
    bool m_fechando = false;
    bool m_disponibilizarRomaneio = false; // the closing also makes the packages available

public:
    // The purchase order the nota came from: its items take (or, reopening, give back) what the
    // nota delivered (the nota's items selected in cdsNotaFiscalItemRel), and its billing
    // forecast what the nota billed.
    static void atualizarPedidoCompra(int idPedido, bool reabrindo);

    // --- routines the other parts of the screen call ------------------------------------------
    // A cancellation of the nota's NF-e that the authority registered, however the screen
    // learned of it: recorded, followed by the nota's stock and payables, and the nota shown
    // as it now stands. False when it could not be recorded (the user was told).
    bool GravarCancelamento(const VendaFiscal::CancelamentoRegistrado &cancelamento);
    void AjustarTelaStatusNota();
    void MostrarBotoesCadastro();
    void EsconderBotoesCadastro();
    void CarregarNotaSelecionada();
    void CarregarFornecedor();
    bool ValidarNota();
    void CalcularTotaisNota();
    void GravarTotaisNota();
    void GravarImpostosIBPT(int iIDNota);
    void AtualizarTotaisConsulta();
    void FiltrarPorID();
    bool emEdicao() const;

    // The number as nota numbers are kept: eight digits with leading zeros ("123" gives
    // "00000123", "" gives "00000000"); a text that is not a number is refused.
    static QString FormatarNumeroNota(const QString &numero, int digitos = 8);
    // The typed condition of the list's field search, the status filter and the SEFAZ filter.
    static QString FiltroStatus(int indice);
    static QString FiltroSEFAZ(const QString &texto);
    // The document the nota on the screen refers to, handed to an emission window: a
    // complementary or return nota's first referenced nota, an electronic one by its key.
    static void ReferenciarDocumento(TfProgresso_NFe_NFCe &j);
    // Whether the nota's partner buys as a final consumer: one who pays no ICMS, or a
    // contributor whose purchase the nota marks for its own use.
    bool DestinatarioConsumidorFinal() const;

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void rgTipoPesquisaClick();
    void FormKeyDown(int key);
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void tbsInfoNFeShow();
    // Header (partner, number, series, focus moves).
    void DBEditIDFornecedorKeyPress();
    void bbLocalizaFornecedorClick();
    void DBEditNumeroExit();
    void DBEditSerieExit();
    void DBEditHoraExit();
    void EditDataEntradaSaidaExit();
    void dblID_CFOPExit();
    void dbOpSimplesExit();
    void dbFinalidadeChange();
    // Prints.
    void sbRelResumoPeriodoClick();
    void spbImprimirClick();

    // NF-e emission, contingency and situation query; referenced documents; replication.
    void sbEmitirNFeClick();
    void btnEnviarNFeContingenciaClick();
    void btnLoteProcClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void spImportaXMLClick();
    // TXT export, previews, reprint, cancellation, voiding, import tax and correction letters.
    void ac_GerarNFeExecute();
    void btnPreVisualizarClick();
    void bbReimprimirDANFEClick();
    void bbCancelarNFeClick();
    void btnInutilizarClick();
    void ImportarXMLNFe1Click();
    void BitBtn4Click();
    // The import page shows what the item's declaration charged it.
    void mostrarImportacaoDoItem(ClientDataSet *item);
    void TabCCeShow();
    void BtnInserirCCeClick();
    void btnAlterarCCeClick();
    void btnExcluirCCeClick();
    void sbSalvarCCeClick();
    void sbCancelarCCeClick();
    void ebEnviarCCeClick();
    void spbVisualizarCCEClick();

public:
    void PreVisualizar_Vinco();
    void GerarArquivoTXTNFe();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The NF-e page, and the hooks where the other fiscal operations build their controls.
    void construirPaginaNFe();
    void construirPaginaCCe();
    void construirOperacoesNFe();
    // Emission and query through the in-process provider or the outside integrator.
    void EmitirNFeTuca();
    void EmitirNFeContingenciaTuca();
    void VerificarNFeTuca();
    void EmitirNFeIntegrador();
    void EmitirNFeContingenciaIntegrador();
    void VerificarNFeIntegrador();
    // Previews, reprint, cancellation, voiding and correction letters.
    void PreVisualizarDANFETuca();
    void ReimprimirDANFE();
    void CancelarNFe();
    void InutilizarNFe();
    void EnviarCCeTuca();
    void EnviarCCeIntegrador();
    void VisualizarCCe();

    void FormCreate();
    void construirConsulta();
    void construirCadastro();
    void construirAbas();
    void construirItens();
    void ligarItens();
    void construirDeclaracoes();
    void limparPainelItem();
    bool localizarProdutoItem(bool comFornecedor);
    bool cfopDevolucao() const;
    double numeroPainel(QLineEdit *e) const;
    void recarregarItens(int idItem = -1);
    void habilitarAcoesDI();
    double descontoGlobalPercentual() const;
    void habilitarCabecalho(bool sim);
    void mostrarAbasImportacao(bool sim);
    void mostrarFrete(const QString &codigo);
    void abrirNota(int id);
    void aplicarPassosParceiro(const QString &uf, const QString &pfPj, const QString &ie,
                               const QString &obs, bool pelaConsulta);
    void aplicarDifal(const QString &uf, const QString &pfPj, const QString &ie);
    void aplicarExterior();
    void protegerTotaisDosItens();
    void mostrarObservacoes(const QString &obs);
    void gravaLogNota(const QString &acao, const QString &clicou);
    void reservarNumero();
    void registrarNumeroDigitado();
    bool numeroReservado(const QString &numero, const QString &serie) const;
    void recarregarConsultaDia(const QDate &dia, int id);
    int idConsulta() const;
    double campo(const char *nome) const;
    // Whether the nota's taxes are the law's over its items: an exit nota, normal or a return,
    // to a partner in the country (the NF-e the company issues); the others keep the values
    // their items were given.
    bool tributosPelaLei() const;
    // The nota's taxes as the law computes them over its items (the grid's rows) and its
    // header's amounts: the same figures its NF-e carries.
    void calcularTributos(TNotaFiscal &calculo) const;
    ClientDataSet *nota() const;
    ClientDataSet *consulta() const;
    // The exit situation of the IPI the panel proposed (the CFOP's, or the product's by its
    // rate): it follows the IPI rate until the user types another; empty when the user gave
    // it or on an entry.
    QString m_cstIpiDoPainel;
    QString m_cstIpiDaCfop; // the exit CFOP's IPI situation the panel proposed; empty: none
    // The IPI situation the panel proposes for the rate.
    QString cstIpiProposto(double aliquota) const;
};
