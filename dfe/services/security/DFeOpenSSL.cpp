/*
 * Loads the issuer's certificate and uses it through OpenSSL to hash, sign and verify streams. The
 * facade supplies a PKCS#12 file or its bytes and the password; the parsed result comes from a
 * process-wide cache, and each TDFeOpenSSL takes its own references to the key and certificate.
 * CalcHash loads the certificate on demand when signing, and ValidarHash when checking a
 * signature. OpenSSL's error queue belongs to the thread, so handled failures clear it to keep old
 * errors out of later messages.
 */
#include "dfe/services/security/DFeOpenSSL.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSL.h"
#include "dfe/services/security/IssuerCertificate.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <QCryptographicHash>

#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

constexpr qint64 kBloco = 32 * 1024;

// PKCS#12 files exported by older systems protect the certificate with RC2 or RC4, and a
// few services still ask for MD4: OpenSSL keeps those in its legacy provider. The default
// algorithms stay available beside it.
void habilitarAlgoritmosLegados()
{
    // The last argument, 1, keeps the fallback providers; without it, loading one provider
    // explicitly would stop OpenSSL from loading its default one by itself. The result is not
    // checked, so a machine without the legacy module carries on with the default algorithms.
    static std::once_flag once;
    std::call_once(once, [] { OSSL_PROVIDER_try_load(nullptr, "legacy", 1); });
}

// The free function is part of the type, so the smart pointers stay the size of a raw pointer.
template <typename T, void (*Free)(T *)>
struct Liberar
{
    void operator()(T *p) const { Free(p); }
};
// BIO_free returns an int and so does not fit the void signature Liberar expects.
void liberarBio(BIO *bio)
{
    BIO_free(bio);
}
using Bio = std::unique_ptr<BIO, Liberar<BIO, liberarBio>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Liberar<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Md = std::unique_ptr<EVP_MD, Liberar<EVP_MD, EVP_MD_free>>;
using Pkcs12 = std::unique_ptr<PKCS12, Liberar<PKCS12, PKCS12_free>>;

// The first queued OpenSSL error as text (the queue is emptied).
QString erroOpenSSL()
{
    // Takes the oldest entry, usually the nearest to the cause, and drops those that followed from
    // it.
    const unsigned long codigo = ERR_get_error();
    ERR_clear_error();
    if (codigo == 0)
        return QString();
    char texto[256] = {};
    ERR_error_string_n(codigo, texto, sizeof texto);
    return QString::fromUtf8(texto);
}

const char *nomeDigest(TSSLDgst digest)
{
    switch (digest) {
    case dgstMD2: return "md2";
    case dgstMD4: return "md4";
    case dgstMD5: return "md5";
    case dgstRMD160: return "rmd160";
    // OpenSSL no longer knows SHA-0 ("sha"); this value stands for SHA-1, as the signature
    // templates and the other providers take it.
    case dgstSHA: return "sha1";
    case dgstSHA1: return "sha1";
    case dgstSHA256: return "sha256";
    case dgstSHA512: return "sha512";
    }
    return "";
}

// Fetching by name searches the loaded providers, so it also finds digests that exist only in the
// legacy one. The returned pointer owns the digest and must outlive the initialisation calls that
// use it.
Md carregarDigest(TSSLDgst digest)
{
    Md md(EVP_MD_fetch(nullptr, nomeDigest(digest), nullptr));
    if (!md) {
        ERR_clear_error();
        throw ETucaDFeException(QStringLiteral("Erro ao carregar Digest: ")
                                + QLatin1String(nomeDigest(digest)));
    }
    return md;
}

// Feeds the stream, from its start, in blocks to the update function.
template <typename Update>
void lerStream(QIODevice *stream, Update update)
{
    // Rewinding makes the result independent of where the caller left the stream. A stream of
    // 70000 bytes reaches the update function as 32768, 32768 and 4464 bytes.
    stream->seek(0);
    const qint64 tamanho = stream->size();
    qint64 lidos = 0;
    QByteArray bloco(kBloco, Qt::Uninitialized);
    while (lidos < tamanho) {
        const qint64 n = stream->read(bloco.data(), kBloco);
        if (n <= 0)
            break;
        update(bloco.constData(), size_t(n));
        lidos += n;
    }
}

QString hexa(const unsigned char *dados, int tamanho)
{
    return QByteArray(reinterpret_cast<const char *>(dados), tamanho).toHex().toUpper();
}

QString nomeDistinto(const X509_NAME *nome)
{
    Bio bio(BIO_new(BIO_s_mem()));
    // These flags give short names parted by a comma and a space, as in "C=BR, O=X, CN=Y". The
    // UTF-8 conversion is what makes the fromUtf8 below right for any string type in the
    // certificate.
    const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN
        | ASN1_STRFLGS_UTF8_CONVERT | ASN1_STRFLGS_ESC_CTRL;
    X509_NAME_print_ex(bio.get(), nome, 0, flags);
    char *dados = nullptr;
    // The pointer leads into the BIO's own memory, so the text must be copied before the BIO is
    // freed on return.
    const long tamanho = BIO_get_mem_data(bio.get(), &dados);
    return QString::fromUtf8(dados, tamanho);
}

QDateTime fimValidade(const X509 *cert)
{
    tm t{};
    // The tm fields count years from 1900 and months from 0, so 126 and 0 mean January 2026. A
    // date that cannot be read gives an invalid QDateTime.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &t) != 1)
        return QDateTime();
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec));
}

// A certificate and its key as read from a PKCS#12 file; shared by every component that signs
// with it (OpenSSL's keys may be used by several threads at once once read).
struct CertificadoLido
{
    // The structure owns one reference to each object. Users take their own with the up_ref calls,
    // so an entry may leave the cache while a component still signs with it.
    EVP_PKEY *chave = nullptr;
    X509 *certificado = nullptr;
    ~CertificadoLido()
    {
        EVP_PKEY_free(chave);
        X509_free(certificado);
    }
};
using Lido = std::shared_ptr<const CertificadoLido>;

// The certificate of the data and password, or null when they do not open one.
Lido lerPkcs12(const QByteArray &dados, const QByteArray &senha)
{
    habilitarAlgoritmosLegados();
    Bio bio(BIO_new_mem_buf(dados.constData(), int(dados.size())));
    // Data that is not PKCS#12 gives null here, and the test of p12 below then skips the parsing.
    Pkcs12 p12(d2i_PKCS12_bio(bio.get(), nullptr));
    auto lido = std::make_shared<CertificadoLido>();
    STACK_OF(X509) *autoridades = nullptr;
    const bool ok = p12
        && PKCS12_parse(p12.get(), senha.constData(), &lido->chave, &lido->certificado,
                        &autoridades) == 1;
    // The authorities of the file are not kept.
    sk_X509_pop_free(autoridades, X509_free);
    // A file that opens but lacks the key or the certificate counts as unreadable. Whatever was
    // parsed is freed with lido.
    if (!ok || !lido->chave || !lido->certificado) {
        ERR_clear_error();
        return nullptr;
    }
    return lido;
}

// The certificates this process has read, by their data and password: a shop signs every
// document with the same certificate, and every emission makes a new component. A few are
// kept (a certificate replaced by a new one stays with it until the process ends); one that
// does not open is tried again at the next signing.
class CertificadosLidos
{
public:
    // What the data and password open: read here, unless it was read or is being read by
    // another thread (then waited for).
    Lido obter(const QByteArray &dados, const QByteArray &senha)
    {
        // The first thread to ask for a key publishes a future under the lock and then reads the
        // file outside it. Threads asking for the same key wait on that future, while requests for
        // other certificates are not held up by the parsing.
        const QByteArray chave = chaveDe(dados, senha);
        std::shared_future<Lido> leitura;
        std::optional<std::promise<Lido>> minha;
        {
            const std::lock_guard trava(m_trava);
            const auto achado = m_lidos.find(chave);
            if (achado != m_lidos.end()) {
                leitura = achado->second;
            } else {
                minha.emplace();
                leitura = minha->get_future().share();
                guardar(chave, leitura);
            }
        }
        // The promise exists only in the thread that published the entry, so just one thread
        // reads.
        if (minha) {
            Lido lido;
            // An exception is treated as a failed read, because leaving here without setting the
            // promise would make the waiting threads fail with a broken promise.
            try {
                lido = lerPkcs12(dados, senha);
            } catch (...) {
            }
            // The failed entry is removed before the result is released, so a later call reads
            // again instead of finding the stored null. Threads already waiting receive null.
            if (!lido) {
                const std::lock_guard trava(m_trava);
                m_lidos.erase(chave);
            }
            minha->set_value(lido);
        }
        return leitura.get();
    }

private:
    static QByteArray chaveDe(const QByteArray &dados, const QByteArray &senha)
    {
        // The zero byte marks where the data ends, so "ab" with "c" and "a" with "bc" give
        // different keys. The map holds the digest instead of the password.
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(dados);
        h.addData(QByteArrayView("\0", 1));
        h.addData(senha);
        return h.result();
    }
    // The caller must hold m_trava. Eviction goes by order of insertion, not of use: after
    // successful reads of keys A to E, storing E drops A. Threads that already hold A's future or
    // certificate keep it alive through their shared pointers.
    void guardar(const QByteArray &chave, const std::shared_future<Lido> &leitura)
    {
        m_lidos[chave] = leitura;
        m_ordem.push_back(chave);
        constexpr size_t kMaximo = 4;
        while (m_ordem.size() > kMaximo) {
            m_lidos.erase(m_ordem.front());
            m_ordem.pop_front();
        }
    }

    std::mutex m_trava;
    std::map<QByteArray, std::shared_future<Lido>> m_lidos;
    std::deque<QByteArray> m_ordem;
};

CertificadosLidos &certificadosLidos()
{
    // Kept to the end of the process, as OpenSSL's own state is.
    static CertificadosLidos *lidos = new CertificadosLidos;
    return *lidos;
}

} // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL *ADFeSSL) : TDFeSSLCryptClass(ADFeSSL)
{
    habilitarAlgoritmosLegados();
}

TDFeOpenSSL::~TDFeOpenSSL()
{
    // Virtual dispatch does not reach derived classes during destruction; the qualified name makes
    // plain which version runs.
    TDFeOpenSSL::DescarregarCertificado();
}

// Can be called repeatedly: the free functions accept null and both pointers are reset.
// CarregarCertificado relies on this, calling it at the start and again when the read fails.
void TDFeOpenSSL::DescarregarCertificado()
{
    EVP_PKEY_free(FPrivKey);
    FPrivKey = nullptr;
    X509_free(FCert);
    FCert = nullptr;
    TDFeSSLCryptClass::DescarregarCertificado();
}

// An existing ArquivoPFX takes precedence and its content replaces DadosPFX. If the file is
// missing, DadosPFX is used when it has data. The old certificate is released first, so a failed
// load leaves none in place.
void TDFeOpenSSL::CarregarCertificado()
{
    DescarregarCertificado();
    const QString arquivo = FpDFeSSL->ArquivoPFX();
    if (arquivo.isEmpty() && FpDFeSSL->DadosPFX().isEmpty()) {
        if (FpDFeSSL->NumeroSerie().isEmpty())
            throw ETucaDFeException(QStringLiteral(
                "Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""));
        throw ETucaDFeException(QStringLiteral(
            "TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\n"
            "Utilize \"ArquivoPFX\" ou \"DadosPFX\""));
    }
    const bool existe = !arquivo.isEmpty() && QFileInfo(arquivo).isFile();
    if (!existe && FpDFeSSL->DadosPFX().isEmpty())
        throw ETucaDFeException(QStringLiteral("Arquivo: ") + arquivo
                                + QStringLiteral(" não encontrado, e DadosPFX não informado"));
    if (existe) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw ETucaDFeException(QStringLiteral("Erro ao Carregar Certificado"));
        // Stored in the facade, so everything that reads DadosPFX afterwards sees the bytes of
        // this file.
        FpDFeSSL->SetDadosPFX(f.readAll());
    }
    const QByteArray dados = FpDFeSSL->DadosPFX();
    if (dados.isEmpty())
        throw ETucaDFeException(QStringLiteral("Erro ao Carregar Certificado"));

    const Lido lido = certificadosLidos().obter(dados, FpDFeSSL->Senha());
    if (!lido) {
        DescarregarCertificado();
        throw ETucaDFeException(QStringLiteral(
            "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
    }
    // The cache entry keeps its own reference, and DescarregarCertificado releases the one taken
    // here. Without the up_ref, unloading one component would free a key others still use.
    EVP_PKEY_up_ref(lido->chave);
    FPrivKey = lido->chave;
    X509_up_ref(lido->certificado);
    FCert = lido->certificado;
    lerDadosCertificado();
    // Set last, so the flag is not raised when any step above throws.
    FpCertificadoLido = true;
}

// Leaves FPrivKey null, so the result serves for verifying. A later CalcHash with Assina finds no
// key and loads the configured certificate in place of this one.
bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray &DadosX509Base64)
{
    DescarregarCertificado();
    const QByteArray der = QByteArray::fromBase64(DadosX509Base64.trimmed());
    // d2i_X509 advances the pointer it is given, hence a separate variable.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    FCert = d2i_X509(nullptr, &p, long(der.size()));
    ERR_clear_error();
    if (!FCert)
        return false;
    lerDadosCertificado();
    return true;
}

// Requires FCert to be set; both loading methods call it only after that.
void TDFeOpenSSL::lerDadosCertificado()
{
    FpDadosCertificado.Clear();
    const ASN1_INTEGER *serie = X509_get0_serialNumber(FCert);
    // The serial number is written as the hexadecimal of its bytes: 01 and A3 give "01A3".
    FpDadosCertificado.SetNumeroSerie(hexa(ASN1_STRING_get0_data(serie),
                                           ASN1_STRING_length(serie)));
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // The thumbprint is the SHA-1 of the whole encoded certificate: 20 bytes, or 40 hexadecimal
    // digits.
    if (X509_digest(FCert, EVP_sha1(), sha1, &tamanho) == 1)
        FpDadosCertificado.SetThumbPrint(hexa(sha1, int(tamanho)));
    FpDadosCertificado.SetSubjectName(nomeDistinto(X509_get_subject_name(FCert)));
    // Tested after the subject has been set, so a CNPJ present by then wins over the number taken
    // from the certificate's ICP-Brasil data.
    if (FpDadosCertificado.CNPJ().isEmpty())
        FpDadosCertificado.SetCNPJ(icpBrasilTaxpayerNumber(FCert));
    FpDadosCertificado.SetDataVenc(fimValidade(FCert));
    FpDadosCertificado.SetIssuerName(nomeDistinto(X509_get_issuer_name(FCert)));
    // Given a null pointer, i2d_X509 allocates the buffer itself, and it must be released with
    // OPENSSL_free once the Base64 text is made.
    unsigned char *der = nullptr;
    const int derTamanho = i2d_X509(FCert, &der);
    if (derTamanho > 0) {
        FpDadosCertificado.SetDERBase64(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(der), derTamanho).toBase64()));
        OPENSSL_free(der);
    }
}

// Returns raw bytes: the signature of the stream's content with Assina, its plain digest without.
// The digest is loaded first, so an unsupported one raises before any certificate is read.
QByteArray TDFeOpenSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina)
{
    const Md md = carregarDigest(Digest);
    if (Assina && !FPrivKey)
        CarregarCertificado();
    MdCtx ctx(EVP_MD_CTX_new());
    QByteArray resultado;
    bool ok = false;
    if (Assina) {
        ok = EVP_DigestSignInit(ctx.get(), nullptr, md.get(), nullptr, FPrivKey) == 1;
        lerStream(AStream, [&](const char *d, size_t n) {
            // Once a step fails, ok stays false and the remaining blocks are read without being
            // processed.
            ok = ok && EVP_DigestSignUpdate(ctx.get(), d, n) == 1;
        });
        size_t tamanho = 0;
        // The first call, without a buffer, asks for the largest possible size; the second writes
        // the signature and reports its true length, which may be shorter, so the result is
        // resized again.
        ok = ok && EVP_DigestSignFinal(ctx.get(), nullptr, &tamanho) == 1;
        resultado.resize(qsizetype(tamanho));
        ok = ok
            && EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char *>(resultado.data()),
                                   &tamanho) == 1;
        resultado.resize(qsizetype(tamanho));
    } else {
        ok = EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) == 1;
        lerStream(AStream, [&](const char *d, size_t n) {
            ok = ok && EVP_DigestUpdate(ctx.get(), d, n) == 1;
        });
        unsigned int tamanho = 0;
        // Sized for the largest digest and then cut to the real one: 64 bytes down to 32 for
        // SHA-256.
        resultado.resize(EVP_MAX_MD_SIZE);
        ok = ok
            && EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(resultado.data()),
                                  &tamanho) == 1;
        resultado.resize(qsizetype(tamanho));
    }
    if (!ok) {
        throw ETucaDFeException((Assina ? QStringLiteral("Erro ao assinar com o Certificado: ")
                                        : QStringLiteral("Erro ao calcular o Digest: "))
                                + erroOpenSSL());
    }
    return resultado;
}

bool TDFeOpenSSL::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash,
                              bool Assinado)
{
    if (!Assinado)
        return Hash.contains(CalcHash(AStream, Digest, false));

    const Md md = carregarDigest(Digest);
    // A certificate already in place is used, including one from CarregarCertificadoPublico, since
    // verifying needs just the public key. Otherwise the configured one is loaded.
    if (!FCert)
        CarregarCertificado();
    MdCtx ctx(EVP_MD_CTX_new());
    bool ok = EVP_DigestVerifyInit(ctx.get(), nullptr, md.get(), nullptr,
                                   X509_get0_pubkey(FCert))
        == 1;
    lerStream(AStream, [&](const char *d, size_t n) {
        ok = ok && EVP_DigestVerifyUpdate(ctx.get(), d, n) == 1;
    });
    ok = ok
        && EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(Hash.data()),
                                 size_t(Hash.size()))
            == 1;
    // A signature that does not match is an answer, not an exception, and the errors OpenSSL
    // queued for it must not surface in a later message.
    ERR_clear_error();
    return ok;
}
