/*
 * Checks how an installation gets its database password and who may read the files that hold
 * secrets. Each test builds a temporary program folder with a connection file, points
 * ProgramFolder at it and then calls InstallationSettings, which works on that file. The folder's
 * path is process-wide state, so only one Installation may be alive at a time.
 */
#include "data/InstallationSettings.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/UserRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the group and other accounts must end up without is everything; the owner keeps reading and
// writing.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A program folder with the connection file a set-up writes (the database, no password).
class Installation
{
public:
    explicit Installation(const QString &database = QStringLiteral("/dados/KORVA.FDB"))
    {
        IniFile ini(file());
        ini.writeString("KORVA", "Database", database);
        ini.writeString("DBNFE", "Database", database);
        ini.save();
        // Opened to group and others on purpose, so that a later check proves prepare() took those
        // rights away.
        QFile::setPermissions(file(), kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        ProgramFolder::setPath(m_dir.path());
    }
    // Runs before m_dir is destroyed, so the program folder never names a directory already
    // removed.
    ~Installation() { ProgramFolder::setPath(QString()); }
    QString file() const { return m_dir.filePath("dbxconnections.ini"); }
    QString read(const char *section, const char *key) const
    {
        return IniFile::read(file(), section, key);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(InstallationSettings, ANewInstallationMakesItsOwnDatabasePasswordKeptToItsOwner)
{
    QString primeira;
    {
        Installation loja;
        EXPECT_TRUE(InstallationSettings::prepare());
        primeira = loja.read("DEFAULTS", "Password");
        EXPECT_GE(primeira.size(), 20);
        EXPECT_EQ(InstallationSettings::databasePassword(), primeira);
        // The mask keeps the owner, group and other bits and drops those for the current user,
        // which Qt reports separately. The file starts at 0x6044 and must end at 0x6000.
        EXPECT_EQ(QFile::permissions(loja.file()) & 0x7077, kOwnerOnly);
        EXPECT_EQ(loja.read("KORVA", "Database"), "/dados/KORVA.FDB");
        // The next start keeps it.
        EXPECT_FALSE(InstallationSettings::prepare());
        EXPECT_EQ(loja.read("DEFAULTS", "Password"), primeira);
    }
    {
        Installation outra;
        EXPECT_TRUE(InstallationSettings::prepare());
        // Two installations must not share a password, which is why the first one is kept outside
        // its block.
        EXPECT_NE(outra.read("DEFAULTS", "Password"), primeira);
    }
    {
        // A password the installation set is its own already.
        Installation definida;
        // A password in the database's own section is enough: none is made in DEFAULTS, but the
        // file is still closed to others.
        IniFile::write(definida.file(), "KORVA", "Password", "escolhida");
        EXPECT_FALSE(InstallationSettings::prepare());
        EXPECT_EQ(definida.read("DEFAULTS", "Password"), "");
        EXPECT_EQ(QFile::permissions(definida.file()) & 0x7077, kOwnerOnly);
    }
}

TEST(InstallationSettings, AServerInstallationWithoutPasswordIsToldWhereToSetIt)
{
    // The host and port before the path mark a database on a server, for which prepare() makes no
    // password.
    Installation servidor(QStringLiteral("192.168.1.2/3050:/dados/KORVA.FDB"));
    EXPECT_FALSE(InstallationSettings::prepare());
    EXPECT_EQ(servidor.read("DEFAULTS", "Password"), "");
    EXPECT_EQ(InstallationSettings::databasePassword(), "");

    SqlConnection conexao(QStringLiteral("KORVA"));
    try {
        conexao.open();
        FAIL() << "connected without a password";
    } catch (const FirebirdConnect::ConnectionError &e) {
        // The missing password is reported as a login fault, with a message naming the file to
        // edit.
        EXPECT_EQ(e.fault(), FirebirdConnect::Fault::Login);
        EXPECT_EQ(e.message(),
                  QStringLiteral("A senha do banco de dados no servidor não está configurada.\n"
                                 "Informe-a em Password, na seção DEFAULTS (ou na seção KORVA) do "
                                 "arquivo %1, e abra o programa de novo.")
                      .arg(servidor.file()));
    }
}

TEST(InstallationSettings, NoPasswordOrAccountIsBuiltIn)
{
    Installation vazia;
    // A server address alone must not bring a user or password with it.
    IniFile::write(vazia.file(), "DEFAULTS", "ServidorAtualizacao", "ftp.exemplo.com.br");
    EXPECT_EQ(InstallationSettings::databasePassword(), "");
    EXPECT_EQ(InstallationSettings::updateServerUser(), "");
    EXPECT_EQ(InstallationSettings::updateServerPassword(), "");
    IniFile::write(vazia.file(), "DEFAULTS", "UsuarioAtualizacao", "loja-7");
    IniFile::write(vazia.file(), "DEFAULTS", "SenhaAtualizacao", "s3nha");
    EXPECT_EQ(InstallationSettings::updateServerUser(), "loja-7");
    EXPECT_EQ(InstallationSettings::updateServerPassword(), "s3nha");
}

TEST(InstallationSettings, TheUsersRegistryThatKeepsTheMailKeyIsTheUsersAlone)
{
    QTemporaryDir dir;
    // The config folder does not exist yet, so the first write has to create it.
    const QString arquivo = dir.filePath("config/registro.ini");
    UserRegistry::setStorePath(arquivo);
    UserRegistry::writeString("KORVA\\KORVA\\Chaves", "Email", "chave");
    EXPECT_EQ(QFile::permissions(arquivo) & 0x7077, kOwnerOnly);
    UserRegistry::writeString("KORVA\\KORVA", "UserName", "MASTER");
    // Checked again because a second write could replace the file and lose its permissions.
    EXPECT_EQ(QFile::permissions(arquivo) & 0x7077, kOwnerOnly);
    EXPECT_EQ(UserRegistry::readString("KORVA\\KORVA\\Chaves", "Email"), "chave");
    // The store path is process-wide and would otherwise still point into the temporary directory.
    UserRegistry::setStorePath(QString());
}
