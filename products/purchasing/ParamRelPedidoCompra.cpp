/*
 * Turns the filters of the purchase order screen into an SQL condition, runs the query of the
 * chosen listing and passes the outcome to a report preview or an export grid. The item index of
 * rgTipoRelatorio steers the whole path: it picks the query, the table alias in the condition, the
 * report class and the dataset exported. MontarCondicao writes the text and GerarConsulta runs it
 * through the shared purchasing data objects, so a query has to run before either output opens.
 */
#include "products/purchasing/ParamRelPedidoCompra.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/PurchasingData.h"
#include "products/purchasing/RelPedidoCompraDetal.h"
#include "products/purchasing/RelPedidoResumidoPeriodo.h"
#include "products/purchasing/PurchasingReportsData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The simple listings (types 0 and 4) read the orders; the others their items.
bool listagemDeItens(int tipo)
{
    // An index of -1, with no type chosen, falls on the orders side, in step with the default
    // branch of GerarConsulta.
    return tipo >= 1 && tipo <= 3;
}

} // namespace

TfParamRelPedidoCompra::TfParamRelPedidoCompra(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelPedidoCompra"));
    setWindowTitle(QStringLiteral("Relatório Pedidos de Compra"));
    auto *grade = new QGridLayout;
    // The selectors have to exist before their widgets can be hidden or connected below. The combo
    // boxes take grid rows 5 and 6, so a selector added to this grid must not reach those rows.
    Seletores = std::make_unique<ReportSelectors>(this, grade, 0);
    ReportSelectors &s = *Seletores;
    // MontarCondicao builds no brand condition, so a visible brand selector would offer a filter
    // without effect.
    for (QWidget *w : {static_cast<QWidget *>(s.marca.rotulo), static_cast<QWidget *>(s.marca.codigo),
                       static_cast<QWidget *>(s.marca.localizar), static_cast<QWidget *>(s.marca.nome),
                       static_cast<QWidget *>(s.marca.paraTodos)})
        w->hide();
    cboxStatusPedido = new QComboBox(this);
    cboxStatusPedido->setObjectName(QStringLiteral("cboxStatusPedido"));
    // The position counts, not the text: MontarCondicao tests indexes 1 and 2, and TextoPeriodo
    // uses the same index to pick its wording. Reordering the items means changing both.
    cboxStatusPedido->addItems({QStringLiteral("Nenhum"), QStringLiteral("Pedido Aberto"),
                                QStringLiteral("Pedido Fechado")});
    cboxSituacaoPedido = new QComboBox(this);
    cboxSituacaoPedido->setObjectName(QStringLiteral("cboxSituacaoPedido"));
    cboxSituacaoPedido->addItems({QStringLiteral("Nenhum"), QStringLiteral("Saldado"),
                                  QStringLiteral("Não Saldado")});
    grade->addWidget(new QLabel(QStringLiteral("Filtro Status Pedido:"), this), 5, 0);
    grade->addWidget(cboxStatusPedido, 5, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Filtro Situação Pedido:"), this), 6, 0);
    grade->addWidget(cboxSituacaoPedido, 6, 1, 1, 3);
    grade->setRowStretch(7, 1);
    grade->setColumnStretch(3, 1);

    rgTipoRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // The order of these items defines the type numbers 0 to 4 used by listagemDeItens,
    // GerarConsulta and bbVisualizarClick; a new listing has to be added in all of them.
    rgTipoRelatorio->setItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                               QStringLiteral("Listagem Agrupada por Fornecedor"),
                               QStringLiteral("Listagem Agrupada por Solicitante"),
                               QStringLiteral("Listagem Simples por data de entrega")});
    rgTipoRelatorio->setItemIndex(0);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(grade, 1);
    corpo->addWidget(rgTipoRelatorio);
    // The cast is unchecked and relies on the base form having installed a QVBoxLayout. Position 1
    // puts the filters right after the first item the base placed there.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, corpo);

    Handlers::connect(s.produto.localizar, &QPushButton::clicked, this, [this] { Seletores->localizaProduto(this); });
    Handlers::connect(s.fornecedor.localizar, &QPushButton::clicked, this,
                      [this] { Seletores->localizaFornecedor(this); });
    Handlers::connect(s.setor.localizar, &QPushButton::clicked, this, [this] { Seletores->localizaSetor(this); });
    s.ligarParaTodos();
}

TfParamRelPedidoCompra::~TfParamRelPedidoCompra() = default;

// Each filter adds a piece that starts with "and", so the text can only follow a condition already
// present in the query. Supplier 7 with open orders in the simple listing gives "and
// pc.ID_FORNECEDOR = 7 and Upper(pc.STATUS_PEDIDO) <> 'S'", and no filter at all gives a single
// space.
QString TfParamRelPedidoCompra::MontarCondicao() const
{
    const int tipo = rgTipoRelatorio->itemIndex();
    const bool itens = listagemDeItens(tipo);
    // The order's alias in the listing's query.
    const QString pc = itens ? QStringLiteral("c") : QStringLiteral("pc");
    const ReportSelectors &s = *Seletores;
    // Codes go in as whole numbers only (a typed text that is not one stops the action).
    QString c = QStringLiteral(" ");
    // Product, sector and sub-sector use the aliases P and Pe, which belong to the item queries.
    // In types 0 and 4 whatever is chosen in these selectors is left out of the condition.
    if (itens) {
        if (!ReportSelectors::todos(s.produto))
            c += QStringLiteral(" and P.ID = %1").arg(ReportSelectors::codigo(s.produto));
        if (!ReportSelectors::todos(s.setor))
            c += QStringLiteral(" and Pe.ID_PRODUTOSETOR = %1").arg(ReportSelectors::codigo(s.setor));
        if (!ReportSelectors::todos(s.subSetor))
            c += QStringLiteral(" and Pe.ID_PRODUTOSUBSETOR = %1").arg(ReportSelectors::codigo(s.subSetor));
    }
    if (!ReportSelectors::todos(s.fornecedor))
        c += QStringLiteral(" and %1.ID_FORNECEDOR = %2").arg(pc).arg(ReportSelectors::codigo(s.fornecedor));
    // Closed means 'S' in either case, and open is any other value. Index 0 adds nothing and so
    // keeps both.
    if (cboxStatusPedido->currentIndex() == 1)
        c += QStringLiteral(" and Upper(%1.STATUS_PEDIDO) <> 'S' ").arg(pc);
    else if (cboxStatusPedido->currentIndex() == 2)
        c += QStringLiteral(" and Upper(%1.STATUS_PEDIDO) = 'S' ").arg(pc);
    // The sense is reversed from the status filter: here index 1 asks for 'S' and index 2 for the
    // rest.
    if (cboxSituacaoPedido->currentIndex() == 1)
        c += QStringLiteral(" and Upper(%1.SALDADO) = 'S' ").arg(pc);
    else if (cboxSituacaoPedido->currentIndex() == 2)
        c += QStringLiteral(" and Upper(%1.SALDADO) <> 'S' ").arg(pc);
    return c;
}

QString TfParamRelPedidoCompra::TextoPeriodo() const
{
    QString t = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString status[] = {QStringLiteral(" - Status Pedido = Aberto e Fechado "),
                              QStringLiteral(" - Status Pedido = Aberto "),
                              QStringLiteral(" - Status Pedido = Fechado ")};
    const QString situacao[] = {QStringLiteral(" - Situação Pedido = Todos "),
                                QStringLiteral(" - Situação Pedido = Saldado "),
                                QStringLiteral(" - Situação Pedido = Não Saldado ")};
    // A combo box without a selection answers -1, which qBound turns into 0. The heading then
    // names no restriction, matching MontarCondicao, which adds none for that index.
    return t + status[qBound(0, cboxStatusPedido->currentIndex(), 2)]
           + situacao[qBound(0, cboxSituacaoPedido->currentIndex(), 2)];
}

// The condition is built anew on each call from the current state of the widgets, so the query
// follows changes made since the last run.
bool TfParamRelPedidoCompra::GerarConsulta()
{
    const QString condicao = MontarCondicao();
    const QDate inicio = dtpInicio->date(), fim = dtpFim->date();
    switch (rgTipoRelatorio->itemIndex()) {
    case 1:
        return purchasingReportsData().SelecionaRelPedidoItem(inicio, fim, condicao, QStringLiteral(" Order By c.ID "));
    // Sorting by supplier name before the order number brings the rows of one supplier together
    // for the grouped layout; type 3 does the same with co.nome.
    case 2:
        return purchasingReportsData().SelecionaRelPedidoItem(inicio, fim, condicao,
                                                   QStringLiteral(" Order By CL.nomefantasia, c.ID "));
    case 3:
        return purchasingReportsData().SelecionaRelPedidoItem(inicio, fim, condicao,
                                                   QStringLiteral(" Order By co.nome, c.ID "));
    case 4:
        return purchasingData().RelPedidoDTEntrega(inicio, fim, condicao, true);
    default:
        return purchasingData().RelPedido(inicio, fim, condicao, true);
    }
}

void TfParamRelPedidoCompra::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    const int tipo = rgTipoRelatorio->itemIndex();
    MontarCondicao(); // a code that is not a number stops here, before the wait screen
    // The query runs inside the wait helper, and a false answer ends the action with a warning
    // before any report is created.
    if (!consultaComEspera([this] { return GerarConsulta(); })) {
        Messages::bringApplicationToFront();
        Messages::warning(listagemDeItens(tipo) ? QStringLiteral("Atenção... Nenhum registro a ser visualizado.")
                                                : QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    const QString periodo = TextoPeriodo();
    if (listagemDeItens(tipo)) {
        // Types 1 to 3 share one report class and differ only in the layout handed to its
        // constructor; type 1 takes the last branch.
        const auto layout = tipo == 2   ? TfRelPedidoCompraDetal::PorFornecedor
                            : tipo == 3 ? TfRelPedidoCompraDetal::PorSolicitante
                                        : TfRelPedidoCompraDetal::Detalhado;
        TfRelPedidoCompraDetal rel(layout);
        rel.RLPeriodo->Lines << periodo;
        rel.PreviewModal(this);
        return;
    }
    // Types 0 and 4 also share a class, and the flag tells it that the listing by delivery date
    // was chosen.
    TfRelPedidoResumidoPeriodo rel(tipo == 4);
    rel.RLPeriodo->Lines << periodo;
    rel.PreviewModal(this);
}

void TfParamRelPedidoCompra::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // The answer is not used here, so the grid opens even when the query found no rows. The
    // dataset passed next has to match the branch GerarConsulta took, hence the same test on the
    // type.
    GerarConsulta();
    // The detailed listings export their items, the simple ones their orders.
    showGradeExportacaoOffice(listagemDeItens(rgTipoRelatorio->itemIndex())
                                  ? purchasingReportsData().cdsRelPedidoItem
                                  : purchasingData().cdsPedidoRel,
                              this);
}

// The initialiser runs at program start and registers the screen; the variable exists only to
// trigger that call.
static const bool registeredTfParamRelPedidoCompra = ScreenRegistry::add<TfParamRelPedidoCompra>();
