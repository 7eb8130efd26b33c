#pragma once

#include "core/FormBaseRelatorio.h"

// The follow-up contacts of one customer in a period (DMCRM_Client.cdsCliente_Acompanhar),
// under the customer's name, address and contacts that the opener fills.
class TfRelClienteAcompanhamento : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelClienteAcompanhamento(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Label *RLNome = nullptr, *RLEndereco = nullptr, *RLMunicipio = nullptr,
                  *RLUF = nullptr, *RLCEP = nullptr, *RLFone = nullptr, *RLCelular = nullptr,
                  *RLEmail = nullptr;
};
