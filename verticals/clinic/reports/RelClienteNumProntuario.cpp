/*
 * Builds the layout of a printed record-number block once, in the constructor, as a report
 * definition; rendering and preview both work from that same definition and leave it unchanged.
 */
#include "verticals/clinic/reports/RelClienteNumProntuario.h"

#include "platform/report/ReportPreview.h"
#include "verticals/clinic/DMClientClinica.h"

TfrmRelClienteNumProntuario::TfrmRelClienteNumProntuario(QObject *owner) : QObject(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("frmRelClienteNumProntuario"));
    RLReport.title = QStringLiteral("KORVA - Brenta");
    // The pointer is taken once: if the clinic module does not exist yet, the report keeps a null
    // dataset even when the module is created later.
    RLReport.dataSet = DM_Client_Clinica ? DM_Client_Clinica->cdsCL_CLiente_NUm_Prontuario : nullptr;
    // A4 less the margins leaves 190 mm across.
    Band &b = RLReport.addBand(BandType::Detail, 40);
    b.fixedHeight = true;
    b.frame({0, 1, 190, 37});
    b.text({4, 3, 90, 6}, QStringLiteral("Número do Prontuário"), bold(10));
    b.field({4, 10, 90, 14}, QStringLiteral("xNumero"), bold(28));
    b.text({100, 3, 86, 6}, QStringLiteral("Especialidade"), bold(10));
    b.field({100, 10, 86, 8}, QStringLiteral("lookEspecialidade"), plain(12));
    b.line({{4, 25}, {186, 25}});
    b.text({4, 26, 40, 5}, QStringLiteral("Nome"), bold(10));
    // 4 + 182 ends at 186, level with the line above and 4 mm inside the frame.
    b.field({4, 31, 182, 6}, QStringLiteral("lookCLiente"), plain(12));
}

Report::Document TfrmRelClienteNumProntuario::Renderizar() const
{
    return Report::render(RLReport);
}

void TfrmRelClienteNumProntuario::PreviewModal(QWidget *parent) const
{
    previewReport(RLReport, parent);
}
