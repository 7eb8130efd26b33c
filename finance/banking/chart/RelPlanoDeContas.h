#pragma once

#include "core/FormBaseRelatorio.h"

class ClientDataSet;

// "Relação de Plano de Contas - Regime de Caixa": one line per account of the registry's
// list; level and future-value accounts in bold and without their sign.
class TfRelPlanoDeContas : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelPlanoDeContas(QObject *owner = nullptr);

    // The accounts of the list, one line each in the list's order.
    void setLista(ClientDataSet *lista);

    // Normal and bold twins of code and description: a line fills one pair.
    Report::Label *RLConta = nullptr;
    Report::Label *RLDescricao = nullptr;
    Report::Label *RLContaNivel = nullptr;
    Report::Label *RLDescricaoNivel = nullptr;
    Report::Label *RLSinal = nullptr;
    Report::Label *RLTipo = nullptr;

private:
    ClientDataSet *m_lista = nullptr;
};
