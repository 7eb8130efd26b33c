/*
 * Keeps the mode and offset that decide the UTC offset of fiscal date-times, and holds the
 * process-wide instance. The setters keep an offset in manual mode alone, so the mode must be set
 * before the offset, or the offset is dropped.
 */
#include "dfe/model/TimeZoneConf.h"

#include "dfe/model/FiscalRoutines.h"
#include "platform/Exceptions.h"

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao value)
{
    if (value == FModoDeteccao)
        return;
    FModoDeteccao = value;
    if (FModoDeteccao != tzManual)
        FTimeZoneStr.clear();
    else if (FTimeZoneStr.isEmpty())
        FTimeZoneStr = FusoHorarioDoSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const QString &value)
{
    if (value == FTimeZoneStr)
        return;
    if (FModoDeteccao != tzManual) {
        FTimeZoneStr.clear();
        return;
    }
    if (value.trimmed().isEmpty()) {
        FTimeZoneStr = FusoHorarioDoSistema();
        return;
    }
    // The length is checked first so that the positions read below exist.
    if (value.size() != 6)
        throw Error(QStringLiteral("Tamanho de TimeZone deve ser 6. Ex: -03:00"));
    if (value.at(0) != QLatin1Char('+') && value.at(0) != QLatin1Char('-'))
        throw Error(QStringLiteral("Primeiro caractere deve ser \"+,-\". Ex: -03:00"));
    if (value.at(3) != QLatin1Char(':'))
        throw Error(QStringLiteral("Quarto caractere deve ser \":\". Ex: -03:00"));
    bool ok = false;
    // The sign is parsed with the digits, so "-03:00" gives -3.
    const int hora = value.left(3).toInt(&ok);
    if (!ok || hora < -11 || hora > 14)
        throw Error(QStringLiteral("Hora deve estar entre -11 a +14. Ex: -03:00"));
    const int minuto = value.mid(4, 2).toInt(&ok);
    if (!ok || minuto < 0 || minuto > 59)
        throw Error(QStringLiteral("Minuto deve estar entre 0 a 59. Ex: -03:00"));
    // Stored only after the checks above, so a rejected value leaves the previous offset in place.
    FTimeZoneStr = value;
}

void TTimeZoneConf::Assign(const TTimeZoneConf &source)
{
    FModoDeteccao = source.FModoDeteccao;
    FTimeZoneStr = source.FTimeZoneStr;
}

TTimeZoneConf &TimeZoneConfGlobal()
{
    static TTimeZoneConf instance;
    return instance;
}
