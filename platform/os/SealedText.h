#pragma once

#include <QString>

// Secrets kept where more people can read them than should know them (a database that the
// workstations share, that is backed up and copied): sealed with AES-256-GCM under a key kept
// in a file of its own, apart from the data. The key file holds 32 random bytes in Base64; it
// is made on the first seal that needs it, readable and writable by its owner only, and never
// replaced: a value sealed under one key file opens with that file only.
//
// A sealed value reads "ENC1:" and Base64 of the key's identifier (4 bytes), the nonce
// (12 bytes), the tag (16 bytes) and the cipher text; the prefix and the identifier are bound
// to the cipher text as associated data. A value without the prefix is a clear one (written
// before sealing began) and reads as it stands.
namespace SealedText {

inline const QString kPrefix = QStringLiteral("ENC1:");

enum class Opening {
    Clear,      // the stored text had no prefix: it is the clear text itself
    Opened,     // sealed, and opened with the key file
    NoKeyFile,  // sealed, and the key file does not exist
    BadKeyFile, // sealed, and the key file cannot be read or holds no key
    OtherKey,   // sealed under another key than the file's
    Damaged,    // sealed under the file's key, but the text was changed or cut
};

bool isSealed(const QString &stored);

// The sealed text; the empty text stays empty. Makes the key file (and its folder) when it
// does not exist yet. An Error when the key file cannot be made or read.
QString seal(const QString &clear, const QString &keyFile);

// Makes the key file when it does not exist (never replaces one); answers whether it made it.
// An Error when it cannot be made.
bool makeKeyFileIfMissing(const QString &keyFile);

// Opens a stored text: `clear` gets the clear text when the answer is Clear or Opened, and
// is emptied otherwise. Nothing is ever made here.
Opening open(const QString &stored, const QString &keyFile, QString &clear);

// How long the sealed text of a clear text of that many UTF-8 bytes is.
int sealedLength(int clearBytes);

} // namespace SealedText
