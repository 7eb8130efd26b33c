#include "support/LoopbackTlsServer.h"

#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Set in the copy of this program that runs inside a network namespace of its own.
const char *const kInside = "BRENTA_TEST_PROBE_INSIDE";

} // namespace

TEST(ConnectionProbe, AHostThatNeverAnswersIsGivenUpAtTheLimit)
{
    FullBacklogPort mudo;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(HttpClient::canConnect(mudo.url(), 1000));
    EXPECT_GE(relogio.elapsed(), 900);
    // The system's connection attempt would go on for minutes; room for a loaded machine.
    EXPECT_LT(relogio.elapsed(), 5000);
}

// A machine whose name server takes the questions and never answers: the system's resolver
// would try twice for five seconds each; the probe gives up at its own limit all the same.
TEST(ConnectionProbe, ANameServerThatNeverAnswersIsGivenUpAtTheLimit)
{
    if (qEnvironmentVariableIsSet(kInside)) {
        // Inside: the name server of resolv.conf is this silent socket.
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(udp, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_FALSE(HttpClient::canConnect(QStringLiteral("http://fabricante.exemplo.com.br/"),
                                            1000));
        const qint64 levou = relogio.elapsed();
        ::close(udp);
        EXPECT_GE(levou, 900);
        EXPECT_LT(levou, 4000);
        return;
    }
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (unshare.isEmpty() || ip.isEmpty())
        GTEST_SKIP() << "sem unshare ou ip nesta máquina";
    QTemporaryDir dir;
    const QString resolv = dir.filePath(QStringLiteral("resolv.conf"));
    {
        QFile f(resolv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nameserver 127.0.0.1\n");
    }
    QProcess dentro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kInside), QStringLiteral("1"));
    // The copy runs this one case, whatever shard of the cases this process runs.
    for (const char *name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE",
                             "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(name));
    dentro.setProcessEnvironment(env);
    dentro.setProcessChannelMode(QProcess::MergedChannels);
    dentro.start(unshare,
                 {QStringLiteral("-rmn"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount --bind \"$0\" /etc/resolv.conf && \"$1\" link set lo up "
                                 "|| exit 77; exec \"$2\" "
                                 "--gtest_filter=ConnectionProbe.ANameServerThatNeverAnswers*"),
                  resolv, ip, QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(dentro.waitForFinished(60000));
    const QByteArray saida = dentro.readAll();
    if (dentro.exitCode() == 77 || saida.contains("unshare failed")
        || saida.contains("unshare: "))
        GTEST_SKIP() << "esta máquina não permite um espaço de rede próprio: "
                     << saida.toStdString();
    EXPECT_EQ(dentro.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
}
