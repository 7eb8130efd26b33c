#pragma once

#include <QString>

// Enumerations of the certificate, signature and transport providers of the fiscal web
// services. The ordinal of each value is its position: the configuration ini stores it.

// Digest of XML signatures and hashes.
enum TSSLDgst {
    dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512
};

// Certificate and crypto provider.
enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
// HTTPS transport.
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
// XML-signature provider.
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
// A preset of the three choices above.
enum TSSLLib {
    libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom
};
// TLS protocol of the transports.
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };
// Form of a digest result.
enum TSSLHashOutput { outHexa, outBase64, outBinary };
enum TSSLStoreLocation {
    slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard
};
// A1: private key kept in software; A3: key on a smart card or token.
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };

// The value names, as messages show them ("dgstRMD160", "LT_TLSv1_2").
QString SSLDgstToStr(TSSLDgst value);
QString SSLTypeToStr(TSSLType value);
