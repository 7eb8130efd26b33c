#pragma once

#include "core/FormBaseRelatorio.h"

// The customer list of the registry's search (cdsConsCliente): the simple list ("Listagem de
// Clientes - Simples"), the complete one with birth dates, or the complete one whose
// "CPF / CNPJ" column shows, line by line, the document that fits the customer.
class TfRelClientes : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum class Layout { RLReport, RLReportCompletaNascimento, RLReportCompletaCPF };
    explicit TfRelClientes(Layout layout, QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
    // The filter text under the title, which the customer report screen fills: the label of
    // the layout built (the other two are null).
    Report::Label *rlTextoSimples = nullptr;
    Report::Label *rlTextoDetalhado = nullptr;
    Report::Label *rlTextoDetalhadoCPF = nullptr;

    // The "CPF / CNPJ" column of a customer: the CPF of a person, the CNPJ of a company.
    static QString DocumentoDoCliente(const Report::Context &linha);
};
