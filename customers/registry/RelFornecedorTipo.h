#pragma once

#include "core/FormBaseRelatorio.h"

// The supplier types' report: the list of every type, or one type ("Relatório de Tipo de Fornecedor").
class TfRelFornecedorTipo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelFornecedorTipo(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
