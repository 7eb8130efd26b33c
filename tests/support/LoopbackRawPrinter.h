#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

// A network printer's raw port on 127.0.0.1 (a free port): accepts one connection and keeps
// every byte it got until the peer closes.
class LoopbackRawPrinter
{
public:
    LoopbackRawPrinter();
    ~LoopbackRawPrinter();
    LoopbackRawPrinter(const LoopbackRawPrinter &) = delete;
    LoopbackRawPrinter &operator=(const LoopbackRawPrinter &) = delete;

    quint16 port() const { return m_port; }
    // Waits for the connection to close and gives what came.
    QByteArray received();
    // Whether anything connected to print, without waiting for it.
    bool contacted() const;

private:
    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_contacted{false};
    QByteArray m_received;
};
