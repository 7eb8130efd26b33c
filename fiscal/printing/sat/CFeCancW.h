#pragma once

#include "dfe/model/Gerador.h"
#include "fiscal/printing/sat/CFeW.h"

#include <QString>

class TCFeCanc;

// Writes a CF-e cancellation, request or complete form, with the alert rules of the sale's
// writer.
class TCFeCancW
{
public:
    explicit TCFeCancW(TCFeCanc &AOwner);

    bool ApenasTagsAplicacao = false;
    TGerador Gerador;
    TCFeCanc &CFeCanc;
    TCFeWOpcoes Opcoes;

    bool GerarXml(bool ApenasTagsAplicacao);
    // The digits of infCFe.ID followed by "-can-cfe.xml".
    QString ObterNomeArquivo() const;

private:
    bool completo() const { return !ApenasTagsAplicacao; }
    void GerarIde();
    void GerarEmit();
    void GerarObsFisco();
};
