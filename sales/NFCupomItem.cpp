/*
 * Lets the user enter goods coming back in a sale as one more row of its items, with a quantity
 * below zero. Opening the form starts the row at quantity -1 with its taxes at zero; saving copies
 * the total, discount, surcharge and the product's tax codes and rates into it, then hands over to
 * the base form's save. The rate kept by mostrarTaxa is for display and takes no part in the
 * amounts.
 */
#include "sales/NFCupomItem.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"

#include <QLineEdit>

#include <cmath>

TfNFCupomItem::TfNFCupomItem(QWidget *owner) : TfFormBaseItem(owner, saleRecords().cdsCupomItem)
{
    setObjectName(QStringLiteral("fNFCupomItem"));
    setWindowTitle(QStringLiteral("Item Cupom ( TROCA )"));
    CodeBox::setMaxLength(EdtCodigoBarra, 14);
    vincularCampos(QStringLiteral("ID_PRODUTO"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"));
}

void TfNFCupomItem::mostrarTaxa(double taxa)
{
    m_taxaMostrada = taxa;
    edtDescAcresc->setText(Format::formatFloat(QStringLiteral("0.00"), taxa));
}

void TfNFCupomItem::FormShow()
{
    ClientDataSet *itens = dsPrinc();
    if (itens->isEditing())
        return;
    if (!itens->active())
        saleRecords().SelecionaCupomItemID(-1, NumeroItem);
    TfFormBaseItem::FormShow();
    DBEditQuantidade->setText(QStringLiteral("-1"));
    itens->fieldByName(QStringLiteral("QUANTIDADE"))->setValue(-1);
    itens->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    itens->fieldByName(QStringLiteral("CST"))->setValue(QStringLiteral("000"));
    itens->fieldByName(QStringLiteral("NCM"))->setValue(QStringLiteral("000000"));
    for (const char *zero : {"VALORDESCONTO", "VALORACRESCIMO", "VALORTOTAL", "ICMS", "IPI", "ISS",
                             "PIS", "COFINS", "BASE_ICMS", "VALOR_ICMS", "VALOR_IPI", "TAXA_ICMS_ST",
                             "VALOR_ICMS_ST", "VALOR_PIS", "VALOR_COFINS", "VALOR_ISS"})
        itens->fieldByName(QString::fromLatin1(zero))->setValue(0);
    // -1 means that no rate was given. The caller sets the rate before the form is shown, so it is
    // written again after the base form's own preparation.
    if (m_taxaMostrada >= 0)
        mostrarTaxa(m_taxaMostrada);
}

void TfNFCupomItem::ac_salvarExecute()
{
    if (quantidade() >= 0) {
        Messages::warning(QStringLiteral("Atenção...\nA quantidade da troca deve ser negativa."));
        abortSilently();
    }
    ClientDataSet *itens = dsPrinc();
    auto set = [itens](const char *nome, const QVariant &v) {
        itens->fieldByName(QString::fromLatin1(nome))->setValue(v);
    };
    // An infinite or NaN result is stored as 0, so the row gets a plain number. A price of 50.00
    // at 10 percent gives 5.00.
    auto finito = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const double total = Format::parseDecimal(editTotalItem->text());
    const double p = preco();
    set("VALORTOTAL", total);
    set("BASE_ICMS", total);
    set("VALORDESCONTO", finito(p * vDesconto / 100));
    set("VALORACRESCIMO", finito(p * vAcrescimo / 100));
    set("TAXA_ICMS_ST", dAliqICMS_ST);
    set("ICMS", dAliqICMS);
    set("IPI", dAliqIPI);
    set("ISS", 0);
    set("PIS", 0);
    set("CST", sCST);
    set("NCM", sNCM);
    set("VALOR_ICMS", finito(total * dAliqICMS / 100));
    // The line needs its CFOP: the sale's own (the return CFOP of an exchange).
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    // A CFOP already on the line stays; the sale's is copied only when the line has none and the
    // header row is there to read.
    if (itens->fieldByName(QStringLiteral("ID_CFOP"))->asString().trimmed().isEmpty() && cab->active()
        && !cab->isEmpty())
        set("ID_CFOP", cab->fieldByName(QStringLiteral("ID_CFOP"))->asString().trimmed());
    TfFormBaseItem::ac_salvarExecute();
}
