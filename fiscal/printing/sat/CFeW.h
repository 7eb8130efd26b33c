#pragma once

#include "dfe/model/Gerador.h"
#include "dfe/model/NFeW.h"

#include <QString>

class TCFe;

// Options of the CF-e writers (the engine's own options are TGeradorOpcoes). Only the street
// number padding, the signature rule and the service-list check are read; the rest keep the
// shape the emission layer sets on every fiscal writer.
class TCFeWOpcoes
{
public:
    bool AjustarTagNro = true;
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

// Writes a CF-e as XML in one of two forms: the request (ApenasTagsAplicacao: only what the
// sales application supplies; the device completes and signs it) or the complete document.
// Bad values never stop it: each becomes an alert line of the engine and the text is
// written all the same. The document changes only in each item's indRegra (set from
// EhCombustivel) and, when the signature is written, the signature's URI.
class TCFeW
{
public:
    explicit TCFeW(TCFe &AOwner);

    bool ApenasTagsAplicacao = false;
    TGerador Gerador;
    TCFe &CFe;
    TCFeWOpcoes Opcoes;

    // True when no alert was recorded.
    bool GerarXml(bool ApenasTagsAplicacao);
    // The digits of infCFe.ID followed by "-cfe.xml".
    QString ObterNomeArquivo() const;

private:
    bool completo() const { return !ApenasTagsAplicacao; }
    bool layout008() const;

    void GerarInfCFe();
    void GerarIde();
    void GerarEmit();
    void GerarEnderEmit();
    void GerarDest();
    void GerarEntrega();
    void GerarDet();
    void GerarProd(int i);
    void GerarImposto(int i);
    void GerarICMS(int i);
    void GerarPIS(int i);
    void GerarPISST(int i);
    void GerarCOFINS(int i);
    void GerarCOFINSST(int i);
    void GerarISSQN(int i);
    void GerarTotal();
    void GerarPagto();
    void GerarInfAdic();
    void GerarObsFisco(const QString &idLista, const QString &idGrupo, const QString &idTexto,
                       bool deInfAdic);
    void GerarSignature();
};
