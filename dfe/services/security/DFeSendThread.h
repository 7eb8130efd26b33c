#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <thread>

class TDFeSSL;
class TDFeSSLHttpClass;

// One send on a worker thread, for sends with a hard deadline: the caller polls Done and may
// give up (Abort), leaving the worker to end on its own. The worker owns its transport and
// shares the facade's send lock, so it never touches the facade after it was started and
// may outlive it.
class TDFeSendThread
{
public:
    // The transport is prepared here, on the caller's thread, from the facade's settings;
    // the worker then only runs the exchange. Raises "TDFeSendThread, parâmetros
    // inválidos" without facade, XML or URL.
    TDFeSendThread(TDFeSSL *ADFeSSL, std::unique_ptr<TDFeSSLHttpClass> SSLHttp,
                   std::shared_ptr<std::mutex> SendLock, const QByteArray &AConteudoXML,
                   const QString &AURL, const QString &ASoapAction, const QString &AMimeType);
    // Waits for the worker unless it was abandoned.
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread &) = delete;
    TDFeSendThread &operator=(const TDFeSendThread &) = delete;

    QByteArray Response() const;
    QString ExceptMessage() const;
    // The worker ended, or an answer or an error is there.
    bool Done() const;
    // Gives the send up: the exchange is broken off and the worker frees itself when it ends.
    void Abort();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
