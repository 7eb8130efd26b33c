/*
 * Lays out the analytic credit and debit report: payment types listed under each group with a
 * result per group, then a closing page section with general totals, signature lines and a box of
 * receivables, cheques and payables. The constructor only describes the bands; the results are
 * worked out while printing, by callbacks that read the dataset. The group result depends on the
 * detail band having noted its row first. The period and the figures of the box are labels left
 * for the caller to fill.
 */
#include "finance/banking/reports/RelAnaliticoCreditoDebito.h"

#include "finance/banking/reports/RelatoriosComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QDate>

using namespace Report;

namespace {

const QString kMoeda = QStringLiteral("R$ #,##0.00");

// The sum of a field over the rows of one group (the rows from `linha` back and forth while
// the group's text stays the same).
double somaGrupo(const ClientDataSet *ds, int linha, const QString &campo)
{
    // A row of -1 means that no detail has printed yet, and a missing field leaves nothing to add
    // up; both give 0.
    if (!ds || linha < 0)
        return 0;
    const Field *grupo = ds->findField(QStringLiteral("Grupo"));
    const Field *f = ds->findField(campo);
    if (!grupo || !f)
        return 0;
    // Walks back to the first row of the group, then forward to its end. With groups A, A, B, B, B
    // and row 3, it goes back to row 2 and adds rows 2 to 4. Rows of a group must be adjacent: the
    // same text further on, after another group, is not included.
    const QVariant g = ds->valueAt(linha, grupo);
    int inicio = linha;
    while (inicio > 0 && ds->valueAt(inicio - 1, grupo) == g)
        --inicio;
    double total = 0;
    for (int r = inicio; r < ds->recordCount() && ds->valueAt(r, grupo) == g; ++r)
        total += ds->valueAt(r, f).toDouble();
    return total;
}

using RelatoriosComuns::soma;

} // namespace

TfRelAnaliticoCreditoDebito::TfRelAnaliticoCreditoDebito(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAnaliticoCreditoDebito"));
    const TextStyle direita = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle somaEstilo = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const QString fmt = QStringLiteral("#,##0.00");

    Band &t = RLReport.addBand(BandType::ColumnHeader, 14);
    t.text({0, 1, 190, 7}, QStringLiteral("Relatório Analitico ( Crédito / Débito )"),
           bold(11, Qt::AlignCenter));
    rlPeriodo = &t.label({0, 8, 190, 5}, {}, bold(9, Qt::AlignCenter));

    const QString grupo = QStringLiteral("Grupo");
    Band &g = RLReport.addBand(BandType::GroupHeader, 13, grupo);
    g.text({0, 1, 42, 5}, QStringLiteral("Grupo de Lançamentos :"), bold(9));
    g.field({42, 1, 148, 5}, grupo, bold(9));
    g.text({0, 7, 80, 5}, QStringLiteral("Tipo de Pagamentos "), bold(8));
    // The positions 82, 118 and 154 are the three value columns; the detail and the footer repeat
    // them with the same widths, so a column has to be moved in all three bands.
    g.text({82, 7, 34, 5}, QStringLiteral("Valores Crédito"), somaEstilo);
    g.text({118, 7, 34, 5}, QStringLiteral("Valores Débito"), somaEstilo);
    g.text({154, 7, 36, 5}, QStringLiteral("Valores Futuro"), somaEstilo);
    g.line({0, 12.5, 190, 12.5});
    Band &d = RLReport.addBand(BandType::Detail, 5);
    d.field({0, 0, 80, 5}, QStringLiteral("TipoPagamento"), plain(8));
    d.field({82, 0, 34, 5}, QStringLiteral("ValorCredito"), direita, fmt);
    d.field({118, 0, 34, 5}, QStringLiteral("ValorDebito"), direita, fmt);
    d.field({154, 0, 36, 5}, QStringLiteral("ValorFuturo"), direita, fmt);
    // The detail records which row printed last, so the group's result knows its group.
    auto linha = std::make_shared<int>(-1);
    // The condition serves as a hook: it returns true for each row and just stores its number. The
    // number is held by a shared pointer because this function and the footer's outlive the
    // constructor and must see the same integer.
    d.printWhen = [linha](const Context &c) {
        *linha = c.row;
        return true;
    };
    Band &f = RLReport.addBand(BandType::GroupFooter, 13, grupo);
    f.line({82, 0.5, 108, 0.5}, 0.1);
    f.text({40, 1, 40, 5}, QStringLiteral("Total : "), somaEstilo);
    f.sum({82, 1, 34, 5}, QStringLiteral("ValorCredito"), fmt, somaEstilo);
    f.sum({118, 1, 34, 5}, QStringLiteral("ValorDebito"), fmt, somaEstilo);
    f.sum({154, 1, 36, 5}, QStringLiteral("ValorFuturo"), fmt, somaEstilo);
    RLResultadoDetalhe = &f.label({82, 6.5, 108, 5}, {}, bold(8));
    // Runs before each group footer, when the last row noted still belongs to the group being
    // closed. Credits of 500 and debits of 320 give a result of 180; future values have their own
    // total and do not enter it.
    f.beforePrint = [this, linha](bool &) {
        const ClientDataSet *ds = dsRel();
        RLResultadoDetalhe->Caption =
            QStringLiteral("Resultado : ")
            + Format::formatFloat(kMoeda, somaGrupo(ds, *linha, QStringLiteral("ValorCredito"))
                                              - somaGrupo(ds, *linha, QStringLiteral("ValorDebito")));
    };

    Band &r = RLReport.addBand(BandType::Summary, 128);
    r.line({0, 0.5, 190, 0.5});
    r.text({60, 2, 50, 5}, QStringLiteral("Total Geral Créditos   "), bold(9));
    r.sum({110, 2, 40, 5}, QStringLiteral("ValorCredito"), kMoeda, somaEstilo);
    r.text({60, 7, 50, 5}, QStringLiteral("Total Geral Débitos    "), bold(9));
    r.sum({110, 7, 40, 5}, QStringLiteral("ValorDebito"), kMoeda, somaEstilo);
    r.text({60, 12, 50, 5}, QStringLiteral("Total Geral Futuro :"), bold(9));
    r.sum({110, 12, 40, 5}, QStringLiteral("ValorFuturo"), kMoeda, somaEstilo);
    RLResultadoFinal = &r.label({60, 18, 130, 6}, {}, bold(10));
    // Takes the sums over the whole dataset, so unlike the group result it does not depend on the
    // last printed row.
    r.beforePrint = [this](bool &) {
        RLResultadoFinal->Caption =
            QStringLiteral("Resultado Geral        ")
            + Format::formatFloat(kMoeda, soma(dsRel(), QStringLiteral("ValorCredito"))
                                              - soma(dsRel(), QStringLiteral("ValorDebito")));
    };
    r.line({10, 40, 85, 40});
    r.text({10, 41, 75, 5}, QStringLiteral("Caixa - Tesouraria"), plain(8, Qt::AlignCenter));
    r.line({105, 40, 180, 40});
    r.text({105, 41, 75, 5}, QStringLiteral("Conselho Administrativo"), plain(8, Qt::AlignCenter));

    r.frame({0, 50, 190, 76});
    r.text({2, 51, 150, 5},
           QStringLiteral("Informações Adicionais ( Data Base - Hoje                       )"),
           bold(9));
    // Printed over the gap left among the spaces of the title above, on the same height of 51;
    // changing the title's text or font means adjusting the 92 as well.
    r.expression({92, 51, 30, 5},
                 [](const Context &) {
                     return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
                 },
                 bold(9));
    // Running height of the box: a title moves it 5.5 and a value 4.5, so the order of the calls
    // below is the order on paper. Three titles and ten values take it from 58 to 119.5, within
    // the band's 128; further rows need a taller frame and band sooner or later.
    double y = 58;
    auto bloco = [&](const QString &titulo) {
        r.text({2, y, 186, 5}, titulo, bold(8));
        y += 5.5;
    };
    // Hands back the value's label so that it can be kept in a member; a figure nobody fills in
    // prints as "0,00".
    auto valor = [&](const QString &rotulo) {
        r.text({10, y, 45, 5}, rotulo, plain(8));
        Label *l = &r.label({55, y, 35, 5}, QStringLiteral("0,00"), direita);
        y += 4.5;
        return l;
    };
    bloco(QStringLiteral("Contas à Receber (considerar até os titulos trocados com o banco)"));
    rlContaReceber_TotalVencido = valor(QStringLiteral("Total Vencido :"));
    rlContaReceber_TotalVencer = valor(QStringLiteral("Total à Vencer :"));
    bloco(QStringLiteral("Cheques Pré (considerar até os cheques trocados com o banco)"));
    // The cheque block holds six values where the other two hold two, splitting those still to
    // fall due into passed on and advanced, and the returned ones into all and settled.
    rlChequePre_TotalVencido = valor(QStringLiteral("Total Vencido :"));
    rlChequePre_TotalVencer = valor(QStringLiteral("Total à Vencer :"));
    rlChequePre_TotalVencerRepassado = valor(QStringLiteral("Total Vencer Repassado ;"));
    rlChequePre_TotalVencerAntecipado = valor(QStringLiteral("Total Vencer Antecipado :"));
    rlChequePre_TotalDevolvido = valor(QStringLiteral("Total Devolvido :"));
    rlChequePre_TotalDevolvidoQuitado = valor(QStringLiteral("Total Dev.Quitado:"));
    bloco(QStringLiteral("Contas à Pagar"));
    rlContaPagar_TotalVencido = valor(QStringLiteral("Total Vencido :"));
    rlContaPagar_TotalVencer = valor(QStringLiteral("Total à Vencer :"));
}
