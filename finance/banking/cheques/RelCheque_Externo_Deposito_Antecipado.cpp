/*
 * Builds two landscape layouts in one report object, one for deposited cheques and one for
 * anticipated cheques, both fed by the same dataset. The constructor fixes the bands and keeps
 * pointers to the labels whose text is not yet known: the message under each title and the eight
 * term figures. Before printing, the caller sets the dataset, the message of the layout it will
 * use, and the term sums through preencherEstatistica() with the matching flag.
 */
#include "finance/banking/cheques/RelCheque_Externo_Deposito_Antecipado.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "finance/banking/reports/RelatoriosComuns.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

namespace {

using RelatoriosComuns::Coluna;
using RelatoriosComuns::quantidade;

// Adds each column's heading and its field from one entry, so the two share position and width.
// The format also decides the alignment: "Valor" has "#,##0.00" and is set to the right in both
// bands, while "Banco" has nullptr and gets the default style with an empty format.
void colunas(Band &titulos, Band &detalhe, std::initializer_list<Coluna> lista)
{
    for (const Coluna &c : lista) {
        const TextStyle estilo = c.formato ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8);
        titulos.text({c.x, 1, c.w, 5}, QString::fromUtf8(c.titulo), estilo);
        detalhe.field({c.x, 0, c.w, 5}, QString::fromLatin1(c.campo),
                      c.formato ? plain(8, Qt::AlignRight | Qt::AlignVCenter) : plain(8),
                      c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    titulos.line({0, 6.5, 277, 6.5});
}

} // namespace

TfRelCheque_Externo_Deposito_Antecipado::TfRelCheque_Externo_Deposito_Antecipado(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Deposito_Antecipado"));
    // A landscape page: the company header and the system footer across its whole width.
    RLReport.orientation = QPageLayout::Landscape;
    // The base class's own header and footer are hidden because the full-width ones added below
    // take their place; left visible, both sets would print.
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, 277);
    adicionarRodape(RLReport, 277, &rlSistema);
    rlSistema1 = rlSistema;
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);

    // Deposited cheques.
    RLReport.orientation = QPageLayout::Landscape;
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 277, 7}, QStringLiteral("Relação de Cheques Depositados"),
                bold(12, Qt::AlignCenter));
    // Starts empty; the pointer is kept so that the text can be set after construction.
    rlMensagemDeposito = &titulo.label({0, 8, 277, 5}, QString(), bold(9, Qt::AlignCenter));
    Band &titulos = RLReport.addBand(BandType::ColumnHeader, 7);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    colunas(titulos, detalhe,
            {{"Correntista", "CORRENTISTA", 0, 60, nullptr},
             {"Banco", "BANCO_NOME", 61, 45, nullptr},
             {"Nº Cheque", "NUM_CHEQUE", 107, 20, nullptr},
             {"Emissão", "EMISSAO", 128, 20, nullptr},
             {"Vencimento", "VENCIMENTO", 149, 20, nullptr},
             {"Valor", "xValor", 170, 25, "#,##0.00"},
             {"Data Depósito", "DATA_DEPOSITO", 198, 22, nullptr},
             {"Conta Depósito", "DEP_NUM_CONTA", 221, 30, nullptr},
             {"Prazo", "PRAZO", 252, 20, "0"}});
    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    resumo.line({0, 0.5, 277, 0.5});
    resumo.text({120, 1.5, 48, 5}, QStringLiteral("Total Valor : "), soma);
    // Uses the same x of 170 and width of 25 as the "Valor" column, which puts the total under its
    // figures. If that column moves, this must move with it.
    resumo.sum({170, 1.5, 25, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), soma);
    resumo.expression({0, 1.5, 110, 5}, quantidade, bold(8));
    // The statistics block begins at 9 in the summary and the average term is placed at 29, ending
    // at 34 of the band's 40. The returned labels are kept because the sums arrive later, through
    // preencherEstatistica().
    m_prazosDeposito =
        RelOperacoesBanco::estatistica(resumo, 9, QStringLiteral("Estatística de Prazo :"), 277);
    resumo.expression(
        {0, 29, 80, 5},
        [](const Context &c) { return RelOperacoesBanco::mediaPrazo(c, QStringLiteral("PRAZO")); },
        bold(8));

    // Anticipated cheques, with the company's header of their own.
    RLReportAntecipado.title = RLReport.title;
    // Taken from the first layout, so that both print with the same margins.
    RLReportAntecipado.margins = RLReport.margins;
    RLReportAntecipado.orientation = QPageLayout::Landscape;
    adicionarCabecalho(RLReportAntecipado, 277);
    adicionarRodape(RLReportAntecipado, 277, &rlSistema1);
    Band &tituloAnt = RLReportAntecipado.addBand(BandType::Title, 14);
    tituloAnt.text({0, 1, 277, 7}, QStringLiteral("Relação de Cheques Antecipados"),
                   bold(12, Qt::AlignCenter));
    rlMensagemAntecipado = &tituloAnt.label({0, 8, 277, 5}, QString(), bold(9, Qt::AlignCenter));
    Band &titulosAnt = RLReportAntecipado.addBand(BandType::ColumnHeader, 7);
    Band &detalheAnt = RLReportAntecipado.addBand(BandType::Detail, 5);
    colunas(titulosAnt, detalheAnt,
            {{"Correntista", "CORRENTISTA", 0, 52, nullptr},
             {"Banco", "BANCO_NOME", 53, 36, nullptr},
             {"Nº Cheque", "NUM_CHEQUE", 90, 17, nullptr},
             {"Vencimento", "VENCIMENTO", 108, 19, nullptr},
             {"Valor", "xValor", 128, 22, "#,##0.00"},
             {"Dt.Antecipado", "DATA_ANTECIPADO", 152, 21, nullptr},
             {"Conta Antecipação", "ANT_NUM_CONTA", 174, 26, nullptr},
             {"Taxa a.m.", "ANT_TAXA_JUROS", 201, 15, "#,##0.00"},
             {"Vl. Juros", "xAnt_Valor_Juros", 217, 20, "#,##0.00"},
             {"Vl. Liquido", "xValorLiquidoAntecipacao", 238, 22, "#,##0.00"},
             {"Prazo", "xPrazo_Ant", 261, 14, "0"}});
    Band &resumoAnt = RLReportAntecipado.addBand(BandType::Summary, 40);
    resumoAnt.line({0, 0.5, 277, 0.5});
    resumoAnt.text({90, 1.5, 36, 5}, QStringLiteral("Total      : "), soma);
    // The three totals repeat the positions and widths of the "Valor", "Vl. Juros" and "Vl.
    // Liquido" columns: 128 and 22, 217 and 20, 238 and 22.
    resumoAnt.sum({128, 1.5, 22, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), soma);
    resumoAnt.sum({217, 1.5, 20, 5}, QStringLiteral("xAnt_Valor_Juros"), QStringLiteral("#,##0.00"),
                  soma);
    resumoAnt.sum({238, 1.5, 22, 5}, QStringLiteral("xValorLiquidoAntecipacao"),
                  QStringLiteral("#,##0.00"), soma);
    resumoAnt.expression({0, 1.5, 88, 5}, quantidade, bold(8));
    m_prazosAntecipado = RelOperacoesBanco::estatistica(
        resumoAnt, 9, QStringLiteral("Estatística de Prazo de Venda :"), 277);
    resumoAnt.expression(
        {0, 29, 80, 5},
        [](const Context &c) { return RelOperacoesBanco::mediaPrazo(c, QStringLiteral("PRAZO")); },
        bold(8));
}

// Both layouts get the same dataset, since either may be the one printed; setting it on the base
// alone would leave the anticipated layout without rows.
void TfRelCheque_Externo_Deposito_Antecipado::setDataSet(ClientDataSet *dataSet)
{
    TfFormBaseRelatorio::setDataSet(dataSet);
    RLReportAntecipado.dataSet = dataSet;
}

void TfRelCheque_Externo_Deposito_Antecipado::preencherEstatistica(
    const EstatisticaPrazo::Somas &somas, bool antecipado)
{
    // Fills one layout's labels and leaves the other's alone, so the flag has to match the layout
    // that is printed. With antecipado true, for instance, the figures go to RLReportAntecipado
    // and those of the deposit layout stay unchanged.
    EstatisticaPrazo::preencher(antecipado ? m_prazosAntecipado : m_prazosDeposito, somas);
}
