#pragma once

// The maker's public key, with which every program update is checked before anything of the
// installation is replaced: the update server keeps beside each archive (KORVA<versão>.zip)
// its detached signature (KORVA<versão>.zip.sig), made with the private half of this key,
// which only the maker holds.
//
// THIS KEY IS A PLACEHOLDER. Its private half was thrown away when it was made, so no archive
// verifies against it and no update installs until the maker puts its own public key here
// (PEM, Ed25519, RSA or EC; make the pair with `openssl genpkey -algorithm ed25519 -out
// privada.pem` and `openssl pkey -in privada.pem -pubout`) and builds the program. Sign an
// archive with `openssl pkeyutl -sign -rawin -inkey privada.pem -in KORVA2.1.zip -out
// KORVA2.1.zip.sig` (an RSA or EC key: `openssl dgst -sha256 -sign privada.pem -out
// KORVA2.1.zip.sig KORVA2.1.zip`).
//
// The key is part of the program on purpose: no setting, file or environment variable of an
// installation can put another key in its place.
namespace UpdatePublicKey {

inline constexpr char kPem[] = "-----BEGIN PUBLIC KEY-----\n"
                               "MCowBQYDK2VwAyEAtNF8adQza7aTG5BhhblD2Vv8BjBZkYj5ekXpfzmq4NY=\n"
                               "-----END PUBLIC KEY-----\n";

} // namespace UpdatePublicKey
