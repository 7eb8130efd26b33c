#pragma once

#include "core/FormBaseRelatorio.h"

// The bank report: the list of the registry ("Listagem de Bancos") or one bank's sheet
// ("Ficha de Bancos"), over whichever dataset the registry gives it.
class TfRelBanco : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelBanco(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};

// The bank-account report: the listed accounts ("Listagem de Contas Correntes") or one
// account's sheet ("Ficha de Conta Corrente").
class TfRelBancoContas : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelBancoContas(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
