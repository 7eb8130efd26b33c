#pragma once

#include "fiscal/services/nfe/TucaNFe.h"
#include "fiscal/services/reports/TucaDFeDANFeReport.h"

#include <QDateTime>

struct TpagCollectionItem;

enum TDescricaoPagamento { icaTipo = 1, icaBandeira = 2, icaAutorizacao = 4 };

// The base of the consumer receipt of an NFC-e (DANFCe): its print options and the text of a
// payment line.
class TTucaNFeDANFCEClass : public TTucaDFeDANFeReport
{
public:
    explicit TTucaNFeDANFCEClass(QObject *AOwner = nullptr);

    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    // A combination of TDescricaoPagamento flags.
    int DescricaoPagamentos = icaTipo | icaBandeira;
    // The copy label of a receipt without protocol: consumer's copy, else the company's.
    bool ViaConsumidor = false;
    // The change printed when the document's own is zero.
    Currency vTroco;

    // The payment form, the card brand and the authorisation, as DescricaoPagamentos asks
    // (brand and authorisation only for integrated card payments).
    virtual QString ManterDescricaoPagamentos(const TpagCollectionItem &aPagto);
};

// The short date and the time, the time left out at midnight.
QString DataHoraSistema(const QDateTime &valor);
