/*
 * Lays out a landscape report of payments on returned cheques, all of it inside the constructor.
 * One column table drives both the captions in the group header and the fields in the detail band,
 * so the two cannot drift apart. Group header and footer share the payment date as key, and the
 * summary repeats the footer's sums for the whole report. Message, period and term labels stay
 * reachable through members, to be filled after construction.
 */
#include "finance/banking/reports/RelCheque_Externo_Dev_Pagamentos.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "finance/banking/reports/RelatoriosComuns.h"

using namespace Report;

namespace {

using RelatoriosComuns::kLargura;

// Two pointers act as switches: a titulo2 splits the caption over two lines, and a formato marks
// the column as a number, right aligned.
struct ColunaPagamento
{
    const char *titulo, *titulo2, *campo;
    double x, w;
    const char *formato;
};

// The x and w of xValorPago and xSaldoPagar are repeated in the footer and summary sums, so moving
// either column means changing those too.
const ColunaPagamento kColunasPagamento[] = {
    {"Cliente", nullptr, "CLIENTE_NOME", 0, 50, nullptr},
    {"Correntista", nullptr, "CORRENTISTA", 51, 48, nullptr},
    {"Banco", nullptr, "BANCO_NOME", 100, 30, nullptr},
    {"Nº Cheque", nullptr, "NUM_CHEQUE", 131, 15, nullptr},
    {"Emissão", nullptr, "EMISSAO", 147, 17, nullptr},
    {"Vencimento", nullptr, "VENCIMENTO", 165, 17, nullptr},
    {"Prazo", nullptr, "PRAZO", 183, 9, "0"},
    {"Valor do", "Cheque", "xValor", 193, 19, "#,##0.00"},
    {"Dt.Pagamento", nullptr, "CHPG_DATAPAGAMENTO", 214, 20, nullptr},
    {"Valor", "Pago", "xValorPago", 235, 19, "#,##0.00"},
    {"Saldo", "à Pagar", "xSaldoPagar", 256, 21, "#,##0.00"},
};

} // namespace

TfRelCheque_Externo_Dev_Pagamentos::TfRelCheque_Externo_Dev_Pagamentos(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Dev_Pagamentos"));
    RLReport.orientation = QPageLayout::Landscape;
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, kLargura);
    adicionarRodape(RLReport, kLargura, &rlSistema);
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);

    Band &t = RLReport.addBand(BandType::ColumnHeader, 19);
    t.text({0, 1, kLargura, 7}, QStringLiteral("Pagamentos de Cheques Devolvidos"),
           bold(11, Qt::AlignCenter));
    rlMensagemDetalhada = &t.label({0, 8, kLargura, 5}, {}, plain(8, Qt::AlignCenter));
    rlPeriodo = &t.label({0, 13, kLargura, 5}, {}, bold(9, Qt::AlignCenter));

    const QString dia = QStringLiteral("CHPG_DATAPAGAMENTO");
    // The band g is still written to after d has been added, so the loop depends on earlier bands
    // staying where they are.
    Band &g = RLReport.addBand(BandType::GroupHeader, 12, dia);
    Band &d = RLReport.addBand(BandType::Detail, 4.5);
    for (const ColunaPagamento &c : kColunasPagamento) {
        const bool numero = c.formato != nullptr;
        const TextStyle estilo = numero ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8);
        // A single caption sits at 5.5, level with the second line of a split one, and ends at 10,
        // just above the rule at 10.5.
        if (c.titulo2) {
            g.text({c.x, 1, c.w, 4.5}, QString::fromUtf8(c.titulo), estilo);
            g.text({c.x, 5.5, c.w, 4.5}, QString::fromUtf8(c.titulo2), estilo);
        } else {
            g.text({c.x, 5.5, c.w, 4.5}, QString::fromUtf8(c.titulo), estilo);
        }
        d.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo),
                numero ? plain(7.5, Qt::AlignRight | Qt::AlignVCenter) : plain(7.5),
                numero ? QString::fromLatin1(c.formato) : QString());
    }
    g.line({0, 10.5, kLargura, 10.5});

    Band &f = RLReport.addBand(BandType::GroupFooter, 7, dia);
    f.text({195, 1, 39, 5}, QStringLiteral("Total : "), soma);
    f.sum({235, 1, 19, 5}, QStringLiteral("xValorPago"), QStringLiteral("#,##0.00"), soma);
    f.sum({256, 1, 21, 5}, QStringLiteral("xSaldoPagar"), QStringLiteral("#,##0.00"), soma);

    Band &r = RLReport.addBand(BandType::Summary, 36);
    r.line({0, 0.5, kLargura, 0.5});
    r.text({195, 1.5, 39, 5}, QStringLiteral("Total Geral : "), soma);
    r.sum({235, 1.5, 19, 5}, QStringLiteral("xValorPago"), QStringLiteral("#,##0.00"), soma);
    r.sum({256, 1.5, 21, 5}, QStringLiteral("xSaldoPagar"), QStringLiteral("#,##0.00"), soma);
    // Counts records, hence payments: a cheque paid in three parts adds 3. Without a data set it
    // prints 0.
    r.expression(
        {0, 1.5, 120, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de registros selecionados : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    prazos = RelOperacoesBanco::estatistica(r, 9, QStringLiteral("Estatística de Prazo :"), kLargura);
    // The zero captions remain for as long as nobody fills the statistics.
    for (Label *l : prazos)
        l->Caption = QStringLiteral("R$ 0,00");
}
