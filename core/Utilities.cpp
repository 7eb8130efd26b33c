#include "core/Utilities.h"

#include "core/Version.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Drives.h"
#include "platform/os/IniFile.h"
#include "platform/os/Processes.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <arpa/inet.h>
#include <cmath>
#include <ifaddrs.h>
#include <malloc.h>
#include <netdb.h>
#include <unistd.h>

QString sPastaPrograma;

namespace {

// The probe of an address gives up after this long: a workstation without Internet should
// not hold the user for the system's full connection timeout.
constexpr int kConnectionProbeMs = 5000;
constexpr int kExternalIpTimeoutMs = 10000;
// An IP-echo page answering the caller's address as plain text; the installation may name
// another in its settings.
const char *const kDefaultExternalIpService = "https://api.ipify.org";

const char *const kStateCodes = "SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRROEX";

// The zero date of the stored values: null dates and date-times stand for it.
const QDate kZeroDate(1899, 12, 30);

QString formatIPv4(const sockaddr_in *address)
{
    const auto *b = reinterpret_cast<const unsigned char *>(&address->sin_addr.s_addr);
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

// The digits of a document before its two check digits, separators skipped. Any other
// character is a conversion error, as a strict integer conversion would raise.
QList<int> documentDigits(const QString &text)
{
    QList<int> digits;
    for (int i = 0; i < text.size() - 2; ++i) {
        const QChar c = text.at(i);
        if (c == '/' || c == '-' || c == '.')
            continue;
        if (c < '0' || c > '9')
            throw ConversionError(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
        digits << c.digitValue();
    }
    return digits;
}

int checkDigit(int sum)
{
    const int r = sum % 11;
    return r > 1 ? 11 - r : 0;
}

// Both check digits from the weights of each digit position k = 1, 2, ...
template <typename W1, typename W2>
bool checkDigitsAgree(const QString &text, W1 firstWeight, W2 secondWeight)
{
    const QList<int> digits = documentDigits(text);
    int first = 0;
    int second = 0;
    for (int k = 1; k <= digits.size(); ++k) {
        first += digits[k - 1] * firstWeight(k);
        second += digits[k - 1] * secondWeight(k);
    }
    const int d1 = checkDigit(first);
    const int d2 = checkDigit(second + 2 * d1);
    return QString::number(d1) + QString::number(d2) == text.right(2);
}

QString localVersionFile()
{
    return PastaExecutavel() + QStringLiteral("VersaoLocal.ini");
}

QDateTime dateTimeValue(const QDateTime &value)
{
    return value.isValid() ? value : QDateTime(kZeroDate, QTime(0, 0));
}

// Milliseconds from b to a as the stored date-time values count them: whole calendar days
// plus the time of day, with no daylight-saving shifts.
qint64 msecsBetween(const QDateTime &a, const QDateTime &b)
{
    const QDateTime x = dateTimeValue(a);
    const QDateTime y = dateTimeValue(b);
    return (x.date().toJulianDay() - y.date().toJulianDay()) * 86400000LL
        + (x.time().msecsSinceStartOfDay() - y.time().msecsSinceStartOfDay());
}

} // namespace

// ---- Program folder ------------------------------------------------------------------------

void fillProgramFolderValue()
{
    sPastaPrograma = IncluiBarraFinal(ProgramFolder::path());
}

// ---- Process and system --------------------------------------------------------------------

void LiberarMemoria()
{
    malloc_trim(0);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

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

QString PegaIpLocal()
{
    // The host name's first IPv4 address, as the network layer resolves it; a host name that
    // resolves only to the loopback yields the first address of a running interface instead.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo *res = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &res) == 0 && res) {
            const QString ip = formatIPv4(reinterpret_cast<const sockaddr_in *>(res->ai_addr));
            freeaddrinfo(res);
            if (!ip.startsWith(QLatin1String("127.")))
                return ip;
        }
    }
    ifaddrs *list = nullptr;
    QString found = QStringLiteral("127.0.0.1");
    if (getifaddrs(&list) == 0) {
        for (ifaddrs *i = list; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
                continue;
            const QString ip = formatIPv4(reinterpret_cast<const sockaddr_in *>(i->ifa_addr));
            if (ip.startsWith(QLatin1String("127.")))
                continue;
            found = ip;
            break;
        }
        freeifaddrs(list);
    }
    return found;
}

int EncerrarProcessoPorNome(const QString &nomeExecutavel)
{
    return Processes::endByName(nomeExecutavel);
}

QString VersaoDoExecutavel()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Version::kMajor)
        .arg(Version::kMinor)
        .arg(Version::kRelease)
        .arg(Version::kBuild);
}

QString SerialVolumeDisco(const QString &letra)
{
    const auto serial = Drives::serialNumber(Drives::folderOf(letra));
    if (!serial)
        return QString();
    return QStringLiteral("%1").arg(*serial, 8, 16, QChar('0')).toUpper();
}

QString PastaSistema()
{
    return QStringLiteral("/usr/lib");
}

QString PastaExecutavel()
{
    return IncluiBarraFinal(ProgramFolder::path());
}

QString IncluiBarraFinal(const QString &pasta)
{
    return ProgramFolder::withTrailingSlash(pasta);
}

// ---- Ini files and the local version file ---------------------------------------------------

QString LerValorIni(const QString &arquivo, const QString &secao, const QString &chave)
{
    return IniFile::read(arquivo, secao, chave);
}

void GravarValorIni(const QString &arquivo, const QString &secao, const QString &chave,
                    const QString &valor)
{
    if (!IniFile::write(arquivo, secao, chave, valor))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
}

quint16 LerVersaoLocal()
{
    QString number = LerValorIni(localVersionFile(), QStringLiteral("VersaoLocal"),
                                 QStringLiteral("Numero"));
    number.remove('.');
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok ? static_cast<quint16>(value) : 0;
}

QString LerNomeVersaoLocal()
{
    return LerValorIni(localVersionFile(), QStringLiteral("VersaoLocal"),
                       QStringLiteral("Nome"));
}

QString NomeModuloSistema()
{
    return QStringLiteral("KORVA");
}

// ---- Checks -----------------------------------------------------------------------------------

bool ValidaCNPJ(const QString &cnpj)
{
    return checkDigitsAgree(
        cnpj, [](int k) { return k <= 4 ? 6 - k : 14 - k; },
        [](int k) { return k <= 5 ? 7 - k : 15 - k; });
}

bool ValidaCPF(const QString &cpf)
{
    return checkDigitsAgree(
        cpf, [](int k) { return 11 - k; }, [](int k) { return 12 - k; });
}

bool ValidaUF(const QString &uf)
{
    if (uf.isEmpty())
        return true;
    // A code counts only where it starts one of the pairs, so "PM" (across "SP" and "MG")
    // is refused.
    const int at = QString::fromLatin1(kStateCodes).indexOf(uf.toUpper());
    return at >= 0 && at % 2 == 0;
}

bool ValidaEmail(const QString &email)
{
    const QString text = email.toUpper().trimmed();
    const int at = text.indexOf('@');
    if (at < 1)
        return false;
    const QString domain = text.mid(at + 1);
    if (domain.isEmpty())
        return false;
    return domain.indexOf('.') >= 2;
}

bool ValidaData(const QString &data)
{
    if (data == QLatin1String("  /  /    "))
        return true;
    bool ok = false;
    Format::parseDateTime(data, &ok);
    if (ok && !data.contains(':'))
        return true;
    Messages::warning(QStringLiteral("Atenção...a data digitada é inválida!"));
    return false;
}

bool ValidaPeriodo(const QDateTime &inicio, const QDateTime &fim)
{
    if (msecsBetween(inicio, fim) <= 0)
        return true;
    Messages::warning(
        QStringLiteral("Atenção... data inicio deve ser menor ou igual a data final."));
    return false;
}

bool ValidaPeriodo(const QDate &inicio, const QDate &fim)
{
    return ValidaPeriodo(inicio.isValid() ? QDateTime(inicio, QTime(0, 0)) : QDateTime(),
                         fim.isValid() ? QDateTime(fim, QTime(0, 0)) : QDateTime());
}

// ---- Text, masks and dates --------------------------------------------------------------------

QString CompletaComEspacos(const QString &texto, int tamanho)
{
    const int width = qMax(0, tamanho);
    return texto.left(width).leftJustified(width, ' ');
}

QString FormataCampoFixo(const QString &texto, int tamanho, QChar preenchimento,
                         bool alinhadoEsquerda)
{
    const bool alphanumeric = (preenchimento >= '0' && preenchimento <= '9')
        || (preenchimento >= 'A' && preenchimento <= 'Z')
        || (preenchimento >= 'a' && preenchimento <= 'z');
    const QChar fill = alphanumeric ? preenchimento : QChar(' ');
    static const QString allowed = QStringLiteral(
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");

    QString text = texto.toUpper().trimmed();
    for (QChar &c : text) {
        if (allowed.contains(c))
            continue;
        const char16_t u = c.unicode();
        if (u >= 0xC0 && u <= 0xC4)
            c = 'A';
        else if (u == 0xC7)
            c = 'C';
        else if (u >= 0xC8 && u <= 0xCB)
            c = 'E';
        else if (u >= 0xCC && u <= 0xCF)
            c = 'I';
        else if (u == 0xD1)
            c = 'N';
        else if (u >= 0xD2 && u <= 0xD6)
            c = 'O';
        else if (u >= 0xD9 && u <= 0xDC)
            c = 'U';
        else
            c = ' ';
    }
    const int width = qMax(0, tamanho);
    const int missing = qMax(0, width - int(text.size()));
    const QString padding(missing, fill);
    const QString result = alinhadoEsquerda ? text.left(width) + padding
                                            : padding + text.right(width);
    return result.toUpper();
}

int CalculaIdade(const QDate &referencia, const QDate &nascimento)
{
    // Years of 365.6 days written with two decimals; the two decimals are read as a part of
    // a year and turned into months of 30.47 days, and a twelfth month makes a whole year.
    const QDate reference = referencia.isValid() ? referencia : kZeroDate;
    const QDate birth = nascimento.isValid() ? nascimento : kZeroDate;
    const double years = double(reference.toJulianDay() - birth.toJulianDay()) / 365.6;
    QString text = Format::roundedText(years, 2);
    if (text.startsWith('-'))
        text.remove(0, 1);
    const int point = text.indexOf('.');
    const int whole = text.left(point).toInt();
    const int hundredths = text.mid(point + 1).toInt();
    int months = 0;
    if (hundredths != 0)
        months = int(std::nearbyint(hundredths * 365.6 / 100 / 30.47));
    return (years < 0 ? -whole : whole) + (months == 12 ? 1 : 0);
}

int DiasEntreDatas(const QDateTime &primeira, const QDateTime &segunda)
{
    const qint64 msecs = msecsBetween(primeira, segunda);
    const double days = double(msecs) / 86400000.0;
    return int(msecs >= 0 ? std::ceil(days) : std::floor(days));
}

int DiasEntreDatas(const QDate &primeira, const QDate &segunda)
{
    return DiasEntreDatas(primeira.isValid() ? QDateTime(primeira, QTime(0, 0)) : QDateTime(),
                          segunda.isValid() ? QDateTime(segunda, QTime(0, 0)) : QDateTime());
}

QString NomeMes(int mes)
{
    static const char *const kMonths[] = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                          "Maio",    "Junho",     "Julho",    "Agosto",
                                          "Setembro", "Outubro",  "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12)
        return QString();
    return QString::fromUtf8(kMonths[mes - 1]);
}

QString NomeDiaSemana(const QDate &data)
{
    if (!data.isValid() || data <= kZeroDate)
        return QStringLiteral("---");
    static const char *const kDays[] = {"Domingo", "Segunda", "Terça", "Quarta",
                                        "Quinta",  "Sexta",   "Sábado"};
    return QString::fromUtf8(kDays[data.dayOfWeek() % 7]);
}

QString GerarHashMD5(const QString &texto)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}
