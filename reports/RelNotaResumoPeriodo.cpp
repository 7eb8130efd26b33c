/*
 * Lays out two listings of the same invoice data set. The constructor completes the inherited
 * RLReport with its title, columns, sums and two memos, then builds RLReport1 beside it with a
 * header, footer and data set of its own. It keeps pointers to the labels and memos whose text the
 * opener sets later. For the memos that is done through preencherMemosResumo, which also sets
 * their height.
 */
#include "reports/RelNotaResumoPeriodo.h"

#include "core/ReportBands.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "sales/reports/RelCupomBandas.h"

#include <algorithm>

using namespace Report;

namespace {

// Height given to one memo line, in the report's units. preencherMemosResumo multiplies it by the
// number of lines, so it has to suit the size 7 type of estiloMemoResumo.
constexpr double kLinhaMemo = 3.3;

} // namespace

TextStyle estiloMemoResumo()
{
    TextStyle s = plain(7);
    s.family = QStringLiteral("Liberation Mono");
    // Aligned to the top, so both memos start at the same height and line n of one stays level
    // with line n of the other.
    s.align = Qt::AlignLeft | Qt::AlignTop;
    return s;
}

void preencherMemosResumo(Memo *descricoes, Memo *valores, const QStringList &linhasDescricao,
                          const QStringList &linhasValor)
{
    descricoes->Lines = linhasDescricao;
    valores->Lines = linhasValor;
    // Both memos take the height of the longer list, plus 1 to spare: five descriptions and four
    // amounts give 3.3 * 5 + 1 = 17.5 for each. Two empty lists leave a height of 1.
    const double altura = kLinhaMemo * double(std::max(linhasDescricao.size(), linhasValor.size())) + 1;
    descricoes->rect.setHeight(altura);
    valores->rect.setHeight(altura);
}

TfRelNotaResumoPeriodo::TfRelNotaResumoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaResumoPeriodo"));
    setDataSet(invoicingData().cdsNotaFiscalRel);
    rlSistema2 = rlSistema;

    const TituloPeriodo titulo = adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Notas Resumido"));
    rlCaption = titulo.titulo;
    RLPeriodo = titulo.periodo;
    RLPeriodo->style.wrap = true;
    RelCupomBandas::listagem(RLReport, {{0, 16, "Data", "DATA_EMISSAO"},
                                        {16, 12, "ID Nota", "ID"},
                                        {28, 16, "Nº Nota", "NUMERO"},
                                        {44, 9, "Série", "SERIE"},
                                        {53, 45, "Nome Fantasia", "NOMEFANTASIA"},
                                        {98, 20, "Total Nota", "VALOR_TOTAL_NOTA", "#,##0.00"},
                                        {118, 17, "Acréscimo", "VALOR_ACRESCIMO", "#,##0.00"},
                                        {135, 17, "Desconto", "VALOR_DESCONTO", "#,##0.00"},
                                        {152, 21, "Total Produtos", "VALOR_TOTAL_PRODUTOS", "#,##0.00"},
                                        {174, 16, "Fechado", "xStatus_Nota"}});
    Band &resumo = RelCupomBandas::resumo(RLReport, {{0, 38, "Total Nota", "xValorTotalNota", "#,##0.00"},
                                                     {38, 38, "Total Acréscimo", "xTotalAcrescimo", "#,##0.00"},
                                                     {76, 38, "Total Desconto", "xTotalDesconto", "#,##0.00"},
                                                     {114, 38, "Total Produtos", "xValorTotalProdutos", "#,##0.00"},
                                                     {152, 38, "Total Trocas", "xTotalTrocas", "#,##0.00"}},
                                          16);
    // The memos start below the sums and touch at x = 70, so an amount prints right beside its
    // description. They are one line high here and grow when preencherMemosResumo is called.
    RLMemo = &resumo.memo({0, 13, 70, kLinhaMemo}, estiloMemoResumo());
    RLMemoValor = &resumo.memo({70, 13, 26, kLinhaMemo}, estiloMemoResumo());

    adicionarCabecalho(RLReport1, 190);
    // The footer gets the address of rlSistema2, so its text has to stay in this member and not in
    // a local copy.
    adicionarRodape(RLReport1, 190, &rlSistema2);
    RLReport1.dataSet = invoicingData().cdsNotaFiscalRel;
    const TituloPeriodo titulo1 = adicionarTituloPeriodo(RLReport1, QStringLiteral("Relatório de Notas Resumido"));
    RLLabel34 = titulo1.titulo;
    RLLabel34->shrinkToFit = true;
    RLLabel46 = titulo1.periodo;
    RelCupomBandas::listagem(RLReport1, {{0, 16, "Data", "DATA_EMISSAO"},
                                         {16, 12, "Nº Nota", "ID"},
                                         {28, 16, "Número", "NUMERO"},
                                         {44, 9, "Série", "SERIE"},
                                         {53, 22, "Forma de Pagamento", "INDICADOR_FORMA_PAGAMENTO"},
                                         {75, 35, "Fornecedor", "NOMEFANTASIA"},
                                         {110, 20, "Total Bruto", "VALOR_TOTAL_PRODUTOS", "#,##0.00"},
                                         {130, 19, "Acréscimo", "VALOR_ACRESCIMO", "#,##0.00"},
                                         {149, 19, "Desconto", "VALOR_DESCONTO", "#,##0.00"},
                                         {168, 22, "Total Liquido", "VALOR_TOTAL_NOTA", "#,##0.00"}});
    // Each total sums the column it stands under: the products before, the invoices after
    // their surcharges and discounts.
    RelCupomBandas::resumo(RLReport1, {{90, 40, "Total Bruto", "xValorTotalProdutos", "#,##0.00"},
                                       {130, 19, "Total Acréscimo", "xTotalAcrescimo", "#,##0.00"},
                                       {149, 19, "Total Desconto", "xTotalDesconto", "#,##0.00"},
                                       {168, 22, "Total Líquido", "xValorTotalNota", "#,##0.00"}});
}
