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
    Report::Label *rlDetalhe = nullptr; // the caption under the title (empty unless set)
    // The two document columns of the "CPF / CNPJ" list: one shows per customer.
    Report::Label *rlCPF = nullptr, *rlCNPJ = nullptr;

    // Before each customer of the "CPF / CNPJ" list: a person shows the CPF, a company the CNPJ.
    void RLBand10BeforePrint();
};
