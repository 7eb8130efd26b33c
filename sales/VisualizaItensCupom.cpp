#include "sales/VisualizaItensCupom.h"

#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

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

QLabel *rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

TfVisualizaItensCupom::TfVisualizaItensCupom(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensCupom"));
    setWindowTitle(QStringLiteral("Itens do Cupom de Venda"));
    resize(900, 520);
    auto *layout = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    layout->addLayout(esquerda, 3);
    LSomaPecas = rotulo(this, "LSomaPecas");
    esquerda->addWidget(LSomaPecas);
    GridItens = new DataGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(DMClient->cdsCupomItemRel);
    GridItens->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAOECF"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("xSubTotal")},
        {QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Descrição"),
         QStringLiteral("Quantidade"), QStringLiteral("Preço"), QStringLiteral("% Desconto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("Sub-Total")});
    esquerda->addWidget(GridItens, 1);

    auto *resumo = new QGroupBox(QStringLiteral("Resumo da Operação"), this);
    auto *form = new QFormLayout(resumo);
    lblSubTotal = rotulo(resumo, "lblSubTotal");
    lblDescAcrescDescricao = rotulo(resumo, "lblDescAcrescDescricao");
    lblDescontoAcrescimo = rotulo(resumo, "lblDescontoAcrescimo");
    lblValorTotal = rotulo(resumo, "lblValorTotal");
    lblTroco = rotulo(resumo, "lblTroco");
    form->addRow(QStringLiteral("Sub-Total:"), lblSubTotal);
    form->addRow(lblDescAcrescDescricao, lblDescontoAcrescimo);
    form->addRow(QStringLiteral("Valor Total:"), lblValorTotal);
    form->addRow(QStringLiteral("Troco :"), lblTroco);
    GridPagamentos = new DataGrid(resumo);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setReadOnly(true);
    GridPagamentos->setDataSet(DMClient->cdsCupomPagamento);
    GridPagamentos->dataModel()->setColumns({QStringLiteral("lookupDescricao"), QStringLiteral("VALOR")},
                                            {QStringLiteral("Pagamento"), QStringLiteral("Valor")});
    form->addRow(GridPagamentos);
    layout->addWidget(resumo, 1);
    installEnterAsTab(this);
}

void TfVisualizaItensCupom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfVisualizaItensCupom::FormShow()
{
    ClientDataSet *itens = DMClient->cdsCupomItemRel;
    DMClient->SelecionaCupomItem(pID_Cupom);
    double pecas = 0, subtotal = 0;
    int idCupomItens = 0;
    if (itens->active()) {
        auto v = [itens](int r, const char *nome) {
            return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
        };
        for (int r = 0; r < itens->recordCount(); ++r) {
            const double qtd = v(r, "QUANTIDADE"), preco = v(r, "PRECO");
            pecas += qtd;
            subtotal += v(r, "TAXAACRESCIMO") > 0 ? qtd * (preco + preco * v(r, "TAXAACRESCIMO") / 100)
                                                  : qtd * (preco - preco * v(r, "TAXADESCONTO") / 100);
            idCupomItens = static_cast<int>(v(r, "IDCUPOM"));
        }
    }
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ") + Format::formatFloat(QStringLiteral("0.0"), pecas));
    // The sale's own header row, read apart from the sale screen's header dataset.
    DMClient->SelecionaCupomReplicado(pID_Cupom);
    ClientDataSet *cab = DMClient->cdsCupomReplicado;
    const bool temCab = cab->active() && !cab->isEmpty();
    auto c = [&](const char *nome) { return temCab ? cab->fieldByName(QString::fromLatin1(nome))->asFloat() : 0.0; };
    lblSubTotal->setText(dinheiro(subtotal));
    lblValorTotal->setText(dinheiro(subtotal - c("DESCONTO") + c("ACRESCIMO")));
    if (c("ACRESCIMO") > 0) {
        lblDescAcrescDescricao->setText(QStringLiteral("Acréscimo : ")
                                        + Format::formatFloat(QStringLiteral("0.00"), c("TAXAACRESCIMO")) + QLatin1Char('%'));
        lblDescontoAcrescimo->setText(dinheiro(c("ACRESCIMO")));
    } else if (c("DESCONTO") > 0) {
        lblDescAcrescDescricao->setText(QStringLiteral("Desconto : ")
                                        + Format::formatFloat(QStringLiteral("0.00"), c("TAXADESCONTO")) + QLatin1Char('%'));
        lblDescontoAcrescimo->setText(dinheiro(c("DESCONTO")));
    } else {
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
    lblTroco->setText(dinheiro(c("TROCO")));
    if (cab->active())
        cab->close();
    DMClient->SelecionaCupomPagamentos(idCupomItens);
}
