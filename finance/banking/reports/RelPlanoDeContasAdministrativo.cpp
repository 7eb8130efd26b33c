/*
 * Lays out a chart-of-accounts listing with two alternative row layouts and a closing credit and
 * debit summary. The predicate titulo picks the layout for a row from its Sinal value. The
 * constructor builds the bands and hooks RLBand3BeforePrint to the summary, which works out the
 * result from dsRel() at print time, when the rows are there to be summed.
 */
#include "finance/banking/reports/RelPlanoDeContasAdministrativo.h"

#include "finance/banking/reports/RelatoriosComuns.h"
#include "platform/Format.h"

using namespace Report;

namespace {

// Level ("n") and result ("f") accounts are headings of the chart.
bool titulo(const Context &c)
{
    // Trimmed so that a padded value such as "n " still matches. The comparison is case-sensitive,
    // and an empty sign or one other than these two makes an ordinary account.
    const QString s = c.value(QStringLiteral("Sinal")).toString().trimmed();
    return s == QLatin1String("n") || s == QLatin1String("f");
}

using RelatoriosComuns::soma;

} // namespace

TfRelPlanoDeContasAdministrativo::TfRelPlanoDeContasAdministrativo(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPlanoDeContasAdministrativo"));
    const TextStyle direita = plain(8, Qt::AlignRight | Qt::AlignVCenter);

    Band &t = RLReport.addBand(BandType::Title, 14);
    t.text({0, 1, 190, 7},
           QStringLiteral("Relação de Plano de Contas - Regime de Caixa - Administrativo"),
           bold(11, Qt::AlignCenter));
    rlPeriodo = &t.label({0, 8, 190, 5}, {}, bold(9, Qt::AlignCenter));

    Band &c = RLReport.addBand(BandType::ColumnHeader, 7);
    c.text({0, 1, 32, 5}, QStringLiteral("Conta"), bold(8));
    c.text({33, 1, 95, 5}, QStringLiteral("Descrição"), bold(8));
    c.text({129, 1, 12, 5}, QStringLiteral("Sinal"), bold(8));
    c.text({142, 1, 22, 5}, QStringLiteral("Tipo de Conta"), bold(8));
    c.text({165, 1, 25, 5}, QStringLiteral("Valor"), bold(8, Qt::AlignRight | Qt::AlignVCenter));
    c.line({0, 6.5, 190, 6.5});

    // One line per account: headings in bold without their sign, the others plain with it.
    Band &cabeca = RLReport.addBand(BandType::Detail, 5);
    // This condition and the one on linha are exact opposites, so a row prints through one of the
    // two bands and not both. A change to one has to keep the other its negation.
    cabeca.printWhen = titulo;
    cabeca.field({0, 0, 32, 5}, QStringLiteral("Conta"), bold(8));
    cabeca.field({33, 0, 95, 5}, QStringLiteral("Descricao"), bold(8));
    cabeca.field({142, 0, 22, 5}, QStringLiteral("xTipo"), plain(8));
    cabeca.field({165, 0, 25, 5}, QStringLiteral("Valor"), direita, QStringLiteral("#,##0.00"));
    Band &linha = RLReport.addBand(BandType::Detail, 5);
    linha.printWhen = [](const Context &c) { return !titulo(c); };
    linha.field({0, 0, 32, 5}, QStringLiteral("Conta"), plain(8));
    linha.field({33, 0, 95, 5}, QStringLiteral("Descricao"), plain(8));
    // The sign has a field in this band alone; cabeca leaves the 129 to 141 stretch under the
    // Sinal heading blank.
    linha.field({129, 0, 12, 5}, QStringLiteral("xSinal"), plain(8));
    linha.field({142, 0, 22, 5}, QStringLiteral("xTipo"), plain(8));
    linha.field({165, 0, 25, 5}, QStringLiteral("Valor"), direita, QStringLiteral("#,##0.00"));

    Band &r = RLReport.addBand(BandType::Summary, 26);
    r.line({0, 0.5, 190, 0.5});
    r.text({0, 2, 120, 5}, QStringLiteral("Apuração de Resultados em Regime de Caixa "), bold(9));
    r.text({100, 8, 40, 5}, QStringLiteral("Total Créditos : "), bold(8));
    r.sum({140, 8, 50, 5}, QStringLiteral("xValor_Credito"), QStringLiteral("#,##0.00"),
          bold(8, Qt::AlignRight | Qt::AlignVCenter));
    r.text({100, 13, 40, 5}, QStringLiteral("Total Débitos  : "), bold(8));
    r.sum({140, 13, 50, 5}, QStringLiteral("xValor_Debito"), QStringLiteral("#,##0.00"),
          bold(8, Qt::AlignRight | Qt::AlignVCenter));
    rlResultado = &r.label({100, 19, 90, 5}, {}, bold(9));
    r.beforePrint = [this](bool &) { RLBand3BeforePrint(); };
}

void TfRelPlanoDeContasAdministrativo::RLBand3BeforePrint()
{
    // Both sums run over the whole dataset without asking titulo, so headings stay out of the
    // result by what these two columns hold for them. Credits of 500 and debits of 650 give -150.
    const double resultado = soma(dsRel(), QStringLiteral("xValor_Credito"))
                             - soma(dsRel(), QStringLiteral("xValor_Debito"));
    rlResultado->Caption = QStringLiteral("Resultado     : ")
                           + Format::formatFloat(QStringLiteral("#,##0.00"), resultado);
}
