/*
 * Shows the items, totals and payments of one service order in a dialog that edits nothing. The
 * constructor only builds the widgets and ties the two grids to datasets shared through DMClient2.
 * When the dialog is shown, the items are selected by pID_OS, the labels are worked out from them
 * and from the order's header, and the payments are selected last. pID_OS therefore has to be set
 * before the dialog is shown.
 */
#include "customers/VisualizaItensOS.h"

#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// The parent owns the label; the text stays empty until SubTotalizaOSAtual sets it.
QLabel *rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

TfVisualizaItensOS::TfVisualizaItensOS(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensOS"));
    setWindowTitle(QStringLiteral("Itens da Ordem de Serviço"));
    resize(900, 520);
    auto *layout = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    layout->addLayout(esquerda, 3);
    esquerda->addWidget(new QLabel(QStringLiteral("  Produtos Lançados :  "), this));
    GridItens = new DataGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    // The grid displays a dataset it shares with the rest of the program, so another selection
    // made on that dataset changes what is shown here.
    GridItens->setDataSet(DMClient2->cdsOrdemServicoItemRel);
    GridItens->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAOECF"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("xSubTotal")},
        {QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Descrição"),
         QStringLiteral("Quantidade"), QStringLiteral("Preço"), QStringLiteral("% Desconto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("Sub-Total")});
    esquerda->addWidget(GridItens, 1);
    LSomaPecas = rotulo(this, "LSomaPecas");
    esquerda->addWidget(LSomaPecas);

    auto *resumo = new QGroupBox(QStringLiteral("Resumo da Ordem de Serviço"), this);
    auto *form = new QFormLayout(resumo);
    lblSubTotal = rotulo(resumo, "lblSubTotal");
    lblDescAcrescDescricao = rotulo(resumo, "lblDescAcrescDescricao");
    lblDescontoAcrescimo = rotulo(resumo, "lblDescontoAcrescimo");
    lblValorTotal = rotulo(resumo, "lblValorTotal");
    form->addRow(QStringLiteral("Sub-Total:"), lblSubTotal);
    // Both halves of this row are labels because the caption changes too: it names a surcharge or
    // a discount with its percentage, or stays blank.
    form->addRow(lblDescAcrescDescricao, lblDescontoAcrescimo);
    form->addRow(QStringLiteral("Valor Total:"), lblValorTotal);
    GridPagamentos = new DataGrid(resumo);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setReadOnly(true);
    GridPagamentos->setDataSet(DMClient2->cdsOSPagamento);
    GridPagamentos->dataModel()->setColumns({QStringLiteral("lookupDescricao"), QStringLiteral("VALOR")},
                                            {QStringLiteral("Pagamento"), QStringLiteral("Valor")});
    form->addRow(GridPagamentos);
    layout->addWidget(resumo, 1);
    installEnterAsTab(this);
}

// Loading waits for the show event because pID_OS is still 0 while the constructor runs. Showing
// the same dialog again reloads the order.
void TfVisualizaItensOS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfVisualizaItensOS::FormShow()
{
    // The payments name their type through the payment types' list.
    if (!DMClient->cdsTipoPagamento->active())
        DMClient->cdsTipoPagamento->open();
    // The items must be selected before the totals, which are summed from the rows this leaves in
    // the dataset.
    DMClient2->SelecionaOrdemServicoItem(pID_OS);
    SubTotalizaOSAtual();
}

// Sums the loaded items, then applies the order's own discount and surcharge, and finally selects
// the payments. With the item dataset closed the sums stay at 0.
void TfVisualizaItensOS::SubTotalizaOSAtual()
{
    ClientDataSet *itens = DMClient2->cdsOrdemServicoItemRel;
    double pecas = 0, subtotal = 0;
    int idOS = 0;
    if (itens->active()) {
        // Reads a cell by row number, so the loop does not have to step the dataset's current
        // record.
        auto v = [itens](int r, const char *nome) {
            return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
        };
        for (int r = 0; r < itens->recordCount(); ++r) {
            const double qtd = v(r, "QUANTIDADE"), preco = v(r, "PRECO");
            // A line's surcharge takes precedence, and its discount counts only when there is no
            // surcharge. For 2 units at 50.00, a 10% surcharge gives 55.00 each and 110.00 for the
            // line; a 10% discount instead gives 45.00 and 90.00.
            const double unitario = v(r, "TAXAACRESCIMO") > 0
                                        ? preco + v(r, "TAXAACRESCIMO") * preco / 100
                                        : preco - v(r, "TAXADESCONTO") * preco / 100;
            pecas += qtd;
            subtotal += qtd * unitario;
            idOS = static_cast<int>(v(r, "IDOS"));
        }
    }
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ")
                        + Format::formatFloat(QStringLiteral("0.0"), pecas));
    QApplication::processEvents();
    lblSubTotal->setText(dinheiro(subtotal));

    // The order's own discount and surcharge come from its header (the list the viewer was
    // opened from holds it; otherwise it is read), as the sale viewer does with the sale's.
    ClientDataSet *lista = DMClient2->cdsOrdemServicoRel;
    // Stays null when neither source has the order; the reader below then gives 0 for each field
    // and the total equals the subtotal.
    ClientDataSet *cab = nullptr;
    if (lista->active() && lista->locate(QStringLiteral("ID"), pID_OS))
        cab = lista;
    else if (DMClient2->SelecionaOrdemServicoID(pID_OS))
        cab = DMClient2->cdsOrdemServico;
    auto c = [cab](const char *nome) {
        return cab ? cab->fieldByName(QString::fromLatin1(nome))->asFloat() : 0.0;
    };
    // The header's amounts are in money, not percent: a subtotal of 200.00 with DESCONTO 20.00 and
    // no ACRESCIMO gives 180.00.
    lblValorTotal->setText(dinheiro(subtotal - c("DESCONTO") + c("ACRESCIMO")));
    if (c("ACRESCIMO") > 0) {
        lblDescAcrescDescricao->setText(QStringLiteral("Acréscimo : ")
                                        + Format::formatFloat(QStringLiteral("0.00"), c("TAXAACRESCIMO"))
                                        + QLatin1Char('%'));
        lblDescontoAcrescimo->setText(dinheiro(c("ACRESCIMO")));
    } else if (c("DESCONTO") > 0) {
        lblDescAcrescDescricao->setText(QStringLiteral("Desconto : ")
                                        + Format::formatFloat(QStringLiteral("0.00"), c("TAXADESCONTO"))
                                        + QLatin1Char('%'));
        lblDescontoAcrescimo->setText(dinheiro(c("DESCONTO")));
    } else {
        // Cleared so that an adjustment shown for an earlier order does not remain.
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
    // Without items there is no order number: 0 shows no payments.
    DMClient2->SelecionaOSPagamentos(itens->active() && itens->recordCount() > 0 ? idOS : 0);
}
