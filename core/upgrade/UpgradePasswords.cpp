// Upgrade pieces of the users' and the supervisor's passwords: the weaker forms earlier
// versions stored, and the counts of wrong passwords that make a login wait.
#include "core/MasterPassword.h"
#include "core/PasswordHash.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QList>
#include <utility>

namespace {

// The digest of the built-in password earlier versions gave MASTER, which nobody was told.
const char kBuiltInMasterDigest[] = "c4a91f6d0b7e25c83d9f1a6e47b0d2f5";

bool hasColumn(SqlConnection &c, const char *table, const char *column)
{
    return c.exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                   ":pa0 AND RDB$FIELD_NAME = :pa1"),
                    {QString::fromLatin1(table), QString::fromLatin1(column)});
}

} // namespace

void widenPasswordColumns()
{
    Upgrade::run({"ALTER TABLE USUARIO ALTER SENHA TYPE VARCHAR(45)",
                  "ALTER TABLE CONFIGURACOES_GERAIS ALTER SENHA_MASTER TYPE VARCHAR(40)"});
}

int hashWeakPasswords(SqlConnection &c)
{
    int changed = 0;
    // MASTER with the built-in password counts as having none: its owner sets one.
    changed += c.execute(QStringLiteral("UPDATE USUARIO SET SENHA = '' WHERE PKIDUSUARIO = 0 "
                                        "AND SENHA = :pa0"),
                         {QString::fromLatin1(kBuiltInMasterDigest)});

    // Unsalted MD5 digests leave the database wrapped in the salted derivation; each user then
    // chooses a new password at the next login.
    QList<std::pair<int, QString>> digests;
    {
        QSqlQuery q = c.query(QStringLiteral("SELECT PKIDUSUARIO, SENHA FROM USUARIO "
                                             "WHERE CHAR_LENGTH(TRIM(SENHA)) = 32"));
        while (q.next()) {
            if (PasswordHash::isLegacyDigest(q.value(1).toString()))
                digests.append({q.value(0).toInt(), q.value(1).toString()});
        }
    }
    for (const auto &[id, md5] : digests)
        changed += c.execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0 WHERE PKIDUSUARIO = :pa1"),
                             {PasswordHash::wrapLegacyDigest(md5), id});

    // Supervisor passwords kept as typed are hashed like the users' passwords.
    if (hasColumn(c, "CONFIGURACOES_GERAIS", "SENHA_MASTER")) {
        QList<std::pair<QVariant, QString>> clear;
        {
            QSqlQuery q = c.query(QStringLiteral("SELECT ID, SENHA_MASTER FROM CONFIGURACOES_GERAIS "
                                                 "WHERE SENHA_MASTER IS NOT NULL AND SENHA_MASTER <> ''"));
            while (q.next()) {
                if (!MasterPassword::isStoredForm(q.value(1).toString()))
                    clear.append({q.value(0), q.value(1).toString()});
            }
        }
        for (const auto &[id, senha] : clear)
            changed += c.execute(QStringLiteral("UPDATE CONFIGURACOES_GERAIS SET SENHA_MASTER = :pa0 "
                                                "WHERE ID = :pa1"),
                                 {MasterPassword::upgradedForm(senha), id});
    }
    return changed;
}

void closingLoginFailures()
{
    // Counted per workstation and login name (known or not), with the log row that stands for
    // a long run of them. The count an earlier version kept in the user's row
    // (USUARIO.FALHAS_LOGIN) is read no more.
    Upgrade::run({"CREATE TABLE LOGIN_FALHAS (ESTACAO VARCHAR(60) NOT NULL, LOGIN VARCHAR(40) "
                  "NOT NULL, FALHAS INTEGER NOT NULL, ULTIMA_FALHA TIMESTAMP NOT NULL, ID_LOG "
                  "INTEGER, CONSTRAINT PK_LOGIN_FALHAS PRIMARY KEY (ESTACAO, LOGIN))"});
}
