#include "sales/serviceorders/VisualizaItensOS.h"

#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "sales/SalesData.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

// The items and payments of a service order, wherever they are looked at from: the service
// orders' data, for a profile that lets view them.
static const bool direitosTfVisualizaItensOS =
    ScreenRights::declarar("TfVisualizaItensOS", {QStringLiteral("TfCadOrdemServico")});

TfVisualizaItensOS::TfVisualizaItensOS(QWidget *owner)
    : TfVisualizaItens(owner, salesData().cdsOrdemServicoItemRel, salesData().cdsOSPagamento,
                       QStringLiteral("Resumo da Ordem de Serviço"))
{
    setObjectName(QStringLiteral("fVisualizaItensOS"));
    setWindowTitle(QStringLiteral("Itens da Ordem de Serviço"));
    colunaItens->addWidget(new QLabel(QStringLiteral("  Produtos Lançados :  "), this));
    colunaItens->addWidget(GridItens, 1);
    colunaItens->addWidget(LSomaPecas);
    fecharResumo();
}

void TfVisualizaItensOS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfVisualizaItensOS::FormShow()
{
    // The payments name their type through the payment types' list.
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().cdsTipoPagamento->open();
    salesData().SelecionaOrdemServicoItem(pID_OS);
    SubTotalizaOSAtual();
}

void TfVisualizaItensOS::SubTotalizaOSAtual()
{
    ClientDataSet *itens = salesData().cdsOrdemServicoItemRel;
    int idOS = 0;
    const double subtotal = somarItens(itens, "IDOS", idOS);
    QApplication::processEvents();

    // The order's own discount and surcharge come from its header (the list the viewer was
    // opened from holds it; otherwise it is read), as the sale viewer does with the sale's.
    ClientDataSet *lista = salesData().cdsOrdemServicoRel;
    ClientDataSet *cab = nullptr;
    if (lista->active() && lista->locate(QStringLiteral("ID"), pID_OS))
        cab = lista;
    else if (salesData().SelecionaOrdemServicoID(pID_OS))
        cab = salesData().cdsOrdemServico;
    mostrarTotais(subtotal, [cab](const char *nome) {
        return cab ? cab->fieldByName(QString::fromLatin1(nome))->asFloat() : 0.0;
    });
    // Without items there is no order number: 0 shows no payments.
    salesData().SelecionaOSPagamentos(itens->active() && itens->recordCount() > 0 ? idOS : 0);
}
