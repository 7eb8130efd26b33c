#pragma once

#include "platform/report/Report.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;

namespace Report {

struct PrintSettings
{
    int copies = 1;
    QString printerName; // empty: the system's default printer
    bool showDialog = false; // let the user choose the printer and copies first
};

// Prints the pages. False when nothing was printed: the user cancelled the dialog (the error
// stays empty) or the printer could not be used (the error says why).
bool printDocument(const Document &document, const PrintSettings &settings,
                   QString *error = nullptr, QWidget *parent = nullptr);

} // namespace Report

// The preview window of a report: one page at a time, page navigation, zoom, printing and
// saving as PDF.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(Report::Document document, const QString &title, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    void showPage(int page);
    void setZoom(double factor);
    bool saveAsPdf(const QString &file);
    void printDocument();
    const Report::Document &document() const { return m_document; }
    // The name the PDF save proposes; the printer, copies and dialog that printing uses.
    void setDefaultSaveFile(const QString &file) { m_defaultSaveFile = file; }
    QString defaultSaveFile() const { return m_defaultSaveFile; }
    void setPrintSettings(const Report::PrintSettings &settings) { m_printSettings = settings; }
    // Zooms so that a whole page shows in the window, now and whenever it is resized.
    void fitPage();
    void setFitPage(bool fit) { m_fitOnShow = fit; }
    // Shows the window modally, through the modal runner (a test drives it there).
    int showModal();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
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
