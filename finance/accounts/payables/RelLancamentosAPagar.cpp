/*
 * Lays out two printed reports in their constructors: a list of payables and the payments of one
 * payable. A table of columns (caption, field, left position, width, number format) drives both
 * headings and cells, so the two stay aligned. The list's document column is added apart from its
 * table because porNota() can change its caption and field afterwards, so that call belongs
 * between construction and printing.
 */
#include "finance/accounts/payables/RelLancamentosAPagar.h"

#include "core/ReportBands.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

namespace {

// Evaluated with the context of the band being printed, so the count is that of the data at print
// time; without a dataset it prints 0.
QString contagem(const Context &c)
{
    return QStringLiteral("Quantidade de registros : %1").arg(c.dataSet ? c.dataSet->recordCount() : 0);
}

} // namespace

TfRelLancamentosAPagar::TfRelLancamentosAPagar(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAPagar"));
    RLReport.orientation = QPageLayout::Landscape;
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 277, 7}, QStringLiteral("Relatório de Lançamentos a Pagar"),
                bold(12, Qt::AlignCenter));
    RLPeriodo = &titulo.label({0, 8, 277, 5}, QString(), plain(9, Qt::AlignCenter));

    // Each column starts one unit after the previous one ends, up to 259 + 18 = 277, the full
    // width. The gap from 207 to 229 is left for the document column below.
    const ColunaFormatada colunas[] = {
        {"ID", "ID", 0, 14, nullptr},
        {"Fornecedor", "NOMEFANTASIA", 15, 60, nullptr},
        {"Parcela", "PARCELA", 76, 12, nullptr},
        {"/ De", "PARCELA_DE", 89, 9, nullptr},
        {"Dt.Vencimento", "DT_VENCIMENTO", 99, 21, nullptr},
        {"Valor Original", "VALOR", 121, 21, "#,##0.00"},
        {"Saldo a Pagar", "xSaldoAPagar", 143, 21, "#,##0.00"},
        {"Total a Pagar", "xTotalAPagar", 165, 20, "#,##0.00"},
        {"Total Pago", "xTotal_Pago", 186, 20, "#,##0.00"},
        {"Tipo de Documento", "TIPODEDOCUMENTOS", 230, 28, nullptr},
        {"Dt.Últ.Pagto.", "DT_ULT_PAGTO", 259, 18, nullptr},
    };
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    adicionarColunas(cabecalho, detalhe, colunas);
    RLLabel16 = &cabecalho.label({207, 0.5, 22, 5}, QStringLiteral("Nº Documento"), bold(8));
    // Reads campoDocumento through this at print time; a copy taken here would miss a later
    // porNota().
    detalhe.expression({207, 0, 22, 5},
                       [this](const Context &c) { return c.text(campoDocumento); }, plain(8));
    cabecalho.line({0, 5.8, 277, 5.8});

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 0.5, 277, 0.5});
    resumo.expression({0, 1.5, 60, 5}, contagem, bold(8));
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const std::pair<const char *, const char *> somas[] = {
        {"Saldo à Pagar : ", "xSaldoAPagar"},
        {"Total V.Original : ", "VALOR"},
        {"Total à Pagar : ", "xTotalAPagar"},
        {"Total Pago : ", "xTotal_Pago"},
    };
    // Each caption and sum take 30 + 22 = 52 units and the step is 54, so pairs start at 62, 116,
    // 170 and 224, and the last ends at 276, inside the 277 line.
    double x = 62;
    for (const auto &[texto, campo] : somas) {
        resumo.text({x, 1.5, 30, 5}, QString::fromUtf8(texto), soma);
        resumo.sum({x + 30, 1.5, 22, 5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"), soma);
        x += 54;
    }
}

// Caption and field must change together, or the heading would name one number and the cells show
// another.
void TfRelLancamentosAPagar::porNota()
{
    RLLabel16->Caption = QStringLiteral("Nº Nota");
    campoDocumento = QStringLiteral("NUM_NOTA");
}

TfRelLancamentosAPagarPagamentos::TfRelLancamentosAPagarPagamentos(QObject *owner)
    : RelPagamentosTitulo({"fRelLancamentosAPagarPagamentos",
                           "Relatório de Pagamentos dos Lançamentos a Pagar", "Fornecedor :", 20,
                           12, "Total a Pagar :", "Total Pago :"},
                          owner)
{
    const ColunaFormatada colunas[] = {
        {"Dt.Pagamento", "DT_PAGAMENTO", 0, 22, nullptr},
        {"Pagto. Nº", "PARCELA_PG", 23, 14, nullptr},
        {"Valor Pago", "VALOR", 38, 20, "#,##0.00"},
        {"Taxa Desc.", "TAXA_DESCONTO", 59, 15, "0.00 %"},
        {"Valor Desc.", "VALOR_DESCONTO", 75, 18, "#,##0.00"},
        {"Taxa Juros", "TAXA_JUROS", 94, 15, "0.00 %"},
        {"Valor Juros", "VALOR_JUROS", 110, 18, "#,##0.00"},
        {"Taxa Multa", "TAXA_MULTA", 129, 15, "0.00 %"},
        {"Valor Multa", "VALOR_MULTA", 145, 18, "#,##0.00"},
        {"Dias", "DIAS_PG", 164, 10, "0"},
    };
    colunasPagamentos(colunas);
    totaisPagamentos(resumoPagamentos(14), 7.5, colunas);
}
