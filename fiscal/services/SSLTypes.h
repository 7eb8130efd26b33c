#pragma once

// Enumerations of the certificate, signature and transport providers of the fiscal web
// services.

// Digest of XML signatures and hashes.
enum TSSLDgst {
    dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512
};
