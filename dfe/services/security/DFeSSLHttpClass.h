#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class TDFeSSL;

// Base of the HTTPS transports, and the transport in force while the facade's choice is
// "none" (it refuses to send). A transport posts one SOAP envelope and returns the answer
// body byte for byte; it reads the facade's settings (certificate, proxy, time-out,
// protocol) when the exchange is prepared.
class TDFeSSLHttpClass
{
public:
    explicit TDFeSSLHttpClass(TDFeSSL *ADFeSSL);
    virtual ~TDFeSSLHttpClass();
    TDFeSSLHttpClass(const TDFeSSLHttpClass &) = delete;
    TDFeSSLHttpClass &operator=(const TDFeSSLHttpClass &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLHttpClass"); }
    // A new transport of the same kind over the facade (for a send on a worker thread).
    virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL *ADFeSSL) const;

    // HTTP status and the transport's own error code of the last exchange.
    virtual int GetHTTPResultCode() const { return 0; }
    virtual int GetInternalErrorCode() const { return 0; }

    // Reads the facade's settings into the request to be made.
    virtual void ConfigurarHTTP(const QString &AURL, const QString &ASoapAction,
                                const QString &AMimeType);
    // Posts and returns the answer body: ConfigurarHTTP, then Executar (the base refuses).
    virtual QByteArray Enviar(const QByteArray &ConteudoXML, const QString &AURL,
                      const QString &ASoapAction, const QString &AMimeType);
    // The exchange prepared by ConfigurarHTTP; it no longer reads the facade, so a worker
    // thread can run it after the caller has given up.
    virtual QByteArray Executar(const QByteArray &ConteudoXML);
    // Breaks off an exchange in progress; may be called from another thread.
    virtual void Abortar() {}

protected:
    TDFeSSL *FpDFeSSL;
};
