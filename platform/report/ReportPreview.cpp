/*
 * Shows a laid-out report in a dialog, one page at a time, and lets the user print it or save it
 * in other formats. The current page and zoom are the shared state: navigation calls showPage,
 * while zooming and fitting go through setZoom, which calls showPage to redraw. Exports and
 * printing work from the document, not from the image on screen. Before it opens, the dialog asks
 * a rule shared by the whole process and keeps the answer. Printing itself is a free function, so
 * it can also run without a preview.
 */
#include "platform/report/ReportPreview.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QLayout>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The label, scroll area and page view must all exist before the closing showPage(0), which writes
// to them.
ReportPreview::ReportPreview(Report::Document document, const QString &title, QWidget *parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Visualização") : title);
    resize(900, 700);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Adds each button to the bar as it is made, so the order of the calls is the order on screen.
    // The handlers capture `this` and not the constructor's locals, since they run long after it
    // has returned.
    auto button = [&](const char *name, const QString &text, auto fn) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        connect(b, &QToolButton::clicked, this, fn);
        bar->addWidget(b);
        return b;
    };
    button("btnPrimeira", QStringLiteral("|<"), [this] { showPage(0); });
    // No check for the first page is needed: showPage brings -1 back to 0, and a page past the end
    // back to the last.
    button("btnAnterior", QStringLiteral("<"), [this] { showPage(m_page - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(m_pageLabel);
    button("btnProxima", QStringLiteral(">"), [this] { showPage(m_page + 1); });
    button("btnUltima", QStringLiteral(">|"), [this] { showPage(m_document.pageCount() - 1); });
    button("btnZoomMais", QStringLiteral("+"), [this] { setZoom(m_zoom * 1.25); });
    button("btnZoomMenos", QStringLiteral("-"), [this] { setZoom(m_zoom / 1.25); });
    button("btnImprimir", QStringLiteral("Imprimir"), [this] { printDocument(); });
    // The report saved in another format: a spreadsheet, a web page, a draft for a dot-matrix
    // printer or a PDF.
    QToolButton *salvar = button("btnSalvar", QStringLiteral("Salvar como"), [] {});
    // The button's own click handler is empty, because with InstantPopup a press opens the menu at
    // once.
    salvar->setPopupMode(QToolButton::InstantPopup);
    auto *formatos = new QMenu(salvar);
    formatos->setObjectName(QStringLiteral("menuSalvar"));
    for (const GridExport::ExportFormat &format : exportFormats()) {
        QAction *action = formatos->addAction(format.name);
        // The dot is cut from the extension for the name: ".xlsx" gives "menuSalvarXLSX".
        action->setObjectName(QStringLiteral("menuSalvar") + format.extension.mid(1).toUpper());
        connect(action, &QAction::triggered, this, [this, format] { exportAs(format); });
    }
    salvar->setMenu(formatos);
    button("btnFechar", QStringLiteral("Fechar"), [this] { accept(); });
    bar->addStretch();
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Made without a parent, as setWidget hands it to the scroll area. The area does not resize
    // its widget by default, so showPage sets the size itself.
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("pagina"));
    m_scroll->setWidget(m_pageView);
    layout->addWidget(m_scroll);
    showPage(0);
}

// Draws the page again at 96 dpi times the zoom, so a zoom of 1.25 asks for 120 dpi and the text
// stays sharp instead of being stretched. With no pages only the label changes.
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

// Takes the smaller of the two ratios, so the whole page fits. An A4 sheet is about 794 by 1123
// pixels at zoom 1; in a room of 880 by 640 the height decides, and the zoom is 0.57.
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
        // The viewport has its final size only once the layout has run, and fitPage measures it,
        // so the layout is forced first.
        layout()->activate();
        fitPage();
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // While `m_fitOnShow` is set, each resize fits the page again and replaces a zoom chosen with
    // the buttons.
    if (m_fitOnShow) {
        layout()->activate();
        fitPage();
    }
}

// The limits keep the drawing between 24 and 384 dpi, which also bounds the size of the page
// image.
void ReportPreview::setZoom(double factor)
{
    m_zoom = qBound(0.25, factor, 4.0);
    showPage(m_page);
}

// Built on first use and kept until the program ends, so the reference stays valid. The order is
// that of the menu, and the extensions include their dot, which exportAs relies on when it builds
// a name.
const QList<GridExport::ExportFormat> &ReportPreview::exportFormats()
{
    using GridExport::Kind;
    static const QList<GridExport::ExportFormat> list = {
        {Kind::Excel, QStringLiteral("Planilha Excel"),
         QStringLiteral("Planilha Excel (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx")},
        {Kind::Html, QStringLiteral("Página da Web"), QStringLiteral("Página da Web (*.html)|*.html"),
         QStringLiteral(".html")},
        {Kind::Draft, QStringLiteral("Speedy Matricial"),
         QStringLiteral("Speedy Matricial (*.prn)|*.prn"), QStringLiteral(".prn")},
        {Kind::Pdf, QStringLiteral("Documento PDF"), QStringLiteral("Documento PDF (*.pdf)|*.pdf"),
         QStringLiteral(".pdf")},
    };
    return list;
}

// Returns false both when no file is chosen and when writing fails, but only a failure shows a
// message.
bool ReportPreview::exportAs(const GridExport::ExportFormat &format)
{
    // The name proposed, in this format.
    QString proposed = QFileInfo(m_defaultSaveFile).fileName();
    // Only the last suffix is replaced: "nota.v2.pdf" is proposed as "nota.v2.xlsx".
    if (!proposed.isEmpty())
        proposed = QFileInfo(proposed).completeBaseName() + format.extension;
    const QString file = GridExport::chooseFileName(format, proposed);
    if (file.isEmpty())
        return false;
    QString error;
    bool written = false;
    {
        // Lives only in this block, so it is gone before a message box can open.
        WaitCursor wait;
        switch (format.kind) {
        case GridExport::Kind::Excel:
            written = m_document.toWorkbook(file, &error);
            break;
        case GridExport::Kind::Html:
            written = m_document.toHtml(file, &error);
            break;
        case GridExport::Kind::Draft:
            written = m_document.toDraft(file, &error);
            break;
        case GridExport::Kind::Pdf:
            written = m_document.toPdf(file, &error);
            break;
        default:
            break;
        }
    }
    // A kind the switch does not handle leaves `error` empty as well, and then the general message
    // is shown.
    if (!written)
        Messages::error(error.isEmpty() ? QStringLiteral("Não foi possível gravar o arquivo %1").arg(file)
                                        : error);
    return written;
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
    // False with an empty error means the user cancelled the print dialog, which needs no message.
    if (!Report::printDocument(m_document, m_printSettings, &error, this) && !error.isEmpty())
        Messages::error(error);
}

void Report::preparePrinter(QPrinter &printer, const PrintSettings &settings)
{
    if (settings.singleSided)
        printer.setDuplex(QPrinter::DuplexNone);
}

// Prints with the given settings, on the default printer if none is named. Cancelling the dialog
// returns false and leaves `error` untouched, so a caller that wants to tell this from a failure
// must pass in an empty string.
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
    // Before the dialog, so that it offers what will be used.
    preparePrinter(printer, settings);
    // Zero or a negative count prints one copy. With the dialog, the count is offered there and
    // read back, since the user may change it.
    int copies = std::max(settings.copies, 1);
    if (settings.showDialog) {
        printer.setCopyCount(copies);
        QPrintDialog dialog(&printer, parent);
        if (ModalRunner::exec(&dialog) != QDialog::Accepted)
            return false;
        copies = printer.copyCount();
    }
    std::unique_ptr<QProgressDialog> progress;
    std::function<void(int, int)> pagePrinted;
    // A progress window needs a widget application; without one the cast gives null and printing
    // goes on with no window and an empty callback. The null button text leaves out the cancel
    // button.
    if (settings.showProgress && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."), QString(), 0,
                                                     document.pageCount() * copies, parent);
        progress->setObjectName(QStringLiteral("ProgressoImpressao"));
        progress->setWindowTitle(document.title().isEmpty() ? QStringLiteral("Impressão")
                                                            : document.title());
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->show();
        // Lets the window paint before printing occupies the thread.
        QCoreApplication::processEvents();
        // The callback holds a plain pointer, which is valid because `progress` lives until after
        // print() returns. The maximum is set before the value, so the value is judged against the
        // real total.
        pagePrinted = [bar = progress.get()](int sent, int total) {
            bar->setMaximum(total);
            bar->setLabelText(QStringLiteral("Imprimindo página %1 de %2").arg(sent).arg(total));
            bar->setValue(sent);
        };
    }
    if (!document.print(printer, copies, pagePrinted)) {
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

namespace {

// A static inside a function is built on first use, so a rule can be set even while other statics
// are still being initialised.
ReportPreview::OpeningRule &openingRule()
{
    static ReportPreview::OpeningRule rule;
    return rule;
}

} // namespace

// Returns the rule it replaces, so a caller can put it back afterwards. An empty rule lets every
// preview open.
ReportPreview::OpeningRule ReportPreview::setOpeningRule(OpeningRule rule)
{
    OpeningRule previous = std::move(openingRule());
    openingRule() = std::move(rule);
    return previous;
}

// The rule is asked once for each dialog. QDialog::exec also shows the dialog through setVisible,
// so without the kept answer one opening would ask twice.
bool ReportPreview::mayOpen()
{
    if (m_opening == Opening::NotAsked) {
        const OpeningRule &rule = openingRule();
        m_opening = !rule || rule(this) ? Opening::Allowed : Opening::Refused;
    }
    return m_opening == Opening::Allowed;
}

int ReportPreview::exec()
{
    if (!mayOpen()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Catches show() and open(), which do not pass through exec. Hiding never asks the rule.
void ReportPreview::setVisible(bool visible)
{
    if (visible && !mayOpen()) {
        QDialog::setVisible(false);
        return;
    }
    QDialog::setVisible(visible);
}

void previewReport(const Report::Definition &definition, QWidget *parent)
{
    ReportPreview preview(Report::render(definition), definition.title, parent);
    preview.showModal();
}
