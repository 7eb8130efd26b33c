/*
 * Checks what TDadosPC_Net reports about the machine: its external address and reverse name, taken
 * from an HTTP service, and its names, folders, network card and disks, taken from the system. The
 * fixture points the program folder at a temporary directory, and useService writes the service's
 * URL to the ini file there. Each test therefore prepares the loopback server's answers and the
 * URL first and queries pc afterwards.
 */
#include "support/LoopbackHttpServer.h"
#include "support/Printers.h"

#include "platform/os/DadosPC_Net.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A workstation whose external-address service is a loopback server of the test.
class Workstation : public ::testing::Test
{
protected:
    // The program folder is global to the process, so TearDown sets it back to empty before the
    // temporary directory is removed.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramFolder::setPath(m_dir.path());
    }
    void TearDown() override { ProgramFolder::setPath(QString()); }

    // May be called again within a test: the next query on the same pc object uses the new URL.
    void useService(const QString &url)
    {
        GravarValorIni(m_dir.filePath("ConfigCaminhos.ini"), "Internet",
                       "ServicoIpExternoDetalhado", url);
    }

    QTemporaryDir m_dir;
    LoopbackHttpServer server;
    TDadosPC_Net pc;
};

} // namespace

TEST_F(Workstation, ExternalAddressAndReverseNameComeFromTheFieldsOfTheAnswer)
{
    server.answer("/ip", 200, "OK;203.0.113.7;host7.example.net;BR");
    server.answer("/inicio", LoopbackHttpServer::Answer{
                                 301, "", {"Location: " + server.url("/ip").toLatin1()}});
    useService(server.url("/inicio"));
    EXPECT_EQ(pc.IpExterno(), "203.0.113.7");
    EXPECT_EQ(pc.IpReverso(), "host7.example.net");

    // The service sees the browser-like user agent on every request, redirects included.
    const auto requests = server.requests();
    // Two queries, each going to /inicio and then redirected to /ip, make four requests. The
    // second query asks the service again instead of reusing the first answer.
    ASSERT_EQ(requests.size(), 4);
    for (const auto &r : requests)
        EXPECT_EQ(r.headers.value("user-agent"),
                  "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; SV1; .NET CLR 1.1.4322; "
                  "InfoPath.1)");
}

TEST_F(Workstation, AnswersWithoutTheSeparatorsGiveEmptyTexts)
{
    server.answer("/sem", 200, "203.0.113.7");
    // One semicolon is not enough: the address must also have one after it, so this gives an empty
    // text and not 203.0.113.7.
    server.answer("/um", 200, "x;203.0.113.7");
    useService(server.url("/sem"));
    EXPECT_EQ(pc.IpExterno(), "");
    EXPECT_EQ(pc.IpReverso(), "");
    useService(server.url("/um"));
    EXPECT_EQ(pc.IpExterno(), "");
}

TEST_F(Workstation, AFailedRequestIsErroIpForTheAddressAndAnErrorForTheReverseName)
{
    // The body holds well-formed fields on purpose, to show that the status 500 alone makes the
    // request fail.
    server.answer("/falha", 500, ";203.0.113.7;host;");
    useService(server.url("/falha"));
    EXPECT_EQ(pc.IpExterno(), "ERRO_IP");
    EXPECT_THROW(pc.IpReverso(), Error);

    useService(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    EXPECT_EQ(pc.IpExterno(), "ERRO_IP");
    EXPECT_THROW(pc.IpReverso(), Error);

    useService(QString()); // no service set
    EXPECT_EQ(pc.IpExterno(), "ERRO_IP");
}

TEST_F(Workstation, NamesFoldersAndCard)
{
    EXPECT_FALSE(pc.Computador().isEmpty());
    EXPECT_FALSE(pc.Usuario().isEmpty());
    EXPECT_TRUE(pc.PastaTemp().endsWith('/'));
    EXPECT_TRUE(QDir(pc.PastaTemp()).exists());
    EXPECT_EQ(pc.IpLocal(), PegaIpLocal());
    const QString mac = pc.MAC();
    if (!mac.isEmpty()) { // a machine may have no card besides the loopback
        // Six pairs of uppercase hexadecimal digits joined by hyphens.
        EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2}-){5}[0-9A-F]{2}$").match(mac).hasMatch())
            << mac.toStdString();
    }
}

TEST_F(Workstation, DiskSerialAndSizesOfTheSystemDrive)
{
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(pc.SeriaDiscoC("C:")).hasMatch());
    EXPECT_EQ(pc.SeriaDiscoC("C"), SerialVolumeDisco("C"));
    // A drive letter that does not exist gives eight zeros, the same length as a real serial.
    EXPECT_EQ(pc.SeriaDiscoC("Q"), "00000000");

    const qint64 total = pc.TamanhoDisco("C");
    const qint64 free = pc.TamanhoDiscoLivre("C:\\");
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);
    EXPECT_GE(pc.TamanhoDiscoOcupado("C"), 0);

    // Two different failures: an unknown drive gives -1, an empty name gives 0.
    EXPECT_EQ(pc.TamanhoDisco("Z"), -1);     // no such drive
    EXPECT_EQ(pc.TamanhoDiscoLivre("Z"), -1);
    EXPECT_EQ(pc.TamanhoDisco(""), 0);       // the query itself fails
}
