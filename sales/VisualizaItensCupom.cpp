#include "sales/VisualizaItensCupom.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "core/SaleRecords.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// The items and payments of a sale, wherever they are looked at from (a customer's history, a
// seller's sales): the sales' data, for a profile that lets view them.
static const bool direitosTfVisualizaItensCupom =
    ScreenRights::declarar("TfVisualizaItensCupom", {QStringLiteral("TfNFCupom")});

TfVisualizaItensCupom::TfVisualizaItensCupom(QWidget *owner)
    : TfVisualizaItens(owner, saleRecords().cdsCupomItemRel, saleRecords().cdsCupomPagamento,
                       QStringLiteral("Resumo da Operação"))
{
    setObjectName(QStringLiteral("fVisualizaItensCupom"));
    setWindowTitle(QStringLiteral("Itens do Cupom de Venda"));
    colunaItens->addWidget(LSomaPecas);
    colunaItens->addWidget(GridItens, 1);
    lblTroco = rotulo(m_resumo, "lblTroco");
    formResumo->addRow(QStringLiteral("Troco :"), lblTroco);
    fecharResumo();
}

void TfVisualizaItensCupom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfVisualizaItensCupom::FormShow()
{
    ClientDataSet *itens = saleRecords().cdsCupomItemRel;
    saleRecords().SelecionaCupomItem(pID_Cupom);
    int idCupomItens = 0;
    const double subtotal = somarItens(itens, "IDCUPOM", idCupomItens);
    // The sale's own header row, read apart from the sale screen's header dataset.
    saleRecords().SelecionaCupomReplicado(pID_Cupom);
    ClientDataSet *cab = saleRecords().cdsCupomReplicado;
    const bool temCab = cab->active() && !cab->isEmpty();
    auto c = [&](const char *nome) { return temCab ? cab->fieldByName(QString::fromLatin1(nome))->asFloat() : 0.0; };
    mostrarTotais(subtotal, c);
    lblTroco->setText(dinheiro(c("TROCO")));
    if (cab->active())
        cab->close();
    saleRecords().SelecionaCupomPagamentos(idCupomItens);
}
