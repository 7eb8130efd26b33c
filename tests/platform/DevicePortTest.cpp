/*
 * Checks how port names turn into devices, files or network addresses, and what reaches the other
 * end once a job is written. Files in a temporary folder and a listening socket on the loopback
 * address stand in for printers, so the bytes sent can be read back and compared. The Mp2032 calls
 * share one open port and one configured model, so their order within the test matters.
 */
#include "support/Printers.h"

#include "platform/devices/DevicePort.h"
#include "platform/devices/Mp2032.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that can't be opened reads as empty, which then fails the comparison with the expected
// bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A network printer's raw port on 127.0.0.1: accepts one connection and keeps what it got.
class LoopbackPrinter
{
public:
    // The port number is left at zero, so the system picks a free one and getsockname tells which.
    // Listening starts before the thread does, so a client may connect before accept is reached.
    LoopbackPrinter()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        ::listen(m_listen, 1);
        m_thread = std::thread([this] {
            const int c = ::accept(m_listen, nullptr, nullptr);
            char buf[4096];
            // Reads until the client closes its end, so a job that arrives in several pieces is
            // still kept whole.
            for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;)
                m_received.append(buf, n);
            ::close(c);
        });
    }
    // The join returns only after a client has connected and closed, so each test that makes a
    // printer must also connect to it.
    ~LoopbackPrinter()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    // Waiting for the thread to end makes the buffer complete and lets it be read without a lock.
    // Call it once: a second join on the same thread throws.
    QByteArray received()
    {
        m_thread.join();
        return m_received;
    }
    quint16 port() const { return m_port; }

private:
    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};

} // namespace

// Windows counts its ports from one and the device files from zero: LPT3 becomes lp2 and COM12
// becomes ttyS11. COM0 has no device before the first, so it is taken as a file name. Case doesn't
// matter.
TEST(DevicePort, MapsTheWindowsPortNamesToThisSystemsDevices)
{
    using K = DevicePort::Kind;
    struct Case
    {
        const char *name;
        K kind;
        const char *path;
        quint16 port;
    } cases[] = {
        {"LPT1", K::Device, "/dev/lp0", 0},
        {"lpt3", K::Device, "/dev/lp2", 0},
        {"COM1", K::Device, "/dev/ttyS0", 0},
        {"COM12", K::Device, "/dev/ttyS11", 0},
        {"USB", K::Device, "/dev/usb/lp0", 0},
        {"/dev/ttyUSB0", K::Device, "/dev/ttyUSB0", 0},
        {"/tmp/etq.txt", K::File, "/tmp/etq.txt", 0},
        {"192.168.0.50:9100", K::Tcp, "192.168.0.50", 9100},
        {"impressora-caixa:9100", K::Tcp, "impressora-caixa", 9100},
        // A Windows path is a file name here, not a host and port.
        {"c:\\temp\\etq.txt", K::File, "c:\\temp\\etq.txt", 0},
        {"COM0", K::File, "COM0", 0},
    };
    for (const Case &c : cases) {
        const DevicePort::Target t = DevicePort::resolve(c.name);
        EXPECT_EQ(t.kind, c.kind) << c.name;
        EXPECT_EQ(t.path, QString::fromLatin1(c.path)) << c.name;
        EXPECT_EQ(t.port, c.port) << c.name;
    }
}

TEST(DevicePort, AFileCollectsEveryJobAndAMissingDeviceDoesNotAnswer)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("cupom.txt");
    // Each job opens the port anew, so the second must add to the file and not replace it.
    for (const char *job : {"primeiro\n", "segundo\n"}) {
        DevicePort port;
        ASSERT_TRUE(port.open(file));
        EXPECT_TRUE(port.write(job));
    }
    EXPECT_EQ(readAll(file), QByteArray("primeiro\nsegundo\n"));

    // The port is held by one job at a time.
    {
        DevicePort first;
        ASSERT_TRUE(first.open(file));
        DevicePort second;
        EXPECT_FALSE(second.open(file));
        EXPECT_TRUE(second.errorText().contains(QStringLiteral("em uso")));
    }
    EXPECT_TRUE(DevicePort::answers(file));

    EXPECT_FALSE(DevicePort::answers("/dev/brenta-nenhuma-impressora"));
    // A file port needs its folder to exist.
    EXPECT_FALSE(DevicePort::answers(dir.filePath("pasta-que-nao-existe/cupom.txt")));
    DevicePort closed;
    EXPECT_FALSE(closed.write("x"));
}

TEST(DevicePort, WritesToANetworkPrinterAndReportsOneThatIsOff)
{
    LoopbackPrinter printer;
    {
        // The port goes out of scope before received() is called, since the printer's thread reads
        // on until the connection closes.
        DevicePort port;
        ASSERT_TRUE(port.open(QStringLiteral("127.0.0.1:%1").arg(printer.port())));
        EXPECT_TRUE(port.write("linha\n"));
    }
    EXPECT_EQ(printer.received(), QByteArray("linha\n"));

    // A port nobody listens on: the printer is off.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    // The number was just given out as free and nothing listens on it, so the connection is
    // refused.
    const quint16 unused = ntohs(a.sin_port);
    ::close(s);
    DevicePort off;
    EXPECT_FALSE(off.open(QStringLiteral("127.0.0.1:%1").arg(unused)));
    EXPECT_FALSE(off.errorText().isEmpty());
}

TEST(Mp2032, WritesEscPosForTheLibrarysCalls)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mp2500.prn");
    EXPECT_EQ(Mp2032::ConfiguraModeloImpressora(8), 1);
    EXPECT_EQ(Mp2032::ConfiguraModeloImpressora(99), 0);
    // The refused model 99 leaves the earlier 8 in place.
    EXPECT_EQ(Mp2032::modeloConfigurado(), 8);
    // Nothing is open yet.
    EXPECT_EQ(Mp2032::FormataTX("x", 2, 0, 0, 0, 0), 0);
    EXPECT_EQ(Mp2032::FechaPorta(), 0);

    ASSERT_EQ(Mp2032::IniciaPorta(file.toLocal8Bit()), 1);
    EXPECT_EQ(Mp2032::FormataTX("Normal\n", 2, 0, 0, 0, 0), 1);
    EXPECT_EQ(Mp2032::FormataTX("Tudo\n", 1, 1, 1, 1, 1), 1);
    // Out-of-range arguments give -2, unlike the 0 of a port that isn't open, and they add nothing
    // to the expected bytes below.
    EXPECT_EQ(Mp2032::FormataTX("x", 4, 0, 0, 0, 0), -2);
    EXPECT_EQ(Mp2032::FormataTX("x", 2, 0, 2, 0, 0), -2);
    EXPECT_EQ(Mp2032::AcionaGuilhotina(0), 1);
    EXPECT_EQ(Mp2032::AcionaGuilhotina(1), 1);
    EXPECT_EQ(Mp2032::AcionaGuilhotina(5), -2);
    EXPECT_EQ(Mp2032::FechaPorta(), 1);

    // The setup commands come first, once. Each text is then wrapped in its own print mode and a
    // return to mode 00, so no style leaks into the next text. The four styles add up to 0xa9. The
    // cutter's argument is turned round: 0 sends 1d5601 and 1 sends 1d5600.
    const QByteArray expected = QByteArray::fromHex("1b40" "1b7410")
                                + QByteArray::fromHex("1b2100") + "Normal\n" + QByteArray::fromHex("1b2100")
                                // font B, bold, double width and underline: 0x01|0x08|0x20|0x80
                                + QByteArray::fromHex("1b21a9") + "Tudo\n" + QByteArray::fromHex("1b2100")
                                + QByteArray::fromHex("1d5601") + QByteArray::fromHex("1d5600");
    EXPECT_EQ(readAll(file).toHex(' '), expected.toHex(' '));

    EXPECT_EQ(Mp2032::IniciaPorta("/dev/brenta-nenhuma-impressora"), 0);
}
