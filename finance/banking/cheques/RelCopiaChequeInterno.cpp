/*
 * Draws one own cheque in three layouts that share the same band builder, chequeBand, and differ
 * in page size, offsets and the way the date is printed. The constructor only fixes positions; the
 * expressions read the current cheque and the string members when a page is rendered.
 * PrepararCopia or PrepararFolha must therefore succeed first: each loads the cheque through
 * selecionar, fills the texts its layout needs and sets m_layout, which layout() and Visualizar
 * then follow. Both write sValorExtenso, so the last one called decides what prints.
 */
#include "finance/banking/cheques/RelCopiaChequeInterno.h"

#include "core/Money.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "finance/FinanceReportsData.h"
#include "data/BusinessClock.h"

using namespace Report;

namespace {

ClientDataSet *cheque()
{
    return financeReportsData().cdsRelChequesEmitidos;
}

// Reads a field as text at print time; a closed or empty dataset gives a blank string, so the
// layout can be drawn before a cheque is selected.
QString texto(const char *campo)
{
    ClientDataSet *ds = cheque();
    if (!ds->active() || ds->isEmpty())
        return {};
    return ds->fieldByName(QString::fromLatin1(campo))->asString();
}

} // namespace

TfRelCopiaChequeInterno::TfRelCopiaChequeInterno(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCopiaChequeInterno"));
    setDataSet(cheque());
    RLReport.dataSet = nullptr;
    // The copy: the control fields over the cheque.
    Band &cab = RLReport.addBand(BandType::Title, 62);
    m_cabecalhoCopia = &cab;
    // Cheque 123 prints as 000123; text that is not a whole number becomes 0 and prints as 000000.
    cab.expression({0, 1, 190, 7},
                   [](const Context &) {
                       return QStringLiteral("Cópia de Cheque nº ")
                              + Format::formatFloat(QStringLiteral("000000"),
                                                    texto("NUM_CHEQUE").toInt());
                   },
                   bold(12, Qt::AlignCenter));
    // Puts a bold caption w wide at x and its value, 70 wide, right after it: with x = 100 and w =
    // 18 the caption takes 100 to 118 and the value 118 to 188. valor is copied into the
    // expression because that outlives this constructor.
    auto par = [&cab](double x, double y, double w, const QString &rotulo,
                      std::function<QString()> valor) {
        cab.text({x, y, w, 5}, rotulo, bold(8));
        cab.expression({x + w, y, 70, 5}, [valor](const Context &) { return valor(); }, plain(8));
    };
    par(0, 10, 16, QStringLiteral("Banco : "),
        [] { return texto("BANCO_NOME") + QStringLiteral(" - ") + texto("BANCO_CODIGO"); });
    par(100, 10, 18, QStringLiteral("Agência :"), [] { return texto("BCONTA_AGENCIA"); });
    par(0, 16, 16, QStringLiteral("Conta :"), [] { return texto("BCONTA_NUMCONTA"); });
    par(100, 16, 22, QStringLiteral("Correntista :"), [] { return texto("BCONTA_CORRENTISTA"); });
    par(0, 22, 32, QStringLiteral("Utilizado para :"), [] { return texto("OBS"); });
    int i = 0;
    for (const char *caixa : {"Visado", "Cruzado", "Visto ", "Visto ", "Contador"}) {
        // Boxes 36 wide start every 38, leaving a gap of 2: the fifth runs from 152 to 188.
        cab.frame({i * 38.0, 30, 36, 12});
        cab.text({i * 38.0 + 1, 30.5, 34, 4}, QString::fromUtf8(caixa), bold(7));
        ++i;
    }
    par(0, 45, 42, QStringLiteral("Cheque assinado por :"), [] { return texto("CHTALAO_ASSINADOPOR"); });
    par(0, 51, 16, QStringLiteral("Status :"), [] { return texto("xStatus"); });
    par(100, 51, 22, QStringLiteral("Dt.Status :"), [] { return texto("DATA_STATUS"); });
    chequeBand(RLReport, false, 0, 0);

    // Margins of 4 on a sheet 80 high leave 72, so the cheque band, 70 high, fits on one page.
    const QPageSize folha(QSizeF(180, 80), QPageSize::Millimeter, QStringLiteral("Cheque"));
    for (Definition *r : {&RLReport1, &RLReportItau}) {
        r->title = RLReport.title;
        r->pageSize = folha;
        r->margins = QMarginsF(4, 4, 4, 4);
    }
    chequeBand(RLReport1, true, 0, 0);
    chequeBand(RLReportItau, true, 6, 3);
}

void TfRelCopiaChequeInterno::chequeBand(Definition &r, bool folha, double dx, double dy)
{
    Band &b = r.addBand(BandType::Detail, 70);
    b.expression({dx + 125, dy + 2, 45, 6},
                 [](const Context &) {
                     return Format::formatFloat(QStringLiteral("#,##0.00"),
                                                cheque()->active() && !cheque()->isEmpty()
                                                    ? cheque()->fieldByName(QStringLiteral("VALOR"))->asFloat()
                                                    : 0);
                 },
                 bold(10, Qt::AlignRight | Qt::AlignVCenter));
    if (!folha)
        b.text({dx, dy + 10, 28, 5}, QStringLiteral("Pague por este"), plain(8));
    TextStyle extenso = plain(8, Qt::AlignLeft | Qt::AlignTop);
    extenso.family = QStringLiteral("Liberation Mono");
    extenso.wrap = true;
    // Both variants end at dx + 170: the sheet uses the full width, the copy starts 28 further
    // right to clear its printed caption.
    b.expression({dx + (folha ? 0 : 28), dy + 10, folha ? 170.0 : 142.0, 12},
                 [this](const Context &) { return sValorExtenso; }, extenso);
    b.text({dx, dy + 24, 6, 5}, QStringLiteral("a"), plain(8));
    b.expression({dx + 6, dy + 24, 140, 5}, [](const Context &) { return texto("NOMINAL_A"); },
                 bold(9));
    if (folha) {
        b.expression({dx + 80, dy + 32, 12, 5}, [this](const Context &) { return sDia; }, plain(9));
        b.expression({dx + 95, dy + 32, 40, 5}, [this](const Context &) { return sMes; }, plain(9));
        b.expression({dx + 138, dy + 32, 20, 5}, [this](const Context &) { return sAno; }, plain(9));
    } else {
        b.expression({dx + 60, dy + 32, 130, 5}, [this](const Context &) { return sDataLinha; },
                     plain(9, Qt::AlignRight | Qt::AlignVCenter));
    }
    Label &pre = b.label({dx, dy + 42, 32, 5}, QStringLiteral("Pré datado para :"), bold(8));
    Label &venc = b.label({dx + 32, dy + 42, 40, 5}, QString(), bold(8));
    // Decided at print time, since bPreDatado gets its value in selecionar, after the band is
    // built. The labels are captured by reference and must stay where they are as long as the band
    // lives.
    b.beforePrint = [this, &pre, &venc](bool &) {
        pre.visible = bPreDatado;
        venc.visible = bPreDatado;
        venc.Caption = texto("VENCIMENTO");
    };
}

bool TfRelCopiaChequeInterno::selecionar(int idTalao, int idCheque)
{
    if (!financeReportsData().SelectionaRelChequeInternosEmitidos(
            QStringLiteral(" and CHT.ID=%1 and CHI.ID=%2").arg(idTalao).arg(idCheque), QString()))
        return false;
    // Compared with midnight at the start of the due date: a cheque due today no longer counts as
    // post-dated, one due tomorrow still does.
    const QDate vencimento = cheque()->fieldByName(QStringLiteral("VENCIMENTO"))->asDate();
    // Hidden from the moment the cheque may be cashed.
    bPreDatado = businessClock().agora() < QDateTime(vencimento, QTime(0, 0));
    return true;
}

QString TfRelCopiaChequeInterno::LinhaExtensoFolha(double valor)
{
    QString linha = QString(23, QLatin1Char(' ')) + QLatin1Char('(') + ValorPorExtenso(valor)
                    + QStringLiteral(") ");
    // Seventy-three pairs are 146 characters, more than the 140 kept, so the line is full for any
    // amount. Words of 50 characters take 76 with the blanks and brackets, leaving 64 for the
    // filling.
    for (int i = 0; i < 73; ++i)
        linha += QStringLiteral("* ");
    return linha.left(140);
}

bool TfRelCopiaChequeInterno::PrepararCopia(int idTalao, int idCheque, bool copia)
{
    if (!selecionar(idTalao, idCheque))
        return false;
    const double valor = cheque()->fieldByName(QStringLiteral("VALOR"))->asFloat();
    sDataLinha = Format::formatDate(QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"),
                                    cheque()->fieldByName(QStringLiteral("EMISSAO"))->asDate());
    sValorExtenso = QStringLiteral("cheque a quantida de ")
                    + (copia ? ValorPorExtenso(valor) : ValorPorExtensoCheque(valor));
    // Set both ways on each call, as the same object can print a copy and then a plain cheque.
    m_cabecalhoCopia->visible = copia;
    if (RLBandFooter)
        RLBandFooter->visible = copia;
    m_layout = 0;
    return true;
}

bool TfRelCopiaChequeInterno::PrepararFolha(int idTalao, int idCheque, bool formulario)
{
    if (!selecionar(idTalao, idCheque))
        return false;
    const QDate emissao = cheque()->fieldByName(QStringLiteral("EMISSAO"))->asDate();
    // The sheet prints day, month and year in separate places, unlike the copy's single
    // sDataLinha.
    sDia = Format::formatDate(QStringLiteral("dd"), emissao);
    sMes = Format::formatDate(QStringLiteral("mmmm"), emissao);
    sAno = Format::formatDate(QStringLiteral("yyyy"), emissao);
    sValorExtenso = LinhaExtensoFolha(cheque()->fieldByName(QStringLiteral("VALOR"))->asFloat());
    m_layout = formulario ? 2 : 1;
    return true;
}

const Definition &TfRelCopiaChequeInterno::layout() const
{
    return m_layout == 1 ? RLReport1 : m_layout == 2 ? RLReportItau : RLReport;
}

void TfRelCopiaChequeInterno::Visualizar(QWidget *parent) const
{
    previewReport(layout(), parent);
}
