// What the product registry asks of the main module besides the catalogue queries.
#include "data/DMClient.h"

#include "data/UserFeedback.h"

// A database error shows no message here: its text is dropped, and false is the caller's only word
// of the failure.
bool TDMClient::ExecutaSQL(const QString &pTextoSQL, const QVariantList &params)
{
    UserFeedback::Busy wait;
    try {
        connection()->execute(pTextoSQL, params);
        return true;
    } catch (const DatabaseError &) {
        UserFeedback::bringApplicationToFront();
        return false;
    }
}

// Differs from ExecutaSQL in passing the error text to reportSqlError before returning false;
// other exception types still reach the caller.
bool TDMClient::ExecutaSQL_Exception(const QString &pTextoSQL, const QVariantList &params)
{
    UserFeedback::Busy wait;
    try {
        connection()->execute(pTextoSQL, params);
        return true;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script"), e.message());
        return false;
    }
}
