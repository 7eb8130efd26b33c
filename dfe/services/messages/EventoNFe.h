#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/OwningList.h"
#include "dfe/model/Signature.h"
#include "platform/Currency.h"
#include "platform/Exceptions.h"

#include <QDateTime>
#include <QString>

// Raised for an event type that has no file name of its own.
class EventoException : public Error
{
public:
    using Error::Error;
};

// The correction letter's conditions of use, as the layout fixes them.
extern const QString CONDICOES_USO_CCE;

// The short description of an event type (written in descEvento); empty for a type
// without one.
QString DescricaoCurtaEvento(TpcnTpEvento tipo);

// The event's recipient (EPEC).
struct TDestinatario
{
    QString UF;
    QString CNPJCPF;
    QString idEstrangeiro;
    QString IE;
};

struct TitemPedidoCollectionItem
{
    int numItem = 0;
    Currency qtdeItem;
};
using TitemPedidoCollection = OwningList<TitemPedidoCollectionItem>;

// The details of one event; each type uses its own part of them.
class TDetEvento
{
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor = taEmpresaEmitente;
    QString verAplic;
    QString chNFeRef;
    QDateTime dhEmi;
    TpcnTipoNFe tpNF = tnEntrada;
    QString IE;
    TDestinatario dest;
    Currency vNF;
    Currency vICMS;
    Currency vST;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;

    QString xCondUso() const { return FxCondUso; }
    // An empty text stores the correction letter's conditions of use.
    void SetxCondUso(const QString &AValue);

private:
    QString FxCondUso;
};

// One event of a batch.
class TInfEvento
{
public:
    QString id;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    QString chNFe;
    QDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    // The receiving body; 0 reads as the state code at the front of the access key.
    int cOrgao() const;
    void SetcOrgao(int AValue) { FcOrgao = AValue; }
    QString DescEvento() const { return DescricaoCurtaEvento(tpEvento); }
    // The six-digit code of the type.
    QString TipoEvento() const { return TpEventoToStr(tpEvento); }
    // The printed description of a type ("Não Definido" for one without).
    static QString DescricaoTipoEvento(TpcnTpEvento TipoEvento);

private:
    int FcOrgao = 0;
};

struct TRetchNFePendCollectionItem
{
    QString ChavePend;
};
using TRetchNFePendCollection = OwningList<TRetchNFePendCollectionItem>;

// The tax authority's result for one event.
class TRetInfEvento
{
public:
    QString Id;
    QString NomeArquivo;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
    TRetchNFePendCollection chNFePend;
    QString XML;
};

struct TInfEventoCollectionItem
{
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
};
using TInfEventoCollection = OwningList<TInfEventoCollectionItem>;

// A batch of events (envEvento): written for sending, read back from stored event files and
// filled from an event INI.
class TEventoNFe
{
public:
    TGerador Gerador;
    int idLote = 0;
    TInfEventoCollection Evento;
    // The event layout version, written in every versao attribute and in verEvento.
    QString Versao;

    // Writes the batch into Gerador.ArquivoFormatoXML and sets every event's id; true when
    // no alert was noted.
    bool GerarXML();
    // The name under which the request of that event type is saved.
    QString ObterNomeArquivo(TpcnTpEvento tpEvento) const;
    // Appends one event read from a file or a text (envEvento, evento or procEventoNFe);
    // false when the text holds neither an event nor an event answer.
    bool LerXML(const QString &CaminhoArquivo);
    bool LerXMLFromString(const QString &AXML);
    // Replaces the events with those of an INI text or file (sections EVENTO001, ...);
    // with CCe every event is a correction letter.
    bool LerFromIni(const QString &AIniString, bool CCe = false);

private:
    void gerarDetalhes(const TInfEvento &evento);
    void gerarEPEC(const TInfEvento &evento);
};
