/*
 * Judges whether a signing certificate belongs to a document's issuer. check parses the DER, takes
 * the holder's name and number from the subject and its alternative names, compares the number
 * with the issuer's, then has OpenSSL verify the chain against the store the constructor loaded
 * and looks at the key usage. Objections gather in motivos, those about the chain put in front,
 * and the verdict is Confirmed only when that list stays empty. A different holder ends the check
 * early unless the authority signed.
 */
#include "dfe/services/security/IssuerCertificate.h"

#include "platform/Format.h"

#include <QFile>

#include <memory>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

// Named inside: the area's files are compiled together, and their helpers share names.
namespace {
namespace icp {

// A unique_ptr deleter with the OpenSSL free function as a template argument, so the pointers
// carry no extra state.
template <typename T, void (*Free)(T *)>
struct Liberar
{
    void operator()(T *p) const { Free(p); }
};
using Certificado = std::unique_ptr<X509, Liberar<X509, X509_free>>;
using Contexto = std::unique_ptr<X509_STORE_CTX, Liberar<X509_STORE_CTX, X509_STORE_CTX_free>>;
using Objeto = std::unique_ptr<ASN1_OBJECT, Liberar<ASN1_OBJECT, ASN1_OBJECT_free>>;
using Nomes = std::unique_ptr<GENERAL_NAMES, Liberar<GENERAL_NAMES, GENERAL_NAMES_free>>;

// Frees the certificates along with the stack, so each one pushed must belong to the stack alone.
// The wrapper gives the call the one-argument form Liberar takes.
void liberarPilha(STACK_OF(X509) *pilha)
{
    sk_X509_pop_free(pilha, X509_free);
}
using Pilha = std::unique_ptr<STACK_OF(X509), Liberar<STACK_OF(X509), liberarPilha>>;

Certificado lerDer(const QByteArray &der)
{
    // d2i_X509 moves the pointer it is given past what it read, hence a separate variable.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    Certificado c(d2i_X509(nullptr, &p, long(der.size())));
    // A failed parse leaves entries in the thread's OpenSSL error queue; they are dropped here and
    // the null result alone tells the failure.
    ERR_clear_error();
    return c;
}

// The text of the other name with this OID among the subject's alternative names. The
// ICP-Brasil profile writes these values as OCTET STRING; older certificates used printable
// text types, which read the same.
QByteArray outroNome(const X509 *certificado, const char *oid)
{
    // The decoded names are a fresh allocation owned by nomes; null when the extension is absent
    // or cannot be decoded.
    Nomes nomes(static_cast<GENERAL_NAMES *>(
        X509_get_ext_d2i(certificado, NID_subject_alt_name, nullptr, nullptr)));
    // The 1 makes OpenSSL accept only the dotted number, not a registered name.
    const Objeto procurado(OBJ_txt2obj(oid, 1));
    if (!nomes || !procurado)
        return QByteArray();
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes.get()); ++i) {
        const GENERAL_NAME *nome = sk_GENERAL_NAME_value(nomes.get(), i);
        if (nome->type != GEN_OTHERNAME || !nome->d.otherName
            || OBJ_cmp(nome->d.otherName->type_id, procurado.get()) != 0)
            continue;
        const ASN1_TYPE *valor = nome->d.otherName->value;
        if (!valor)
            return QByteArray();
        // The first entry with the OID decides: a value of another type gives an empty result and
        // later entries are not tried.
        switch (valor->type) {
        case V_ASN1_OCTET_STRING:
        case V_ASN1_PRINTABLESTRING:
        case V_ASN1_UTF8STRING:
        case V_ASN1_IA5STRING:
        case V_ASN1_T61STRING: {
            const ASN1_STRING *s = valor->value.asn1_string;
            // The bytes are copied, since the string they come from is freed with nomes on return.
            return QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)),
                              ASN1_STRING_length(s))
                .trimmed();
        }
        default:
            return QByteArray();
        }
    }
    return QByteArray();
}

// The subject's common name up to the ":" that ICP-Brasil puts before the number.
QString titular(const X509 *certificado)
{
    const X509_NAME *sujeito = X509_get_subject_name(certificado);
    const int i = X509_NAME_get_index_by_NID(sujeito, NID_commonName, -1);
    if (i < 0)
        return QString();
    const ASN1_STRING *dado = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(sujeito, i));
    unsigned char *utf8 = nullptr;
    // The conversion allocates its buffer, which must go back through OPENSSL_free; a negative
    // length means nothing was converted.
    const int tamanho = ASN1_STRING_to_UTF8(&utf8, dado);
    if (tamanho < 0)
        return QString();
    const QString nome = QString::fromUtf8(reinterpret_cast<const char *>(utf8), tamanho);
    OPENSSL_free(utf8);
    // "MARIA SILVA:12345678901" gives "MARIA SILVA"; a name without a colon is kept whole.
    return nome.section(QLatin1Char(':'), 0, 0).trimmed();
}

// Punctuates by length alone: "12345678901" becomes "123.456.789-01", and a number of neither
// length is shown as it came.
QString documentoFormatado(const QString &digitos)
{
    if (digitos.size() == 14)
        return FormataCNPJ(digitos);
    if (digitos.size() == 11)
        return digitos.left(3) + QLatin1Char('.') + digitos.mid(3, 3) + QLatin1Char('.')
            + digitos.mid(6, 3) + QLatin1Char('-') + digitos.mid(9);
    return digitos;
}

// Turns an OpenSSL verification error into the Portuguese reason; quando is shown only for the two
// validity errors.
QString porque(int erro, const QDateTime &quando)
{
    switch (erro) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("o certificado não era válido na data de emissão da nota (%1)")
            .arg(quando.toString(QStringLiteral("dd/MM/yyyy")));
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return QStringLiteral("o certificado é autoassinado, não emitido por uma autoridade "
                              "certificadora ICP-Brasil");
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return QStringLiteral("o certificado não foi emitido por uma autoridade certificadora "
                              "ICP-Brasil do arquivo de autoridades");
    default:
        return QStringLiteral("a cadeia do certificado não confere (%1)")
            .arg(QString::fromUtf8(X509_verify_cert_error_string(erro)));
    }
}

} // namespace icp
} // namespace

QString icpBrasilTaxpayerNumber(const X509 *certificate)
{
    using namespace icp;
    const QString cnpj = Format::onlyDigits(QString::fromLatin1(outroNome(certificate, "2.16.76.1.3.3")));
    if (cnpj.size() >= 14)
        return cnpj.left(14);
    // A person: the birth date (eight digits), then the CPF.
    const QString pessoa = Format::onlyDigits(QString::fromLatin1(outroNome(certificate, "2.16.76.1.3.1")));
    // Nineteen is 8 digits of date plus 11 of CPF: from "0101198012345678901..." the result is
    // "12345678901", and what follows is ignored.
    if (pessoa.size() >= 19)
        return pessoa.mid(8, 11);
    return QString();
}

IssuerCertificateChecker::IssuerCertificateChecker(const QString &authoritiesFile)
{
    using namespace icp;
    const QString arquivo = authoritiesFile.trimmed();
    if (arquivo.isEmpty()) {
        m_problem = QStringLiteral("nenhum arquivo de autoridades certificadoras ICP-Brasil está "
                                   "configurado (ArquivoCAs da seção NFe do ConfigCaminhos.ini)");
        return;
    }
    m_store = X509_STORE_new();
    const QByteArray nome = QFile::encodeName(arquivo);
    // On failure m_problem is set, and check then skips the chain and reports that text instead.
    if (!m_store || !QFile::exists(arquivo) || X509_STORE_load_file(m_store, nome.constData()) != 1) {
        ERR_clear_error();
        m_problem = QStringLiteral("o arquivo de autoridades certificadoras %1 não pôde ser lido")
                        .arg(arquivo);
    }
}

IssuerCertificateChecker::~IssuerCertificateChecker()
{
    // The store is still null when no file was configured; X509_STORE_free accepts that.
    X509_STORE_free(m_store);
}

IssuerCertificateCheck IssuerCertificateChecker::check(const QByteArray &signer,
                                                       const QList<QByteArray> &others,
                                                       const QDateTime &signedAt,
                                                       const QString &issuerNumber,
                                                       bool signedByTheAuthority) const
{
    using namespace icp;
    IssuerCertificateCheck r;
    const Certificado assinante = lerDer(signer);
    if (!assinante) {
        // The verdict stays at its default, Unconfirmed.
        r.reason = QStringLiteral("o certificado da assinatura não pôde ser lido");
        return r;
    }
    r.holder = titular(assinante.get());
    r.number = icpBrasilTaxpayerNumber(assinante.get());

    // The holder first: a certificate of someone else is refused whatever its chain.
    const QString emitente = Format::onlyDigits(issuerNumber);
    QStringList motivos;
    if (r.number.isEmpty()) {
        motivos << QStringLiteral("o certificado não traz o CNPJ nem o CPF do titular");
    } else {
        // Issuer "12345678000195" matches a certificate for "12345678000276", as both begin with
        // "12345678". In every other case the whole numbers must be equal, so a CPF never matches
        // a CNPJ.
        const bool mesmo = emitente.size() == 14 && r.number.size() == 14
            ? emitente.left(8) == r.number.left(8)
            : emitente == r.number;
        if (!mesmo) {
            const QString texto = QStringLiteral("o certificado é de %1 (%2), não do emitente (%3)")
                                      .arg(r.holder, documentoFormatado(r.number),
                                           documentoFormatado(emitente));
            if (!signedByTheAuthority) {
                r.verdict = IssuerCertificateCheck::Verdict::OtherHolder;
                r.reason = texto;
                return r;
            }
            // With the authority's signature the mismatch is only one more reason, and the chain
            // is still checked.
            motivos << texto;
        }
    }

    if (!m_problem.isEmpty()) {
        motivos.prepend(m_problem);
    } else {
        // Declared before ctx so that it is destroyed after it: the context keeps using this stack
        // without owning it.
        Pilha cadeia(sk_X509_new_null());
        for (const QByteArray &der : others) {
            Certificado c = lerDer(der);
            // The push takes over the pointer without adding a reference, so c lets go only when
            // it succeeded; otherwise c frees the certificate itself. Ones that cannot be parsed
            // are skipped.
            if (c && cadeia && sk_X509_push(cadeia.get(), c.get()) > 0)
                c.release();
        }
        Contexto ctx(X509_STORE_CTX_new());
        // Without a valid issue date the chain is judged as of now.
        const QDateTime quando = signedAt.isValid() ? signedAt : QDateTime::currentDateTime();
        if (!ctx
            || X509_STORE_CTX_init(ctx.get(), m_store, assinante.get(), cadeia.get()) != 1) {
            motivos.prepend(QStringLiteral("a cadeia do certificado não pôde ser conferida"));
        } else {
            // The chain as it stood when the document was issued: a certificate that expired
            // since then still vouches for what it signed while it was valid.
            X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(ctx.get()),
                                       time_t(quando.toSecsSinceEpoch()));
            // Only the error OpenSSL recorded in the context is reported, placed ahead of any
            // holder reason.
            if (X509_verify_cert(ctx.get()) != 1)
                motivos.prepend(porque(X509_STORE_CTX_get_error(ctx.get()), quando));
        }
        ERR_clear_error();
    }

    // A certificate restricted to other uses (a server's, say) signs no documents.
    const uint32_t usos = X509_get_key_usage(assinante.get());
    // X509_get_key_usage answers UINT32_MAX when the certificate has no key usage extension, which
    // means no restriction. Where there is one, either of the two bits is enough.
    if (usos != UINT32_MAX && !(usos & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)))
        motivos << QStringLiteral("o certificado não se destina a assinar documentos");

    if (motivos.isEmpty()) {
        r.verdict = IssuerCertificateCheck::Verdict::Confirmed;
    } else {
        r.reason = motivos.join(QStringLiteral("; "));
    }
    return r;
}
