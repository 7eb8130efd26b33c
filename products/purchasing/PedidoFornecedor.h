#pragma once

#include "core/FormBase.h"
#include "core/FormSupport.h"
#include <QString>
#include <QVariant>
#include <functional>
#include "products/purchasing/PedidoCompraCalculos.h"

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class RadioGroup;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class DataGrid;
class ClientDataSet;

// "Pedido Fornecedor": the buyer's orders to a supplier. The header is the registry's record;
// the item panel writes lines straight away (the order is written first when it is new);
// closing writes the billing forecast and reopening, with the supervisor password, removes it.
class TfPedidoFornecedor : public TfFormBase, public ControlesListaDocumentos
{
    Q_OBJECT
public:
    explicit TfPedidoFornecedor(QWidget *owner = nullptr);

    // header
    QLabel *DBEditID;
    QLineEdit *DBEditIDFornecedor;
    QLabel *edtNomeFornecedor;
    QLabel *edtCPF_CNPJ;
    QComboBox *DBLCBoxTransportadora;
    QComboBox *cBoxTipoFormaPagamento;
    QLineEdit *DBLCBoxCFOP;
    QDateEdit *dtEmissao;
    QDateEdit *dtPrevisaoEntrega;
    QDateEdit *dtFaturamento;
    QDateEdit *dtEntrega;
    QLineEdit *DBEdit2; // freight
    QLabel *lblSaldo;
    QLabel *ImageValidadorOK;
    QLabel *ImageValidadorNao;
    QPushButton *sbFecharCupom;
    QPushButton *sbReabrirCupom;
    QPushButton *sbDescAcresc;
    // item panel
    QWidget *pnlItem;
    QLineEdit *EdtCodigoBarra;
    QLineEdit *edtQuantidade;
    QComboBox *cBoxUnidade;
    QLineEdit *edtPrecoUnitario;
    QLineEdit *edtDesconto;
    QLineEdit *edtAcrescimo;
    QLineEdit *edtValorTotal;
    QLineEdit *cBoxItemCFOP;
    QPushButton *btGravarItem;
    QLabel *lblProduto;
    DataGrid *GridItens;
    // totals
    QLabel *lblSubTotal, *lblValorTotal, *lblDescrDesc, *lblDesconto, *lblDescrAcresc,
        *lblAcrescimo, *LSomaPecas, *LMargem;

    // search page
    RadioGroup *rbTipoData;
    QLabel *lblCampos, *lblTipoConsulta, *lblPesquisa;
    QComboBox *cboxFiltro;
    QLabel *lblStatusAutorizacao;
    QComboBox *comboStatus;
    QPushButton *btnImportarExcel;
    // header lookups and the rest of the record page
    QPushButton *bbLocalizaCliente;
    QComboBox *dbPracaFaturamento;
    QComboBox *DBLCBoxColaborador;
    QLineEdit *DBEdit1; // payment terms
    QPlainTextEdit *DBMemoInfo_Complementar;
    QLabel *lblStatusAutorizacaoCad, *DBTextStatusAutorizacao;
    // item fiscal data and product lookup
    QPushButton *bbLocalizaProduto;
    QLineEdit *edtNCM, *edtCST, *edtTaxaIPI, *edtValorIPI;
    // replication, entry nota export, related items and pre-billing
    // (PedidoFornecedorExportacao.cpp); prints (PedidoFornecedorImpressao.cpp)
    QAction *ac_replicar;
    QAction *AlterarItem1 = nullptr;
    QMenu *PopupMenuNFEntrada;
    QAction *ParaNFEntradaTotal1, *riNFEntrada;
    QToolButton *tbtnNFEntrada;
    QWidget *tabProdRelac;
    QPushButton *spbInserirRelac, *spbAlterarRelac, *spbExcluirRelac, *sbSalvarRelac, *sbCancelarRelac;
    QWidget *panelRelac;
    QLineEdit *EdtCodBarRelac;
    QPushButton *BitBtn1;
    QLabel *labelDescricaoFornecedorRelac;
    QLineEdit *edtQtdeRelac, *edtQtdeRecebido;
    DataGrid *GridRomaneio;
    DataGrid *JvDBUltimGrid2;
    QLineEdit *edtValorParcela;
    QComboBox *cbTipoDocumento;
    QDateEdit *dtVencimento;
    QPushButton *sbSalvarAlteacaoVencimentos;
    QPushButton *sbRelResumoPeriodo;

    PedidoCompra::TotaisPedido totais;
    // Asks how many instalments an "A Prazo" order is closed in; 0 cancels the closing.
    std::function<int()> perguntarParcelas;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void GridDblClick() override;
    void EdtCodigoBarraEnter();
    void btGravarItemClick();
    void sbFecharCupomClick();
    void sbReabrirCupomClick();
    void sbDescAcrescClick();
    void dtPrevisaoEntregaExit();
    // The line under the cursor into the item panel, to be written again ("A").
    void AlterarItem1Click();
    // Deletes the line under the cursor (Delete key on the item grid).
    void ExcluirItem();
    // search page
    void bbLocalizarClick() override;
    void rgTipoPesquisaClick();
    void CalcularRegistrosTela();
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    // supplier and product lookups, item fiscal edits
    void bbLocalizaClienteClick();
    void DBEditIDFornecedorKeyPress();
    void dtEntregaExit();
    void bbLocalizaProdutoClick();
    void edtNCMExit();
    void edtCSTExit();
    void edtTaxaIPIExit();
    // Leaving the total or the unit: the line keeps either a discount or a surcharge.
    void edtValorTotalExit();
    // Opens the supplier quotation import, then searches again.
    void ImportardoExcel1Click();

    void ac_replicarExecute();
    void ParaNFEntradaTotal1Click();
    void riNFEntradaClick();
    void tabProdRelacShow();
    void spbInserirRelacClick();
    void spbAlterarRelacClick();
    void spbExcluirRelacClick();
    void sbSalvarRelacClick();
    void sbCancelarRelacClick();
    void EdtCodBarRelacKeyPress();
    void BitBtn1Click();
    void tshHistorioShow();
    void sbSalvarAlteacaoVencimentosClick();
    void ac_imprimirExecute() override;
    void sbRelResumoPeriodoClick();

private:
    void construirPesquisa();
    // The header's extra row (returned for the caller's layout) and the item panel's fiscal row.
    QWidget *construirCadastroExtra();
    // Opens the company's billing places and the active employees into their boxes.
    void carregarListasCabecalho();
    // The order under the search grid's cursor (0 with an empty result).
    int pedidoDaLista() const;
    // Reloads the search grid with the orders issued on a day and puts the cursor on one.
    void listarDia(const QDate &dia, int idPedido);
    // The search lists this company's orders only: order numbers are shared by the companies
    // of one database, and opening another company's order would show it as this one's.
    static QString daEmpresa();
    void navegar(void (ClientDataSet::*mover)());
    // The entry CFOP of the purchase (1.102 within the company's state, 2.102 from another),
    // proposed once the supplier is known, over a proposal only.
    void proporCFOPEntrada();
    void normalizarCFOP(QLineEdit *caixa);
    bool ValidarCabecalhoPedido();
    void MostrarStatusPedido();
    void MostrarFornecedorPedido();
    void RecalcularTotaisPedido();
    // Writes the header so that lines and closing find it.
    void gravarCabecalho();
    int pedidoAtual() const;
    void abrirPedido(int id);
    void habilitarEdicao(bool on);
    void criarAbasExportacao();
    // The order on the record page, or the search grid's row on the search page.
    int pedidoDaTela() const;
    bool naPesquisa() const;
    void recarregarRelacionados();
    void botoesRelac(bool entrando);
    // A product as the item panel takes it, looked up by the company and the barcode.
    struct ProdutoDoPedido
    {
        bool encontrado = false, servico = false, ativo = true;
        int id = 0;
        QString descricao, estoque, cst, ncm;
        double prCompra = 0, prVenda = 0, taxaIpi = 0, taxaIcms = 0, taxaIcmsSt = 0;
        QVariant idUnidade;
    };
    static ProdutoDoPedido localizarProduto(const QString &codbar);
    void PreencherItemProduto(const ProdutoDoPedido &produto);

    int m_idProduto = 0;
    double m_taxaIcms = 0;   // the product's ICMS rate, kept for the line
    double m_taxaIcmsSt = 0; // and its ICMS-ST rate
    QString sInserirAlterarItem = QStringLiteral("I");
    int iID_Item_Alterar = 0;
    int m_idProdutoRelac = 0;
    bool m_inserindoRelac = false;
    friend class PurchaseOrderScreenTest;
};
