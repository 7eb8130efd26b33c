/*
 * Does the Firebird work that goes through the engine's C API: making a database file, attaching
 * with special parameters, running a statement in its own transaction, and backup and restore
 * through the service manager. Parameter and request blocks are built byte by byte in a
 * std::string and handed to the engine, and a failed call's status vector becomes a DatabaseError
 * through statusError. Connections opened here are closed before the function returns, while
 * executeImmediate borrows its caller's attachment and leaves it open. No state is kept between
 * calls.
 */
#include "platform/data/FirebirdAdmin.h"

#include "platform/Exceptions.h"

#include <QRegularExpression>

#include <ibase.h>

#include <string>

// The header declares status vectors as std::intptr_t so that its users need not include ibase.h.
// Reading them here as ISC_STATUS depends on both types having the same width.
static_assert(sizeof(ISC_STATUS) == sizeof(std::intptr_t));

DatabaseError FirebirdAdmin::statusError(const std::intptr_t *status)
{
    QString message;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    // Each call writes one message and moves `vector` past it, returning 0 at the end. The pointer
    // must therefore be a copy: `status` is read again from its start for the codes.
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0) {
        if (!message.isEmpty())
            message += '\n';
        message += QString::fromUtf8(buffer);
    }
    QList<long> codes;
    // For {isc_arg_gds, code, isc_arg_cstring, 5, pointer, isc_arg_end} the walk steps 2, then 3,
    // and stops at the end mark with one code collected. A wrong step would take a value for a
    // kind and lose the end of the vector.
    for (const ISC_STATUS *v = status; *v != isc_arg_end;) {
        const ISC_STATUS kind = v[0];
        if (kind == isc_arg_gds)
            codes << long(v[1]);
        // A counted string carries its length before the pointer.
        v += kind == isc_arg_cstring ? 3 : 2;
    }
    return DatabaseError(message, codes, int(isc_sqlcode(status)));
}

namespace {

// A text literal of the engine's SQL: single quotes, with the ones inside doubled.
QString literal(const QString &value)
{
    QString out = value;
    out.replace('\'', QLatin1String("''"));
    return '\'' + out + '\'';
}

// One item of a parameter block; the engine gives a string item at most 255 bytes.
void appendString(std::string &dpb, char tag, const QByteArray &value, const char *what)
{
    // The length is written as a single byte, so this test must come before the cast: 256 would be
    // stored as 0 and the value's bytes would then be read as further items.
    if (value.size() > 255)
        throw DatabaseError(QStringLiteral("%1 longo demais para o banco de dados (mais de 255 "
                                           "bytes).")
                                .arg(QString::fromLatin1(what)));
    dpb.push_back(tag);
    dpb.push_back(static_cast<char>(value.size()));
    dpb.append(value.constData(), size_t(value.size()));
}

// The block starts with its version byte, and version 1 is the form whose items have one-byte
// lengths, as appendString writes them. Callers may append more items to the result before
// attaching.
std::string loginBlock(const QString &user, const QString &password)
{
    std::string dpb;
    dpb.push_back(isc_dpb_version1);
    appendString(dpb, isc_dpb_user_name, user.toUtf8(), "Usuário");
    appendString(dpb, isc_dpb_password, password.toUtf8(), "Senha");
    return dpb;
}

// Returns an open attachment that the caller must detach, or throws with nothing left to close.
// The path goes with an explicit length, so it needs no terminating zero.
isc_db_handle attach(const QString &database, const std::string &dpb)
{
    const QByteArray path = database.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(path.size()), path.constData(), &db, short(dpb.size()),
                            dpb.data())) {
        throw FirebirdAdmin::statusError(status);
    }
    return db;
}

// An item of a service request: its tag, then a two-byte length (little-endian) and the bytes.
void appendRequestString(std::string &request, char tag, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > 0xFFFF)
        throw DatabaseError(QStringLiteral("Caminho longo demais para o banco de dados."));
    request.push_back(tag);
    // Low byte first: a path of 300 bytes is 0x012C and is written as 0x2C, 0x01. The test above
    // keeps the length within these two bytes.
    request.push_back(static_cast<char>(bytes.size() & 0xFF));
    request.push_back(static_cast<char>((bytes.size() >> 8) & 0xFF));
    request.append(bytes.constData(), size_t(bytes.size()));
}

// Numbers in a request carry no length, just the tag and four bytes, lowest first: 0x00001000 is
// written as 00 10 00 00.
void appendRequestNumber(std::string &request, char tag, quint32 value)
{
    request.push_back(tag);
    for (int i = 0; i < 4; ++i)
        request.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Runs one service of the embedded engine's service manager to its end: the call returns when
// the engine has finished the work, and its failure is thrown with the engine's message.
void runService(const QString &user, const QString &password, const std::string &request)
{
    std::string spb;
    spb.push_back(isc_spb_version);
    spb.push_back(isc_spb_current_version);
    appendString(spb, isc_spb_user_name, user.toUtf8(), "Usuário");
    appendString(spb, isc_spb_password, password.toUtf8(), "Senha");
    ISC_STATUS_ARRAY status{};
    isc_svc_handle service = 0;
    char name[] = "service_mgr";
    if (isc_service_attach(status, 0, name, &service, static_cast<unsigned short>(spb.size()),
                           spb.data()))
        throw FirebirdAdmin::statusError(status);
    // Declared right after the attach succeeds, so the service is detached on each way out from
    // here, the throws below included. It uses a status vector of its own, which keeps a detach
    // error from replacing the one being reported.
    struct Detach
    {
        isc_svc_handle &handle;
        ~Detach()
        {
            ISC_STATUS_ARRAY ignored{};
            isc_service_detach(ignored, &handle);
        }
    } detach{service};
    if (isc_service_start(status, &service, nullptr, static_cast<unsigned short>(request.size()),
                          request.data()))
        throw FirebirdAdmin::statusError(status);
    // The output is read until the service has no more: then the work is over, and a failure
    // of it comes with that last answer.
    char items[] = {isc_info_svc_line};
    char answer[4096];
    for (;;) {
        if (isc_service_query(status, &service, nullptr, 0, nullptr, sizeof items, items,
                              sizeof answer, answer))
            throw FirebirdAdmin::statusError(status);
        // Neither answer means the end: the first says the line did not fit in the buffer, the
        // second that no output is ready yet. Leaving the loop here would return while the engine
        // is still working.
        if (answer[0] == isc_info_truncated || answer[0] == isc_info_data_not_ready)
            continue;
        if (answer[0] != isc_info_svc_line)
            break;
        // After the tag come two bytes of length, lowest first. A line of length zero marks the
        // end of the output; the text of the other lines is not used.
        if (isc_vax_integer(answer + 1, 2) == 0)
            break;
    }
}

} // namespace

namespace FirebirdAdmin {

void backup(const QString &database, const QString &backupFile, const QString &user,
            const QString &password)
{
    std::string request(1, static_cast<char>(isc_action_svc_backup));
    appendRequestString(request, isc_spb_dbname, database);
    appendRequestString(request, isc_spb_bkp_file, backupFile);
    runService(user, password, request);
}

void restore(const QString &backupFile, const QString &database, const QString &user,
             const QString &password)
{
    std::string request(1, static_cast<char>(isc_action_svc_restore));
    appendRequestString(request, isc_spb_bkp_file, backupFile);
    appendRequestString(request, isc_spb_dbname, database);
    // With the create option the engine refuses a target that exists; the replace option would
    // overwrite it.
    appendRequestNumber(request, isc_spb_options, isc_spb_res_create);
    runService(user, password, request);
}

void createDatabase(const QString &database, const QString &user, const QString &password,
                    const QString &charset, int pageSize)
{
    // The character set is an identifier and goes into the statement without quotes, so doubling
    // quotes cannot protect it. Limiting it to letters, digits and underscores keeps it a single
    // word of the SQL.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!identifier.match(charset).hasMatch())
        throw DatabaseError(QStringLiteral("Conjunto de caracteres inválido: %1").arg(charset));
    // Each value goes in once, quoted: a "%1" in a path or a password is just text.
    const QString sql = QStringLiteral("CREATE DATABASE ") + literal(database)
                        + QStringLiteral(" USER ") + literal(user) + QStringLiteral(" PASSWORD ")
                        + literal(password) + QStringLiteral(" PAGE_SIZE ")
                        + QString::number(pageSize) + QStringLiteral(" DEFAULT CHARACTER SET ")
                        + charset;
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // CREATE DATABASE needs no attachment or transaction beforehand, so both handles start at
    // zero. On success `db` holds an attachment to the new database, which has to be detached
    // below. The 3 is the SQL dialect.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr))
        throw statusError(status);
    isc_detach_database(status, &db);
}

void setForcedWrites(const QString &database, const QString &user, const QString &password,
                     bool on)
{
    std::string dpb = loginBlock(user, password);
    // The item is a tag, a length of 1 and the value. Attaching with it is what changes the
    // setting, which the database file keeps, so nothing remains to be done but detach.
    dpb.push_back(isc_dpb_force_write);
    dpb.push_back(1);
    dpb.push_back(on ? 1 : 0);
    isc_db_handle db = attach(database, dpb);
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &db);
}

void executeImmediate(unsigned attachment, const QString &sql)
{
    isc_db_handle db = attachment;
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY status{};
    ISC_STATUS_ARRAY ignored{};
    // A writing transaction that sees what others have committed, reads the last committed version
    // of a row that is being changed, and waits on a lock conflict instead of failing at once.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_wait};
    if (isc_start_transaction(status, &tr, 1, &db, short(sizeof tpb), tpb))
        throw statusError(status);
    const QByteArray text = sql.toUtf8();
    // The commit runs only if the statement succeeded, and a failure of either leaves its error in
    // `status`, so one branch handles both.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr)
        || isc_commit_transaction(status, &tr)) {
        // The error is copied out before the rollback, which writes to `ignored` so that its own
        // result cannot hide the cause. A transaction whose commit failed is still open and needs
        // this rollback too.
        const DatabaseError error = statusError(status);
        if (tr)
            isc_rollback_transaction(ignored, &tr);
        throw error;
    }
}

void checkAttach(const QString &database, const QString &user, const QString &password,
                 int timeoutSeconds)
{
    std::string dpb = loginBlock(user, password);
    // Zero or less leaves the item out, and the client library's own connect timeout then applies.
    // Otherwise the item is a tag, a length of 4 and the seconds as a 32-bit integer.
    if (timeoutSeconds > 0) {
        dpb.push_back(isc_dpb_connect_timeout);
        dpb.push_back(4);
        const qint32 t = timeoutSeconds;
        dpb.append(reinterpret_cast<const char *>(&t), 4);
    }
    isc_db_handle db = attach(database, dpb);
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &db);
}

} // namespace FirebirdAdmin
