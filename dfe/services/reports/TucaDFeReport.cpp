/*
 * Holds the settings and number formats shared by the document reports. Values are clamped or
 * normalised when set, and the formatting methods turn the decimal settings of TCasasDecimais into
 * a mask for Format. PathPDF passes its folder through the virtual AjustarPathPDF, where a derived
 * report adds its own levels.
 */
#include "dfe/services/reports/TucaDFeReport.h"

#include "platform/Format.h"
#include "platform/os/ProgramFolder.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// Two places give ",0.00". Below one place the mask is a bare "0", which also drops the thousands
// mark.
QString MascaraCasasDecimais(int casas)
{
    if (casas < 1)
        return QStringLiteral("0");
    return QLatin1String(",0.") + QString(casas, QLatin1Char('0'));
}

TCasasDecimais::TCasasDecimais(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("CasasDecimais"));
}

void TCasasDecimais::SetqCom(int AValue)
{
    FqCom = qBound(0, AValue, 4);
}

void TCasasDecimais::SetvUnCom(int AValue)
{
    FvUnCom = qBound(0, AValue, 10);
}

TTucaDFeReport::TTucaDFeReport(QObject *AOwner)
    : QObject(AOwner),
      Sistema(QStringLiteral("Emitido pelo Brenta")),
      FCasasDecimais(new TCasasDecimais(this))
{
}

TTucaDFeReport::~TTucaDFeReport() = default;

void TTucaDFeReport::SetNumCopias(int AValue)
{
    if (AValue > 0)
        FNumCopias = AValue;
}

void TTucaDFeReport::SetPathPDF(const QString &AValue)
{
    // "/tmp/pdf" is stored as "/tmp/pdf/". An empty text stays empty, as a lone slash would hide
    // the default folder of PathPDF.
    QString pasta = AValue.trimmed();
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    FPathPDF = pasta;
}

QString TTucaDFeReport::PathPDF()
{
    QString pasta = FPathPDF.trimmed();
    if (pasta.isEmpty())
        pasta = ProgramFolder::path() + QLatin1String("pdf/");
    if (UsaSeparadorPathPDF) {
        pasta = AjustarPathPDF(pasta);
        // An override may return its folder without the trailing slash, and callers append file
        // names directly.
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
    }
    return pasta;
}

QString TTucaDFeReport::AjustarPathPDF(const QString &APath)
{
    return APath;
}

QString TTucaDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais)
{
    const double inteira = std::trunc(dValor);
    // Without forced decimals, 3 skips the mask and prints as 3, while 3.5 with two places prints
    // as 3,50.
    if (dValor - inteira > 0 || dForcarDecimais) {
        const QString mascara = CasasDecimais().Formato == tdetMascara
            ? CasasDecimais().MaskqCom
            : MascaraCasasDecimais(CasasDecimais().qCom());
        return Format::formatFloat(mascara, dValor);
    }
    // The plain number, as the system writes any float: decimal comma, no thousands.
    return Format::generalText(dValor).replace(QLatin1Char('.'), Format::kDecimalSeparator);
}

QString TTucaDFeReport::FormatarValorUnitario(double dValor)
{
    const QString mascara = CasasDecimais().Formato == tdetMascara
        ? CasasDecimais().MaskvUnCom
        : MascaraCasasDecimais(CasasDecimais().vUnCom());
    return Format::formatFloat(mascara, dValor);
}

QString TTucaDFeReport::NomeClasse() const
{
    // Applied to *this, typeid yields the derived class. If demangling fails, the raw name is
    // used.
    const char *mangled = typeid(*this).name();
    int status = 0;
    char *nome = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString resultado = QString::fromLatin1(status == 0 && nome ? nome : mangled);
    // The demangled buffer comes from malloc and belongs to the caller; freeing null is harmless.
    std::free(nome);
    const qsizetype escopo = resultado.lastIndexOf(QLatin1String("::"));
    return escopo >= 0 ? resultado.mid(escopo + 2) : resultado;
}
