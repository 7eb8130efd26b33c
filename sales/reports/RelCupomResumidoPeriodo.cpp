/*
 * Lays out a sales listing and its four variants (by seller, NF-e control, exchanges, by day),
 * which all read the same dataset, cdsCupomRel. The constructor places bands, fields and sums but
 * fetches no sale, so the opener must have the dataset filled before a preview. Computed values
 * are functions evaluated at print time from the sums of the band they stand in. Payment lines
 * come from separate queries whose rows arrive in the session's shared sds_Con_2Camadas:
 * resumoPagamentos writes them into the memos of RLReport, while the day layout asks pagamentosDia
 * as it prints and keeps each day's answer.
 */
#include "sales/reports/RelCupomResumidoPeriodo.h"

#include "core/ReportBands.h"
#include "core/Utilities.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "sales/reports/RelCupomBandas.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"

namespace {

using namespace Report;

// The sale line of the listings; the exchanges' listing leaves out the split columns.
const RelCupomBandas::Coluna kColunas[] = {
    {0, 15, "Data", "DATA", nullptr},
    {15, 13, "Cupom", "IDCUPOM", nullptr},
    {28, 22, "Forma Pagto", "FORMAPAGAMENTO", nullptr},
    {50, 33, "Cliente", "NOMEDIZIMISTA", nullptr},
    {83, 20, "Vendedor", "NOMEVENDEDOR", nullptr},
    {103, 16, "Bruto", "TOTALBRUTO", "#,##0.00"},
    {119, 11, "% Acr.", "TAXAACRESCIMO", "0.00"},
    {130, 11, "% Desc.", "TAXADESCONTO", "0.00"},
    {141, 16, "Líquido", "TOTALLIQUIDO", "#,##0.00"},
    {157, 14, "Custo", "xTotalCusto", "#,##0.00"},
    {171, 19, "Fechado", "xFechado", nullptr},
};

// The area is 1 mm narrower than the column, which leaves a gap before the next one: Cliente
// starts at 50 and is 33 wide, so its text ends at 82 while Vendedor starts at 83.
void campoTexto(Band &detalhe, const RelCupomBandas::Coluna &c, const TextStyle &estilo)
{
    RelCupomBandas::campoNaColuna(detalhe, {c.x, 0, c.largura - 1, 4.5}, QString::fromLatin1(c.campo), estilo);
}

// Adds the caption band and the detail band from kColunas. Without comData the DATA column is
// skipped but the others keep their positions, so the first 15 mm stay blank.
void colunas(Definition &relatorio, bool comData)
{
    Band &cabecalho = relatorio.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = relatorio.addBand(BandType::Detail, 4.5);
    const TextStyle texto = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    for (const RelCupomBandas::Coluna &c : kColunas) {
        if (!comData && QLatin1String(c.campo) == QLatin1String("DATA"))
            continue;
        cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(7));
        if (c.formato)
            detalhe.field({c.x, 0, c.largura - 1, 4.5}, QString::fromLatin1(c.campo), numero,
                          QString::fromLatin1(c.formato));
        else
            campoTexto(detalhe, c, texto);
    }
    // The rule lies just inside the 6 mm caption band and ends at 190, where the last column ends
    // too (171 + 19).
    cabecalho.line({0, 5.8, 190, 5.8});
}

// Expects a value already in percent, so callers multiply a ratio by 100 first.
QString porcento(double v)
{
    return Format::formatFloat(QStringLiteral("0.00 %"), v);
}

} // namespace

TfRelCupomResumidoPeriodo::TfRelCupomResumidoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumidoPeriodo"));
    setDataSet(saleRecords().cdsCupomRel);
    // The other layouts' footers show the same system line.
    rlSistema2 = rlSistema;
    // These are copies taken at construction: a later change of rlSistema does not reach them. The
    // exchanges and the day layout share rlSistema4.
    rlSistema3 = rlSistema;
    rlSistema4 = rlSistema;

    const TituloPeriodo titulo =
        adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Cupom de Venda Resumido"));
    RLTexto = titulo.titulo;
    RLPeriodo = titulo.periodo;
    colunas(RLReport, true);
    // The height follows from the contents: sums and computed values reach down to 28 mm, and the
    // memos run from 32 to 52.
    Band &RLBand3 = RLReport.addBand(BandType::Summary, 52);
    somasECalculos(RLBand3, {true, true, true});
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    // The payment lines are fitted to fixed widths: a fixed-pitch font keeps them in columns.
    RLMemo = &RLBand3.memo({0, 32, 90, 20}, mono);
    RLMemoValor = &RLBand3.memo({90, 32, 50, 20}, mono);

    // Grouped by seller.
    novoLayout(RLReportAgrupaVendedor, &rlSistema2);
    RLPeriodoAgrupaVendedor = adicionarTituloPeriodo(
        RLReportAgrupaVendedor, QStringLiteral("Relatório de Cupom de Venda agrupado por Vendedor(a)"))
                                  .periodo;
    // The group is keyed on the seller's name, not on ID_VENDEDOR, and the footer below has to
    // name the same field. Nothing here sorts the rows; they come in the dataset's order.
    Band &cabecalhoVendedor =
        RLReportAgrupaVendedor.addBand(BandType::GroupHeader, 6, QStringLiteral("NOMEVENDEDOR"));
    cabecalhoVendedor.field({0, 0.5, 15, 5}, QStringLiteral("ID_VENDEDOR"), bold(8));
    cabecalhoVendedor.field({15, 0.5, 100, 5}, QStringLiteral("NOMEVENDEDOR"), bold(8));
    colunas(RLReportAgrupaVendedor, true);
    // With no computed values the second row of sums ends at 19 mm (2 + 9 + 4 + 4), so 20 mm are
    // enough here.
    Band &RLGroup1Rodape =
        RLReportAgrupaVendedor.addBand(BandType::GroupFooter, 20, QStringLiteral("NOMEVENDEDOR"));
    somasECalculos(RLGroup1Rodape, {false, false, false});
    Band &RLBand7 = RLReportAgrupaVendedor.addBand(BandType::Summary, 52);
    somasECalculos(RLBand7, {true, true, false});
    RLMemoAgrupaVendedor = &RLBand7.memo({0, 32, 90, 20}, mono);
    RLMemoValorAgrupaVendedor = &RLBand7.memo({90, 32, 50, 20}, mono);

    // The NF-e control: the XML flags of each sale.
    novoLayout(rlControleNFe, &rlSistema3);
    // The label kept here is the title, whose text carries a {0} mark; the seller and day layouts
    // keep the period label instead.
    RLLabel13 = adicionarTituloPeriodo(
        rlControleNFe, QStringLiteral("Relatório de Nota de {0} Resumido - Controle do XML da NF-e"))
                    .titulo;
    {
        Band &cabecalho = rlControleNFe.addBand(BandType::ColumnHeader, 6);
        Band &detalhe = rlControleNFe.addBand(BandType::Detail, 4.5);
        // This layout has its own columns instead of kColunas; they too add up to 190 mm (168 +
        // 22), the width of the rule below.
        const RelCupomBandas::Coluna controle[] = {
            {0, 16, "Data", "DATA", nullptr},
            {16, 16, "Número", "NUMERO", nullptr},
            {32, 9, "Série", "SERIE", nullptr},
            {41, 13, "Cupom", "IDCUPOM", nullptr},
            {54, 40, "Cliente", "NOMEDIZIMISTA", nullptr},
            {94, 18, "Bruto", "TOTALBRUTO", "#,##0.00"},
            {112, 18, "Líquido", "TOTALLIQUIDO", "#,##0.00"},
            {130, 16, "Troco", "TROCO", "#,##0.00"},
            {146, 22, "XML Gerado", "xXMLNFEGERADO", nullptr},
            {168, 22, "XML Enviado", "xXMLNFEENVIADO", nullptr},
        };
        for (const RelCupomBandas::Coluna &c : controle) {
            cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(7));
            if (c.formato)
                detalhe.field({c.x, 0, c.largura - 1, 4.5}, QString::fromLatin1(c.campo),
                              plain(7, Qt::AlignRight | Qt::AlignVCenter), QString::fromLatin1(c.formato));
            else
                campoTexto(detalhe, c, plain(7));
        }
        cabecalho.line({0, 5.8, 190, 5.8});
        // No computed values here, so the memos move up to 22 mm, below sums that end at 19, and
        // the band closes at 22 + 12 = 34.
        Band &resumo = rlControleNFe.addBand(BandType::Summary, 34);
        somasECalculos(resumo, {false, false, false});
        RLMemo1 = &resumo.memo({0, 22, 90, 12}, mono);
        RLMemo2 = &resumo.memo({90, 22, 50, 12}, mono);
    }

    // The exchanges.
    novoLayout(RLRelTrocas, &rlSistema4);
    adicionarTituloPeriodo(RLRelTrocas, QStringLiteral("Relatório de Trocas Resumido"));
    colunas(RLRelTrocas, true);
    Band &RLBand17 = RLRelTrocas.addBand(BandType::Summary, 52);
    somasECalculos(RLBand17, {false, true, false});
    // One memo of 140 mm takes the room of the type and value pair used in the other layouts.
    RLMemo3 = &RLBand17.memo({0, 32, 140, 20}, mono);

    // Grouped by day, each day with its own payments.
    novoLayout(RLCupomAgrupadoDia, &rlSistema4);
    RLMemo6 = adicionarTituloPeriodo(
        RLCupomAgrupadoDia, QStringLiteral("Relatório de Cupom de Venda Resumido - Agrupados por Data"))
                  .periodo;
    Band &dia = RLCupomAgrupadoDia.addBand(BandType::GroupHeader, 6, QStringLiteral("DATA"));
    dia.field({0, 0.5, 40, 5}, QStringLiteral("DATA"), bold(8));
    // The group header already shows the day, so the date column is left out.
    colunas(RLCupomAgrupadoDia, false);
    Band &RLBand27 = RLCupomAgrupadoDia.addBand(BandType::GroupFooter, 52, QStringLiteral("DATA"));
    somasECalculos(RLBand27, {true, true, true});
    // The day's payments, the day taken from the group itself.
    auto pagamentosDoDia = [this](bool valores) {
        // Runs while the report prints, twice for a day (types, then values); the cache in
        // pagamentosDia keeps that to one query. It captures this, so the layout must not be
        // printed after the form is gone.
        return [this, valores](const Context &c) {
            const QPair<QStringList, QStringList> linhas =
                pagamentosDia(c.value(QStringLiteral("DATA")).toDate());
            return (valores ? linhas.second : linhas.first).join(QLatin1Char('\n'));
        };
    };
    RLBand27.expression({0, 32, 90, 20}, pagamentosDoDia(false), mono);
    RLBand27.expression({90, 32, 50, 20}, pagamentosDoDia(true), mono);
    Band &RLBand25 = RLCupomAgrupadoDia.addBand(BandType::Summary, 52);
    somasECalculos(RLBand25, {true, true, true});
    // The period's payments, which the opener fills.
    RLMemo7 = &RLBand25.memo({0, 32, 90, 20}, mono);
    RLMemo8 = &RLBand25.memo({90, 32, 50, 20}, mono);
}

// Gives an extra layout what it needs before its own bands are added: the shared dataset, and a
// header and footer 190 mm wide like the columns. The sistema argument points at a member string,
// which lives as long as the layouts do.
void TfRelCupomResumidoPeriodo::novoLayout(Definition &layout, const QString *sistema)
{
    layout.dataSet = saleRecords().cdsCupomRel;
    adicionarCabecalho(layout, 190);
    adicionarRodape(layout, 190, sistema);
}

// Draws the sums and remembers the element of each under its field name. The computed values then
// find a total by that element, so one set of formulas serves both group footers and summaries.
void TfRelCupomResumidoPeriodo::somasECalculos(Band &band, Calculos calculos)
{
    const TextStyle rotulo = bold(7);
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    band.line({0, 1, 190, 1});
    // The sums, four to a row, each caption over its value.
    const std::pair<const char *, const char *> somas[] = {
        {"Total Bruto", "xTotalBruto"},   {"Total Acréscimo", "xAcrescimo"},
        {"Total Desconto", "xDesconto"},  {"Total Líquido", "xTotalLiquido"},
        {"Troco", "xTroco"},              {"Troca", "xTroca"},
        {"Total Custo", "xTotalCusto"},   {"Qtd.Peças Vendidas", "xQuantidadePecas"}};
    std::map<QString, const Element *> soma;
    int i = 0;
    for (const auto &[titulo, campo] : somas) {
        // Index 5 (Troca) falls in column 1, row 1: x = 47.5, caption at y = 11 and value at y =
        // 15.
        const double x = (i % 4) * 47.5;
        const double y = 2 + (i / 4) * 9;
        band.text({x, y, 45, 4}, QString::fromUtf8(titulo), rotulo);
        // Index 7 is the piece count, shown with one decimal and not as money; reordering the list
        // means changing this index.
        band.sum({x, y + 4, 45, 4}, QString::fromLatin1(campo),
                 QString::fromLatin1(i == 7 ? "0.0" : "#,##0.00"), total);
        // Must directly follow band.sum, because it takes the band's last element as the sum just
        // added.
        soma[QString::fromLatin1(campo)] = band.elements.back().get();
        ++i;
    }
    if (!calculos.margem && !calculos.taxas && !calculos.ticket)
        return;
    // The computed values read the band's own sums: the group's in a group's footer.
    auto valor = [soma](const Context &c, const char *campo) {
        // Without sums in the context, or without this one among them, the value counts as zero.
        // The name must be one of the eight fields above, since at() throws for any other.
        if (!c.sums)
            return 0.0;
        auto it = c.sums->find(soma.at(QString::fromLatin1(campo)));
        return it != c.sums->end() ? it->second : 0.0;
    };
    // Places a computed value in one of the four sum columns, caption at 20 mm and value at 24.
    // The references it captures are used only during this call; the functions handed to the band
    // hold valor by copy and so can run later.
    auto calculado = [&band, &rotulo, &total](int coluna, const char *titulo,
                                              std::function<QString(const Context &)> fn) {
        band.text({coluna * 47.5, 20, 45, 4}, QString::fromUtf8(titulo), rotulo);
        band.expression({coluna * 47.5, 24, 45, 4}, std::move(fn), total);
    };
    // A ratio over nothing (no cost, no gross total, no sale) shows zero.
    if (calculos.margem)
        calculado(0, "Margem Média", [valor](const Context &c) {
            // Exchanges count as revenue: with 10 exchanged, 140 net and a cost of 100 the margin
            // is 150 / 100 * 100 - 100 = 50 %.
            const double custo = valor(c, "xTotalCusto");
            return porcento(custo != 0 ? (valor(c, "xTroca") + valor(c, "xTotalLiquido")) / custo * 100 - 100
                                       : 0);
        });
    if (calculos.taxas) {
        calculado(1, "% Taxa Acréscimo", [valor](const Context &c) {
            // Both rates are taken on the gross total: a surcharge of 5 on 200 gives 2.5 %.
            const double bruto = valor(c, "xTotalBruto");
            return porcento(bruto != 0 ? valor(c, "xAcrescimo") / bruto * 100 : 0);
        });
        calculado(2, "% Taxa Desconto", [valor](const Context &c) {
            const double bruto = valor(c, "xTotalBruto");
            return porcento(bruto != 0 ? valor(c, "xDesconto") / bruto * 100 : 0);
        });
    }
    // The average sale divides by every sale of the report, in a day's footer too.
    if (calculos.ticket)
        calculado(3, "Ticket Médio", [this, valor](const Context &c) {
            // A closed or absent dataset counts as no sales and gives zero; a net total of 300
            // over 10 rows gives 30.00.
            const int vendas = dsRel() && dsRel()->active() ? dsRel()->recordCount() : 0;
            return Format::formatFloat(QStringLiteral("#,##0.00"),
                                       vendas != 0 ? valor(c, "xTotalLiquido") / vendas : 0);
        });
}

// Replaces the contents of both memos, starting with the captions, so a condition without payments
// leaves just those. The null dates are passed because no period limits this summary.
void TfRelCupomResumidoPeriodo::resumoPagamentos(const QString &periodo, const QString &condicao)
{
    RLPeriodo->Caption = periodo;
    RLMemo->Lines = QStringList{QStringLiteral("     Tipo de Pagamento ")};
    RLMemoValor->Lines = QStringList{QStringLiteral("   Valor ")};
    if (saleRecords().SelecionaCupomPagamentosPeriodo(QDate(), QDate(), condicao, false, false))
        AbasCliente::listarPagamentos(clientSession().sds_Con_2Camadas, RLMemo->Lines, RLMemoValor->Lines, 10);
}

// The cache is keyed by the day alone. Set sSqlComplemento and bDataCaixa before the first print,
// because a day already read keeps its lines when they change.
QPair<QStringList, QStringList> TfRelCupomResumidoPeriodo::pagamentosDia(const QDate &dia)
{
    auto it = m_pagamentosDia.find(dia);
    if (it != m_pagamentosDia.end())
        return it.value();
    QStringList tipos{QStringLiteral("     Tipo de Pagamento ")};
    QStringList valores{QStringLiteral("   Valor ")};
    // A condition on the seller's region needs the query that joins the regions.
    const bool regiao = sSqlComplemento.contains(QStringLiteral("vr."), Qt::CaseInsensitive);
    const bool achou =
        regiao ? saleRecords().SelecionaCupomPagamentosPeriodoPorRegiao(dia, dia, sSqlComplemento, true)
               : saleRecords().SelecionaCupomPagamentosPeriodo(dia, dia, sSqlComplemento, true, bDataCaixa);
    if (achou) {
        ClientDataSet *p = clientSession().sds_Con_2Camadas;
        for (p->first(); !p->eof(); p->next()) {
            // The dots appended are more than the 35 characters asked for, so they lead from a
            // short name up to the value column. Types and values get one line each, which keeps
            // the two lists paired by position.
            tipos << CompletaComEspacos(p->fieldByName(QStringLiteral("DESCRICAO"))->asString()
                                            + QStringLiteral("........................................"),
                                        35);
            valores << CompletaComEspacos(
                Format::formatFloat(QStringLiteral("R$ #,##0.00"),
                                    p->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()),
                18);
        }
    }
    // A day without payments is stored too, with its captions alone, so it is not queried again.
    m_pagamentosDia.insert(dia, {tipos, valores});
    return {tipos, valores};
}

// Changes just the title of RLReport; its bands, sums and dataset stay as the constructor made
// them, and the separate RLRelTrocas layout is not touched.
void TfRelCupomResumidoPeriodo::usarRLRelTrocas()
{
    RLTexto->Caption = QStringLiteral("Relatório de Trocas Resumido");
}

void TfRelCupomResumidoPeriodo::Previsualizar(const Definition &layout, QWidget *parent) const
{
    previewReport(layout, parent);
}
