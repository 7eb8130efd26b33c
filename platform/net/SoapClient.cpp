/*
 * Makes a web service call in three steps: the operation and its fields become an XML envelope,
 * HttpClient posts it, and the body that comes back is scanned for the result element or a fault.
 * Building and scanning do no network work and share no state, so each can be used alone. Failures
 * found in the answer leave as Error, with the most telling text at hand.
 */
#include "platform/net/SoapClient.h"

#include "platform/Exceptions.h"
#include "platform/net/HttpClient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
}

QByteArray SoapClient::envelope(const Call &call)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kSoap12, QStringLiteral("soap12"));
    w.writeStartElement(kSoap12, QStringLiteral("Envelope"));
    w.writeStartElement(kSoap12, QStringLiteral("Body"));
    // Declared just before the operation element, so that element and its fields are written
    // without a prefix while Envelope and Body keep soap12.
    w.writeDefaultNamespace(call.nameSpace);
    w.writeStartElement(call.nameSpace, call.operation);
    for (const auto &[name, value] : call.fields)
        w.writeTextElement(call.nameSpace, name, value);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QString SoapClient::resultOf(const QByteArray &answer, const QString &operation)
{
    // Operation "Consulta" looks for "ConsultaResult". Names are compared without their prefix or
    // namespace, so the prefixes a server picks do not matter.
    const QString resultName = operation + QStringLiteral("Result");
    QXmlStreamReader r(answer);
    QString faultText;
    bool inFault = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringView name = r.name();
        // Once a fault has begun, a result element no longer counts. "Text" is the reason in SOAP
        // 1.2 and "faultstring" in 1.1, so a server that answers in the older version is
        // understood too.
        if (name == QLatin1String("Fault")) {
            inFault = true;
        } else if (inFault && (name == QLatin1String("Text") || name == QLatin1String("faultstring"))) {
            faultText = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            break;
        } else if (!inFault && name == resultName) {
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // Tested before the parser's own error, so a fault whose XML breaks off later is still
    // reported as a fault.
    if (inFault)
        throw Error(QStringLiteral("Erro do serviço web: %1")
                        .arg(faultText.isEmpty() ? QStringLiteral("falha SOAP") : faultText));
    if (r.hasError())
        throw Error(QStringLiteral("Resposta inválida do serviço web (%1): %2")
                        .arg(operation, r.errorString()));
    throw Error(QStringLiteral("O serviço web não respondeu a operação %1.").arg(operation));
}

QString SoapClient::call(const Call &call)
{
    HttpClient::Request request;
    request.method = "POST";
    request.url = call.url;
    request.body = envelope(call);
    request.headers << ("Content-Type: application/soap+xml; charset=utf-8; action=\""
                        + call.action.toUtf8() + "\"");
    request.caBundleFile = call.caBundleFile;
    request.connectTimeoutMs = 30000;
    request.timeoutMs = call.timeoutMs;
    const HttpClient::Response response = HttpClient::perform(request);
    // Status 0 is taken as no HTTP answer: the transport's own text is preferred, and the address
    // is named only when there is none.
    if (response.status == 0)
        throw Error(response.error.isEmpty()
                        ? QStringLiteral("Sem resposta do serviço web %1.").arg(call.url)
                        : response.error);
    // A fault comes with status 500: its reason says more than the status does.
    if (!response.ok && !response.body.contains("Fault"))
        throw Error(QStringLiteral("O serviço web respondeu com o status HTTP %1.")
                        .arg(response.status));
    return resultOf(response.body, call.operation);
}
