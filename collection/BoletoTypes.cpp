/*
 * Looks up an occurrence's identifier text by its ordinal; an ordinal outside the table, which
 * only a cast can produce, gives a null QString.
 */
#include "collection/BoletoTypes.h"

QString TipoOcorrenciaNome(TTucaTipoOcorrencia tipo)
{
    static const char *const kNames[] = {
#define BRENTA_TUCA_ENUM_NAME(name) #name,
        BRENTA_TUCA_TIPO_OCORRENCIA(BRENTA_TUCA_ENUM_NAME)
#undef BRENTA_TUCA_ENUM_NAME
    };
    static_assert(std::size(kNames) == kTipoOcorrenciaCount);
    const int i = int(tipo);
    return i >= 0 && i < kTipoOcorrenciaCount ? QString::fromLatin1(kNames[i]) : QString();
}
