/*
 * Builds a two-column dialog over two data sets, items and payments, and computes the figures
 * shown beside them. The constructor creates every widget but leaves the items grid, the pieces
 * label and the summary box out of the layouts, so a descendant must place the first two and then
 * close the summary. somarItens gives the sub-total in the form mostrarTotais takes, and the
 * latter reads the rest from the document's header through a callback.
 */
#include "core/VisualizaItens.h"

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

TfVisualizaItens::TfVisualizaItens(QWidget *owner, ClientDataSet *itens,
                                   ClientDataSet *pagamentos, const QString &tituloResumo)
    : TfFormBaseDialogo(owner)
{
    resize(900, 520);
    m_layout = new QHBoxLayout(this);
    colunaItens = new QVBoxLayout;
    // The stretch of 3 here against 1 for the summary in fecharResumo gives the items about three
    // quarters of the width.
    m_layout->addLayout(colunaItens, 3);
    LSomaPecas = rotulo(this, "LSomaPecas");
    GridItens = new DataGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(itens);
    GridItens->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAOECF"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("xSubTotal")},
        {QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Descrição"),
         QStringLiteral("Quantidade"), QStringLiteral("Preço"), QStringLiteral("% Desconto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("Sub-Total")});

    m_resumo = new QGroupBox(tituloResumo, this);
    formResumo = new QFormLayout(m_resumo);
    lblSubTotal = rotulo(m_resumo, "lblSubTotal");
    lblDescAcrescDescricao = rotulo(m_resumo, "lblDescAcrescDescricao");
    lblDescontoAcrescimo = rotulo(m_resumo, "lblDescontoAcrescimo");
    lblValorTotal = rotulo(m_resumo, "lblValorTotal");
    formResumo->addRow(QStringLiteral("Sub-Total:"), lblSubTotal);
    // The caption is a label of its own, not fixed text, because mostrarTotais switches it between
    // surcharge and discount.
    formResumo->addRow(lblDescAcrescDescricao, lblDescontoAcrescimo);
    formResumo->addRow(QStringLiteral("Valor Total:"), lblValorTotal);
    GridPagamentos = new DataGrid(m_resumo);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setReadOnly(true);
    GridPagamentos->setDataSet(pagamentos);
    GridPagamentos->dataModel()->setColumns({QStringLiteral("lookupDescricao"), QStringLiteral("VALOR")},
                                            {QStringLiteral("Pagamento"), QStringLiteral("Valor")});
}

TfVisualizaItens::~TfVisualizaItens()
{
    Handlers::retire(this);
}

QLabel *TfVisualizaItens::rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QString TfVisualizaItens::dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// addRow appends, so rows a descendant adds before this call stay above the payments grid, and
// later ones would fall below it.
void TfVisualizaItens::fecharResumo()
{
    formResumo->addRow(GridPagamentos);
    m_layout->addWidget(m_resumo, 1);
    installEnterAsTab(this);
}

// With a closed or empty data set the sub-total is 0, the label shows zero pieces and documento
// keeps the value the caller gave it.
double TfVisualizaItens::somarItens(ClientDataSet *itens, const char *campoDocumento, int &documento)
{
    double pecas = 0, subtotal = 0;
    if (itens->active()) {
        auto v = [itens](int r, const char *nome) {
            return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
        };
        for (int r = 0; r < itens->recordCount(); ++r) {
            const double qtd = v(r, "QUANTIDADE"), preco = v(r, "PRECO");
            // A surcharge rate above zero wins and the discount rate is then ignored. For a PRECO
            // of 50, a surcharge of 10 gives 55 and, without one, a discount of 10 gives 45; a
            // quantity of 2 adds 110 or 90 to the sub-total.
            const double unitario = v(r, "TAXAACRESCIMO") > 0
                                        ? preco + v(r, "TAXAACRESCIMO") * preco / 100
                                        : preco - v(r, "TAXADESCONTO") * preco / 100;
            pecas += qtd;
            subtotal += qtd * unitario;
            // Each row overwrites documento, so the last row's value remains, which suffices while
            // all rows belong to one document.
            documento = static_cast<int>(v(r, campoDocumento));
        }
    }
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ")
                        + Format::formatFloat(QStringLiteral("0.0"), pecas));
    return subtotal;
}

void TfVisualizaItens::mostrarTotais(double subtotal,
                                     const std::function<double(const char *)> &cabecalho)
{
    const auto &c = cabecalho;
    lblSubTotal->setText(dinheiro(subtotal));
    // The total uses the header's money amounts; its rates serve just for the caption. A sub-total
    // of 200 with DESCONTO 20 and ACRESCIMO 0 gives 180.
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
        // Clearing both labels keeps the text of an earlier call from staying beside the new
        // total.
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
}
