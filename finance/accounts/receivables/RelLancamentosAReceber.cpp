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
    double x = 90;
    for (const auto &[texto, campo] : somas) {
        resumo.text({x, 1.5, 30, 5}, QString::fromUtf8(texto), rotulo);
        resumo.sum({x + 30, 1.5, 16, 5}, QString::fromLatin1(campo),
                   QStringLiteral("#,##0.00"), soma);
        x += 47;
    }
}
