/*
 * Supplies small helpers that hold no state between calls: network address, program folder, ini
 * values, age and weekday, volume serial, version comparison and fixed-width text. The ini and
 * folder functions are thin layers over IniFile and ProgramFolder, and both readers of the local
 * version go through them to one file beside the program. Failures mostly come back as a neutral
 * value such as 0, an empty text or "---"; only the ini writer throws by itself.
 */
#include "platform/Routines.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Drives.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QStringList>

#include <arpa/inet.h>
#include <cmath>
#include <ifaddrs.h>
#include <malloc.h>
#include <netdb.h>
#include <unistd.h>

namespace {

// The zero date of the stored values: null dates stand for it.
const QDate kRoutinesZeroDate(1899, 12, 30);

QString formatIPv4(const sockaddr_in *address)
{
    // The address is stored in network byte order, so reading it byte by byte gives the octets in
    // printed order on any processor.
    const auto *b = reinterpret_cast<const unsigned char *>(&address->sin_addr.s_addr);
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

QString localVersionFile()
{
    return PastaExecutavel() + QStringLiteral("VersaoLocal.ini");
}

} // namespace

void LiberarMemoria()
{
    // Returns free heap pages to the system. The event pass that follows can run pending handlers
    // before this function returns, so callers must be ready for state to change under them.
    malloc_trim(0);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}


QString PegaIpLocal()
{
    // The host name's first IPv4 address, as the network layer resolves it; a host name that
    // resolves only to the loopback yields the first address of a running interface instead.
    char host[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte still ends a name that was
    // cut short.
    if (gethostname(host, sizeof host - 1) == 0) {
        addrinfo hints{};
        // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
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
            // An interface may carry no address at all, so the null test has to come before the
            // family is read.
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
                continue;
            const QString ip = formatIPv4(reinterpret_cast<const sockaddr_in *>(i->ifa_addr));
            if (ip.startsWith(QLatin1String("127.")))
                continue;
            found = ip;
            // Leaving by break rather than by return lets the list be freed below.
            break;
        }
        freeifaddrs(list);
    }
    return found;
}


QString PastaExecutavel()
{
    // The trailing slash lets callers append a file name directly, as localVersionFile does.
    return IncluiBarraFinal(ProgramFolder::path());
}


QString IncluiBarraFinal(const QString &pasta)
{
    return ProgramFolder::withTrailingSlash(pasta);
}


QString LerValorIni(const QString &arquivo, const QString &secao, const QString &chave)
{
    return IniFile::read(arquivo, secao, chave);
}


void GravarValorIni(const QString &arquivo, const QString &secao, const QString &chave,
                    const QString &valor)
{
    // A failed write becomes an exception, so callers have no result to test.
    if (!IniFile::write(arquivo, secao, chave, valor))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
}


quint16 LerVersaoLocal()
{
    QString number = LerValorIni(localVersionFile(), QStringLiteral("VersaoLocal"),
                                 QStringLiteral("Numero"));
    // The dots go before the conversion, so "1.2.3" reads as 123; text that is then no integer
    // gives 0.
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


int CalculaIdade(const QDate &referencia, const QDate &nascimento)
{
    // Years of 365.6 days written with two decimals; the two decimals are read as a part of
    // a year and turned into months of 30.47 days, and a twelfth month makes a whole year.
    const QDate reference = referencia.isValid() ? referencia : kRoutinesZeroDate;
    const QDate birth = nascimento.isValid() ? nascimento : kRoutinesZeroDate;
    // For 01/01/2000 to 01/01/2020, 7305 days / 365.6 gives "19.98"; the 98 hundredths become
    // 11.76 months, rounded to 12, and the age is 19 + 1 = 20. Hundredths from 96 up reach that
    // twelfth month, while 95 gives 11.
    const double years = double(reference.toJulianDay() - birth.toJulianDay()) / 365.6;
    QString text = Format::roundedText(years, 2);
    // The sign is dropped so that the whole part parses as a magnitude; the return line takes it
    // again from years.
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


QString NomeDiaSemana(const QDate &data)
{
    if (!data.isValid() || data <= kRoutinesZeroDate)
        return QStringLiteral("---");
    static const char *const kDays[] = {"Domingo", "Segunda", "Terça", "Quarta",
                                        "Quinta",  "Sexta",   "Sábado"};
    // Qt numbers Monday 1 to Sunday 7, so the remainder moves Sunday to index 0, where the table
    // starts.
    return QString::fromUtf8(kDays[data.dayOfWeek() % 7]);
}

QString SerialVolumeDisco(const QString &letra)
{
    const auto serial = Drives::serialNumber(Drives::folderOf(letra));
    if (!serial)
        return QString();
    // Padded with zeros to eight hexadecimal digits: 0x1A2B becomes "00001A2B".
    return QStringLiteral("%1").arg(*serial, 8, 16, QChar('0')).toUpper();
}

// Returns -1, 0 or 1, comparing part by part as integers, so "1.10" is above "1.9". Missing parts
// count as 0, which makes "1.2" equal to "1.2.0", and so do parts that are not integers.
int compareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa[i].trimmed().toInt() : 0;
        const int y = i < pb.size() ? pb[i].trimmed().toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString CompletaComEspacos(const QString &texto, int tamanho)
{
    // The result has exactly this width, cut or padded on the right; a negative width gives an
    // empty text.
    const int width = qMax(0, tamanho);
    return texto.left(width).leftJustified(width, ' ');
}

QString FormataCampoFixo(const QString &texto, int tamanho, QChar preenchimento,
                         bool alinhadoEsquerda)
{
    // Only an ASCII letter or digit is accepted as fill; anything else pads with blanks.
    const bool alphanumeric = (preenchimento >= '0' && preenchimento <= '9')
        || (preenchimento >= 'A' && preenchimento <= 'Z')
        || (preenchimento >= 'a' && preenchimento <= 'z');
    const QChar fill = alphanumeric ? preenchimento : QChar(' ');
    static const QString allowed = QStringLiteral(
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");

    // Upper-casing first means the loop needs to map capital accented letters only: "São" becomes
    // "SÃO", then "SAO". Each replacement is one character for one, so the length measured
    // afterwards holds.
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
    // Text that is too long loses its end when left-aligned and its beginning when right-aligned:
    // with fill '0' and right alignment, "123" in 5 gives "00123" and "123456" in 4 gives "3456".
    const QString result = alinhadoEsquerda ? text.left(width) + padding
                                            : padding + text.right(width);
    // The text is already in capitals, so this affects a lower-case fill letter.
    return result.toUpper();
}
