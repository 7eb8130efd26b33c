/*
 * Holds the one shared Dialogos, created with empty slots on the first call.
 */
#include "core/RepassesLote.h"

namespace RepassesLote {

Dialogos &dialogos()
{
    static Dialogos d;
    return d;
}

} // namespace RepassesLote
