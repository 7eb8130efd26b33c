#pragma once

#include "fiscal/printing/sat/TucaSATExtrato.h"

#include <QImage>

namespace Report {
class Definition;
}

// The roll and logo settings of the extratos drawn by the report engine.
class TTucaSATExtratoReportClass : public TTucaSATExtratoClass
{
public:
    explicit TTucaSATExtratoReportClass(QObject *AOwner = nullptr);

    int LarguraBobina = 302; // roll width in screen pixels (96 per inch): 302 is 80 mm
    int EspacoFinal = 0;     // blank space at the end, pixels
    int LogoWidth = 77;
    int LogoHeigth = 50;
    bool LogoStretch = false;
    bool LogoAutoSize = true;
    bool LogoCenter = true;
    bool LogoVisible = true;
};

// The three extratos through the report engine: previewed, printed on the system's printer,
// or written as PDF or HTML (Filtro) to NomeDocumento, on paper as wide as the roll and as
// long as the receipt.
class TTucaSATExtratoFortes : public TTucaSATExtratoReportClass
{
public:
    explicit TTucaSATExtratoFortes(QObject *AOwner = nullptr);

    void ImprimirExtrato(TCFe *ACFe = nullptr) override;
    void ImprimirExtratoResumido(TCFe *ACFe = nullptr) override;
    void ImprimirExtratoCancelamento(TCFe *ACFe = nullptr, TCFeCanc *ACFeCanc = nullptr) override;

    // Runs the report LayOut chooses.
    void Imprimir();

    // The paper width in millimetres for a roll width in pixels (302 -> 80).
    static int LarguraPapelMM(int larguraBobina);
};

// The QR symbol of a text as a bitmap of one pixel per module: the text alone in UTF-8 (no
// byte-order mark), error correction level L, a quiet zone of one module.
QImage QRCodeBitmapSAT(const QString &conteudo);
