/*
 * Lists service orders of a period, in a simple or a detailed layout, on paper or in an export
 * grid. The parameter form turns its filters into an SQL condition, has salesReportsData() fill
 * one of two data sets with it, and then opens a preview or the grid on that data set. The chosen
 * layout in rgModeloRelatorio decides which query runs, which data set is read and which report is
 * shown, so the methods that test it must agree. The report class binds its bands to those same
 * shared data sets, and therefore the query has to run before the preview.
 */
#include "sales/serviceorders/ParamRelOrdemServico.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ReportBands.h"
#include "core/ScreenRegistry.h"
#include "customers/ConsultaVendedor.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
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

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

// The initialiser runs while the program is loading, which is what registers the form; the
// constant itself exists only to force that call.
static const bool registeredTfParamRelOrdemServico = ScreenRegistry::add<TfParamRelOrdemServico>();

using namespace Report;

namespace {

// Serves both as the initial text of the three code fields and as the value that Condicao and
// Legenda compare against to leave a filter out.
const QString kTodos = QStringLiteral("*");
const QString kSublinhado = QStringLiteral("____________________________");

} // namespace

// --- the listings -------------------------------------------------------------------------------

TRelOSResumoDetal::TRelOSResumoDetal(QObject *owner) : TfFormBaseRelatorio(owner)
{
    // Both layouts are built here whichever one is printed later. The bands only name their
    // fields, and the values are read from the data sets when the report is printed.
    setObjectName(QStringLiteral("RelOSResumoDetal"));
    const TextStyle t = plain(7);
    const TextStyle n = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle b = bold(7);
    const TextStyle bn = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    struct Col
    {
        // One entry describes a whole column: position and width, caption, field and number
        // format, and whether it is aligned to the right. Captions carry accents and are read as
        // UTF-8, while field names are plain ASCII.
        double x, w;
        const char *titulo, *campo, *formato;
        bool direita;
    };
    // Simple listing.
    {
        RLReport.orientation = QPageLayout::Landscape;
        RLReport.dataSet = salesReportsData().cdsRelOSResumo;
        Band &titulo = RLReport.addBand(BandType::Title, 14);
        titulo.label({0, 1, 277, 6}, QStringLiteral("Relatório de Ordem de Serviço Resumido"), bold(12, Qt::AlignCenter));
        // Created empty and kept by pointer, because the period and filters are known only to the
        // parameter form, which fills the caption before the preview.
        RLPeriodo = &titulo.label({0, 7.5, 277, 5}, QString(), plain(9, Qt::AlignCenter));
        // The columns have to fit the width of 277 used by the title and the rules: the last one
        // starts at 262 and is 15 wide, ending exactly there. Widening one means shifting those to
        // its right.
        const Col cols[] = {{0, 20, "Data", "DATA", "", false},          {21, 14, "Nº OS", "ID", "", true},
                            {37, 45, "Forma de Pagamento", "DESCRICAO", "", false},
                            {83, 60, "Cliente ", "NOME_CLIENTE", "", false},
                            {144, 40, "Vendedor(a)", "NOME_VENDEDOR", "", false},
                            {185, 20, "Total Bruto", "TOTALBRUTO", "#,##0.00", true},
                            {206, 16, "Acréscimo", "ACRESCIMO", "#,##0.00", true},
                            {223, 16, "Desconto", "DESCONTO", "#,##0.00", true},
                            {240, 20, "Total Liquido", "TOTALLIQUIDO", "#,##0.00", true},
                            {262, 15, "Fechado", "xFechado", "", false}};
        // The heading band is still written to after the detail band has been added, so references
        // returned by addBand must stay valid across later calls.
        Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
        Band &det = RLReport.addBand(BandType::Detail, 4.5);
        // Heading and value take their x and width from the same entry, which keeps them aligned
        // when a column is moved.
        for (const Col &c : cols) {
            cab.text({c.x, 0.5, c.w, 5}, QString::fromUtf8(c.titulo), c.direita ? bn : b);
            det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), c.direita ? n : t, QString::fromLatin1(c.formato));
        }
        cab.line({0, 5.8, 277, 5.8});
        Band &resumo = RLReport.addBand(BandType::Summary, 12);
        resumo.line({0, 0.5, 277, 0.5});
        const std::pair<const char *, const char *> somas[] = {{"Total Bruto", "xTotalBruto"},
                                                               {"Total Acréscimo", "xAcrescimo"},
                                                               {"Total Desconto", "xDesconto"},
                                                               {"Total Líquido", "xTotalLiquido"}};
        // Four boxes of width 38 at steps of 39 start at 120, 159, 198 and 237, so the last ends
        // at 275, inside the 277 of the page rule. A fifth would not fit.
        double x = 120;
        for (const auto &[rot, campo] : somas) {
            resumo.text({x, 1, 38, 4.5}, QString::fromUtf8(rot), bn);
            resumo.sum({x, 5.5, 38, 4.5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"), bn);
            x += 39;
        }
        // Evaluated at print time, since the data set may not hold its rows yet when this
        // constructor runs. It counts records, and gives 0 when the report has no data set.
        resumo.expression({0, 1, 100, 4.5},
                          [](const Context &c) {
                              return QStringLiteral("Quantidade de OS : ")
                                     + QString::number(c.dataSet ? c.dataSet->recordCount() : 0);
                          },
                          b);
    }
    // Detailed listing: one group per order.
    {
        // A second, independent definition beside RLReport. It needs its own header and footer,
        // added by the two calls below at the same width of 277.
        Definition &rel = RLReportDetal;
        rlSistemaDetal = rlSistema;
        rel.orientation = QPageLayout::Landscape;
        rel.dataSet = salesReportsData().cdsRelOSDetal;
        adicionarCabecalho(rel, 277);
        adicionarRodape(rel, 277, &rlSistemaDetal);
        Band &titulo = rel.addBand(BandType::Title, 14);
        titulo.label({0, 1, 277, 6}, QStringLiteral("Relatório de Ordem de Serviço Detalhado"), bold(12, Qt::AlignCenter));
        RLMemo1 = &titulo.label({0, 7.5, 277, 5}, QString(), plain(9, Qt::AlignCenter));
        // The header and the footer further down both name ID, so they open and close the same
        // group; changing the field in one requires changing it in the other. The order's own
        // columns go here, and so print once per order instead of on each item.
        Band &grupo = rel.addBand(BandType::GroupHeader, 17, QStringLiteral("ID"));
        const Col cab[] = {{0, 20, "Data", "DATA", "", false},          {21, 14, "Nº OS", "ID", "", true},
                           {37, 45, "Forma de Pagamento", "DESCRICAO", "", false},
                           {83, 60, "Cliente", "NOME_CLIENTE", "", false},
                           {144, 40, "Vendedor(a)", "NOME_VENDEDOR", "", false},
                           {185, 18, "Acréscimo", "ACRESCIMO", "#,##0.00", true},
                           {204, 18, "Desconto", "DESCONTO", "#,##0.00", true},
                           {223, 22, "Total Liquido", "TOTALLIQUIDO", "#,##0.00", true},
                           {247, 15, "Fechado", "xFechado", "", false}};
        for (const Col &c : cab) {
            grupo.text({c.x, 0.5, c.w, 4.5}, QString::fromUtf8(c.titulo), c.direita ? bn : b);
            grupo.field({c.x, 5, c.w, 4.5}, QString::fromLatin1(c.campo), c.direita ? n : t, QString::fromLatin1(c.formato));
        }
        // These columns are used twice: their captions go into the group header and their values
        // into the detail band, so captions are not repeated for each item. They start at 10 to
        // set the items in from the order's columns.
        const Col linhas[] = {{10, 30, "Cód.Barra", "CODBAR", "", false},
                              {41, 120, "Descrição", "DESCRICAOECF", "", false},
                              {162, 20, "Quantidade", "QUANTIDADE", "0", true},
                              {183, 20, "Preço", "PRECO", "#,##0.00", true},
                              {204, 20, "Acrésc. Item", "VALORACRESCIMO", "#,##0.00", true},
                              {225, 20, "Desc. Item", "VALORDESCONTO", "#,##0.00", true},
                              {246, 24, "Sub-Total", "VALORTOTAL", "#,##0.00", true}};
        Band &det = rel.addBand(BandType::Detail, 9);
        for (const Col &c : linhas) {
            // The header's 17 units hold three rows: order captions from 0.5, order values from 5
            // and these captions from 11 to 15.5, just above the rule at 16. Taller rows need a
            // taller band.
            grupo.text({c.x, 11, c.w, 4.5}, QString::fromUtf8(c.titulo), c.direita ? bn : b);
            det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), c.direita ? n : t, QString::fromLatin1(c.formato));
        }
        grupo.line({10, 16, 277, 16});
        // The service's description takes a second row under the item: it starts at 4.5, where the
        // first row ends, and fills the band's height of 9.
        det.field({45, 4.5, 200, 4.5}, QStringLiteral("DESCRICAOSERVICO"), plain(6.5));
        // Quantity and subtotal belong to the items, so a plain sum is right for them, here per
        // order and again in the summary for the whole listing. The order's own totals cannot be
        // summed in this way.
        Band &rodapeGrupo = rel.addBand(BandType::GroupFooter, 6, QStringLiteral("ID"));
        rodapeGrupo.text({140, 0.5, 40, 4.5}, QStringLiteral("Qtde. de serviços:"), b);
        rodapeGrupo.sum({180, 0.5, 20, 4.5}, QStringLiteral("xQuantidade"), QStringLiteral("0"), bn);
        rodapeGrupo.text({205, 0.5, 40, 4.5}, QStringLiteral("Total Serviço : "), b);
        rodapeGrupo.sum({246, 0.5, 24, 4.5}, QStringLiteral("xSubTotal"), QStringLiteral("#,##0.00"), bn);
        Band &resumo = rel.addBand(BandType::Summary, 12);
        resumo.line({0, 0.5, 277, 0.5});
        resumo.text({0, 1, 30, 4.5}, QStringLiteral("Total Serviços:"), b);
        resumo.sum({30, 1, 20, 4.5}, QStringLiteral("xQuantidade"), QStringLiteral("0"), bn);
        // Addresses of the label members, so that the loop can both create each label and store it
        // in its member. They are labels without text, not sums: an order of three items with a
        // total of 100.00 would enter a sum as 300.00. The sequence must match that of rotulos.
        Label **alvos[] = {&rlTotalBruto, &rlTotalAcrescimo, &rlTotalDesconto, &rlTotalLiquido};
        const char *rotulos[] = {"Total Bruto", "Total Acréscimo", "Total Desconto", "Total Líquido"};
        double x = 120;
        for (int i = 0; i < 4; ++i) {
            resumo.text({x, 1, 38, 4.5}, QString::fromUtf8(rotulos[i]), bn);
            *alvos[i] = &resumo.label({x, 5.5, 38, 4.5}, QString(), bn);
            x += 39;
        }
        // Deferred until printing, when the data set holds the queried rows. The callback keeps
        // this, so the report object must outlive the print.
        rel.beforePrint = [this] { SomarOrdensUmaVez(); };
    }
}

void TRelOSResumoDetal::SomarOrdensUmaVez()
{
    // The order's totals repeat on each of its lines: each order is counted once.
    ClientDataSet *ds = salesReportsData().cdsRelOSDetal;
    // These stay at zero when the data set is not active, so the labels then show formatted zeros
    // rather than an earlier print's values.
    double bruto = 0, acrescimo = 0, desconto = 0, liquido = 0;
    // Remembers the orders already counted, so the result does not depend on an order's lines
    // being next to each other.
    QSet<int> vistas;
    if (ds->active())
        for (int r = 0; r < ds->recordCount(); ++r) {
            // Reads a field by row number, so the loop does not need to step the data set through
            // its records.
            auto v = [&](const char *c) { return ds->valueAt(r, ds->fieldByName(QString::fromLatin1(c))); };
            // With rows of order 7 at 100.00, order 7 again at 100.00 and order 8 at 50.00, the
            // second row is skipped and bruto ends at 150.00 instead of 250.00.
            if (vistas.contains(v("ID").toInt()))
                continue;
            vistas.insert(v("ID").toInt());
            bruto += v("TOTALBRUTO").toDouble();
            acrescimo += v("ACRESCIMO").toDouble();
            desconto += v("DESCONTO").toDouble();
            liquido += v("TOTALLIQUIDO").toDouble();
        }
    const QString f = QStringLiteral("#,##0.00");
    // The four labels were stored by the constructor's alvos loop; a label left out there would be
    // a null or unset pointer here.
    rlTotalBruto->Caption = Format::formatFloat(f, bruto);
    rlTotalAcrescimo->Caption = Format::formatFloat(f, acrescimo);
    rlTotalDesconto->Caption = Format::formatFloat(f, desconto);
    rlTotalLiquido->Caption = Format::formatFloat(f, liquido);
}

// --- the parameters ----------------------------------------------------------------------------------

TfParamRelOrdemServico::TfParamRelOrdemServico(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelOrdemServico"));
    setWindowTitle(QStringLiteral("Relatórios de Ordem de Serviço"));
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada")});
    // Set before the click handler is connected further down, which is why the constructor ends by
    // calling that handler itself.
    rgModeloRelatorio->setItemIndex(0);

    auto *g = new QGridLayout;
    int linha = 0;
    // Builds one filter row and advances linha, so the order of the calls is the order on screen.
    // The label and button pointers are passed by reference because the members are assigned here;
    // the edit and its caption are returned, as just one caller needs the caption.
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
        // The text is a link so that the label emits linkActivated when clicked. The target is a
        // dummy: a QLabel does not open links itself unless told to.
        todos = new QLabel(QStringLiteral("<a href=\"#\">( * ) Para Todos</a>"), this);
        todos->setObjectName(QString::fromLatin1(nomeTodos));
        auto *legenda = new QLabel(QString::fromUtf8(rotulo), this);
        g->addWidget(legenda, linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(botao, linha, 2);
        g->addWidget(descricao, linha, 3);
        g->addWidget(todos, linha++, 4);
        return std::pair{e, legenda};
    };
    edtCodigoCliente = filtro("edtCodigoCliente", "Código do Cliente", LClienteDescricao, "LClienteDescricao",
                              bbLocalizaCliente, "bbLocalizaCliente", LabelCliente, "LabelCliente").first;
    edtCodigoVendedor = filtro("edtCodigoVendedor", "Código Vendedor(a)", LVendedorDescricao, "LVendedorDescricao",
                               bbLocalizaVendedor, "bbLocalizaVendedor", Label4, "Label4").first;
    // Here the caption is kept too, because the whole row is hidden for the simple listing.
    auto produto = filtro("edtCodigoProduto", "Código do Serviço:", LProdutoDescricao, "LProdutoDescricao",
                          bbLocalizaProduto, "bbLocalizaProduto", LabelProduto, "LabelProduto");
    edtCodigoProduto = produto.first;
    lblProduto = produto.second;
    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // Condicao and Legenda test these entries by index, 0 for no filter, 1 for open and 2 for
    // closed, so reordering the list changes what is queried.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Ordem de Serviço Aberto"),
                          QStringLiteral("Ordem de Serviço Fechado")});
    g->addWidget(new QLabel(QStringLiteral("Filtro Status Ordem Serviço:"), this), linha, 0);
    g->addWidget(cboxFiltro, linha++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    // The cast is not checked at run time: the base form must already have installed a
    // QVBoxLayout. Inserting at 1 and then at 2 puts the filters after the base's first item and
    // the layout choice directly below them.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, g);
    principal->insertWidget(2, rgModeloRelatorio);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(Label4, &QLabel::linkActivated, this, [this] { Label4Click(); });
    Handlers::connect(LabelProduto, &QLabel::linkActivated, this, [this] { LabelProdutoClick(); });
    // Brings the service row in line with the initial choice, the simple listing, by hiding it.
    rgModeloRelatorioClick();
}

// Each part begins with "and", so the text can only be appended to an existing where clause whose
// query uses the aliases os and, for the detailed listing, osi. For company 1, customer 15, any
// seller and closed orders it yields the conditions os.id_empresa = 1, os.ID_Cliente = 15 and
// Upper(OS.VALIDADO) = 'S'.
QString TfParamRelOrdemServico::Condicao() const
{
    // A typed code is a whole number or it is refused: it never reaches the query as text.
    auto codigo = [](const QLineEdit *e, const QString &nome) -> QString {
        // An asterisk gives an empty text, which the callers read as no filter. An emptied field
        // is not the same: toInt fails on it and the code is refused. The number is written out
        // again from the integer, so " 0015 " becomes "15".
        const QString t = e->text().trimmed();
        if (t == kTodos)
            return {};
        bool ok = false;
        const int id = t.toInt(&ok);
        if (!ok) {
            Messages::warning(QStringLiteral("Atenção...\rO Código %1 deve ser um número ou * para todos.").arg(nome));
            // Has to leave the method, since id is 0 after a failed conversion and would otherwise
            // be used as a real code.
            abortSilently();
        }
        return QString::number(id);
    };
    // The company condition is unconditional, so no choice of filters can list another company's
    // orders.
    QString w = QStringLiteral("  and os.id_empresa = %1").arg(clientSession().idEmpresa_DM);
    if (const QString c = codigo(edtCodigoCliente, QStringLiteral("do Cliente")); !c.isEmpty())
        w += QStringLiteral(" and os.ID_Cliente = ") + c;
    if (const QString c = codigo(edtCodigoVendedor, QStringLiteral("do Vendedor(a)")); !c.isEmpty())
        w += QStringLiteral(" and os.ID_Vendedor = ") + c;
    // The service field is hidden in the simple listing, so a code left in it is neither applied
    // nor checked there.
    if (rgModeloRelatorio->itemIndex() == 1)
        if (const QString c = codigo(edtCodigoProduto, QStringLiteral("do Serviço")); !c.isEmpty())
            w += QStringLiteral(" and osi.ID_PRODUTO = ") + c;
    // Open means anything other than S, whatever its letter case; index 0 adds no condition and
    // lists both states.
    if (cboxFiltro->currentIndex() == 1)
        w += QStringLiteral(" and Upper(OS.VALIDADO) <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        w += QStringLiteral(" and Upper(OS.VALIDADO) = 'S' ");
    return w;
}

// Puts in words the filters that Condicao applies, for the line under the report's title. The two
// have to change together, or the printed heading would describe a different selection from the
// rows below it.
QString TfParamRelOrdemServico::Legenda() const
{
    QString c = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    switch (cboxFiltro->currentIndex()) {
    case 1:
        c += QStringLiteral(" - Status Ordem de Serviço = Aberto ");
        break;
    case 2:
        c += QStringLiteral(" - Status Ordem de Serviço = Fechado ");
        break;
    // Also covers an index of -1, which a combo box without a selection returns; Condicao adds no
    // status condition in that case either.
    default:
        c += QStringLiteral(" - Status Ordem de Serviço = Aberto e Fechado ");
        break;
    }
    // Prints the code as typed, not the name beside it. Condicao has already refused anything but
    // a number or the asterisk by the time the preview asks for this text.
    if (edtCodigoCliente->text().trimmed() != kTodos)
        c += QStringLiteral(" | Cliente = ") + edtCodigoCliente->text().trimmed();
    if (edtCodigoVendedor->text().trimmed() != kTodos)
        c += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    // Tests the layout as Condicao does, so a hidden service code is not announced as a filter.
    if (rgModeloRelatorio->itemIndex() == 1 && edtCodigoProduto->text().trimmed() != kTodos)
        c += QStringLiteral(" | Serviço = ") + edtCodigoProduto->text().trimmed();
    return c;
}

void TfParamRelOrdemServico::GerarConsultaSQL()
{
    // Built before either query is called, so a refused code leaves the data sets as they were.
    const QString w = Condicao();
    if (rgModeloRelatorio->itemIndex() == 1)
        salesReportsData().SelecionaRelOSDetal(dtpInicio->date(), dtpFim->date(), w);
    else
        salesReportsData().SelecionaRelOSResumo(dtpInicio->date(), dtpFim->date(), w);
}

// Makes the same choice as GerarConsultaSQL. If the two differed, the preview or the grid would
// show the rows of an earlier query.
ClientDataSet *TfParamRelOrdemServico::Resultado() const
{
    return rgModeloRelatorio->itemIndex() == 1 ? salesReportsData().cdsRelOSDetal : salesReportsData().cdsRelOSResumo;
}

void TfParamRelOrdemServico::rgModeloRelatorioClick()
{
    const bool detalhada = rgModeloRelatorio->itemIndex() == 1;
    // The caption is in the list along with the edit, name, link and button, so the row disappears
    // as a whole. Its text is kept and applies again when the detailed listing is chosen.
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigoProduto, LProdutoDescricao, lblProduto, LabelProduto,
                                                       bbLocalizaProduto})
        w->setVisible(detalhada);
}

void TfParamRelOrdemServico::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    const QString w = Condicao(); // a bad code is refused before the wait program starts
    Q_UNUSED(w);
    // GerarConsultaSQL builds the condition a second time, from the same fields.
    consultaComEspera([this] {
        GerarConsultaSQL();
        return true;
    });
    ClientDataSet *ds = Resultado();
    // Activity is tested first, so isEmpty is not asked of a data set the query did not open.
    // Stopping here avoids previewing a report without rows.
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        abortSilently();
    }
    // A local object that owns both definitions and their labels, so each preview has to finish
    // before this method returns. It is created anew for each preview, so no caption remains from
    // the last one.
    TRelOSResumoDetal rel;
    if (rgModeloRelatorio->itemIndex() == 1) {
        // The constructor leaves this caption empty; set after the preview, it would come too late
        // to be printed.
        rel.RLMemo1->Caption = Legenda();
        // Puts the data set back on its first record before the report starts reading it.
        ds->first();
        previewReport(rel.RLReportDetal, this);
    } else {
        rel.RLPeriodo->Caption = Legenda();
        ds->first();
        rel.PreviewModal(this);
    }
}

void TfParamRelOrdemServico::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // No separate check of the codes is needed, since this call builds the condition before it
    // queries. Unlike the preview, the grid is opened even when no row was found.
    GerarConsultaSQL();
    showGradeExportacaoOffice(Resultado(), this);
}

void TfParamRelOrdemServico::bbLocalizaClienteClick()
{
    // The dialog is passed as a unique_ptr, so its ownership leaves this method. The remaining
    // arguments name the data set and field for the selection and the two widgets of this filter
    // row, which must belong together.
    ReportSelectors::localizar(std::make_unique<TfConsultaCliente>(this), partyLookups().cdsConsCliente,
                               edtCodigoCliente, LClienteDescricao, QStringLiteral("NOME"), false);
}

void TfParamRelOrdemServico::bbLocalizaVendedorClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaVendedor>(this), partyLookups().cdsConsVendedor,
                               edtCodigoVendedor, LVendedorDescricao, QStringLiteral("NOME"), false);
}

void TfParamRelOrdemServico::bbLocalizaProdutoClick()
{
    auto consulta = std::make_unique<TfConsultaProduto>(this);
    // Set through the concrete type before the pointer is moved away, because consulta is empty
    // after the move. It keeps the search in line with this filter, which is meant for services.
    consulta->bSomenteServicos = true;
    ReportSelectors::localizar(std::move(consulta), productsData().cdsConsProduto, edtCodigoProduto,
                               LProdutoDescricao, QStringLiteral("DESCRICAOECF"), false);
}

void TfParamRelOrdemServico::LabelClienteClick()
{
    // Code and name are separate widgets, so both are reset together; otherwise the old customer's
    // name would remain beside a filter that now takes all.
    edtCodigoCliente->setText(kTodos);
    LClienteDescricao->setText(kSublinhado);
}

void TfParamRelOrdemServico::Label4Click()
{
    edtCodigoVendedor->setText(kTodos);
    LVendedorDescricao->setText(kSublinhado);
}

void TfParamRelOrdemServico::LabelProdutoClick()
{
    edtCodigoProduto->setText(kTodos);
    LProdutoDescricao->setText(kSublinhado);
}
