#pragma once

#include "core/Extensions.h"
#include "core/FormBase.h"
#include "products/registry/ProductTaxCode.h"

#include <QImage>
#include <QVariantMap>
#include <QVector>
#include <functional>

class EditHooks;
class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TfScreenProgress_Informar;
class ProductHistory;
class ProductTurnover;

// The product registry ("Produto"): one PRODUTO row shared by every company, and per company a
// PRODUTOESTOQUE row with its stock, minimum, the four prices, sector, sub-sector and flags.
// The search page lists productsData().cdsProdutoConsResumo; the record page edits
// DMClient->cdsProduto on the data tab, with side tabs for the additional information (price
// simulations), taxes, VIP discounts, photo, related products and the product's history.
//
// The price, stock and sub-sector edits of the data tab belong to the current company's stock
// row: MostrarEstoque fills them and the save writes them back.
class TfCadProduto : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadProduto(QWidget *owner = nullptr);
    ~TfCadProduto() override;

    // --- pages of PaginaExtra, in their positions ---------------------------------------------
    // 0 tshCadastroExtra, 1 tabInfoAd, 2 tbsTributacaoCadastros, 3 tbsDescontoVip, 4 tbsFoto,
    // 5 tbsProdutoRelacionado, 6 tbsUltimasCompras, 7 tabUltimasVendas, 8 tbsCupomTroca,
    // 9 tshHistorio, 10 tbsAnaliseGiroProduto, 11 tbsGiroGrafico, 12 TabDetailPrCusto,
    // 13 tbsMovimentoEstoque, 14 tabRomaneio.
    QWidget *tabInfoAd, *tbsTributacaoCadastros, *tbsDescontoVip, *tbsFoto,
        *tbsProdutoRelacionado, *tbsUltimasCompras, *tabUltimasVendas, *tbsCupomTroca,
        *tbsAnaliseGiroProduto, *tbsGiroGrafico, *TabDetailPrCusto, *tbsMovimentoEstoque,
        *tabRomaneio;
    // The romaneio tab's controls and handlers.
    class AbaRomaneio *abaRomaneio = nullptr;
    QTabWidget *PaginaTributacao;
    QWidget *tbsImposto, *tbsRegrasTributacao;

    // --- search page --------------------------------------------------------------------------
    QComboBox *cboxFiltroTipoProduto;
    QComboBox *comboTipoProd;
    QVector<int> ListarCampoTipoProd;

    // --- data tab -----------------------------------------------------------------------------
    QLineEdit *DBEditID, *DBEditCodigoBarra, *DBEditDescrECF, *DBEditDescricaoLonga,
        *DBEditRefFabricante, *DBEditBaseRefFabricante, *DBEditComissao, *DBEditValidade,
        *DBEdit7, *DBEditPercPerca;
    QPushButton *sbConsultaRefFabricante;
    QComboBox *dblID_ProdutoSetor, *dblID_Produto_Marca, *dblIDTipoProduto, *dblID_Estacao,
        *dblID_UnidadeMedida, *dblID_UnidadeMedidaEntrada, *dblID_ICMS, *DBRadioServico;
    QPushButton *bbLocalizarSetor;
    QLineEdit *edtCodigoSubSetor;
    QLabel *LSubSetorDescricao;
    QCheckBox *DBCheckConsignado;
    QDateEdit *DBEditDtUltimaEntrada;
    QPushButton *sbLiberaAltDataEntrada;
    // the stock panel
    QLineEdit *edtEstoquePRCompra, *edtEstoquePRCusto, *edtEstoquePRVenda, *edtEstoquePRViagem,
        *edtEstoque, *edtEstoqueMinimo, *edtConsignadoVendedor, *edtEstoquMenosConsignado,
        *edtMargem, *edtMargemCusto;
    QLabel *LUltimoBalanco, *LDtUltimoBalanco, *LTotalCustoEstoque, *LTotalCustoEstoqueConsignado,
        *LTotalPrVendaEstoque, *LTotalPrVendaEstoqueConsignado;
    QCheckBox *DBcBoxAtivo, *jvDBMostrar_APP;
    // suppliers
    QLineEdit *edtCodigoFornecedor;
    QPushButton *bbLocalizaFornecedor, *sbInserirFornecedor, *sbExcluirFornecedor;
    DataGrid *JvGridProdForn;

    // --- additional information: the price simulations ----------------------------------------
    QLabel *DBTextPrecoVenda, *DBTextPrecoVendaCOMERCIAL, *DBTextPrecoVendaCOMERCIALAPrazo;
    QLineEdit *DBEditDescontoVip, *edtValorVip, *DBEditDescontoComercial, *DBEDescontoAVista,
        *DBEDescontoAPrazo;
    QPushButton *sbCalculaVip, *SpeedButton1, *SpeedButton2;
    QLabel *lblMarkupOriginal, *lblPrecoVIP, *lblDifPrVendaVsVip, *lblMargemVIP,
        *lblDiferencaMarkups;
    QLabel *lblMarkupOriginalComercial, *lblPrecoCOMERCIAL, *lblDifPrVendaVsCOMERCIAL,
        *lblMargemCOMERCIAL, *lblDiferencaMarkupsCOMERCIAL;
    QLabel *lblMarkupOriginalComercialAPrazo, *lblPrecoCOMERCIALAPRazo,
        *lblDifPrVendaVsCOMERCIALAPrazo, *lblMargemCOMERCIALAPrazo,
        *lblDiferencaMarkupsCOMERCIALAPrazo;

    // --- taxes --------------------------------------------------------------------------------
    QComboBox *dblID_NCM_SH, *dblID_CST_A, *dblID_CST_B, *dblID_CSOSN, *dblID_CFOP;
    QLabel *lblNCMDescricao, *lbl_crt_empresa;
    QPushButton *sbIntegraWebKorva_NCM, *sbAplicarCST;
    QLineEdit *DBEditCST, *DBEditCST_ENTRADA, *DBEditTaxaPIS, *DBEditTaxaCOFINS, *DBEditTaxaIPI,
        *DBEditTaxaISSQN, *DBEditTaxaICMS_ST, *DBEditRedBaseCalcICMS;
    DataGrid *GridRegrasTributacao;

    // --- VIP discounts per class ----------------------------------------------------------------
    DataGrid *GridDescontoVip;
    QComboBox *dblookDesconto;
    QLineEdit *DBEditDescontoClasse;
    QGroupBox *pnlDescontoVip;
    QPushButton *sbInserirVip, *sbAlterarVip, *sbExcluirVip, *sbSalvarVip, *sbCancelarVip;
    QLabel *lblVipPrVenda, *lblVipPrVendaVip, *lblVipMarkup;

    // --- photo ----------------------------------------------------------------------------------
    QLabel *DBImageFoto, *ImagemFoto;
    QLineEdit *DBEditFotoSize;
    QPushButton *sbInserirFoto, *sbExcluirFoto;
    // The picture of the photo tab, as the save stores it.
    QImage imagemFoto;

    // --- related products -----------------------------------------------------------------------
    DataGrid *JvDBUltimGrid2;
    QLineEdit *edtID_Produto_Relacionado, *editQuantidade;
    QPushButton *bbConsultaProduto, *sbInserirProdRelacionado, *sbExcluirProdRelacionado,
        *spbClonar;
    QMenu *PopupMenuRelacionados;
    QAction *DefinirItemcomoViagem1, *DefiniritemPadro1, *DesmarcarItemViagem1;

    // --- routines of the screen -----------------------------------------------------------------
    // The required-field check: the first field that fails is told, the data tab shown, the
    // focus put on the field and the action ended silently.
    void VerificarCamposObrigatorios();
    // Loads the product of the current search row into the record page.
    void Ver_Dados();
    // The current company's stock row of the product (-1: none) into the stock panel.
    void MostrarEstoque(int iID);
    void AplicarMargemParaVenda();
    void CalcularMargemParaVenda();
    void Compor_Campo_CST();
    void Compor_ComboBox_CST();

    // The file-open step of "INSERIR FOTO" (a dialog on the desktop); a test sets its own.
    std::function<QString()> escolherArquivoFoto;

public slots:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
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

    void cbxCamposChange();
    // Enter in the barcode: false when the code is refused (empty, or another product's).
    bool DBEditCodigoBarraEnter();
    void DBEditDescrECFExit();
    void DBEditRefFabricanteExit();
    void bbLocalizarSetorClick();
    void sbLiberaAltDataEntradaClick();
    void DBEditPrecoCompraExit();
    void DBEditPrecoVendaExit();
    void tabInfoAdShow();
    void SpeedButton2Click();
    // taxes
    void tbsImpostoShow();
    void sbAplicarCSTClick();
    void sbIntegraWebKorva_NCMClick();
    // VIP discounts
    void tbsDescontoVipShow();
    void sbInserirVipClick();
    void sbAlterarVipClick();
    void sbExcluirVipClick();
    void sbSalvarVipClick();
    void sbCancelarVipClick();
    // suppliers, related products, photo, reference check
    void edtCodigoFornecedorKeyPress();
    void bbLocalizaFornecedorClick();
    void sbInserirFornecedorClick();
    void sbExcluirFornecedorClick();
    void tbsProdutoRelacionadoShow();
    void bbConsultaProdutoClick();
    void sbInserirProdRelacionadoClick();
    void sbExcluirProdRelacionadoClick();
    void DefinirItemcomoViagem1Click();
    void DefiniritemPadro1Click();
    void DesmarcarItemViagem1Click();
    void spbClonarClick();
    void tbsFotoShow();
    void sbInserirFotoClick();
    void sbExcluirFotoClick();
    void sbConsultaRefFabricanteClick();

private:
    // The issuing company's regime, read again when the issuer was loaded before the company
    // had its settings.
    ProductTaxCode::Regime regimeDaEmpresa() const;
    void buildSearchPage();
    void buildDataTab();
    void buildInfoAdTab();
    void buildTaxTab();
    void buildVipTab();
    void buildPhotoTab();
    void buildRelatedTab();
    void buildHistoryTabs();

    ClientDataSet *produto() const;
    ClientDataSet *resumo() const;
    // A general setting of the selected company ("" when missing).
    QString configuracao(const QString &campo) const;

    // Toolbar of the registry (operations shown as the profile allows) or of navigation
    // (only the four moves, with their captions).
    void modoCadastro();
    void modoNavegacao();
    // Shows or hides the pages of PaginaExtra from one position to another.
    void mostraPaginas(int de, int ate, bool visivel);
    void habilitaAbasEdicao(bool on);
    // The data tab as the active page, the history and related tabs hidden, the additional
    // information and tax tabs enabled: the record page of an insert or edit.
    void paginasDeEdicao();

    // The sector box's key (0 when none is chosen) and the row behind the sub-sector edit.
    int setorEscolhido() const;
    void escolheSetor(int idSetor);
    // Shows the sub-sector of the product's stock row in the current company.
    void mostraSubSetor(int idSetor, int idSubSetor);
    void atualizaRotuloSubSetor();
    // The product's suppliers or related products into their grids.
    void carregaFornecedores(int idProduto);
    void carregaRelacionados(int idProduto);
    void aplicaSomenteLeitura(bool edicao);

    // The barcode test: true when another product carries it (the user was told which).
    bool codigoBarraDuplicado();
    // A new product's pending row is stored before its first supplier or related product.
    void gravaProdutoPendente();
    // The save's database work in one transaction; false (after the message) when any of it
    // failed, the database then left as it was.
    bool gravaProduto(int id, const QString &acao, const QString &texto);
    // Puts the record page back as it was before a save that did not go through.
    void restauraRegistro(const QVariantMap &valores, bool inserindo);
    // After a save: the search result shows the product.
    void mostraProdutoGravado(int id, bool inserido);
    // The price edits accept only digits and the comma; leaving one writes it back "0.00".
    void instalaEdicaoPreco(QLineEdit *edit);
    void formataPreco(QLineEdit *edit);
    void marcaItemViagem(const QString &marca);
    void carregaFoto(int idProduto);
    // A related product's id as the grid shows it; -1 without rows.
    int idProdutoAtual() const;
    // After a move of the search row: the data and photo tabs and the invoice history show
    // the product it lands on.
    void mostraProdutoNavegado();

    // Key and exit hooks of the edits, put in front of the window's own filters at the first show.
    QList<EditHooks *> m_hooks;
    EditHooks *gancho(QWidget *control, std::function<bool(QKeyEvent *)> onKey,
                      std::function<void()> onExit = {});
    bool m_hooksReinstalled = false;
    // The record page of a product: its row, stock panel, margins, sub-sector, suppliers and
    // photo (navigation and view).
    void carregaProduto(int id);
    bool m_fotoAlterada = false;      // the photo was put in or taken out in this edit
    bool m_gravadoAntecipado = false; // the new product's row was stored for its links
    int m_idGravadoAntecipado = 0;

    // --- turnover, history, import and active promotions -------------------------------------
public:
    ProductTurnover *giro = nullptr;
    // The history tabs of the invoices, sales, exchanges, seller consignment and cost
    // apportionment, and the query of the invoice tab, set by the area that builds them
    // (productHistoryTabs()).
    ProductHistory *historico = nullptr;
    std::function<void()> mostraNotasDoProduto;
    void tbtnAuxiliarClick(); // "Importar": the issuer's product file
    // After a new product is saved: the promotions in force it fits, when the setting asks.
    void VerificaPromocaoAtiva(int idProduto);

private:
    QString m_ultimaConsulta;         // the last search's condition, for the reopening
    bool m_ultimaComFornecedor = false;
};

// The product's history tabs read the invoices, sales and consignments of higher areas: the area
// that owns them builds them over the registry's pages (PaginaExtra, tshHistorio and the pages
// named for them) when the registry is made, for the product produtoAtual answers.
Extension<void(TfCadProduto &registro, std::function<int()> produtoAtual)> &productHistoryTabs();
