/*
 * Offers six product analyses and turns the chosen model, period and filters into a query and then
 * a preview or an export grid. The position in rgModeloRelatorio steers it all: it sets which
 * controls are visible, which condition is built, which query runs and which dataset is read
 * afterwards. The results live in shared data modules, not in the form, so the query has to run
 * before a report or the grid reads them. The open-orders model stands apart: it skips the base
 * form's handling, and its query runs inside the preview handler.
 */
#include "reports/ParamRelVendasAdm.h"

#include "core/GradeExportacaoOffice.h"
#include "core/Mensagem.h"
#include "core/ScreenRegistry.h"
#include "customers/ConsultaVendedor.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/RelPedidoItemRelac.h"
#include "products/warehouse/WarehouseData.h"
#include "sales/SalesReportsData.h"
#include "products/registry/ProductsReportsData.h"
#include "reports/FiltrosRelCupom.h"
#include "reports/RelCurvaABCVenda.h"
#include "reports/RelItensMaisVendidos.h"
#include "reports/RelLucroProdutoVenda.h"
#include "reports/RelMovEntradaSaidaRomaneio.h"
#include "products/registry/RelProdutosGiro.h"
#include "core/ReportHelpers.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The value itself is not read; the variable exists so that its initialiser registers the form
// while the program's static objects are being set up.
static const bool registeredTfParamRelVendasAdm = ScreenRegistry::add<TfParamRelVendasAdm>();

namespace {

// The values are the positions of the captions in rgModeloRelatorio, so the list in the
// constructor and this enum must change together. The test m <= Lucratividade also relies on the
// four sales models coming first.
enum ModeloVendasAdm { MaisVendidos = 0, Giro, CurvaABC, Lucratividade, PedidosAbertos, Romaneio };

using ReportHelpers::kTodos;

// The turnover's orders, by the position chosen in rgOrdem.
const char *const kOrdensGiro[] = {"idxSaida_Qtd", "idxSaida_PrVenda", "idxSaida_PrCusto",
                                   "idxEntrada_Qtd", "idxEntrada_PrCusto"};

// Serves the texts printed in the report headers; the SQL conditions go through clausula instead.
// Blanks around the marker are ignored, but an empty field does not count as the marker.
bool todos(const QLineEdit *edit)
{
    return edit->text().trimmed() == kTodos;
}

// " and <coluna> <código>" for a filter holding a code; nothing for "*".
QString clausula(const char *coluna, const QLineEdit *edit)
{
    // The column text brings its own " and " and operator, so the results can simply be joined.
    // With code 15, " and P.ID = " becomes " and P.ID = 15"; without a code the joined condition
    // is left as it was.
    const QString c = codigoNumerico(edit);
    return c.isEmpty() ? QString() : QString::fromLatin1(coluna) + c;
}

} // namespace

// Builds the rows from top to bottom in one grid, copies the helpers' widgets into the public
// pointers, connects the handlers and only then applies the first model. That last call needs
// every widget to exist, because it shows and hides most of them.
TfParamRelVendasAdm::TfParamRelVendasAdm(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelVendasAdm"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Análise de Compras \"Adminstrativo\""));
    // Label1 and Label2 are the base form's own period captions under another name, not new
    // widgets. Hiding them for the open orders therefore hides the base form's captions.
    Label1 = lblPeriodo;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = lblAte;
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *g = new QGridLayout;
    int linha = 0;
    // Captures the row counter by reference and advances it on each call, so the order of the
    // calls is the order on screen. The caption is read as UTF-8 because it has accents; the
    // object names are plain ASCII.
    auto linhaCodigo = [&](const char *rotulo, const char *nomeEdit, const char *nomeBotao,
                           const char *nomeDescricao, const char *nomeTodos) {
        return ReportSelectors::criarLinha(this, g, linha++, QString::fromUtf8(rotulo),
                                           QString::fromLatin1(nomeEdit), QString::fromLatin1(nomeBotao),
                                           QString::fromLatin1(nomeDescricao), QString::fromLatin1(nomeTodos));
    };
    const ReportSelectors::Selector cliente = linhaCodigo(
        "Código do Cliente", "edtCodigoCliente", "bbLocalizaCliente", "LClienteDescricao", "LabelCliente");
    const ReportSelectors::Selector vendedor = linhaCodigo(
        "Código Vendedor(a)", "edtCodigoVendedor", "bbLocalizaVendedor", "LVendedorDescricao", "LabelVendedor");
    // criarLinha receives names for the field, the button, the description and the "all" label,
    // but none for the caption, so the caption's object name is set here.
    LCliente = cliente.rotulo;
    LCliente->setObjectName(QStringLiteral("LCliente"));
    edtCodigoCliente = cliente.codigo;
    bbLocalizaCliente = cliente.localizar;
    LClienteDescricao = cliente.nome;
    LabelCliente = cliente.paraTodos;
    LVendedor = vendedor.rotulo;
    LVendedor->setObjectName(QStringLiteral("LVendedor"));
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localizar;
    LVendedorDescricao = vendedor.nome;
    LabelVendedor = vendedor.paraTodos;

    // Customer and seller took rows 0 and 1, so the selectors start at row 2. Adding five reserves
    // rows for product, sector, sub-sector, supplier and brand, which puts Label5 in row 7 and the
    // mark-up in row 8. A selector added to the helper would need this number raised, or rows
    // would overlap.
    seletores = std::make_unique<ReportSelectors>(this, g, linha);
    linha += 5;
    seletores->ligarParaTodos();
    // These pointers repeat the ones held by seletores so that the fields can be reached directly
    // from the form. They own nothing.
    edtCodigoProduto = seletores->produto.codigo;
    edtCodigoSetor = seletores->setor.codigo;
    edtCodigoSubSetor = seletores->subSetor.codigo;
    edtCodigoFornecedor = seletores->fornecedor.codigo;
    LProdutoDescricao = seletores->produto.nome;
    LSetorDescricao = seletores->setor.nome;
    LSubSetorDescricao = seletores->subSetor.nome;
    LFornecedorDescricao = seletores->fornecedor.nome;
    LFornecedor = seletores->fornecedor.rotulo;
    LFornecedor->setObjectName(QStringLiteral("LFornecedor"));
    for (auto [rotulo, nome] : {std::pair{LProdutoDescricao, "LProdutoDescricao"},
                                std::pair{LSetorDescricao, "LSetorDescricao"},
                                std::pair{LSubSetorDescricao, "LSubSetorDescricao"},
                                std::pair{LFornecedorDescricao, "LFornecedorDescricao"}})
        rotulo->setObjectName(QString::fromLatin1(nome));
    // Brands are no filter here; the supplier stays hidden.
    for (const ReportSelectors::Selector *s : {&seletores->marca, &seletores->fornecedor})
        for (QWidget *w : std::initializer_list<QWidget *>{s->rotulo, s->codigo, s->localizar, s->nome,
                                                            s->paraTodos})
            w->hide();

    // The caption announces a filter the user cannot switch off: CondicaoPrincipal adds
    // CU.VALIDADO = 'S' on every call.
    Label5 = new QLabel(QStringLiteral("Filtro Status Cupom \"Somente Fechados\""), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);
    g->addWidget(Label5, linha++, 0, 1, 5);

    // The helper creates the mark-up controls and their layout; the form only places that layout
    // and keeps aliases. Rules on which of them are visible stay in filtroMarkup.
    filtroMarkup = std::make_unique<FiltroMarkup>(this);
    cboxMarkup = filtroMarkup->cboxMarkup;
    cboxMarkupTiraDoRel = filtroMarkup->cboxMarkupTiraDoRel;
    edtMarkupInicio = filtroMarkup->edtMarkupInicio;
    edtMarkupFim = filtroMarkup->edtMarkupFim;
    g->addLayout(filtroMarkup->layout, linha++, 0, 1, 5);
    g->setColumnStretch(3, 1);

    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems({QStringLiteral("Produtos + Vendidos"),
                                 QStringLiteral("Produtos ( Vendidos vs Comprados) Giro"),
                                 QStringLiteral("Curva ABC - Produtos com maior margem lucrativa"),
                                 QStringLiteral("Lucraticidade dos Produtos Vendidos - Percentual de Perca"),
                                 QStringLiteral("Posição de Estoque por Estoque Minímo"),
                                 QStringLiteral("Movimento de Entrada e Saída Romaneio")});
    // No handler is connected yet, so this selection triggers nothing. The call at the end of the
    // constructor does the work for model 0.
    rgModeloRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), this);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // These captions last only until the end of the constructor, where the list of model 0
    // replaces them.
    rgOrdem->setItems({QStringLiteral("Quantidade Vendida / Sub-Total"),
                       QStringLiteral("Sub-Total / Quantidade Vendida"),
                       QStringLiteral("Sub-Total Custo / Quantidade Vendida")});
    rgOrdem->setItemIndex(0);
    auto *escolhas = new QHBoxLayout;
    escolhas->addWidget(rgModeloRelatorio, 1, Qt::AlignTop);
    escolhas->addWidget(rgOrdem, 1, Qt::AlignTop);

    // The cast is unchecked and relies on the base form having installed a QVBoxLayout. The grid
    // goes in at position 1, after the base's first item, and the choices at 2, right below it;
    // swapping the two inserts would change the order on screen.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, g);
    principal->insertLayout(2, escolhas);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(cboxMarkup, &QCheckBox::toggled, this, [this] { cboxMarkupClick(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(seletores->produto.localizar, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(seletores->setor.localizar, &QPushButton::clicked, this, [this] { bbLocalizarSetorClick(); });
    Handlers::connect(seletores->fornecedor.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaFornecedorClick(); });
    // Customer and seller are not part of seletores, so their "all" labels are wired here. The
    // pointers are copied into e and d because a lambda cannot capture structured bindings before
    // C++20, and the copies outlive the loop.
    for (auto [rotulo, edit, descricao] : {std::tuple{LabelCliente, edtCodigoCliente, LClienteDescricao},
                                           std::tuple{LabelVendedor, edtCodigoVendedor, LVendedorDescricao}}) {
        QLineEdit *e = edit;
        QLabel *d = descricao;
        ReportSelectors::aoClicar(rotulo, [e, d] { ReportSelectors::paraTodos(e, d); });
    }
    // Brings captions and visibility into line with the model selected above, since no change
    // signal has reached the handler so far.
    rgModeloRelatorioClick();
}

// Defined here because the header only forward-declares FiltroMarkup, and unique_ptr needs the
// complete type to delete it.
TfParamRelVendasAdm::~TfParamRelVendasAdm() = default;

// Changes visibility only; typed codes stay in the fields. That is why the turnover resets them
// separately, while the open-order and romaneio conditions do not read them at all.
void TfParamRelVendasAdm::mostrarClienteVendedor(bool visivel)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LCliente, edtCodigoCliente, bbLocalizaCliente,
                                                        LabelCliente, LClienteDescricao, LVendedor,
                                                        edtCodigoVendedor, bbLocalizaVendedor, LabelVendedor,
                                                        LVendedorDescricao})
        w->setVisible(visivel);
}

// Runs once from the constructor and then on each change of model. It touches only the controls;
// no query runs and the datasets keep their contents.
void TfParamRelVendasAdm::rgModeloRelatorioClick()
{
    const int m = rgModeloRelatorio->itemIndex();
    // The position of a caption is later used as an index, into ordens for the best sellers and
    // into kOrdensGiro for the turnover. Position 3, "Quantidade Comprada", thus means
    // idxEntrada_Qtd, and moving a caption without its array entry would sort by the wrong value.
    if (m == MaisVendidos)
        rgOrdem->setItems({QStringLiteral("Quantidade Vendida -> Sub-Total"),
                           QStringLiteral("Sub-Total -> Quantidade Vendida"),
                           QStringLiteral("Sub-Total Custo -> Quantidade Vendida")});
    else if (m == Giro)
        rgOrdem->setItems({QStringLiteral("Quantidade Vendida -> Sub-Total"),
                           QStringLiteral("Sub-Total -> Quantidade Vendida"),
                           QStringLiteral("Sub-Total Custo Vendido -> Quantidade Vendida"),
                           QStringLiteral("Quantidade Comprada -> Sub-Total Compra"),
                           QStringLiteral("Sub-Total Compra -> Quantidade Comprada")});
    // The sales models show again what the order and romaneio models hid, so that no hidden
    // control keeps filtering; the turnover covers every customer and seller.
    const bool vendas = m <= Lucratividade;
    // vendas is true for positions 0 to 3, the four sales models.
    rgOrdem->setVisible(vendas);
    cboxMarkup->setVisible(vendas);
    // On return to a sales model the fields that depend on the mark-up box are left to the
    // helper's own click logic. Showing them all here would ignore the state of the box.
    if (vendas)
        filtroMarkup->cboxMarkupClick();
    else
        for (QWidget *w : filtroMarkup->dependentes)
            w->hide();
    Label5->setVisible(vendas);
    // The romaneio is no sales model but still has a period, so the dates follow their own test
    // and not vendas.
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, dtpInicio, Label2, dtpFim})
        w->setVisible(m != PedidosAbertos);
    // The turnover's condition has no customer or seller clause, yet the report header prints
    // whatever the fields hold. A code 12 left from another model would be printed as a filter
    // that was not applied.
    if (m == Giro) {
        ReportSelectors::paraTodos(edtCodigoCliente, LClienteDescricao);
        ReportSelectors::paraTodos(edtCodigoVendedor, LVendedorDescricao);
    }
    mostrarClienteVendedor(m == MaisVendidos || m == CurvaABC || m == Lucratividade);
    // Comes after the lists are replaced: position 4 of the turnover's five orders does not exist
    // in the three of the best sellers.
    rgOrdem->setItemIndex(0);
}

void TfParamRelVendasAdm::cboxMarkupClick()
{
    filtroMarkup->cboxMarkupClick();
}

// Each piece begins with " and ", so the result can only extend a where clause that already
// exists. For company 1 and product 15, with everything else on "*" and the mark-up box off, the
// pieces are " and CU.ID_EMPRESA = 1", " and P.ID = 15" and " and CU.VALIDADO = 'S' ".
QString TfParamRelVendasAdm::CondicaoPrincipal() const
{
    QString w = QStringLiteral(" ") + QStringLiteral(" and CU.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    w += clausula(" and CU.ID_Cliente = ", edtCodigoCliente);
    w += clausula(" and CU.ID_Vendedor = ", edtCodigoVendedor);
    w += clausula(" and P.ID = ", edtCodigoProduto);
    w += clausula(" and PE.ID_PRODUTOSETOR = ", edtCodigoSetor);
    w += clausula(" and PE.ID_PRODUTOSUBSETOR = ", edtCodigoSubSetor);
    // Both bounds count; the exclusion box is the turnover's alone.
    if (cboxMarkup->isChecked())
        w += QStringLiteral(" and P.MARK_UP >= ") + filtroMarkup->inicioSql()
             + QStringLiteral(" and P.MARK_UP <= ") + filtroMarkup->fimSql();
    // "Somente Fechados": an open sale is not yet a sale.
    w += QStringLiteral(" and CU.VALIDADO = 'S' ");
    return w;
}

// One string serves both the sales and the purchases query, so it may use only P and PE. A CU
// clause belongs to the sales condition and has no place here.
QString TfParamRelVendasAdm::CondicaoGiro() const
{
    // The customer and seller are always all here: the turnover model resets them.
    QString w = QStringLiteral(" ");
    w += clausula(" and P.ID = ", edtCodigoProduto);
    w += clausula(" and P.ID_PRODUTOSETOR = ", edtCodigoSetor);
    w += clausula(" and P.ID_PRODUTOSUBSETOR = ", edtCodigoSubSetor);
    w += QStringLiteral(" and PE.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // The mark-up clause comes whole from the helper here, unlike the two plain bounds that
    // CondicaoPrincipal writes itself.
    w += filtroMarkup->condicaoIntervalo();
    return w;
}

// Returns an empty string when no filter holds a code. The company is absent because
// GerarConsultaSQL passes it to the query as a separate argument.
QString TfParamRelVendasAdm::CondicaoRomaneio() const
{
    // Only aliases both halves of the query have; the sub-sector is the stock row's, as the
    // sector is.
    QString w;
    w += clausula(" and pr.id_produto = ", edtCodigoProduto);
    w += clausula(" and pe.ID_PRODUTOSETOR = ", edtCodigoSetor);
    w += clausula(" and pe.ID_PRODUTOSUBSETOR = ", edtCodigoSubSetor);
    return w;
}

// The order matters: both queries must have filled their datasets before MontarGiroProduto merges
// them into cdsGiroProdutos.
void TfParamRelVendasAdm::montarGiro()
{
    const QString w = CondicaoGiro();
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    // Held by a unique_ptr so that the window goes away when the method ends, including when a
    // query throws.
    auto janela = std::make_unique<TfrmMensagem>(this);
    // The queries block the event loop, so the new text is painted at once and pending events are
    // processed by hand. User input is left out of that, or a click could start another run in the
    // middle of this one.
    auto mensagem = [&janela](const QString &texto) {
        janela->lblMensagem->setText(texto);
        janela->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    janela->sLabelVias->setText(QStringLiteral("Montar Giro Produto..."));
    janela->show();
    mensagem(QStringLiteral("Aguarde... iniciando processo selecionar vendas."));
    productsReportsData().SelecionaGiroVenda(inicio, fim, w, QStringLiteral(" "));
    mensagem(QStringLiteral("Aguarde... iniciando processo selecionar compras."));
    productsReportsData().SelecionaGiroCompra(inicio, fim, w, QStringLiteral(" "));
    mensagem(QStringLiteral("Aguarde... iniciando processo montar tabela de giro."));
    // Keeps the index within 0 to 4 for the five entries; with nothing selected, -1 becomes 0. The
    // cast gives qBound three arguments of the same type.
    const int ordem = qBound(0, rgOrdem->itemIndex(), int(std::size(kOrdensGiro)) - 1);
    productsReportsData().cdsGiroProdutos->setIndexName(QString::fromLatin1(kOrdensGiro[ordem]));
    productsReportsData().MontarGiroProduto(productsReportsData().cdsItemVendaParaGiro, productsReportsData().cdsItemCompraParaGiro);
}

// Returns no result: callers find the rows in the dataset that dataSetDoModelo gives for the same
// model, so the two switches must stay in step.
void TfParamRelVendasAdm::GerarConsultaSQL()
{
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    switch (rgModeloRelatorio->itemIndex()) {
    case MaisVendidos: {
        // The numbers are column positions in the query's select list, so adding or moving a
        // column there changes the sort. By the captions of rgOrdem, 13 is the quantity sold, 11
        // the sub-total and 12 the cost sub-total, each with the largest first.
        static const char *const ordens[] = {" Order By 13 DESC", " Order By 11 DESC", " Order By 12 DESC"};
        const int o = qBound(0, rgOrdem->itemIndex(), 2);
        salesReportsData().SelecionaRelCupomItemMaisVendidos(inicio, fim, CondicaoPrincipal(),
                                                       QString::fromLatin1(ordens[o]));
        break;
    }
    case Giro: montarGiro(); break;
    case CurvaABC:
        // The report totals the products' rows itself: the total query would sum the same
        // lines a second time.
        salesReportsData().SelecionarRelCupomCurvaABC(inicio, fim, CondicaoPrincipal());
        break;
    case Lucratividade: salesReportsData().SelecionarRelLucroProduto(inicio, fim, CondicaoPrincipal()); break;
    case Romaneio:
        productsReportsData().SelecionarRelMovEntradaSaidaRomaneio(inicio, fim, clientSession().idEmpresa_DM,
                                                          CondicaoRomaneio());
        break;
    default: break;
    }
}

// Returns a shared dataset owned by its data module, filled by the last run of that query. The
// open orders give nullptr because their rows are in warehouseData's cdsRelPosicaoEstoque.
ClientDataSet *TfParamRelVendasAdm::dataSetDoModelo() const
{
    switch (rgModeloRelatorio->itemIndex()) {
    case MaisVendidos: return salesReportsData().cdsItensMaisVendido;
    case Giro: return productsReportsData().cdsGiroProdutos;
    case CurvaABC: return salesReportsData().cdsCupomVendaCurvaABC;
    case Lucratividade: return salesReportsData().cdsLucroProduto;
    case Romaneio: return productsReportsData().cdsRelMovEntradaSaidaRomaneio;
    default: return nullptr;
    }
}

void TfParamRelVendasAdm::bbVisualizarClick()
{
    const int m = rgModeloRelatorio->itemIndex();
    // The open order items have no period.
    if (m != PedidosAbertos)
        TfFormBaseParamRelatorio::bbVisualizarClick();
    // GerarConsultaSQL reports nothing back, so the lambda always answers true. Whether rows came
    // is checked further down, per model.
    consultaComEspera([this] {
        GerarConsultaSQL();
        return true;
    });
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QString periodo = QStringLiteral("Período de : ") + dtpInicio->date().toString(formato)
                            + QStringLiteral(" à ") + dtpFim->date().toString(formato);
    QString parametros;
    // Keeps label, code and name of a filter together so one loop can write them. Product 15 named
    // Caneta is printed as " |Produto = 15-Caneta"; filters on "*" are left out.
    const struct
    {
        const char *rotulo;
        QLineEdit *codigo;
        QLabel *descricao;
    } filtros[] = {{"|Cliente = ", edtCodigoCliente, LClienteDescricao},
                   {" |Vendedor = ", edtCodigoVendedor, LVendedorDescricao},
                   {" |Produto = ", edtCodigoProduto, LProdutoDescricao},
                   {" |Setor = ", edtCodigoSetor, LSetorDescricao},
                   {" |Sub-Setor = ", edtCodigoSubSetor, LSubSetorDescricao}};
    for (const auto &f : filtros)
        if (!todos(f.codigo))
            parametros += QString::fromLatin1(f.rotulo) + f.codigo->text().trimmed() + QStringLiteral("-")
                          + f.descricao->text();
    // A shorter text with only the customer and seller codes, without names, for the captions that
    // take it.
    QString outros;
    if (!todos(edtCodigoCliente))
        outros += QStringLiteral(" | Cliente = ") + edtCodigoCliente->text().trimmed();
    if (!todos(edtCodigoVendedor))
        outros += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();

    // Warns and returns true when there is nothing to print, so the caller just leaves. A closed
    // dataset counts as empty and is tested first.
    auto vazio = [](ClientDataSet *ds) {
        if (ds->active() && !ds->isEmpty())
            return false;
        avisaNenhumRegistroVisualizado();
        return true;
    };
    // The braces give each report its own scope, which C++ requires for objects initialised under
    // a case label. The report lives on the stack until its preview returns.
    switch (m) {
    case MaisVendidos: {
        TfRelItensMaisVendidos rel(this);
        rel.rlPeriodo->Caption = periodo;
        rel.rlOutros->Caption = outros;
        rel.rlParametros->Caption = parametros;
        rel.PreviewModal(this);
        break;
    }
    case Giro: {
        TfRelProdutosGiro rel(this);
        rel.rlPeriodoAnalise->Caption = periodo;
        rel.rlOutrosAnalise->Caption = outros;
        rel.rlParametrosAnalise->Caption = parametros;
        rel.PreviewAnalise(this);
        break;
    }
    case CurvaABC: {
        if (vazio(salesReportsData().cdsCupomVendaCurvaABC))
            return;
        TfRelCurvaABCVenda rel(this);
        rel.RLLabel33->Caption = outros;
        rel.PreviewModal(this);
        break;
    }
    case Lucratividade: {
        if (vazio(salesReportsData().cdsLucroProduto))
            return;
        TfRelLucroProdutoVenda rel(this);
        rel.rlPeriodo->Caption = outros;
        rel.PreviewModal(this);
        break;
    }
    case PedidosAbertos: {
        // Runs here because GerarConsultaSQL does nothing for this model. Only items still owed
        // are listed: 10 ordered and 4 received stays in, 10 and 10 drops out.
        warehouseData().ConsultaPedidoItemRelac(
            QStringLiteral(" and pc.saldado = 'N' and pir.quantidade > pir.qtde_recebido "));
        // The form prints the open orders' pending items the query just read, not the items
        // of the last order printed.
        TfrmRelPedidoItemRelac rel(this);
        rel.setDataSet(warehouseData().cdsRelPosicaoEstoque);
        rel.PreviewModal(this);
        break;
    }
    case Romaneio: {
        TfRelMovEntradaSaidaRomaneio rel(this);
        rel.rlPeriodo->Caption = QStringLiteral("Período: ") + dtpInicio->date().toString(formato)
                                 + QStringLiteral(" até ") + dtpFim->date().toString(formato);
        rel.PreviewModal(this);
        break;
    }
    default: break;
    }
}

// Follows the same order as the preview: the base handler for models with a period, then the
// query, then the dataset.
void TfParamRelVendasAdm::bbGradeExportacaoClick()
{
    if (rgModeloRelatorio->itemIndex() != PedidosAbertos)
        TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    showGradeExportacaoOffice(dataSetDoModelo(), this);
}

// Ownership of the search window passes to localizar, along with the dataset to read and the two
// widgets to fill. NOME is the field used for the description.
void TfParamRelVendasAdm::bbLocalizaClienteClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaCliente>(this), partyLookups().cdsConsCliente,
                               edtCodigoCliente, LClienteDescricao, QStringLiteral("NOME"), true);
}

void TfParamRelVendasAdm::bbLocalizaVendedorClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaVendedor>(this), partyLookups().cdsConsVendedor,
                               edtCodigoVendedor, LVendedorDescricao, QStringLiteral("NOME"), true);
}

// The product, sector and supplier searches go through seletores, which holds the fields they
// fill; customer and seller call the static helper directly.
void TfParamRelVendasAdm::bbLocalizaProdutoClick()
{
    seletores->localizaProduto(this);
}

void TfParamRelVendasAdm::bbLocalizarSetorClick()
{
    seletores->localizaSetor(this);
}

void TfParamRelVendasAdm::bbLocalizaFornecedorClick()
{
    seletores->localizaFornecedor(this);
}
