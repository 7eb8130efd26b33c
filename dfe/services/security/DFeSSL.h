#pragma once

#include "dfe/services/SSLTypes.h"
#include "dfe/services/security/DFeSSLCryptClass.h"
#include "dfe/services/security/DFeSSLHttpClass.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ArvoreXml;
class QIODevice;
struct _xmlNode;

// Called before a document is signed, with the document (which the handler may replace by
// a signed text of its own) and the signing arguments.
using TDFeSSLAntesDeAssinar = std::function<void(
    QString &ConteudoXML, const QString &docElement, const QString &infElement,
    const QString &SignatureNode, const QString &SelectionNamespaces,
    const QString &IdSignature)>;

// The security facade of a fiscal component: the one way the fiscal stack signs, validates
// and verifies XML, computes digests, signatures and HMACs, loads and describes the issuer's
// certificate and posts SOAP requests over HTTPS. It holds the settings and delegates to
// three replaceable providers (crypto, transport, XML signature), each chosen by an
// enumeration; the providers read the settings at the moment of each operation.
//
// On this platform the Windows providers do not exist: the Windows crypto choices are
// served by the OpenSSL provider (certificates from PKCS#12 data or file), the Windows HTTP
// choices by the libcurl transport, the MSXML signers by the libxml2 signer.
class TDFeSSL
{
public:
    TDFeSSL();
    virtual ~TDFeSSL();
    TDFeSSL(const TDFeSSL &) = delete;
    TDFeSSL &operator=(const TDFeSSL &) = delete;

    // Settings back to their defaults, password forgotten, the "none" providers installed.
    void Clear();

    // Prepares, in a thread of its own, the signing with a PKCS#12 certificate and its
    // password, for an emission to come (a screen that emits has shown): the certificate is
    // read (its keys derived from the password in thousands of hash rounds) and a small
    // document signed with it, which sets up what the first signature of a process would
    // (the crypto library's algorithms, the key's blinding, the XML library's parsing and
    // canonical form). The emission's component then finds the certificate read, waiting for
    // it when it is still being read. A certificate that does not open is told by the
    // emission, not here.
    static void PrepararAssinaturaAoLado(const QByteArray &dadosPFX, const QByteArray &senha);

    QString Assinar(const QString &ConteudoXML, const QString &docElement,
                    const QString &infElement, const QString &SignatureNode = QString(),
                    const QString &SelectionNamespaces = QString(),
                    const QString &IdSignature = QString(), const QString &IdAttr = QString());
    // Posts the bytes (UTF-8 XML) and returns the answer body byte for byte.
    QByteArray Enviar(const QByteArray &ConteudoXML, const QString &AURL,
                      const QString &ASoapAction, const QString &AMimeType = QString());
    bool Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
    // See TDFeSSLXmlSignClass::VerificarAssinatura: true means intact, not trusted.
    bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro,
                             const QString &infElement = QString(),
                             const QString &SignatureNode = QString(),
                             const QString &SelectionNamespaces = QString(),
                             const QString &IdSignature = QString(),
                             const QString &IdAttr = QString(),
                             TDadosCertificado *AssinadoPor = nullptr,
                             QList<QByteArray> *OutrosCertificados = nullptr);
    // See TDFeSSLXmlSignClass::VerificarAssinaturaLida: the check on the tree a reader read.
    bool VerificarAssinaturaLida(const ArvoreXml &Arvore,
                                 const std::vector<const _xmlNode *> &Lidos, QString &MsgErro,
                                 const QString &infElement, const QString &IdAttr = QString(),
                                 TDadosCertificado *AssinadoPor = nullptr,
                                 QList<QByteArray> *OutrosCertificados = nullptr);

    QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                        bool Assina = false);
    QByteArray CalcHash(const QByteArray &BinaryString, TSSLDgst Digest,
                        TSSLHashOutput ModoSaida, bool Assina = false);
    // The lines, each followed by CR LF, in the Windows code page.
    QByteArray CalcHash(const QStringList &AStringList, TSSLDgst Digest,
                        TSSLHashOutput ModoSaida, bool Assina = false);
    QByteArray CalcHashArquivo(const QString &NomeArquivo, TSSLDgst Digest,
                               TSSLHashOutput ModoSaida, bool Assina = false);
    bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash,
                     bool Assinado = false);
    bool ValidarHash(const QByteArray &SourceString, TSSLDgst Digest, const QByteArray &Hash,
                     bool Assinado = false);
    bool ValidarHash(const QStringList &AStringList, TSSLDgst Digest, const QByteArray &Hash,
                     bool Assinado = false);
    // HMAC with a 64-byte block for every digest (so HMAC-SHA-512 differs from RFC 4231,
    // which uses 128 bytes): values already stored were made this way.
    QByteArray CalcHMAC(const QByteArray &BinaryString, const QByteArray &AKey,
                        TSSLDgst Digest);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    // The serial number of the chosen certificate, empty when cancelled.
    QString SelecionarCertificado();
    virtual bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64);
    // Raises when the document's CNPJ belongs to another company than the certificate's.
    void ValidarCNPJCertificado(const QString &CNPJDocumento);

    // Provider choices; setting one replaces its provider.
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib value);

    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType value) { FSSLType = value; }
    TSSLDgst SSLDgst() const { return FSSLDgst; }
    void SetSSLDgst(TSSLDgst value) { FSSLDgst = value; }
    TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
    void SetStoreLocation(TSSLStoreLocation value) { FStoreLocation = value; }
    QString StoreName() const { return FStoreName; }
    void SetStoreName(const QString &value) { FStoreName = value; }

    // Certificate source: a PKCS#12 file, PKCS#12 data, or a store serial number, and the
    // password. Changing any of them unloads the certificate.
    QString ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString &value);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray &value);
    QString NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &value);
    // Kept scrambled with a key drawn from the time of setting; never held in plain.
    QByteArray Senha() const;
    void SetSenha(const QByteArray &value);

    QString ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString &value) { FProxyHost = value; }
    QString ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString &value) { FProxyPort = value; }
    QString ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString &value) { FProxyUser = value; }
    QString ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString &value) { FProxyPass = value; }

    // Transport time-out in milliseconds; also the deadline of threaded sends.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value) { FTimeOut = value; }
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool value) { FTimeOutPorThread = value; }
    QString NameSpaceURI() const { return FNameSpaceURI; }
    void SetNameSpaceURI(const QString &value) { FNameSpaceURI = value; }
    // Present the certificate as TLS client certificate.
    bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
    void SetUseCertificateHTTP(bool value) { FUseCertificateHTTP = value; }

    // Server certificate checks of the transport: against the system's authorities plus
    // those of ArquivoCAs (a PEM file). Turning them off is an explicit, deliberate setting.
    bool VerificarCertificadoServidor() const { return FVerificarCertificadoServidor; }
    void SetVerificarCertificadoServidor(bool value) { FVerificarCertificadoServidor = value; }
    QString ArquivoCAs() const { return FArquivoCAs; }
    void SetArquivoCAs(const QString &value) { FArquivoCAs = value; }

    const TDFeSSLAntesDeAssinar &AntesDeAssinar() const { return FAntesDeAssinar; }
    void SetAntesDeAssinar(TDFeSSLAntesDeAssinar value) { FAntesDeAssinar = std::move(value); }

    bool CertificadoLido() const;
    QString CertNumeroSerie();
    QDateTime CertDataVenc();
    QString CertCertificadora();
    QString CertIssuerName();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();
    TDadosCertificado &DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
    TListaCertificados &ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

    int HTTPResultCode() const { return FSSLHttpClass->GetHTTPResultCode(); }
    int InternalErrorCode() const { return FSSLHttpClass->GetInternalErrorCode(); }

    TDFeSSLCryptClass *SSLCryptClass() const { return FSSLCryptClass.get(); }
    TDFeSSLHttpClass *SSLHttpClass() const { return FSSLHttpClass.get(); }
    TDFeSSLXmlSignClass *SSLXmlSignClass() const { return FSSLXmlSignClass.get(); }

private:
    QByteArray enviarPorThread(const QByteArray &ConteudoXML, const QString &AURL,
                               const QString &ASoapAction, const QString &AMimeType);
    void descarregarSeLido();

    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    TSSLType FSSLType = LT_all;
    TSSLDgst FSSLDgst = dgstSHA1;
    TSSLStoreLocation FStoreLocation = slCurrentUser;
    QString FStoreName;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
    QByteArray FSenha;      // scrambled
    QByteArray FK;          // its key
    QString FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    QString FNameSpaceURI;
    bool FUseCertificateHTTP = true;
    bool FVerificarCertificadoServidor = true;
    QString FArquivoCAs;
    TDFeSSLAntesDeAssinar FAntesDeAssinar;
    // One exchange at a time; shared with worker threads that may outlive the facade.
    std::shared_ptr<std::mutex> FSendLock;
};
