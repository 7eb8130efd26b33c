/*
 * Runs the entry form for one row of cdsProduto_Romaneio: quantity, packaging, attributes, batch
 * number and storage place. The constructor binds the controls to that shared data set, whose
 * state on showing decides whether FormShow prepares a new row or displays an existing one.
 * Leaving the unit field refreshes the packaging unit and the attributes box, and bbGravarClick
 * checks the total, posts and saves. The derived forms supply the allowed total, the quantity
 * already entered, the heading and the message for an excess.
 */
#include "products/registry/ProductsData.h"
#include "products/warehouse/RomaneioProduto.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "products/warehouse/ConsEnderecoEst.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used for the quantities shown at the top. The check in bbGravarClick works on the unrounded
// numbers.
const QString kMascara = QStringLiteral("#,##0.00");

// The parent widget owns the returned edit. After binding, the code reads the typed values from
// the data set fields, not from the edits.
QLineEdit *editCampo(QWidget *pai, const char *nome, ClientDataSet *ds, const char *campo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    FieldBinding::bind(e, ds, QLatin1String(campo));
    return e;
}

} // namespace

TfrmRomaneioProdutoBase::TfrmRomaneioProdutoBase(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    ClientDataSet *ds = warehouseData().cdsProduto_Romaneio;
    setDataSet(ds);
    resize(760, 520);

    lblCabecalho = new QLabel(this);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont negrito = lblCabecalho->font();
    negrito.setBold(true);
    lblCabecalho->setFont(negrito);
    lblCabecalho->setWordWrap(true);

    auto *quantidades = new QGroupBox(this);
    auto *q = new QGridLayout(quantidades);
    // Builds one column with a caption above a bold value and returns the value label. The caption
    // of column 0 is kept in lblTituloTotal because its text is left to cabecalho.
    auto rotulo = [&](const char *nome, int coluna, const QString &texto) {
        auto *l = new QLabel(quantidades);
        l->setObjectName(QLatin1String(nome));
        l->setFont(negrito);
        auto *titulo = new QLabel(texto, quantidades);
        if (coluna == 0)
            lblTituloTotal = titulo;
        q->addWidget(titulo, 0, coluna);
        q->addWidget(l, 1, coluna);
        return l;
    };
    lblQtdeTotal = rotulo("lblQtdeTotal", 0, QString());
    lblQtdeJaRomaneada = rotulo("lblQtdeJaRomaneada", 1, QStringLiteral("Quantidade JÁ Romaneada"));
    lblQtdeARomanear = rotulo("lblQtdeARomanear", 2, QStringLiteral("Quantidade A SER Romaneada"));

    auto *dados = new QGroupBox(QStringLiteral("  Romaneio  "), this);
    auto *f = new QGridLayout(dados);
    edtQuantidade = editCampo(dados, "edtQuantidade", ds, "QUANTIDADE");
    dblkUnidade = new QComboBox(dados);
    dblkUnidade->setObjectName(QStringLiteral("dblkUnidade"));
    FieldBinding::bindLookup(dblkUnidade, ds, QStringLiteral("ID_UNIDADEMEDIDA"),
                             referenceLookups().cdsUnidadeMedida, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    edtQtdeEmbalagem = editCampo(dados, "edtQtdeEmbalagem", ds, "QTDEEMBALAGEM");
    dblkUniEmbalagem = new QComboBox(dados);
    dblkUniEmbalagem->setObjectName(QStringLiteral("dblkUniEmbalagem"));
    FieldBinding::bindLookup(dblkUniEmbalagem, ds, QStringLiteral("ID_UNIEMABLAGEM"),
                             referenceLookups().cdsUnidadeMedida, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    // Not chosen by the user: FormShow starts it with the product's own unit, and dblkUnidadeExit
    // replaces it when a conversion exists.
    dblkUniEmbalagem->setEnabled(false);
    f->addWidget(new QLabel(QStringLiteral("Quantidade:"), dados), 0, 0);
    f->addWidget(edtQuantidade, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Qtde. Emb.:"), dados), 0, 2);
    f->addWidget(dblkUnidade, 0, 3);
    f->addWidget(new QLabel(QStringLiteral("Cada Emb. Contém:"), dados), 1, 0);
    f->addWidget(edtQtdeEmbalagem, 1, 1);
    f->addWidget(dblkUniEmbalagem, 1, 3);

    gbAtributos = new QGroupBox(QStringLiteral("  Atributos de Entrada  "), this);
    gbAtributos->setObjectName(QStringLiteral("gbAtributos"));
    auto *a = new QHBoxLayout(gbAtributos);
    edtLargura = editCampo(gbAtributos, "edtLargura", ds, "LARGURA");
    edtComprimento = editCampo(gbAtributos, "edtComprimento", ds, "COMPRIMENTO");
    edtCor = editCampo(gbAtributos, "edtCor", ds, "COR");
    a->addWidget(new QLabel(QStringLiteral("Largura:"), gbAtributos));
    a->addWidget(edtLargura);
    a->addWidget(new QLabel(QStringLiteral("Comprimento:"), gbAtributos));
    a->addWidget(edtComprimento);
    a->addWidget(new QLabel(QStringLiteral("Cor:"), gbAtributos));
    a->addWidget(edtCor);
    // Stays hidden until dblkUnidadeExit finds a unit that asks for these attributes.
    gbAtributos->setVisible(false);

    auto *lote = new QGroupBox(QStringLiteral("  Lote e Endereço  "), this);
    auto *l = new QGridLayout(lote);
    chkCodBarras = new QCheckBox(QStringLiteral("Utilizar o Cod. de Barras Personalizado"), lote);
    chkCodBarras->setObjectName(QStringLiteral("chkCodBarras"));
    // Unlike the neighbouring edits, this one has no field behind it; bbGravarClick copies its
    // text into NR_ARMAZ_LOTE when the box is ticked.
    edtCodBarras = new QLineEdit(lote);
    edtCodBarras->setObjectName(QStringLiteral("edtCodBarras"));
    edtCodBarras->setMaxLength(30);
    edtLote = editCampo(lote, "edtLote", ds, "NR_ARMAZ_LOTE");
    // The batch and sub-batch numbers are generated in FormShow, so they are displayed but not
    // typed.
    edtLote->setReadOnly(true);
    edtSubLote = editCampo(lote, "edtSubLote", ds, "NR_ARMAZ_SUBLOTE");
    edtSubLote->setReadOnly(true);
    lblCodBarras = new QLabel(QStringLiteral("Cod. Barras:"), lote);
    lblLote = new QLabel(QStringLiteral("Lote:"), lote);
    lblSubLote = new QLabel(QStringLiteral("Sub. Lote:"), lote);
    l->addWidget(chkCodBarras, 0, 0, 1, 4);
    l->addWidget(lblCodBarras, 1, 0);
    l->addWidget(edtCodBarras, 1, 1, 1, 3);
    l->addWidget(lblLote, 2, 0);
    l->addWidget(edtLote, 2, 1);
    l->addWidget(lblSubLote, 2, 2);
    l->addWidget(edtSubLote, 2, 3);
    auto lista = [&](const char *nome) {
        auto *c = new LookupCombo(lote);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    dblookEndereco = lista("dblookEndereco");
    dblookAltura = lista("dblookAltura");
    dblookNumero = lista("dblookNumero");
    l->addWidget(new QLabel(QStringLiteral("Endereço:"), lote), 3, 0);
    l->addWidget(dblookEndereco, 3, 1);
    l->addWidget(new QLabel(QStringLiteral("Altura:"), lote), 3, 2);
    l->addWidget(dblookAltura, 3, 3);
    l->addWidget(new QLabel(QStringLiteral("Número:"), lote), 4, 0);
    l->addWidget(dblookNumero, 4, 1);
    // Matches the unticked box. The toggled signal comes with a change, so chkCodBarrasClick does
    // not run for the starting state.
    lblCodBarras->setVisible(false);
    edtCodBarras->setVisible(false);

    auto *v = new QVBoxLayout;
    v->addWidget(lblCabecalho);
    v->addWidget(quantidades);
    v->addWidget(dados);
    v->addWidget(gbAtributos);
    v->addWidget(lote);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertLayout(1, v);

    EnderecoEstoque::ligarListas(dblookEndereco, dblookAltura, dblookNumero);
    // The lists write the row's place directly.
    auto escreve = [ds](const char *campo) {
        // The field name is captured as a bare pointer, so escreve must be given string literals.
        // Nothing is written outside insert or edit, and an invalid key leaves the stored place as
        // it was.
        return [ds, campo](const QVariant &key) {
            if ((ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit) &&
                key.isValid())
                ds->fieldByName(QLatin1String(campo))->setValue(key);
        };
    };
    connect(dblookEndereco, &LookupCombo::keyChanged, this, escreve("ID_END_ESTOQUE"));
    connect(dblookAltura, &LookupCombo::keyChanged, this, escreve("ID_END_EST_ALTURA"));
    connect(dblookNumero, &LookupCombo::keyChanged, this, escreve("ID_END_EST_NUM"));
    // The activated signal comes from a choice by the user, not from a value set in code, so
    // loading a row does not trigger it. Leaving the field with the keyboard is covered by the
    // focus handler below.
    connect(dblkUnidade, &QComboBox::activated, this, [this] { Handlers::run([this] { dblkUnidadeExit(); }); });
    Handlers::onFocusOut(dblkUnidade, [this] { dblkUnidadeExit(); });
    Handlers::onFocusOut(edtQtdeEmbalagem, [this] { edtQtdeEmbalagemExit(); });
    Handlers::onFocusOut(edtCor, [this] { bbGravar->setFocus(); });
    Handlers::connect(chkCodBarras, &QCheckBox::toggled, this, [this] { chkCodBarrasClick(); });
}

// Chooses where the focus goes after the packaging quantity: to the save button without
// attributes, otherwise to the width if the derived form asks for it. isHidden is used because
// isVisible would also be false while a parent window is not shown.
void TfrmRomaneioProdutoBase::edtQtdeEmbalagemExit()
{
    if (gbAtributos->isHidden())
        bbGravar->setFocus();
    else if (larguraAposQuantidade())
        edtLargura->setFocus();
}

int TfrmRomaneioProdutoBase::notaFiscal() const
{
    return dsPrinc()->fieldByName("ID_NOTAFISCAL")->asInteger();
}

double TfrmRomaneioProdutoBase::valor(const char *campo) const
{
    return dsPrinc()->fieldByName(QLatin1String(campo))->asFloat();
}

void TfrmRomaneioProdutoBase::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    // Becomes true at the end of a completed save, so a caller can tell a saved row from a closed
    // form.
    bConfirmou = false;
    ClientDataSet *ds = dsPrinc();
    // Limits the units on offer to active ones that are marked for the romaneio.
    productsData().LocalizaUnidadesdeMedidasSQL(
        QStringLiteral(" and ATIVO = 'S' AND MOSTRAR_ROMANEIO = 'S' "));
    const int produto = ds->fieldByName("ID_PRODUTO")->asInteger();
    const int empresa = ds->fieldByName("ID_EMPRESA")->asInteger();
    // Just a new row receives generated numbers and a starting unit; an existing one keeps the
    // batch it was saved with.
    if (ds->state() == DataSetState::Insert) {
        warehouseData().GarantirEnderecoNaoAlocado(empresa);
        int lote = 0, subLote = 0;
        warehouseData().GerarLoteRomaneio(produto, notaFiscal(), empresa, lote, subLote);
        ds->fieldByName("NR_ARMAZ_LOTE")->setAsString(QString::number(lote));
        ds->fieldByName("NR_ARMAZ_SUBLOTE")->setAsInteger(subLote);
        // A product not found leaves the packaging unit unset. The lookup also fills
        // cdsConsProduto, which the heading of the form without an invoice reads, so it comes
        // before cabecalho.
        if (productsData().LocalizaProdutoEmpresa(
                QStringLiteral(" and P.ID = :pa0 and PE.ID_EMPRESA = :pa1 "), {produto, empresa}))
            ds->fieldByName("ID_UNIEMABLAGEM")
                ->setValue(productsData().cdsConsProduto->fieldByName("ID_UNIDADEMEDIDA")->value());
    }
    EnderecoEstoque::listarEnderecosAtivos(dblookEndereco, dblookAltura, dblookNumero);
    cabecalho();
    // With 100 allowed and 30 already entered, the labels show 30 and 70.
    const double ja = jaRomaneado();
    lblQtdeJaRomaneada->setText(Format::formatFloat(kMascara, ja));
    lblQtdeARomanear->setText(Format::formatFloat(kMascara, totalPermitido() - ja));
    // Run once by hand so that the attributes box fits the row's current unit. On a new row a unit
    // conversion found here replaces the product unit set above.
    dblkUnidadeExit();
    edtQuantidade->setFocus();
}

// Brings the packaging unit and the attributes box in line with the chosen unit. It runs on
// showing, on choosing and on leaving the field, so it must stand being repeated.
void TfrmRomaneioProdutoBase::dblkUnidadeExit()
{
    ClientDataSet *ds = dsPrinc();
    const int unidade = ds->fieldByName("ID_UNIDADEMEDIDA")->asInteger();
    const bool editando =
        ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit;
    // The field is written just while the row is being inserted or edited. Without a conversion
    // for this unit, the packaging unit keeps its present value.
    if (editando && productsData().LocalizaUnidadesdeMedidasDePara(unidade) &&
        !referenceLookups().cdsUnidadeMedida_De_para->isEmpty())
        ds->fieldByName("ID_UNIEMABLAGEM")
            ->setValue(referenceLookups()
                           .cdsUnidadeMedida_De_para->fieldByName("ID_UNIDADE_PARA")
                           ->value());
    // The box stays hidden without a unit, or when the lookup finds nothing. The answer is read at
    // once from cdsAuxiliar__, an auxiliary data set belonging to the session.
    bool atributos = false;
    if (unidade > 0 && productsData().ListaAuxiliarUnidadeMostrarAtributos(unidade))
        atributos =
            clientSession().cdsAuxiliar__->fieldByName("MOSTRAR_ATRIBUTOS_ENTRADA")->asString()
            == QLatin1String("S");
    gbAtributos->setVisible(atributos);
}

// Swaps the custom bar code for the generated numbers on screen. The fields are not touched until
// saving, so unticking brings the same batch numbers back.
void TfrmRomaneioProdutoBase::chkCodBarrasClick()
{
    const bool proprio = chkCodBarras->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lblCodBarras), static_cast<QWidget *>(edtCodBarras)})
        w->setVisible(proprio);
    for (QWidget *w : {static_cast<QWidget *>(lblLote), static_cast<QWidget *>(edtLote),
                       static_cast<QWidget *>(lblSubLote), static_cast<QWidget *>(edtSubLote)})
        w->setVisible(!proprio);
}

void TfrmRomaneioProdutoBase::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    // Remembered now because posting ends the insert state, and the steps after the save still
    // depend on it.
    const bool novo = ds->state() == DataSetState::Insert;
    double total = 0;
    if (novo) {
        // The quantity is the number of packages times the content of each: 10 packages of 25 give
        // 250. With 30 already entered, the total compared with the limit is 280.
        const double saldo = valor("QUANTIDADE") * valor("QTDEEMBALAGEM");
        total = saldo + jaRomaneado();
        // Allow for the rounding of the decimals the quantities are kept with.
        if (total > totalPermitido() + 1e-9) {
            // Returning here leaves the form open and the row unposted, so the user can correct
            // the numbers.
            Messages::warning(mensagemExcesso());
            return;
        }
        // A new batch starts with its full quantity as balance. Saving an existing row does not
        // recalculate it, as that would overwrite what has been drawn from the batch since.
        ds->fieldByName("SALDO")->setValue(saldo);
    } else {
        for (QWidget *w : {static_cast<QWidget *>(edtQuantidade), static_cast<QWidget *>(dblkUnidade),
                           static_cast<QWidget *>(dblkUniEmbalagem),
                           static_cast<QWidget *>(edtQtdeEmbalagem)})
            w->setEnabled(false);
    }
    // The custom code takes the place of the batch number, and the sub-batch is cleared because it
    // belonged to the generated number. The product's batch sequence is not advanced in this case.
    if (chkCodBarras->isChecked()) {
        ds->fieldByName("NR_ARMAZ_LOTE")->setAsString(edtCodBarras->text().trimmed());
        ds->fieldByName("NR_ARMAZ_SUBLOTE")->clear();
    } else if (novo) {
        // Only a new row moves the batch sequence: saving an older row again must not set it
        // back below numbers already handed out.
        warehouseData().AtualizarMacProdutoSeqLote(ds->fieldByName("NR_ARMAZ_LOTE")->asInteger());
    }
    if (ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit)
        ds->post();
    // The form is closed by accept() below, once aposGravarNovo has run, so the base save is told
    // not to close it.
    bFecharTelaAoGravar = false;
    TfFormBaseLancamentos::bbGravarClick();
    // Receives the total including the new row, the same figure that passed the check above.
    if (novo)
        aposGravarNovo(total);
    bConfirmou = true;
    accept();
}

// Cleared before the base handler runs, so a cancelled form is not taken for a saved one.
void TfrmRomaneioProdutoBase::bbCancelarClick()
{
    bConfirmou = false;
    TfFormBaseLancamentos::bbCancelarClick();
}

// --- without an invoice -------------------------------------------------------------------------

TfrmRomaneioProdutoSemNota::TfrmRomaneioProdutoSemNota(QWidget *owner)
    : TfrmRomaneioProdutoBase(owner)
{
    setObjectName(QStringLiteral("frmRomaneioProdutoSemNota"));
    setWindowTitle(QStringLiteral("Romaneio do Produto (Sem Nota Fiscal)"));
}

// The text bbGravarClick shows when the new row would pass the allowed total.
QString TfrmRomaneioProdutoSemNota::mensagemExcesso() const
{
    return QStringLiteral(
        "Atenção... Valores informados são superiores a quantidade do item no estoque!");
}

void TfrmRomaneioProdutoSemNota::cabecalho()
{
    // Reads the product found by the last lookup instead of searching again. When that data set is
    // closed or empty, the heading stays blank.
    ClientDataSet *p = productsData().cdsConsProduto;
    lblCabecalho->setText(
        p->active() && !p->isEmpty()
            ? QStringLiteral("%1 - %2").arg(p->fieldByName("ID")->asString(),
                                            p->fieldByName("DESCRICAOLONGA")->asString())
            : QString());
    lblTituloTotal->setText(QStringLiteral("Quantidade Entrada"));
    // FormShow calls this method, so dQtdeEntrada must be set before the form is shown.
    lblQtdeTotal->setText(Format::formatFloat(kMascara, dQtdeEntrada));
}

// The slot is created on the first call, which avoids depending on the order in which globals are
// initialised. It is returned by reference, so a handler set through one call is the one other
// callers find.
Extension<void(QWidget *owner)> &invoiceBatchEntry()
{
    static Extension<void(QWidget *owner)> slot;
    return slot;
}
