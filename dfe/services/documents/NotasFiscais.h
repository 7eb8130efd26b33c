#pragma once

#include "dfe/model/NFe.h"
#include "dfe/model/NFeR.h"
#include "dfe/model/NFeW.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/IssuerCertificate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QObject;
class TConfiguracoesNFe;
class TDadosCertificado;
class TNotasFiscais;
class TTucaNFe;

// One document of the NF-e component: its model with writer and reader, and its XML as
// generated or loaded (XMLOriginal) and as signed (XMLAssinado). Both texts always begin
// with an XML declaration naming UTF-8; files, streams and the security facade get their
// UTF-8 bytes.
// A document of a load larger than the list takes (TNotasFiscais::TamanhoMaximoDocumento):
// its place in the text (1 = the first) and its characters.
class DocumentoGrande : public ETucaDFeException
{
public:
    DocumentoGrande(int Posicao, qsizetype Tamanho, qsizetype Maximo);
    int posicao;
    qsizetype tamanho;
};

class NotaFiscal
{
public:
    explicit NotaFiscal(TNotasFiscais &Collection);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal &) = delete;
    NotaFiscal &operator=(const NotaFiscal &) = delete;

    TNFe &NFe() { return FNFe; }
    const TNFe &NFe() const { return FNFe; }

    QString GerarXML();
    QString GerarTXT();
    // Checks the certificate against the issuer, generates, signs, reads the signature
    // back and, for an NFC-e, adds the QR code and the consultation address.
    void Assinar();
    // Validates the document (cut out of an nfeProc) against its schema; raises on failure.
    void Validar();
    bool VerificarAssinatura();
    // The signature's integrity, as VerificarAssinatura checks it (NotIntact, with
    // ErroValidacao, when it fails), then its certificate against the document's issuer and
    // its issue date.
    IssuerCertificateCheck VerificarEmitente(const IssuerCertificateChecker &Autoridades);
    // The tax authority's rejection rules run locally; ErroRegrasdeNegocios gets the lines.
    bool ValidarRegrasdeNegocios();
    bool LerXML(const QString &AXML);
    // Fills the document from a document INI text, or from the file that a text without line
    // breaks names, then builds its XML. A date or an integer that cannot be read raises
    // ConversionError; what was read before it stays in the document.
    bool LerArqIni(const QString &AIniString);
    // The document as INI text; raises ETucaNFeException when it holds no valid access key.
    QString GerarNFeIni();

    bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    bool GravarTXT(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    bool GravarStream(QIODevice &AStream);
    void EnviarEmail(const QString &sPara, const QString &sAssunto,
                     const QStringList &sMensagem = QStringList(), bool EnviaPDF = true,
                     const QStringList &sCC = QStringList(),
                     const QStringList &Anexos = QStringList(),
                     const QStringList &sReplyTo = QStringList());
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(),
                                        QString PathArquivo = QString());
    void Imprimir();
    void ImprimirPDF();

    QString XMLOriginal() const { return FXMLOriginal; }
    void SetXMLOriginal(const QString &AValue);
    // Signs the document first when it has not been signed.
    QString XMLAssinado();
    QString XML() const { return FXMLOriginal; }
    void SetXML(const QString &AValue) { LerXML(AValue); }

    QString Alertas() const { return FAlertas; }
    QString ErroValidacao() const { return FErroValidacao; }
    QString ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    QString ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
    QString NomeArq;

    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    int cStat() const;
    QString Msg() const;
    QString NumID() const;

private:
    TTucaNFe &nfe() const;
    TConfiguracoesNFe &configuracoes() const;
    QString gerar(bool txt);
    // The document alone: its declaration and the NFe element, cut out of an nfeProc.
    QString documentoParaValidar();
    // The document as it was read or signed, whole.
    QString documentoLido() const;
    // The signature's integrity over the document as read; ErroValidacao tells why not.
    // Outros receives the further certificates of the signature.
    bool conferirAssinatura(TDadosCertificado *Assinante, QList<QByteArray> *Outros = nullptr);

    // The signature as checked on the tree the document was read from (when the list checks
    // them as it reads); dropped when the document's text changes (SetXMLOriginal, Assinar).
    struct AssinaturaLida;
    std::shared_ptr<const AssinaturaLida> FAssinaturaLida;

    TNotasFiscais &FCollection;
    TNFe FNFe;
    TNFeW FNFeW;
    TNFeR FNFeR;
    QString FXMLOriginal;
    QString FXMLAssinado;
    QString FAlertas;
    QString FErroValidacao;
    QString FErroValidacaoCompleto;
    QString FErroRegrasdeNegocios;
};

// The documents of an NF-e component.
class TNotasFiscais
{
public:
    // The owner must be an NF-e component.
    explicit TNotasFiscais(QObject *AOwner);
    ~TNotasFiscais();

    TTucaNFe &TucaNFe() const { return *FTucaNFe; }
    TConfiguracoesNFe &Configuracoes() const;

    int Count() const { return int(FItems.size()); }
    NotaFiscal &Items(int Index) const { return *FItems.at(std::size_t(Index)); }
    NotaFiscal &operator[](int Index) const { return Items(Index); }
    // The loaded document whose access key is these digits; null when none is.
    NotaFiscal *notaDaChave(const QString &chave) const;
    NotaFiscal &Add();
    NotaFiscal &Insert(int Index);
    void Delete(int Index);
    void Clear();
    QString GetNamePath() const { return QStringLiteral("NotaFiscal"); }

    void GerarNFe();
    void Assinar();
    void Validar();
    bool VerificarAssinatura(QString &Erros);
    bool ValidarRegrasdeNegocios(QString &Erros);
    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirResumidoPDF();

    // Called after each document a load reads, with the characters of the text read so far
    // and the text's length: a long file shows how far it got.
    std::function<void(qint64 Lidos, qint64 Total)> AoLerDocumento;

    // Characters one document of a load may hold (0: any). A larger one ends the load before
    // it is read (DocumentoGrande); the documents before it stay in the list.
    qsizetype TamanhoMaximoDocumento = 0;

    // Each document's signature is checked as it is read, on the tree its values are read
    // from (VerificarAssinatura and VerificarEmitente then answer from that check): what is
    // read is what was checked, the document being parsed once. For documents from outside.
    bool ConferirAssinaturasAoLer = false;

    bool LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe = false);
    bool LoadFromStream(QIODevice &AStream, bool AGerarNFe = false);
    bool LoadFromString(const QString &AXMLString, bool AGerarNFe = false);
    // Adds a document and reads the INI into it (see NotaFiscal::LerArqIni); true when the
    // list holds a document. A conversion error leaves the partly read document in the list.
    bool LoadFromIni(const QString &AIniString);
    // The first document as INI text; empty for an empty list.
    QString GerarIni();
    bool GravarXML(const QString &APathNomeArquivo = QString());
    bool GravarTXT(const QString &APathNomeArquivo = QString());

    std::vector<std::unique_ptr<NotaFiscal>>::const_iterator begin() const
    {
        return FItems.begin();
    }
    std::vector<std::unique_ptr<NotaFiscal>>::const_iterator end() const { return FItems.end(); }

private:
    TTucaNFe *FTucaNFe;
    std::vector<std::unique_ptr<NotaFiscal>> FItems;
};

