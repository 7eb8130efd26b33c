#pragma once

#include <QByteArray>

// Client settings of single Firebird connections: the lines of firebird.conf that a client may
// set for one connection (AuthClient, WireCrypt, ...), in that file's format. While an object
// lives, every attachment the current thread opens carries them, whether our code or Qt's
// Firebird driver opens it; the client library then holds the connection to them.
class FirebirdClientSettings
{
public:
    explicit FirebirdClientSettings(const QByteArray &lines);
    ~FirebirdClientSettings();
    FirebirdClientSettings(const FirebirdClientSettings &) = delete;
    FirebirdClientSettings &operator=(const FirebirdClientSettings &) = delete;

    // The settings in force for the current thread (empty: the client library's own).
    static QByteArray current();

    // A connection to a server that may not be trusted: only SRP logins, which never send the
    // password, and an encrypted wire. A server that offers less is refused before anything
    // else is sent.
    static QByteArray secureServer();

private:
    QByteArray m_previous;
};
