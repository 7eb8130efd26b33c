#pragma once

#include "support/LoopbackTlsServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// A tax authority's web services for the tests of the fiscal conversations: an HTTPS server
// on 127.0.0.1 with the test authority's server certificate that requires a client
// certificate from that authority (the company certificate of TestPki). Each service has
// its own path ("/NfeStatusServico") and answers from its own queue of canned SOAP
// answers, in order; a service whose queue is empty answers HTTP 500. The contingency
// services (SVC) answer apart, under their names ("SVC-AN/NfeAutorizacao"). The canned
// answers are the files of tests/fixtures/fiscal/sefaz, written from the official answer schemas.
class FakeTaxAuthority
{
public:
    FakeTaxAuthority();
    ~FakeTaxAuthority();
    FakeTaxAuthority(const FakeTaxAuthority &) = delete;
    FakeTaxAuthority &operator=(const FakeTaxAuthority &) = delete;

    // Queues answers of a service, each a fixture file name ("status-107.xml").
    void queue(const QString &service, const QStringList &answerFiles);
    // Queues one answer given as it is.
    void queueBody(const QString &service, const QByteArray &body, int status = 200);
    // From now on, a service whose queue is empty answers as a working authority does: the
    // status service that it is in operation (107), the authorisation of a document sent
    // alone (synchronous) with its verdict at once: authorised (100) under the key and digest
    // the document carries when its own rules pass, else refused with the first rule it
    // breaks. For a program that runs apart from the test, whose documents' keys the test
    // cannot name beforehand.
    void answerAsAnAuthority() { m_comoAutoridade = true; }

    // What a service received, in order.
    QList<LoopbackTlsServer::Request> received(const QString &service) const;
    // Everything received, in order.
    QList<LoopbackTlsServer::Request> received() const;
    int failedHandshakes() const { return m_server.failedHandshakes(); }

    static QByteArray path(const QString &service);
    QString url(const QString &service) const;

    // A service address table that sends every service, of both models, every state and
    // authority and both environments, here; namespaces and actions as most authorisers
    // publish them.
    QString serviceTable() const;
    // Writes the table as a file (for the configuration's IniServicos).
    void writeServiceTable(const QString &file) const;

    // The text of a fixture answer; empty when there is no such file.
    static QByteArray answerFile(const QString &name);
    static QString fixturesFolder();

    // The service names of the table ("NfeStatusServico", "RecepcaoEvento", ...).
    static QStringList services();

    // What the authority's own rules find in the documents sent for authorisation, each line
    // naming its document (and its item); empty when every document passes. The authority
    // runs them on every document it receives: a test ends failed when one of them would be
    // refused, unless it says it sends such a document on purpose.
    QStringList documentFindings() const;
    static QStringList findingsOfDocuments(const QByteArray &body);
    void expectRefusableDocuments() { m_refusableExpected = true; }

private:
    LoopbackTlsServer::Answer next(const QString &service, const LoopbackTlsServer::Request &request);
    static QByteArray verdict(const QByteArray &request);

    std::shared_ptr<std::mutex> m_lock;
    bool m_refusableExpected = false;
    bool m_comoAutoridade = false;
    QMap<QString, QList<LoopbackTlsServer::Answer>> m_queues;
    // Last, so that it stops serving before the queues go.
    LoopbackTlsServer m_server;
};
