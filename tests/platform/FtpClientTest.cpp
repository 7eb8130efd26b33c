/*
 * Runs the FTP client against a loopback server that records the commands it receives and can be
 * told to break transfers or hang up. The download tests load the server with generated bytes,
 * fetch them into a temporary folder and compare the file with the source, and the recorded
 * commands show how a transfer was made. The server's faults have to be set before the download
 * they are to disturb.
 */
#include "support/LoopbackFtpServer.h"
#include "support/Printers.h"

#include "platform/net/FtpClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The pattern repeats only every 251 bytes, a length that does not divide the 70000 bytes at which
// transfers are broken, so a lost or doubled piece shows in a comparison. Byte 9, for example, is
// 279 % 251 = 28.
QByteArray sample(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(i * 31 % 251);
    return bytes;
}

// A file that cannot be opened gives empty bytes, which then fail the comparison with a non-empty
// sample.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FtpClientTest : public ::testing::Test
{
protected:
    // The default password is the one the server is built with below; passing another makes the
    // login fail.
    FtpClient::Settings settings(const QString &password = "senha-do-teste") const
    {
        FtpClient::Settings s;
        s.host = server.host();
        s.port = server.port();
        s.user = "atualizador";
        s.password = password;
        s.connectTimeoutMs = 3000;
        s.idleTimeoutMs = 3000;
        return s;
    }
    // Arguments are dropped, so a test can ask whether a command was sent whatever followed it.
    QList<QByteArray> verbs() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : server.commands())
            out << c.split(' ').first();
        return out;
    }

    LoopbackFtpServer server{"atualizador", "senha-do-teste"};
    QTemporaryDir dir;
};

} // namespace

TEST_F(FtpClientTest, LogsInTellsTheSizeAndDownloadsInBinaryPassiveMode)
{
    const QByteArray bytes = sample(300000);
    server.addFile("update/KORVA2.1.zip", bytes);
    FtpClient ftp(settings());
    ftp.connectToServer();
    EXPECT_EQ(ftp.size("update/KORVA2.1.zip"), 300000);

    QList<qint64> progress;
    const QString local = dir.filePath("KORVA2.1.zip");
    EXPECT_EQ(ftp.download("update/KORVA2.1.zip", local, 300000,
                           [&](qint64 done, qint64 total) {
                               EXPECT_EQ(total, 300000);
                               progress << done;
                           }),
              300000);
    EXPECT_EQ(readFile(local), bytes);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 300000);
    // Equal neighbours are allowed here, but a count that goes back is not.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    const QList<QByteArray> commands = server.commands();
    EXPECT_TRUE(commands.contains("USER atualizador"));
    EXPECT_TRUE(commands.contains("TYPE I"));
    EXPECT_TRUE(commands.contains("SIZE update/KORVA2.1.zip"));
    EXPECT_TRUE(commands.contains("RETR update/KORVA2.1.zip"));
    EXPECT_TRUE(verbs().contains("EPSV"));
    EXPECT_FALSE(verbs().contains("PORT"));
}

TEST_F(FtpClientTest, ABrokenTransferIsTakenUpWhereItStopped)
{
    const QByteArray bytes = sample(200000);
    server.addFile("update/KORVA2.1.zip", bytes);
    // The first two transfers stop after 70000 bytes each and the third brings the remaining
    // 60000, so resumes are due at 70000 and 140000, with three RETR in all.
    server.breakTransfersAfter(70000, 2);
    FtpClient ftp(settings());
    const QString local = dir.filePath("KORVA2.1.zip");
    // A stale file of the same name is replaced, not continued.
    QFile stale(local);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("velho");
    stale.close();

    EXPECT_EQ(ftp.download("update/KORVA2.1.zip", local, bytes.size()), bytes.size());
    EXPECT_EQ(readFile(local), bytes);
    const QList<QByteArray> commands = server.commands();
    EXPECT_TRUE(commands.contains("REST 70000"));
    EXPECT_TRUE(commands.contains("REST 140000"));
    EXPECT_EQ(commands.count("RETR update/KORVA2.1.zip"), 3);
}

TEST_F(FtpClientTest, ASessionClosedAfterTheLastByteCountsAsComplete)
{
    const QByteArray bytes = sample(500); // smaller than one kilobyte
    server.addFile("update/KORVA2.1.zip", bytes);
    // The 500 announced bytes arrive before the hang-up, so the download has to return the count
    // and not throw.
    server.hangUpAfterTransfers(true);
    FtpClient ftp(settings());
    const QString local = dir.filePath("KORVA2.1.zip");
    EXPECT_EQ(ftp.download("update/KORVA2.1.zip", local, 500), 500);
    EXPECT_EQ(readFile(local), bytes);
}

TEST_F(FtpClientTest, FailuresSayWhatWentWrong)
{
    FtpClient wrongPassword(settings("errada"));
    try {
        wrongPassword.connectToServer();
        // FAIL returns from the test and throws nothing, so the catch below cannot take it for the
        // expected error.
        FAIL() << "login accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains("recusou o usuário ou a senha")) << e.message().toStdString();
    }

    FtpClient ftp(settings());
    EXPECT_THROW(ftp.size("update/KORVA9.zip"), Error);
    EXPECT_THROW(ftp.download("update/KORVA9.zip", dir.filePath("KORVA9.zip"), 0), Error);

    // Every attempt breaks off before the first byte: nothing more comes, so it gives up.
    server.addFile("update/KORVA2.1.zip", sample(1000));
    server.breakTransfersAfter(0, 100);
    EXPECT_THROW(ftp.download("update/KORVA2.1.zip", dir.filePath("KORVA2.1.zip"), 1000), Error);

    FtpClient::Settings closed = settings();
    closed.port = 1; // nothing listens there for an unprivileged test
    FtpClient nobody(closed);
    try {
        nobody.connectToServer();
        FAIL() << "connected to nothing";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains("não foi possível conectar")) << e.message().toStdString();
    }
}
