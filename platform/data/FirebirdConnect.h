#pragma once

#include "platform/Exceptions.h"

#include <QString>
#include <optional>

// How a Firebird database string is reached, and what a failed connection means to the user.
namespace FirebirdConnect {

// The server part of a database string: "host:path", "host/port:path", "[v6 address]/port:path"
// or "inet://host:port/path". A plain path (or a Windows drive letter) names a file that the
// embedded engine opens.
struct Server
{
    QString host;
    int port = 3050;
};
std::optional<Server> serverOf(const QString &database);

enum class Fault {
    FileMissing,       // the database file does not exist
    FileInUse,         // another program holds the file with its own embedded engine
    Login,             // the server refused the user or the password
    ServerUnreachable, // no server answered at the address, or not in time
    Other,
};

// A connection that could not be made, told in the user's terms.
class ConnectionError : public DatabaseError
{
public:
    ConnectionError(Fault fault, const QString &message, const DatabaseError &cause)
        : DatabaseError(message, cause.codes(), cause.sqlCode()), m_fault(fault)
    {
    }
    Fault fault() const { return m_fault; }

private:
    Fault m_fault;
};

// Which fault the engine's error codes describe.
Fault faultOf(const DatabaseError &error);
// The Portuguese text shown for a fault; Other gives the engine's own message.
QString faultMessage(Fault fault, const QString &database, const DatabaseError &cause);

// Attaches once to find out whether and why the database cannot be opened, within the timeout
// for a server. Throws ConnectionError; returns when the attachment works.
void check(const QString &database, const QString &user, const QString &password,
           int timeoutSeconds);

// Whether the error means the database itself is gone or failing (input/output error, full
// disk, lost connection, damaged file, shut down), not that a statement was refused.
bool isLostDatabase(const DatabaseError &error);

} // namespace FirebirdConnect
