#pragma once

#include "platform/report/ReportPreview.h"

#include <QImage>
#include <QString>

class TTucaDFeReport;

// Where a fiscal form's PDF goes and whether its progress shows.
struct TDFePDFFilter
{
    QString FileName;
    bool ShowProgress = true;
};

// What every fiscal form applies of its component's settings: printer and copies, margins,
// the PDF file and the logo.
class TDFeReportFortes
{
public:
    TDFeReportFortes() = delete;

    // The print dialog shows only when there is neither a preview nor a named printer; the
    // progress window follows MostraStatus; duplex is switched off.
    static void AjustarReport(Report::PrintSettings &AReport, const TTucaDFeReport &ADFeReport);
    // The component's margins are centimetres.
    static void AjustarMargem(Report::Definition &AReport, const TTucaDFeReport &ADFeReport);
    // The full file name: the program folder in front of a bare name, the folder created
    // otherwise. Raises when the name is empty or the folder cannot be made.
    static void AjustarFiltroPDF(TDFePDFFilter &AFiltro, const TTucaDFeReport &ADFeReport,
                                 const QString &AFile);
    // A picture file, or the logo text itself as picture content; false (and no picture)
    // when neither loads.
    static bool CarregarLogo(QImage &AImage, const QString &ALogo);
};
