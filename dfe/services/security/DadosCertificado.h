#pragma once

#include "dfe/model/OwningList.h"
#include "dfe/services/SSLTypes.h"

#include <QDateTime>
#include <QString>

// The description of one certificate. The holder's name and taxpayer number follow from the
// subject, the issuing authority from the issuer: ICP-Brasil certificates name the holder as
// "CN=<name>:<CNPJ or CPF>" and their authorities as "CN=AC <name> RFB ...".
class TDadosCertificado
{
public:
    void Clear();

    // SHA-1 of the certificate, upper-case hexadecimal.
    const QString &ThumbPrint() const { return FThumbPrint; }
    void SetThumbPrint(const QString &value) { FThumbPrint = value; }
    const QString &Certificadora() const { return FCertificadora; }
    // 14-digit CNPJ or 11-digit CPF of the holder.
    const QString &CNPJ() const { return FCNPJ; }
    void SetCNPJ(const QString &value) { FCNPJ = value; }
    // End of validity.
    const QDateTime &DataVenc() const { return FDataVenc; }
    void SetDataVenc(const QDateTime &value) { FDataVenc = value; }
    const QString &IssuerName() const { return FIssuerName; }
    void SetIssuerName(const QString &value);
    // Upper-case hexadecimal, most significant byte first.
    const QString &NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &value) { FNumeroSerie = value; }
    const QString &RazaoSocial() const { return FRazaoSocial; }
    const QString &SubjectName() const { return FSubjectName; }
    void SetSubjectName(const QString &value);
    TSSLTipoCertificado Tipo() const { return FTipo; }
    void SetTipo(TSSLTipoCertificado value) { FTipo = value; }
    // The certificate in DER, Base64.
    const QString &DERBase64() const { return FDERBase64; }
    void SetDERBase64(const QString &value) { FDERBase64 = value; }

private:
    QString FThumbPrint;
    QString FCertificadora;
    QString FCNPJ;
    QDateTime FDataVenc;
    QString FIssuerName;
    QString FNumeroSerie;
    QString FRazaoSocial;
    QString FSubjectName;
    TSSLTipoCertificado FTipo = tpcDesconhecido;
    QString FDERBase64;
};

class TListaCertificados : public OwningList<TDadosCertificado>
{
};
