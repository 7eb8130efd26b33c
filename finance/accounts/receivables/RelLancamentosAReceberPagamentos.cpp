#include "finance/accounts/receivables/RelLancamentosAReceberPagamentos.h"

#include "core/ReportBands.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelLancamentosAReceberPagamentos::TfRelLancamentosAReceberPagamentos(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAReceberPagamentos"));
    Band &titulo = RLReport.addBand(BandType::Title, 42);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Relatório de Pagamentos dos Lançamentos a Receber"),
                bold(12, Qt::AlignCenter));
    const TextStyle rotulo = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle valor = plain(8);
    auto campo = [&](double x, double y, double wRotulo, const QString &texto, double wValor) {
        titulo.text({x, y, wRotulo, 5}, texto, rotulo);
        return &titulo.label({x + wRotulo + 1, y, wValor, 5}, {}, valor);
    };
    rlID = campo(0, 10, 28, QStringLiteral("ID Lançamento :"), 30);
    rlIDCliente = campo(60, 10, 16, QStringLiteral("Cliente :"), 14);
    rlNomeCliente = &titulo.label({92, 10, 98, 5}, {}, valor);
    rlTipoDocumento = campo(0, 16, 28, QStringLiteral("Tipo Documento :"), 60);
    rlParcela = campo(92, 16, 16, QStringLiteral("Parcela :"), 12);
    rlParcelaDe = campo(122, 16, 10, QStringLiteral("/ De :"), 12);
    rlVencimento = campo(0, 22, 28, QStringLiteral("Dt.Vencimento :"), 30);
    rlValor = campo(60, 22, 30, QStringLiteral("Valor Parcela :"), 30);
    rlUltPagamento = campo(122, 22, 34, QStringLiteral("Dt.Últ.Pagamento :"), 30);
    rlTotalAReceber = campo(0, 28, 28, QStringLiteral("Total a Receber :"), 30);
    rlTotalRecebido = campo(60, 28, 30, QStringLiteral("Total Recebido :"), 30);
    rlSaldo = campo(122, 28, 34, QStringLiteral("Saldo :"), 30);
    titulo.line({0, 35, 190, 35});

    const ColunaFormatada colunas[] = {
        {"Dt.Pagamento", "DT_PAGAMENTO", 0, 22, nullptr},
        {"Valor Pago", "VALOR", 23, 20, "#,##0.00"},
        {"Taxa Desc.", "TAXA_DESCONTO", 44, 16, "0.00 %"},
        {"Valor Desc.", "VALOR_DESCONTO", 61, 18, "#,##0.00"},
        {"Taxa Juros", "TAXA_JUROS", 80, 16, "0.00 %"},
        {"Valor Juros", "VALOR_JUROS", 97, 18, "#,##0.00"},
        {"Taxa Multa", "TAXA_MULTA", 116, 16, "0.00 %"},
        {"Valor Multa", "VALOR_MULTA", 133, 18, "#,##0.00"},
        {"Tipo de Pagamento", "lookupTipoPagamento", 153, 37, nullptr},
    };
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    adicionarColunas(cabecalho, detalhe, colunas);
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &resumo = RLReport.addBand(BandType::Summary, 9);
    resumo.line({0, 0.5, 190, 0.5});
    resumo.expression(
        {0, 1.5, 60, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de registros : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    Band &totais = RLReport.addBand(BandType::Summary, 6);
    totais.text({0, 0.5, 22, 5}, QStringLiteral("Totais "), bold(8));
    totais.sum({23, 0.5, 20, 5}, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), soma);
    totais.sum({61, 0.5, 18, 5}, QStringLiteral("VALOR_DESCONTO"), QStringLiteral("#,##0.00"), soma);
    totais.sum({97, 0.5, 18, 5}, QStringLiteral("VALOR_JUROS"), QStringLiteral("#,##0.00"), soma);
    totais.sum({133, 0.5, 18, 5}, QStringLiteral("VALOR_MULTA"), QStringLiteral("#,##0.00"), soma);
}
