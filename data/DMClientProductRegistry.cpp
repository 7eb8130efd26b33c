// What the product registry asks of the main module besides the catalogue queries.
#include "data/DMClient.h"

#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

bool TDMClient::ExecutaSQL(const QString &pTextoSQL, const QVariantList &params)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        connection()->execute(pTextoSQL, params);
        return true;
    } catch (const DatabaseError &) {
        Messages::bringApplicationToFront();
        return false;
    }
}

bool TDMClient::ExecutaSQL_Exception(const QString &pTextoSQL, const QVariantList &params)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        connection()->execute(pTextoSQL, params);
        return true;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script"), e.message());
        return false;
    }
}
