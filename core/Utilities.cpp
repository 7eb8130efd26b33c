#include "core/Utilities.h"

#include "core/Version.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Processes.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <cmath>

QString sPastaPrograma;

namespace {

const char *const kStateCodes = "SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRROEX";

// The zero date of the stored values: null dates and date-times stand for it.
const QDate kZeroDate(1899, 12, 30);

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

QString PastaSistema()
{
    return QStringLiteral("/usr/lib");
}

// ---- Ini files and the local version file ---------------------------------------------------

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

QString GerarHashMD5(const QString &texto)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}
