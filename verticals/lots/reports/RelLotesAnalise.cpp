/*
 * Builds two landscape layouts over the same lot rows, grouped by block: the analysis and the
 * analysis with amounts received and to receive. The constructor reads the development's picture
 * and calls montar once per layout, which places titles, fields and sums from a column table and
 * returns the labels the caller fills in before previewing. Row colours are worked out when a
 * layout starts printing and handed out one per detail row. The lot rows must be loaded before
 * construction, since the picture is chosen from the current row.
 */
#include "verticals/lots/reports/RelLotesAnalise.h"

#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "verticals/lots/DMLoteamentoClient.h"
#include "verticals/lots/reports/RelLotesCores.h"

#include <QDate>

namespace {

constexpr double kLargura = 277; // landscape A4 within the margins

// One printed column. The tables below fill it by position, so a new member belongs at the end,
// with a default, or every row has to change.
struct Coluna
{
    const char16_t *titulo;  // "\n" splits a title in two lines
    const char *campo;
    double largura;
    const char *formato;     // number pattern; empty: the field's text
    // True gives a cell that takes its row's colour; false gives an ordinary field that keeps its
    // own.
    bool colorida;
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignRight | Qt::AlignVCenter;
};

// These two must stand above the tables that use them, because statics in one file are initialised
// in order of definition.
const Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// Left to right in printing order. The widths add up to 275, within the 277 of kLargura; montar
// doesn't check this, so widening one column means narrowing another.
const Coluna kAnalise[] = {
    {u"Lote Nº", "LOTE_NUM", 12, "", true, false, kEsquerda},
    {u"Área Lote", "AREA", 17, "#,##0.00", true},
    {u"Valor m²", "VALOR_METRO2", 17, "#,##0.00", true},
    {u"Valor do Lote", "xValor_Lote", 22, "#,##0.00", true},
    {u"Cliente", "NOMECLIENTE", 46, "", true, false, kEsquerda},
    {u"Vendedor / Corretor", "NOMEVENDEDOR", 38, "", false, false, kEsquerda},
    {u"Status", "xStatus", 19, "", true, true, kEsquerda},
    {u"Plano de \nPagamento", "QUANTIDADE_PARCELAS", 15, "", true, false, kCentro},
    {u"Entrada", "xValor_Entrada", 22, "#,##0.00", true},
    {u"Valor das\nParcelas", "xValor_Parcela", 21, "#,##0.00", true},
    {u"Valor Financiado", "xValor_Financiado", 25, "#,##0.00", false, true},
    {u"Comissão", "xComissaoPaga", 21, "#,##0.00", false},
};

// Adds the open balance and the received and receivable amounts, and leaves out the seller and the
// commission to make room. The widths add up to 272 of the 277 available.
const Coluna kValores[] = {
    {u"Lote Nº", "LOTE_NUM", 11, "", true, false, kEsquerda},
    {u"Área Lote", "AREA", 16, "#,##0.00", true},
    {u"Valor m²", "VALOR_METRO2", 16, "#,##0.00", true},
    {u"Valor do Lote", "xValor_Lote", 21, "#,##0.00", true},
    {u"Cliente", "NOMECLIENTE", 50, "", false, false, kEsquerda},
    {u"Status", "xStatus", 18, "", true, true, kEsquerda},
    {u"Entrada", "xValor_Entrada", 20, "#,##0.00", true},
    {u"Plano de \nPagamento", "QUANTIDADE_PARCELAS", 13, "", true, false, kCentro},
    {u"Valor das\nParcelas", "xValor_Parcela", 19, "#,##0.00", true},
    {u"Valor Financiado", "xValor_Financiado", 22, "#,##0.00", false, true},
    {u"Saldo Aberto", "xSaldoAbertoAReceber", 22, "#,##0.00", true},
    {u"Valor Recebido", "xValorRecebido", 22, "#,##0.00", false},
    {u"Valor à Receber", "xValorAReceber", 22, "#,##0.00", false},
};

// The columns each layout sums per block (the lot's price first) and over the report (without
// the price).
const char *const kSomasAnalise[] = {"xValor_Lote", "xValor_Entrada", "xValor_Parcela",
                                     "xValor_Financiado", "xComissaoPaga"};
// Each name must also be a field of the matching column table: the sums take their place from it,
// and an unknown name would get an empty rectangle at the left edge.
const char *const kSomasValores[] = {"xValor_Lote",          "xValor_Entrada",
                                     "xValor_Parcela",       "xValor_Financiado",
                                     "xSaldoAbertoAReceber", "xValorRecebido",
                                     "xValorAReceber"};

} // namespace

// The order matters: the picture is loaded first because montar draws it, and the page setup is
// done before the bands are added. Without the lots data module the dataset is null and both
// layouts are still built.
TfRelLotesAnalise::TfRelLotesAnalise(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLotesAnalise"));
    ClientDataSet *lotes = DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr;
    setDataSet(lotes);
    rlSistema2 = rlSistema;

    // The picture of the development of the row the caller stands on.
    if (lotes && lotes->active() && !lotes->isEmpty()
        && DMLoteamentoClient->SelecionarFoto_Empreendimento(
            QStringLiteral(" AND ID = :pa0 AND ID_EMPRESA = :pa1"),
            {lotes->fieldByName(QStringLiteral("ID_EMPREENDIMENTO"))->value(),
             lotes->fieldByName(QStringLiteral("ID_EMPRESA"))->value()})) {
        // Reached only when there is a current row and its development was found; otherwise the
        // image stays null and montar leaves its place blank.
        fotoEmpreendimento.loadFromData(
            DMLoteamentoClient->cdsFoto_Empreendimento->fieldByName(QStringLiteral("FOTO"))->asBytes());
    }

    // Both layouts have their own landscape header and footer.
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    RLReport.orientation = QPageLayout::Landscape;
    // The second layout gets its title, margins and dataset one by one here; the title and margins
    // are copied so that both print alike.
    RLReportValores.title = RLReport.title;
    RLReportValores.orientation = QPageLayout::Landscape;
    RLReportValores.margins = RLReport.margins;
    RLReportValores.dataSet = lotes;

    // The returned pointers lead to labels inside this layout. They are copied to the public
    // members so that the caller can write captions without knowing the bands.
    Rotulos a = montar(RLReport, false, m_coresAnalise);
    rlNomeFantasia = a.nomeFantasia;
    rlRazaoSocial = a.razaoSocial;
    rlEndereco = a.endereco;
    rlSiteEmail = a.siteEmail;
    rlQuantidadeDisp = a.quantidade;
    rlQuantidadeVendidaDisp = a.quantidadeVendida;
    rlQuantidadeAVenderDisp = a.quantidadeAVender;
    rlTotalCustoDisp = a.totalCusto;
    rlTotalCustoVendidoDisp = a.totalCustoVendido;
    rlTotaCustoAVenderDisp = a.totaCustoAVender;
    adicionarRodape(RLReport, kLargura, &rlSistema);

    // Same steps for the second layout, with its own colour state, so printing one layout doesn't
    // disturb the row position of the other.
    Rotulos v = montar(RLReportValores, true, m_coresValores);
    rlNomeFantasiaValores = v.nomeFantasia;
    rlRazaoSocialValores = v.razaoSocial;
    rlEnderecoValores = v.endereco;
    rlSiteEmailValores = v.siteEmail;
    rlQuantidadeDispValores = v.quantidade;
    rlQuantidadeVendidaDispValores = v.quantidadeVendida;
    rlQuantidadeAVenderDispValores = v.quantidadeAVender;
    rlTotalCustoDispValores = v.totalCusto;
    rlTotalCustoVendidoDispValores = v.totalCustoVendido;
    rlTotaCustoAVenderDispValores = v.totaCustoAVender;
    // Each footer is given its own variable, so this call leaves the first layout's rlSistema
    // alone.
    adicionarRodape(RLReportValores, kLargura, &rlSistema2);
}

// Adds all bands but the footer to the given layout. The print hooks keep references to cores and
// to this object, so cores must be a member that lives as long as the layout, and the report
// object must stay where it is.
TfRelLotesAnalise::Rotulos TfRelLotesAnalise::montar(Report::Definition &relatorio, bool valores,
                                                     Cores &cores)
{
    using namespace Report;
    Rotulos r{};

    // Header: the company's logo and names, the title and the development, its picture.
    Band &cabecalho = relatorio.addBand(BandType::PageHeader, 29);
    QImage logo;
    // The logo is optional: with no company row, no LOGO field or bytes that don't decode, the
    // image stays null and is skipped. The texts beside it start at 30 either way.
    if (cdsEmpresa && cdsEmpresa->active() && !cdsEmpresa->isEmpty()) {
        if (const Field *f = cdsEmpresa->findField(QStringLiteral("LOGO")))
            logo.loadFromData(f->asBytes());
    }
    if (!logo.isNull())
        cabecalho.image({0, 1, 28, 22}, logo);
    // These four start empty and print blank unless the caller sets their captions.
    r.nomeFantasia = &cabecalho.label({30, 1, 110, 5.5}, {}, bold(10));
    r.razaoSocial = &cabecalho.label({30, 7, 110, 4.5}, {}, plain(8));
    r.endereco = &cabecalho.label({30, 12, 110, 4.5}, {}, plain(8));
    r.siteEmail = &cabecalho.label({30, 17, 110, 4.5}, {}, plain(8));
    RelLotesCores::titulo(
        cabecalho, {142, 1, 103, 7},
        [](const Context &) { return QStringLiteral("Análise do Empreendimento"); }, 13,
        Qt::AlignCenter);
    // Passes a function instead of a text, so the development's name is obtained while printing,
    // from the context the report supplies.
    RelLotesCores::titulo(cabecalho, {142, 9, 103, 6}, RelLotesCores::nomeEmpreendimento, 11,
                          Qt::AlignCenter);
    if (valores) {
        // Uses the data module's clock and falls back to this machine's date when there is no
        // module. The text is fixed at construction, so a report kept open past midnight still
        // shows the earlier day.
        const QDate hoje = DMClient2 ? DMClient2->agora().date() : QDate::currentDate();
        cabecalho.text({142, 18, 103, 5},
                       QStringLiteral("Valores até dia : ") + hoje.toString(QStringLiteral("dd/MM/yyyy")),
                       bold(9, Qt::AlignRight | Qt::AlignVCenter));
    }
    // The picture spans 247 to 277, flush with the right margin and clear of the titles, which end
    // at 245.
    if (!fotoEmpreendimento.isNull())
        cabecalho.image({247, 1, 30, 22}, fotoEmpreendimento);
    cabecalho.line({0, 28, kLargura, 28});

    // One group per block: its title and the column titles, its lots, its sums.
    const Coluna *colunas = valores ? kValores : kAnalise;
    // The count must come from the same table as the pointer above, as the loop below has no other
    // bound.
    const size_t quantas = valores ? std::size(kValores) : std::size(kAnalise);
    // The 15 of height hold the block's name at the top and up to two lines of column titles,
    // closed by the rule at 14.5.
    Band &quadra = relatorio.addBand(BandType::GroupHeader, 15, QStringLiteral("QUADRA"));
    RelLotesCores::titulo(
        quadra, {0, 1, 16, 5}, [](const Context &) { return QStringLiteral("Quadra :"); }, 10);
    RelLotesCores::titulo(
        quadra, {16, 1, 40, 5}, [](const Context &c) { return c.text(QStringLiteral("QUADRA")); },
        10);
    Band &detalhe = relatorio.addBand(BandType::Detail, 4.5);
    Band &somaQuadra = relatorio.addBand(BandType::GroupFooter, 7, QStringLiteral("QUADRA"));
    somaQuadra.line({0, 0.5, kLargura, 0.5});

    std::map<QString, QRectF> lugar; // where each column stands, for its sums
    double x = 0;
    for (size_t i = 0; i < quantas; ++i) {
        const Coluna &c = colunas[i];
        const QString titulo = QString::fromUtf16(c.titulo);
        const QStringList linhas = titulo.split(QLatin1Char('\n'));
        for (int l = 0; l < linhas.size(); ++l) {
            // Single titles sit at 10. A split one puts its lines at 6.5 and 6.5 + 3.5 = 10, so
            // the last line is level with its neighbours; a third line would fall at 13.5 and run
            // across the rule.
            const double y = linhas.size() == 1 ? 10 : 6.5 + l * 3.5;
            quadra.text({x, y, c.largura - 1, 3.5}, linhas[l], bold(7, c.alinhamento));
        }
        TextStyle estilo = c.negrito ? bold(7, c.alinhamento) : plain(7, c.alinhamento);
        // Coloured cells are also remembered in cores.colunas, since the detail hook has to change
        // their colour before each row. The width is 1 less than the column's to leave a gap.
        if (c.colorida)
            cores.colunas.push_back(&RelLotesCores::campo(detalhe, {x, 0, c.largura - 1, 4.5},
                                                          QLatin1String(c.campo), estilo,
                                                          QLatin1String(c.formato)));
        else
            detalhe.field({x, 0, c.largura - 1, 4.5}, QLatin1String(c.campo), estilo,
                          QLatin1String(c.formato));
        // Recorded by field name so that both the block sums and the general total can line up
        // under the column.
        lugar[QLatin1String(c.campo)] = QRectF(x, 0, c.largura - 1, 4.5);
        x += c.largura;
    }
    quadra.line({0, 14.5, kLargura, 14.5});

    // Copied into a vector because the two lists differ in length and the loops below need one
    // type for either.
    const auto somas = valores ? std::vector<const char *>(std::begin(kSomasValores), std::end(kSomasValores))
                               : std::vector<const char *>(std::begin(kSomasAnalise), std::end(kSomasAnalise));
    // The caption takes the 30 to the left of the price column. In the analysis that column starts
    // at 12 + 17 + 17 = 46, so the caption runs from 16 to 46.
    const QRectF precoLote = lugar[QStringLiteral("xValor_Lote")];
    somaQuadra.text({precoLote.x() - 30, 1.5, 30, 4.5}, QStringLiteral("Total Quadra : "),
                    bold(7, Qt::AlignRight | Qt::AlignVCenter));
    for (const char *campo : somas) {
        const QRectF at = lugar[QLatin1String(campo)];
        somaQuadra.sum({at.x(), 1.5, at.width(), 4.5}, QLatin1String(campo),
                       QStringLiteral("#,##0.00"), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    }

    // Each row takes the colour worked out for it when the layout starts printing.
    relatorio.beforePrint = [this, &cores, valores] {
        // Worked out again at each print start, from the rows as they are then. The layout is
        // passed along with the dataset, and a missing dataset gives an empty list.
        cores.linhas = dsRel() ? RelLotesCores::coresDasLinhas(
                                     *dsRel(), valores ? RelLotesCores::Leiaute::Valores
                                                       : RelLotesCores::Leiaute::Analise)
                               : std::vector<QColor>();
        // Without this reset a second rendering would go on from the end of the list and print its
        // rows in the fallback black.
        cores.proxima = 0;
    };
    // Takes the next colour for each detail row, so the list must be in the order the rows are
    // printed. A row beyond the list turns black instead of reading past the end, and all coloured
    // cells of a row get the same colour.
    detalhe.beforePrint = [&cores](bool &) {
        const QColor cor = cores.proxima < cores.linhas.size() ? cores.linhas[cores.proxima]
                                                               : RelLotesCores::kPreto;
        ++cores.proxima;
        for (RelLotesCores::TextoColorido *e : cores.colunas)
            e->cor = cor;
    };

    // Summary: the caller's totals and the general total of the sums.
    Band &resumo = relatorio.addBand(BandType::Summary, 22);
    resumo.line({0, 1, kLargura, 1});
    const QString entrada = QStringLiteral("xValor_Entrada");
    // The caption ends where the down payment column begins: at 186 in the analysis, so it starts
    // at 146, and at 132 in the values layout, so it starts at 92.
    const QRectF primeira = lugar[entrada];
    resumo.text({primeira.x() - 40, 2.5, 40, 4.5}, QStringLiteral("TOTAL GERAL : "),
                bold(8, Qt::AlignRight | Qt::AlignVCenter));
    for (const char *campo : somas) {
        if (QLatin1String(campo) == QLatin1String("xValor_Lote"))
            continue;
        const QRectF at = lugar[QLatin1String(campo)];
        resumo.sum({at.x(), 2.5, at.width(), 4.5}, QLatin1String(campo), QStringLiteral("#,##0.00"),
                   bold(7, Qt::AlignRight | Qt::AlignVCenter));
    }
    // Places a fixed title 42 wide with its figure right after it, and returns the figure's label
    // so the caller can replace the text. A pair takes 72, so three starting at 0, 90 and 180 end
    // at 252, inside the page.
    const auto total = [&](double xt, double y, const QString &titulo, const QString &valor) {
        resumo.text({xt, y, 42, 5}, titulo, bold(8));
        return &resumo.label({xt + 42, y, 30, 5}, valor, plain(8, Qt::AlignRight | Qt::AlignVCenter));
    };
    // The zeros are starting texts. They are printed as they stand if the report is rendered
    // without the caller having filled in the totals.
    r.quantidade = total(0, 10, QStringLiteral("Quantidade de Lotes :"), QStringLiteral("0"));
    r.quantidadeVendida = total(90, 10, QStringLiteral("Quantidade Vendido :"), QStringLiteral("0"));
    r.quantidadeAVender = total(180, 10, QStringLiteral("Quantidade disponível :"), QStringLiteral("0"));
    r.totalCusto = total(0, 16, QStringLiteral("Total Custo :"), QStringLiteral("0,00"));
    r.totalCustoVendido = total(90, 16, QStringLiteral("Total Custo Vendido :"), QStringLiteral("0,00"));
    r.totaCustoAVender = total(180, 16, QStringLiteral("Total Custo disponível :"), QStringLiteral("0,00"));
    return r;
}

// Renders the values layout to a document without opening a window. Captions must be set
// beforehand, as for the preview.
Report::Document TfRelLotesAnalise::RenderizarValores() const
{
    return Report::render(RLReportValores);
}

// The counterpart of PreviewModal for the second layout, which needs its own call because this
// object holds two report definitions.
void TfRelLotesAnalise::PreviewValoresModal(QWidget *parent) const
{
    previewReport(RLReportValores, parent);
}
