/*
 * Edits one quote line over the shared dataset cdsOrcamento_Item. On showing, the base class does
 * its part first, then a new line gets its number, its quote and zero rates. On saving, the cost
 * and the ICMS rate are filled in just before the base class saves. NumeroItem has to hold the
 * quote's ID before the form is shown.
 */
#include "sales/quotes/Orcamento_Item.h"

#include "platform/data/ClientDataSet.h"
#include "products/registry/ProductsData.h"
#include "sales/SalesData.h"

TfOrcamento_Item::TfOrcamento_Item(QWidget *owner) : TfFormBaseItem(owner, salesData().cdsOrcamento_Item)
{
    setObjectName(QStringLiteral("fOrcamento_Item"));
    setWindowTitle(QStringLiteral("Item Orçamento"));
    vincularCampos(QStringLiteral("ID_PRODUTO"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"));
}

void TfOrcamento_Item::FormShow()
{
    ClientDataSet *itens = dsPrinc();
    // A line already being edited keeps its values; the defaults below would overwrite its number
    // and rates.
    if (itens->isEditing())
        return;
    if (!itens->active())
        itens->open();
    TfFormBaseItem::FormShow();
    // A quote's line number is its place in that quote.
    itens->fieldByName(QStringLiteral("ID"))->setValue(salesData().SelecionaOrcamentoItemMax(NumeroItem) + 1);
    itens->fieldByName(QStringLiteral("ID_ORCAMENTO"))->setValue(NumeroItem);
    for (const char *zero : {"ICMS", "ISS", "IPI", "PIS", "COFINS", "TAXADESCONTO", "TAXAACRESCIMO"})
        itens->fieldByName(QString::fromLatin1(zero))->setValue(0);
}

void TfOrcamento_Item::ac_salvarExecute()
{
    ClientDataSet *itens = dsPrinc();
    ClientDataSet *prod = productsData().cdsConsProduto;
    // The cost comes from the product lookup's current row; without one, the field stays as it
    // was. These fields are set before the base call, since that call does the saving.
    if (prod->active() && !prod->isEmpty())
        itens->fieldByName(NomeCampoPCusto)->setValue(prod->fieldByName(QStringLiteral("PRCUSTO"))->asFloat());
    itens->fieldByName(QStringLiteral("ICMS"))->setValue(dAliqICMSLinha);
    TfFormBaseItem::ac_salvarExecute();
}
