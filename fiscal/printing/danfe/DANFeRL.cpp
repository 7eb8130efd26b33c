/*
 * Turns invoices into a print job, a preview or a PDF file. For each document the layout factory
 * makes a new form, which receives its document and settings before it prepares, because preparing
 * runs the layout's own fill step and then renders the report. Printing chains the rendered
 * reports into one job; saving handles a single document. The line limits and the text splitter
 * serve the layouts while they fill their text boxes.
 */
#include "fiscal/printing/danfe/DANFeRL.h"

#include "dfe/model/NFe.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/TucaDFeException.h"
#include "platform/Format.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"

TfrlDANFeRL::TfrlDANFeRL() : fpCorDestaqueProdutos(QColor(0xE5, 0xE5, 0xE5)) {}

TfrlDANFeRL::~TfrlDANFeRL() = default;

int TfrlDANFeRL::tagDe(const Report::Element &AElemento) const
{
    // An element that was not marked reads as tag 0, just like one marked with 0.
    auto it = FTags.find(&AElemento);
    return it == FTags.end() ? 0 : it->second;
}

void TfrlDANFeRL::DefinirLimitesLinhas(int AOrientacao)
{
    if (AOrientacao == 2) {
        fpLimiteLinhas = 12;
        fpLimiteCaracteresLinha = 142;
        fpLimiteCaracteresContinuacao = 204;
    } else {
        fpLimiteLinhas = 10;
        fpLimiteCaracteresLinha = 81;
        fpLimiteCaracteresContinuacao = 129;
    }
}

void TfrlDANFeRL::QuebrarTextoEmLinhas(const QString &ATexto, int AWidth, QStringList &AMemo) const
{
    if (AWidth <= 0)
        return;
    QString texto = ATexto;
    // The pair goes first; replacing the single characters before it would give two marks for one
    // line break.
    texto.replace(QLatin1String("\r\n"), QLatin1String(";"));
    texto.replace(QLatin1Char('\n'), QLatin1Char(';'));
    texto.replace(QLatin1Char('\r'), QLatin1Char(';'));
    const int tamanho = int(texto.size());
    int passos = tamanho > fpLimiteLinhas ? (tamanho + AWidth - 1) / AWidth : 1;
    passos += 20;
    int posicao = 0;
    for (int passo = 0; passo < passos && posicao < tamanho; ++passo) {
        const QString pedaco = texto.mid(posicao, AWidth);
        QString linha;
        const int pontoVirgula = int(pedaco.indexOf(QLatin1Char(';')));
        // Counted from 1, the position is also the length of the piece up to and including that
        // blank.
        const int ultimoBranco = int(pedaco.lastIndexOf(QLatin1Char(' '))) + 1; // 1-based, 0 none
        // A ";" wins over the width and the blanks, even when the rest would fit. It stays at the
        // end of the line, so callers can join lines again without losing the break, and must
        // strip it before printing.
        if (pontoVirgula >= 0)
            linha = pedaco.left(pontoVirgula + 1);
        else if (ultimoBranco >= AWidth || tamanho - posicao <= AWidth)
            linha = pedaco;
        else if (ultimoBranco > 0)
            linha = pedaco.left(ultimoBranco);
        else
            linha = pedaco; // a word longer than the line is cut, never dropped
        // Advances by the length taken from the text, before the leading blank is removed;
        // otherwise the last character of the line would be read again.
        posicao += int(linha.size());
        if (linha.startsWith(QLatin1Char(' ')))
            linha.remove(0, 1);
        if (!linha.isEmpty())
            AMemo << linha;
    }
}

Report::Document TfrlDANFeRL::Preparar()
{
    RLNFeBeforePrint();
    Report::Document documento = Report::render(RLNFe);
    return documento;
}

void TfrlDANFeRL::Imprimir(const Layout &ALayout, TTucaNFeDANFeRL &ADANFe,
                           const std::vector<const TNFe *> &ANFes)
{
    if (ANFes.empty())
        return;
    // The forms stay alive while their pages are shown or printed.
    std::vector<std::unique_ptr<TfrlDANFeRL>> formularios;
    Report::Document trabalho;
    for (const TNFe *nfe : ANFes) {
        auto form = ALayout();
        form->fpNFe = nfe;
        form->fpDANFe = &ADANFe;
        form->fpAuxDiferencaPDF = 0;
        Report::Document documento = form->Preparar();
        if (formularios.empty())
            trabalho = std::move(documento);
        else
            trabalho.append(std::move(documento));
        formularios.push_back(std::move(form));
    }
    Report::PrintSettings impressao;
    TDFeReportFortes::AjustarReport(impressao, ADANFe);
    if (ADANFe.MostraPreview) {
        ReportPreview preview(std::move(trabalho), QStringLiteral("DANFe"));
        preview.setObjectName(QStringLiteral("PreviewDANFe"));
        preview.setWindowTitle(QStringLiteral("DANFe"));
        preview.setWindowFlag(Qt::WindowStaysOnTopHint);
        preview.setFitPage(true);
        preview.resize(1366, 740);
        preview.setPrintSettings(impressao);
        const TNFe &ultimo = *ANFes.back();
        // One file name serves the whole job: the digits of the last document's ID.
        preview.setDefaultSaveFile(Format::onlyDigits(ultimo.infNFe.ID)
                                   + QStringLiteral("-nfe.pdf"));
        ModalRunner::exec(&preview);
        return;
    }
    QString erro;
    // A false result without an error text ends quietly; with a text it becomes an exception.
    if (!Report::printDocument(trabalho, impressao, &erro) && !erro.isEmpty())
        throw ETucaDFeException(erro);
}

void TfrlDANFeRL::SalvarPDF(const Layout &ALayout, TTucaNFeDANFeRL &ADANFe, const TNFe &ANFe,
                            const QString &AFile)
{
    auto form = ALayout();
    form->fpNFe = &ANFe;
    form->fpDANFe = &ADANFe;
    Report::PrintSettings impressao;
    TDFeReportFortes::AjustarReport(impressao, ADANFe);
    TDFeReportFortes::AjustarFiltroPDF(form->RLPDFFilter1, ADANFe, AFile);
    const QString numero = DANFeFormats::numeroNota(ANFe.Ide.nNF);
    // Must be set before Preparar, since the layout reads it while filling to narrow its data
    // fields: 10 for a PDF, 0 for a print job.
    form->fpAuxDiferencaPDF = 10;
    Report::Document documento = form->Preparar();
    documento.setTitle(QStringLiteral("DANFE - Nota fiscal nº ") + numero);
    documento.setKeywords(QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ")
                          + DANFeFormats::data(ANFe.Ide.dEmi) + QStringLiteral("; Destinatário: ")
                          + ANFe.Dest.xNome + QStringLiteral("; CNPJ: ") + ANFe.Dest.CNPJCPF
                          + QStringLiteral("; Valor total: ")
                          + DANFeFormats::dinheiro(ANFe.Total.ICMSTot.vNF.toDouble()));
    QString erro;
    // Unlike in Imprimir, a false result throws here even when the error text is empty.
    if (!documento.toPdf(form->RLPDFFilter1.FileName, &erro))
        throw ETucaDFeException(erro);
}
