#pragma once

#include "dfe/model/Gerador.h"
#include "dfe/model/NFe.h"
#include "dfe/model/NFeGroupReader.h"

#include <QStringList>
#include <QVariant>

// Reads one NF-e in the TXT layout (the "|"-separated records, versions 1.10, 2.00, 3.10 and
// 4.00) into a document model. Fields are found by name in the layout template of the file's
// version, never by a fixed position, so one record reader serves every version and a field
// that a version lacks reads as empty.
class TNFeRTXT
{
public:
    explicit TNFeRTXT(TNFe &AOwner);

    // The file's lines, rewritten in place by LerTxt ("§" + line + "|").
    QStringList FConteudoArquivo;
    // The template lines of the file's version ("§" + record text).
    QStringList FLayoutArquivoTXT;

    // False when there is no such file. A byte-order mark selects the encoding, else UTF-8
    // when valid, else Windows-1252.
    bool CarregarArquivo(const QString &CaminhoArquivo);
    // False when the file is empty, has no header or an unknown version (the document is then
    // untouched). A malformed record (a record of an item, declaration, export entry or volume
    // before the record it belongs to, a field that does not convert) raises Error with the
    // reason; what was read before it stays in the document. Call once per loaded content.
    bool LerTxt();
    void LerRegistro(const QString &Registro);
    QVariant LerCampo(TpcnTipoCampo Tipo, const QString &TAG);
    QString RetornarConteudoTag(const QString &TAG);
    int LocalizarPosicaoTAG(const QString &TAG, const QString &Conteudo);

private:
    template <typename>
    friend class NFeGroupReader;

    TNFe &FNFe;
    QString FRegistro;
    QString FID;

    QString texto(const QString &tag) { return LerCampo(tcStr, tag).toString(); }
    QString bruto(const QString &tag) { return LerCampo(tcEsp, tag).toString(); }
    int inteiro(const QString &tag) { return LerCampo(tcInt, tag).toInt(); }
    // Every decimal kind reads alike here: the kind only documents the field.
    Currency valor(const QString &tag, TpcnTipoCampo tipo = tcDe2);
    double real(const QString &tag) { return LerCampo(tcDe10, tag).toDouble(); }
    QDateTime data(const QString &tag, TpcnTipoCampo tipo = tcDat)
    {
        return LerCampo(tipo, tag).toDateTime();
    }
    template <typename E>
    E codigo(E (*conversao)(bool &, const QString &), const QString &tag)
    {
        bool ok = false;
        return conversao(ok, texto(tag));
    }
    // The last entry of a list a record belongs to; a record that comes before the one that
    // opens the list is a malformed file.
    template <typename T>
    T &ultimo(OwningList<T> &lista, const char *registroPai);
    TDetCollectionItem &item();
    // The groups read as the XML reader reads them, from the current record.
    NFeGroupReader<TNFeRTXT> grupos() { return NFeGroupReader<TNFeRTXT>(*this); }

    void lerIde();
    void lerReferencias();
    void lerPartes();
    void lerProduto();
    void lerImpostos();
    void lerTotaisETransporte();
    void lerFinais();
};
