#pragma once

// How the events module's selections put their parameters together, kept once so that the
// module's files can be compiled together.

#include <QVariantList>

namespace EventosParams {

// The selection's own values first (:pa0, :pa1...), then the caller's.
inline QVariantList comParametros(QVariantList proprios, const QVariantList &params)
{
    proprios.append(params);
    return proprios;
}

} // namespace EventosParams
