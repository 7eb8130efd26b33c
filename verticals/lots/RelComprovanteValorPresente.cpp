/*
 * Lays out three printable receipts that share one look: a title band with picture and caption,
 * then a summary band of caption and value lines. The constructor creates the labels empty and
 * keeps pointers to them; the caller fills those of the layout it wants and calls definirFoto for
 * the picture. The validity and index-month texts of the present-value and refinancing layouts are
 * the exception, since they are worked out from the business clock just before their band prints.
 */
#include "verticals/lots/RelComprovanteValorPresente.h"

#include "data/BusinessClock.h"
#include "platform/Format.h"

namespace {

using namespace Report;

// The title band of a layout: the development's picture at the left, the caption centred.
Picture *titulo(Definition &relatorio, const QString &caption)
{
    Band &b = relatorio.addBand(BandType::Title, 24);
    Picture *foto = &b.picture({0, 1, 40, 22});
    b.text({42, 8, 148, 8}, caption, bold(14, Qt::AlignCenter));
    b.line({0, 23.5, 190, 23.5});
    // The caller keeps the pointer, because the image itself arrives later through definirFoto.
    return foto;
}

// One caption and its value label on a line of a summary band.
Label *linha(Band &b, double y, const QString &caption, double xValor = 70)
{
    // The caption ends two units before the value, which takes the rest of the 190 width: with the
    // default of 70, the caption spans 0 to 68 and the value 70 to 190.
    b.text({0, y, xValor - 2, 6}, caption, bold(10, Qt::AlignRight | Qt::AlignVCenter));
    return &b.label({xValor, y, 190 - xValor, 6}, {}, plain(10));
}

} // namespace

TfRelComprovanteValorPresente::TfRelComprovanteValorPresente(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelComprovanteValorPresente"));

    imgEmpreendimento =
        titulo(RLReport, QStringLiteral("Calculo do Valor Presente para Quitação"));
    {
        Band &b = RLReport.addBand(BandType::Summary, 110);
        rlMensagem = &b.label({0, 2, 190, 7}, {}, bold(11, Qt::AlignCenter));
        // Each line advances y by 8 as it is added, so a new line inserted here pushes down the
        // ones after it. The last label starts at 90 and ends at 96, within the band's 110.
        double y = 14;
        rlCliente = linha(b, y, QStringLiteral("Cliente :"));
        rlQuadra = linha(b, y += 8, QStringLiteral("Quadra : "));
        rlLote = linha(b, y += 8, QStringLiteral("Lote :"));
        rlParcelasRestantes = linha(b, y += 8, QStringLiteral("Parcelas Restantes :"));
        rlTaxaDeJuros = linha(b, y += 8, QStringLiteral("Taxa de Juros a.m. :"));
        rlValorParcela = linha(b, y += 8, QStringLiteral("Valor da Parcela :"));
        rlResultado_s_IGPM = linha(b, y += 8, QStringLiteral("Valor para Quitação :"));
        rlIndiceIGPM = linha(b, y += 8, QStringLiteral("% do IGP-M  :"), 70);
        // Uses y without advancing it, to share the line of the percentage. Both boxes cover the
        // width from 100 on, so the percentage has to stay short.
        rlMesIGPM = &b.label({100, y, 90, 6}, {}, plain(9));
        rlResultado_c_IGPM = linha(b, y += 8, QStringLiteral("Valor para Quitação c/ IGP-M :"));
        rlValidade = &b.label({0, y += 12, 190, 6}, {}, bold(10, Qt::AlignCenter));
        // Runs at print time, so a caption the caller sets on these two labels is overwritten.
        b.beforePrint = [this](bool &) {
            const QDate hoje = businessClock().agora().date();
            rlValidade->Caption = validade(hoje);
            rlMesIGPM->Caption = mesIGPM(hoje);
        };
    }

    // The two extra layouts take their title and margins from RLReport, and get their header and
    // footer by explicit calls here. The header call comes before the title band is added and the
    // footer call after the summary.
    RLRenegociacao.title = RLReport.title;
    RLRenegociacao.margins = RLReport.margins;
    adicionarCabecalho(RLRenegociacao, 190);
    imgEmpreendimentoReneg = titulo(RLRenegociacao, QStringLiteral("Renegociação"));
    {
        Band &b = RLRenegociacao.addBand(BandType::Summary, 110);
        double y = 4;
        rlClienteReneg = linha(b, y, QStringLiteral("Cliente :"));
        rlQuadraReneg = linha(b, y += 8, QStringLiteral("Quadra : "));
        rlLoteReneg = linha(b, y += 8, QStringLiteral("Lote :"));
        // What was owed beside what it became.
        y += 12;
        b.text({60, y, 60, 6}, QStringLiteral("Valores antes da Renegociação"),
               bold(10, Qt::AlignRight | Qt::AlignVCenter));
        b.text({125, y, 65, 6}, QStringLiteral("Valores Renegociados"),
               bold(10, Qt::AlignRight | Qt::AlignVCenter));
        // Adds one row with a value in each column. It moves y down before drawing, so the first
        // row lands 8 below the column headings, and it hands the new labels back through the two
        // references.
        auto par = [&b, &y](const QString &caption, L &antes, L &depois) {
            y += 8;
            b.text({0, y, 58, 6}, caption, bold(10, Qt::AlignRight | Qt::AlignVCenter));
            antes = &b.label({60, y, 60, 6}, {}, plain(10, Qt::AlignRight | Qt::AlignVCenter));
            depois = &b.label({125, y, 65, 6}, {}, plain(10, Qt::AlignRight | Qt::AlignVCenter));
        };
        par(QStringLiteral("Parcelas :"), rlParcelasAntes, rlParcelasReneg);
        par(QStringLiteral("Valor da Parcela :"), rlValorAnterior, rlValorRenegociado);
        par(QStringLiteral("Valor Total :"), rlTotalAntes, rlTotalReneg);
        // Takes the left-hand label of the rows that have only a renegotiated value. The pointer
        // is dropped because nothing fills that label, and its caption stays empty.
        L vazio{};
        par(QStringLiteral("Taxa de Juros a.m. :"), vazio, rlTaxaReneg);
        par(QStringLiteral("Diferença :"), vazio, rlDiferencaReneg);
    }
    adicionarRodape(RLRenegociacao, 190, &rlSistema);

    RLReport1.title = RLReport.title;
    RLReport1.margins = RLReport.margins;
    adicionarCabecalho(RLReport1, 190);
    imgEmpreendimento3 = titulo(RLReport1, QStringLiteral("Calculo para Refinanciamento"));
    {
        // Taller than the other two summaries because it has more lines: the validity label starts
        // at 112 and ends at 118.
        Band &b = RLReport1.addBand(BandType::Summary, 130);
        double y = 4;
        rlCliente3 = linha(b, y, QStringLiteral("Cliente :"));
        rlQuadra3 = linha(b, y += 8, QStringLiteral("Quadra : "));
        rlLote3 = linha(b, y += 8, QStringLiteral("Lote :"));
        rlJuros = linha(b, y += 8, QStringLiteral("Taxa de Juros a.m. :"));
        rlAPartirParcela = linha(b, y += 8, QStringLiteral("A Partir da parcela:"));
        rlValorFinanciado = linha(b, y += 8, QStringLiteral("Valor Financiado :"));
        rlValorParcela3 = linha(b, y += 8, QStringLiteral("Valor da Parcela :"));
        rlValorPagto = linha(b, y += 8, QStringLiteral("Valor do Pagto :"));
        rlSaldoDevedor = linha(b, y += 8, QStringLiteral("Saldo Devedor :"));
        rlQtdeParcRefin = linha(b, y += 8, QStringLiteral("Qtde. Parc. Refin :"));
        rlNovasParcelas = linha(b, y += 8, QStringLiteral("Novas parcelas :"));
        rlValorPresente3 = linha(b, y += 8, QStringLiteral("Valor Presente :"));
        rlIndiceIGPM3 = linha(b, y += 8, QStringLiteral("% do IGP-M  :"));
        rlMesIGPM3 = &b.label({100, y, 90, 6}, {}, plain(9));
        rlValidade3 = &b.label({0, y += 12, 190, 6}, {}, bold(10, Qt::AlignCenter));
        b.beforePrint = [this](bool &) {
            const QDate hoje = businessClock().agora().date();
            rlValidade3->Caption = validade(hoje);
            rlMesIGPM3->Caption = mesIGPM(hoje);
        };
    }
    adicionarRodape(RLReport1, 190, &rlSistema);
}

// For 10 February 2024 this gives "Validade : (29/02/2024)": the day comes from daysInMonth, the
// month and year from the date itself.
QString TfRelComprovanteValorPresente::validade(const QDate &hoje)
{
    // The month's own last day, 29 in a leap February.
    return QStringLiteral("Validade : (%1/%2)")
        .arg(hoje.daysInMonth(), 2, 10, QLatin1Char('0'))
        .arg(Format::formatDate(QStringLiteral("mm/yyyy"), hoje));
}

QString TfRelComprovanteValorPresente::mesIGPM(const QDate &hoje)
{
    // addMonths shortens the day when the earlier month lacks it, so 31 March still gives
    // February. It also crosses the year: 15 January 2025 gives 12/2024.
    const QDate anterior = hoje.addMonths(-1);
    // The bare percent sign is printed as it stands, since arg replaces only a percent sign
    // followed by a number.
    return QStringLiteral("  % <- IGP-M Referênte Mês (%1/%2)")
        .arg(anterior.month(), 2, 10, QLatin1Char('0'))
        .arg(anterior.year());
}

void TfRelComprovanteValorPresente::definirFoto(const QImage &foto)
{
    // The constructor sets all three pointers, so none is null here. A further layout with a
    // picture has to be added to this list.
    for (Report::Picture *p : {imgEmpreendimento, imgEmpreendimentoReneg, imgEmpreendimento3})
        p->Image = foto;
}
