/*
 * Logs in to an FTP server, asks for file sizes and downloads files through libcurl, resuming a
 * download that breaks off. The operations share one curl handle and one error buffer: each calls
 * prepare, which wipes the earlier options, then adds its own and performs the transfer. Curl
 * failures end in fail, which raises Error. During a download, curl hands data and progress to
 * callbacks through a Transfer made for that attempt.
 */
#include "platform/net/FtpClient.h"

#include <QFile>
#include <QUrl>

namespace {

// Counts the first try as well as the resumed ones.
constexpr int kMaxAttempts = 5;

// Passed to curl as an untyped pointer. It owns nothing: the file and the progress callback must
// outlive the transfer.
struct Transfer
{
    QFile *file = nullptr;
    qint64 offset = 0; // bytes already in the file when this attempt began
    qint64 total = 0;
    const FtpClient::Progress *progress = nullptr;
    // Tells a local disk failure from a network one, since only the latter is worth another
    // attempt.
    bool writeFailed = false;
};

size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 bytes = qint64(size * count);
    if (t->file->write(data, bytes) != bytes) {
        t->writeFailed = true;
        return 0; // curl stops with a write error
    }
    return size_t(bytes);
}

int reportProgress(void *user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    // Curl counts from zero in each attempt, hence the offset: with 600 bytes on disk and 200
    // received since resuming, 800 is reported.
    if (t->progress && *t->progress)
        (*t->progress)(t->offset + qint64(now), t->total);
    // Any other value would make curl abort the transfer.
    return 0;
}

size_t discard(char *, size_t size, size_t count, void *)
{
    // Claims every byte as handled; a smaller count would make curl stop with a write error.
    return size * count;
}

} // namespace

FtpClient::FtpClient(const Settings &settings) : m_settings(settings) {}

QByteArray FtpClient::url(const QString &path) const
{
    // QUrl does the percent-encoding, so "a b.zip" becomes "a%20b.zip". The path is given
    // unencoded and without a leading slash.
    QUrl u;
    u.setScheme(QStringLiteral("ftp"));
    u.setHost(m_settings.host);
    u.setPort(m_settings.port);
    // Relative to the folder the login lands in.
    u.setPath(QLatin1Char('/') + path);
    return u.toEncoded();
}

void FtpClient::prepare(const QString &path)
{
    CURL *curl = m_handle.get();
    if (!curl)
        throw Error(QStringLiteral("Não foi possível preparar a conexão FTP.")
                    + CurlSupport::loadProblem());
    // Clears the options but keeps open connections, so a later operation can reuse the login.
    // Options specific to one operation must be set after prepare.
    Curl::easy_reset(curl);
    // These arrays may die on return because curl copies string options. The error buffer is not
    // copied, which is why it is a member.
    const QByteArray address = url(path);
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    Curl::easy_setopt(curl, CURLOPT_URL, address.constData());
    Curl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    Curl::easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    Curl::easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // Passive mode: EPSV first, PASV when the server does not know it.
    Curl::easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    if (!m_settings.passive)
        Curl::easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // The path goes whole in each command, without changing folders.
    Curl::easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    Curl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
    // Whole seconds, rounded down but at least 1: 30500 ms gives 30 and 500 ms gives 1. A zero
    // low-speed time would turn that check off.
    Curl::easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT,
                     long(qMax(1, m_settings.idleTimeoutMs / 1000)));
    // Less than one byte per second over that time counts as stalled. No limit is set on the total
    // time, so a slow but moving download goes on.
    Curl::easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl::easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(qMax(1, m_settings.idleTimeoutMs / 1000)));
    Curl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Emptied so that fail cannot report the message of an earlier operation.
    m_errorBuffer[0] = '\0';
    Curl::easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    Curl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
}

// Does not return, and download relies on this to end without a value. Curl's detailed message is
// preferred to the generic text for the code.
void FtpClient::fail(CURLcode code) const
{
    QString detail = QString::fromUtf8(m_errorBuffer).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(Curl::easy_strerror(code));
    throw Error(CurlSupport::explain(code, detail));
}

void FtpClient::connectToServer()
{
    prepare(QString());
    CURL *curl = m_handle.get();
    // A look at the login folder: login, and nothing is transferred.
    Curl::easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode rc = Curl::easy_perform(curl);
    if (rc != CURLE_OK)
        fail(rc);
}

qint64 FtpClient::size(const QString &path)
{
    prepare(path);
    CURL *curl = m_handle.get();
    Curl::easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode rc = Curl::easy_perform(curl);
    if (rc != CURLE_OK)
        fail(rc);
    // Curl reports -1 for an unknown size, while 0 is a valid empty file.
    curl_off_t length = -1;
    Curl::easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        throw Error(QStringLiteral("O servidor não informou o tamanho de \"%1\".").arg(path));
    return qint64(length);
}

qint64 FtpClient::download(const QString &path, const QString &localFile, qint64 expectedSize,
                           const Progress &progress)
{
    QFile file(localFile);
    // An existing file is emptied before the server is contacted, and a partial one is left in
    // place on failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Não foi possível gravar \"%1\": %2")
                        .arg(localFile, file.errorString()));
    CURLcode rc = CURLE_OK;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        Transfer t;
        t.file = &file;
        // Zero at first. If 1000 bytes are expected and the first attempt stops at 600, the next
        // one resumes at 600.
        t.offset = file.size();
        t.total = expectedSize;
        t.progress = &progress;
        prepare(path);
        CURL *curl = m_handle.get();
        Curl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        Curl::easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        Curl::easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        Curl::easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
        Curl::easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        if (t.offset > 0)
            Curl::easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(t.offset));
        rc = Curl::easy_perform(curl);
        // Flushed so that the size read below, and the next attempt's offset, count what was
        // buffered.
        file.flush();
        if (t.writeFailed)
            throw Error(QStringLiteral("Não foi possível gravar \"%1\": %2")
                            .arg(localFile, file.errorString()));
        // With a known size, a complete file is accepted even if curl reports an error after the
        // last byte. With an expected size of zero or less, only curl's success ends the loop
        // well.
        const qint64 written = file.size();
        if (rc == CURLE_OK || (expectedSize > 0 && written == expectedSize))
            return written;
        // Taken up again only while each attempt brings more of the file.
        if (written <= t.offset || (expectedSize > 0 && written > expectedSize))
            break;
    }
    // Reports the last attempt's error.
    fail(rc);
}
