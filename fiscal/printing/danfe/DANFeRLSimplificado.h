#pragma once

#include "fiscal/printing/danfe/DANFeRL.h"

// The simplified DANFE on a narrow 90 x 180 mm page: key and protocol, issuer, general
// data, recipient, items and totals.
class TfrlDANFeRLSimplificado : public TfrlDANFeRL
{
public:
    // Stores a protocol text in the component's Protocolo, which the key band prints.
    void ProtocoloNFE(const QString &AProtocolo);

protected:
    void RLNFeBeforePrint() override;

    int FNumItem = 0;
};
