#pragma once

#include <QString>

enum TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// How the UTC offset of fiscal date-times is found: the system's current offset, the
// Brazilian rule by state and date, or a fixed offset typed in the configuration. The
// fiscal configuration copies its own instance into the process-wide one before each
// document is generated.
class TTimeZoneConf
{
public:
    TTimeZoneConf() = default;

    TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
    QString TimeZoneStr() const { return FTimeZoneStr; }

    // Leaving the manual mode clears the offset; entering it with no offset takes the
    // system's.
    void SetModoDeteccao(TTimeZoneModoDeteccao value);
    // Only the manual mode keeps an offset; it must read like "-03:00" (hours -11 to +14,
    // minutes 0 to 59), else Error. An empty value takes the system's offset.
    void SetTimeZoneStr(const QString &value);

    // Copies mode and offset as they are (no check runs).
    void Assign(const TTimeZoneConf &source);

private:
    TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
    QString FTimeZoneStr;
};

// The process-wide setting, created on first use.
TTimeZoneConf &TimeZoneConfGlobal();
