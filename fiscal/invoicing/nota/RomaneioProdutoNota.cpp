/*
 * Supplies the invoice side of the romaneio dialog, whose general flow lives in
 * TfrmRomaneioProdutoBase. The overrides give it the quantity already entered, the limit, the
 * message for exceeding it, the heading, and the step after a new row is saved. They all read the
 * current rows of the invoicingData() datasets, so the invoice and its item must be positioned
 * before the dialog opens.
 */
#include "fiscal/invoicing/nota/RomaneioProdutoNota.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Messages.h"
#include "products/warehouse/WarehouseData.h"

#include <QLabel>

namespace {
const QString kMascaraQuantidade = QStringLiteral("#,##0.00");

// The product registry's romaneio tab alters a batch of an invoice with this dialog.
const bool filledInvoiceBatchEntry = invoiceBatchEntry().add(0, [](QWidget *owner) {
    // The dialog lives on the stack and is gone once the modal run returns.
    TfrmRomaneioProduto dialogo(owner);
    ModalRunner::exec(&dialogo);
});
} // namespace

TfrmRomaneioProduto::TfrmRomaneioProduto(QWidget *owner) : TfrmRomaneioProdutoBase(owner)
{
    setObjectName(QStringLiteral("frmRomaneioProduto"));
    setWindowTitle(QStringLiteral("Romaneio do Produto"));
}

double TfrmRomaneioProduto::jaRomaneado() const
{
    ClientDataSet *item = invoicingData().cdsNotaFiscalItemRel;
    // The item, product and invoice come from the current item row, but the company comes from the
    // dialog's own dataset.
    return warehouseData().SelecionaProdutoRomaneioSomaItem(
        item->fieldByName("ID")->asInteger(), item->fieldByName("ID_PRODUTO")->asInteger(),
        item->fieldByName("ID_NOTAFISCAL")->asInteger(),
        dsPrinc()->fieldByName("ID_EMPRESA")->asInteger());
}

double TfrmRomaneioProduto::totalPermitido() const
{
    // The ceiling is the quantity invoiced for the item, which aposGravarNovo also uses to tell
    // when the item is complete.
    return invoicingData().cdsNotaFiscalItemRel->fieldByName("QUANTIDADE")->asFloat();
}

QString TfrmRomaneioProduto::mensagemExcesso() const
{
    return QStringLiteral("Atenção... Valores informados são superiores a quantidade do item da nota!");
}

void TfrmRomaneioProduto::cabecalho()
{
    ClientDataSet *nota = invoicingData().cdsNotaFiscalRel_Resumido;
    ClientDataSet *item = invoicingData().cdsNotaFiscalItemRel;
    auto t = [](ClientDataSet *ds, const char *c) { return ds->fieldByName(QLatin1String(c))->asString(); };
    // One arg call with all the texts replaces the markers in a single pass, so a percent sign
    // inside a product description is not taken for a marker.
    lblCabecalho->setText(QStringLiteral("%1   NF: %2-%3   CFOP: %4\n%5 - %6 (Ref.: %7)")
                              .arg(t(nota, "NOMEFANTASIA"), t(nota, "NUMERO"), t(nota, "SERIE"),
                                   t(nota, "CFOPCURTA"), t(item, "ID_PRODUTO"),
                                   t(item, "DESCRICAOECF"), t(item, "REFFABRICANTE")));
    lblTituloTotal->setText(QStringLiteral("Quantidade do Item"));
    lblQtdeTotal->setText(Format::formatFloat(kMascaraQuantidade, totalPermitido()));
}

void TfrmRomaneioProduto::aposGravarNovo(double total)
{
    ClientDataSet *item = invoicingData().cdsNotaFiscalItemRel;
    // Sums of decimal fractions are rarely exact in a double: 0.1 + 0.2 differs slightly from 0.3,
    // and == would miss it. Only a total that meets the invoiced quantity marks the item "S"; a
    // partial one, such as 4 of 10, leaves it unmarked.
    if (qAbs(total - totalPermitido()) < 1e-9)
        warehouseData().SetarItemComoRomanio_Completo(
            item->fieldByName("ID")->asInteger(), item->fieldByName("ID_PRODUTO")->asInteger(),
            item->fieldByName("ID_NOTAFISCAL")->asInteger(), QStringLiteral("S"));
}
