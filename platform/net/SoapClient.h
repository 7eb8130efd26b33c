#pragma once

#include <QList>
#include <QPair>
#include <QString>

// SOAP 1.2 document-style calls over HttpClient: one envelope with the operation element in
// the service's namespace and one child per field, in order; the answer's "<operation>Result"
// text comes back. Transport errors, HTTP errors and SOAP faults raise Error with their text.
namespace SoapClient {

struct Call
{
    QString url;       // the service endpoint
    QString nameSpace; // the service's namespace URI
    QString action;    // the SOAP action, sent as the content type's action parameter
    QString operation;
    QList<QPair<QString, QString>> fields;
    QString caBundleFile; // authorities trusted besides the system's store
    int timeoutMs = 60000;
};

QByteArray envelope(const Call &call);
// The text of the operation's result element in a SOAP answer; raises Error with the fault's
// reason for a fault, and when the answer holds no result.
QString resultOf(const QByteArray &answer, const QString &operation);
QString call(const Call &call);

} // namespace SoapClient
