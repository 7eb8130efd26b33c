#pragma once

#include <QString>

// The service address table built into the program: the ini text in which the fiscal
// components look up their endpoints. It is made from the published address lists kept as
// data files (the authorisers' endpoints, which authoriser serves each state, the NFC-e
// consultation addresses), so a newer list replaces the addresses without touching code.
//
// Sections are "<model>_<authority>_<P|H>" ("NFe_SP_H"); keys are "<service>_<version>"
// with the endpoint, "URL-QRCode" and "URL-ConsultaNFCe" without version, and "Usar" in the
// section of a state that another authoriser serves. The sections "WSDL_V4" and "SOAP_V4"
// (the operation and method most authorisers publish) and "WSDL_V4_SP" and "SOAP_V4_SP"
// (São Paulo's) hold service namespaces and SOAP actions for a custom table to point at.
// Every authority's section also names its own pair ("WSDL=WSDL_NFCe_GO_H",
// "SoapAction=SOAP_NFCe_GO_H"), made from the operation and method it publishes for each of
// its services.
namespace ServiceAddressTable {

// The table of a resource name; empty for a name that has no built-in table.
QString builtInText(const QString &resourceName);

// The table made from the texts of the three lists (comma-separated, with a header line):
// endpoints "authorizer,model,environment,service,version,operation,method,url",
// authorisers "model,uf,authorizer,contingency" and consultation addresses
// "environment,uf,url".
QString build(const QString &endpoints, const QString &authorizers,
              const QString &consultationUrls);

// The contingency authoriser (SVC) that takes a state's NF-e (model 55) while the state's own
// is stopped, as the section names it ("SVC-AN", "SVC-RS"); empty for a state without one.
QString contingencyAuthority(const QString &uf);

// Whether the authoriser that serves a state's NFC-e (model 65) publishes the prior
// registration of an NFC-e issued in contingency (EPEC): such a state takes its NFC-e in
// contingency through it, and none issued off-line.
bool nfceContingencyByEpec(const QString &uf);

} // namespace ServiceAddressTable
