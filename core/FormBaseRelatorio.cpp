/*
 * Builds a band report in which the constructor loads the company, then adds the page header and
 * footer, and descendants append their own bands before the report is rendered or previewed.
 * Captions and the logo are fixed when a band is built, while company fields, the record count and
 * the print time come from functions called for the printed output. Those functions reach back
 * into this object and its datasets, which must therefore stay alive until rendering is over.
 */
#include "core/FormBaseRelatorio.h"

#include "data/InstallationSettings.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"

#include <QDateTime>
#include <QPainter>

namespace {

// The system's mark at the right of the footer.
QImage systemLogo()
{
    // The 240 by 60 pixels have the same 4 to 1 shape as the 25 by 6.25 space in the footer, so
    // the mark is not distorted.
    QImage image(240, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 70, 140), 3));
    // The inset of 2 leaves room for the half of the 3-pixel stroke that falls outside the
    // rectangle.
    p.drawRoundedRect(QRectF(2, 2, 236, 56), 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 240, 60), Qt::AlignCenter, QStringLiteral("Brenta"));
    return image;
}

} // namespace

TfFormBaseRelatorio::TfFormBaseRelatorio(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("fFormBaseRelatorio"));
    RLReport.title = QStringLiteral("KORVA - Brenta");
    // Side margins of 10 leave 190 on a page 210 mm wide, the width that the header, footer and
    // listings below use.
    RLReport.margins = QMarginsF(10, 3, 10, 5);
    // Must come before the header is added: the logo is read from cdsEmpresa at that point, and
    // until this call the pointer is null.
    FormCreate();
    RLBandHeaderBase = adicionarCabecalho(RLReport, 190);
    // The footer keeps the address of rlSistema, so a text assigned later is still the one
    // printed.
    RLBandFooter = adicionarRodape(RLReport, 190, &rlSistema);
}

TfFormBaseRelatorio::~TfFormBaseRelatorio() = default;

void TfFormBaseRelatorio::setDataSet(ClientDataSet *dataSet)
{
    m_dsRel = dataSet;
    RLReport.dataSet = dataSet;
}

Report::Label *TfFormBaseRelatorio::adicionarTituloListagem(const QString &titulo)
{
    using namespace Report;
    Band &band = RLReport.addBand(BandType::Title, 10);
    return &band.label({0, 2, 190, 7}, titulo, bold(12, Qt::AlignCenter));
}

void TfFormBaseRelatorio::adicionarTotalRegistros(const Report::TextStyle &estilo)
{
    using namespace Report;
    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    // The count is read from the dataset of the rendering context, not when the band is built;
    // without a dataset it prints 0.
    resumo.expression(
        {0, 2, 190, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de Registros selecionados : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        estilo);
}

Report::Label *TfFormBaseRelatorio::montarListagem(const QString &titulo,
                                                   std::initializer_list<ColunaListagem> colunas)
{
    using namespace Report;
    Label *rotulo = adicionarTituloListagem(titulo);

    // Captions and values take x and width from the same column entry, which keeps them aligned: a
    // column at x 20 with width 50 fills 20 to 70 in both bands.
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    for (const ColunaListagem &c : colunas)
        cabecalho.text({c.x, 0.5, c.largura, 5}, c.titulo, bold(8));
    // Captions end at 5.5, so the rule at 5.8 runs just under them inside the band's height of 6.
    cabecalho.line({0, 5.8, 190, 5.8});

    const TextStyle texto = plain(8);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    for (const ColunaListagem &c : colunas)
        detalhe.field({c.x, 0, c.largura, 5}, c.campo, texto);

    adicionarTotalRegistros(bold(8));
    return rotulo;
}

void TfFormBaseRelatorio::FormCreate()
{
    // Set before the DMClient test, so the footer line has its text even when no company can be
    // loaded.
    rlSistema = QStringLiteral("(Sistema Korva - Versão: %1 e-mail contato : %2)")
                    .arg(VersaoDoExecutavel(), InstallationSettings::makerContactEmail());
    if (!DMClient)
        return;
    cdsEmpresa = DMClient->cdsEmpresa;
    if (!cdsEmpresa->active())
        cdsEmpresa->open();
    if (DMClient->cdsMunicipoLookup && !DMClient->cdsMunicipoLookup->active())
        DMClient->cdsMunicipoLookup->open();
    // This is the client module's own dataset, not a copy: the call moves its current row, and the
    // header prints whichever row is current at printing.
    cdsEmpresa->locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
}

QString TfFormBaseRelatorio::empresa(const QString &field) const
{
    // A missing dataset, row or field gives empty text, so the header keeps its captions with
    // blank values.
    if (!cdsEmpresa || !cdsEmpresa->active() || cdsEmpresa->isEmpty())
        return QString();
    const Field *f = cdsEmpresa->findField(field);
    return f ? f->displayText() : QString();
}

Report::Band *TfFormBaseRelatorio::adicionarCabecalho(Report::Definition &relatorio, double largura)
{
    using namespace Report;
    Band &band = relatorio.addBand(BandType::PageHeader, kHeaderHeight);

    QImage logo;
    if (cdsEmpresa && cdsEmpresa->active() && !cdsEmpresa->isEmpty()) {
        // The logo is decoded once, here. Bytes that are no readable image leave it null, and the
        // header is then built without a picture.
        if (const Field *f = cdsEmpresa->findField(QStringLiteral("LOGO")))
            logo.loadFromData(f->asBytes());
    }
    if (!logo.isNull())
        band.image({0, 1, 30, 22}, logo);

    const TextStyle label = bold(8);
    const TextStyle value = plain(8);
    // The inner function copies field because it is called long after pair and its arguments are
    // gone.
    auto pair = [&](double x, double y, double labelWidth, double valueWidth,
                    const QString &caption, const QString &field) {
        band.text({x, y, labelWidth, 4.5}, caption, label);
        band.expression({x + labelWidth, y, valueWidth, 4.5},
                        [this, field](const Context &) { return empresa(field); }, value);
    };
    // Leaves a gap of 3 after the logo, which is 30 wide. The first row ends at 33 + 25 + 132 =
    // 190, and the last pair of each shared row ends there too; largura affects only the rule
    // below.
    const double x = 33;
    pair(x, 1, 25, 132, QStringLiteral("Razão Social :"), QStringLiteral("RAZAOSOCIAL"));
    pair(x, 6, 25, 132, QStringLiteral("Nome Fantasia :"), QStringLiteral("NOMEFANTASIA"));
    pair(x, 11, 25, 45, QStringLiteral("CNPJ :"), QStringLiteral("CNPJ"));
    pair(x + 72, 11, 12, 73, QStringLiteral("I.E. :"), QStringLiteral("INSCRICAO_ESTADUAL"));
    pair(x, 16, 25, 45, QStringLiteral("Cidade:"), QStringLiteral("lookupMunicipio"));
    pair(x + 72, 16, 12, 20, QStringLiteral("UF :"), QStringLiteral("UF"));
    pair(x + 106, 16, 12, 39, QStringLiteral("CEP :"), QStringLiteral("CEP"));
    pair(x, 21, 25, 30, QStringLiteral("Telefone :"), QStringLiteral("FONE1"));
    pair(x + 57, 21, 15, 30, QStringLiteral("Celular :"), QStringLiteral("CELULAR1"));
    pair(x + 104, 21, 12, 41, QStringLiteral("e-mail:"), QStringLiteral("EMAIL1"));
    band.line({0, kHeaderHeight - 0.5, largura, kHeaderHeight - 0.5});
    return &band;
}

Report::Band *TfFormBaseRelatorio::adicionarRodape(Report::Definition &relatorio, double largura,
                                                   const QString *sistema)
{
    using namespace Report;
    Band &band = relatorio.addBand(BandType::PageFooter, kFooterHeight);
    band.line({0, 0.5, largura, 0.5});
    band.expression(
        {0, 1.5, 90, 4.5},
        [](const Context &) {
            return QStringLiteral("Data e Hora da Impressão : ")
                   + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        },
        plain(7));
    band.text({95, 1.5, 40, 4.5}, QStringLiteral("Página : %PAGE% de: %PAGES%"), plain(7));
    // Only the pointer is kept, so the string must outlive the printing of this layout.
    band.expression({0, 6.5, 150, 4.5},
                    [sistema](const Context &) { return sistema ? *sistema : QString(); }, plain(7));
    // With largura 190 the mark fills 165 to 190, clear of the system line, which ends at 150.
    band.image({largura - 25, 1.5, 25, 6.25}, systemLogo());
    return &band;
}

Report::Document TfFormBaseRelatorio::Renderizar() const
{
    return Report::render(RLReport);
}

void TfFormBaseRelatorio::PreviewModal(QWidget *parent) const
{
    previewReport(RLReport, parent);
}
