#pragma once

#include "platform/report/GridExport.h"
#include "platform/report/Report.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace Report {

struct PrintSettings
{
    int copies = 1;
    QString printerName; // empty: the system's default printer
    bool showDialog = false; // let the user choose the printer and copies first
    bool showProgress = false; // a window tells the pages sent while they go to the printer
    bool singleSided = false; // duplex switched off, where the printer has it
};

// What the settings ask of the printer before the user may change it in the print dialog:
// one-sided sheets, where the printer has duplex.
void preparePrinter(QPrinter &printer, const PrintSettings &settings);

// Prints the pages. False when nothing was printed: the user cancelled the dialog (the error
// stays empty) or the printer could not be used (the error says why).
bool printDocument(const Document &document, const PrintSettings &settings,
                   QString *error = nullptr, QWidget *parent = nullptr);

} // namespace Report

// The preview window of a report: one page at a time, page navigation, zoom, printing and
// saving as a spreadsheet, a web page, a dot-matrix draft or a PDF ("Salvar como").
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(Report::Document document, const QString &title, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    void showPage(int page);
    void setZoom(double factor);
    bool saveAsPdf(const QString &file);
    // The formats of "Salvar como", in its order, and saving in one of them: the file asked
    // through GridExport's chooser (the save dialog), false when none was chosen or it could
    // not be written (the user is told why).
    static const QList<GridExport::ExportFormat> &exportFormats();
    bool exportAs(const GridExport::ExportFormat &format);
    void printDocument();
    const Report::Document &document() const { return m_document; }
    // The name a save proposes; the printer, copies and dialog that printing uses.
    void setDefaultSaveFile(const QString &file) { m_defaultSaveFile = file; }
    QString defaultSaveFile() const { return m_defaultSaveFile; }
    void setPrintSettings(const Report::PrintSettings &settings) { m_printSettings = settings; }
    // Zooms so that a whole page shows in the window, now and whenever it is resized.
    void fitPage();
    void setFitPage(bool fit) { m_fitOnShow = fit; }
    // Shows the window modally, through the modal runner (a test drives it there).
    int showModal();

    // Whether a preview may open: the program's rule on who may see (and so print and save) a
    // report, which tells the user itself when it refuses. Asked once, as the window opens
    // whichever way it is shown; without a rule every preview opens. Answers the rule it
    // replaces.
    using OpeningRule = std::function<bool(ReportPreview *preview)>;
    static OpeningRule setOpeningRule(OpeningRule rule);
    int exec() override;
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool mayOpen();

    enum class Opening { NotAsked, Allowed, Refused };
    Opening m_opening = Opening::NotAsked;
    Report::Document m_document;
    QString m_defaultSaveFile;
    Report::PrintSettings m_printSettings{1, QString(), true};
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitOnShow = false;
    QLabel *m_pageLabel;
    QLabel *m_pageView;
    QScrollArea *m_scroll;
};

// Shows a report in its preview window (modal, through the modal runner).
void previewReport(const Report::Definition &definition, QWidget *parent = nullptr);
