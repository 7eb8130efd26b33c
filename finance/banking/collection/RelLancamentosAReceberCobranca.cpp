/*
 * Lays out a landscape printed list of receivables in collection, grouped by agency and then by
 * customer. The constructor does all the work: it adds the bands from top to bottom and binds
 * texts, fields, expressions and sums to dataset field names, without reading a row itself. One
 * column table drives the headings, the detail cells and the totals, so the three stay aligned.
 * The values are looked up by name when the report runs, so the dataset must supply the field
 * names used here.
 */
#include "finance/banking/collection/RelLancamentosAReceberCobranca.h"

#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelLancamentosAReceberCobranca::TfRelLancamentosAReceberCobranca(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAReceberCobranca"));
    RLReport.orientation = QPageLayout::Landscape;
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 277, 7}, QStringLiteral("Relatório de Lançamentos a Receber em Cobrança."),
                bold(12, Qt::AlignCenter));
    // Starts empty and is kept in a public pointer, so the code that runs the report can write the
    // period into it beforehand.
    RLLabelPeriodo = &titulo.label({0, 8, 277, 5}, QString(), plain(9, Qt::AlignCenter));

    // The outer group is added before the customer group, which nests inside it. Nothing here
    // sorts the rows, so their order has to come from the dataset. The agency has no footer band
    // and therefore no subtotal of its own.
    Band &agencia = RLReport.addBand(BandType::GroupHeader, 8, QStringLiteral("EMP_COBRANCA"));
    // The expressions run after this constructor has returned, so their lambdas capture nothing
    // and take what they need from the Context.
    agencia.expression(
        {0, 1.5, 277, 6},
        [](const Context &c) { return QStringLiteral("Empresa Cobrança: ") + c.text(QStringLiteral("EMP_COBRANCA")); },
        bold(10));

    Band &cliente = RLReport.addBand(BandType::GroupHeader, 23, QStringLiteral("ID_CLIENTE"));
    const TextStyle rotulo = bold(8);
    cliente.expression({0, 1, 180, 5},
                       [](const Context &c) {
                           return QStringLiteral("Cliente: ") + c.text(QStringLiteral("NOME"))
                                  + QStringLiteral(" (") + c.text(QStringLiteral("ID_CLIENTE"))
                                  + QStringLiteral(")");
                       },
                       rotulo);
    cliente.text({0, 6, 12, 4.5}, QStringLiteral("CPF:"), rotulo);
    cliente.field({12, 6, 40, 4.5}, QStringLiteral("CPF"), plain(8));
    cliente.text({55, 6, 12, 4.5}, QStringLiteral("Fone:"), rotulo);
    cliente.field({67, 6, 40, 4.5}, QStringLiteral("FONE1"), plain(8));
    cliente.text({110, 6, 15, 4.5}, QStringLiteral("Celular:"), rotulo);
    cliente.field({125, 6, 40, 4.5}, QStringLiteral("CELULAR1"), plain(8));
    cliente.text({0, 10.5, 17, 4.5}, QStringLiteral("Endereço:"), rotulo);
    cliente.field({17, 10.5, 80, 4.5}, QStringLiteral("ENDERECO"), plain(8));
    cliente.text({98, 10.5, 6, 4.5}, QStringLiteral("Nº "), rotulo);
    cliente.field({104, 10.5, 15, 4.5}, QStringLiteral("ENDERECONUM"), plain(8));
    cliente.text({120, 10.5, 12, 4.5}, QStringLiteral("Bairro"), rotulo);
    cliente.field({132, 10.5, 40, 4.5}, QStringLiteral("BAIRRO"), plain(8));
    cliente.text({173, 10.5, 9, 4.5}, QStringLiteral("CEP"), rotulo);
    cliente.field({182, 10.5, 22, 4.5}, QStringLiteral("CEP"), plain(8));
    cliente.text({205, 10.5, 13, 4.5}, QStringLiteral("Cidade:"), rotulo);
    cliente.field({218, 10.5, 40, 4.5}, QStringLiteral("NOMEACENTUADO"), plain(8));
    cliente.text({259, 10.5, 7, 4.5}, QStringLiteral("UF"), rotulo);
    cliente.field({266, 10.5, 10, 4.5}, QStringLiteral("UF"), plain(8));

    // The flag valor marks a money column: right-aligned, shown with two decimals and summed in
    // the footers.
    struct Coluna
    {
        const char *titulo, *campo;
        double x, w;
        bool valor;
    };
    // Positions leave a small gap between neighbours: Parcela covers 0 to 14 and the next column
    // starts at 15. When a width changes, the columns to its right must move too.
    const Coluna colunas[] = {
        {"Parcela", "PARCELA", 0, 14, false},
        {"/ De", "PARCELA_DE", 15, 10, false},
        {"Dt.Vencimento", "DT_VENCIMENTO", 26, 22, false},
        {"Valor Original", "VALOR", 49, 24, true},
        {"Saldo a Pagar", "xSaldoAPagar", 74, 24, true},
        {"Total a Pagar", "xTotalAPagar", 99, 24, true},
        {"Total Pago", "xTotal_Pago", 124, 24, true},
        {"Tipo de Documento", "TIPODEDOCUMENTOS", 152, 60, false},
        {"Dt.Últ.Pagto.", "DT_ULT_PAGTO", 213, 24, false},
    };
    const TextStyle direita = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    for (const Coluna &c : colunas) {
        // The headings belong to the customer header, below the address, so they are repeated for
        // each customer. They end at 16.5 + 5 = 21.5, just above the rule at 22 in a band 23 high.
        cliente.text({c.x, 16.5, c.w, 5}, QString::fromUtf8(c.titulo),
                     c.valor ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8));
        detalhe.field({c.x, 0, c.w, 5}, QString::fromLatin1(c.campo), c.valor ? direita : plain(8),
                      c.valor ? QStringLiteral("#,##0.00") : QString());
    }
    cliente.line({0, 22, 277, 22});

    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    // Shared by the customer footer and the summary, so both total the same columns. The caption
    // is 48 wide because the first summed column starts at 49; a wider one would run into it.
    auto totais = [&](Band &b, const QString &texto) {
        b.line({0, 0.5, 277, 0.5});
        b.text({0, 1, 48, 5}, texto, bold(8));
        for (const Coluna &c : colunas)
            if (c.valor)
                b.sum({c.x, 1, c.w, 5}, QString::fromLatin1(c.campo), QStringLiteral("#,##0.00"), soma);
    };
    Band &rodapeCliente = RLReport.addBand(BandType::GroupFooter, 8, QStringLiteral("ID_CLIENTE"));
    totais(rodapeCliente, QStringLiteral("Total Cliente:         "));

    Band &resumo = RLReport.addBand(BandType::Summary, 14);
    totais(resumo, QStringLiteral("Total Geral :           "));
    // Counts dataset rows, that is instalments rather than customers, and gives 0 when there is no
    // dataset. It sits at 7, below the totals, which end at 1 + 5 = 6.
    resumo.expression(
        {0, 7, 80, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de registros : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
}
