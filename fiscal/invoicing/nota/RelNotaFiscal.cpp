/*
 * Defines three printable layouts of a nota over one item data set: a mirror, a wider landscape
 * version for checking, and a simple listing. The constructor builds each from a column header
 * band with the nota's data and item titles, a detail band per item and a summary with the total
 * quantity. colunasItens keeps titles and item cells aligned, while montarCabecalhoNota draws the
 * header in a full or a short form. Values are fetched when a layout is rendered, so the data set
 * must be filled before Previsualizar is called.
 */
#include "fiscal/invoicing/nota/RelNotaFiscal.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "customers/reports/DMRelClient.h"

using namespace Report;

namespace {

// On A4 this leaves 200 mm of the 210 upright and 287 mm of the 297 sideways, the two widths used
// throughout the layouts below.
const QMarginsF kMargens(5, 5, 5, 5);

// One item column: its title, the field it prints, and its left edge and width in millimetres. The
// tables leave a gap of 1 between neighbours, as with 0 + 22 followed by 23, so widening a column
// means shifting those to its right.
struct Coluna
{
    const char *titulo;
    const char *campo;
    double x, w;
    Qt::Alignment alinhamento;
};

constexpr Qt::Alignment kEsq = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDir = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;

// The item columns of a layout: their titles at the foot of the column header band, one
// line per item in the detail band.
void colunasItens(Band &cabecalho, double y, Band &detalhe, std::initializer_list<Coluna> colunas,
                  double largura)
{
    // Title and cell take x, width and alignment from the same entry, so they cannot drift apart.
    // Titles are decoded as UTF-8 for their accents; field names are plain Latin-1.
    for (const Coluna &c : colunas) {
        cabecalho.text({c.x, y, c.w, 4.5}, QString::fromUtf8(c.titulo), bold(7, c.alinhamento));
        detalhe.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), plain(7, c.alinhamento));
    }
    // The rule lies 4.8 below the top of the titles, just under their 4.5 height. With titles at
    // 64.5 it falls at 69.3, still inside a header band of 70.
    cabecalho.line({0, y + 4.8, largura, y + 4.8});
}

// A header column of the nota: every item row carries the nota's header, so the column header
// band shows the first row's (or the current row's) value.
void campoNota(Band &b, const QRectF &mm, const char *campo, const TextStyle &estilo)
{
    // The name is turned into a QString and captured by value, because the expression is evaluated
    // at rendering, long after this function has returned.
    const QString nome = QString::fromLatin1(campo);
    b.expression(
        mm,
        [nome](const Context &c) {
            const ClientDataSet *ds = c.dataSet;
            // Without a data set or rows the cell stays blank, and so it does below for a field
            // the data set lacks.
            if (!ds || ds->recordCount() == 0)
                return QString();
            const Field *f = ds->findField(nome);
            // A negative row, meaning no item is current yet, is raised to 0, so the header reads
            // the first item. The field formats the value, giving the same text as its own
            // display.
            return f ? f->displayTextOf(ds->valueAt(qMax(c.row, 0), f)) : QString();
        },
        estilo);
}

} // namespace

// Builds the layouts once; the data set pointer is taken here, so DMRelClient has to exist before
// this object. Without it the pointer is null and the header cells print blank.
TfRelNotaFiscal::TfRelNotaFiscal(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaFiscal"));
    ClientDataSet *rel = DMRelClient ? DMRelClient->cdsRelNotaFiscalItem : nullptr;
    setDataSet(rel);
    RLReport.margins = kMargens;

    // --- "Espelho da Nota" ---------------------------------------------------------------------
    {
        // This reference is used again after the detail band has been added, so addBand must not
        // move bands it handed out earlier.
        Band &cab = RLReport.addBand(BandType::ColumnHeader, 70);
        cab.text({0, 1, 200, 6}, QStringLiteral("Espelho - Nota Fiscal ( simples conferencia )"),
                 bold(11, kCentro));
        montarCabecalhoNota(cab, 200, true);
        Band &det = RLReport.addBand(BandType::Detail, 4.5);
        // The columns end at 191 + 8 = 199, within the 200 wide page. Titles start at 64.5, below
        // the tax frame that montarCabecalhoNota closes at 63.
        colunasItens(cab, 64.5, det,
                     {{"Cód.Produto", "CODIGOBARRA", 0, 22, kEsq},
                      {"Descrição Produto/Serviços", "DESCRICAOECF", 23, 42, kEsq},
                      {"NCM/SH", "ITEM_NCM", 66, 14, kEsq},
                      {"CST", "ITEM_CST", 81, 7, kEsq},
                      {"CFOP", "ITEM_CFOP", 89, 9, kEsq},
                      {"Quant.", "ITEM_QUANTIDADE", 99, 11, kCentro},
                      {"Valor Unit.", "ITEM_VALORUNITARIO", 111, 14, kDir},
                      {"Valor Total", "ITEM_VALORTOTAL", 126, 15, kDir},
                      {"B.C. ICMS", "ITEM_BASEICMS", 142, 14, kDir},
                      {"Valor ICMS", "ITEM_VALORICMS", 157, 12, kDir},
                      {"Valor IPI", "ITEM_VALORIPI", 170, 11, kDir},
                      {"ICMS", "ITEM_TAXAICMS", 182, 8, kDir},
                      {"IPI", "ITEM_TAXAIPI", 191, 8, kDir}},
                     200);
        Band &res = RLReport.addBand(BandType::Summary, 30);
        res.line({0, 0.5, 200, 0.5});
        res.text({70, 1, 28, 4.5}, QStringLiteral("Total Quant. :"), bold(7, kDir));
        // Position and width repeat those of the "Quant." column, 99 and 11, to put the total
        // right under it. The sum runs over xItem_Quantidade, not over the ITEM_QUANTIDADE printed
        // in the rows.
        res.sum({99, 1, 11, 4.5}, QStringLiteral("xItem_Quantidade"), QStringLiteral("0.00"), bold(7, kCentro));
        res.text({0, 7, 20, 4.5}, QStringLiteral("FATURA :"), bold(8));
        // The memo is created empty and its address kept in a member, so that the invoice text can
        // be filled in before printing.
        rlFaturas = &res.memo({20, 7, 180, 22}, plain(8, Qt::AlignLeft | Qt::AlignTop));
    }

    // --- "Dados para Conferência" --------------------------------------------------------------
    rlSistema1 = rlSistema;
    // Each layout is a definition of its own, so margins, data set, heading and footer are set
    // again for it; the title alone is copied from the first.
    RLReportConferencia.title = RLReport.title;
    RLReportConferencia.orientation = QPageLayout::Landscape;
    RLReportConferencia.margins = kMargens;
    RLReportConferencia.dataSet = rel;
    adicionarCabecalho(RLReportConferencia, 287);
    adicionarRodape(RLReportConferencia, 287, &rlSistema1);
    {
        Band &cab = RLReportConferencia.addBand(BandType::ColumnHeader, 70);
        cab.text({0, 1, 287, 6},
                 QStringLiteral("Espelho - Nota Fiscal ( simples conferencia detalhada dos produtos )"),
                 bold(11, kCentro));
        montarCabecalhoNota(cab, 287, true);
        Band &det = RLReportConferencia.addBand(BandType::Detail, 4.5);
        // Sideways there is room for the product id, the manufacturer's reference and the long
        // description. The last column ends at 269 + 12 = 281, within 287.
        colunasItens(cab, 64.5, det,
                     {{"ID.Produto", "ITEM_ID_PRODUTO", 0, 14, kEsq},
                      {"Cód.Produto", "CODIGOBARRA", 15, 22, kEsq},
                      {"Ref. Fabricante", "REFFABRICANTE", 38, 20, kEsq},
                      {"Descrição Produto/Serviços", "DESCRICAOLONGA", 59, 62, kEsq},
                      {"Quant.", "ITEM_QUANTIDADE", 122, 12, kCentro},
                      {"Valor Unit.", "ITEM_VALORUNITARIO", 135, 16, kDir},
                      {"Valor Total", "ITEM_VALORTOTAL", 152, 17, kDir},
                      {"B.C. ICMS", "ITEM_BASEICMS", 170, 16, kDir},
                      {"Valor ICMS", "ITEM_VALORICMS", 187, 15, kDir},
                      {"Valor IPI", "ITEM_VALORIPI", 203, 14, kDir},
                      {"ICMS", "ITEM_TAXAICMS", 218, 10, kDir},
                      {"IPI", "ITEM_TAXAIPI", 229, 10, kDir},
                      {"NCM/SH", "ITEM_NCM", 241, 17, kEsq},
                      {"CST", "ITEM_CST", 259, 9, kEsq},
                      {"CFOP", "ITEM_CFOP", 269, 12, kEsq}},
                     287);
        Band &res = RLReportConferencia.addBand(BandType::Summary, 30);
        res.line({0, 0.5, 287, 0.5});
        res.text({90, 1, 30, 4.5}, QStringLiteral("Total Quant. :"), bold(7, kDir));
        // Placed at 122 with width 12, as the "Quant." column of this layout; moving that column
        // means moving this total too.
        res.sum({122, 1, 12, 4.5}, QStringLiteral("xItem_Quantidade"), QStringLiteral("0.00"), bold(7, kCentro));
        res.text({0, 7, 20, 4.5}, QStringLiteral("FATURA :"), bold(8));
        rlFaturasConferencia = &res.memo({20, 7, 260, 22}, plain(8, Qt::AlignLeft | Qt::AlignTop));
    }

    // --- "Listagem Simples" ------------------------------------------------------------------
    RLListagemSimples.title = RLReport.title;
    RLListagemSimples.margins = kMargens;
    RLListagemSimples.dataSet = rel;
    adicionarCabecalho(RLListagemSimples, 200);
    // No system label is passed for this footer, unlike in the conference layout, which hands over
    // rlSistema1.
    adicionarRodape(RLListagemSimples, 200, nullptr);
    {
        Band &cab = RLListagemSimples.addBand(BandType::ColumnHeader, 36);
        cab.text({0, 1, 200, 6}, QStringLiteral("Nota Fiscal ( Listagem simples )"), bold(11, kCentro));
        // The short header leaves out status, payment, carrier, operation and the tax frame, which
        // is why this band is 36 high instead of 70.
        montarCabecalhoNota(cab, 200, false);
        Band &det = RLListagemSimples.addBand(BandType::Detail, 4.5);
        colunasItens(cab, 30.5, det,
                     {{"Cód.Produto", "CODIGOBARRA", 0, 28, kEsq},
                      {"Descrição Produto/Serviços", "DESCRICAOECF", 29, 90, kEsq},
                      {"Quant.", "ITEM_QUANTIDADE", 120, 20, kCentro},
                      {"Valor Unit.", "ITEM_VALORUNITARIO", 141, 28, kDir},
                      {"Valor Total", "ITEM_VALORTOTAL", 170, 30, kDir}},
                     200);
        Band &res = RLListagemSimples.addBand(BandType::Summary, 6);
        res.line({0, 0.5, 200, 0.5});
        res.text({90, 1, 29, 4.5}, QStringLiteral("Total Quant. :"), bold(7, kDir));
        res.sum({120, 1, 20, 4.5}, QStringLiteral("xItem_Quantidade"), QStringLiteral("0.00"), bold(7, kCentro));
    }
}

// Writes the nota's header from y = 8 downwards, moving y on after each line. The short form
// returns early with the issue date and two totals; the full form goes on to the tax frame.
// Callers place their item titles at a fixed height, so a line added here has to be matched by
// their offsets and band heights.
void TfRelNotaFiscal::montarCabecalhoNota(Band &b, double largura, bool completo)
{
    const TextStyle r = bold(8);
    const TextStyle v = plain(8);
    const TextStyle vd = plain(8, kDir);
    // Label and value side by side: the value starts where the label's width ends, so "Numero :"
    // at 0 with width 18 puts its value at 18.
    auto par = [&](double x, double y, double wr, double wv, const char *rotulo, const char *campo,
                   const TextStyle &estilo) {
        b.text({x, y, wr, 4.5}, QString::fromUtf8(rotulo), r);
        campoNota(b, {x + wr, y, wv, 4.5}, campo, estilo);
    };
    double y = 8;
    par(0, y, 18, 25, "Numero :", "NUMERO", v);
    par(45, y, 12, 12, "Série :", "SERIE", v);
    par(72, y, 28, 20, "Tipo Operação :", "xTipoOperacao", v);
    if (completo) {
        par(122, y, 13, 20, "Status -", "xStatusNota", v);
        par(156, y, 22, 22, "Forma Pagto.", "xFormaPagamento", v);
    }
    y += 5;
    // Both partner lines say "Fornecedor:", on entry and exit notas alike; the first one is
    // the company.
    b.text({0, y, 20, 4.5}, QStringLiteral("Fornecedor:"), r);
    campoNota(b, {20, y, 12, 4.5}, "ID_EMPRESA", v);
    campoNota(b, {33, y, 100, 4.5}, "NOMEFANTASIA_EMP", v);
    y += 5;
    b.text({0, y, 20, 4.5}, QStringLiteral("Fornecedor:"), r);
    campoNota(b, {20, y, 12, 4.5}, "ID_FORNECEDOR", v);
    campoNota(b, {33, y, 100, 4.5}, "NOMEFANTASIA", v);
    par(135, y, 9, 30, "CPF:", "CPF", v);
    y += 5;
    par(0, y, 13, 40, "CNPJ :", "CNPJ", v);
    if (!completo) {
        par(60, y, 24, 22, "Data Emissão", "DATA_EMISSAO", v);
        y += 5;
        par(0, y, 42, 25, "Valor Total dos Produtos", "VALOR_TOTAL_PRODUTOS", vd);
        par(80, y, 35, 25, "Valor Total da Nota", "VALOR_TOTAL_NOTA", vd);
        return;
    }
    b.text({60, y, 28, 4.5}, QStringLiteral("Transportadora :"), r);
    campoNota(b, {88, y, 10, 4.5}, "ID_TRANSPORTADORA", v);
    campoNota(b, {99, y, 90, 4.5}, "NOMETRANSPORTADORA", v);
    y += 5;
    b.text({0, y, 38, 4.5}, QStringLiteral("Natureza da Operação"), r);
    campoNota(b, {38, y, 12, 4.5}, "ID_CFOP", v);
    campoNota(b, {51, y, 100, 4.5}, "CFOPCURTA", v);
    y += 5;
    par(0, y, 24, 22, "Data Emissão", "DATA_EMISSAO", v);
    par(50, y, 38, 22, "Data de Saida/Entrada", "DATA_ENTRADA_SAIDA", v);
    par(115, y, 25, 20, "Horas da Saida", "HORA_ENTRADA_SAIDA", v);
    y += 6;
    // In the full form y has reached 39 here, so the frame runs from 39 to 63.
    b.frame({0, y, largura, 24});
    b.text({1, y + 0.5, 60, 4.5}, QStringLiteral("CALCULO DO IMPOSTO :"), r);
    // Six equal boxes per row, so the frame adapts to the page: about 33.3 each on a width of 200
    // and 47.8 on 287.
    const double w = largura / 6;
    // Small caption above, value below. Box (4, 1) on a width of 200 starts at x = 134.3 and y =
    // 39 + 5 + 9.5 = 53.5; its value ends at 62, inside the frame. Since y is captured by
    // reference, it must not change between these calls.
    auto caixa = [&](int col, int linha, const char *rotulo, const char *campo) {
        const double x = col * w + 1;
        const double yy = y + 5 + linha * 9.5;
        b.text({x, yy, w - 2, 4}, QString::fromUtf8(rotulo), plain(6.5));
        campoNota(b, {x, yy + 4, w - 2, 4.5}, campo, vd);
    };
    caixa(0, 0, "Base de Calculo ICMS", "BASE_CALC_ICMS");
    caixa(1, 0, "Valor do ICMS", "VALOR_ICMS");
    caixa(2, 0, "Base de Calculo ICMS ST", "BASE_CALC_ICMS_ST");
    caixa(3, 0, "Valor ICMS ST", "VALOR_ICMS_ST");
    caixa(4, 0, "Valor Total dos Produtos", "VALOR_TOTAL_PRODUTOS");
    caixa(0, 1, "Valor do Frete", "VALOR_FRETE");
    caixa(1, 1, "Valor do Seguro", "VALOR_SEGURO");
    caixa(2, 1, "Desconto", "VALOR_DESCONTO");
    caixa(3, 1, "Outras Desp.Acessórias", "OUTRAS_DESPESAS_ACESSORIAS");
    caixa(4, 1, "Valor do IPI", "VALOR_IPI");
    caixa(5, 1, "Valor Total da Nota", "VALOR_TOTAL_NOTA");
}

// The caller chooses which of the layouts to show by passing its definition; nothing is selected
// or loaded here.
void TfRelNotaFiscal::Previsualizar(const Report::Definition &layout, QWidget *parent)
{
    previewReport(layout, parent);
}
