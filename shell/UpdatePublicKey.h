#pragma once

// The maker's public key, with which every program update is checked before anything of the
// installation is replaced. The update server keeps beside each archive (KORVA<versão>.zip)
// the version's manifest (KORVA<versão>.manifest) and the manifest's detached signature
// (KORVA<versão>.manifest.sig), made with the private half of this key, which only the maker
// holds. The manifest binds the archive to its program and version, so that an older archive
// cannot be offered as a newer one; it is four "chave=valor" lines, each key once:
//
//   modulo=KORVA
//   versao=2.1
//   arquivo=KORVA2.1.zip
//   sha256=<the archive's SHA-256 in hexadecimal, as sha256sum prints it>
//
// `versao` is the text of VERSAO the maker's database names for the installations (and the
// archive's name carries), and must be later than the version installed.
//
// THIS KEY IS A PLACEHOLDER. Its private half was thrown away when it was made, so no manifest
// verifies against it and no update installs until the maker puts its own public key here
// (PEM, Ed25519, RSA or EC; make the pair with `openssl genpkey -algorithm ed25519 -out
// privada.pem` and `openssl pkey -in privada.pem -pubout`) and builds the program. Make and
// sign a version's manifest with
//
//   h=$(sha256sum KORVA2.1.zip | cut -d' ' -f1)
//   m=KORVA2.1.manifest
//   printf 'modulo=KORVA\nversao=2.1\narquivo=KORVA2.1.zip\nsha256=%s\n' "$h" > $m
//   openssl pkeyutl -sign -rawin -inkey privada.pem -in $m -out $m.sig
//
// (an RSA or EC key: `openssl dgst -sha256 -sign privada.pem -out $m.sig $m`) and put the
// three files in the server's update/ folder.
//
// The key is part of the program on purpose: no setting, file or environment variable of an
// installation can put another key in its place.
namespace UpdatePublicKey {

inline constexpr char kPem[] = "-----BEGIN PUBLIC KEY-----\n"
                               "MCowBQYDK2VwAyEAtNF8adQza7aTG5BhhblD2Vv8BjBZkYj5ekXpfzmq4NY=\n"
                               "-----END PUBLIC KEY-----\n";

} // namespace UpdatePublicKey
