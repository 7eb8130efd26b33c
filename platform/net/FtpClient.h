#pragma once

#include "platform/Exceptions.h"
#include "platform/net/CurlSupport.h"

#include <QString>
#include <functional>

// Downloads from an FTP server through libcurl (RFC 959, with the extended passive mode of
// RFC 2428 and SIZE and REST of RFC 3659): binary transfers in passive mode, the size of a
// file, and a download that resumes where a broken transfer stopped. One session is kept
// between the calls of an object. Failures raise Error with the reason in Portuguese.
class FtpClient
{
public:
    struct Settings
    {
        QString host;
        int port = 21;
        QString user;
        QString password;
        bool passive = true;
        int connectTimeoutMs = 15000;
        // A transfer that brings nothing for this long is given up.
        int idleTimeoutMs = 30000;
    };

    // Bytes of the file written so far and its whole size (0 when unknown).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    explicit FtpClient(const Settings &settings);

    // Logs in (and out of the previous session first).
    void connectToServer();
    // The size of a file, as the server reports it.
    qint64 size(const QString &path);
    // Fetches the file into localFile (a file there is replaced). A transfer broken before
    // its end is taken up again from the bytes already written, as long as each attempt
    // brings more; a session the server closes after the last byte counts as complete.
    // Answers the bytes written.
    qint64 download(const QString &path, const QString &localFile, qint64 expectedSize,
                    const Progress &progress = {});

private:
    QByteArray url(const QString &path) const;
    void prepare(const QString &path);
    [[noreturn]] void fail(CURLcode code) const;

    Settings m_settings;
    CurlSupport::Handle m_handle;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};
