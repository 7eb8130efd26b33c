#pragma once

#include "fiscal/printing/danfe/DFeReportFortes.h"
#include "platform/report/Report.h"

#include <QColor>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TNFe;
class TTucaNFeDANFeRL;

// The common base of the DANFE layouts: one form per document, filled from the document and
// the component's settings while its report prepares; printing several documents chains
// their reports into one job whose pages are numbered per document.
class TfrlDANFeRL
{
public:
    using Layout = std::function<std::unique_ptr<TfrlDANFeRL>()>;

    TfrlDANFeRL();
    virtual ~TfrlDANFeRL();

    // Prints or previews the documents as one job.
    static void Imprimir(const Layout &ALayout, TTucaNFeDANFeRL &ADANFe,
                         const std::vector<const TNFe *> &ANFes);
    // Writes one document to a PDF file; errors of the file name reach the caller.
    static void SalvarPDF(const Layout &ALayout, TTucaNFeDANFeRL &ADANFe, const TNFe &ANFe,
                          const QString &AFile);

    // Portrait (1): 10 lines of 81 characters, continuation lines of 129; landscape (2): 12
    // lines of 142, continuation lines of 204.
    void DefinirLimitesLinhas(int AOrientacao);
    // Splits the text into lines of at most AWidth characters, each ending at the first ";"
    // or at the last blank, and adds the non-empty ones to the memo.
    void QuebrarTextoEmLinhas(const QString &ATexto, int AWidth, QStringList &AMemo) const;

    // Fills the form for fpNFe and lays its pages out.
    Report::Document Preparar();

    Report::Definition RLNFe;
    TDFePDFFilter RLPDFFilter1;
    const TNFe *fpNFe = nullptr;
    TTucaNFeDANFeRL *fpDANFe = nullptr;
    QColor fpCorDestaqueProdutos;
    int fpLimiteLinhas = 0;
    int fpLimiteCaracteresLinha = 0;
    int fpLimiteCaracteresContinuacao = 0;
    int fpAuxDiferencaPDF = 0;
    int fpQuantItens = 0;

protected:
    // Designs and fills the report for fpNFe (the layouts' RLNFeBeforePrint).
    virtual void RLNFeBeforePrint() = 0;

    // Controls carry a role tag that selects how the font settings apply to them.
    void marcar(const Report::Element &AElemento, int ATag) { FTags[&AElemento] = ATag; }
    int tagDe(const Report::Element &AElemento) const;

private:
    std::map<const Report::Element *, int> FTags;
};

template <class T>
TfrlDANFeRL::Layout layoutDANFe()
{
    return [] { return std::make_unique<T>(); };
}

// The layouts' design unit (a point of the form, 1/96 inch) in millimetres.
constexpr double pontos(double valor)
{
    return valor * 25.4 / 96.0;
}
