#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/OwningList.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

// The distribution request (distDFeInt): the documents after a given NSU, one NSU, or one
// access key.
class TDistDFeInt
{
public:
    // tagGrupoMsg wraps the message when not empty; tagconsChDFe and tagchDFe name the key
    // group and element; GerarcUFAutor writes the author's state.
    TDistDFeInt(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg,
                const QString &AtagconsChDFe, const QString &AtagchDFe, bool AGerarcUFAutor);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString Chave;
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;
    QString tagconsChDFe;
    QString tagchDFe;
    bool GerarcUFAutor = true;

    bool GerarXML();
    // The time stamp "yyyymmddhhnnss" and "-con-dist-dfe.xml".
    QString ObterNomeArquivo() const;
};

// Summary of a document.
struct TresDFe
{
    QString chDFe;
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QDateTime dhEmi;
    TpcnTipoNFe tpNF = tnEntrada;
    Currency vNF;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitDFe = snAutorizado;
};

// Summary of an event.
struct TresEvento
{
    int cOrgao = 0;
    QString CNPJCPF;
    QString chDFe;
    QDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

struct TDetEventoCTe
{
    QString chCTe;
    TpcteModal modal = mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

struct TDetEventoEmit
{
    QString CNPJ;
    QString IE;
    QString xNome;
};

struct TprocEvento_DetEvento
{
    QString versao;
    QString descEvento;
    QString nProt;
    QString xJust;
    QString xCorrecao;
    TDetEventoCTe CTe;
    TDetEventoEmit Emit; // the issuer ("emit": a reserved word of Qt)
};

struct TprocEvento_RetInfEvento
{
    QString Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chDFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
};

// A full event.
struct TprocEvento
{
    QString Id;
    int cOrgao = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    QString chDFe;
    QDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

// One returned document: its NSU and schema, the Base64 as received, the document itself
// (with its XML declaration) and whichever summary it is.
struct TdocZipCollectionItem
{
    QString NSU;
    TSchemaDFe schema = schresNFe;
    QString InfZip;
    QString XML;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
};
using TdocZipCollection = OwningList<TdocZipCollectionItem>;

// The distribution answer (retDistDFeInt). Documents are appended, never cleared. Unlike
// the other readers it raises: an unreadable document stops the read with its reason.
class TRetDistDFeInt
{
public:
    // The largest document a docZip may inflate to; a bigger one is refused.
    static constexpr qsizetype kTamanhoMaximoDocumento = 16 * 1024 * 1024;

    explicit TRetDistDFeInt(const QString &AtpDFe);

    TLeitor Leitor;
    QString XML;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    QString ultNSU;
    QString maxNSU;
    TdocZipCollection docZip;
    QString tpDFe;

    // False without the answer's root.
    bool LerXml();
    bool LerXMLFromFile(const QString &CaminhoArquivo);

private:
    void lerDocumento(TdocZipCollectionItem &item, const QString &documento);
};
