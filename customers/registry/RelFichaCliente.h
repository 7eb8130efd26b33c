#pragma once

#include "core/FormBaseRelatorio.h"

// "Ficha de Clientes": the card of one customer (TDMRelClient's cdsRelClientes): its
// identification, names, main address, documents, birth, telephones, sex, marital status,
// spouse and parents.
class TfRelFichaCliente : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelFichaCliente(QObject *owner = nullptr);
};
