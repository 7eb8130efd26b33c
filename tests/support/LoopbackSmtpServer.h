#pragma once

#include "LoopbackPeer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>

typedef struct ssl_ctx_st SSL_CTX;

// A small SMTP server on 127.0.0.1 (a free port) for tests of the program's mail sending:
// it speaks enough ESMTP for a client (EHLO, STARTTLS, AUTH PLAIN and LOGIN, MAIL, RCPT,
// DATA, RSET, NOOP, QUIT) and records every message it accepts. TLS (from the start or by
// STARTTLS, which it then requires before AUTH and MAIL) uses a certificate and key in PEM
// files, such as TestPki's server certificate. With a user set, it asks for authentication
// before MAIL. It counts every AUTH that reaches it outside TLS, whether it takes it or not.
class LoopbackSmtpServer
{
public:
    enum class Tls { None, StartTls, Implicit };

    struct Options
    {
        Tls tls = Tls::None;
        QString certFile;
        QString keyFile;
        QByteArray user; // empty: no authentication
        QByteArray password;
        // Recipients answered with 550 (addresses without angle brackets).
        QList<QByteArray> rejectedRecipients;
        // The first connections are turned away at once with 421, as a busy server does.
        int busyConnections = 0;
        // Offers and takes AUTH before STARTTLS too, as lax servers do.
        bool authBeforeTls = false;
    };

    struct Message
    {
        QByteArray from;
        QList<QByteArray> recipients;
        QByteArray data; // as received, dot-stuffing undone, without the final "."
        QByteArray user; // who authenticated, empty when nobody did
        bool overTls = false;
    };

    // Plain SMTP, no authentication.
    LoopbackSmtpServer();
    explicit LoopbackSmtpServer(const Options &options);
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer &) = delete;
    LoopbackSmtpServer &operator=(const LoopbackSmtpServer &) = delete;

    int port() const { return m_loop.port(); }
    QList<Message> messages() const;
    // Connections that ended in a failed TLS handshake, and failed logins.
    int failedHandshakes() const { return m_failedHandshakes; }
    int failedLogins() const { return m_failedLogins; }
    // AUTH commands received outside TLS (a password that crossed the network in clear).
    int loginsInClear() const { return m_loginsInClear; }
    // Every connection made, the refused ones included.
    int connections() const { return m_connections; }

private:
    class Connection;
    void serve(int client);

    Options m_options;
    SSL_CTX *m_context = nullptr;
    std::atomic<int> m_failedHandshakes{0};
    std::atomic<int> m_failedLogins{0};
    std::atomic<int> m_loginsInClear{0};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    QList<Message> m_messages;
    loopback::AcceptLoop m_loop;
};
