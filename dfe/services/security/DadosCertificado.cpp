#include "dfe/services/security/DadosCertificado.h"

#include "dfe/model/FiscalRoutines.h"
#include "platform/Format.h"

namespace {

const QString kCN = QStringLiteral("CN=");

// The text after the first "CN=" up to the first of the given stops that follows it (the
// first stop found wins, in the order given); to the end when none follows.
QString commonNameUpTo(const QString &name, std::initializer_list<QLatin1String> stops)
{
    const qsizetype start = name.indexOf(kCN);
    if (start < 0)
        return QString();
    const qsizetype from = start + kCN.size();
    for (const QLatin1String stop : stops) {
        const qsizetype end = name.indexOf(stop, from);
        if (end >= 0)
            return name.mid(from, end - from);
    }
    return name.mid(from);
}

} // namespace

void TDadosCertificado::Clear()
{
    *this = TDadosCertificado();
}

void TDadosCertificado::SetSubjectName(const QString &value)
{
    if (value == FSubjectName)
        return;
    FSubjectName = value;
    FRazaoSocial = commonNameUpTo(value, {QLatin1String(":"), QLatin1String(",")});

    // ICP-Brasil: the number follows the holder's name after a colon.
    FCNPJ.clear();
    const qsizetype cn = value.indexOf(kCN);
    const qsizetype colon = cn < 0 ? -1 : value.indexOf(QLatin1Char(':'), cn + kCN.size());
    if (colon >= 0) {
        const QString digits = Format::onlyDigits(value.mid(colon + 1, 14));
        if (ValidarCNPJ(digits) || ValidarCPF(digits))
            FCNPJ = digits;
    }
}

void TDadosCertificado::SetIssuerName(const QString &value)
{
    if (value == FIssuerName)
        return;
    FIssuerName = value;
    FCertificadora =
        commonNameUpTo(value, {QLatin1String("RFB"), QLatin1String(",")}).trimmed();
}
