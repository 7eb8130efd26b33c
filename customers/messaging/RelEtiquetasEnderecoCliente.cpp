/*
 * Defines a sheet of address labels with one detail band repeated in two or three columns, fed by
 * DMRelClient's cdsAniversarioCliente. The constructor works out the label size and stacks the
 * text lines. Their contents are functions evaluated for each record at rendering, so
 * mostrarNascimento can still be changed after construction. Because some of these functions hold
 * this, RLReport must not be used after the object is gone.
 */
#include "customers/messaging/RelEtiquetasEnderecoCliente.h"

#include "platform/report/ReportPreview.h"
#include "customers/reports/DMRelClient.h"

TfRelEtiquetasEnderecoCliente::TfRelEtiquetasEnderecoCliente(int colunas, QObject *owner)
    : QObject(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelEtiquetasEnderecoCliente"));
    RLReport.title = QStringLiteral("KORVA - Brenta");
    RLReport.dataSet = DMRelClient->cdsAniversarioCliente;
    RLReport.pageSize = QPageSize(QPageSize::Letter);
    const double direita = colunas == 3 ? 4 : 5;
    RLReport.margins = QMarginsF(6, 11, direita, 8);
    // Letter is 215.9 mm wide; ten rows of labels fill its height.
    const double espaco = 3;
    // Three columns: 215.9 - 6 - 4 = 205.9 usable, less two gaps of 3, over 3 gives about 66.6
    // each. Two columns: 204.9 less one gap, over 2, gives 100.95.
    const double util = 215.9 - 6 - direita;
    const double largura = (util - espaco * (colunas - 1)) / colunas;
    const double altura = (279.4 - 11 - 8) / 10;
    Band &b = RLReport.addBand(BandType::Detail, altura);
    b.columns = colunas;
    b.columnWidth = largura;
    b.columnSpacing = espaco;
    b.fixedHeight = true;
    const TextStyle estilo = plain(colunas == 3 ? 7 : 8);
    const TextStyle nome = bold(colunas == 3 ? 7 : 8);
    const double linha = 3.6;
    double y = 1;
    // Each call places a line and moves y down by 3.6, so the order of the calls is the order on
    // the label: 1, 4.6, 8.2 and so on.
    const auto texto = [&](std::function<QString(const Context &)> fn, const TextStyle &s) {
        b.expression({1, y, largura - 2, linha}, std::move(fn), s);
        y += linha;
    };
    texto([](const Context &c) { return c.text(QStringLiteral("NOME")); }, nome);
    // The comma is added only with a number, so an address without one does not end in ", ".
    texto([](const Context &c) {
        const QString numero = c.text(QStringLiteral("ENDERECONUM")).trimmed();
        return c.text(QStringLiteral("ENDERECO")).trimmed()
               + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero);
    }, estilo);
    texto([](const Context &c) { return c.text(QStringLiteral("BAIRRO")); }, estilo);
    texto([](const Context &c) {
        return c.text(QStringLiteral("NOMEACENTUADO")).trimmed() + QStringLiteral(" - ")
               + c.text(QStringLiteral("UF")).trimmed();
    }, estilo);
    texto([](const Context &c) { return c.text(QStringLiteral("CEP")); }, estilo);
    // Without the birth line the spouse's name takes its place, so no label has a gap.
    texto([this](const Context &c) {
        if (!mostrarNascimento)
            return c.text(QStringLiteral("CONJUGE"));
        return QStringLiteral("Nascido(a) em : ") + c.text(QStringLiteral("DIA")) + QLatin1Char('/')
               + c.text(QStringLiteral("MES"));
    }, estilo);
    texto([this](const Context &c) {
        return mostrarNascimento ? c.text(QStringLiteral("CONJUGE")) : QString();
    }, estilo);
}

Report::Document TfRelEtiquetasEnderecoCliente::Renderizar() const
{
    return Report::render(RLReport);
}

void TfRelEtiquetasEnderecoCliente::PreviewModal(QWidget *parent) const
{
    previewReport(RLReport, parent);
}
