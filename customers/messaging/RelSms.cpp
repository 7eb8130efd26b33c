/*
 * Builds the four SMS reports from one base constructor, which takes the title, the dataset and a
 * flag for the layout. The detailed layout prints two lines per message and ends with a count; the
 * summary layout groups by RETORNO and adds up COUNT. The derived classes only choose those
 * arguments and an object name. Rows come from DMRelClient's datasets, which must be filled before
 * the preview, and the caller writes the period into RLTextoCabecalho.
 */
#include "customers/messaging/RelSms.h"

#include "core/ReportBands.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "customers/reports/DMRelClient.h"

namespace {

// The name column is NOME for customers and NOMEFANTASIA for suppliers.
QString campo(const Report::Context &ctx, const QString &nome)
{
    // The fallback is decided by the fields of the dataset, not by the report type: a set without
    // NOME prints NOMEFANTASIA. Other names go straight to ctx.text.
    if (nome == QLatin1String("NOME") && ctx.dataSet && !ctx.dataSet->findField(nome))
        return ctx.text(QStringLiteral("NOMEFANTASIA"));
    return ctx.text(nome);
}

} // namespace

TfRelSmsBase::TfRelSmsBase(const QString &titulo, ClientDataSet *dataSet, bool detalhado,
                           QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setDataSet(dataSet);
    RLReport.title = titulo;
    const Qt::Alignment esq = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centro = Qt::AlignCenter;
    Band &topo = RLReport.addBand(BandType::Title, 14);
    topo.text({0, 1, 190, 6}, titulo, bold(11, centro));
    // Left empty here; the parameter screen sets its Caption once the report is built.
    RLTextoCabecalho = &topo.label({0, 8, 190, 5}, QString(), plain(8, centro));

    if (detalhado) {
        // Shared by heading and data cell so that both keep the same position and width. The
        // columns span 190, the last one running from 141 to 190.
        struct Coluna
        {
            QString titulo;
            const char *campo;
            double x, largura;
            Qt::Alignment alinhamento;
        };
        const Coluna colunas[] = {
            {QStringLiteral("Código"), "ID_PESSOA", 0, 10, dir},
            {QStringLiteral("Nome"), "NOME", 11, 43, esq},
            {QStringLiteral("Dt. Envio"), "DATAENVIO", 55, 15, centro},
            {QStringLiteral("Hr. Envio"), "HORAENVIO", 70, 12, centro},
            {QStringLiteral("Agendado"), "AGENDADO", 82, 12, centro},
            {QStringLiteral("Dt. Agend."), "DATAAGENDADA", 94, 15, centro},
            {QStringLiteral("Hr. Agend."), "HORAAGENDADA", 109, 12, centro},
            {QStringLiteral("Lote"), "LOTE", 121, 9, dir},
            {QStringLiteral("Nº"), "SEUNUMERO", 130, 9, dir},
            {QStringLiteral("Retorno"), "RETORNO", 141, 49, esq},
        };
        Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
        Band &det = RLReport.addBand(BandType::Detail, 9);
        for (const Coluna &c : colunas) {
            cab.text({c.x, 0.5, c.largura, 5}, c.titulo, bold(6.5, c.alinhamento));
            // The lambda below runs at rendering, long after the loop and the local table are
            // gone, so it captures its own copy of the name.
            const QString nome = QString::fromLatin1(c.campo);
            det.expression({c.x, 0, c.largura, 4.5},
                           [nome](const Context &ctx) { return campo(ctx, nome); },
                           plain(6, c.alinhamento));
        }
        cab.line({0, 5.8, 190, 5.8});
        // Starts at 11, under the name column, and is 179 wide, so it reaches the right edge at
        // 190.
        det.expression({11, 4.5, 179, 4.5},
                       [](const Context &ctx) {
                           return QStringLiteral("Mensagem: ") + ctx.text(QStringLiteral("MENSAGEM"));
                       },
                       plain(6.5));
        adicionarResumoQuantidade(RLReport, dataSet, QStringLiteral("Quantidade de Sms : "), 8);
        // The detailed layout ends here; what follows belongs to the summary alone.
        return;
    }
    // The header and the footer further down name the same field, and have to go on doing so for
    // each total to match its heading.
    Band &grupo = RLReport.addBand(BandType::GroupHeader, 7, QStringLiteral("RETORNO"));
    grupo.field({0, 1, 150, 5}, QStringLiteral("RETORNO"), bold(8));
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
    cab.text({10, 0.5, 30, 5}, QStringLiteral("Data de Envio"), bold(7, centro));
    cab.text({45, 0.5, 30, 5}, QStringLiteral("Quantidade"), bold(7, dir));
    cab.line({0, 5.8, 190, 5.8});
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    det.field({10, 0, 30, 4.5}, QStringLiteral("DATAENVIO"), plain(7, centro));
    det.field({45, 0, 30, 4.5}, QStringLiteral("COUNT"), plain(7, dir), QStringLiteral("0"));
    Band &rodape = RLReport.addBand(BandType::GroupFooter, 6, QStringLiteral("RETORNO"));
    rodape.text({10, 0.5, 30, 5}, QStringLiteral("Total do retorno :"), bold(7));
    // The same field is summed at two levels. If one RETORNO has counts 3 and 2 and another has 4,
    // the footers show 5 and 4 and the summary band shows 9.
    rodape.sum({45, 0.5, 30, 5}, QStringLiteral("COUNT"), QStringLiteral("0"), bold(7, dir));
    Band &res = RLReport.addBand(BandType::Summary, 8);
    res.line({0, 0.5, 190, 0.5});
    res.text({10, 1.5, 30, 5}, QStringLiteral("Total Geral :"), bold(8));
    res.sum({45, 1.5, 30, 5}, QStringLiteral("COUNT"), QStringLiteral("0"), bold(8, dir));
}

// The base constructor receives the dataset pointer at once, so DMRelClient must exist before any
// of these four reports is created.
TfRelSmsClientesDetalhado::TfRelSmsClientesDetalhado(QObject *owner)
    : TfRelSmsBase(QStringLiteral("Listagem de Sms enviados para Clientes"),
                   DMRelClient->cdsRelSmsClientes, true, owner)
{
    setObjectName(QStringLiteral("fRelSmsClientesDetalhado"));
}

// Passing false selects the grouped layout, which needs RETORNO, DATAENVIO and COUNT in the
// dataset.
TfRelSmsClientesResumo::TfRelSmsClientesResumo(QObject *owner)
    : TfRelSmsBase(QStringLiteral("Resumo de Sms enviados para Clientes"),
                   DMRelClient->cdsRelSmsClientesResumo, false, owner)
{
    setObjectName(QStringLiteral("fRelSmsClientesResumo"));
}

// Uses the same column table as the customer listing; the name column relies on the fallback in
// campo.
TfRelSmsFornecDetal::TfRelSmsFornecDetal(QObject *owner)
    : TfRelSmsBase(QStringLiteral("Listagem de Sms enviados para Fornecedores"),
                   DMRelClient->cdsRelSmsFornec, true, owner)
{
    setObjectName(QStringLiteral("fRelSmsFornecDetal"));
}

// Differs from the customer summary only in title, dataset and object name, so a layout change in
// the base reaches both.
TfRelSmsFornecResumo::TfRelSmsFornecResumo(QObject *owner)
    : TfRelSmsBase(QStringLiteral("Resumo de Sms enviados para Fornecedores"),
                   DMRelClient->cdsRelSmsFornecResumo, false, owner)
{
    setObjectName(QStringLiteral("fRelSmsFornecResumo"));
}
