#pragma once

#include <QString>

#include <memory>

// The central bank's time-series service (SGS), SOAP 1.1 RPC: the caller object that knows
// where the service is (its description or its endpoint) and the interface over it.

// Where the calls go: either the service description (WSDL), whose service and port name the
// endpoint, or the endpoint itself.
struct SoapCallerSGS
{
    QString wsdlLocation;
    QString service;
    QString port;
    QString url; // the endpoint, set directly or read from the description
    int connectTimeoutMs = 15000;
    int timeoutMs = 60000;
};

// The service's interface. Of its seven operations this system calls only getUltimoValorXML.
class FachadaWSSGS
{
public:
    // caller is borrowed when given by the caller of GetFachadaWSSGS, owned otherwise.
    FachadaWSSGS(SoapCallerSGS *caller, std::unique_ptr<SoapCallerSGS> owned);

    // The XML document the service keeps as the latest value of a series, as text. Transport
    // errors and SOAP faults raise Error.
    QString getUltimoValorXML(qint64 in0);

    // The endpoint the calls are posted to.
    QString endpoint() const { return m_caller->url; }

private:
    SoapCallerSGS *m_caller;
    std::unique_ptr<SoapCallerSGS> m_owned;
};

// The service's published description and endpoint.
QString enderecoDescricaoSGS();
QString enderecoServicoSGS();

// The service interface. With usarDescricao the description is fetched (from endereco, or
// the published one when endereco is empty) and the endpoint of its service
// "FachadaWSSGSService", port "FachadaWSSGS", is used; otherwise endereco (or the published
// endpoint) is posted to directly. Without a caller object one is made, and freed with the
// interface. A description that cannot be read or names no such port raises Error.
std::unique_ptr<FachadaWSSGS> GetFachadaWSSGS(bool usarDescricao, const QString &endereco,
                                              SoapCallerSGS *caller = nullptr);
