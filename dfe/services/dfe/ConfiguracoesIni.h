#pragma once

#include "platform/os/IniFile.h"

#include <QString>

// What the settings of the fiscal component and of its NF-e part share when read from their
// INI file.
namespace ConfiguracoesIni {

// An option kept as its ordinal; the current value stays when the key holds no number.
template <typename E>
E lerOrdinal(const IniFile &ini, const QString &secao, const QString &chave, E atual)
{
    return E(ini.readInteger(secao, chave, int(atual)));
}

} // namespace ConfiguracoesIni
