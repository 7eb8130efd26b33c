/*
 * Lays out a printed statement in the constructor and fills its two result captions when the
 * summary band is about to print. One column table drives both the headings and the row fields of
 * the SINAL groups, while the footer and summary sums read separate x-prefixed columns. The
 * captions come late, through RelatoriosComuns::soma over dsRel(), because the constructor reads
 * no data.
 */
#include "finance/banking/reports/RelDRESimples.h"

#include "finance/banking/reports/RelatoriosComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

namespace {

struct ColunaDRE
{
    const char *titulo, *campo;
    double x, w;
    bool numero;
};

// Columns stand 1 unit apart: 81 + 24 + 1 puts Realizado at 106. The percentage ends at 156 + 18 =
// 174, where the constructor sets a 4-wide % sign, and Sinal then runs from 178 to the 190 edge.
const ColunaDRE kColunasDRE[] = {
    {"Descrição", "DESCRICAO", 0, 80, false},   {"Orçado", "ORCADO", 81, 24, true},
    {"Realizado", "REALIZADO", 106, 24, true},  {"Variação", "VARIACAO", 131, 24, true},
    {"", "PERC_VARIACAO", 156, 18, true},       {"Sinal", "SINAL", 178, 12, false},
};

using RelatoriosComuns::soma;

// Credits less debits, so a loss comes out negative: 1000 against 1200 gives -200.
QString resultado(const ClientDataSet *ds, const char *creditos, const char *debitos)
{
    return QStringLiteral("Resultado     : ")
           + Format::formatFloat(QStringLiteral("#,##0.00"),
                                 soma(ds, QLatin1String(creditos)) - soma(ds, QLatin1String(debitos)));
}

} // namespace

TfRelDRESimples::TfRelDRESimples(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelDRESimples"));
    const TextStyle direita = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle somaEstilo = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const QString fmt = QStringLiteral("#,##0.00");

    Band &t = RLReport.addBand(BandType::Title, 14);
    t.text({0, 1, 190, 7}, QStringLiteral("Demonstrativo de Resultado de Exercicio - DRE Simples"),
           bold(11, Qt::AlignCenter));
    rlPeriodo = &t.label({0, 8, 190, 5}, {}, bold(9, Qt::AlignCenter));

    const QString sinal = QStringLiteral("SINAL");
    Band &g = RLReport.addBand(BandType::GroupHeader, 8, sinal);
    Band &d = RLReport.addBand(BandType::Detail, 5);
    for (const ColunaDRE &c : kColunasDRE) {
        g.text({c.x, 2, c.w, 5}, QString::fromUtf8(c.titulo),
               c.numero ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8));
        d.field({c.x, 0, c.w, 5}, QString::fromLatin1(c.campo), c.numero ? direita : plain(8),
                c.numero ? fmt : QString());
    }
    d.text({174, 0, 4, 5}, QStringLiteral("%"), plain(8));
    g.line({0, 7.5, 190, 7.5});
    Band &f = RLReport.addBand(BandType::GroupFooter, 7, sinal);
    f.line({81, 0.5, 74, 0.5}, 0.1);
    // These positions repeat those of kColunasDRE by hand; moving a money column there means
    // moving its total here.
    f.sum({81, 1, 24, 5}, QStringLiteral("xOrcado"), fmt, somaEstilo);
    f.sum({106, 1, 24, 5}, QStringLiteral("xRealizado"), fmt, somaEstilo);
    f.sum({131, 1, 24, 5}, QStringLiteral("xVariacao"), fmt, somaEstilo);

    Band &r = RLReport.addBand(BandType::Summary, 30);
    r.line({0, 0.5, 190, 0.5});
    // Draws one half of the summary and hands back its blank result label, which the class keeps
    // to fill at print time.
    auto bloco = [&](double x, const QString &titulo, const char *creditos, const char *debitos) {
        r.text({x, 2, 90, 5}, titulo, bold(9));
        r.text({x, 8, 40, 5}, QStringLiteral("Total Créditos : "), bold(8));
        r.sum({x + 40, 8, 40, 5}, QLatin1String(creditos), fmt, somaEstilo);
        r.text({x, 13, 40, 5}, QStringLiteral("Total Débitos  : "), bold(8));
        r.sum({x + 40, 13, 40, 5}, QLatin1String(debitos), fmt, somaEstilo);
        return &r.label({x, 19, 90, 5}, {}, bold(9));
    };
    rlResultadoOrcado = bloco(0, QStringLiteral("Total Orçado"), "xValor_Credito", "xValor_Debito");
    rlResultadoRealizado =
        bloco(100, QStringLiteral("Total Realizado"), "xCredito_Realizado", "xDebito_Realizado");
    r.beforePrint = [this](bool &) { RLBand3BeforePrint(); };
}

void TfRelDRESimples::RLBand3BeforePrint()
{
    // The column names have to match those given to bloco, or the result would disagree with the
    // totals printed above it.
    rlResultadoOrcado->Caption = resultado(dsRel(), "xValor_Credito", "xValor_Debito");
    rlResultadoRealizado->Caption = resultado(dsRel(), "xCredito_Realizado", "xDebito_Realizado");
}
