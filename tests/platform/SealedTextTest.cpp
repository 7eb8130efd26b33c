#include "support/Printers.h"

#include "platform/Exceptions.h"
#include "platform/os/AesGcm.h"
#include "platform/os/SealedText.h"
#include "platform/os/SecretText.h"
#include "platform/os/UserRegistry.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Keys, nonces, salts and tokens: as many bytes as asked, every one of them drawn (the last of
// a length that is not a whole number of the generator's words included), none repeated.
TEST(AesGcm, RandomBytesAreAsManyAsAskedAndEachOneIsDrawn)
{
    EXPECT_TRUE(AesGcm::randomBytes(0).isEmpty());
    for (int count : {1, 3, 4, 5, 9, 18, 32})
        EXPECT_EQ(AesGcm::randomBytes(count).size(), count) << count;
    QSet<QByteArray> keys;
    QSet<char> lastBytes;
    for (int i = 0; i < 200; ++i) {
        keys.insert(AesGcm::randomBytes(AesGcm::kKeyBytes));
        lastBytes.insert(AesGcm::randomBytes(5).back());
    }
    EXPECT_EQ(keys.size(), 200);
    EXPECT_GT(lastBytes.size(), 100); // 200 draws of a byte: about 138 different values
}

TEST(SealedText, ASealedValueHidesTheClearTextAndOpensOnlyWithItsKeyFile)
{
    QTemporaryDir dir;
    const QString chave = dir.filePath("config/ChaveSegredos.key");
    const QString clear = QStringLiteral("Senha-do-certificado ção €");
    ASSERT_FALSE(QFile::exists(chave));

    const QString sealed = SealedText::seal(clear, chave);
    // The key file and its folder are made on the first seal, readable by the owner only.
    ASSERT_TRUE(QFile::exists(chave));
    EXPECT_EQ(modeOf(chave), 0600);
    EXPECT_TRUE(sealed.startsWith("ENC1:"));
    EXPECT_FALSE(sealed.contains("Senha")) << sealed.toStdString();
    EXPECT_EQ(sealed.size(), SealedText::sealedLength(int(clear.toUtf8().size())));
    // A fresh nonce each time: the same secret never reads the same twice.
    EXPECT_NE(SealedText::seal(clear, chave), sealed);

    QString opened;
    EXPECT_EQ(SealedText::open(sealed, chave, opened), SealedText::Opening::Opened);
    EXPECT_EQ(opened, clear);

    // A text without the prefix was stored before sealing began: it is its own clear text.
    EXPECT_EQ(SealedText::open("antiga123", chave, opened), SealedText::Opening::Clear);
    EXPECT_EQ(opened, "antiga123");
    EXPECT_EQ(SealedText::seal(QString(), chave), QString());

    // Another installation's key file, no key file, a broken key file, a changed value.
    const QString outra = dir.filePath("outra.key");
    SealedText::seal("x", outra);
    EXPECT_EQ(SealedText::open(sealed, outra, opened), SealedText::Opening::OtherKey);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(SealedText::open(sealed, dir.filePath("nenhuma.key"), opened),
              SealedText::Opening::NoKeyFile);
    const QString quebrada = dir.filePath("quebrada.key");
    QFile q(quebrada);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write("isto nao e uma chave\n");
    q.close();
    EXPECT_EQ(SealedText::open(sealed, quebrada, opened), SealedText::Opening::BadKeyFile);
    const auto changedAt = [&](int at) {
        QString changed = sealed;
        changed[at] = changed[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        return changed;
    };
    // In the nonce, the tag and the cipher text; in the key's identifier it names another key.
    for (int at : {16, 40, int(sealed.size()) - 6}) {
        EXPECT_EQ(SealedText::open(changedAt(at), chave, opened), SealedText::Opening::Damaged) << at;
        EXPECT_TRUE(opened.isEmpty());
    }
    EXPECT_EQ(SealedText::open(changedAt(6), chave, opened), SealedText::Opening::OtherKey);
    EXPECT_EQ(SealedText::open(sealed.left(20), chave, opened), SealedText::Opening::Damaged);

    // A key file that cannot be read is never replaced by a new key.
    EXPECT_THROW(SealedText::seal("y", quebrada), Error);
    EXPECT_EQ(fileText(quebrada), "isto nao e uma chave\n");
}

TEST(SealedText, WorkstationsSealingAtOnceShareTheOneKeyFileMade)
{
    QTemporaryDir dir;
    const QString chave = dir.filePath("ChaveSegredos.key");
    std::vector<QString> seals(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < int(seals.size()); ++i)
        threads.emplace_back([&seals, chave, i] { seals[i] = SealedText::seal(QString::number(i), chave); });
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < int(seals.size()); ++i) {
        QString opened;
        EXPECT_EQ(SealedText::open(seals[i], chave, opened), SealedText::Opening::Opened) << i;
        EXPECT_EQ(opened, QString::number(i));
    }
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ChaveSegredos.key"});
}

TEST(SecretText, SettingsFileSecretsStillOpenWithTheUsersKey)
{
    QTemporaryDir dir;
    UserRegistry::setStorePath(dir.filePath("registro.ini"));
    const QString stored = SecretText::protect("segredo-do-email", "Email");
    EXPECT_TRUE(SecretText::isProtected(stored));
    EXPECT_FALSE(stored.contains("segredo"));
    EXPECT_EQ(SecretText::reveal(stored, "Email"), "segredo-do-email");
    EXPECT_EQ(SecretText::reveal(stored, "OutraChave"), QString());
    EXPECT_EQ(SecretText::reveal("texto claro", "Email"), "texto claro");
    UserRegistry::setStorePath(QString());
}
