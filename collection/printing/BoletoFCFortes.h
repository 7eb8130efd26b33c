#pragma once

#include "collection/BoletoFCClass.h"

// The boleto printer on the program's report engine: each call builds the report form,
// runs the report of the layout chosen over the titles of the linked boleto component and
// shows the preview, prints, or writes the PDF, HTML or JPEG file.
class TTucaBoletoFCFortes : public TTucaBoletoFCClass
{
public:
    TTucaBoletoFCFortes() = default;

    void Imprimir() override;

    // "Boleto - <bank> Ag:<agency>-<digit> Conta:<account>-<digit>"
    QString TituloRelatorio() const;
};
