#include "platform/report/ReportPreview.h"

#include "platform/ui/Messages.h"

#include <algorithm>

#include <QFileDialog>
#include <QLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

ReportPreview::ReportPreview(Report::Document document, const QString &title, QWidget *parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Visualização") : title);
    resize(900, 700);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, auto fn) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        connect(b, &QToolButton::clicked, this, fn);
        bar->addWidget(b);
        return b;
    };
    button("btnPrimeira", QStringLiteral("|<"), [this] { showPage(0); });
    button("btnAnterior", QStringLiteral("<"), [this] { showPage(m_page - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(m_pageLabel);
    button("btnProxima", QStringLiteral(">"), [this] { showPage(m_page + 1); });
    button("btnUltima", QStringLiteral(">|"), [this] { showPage(m_document.pageCount() - 1); });
    button("btnZoomMais", QStringLiteral("+"), [this] { setZoom(m_zoom * 1.25); });
    button("btnZoomMenos", QStringLiteral("-"), [this] { setZoom(m_zoom / 1.25); });
    button("btnImprimir", QStringLiteral("Imprimir"), [this] { printDocument(); });
    button("btnSalvarPDF", QStringLiteral("Salvar PDF"), [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"),
                                                          m_defaultSaveFile,
                                                          QStringLiteral("Documento PDF (*.pdf)"));
        if (!file.isEmpty())
            saveAsPdf(file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? file : file + ".pdf");
    });
    button("btnFechar", QStringLiteral("Fechar"), [this] { accept(); });
    bar->addStretch();
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("pagina"));
    m_scroll->setWidget(m_pageView);
    layout->addWidget(m_scroll);
    showPage(0);
}

void ReportPreview::showPage(int page)
{
    if (m_document.pageCount() == 0) {
        m_pageLabel->setText(QStringLiteral("Nenhuma página"));
        return;
    }
    m_page = qBound(0, page, m_document.pageCount() - 1);
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(m_document.pageCount()));
    const QImage img = m_document.pageImage(m_page, 96 * m_zoom);
    m_pageView->setPixmap(QPixmap::fromImage(img));
    m_pageView->resize(img.size());
}

void ReportPreview::fitPage()
{
    if (m_document.pageCount() == 0)
        return;
    const QSizeF mm = m_document.pageLayout(m_page).fullRect(QPageLayout::Millimeter).size();
    const QSize room = m_scroll->viewport()->size() - QSize(4, 4);
    const double atZoom1 = 96 / 25.4;
    setZoom(std::min(room.width() / (mm.width() * atZoom1), room.height() / (mm.height() * atZoom1)));
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_fitOnShow) {
        layout()->activate();
        fitPage();
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_fitOnShow) {
        layout()->activate();
        fitPage();
    }
}

void ReportPreview::setZoom(double factor)
{
    m_zoom = qBound(0.25, factor, 4.0);
    showPage(m_page);
}

bool ReportPreview::saveAsPdf(const QString &file)
{
    QString error;
    if (!m_document.toPdf(file, &error)) {
        Messages::error(error);
        return false;
    }
    return true;
}

void ReportPreview::printDocument()
{
    QString error;
    if (!Report::printDocument(m_document, m_printSettings, &error, this) && !error.isEmpty())
        Messages::error(error);
}

bool Report::printDocument(const Document &document, const PrintSettings &settings,
                           QString *error, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!settings.printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(settings.printerName).isNull()) {
            if (error)
                *error = QStringLiteral("Impressora não encontrada: %1").arg(settings.printerName);
            return false;
        }
        printer.setPrinterName(settings.printerName);
    }
    int copies = std::max(settings.copies, 1);
    if (settings.showDialog) {
        printer.setCopyCount(copies);
        QPrintDialog dialog(&printer, parent);
        if (ModalRunner::exec(&dialog) != QDialog::Accepted)
            return false;
        copies = printer.copyCount();
    }
    if (!document.print(printer, copies)) {
        if (error)
            *error = QStringLiteral("Não foi possível imprimir o relatório.");
        return false;
    }
    return true;
}

int ReportPreview::showModal()
{
    return ModalRunner::exec(this);
}

void previewReport(const Report::Definition &definition, QWidget *parent)
{
    ReportPreview preview(Report::render(definition), definition.title, parent);
    preview.showModal();
}
