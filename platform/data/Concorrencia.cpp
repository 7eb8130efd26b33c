#include "platform/data/Concorrencia.h"

#include "platform/Exceptions.h"

bool conflitoDeConcorrencia(const DatabaseError &e)
{
    return e.sqlCode() == -803 || e.sqlCode() == -913 || e.sqlCode() == -901
           || e.message().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive)
           || e.message().contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}
