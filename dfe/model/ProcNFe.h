#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/Gerador.h"

#include <QDateTime>
#include <QString>

// The processed NF-e (nfeProc): the authorised document followed by its authorisation
// protocol (protNFe), taken from this object's own fields, from the tax authority's answer
// to a receipt query, or from its answer to a situation query. A protocol is attached only
// when its access key is the document's own.
class TProcNFe
{
public:
    TProcNFe() = default;
    TProcNFe(const TProcNFe &other) { Assign(other); }
    TProcNFe &operator=(const TProcNFe &other)
    {
        Assign(other);
        return *this;
    }

    TGerador Gerador;
    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    QString XML_NFe;
    QString XML_prot;

    // Builds the processed document into Gerador.ArquivoFormatoXML; true only when it was
    // written (no alert raised).
    bool GerarXML();
    // Copies every field but the generator.
    void Assign(const TProcNFe &Source);

    // What is wrong with the protocol read beside a document (a processed NF-e's protNFe) as
    // the authorisation of the document whose access key is `chave`: it names another key, or
    // its status is no authorisation of use (100, or 150 out of time). Empty when it authorises
    // that document, or when none was read.
    QString problemaComAChave(const QString &chave) const;

private:
    void gatherFromFiles();
    QString protocolFromReceipt(const QString &chave);
    QString protocolFromSituation(const QString &chave);
    QString protocolFromOwnFields() const;
    void alert(const QString &id, const QString &tag, const QString &descricao,
               const QString &mensagem);
};
