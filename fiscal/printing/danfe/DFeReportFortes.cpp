/*
 * Carries a report component's settings over to the print settings, page definition and PDF filter
 * of a fiscal form. The functions keep no state and fill the object the caller hands in, so they
 * may be called in any order. A missing file name or a folder that cannot be made raises an
 * exception, while an unreadable logo is only reported by the return value.
 */
#include "fiscal/printing/danfe/DFeReportFortes.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/reports/TucaDFeReport.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

void TDFeReportFortes::AjustarReport(Report::PrintSettings &AReport, const TTucaDFeReport &ADFeReport)
{
    AReport.showProgress = ADFeReport.MostraStatus;
    AReport.showDialog = !ADFeReport.MostraPreview && ADFeReport.Impressora.isEmpty();
    AReport.printerName = ADFeReport.Impressora;
    // A fiscal form is printed on one side of each sheet.
    AReport.singleSided = true;
    AReport.copies = ADFeReport.NumCopias();
}

void TDFeReportFortes::AjustarMargem(Report::Definition &AReport, const TTucaDFeReport &ADFeReport)
{
    // QMarginsF takes left, top, right, bottom; times ten turns centimetres into millimetres, so
    // 0.8 becomes 8.
    AReport.margins = QMarginsF(ADFeReport.MargemEsquerda * 10, ADFeReport.MargemSuperior * 10,
                                ADFeReport.MargemDireita * 10, ADFeReport.MargemInferior * 10);
}

void TDFeReportFortes::AjustarFiltroPDF(TDFePDFFilter &AFiltro, const TTucaDFeReport &ADFeReport,
                                        const QString &AFile)
{
    QString arquivo = AFile.trimmed();
    if (arquivo.isEmpty())
        throw ETucaDFeException(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    arquivo = QDir::fromNativeSeparators(arquivo);
    const QString pasta = QFileInfo(arquivo).path();
    // Separators were normalised above, so one test for a slash tells a bare name from a path.
    if (!arquivo.contains(QLatin1Char('/'))) {
        arquivo = ProgramFolder::path() + arquivo;
    } else if (!QDir().mkpath(pasta)) {
        throw ETucaDFeException(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta
                                + QStringLiteral(" não pode ser criado"));
    }
    AFiltro.ShowProgress = ADFeReport.MostraStatus;
    AFiltro.FileName = arquivo;
}

bool TDFeReportFortes::CarregarLogo(QImage &AImage, const QString &ALogo)
{
    AImage = QImage();
    const QString logo = ALogo.trimmed();
    if (logo.isEmpty())
        return false;
    // A file that exists but does not decode ends here with false; its name is not tried as
    // picture content.
    if (QFileInfo::exists(logo) && QFileInfo(logo).isFile()) {
        AImage.load(logo);
        return !AImage.isNull();
    }
    if (!AImage.loadFromData(logo.toLatin1())) {
        AImage = QImage();
        return false;
    }
    return true;
}
