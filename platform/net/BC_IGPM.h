#pragma once

#include <QString>

// The client of the central bank's time-series service (SGS) for the IGP-M, series 189: the
// latest published monthly variation in percent and the date it refers to. One instance for
// the whole run, reached through GetInstance.
//
// The address of the service's description (WSDL) is the workstation setting "ServicoIGPM" of
// the section "Internet" of ConfigCaminhos.ini; without it the central bank's published
// description is read. The endpoint is the one the description gives. Transport errors,
// SOAP faults and answers without a date reach the caller as Error; the client shows nothing.
class TBC_IGPM
{
public:
    // Always raises: the single instance comes from GetInstance.
    TBC_IGPM();

    static TBC_IGPM *GetInstance();

    // The latest value of series 189 (0 when its text is not a number); dia, mes and ano
    // receive the day, month and year it refers to.
    double getUltimoIGPM(int &dia, int &mes, int &ano);
    // The XML document the service answers for series 189, as text.
    QString getXML_UltimoIGPM();

private:
    struct Unica
    {
    };
    explicit TBC_IGPM(Unica);

    // Reads the answer: the value and its day, month and year texts of the last "SERIE".
    double lerXML_UltimoIGPM(const QString &xml, QString &dia, QString &mes, QString &ano);
};
