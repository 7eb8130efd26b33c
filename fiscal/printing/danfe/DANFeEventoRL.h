#pragma once

#include "fiscal/printing/danfe/DFeReportFortes.h"
#include "platform/report/Report.h"

#include <memory>

class TNFe;
class TTucaNFeDANFeRL;
struct TInfEventoCollectionItem;

// The printed form of a fiscal event (correction letter, cancellation, recipient
// manifestations, EPEC, cancellation by substitution), with the document's issuer and
// recipient when the document is known.
class TfrlDANFeEventoRL
{
public:
    virtual ~TfrlDANFeEventoRL() = default;

    static void Imprimir(TTucaNFeDANFeRL &ADANFe, const TInfEventoCollectionItem &AEvento,
                         const TNFe *ANFe);
    static void SalvarPDF(TTucaNFeDANFeRL &ADANFe, const TInfEventoCollectionItem &AEvento,
                          const TNFe *ANFe, const QString &AFile);

    Report::Definition RLEvento;
    TDFePDFFilter RLPDFFilter1;
    const TNFe *fpNFe = nullptr;
    TTucaNFeDANFeRL *fpDANFe = nullptr;
    const TInfEventoCollectionItem *fpEventoNFe = nullptr;

protected:
    virtual void RLEventoBeforePrint() = 0;
};

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL
{
public:
    void RLEventoBeforePrint() override;
};

// The printed form of a number voiding.
class TfrmNFeDAInutRL
{
public:
    virtual ~TfrmNFeDAInutRL() = default;

    static void Imprimir(TTucaNFeDANFeRL &ADANFe, const class TinutNFe &AInutNFe, const TNFe *ANFe);
    static void SalvarPDF(TTucaNFeDANFeRL &ADANFe, const class TinutNFe &AInutNFe, const TNFe *ANFe,
                          const QString &AFile);

    Report::Definition RLNFeInut;
    TDFePDFFilter RLPDFFilter1;
    const class TinutNFe *fpInutNFe = nullptr;
    const TNFe *fpNFe = nullptr;
    TTucaNFeDANFeRL *fpDANFe = nullptr;
    // Every rectangle is drawn with a pen one point wide (the PDF).
    double FLarguraMoldura = 0.2;

protected:
    virtual void RLInutBeforePrint() = 0;
};

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL
{
public:
    void RLInutBeforePrint() override;
};
