/*
 * Turns clear text into prefixed Base64 and back with AES-GCM, under a key read from its file at
 * each call. seal() and open() both go through readKeyFile(), whose answer steers them: a missing
 * file makes seal() create a key while open() only reports it, and a bad one stops both. The
 * identifier derived from the key travels with the value, so open() can name a different key
 * before it tries to decrypt.
 */
#include "platform/os/SealedText.h"

#include "platform/Exceptions.h"
#include "platform/os/AesGcm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kKeyIdBytes = 4;

enum class KeyRead { Read, Missing, Bad };

// The identifier of a key: the start of a digest of it, enough to tell two keys apart.
QByteArray sealedKeyId(const QByteArray &key)
{
    // The fixed text ahead of the key makes this differ from a plain SHA-256 of the key. Two keys
    // may share these few bytes; the tag check during decryption then still tells them apart.
    return QCryptographicHash::hash(QByteArrayLiteral("brenta-chave:") + key,
                                    QCryptographicHash::Sha256)
        .left(kKeyIdBytes);
}

KeyRead readKeyFile(const QString &path, QByteArray &key)
{
    // Emptied first, so the caller holds a key only when the answer is Read.
    key.clear();
    QFile f(path);
    if (!f.exists())
        return KeyRead::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return KeyRead::Bad;
    // 32 bytes make 44 Base64 characters, well within the limit, and trimmed() drops the newline
    // that makeKeyFile() writes after them.
    const auto decoded = QByteArray::fromBase64Encoding(f.read(1024).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != AesGcm::kKeyBytes)
        return KeyRead::Bad;
    key = decoded.decoded;
    return KeyRead::Read;
}

QString keyFileSystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Makes the key file: written in full under another name with owner-only permissions, then
// linked to its name, which fails when another program made it meanwhile (its key is used).
QByteArray makeKeyFile(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("Não foi possível criar a pasta do arquivo de chave %1.")
                        .arg(info.absolutePath()));
    const QByteArray key = AesGcm::randomBytes(AesGcm::kKeyBytes);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray partial = target + ".novo-"
        + QByteArray::number(QCoreApplication::applicationPid()) + '-'
        + AesGcm::randomBytes(4).toHex();
    // O_EXCL refuses a name already taken, and O_CLOEXEC keeps the descriptor out of programs
    // started meanwhile.
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível criar o arquivo de chave %1: %2")
                        .arg(path, keyFileSystemError(errno)));
    const QByteArray text = key.toBase64() + '\n';
    // A short write counts as a failure. The fsync comes before the link, so the final name is
    // given only to content already handed to the disk.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size()
                         && ::fsync(fd) == 0;
    // Kept now, because close() and unlink() may change errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(partial.constData());
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de chave %1: %2")
                        .arg(path, keyFileSystemError(writeError)));
    }
    int linked = ::link(partial.constData(), target.constData());
    int linkError = errno;
    // Tried only while no file bears the name, since rename() replaces an existing target where
    // link() refuses.
    if (linked != 0 && linkError != EEXIST && !QFileInfo::exists(path)) {
        // A file system without hard links: the name is given by renaming.
        linked = ::rename(partial.constData(), target.constData());
        linkError = errno;
    }
    ::unlink(partial.constData());
    if (linked == 0)
        return key;
    QByteArray theirs;
    if (linkError == EEXIST && readKeyFile(path, theirs) == KeyRead::Read)
        return theirs;
    throw Error(QStringLiteral("Não foi possível criar o arquivo de chave %1: %2")
                    .arg(path, keyFileSystemError(linkError)));
}

} // namespace

namespace SealedText {

bool isSealed(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

bool makeKeyFileIfMissing(const QString &keyFile)
{
    QByteArray key;
    // A file that exists but is bad also answers false, so false does not mean the key is usable.
    if (readKeyFile(keyFile, key) != KeyRead::Missing)
        return false;
    makeKeyFile(keyFile);
    return true;
}

int sealedLength(int clearBytes)
{
    // For 10 clear bytes: 4 + 12 + 16 + 10 = 42 raw bytes, 56 in Base64, 61 with the prefix. For 0
    // it gives 49, although seal() leaves an empty text empty.
    const int raw = kKeyIdBytes + AesGcm::kNonceBytes + AesGcm::kTagBytes + clearBytes;
    return int(kPrefix.size()) + (raw + 2) / 3 * 4;
}

QString seal(const QString &clear, const QString &keyFile)
{
    if (clear.isEmpty())
        return {};
    QByteArray key;
    switch (readKeyFile(keyFile, key)) {
    case KeyRead::Read:
        break;
    case KeyRead::Missing:
        key = makeKeyFile(keyFile);
        break;
    case KeyRead::Bad:
        // Never replaced: the values sealed under it would be lost with it.
        throw Error(QStringLiteral("O arquivo de chave %1 não pôde ser lido ou está danificado.")
                        .arg(keyFile));
    }
    const QByteArray id = sealedKeyId(key);
    // open() has to pass the same associated data byte for byte, or the tag check fails.
    const auto sealed = AesGcm::encrypt(key, clear.toUtf8(), kPrefix.toLatin1() + id);
    if (!sealed)
        throw Error(QStringLiteral("Não foi possível cifrar o valor com a chave %1.").arg(keyFile));
    return kPrefix
           + QString::fromLatin1((id + sealed->nonce + sealed->tag + sealed->cipher).toBase64());
}

Opening open(const QString &stored, const QString &keyFile, QString &clear)
{
    // `stored` and `clear` must be different objects, as this empties one before the other is
    // read.
    clear.clear();
    if (!isSealed(stored)) {
        clear = stored;
        return Opening::Clear;
    }
    QByteArray key;
    switch (readKeyFile(keyFile, key)) {
    case KeyRead::Read:
        break;
    case KeyRead::Missing:
        return Opening::NoKeyFile;
    case KeyRead::Bad:
        return Opening::BadKeyFile;
    }
    const auto data = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).trimmed().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // Exactly this many bytes is accepted: the cipher text is then empty.
    constexpr int head = kKeyIdBytes + AesGcm::kNonceBytes + AesGcm::kTagBytes;
    if (!data || data.decoded.size() < head)
        return Opening::Damaged;
    const QByteArray &bytes = data.decoded;
    const QByteArray id = bytes.left(kKeyIdBytes);
    if (id != sealedKeyId(key))
        return Opening::OtherKey;
    // The struct takes nonce, cipher text, tag, but the stored bytes run identifier 0 to 3, nonce
    // 4 to 15, tag 16 to 31, cipher text from 32 on.
    const AesGcm::Sealed sealed{bytes.mid(kKeyIdBytes, AesGcm::kNonceBytes), bytes.mid(head),
                                bytes.mid(kKeyIdBytes + AesGcm::kNonceBytes, AesGcm::kTagBytes)};
    const auto plain = AesGcm::decrypt(key, sealed, kPrefix.toLatin1() + id);
    if (!plain)
        return Opening::Damaged;
    clear = QString::fromUtf8(*plain);
    return Opening::Opened;
}

} // namespace SealedText
