#pragma once

#include "core/FormBase.h"
#include "core/FormSupport.h"

class ClientDataSet;
class Field;

// What the screens of a customer's document that is not yet a sale (a quote, a service order)
// have in common: the list page with its period or field search, filters and totals; the
// header, line and total controls of the record page; and the helpers over the document's
// header dataset that both screens use.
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

public slots:
    void rgTipoPesquisaClick();
    void DBEditNum_OrcamentoExit();
    virtual void sbRelResumoPeriodoClick() = 0;

protected:
    // The texts that tell the two list pages apart.
    struct TextosConsulta
    {
        QString nomeBarra;    // the search bar's object name
        QStringList filtros;  // the status filter's choices
        QString rotuloCodigo; // the caption over the code filter
        QString rotuloQuantidade;
    };

    // cabecalho: the document's header dataset, the one the record page edits.
    TfDocumentoVendaTela(QWidget *owner, ClientDataSet *cabecalho);

    // The search bar over the list and the totals under it.
    void construirConsulta(const TextosConsulta &textos);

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
    ClientDataSet *m_cabecalho;
};
