// A connection that cannot be made says why, in Portuguese, and a server that does not answer
// is given up within seconds.
#include "StartupFixture.h"

#include "data/DMServer.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/AppLifecycle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using FirebirdConnect::Fault;

namespace {

// A listening socket on 127.0.0.1 that never accepts: with room in its queue the engine's
// request is taken and never answered; with the queue full the connection itself hangs.
class SilentServer
{
public:
    // The bind address leaves the port at zero, so the kernel picks a free one and getsockname
    // reads it back into m_port. No call here is checked.
    explicit SilentServer(bool fullQueue)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        // A backlog of 0 still leaves room for about one pending connection on Linux, so the
        // fillers below are needed to use it up. With 16 the test's single client always fits.
        listen(m_fd, fullQueue ? 0 : 16);
        socklen_t size = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &size);
        m_port = ntohs(a.sin_port);
        // Runs only for the full queue. The sockets are non-blocking because a connect that finds
        // the queue full would otherwise stall this constructor.
        for (int i = 0; fullQueue && i < 3; ++i) {
            const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
            // The fillers stay open until the destructor, since closing one could give its place
            // in the queue back.
            m_fillers.push_back(c);
        }
    }
    ~SilentServer()
    {
        for (int c : m_fillers)
            ::close(c);
        ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// Binds a port chosen by the kernel, notes its number and closes it without ever listening, so a
// connection to that number is refused at once instead of hanging.
int closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Another program that keeps the database file open with its own embedded engine.
class OtherProgram
{
public:
    // Returns once the query's own answer has come back, which proves that isql has the database
    // attached and not merely that the process started. It gives up after about 30 seconds, and
    // holdsIt() then tells the caller which of the two happened.
    explicit OtherProgram(const QString &file)
    {
        m_isql.start(QStringLiteral("isql-fb"), {"-user", "SYSDBA", "-q", file});
        m_isql.waitForStarted();
        m_isql.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
        QElapsedTimer t;
        t.start();
        // Output can arrive in pieces, so it is gathered in m_output and the whole is searched
        // each time.
        while (!m_output.contains("ABERTO") && t.elapsed() < 30000) {
            m_isql.waitForReadyRead(1000);
            m_output += m_isql.readAll();
        }
    }
    // Asks isql to leave and closes its input, so that it lets go of the file in the normal way.
    // It is killed only after 10 seconds, and the last wait makes sure the process is gone before
    // QProcess is destroyed.
    ~OtherProgram()
    {
        m_isql.write("QUIT;\n");
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(10000))
            m_isql.kill();
        m_isql.waitForFinished();
    }
    bool holdsIt() const { return m_output.contains("ABERTO"); }

private:
    QProcess m_isql;
    QByteArray m_output;
};

// Turns the exception into a return value that a table of cases can compare. A connection that
// succeeds gives Fault::Other and "(conectou)", which match no case in the table, so an unexpected
// success fails too.
Fault faultOfCheck(const QString &database, QString *message)
{
    const ConnectionParams p = TDMServer::firebirdDefaults();
    try {
        FirebirdConnect::check(database, p.user, p.password, 1);
    } catch (const FirebirdConnect::ConnectionError &e) {
        *message = e.message();
        return e.fault();
    }
    *message = QStringLiteral("(conectou)");
    return Fault::Other;
}

} // namespace

TEST(ConnectionFaults, EachFaultIsToldApartAndAServerThatDoesNotAnswerIsGivenUpInSeconds)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString busy = dir.filePath("OCUPADO.FDB");
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), busy));
    // Declared after the folder and therefore destroyed before it, so isql has released the file
    // when the folder goes.
    OtherProgram other(busy);
    ASSERT_TRUE(other.holdsIt());
    const SilentServer silent(false);
    const SilentServer fullQueue(true);

    struct Case
    {
        QString database;
        Fault fault;
        QString says;
    };
    const QString missing = dir.filePath("NAO_EXISTE.FDB");
    // The last three cases are the three ways a server can fail to answer: the port refuses, the
    // request is taken and left unanswered, or the connection itself never completes. All must end
    // in the same fault.
    const Case cases[] = {
        {missing, Fault::FileMissing,
         "O arquivo do banco de dados não foi encontrado:\n" + missing},
        {busy, Fault::FileInUse, "O banco de dados está aberto em outro programa:\n" + busy},
        {QStringLiteral("127.0.0.1/%1:/dados/KORVA.FDB").arg(closedPort()),
         Fault::ServerUnreachable, "O servidor do banco de dados não respondeu: 127.0.0.1"},
        {QStringLiteral("127.0.0.1/%1:/dados/KORVA.FDB").arg(silent.port()),
         Fault::ServerUnreachable, "O servidor do banco de dados não respondeu: 127.0.0.1"},
        {QStringLiteral("inet://127.0.0.1:%1//dados/KORVA.FDB").arg(fullQueue.port()),
         Fault::ServerUnreachable,
         QStringLiteral("não respondeu: 127.0.0.1, porta %1").arg(fullQueue.port())},
    };
    for (const Case &c : cases) {
        QElapsedTimer took;
        took.start();
        QString message;
        EXPECT_EQ(faultOfCheck(c.database, &message), c.fault) << c.database.toStdString();
        EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
        // The limit of 5 seconds holds for each case by itself, since the timer starts anew with
        // each one.
        EXPECT_LT(took.elapsed(), 5000) << c.database.toStdString();
    }

    // Several workstations need the server, and the message says how to reach it.
    QString message;
    // The fault was compared in the loop above, so only the text matters here.
    faultOfCheck(busy, &message);
    EXPECT_TRUE(message.contains("firebird3.0-server")) << message.toStdString();
    EXPECT_TRUE(message.contains("192.168.1.2/3050:" + busy)) << message.toStdString();

    // A server that refuses the login is told by the engine's code.
    const DatabaseError refused("Your user name and password are not defined.", {335544472L},
                                -902);
    // The error is built by hand, so this needs no running server that refuses a login.
    EXPECT_EQ(FirebirdConnect::faultOf(refused), Fault::Login);
    EXPECT_TRUE(FirebirdConnect::faultMessage(Fault::Login, "servidor:/dados/K.FDB", refused)
                    .startsWith("O servidor do banco de dados recusou o usuário ou a senha."));
}

TEST(ConnectionFaults, ADatabaseStringNamesAServerOnlyWithAHostBeforeThePath)
{
    struct Case
    {
        const char *database;
        const char *host; // empty: a file of the embedded engine
        int port;
    };
    const Case cases[] = {
        {"/dados/KORVA.FDB", "", 0},
        {"KORVA.FDB", "", 0},
        {"dados/KORVA.FDB", "", 0},
        {"C:\\Korva\\DB\\KORVA.FDB", "", 0},
        {"localhost:/dados/KORVA.FDB", "localhost", 3050},
        {"192.168.1.2/3051:C:\\Korva\\DB\\KORVA.FDB", "192.168.1.2", 3051},
        {"[::1]/3052:/dados/KORVA.FDB", "::1", 3052},
        {"inet://servidor:3053//dados/KORVA.FDB", "servidor", 3053},
        {"inet://servidor/C:\\KORVA.FDB", "servidor", 3050},
    };
    for (const Case &c : cases) {
        const auto server = FirebirdConnect::serverOf(QString::fromLatin1(c.database));
        // The first character of an empty host is the terminating zero, so the cases with ""
        // expect no server at all.
        EXPECT_EQ(server.has_value(), *c.host != 0) << c.database;
        if (server) {
            EXPECT_EQ(server->host, QString::fromLatin1(c.host)) << c.database;
            EXPECT_EQ(server->port, c.port) << c.database;
        }
    }
}

class ConnectionFaultsAtStart : public StartupTest
{
};

TEST_F(ConnectionFaultsAtStart, ADatabaseHeldByAnotherProgramSaysSoAndHowToShareItWithoutAskingWhereItIs)
{
    // The test's own connection has to let go of the file first, or isql could not open it.
    db().releaseThreadConnection();
    OtherProgram other(m_databasePath);
    ASSERT_TRUE(other.holdsIt());
    startMainWindow();
    EXPECT_EQ(windowMessages,
              QStringList{"Atenção...Não foi possível conectar ao Banco de Dados."});
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("O banco de dados está aberto em outro programa:\n"
                                                + m_databasePath))
        << messages->texts()[0].toStdString();
    EXPECT_TRUE(messages->texts()[0].contains("servidor Firebird"));
    // The message is the only dialog: no window asked for the database's location.
    EXPECT_EQ(dialogs, QStringList{"frmMensagem"});
    EXPECT_TRUE(AppLifecycle::terminated());
}
