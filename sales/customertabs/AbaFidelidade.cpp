/*
 * Shows a customer's loyalty points in a tab of the customer registry. Showing a customer stores
 * the id and reloads the programme list; the filter button then queries the coupons of the chosen
 * programme by the customer's document and adds up credits and debits. The programme, coupon and
 * customer data sets belong to shared data pages, so the tab checks their state before reading
 * them.
 */
#include "sales/customertabs/AbasVendasCliente.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/tabs/AbasComuns.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "sales/SalesData.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AbaFidelidade::AbaFidelidade(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabFidelidade"));
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Programa Fidelidade : "), this));
    dblFidelidade = new QComboBox(this);
    dblFidelidade->setObjectName(QStringLiteral("dblFidelidade"));
    dblFidelidade->setMinimumWidth(300);
    barra->addWidget(dblFidelidade);
    spbFilrarFidelidade = AbasCliente::botao(this, "spbFilrarFidelidade", QStringLiteral("Filtrar"));
    barra->addWidget(spbFilrarFidelidade);
    barra->addStretch(1);
    layout->addLayout(barra);
    auto *meio = new QHBoxLayout;
    GridFidelidade = new DataGrid(this);
    GridFidelidade->setObjectName(QStringLiteral("GridFidelidade"));
    GridFidelidade->setReadOnly(true);
    GridFidelidade->setDataSet(salesData().cdsFidelidade_Cupom);
    // Two parallel lists, fields first and headings second; a column added to one needs its
    // counterpart at the same position in the other.
    GridFidelidade->dataModel()->setColumns(
        {QStringLiteral("ID_CUPOM"), QStringLiteral("DATA"), QStringLiteral("CREDITO"),
         QStringLiteral("DEBITO")},
        {QStringLiteral("Cupom"), QStringLiteral("Data"), QStringLiteral("Crédito de Pontos"),
         QStringLiteral("Débito de Pontos")});
    meio->addWidget(GridFidelidade, 2);
    auto *resumo = new QGroupBox(QStringLiteral("Resumo do Cliente"), this);
    auto *form = new QFormLayout(resumo);
    auto valor = [&](const char *nome) {
        auto *l = AbasCliente::rotulo(resumo, nome, QStringLiteral("0,00"));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblTotalCredito = valor("lblTotalCredito");
    lblTotalDebito = valor("lblTotalDebito");
    lblSaldoPontos = valor("lblSaldoPontos");
    form->addRow(QStringLiteral("Total Crédito de Pontos:"), lblTotalCredito);
    form->addRow(QStringLiteral("Total Débito de Pontos:"), lblTotalDebito);
    form->addRow(QStringLiteral("Saldo de Pontos:"), lblSaldoPontos);
    meio->addWidget(resumo, 1, Qt::AlignTop);
    layout->addLayout(meio, 1);
    Handlers::connect(spbFilrarFidelidade, &QPushButton::clicked, this,
                      [this] { spbFilrarFidelidadeClick(); });
}

// Loads the programmes only; the coupons and totals are read when the filter button is clicked,
// using the id stored here.
void AbaFidelidade::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    TabFidelidadeShow();
}

// Refills the programme list while keeping the user's choice, if that programme is still there.
void AbaFidelidade::TabFidelidadeShow()
{
    salesData().SelecionaFidelidadeEmpresa(AbasCliente::empresa(), QString(), QStringLiteral(" order by f.DESCRICAO "));
    ClientDataSet *programas = salesData().cdsFidelidade;
    // Has to be read before clear(), which drops the current item along with its data.
    const QVariant atual = dblFidelidade->currentData();
    dblFidelidade->clear();
    if (programas->active()) {
        Field *id = programas->fieldByName(QStringLiteral("ID"));
        Field *descricao = programas->fieldByName(QStringLiteral("DESCRICAO"));
        for (int r = 0; r < programas->recordCount(); ++r)
            dblFidelidade->addItem(programas->valueAt(r, descricao).toString(), programas->valueAt(r, id));
    }
    const int i = dblFidelidade->findData(atual);
    // Falls back to the first programme when the earlier one is gone, and to -1 when the list is
    // empty.
    dblFidelidade->setCurrentIndex(i >= 0 ? i : (dblFidelidade->count() > 0 ? 0 : -1));
}

void AbaFidelidade::spbFilrarFidelidadeClick()
{
    // The document as the data page shows it, with its mask: the CPF of a person, the CNPJ
    // of a company.
    AbasCliente::nomeCliente(m_idCliente);
    // The result of the call above is not used; what counts here is the customer record in this
    // data set.
    ClientDataSet *c = partyLookups().cdsCliente;
    QString documento;
    // The data set is shared, so its document is taken only if the current record really is this
    // customer.
    if (c->active() && !c->isEmpty() && c->fieldByName(QStringLiteral("ID"))->asInteger() == m_idCliente)
        documento = c->fieldByName(c->fieldByName(QStringLiteral("PF_PJ"))->asString() == QLatin1String("J")
                                       ? QStringLiteral("CNPJ")
                                       : QStringLiteral("CPF"))
                        ->asString();
    // With no programme selected the data is an invalid QVariant, which converts to 0.
    const int programa = dblFidelidade->currentData().toInt();
    salesData().SelecionaConsFidelidadeCupomEmpresa(
        AbasCliente::empresa(),
        QStringLiteral(" and f.ID_FIDELIDADE = %1 and f.CPF_CNPJ = ").arg(programa) + QuotedStr(documento),
        QStringLiteral(" order by f.ID_CUPOM "));
    ClientDataSet *ds = salesData().cdsFidelidade_Cupom;
    double credito = 0, debito = 0;
    // Rows are read by index, without moving the current record, and null cells add 0. Credits of
    // 30 and 20 with a debit of 15 show 50, 15 and a balance of 35; an inactive data set shows
    // zeros.
    if (ds->active()) {
        Field *cr = ds->fieldByName(QStringLiteral("CREDITO"));
        Field *db = ds->fieldByName(QStringLiteral("DEBITO"));
        for (int r = 0; r < ds->recordCount(); ++r) {
            credito += ds->valueAt(r, cr).toDouble();
            debito += ds->valueAt(r, db).toDouble();
        }
    }
    const QString formato = QStringLiteral("#,##0.00");
    lblTotalCredito->setText(Format::formatFloat(formato, credito));
    lblTotalDebito->setText(Format::formatFloat(formato, debito));
    lblSaldoPontos->setText(Format::formatFloat(formato, credito - debito));
}

namespace {

// The initialiser registers the page during static initialisation; the function touches a form
// only when it is called with one, and then places the tab in its TabFidelidade.
const bool paginaFidelidadeCliente = customerRegistryTabs().add(120, [](TfCadClienteDizimista &form) {
    form.hospeda<AbaFidelidade>(form.TabFidelidade, false);
});

} // namespace
