#pragma once

#include "core/FormBaseRelatorio.h"

// The document-type report: the list of the registry ("Listagem de Tipos de Documentos") or
// the sheet of one type ("Ficha de Tipos de Documento").
class TfRelTipoDocumento : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelTipoDocumento(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
