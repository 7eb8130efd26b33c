/*
 * Stands in for two SMS web services with one local TLS server, and writes the settings that lead
 * the program to it. Both service paths reach answer(), which parses the SOAP request, logs it as
 * a Call and replies from a fixture with the scripted result or a fault. Results, faults and the
 * log are shared between answer() and the test's own calls, so a mutex guards them.
 */
#include "FakeSmsProviders.h"

#include "TestPki.h"

#include "platform/os/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/sms/") + QLatin1String(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

FakeSmsProviders::FakeSmsProviders(const QString &programFolder)
{
    const TestPki::Files &pki = TestPki::files();
    m_server = std::make_unique<LoopbackTlsServer>(pki.serverCert, pki.serverKey);
    // One handler serves both paths, so a result or fault set for an operation applies to
    // whichever provider is called; Call::path tells them apart.
    for (const QByteArray &path : {QByteArray("/reluzcap/wsreluzcap.asmx"),
                                  QByteArray("/WebService_Asp.asmx")})
        m_server->respond(path, [this](const LoopbackTlsServer::Request &r) { return answer(r); });
    IniFile ini(programFolder + QStringLiteral("/ConfigCaminhos.ini"));
    // The port is known once the server exists, so the settings are written after it is made.
    const QString host = QStringLiteral("localhost:%1").arg(m_server->port());
    ini.writeString(QStringLiteral("SMS"), QStringLiteral("TWW_Endereco"), host);
    ini.writeString(QStringLiteral("SMS"), QStringLiteral("TWW_Namespace"),
                    QString::fromLatin1(kNamespaceA));
    ini.writeString(QStringLiteral("SMS"), QStringLiteral("SMSDIGITAL_Endereco"), host);
    ini.writeString(QStringLiteral("SMS"), QStringLiteral("SMSDIGITAL_Namespace"),
                    QString::fromLatin1(kNamespaceB));
    ini.writeString(QStringLiteral("SMS"), QStringLiteral("ArquivoCAs"), pki.caCert);
    ini.save();
}

QString FakeSmsProviders::Call::field(const QString &name) const
{
    for (const auto &[n, v] : fields)
        if (n == name)
            return v;
    // A marker instead of an empty text lets a test tell a field that was not sent from one sent
    // empty.
    return QStringLiteral("<ausente>");
}

void FakeSmsProviders::result(const QString &operation, const QString &value)
{
    std::lock_guard lock(m_mutex);
    m_results[operation] = value;
}

// A fault outranks a result set for the same operation, and stays for its later calls.
void FakeSmsProviders::fault(const QString &operation)
{
    std::lock_guard lock(m_mutex);
    m_faults << operation;
}

QList<FakeSmsProviders::Call> FakeSmsProviders::calls() const
{
    // The caller gets a copy made under the lock, so requests arriving later do not change it.
    std::lock_guard lock(m_mutex);
    return m_calls;
}

loopback::HttpAnswer FakeSmsProviders::answer(const LoopbackTlsServer::Request &request)
{
    Call call;
    call.path = request.path;
    // SOAP 1.2 carries the action as a parameter of the Content-Type header.
    static const QRegularExpression action(QStringLiteral("action=\"([^\"]*)\""));
    call.action = action.match(QString::fromUtf8(request.headers.value("content-type"))).captured(1);
    QXmlStreamReader r(request.body);
    QString ns;
    // Envelope is at depth 1, Body at 2, the operation at 3 and its fields at 4.
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth == 3) {
                call.operation = r.name().toString();
                ns = r.namespaceUri().toString();
            } else if (depth == 4) {
                call.fields << qMakePair(r.name().toString(), r.readElementText());
                // readElementText has already consumed the field's end tag, so the branch below
                // will not see it; without this step the next field would count as depth 5 and be
                // missed.
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    std::lock_guard lock(m_mutex);
    // Logged before the fault check, so calls answered with a fault are in calls() too.
    m_calls << call;
    if (m_faults.contains(call.operation))
        return {500, fixture("falha.xml"), {"Content-Type: application/soap+xml; charset=utf-8"}};
    QByteArray body = fixture("resposta.xml");
    body.replace("{{OPERACAO}}", call.operation.toUtf8());
    // The reply repeats the namespace the request used, which lets one fixture serve both
    // providers.
    body.replace("{{NAMESPACE}}", ns.toUtf8());
    body.replace("{{RESULTADO}}", m_results.value(call.operation, QStringLiteral("OK")).toUtf8());
    return {200, body, {"Content-Type: application/soap+xml; charset=utf-8"}};
}
