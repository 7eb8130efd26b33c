#pragma once

#include "dfe/model/FiscalText.h"
#include "dfe/model/Leitor.h"

#include <QString>

// What the readers and writers of the sale and the cancellation documents share: a field read
// as text or as a whole number, and an attribute written into a tag.
namespace SatXmlCampos {

inline QString texto(TLeitor &l, const char *tag)
{
    return l.rCampo(tcStr, QLatin1String(tag)).toString();
}

inline int inteiro(TLeitor &l, const char *tag)
{
    return l.rCampo(tcInt, QLatin1String(tag)).toInt();
}

// name="value" with a space in front, the value escaped.
inline QString atributo(const QString &nome, const QString &valor)
{
    return QLatin1Char(' ') + nome + QLatin1String("=\"") + FiscalText::escapeXml(valor)
        + QLatin1Char('"');
}

} // namespace SatXmlCampos
