/*
 * Builds the landscape report of the titles in one anticipation. The constructor lays out every
 * band: a title, column headings and detail fields driven by one table, and a summary with sums,
 * record count, term statistics and average term. Row values come from the dataset when the report
 * runs, while the message label and the statistics are filled from outside, the latter through
 * preencherEstatistica.
 */
#include "finance/accounts/collection/RelTitulos_Bancario_Antecipado.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelTitulos_Bancario_Antecipado::TfRelTitulos_Bancario_Antecipado(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelTitulos_Bancario_Antecipado"));
    // A landscape page: the company header and the system footer across its whole width.
    RLReport.orientation = QPageLayout::Landscape;
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, 277);
    adicionarRodape(RLReport, 277, &rlSistema);
    RLReport.orientation = QPageLayout::Landscape;
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 277, 7}, QStringLiteral("Relação de Titulos Antecipados"),
                bold(12, Qt::AlignCenter));
    // Starts empty; whoever opens the report writes the description of the anticipation here.
    rlMensagemDetalhadaAntecipado =
        &titulo.label({0, 8, 277, 5}, QString(), bold(9, Qt::AlignCenter));

    // One report column: segunda is the second heading line, or null for a single line; campo is
    // the dataset column; x and w are its position and width. A null formato means text with the
    // default alignment, and a set one means a right-aligned number.
    struct Coluna
    {
        const char *titulo, *segunda, *campo;
        double x, w;
        const char *formato;
    };
    // Columns must not overlap and must end within the 277 width: "Valor" starts at 117 and is 21
    // wide, so it ends at 138, before the next one at 140. The last ends at 275.
    const Coluna colunas[] = {
        {"Nome do Cliente", nullptr, "NOME", 0, 50, nullptr},
        {"Nosso Numero", nullptr, "NOSSO_NUMERO", 51, 20, nullptr},
        {"Nº Documento", nullptr, "NUM_DOCUMENTO", 72, 24, nullptr},
        {"Vencimento", nullptr, "DT_VENCIMENTO", 97, 19, nullptr},
        {"Valor", nullptr, "xValor", 117, 21, "#,##0.00"},
        {"Dt.Antecipado", nullptr, "DATA_ANTECIPADO", 140, 21, nullptr},
        {"Conta Antecipação", nullptr, "NUM_CONTA", 162, 26, nullptr},
        {"Taxa a.m.", nullptr, "TAXA_JUROS", 189, 15, "#,##0.00"},
        {"Vl. Juros", nullptr, "xValor_Juros", 205, 19, "#,##0.00"},
        {"Vl. Liquido", nullptr, "xValorLiquidoAntecipacao", 225, 21, "#,##0.00"},
        {"Prazo", "Venda", "PRAZO", 248, 13, "0"},
        {"Prazo", "Antec.", "PRAZO_ANTECIPACAO", 262, 13, "0"},
    };
    Band &titulos = RLReport.addBand(BandType::ColumnHeader, 10);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    for (const Coluna &c : colunas) {
        // The heading follows the alignment of its values, so captions of numeric columns sit over
        // the digits.
        const TextStyle estilo = c.formato ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8);
        titulos.text({c.x, 0.5, c.w, 4.5}, QString::fromUtf8(c.titulo), estilo);
        if (c.segunda)
            titulos.text({c.x, 4.5, c.w, 4.5}, QString::fromUtf8(c.segunda), estilo);
        detalhe.field({c.x, 0, c.w, 5}, QString::fromLatin1(c.campo),
                      c.formato ? plain(8, Qt::AlignRight | Qt::AlignVCenter) : plain(8),
                      c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    titulos.line({0, 9.5, 277, 9.5});

    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    resumo.line({0, 0.5, 277, 0.5});
    resumo.text({80, 1.5, 36, 5}, QStringLiteral("Total      : "), soma);
    // The sums repeat the x and w of their columns in the table above (117, 205 and 225). Moving a
    // column there means moving its sum here, or the total no longer lines up.
    resumo.sum({117, 1.5, 21, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), soma);
    resumo.sum({205, 1.5, 19, 5}, QStringLiteral("xValor_Juros"), QStringLiteral("#,##0.00"), soma);
    resumo.sum({225, 1.5, 21, 5}, QStringLiteral("xValorLiquidoAntecipacao"),
               QStringLiteral("#,##0.00"), soma);
    // Worked out when the report runs, not here, so it counts the dataset in use then; without a
    // dataset it prints 0.
    resumo.expression(
        {0, 1.5, 78, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de registros selecionados : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    // The labels are created now and kept, because their figures arrive later through
    // preencherEstatistica.
    m_prazos = RelOperacoesBanco::estatistica(
        resumo, 9, QStringLiteral("Estatística de Prazo de Venda :"), 277);
    // Averages PRAZO, the sale term, not PRAZO_ANTECIPACAO.
    resumo.expression(
        {0, 29, 80, 5},
        [](const Context &c) { return RelOperacoesBanco::mediaPrazo(c, QStringLiteral("PRAZO")); },
        bold(8));
}

void TfRelTitulos_Bancario_Antecipado::preencherEstatistica(const EstatisticaPrazo::Somas &somas)
{
    EstatisticaPrazo::preencher(m_prazos, somas);
}
