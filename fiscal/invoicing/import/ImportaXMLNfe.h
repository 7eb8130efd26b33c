#pragma once

#include "core/FormBaseDialogo.h"
#include <QString>
#include <memory>

class ClientDataSet;
class DataGrid;
class LookupCombo;
class NotaFiscal;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TTucaNFe;

// "Importa XML NF-e": a received NF-e file (the supplier's signed XML, or the NF-e TXT layout)
// becomes an entry nota, or from the sale screen a sale. The user reviews the issuer, the
// recipient and the items, may choose the registered supplier the issuer is, matches each item
// to a catalogue product (by the supplier's code under one brand, or split into several
// products: the "de-para" rows), creates what is missing, writes the supplier's barcodes into
// the matched products and then imports the document in one transaction.
class TfrmImportaXMLNfe : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmImportaXMLNfe(QWidget *owner = nullptr);
    ~TfrmImportaXMLNfe() override;

    // "N" imports an entry nota; any other value a sale with that operation type.
    QString sTipoNota = QStringLiteral("N");
    // The entry nota written by the last import; 0 until then.
    int nIdNotaImportada = 0;
    // Set by the item navigator: a row inserted in the items grid becomes a new item.
    bool bInserirItemManual = false;
    // The loaded items' quantities added up.
    double nQtdeTotalItens = 0;

    // The fiscal component whose document list holds the loaded file.
    TTucaNFe &TucaNFe() const { return *m_tucaNFe; }

    ClientDataSet *cdsNotasFiscaisEmitentes;
    ClientDataSet *cdsNotasFiscaisDestinatatios;
    ClientDataSet *cdsNFeItens;
    ClientDataSet *cdsNovosProdutosCad;
    // The screen's own lists: brands (of the in-grid picker), sectors and sub-sectors.
    ClientDataSet *cdsProduto_Marca;
    ClientDataSet *cdsSetorLista;
    ClientDataSet *cdsSubSetorLista;

    QToolBar *ToolBar;
    QAction *ac_abrir, *ac_inlcuirnovos, *ac_Atualizar, *ac_importarNfe, *ac_sair;

    LookupCombo *cbMarca;
    QPushButton *btnAplicarMarca;
    QLineEdit *edtQtdeNotas, *edtQtdeItens, *edtValorTotalNota, *edtQtdeTotalItens;
    // What the loaded file's signatures say of its issuers: confirmed, or only the XML's
    // integrity (or, for a TXT file, nothing) checked.
    QLabel *lblAssinatura;

    QTabWidget *PageControl;
    QWidget *tabCabecalho, *tabItens, *tabItensKORVA;

    DataGrid *GridEmitentes;
    DataGrid *GridDestinatarios;
    QLabel *lblTrocarEmitente;

    DataGrid *GridItens;
    LookupCombo *cbMarcaGrid; // floats over the "Código Marca" cell
    QFrame *DBNavigator1;
    QToolButton *nbFirst, *nbPrior, *nbNext, *nbLast, *nbInsert, *nbEdit, *nbPost, *nbCancel,
        *nbRefresh;
    QLabel *lblDePara;
    QFrame *pnlDePara;
    QLabel *lblItemDePara, *lblQuantidadeItem, *lblValorUnitItem, *lblValorTotalItem,
        *lblRefKorvaItem;
    QLineEdit *edtRefFabricante, *edtDescricao, *edtQuantidade;
    QToolButton *btnLocalizarProduto;
    QPushButton *btnGravarItem, *btnVoltar;
    QCheckBox *chkManterDados;
    DataGrid *GridDePara;

    LookupCombo *cbSetor, *cbSubSetor;
    QPushButton *btnAplicarSetor, *btnAplicarSubSetor;
    DataGrid *GridProdutosKORVA;

    // The ids of the products the last "Incluir Produtos Novos" created, ", "-separated; kept
    // while the program runs.
    static QString sListaProdutosCriados;

public slots:
    void FormShow();
    // Asks for the file (the dialog "AbrirXML") and loads it.
    void ac_abrirExecute();
    // Loads a file as the action does after its dialog.
    void AbrirArquivo(const QString &caminho);
    void carregaCabecalho();
    void carregaItens();
    void GridEmitentesCellClick();
    void lblTrocarEmitenteClick();
    void btnAplicarMarcaClick();
    void lblDeParaClick();
    void btnVoltarClick();
    void btnLocalizarProdutoClick();
    void btnGravarItemClick();
    void ac_inlcuirnovosExecute();
    void ac_AtualizarExecute();
    void btnAplicarSetorClick();
    void btnAplicarSubSetorClick();
    void ac_importarNfeExecute();
    void ac_sairExecute();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarCabecalho(QWidget *pagina);
    void montarItens(QWidget *pagina);
    void montarProdutosKorva(QWidget *pagina);
    void montarNavegador(QWidget *pai);
    void declararDataSets();

    // The brand every lookup, product creation and the import run under (the visible picker's).
    int marcaSelecionada() const;
    // The supplier whose products and nota these are: the one the issuer switch chose, else
    // the registered one with the issuer's CNPJ or CPF (0 when none).
    int fornecedorDoEmitente(const NotaFiscal &nota) const;
    // The product of the current company with this supplier code under the selected brand;
    // leaves it current in productsData().cdsConsProduto. 0 when none.
    int produtoDaReferencia(const QString &referencia) const;
    // The de-para rows of an item (1-based position), filtered in invoicingData().cdsItemDePara.
    ClientDataSet *deParaDoItem(int posicao) const;
    // Each document's signature and its certificate against the issuer: a missing or broken
    // signature, or one made with somebody else's certificate, refuses the file; one whose
    // issuer cannot be confirmed is flagged.
    void conferirAssinaturas();
    // The signature line: confirmed (green), or flagged (red).
    void mostrarAssinatura(bool confirmada, const QString &texto);
    void filtrarDocumentoAtual();
    void limparTela();
    void preencherResumo();
    void atualizarPainelDePara();
    void posicionarMarcaGrid();
    // Writes an edited item row back into its document item.
    void gravarItemNoDocumento();
    void aplicarSetor(const QString &campo, int valor);
    void atualizarGradeProdutos();

    std::unique_ptr<TTucaNFe> m_tucaNFe;
    // The supplier the issuer switch chose for the loaded file (0: none).
    int m_idFornecedorEscolhido = 0;
    bool m_gravandoItem = false;
};
