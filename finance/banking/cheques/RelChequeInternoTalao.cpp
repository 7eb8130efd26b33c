/*
 * Lays out the cheque book report in its constructor: a title with the account's details, column
 * headings, one detail band per cheque and a summary of totals. The cheque rows are bound by field
 * name and come from the shared dataset, but the account details are read as plain text while the
 * constructor runs. The caller must therefore select the dataset before creating the report.
 */
#include "finance/banking/cheques/RelChequeInternoTalao.h"

#include "platform/data/ClientDataSet.h"
#include "finance/FinanceReportsData.h"

using namespace Report;

TfRelChequeInternoTalao::TfRelChequeInternoTalao(bool detalhado, QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelChequeInternoTalao"));
    setDataSet(financeReportsData().cdsRelChequesEmitidos);
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    Band &t = RLReport.addBand(BandType::Title, 24);
    t.text({0, 0.5, 190, 6}, QStringLiteral("Movimento de talonario de cheques."),
           bold(11, Qt::AlignCenter));
    // The book's account, from the first cheque (every cheque of a book shares it).
    ClientDataSet *ds = financeReportsData().cdsRelChequesEmitidos;
    // Moves the dataset to its first row as a side effect. A closed or empty dataset gives an
    // empty string instead, so the bank line then shows just its " - " separator.
    auto v = [ds](const char *c) {
        if (!ds->active() || ds->isEmpty())
            return QString();
        ds->first();
        return ds->fieldByName(QString::fromLatin1(c))->asString();
    };
    const std::tuple<double, double, double, const char *, QString> linhas[] = {
        {0, 8, 16, "Banco : ", v("BANCO_CODIGO") + QStringLiteral(" - ") + v("BANCO_NOME")},
        {100, 8, 18, "Agência :", v("BCONTA_AGENCIA")},
        {145, 8, 14, "Conta :", v("BCONTA_NUMCONTA")},
        {0, 13, 22, "Correntista :", v("BCONTA_CORRENTISTA")},
        {100, 13, 18, "Gerente :", v("BCONTA_GERENTE")},
        {0, 18, 22, "Telefones :", v("BCONTA_FONE1") + QStringLiteral("  ") + v("BCONTA_FONE2")},
    };
    // Each value starts where its caption ends: "Banco : " is 16 wide at x 0, so its value is at x
    // 16 and ends at 86, short of the next column at 100. Captions hold accented letters, hence
    // fromUtf8; fromLatin1 would garble them.
    for (const auto &[x, y, w, rotulo, valor] : linhas) {
        t.text({x, y, w, 4.5}, QString::fromUtf8(rotulo), bold(8));
        t.text({x + w, y, 70, 4.5}, valor, plain(8));
    }
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
    const TextStyle r = bold(8);
    cab.text({0, 0.5, 18, 5}, QStringLiteral("Nº Cheque"), r);
    cab.text({19, 0.5, 24, 5}, QStringLiteral("Valor"), bold(8, dir));
    cab.text({45, 0.5, 20, 5}, QStringLiteral("Emissão"), r);
    cab.text({66, 0.5, 20, 5}, QStringLiteral("Vencimento"), r);
    cab.text({87, 0.5, 20, 5}, QStringLiteral("Dt.Status"), r);
    cab.text({108, 0.5, 25, 5}, QStringLiteral("Status"), r);
    cab.text({134, 0.5, 56, 5}, QStringLiteral("Nominal"), r);
    cab.line({0, 5.8, 190, 5.8});
    // The detailed layout doubles the height from 4.5 to 9 to make room for the observations line,
    // which starts at 4.5.
    Band &d = RLReport.addBand(BandType::Detail, detalhado ? 9 : 4.5);
    const TextStyle p = plain(8);
    d.field({0, 0, 18, 4.5}, QStringLiteral("NUM_CHEQUE"), p, QStringLiteral("000000"));
    d.field({19, 0, 24, 4.5}, QStringLiteral("VALOR"), plain(8, dir), QStringLiteral("#,##0.00"));
    d.field({45, 0, 20, 4.5}, QStringLiteral("EMISSAO"), p);
    d.field({66, 0, 20, 4.5}, QStringLiteral("VENCIMENTO"), p);
    d.field({87, 0, 20, 4.5}, QStringLiteral("DATA_STATUS"), p);
    d.field({108, 0, 25, 4.5}, QStringLiteral("xStatus"), p);
    d.field({134, 0, 56, 4.5}, QStringLiteral("NOMINAL_A"), p);
    if (detalhado) {
        d.text({19, 4.5, 14, 4.5}, QStringLiteral("Obs. :"), bold(7));
        d.field({33, 4.5, 157, 4.5}, QStringLiteral("OBS"), plain(7));
    }
    Band &s = RLReport.addBand(BandType::Summary, 30);
    s.line({0, 0.5, 190, 0.5});
    const std::pair<const char *, const char *> totais[] = {
        {"Total Emitido : ", "VALOR"},
        {"Total Aberto : ", "xTotalAberto"},
        {"Total Compensado : ", "xTotalCompensado"},
        {"Total Sustado :", "xTotalSustado"},
        {"Total Cancelado :", "xTotalCancelado"},
    };
    // Totals are stacked 5 apart, at 2, 7, 12, 17 and 22; the last ends at 26.5, inside the band's
    // height of 30. A sixth would end at 31.5 and need a taller band.
    double y = 2;
    for (const auto &[rotulo, campo] : totais) {
        s.text({0, y, 40, 4.5}, QString::fromUtf8(rotulo), bold(8));
        s.sum({40, y, 30, 4.5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"),
              plain(8, dir));
        y += 5;
    }
}
