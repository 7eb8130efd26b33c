/*
 * Gives certificate loading, XML signing, digests and sending one front, TDFeSSL, which holds the
 * settings and passes the work to three replaceable providers: crypto, HTTP and XML signature. The
 * constructor calls Clear, which installs a base-class provider in each place, so later calls find
 * an object there; real work needs the libraries chosen first, then the certificate source and
 * password. A change of source or password drops a certificate already read. Apart from this,
 * PreparosDeAssinatura runs trial signatures on background threads, each with a TDFeSSL of its
 * own, so it shares no settings with the caller's object.
 */
#include "dfe/services/security/DFeSSL.h"

#include "dfe/model/DocumentValidator.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeHttpOpenSSL.h"
#include "dfe/services/security/DFeOpenSSL.h"
#include "dfe/services/security/DFeSSLXmlSignLibXml2.h"
#include "dfe/services/security/DFeSendThread.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <libxml/parser.h>
#include <openssl/crypto.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The signings prepared beside the user's work, each in a thread of its own, which the end
// of the process waits for.
class PreparosDeAssinatura
{
public:
    PreparosDeAssinatura()
    {
        // OpenSSL's clean-up at the process's end comes after this object's: registered
        // first. The XML library is set up on the thread that starts the first preparation,
        // as it asks.
        OPENSSL_init_crypto(0, nullptr);
        xmlInitParser();
    }
    ~PreparosDeAssinatura()
    {
        // Holding the lock while joining cannot deadlock, because the preparation threads never
        // take m_trava. The join is required: destroying a std::thread that is still joinable
        // terminates the process.
        const std::lock_guard trava(m_trava);
        for (Preparo &p : m_preparos)
            p.thread.join();
    }

    // Returns as soon as the thread is started. The list is pruned on each call, so it holds the
    // preparations still running plus those that ended since the last call. The certificate data
    // and password are captured by value, as the caller's references may be gone before the thread
    // reads them.
    void iniciar(const QByteArray &dadosPFX, const QByteArray &senha)
    {
        const std::lock_guard trava(m_trava);
        // Those done go first.
        for (auto p = m_preparos.begin(); p != m_preparos.end();) {
            // A wait of zero seconds only asks whether the promise was fulfilled. As set_value is
            // the thread's last step, the join that follows has next to nothing to wait for.
            if (p->fim.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                p->thread.join();
                p = m_preparos.erase(p);
            } else {
                ++p;
            }
        }
        // The future is taken before the promise moves into the lambda, since afterwards this
        // local promise is empty. The lambda is mutable because set_value changes the captured
        // promise.
        std::promise<void> fim;
        std::future<void> pronto = fim.get_future();
        m_preparos.push_back(Preparo{std::thread([dadosPFX, senha, fim = std::move(fim)]() mutable {
                                         preparar(dadosPFX, senha);
                                         fim.set_value();
                                     }),
                                     std::move(pronto)});
    }

private:
    struct Preparo
    {
        std::thread thread;
        std::future<void> fim;
    };

    // Uses a TDFeSSL of its own, built and destroyed within the call, so it can run on any thread
    // without touching an object in use elsewhere. The signed text is thrown away; only success or
    // failure is reported. No exception may leave here: on the background thread it would end the
    // process, and on the queued call it would reach the event loop.
    static bool assinar(const QByteArray &dadosPFX, const QByteArray &senha,
                        const QString &documento)
    {
        try {
            TDFeSSL ssl;
            ssl.SetSSLCryptLib(cryOpenSSL);
            ssl.SetSSLXmlSignLib(xsLibXml2);
            ssl.SetDadosPFX(dadosPFX);
            ssl.SetSenha(senha);
            ssl.Assinar(documento, QStringLiteral("NFe"), QStringLiteral("infNFe"));
            return true;
        } catch (...) {
            // The emission reads the certificate again and says why it cannot.
            return false;
        }
    }

    // A document beyond a large sale's size (two hundred and fifty items, some 100 KB),
    // signed once by the thread that will sign the sales.
    static QString documentoDeEnsaio()
    {
        QString xml = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                     "<infNFe Id=\"NFe0\" versao=\"4.00\"><ide><cUF>35</cUF>"
                                     "</ide>");
        // One arg(i) replaces every %1 in the text, so item 7 carries 7 in nItem, cProd and xProd.
        // The other values are the same in all the items.
        for (int i = 1; i <= 250; ++i)
            xml += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN>"
                                  "<xProd>PRODUTO DE ENSAIO %1</xProd><NCM>61091000</NCM>"
                                  "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
                                  "<vUnCom>10.00</vUnCom><vProd>10.00</vProd></prod><imposto>"
                                  "<ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>10.00</vBC>"
                                  "<pICMS>18.00</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS>"
                                  "</imposto></det>")
                       .arg(i);
        return xml + QStringLiteral("</infNFe></NFe>");
    }

    // The certificate read and a small document signed, beside the user's work; then, when
    // the thread that asked (the emitting screen's) is next idle, a document of a large
    // sale's size signed there: the first signature of a process costs several times the
    // next ones (the memory its document and signature take is first given to the process,
    // page by page, and the code they run is first read in), and that cost then falls on
    // the screen's opening instead of the customer's sale.
    static void preparar(const QByteArray &dadosPFX, const QByteArray &senha)
    {
        // A certificate that cannot be read or a signature that fails ends the preparation here,
        // so the costlier trial is not queued for something already known to fail.
        if (!assinar(dadosPFX, senha,
                     QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                    "<infNFe Id=\"NFe0\" versao=\"4.00\"><ide><cUF>35</cUF>"
                                    "</ide></infNFe></NFe>")))
            return;
        // The queued call runs in the thread that owns the application object, once its event loop
        // gets to it, and holds its own copies because this thread will have ended by then.
        // Without an application object, only the small signature is made.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [dadosPFX, senha] { assinar(dadosPFX, senha, documentoDeEnsaio()); },
                Qt::QueuedConnection);
    }

    std::mutex m_trava;
    std::vector<Preparo> m_preparos;
};

// Length in bytes of the two pads in CalcHMAC, and the longest key it uses without hashing it
// first.
constexpr int kBlocoHMAC = 64;
// Interval at which enviarPorThread looks for the answer; a finished send is noticed at most about
// this much later.
constexpr int kPausaEnvioMs = 50;

// Any value but cryNone gives the OpenSSL provider. For cryNone the base class stands in, which
// spares the callers a null test. The two factories below follow the same pattern.
std::unique_ptr<TDFeSSLCryptClass> novoCrypt(TSSLCryptLib lib, TDFeSSL *ssl)
{
    if (lib == cryNone)
        return std::make_unique<TDFeSSLCryptClass>(ssl);
    return std::make_unique<TDFeOpenSSL>(ssl);
}

std::unique_ptr<TDFeSSLHttpClass> novoHttp(TSSLHttpLib lib, TDFeSSL *ssl)
{
    if (lib == httpNone)
        return std::make_unique<TDFeSSLHttpClass>(ssl);
    return std::make_unique<TDFeHttpOpenSSL>(ssl);
}

std::unique_ptr<TDFeSSLXmlSignClass> novoXmlSign(TSSLXmlSignLib lib, TDFeSSL *ssl)
{
    if (lib == xsNone)
        return std::make_unique<TDFeSSLXmlSignClass>(ssl);
    return std::make_unique<TDFeSSLXmlSignLibXml2>(ssl);
}

// Every line gets a CRLF, the last one included, and the digest depends on it: the lines "a" and
// "b" give the six bytes a, CR, LF, b, CR, LF. An empty list gives no bytes, which CalcHash and
// ValidarHash then refuse as an empty stream.
QByteArray linhasCRLF(const QStringList &linhas)
{
    QByteArray bytes;
    for (const QString &linha : linhas)
        bytes += Cp1252::encode(linha) + "\r\n";
    return bytes;
}

} // namespace

// The send lock is made once here and Clear leaves it alone, so a reset does not swap the mutex
// under a send that is holding it.
TDFeSSL::TDFeSSL() : FSendLock(std::make_shared<std::mutex>())
{
    Clear();
}

TDFeSSL::~TDFeSSL()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

// Returns the object to its initial state, providers included. The null test serves the
// constructor's call, when no crypto provider exists yet; in later calls the certificate is
// unloaded before its provider is replaced.
void TDFeSSL::Clear()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    FSSLCryptLib = cryNone;
    FSSLHttpLib = httpNone;
    FSSLXmlSignLib = xsNone;
    FSSLCryptClass = novoCrypt(cryNone, this);
    FSSLHttpClass = novoHttp(httpNone, this);
    FSSLXmlSignClass = novoXmlSign(xsNone, this);
    FSSLType = LT_all;
    FSSLDgst = dgstSHA1;
    FStoreLocation = slCurrentUser;
    FStoreName = QStringLiteral("My");
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FNumeroSerie.clear();
    FSenha.clear();
    FK.clear();
    FProxyHost.clear();
    FProxyPort.clear();
    FProxyUser.clear();
    FProxyPass.clear();
    FTimeOut = 5000;
    FTimeOutPorThread = false;
    FNameSpaceURI.clear();
    FUseCertificateHTTP = true;
    FVerificarCertificadoServidor = true;
    FArquivoCAs.clear();
    FAntesDeAssinar = nullptr;
}

// ---- providers -------------------------------------------------------------------------

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value)
{
    if (value == FSSLCryptLib)
        return;
    // The old provider gives up its certificate before it is destroyed. The source and password
    // stay in this object, so the new provider can read the certificate again from the same
    // settings.
    FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    FSSLCryptClass = novoCrypt(value, this);
    FSSLCryptLib = value;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value)
{
    if (value == FSSLHttpLib)
        return;
    FSSLHttpLib = value;
    FSSLHttpClass = novoHttp(value, this);
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (value == FSSLXmlSignLib)
        return;
    // The signer of the xmlsec library is not part of this program; the current provider
    // and choice stay as they were.
    if (value == xsXmlSec)
        throw ETucaDFeException(QStringLiteral(
            "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} "
            "ou {$DEFINE DFE_SEM_XMLSEC}"));
    FSSLXmlSignClass = novoXmlSign(value, this);
    FSSLXmlSignLib = value;
}

// ---- certificate source ----------------------------------------------------------------

void TDFeSSL::descarregarSeLido()
{
    if (FSSLCryptClass->CertificadoLido())
        FSSLCryptClass->DescarregarCertificado();
}

// A new path discards the certificate bytes held in memory, while SetDadosPFX leaves the path as
// it is. To have both set, give the path first and the bytes afterwards. Repeating the current
// path changes nothing and keeps the certificate loaded.
void TDFeSSL::SetArquivoPFX(const QString &value)
{
    if (value == FArquivoPFX)
        return;
    FArquivoPFX = value;
    FDadosPFX.clear();
    descarregarSeLido();
}

void TDFeSSL::SetDadosPFX(const QByteArray &value)
{
    if (value == FDadosPFX)
        return;
    FDadosPFX = value;
    descarregarSeLido();
}

void TDFeSSL::SetNumeroSerie(const QString &value)
{
    // The number is normalised before it is compared, so "1a 2b" and "1A2B" count as the same one
    // and the second does not unload the certificate.
    QString numero = value;
    numero.remove(QLatin1Char(' '));
    numero = numero.toUpper().trimmed();
    if (numero == FNumeroSerie)
        return;
    FNumeroSerie = numero;
    FDadosPFX.clear();
    descarregarSeLido();
}

// Applying StrCrypt with the same key a second time gives the password back, so FK and FSenha must
// always change together.
QByteArray TDFeSSL::Senha() const
{
    return StrCrypt(FSenha, FK);
}

void TDFeSSL::SetSenha(const QByteArray &value)
{
    // The new value is encoded with the current key and compared in that form, so the same
    // password given again keeps the certificate loaded. An empty FK means that no password was
    // set since Clear; then even an empty one is stored.
    if (!FK.isEmpty() && StrCrypt(value, FK) == FSenha)
        return;
    // The key is the time of day as nine digits: 14:05:09.123 gives "140509123". Each password
    // that is stored gets a fresh one.
    FK = QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
    FSenha = StrCrypt(value, FK);
    descarregarSeLido();
}

// ---- certificate -----------------------------------------------------------------------

void TDFeSSL::CarregarCertificado()
{
    FSSLCryptClass->CarregarCertificado();
}

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    FSSLCryptClass->CarregarCertificadoSeNecessario();
}

void TDFeSSL::DescarregarCertificado()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore()
{
    FSSLCryptClass->LerCertificadosStore();
}

QString TDFeSSL::SelecionarCertificado()
{
    // An empty number means that nothing was selected; the certificate already loaded, if there is
    // one, is then left alone.
    const QString numero = FSSLCryptClass->SelecionarCertificado();
    if (!numero.isEmpty())
        FSSLCryptClass->CarregarCertificado();
    return numero;
}

bool TDFeSSL::CarregarCertificadoPublico(const QByteArray &DadosX509Base64)
{
    // Unloading comes before the test for empty data, so a call with nothing to load returns false
    // and also leaves no earlier certificate in place.
    DescarregarCertificado();
    if (DadosX509Base64.isEmpty())
        return false;
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

bool TDFeSSL::CertificadoLido() const
{
    return FSSLCryptClass && FSSLCryptClass->CertificadoLido();
}

QString TDFeSSL::CertNumeroSerie()
{
    return FSSLCryptClass->CertNumeroSerie();
}

QDateTime TDFeSSL::CertDataVenc()
{
    return FSSLCryptClass->CertDataVenc();
}

QString TDFeSSL::CertCertificadora()
{
    return FSSLCryptClass->CertCertificadora();
}

QString TDFeSSL::CertIssuerName()
{
    return FSSLCryptClass->CertIssuerName();
}

QString TDFeSSL::CertSubjectName()
{
    return FSSLCryptClass->CertSubjectName();
}

QString TDFeSSL::CertRazaoSocial()
{
    return FSSLCryptClass->CertRazaoSocial();
}

QString TDFeSSL::CertCNPJ()
{
    return FSSLCryptClass->CertCNPJ();
}

TSSLTipoCertificado TDFeSSL::CertTipo()
{
    return FSSLCryptClass->CertTipo();
}

// Compares only when both sides have 14 digits. A document with an 11-digit CPF, or a certificate
// without a CNPJ, passes with no exception. The certificate is consulted only after the document's
// length has been accepted.
void TDFeSSL::ValidarCNPJCertificado(const QString &CNPJDocumento)
{
    const QString documento = Format::onlyDigits(CNPJDocumento);
    if (documento.size() != 14)
        return;
    const QString certificado = Format::onlyDigits(CertCNPJ());
    if (certificado.size() != 14)
        return;
    const QString erro = DocumentValidator::validate(DocumentValidator::Cnpj, documento);
    if (!erro.isEmpty())
        throw ETucaDFeException(QStringLiteral("Erro CNPJ Documento: ") + erro);
    // Branches of one company share the first eight digits.
    if (documento.left(8) != certificado.left(8))
        throw ETucaDFeException(
            QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

// ---- XML -------------------------------------------------------------------------------

void TDFeSSL::PrepararAssinaturaAoLado(const QByteArray &dadosPFX, const QByteArray &senha)
{
    // With no certificate data nothing starts, and the holder of the threads is not even created.
    // It is built on the first useful call and lives until the process ends, when its destructor
    // waits for the threads.
    if (dadosPFX.isEmpty())
        return;
    static PreparosDeAssinatura preparos;
    preparos.iniciar(dadosPFX, senha);
}

QString TDFeSSL::Assinar(const QString &ConteudoXML, const QString &docElement,
                         const QString &infElement, const QString &SignatureNode,
                         const QString &SelectionNamespaces, const QString &IdSignature,
                         const QString &IdAttr)
{
    // Taken from the input before signing, because the provider may return the document with
    // another declaration or with none. It stays empty when DeclaraUTF8 says no, and the
    // provider's result is then returned untouched.
    const QString declaracao = DeclaraUTF8(ConteudoXML) ? ObterDeclaracaoXML(ConteudoXML)
                                                        : QString();
    QString resultado;
    bool assinadoPeloHandler = false;
    if (FAntesDeAssinar) {
        // The handler works on a copy, and a changed copy is how it tells that it signed. That
        // text is returned exactly as it left it, with no provider signature and no declaration
        // put back. If the copy comes back equal, the normal signing goes on with the original.
        QString copia = ConteudoXML;
        FAntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces,
                        IdSignature);
        if (copia != ConteudoXML) {
            resultado = copia;
            assinadoPeloHandler = true;
        }
    }
    if (assinadoPeloHandler)
        return resultado;

    resultado = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                          SelectionNamespaces, IdSignature, IdAttr);
    // Restores the caller's declaration: put in front when the result has none, exchanged when it
    // differs, and left alone when it is already the same.
    if (!declaracao.isEmpty()) {
        const QString atual = ObterDeclaracaoXML(resultado);
        if (atual.isEmpty())
            resultado.prepend(declaracao);
        else if (atual != declaracao)
            resultado.replace(resultado.indexOf(atual), atual.size(), declaracao);
    }
    return resultado;
}

bool TDFeSSL::Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    // A schema that is not given or does not exist raises an exception, which keeps a setup
    // problem apart from a document the provider finds invalid. MsgErro is cleared only after
    // these tests, so it keeps its old text when they throw.
    if (ArqSchema.isEmpty())
        throw ETucaDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFileInfo::exists(ArqSchema))
        throw ETucaDFeException(QLatin1String("Arquivo \r\n") + ArqSchema
                                + QStringLiteral("\r\nNão encontrado"));
    MsgErro.clear();
    return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro,
                                  const QString &infElement, const QString &SignatureNode,
                                  const QString &SelectionNamespaces,
                                  const QString &IdSignature, const QString &IdAttr,
                                  TDadosCertificado *AssinadoPor,
                                  QList<QByteArray> *OutrosCertificados)
{
    MsgErro.clear();
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement,
                                                 SignatureNode, SelectionNamespaces,
                                                 IdSignature, IdAttr, AssinadoPor,
                                                 OutrosCertificados);
}

bool TDFeSSL::VerificarAssinaturaLida(const ArvoreXml &Arvore,
                                      const std::vector<const _xmlNode *> &Lidos,
                                      QString &MsgErro, const QString &infElement,
                                      const QString &IdAttr, TDadosCertificado *AssinadoPor,
                                      QList<QByteArray> *OutrosCertificados)
{
    MsgErro.clear();
    return FSSLXmlSignClass->VerificarAssinaturaLida(Arvore, Lidos, MsgErro, infElement, IdAttr,
                                                     AssinadoPor, OutrosCertificados);
}

// ---- digests ---------------------------------------------------------------------------

QByteArray TDFeSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                             bool Assina)
{
    if (!AStream)
        throw ETucaDFeException(QStringLiteral("Stream inválido"));
    if (AStream->size() == 0)
        throw ETucaDFeException(QStringLiteral("Stream vazio"));
    const QByteArray hash = FSSLCryptClass->CalcHash(AStream, Digest, Assina);
    switch (ModoSaida) {
    case outHexa:
        return hash.toHex().toUpper();
    case outBase64:
        return hash.toBase64().trimmed();
    case outBinary:
        break;
    }
    return hash;
}

QByteArray TDFeSSL::CalcHash(const QByteArray &BinaryString, TSSLDgst Digest,
                             TSSLHashOutput ModoSaida, bool Assina)
{
    // QBuffer needs a byte array it could write to, hence this local variable; it must outlive the
    // buffer, which only points to it.
    QByteArray dados = BinaryString;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::ReadOnly);
    return CalcHash(&buffer, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHash(const QStringList &AStringList, TSSLDgst Digest,
                             TSSLHashOutput ModoSaida, bool Assina)
{
    return CalcHash(linhasCRLF(AStringList), Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString &NomeArquivo, TSSLDgst Digest,
                                    TSSLHashOutput ModoSaida, bool Assina)
{
    QFile arquivo(NomeArquivo);
    // Any failure to open gives this message, so a file that exists but cannot be read is reported
    // in the same way. An empty file opens, and is refused later as an empty stream.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ETucaDFeException(QStringLiteral("Arquivo: ") + NomeArquivo
                                + QStringLiteral(" não encontrado"));
    return CalcHash(&arquivo, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash,
                          bool Assinado)
{
    if (!AStream)
        throw ETucaDFeException(QStringLiteral("Stream inválido"));
    if (AStream->size() == 0)
        throw ETucaDFeException(QStringLiteral("Stream vazio"));
    // An empty hash raises an exception instead of returning false, so false is left to mean what
    // the provider found on comparing.
    if (Hash.isEmpty())
        throw ETucaDFeException(QStringLiteral("Hash vazio"));
    return FSSLCryptClass->ValidarHash(AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray &SourceString, TSSLDgst Digest,
                          const QByteArray &Hash, bool Assinado)
{
    QByteArray dados = SourceString;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::ReadOnly);
    return ValidarHash(&buffer, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QStringList &AStringList, TSSLDgst Digest,
                          const QByteArray &Hash, bool Assinado)
{
    return ValidarHash(linhasCRLF(AStringList), Digest, Hash, Assinado);
}

QByteArray TDFeSSL::CalcHMAC(const QByteArray &BinaryString, const QByteArray &AKey,
                             TSSLDgst Digest)
{
    // A key of up to 64 bytes is used as it is; a longer one is replaced by its digest, so 100
    // bytes become 20 with SHA-1. It must be the binary form, as hexadecimal text would be a
    // different key.
    const QByteArray chave = AKey.size() > kBlocoHMAC ? CalcHash(AKey, Digest, outBinary)
                                                      : AKey;
    QByteArray interno(kBlocoHMAC, char(0x36));
    QByteArray externo(kBlocoHMAC, char(0x5C));
    // Positions beyond the key keep the pad's own value, which equals filling the key with zeros
    // up to 64 bytes. A key byte 0x41 gives 0x77 in the inner pad and 0x1D in the outer one.
    for (qsizetype i = 0; i < chave.size(); ++i) {
        interno[i] = char(interno.at(i) ^ chave.at(i));
        externo[i] = char(externo.at(i) ^ chave.at(i));
    }
    // The inner digest, also in binary, is what the outer one covers. As the pads always come
    // first, an empty message still gives CalcHash something to read and raises no exception.
    return CalcHash(externo + CalcHash(interno + BinaryString, Digest, outBinary), Digest,
                    outBinary);
}

// ---- sending ---------------------------------------------------------------------------

QByteArray TDFeSSL::Enviar(const QByteArray &ConteudoXML, const QString &AURL,
                           const QString &ASoapAction, const QString &AMimeType)
{
    // Certificate problems surface before any network activity.
    if (FUseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    const QString mime = AMimeType.isEmpty()
        ? QStringLiteral("application/soap+xml; charset=utf-8")
        : AMimeType;
    // Both ways use the same lock. Here it is held for the whole exchange, so direct sends through
    // one object go one at a time; the other way hands it to the sending thread and waits only
    // until a time limit.
    if (FTimeOutPorThread)
        return enviarPorThread(ConteudoXML, AURL, ASoapAction, mime);
    std::lock_guard<std::mutex> lock(*FSendLock);
    return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime);
}

QByteArray TDFeSSL::enviarPorThread(const QByteArray &ConteudoXML, const QString &AURL,
                                    const QString &ASoapAction, const QString &AMimeType)
{
    // The limit is in whole seconds: the initial 5000 ms gives five, and 1500 would give one.
    const QDateTime limite = QDateTime::currentDateTime().addSecs(FTimeOut / 1000);
    auto envio = std::make_unique<TDFeSendThread>(
        this, FSSLHttpClass->NovaInstancia(this), FSendLock, ConteudoXML, AURL, ASoapAction,
        AMimeType);
    // The calling thread sleeps between looks and handles no events, so a caller with a screen
    // stays blocked until the answer or the limit.
    while (!envio->Done() && QDateTime::currentDateTime() <= limite)
        QThread::msleep(kPausaEnvioMs);

    // The answer and the error are copied out before the send object is destroyed or told to
    // abort.
    const QByteArray resposta = envio->Response();
    const QString erro = envio->ExceptMessage();
    if (envio->Done())
        envio.reset();
    else
        envio->Abort();
    // A failure in the thread wins over any answer. An empty answer with no error is reported as a
    // timeout, whether the limit passed or the send ended without content.
    if (!erro.isEmpty())
        throw ETucaDFeException(QStringLiteral("Erro na thread de envio: ") + erro);
    if (resposta.isEmpty())
        throw ETucaDFeException(
            QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    return resposta;
}
