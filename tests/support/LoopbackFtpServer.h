#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// A small FTP server on 127.0.0.1 (a free port) for tests of our FTP client: one user and
// password, files held in memory by path, passive transfers only (EPSV and PASV), SIZE, REST
// and RETR in binary. Every command is recorded. A file can be made to break its transfers
// off after some bytes, and the server can close the session after the last byte without its
// final reply.
class LoopbackFtpServer
{
public:
    LoopbackFtpServer(const QString &user, const QString &password);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer &) = delete;
    LoopbackFtpServer &operator=(const LoopbackFtpServer &) = delete;

    // A file the server offers under its path ("update/KORVA2.1.zip").
    void addFile(const QByteArray &path, const QByteArray &bytes);
    // The next `times` transfers of any file send at most `bytes` and then break off.
    void breakTransfersAfter(qint64 bytes, int times = 1);
    // After a complete transfer the server hangs up instead of answering "226".
    void hangUpAfterTransfers(bool on);

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // Commands received, in order, as sent ("USER korva", "REST 512", ...).
    QList<QByteArray> commands() const;

private:
    void run();
    void serve(int client);

    int m_listener = -1;
    int m_port = 0;
    QByteArray m_user;
    QByteArray m_password;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_files;
    qint64 m_breakAfter = -1;
    int m_breaks = 0;
    bool m_hangUp = false;
    QList<QByteArray> m_commands;
    std::thread m_thread;
};
