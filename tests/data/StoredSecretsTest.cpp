/*
 * Exercises how passwords and codes are kept sealed in the database under a key that lives in a
 * file outside it. A value goes through seal into a column and comes back through reveal, while
 * sealClearValues converts the clear values already stored. The key file's place follows a setting
 * that can change between calls, and seal creates the file when there is none, so the order of
 * seal, rename and setting changes decides what each check sees. The fixture's database and its
 * folder m_dir are shared by the helpers and the test body. The name test at the end uses neither.
 */
#include "support/TestDatabase.h"

#include "data/StoredSecrets.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/SealedText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using StoredSecrets::Secret;

// Adds two helpers to the database fixture: one moves the key file by rewriting the setting, the
// other turns a failing reveal into its message so that the tests can compare texts.
class StoredSecretsTest : public DatabaseTest
{
protected:
    // Saves ArquivoChave to the settings file in m_dir, and the next keyFilePath call already
    // follows it. The assert inside leaves only this helper, so a caller goes on after a failed
    // save, with the failure recorded.
    void setKeyFileSetting(const QString &value)
    {
        IniFile ini(m_dir.filePath("ConfigCaminhos.ini"));
        ini.writeString("Seguranca", "ArquivoChave", value);
        ASSERT_TRUE(ini.save());
    }

    // The message a stored value gives when it cannot be opened.
    static QString messageOf(const QString &stored, Secret secret)
    {
        try {
            StoredSecrets::reveal(stored, secret);
        } catch (const Error &e) {
            return e.message();
        }
        // Reached when reveal did not throw. The empty text then fails the startsWith and contains
        // checks of the callers, so a value that opens unexpectedly cannot pass as a reported
        // error.
        return {};
    }
};

TEST_F(StoredSecretsTest, TheKeyFileIsWhereTheSettingSaysBesideTheOtherSettingsByDefault)
{
    // Three cases in turn: without a setting the default name in the settings folder, a relative
    // setting resolved against that same folder, and an absolute one taken as it is.
    EXPECT_EQ(StoredSecrets::keyFilePath(), m_dir.filePath("ChaveSegredos.key"));
    setKeyFileSetting("chaves/loja.key");
    EXPECT_EQ(StoredSecrets::keyFilePath(), m_dir.filePath("chaves/loja.key"));
    QTemporaryDir outra;
    setKeyFileSetting(outra.filePath("loja.key"));
    EXPECT_EQ(StoredSecrets::keyFilePath(), outra.filePath("loja.key"));
    // Sealing is what creates the key file, and it must do so at the place set last. The default
    // place staying empty shows that the earlier settings left nothing behind.
    const QString sealed = StoredSecrets::seal("segredo");
    EXPECT_TRUE(QFile::exists(outra.filePath("loja.key")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("ChaveSegredos.key")));
    EXPECT_EQ(StoredSecrets::reveal(sealed, Secret::EmailSenha), "segredo");
}

TEST_F(StoredSecretsTest, AValueThatCannotBeOpenedNamesTheFieldToTypeAgainAndTheKeyFile)
{
    // This first seal also creates the key file that the steps further down move away, replace and
    // put back.
    const QString sealed = StoredSecrets::seal("senha-do-certificado");
    const QString keyFile = StoredSecrets::keyFilePath();
    EXPECT_EQ(StoredSecrets::reveal(sealed, Secret::CertificadoSenha), "senha-do-certificado");
    // A value that is not in sealed form comes back unchanged, so values typed before sealing
    // existed stay usable.
    EXPECT_EQ(StoredSecrets::reveal("digitada-antes", Secret::CertificadoSenha), "digitada-antes");

    // Pairs each secret with the field label and the screen that its message has to name. The
    // texts hold accented letters, hence the fromUtf8 conversions in the loop.
    const struct
    {
        Secret secret;
        const char *field;
        const char *where;
    } fields[] = {
        {Secret::CertificadoSenha, "\"Senha do Certificado\"",
         "Cadastro da Empresa, aba \"Configurações NF-e Tuca\""},
        {Secret::EmailSenha, "\"Senha\" do e-mail (SMTP)",
         "Cadastro da Empresa, aba \"Configura Dados NF-e\""},
        {Secret::ProxySenha, "\"Proxy Senha\"", "Cadastro da Empresa, aba \"Configura Dados NF-e\""},
        {Secret::CodigoCSC, "\"ID CSC NFC-e\"", "Cadastro da Empresa, aba \"Configura Dados NF-e\""},
        {Secret::CodigoCSCIdToken, "\"Código CSC Token NFC-e\"",
         "Cadastro da Empresa, aba \"Configura Dados NF-e\""},
        {Secret::SmsSenha, "\"Senha\" da conta de SMS", "cadastro Sms Corporativo"},
        {Secret::SatCodigoAtivacao, "\"Código de Ativação\" do SAT", "Cadastro do SAT"},
    };
    QString damaged = sealed;
    // Cutting eight characters off the end breaks the value while the right key file is still in
    // place, so the message has to blame the value and not the key.
    damaged.chop(8);
    for (const auto &f : fields) {
        const QString text = messageOf(damaged, f.secret);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Não foi possível ler o valor gravado de %1 (%2): "
                                                   "o valor gravado está danificado.")
                                        .arg(QString::fromUtf8(f.field), QString::fromUtf8(f.where))))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Digite o valor de novo nesse campo e salve o cadastro"));
        EXPECT_TRUE(text.contains(keyFile + " (configuração ArquivoChave da seção Seguranca do "
                                            "ConfigCaminhos.ini)"))
            << text.toStdString();
    }

    // The database opened on a workstation with another key file, or with none.
    QFile::rename(keyFile, keyFile + ".guardada");
    // Reveal reports the missing file instead of creating one. A new key could not open the old
    // value anyway.
    EXPECT_TRUE(messageOf(sealed, Secret::CertificadoSenha)
                    .contains(": o arquivo de chave não existe neste computador.\n"));
    // Called for its side effect: with the file renamed away, seal makes a new key at the same
    // path. The old value is intact but belongs to the renamed key, which gives a different
    // message from a damaged value.
    StoredSecrets::seal("outra chave");
    EXPECT_TRUE(messageOf(sealed, Secret::CertificadoSenha)
                    .contains(": o valor foi gravado com outra chave, não com a do arquivo de "
                              "chave deste computador.\n"));
    // Truncating puts text that is no key in place of the new key, so the file exists but is
    // unusable. This is the third key file problem, told apart from a missing file and from
    // another key.
    QFile broken(keyFile);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("???\n");
    broken.close();
    EXPECT_TRUE(messageOf(sealed, Secret::CertificadoSenha)
                    .contains(": o arquivo de chave não pôde ser lido ou está danificado.\n"));
    // The right key file copied back opens it again.
    QFile::remove(keyFile);
    // QFile::rename does not overwrite an existing file, so the broken one had to be removed
    // first.
    QFile::rename(keyFile + ".guardada", keyFile);
    EXPECT_EQ(StoredSecrets::reveal(sealed, Secret::CertificadoSenha), "senha-do-certificado");
}

TEST_F(StoredSecretsTest, ClearValuesAreSealedOnceAndNothingMakesAKeyFileWithoutOne)
{
    // Nothing to seal: no key file is made.
    db().execute("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_SENHA = '   ', EMAIL_SENHA = ''");
    // The result is the number of values sealed. Blanks and empty texts count as nothing to seal.
    EXPECT_EQ(StoredSecrets::sealClearValues(db()), 0);
    EXPECT_FALSE(QFile::exists(StoredSecrets::keyFilePath()));

    db().execute("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_SENHA = 'cert-1234', "
                 "EMAIL_SENHA = 'smtp-5678', WEBSERVICE_PROXY_SENHA = 'proxy-9', "
                 "CODIGO_CSC = 'A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8', CODIGO_CSC_IDTOKEN = '000002' "
                 "where ID_EMPRESA = 1");
    db().execute("update EMPRESAS_SMS set USUARIO = 'loja', SENHA = 'sms12345' where ID = 1");
    db().execute("insert into SAT (ID, DESCRICAO, NUMERO_CAIXA, CODIGO_ATIVACAO) values "
                 "('7', 'SAT BALCAO', 3, 'ativa-123456')");
    // Sealed before the pass and stored in row 2, so that the pass meets a value that is already
    // sealed. This call also creates the key file.
    const QString jaSelado = StoredSecrets::seal("ja-selada");
    db().execute("update EMPRESAS_SMS set SENHA = :pa0 where ID = 2", {jaSelado});

    // Seven is five columns of NFE_CONFIGURACAO, one SMS password and one SAT code. The password
    // already sealed in SMS row 2 is not counted.
    EXPECT_EQ(StoredSecrets::sealClearValues(db()), 7);
    const struct
    {
        const char *sql;
        Secret secret;
        const char *clear;
    } values[] = {
        {"select CERTIFICADO_DIGITAL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1",
         Secret::CertificadoSenha, "cert-1234"},
        {"select EMAIL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1", Secret::EmailSenha,
         "smtp-5678"},
        {"select WEBSERVICE_PROXY_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1",
         Secret::ProxySenha, "proxy-9"},
        {"select CODIGO_CSC from NFE_CONFIGURACAO where ID_EMPRESA = 1", Secret::CodigoCSC,
         "A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8"},
        {"select CODIGO_CSC_IDTOKEN from NFE_CONFIGURACAO where ID_EMPRESA = 1",
         Secret::CodigoCSCIdToken, "000002"},
        {"select SENHA from EMPRESAS_SMS where ID = 1", Secret::SmsSenha, "sms12345"},
        {"select CODIGO_ATIVACAO from SAT where ID = '7'", Secret::SatCodigoAtivacao,
         "ativa-123456"},
    };
    for (const auto &v : values) {
        const QString stored = scalar(v.sql).toString();
        // The stored text has to be checked by itself, because reveal hands clear text back
        // unchanged: the comparison below would also succeed for a column the pass had skipped.
        EXPECT_TRUE(StoredSecrets::isSealed(stored)) << v.sql;
        EXPECT_EQ(StoredSecrets::reveal(stored, v.secret), v.clear) << v.sql;
    }
    // A sealed value is left as it is, a text of blanks too; a second pass finds nothing.
    EXPECT_EQ(scalar("select SENHA from EMPRESAS_SMS where ID = 2").toString(), jaSelado);
    EXPECT_EQ(StoredSecrets::sealClearValues(db()), 0);
}

TEST_F(StoredSecretsTest, EachSealedColumnHoldsTheSealedFormOfItsLongestValue)
{
    for (const StoredSecrets::Column &c : StoredSecrets::columns()) {
        // A QChar takes at most three bytes in UTF-8, so a limit of 100 characters can mean 300
        // bytes to seal. The sealed length of that worst case must not exceed the column.
        EXPECT_LE(SealedText::sealedLength(3 * c.maxClear), c.width) << c.column;
        // Reads the declared length from Firebird's system tables, so the width listed in
        // columns() has to change together with the schema.
        EXPECT_EQ(scalar("select f.rdb$character_length from rdb$relation_fields rf join "
                         "rdb$fields f on f.rdb$field_name = rf.rdb$field_source where "
                         "rf.rdb$relation_name = :pa0 and rf.rdb$field_name = :pa1",
                         {QString::fromLatin1(c.table), QString::fromLatin1(c.column)})
                      .toInt(),
                  c.width)
            << c.column;
    }
    // The longest value a screen takes, in the widest characters, fits its column.
    const QString longest(100, QChar(0x20AC));
    // The euro sign takes three bytes in UTF-8, so these 100 characters are 300 bytes. The round
    // trip through the database would show a value cut short by the column.
    const QString sealed = StoredSecrets::seal(longest);
    db().execute("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_SENHA = :pa0 where ID_EMPRESA = 1",
                 {sealed});
    EXPECT_EQ(StoredSecrets::reveal(
                  scalar("select CERTIFICADO_DIGITAL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1")
                      .toString(),
                  Secret::CertificadoSenha),
              longest);
}

TEST_F(StoredSecretsTest, ANewInstallationMakesItsOwnKeyAtItsFirstStartFromAnUnsealedTemplate)
{
    // The database of a new installation is a copy of the template, which holds no value
    // sealed under the key of the machine that built it.
    for (const StoredSecrets::Column &c : StoredSecrets::columns())
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2 starting with 'ENC1:'")
                             .arg(QLatin1String(c.table), QLatin1String(c.column)))
                      .toInt(),
                  0)
            << c.table << '.' << c.column;
    const QString keyFile = StoredSecrets::keyFilePath();
    ASSERT_FALSE(QFile::exists(keyFile));

    // Two conditions hold here: no key file exists and no column holds a sealed value. The checks
    // below take them away one at a time.
    EXPECT_TRUE(StoredSecrets::makeKeyFileForNewInstallation(db()));
    ASSERT_TRUE(QFile::exists(keyFile));
    // The mask keeps the owner, group and other bits and drops the user bits (0x0700), which Qt
    // reports for the current user besides the owner's. What is left must be 0x6000: read and
    // write for the owner, nothing for group or others.
    EXPECT_EQ(QFile::permissions(keyFile) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    // Never replaced: the next start keeps it.
    EXPECT_FALSE(StoredSecrets::makeKeyFileForNewInstallation(db()));
    // The file is still open and the first readAll left the position at its end, so without the
    // seek the second read would return nothing.
    file.seek(0);
    EXPECT_EQ(file.readAll(), key);

    // Each installation its own.
    const QString sealed = StoredSecrets::seal("senha-da-loja");
    // One sealed value in one column is enough to mark the database as belonging to an existing
    // key.
    db().execute("update NFE_CONFIGURACAO set EMAIL_SENHA = :pa0 where ID_EMPRESA = 1", {sealed});
    QTemporaryDir outra;
    setKeyFileSetting(outra.filePath("ChaveSegredos.key"));
    // A workstation that joins a database whose values were sealed elsewhere makes none: it
    // needs the key of the one that sealed them.
    EXPECT_FALSE(StoredSecrets::makeKeyFileForNewInstallation(db()));
    EXPECT_FALSE(QFile::exists(outra.filePath("ChaveSegredos.key")));
    // Only the database changes between the two calls. With no sealed value left, nothing depends
    // on another key, and the same call now makes one.
    db().execute("update NFE_CONFIGURACAO set EMAIL_SENHA = null");
    EXPECT_TRUE(StoredSecrets::makeKeyFileForNewInstallation(db()));
    QFile other(outra.filePath("ChaveSegredos.key"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // Different contents show that the key is made afresh and not derived from the database, which
    // is the same one here.
    EXPECT_NE(other.readAll(), key);
}

TEST(StoredSecretsNames, ColumnsNamedForPasswordsSecretsCscAndTokensAreSecret)
{
    // The lower-case entry at the end shows that case does not matter, and DEVICETOKEN that the
    // word may end a longer name.
    for (const char *name : {"SENHA", "EMAIL_SENHA", "WEBSERVICE_PROXY_SENHA", "SENHA_MASTER",
                             "CODIGO_CSC", "CODIGO_CSC_IDTOKEN", "CSC", "DEVICETOKEN", "API_TOKEN",
                             "PASSWORD", "SMTP_PASSWD", "CLIENT_SECRET", "SEGREDO", "PW_GERENTE",
                             "senha"})
        EXPECT_TRUE(StoredSecrets::nameSaysSecret(QString::fromLatin1(name))) << name;
    // Near misses: DESCSCONTO has the letters CSC inside a word and PWM_NIVEL begins with PW, so a
    // plain substring search would wrongly mark both as secret.
    for (const char *name : {"NOME", "DESCRICAO", "USUARIO", "EMAIL_USUARIO", "DESCSCONTO",
                             "PWM_NIVEL", "LOGIN", "CERTIFICADO_DIGITAL_CAMINHO"})
        EXPECT_FALSE(StoredSecrets::nameSaysSecret(QString::fromLatin1(name))) << name;
}
