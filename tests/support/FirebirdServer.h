#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird server (the program of the firebird3.0-server package) on 127.0.0.1 for one
// test, on a free port, with a root folder of its own: its firebird.conf, a security database
// holding SYSDBA with the password given, and its lock files. It stops when the object goes;
// the machine's own Firebird service is neither used nor touched.
class FirebirdServer
{
public:
    struct Options
    {
        // Authentication the server offers: "Srp" (Firebird 3) or "Legacy_Auth" (the old
        // login, which sends a password hash).
        QString authServer = QStringLiteral("Srp");
        // "Required", "Enabled" or "Disabled": whether the wire must be encrypted.
        QString wireCrypt = QStringLiteral("Required");
    };

    // Raises Error when the server cannot be prepared or does not start.
    explicit FirebirdServer(const QString &password);
    FirebirdServer(const QString &password, const Options &options);
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    int port() const { return m_port; }
    // A folder the server may keep databases in.
    QString dataFolder() const;
    // The database text that reaches a file of the server: "127.0.0.1/<port>:<path>".
    QString database(const QString &path) const;

private:
    QTemporaryDir m_root;
    int m_port = 0;
    QProcess m_process;
};
