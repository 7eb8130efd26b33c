/*
 * Lays out a landscape list with one line per cash, a line of totals and a second summary block
 * for the values per payment type. The constructor builds all the bands and leaves that block
 * hidden; preencherAdicionais fills its memos and reveals it when it receives rows. The
 * constructor attaches no dataset, so the list has to be given to the form separately, as does the
 * message under the title.
 */
#include "finance/banking/reports/RelCaixaResumoPeriodo.h"

#include "core/ReportBands.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelCaixaResumoPeriodo::TfRelCaixaResumoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixaResumoPeriodo"));
    RLReport.orientation = QPageLayout::Landscape;
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 277, 7}, QStringLiteral("Relação de Caixa"), bold(12, Qt::AlignCenter));
    RLLabelMensagem = &titulo.label({0, 8, 277, 5}, QString(), plain(9, Qt::AlignCenter));

    // Each entry holds the title, the field, the left position, the width and the number format,
    // null for columns printed without one. Columns are 1 apart: the first takes 0 to 20 and the
    // next starts at 21. The last ends at 266 of the 277 available.
    const ColunaFormatada colunas[] = {
        {"Data Caixa", "DATA", 0, 20, nullptr},
        {"Hs Abertura", "HORA_ABERTURA", 21, 19, nullptr},
        {"Hs Fechamento", "HORA_FECHAMENTO", 41, 21, nullptr},
        {"Usuário", "lookupUsuario", 63, 38, nullptr},
        {"Saldo Inicial", "SALDO_INICIAL", 102, 22, "#,##0.00"},
        {"Soma Gaveta", "xSoma_Gaveta", 125, 22, "#,##0.00"},
        {"Crédito Mov.", "CREDITO_MOVIMENTO", 148, 22, "#,##0.00"},
        {"Débito Mov.", "DEBITO_MOVIMENTO", 171, 22, "#,##0.00"},
        {"Fat. Dinheiro", "FATURAMENTO_DINHEIRO", 194, 22, "#,##0.00"},
        {"Diferença (+ - )", "DIFERENCA", 217, 26, "#,##0.00"},
        {"Saldo Final", "SALDO_FINAL", 244, 22, "#,##0.00"},
    };
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    adicionarColunas(cabecalho, detalhe, colunas);
    cabecalho.line({0, 5.8, 277, 5.8});

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 0.5, 277, 0.5});
    resumo.text({63, 1.5, 38, 5}, QStringLiteral("Total Geral :"), bold(8));
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    // Walking the same table gives each total the place of its column: DIFERENCA is at 217 with
    // width 26 in both. Only the five names tested are summed; the opening and closing balances
    // are not. Renaming a field in the table alone would drop its total without any error.
    for (const ColunaFormatada &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        if (campo == QLatin1String("xSoma_Gaveta") || campo == QLatin1String("CREDITO_MOVIMENTO")
            || campo == QLatin1String("DEBITO_MOVIMENTO")
            || campo == QLatin1String("FATURAMENTO_DINHEIRO")
            || campo == QLatin1String("DIFERENCA"))
            resumo.sum({c.x, 1.5, c.w, 5}, campo, QStringLiteral("#,##0.00"), soma);
    }

    RLBandAdicionais = &RLReport.addBand(BandType::Summary, 40);
    Band &a = *RLBandAdicionais;
    a.text({0, 2, 277, 5},
           QStringLiteral("Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :"),
           bold(9));
    a.text({5, 8, 60, 4.5}, QStringLiteral("Tipo de Pagamento"), bold(8));
    a.text({70, 8, 35, 4.5}, QStringLiteral("Vl. Informado"), soma);
    a.text({110, 8, 35, 4.5}, QStringLiteral("Vl. Vendido"), soma);
    a.text({150, 8, 35, 4.5}, QStringLiteral("Diferença"), soma);
    const TextStyle memoDireita = plain(8, Qt::AlignRight | Qt::AlignTop);
    RLMemoTipoPagamento = &a.memo({5, 13, 60, 25}, plain(8, Qt::AlignLeft | Qt::AlignTop));
    RLMemoValorInformado = &a.memo({70, 13, 35, 25}, memoDireita);
    RLMemoValorVendido = &a.memo({110, 13, 35, 25}, memoDireita);
    RLMemoDiferenca = &a.memo({150, 13, 35, 25}, memoDireita);
    // Without this the headings would print over empty memos when no additional values are given.
    a.visible = false;
}

void TfRelCaixaResumoPeriodo::preencherAdicionais(ClientDataSet *valores)
{
    // A null, closed or empty dataset leaves the block as it was, which is hidden if nothing was
    // filled before.
    if (!valores || !valores->active() || valores->isEmpty())
        return;
    RLBandAdicionais->visible = true;
    valores->first();
    while (!valores->eof()) {
        auto valor = [&](const char *campo) {
            return Format::formatFloat(QStringLiteral("#,##0.00"),
                                       valores->fieldByName(QString::fromLatin1(campo))->asFloat());
        };
        // Lines are appended and not cleared first, so a second call with rows would add to those
        // of the first. The difference is read from its column, not calculated from the other two.
        RLMemoTipoPagamento->Lines
            << valores->fieldByName(QStringLiteral("TIPO_PAGAMENTO"))->asString();
        RLMemoValorInformado->Lines << valor("VALOR");
        RLMemoValorVendido->Lines << valor("VALOR_VENDA");
        RLMemoDiferenca->Lines << valor("DIFERENCA");
        valores->next();
    }
}
