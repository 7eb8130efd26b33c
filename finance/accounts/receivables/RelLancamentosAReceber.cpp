/*
 * Builds the whole landscape listing of receivables in the constructor: title, column headings,
 * one detail line per row and a closing summary. Only field names, formats and positions are fixed
 * here; the rows are read from the report's dataset when it prints, so the layout can be built
 * before there is any data. The period line stays blank until the caller writes to RLLabelPeriodo.
 */
#include "finance/accounts/receivables/RelLancamentosAReceber.h"

#include "core/ReportBands.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelLancamentosAReceber::TfRelLancamentosAReceber(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAReceber"));
    RLReport.orientation = QPageLayout::Landscape;
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 277, 7}, QStringLiteral("Relatório de Lançamentos a Receber"),
                bold(12, Qt::AlignCenter));
    RLLabelPeriodo = &titulo.label({0, 8, 277, 5}, QString(), plain(9, Qt::AlignCenter));

    // Each entry is caption, field, left edge, width and number format. A column starts one unit
    // after the previous one ends (15 + 62 = 77, next at 78) and the last ends at 257 + 20 = 277,
    // the length of the rules, so widening one means moving those after it.
    const ColunaFormatada colunas[] = {
        {"ID", "ID", 0, 14, nullptr},
        {"Nome", "NOME", 15, 62, nullptr},
        {"Parcela", "PARCELA", 78, 12, nullptr},
        {"/ De", "PARCELA_DE", 91, 9, nullptr},
        {"Dt.Vencimento", "DT_VENCIMENTO", 101, 21, nullptr},
        {"Valor Original", "VALOR", 123, 21, "#,##0.00"},
        {"Saldo a Pagar", "xSaldoAPagar", 145, 21, "#,##0.00"},
        {"ID Cliente", "ID_CLIENTE", 167, 15, nullptr},
        {"Total a Pagar", "xTotalAPagar", 183, 20, "#,##0.00"},
        {"Total Pago", "xTotal_Pago", 204, 20, "#,##0.00"},
        {"Tipo de Documento", "TIPODEDOCUMENTOS", 225, 31, nullptr},
        {"Dt.Últ.Pagto.", "DT_ULT_PAGTO", 257, 20, nullptr},
    };
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    adicionarColunas(cabecalho, detalhe, colunas);
    cabecalho.line({0, 5.8, 277, 5.8});

    Band &resumo = RLReport.addBand(BandType::Summary, 20);
    resumo.line({0, 0.5, 277, 0.5});
    resumo.expression(
        {0, 1.5, 80, 5},
        [](const Context &c) {
            // Evaluated with the print context, not while the layout is built; without a dataset
            // the count is 0.
            return QStringLiteral("Quantidade de registros : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    const TextStyle rotulo = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const std::pair<const char *, const char *> somas[] = {
        {"Saldo a Receber : ", "xSaldoAPagar"},
        {"Total V.Original : ", "VALOR"},
        {"Total a Receber : ", "xTotalAPagar"},
        {"Total Recebido : ", "xTotal_Pago"},
    };
    // Two totals a line, each caption and sum with room for its whole text (millions
    // included) at the right of the page.
    for (int i = 0; i < 4; ++i) {
        // Even entries go left and odd ones right: i = 3 gives x = 147 + 65 = 212 and y = 1.5 + 6
        // = 7.5, with its sum running from 252 to 277, the right edge.
        const double x = 147 + (i % 2) * 65;
        const double y = 1.5 + (i / 2) * 6;
        resumo.text({x, y, 40, 5}, QString::fromUtf8(somas[i].first), rotulo);
        resumo.sum({x + 40, y, 25, 5}, QString::fromLatin1(somas[i].second),
                   QStringLiteral("#,##0.00"), soma);
    }
}
