#pragma once

#include "core/FormBaseRelatorio.h"

// The carrier report: the list of the registry ("Listagem de Trnasportadora") or the sheet of
// one carrier ("Ficha de Transportadora") with its address, documents and contacts.
class TfRelTransportadora : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum class Layout { Listagem, Ficha };
    explicit TfRelTransportadora(Layout layout, QObject *owner = nullptr);
};
