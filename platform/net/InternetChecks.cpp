// The routines of platform/Routines.h that reach the network: they live with the network
// client, so that a program that never goes on line (brenta-db) loads no network library.
#include "platform/Routines.h"

#include "platform/net/HttpClient.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

namespace {

// The probe of an address gives up after this long: a workstation without Internet should
// not hold the user for the system's full connection timeout.
constexpr int kConnectionProbeMs = 5000;
constexpr int kExternalIpTimeoutMs = 10000;
// An IP-echo page answering the caller's address as plain text; the installation may name
// another in its settings.
const char *const kDefaultExternalIpService = "https://api.ipify.org";

} // namespace

bool VerificaConexaoInternet(const QString &url)
{
    return HttpClient::canConnect(url, kConnectionProbeMs);
}


QString PegaIpExterno()
{
    const QString errorText = QStringLiteral("ERRO_IP");
    QString service = IniFile::read(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"),
                                    QStringLiteral("Internet"),
                                    QStringLiteral("ServicoIpExterno"));
    if (service.isEmpty())
        service = QString::fromLatin1(kDefaultExternalIpService);
    HttpClient client;
    client.setTimeoutMs(kExternalIpTimeoutMs);
    client.setMaxRedirects(5);
    const HttpClient::Response response = client.get(service);
    if (!response.ok)
        return errorText;
    QString kept;
    for (const char c : response.body) {
        if ((c >= '0' && c <= '9') || c == '.')
            kept += QLatin1Char(c);
    }
    return kept.trimmed();
}
