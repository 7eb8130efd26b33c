/*
 * Shows a customer's service orders in the registry, with their totals, an item dialog and a
 * payment summary report. Showing a customer stores the id and reloads cdsOrdemServicoRel, whose
 * rows are then summed into this page's own panel. The item dialog and the check before the report
 * use that same dataset, so they depend on the last load. The page has no date fields: the list is
 * asked for without a period, and the report covers the current day.
 */
#include "sales/customertabs/AbasVendasCliente.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/tabs/AbasComuns.h"

#include "core/WaitScreenProgram.h"
#include "sales/serviceorders/RelOSCupomResumidoPeriodo.h"
#include "sales/serviceorders/VisualizaItensOS.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AbaHistoricoOS::AbaHistoricoOS(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AbasCliente::montarCabecalhoCliente(this, totais));
    auto *barra = new QHBoxLayout;
    barra->addStretch(1);
    spRelOSPeriodo = AbasCliente::botao(this, "spRelOSPeriodo", QStringLiteral("Relatório Resumido no Período"));
    barra->addWidget(spRelOSPeriodo);
    layout->addLayout(barra);
    JvDBUltimGrid7 = new DataGrid(this);
    JvDBUltimGrid7->setObjectName(QStringLiteral("JvDBUltimGrid7"));
    JvDBUltimGrid7->setReadOnly(true);
    // The grid is bound once, here; later loads refill the same dataset.
    JvDBUltimGrid7->setDataSet(salesData().cdsOrdemServicoRel);
    // Names and titles are matched by position. The key field is ID here, and ChamaItemOS reads it
    // by that name.
    JvDBUltimGrid7->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("TOTALBRUTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TOTALLIQUIDO"), QStringLiteral("xFechado"), QStringLiteral("NOMEDIZIMISTA"),
         QStringLiteral("NOMEVENDEDOR"), QStringLiteral("FORMAPAGAMENTO"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID-OS"), QStringLiteral("Data"), QStringLiteral("Total Bruto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("% Desconto"),
         QStringLiteral("Total Líquido"), QStringLiteral("Fechado"), QStringLiteral("Cliente"),
         QStringLiteral("Vendedor"), QStringLiteral("Forma de Pagamento"),
         QStringLiteral("Usuário que Vendeu")});
    AbasCliente::destacarColuna(JvDBUltimGrid7, QStringLiteral("TOTALLIQUIDO"));
    layout->addWidget(JvDBUltimGrid7, 1);
    layout->addWidget(AbasCliente::montarPainelTotais(this, totais, QStringLiteral("OS"), QStringLiteral(" Totais : ")));
    connect(JvDBUltimGrid7, &DataGrid::rowActivated, this,
            [this] { Handlers::run([this] { JvDBUltimGrid7DblClick(); }); });
    Handlers::connect(spRelOSPeriodo, &QPushButton::clicked, this, [this] { spRelOSPeriodoClick(); });
}

// AtualizaOSCliente takes the customer from m_idCliente, so the id is stored before the call.
void AbaHistoricoOS::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    AtualizaOSCliente();
}

// The header changes for any id, but an id of 0 or below stops before the wait screen and the
// query.
void AbaHistoricoOS::AtualizaOSCliente()
{
    totais.lblCliente->setText(AbasCliente::cabecalhoCliente(m_idCliente));
    if (m_idCliente <= 0)
        return;
    ScreenProgressGuard espera;
    // Customer 7 in company 2 gives " and os.ID_Cliente = 7 and os.ID_EMPRESA = 2". The two null
    // dates stand for the absent period.
    salesData().RelOrdemServico(QStringLiteral(" and os.ID_Cliente = %1 and os.ID_EMPRESA = %2")
                                   .arg(m_idCliente)
                                   .arg(AbasCliente::empresa()),
                               false, QDate(), QDate());
    CalcularRegistrosTelaOS();
}

// Must run after the load, as it sums the rows now in the dataset; a closed dataset shows zeros.
TotaisHistorico AbaHistoricoOS::CalcularRegistrosTelaOS()
{
    const TotaisHistorico t = AbasCliente::somarHistorico(salesData().cdsOrdemServicoRel);
    totais.mostrar(t);
    return t;
}

// Passes the current row's id to the dialog, or 0 when there is no row, and blocks until the
// dialog ends.
void AbaHistoricoOS::ChamaItemOS()
{
    ClientDataSet *ds = salesData().cdsOrdemServicoRel;
    TfVisualizaItensOS itens(this);
    itens.pID_OS = ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    ModalRunner::exec(&itens);
}

// Activating a row opens the dialog only if the list has rows, so this path does not pass 0.
void AbaHistoricoOS::JvDBUltimGrid7DblClick()
{
    ClientDataSet *ds = salesData().cdsOrdemServicoRel;
    if (ds->active() && !ds->isEmpty())
        ChamaItemOS();
}

void AbaHistoricoOS::JvDBUltimGrid7KeyPress()
{
    ChamaItemOS();
}

void AbaHistoricoOS::spRelOSPeriodoClick()
{
    ClientDataSet *ds = salesData().cdsOrdemServicoRel;
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // The date is read once, so the caption and the query agree even if midnight passes in
    // between.
    const QDate hoje = QDate::currentDate();
    const QString dia = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    TRelOSCupomResumidoPeriodo rel;
    rel.RLPeriodo->Caption = QStringLiteral("Período da OS : ") + dia + QStringLiteral(" à ") + dia;
    // Both lists start with a heading line, which keeps payment types and amounts level with each
    // other from the first line.
    rel.RLMemo->Lines = QStringList{QStringLiteral("     Tipo de Pagamento ")};
    rel.RLMemoValor->Lines = QStringList{QStringLiteral("   Valor ")};
    // The summary of the customer's tab is this customer's, in the company shown.
    const QString compl_ = QStringLiteral(" and OS.ID_CLIENTE = %1 and OS.ID_EMPRESA = %2")
                               .arg(m_idCliente)
                               .arg(AbasCliente::empresa());
    // When the selection reports no payments, the lists keep just their headings and the preview
    // still opens.
    if (salesData().SelecionaOSPagamentosPeriodo(compl_, true, hoje, hoje)) {
        AbasCliente::listarPagamentos(clientSession().sds_Con_2Camadas, rel.RLMemo->Lines,
                         rel.RLMemoValor->Lines, 18);
    }
    rel.PreviewModal(this);
}

namespace {

// Registration happens as a side effect of initialising this constant; the callback places a page
// in the tab of the form it receives.
const bool paginaOSCliente = customerRegistryTabs().add(70, [](TfCadClienteDizimista &form) {
    form.hospeda<AbaHistoricoOS>(form.TabSheet1, true);
});

} // namespace
