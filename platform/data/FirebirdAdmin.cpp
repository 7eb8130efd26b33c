#include "platform/data/FirebirdAdmin.h"

#include "platform/Exceptions.h"

#include <ibase.h>

#include <string>

namespace {

QString statusText(const ISC_STATUS *status)
{
    QString out;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0) {
        if (!out.isEmpty())
            out += '\n';
        out += QString::fromUtf8(buffer);
    }
    return out;
}

void appendString(std::string &dpb, char tag, const QByteArray &value)
{
    dpb.push_back(tag);
    dpb.push_back(static_cast<char>(value.size()));
    dpb.append(value.constData(), size_t(value.size()));
}

} // namespace

namespace FirebirdAdmin {

void createDatabase(const QString &database, const QString &user, const QString &password,
                    const QString &charset, int pageSize)
{
    QString sql = QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE %4 "
                                 "DEFAULT CHARACTER SET %5")
                      .arg(QString(database).replace('\'', QLatin1String("''")),
                           QString(user).replace('\'', QLatin1String("''")),
                           QString(password).replace('\'', QLatin1String("''")))
                      .arg(pageSize)
                      .arg(charset);
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr))
        throw DatabaseError(statusText(status));
    isc_detach_database(status, &db);
}

void setForcedWrites(const QString &database, const QString &user, const QString &password,
                     bool on)
{
    std::string dpb;
    dpb.push_back(isc_dpb_version1);
    appendString(dpb, isc_dpb_user_name, user.toUtf8());
    appendString(dpb, isc_dpb_password, password.toUtf8());
    dpb.push_back(isc_dpb_force_write);
    dpb.push_back(1);
    dpb.push_back(on ? 1 : 0);
    const QByteArray path = database.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.data()))
        throw DatabaseError(statusText(status));
    isc_detach_database(status, &db);
}

void executeImmediate(unsigned attachment, const QString &sql)
{
    isc_db_handle db = attachment;
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY status{};
    ISC_STATUS_ARRAY ignored{};
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_wait};
    if (isc_start_transaction(status, &tr, 1, &db, short(sizeof tpb), tpb))
        throw DatabaseError(statusText(status));
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr)
        || isc_commit_transaction(status, &tr)) {
        const QString message = statusText(status);
        if (tr)
            isc_rollback_transaction(ignored, &tr);
        throw DatabaseError(message);
    }
}

} // namespace FirebirdAdmin
