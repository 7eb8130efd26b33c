/*
 * Asks for a period, a customer, a seller, a product and two options, then previews one of three
 * consignment reports. The screen turns its fields into an SQL condition and a caption, has the
 * shared sales data page fill a data set, and only then builds the report that reads that data
 * set. The chosen model decides both the query and the report class, so the two choices must stay
 * in step. The report classes share the column table and the title and total helpers, which keeps
 * headings, figures and sums aligned.
 */
#include "sales/customerconsignment/ParamRelConsignadoCliente.h"

#include "core/ScreenRegistry.h"
#include "customers/ConsultaVendedor.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ProductsData.h"
#include "products/stock/ReportSelectors.h"
#include "sales/SalesReportsData.h"
#include "screens/ConsultaCliente.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Present for its initialiser, which registers the screen class during static initialisation,
// before anyone asks the registry for it.
static const bool registeredTfParamRelConsignadoCliente = ScreenRegistry::add<TfParamRelConsignadoCliente>();

using namespace Report;

namespace {

// The "no filter" mark: the code boxes start with it, the links put it back, and Condicao and
// Legenda compare the trimmed text against it.
const QString kTodos = QStringLiteral("*");
const QString kSublinhado = QStringLiteral("____________________________");

// One numeric column: left edge and width, heading and field. Headings, detail cells and sums all
// take x and w from here, so moving a column is one edit; the last one ends at 170 + 20 = 190, the
// full width of the title and the summary line.
struct Col
{
    double x, w;
    const char *titulo, *campo;
    bool numero;
};

// The four figures of a consignment row and their sums.
const Col kNumeros[] = {{110, 18, "Quant.", "QUANTIDADE", true},
                        {130, 18, "Devolvido", "QUANT_DEVOLVIDA", true},
                        {150, 18, "Saldo", "xSaldo", true},
                        {170, 20, "Sub-Total", "xSubTotal", true}};

// Adds the title band and returns its second, empty label, which each report keeps as rlMensagem
// so that the screen can write the filter caption into it before the preview.
Label *titulo(Definition &rel, const QString &texto)
{
    Band &b = rel.addBand(BandType::Title, 14);
    b.label({0, 1, 190, 6}, texto, bold(12, Qt::AlignCenter));
    return &b.label({0, 7.5, 190, 5}, QString(), plain(8, Qt::AlignCenter));
}

// Puts one sum under each numeric column at height y. The band passed in decides the scope: the
// group footer totals a customer, the summary the whole report.
void somas(Band &b, double y, const QString &rotulo)
{
    b.text({60, y, 48, 4.5}, rotulo, bold(7, Qt::AlignRight | Qt::AlignVCenter));
    for (const Col &c : kNumeros)
        b.sum({c.x, y, c.w, 4.5}, QString::fromLatin1(c.campo), QStringLiteral("#,##0.00"),
              bold(7, Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

// Serves two reports. With porVendedor the seller becomes an outer group around the customers;
// without it, as TfRelConsignadoCliente asks, the seller band is left out and the rest of the
// layout is the same.
TfRelConsignadoCliVendedor::TfRelConsignadoCliVendedor(QObject *owner, bool porVendedor) : TfFormBaseRelatorio(owner)
{
    setObjectName(porVendedor ? QStringLiteral("RelConsignadoCliVendedor") : QStringLiteral("RelConsignadoCliente"));
    setDataSet(salesReportsData().cdsRelConsignadoCliente);
    rlMensagem = titulo(RLReport, porVendedor ? QStringLiteral("Relatório Consignado Vendedor por Clientes")
                                              : QStringLiteral("Relatório Consignado Clientes"));
    // Added ahead of the customer band so that the seller is the outer level and its customers
    // print beneath it.
    if (porVendedor) {
        Band &gv = RLReport.addBand(BandType::GroupHeader, 6, QStringLiteral("NOME_VENDEDOR"));
        gv.text({0, 0.5, 20, 5}, QStringLiteral("Vendedor:"), bold(8));
        gv.field({20, 0.5, 12, 5}, QStringLiteral("ID_VENDEDOR"), plain(8));
        gv.field({32, 0.5, 120, 5}, QStringLiteral("NOME_VENDEDOR"), bold(8));
    }
    Band &gc = RLReport.addBand(BandType::GroupHeader, 11, QStringLiteral("NOME_CLIENTE"));
    gc.text({4, 0.5, 16, 5}, QStringLiteral("Cliente:"), bold(8));
    gc.field({20, 0.5, 12, 5}, QStringLiteral("ID_CLIENTE"), plain(8));
    gc.field({32, 0.5, 120, 5}, QStringLiteral("NOME_CLIENTE"), bold(8));
    gc.text({8, 6, 100, 4.5}, QStringLiteral("Produto"), bold(7));
    for (const Col &c : kNumeros)
        gc.text({c.x, 6, c.w, 4.5}, QString::fromUtf8(c.titulo), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    det.field({8, 0, 100, 4.5}, QStringLiteral("DESCRICAOLONGA"), plain(7));
    for (const Col &c : kNumeros)
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), plain(7, Qt::AlignRight | Qt::AlignVCenter),
                  QStringLiteral("#,##0.00"));
    // Closes the customer group by the same field that opened it. Sellers get no subtotal of their
    // own; the next total is the general one.
    somas(RLReport.addBand(BandType::GroupFooter, 6, QStringLiteral("NOME_CLIENTE")), 0.5,
          QStringLiteral("Total Cliente:"));
    Band &resumo = RLReport.addBand(BandType::Summary, 7);
    resumo.line({0, 0.5, 190, 0.5});
    somas(resumo, 1, QStringLiteral("Total Geral:"));
}

// Prints one line per row of the summary data set, with the customer in the detail line instead of
// a group. There is therefore no customer footer, only the general total.
TfRelConsignadoCliVendResumo::TfRelConsignadoCliVendResumo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("RelConsignadoCliVendResumo"));
    setDataSet(salesReportsData().cdsRelConsignadoCliResumo);
    rlMensagem = titulo(RLReport, QStringLiteral("Relatório Consignado Vendedor por Clientes - Resumo"));
    Band &gv = RLReport.addBand(BandType::GroupHeader, 11, QStringLiteral("NOME_VENDEDOR"));
    gv.text({0, 0.5, 20, 5}, QStringLiteral("Vendedor:"), bold(8));
    gv.field({20, 0.5, 12, 5}, QStringLiteral("ID_VENDEDOR"), plain(8));
    gv.field({32, 0.5, 120, 5}, QStringLiteral("NOME_VENDEDOR"), bold(8));
    gv.text({8, 6, 100, 4.5}, QStringLiteral("Cliente:"), bold(7));
    for (const Col &c : kNumeros)
        gv.text({c.x, 6, c.w, 4.5}, QString::fromUtf8(c.titulo), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    det.field({8, 0, 14, 4.5}, QStringLiteral("ID_CLIENTE"), plain(7));
    det.field({22, 0, 86, 4.5}, QStringLiteral("NOME_CLIENTE"), plain(7));
    for (const Col &c : kNumeros)
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), plain(7, Qt::AlignRight | Qt::AlignVCenter),
                  QStringLiteral("#,##0.00"));
    Band &resumo = RLReport.addBand(BandType::Summary, 7);
    resumo.line({0, 0.5, 190, 0.5});
    somas(resumo, 1, QStringLiteral("Total Geral:"));
}

// --- the parameters ----------------------------------------------------------------------------------

TfParamRelConsignadoCliente::TfParamRelConsignadoCliente(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelConsignadoCliente"));
    setWindowTitle(QStringLiteral("Relatório - Consignado Cliente"));
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The position of each item is its meaning: GerarConsultaSQL and bbVisualizarClick test the
    // index, so reordering or inserting items means changing both.
    rgModeloRelatorio->setItems({QStringLiteral("Agrupado Vendedor(a) / Cliente / Produtos"),
                                 QStringLiteral("Agrupado Vendedor(a) / Cliente - Resumido"),
                                 QStringLiteral("Agrupado Cliente / Produtos")});
    rgModeloRelatorio->setItemIndex(0);
    auto *g = new QGridLayout;
    int linha = 0;
    // Builds one filter row and returns its code box; the label, button and link come back through
    // the reference parameters, so the member pointers are set by the call.
    auto filtro = [&](const char *nome, const char *rotulo, QLabel *&descricao, const char *nomeDescricao,
                      QPushButton *&botao, const char *nomeBotao, QLabel *&todos, const char *nomeTodos) {
        auto *e = new QLineEdit(kTodos, this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(90);
        descricao = new QLabel(kSublinhado, this);
        descricao->setObjectName(QString::fromLatin1(nomeDescricao));
        botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QString::fromLatin1(nomeBotao));
        botao->setFixedWidth(32);
        // The text is a link because a QLabel has no clicked signal; linkActivated is what the
        // reset handlers are connected to.
        todos = new QLabel(QStringLiteral("<a href=\"#\">( * ) Para Todos</a>"), this);
        todos->setObjectName(QString::fromLatin1(nomeTodos));
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(botao, linha, 2);
        g->addWidget(descricao, linha, 3);
        // The row number advances only in this last call, so all five widgets share a row and the
        // next filter starts on a new one.
        g->addWidget(todos, linha++, 4);
        return e;
    };
    edtCodigoCliente = filtro("edtCodigoCliente", "Código do Cliente", LClienteDescricao, "LClienteDescricao",
                              bbLocalizaCliente, "bbLocalizaCliente", LabelCliente, "LabelCliente");
    edtCodigoVendedor = filtro("edtCodigoVendedor", "Código Vendedor(a)", LVendedorDescricao, "LVendedorDescricao",
                               bbLocalizaVendedor, "bbLocalizaVendedor", Label4, "Label4");
    edtCodigoProduto = filtro("edtCodigoProduto", "Código do Produto", LProdutoDescricao, "LProdutoDescricao",
                              bbLocalizaProduto, "bbLocalizaProduto", LabelProduto, "LabelProduto");
    cboxMostrarApenasSaldo = new QCheckBox(QStringLiteral("Mostrar somente com saldo"), this);
    cboxMostrarApenasSaldo->setObjectName(QStringLiteral("cboxMostrarApenasSaldo"));
    // On from the start, so fully returned items stay out of the report until the user clears it.
    cboxMostrarApenasSaldo->setChecked(true);
    cboxGerouVenda = new QCheckBox(QStringLiteral("Mostrar somente o que gerou venda"), this);
    cboxGerouVenda->setObjectName(QStringLiteral("cboxGerouVenda"));
    g->addWidget(cboxMostrarApenasSaldo, linha++, 0, 1, 3);
    g->addWidget(cboxGerouVenda, linha++, 0, 1, 3);
    g->setColumnStretch(3, 1);
    // The cast is unchecked: it relies on the base form having a QVBoxLayout as its main layout.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    // The filters go in behind the base form's first item, and the model choice right behind them
    // at position 2; swapping the two calls would change the positions.
    principal->insertLayout(1, g);
    principal->insertWidget(2, rgModeloRelatorio);
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(Label4, &QLabel::linkActivated, this, [this] { Label4Click(); });
    Handlers::connect(LabelProduto, &QLabel::linkActivated, this, [this] { LabelProdutoClick(); });
}

// Returns a fragment that starts with "and", so it can only be appended to an existing where
// clause. Customer 25 with the other codes at * adds " and CC.ID_Cliente = 25" after the company
// test. The sale option is not part of it and travels to the query as a separate argument.
QString TfParamRelConsignadoCliente::Condicao() const
{
    // A typed code is a whole number or it is refused: it never reaches the query as text.
    auto codigo = [](const QLineEdit *e, const QString &nome) -> QString {
        const QString t = e->text().trimmed();
        // An empty result means "no restriction", and the callers below then add no clause.
        if (t == kTodos)
            return {};
        bool ok = false;
        const int id = t.toInt(&ok);
        // An empty box, "12a" and a number too large for an int all fail the conversion; only *
        // stands for everyone.
        if (!ok) {
            Messages::warning(QStringLiteral("Atenção...\rO Código %1 deve ser um número ou * para todos.").arg(nome));
            // The code relies on this call not returning: a failed toInt leaves 0, and the filter
            // would go on to look for code 0.
            abortSilently();
        }
        return QString::number(id);
    };
    QString w = QStringLiteral("  and CC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // The codes are checked in the order customer, seller, product, and the first bad one ends the
    // check, so the user sees one warning at a time.
    if (const QString c = codigo(edtCodigoCliente, QStringLiteral("do Cliente")); !c.isEmpty())
        w += QStringLiteral(" and CC.ID_Cliente = ") + c;
    if (const QString c = codigo(edtCodigoVendedor, QStringLiteral("do Vendedor(a)")); !c.isEmpty())
        w += QStringLiteral(" and CC.ID_Vendedor = ") + c;
    if (const QString c = codigo(edtCodigoProduto, QStringLiteral("do Produto")); !c.isEmpty())
        w += QStringLiteral(" and P.ID = ") + c;
    // With 10 lent and 4 returned the item stays, as 6 > 0; with 10 returned it drops out.
    if (cboxMostrarApenasSaldo->isChecked())
        w += QStringLiteral(" and ((cc.QUANTIDADE - cc.QUANT_DEVOLVIDA) > 0) ");
    w += QStringLiteral("   and cc.EXCLUIDO <> 'S'  and cc.STATUS = 'C'   ");
    return w;
}

// Describes the filters from the same widgets as Condicao, but with the code as typed: "007" is
// printed so, while the query uses 7. Filters left at * are not mentioned.
QString TfParamRelConsignadoCliente::Legenda() const
{
    QString t = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    const std::pair<const QLineEdit *, const char *> filtros[] = {
        {edtCodigoCliente, " | Cliente = "}, {edtCodigoVendedor, " | Vendedor(a) = "}, {edtCodigoProduto, " | Produto = "}};
    for (const auto &[e, rotulo] : filtros)
        if (e->text().trimmed() != kTodos)
            t += QString::fromUtf8(rotulo) + e->text().trimmed();
    if (cboxMostrarApenasSaldo->isChecked())
        t += QStringLiteral(" | Somente com saldo.");
    if (cboxGerouVenda->isChecked())
        t += QStringLiteral(" | Somente que gerou venda.");
    return t;
}

// Models 0 and 2 share the detailed query because they differ only in layout; model 1 needs the
// summary one, which fills another data set.
void TfParamRelConsignadoCliente::GerarConsultaSQL()
{
    const QString w = Condicao();
    if (rgModeloRelatorio->itemIndex() == 1)
        salesReportsData().SelecionarRelConsignadoClienteResumo(dtpInicio->date(), dtpFim->date(), w, cboxGerouVenda->isChecked());
    else
        salesReportsData().SelecionarRelConsignadoCliente(dtpInicio->date(), dtpFim->date(), w, cboxGerouVenda->isChecked());
}

// The order matters: base class handling, a check of the codes, the query, then the report, which
// reads the data set the query has just filled.
void TfParamRelConsignadoCliente::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    const QString w = Condicao(); // a bad code is refused before the wait program starts
    Q_UNUSED(w);
    consultaComEspera([this] {
        GerarConsultaSQL();
        return true;
    });
    // An empty result previews an empty report.
    switch (rgModeloRelatorio->itemIndex()) {
    // Each report lives only inside its case block, so the caption has to be set between its
    // construction and the modal preview.
    case 1: {
        TfRelConsignadoCliVendResumo rel;
        rel.rlMensagem->Caption = Legenda();
        rel.PreviewModal(this);
        break;
    }
    case 2: {
        TfRelConsignadoCliente rel;
        rel.rlMensagem->Caption = Legenda();
        rel.PreviewModal(this);
        break;
    }
    // Index 0 and anything unexpected come here, matching the else branch of GerarConsultaSQL, so
    // the detailed report always meets the detailed query.
    default: {
        TfRelConsignadoCliVendedor rel;
        rel.rlMensagem->Caption = Legenda();
        rel.PreviewModal(this);
        break;
    }
    }
}

void TfParamRelConsignadoCliente::bbLocalizaClienteClick()
{
    // The unique_ptr hands ownership of the search screen to the helper. The form is also its Qt
    // parent, but a child deleted first removes itself from that parent.
    ReportSelectors::localizar(std::make_unique<TfConsultaCliente>(this), partyLookups().cdsConsCliente,
                               edtCodigoCliente, LClienteDescricao, QStringLiteral("NOME"), false);
}

void TfParamRelConsignadoCliente::bbLocalizaVendedorClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaVendedor>(this), partyLookups().cdsConsVendedor,
                               edtCodigoVendedor, LVendedorDescricao, QStringLiteral("NOME"), false);
}

void TfParamRelConsignadoCliente::bbLocalizaProdutoClick()
{
    // Products are described by DESCRICAOECF, where customers and sellers use NOME.
    ReportSelectors::localizar(std::make_unique<TfConsultaProduto>(this),
                               productsData().cdsConsProduto,
                               edtCodigoProduto, LProdutoDescricao, QStringLiteral("DESCRICAOECF"),
                               false);
}

// Resets code and description together, since otherwise the name of an earlier choice would stand
// beside the *. The seller and product links do the same.
void TfParamRelConsignadoCliente::LabelClienteClick()
{
    edtCodigoCliente->setText(kTodos);
    LClienteDescricao->setText(kSublinhado);
}

void TfParamRelConsignadoCliente::Label4Click()
{
    edtCodigoVendedor->setText(kTodos);
    LVendedorDescricao->setText(kSublinhado);
}

void TfParamRelConsignadoCliente::LabelProdutoClick()
{
    edtCodigoProduto->setText(kTodos);
    LProdutoDescricao->setText(kSublinhado);
}
