#pragma once

#include "LoopbackTlsServer.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// Both SMS providers' SOAP services on one loopback HTTPS server: each operation answers the
// canned envelope of tests/fixtures/sms with its result ("OK" unless set), or a SOAP fault;
// every call is recorded with its action and fields in order. The constructor points the
// workstation's SMS settings (ConfigCaminhos.ini of the program folder) at it.
class FakeSmsProviders
{
public:
    static constexpr char kNamespaceA[] = "https://sms.example.com/reluzcap/wsreluzcap";
    static constexpr char kNamespaceB[] = "https://smsdigital.example.com/";

    explicit FakeSmsProviders(const QString &programFolder);

    struct Call
    {
        QByteArray path;
        QString action;
        QString operation;
        QList<QPair<QString, QString>> fields;
        QString field(const QString &name) const;
    };
    void result(const QString &operation, const QString &value);
    void fault(const QString &operation);
    QList<Call> calls() const;

private:
    loopback::HttpAnswer answer(const LoopbackTlsServer::Request &request);
    mutable std::mutex m_mutex;
    QMap<QString, QString> m_results;
    QStringList m_faults;
    QList<Call> m_calls;
    std::unique_ptr<LoopbackTlsServer> m_server;
};
