/*
 * Builds the printed stock and product reports: each constructor attaches one of the data sets
 * held by productsReportsData() and adds bands to RLReport, without opening or filling the data
 * itself. Tabular layouts are described as a Listagem, which monta turns into title, heading,
 * group, detail, footer and summary bands. The daily count and the commercial discount list have
 * headings that do not fit that scheme and place their bands by hand. Several forms share
 * cdsRelProdutos, so what they print depends on the rows it holds when the report runs.
 */
#include "products/stock/ProductReports.h"

#include "products/registry/ProductsReportsData.h"

#include <vector>

namespace {

using namespace Report;

const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
// Line width that titles, rules and group values span. The column widths of a listing must not add
// up to more, since monta neither checks nor scales them.
constexpr double kLargura = 190;

// One column of a listing. Its position is not stored but is the sum of the widths before it, so
// resizing or inserting a column shifts those that follow.
struct Coluna
{
    QString titulo;
    QString campo;
    double largura;
    // Right-aligns heading and value and makes the detail line apply formato; a text column leaves
    // it false and its formato goes unused.
    bool numero = false;
    // Takes effect only while Listagem::somas is on.
    bool soma = false;
    QString formato = QStringLiteral("#,##0.00");
};

// One grouping level; a listing names its levels from the outermost to the innermost, as SETOR
// before SUBSETOR.
struct Grupo
{
    QString campo;
    QString rotulo; // "Setor:"
};

struct Listagem
{
    QString titulo;
    std::vector<Coluna> colunas;
    std::vector<Grupo> grupos;
    // Also replaces the "Total Geral:" caption, because both stand at the left end of the summary
    // line.
    bool contaLinhas = false; // the number of lines in the summary
    bool somas = true;        // sums per group and overall of the summed columns
};

// Titles are decoded as UTF-8 because they carry accents; the field names are plain ASCII.
Coluna texto(const char *titulo, const char *campo, double largura)
{
    return {QString::fromUtf8(titulo), QString::fromLatin1(campo), largura};
}

// A column is summed only on request, so unit prices are normally left out of the totals. To
// change formato a caller must spell out soma too.
Coluna numero(const char *titulo, const char *campo, double largura, bool soma = false,
              const char *formato = "#,##0.00")
{
    return {QString::fromUtf8(titulo), QString::fromLatin1(campo), largura, true, soma,
            QString::fromLatin1(formato)};
}

// Prints the totals at height y of a footer or summary band, in the same format as the detail
// values above them.
void linhaDeSomas(Band &band, const std::vector<Coluna> &colunas, double y)
{
    double x = 0;
    for (const Coluna &c : colunas) {
        if (c.soma)
            band.sum({x, y, c.largura, 5}, c.campo, c.formato, bold(8, kDireita));
        // Unsummed columns advance x as well, or the totals would slide left of their columns. In
        // the detailed daily listing the widths 32, 26, 42, 22 and 22 put the xEstoque total at
        // 144 and the cost total at 166.
        x += c.largura;
    }
}

// The title, the column titles, one group level per grouping field, the lines and the
// sums; answers the title's label.
Label *monta(TfFormBaseRelatorio &rel, const Listagem &l, Label **linhaExtra = nullptr)
{
    // The taller band makes room for the second line, which ends at 13.5.
    Band &titulo = rel.RLReport.addBand(BandType::Title, linhaExtra ? 15 : 9);
    // The label belongs to the band; only its address is handed out, so a caller can change the
    // title after building but must not delete it.
    Label *rotulo = &titulo.label({0, 1, kLargura, 7}, l.titulo, bold(12, Qt::AlignCenter));
    // The second line starts empty and hidden: whoever fills it must also turn visible on.
    if (linhaExtra) {
        *linhaExtra = &titulo.label({0, 8.5, kLargura, 5}, QString(), bold(9, Qt::AlignCenter));
        (*linhaExtra)->visible = false;
    }

    Band &cabecalho = rel.RLReport.addBand(BandType::ColumnHeader, 6);
    // Many narrow columns take a smaller title.
    const double fonte = l.colunas.size() > 7 ? 6.5 : 8;
    double x = 0;
    for (const Coluna &c : l.colunas) {
        cabecalho.text({x, 0.5, c.largura, 5}, c.titulo,
                       bold(fonte, c.numero ? kDireita : Qt::AlignLeft | Qt::AlignVCenter));
        x += c.largura;
    }
    cabecalho.line({0, 5.8, kLargura, 5.8});

    // Group headers are added outermost first. The value takes what the caption of 22 leaves of
    // the line, that is 168.
    for (const Grupo &g : l.grupos) {
        Band &grupo = rel.RLReport.addBand(BandType::GroupHeader, 6, g.campo);
        grupo.text({0, 0.5, 22, 5}, g.rotulo, bold(9));
        grupo.field({22, 0.5, kLargura - 22, 5}, g.campo, bold(9));
    }

    Band &detalhe = rel.RLReport.addBand(BandType::Detail, 5);
    // Starting again from 0 and stepping by the same widths keeps each value under its heading.
    x = 0;
    for (const Coluna &c : l.colunas) {
        if (c.numero)
            detalhe.field({x, 0, c.largura, 5}, c.campo, plain(8, kDireita), c.formato);
        else
            detalhe.field({x, 0, c.largura, 5}, c.campo, plain(8));
        x += c.largura;
    }

    // Without a summed column the footers would hold nothing but a caption, so they are left out
    // even when somas is true.
    const bool temSomas = l.somas && std::any_of(l.colunas.begin(), l.colunas.end(),
                                                 [](const Coluna &c) { return c.soma; });
    if (temSomas) {
        // Footers are added in reverse, so that groups close in the opposite order to their
        // headers: with SETOR and SUBSETOR, the sub-sector footer comes before the sector footer.
        for (auto g = l.grupos.rbegin(); g != l.grupos.rend(); ++g) {
            Band &rodape = rel.RLReport.addBand(BandType::GroupFooter, 7, g->campo);
            rodape.line({0, 0.5, kLargura, 0.5});
            // The caption reads, for example, "Total Setor:" and occupies the first 40, so a
            // summed column has to start beyond that.
            rodape.text({0, 1, 40, 5}, QStringLiteral("Total ") + g->rotulo, bold(8));
            linhaDeSomas(rodape, l.colunas, 1);
        }
    }
    // A listing with neither sums nor a line count gets no summary band here, which leaves the
    // form free to add its own.
    if (temSomas || l.contaLinhas) {
        Band &resumo = rel.RLReport.addBand(BandType::Summary, 8);
        resumo.line({0, 1, kLargura, 1});
        if (l.contaLinhas) {
            // Evaluated with the context given at printing, so it counts the rows present then;
            // without a data set it shows 0.
            resumo.expression({0, 2, 60, 5},
                              [](const Context &c) {
                                  return QStringLiteral("Quantidade de linhas: %1")
                                      .arg(c.dataSet ? c.dataSet->recordCount() : 0);
                              },
                              bold(8));
        } else {
            resumo.text({0, 2, 40, 5}, QStringLiteral("Total Geral:"), bold(8));
        }
        if (temSomas)
            linhaDeSomas(resumo, l.colunas, 2);
    }
    return rotulo;
}

} // namespace

// Each case only describes its layout and the single monta call at the end builds it. There is no
// default, so a new Layout value needs its own case or the report has no title and no columns.
TfRelProdutoEstoqueDia::TfRelProdutoEstoqueDia(Layout layout, QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutoEstoqueDia"));
    setDataSet(productsReportsData().cdsProdutoEstoqueDia);
    Listagem l;
    // Shared by three of the four layouts; the sub-sector one prints no day.
    const Coluna dia = texto("Dia / Hora", "DIA", 32);
    switch (layout) {
    case RLSimples:
        l.titulo = QStringLiteral("Listegem de Estoque Diário - Simples");
        l.colunas = {dia, texto("Descrição Longa", "DESCRICAOLONGA", 100),
                     numero("Estoque do dia", "ESTOQUE", 28), numero("Custo M. do Dia", "PR_CUSTO_MEDIO", 30)};
        // No column of this layout is summed, so the summary holds just the line count.
        l.contaLinhas = true;
        break;
    case RLReport_:
        l.titulo = QStringLiteral("Listegem de Estoque Diário - Detalhado");
        l.colunas = {dia, texto("Código de Barra", "CODBAR", 26), texto("Descrição Curta", "DESCRICAOECF", 42),
                     texto("Ref.Fabricante", "REFFABRICANTE", 22), texto("Setor", "SETOR", 22),
                     numero("Estoque do dia", "xEstoque", 22, true),
                     numero("Pr.Custo Médio do Dia", "xPr_Custo_Medio", 24, true)};
        break;
    case RLSetor:
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Setor");
        l.grupos = {{QStringLiteral("SETOR"), QStringLiteral("Setor:")}};
        l.colunas = {dia, texto("Código de Barra", "CODBAR", 28), texto("Descrição Curta", "DESCRICAOECF", 50),
                     numero("Estoque do dia", "xEstoque", 26, true), numero("Pr.Compra", "xPrCompra", 26, true),
                     numero("Tot. Compra", "xTotalPrCompra", 28, true)};
        break;
    case RLReportSubSetor:
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Sub-Setor");
        // The order here is the order of nesting, so SETOR must stay first.
        l.grupos = {{QStringLiteral("SETOR"), QStringLiteral("Setor:")},
                    {QStringLiteral("SUBSETOR"), QStringLiteral("Sub-Setor:")}};
        l.colunas = {texto("Código de Barra", "CODBAR", 30), texto("Descrição Curta", "DESCRICAOECF", 60),
                     texto("Ref.Fabricante", "REFFABRICANTE", 40), numero("Estoque do dia", "xEstoque", 30, true),
                     numero("Custo Médio", "xPr_Custo_Medio", 30, true)};
        break;
    }
    monta(*this, l);
}

// Laid out by hand because a product's header takes several lines and the detail rows are its
// entries. The nesting is date, product, entry.
TfRelContagemEstoqueDia::TfRelContagemEstoqueDia(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelContagemEstoqueDia"));
    setDataSet(productsReportsData().cdsRelContaEstoqueDia);
    Band &titulo = RLReport.addBand(BandType::Title, 15);
    titulo.text({0, 1, kLargura, 7}, QStringLiteral("Contagem de Estoque Diário"), bold(12, Qt::AlignCenter));
    // Kept in a member with empty text, so that the period can be written after construction.
    rlPeriodo = &titulo.label({0, 8.5, kLargura, 5}, QString(), bold(9, Qt::AlignCenter));

    Band &data = RLReport.addBand(BandType::GroupHeader, 6, QStringLiteral("DATA"));
    data.text({0, 0.5, 15, 5}, QStringLiteral("Data:"), bold(9));
    data.field({15, 0.5, 40, 5}, QStringLiteral("DATA"), bold(9));
    data.line({0, 5.8, kLargura, 5.8});

    // The height of 23 covers identification at 0.5 and 5.5, balances at 10.5, entry headings at
    // 16.5 and a rule at 22; adding a line means raising it.
    Band &produto = RLReport.addBand(BandType::GroupHeader, 23, QStringLiteral("DESCRICAOECF"));
    produto.text({0, 0.5, 18, 5}, QStringLiteral("Produto:"), bold(8));
    // An expression, because one cell joins two fields: ID 15 with description CAFE prints "15 -
    // CAFE".
    produto.expression({18, 0.5, 100, 5},
                       [](const Context &c) {
                           return c.text(QStringLiteral("ID_PRODUTO")) + QStringLiteral(" - ")
                                  + c.text(QStringLiteral("DESCRICAOECF"));
                       },
                       plain(8));
    produto.text({120, 0.5, 25, 5}, QStringLiteral("Cód. Lancto:"), bold(8));
    produto.field({145, 0.5, 15, 5}, QStringLiteral("CODIGO_CONTAGEM"), plain(8));
    produto.field({160, 0.5, 30, 5}, QStringLiteral("FECHADO"), bold(8, kDireita));
    produto.text({0, 5.5, 18, 5}, QStringLiteral("Setor:"), bold(8));
    produto.field({18, 5.5, 80, 5}, QStringLiteral("SETOR"), plain(8));
    produto.field({100, 5.5, 90, 5}, QStringLiteral("OBSERVACAO"), plain(8));
    const std::pair<const char *, const char *> saldos[] = {{"Saldo Inicial:", "SALDO_INICIAL"},
                                                            {"Vendas:", "VENDEU"},
                                                            {"Compras:", "COMPROU"},
                                                            {"Perdas:", "PERDAS"},
                                                            {"Saldo Final:", "SALDO_FINAL"}};
    double x = 0;
    for (const auto &[rotulo, campo] : saldos) {
        produto.text({x, 10.5, 20, 5}, QString::fromUtf8(rotulo), bold(8));
        produto.field({x + 19, 10.5, 16, 5}, QString::fromLatin1(campo), plain(8, kDireita),
                      QStringLiteral("#,##0.000"));
        // At a pitch of 38 the five pairs start at 0, 38, 76, 114 and 152. The last value ends at
        // 152 + 19 + 16 = 187, so a sixth pair would not fit.
        x += 38;
    }
    // These headings sit in the group header, so they come back with every product. Their
    // positions 10, 90 and 130 must match the detail fields below.
    produto.text({10, 16.5, 80, 5}, QStringLiteral("Tipo Lançamento"), bold(8));
    produto.text({90, 16.5, 30, 5}, QStringLiteral("Quantidade"), bold(8, kDireita));
    produto.text({130, 16.5, 40, 5}, QStringLiteral("Hora"), bold(8));
    produto.line({10, 22, kLargura, 22});

    Band &linha = RLReport.addBand(BandType::Detail, 5);
    linha.field({10, 0, 80, 5}, QStringLiteral("TIPOLANCTO"), plain(8));
    linha.field({90, 0, 30, 5}, QStringLiteral("QTDE"), plain(8, kDireita), QStringLiteral("#,##0.000"));
    linha.field({130, 0, 40, 5}, QStringLiteral("DATA_HORA"), plain(8));
}

// The owner-only constructor runs first and this body then lays the listing on the form. rlTitulo
// and rlEmpresa end up pointing at the two title labels, so their text can still change before the
// preview.
TfRelProdutosListagem::TfRelProdutosListagem(Layout layout, bool hidePrices, QObject *owner)
    : TfRelProdutosListagem(owner)
{
    setDataSet(productsReportsData().cdsRelProdutos);
    Listagem l;
    // With contaLinhas also off, monta adds no summary band, so the average markup below is the
    // only one.
    l.somas = false;
    const Coluna custo = numero("Pr.Custo", "PRCUSTO", 22), compra = numero("Pr.Compra", "PRCOMPRA", 22);
    switch (layout) {
    case RLReportSimples:
        l.titulo = QStringLiteral("Listegem de Produtos - Simples");
        // Hiding prices drops the cost and purchase columns, which frees 44, and the description
        // takes 36 of that. The selling price stays.
        l.colunas = {texto("Código de Barra", "CODBAR", 30), texto("Descrição Longa", "DESCRICAOLONGA", hidePrices ? 96 : 60),
                     texto("Ref.Fabricante", "REFFABRICANTE", 34)};
        if (!hidePrices)
            l.colunas.insert(l.colunas.end(), {custo, compra});
        l.colunas.push_back(numero("Pr.Venda", "PRVENDA", 22));
        break;
    case RLReport_:
        l.titulo = QStringLiteral("Listegem de Produtos - Detalhada");
        l.colunas = {texto("Código de Barra", "CODBAR", 22), texto("Descrição Longa", "DESCRICAOLONGA", 36),
                     texto("Ref.Fabricante", "REFFABRICANTE", 16), texto("Setor", "SETOR", 16), custo,
                     compra, numero("Pr.Venda", "PRVENDA", 16), numero("Comissão", "COMISSAO", 12),
                     numero("Markup", "xMarkup", 12), texto("Sub-Setor", "SUBSETOR", 10),
                     texto("Marca / Fabr.", "MARCAFABRICANTE", 10)};
        // Positions 4 and 5 are custo and compra, narrowed from 22 to 16. At 22 the widths would
        // add up to 194 and exceed kLargura; now they make 182. A column inserted before them
        // means changing these indexes.
        l.colunas[4].largura = l.colunas[5].largura = 16;
        break;
    case RLReportVIP:
        l.titulo = QStringLiteral("Listagem de Produtos com Preços - \"Representantes\"");
        l.colunas = {texto("Código de Barra", "CODBAR", 28), texto("Descrição Longa", "DESCRICAOLONGA", 72),
                     texto("Ref.Fabricante", "REFFABRICANTE", 30), numero("VIP", "xTotalVip", 20),
                     numero("Pr.Venda", "PRVENDA", 20), numero("Desc. VIP", "DESCONTO_VIP", 20)};
        break;
    }
    rlTitulo = monta(*this, l, &rlEmpresa);
    // The detailed layout is the one that lists xMarkup, so it alone shows the average.
    if (layout == RLReport_) {
        Band &media = RLReport.addBand(BandType::Summary, 7);
        media.expression({100, 1, 90, 5},
                         [](const Context &c) {
                             const ClientDataSet *ds = c.dataSet;
                             const Field *f = ds ? ds->findField(QStringLiteral("xMarkup")) : nullptr;
                             double soma = 0;
                             const int n = ds ? ds->recordCount() : 0;
                             // Plain mean over the rows, not weighted by price or stock: markups
                             // of 10, 20 and 60 give 30,00. If the field is missing the loop does
                             // not run and the result is 0,00.
                             for (int i = 0; f && i < n; ++i)
                                 soma += ds->valueAt(i, f).toDouble();
                             // Testing n avoids a division by zero on an empty data set. The
                             // explicit locale gives a decimal comma whatever the system settings.
                             return QStringLiteral("Markup médio: %1")
                                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                          .toString(n ? soma / n : 0, 'f', 2));
                         },
                         bold(8, kDireita));
    }
}

// Neither layout has groups, so stock, cost and selling totals appear only in the summary. Any
// value other than RLReport_ takes the summarised branch.
TfRelProdutosEstoque::TfRelProdutosEstoque(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosEstoque"));
    setDataSet(productsReportsData().cdsRelProdutos);
    Listagem l;
    if (layout == RLReport_) {
        l.titulo = QStringLiteral("Listagem de Produtos - Estoque Detalhado");
        // These eleven widths fill exactly 190. More than seven columns also makes monta use the
        // 6.5 heading font, as happens with the eight of the other layout.
        l.colunas = {texto("Código ID", "ID", 14), texto("Código de Barra", "CODBAR", 22),
                     texto("Descrição Curta", "DESCRICAOECF", 34), texto("Ref.Fabricante", "REFFABRICANTE", 18),
                     texto("Setor", "SETOR", 18), numero("Pr.Compra", "PRCUSTO", 14),
                     numero("Pr.Venda", "PRVENDA", 14), numero("Estoque", "xEstoque", 14, true),
                     numero("Est.Minimo", "ESTOQUEMIN", 14), numero("Tot.Venda", "xSubTotalPrVenda", 14, true),
                     numero("Tot.Custo", "xSubTotalPrCusto", 14, true)};
    } else {
        l.titulo = QStringLiteral("Listagem de Produtos - Estoque Resumido");
        l.colunas = {texto("Código de Barra", "CODBAR", 28), texto("Descrição Curta", "DESCRICAOECF", 50),
                     texto("Setor", "SETOR", 26), numero("Pr.Compra", "PRCUSTO", 20),
                     numero("Pr.Venda", "PRVENDA", 20), numero("Estoque", "xEstoque", 16, true),
                     numero("Tot.Custo", "xSubTotalPrCusto", 15, true),
                     numero("Tot.Venda", "xSubTotalPrVenda", 15, true)};
    }
    monta(*this, l);
}

TfRelProdutosSetor::TfRelProdutosSetor(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosSetor"));
    setDataSet(productsReportsData().cdsRelProdutos);
    Listagem l;
    const Grupo setor{QStringLiteral("SETOR"), QStringLiteral("Setor:")};
    // Shared by the sector and sub-sector layouts, which differ only in title and grouping. The
    // widths add up to 185, leaving 5 to spare.
    const std::vector<Coluna> detalhadas = {
        texto("Código ID", "ID", 15), texto("Código de Barra", "CODBAR", 23),
        texto("Descrição Curta", "DESCRICAOECF", 36), texto("Ref.Fabricante", "REFFABRICANTE", 19),
        numero("Pr.Compra", "PRCOMPRA", 15), numero("Pr.Venda", "PRVENDA", 15),
        numero("Estoque", "xEstoque", 15, true), numero("Est.Minimo", "ESTOQUEMIN", 15),
        numero("Tot.Venda", "xSubTotalPrVenda", 16, true), numero("Tot.Compra", "xSubTotalPrCompra", 16, true)};
    switch (layout) {
    case RLReport_:
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Setor Detalhado");
        l.grupos = {setor};
        l.colunas = detalhadas;
        break;
    case RLSetorResumo:
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Setor Resumido");
        l.grupos = {setor};
        l.colunas = {texto("Código de Barra", "CODBAR", 30), texto("Descrição Curta", "DESCRICAOLONGA", 90),
                     numero("Pr.Compra", "PRCOMPRA", 22), numero("Estoque", "xEstoque", 22, true),
                     numero("Tot.Compra", "xSubTotalPrCompra", 26, true)};
        break;
    case RLReportSubSetor:
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Sub-Setor");
        l.grupos = {setor, {QStringLiteral("SUBSETOR"), QStringLiteral("Sub-Setor:")}};
        l.colunas = detalhadas;
        break;
    }
    monta(*this, l);
}

// Both layouts print the same four totals after a first column that names the sector or the
// sub-sector.
TfRelSetorAgrupado::TfRelSetorAgrupado(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelSetorAgrupado"));
    setDataSet(productsReportsData().cdsSetorAgrupado);
    Listagem l;
    const std::vector<Coluna> totais = {numero("Estoque", "xEstoque", 25, true),
                                        numero("Est.Minimo", "xEstoqueMin", 25, true),
                                        numero("Total Pr.Custo", "xTotal_PrCusto", 30, true),
                                        numero("Total Pr.Venda", "xTotal_PrVenda", 30, true)};
    if (layout == RLReport_) {
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Setor");
        // Here a sector is a line, so there is just the overall total. The other layout moves the
        // sector to a group header and so gains a total per sector.
        l.colunas = {texto("Setor", "SETOR", 80)};
    } else {
        l.titulo = QStringLiteral("Listegem de Produtos -Agrupado por Setor e Sub-Setor");
        l.grupos = {{QStringLiteral("SETOR"), QStringLiteral("Setor:")}};
        l.colunas = {texto("Sub-Setor", "SUBSETOR", 80)};
    }
    // Following a first column of 80, the totals start at 80, 105, 130 and 160 in both layouts.
    l.colunas.insert(l.colunas.end(), totais.begin(), totais.end());
    monta(*this, l);
}

// Built by hand because its heading has two levels, which the single heading line of monta cannot
// give. It has no sums and no summary.
TfRelProdutosListagemDesc_Com::TfRelProdutosListagemDesc_Com(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosListagemDesc_Com"));
    setDataSet(productsReportsData().cdsRelProdutos);
    Band &titulo = RLReport.addBand(BandType::Title, 15);
    rlTitulo = &titulo.label({0, 1, kLargura, 7},
                             QStringLiteral("Listagem de Produtos com Preços - \"Representantes\""),
                             bold(12, Qt::AlignCenter));
    // Empty but visible, unlike the second line of monta, so setting its text is enough.
    rlDescricao = &titulo.label({0, 8.5, kLargura, 5}, QString(), bold(9, Qt::AlignCenter));

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 11);
    // Spans the three discount columns, from 120 to 190.
    cabecalho.text({120, 0.5, 70, 5}, QStringLiteral("DESCONTO COMERCIAL"), bold(8, Qt::AlignCenter));
    const std::pair<const char *, double> colunas[] = {{"Código de Barra", 0}, {"Descrição Longa", 28},
                                                       {"Ref.Fabricante", 78}, {"Pr.Venda", 102}};
    // A double holds 102 exactly, so the comparison reliably picks the price column, the one that
    // is 16 wide and right-aligned like its values.
    for (const auto &[t, x] : colunas)
        cabecalho.text({x, 5.5, x == 102 ? 16.0 : 26.0, 5}, QString::fromUtf8(t),
                       bold(8, x == 102 ? kDireita : Qt::AlignLeft | Qt::AlignVCenter));
    cabecalho.text({120, 5.5, 22, 5}, QStringLiteral("Qtd. Acima"), bold(8, kDireita));
    cabecalho.text({144, 5.5, 22, 5}, QStringLiteral("Preço A Prazo"), bold(8, kDireita));
    cabecalho.text({168, 5.5, 22, 5}, QStringLiteral("Preço A Vista"), bold(8, kDireita));
    cabecalho.line({0, 10.8, kLargura, 10.8});

    // These positions repeat those of the heading and must change together with them.
    Band &linha = RLReport.addBand(BandType::Detail, 5);
    linha.field({0, 0, 28, 5}, QStringLiteral("CODBAR"), plain(8));
    linha.field({28, 0, 50, 5}, QStringLiteral("DESCRICAOLONGA"), plain(8));
    linha.field({78, 0, 24, 5}, QStringLiteral("REFFABRICANTE"), plain(8));
    linha.field({102, 0, 16, 5}, QStringLiteral("PRVENDA"), plain(8, kDireita), QStringLiteral("#,##0.00"));
    // The discount columns only for a product that has a commercial discount.
    auto seHouver = [](const char *campo) {
        // Only the pointer is captured. The names passed are string literals, which last for the
        // whole program, so the expression remains valid after the constructor returns. A discount
        // of 0 or less gives an empty cell.
        return [campo](const Context &c) {
            return c.value(QStringLiteral("DESCONTO_COMERCIAL")).toDouble() > 0
                       ? c.text(QString::fromLatin1(campo))
                       : QString();
        };
    };
    // All three cells test the same field, so they print or stay blank together, while PRVENDA
    // prints in either case.
    linha.expression({120, 0, 22, 5}, seHouver("DESCONTO_COMERCIAL"), plain(8, kDireita));
    linha.expression({144, 0, 22, 5}, seHouver("xPreco_DescCom_AP"), plain(8, kDireita));
    linha.expression({168, 0, 22, 5}, seHouver("xPreco_DescCom_AV"), plain(8, kDireita));
}

// The sector is a column here and not a group, so the totals appear once, in the summary, at 85,
// 107 and 129.
TfRelProdutosConsumoMedio::TfRelProdutosConsumoMedio(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosConsumoMedio"));
    setDataSet(productsReportsData().cdsRelProdutos);
    Listagem l;
    l.titulo = QStringLiteral("Listagem de Consumo Médio - Matéria Prima");
    l.colunas = {texto("Código de Barra", "CODBAR", 30), texto("Descrição Curta", "DESCRICAOECF", 55),
                 numero("Consumo", "xConsumo_Medio", 22, true), numero("Total", "xTotal_Consumo", 22, true),
                 numero("Estoque", "xEstoque", 22, true), texto("Setor", "SETOR", 39)};
    monta(*this, l);
}

TfRelProdutoEnderecoAgrupado::TfRelProdutoEnderecoAgrupado(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutoEnderecoAgrupado"));
    setDataSet(productsReportsData().cdsRelProdutoEnderecoAgrupado);
    Listagem l;
    l.titulo = QStringLiteral("Saldo de Estoque Por Endereço");
    // ENDERECO is both the group and a column, so the address repeats on each line under its
    // header.
    l.grupos = {{QStringLiteral("ENDERECO"), QStringLiteral("Endereço:")}};
    // NUMERO uses the mask "0" so that it prints without thousands separators or decimals.
    l.colunas = {texto("Fornecedor", "NOMEFANTASIA", 34), texto("Descrição", "DESCRICAOLONGA", 56),
                 texto("Endereço", "ENDERECO", 26), texto("Uni", "UNIDADEEMBALAGEM", 12),
                 numero("Qtd. Alocada", "SALDO", 22), texto("Lote Armaz.", "NR_ARMAZ_LOTE", 22),
                 numero("NF Entrada", "NUMERO", 18, false, "0")};
    // No column is summed, so there are no totals per address, only the count at the end.
    l.contaLinhas = true;
    monta(*this, l);
}

// Balance and value are totalled for each supplier, captioned "Total Fornecedor:", and again
// overall, at 130 and 160.
TfrmRelProdutoAgrupadoLote::TfrmRelProdutoAgrupadoLote(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("frmRelProdutoAgrupadoLote"));
    setDataSet(productsReportsData().cdsRelProdutoAgrupadoLote);
    Listagem l;
    l.titulo = QStringLiteral("Saldo de Estoque Por Lote");
    l.grupos = {{QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Fornecedor:")}};
    l.colunas = {texto("Ref. Fabricante", "REFFABRICANTE", 36), texto("Descrição", "DESCRICAOLONGA", 80),
                 texto("Uni", "UNIDADE", 14), numero("Qtd. Alocada", "xSaldo", 30, true),
                 numero("Valor Alocada", "xValorTotal", 30, true)};
    monta(*this, l);
}
