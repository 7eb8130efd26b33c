/*
 * Builds two layouts over the same quote data set, a plain listing and one grouped by seller, and
 * shows one of them. The constructor draws both with the same band helpers, so their columns and
 * sums agree. The caller then runs Preparar, which sets the period caption and fills the payment
 * memos, and AgruparPorVendedor if the grouped layout is wanted; Visualizar opens the layout that
 * m_agrupado selects. Both layouts read salesData().cdsOrcamentoRel, which is neither opened nor
 * filtered here.
 */
#include "sales/quotes/RelOrcamentoResumidoPeriodo.h"

#include "core/ReportBands.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "sales/SalesData.h"
#include "data/ClientSession.h"
#include "data/AuxiliaryQueries.h"

#include <tuple>

namespace {

using namespace Report;

// The column captions, one line a quote, the sums (of a seller in its footer, of all at the
// end) and the payment block under the final sums.
void colunas(Band &cabecalho, double y = 0)
{
    // Each entry is left edge, width and caption. Edges and widths repeat those in detalhe, so a
    // column has to be moved in both places, and in somas if it is summed. The last one ends at
    // 175 + 15 = 190, the length of the rules.
    const std::tuple<double, double, const char *> colunas[] = {
        {0, 15, "Data"},          {15, 13, "Nº Orçamento"}, {29, 22, "Forma de Pagamento"},
        {52, 32, "Cliente"},      {85, 20, "Vendedor(a)"},  {106, 15, "Total Bruto"},
        {122, 12, "Acréscimo"},   {135, 12, "Desconto"},    {148, 15, "Total Liquido"},
        {164, 10, "Fechado"},     {175, 15, "Troco"}};
    for (const auto &[x, w, t] : colunas)
        cabecalho.text({x, y + 0.5, w, 5}, QString::fromUtf8(t), bold(6));
    // With y = 0 the rule falls at 5.8 in the 6 high column header; with y = 5 it falls at 10.8 in
    // the 11 high group header. A larger offset needs a higher band.
    cabecalho.line({0, y + 5.8, 190, y + 5.8});
}

void detalhe(Band &detalhe)
{
    const TextStyle texto = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    detalhe.field({0, 0, 15, 4.5}, QStringLiteral("DATA"), texto);
    detalhe.field({15, 0, 13, 4.5}, QStringLiteral("ID"), texto);
    detalhe.field({29, 0, 22, 4.5}, QStringLiteral("FORMAPAGAMENTO"), texto);
    detalhe.field({52, 0, 32, 4.5}, QStringLiteral("NOMEDIZIMISTA"), texto);
    detalhe.field({85, 0, 20, 4.5}, QStringLiteral("NOMEVENDEDOR"), texto);
    detalhe.field({106, 0, 15, 4.5}, QStringLiteral("TOTALBRUTO"), numero, QStringLiteral("#,##0.00"));
    detalhe.field({122, 0, 12, 4.5}, QStringLiteral("ACRESCIMO"), numero, QStringLiteral("#,##0.00"));
    detalhe.field({135, 0, 12, 4.5}, QStringLiteral("DESCONTO"), numero, QStringLiteral("#,##0.00"));
    detalhe.field({148, 0, 15, 4.5}, QStringLiteral("TOTALLIQUIDO"), numero, QStringLiteral("#,##0.00"));
    detalhe.field({164, 0, 10, 4.5}, QStringLiteral("xFechado"), texto);
    detalhe.field({175, 0, 15, 4.5}, QStringLiteral("TROCO"), numero, QStringLiteral("#,##0.00"));
}

// The sums use the edges, widths and field names of detalhe, so each total stands under the column
// it adds up.
void somas(Band &band, const QString &rotulo)
{
    band.line({0, 1, 190, 1});
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    band.text({52, 2, 50, 5}, rotulo, bold(8));
    band.sum({106, 2, 15, 5}, QStringLiteral("TOTALBRUTO"), QStringLiteral("#,##0.00"), total);
    band.sum({122, 2, 12, 5}, QStringLiteral("ACRESCIMO"), QStringLiteral("#,##0.00"), total);
    band.sum({135, 2, 12, 5}, QStringLiteral("DESCONTO"), QStringLiteral("#,##0.00"), total);
    band.sum({148, 2, 15, 5}, QStringLiteral("TOTALLIQUIDO"), QStringLiteral("#,##0.00"), total);
    band.sum({175, 2, 15, 5}, QStringLiteral("TROCO"), QStringLiteral("#,##0.00"), total);
}

// The two memos stand side by side and pair up by line number: line n on the left describes the
// amount on line n on the right. The fixed-width font is what lets the dots of LinhaDescricao and
// the blanks of LinhaValor line up.
std::pair<Memo *, Memo *> blocoPagamentos(Band &resumo)
{
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    return {&resumo.memo({0, 10, 90, 30}, mono), &resumo.memo({90, 10, 50, 30}, mono)};
}

} // namespace

TfRelOrcamentoResumidoPeriodo::TfRelOrcamentoResumidoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumidoPeriodo"));
    setDataSet(salesData().cdsOrcamentoRel);
    const TituloPeriodo titulo =
        adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Orçamento de Venda Resumido"));
    RLTexto = titulo.titulo;
    RLPeriodo = titulo.periodo;
    colunas(RLReport.addBand(BandType::ColumnHeader, 6));
    detalhe(RLReport.addBand(BandType::Detail, 4.5));
    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    somas(resumo, QStringLiteral("Totais"));
    std::tie(RLMemo, RLMemoValor) = blocoPagamentos(resumo);

    // The second layout is a separate definition, so it needs its own title, margins, data set,
    // page header and footer before its bands are added.
    Definition &g = RLReportAgrupaVendedor;
    g.title = RLReport.title;
    g.margins = RLReport.margins;
    g.dataSet = salesData().cdsOrcamentoRel;
    // A copy for this layout's footer: a later change of rlSistema does not reach it.
    rlSistema1 = rlSistema;
    adicionarCabecalho(g, 190);
    adicionarRodape(g, 190, &rlSistema1);
    RLPeriodoAgrupaVendedor =
        adicionarTituloPeriodo(g, QStringLiteral("Relatório de Orçamento de Venda agrupado por Vendedor(a)")).periodo;
    // The header and the footer below name the same field, so the sums of the footer belong to the
    // seller printed in the header.
    Band &vendedor = g.addBand(BandType::GroupHeader, 11, QStringLiteral("NOMEVENDEDOR"));
    vendedor.text({0, 1, 25, 4.5}, QStringLiteral("Vendedor(a) :"), bold(8));
    vendedor.field({25, 1, 120, 4.5}, QStringLiteral("NOMEVENDEDOR"), bold(8));
    // The offset of 5 puts the captions below the seller's name, in the same band.
    colunas(vendedor, 5);
    detalhe(g.addBand(BandType::Detail, 4.5));
    somas(g.addBand(BandType::GroupFooter, 8, QStringLiteral("NOMEVENDEDOR")), QStringLiteral("Total Vendedor(a)"));
    Band &resumoGeral = g.addBand(BandType::Summary, 40);
    somas(resumoGeral, QStringLiteral("Total Geral"));
    std::tie(RLMemoAgrupaVendedor, RLMemoValorAgrupaVendedor) = blocoPagamentos(resumoGeral);
}

QString TfRelOrcamentoResumidoPeriodo::LinhaDescricao(const QString &descricao)
{
    // Forty dots are appended before the cut, so even an empty description gives 35 characters.
    // "Dinheiro", with 8 characters, gets 27 dots; a description of 50 characters loses its last
    // 15.
    return (descricao + QString(40, QLatin1Char('.'))).left(35);
}

// For example, 100 gives "R$ 100,00", 9 characters, and gets one blank in front.
QString TfRelOrcamentoResumidoPeriodo::LinhaValor(double valor)
{
    // "R$ 1.000,00" already holds 11 characters: an amount is padded, never cut.
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor).rightJustified(10, QLatin1Char(' '));
}

// Sets the caption of the plain layout only; Visualizar carries it over to the grouped one.
// Calling PrepararPagamentos afterwards with another condition replaces the payment lines and
// leaves the caption alone.
void TfRelOrcamentoResumidoPeriodo::Preparar(const QDate &inicio, const QDate &fim)
{
    RLPeriodo->Caption = QStringLiteral("Período de : ") + inicio.toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral(" à ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
    // The quotes' own payments, of the company shown.
    PrepararPagamentos(inicio, fim, QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
}

// The condition is SQL text that continues a where clause, hence the leading " and " in the one
// Preparar passes. The query runs once and the grouped layout gets a copy of the lines.
void TfRelOrcamentoResumidoPeriodo::PrepararPagamentos(const QDate &inicio, const QDate &fim,
                                                       const QString &condicao)
{
    PreencherPagamentos(*RLMemo, *RLMemoValor, inicio, fim, condicao);
    RLMemoAgrupaVendedor->Lines = RLMemo->Lines;
    RLMemoValorAgrupaVendedor->Lines = RLMemoValor->Lines;
}

void TfRelOrcamentoResumidoPeriodo::PreencherPagamentos(Report::Memo &tipos, Report::Memo &valores,
                                                        const QDate &inicio, const QDate &fim,
                                                        const QString &condicao)
{
    // Cleared first, so that a second call replaces the lines instead of adding to them.
    tipos.Lines.clear();
    valores.Lines.clear();
    tipos.Lines << QStringLiteral("     Tipo de Pagamento ");
    valores.Lines << QStringLiteral("   Valor ");
    // If this returns false, the block keeps just its headings. The rows are read from a data set
    // shared through auxiliaryQueries(), so nothing may run another query on it before the loop
    // ends.
    if (salesData().SelecionaOrcamentoPagamentosPeriodo(inicio, fim, condicao, true)) {
        ClientDataSet *pag = auxiliaryQueries().sds_Exec_2Camadas;
        for (pag->first(); !pag->eof(); pag->next()) {
            tipos.Lines << LinhaDescricao(pag->fieldByName(QStringLiteral("DESCRICAO"))->asString());
            valores.Lines << LinhaValor(pag->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat());
        }
    }
}

// Nothing in the class sets the flag back, so the object stays on the grouped layout. Call it
// before Visualizar or Layout.
void TfRelOrcamentoResumidoPeriodo::AgruparPorVendedor()
{
    m_agrupado = true;
}

void TfRelOrcamentoResumidoPeriodo::Visualizar(QWidget *parent)
{
    salesData().cdsOrcamentoRel->first();
    // Copied at this point rather than in Preparar, so a caption written straight to RLPeriodo
    // also reaches the grouped layout.
    RLPeriodoAgrupaVendedor->Caption = RLPeriodo->Caption;
    if (m_agrupado)
        previewReport(RLReportAgrupaVendedor, parent);
    else
        PreviewModal(parent);
}
