/*
 * Sends e-mail and tests mail accounts through libcurl's SMTP support. Both operations check their
 * settings first, then build the server URL, apply the same connection options and run one
 * blocking curl call on a handle of their own. For a message, the envelope recipients, the headers
 * and the MIME tree are built before anything connects, and they must stay alive until the call
 * returns. Invalid input raises Error; a failed curl call raises a Failure that carries a kind and
 * a text with the password masked. The helpers at the top clean and encode the texts that go into
 * headers.
 */
#include "platform/net/SmtpClient.h"

#include "platform/Exceptions.h"
#include "platform/net/CurlSupport.h"

#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace {

// Encoded words carry at most this many bytes of text, so that each stays within the
// recommended 75 characters.
constexpr int kEncodedWordBytes = 45;

// Tells whether a text can stand in a header as it is. A text with =? is refused although it is
// ASCII, because a reader could take it for the start of an encoded word; once encoded, it is
// shown literally. An empty text passes.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return !text.contains(QLatin1String("=?"));
}

// Line breaks and other control characters never reach a header: they would end it.
QString headerSafe(const QString &text)
{
    // Each control character becomes one space, so a line break of CR and LF between two words
    // leaves two spaces. A text of nothing but such characters ends up empty, which callers treat
    // as absent.
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    return out.trimmed();
}

// Uses the C locale because mail dates need English day and month names whatever the user's
// language.
QByteArray rfc2822Date(const QDateTime &moment)
{
    const QLocale c = QLocale::c();
    // Offset in minutes. The sign is written separately and the parts come from the absolute
    // value: -12600 seconds gives -210, then 3 and 30, written -0330.
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(moment, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

// Joins two random 64-bit numbers in hexadecimal with the sender's domain, so that identifiers do
// not repeat in practice. The localhost fallback serves a sender without an @, which send has
// already refused.
QByteArray messageId(const QString &from)
{
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? from.mid(at + 1) : QStringLiteral("localhost");
    const quint64 a = QRandomGenerator::global()->generate64();
    const quint64 b = QRandomGenerator::global()->generate64();
    return "<" + QByteArray::number(a, 16) + "." + QByteArray::number(b, 16) + "@"
           + domain.toLatin1() + ">";
}

// Puts each address on a line of its own. The space after the line break marks a continuation, so
// the lines still form a single header. An empty list gives an empty value, and send leaves the
// header out in that case.
QByteArray addressList(const QList<MailAddress> &addresses)
{
    QList<QByteArray> parts;
    for (const MailAddress &a : addresses)
        parts << SmtpClient::encodeAddress(a);
    return parts.join(",\r\n ");
}

// The Content-Disposition of an attachment, with the file name as RFC 2231 asks when it
// is not plain ASCII.
QByteArray dispositionOf(const MailAttachment &a)
{
    const QString name = headerSafe(a.fileName);
    QByteArray header = "Content-Disposition: ";
    header += a.inlineDisposition ? "inline" : "attachment";
    // Without a name the header carries only the disposition.
    if (name.isEmpty())
        return header;
    if (isPlainAscii(name)) {
        QString quoted = name;
        // Backslashes are doubled first; in the other order, the ones added before the quotes
        // would be doubled too. The name a"b is written as a\"b.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return header + "; filename=\"" + quoted.toLatin1() + "\"";
    }
    // Percent-encodes the UTF-8 bytes: relatório.pdf becomes relat%C3%B3rio.pdf.
    return header + "; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

// Without a given type, the file name's extension decides. The file itself is not opened, so the
// name need not exist on disk, and an unknown extension gives application/octet-stream.
QByteArray contentTypeOf(const MailAttachment &a)
{
    QString type = a.contentType;
    if (type.isEmpty())
        type = QMimeDatabase().mimeTypeForFile(a.fileName, QMimeDatabase::MatchExtension).name();
    return headerSafe(type).toLatin1();
}

// Frees the MIME tree, parts included, on every way out of the scope, also when an Error is thrown
// while the message is being built.
struct MimeDeleter
{
    void operator()(curl_mime *mime) const { Curl::mime_free(mime); }
};
struct ListDeleter
{
    void operator()(curl_slist *list) const { Curl::slist_free_all(list); }
};
using MimePtr = std::unique_ptr<curl_mime, MimeDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

// Adds a line to the list, which may still be empty. When curl runs out of memory it leaves the
// old list as it was, and the list pointer still owns it when the Error is thrown.
void append(ListPtr &list, const QByteArray &line)
{
    curl_slist *grown = Curl::slist_append(list.get(), line.constData());
    if (!grown)
        throw Error(QStringLiteral("Sem memória para montar o e-mail."));
    // curl usually returns the same head it was given. Calling reset without the release would
    // free the very list that is to be kept.
    list.release();
    list.reset(grown);
}

// Adds one body to the given MIME level. Only ISO-8859-1, in any letter case, changes the
// character set; any other value gives UTF-8. Characters that Latin-1 lacks are lost in the
// conversion.
void addTextPart(curl_mime *mime, const QString &text, const char *type,
                 const MailMessage &message)
{
    const bool latin1 = message.bodyCharset.compare(QLatin1String("ISO-8859-1"),
                                                    Qt::CaseInsensitive) == 0;
    const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
    const QByteArray fullType = QByteArray(type) + "; charset="
                                + (latin1 ? QByteArray("ISO-8859-1") : QByteArray("UTF-8"));
    curl_mimepart *part = Curl::mime_addpart(mime);
    // curl copies the bytes, so the local buffer may go away before the transfer.
    Curl::mime_data(part, bytes.constData(), size_t(bytes.size()));
    Curl::mime_type(part, fullType.constData());
    // Keeps lines short and in ASCII, for servers on the way that do not take 8-bit text.
    Curl::mime_encoder(part, "quoted-printable");
    if (!message.bodyDescription.trimmed().isEmpty()) {
        const QByteArray header = "Content-Description: "
                                  + SmtpClient::encodeHeaderText(message.bodyDescription);
        // The final 1 hands the header list over to the part, which frees it with the tree;
        // freeing it here as well would be a double free.
        Curl::mime_headers(part, Curl::slist_append(nullptr, header.constData()), 1);
    }
}

// Sorts curl's codes into the kinds a caller can react to. Missing STARTTLS is kept apart from a
// failed handshake or certificate check, and codes not listed become Other.
SmtpClient::Failure::Kind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return SmtpClient::Failure::NoTls;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
        return SmtpClient::Failure::Tls;
    case CURLE_LOGIN_DENIED:
        return SmtpClient::Failure::Login;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return SmtpClient::Failure::Connection;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        return SmtpClient::Failure::Refused;
    default:
        return SmtpClient::Failure::Other;
    }
}

// The connection options both the sending and the account test use.
void setConnection(CURL *curl, const SmtpClient::Settings &settings, const QByteArray &urlBytes,
                   const QByteArray &user, const QByteArray &password, const QByteArray &caFile,
                   char *errorText, ListPtr &connectTo)
{
    // The empty host and port before the value match any connection, so relay:2525 is passed as
    // ::relay:2525. Only the place curl connects to changes; the certificate is still checked
    // against the host of the URL. The list belongs to the caller because curl needs it until the
    // transfer ends.
    if (!settings.connectTo.trimmed().isEmpty()) {
        append(connectTo, "::" + settings.connectTo.trimmed().toLatin1());
        Curl::easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo.get());
    }
    Curl::easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    Curl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    Curl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // STARTTLS is asked for whenever the server offers it. Only without a login may a server
    // that does not offer it get the message in clear: libcurl's "try" mode would go on to
    // AUTH in clear, so a login requires TLS, and the refusal comes before any AUTH.
    switch (settings.security) {
    // Makes curl fail with CURLE_USE_SSL_FAILED when the connection cannot be upgraded to TLS.
    case SmtpClient::Security::StartTls:
        Curl::easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case SmtpClient::Security::StartTlsWhenOffered:
        Curl::easy_setopt(curl, CURLOPT_USE_SSL,
                         long(user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        break;
    // Nothing to set: the smtps scheme chosen by serverUrl starts TLS before the first SMTP
    // command.
    case SmtpClient::Security::ImplicitTls:
        break;
    }
    // This is a minimum only, so newer TLS versions stay possible.
    if (settings.minimumTls12)
        Curl::easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    Curl::easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, settings.verifyServer ? 1L : 0L);
    Curl::easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, settings.verifyServer ? 2L : 0L);
    if (!caFile.isEmpty()) {
        Curl::easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, CurlSupport::addAuthorities);
        // curl keeps this pointer without copying the text, so the caller's buffer must last until
        // easy_perform returns.
        Curl::easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<char *>(caFile.constData()));
    }
    // Without a user no credentials are set, and a password given alone is ignored.
    if (!user.isEmpty()) {
        Curl::easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        Curl::easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    if (settings.connectTimeoutMs > 0)
        Curl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeoutMs));
    if (settings.timeoutMs > 0)
        Curl::easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(settings.timeoutMs));
}

// Chooses scheme and port together: without a configured port, implicit TLS goes to 465 and the
// other modes to 25. The port is also handed back, because the callers name it in their error
// texts.
QUrl serverUrl(const SmtpClient::Settings &settings, const QString &host, int &port)
{
    const bool implicitTls = settings.security == SmtpClient::Security::ImplicitTls;
    port = settings.port > 0 ? settings.port : implicitTls ? 465 : 25;
    QUrl url;
    url.setScheme(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(host);
    url.setPort(port);
    return url;
}

// Masks each occurrence of the password in a text meant for the user. The check for an empty
// secret is needed because replacing an empty string would insert the mask between all the
// characters.
QString withoutSecret(QString text, const QString &secret)
{
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

// What failed, after the caller's words ("Falha ao enviar o e-mail pelo servidor h:p").
SmtpClient::Failure failureOf(CURLcode code, const char *errorText, const QString &prefix,
                              const SmtpClient::Settings &settings)
{
    QString reason;
    if (code == CURLE_USE_SSL_FAILED) {
        reason = QStringLiteral("o servidor não oferece conexão segura (STARTTLS)");
        // Added only for an account with a login, since that is when setConnection insists on TLS
        // in the StartTlsWhenOffered mode.
        if (!settings.user.isEmpty())
            reason += QStringLiteral(", e o usuário e a senha nunca são enviados sem ela");
        reason += QLatin1Char('.');
        if (!settings.tlsSetting.trimmed().isEmpty())
            reason += QLatin1Char(' ') + settings.tlsSetting.trimmed();
    } else {
        // The buffer holds the details of this failure; when curl left it empty, the general text
        // for the code takes its place.
        const QString detail =
            QString::fromUtf8(errorText[0] ? errorText : Curl::easy_strerror(code));
        reason = CurlSupport::explain(code, detail);
    }
    // The mask is applied last, to the whole sentence, so it covers the server's words as well as
    // the prefix.
    return SmtpClient::Failure(kindOf(code),
                               withoutSecret(prefix + QStringLiteral(": ") + reason,
                                             settings.password));
}

} // namespace

// Cleans the text and returns plain ASCII unchanged; anything else becomes one or more Base64
// encoded words. The result holds just the value, without the header's name.
QByteArray SmtpClient::encodeHeaderText(const QString &text)
{
    const QString safe = headerSafe(text);
    if (isPlainAscii(safe))
        return safe.toLatin1();
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        // A surrogate pair is one character: never split it between two words.
        qsizetype n = safe.at(i).isHighSurrogate() && i + 1 < safe.size() ? 2 : 1;
        const QByteArray bytes = safe.mid(i, n).toUtf8();
        i += n - 1;
        // Checked before the character is added, so each word holds whole characters and can be
        // decoded alone: with 44 bytes collected, a two-byte é would make 46 and starts a new
        // word. A full word of 45 bytes takes 60 Base64 characters plus 12 of markup, 72 in all.
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Readers drop the white space between neighbouring encoded words, so folding here adds no
    // space to the text.
    return words.join("\r\n ");
}

// Gives the bare address in angle brackets, or puts the name before it, quoted when it is ASCII
// and encoded otherwise. The address is not checked here; send validates the addresses it passes
// in.
QByteArray SmtpClient::encodeAddress(const MailAddress &address)
{
    const QByteArray angle = "<" + address.address.trimmed().toLatin1() + ">";
    const QString name = headerSafe(address.name);
    if (name.isEmpty())
        return angle;
    if (!isPlainAscii(name))
        return encodeHeaderText(name) + " " + angle;
    // The quotes keep a comma in a name such as Sales, North from being read as the end of the
    // address. Backslashes are escaped before quotes, so that none is escaped twice.
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return "\"" + quoted.toLatin1() + "\" " + angle;
}

// Checks the form only, not whether the mailbox exists. A domain without a dot passes, while an
// empty label as in a..b does not, nor do quoted local parts or letters outside ASCII. Callers
// trim first, because a leading space fails the match.
bool SmtpClient::isValidAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*$)"));
    return pattern.match(address).hasMatch();
}

// Returns normally only when curl reports success. The addresses of the sender, the recipients and
// the replies are checked before curl is prepared, and a single bad one stops the whole message,
// so no recipient gets it while others are left out.
void SmtpClient::send(const Settings &settings, const MailMessage &message)
{
    const QString host = settings.host.trimmed();
    if (host.isEmpty())
        throw Error(QStringLiteral("Servidor SMTP não informado."));
    const QString from = message.from.address.trimmed();
    if (from.isEmpty())
        throw Error(QStringLiteral("Remetente do e-mail não informado."));
    if (!isValidAddress(from))
        throw Error(QStringLiteral("Endereço de e-mail do remetente inválido: %1").arg(from));
    QList<MailAddress> recipients = message.to + message.cc + message.bcc;
    if (recipients.isEmpty())
        throw Error(QStringLiteral("Nenhum destinatário informado para o e-mail."));
    // Reply addresses get no copy, but they do go into a header, so they must pass the same test.
    for (const MailAddress &a : recipients + message.replyTo) {
        if (!isValidAddress(a.address.trimmed()))
            throw Error(QStringLiteral("Endereço de e-mail inválido: %1").arg(a.address));
    }

    CurlSupport::Handle handle;
    CURL *curl = handle.get();
    if (!curl)
        throw Error(QStringLiteral("Não foi possível preparar o envio do e-mail.")
                    + CurlSupport::loadProblem());

    int port = 0;
    const QUrl url = serverUrl(settings, host, port);
    const QByteArray urlBytes = url.toEncoded();
    const QByteArray fromBytes = "<" + from.toLatin1() + ">";
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(settings.caBundleFile);

    // The envelope decides who receives the message. It includes the Bcc recipients, who are left
    // out of the headers below and so stay unseen by the others.
    ListPtr rcpt;
    for (const MailAddress &a : recipients)
        append(rcpt, "<" + a.address.trimmed().toLatin1() + ">");

    ListPtr headers;
    append(headers, "Date: "
                        + rfc2822Date(message.date.isValid() ? message.date
                                                             : QDateTime::currentDateTime()));
    // Uses the trimmed address that was validated, not the text as it came in.
    append(headers, "From: " + encodeAddress({from, message.from.name}));
    if (!message.to.isEmpty())
        append(headers, "To: " + addressList(message.to));
    if (!message.cc.isEmpty())
        append(headers, "Cc: " + addressList(message.cc));
    if (!message.replyTo.isEmpty())
        append(headers, "Reply-To: " + addressList(message.replyTo));
    append(headers, "Subject: " + encodeHeaderText(message.subject));
    append(headers, "Message-ID: " + messageId(from));
    if (!message.readReceiptTo.trimmed().isEmpty()) {
        // This address is not among those checked above, so it is tested before it goes into a
        // header.
        if (!isValidAddress(message.readReceiptTo.trimmed()))
            throw Error(QStringLiteral("Endereço de e-mail inválido: %1").arg(message.readReceiptTo));
        append(headers, "Disposition-Notification-To: <"
                            + message.readReceiptTo.trimmed().toLatin1() + ">");
    }

    MimePtr mime(Curl::mime_init(curl));
    if (!message.text.isEmpty() && !message.html.isEmpty()) {
        // Both bodies go into a nested part whose versions stand in rising order of preference.
        // Readers show the last one they can handle, which is why the plain text comes before the
        // HTML.
        curl_mime *alternative = Curl::mime_init(curl);
        addTextPart(alternative, message.text, "text/plain", message);
        addTextPart(alternative, message.html, "text/html", message);
        curl_mimepart *part = Curl::mime_addpart(mime.get());
        // From here the part owns the nested tree, which is freed along with the outer one.
        Curl::mime_subparts(part, alternative);
        Curl::mime_type(part, "multipart/alternative");
    } else if (!message.html.isEmpty()) {
        addTextPart(mime.get(), message.html, "text/html", message);
    } else {
        // Also taken when both bodies are empty, so the message still gets a text part.
        addTextPart(mime.get(), message.text, "text/plain", message);
    }
    for (const MailAttachment &a : message.attachments) {
        curl_mimepart *part = Curl::mime_addpart(mime.get());
        // The explicit size keeps zero bytes in the data. curl copies both the data and the type,
        // so the temporary values may go away.
        Curl::mime_data(part, a.data.constData(), size_t(a.data.size()));
        Curl::mime_type(part, contentTypeOf(a).constData());
        Curl::mime_encoder(part, "base64");
        curl_slist *partHeaders = Curl::slist_append(nullptr, dispositionOf(a).constData());
        if (!a.description.trimmed().isEmpty()) {
            partHeaders = Curl::slist_append(
                partHeaders, ("Content-Description: " + encodeHeaderText(a.description)).constData());
        }
        // The part takes over the list, as in addTextPart.
        Curl::mime_headers(part, partHeaders, 1);
    }

    // Buffer and list are declared here because setConnection only gives curl pointers to them,
    // and curl uses both while the call below runs.
    char errorText[CURL_ERROR_SIZE] = {};
    ListPtr connectTo;
    setConnection(curl, settings, urlBytes, user, password, caFile, errorText, connectTo);
    Curl::easy_setopt(curl, CURLOPT_MAIL_FROM, fromBytes.constData());
    Curl::easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.get());
    Curl::easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    Curl::easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = Curl::easy_perform(curl);
    if (code != CURLE_OK) {
        throw failureOf(code, errorText,
                        QStringLiteral("Falha ao enviar o e-mail pelo servidor %1:%2").arg(host).arg(port),
                        settings);
    }
}

// Tests the account without sending a message. It takes the same URL and connection options as
// send, so a success shows that the host, the TLS setting and the login work together. Without a
// user, only the connection and its TLS part are tried.
void SmtpClient::login(const Settings &settings)
{
    const QString host = settings.host.trimmed();
    if (host.isEmpty())
        throw Error(QStringLiteral("Servidor SMTP não informado."));
    CurlSupport::Handle handle;
    CURL *curl = handle.get();
    if (!curl)
        throw Error(QStringLiteral("Não foi possível preparar a conexão com o servidor SMTP.")
                    + CurlSupport::loadProblem());
    int port = 0;
    const QByteArray urlBytes = serverUrl(settings, host, port).toEncoded();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(settings.caBundleFile);
    char errorText[CURL_ERROR_SIZE] = {};
    ListPtr connectTo;
    setConnection(curl, settings, urlBytes, user, password, caFile, errorText, connectTo);
    // The connection phase of SMTP ends after the greeting, EHLO, STARTTLS and the login.
    Curl::easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    const CURLcode code = Curl::easy_perform(curl);
    if (code != CURLE_OK) {
        throw failureOf(code, errorText,
                        QStringLiteral("Falha ao conectar ao servidor %1:%2").arg(host).arg(port),
                        settings);
    }
}
