/*
 * One exchange runs on a std::thread whose lambda holds its own shared_ptr to the State, so the
 * state lives as long as the worker or the owner needs it. The constructor configures the
 * transport before the thread starts; run then stores answer and error, and the owner polls Done
 * and reads them under the mutex.
 */
#include "dfe/services/security/DFeSendThread.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSLHttpClass.h"

#include <atomic>

struct TDFeSendThread::State
{
    std::unique_ptr<TDFeSSLHttpClass> http;
    std::shared_ptr<std::mutex> sendLock;
    QByteArray xml;

    mutable std::mutex mutex; // guards response and exceptMessage
    QByteArray response;
    QString exceptMessage;
    // False from the worker's start until Executar has returned or thrown; Abort calls Abortar
    // only while it is false.
    std::atomic<bool> httpDone{true};
    std::atomic<bool> terminated{false};

    void run()
    {
        httpDone = false;
        QByteArray answer;
        QString error;
        try {
            // Held for the whole exchange, so sends sharing this mutex go one at a time.
            std::lock_guard<std::mutex> send(*sendLock);
            answer = http->Executar(xml);
        } catch (const Error &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        httpDone = true;
        {
            std::lock_guard<std::mutex> lock(mutex);
            response = answer;
            exceptMessage = error;
        }
        // Set last, so whoever sees it finds the result stored, even when answer and error are
        // both empty.
        terminated = true;
    }
};

TDFeSendThread::TDFeSendThread(TDFeSSL *ADFeSSL, std::unique_ptr<TDFeSSLHttpClass> SSLHttp,
                               std::shared_ptr<std::mutex> SendLock,
                               const QByteArray &AConteudoXML, const QString &AURL,
                               const QString &ASoapAction, const QString &AMimeType)
{
    if (!ADFeSSL || !SSLHttp || !SendLock || AConteudoXML.isEmpty() || AURL.isEmpty())
        throw ETucaDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    m_state = std::make_shared<State>();
    m_state->http = std::move(SSLHttp);
    m_state->sendLock = std::move(SendLock);
    m_state->xml = AConteudoXML;
    try {
        m_state->http->ConfigurarHTTP(AURL, ASoapAction, AMimeType);
    } catch (const Error &e) {
        m_state->exceptMessage = e.message();
        // No worker is started, so Done is true at once and ExceptMessage tells why.
        m_state->terminated = true;
        return;
    }
    m_thread = std::thread([state = m_state] { state->run(); });
}

TDFeSendThread::~TDFeSendThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

QByteArray TDFeSendThread::Response() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->response;
}

QString TDFeSendThread::ExceptMessage() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->exceptMessage;
}

bool TDFeSendThread::Done() const
{
    if (m_state->terminated)
        return true;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return !m_state->response.isEmpty() || !m_state->exceptMessage.isEmpty();
}

void TDFeSendThread::Abort()
{
    if (!m_state->httpDone.exchange(true))
        m_state->http->Abortar();
    // Once detached the thread is no longer joinable, so the destructor does not wait.
    if (m_thread.joinable())
        m_thread.detach();
}
