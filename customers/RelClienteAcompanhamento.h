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

protected:
    // The same report over another partner's follow-ups (title, rows, the partner's caption).
    TfRelClienteAcompanhamento(QObject *owner, const QString &titulo, ClientDataSet *acompanhamentos,
                               const QString &rotuloParceiro);
};

// "Hístórico de acompanhamento do Fornecedor.": the follow-up contacts of one supplier
// (DMCRM_Client.cdsFornecedor_Acompanhar) under the supplier's data that the opener fills.
class TfRelFornecedorAcompanhamento : public TfRelClienteAcompanhamento
{
    Q_OBJECT
public:
    explicit TfRelFornecedorAcompanhamento(QObject *owner = nullptr);
};
