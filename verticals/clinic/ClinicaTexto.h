#pragma once

// A helper the clinic module's files share, kept once so that they can be compiled together.

#include <QString>

namespace ClinicaTexto {

// A number as it goes into a statement's text.
inline QString n(int v)
{
    return QString::number(v);
}

} // namespace ClinicaTexto
