#pragma once

#include "core/Extensions.h"
#include "core/FormBaseLancamentos.h"

class LookupCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The entry of one romaneio row (a batch of packages of one product) over the current row of
// the romaneio dataset, which the caller has put in insert or edit. A new row gets its batch
// and sub-batch when the dialog opens: the batch of the product's other rows on the same
// invoice, or a new number reserved from the batch sequence.
class TfrmRomaneioProdutoBase : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfrmRomaneioProdutoBase(QWidget *owner = nullptr);

    bool bConfirmou = false;

    QLabel *lblCabecalho;
    QLabel *lblTituloTotal = nullptr;
    QLabel *lblQtdeTotal, *lblQtdeJaRomaneada, *lblQtdeARomanear;
    QLineEdit *edtQuantidade, *edtQtdeEmbalagem;
    QComboBox *dblkUnidade, *dblkUniEmbalagem;
    QGroupBox *gbAtributos;
    QLineEdit *edtLargura, *edtComprimento, *edtCor;
    QCheckBox *chkCodBarras;
    QLineEdit *edtCodBarras, *edtLote, *edtSubLote;
    QLabel *lblCodBarras, *lblLote, *lblSubLote;
    LookupCombo *dblookEndereco, *dblookAltura, *dblookNumero;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;
    void dblkUnidadeExit();
    // Leaving the inner quantity: on to "Gravar" when there are no attributes to type.
    void edtQtdeEmbalagemExit();
    void chkCodBarrasClick();

protected:
    // The quantity already turned into rows and the quantity they must not pass.
    virtual double jaRomaneado() const = 0;
    virtual double totalPermitido() const = 0;
    virtual QString mensagemExcesso() const = 0;
    virtual void cabecalho() = 0;
    // After a new row is saved (the invoice item may be complete).
    virtual void aposGravarNovo(double total) {}
    // Whether leaving the inner quantity goes on to the width when the attributes show.
    virtual bool larguraAposQuantidade() const { return false; }
    int notaFiscal() const;
    double valor(const char *campo) const;
    QWidget *m_primeiro = nullptr;
};

// "Romaneio do Produto (Sem Nota Fiscal)": goods received without an invoice.
class TfrmRomaneioProdutoSemNota : public TfrmRomaneioProdutoBase
{
    Q_OBJECT
public:
    explicit TfrmRomaneioProdutoSemNota(QWidget *owner = nullptr);

    double dQtdeEntrada = 0;
    double dQtdeJaRomaneada = 0;

protected:
    double jaRomaneado() const override { return dQtdeJaRomaneada; }
    double totalPermitido() const override { return dQtdeEntrada; }
    QString mensagemExcesso() const override;
    void cabecalho() override;
    bool larguraAposQuantidade() const override { return true; }
};

// Opens the entry of a batch of an entry invoice's item ("Romaneio do Produto") over the current
// row of the romaneio dataset, for the product registry's romaneio tab; the invoicing area, which
// holds the invoice's items, fills it.
Extension<void(QWidget *owner)> &invoiceBatchEntry();
