// The search page of the purchase-order screen: period or supplier-name search over the order
// report, the open/closed/settled and authorisation filters, the counters, navigation in the
// result and the quotation import.
#include "products/purchasing/PedidoFornecedor.h"

#include "core/FormBaseConsulta.h"
#include "core/FormSupport.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/ImportarPedido.h"
#include "products/purchasing/PurchasingData.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QVBoxLayout>

using NamedWidgets::rotulo;

namespace {

// Formats the money totals of the list, with two decimals even for whole amounts and zero.
QString textoDinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// The filter box's conditions, by item.
const char *const kFiltros[] = {
    "", " and Upper(pC.STATUS_PEDIDO) <> 'S' ", " and Upper(pC.STATUS_PEDIDO) = 'S' ",
    " and Upper(pC.SALDADO) <> 'S' ", " and Upper(pC.SALDADO) = 'S' "};
// The authorisation box's conditions, by item.
const char *const kFiltroAutorizacao[] = {"", " and pc.STATUS_AUTORIZACAO = 'N' ",
                                    " and pc.STATUS_AUTORIZACAO = 'P' ",
                                    " and pc.STATUS_AUTORIZACAO = 'A' "};
// The date column of each choice of the date kind.
const char *const kColunasData[] = {" pc.DATA_EMISSAO ", " pc.DATA_FATURAMENTO ",
                                    " pc.DATA_PREVISTA_ENTREGA ", " pc.DATA_ENTREGA "};
// The match kinds offered, as the shared search condition numbers them.

bool usaAutorizacao()
{
    // Reads the settings as the session holds them at that moment, without opening them. A missing
    // field counts as authorisation not in use.
    const Field *f = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("UTILIZAR_AUTORIZACAO_PEDIDO"));
    return f && f->asString().trimmed() == QLatin1String("S");
}

} // namespace

// Builds the search bar and the totals, binds the grid to the order report and ends by showing
// only the criteria of the current search type. The item order of the boxes filled here is a
// contract with the condition tables above, which bbLocalizarClick indexes by position.
void TfPedidoFornecedor::construirPesquisa()
{
    Grid->setDataSet(purchasingData().cdsPedidoRel);
    // The order of the pairs is the order of the grid's columns. The first text is the field name,
    // the second its heading.
    const QList<QPair<const char *, const char *>> titulos = {
        {"ID", "Pedido"},
        {"DATA_EMISSAO", "Emissão"},
        {"NOMEFANTASIA", "Fornecedor"},
        {"DATA_FATURAMENTO", "Faturamento"},
        {"DATA_PREVISTA_ENTREGA", "Previsão Entrega"},
        {"xTotalPedido", "Total Líquido"},
        {"xFechado", "Fechado"},
        {"sSaldado", "Saldado"},
        {"xStatus_Autorizacao", "Autorização"},
        {"DESCR_FORMA_PAGTO_1", "Forma Pagto."},
        {"NOMEUSUARIO", "Usuário"}};
    QStringList colunas;
    for (const auto &t : titulos) {
        colunas << QString::fromLatin1(t.first);
        // A field the dataset does not have keeps its place in the column list and merely gets no
        // heading here.
        if (Field *f = purchasingData().cdsPedidoRel->findField(QString::fromLatin1(t.first)))
            f->setDisplayLabel(QString::fromUtf8(t.second));
    }
    Grid->dataModel()->setColumns(colunas);
    GridExportacao = Grid;

    auto *barra = new QFrame(pagConsulta);
    barra->setObjectName(QStringLiteral("pnlPesquisaPedido"));
    auto *g = new QGridLayout(barra);
    g->setContentsMargins(4, 4, 4, 4);
    // Has to come before the layout lines below, which place the search type, the dates and their
    // labels.
    criarPesquisaPeriodo(barra);
    g->addWidget(rgTipoPesquisa, 0, 0, 2, 1);
    rbTipoData = new RadioGroup(QStringLiteral(" Tipo de Data : "), barra);
    rbTipoData->setObjectName(QStringLiteral("rbTipoData"));
    // Same order as kColunasData: the third item, index 2, searches by pc.DATA_PREVISTA_ENTREGA.
    rbTipoData->setItems({QStringLiteral("Data do Pedido"), QStringLiteral("Data Faturamento"),
                          QStringLiteral("Data Prevista de Entrega"), QStringLiteral("Data da Entrega")});
    rbTipoData->setItemIndex(0);
    g->addWidget(rbTipoData, 0, 1, 2, 1);
    g->addWidget(lblPeriodo, 0, 2);
    g->addWidget(dtpInicio, 1, 2);
    g->addWidget(lblPeriodoA, 1, 3);
    g->addWidget(dtpFinal, 1, 4);

    // The base's search bar moves in with the other criteria: one field, three match kinds.
    // Both entries compare the supplier's trade name, the name the list shows.
    setCamposPesquisa({{QStringLiteral("Nome do Fornecedor - \"Razão Social\""),
                        QStringLiteral("f.nomefantasia"), QStringLiteral("NOMEFANTASIA"),
                        SearchCondition::Kind::Text},
                       {QStringLiteral("Nome do Fornecedor - \"Fantasia\""),
                        QStringLiteral("f.nomefantasia"), QStringLiteral("NOMEFANTASIA"),
                        SearchCondition::Kind::Text}});
    // The box's previous entries are dropped first, so that the positions of the three match kinds
    // start at 0. The middle one, a match on contained words, is preselected.
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);
    lblCampos = rotulo(QStringLiteral("Campo :"), barra, "lblCampos");
    lblTipoConsulta = rotulo(QStringLiteral("Tipo :"), barra, "lblTipoConsulta");
    lblPesquisa = rotulo(QStringLiteral("Pesquisa :"), barra, "lblPesquisa");
    g->addWidget(lblCampos, 0, 5);
    g->addWidget(cbxCampos, 1, 5);
    g->addWidget(lblTipoConsulta, 0, 6);
    g->addWidget(cboxTipoConsulta, 1, 6);
    g->addWidget(lblPesquisa, 0, 7);
    g->addWidget(edtPesquisa, 1, 7);
    cboxFiltro = new QComboBox(barra);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // Same order as kFiltros: Pedido Fechado is index 2 and selects STATUS_PEDIDO = 'S'. An item
    // inserted in one place must be inserted in the other.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Pedido Aberto"),
                          QStringLiteral("Pedido Fechado"), QStringLiteral("Pedido Não Saldado"),
                          QStringLiteral("Pedido Saldado")});
    g->addWidget(rotulo(QStringLiteral("Filtro :"), barra), 0, 8);
    g->addWidget(cboxFiltro, 1, 8);
    lblStatusAutorizacao = rotulo(QStringLiteral("Status Autorização :"), barra, "lblStatusAutorizacao");
    comboStatus = new QComboBox(barra);
    comboStatus->setObjectName(QStringLiteral("comboStatus"));
    // Same order as kFiltroAutorizacao: index 2, partly authorised, selects the status P.
    comboStatus->addItems({QStringLiteral("Nenhum"), QStringLiteral("Não Autorizado"),
                           QStringLiteral("Parcialmente Autorizado"), QStringLiteral("Autorizado")});
    g->addWidget(lblStatusAutorizacao, 0, 9);
    g->addWidget(comboStatus, 1, 9);
    g->addWidget(bbLocalizar, 1, 10);
    btnImportarExcel = new QPushButton(QStringLiteral("Importar do Excel"), barra);
    btnImportarExcel->setObjectName(QStringLiteral("btnImportarExcel"));
    g->addWidget(btnImportarExcel, 1, 11);
    // Column 7 holds the search text, so that field takes the spare width of the bar.
    g->setColumnStretch(7, 1);
    // The bar goes above everything else on the page, but only if the page's layout is a vertical
    // box.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(0, barra);

    // Three captions for the whole list, then the same three for the orders not settled, matching
    // the two groups of figures CalcularRegistrosTela computes.
    criarTotaisLista(
        pagConsulta, {QStringLiteral("Quantidade de Pedidos :"), QStringLiteral("Total Geral Bruto :"),
                      QStringLiteral("Total Geral Liquido :"), QStringLiteral("Quantidade de Pedidos Não Saldados :"),
                      QStringLiteral("Total Geral Bruto Não Saldados :"), QStringLiteral("Total Geral Liquido Não Saldados :")});

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoPesquisaClick(); });
    Handlers::connect(btnImportarExcel, &QPushButton::clicked, this, [this] { ImportardoExcel1Click(); });
    // Connecting the signal changes nothing by itself, so the handler is called once to give the
    // bar its initial state.
    rgTipoPesquisaClick();
}

// Swaps the period criteria for the text criteria. Anything other than item 1, even no selection,
// means period; bbLocalizarClick uses the same test, so the fields on view are the ones the search
// reads.
void TfPedidoFornecedor::rgTipoPesquisaClick()
{
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : std::initializer_list<QWidget *>{dtpInicio, dtpFinal, lblPeriodo, lblPeriodoA,
                                                       rbTipoData})
        w->setVisible(periodo);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa,
                                                       lblCampos, lblTipoConsulta, lblPesquisa})
        w->setVisible(!periodo);
}

// Joins the conditions into one SQL fragment, runs the period or the name search with it and
// refreshes the totals. Each piece begins with "and", so pieces can be left out or chained freely
// behind the query's own conditions.
void TfPedidoFornecedor::bbLocalizarClick()
{
    // With nothing selected the index is -1, which qBound turns into 0, the empty condition. The
    // upper limits here and below are the last positions of the tables and must grow with them.
    QString filtros = QString::fromLatin1(kFiltros[qBound(0, cboxFiltro->currentIndex(), 4)]);
    // When authorisation is not in use the status box is ignored, whatever it shows.
    if (usaAutorizacao())
        filtros += QString::fromLatin1(kFiltroAutorizacao[qBound(0, comboStatus->currentIndex(), 3)]);
    // Added for both kinds of search, so neither lists another company's orders.
    filtros += daEmpresa();
    if (rgTipoPesquisa->itemIndex() != 1) {
        // Equal dates are accepted and search a single day. A reversed period returns before the
        // query, leaving the list and its totals as they were.
        if (dtpInicio->date() > dtpFinal->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            return;
        }
        purchasingData().RelPedidoComplStrData(dtpInicio->date(), dtpFinal->date(), filtros, true,
                                        QString::fromLatin1(kColunasData[qBound(0, rbTipoData->itemIndex(), 3)]));
    } else {
        // The chosen search type; nothing typed lists every order the filters leave.
        const QString campo = condicaoPesquisa();
        // The two null dates and the final false go with a search that has no period. The "and" is
        // put in front only when there is a search condition; otherwise it would be left without
        // an operand before the filters.
        purchasingData().RelPedido(
            QDate(), QDate(), (campo.isEmpty() ? QString() : QStringLiteral(" and ") + campo) + filtros,
            false);
    }
    CalcularRegistrosTela();
}

// Recomputes the six figures from the rows now in the list, so it must run after each new query.
// The rows are read by index, not by stepping through the records.
void TfPedidoFornecedor::CalcularRegistrosTela()
{
    ClientDataSet *lista = purchasingData().cdsPedidoRel;
    QList<PedidoCompra::LinhaContador> linhas;
    // A closed list adds no rows, and the counters are then computed from an empty set instead of
    // keeping the previous search's figures.
    if (lista->active()) {
        Field *bruto = lista->fieldByName(QStringLiteral("VALOR_TOTAL_PRODUTOS"));
        Field *liquido = lista->fieldByName(QStringLiteral("VALOR_TOTAL_NOTA"));
        Field *saldado = lista->fieldByName(QStringLiteral("SALDADO"));
        for (int r = 0; r < lista->recordCount(); ++r)
            linhas.append({lista->valueAt(r, bruto).toDouble(), lista->valueAt(r, liquido).toDouble(),
                           lista->valueAt(r, saldado).toString().trimmed() == QLatin1String("S")});
    }
    const PedidoCompra::Contadores c = PedidoCompra::CalcularContadores(linhas);
    LQuantidade->setText(QString::number(c.quantidade));
    LTotalValorBruto->setText(textoDinheiro(c.bruto));
    LTotalValorLiquido->setText(textoDinheiro(c.liquido));
    // Despite NaoFechado in their names, these three labels show the figures of orders not
    // settled. That depends on SALDADO, not on STATUS_PEDIDO, which decides open or closed in the
    // filter box.
    LQuantidadeNaoFechado->setText(QString::number(c.quantidadeNaoSaldado));
    LTotalValorBrutoNaoFechado->setText(textoDinheiro(c.brutoNaoSaldado));
    LTotalValorLiquidoNaoFechado->setText(textoDinheiro(c.liquidoNaoSaldado));
    mostraQuantidade();
}

// The blanks at both ends let the text be joined to other conditions: company 3 gives " and
// pc.ID_EMPRESA = 3 ".
QString TfPedidoFornecedor::daEmpresa()
{
    return QStringLiteral(" and pc.ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM);
}

// Returns the ID of the list's current record, or 0 when the list is closed or empty; callers must
// take 0 as no order.
int TfPedidoFornecedor::pedidoDaLista() const
{
    ClientDataSet *lista = purchasingData().cdsPedidoRel;
    if (!lista->active() || lista->isEmpty())
        return 0;
    return lista->fieldByName(QStringLiteral("ID"))->asInteger();
}

// Lists the orders of one day, given as both start and end of the period, with the company as the
// only filter: the choices in the filter boxes do not apply. An idPedido of 0 or less leaves the
// cursor where the query and the totals put it.
void TfPedidoFornecedor::listarDia(const QDate &dia, int idPedido)
{
    purchasingData().RelPedido(dia, dia, daEmpresa(), true);
    if (idPedido > 0)
        purchasingData().cdsPedidoRel->locate(QStringLiteral("ID"), idPedido);
    CalcularRegistrosTela();
    // Positioned a second time so that the list ends on the requested order even if refreshing the
    // totals moved the cursor.
    if (idPedido > 0)
        purchasingData().cdsPedidoRel->locate(QStringLiteral("ID"), idPedido);
}

// Looks for the number only among the orders already listed and runs no query, so an order outside
// the current search is reported as not found.
void TfPedidoFornecedor::sbFiltraIDClick()
{
    ClientDataSet *lista = purchasingData().cdsPedidoRel;
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    // The order of the tests matters: locate is reached only with an open list and a valid number.
    // Empty or non-numeric text gives the same message as an unknown ID.
    if (!lista->active() || !ok || !lista->locate(QStringLiteral("ID"), id))
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
}

void TfPedidoFornecedor::edtFiltroIDKeyPress()
{
    sbFiltraIDClick();
}

// Takes the cursor movement as a pointer to member, so the four navigation actions share the same
// checks. While the order is being inserted or edited, the list's cursor still moves but the
// record page keeps its order, which protects the unsaved entry.
void TfPedidoFornecedor::navegar(void (ClientDataSet::*mover)())
{
    ClientDataSet *lista = purchasingData().cdsPedidoRel;
    if (!lista->active() || lista->isEmpty())
        return;
    (lista->*mover)();
    // The record page follows the cursor only while it shows an order being viewed.
    if (Paginas->currentWidget() == pagCadastro && DsPrinc()->state() == DataSetState::Browse)
        abrirPedido(pedidoDaLista());
}

// This action and the three after it differ only in the movement they pass to navegar.
void TfPedidoFornecedor::ac_nav_primeiroExecute()
{
    navegar(&ClientDataSet::first);
}

void TfPedidoFornecedor::ac_nav_anteriorExecute()
{
    navegar(&ClientDataSet::prior);
}

void TfPedidoFornecedor::ac_nav_proximoExecute()
{
    navegar(&ClientDataSet::next);
}

void TfPedidoFornecedor::ac_nav_ultimoExecute()
{
    navegar(&ClientDataSet::last);
}

void TfPedidoFornecedor::ImportardoExcel1Click()
{
    {
        // The inner block destroys the import dialog before the list is searched again.
        TfImportarPedido importar(this);
        ModalRunner::exec(&importar);
    }
    // Runs whether or not anything was imported, and with the criteria on screen: a new order
    // appears only if it meets them, and a reversed period brings up the date warning instead.
    bbLocalizarClick();
}
