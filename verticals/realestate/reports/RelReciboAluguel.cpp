/*
 * Builds and prints the rent receipt in three layouts over one dataset, cdsRelRecibo, which has to
 * be selected before a layout is printed. The constructor lays out all three and keeps, for each
 * copy, a Via with pointers to the labels that change. Before a layout prints, its beforePrint
 * handler calls preencher, which adds up the rows and fills those labels, while the detail columns
 * are bound to dataset fields. RenderizarLayout and Visualizar pick the layout by number: 1 for a
 * receipt not yet paid, 2 for the customer registry, anything else for the single copy.
 */
#include "verticals/realestate/reports/RelReciboAluguel.h"

#include "core/Money.h"
#include "data/CalcFields.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "verticals/realestate/DMImobClient.h"

#include <QDateTime>

using namespace Report;

namespace {

// One column of the receipt's table; montarVia puts its title in the header band and its field in
// the detail band at the same x. The widths of a layout have to stay within its Forma's largura:
// 60 + 25 + 25 + 30 + 50 fills the 190 of the single copy.
struct ColunaRecibo
{
    double largura;
    // Read as UTF-8, while campo is read as Latin-1, so accents belong in the title only.
    const char *titulo;
    const char *campo;
    bool valor; // money, right-aligned
};

// What sets one layout's copy apart from another's. The constructor fills the members by position,
// so their order here counts.
struct Forma
{
    double largura;
    double fonte;
    QString via;          // "Via da Empresa", "Via do Cliente"; empty for one copy
    QString rotuloSoma;   // the caption before the sum
    bool memoExtenso;     // the amount in words wraps in a memo
    bool pagoAMao;        // the payment date is left to be filled in by hand
};

QString texto(const char *t)
{
    return QString::fromUtf8(t);
}

// Builds one copy at x across the layout's header, detail and summary bands.
TfRelReciboAluguel::Via montarVia(Band &cabecalho, Band &detalhe, Band &resumo, double x,
                                  const Forma &f, const QList<ColunaRecibo> &colunas)
{
    // via only points at labels that sit in the bands, so it is of use just as long as the report
    // holding those bands.
    TfRelReciboAluguel::Via via;
    const TextStyle normal = plain(f.fonte);
    const TextStyle negrito = bold(f.fonte);
    // The row height follows the font: 4.5 mm at size 8 and 4.2 mm at size 7.
    const double linha = f.fonte >= 8 ? 4.5 : 4.2;
    const double w = f.largura;

    cabecalho.text({x, 0, w, 6}, texto("Recibo de Aluguel"), bold(f.fonte + 3, Qt::AlignCenter));
    cabecalho.text({x, 6.5, 24, linha}, texto("Tipo do Imóvel:"), negrito);
    // The 54 taken off the width are the 24 of the caption and the 30 kept on the right for the
    // copy's name.
    via.tipoImovel = &cabecalho.label({x + 24, 6.5, w - 54, linha}, QString(), normal);
    if (!f.via.isEmpty())
        cabecalho.text({x + w - 30, 6.5, 30, linha}, f.via,
                       bold(f.fonte, Qt::AlignRight | Qt::AlignVCenter));
    double cx = x;
    const double yTitulos = 12;
    for (const ColunaRecibo &c : colunas) {
        cabecalho.text({cx, yTitulos, c.largura, linha}, texto(c.titulo),
                       bold(f.fonte, c.valor ? Qt::AlignRight | Qt::AlignVCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter));
        detalhe.field({cx, 0.3, c.largura, linha}, QString::fromLatin1(c.campo),
                      plain(f.fonte, c.valor ? Qt::AlignRight | Qt::AlignVCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter),
                      c.valor ? QStringLiteral("#,##0.00") : QString());
        cx += c.largura;
    }
    cabecalho.line({x, yTitulos + linha + 0.5, x + w, yTitulos + linha + 0.5});

    // y walks down the summary band: rows are placed at y, which then moves on, so a row put in
    // between shifts all that follow.
    double y = 1;
    resumo.line({x, y, x + w, y});
    y += 1;
    resumo.text({x + w - 75, y, 50, linha}, f.rotuloSoma,
                bold(f.fonte, Qt::AlignRight | Qt::AlignVCenter));
    via.soma = &resumo.label({x + w - 25, y, 25, linha}, QString(),
                             bold(f.fonte, Qt::AlignRight | Qt::AlignVCenter));
    y += linha + 1;
    resumo.text({x, y, 24, linha}, texto("Recebemos de:"), negrito);
    via.cliente = &resumo.label({x + 24, y, w - 24, linha}, QString(), normal);
    y += linha;
    resumo.text({x, y, 24, linha}, texto("A Quantia de"), negrito);
    // Either kind of control goes into via.extenso, and preencher finds out which one by a cast.
    // The memo gets the height of two rows for a long amount; the label keeps to one row and
    // shrinks its text to the width.
    if (f.memoExtenso) {
        Memo &m = resumo.memo({x + 24, y, w - 24, 2 * linha}, normal);
        via.extenso = &m;
        y += 2 * linha;
    } else {
        Label &l = resumo.label({x + 24, y, w - 24, linha}, QString(), normal);
        l.shrinkToFit = true;
        via.extenso = &l;
        y += linha;
    }
    resumo.text({x, y, 52, linha}, texto("Proveniente do aluguel do mês:"), negrito);
    via.mesRef = &resumo.label({x + 52, y, 20, linha}, QStringLiteral("00/0000"), normal);
    y += linha;
    resumo.text({x, y, 12, linha}, texto("sito à"), negrito);
    via.endereco = &resumo.label({x + 12, y, w - 12, linha}, QString(), normal);
    via.endereco->shrinkToFit = true;
    y += linha;
    resumo.text({x, y, 20, linha}, texto("Vencido em"), negrito);
    via.vencimento = &resumo.label({x + 20, y, 22, linha}, QString(), normal);
    if (f.pagoAMao) {
        // Its own line: the blanks to be filled in by hand take the copy's width.
        y += linha;
        resumo.text({x, y, w, linha}, texto("Pago em:_________/________/_________________"),
                    negrito);
    } else {
        resumo.text({x + 44, y, 16, linha}, texto("Pago em"), negrito);
        // Set in this branch only; preencher skips the payment date where the pointer is null.
        via.pagamento = &resumo.label({x + 60, y, 22, linha}, QString(), normal);
    }
    y += linha + 2;
    const TextStyle centro = bold(f.fonte, Qt::AlignCenter);
    via.empresa = &resumo.label({x, y, w, linha}, QString(), centro);
    y += linha;
    via.enderecoEmpresa = &resumo.label({x, y, w, linha}, QString(), plain(f.fonte, Qt::AlignCenter));
    y += linha;
    via.municipio = &resumo.label({x, y, w, linha}, QString(), plain(f.fonte, Qt::AlignCenter));
    return via;
}

// The footer of a copy of the two-copy layouts: the moment of printing and the system's mark.
void rodapeVia(Band &rodape, double x, double w)
{
    rodape.line({x, 0.5, x + w, 0.5});
    rodape.expression({x, 1, w - 22, 4},
                      [](const Context &) {
                          return QStringLiteral("Data e Hora da Impressão : ")
                                 + QDateTime::currentDateTime().toString(
                                     QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                      },
                      plain(6.5));
    rodape.frame({x + w - 20, 1, 20, 4}, 0.3);
    rodape.text({x + w - 20, 1, 20, 4}, QStringLiteral("Brenta"), bold(7, Qt::AlignCenter));
}

// Two copies side by side on the sheet of a two-copy layout.
QList<TfRelReciboAluguel::Via> montarDuasVias(Definition &rel, double alturaPapel,
                                              const Forma &forma, const QList<ColunaRecibo> &colunas)
{
    rel.pageSize = customPaper(210, alturaPapel);
    rel.orientation = QPageLayout::Portrait;
    rel.margins = QMarginsF(5, 5, 5, 4);
    Band &cab = rel.addBand(BandType::ColumnHeader, 18);
    Band &det = rel.addBand(BandType::Detail, 4.5);
    // The receipt not yet paid needs the most room, with its two-row memo and a separate row for
    // the payment date: at 4.2 mm a row its last line ends at 51.2 mm, so one more row calls for a
    // higher band.
    Band &resumo = rel.addBand(BandType::Summary, 52);
    Band &rodape = rel.addBand(BandType::PageFooter, 6);
    // The second copy starts 8 mm after the first, which is 96 wide, with the cut at 100 halfway
    // between. It ends at 104 + 96 = 200, the full width left by two margins of 5 on a 210 mm
    // sheet.
    constexpr double passo = 104;
    QList<TfRelReciboAluguel::Via> vias;
    // Each side gets its own copy of forma, so that the two differ in their heading alone.
    Forma empresa = forma;
    empresa.via = texto("Via da Empresa");
    vias << montarVia(cab, det, resumo, 0, empresa, colunas);
    Forma cliente = forma;
    cliente.via = texto("Via do Cliente");
    vias << montarVia(cab, det, resumo, passo, cliente, colunas);
    // The cut between the copies.
    for (Band *b : {&cab, &det, &resumo})
        b->line({passo - 4, 0, passo - 4, b->height}, 0.1, Qt::DashLine);
    rodapeVia(rodape, 0, forma.largura);
    rodapeVia(rodape, passo, forma.largura);
    return vias;
}

// A column the dataset lacks gives an empty text; findField answers null for it, which has to be
// tested before use.
QString campoTexto(ClientDataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

// Both a missing column and a null date print as blank.
QString dataTexto(ClientDataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f && !f->isNull() ? f->asDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// Without the module the dataset is null and preencher leaves the labels as built. The handlers
// capture this, so the form has to live until its reports have been rendered or previewed.
// RLReport1 and RLReport2 get their title and dataset by hand, after setDataSet, because dsRel()
// depends on it.
TfRelReciboAluguel::TfRelReciboAluguel(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelReciboAluguel"));
    setDataSet(DM_Imob_Client ? DM_Imob_Client->cdsRelRecibo : nullptr);
    RLReport1.title = RLReport2.title = RLReport.title;
    RLReport1.dataSet = RLReport2.dataSet = dsRel();

    // After a payment: one copy under the company's header, on a sheet 125 mm high.
    {
        RLReport.pageSize = customPaper(210, 125);
        RLReport.orientation = QPageLayout::Portrait;
        Band &cab = RLReport.addBand(BandType::ColumnHeader, 17.5);
        Band &det = RLReport.addBand(BandType::Detail, 4.8);
        Band &resumo = RLReport.addBand(BandType::Summary, 40);
        const Forma forma{190, 8, QString(),
                          texto("Soma                                    : "), false, false};
        const Via via = montarVia(cab, det, resumo, 0, forma,
                                  {{60, "Descrição", "TIPO_LANCTO", false},
                                   {25, "Valor", "xValor", true},
                                   {25, "Desconto", "xDesconto", true},
                                   {30, "Valor Liquído", "xTotaLiquido", true},
                                   {50, "   Observação", "OBS", false}});
        // The cast holds because this forma has memoExtenso false, for which montarVia creates a
        // Label; with true the pointer would be to a Memo.
        rlValorExtenso = static_cast<Label *>(via.extenso);
        rlMesRef = via.mesRef;
        viasRLReport = {via};
        RLReport.beforePrint = [this] { RLReportBeforePrint(); };
    }
    // Not yet paid: to be signed when the money comes in, on a sheet of 210 x 148 mm.
    {
        const Forma forma{96, 7, QString(), texto("Total:"), true, true};
        viasRLReport1 = montarDuasVias(RLReport1, 148, forma,
                                       {{30, "Descrição", "TIPO_LANCTO", false},
                                        {16, "Valor", "xValor", true},
                                        {16, "Desconto", "xDesconto", true},
                                        {18, "Valor Liquído", "xTotaLiquido", true},
                                        {16, "", "OBS", false}});
        RLReport1.beforePrint = [this] { RLReport1BeforePrint(); };
    }
    // Paid, from the customer registry: on a sheet of 210 x 125 mm.
    {
        const Forma forma{96, 7, QString(), texto("Total: "), false, false};
        viasRLReport2 = montarDuasVias(RLReport2, 125, forma,
                                       {{26, "Descrição", "TIPO_LANCTO", false},
                                        {14, "Valor Pago", "xValor", true},
                                        {12, "Multa", "xMulta", true},
                                        {12, "Juros", "sJuros", true},
                                        {14, "Desconto", "xDesconto", true},
                                        {18, "Valor", "xValor_Original", true}});
        // Both copies were built with memoExtenso false, and these two casts rely on that.
        RLLabel37 = static_cast<Label *>(viasRLReport2[0].extenso);
        RLLabel46 = static_cast<Label *>(viasRLReport2[1].extenso);
        RLReport2.beforePrint = [this] { RLReport2BeforePrint(); };
    }
}

// The reference month is the one before the due date: 10/03/2024 gives 02/2024, and 10/01/2024
// gives 12/2023. addMonths falls back to the last day of a shorter month, so 31/03/2024 also gives
// 02/2024. An invalid date gives an empty text.
QString TfRelReciboAluguel::MesReferencia(const QDate &vencimento)
{
    if (!vencimento.isValid())
        return QString();
    // The short date "dd/MM/yyyy" from its 4th character: month and year.
    return vencimento.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")).mid(3, 7);
}

// Walks the whole dataset to add up campoSoma, then goes back to the first row and writes the same
// texts into each copy in vias. With no open dataset or no rows it returns at once, and the labels
// keep the captions they were built with.
void TfRelReciboAluguel::preencher(const QList<Via> &vias, const QString &campoSoma)
{
    ClientDataSet *ds = dsRel();
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    double soma = 0;
    for (ds->first(); !ds->eof(); ds->next())
        soma += ds->fieldByName(campoSoma)->asFloat();
    // Rounded once after the adding, so that floating-point residue doesn't reach the figure or
    // the amount in words.
    soma = money(soma);
    // The summary speaks of the first row: its customer, property, dates and company.
    ds->first();
    const QString extenso = ValorPorExtenso(soma);
    const QString mes = MesReferencia(ds->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate());
    for (const Via &v : vias) {
        v.tipoImovel->Caption = campoTexto(ds, "TIPOIMOVEL");
        v.cliente->Caption = campoTexto(ds, "NOMECLIENTE");
        v.soma->Caption = Format::formatFloat(QStringLiteral("#,##0.00"), soma);
        if (auto *memo = dynamic_cast<Memo *>(v.extenso)) {
            memo->Lines.clear();
            memo->Lines << extenso;
        } else if (auto *label = dynamic_cast<Label *>(v.extenso)) {
            label->Caption = extenso;
        }
        v.mesRef->Caption = mes;
        v.endereco->Caption = campoTexto(ds, "ENDERECO") + texto(" nº ")
                              + campoTexto(ds, "ENDERECONUM");
        v.vencimento->Caption = dataTexto(ds, "DT_VENCIMENTO");
        if (v.pagamento)
            v.pagamento->Caption = dataTexto(ds, "DT_PAGAMENTO");
        v.empresa->Caption = campoTexto(ds, "RAZAOEMPRESA");
        v.enderecoEmpresa->Caption = campoTexto(ds, "ENDERECOEMPRESA");
        v.municipio->Caption = campoTexto(ds, "MUNICIPO");
    }
}

// The sum is that of the column titled Valor, not of the net column beside it.
void TfRelReciboAluguel::RLReportBeforePrint()
{
    preencher(viasRLReport, QStringLiteral("xValor"));
}

// The total here is that of the Valor Liquído column, where the other two layouts add up xValor.
void TfRelReciboAluguel::RLReport1BeforePrint()
{
    preencher(viasRLReport1, QStringLiteral("xTotaLiquido"));
}

// Adds up the column titled Valor Pago; the original value in the last column stays out of the
// total.
void TfRelReciboAluguel::RLReport2BeforePrint()
{
    preencher(viasRLReport2, QStringLiteral("xValor"));
}

// Layout 0, like any number other than 1 and 2, goes to Renderizar and so to the single copy.
Report::Document TfRelReciboAluguel::RenderizarLayout(int layout)
{
    if (layout == 1)
        return Report::render(RLReport1);
    if (layout == 2)
        return Report::render(RLReport2);
    return Renderizar();
}

void TfRelReciboAluguel::Visualizar(int layout, QWidget *parent)
{
    // An earlier pass may have left the cursor on another row, so the preview is started from the
    // first one.
    if (dsRel() && dsRel()->active())
        dsRel()->first();
    if (layout == 1)
        previewReport(RLReport1, parent);
    else if (layout == 2)
        previewReport(RLReport2, parent);
    else
        PreviewModal(parent);
}
