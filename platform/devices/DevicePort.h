#pragma once

#include <QByteArray>
#include <QString>

// A printer port as the settings name it, opened for writing raw bytes. The names a Windows
// workstation uses map to this system's devices:
//   "LPT1".."LPT9"  -> /dev/lp0 .. /dev/lp8
//   "COM1".."COM99" -> /dev/ttyS0 .. /dev/ttyS98
//   "USB"           -> /dev/usb/lp0 (the first USB printer)
//   "host:port"     -> a TCP connection (a network printer's raw port, 9100 as a rule)
//   anything else   -> a path: a device under /dev must exist; any other file is created
//                      when missing and written at its end, so a file collects every job.
// A port that cannot be opened means the printer is off, unplugged or out of paper.
class DevicePort
{
public:
    enum class Kind { File, Device, Tcp };

    struct Target
    {
        Kind kind = Kind::File;
        QString path; // file or device path; the host for Tcp
        quint16 port = 0;
    };

    // What a port name stands for here.
    static Target resolve(const QString &name);

    DevicePort() = default;
    ~DevicePort();
    DevicePort(const DevicePort &) = delete;
    DevicePort &operator=(const DevicePort &) = delete;

    // False when the port cannot be opened or another job holds it; errorText() tells why.
    bool open(const QString &name);
    bool isOpen() const { return m_fd >= 0; }
    // Writes every byte or fails; false when the port is not open or the write fails.
    bool write(const QByteArray &bytes);
    void close();
    QString errorText() const { return m_error; }

    // Whether the port opens now (it is closed again at once).
    static bool answers(const QString &name);

    // How long a network printer may take to accept the connection and each write.
    static int timeoutMs;

private:
    bool openTcp(const Target &target);
    int m_fd = -1;
    QString m_error;
};
