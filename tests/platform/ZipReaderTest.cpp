/*
 * Round-trips archives built by ZipWriter through ZipReader on real files in a temporary folder.
 * One test checks member order, contents and folder flags. Another checks that damage, a size over
 * the caller's limit, a non-zip file and a missing path each raise Error. The last needs no
 * archive and checks only the name rule.
 */
#include "support/Printers.h"
#include "support/ZipWriter.h"

#include "platform/ZipReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Deterministic, so a second call with the same size gives the expected bytes. The i / 13 term
// shifts the pattern every 13 bytes: index 13 gives (91 + 1) % 26 = 14, 'o'.
QByteArray sampleText(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char('a' + (i * 7 + i / 13) % 26);
    return bytes;
}

} // namespace

TEST(ZipReader, ReadsStoredAndDeflatedMembersWithTheirFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pacote.zip");
    ZipWriter zip;
    zip.add("brenta", sampleText(70000));
    zip.add("lib/libbrenta_lib.so", sampleText(1000), false);
    zip.add("vazio.txt", QByteArray());
    zip.add("lib/", QByteArray(), false);
    ASSERT_TRUE(zip.save(path));

    const ZipReader reader(path);
    ASSERT_EQ(reader.entries().size(), 4);
    const auto &e = reader.entries();
    EXPECT_EQ(e[0].name, "brenta");
    // Method 8 is deflate in the ZIP format.
    EXPECT_EQ(e[0].method, 8);
    EXPECT_EQ(reader.read(e[0], 1 << 20), sampleText(70000));
    EXPECT_EQ(reader.read(e[1], 1 << 20), sampleText(1000));
    EXPECT_EQ(ZipReader::baseName(e[1].name), "libbrenta_lib.so");
    EXPECT_TRUE(reader.read(e[2], 10).isEmpty());
    EXPECT_TRUE(e[3].isDirectory);
    EXPECT_FALSE(e[0].isDirectory);
}

TEST(ZipReader, RefusesDamagedArchivesAndMembersLargerThanAllowed)
{
    QTemporaryDir dir;
    ZipWriter zip;
    zip.add("brenta", sampleText(5000));
    QByteArray bytes = zip.archive();

    const QString big = dir.filePath("grande.zip");
    ASSERT_TRUE(zip.save(big));
    const ZipReader reader(big);
    // The limit is one byte below the member's 5000.
    EXPECT_THROW(reader.read(reader.entries()[0], 4999), Error);

    // A changed byte inside the compressed member: its content or checksum no longer agree.
    const QString changed = dir.filePath("alterado.zip");
    // XOR with a nonzero mask is sure to change the byte.
    bytes[40] = char(bytes[40] ^ 0x55);
    QFile f(changed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Opening must succeed here: the damage is expected to show only when the member is read.
    const ZipReader damaged(changed);
    EXPECT_THROW(damaged.read(damaged.entries()[0], 1 << 20), Error);

    const QString text = dir.filePath("texto.zip");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("isto não é um arquivo zip, só um texto comprido o bastante");
    t.close();
    EXPECT_THROW(ZipReader{text}, Error);
    EXPECT_THROW(ZipReader{dir.filePath("nao-existe.zip")}, Error);
}

TEST(ZipReader, TellsNamesThatWouldLeaveTheFolder)
{
    // Two dots inside a longer name pass, but a ".." component is refused even where, as in
    // "lib/..", the path stays within the folder.
    const struct
    {
        const char *name;
        bool safe;
    } cases[] = {
        {"brenta", true},           {"lib/libbrenta_lib.so", true}, {"a..b/x", true},
        {"../x", false},            {"lib/../../x", false},         {"/etc/passwd", false},
        {"..\\x", false},           {"C:\\Korva\\KORVA.exe", false}, {"\\x", false},
        {"", false},                {"lib/..", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZipReader::isSafeName(QString::fromUtf8(c.name)), c.safe) << c.name;
}
