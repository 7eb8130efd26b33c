#pragma once

#include "fiscal/model/Leitor.h"
#include "fiscal/model/NFe.h"
#include "fiscal/model/NFeGroupReader.h"

// Reads one NF-e / NFC-e XML text (the signed document or the processed form with its
// protocol, layouts 2.00 to 4.00) into a document model. It reads a fixed list of elements
// group by group, converts codes back to enumerations and fills a few defaults of its own; it
// never validates. Only the lists it reads are emptied; other properties keep their values
// when their group is absent, so a freshly created document is the normal target.
class TNFeR
{
public:
    explicit TNFeR(TNFe &AOwner);

    TLeitor Leitor;     // its Arquivo holds the XML text to read
    TNFe &NFe;

    // True when the reading completed. A text that is not a whole XML document with an NFe
    // or nfeProc root (in the NF-e namespace or none) raises Error naming the line or the
    // element, before anything is read; elements with a namespace prefix ("nfe:infNFe") are
    // read as unprefixed ones. A missing Id or version attribute raises Error ("Não encontrei
    // o atributo: Id" / "...: versao"); a value that does not convert, or a number too long
    // for its field, raises ConversionError. What was read before an error stays in the
    // document.
    bool LerXml();

private:
    template <typename>
    friend class NFeGroupReader;

    QChar m_aspas;

    QString texto(const QString &tag) { return Leitor.rCampo(tcStr, tag).toString(); }
    QString bruto(const QString &tag) { return Leitor.rCampo(tcEsp, tag).toString(); }
    int inteiro(const QString &tag);
    Currency valor(const QString &tag);
    double real(const QString &tag) { return Leitor.rCampo(tcDe10, tag).toDouble(); }
    QDateTime data(const QString &tag) { return Leitor.rCampo(tcDat, tag).toDateTime(); }
    QDateTime dataHora(const QString &tag) { return Leitor.rCampo(tcDatHor, tag).toDateTime(); }
    QDateTime hora(const QString &tag) { return Leitor.rCampo(tcHor, tag).toDateTime(); }
    template <typename E>
    E codigo(E (*conversao)(bool &, const QString &), const QString &tag)
    {
        bool ok = false;
        return conversao(ok, texto(tag));
    }
    template <typename E>
    E codigoInteiro(E (*conversao)(bool &, const QString &), const QString &tag)
    {
        bool ok = false;
        return conversao(ok, QString::number(inteiro(tag)));
    }
    bool extrai(int nivel, const QString &tag, int item = 1)
    {
        return !Leitor.rExtrai(nivel, tag, QString(), item).isEmpty();
    }
    // The groups read as the TXT layout reads them, from the group extracted last.
    NFeGroupReader<TNFeR> grupos() { return NFeGroupReader<TNFeR>(*this); }

    void lerIde();
    void lerNFref();
    void lerPartes();   // issuer, tax office, recipient
    void lerLocais();
    void lerItens();
    void lerItem(TDetCollectionItem &det);
    void lerProduto(TProd &prod);
    void lerImposto(TDetCollectionItem &det);
    void lerICMS(TICMS &icms);
    void lerTotal();
    void lerTransporte();
    void lerCobranca();
    void lerPagamentos();
    void lerInfAdic();
    void lerOutrosGrupos();
    void lerAssinaturaEProtocolo();
};
