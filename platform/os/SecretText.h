#pragma once

#include <QString>

// Secrets kept in settings files: AES-256-GCM with a key of this user's, kept apart from the
// file (in the user's registry stand-in, made on first use), so a copied settings file does
// not give the secret away. A protected value reads "ENC:" and Base64; a value without the
// prefix is a clear one written by hand or by an older version, and is read as it stands.
namespace SecretText {

QString protect(const QString &clear, const QString &keyName);
// The clear text; a protected value that cannot be opened (another user's key, damaged
// text) gives the empty text.
QString reveal(const QString &stored, const QString &keyName);
bool isProtected(const QString &stored);

} // namespace SecretText
