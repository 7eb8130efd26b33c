/*
 * Prints the linked component's titles, or saves them as PDF, HTML or JPEG. Imprimir builds a
 * report form for this one call, renders the report of the chosen layout into a document, and then
 * hands that document to the output selected by Filtro. Rendering is the same for every output, so
 * the preview, the printer and the files all start from the same pages. A failed file export
 * raises an error with the engine's text.
 */
#include "collection/printing/BoletoFCFortes.h"

#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortesFr.h"
#include "platform/Exceptions.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QProgressDialog>

#include <memory>

QString TTucaBoletoFCFortes::TituloRelatorio() const
{
    const TTucaBoleto &boleto = *TucaBoleto();
    const TTucaCedente &c = *boleto.Cedente();
    return QStringLiteral("Boleto - ") + boleto.Banco()->Nome() + QStringLiteral(" Ag:")
           + c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QStringLiteral(" Conta:")
           + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

void TTucaBoletoFCFortes::Imprimir()
{
    TTucaBoletoFCClass::Imprimir();
    // The report belongs to the form and its handlers point back to it, so the form has to live
    // until rendering is done.
    auto form = std::make_unique<TTucaBoletoFCFortesFr>(this);
    Report::Definition &report = form->RelatorioDoLayout();
    report.title = TituloRelatorio();

    // The engine's progress window: shown only when preparing the pages takes a while.
    std::unique_ptr<QProgressDialog> progress;
    // A QProgressDialog is a widget and needs a QApplication; under a plain QCoreApplication the
    // cast gives null and rendering goes on without a window.
    if (MostrarProgresso && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The null QString leaves out the cancel button.
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Preparando os boletos..."),
                                                     QString(), 0,
                                                     TucaBoleto()->ListadeBoletos().Count());
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setObjectName(QStringLiteral("ProgressoBoletos"));
        report.progress = [bar = progress.get()](int record, int) { bar->setValue(record); };
    }
    Report::Document document = Report::render(report);
    // Closes the progress window before a preview or printing begins. The report's callback keeps
    // a raw pointer to it, so the report must not be rendered again after this.
    progress.reset();

    const Report::PrintSettings printing{NumCopias(), PrinterName, MostrarSetup};
    QString error;
    switch (Filtro) {
    case TTucaBoletoFCFiltro::fiNenhum:
        if (MostrarPreview) {
            ReportPreview preview(std::move(document), QString());
            preview.setDefaultSaveFile(NomeArquivo());
            preview.setPrintSettings(printing);
            // When printing returns false with no error text, the call ends quietly; only a
            // failure with a text raises.
            preview.showModal();
        } else if (!Report::printDocument(document, printing, &error) && !error.isEmpty()) {
            throw Error(error);
        }
        return;
    case TTucaBoletoFCFiltro::fiPDF:
        if (!document.toPdf(NomeArquivo(), &error))
            throw Error(error);
        return;
    case TTucaBoletoFCFiltro::fiHTML:
        if (!document.toHtml(NomeArquivo(), &error))
            throw Error(error);
        return;
    case TTucaBoletoFCFiltro::fiJPG:
        // One image per page: the first under the name given, the next ones numbered.
        if (!document.toImages(NomeArquivo(), 200, nullptr, &error))
            throw Error(error);
        return;
    }
}
