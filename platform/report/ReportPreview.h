#pragma once

#include "platform/report/Report.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;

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

private:
    Report::Document m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    QLabel *m_pageLabel;
    QLabel *m_pageView;
    QScrollArea *m_scroll;
};

// Shows a report in its preview window (modal, through the modal runner).
void previewReport(const Report::Definition &definition, QWidget *parent = nullptr);
