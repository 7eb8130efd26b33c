#pragma once

#include "core/FormBase.h"
#include "core/FormSupport.h"

#include <functional>
#include <memory>

class ClientDataSet;
class Field;
class QGridLayout;
class QGroupBox;
class QVBoxLayout;
class TfrmMensagem;

// What the screens of a customer's document that is not yet a sale (a quote, a service order)
// have in common: the list page with its period or field search, filters and totals; the
// header, line and total controls of the record page; the customer look-up, the line entry,
// the whole-document discount or surcharge, saving, browsing and reopening; and the helpers
// over the document's header dataset that both screens use. Where the two differ on purpose
// (messages, which columns, a step more), the screen passes the difference in.
class TfDocumentoVendaTela : public TfFormBase, public ControlesListaDocumentos
{
    Q_OBJECT
public:
    // --- state -----------------------------------------------------------------------------
    double vDesconto = 0, vAcrescimo = 0, porcDesconto = 0, porcAcrescimo = 0;
    double vValorBruto = 0, vValorLiquido = 0;
    QVector<int> ListarCampoVendedor;
    QString ini_ID_ICMS, ini_ID_CFOP;
    bool bCliente_Ativo = true;

    // --- controls --------------------------------------------------------------------------
    QComboBox *cboxFiltro, *cboxFiltroVendedor;
    QPushButton *sbRelResumoPeriodo;
    QFrame *pnlCabecalho, *pnlCabecalho2;
    QLineEdit *DBEditID, *DBEditIDCliente, *EditNomeCliente, *editCpfCnpj, *DBEditNum_Orcamento,
        *DBEditComissao, *EditDataEmissao;
    QPushButton *bbLocalizaCliente;
    QComboBox *dblID_Vendedor, *dblID_FormaPagamento;
    QLabel *DBTextDesconto, *DBTextAcrescimo, *lblCupomTransferido;
    QFrame *PanelItem;
    QLineEdit *EdtCodigoBarra, *editItemQuantidade, *editItemValorItem, *editValorDesconto,
        *editValorAcrescimo, *editItemValorTotal, *editItemAliqICMS, *editItemAliqIPI,
        *editItemAliqICMS_ST, *editItemValorIPI, *editItemNCM, *editItemCST, *editCFOP;
    QPushButton *bbLocalizaProduto, *btGravarItem;
    QLabel *labelDescricaoFornecedor;
    DataGrid *GridItens, *GridTipoPagamento;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescrDesc, *lblDesconto, *lblValorTotal, *lblTroco,
        *LMargem, *ImageValidadorNao, *ImageValidadorOK;
    QPushButton *sbDescAcresc, *sbFecharCupom, *sbReabrirCupom;

    // Whether the screen's header shows a closed document.
    bool fechado() const;

    // The lines' totals into the summary and vValorBruto / vValorLiquido, and the document's
    // payments; the totals into the header while it is open.
    virtual void SubTotalizaCupomAtual() = 0;
    virtual void GravarTotais() = 0;

public slots:
    void rgTipoPesquisaClick();
    void DBEditNum_OrcamentoExit();
    virtual void sbRelResumoPeriodoClick() = 0;
    // The customer picked in the search dialog goes into the header.
    void bbLocalizaClienteClick();
    virtual void DBEditIDClienteKeyPress() = 0;
    virtual void dblID_FormaPagamentoExit() = 0;
    virtual void sbDescAcrescClick() = 0;
    virtual void sbFecharCupomClick() = 0;
    virtual void sbReabrirCupomClick() = 0;
    virtual void EdtCodigoBarraKeyPress() = 0;
    virtual void bbLocalizaProdutoClick() = 0;
    virtual void btGravarItemClick() = 0;
    virtual void editItemValorTotalExit() = 0;
    // The document on the list's row, on the record page.
    void ac_visualizarExecute() override;
    // Browsing moves the record page after the list.
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;

protected:
    // The texts that tell the two list pages apart.
    struct TextosConsulta
    {
        QString nomeBarra;    // the search bar's object name
        QStringList filtros;  // the status filter's choices
        QString rotuloCodigo; // the caption over the code filter
        QString rotuloQuantidade;
    };

    // What the customer look-up does that the two screens do differently.
    struct RegrasCliente
    {
        QString avisoInativo; // the warning for an inactive customer
    };

    // How the line entry differs: the code's hint, whether the line's total may be typed, and
    // the screen's own entry fields, made after the CFOP so that they come before the button
    // "Gravar Item" in the tab order.
    struct OpcoesItem
    {
        QString dicaCodigo;
        bool totalEditavel = true;
        std::function<void()> camposProprios;
    };

    // cabecalho: the document's header dataset, the one the record page edits; lista: the
    // rows of the list page.
    TfDocumentoVendaTela(QWidget *owner, ClientDataSet *cabecalho, ClientDataSet *lista,
                         const RegrasCliente &regrasCliente);

    // The search bar over the list and the totals under it.
    void construirConsulta(const TextosConsulta &textos);
    // The search's field list (one column each) and its kinds, and the fiscal tables opened
    // again, as the list page shows.
    void prepararPesquisa(const QList<CampoPesquisa> &campos);
    // The configured choice "VER_FORMPAGTO_EMPRESA" of whether payment forms are the company's.
    QString formaPagamentoPorEmpresa() const;
    // The company's active sellers, and the list's seller filter ("Nenhum" first).
    void carregarVendedores();
    // The seller filter's condition over `coluna`, empty with "Nenhum".
    QString filtroVendedor(const QString &coluna) const;
    // Refuses a period that ends before it starts.
    void conferirPeriodo();
    // Puts the list on the row of the code typed in the code filter, or says there is none.
    void filtrarCodigo();
    void totalizarLista();
    // Warns with `mensagem` and stops the action when the list has no row.
    void exigirLinhaLista(const QString &mensagem);
    // The period summary works over a period search with rows; false after its warning.
    bool conferirResumoPeriodo();

    // The header's two panels in the group's layout, the first with the document's number, the
    // customer with its search button, name, CPF/CNPJ and issue date; the grid comes back for
    // the screen's own additions, the second panel is the screen's.
    QGridLayout *construirCabecalho(QWidget *grupo, QVBoxLayout *camadas, const QString &rotuloNumero,
                                    const QString &rotuloEmissao);
    // Each caption over its control, from column 0 of rows 0 and 1 of the grid.
    static void colocarRotulados(QGridLayout *grade, QWidget *pai,
                                 const QList<QPair<QString, QWidget *>> &controles);
    // The header's bindings (`campoNumero` is the document number's column) and its handlers.
    void ligarCabecalho(const QString &campoNumero);
    // The line entry panel in PanelItem, its first two rows left to the screen from column 2.
    QGridLayout *construirPainelItem(QWidget *pai, const OpcoesItem &opcoes);
    virtual void limparEntradaItem();
    // After asking, deletes the line the grid `itens` stands on with `excluir(linha)` and shows
    // document `idDocumento`'s lines and totals again; nothing without a line.
    void excluirItemSelecionado(ClientDataSet *itens, int idDocumento, const std::function<void(int)> &excluir);
    // The summary's labels, with the captions of an open and a closed document.
    void construirResumo(QGroupBox *resumo, const QString &aberto, const QString &fechado);
    static DataGrid *grade(QWidget *pai, const char *nome, ClientDataSet *ds, const QStringList &campos,
                           const QStringList &titulos);
    // The pieces count, totals, discount or surcharge and change into the summary; the rate
    // written with `padraoTaxa` then `sufixoTaxa`.
    void mostrarTotais(double pecas, double bruto, double liquido, const QString &padraoTaxa,
                       const QString &sufixoTaxa);
    // The header's whole-document discount and surcharge, 0 without a document.
    double descontoCabecalho() const;
    double acrescimoCabecalho() const;

    // The header of a new document: dates, user, company, CFOP, zeros and open.
    void preencherCabecalhoNovo(const QDateTime &agora);
    // Refuses without `subtotalZero` a document with nothing to discount, then asks the
    // discount or surcharge and saves the new totals.
    void aplicarDescontoAcrescimo(const QString &subtotalZero);
    // Saves the document in edit with the window `aguarde` up, then shows it again from the
    // list of its day; `aposRecarregar` does the screen's own steps before its lines show.
    void salvarDocumento(const QString &aguarde, const std::function<void(TfrmMensagem *)> &aposRecarregar);
    // The list and the header of the document's day, on the document, with its lines.
    void mostrarDoDia(int id, const QDate &data);
    // The window that stays up while a step works.
    std::unique_ptr<TfrmMensagem> janelaEspera(const QString &texto, int pontos = 0);

    // What each screen does its own way.
    virtual void validarCabecalho() = 0;
    virtual void habilitarEdicao(bool sim) = 0;
    virtual void atualizarStatus() = 0;
    virtual void mostrarCliente() = 0;
    virtual void selecionarDocumento(int id) = 0;
    virtual void selecionarItens(int id) = 0;
    virtual void recarregarDia(int id, const QDate &data) = 0;
    virtual void aposNavegar() = 0;
    // The header, customer, lines and totals of the list's row (none without one).
    void abrirDaLista();
    // The customer on cdsConsCliente, with key `id`, into the header: whether it is active,
    // with its warning, and the seller it proposes (proporVendedor).
    void gravarCliente(const QVariant &id);
    // The seller a document being typed proposes, as the sale does: the customer's own when it
    // is an active seller, else, on a new document without one, the company's default seller
    // (key 0) when it is active, else the list's first.
    void proporVendedor();
    // The commission is a percentage: anything else typed or scanned into it (a barcode that
    // landed there) is refused at once, in its field, which goes back to zero; false then.
    bool conferirComissao();
    // Whether the header's commission is a percentage from 0 to 100.
    bool comissaoValida() const;

    Field *campo(const char *nome) const;
    bool emEdicao() const;
    // Warns and stops the action when the document is closed.
    void recusarSeFechado(const QString &mensagem);
    int idAtual() const;
    double valorCabecalho(const char *nome) const;
    // Saves the header at once and keeps it in edit; a refused save stops the action.
    void aplicarCabecalho();
    // A percentage of the chosen payment form, 0 without one.
    double percentualForma(const char *nome) const;
    double numero(QLineEdit *edit) const;
    void mostrarNumero(QLineEdit *edit, double valor, int casas = 2);
    // The line's total: quantity times the unit price less its discount plus its surcharge.
    void calcularTotalItem();
    // Asks for the whole document's discount or surcharge over vValorBruto and saves it in the
    // header; false when the user gives up. A refused value keeps the header's as it was.
    bool pedirDescontoAcrescimo();

private:
    ClientDataSet *m_cabecalho, *m_lista;
    RegrasCliente m_regrasCliente;
};
