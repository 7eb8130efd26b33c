/*
 * Shows the items of one nota in a read-only grid and adds up its totals underneath. The
 * constructor only builds the widgets and binds the grid to the shared item dataset of
 * invoicingData(). Loading waits for the show event, because the caller sets ID_Nota after
 * construction. FormShow then selects the nota and its items, sets the number formats and calls
 * SubTotalizaNotaAtual, which reads both datasets and fills the labels.
 */
#include "fiscal/invoicing/views/VisualizaItensNota.h"

#include "core/FormSupport.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The items of a nota, wherever they are looked at from (a supplier's notas): the notas' data,
// for a profile that lets view them.
static const bool direitosTfVisualizaItensNota =
    ScreenRights::declarar("TfVisualizaItensNota", {QStringLiteral("TfNotaFiscal")});

namespace {

QString emReais(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// Creates an empty label owned by its parent. The object name repeats the member's name, so the
// widget can be found by it; the text comes later from SubTotalizaNotaAtual.
QLabel *rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

TfVisualizaItensNota::TfVisualizaItensNota(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensNota"));
    setWindowTitle(QStringLiteral("Itens da Nota Fiscal"));
    resize(1180, 540);
    auto *layout = new QVBoxLayout(this);
    GridItens = new DataGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    // This dataset belongs to the shared invoicing data, not to the form, so its contents are
    // whatever was selected last until FormShow selects this nota's items.
    GridItens->setDataSet(invoicingData().cdsNotaFiscalItemRel);
    // Field names and titles are two lists matched by position, 14 each. A column added or moved
    // in one must be added or moved at the same place in the other.
    GridItens->dataModel()->setColumns(
        {QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"), QStringLiteral("NCM"),
         QStringLiteral("CST"), QStringLiteral("ID_CFOP"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("VALOR_UNITARIO"), QStringLiteral("TAXA_DESCONTO"),
         QStringLiteral("VALOR_TOTAL"), QStringLiteral("BASE_ICMS"), QStringLiteral("VALOR_ICMS"),
         QStringLiteral("VALOR_IPI"), QStringLiteral("TAXA_ICMS"), QStringLiteral("TAXA_IPI")},
        {QStringLiteral("Cód.Barra"), QStringLiteral("Descrição do Prod./Servi."),
         QStringLiteral("NCM/SH"), QStringLiteral("CST"), QStringLiteral("CFOP"),
         QStringLiteral("Quant."), QStringLiteral("Vl.Unitário"), QStringLiteral("% Desconto"),
         QStringLiteral("Valor Total"), QStringLiteral("B.C. ICMS"), QStringLiteral("Vl. ICMS"),
         QStringLiteral("Vl. IPI"), QStringLiteral("% ICMS"), QStringLiteral("% IPI")});
    layout->addWidget(GridItens, 1);
    // Every second row shaded (the grid's own look), a click on a title sorts by that column
    // and a right click on the titles chooses the columns shown.
    connect(GridItens, &DataGrid::titleClicked, this, [this](Field *field, int column) {
        Handlers::run([&] { OrdenarPeloTitulo(GridItens, field, column); });
    });
    GridItens->setColumnChooser(true);

    auto *rodape = new QHBoxLayout;
    LSomaPecas = rotulo(this, "LSomaPecas");
    rodape->addWidget(LSomaPecas, 1, Qt::AlignTop);
    auto *resumo = new QGroupBox(QStringLiteral("Totais da Nota"), this);
    auto *form = new QFormLayout(resumo);
    lblSubTotal = rotulo(resumo, "lblSubTotal");
    lblDescAcrescDescricao = rotulo(resumo, "lblDescAcrescDescricao");
    lblDescontoAcrescimo = rotulo(resumo, "lblDescontoAcrescimo");
    lblValorTotal = rotulo(resumo, "lblValorTotal");
    form->addRow(QStringLiteral("Valor Total Produtos"), lblSubTotal);
    // The caption of this row is a label of its own because it changes with the nota: surcharge,
    // discount or nothing.
    form->addRow(lblDescAcrescDescricao, lblDescontoAcrescimo);
    form->addRow(QStringLiteral("Valor Total da Nota:"), lblValorTotal);
    rodape->addWidget(resumo);
    layout->addLayout(rodape);
    installEnterAsTab(this);
}

// Each show event loads and totals again, so a form shown a second time with another ID_Nota
// displays that nota.
void TfVisualizaItensNota::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfVisualizaItensNota::FormShow()
{
    // Header and items are both selected by the same ID before anything is totalled, since the
    // totals combine values of the two datasets.
    invoicingData().SelecionaNotaFiscalID(ID_Nota);
    invoicingData().SelecionaNotaFiscalItem(ID_Nota);
    ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
    if (itens->active()) {
        const std::pair<const char *, const char *> formatos[] = {
            {"QUANTIDADE", "0.0000"},       {"VALOR_UNITARIO", "#,##0.000000"},
            {"TAXA_DESCONTO", "0.00 %"},    {"VALOR_TOTAL", "#,##0.00"},
            {"BASE_ICMS", "#,##0.00"},      {"VALOR_ICMS", "#,##0.00"},
            {"VALOR_IPI", "#,##0.00"},      {"TAXA_ICMS", "0.00 %"},
            {"TAXA_IPI", "0.00 %"}};
        // Formats are set after the load and only on an open dataset. A field the query does not
        // deliver is skipped, and the formats change the display, not the values used for the
        // totals.
        for (const auto &[campo, formato] : formatos)
            if (Field *f = itens->findField(QString::fromLatin1(campo)))
                f->setDisplayFormat(QString::fromLatin1(formato));
    }
    SubTotalizaNotaAtual();
}

// Works out the subtotal from quantity, unit price and rates of each item rather than from the
// VALOR_TOTAL column, then adds the header's amounts. Nothing is rounded on the way; only the
// label texts are formatted.
void TfVisualizaItensNota::SubTotalizaNotaAtual()
{
    ClientDataSet *cab = invoicingData().cdsNotaFiscal;
    const bool temCabecalho = cab->active() && !cab->isEmpty();
    // A header value reads as 0 when the dataset is closed or empty or lacks the field, so the
    // totals still come out from the items alone.
    auto c = [cab, temCabecalho](const char *nome) {
        Field *f = temCabecalho ? cab->findField(QString::fromLatin1(nome)) : nullptr;
        return f ? f->asFloat() : 0.0;
    };
    const double st = c("VALOR_ICMS_ST");
    ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
    double pecas = 0, ipi = 0, subtotal = 0;
    if (itens->active()) {
        // Reads by row number, so the loop needs no change of the current record. The item dataset
        // has to contain every field named below, including TAXA_ACRESCIMO, which the grid does
        // not show.
        auto v = [itens](int r, const char *nome) {
            return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
        };
        for (int r = 0; r < itens->recordCount(); ++r) {
            const double qtd = v(r, "QUANTIDADE"), preco = v(r, "VALOR_UNITARIO");
            // A surcharge rate, when there is one, is the only adjustment of the item.
            const double unitario = v(r, "TAXA_ACRESCIMO") > 0
                                        ? preco * (1 + v(r, "TAXA_ACRESCIMO") / 100)
                                        : preco * (1 - v(r, "TAXA_DESCONTO") / 100);
            pecas += qtd;
            ipi += v(r, "VALOR_IPI");
            subtotal += qtd * unitario;
        }
    }
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ")
                        + Format::formatFloat(QStringLiteral("0.0"), pecas));
    lblSubTotal->setText(emReais(subtotal));
    // Freight and insurance are not part of the total shown here.
    const double total = c("OUTRAS_DESPESAS_ACESSORIAS")
        + (subtotal - c("VALOR_DESCONTO") + c("VALOR_ACRESCIMO") + st + ipi);
    lblValorTotal->setText(emReais(total));
    // The surcharge is tested first, so a nota with both amounts shows only the surcharge in this
    // row, although the total takes in both.
    if (c("VALOR_ACRESCIMO") > 0) {
        lblDescAcrescDescricao->setText(QStringLiteral("Acréscimo : ")
                                        + Format::formatFloat(QStringLiteral("0.00"),
                                                              c("TAXA_ACRESCIMO"))
                                        + QLatin1Char('%'));
        lblDescontoAcrescimo->setText(emReais(c("VALOR_ACRESCIMO")));
    } else if (c("VALOR_DESCONTO") > 0) {
        lblDescAcrescDescricao->setText(QStringLiteral("Desconto : ")
                                        + Format::formatFloat(QStringLiteral("0.00"),
                                                              c("TAXA_DESCONTO"))
                                        + QLatin1Char('%'));
        lblDescontoAcrescimo->setText(emReais(c("VALOR_DESCONTO")));
    } else {
        // Without either amount the row is emptied, so that nothing remains from a nota shown
        // earlier.
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
}
