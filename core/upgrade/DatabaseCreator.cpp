#include "core/upgrade/DatabaseCreator.h"

#include "core/upgrade/BaseSchema.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include <QFileInfo>

namespace DatabaseCreator {

QStringList create(const QString &path, const Options &options)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const ConnectionParams defaults = TDMServer::firebirdDefaults();
    FirebirdAdmin::createDatabase(file, defaults.user, defaults.password);
    FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, false);
    QStringList failed;
    {
        SqlConnection connection(QStringLiteral("CREATE"));
        ConnectionParams p = defaults;
        p.database = file;
        connection.setParams(p);
        connection.open();
        failed = BaseSchema::create(connection);
        connection.releaseThreadConnection();
    }
    if (!options.keepForcedWritesOff)
        FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, true);
    return failed;
}

} // namespace DatabaseCreator
