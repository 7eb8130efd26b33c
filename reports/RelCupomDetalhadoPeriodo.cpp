#include "reports/RelCupomDetalhadoPeriodo.h"

#include "core/ReportBands.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

TfRelCupomDetalhadoPeriodo::TfRelCupomDetalhadoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelCupomDetalhadoPeriodo"));
    const TituloPeriodo titulo =
        adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Cupom de Venda Detalhado"));
    RLTexto = titulo.titulo;
    RlPeriodo = titulo.periodo;

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    const std::tuple<double, double, const char *> colunas[] = {
        {0, 16, "Cupom"},     {17, 18, "Data"},       {36, 58, "Cliente"},
        {95, 19, "Bruto"},    {115, 18, "Desconto"},  {134, 18, "Acréscimo"},
        {153, 19, "Líquido"}, {173, 17, "Troco"}};
    for (const auto &[x, w, t] : colunas)
        cabecalho.text({x, 0.5, w, 5}, QString::fromUtf8(t), bold(7));
    cabecalho.line({0, 5.8, 190, 5.8});
    const TextStyle texto = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    detalhe.field({0, 0, 16, 4.5}, QStringLiteral("IDCUPOM"), texto);
    detalhe.field({17, 0, 18, 4.5}, QStringLiteral("DATA"), texto);
    detalhe.field({36, 0, 58, 4.5}, QStringLiteral("NOMEDIZIMISTA"), texto);
    const std::pair<double, const char *> valores[] = {{95, "TOTALBRUTO"}, {115, "DESCONTO"},
                                                       {134, "ACRESCIMO"}, {153, "TOTALLIQUIDO"},
                                                       {173, "TROCO"}};
    for (const auto &[x, campo] : valores)
        detalhe.field({x, 0, 17, 4.5}, QString::fromLatin1(campo), numero, QStringLiteral("#,##0.00"));

    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    resumo.line({0, 1, 190, 1});
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    resumo.text({36, 2, 58, 5}, QStringLiteral("Totais do período"), bold(8));
    rlTotalBruto = &resumo.label({95, 2, 19, 5}, QString(), total);
    rlTotalDesconto = &resumo.label({115, 2, 18, 5}, QString(), total);
    rlTotalAcrescimo = &resumo.label({134, 2, 18, 5}, QString(), total);
    rlTotalLiquido = &resumo.label({153, 2, 19, 5}, QString(), total);
    rlTotalTroco = &resumo.label({173, 2, 17, 5}, QString(), total);
    // The counts, average ticket, average margin and the freight of the sales sent paid.
    const std::pair<const char *, Label **> calculados[] = {
        {"Qtd. Cupons", &rlQtdeCupom},        {"Ticket Médio", &rlTicket},
        {"Margem Média", &rlMargemMedia},     {"Total Frete", &rllblTotalFrete},
        {"Qtd. Cupons Frete", &rllblQtdeCupomFrete}, {"Total Líq. c/ Frete", &rlLblTotalLiqFrete}};
    int i = 0;
    for (const auto &[titulo, rotulo] : calculados) {
        const double x = i * 31.6;
        resumo.text({x, 8, 31, 4}, QString::fromUtf8(titulo), bold(7));
        *rotulo = &resumo.label({x, 12, 30, 4}, QString(), total);
        ++i;
    }
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    RLMemo = &resumo.memo({0, 18, 90, 22}, mono);
    RLMemoValor = &resumo.memo({90, 18, 40, 22}, RLMemo->style);
    RLReport.beforePrint = [this] { RLBand3BeforePrint(); };
}

void TfRelCupomDetalhadoPeriodo::RLBand3BeforePrint()
{
    qQuantVendas = 0;
    dTotalFrete = dQtdeCupomFrete = dTotalLiqFrete = 0;
    double custo = 0;
    // Counted from the listing, one sale a row, before the pages are laid out.
    if (ClientDataSet *ds = dsRel(); ds && ds->active()) {
        const int atual = ds->recNo();
        for (ds->first(); !ds->eof(); ds->next()) {
            auto valor = [ds](const char *f) { return ds->fieldByName(QString::fromLatin1(f))->asFloat(); };
            ++qQuantVendas;
            custo += valor("xTotalCusto");
            if (ds->fieldByName(QStringLiteral("TIPO_FRETE"))->asInteger() == 1) {
                dTotalFrete += valor("TOTAL_FRETE");
                dQtdeCupomFrete += 1;
                dTotalLiqFrete += valor("TOTALLIQUIDO");
            }
        }
        if (atual > 0)
            ds->setRecNo(atual);
    }
    const QString dinheiro = QStringLiteral("#,##0.00");
    rlMargemMedia->Caption = Format::formatFloat(
        QStringLiteral("0.00 %"), custo != 0 ? (dValorLiquido + dValorTroca) / custo * 100 - 100 : 0);
    // The average ticket reads the net total the opener printed.
    QString liquido = rlTotalLiquido->Caption;
    liquido.remove(QStringLiteral("R$")).remove(QLatin1Char('.'));
    const double totalLiquido = Format::parseDecimal(liquido.trimmed());
    rlQtdeCupom->Caption = QString::number(qQuantVendas);
    rlTicket->Caption = Format::formatFloat(dinheiro, qQuantVendas != 0 ? totalLiquido / qQuantVendas : 0);
    rllblTotalFrete->Caption = Format::formatFloat(dinheiro, dTotalFrete);
    rllblQtdeCupomFrete->Caption = Format::formatFloat(dinheiro, dQtdeCupomFrete);
    rlLblTotalLiqFrete->Caption = Format::formatFloat(dinheiro, dTotalLiqFrete);
}
