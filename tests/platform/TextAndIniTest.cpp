/*
 * Checks how text, settings files, numbers and dates are read and written in the Windows and
 * Brazilian manner. The INI tests work on files stored as Cp1252 and on text held in memory, and
 * several compare an IniFile changed in place with a fresh reading of its own output. Such a
 * comparison catches a lookup that no longer matches the lines after a change. The number tests
 * set inputs against exact texts and values, and check that rounding to a number and rounding to a
 * text agree.
 */
#include "support/Printers.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>
#include <vector>

TEST(Cp1252, RoundTripsPortugueseTextAndMarksWhatItCannotHold)
{
    const QString text = QStringLiteral("AÇÃO é órgão – “€” ñ");
    const QByteArray bytes = Cp1252::encode(text);
    // Each of these characters is one UTF-16 unit and one Cp1252 byte, so positions in the text
    // and in the bytes match. The check of the euro sign relies on that when it uses text.indexOf
    // on the bytes.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xC7); // Ç
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(text.indexOf(QChar(0x20AC)))), 0x80); // €
    EXPECT_EQ(Cp1252::decode(bytes), text);
    // A character outside the code page becomes a single question mark and its neighbours stay.
    // canEncode tells of that loss beforehand.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral("\u4E2D")));
}

TEST(IniFile, ReadsWindowsStyleFilesWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dbxconnections.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The path has spaces around its equals sign and one after it, all dropped on reading. The
    // quotes around a;b go too, but the semicolon between them belongs to the value and starts no
    // comment.
    f.write(Cp1252::encode(QStringLiteral("; comentário\r\n[KORVA]\r\nDriverName=Firebird\r\n"
                                          "Database = C:\\Korva\\KORVA.FDB \r\nPassword=\"a;b\"\r\n"
                                          "\r\n[Outra]\r\nNome=José\r\n")));
    f.close();
    IniFile ini(path);
    EXPECT_EQ(ini.readString("korva", "DATABASE"), QStringLiteral("C:\\Korva\\KORVA.FDB"));
    EXPECT_EQ(ini.readString("KORVA", "Password"), QStringLiteral("a;b"));
    EXPECT_EQ(ini.readString("Outra", "Nome"), QStringLiteral("José"));
    EXPECT_EQ(ini.readString("KORVA", "Missing"), QString());
    // A file that does not exist reads like a missing key: the result is empty and nothing is
    // thrown.
    EXPECT_EQ(IniFile::read(dir.filePath("none.ini"), "A", "B"), QString());
    EXPECT_EQ(ini.sections(), (QStringList{"KORVA", "Outra"}));
}

TEST(IniFile, WritingAKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ConfigCaminhos.ini");
    ASSERT_TRUE(IniFile::write(path, "VersaoKORVA", "Numero", "2.0.0.0"));
    ASSERT_TRUE(IniFile::write(path, "Caminhos", "Pasta", "/tmp/ação"));
    // Finds the section and key in spite of their case and replaces the value where it stands. The
    // section keeps its first spelling, while the key takes the one written last, NUMERO.
    ASSERT_TRUE(IniFile::write(path, "versaokorva", "NUMERO", "2.1.0.0"));
    // Goes after the last key of the first section, before the blank line, although another
    // section follows by now.
    ASSERT_TRUE(IniFile::write(path, "VersaoKORVA", "Nome", "KORVA"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Cp1252::decode(f.readAll()),
              QStringLiteral("[VersaoKORVA]\r\nNUMERO=2.1.0.0\r\nNome=KORVA\r\n\r\n"
                             "[Caminhos]\r\nPasta=/tmp/ação\r\n"));
}

TEST(IniFile, TellsAnAbsentKeyFromAnEmptyOneAndAHeaderWithoutKeysFromASection)
{
    const IniFile ini = IniFile::fromText(
        QStringLiteral("[Vazia]\r\n; nada\r\n[Dados]\r\nNome=\r\nCodigo=7\r\n"));
    // The key is there with nothing after the equals sign, so the optional holds an empty text.
    // readString alone could not tell this from a missing key, for which it also returns an empty
    // text.
    EXPECT_EQ(ini.readValue("dados", "NOME"), std::optional<QString>(QString()));
    EXPECT_EQ(ini.readValue("Dados", "Codigo"), std::optional<QString>("7"));
    EXPECT_FALSE(ini.readValue("Dados", "Outra").has_value());
    EXPECT_FALSE(ini.readValue("Nenhuma", "Nome").has_value());
    EXPECT_TRUE(ini.sectionExists("Vazia"));
    // The section holds only a comment line: it exists but has no keys.
    EXPECT_FALSE(ini.sectionHasKeys("Vazia"));
    EXPECT_TRUE(ini.sectionHasKeys("DADOS"));
}

TEST(IniFile, ATextBuiltInMemoryListsSectionsAndKeysInTheOrderFirstWritten)
{
    IniFile ini = IniFile::fromText(QString());
    ini.writeString("B", "z", "1");
    ini.writeString("A", "y", "2");
    // The lower-case b finds the section B begun earlier, so x goes there and not into a new
    // section after A.
    ini.writeString("b", "x", "3");
    ini.writeString("B", "Z", "4"); // replaces the first key where it stands
    ini.writeString("A", "w", "");
    EXPECT_EQ(ini.text(), QStringLiteral("[B]\r\nZ=4\r\nx=3\r\n\r\n[A]\r\ny=2\r\nw=\r\n"));
    // Only x is left in B, so v follows it. With A erased, C comes right after B, one blank line
    // between them.
    ini.deleteKey("B", "z");
    ini.writeString("B", "v", "5");
    ini.eraseSection("A");
    ini.writeString("C", "u", "6");
    EXPECT_EQ(ini.readString("b", "X"), "3");
    EXPECT_EQ(ini.text(), QStringLiteral("[B]\r\nx=3\r\nv=5\r\n\r\n[C]\r\nu=6\r\n"));
}

TEST(IniFile, SectionsAreFoundAfterEveryKindOfChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // [A] and [a] are the same section by name and both stay in the file. Lookups stop at the
    // first, so the value duplicada stays hidden until that one is erased.
    f.write("[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=duplicada\r\n[C]\r\nk=3\r\n");
    f.close();
    IniFile ini(path);
    // Every value read from the changed file equals what a fresh reading of its text finds.
    const auto same = [&](const char *step) {
        // The changes have to be on disk before fresh reads the file. A failed ASSERT leaves only
        // this lambda, not the whole test.
        ASSERT_TRUE(ini.save());
        const IniFile fresh(path);
        // The fixed names are added so that sections erased, or not yet written, are asked for as
        // well; both objects must agree on what is absent too.
        for (const QString &section : fresh.sections() + QStringList{"A", "B", "C", "D", "E"}) {
            EXPECT_EQ(ini.sectionExists(section), fresh.sectionExists(section)) << step;
            for (const char *key : {"k", "novo", "outro"})
                EXPECT_EQ(ini.readString(section, key, "-"), fresh.readString(section, key, "-"))
                    << step << " " << section.toStdString() << "." << key;
        }
    };
    same("lido");
    ini.writeString("A", "novo", "no meio"); // moves every section after it
    same("chave no meio");
    ini.writeString("D", "novo", "seção nova");
    ini.writeString("C", "outro", "antes da nova");
    same("seção nova");
    // k was the only key in B. Its header stays without keys, and the next write must still land
    // under it and not in the section that follows.
    ini.deleteKey("B", "k");
    ini.writeString("B", "novo", "depois de apagar");
    same("chave apagada");
    ini.eraseSection("A");
    ini.writeString("E", "k", "5");
    same("seção apagada");
    EXPECT_EQ(ini.readString("A", "k"), "duplicada"); // the second [a] is the first one now
}

TEST(Format, NumbersFollowTheDelphiPatternsWithBrazilianSeparators)
{
    struct Case { const char *pattern; double value; const char *expected; };
    // Zero is judged after rounding: -0.004 gives 0,00 without a sign, and 0.001 takes the third
    // part of its pattern. The second part serves negative values and replaces the minus sign, so
    // -5 becomes (5,00). A # leaves out a digit that is not needed, which turns 0.5 into ,5.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234567.891, "-1.234.567,89"},
        {"0.00", 1.005, "1,01"}, // 15 significant digits first, then halves away from zero
        {"0.00", 2.675, "2,68"},
        {"0.00", -0.004, "0,00"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"#,##0.0000", 0.12345, "0,1235"},
        {"R$ #,##0.00", 10, "R$ 10,00"},
        {"#,##0.00;(#,##0.00);zero", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00);zero", 0.001, "zero"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format::formatFloat(c.pattern, c.value), QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value;
    // The double nearest to 1.005 lies slightly below it, so rounding the stored value as it is
    // would give 1.00. Taken at 15 significant digits it is 1.00500000000000, a true half, and
    // goes up to 1.01.
    EXPECT_EQ(Format::roundHalfAway(1.005, 2), 1.01);
    EXPECT_EQ(Format::roundedText(-0.45, 1), QStringLiteral("-0.5"));
}

TEST(Format, RoundingAsANumberAgreesWithTheRoundedText)
{
    // Amounts of every shape: cents, halves on the edge, tiny and large values, both signs.
    std::vector<double> values = {0, 1.005, 2.675, -0.45, 0.004999, 0.005, -0.005, 99.995, 1e-7,
                                  123456789012.345, 1.000030517578125, 9.9999999, -9.995, 5e-324};
    // The fixed seed and unsigned arithmetic, which wraps on overflow, give the same amounts in
    // each run, so a failure can be repeated.
    quint32 seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double cents = double(int(seed % 2000001) - 1000000) / 100; // -10000.00 .. 10000.00
        values.push_back(cents);
        values.push_back(cents * 1.03 + cents / 7);
        values.push_back(cents / 1000);
        values.push_back(cents * 1e7 + 0.004); // large amounts, up to the last exact cents
        values.push_back(cents + 1e-9);
    }
    // 100,014 values at five precisions, compared for exact equality: the number must be the very
    // double that the rounded text reads as. ASSERT stops at the first mismatch, which names the
    // value and the decimals.
    for (double v : values) {
        for (int decimals : {0, 1, 2, 4, 6}) {
            ASSERT_EQ(Format::roundHalfAway(v, decimals),
                      Format::roundedText(v, decimals).toDouble())
                << v << " to " << decimals;
        }
    }
}

// A number as typed in Brazil: "." between thousands, "," before the decimals, a lone point
// that cannot stand between thousands is the decimal point; what reads two ways is never guessed.
TEST(Format, TypedNumbersReadAsABrazilianWritesThem)
{
    using R = Format::TypedNumber;
    // simples is the typed number without its thousands separators and with a point for the
    // decimals; its digits stay as typed, so 1234,50 keeps the last zero. 1.234 can be grouped in
    // thousands and is 1234, while 1234.567 has four digits before the point and 0.500 starts with
    // a zero, so there the point is the decimal one.
    const struct
    {
        const char *texto;
        R::Reading leitura;
        double valor;
        const char *simples;
    } casos[] = {
        {"1.234", R::Number, 1234, "1234"},
        {"12.345.678", R::Number, 12345678, "12345678"},
        {"1.234,56", R::Number, 1234.56, "1234.56"},
        {" -1.234,5 ", R::Number, -1234.5, "-1234.5"},
        {"1234,50", R::Number, 1234.5, "1234.50"},
        {",5", R::Number, 0.5, ".5"},
        {"12.5", R::Number, 12.5, "12.5"},
        {"1234.567", R::Number, 1234.567, "1234.567"},
        {"0.500", R::Number, 0.5, "0.500"},
        {"98", R::Number, 98, "98"},
        {"1,234.56", R::Ambiguous, 0, ""},
        {"1.23,4", R::Ambiguous, 0, ""},
        {"12.34.56", R::Ambiguous, 0, ""},
        {"1.234.5", R::Ambiguous, 0, ""},
        {"1,2,3", R::Ambiguous, 0, ""},
        {"12a", R::NotANumber, 0, ""},
        {"1e5", R::NotANumber, 0, ""},
        {",", R::NotANumber, 0, ""},
        {"", R::NotANumber, 0, ""},
    };
    for (const auto &c : casos) {
        const R lido = Format::readTypedNumber(QString::fromLatin1(c.texto));
        // Both refusals give the value 0 and an empty text, so only the reading tells them from a
        // typed zero.
        EXPECT_EQ(lido.reading, c.leitura) << c.texto;
        EXPECT_DOUBLE_EQ(lido.value, c.valor) << c.texto;
        EXPECT_EQ(lido.plain, QString::fromLatin1(c.simples)) << c.texto;
    }
}

// Letters beyond the first 65,536 characters (two UTF-16 units each) are found under another
// case in a long section, looked up through its index, as in a short one, scanned; and so are
// sections named with them.
TEST(IniFile, KeysAndSectionsOfEveryAlphabetAreFoundInAnyCase)
{
    // Deseret, Adlam and Osage capital and small letters, with a Greek and a Latin one.
    const char32_t maiusculas[] = {0x10400, 0x1E900, 0x104B0, 0x03A3, 'K'};
    const char32_t minusculas[] = {0x10428, 0x1E922, 0x104D8, 0x03C3, 'k'};
    // Five letters but eight UTF-16 units, as three of them need a surrogate pair. Changing case
    // one unit at a time would leave those pairs as they are and miss the match.
    const QString chave = QString::fromUcs4(maiusculas, 5);
    const QString outra = QString::fromUcs4(minusculas, 5);
    for (const int linhas : {3, 48, 49, 120}) {
        QString texto = QStringLiteral("[") + chave + QStringLiteral("]\r\n");
        for (int i = 0; i < linhas - 1; ++i)
            texto += QStringLiteral("Chave%1=%1\r\n").arg(i);
        // The key looked for comes last, so a scan has to pass all the numbered ones first.
        texto += chave + QStringLiteral("=achou\r\n");
        const IniFile ini = IniFile::fromText(texto);
        EXPECT_EQ(ini.readString(outra, outra), "achou") << linhas;
        EXPECT_EQ(ini.readString(chave, chave), "achou") << linhas;
        EXPECT_TRUE(ini.sectionExists(outra)) << linhas;
    }
}

// A long section keeps an index of its keys and a short one is scanned: both find, replace
// and delete keys alike, whatever their case and the spaces around "=".
TEST(IniFile, ALongSectionFindsItsKeysAsAShortOneDoes)
{
    for (const int count : {3, 47, 48, 49, 120}) {
        QString text = QStringLiteral("[Titulo1]\r\n");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral(" Chave%1 = valor %1\r\n").arg(i);
        IniFile ini = IniFile::fromText(text + QStringLiteral("\r\n[Fim]\r\nk=1\r\n"));
        // Capitals against the Chave of the text. Even with the smallest count this key is not the
        // one deleted below: 3 gives Chave0 to Chave2, so the last is CHAVE2 and Chave1 goes.
        const QString last = QStringLiteral("CHAVE%1").arg(count - 1);
        EXPECT_EQ(ini.readString("titulo1", last), QStringLiteral("valor %1").arg(count - 1))
            << count;
        EXPECT_EQ(ini.keys("Titulo1").size(), count);
        EXPECT_EQ(ini.keys("Titulo1").front(), "Chave0");
        ini.writeString("Titulo1", "chave0", "novo"); // replaced where it stands
        ini.writeString("Titulo1", "Extra", "x");     // goes after the last key
        ini.deleteKey("TITULO1", "Chave1");
        EXPECT_EQ(ini.readString("Titulo1", "CHAVE0"), "novo") << count;
        EXPECT_EQ(ini.readString("Titulo1", "extra"), "x") << count;
        EXPECT_FALSE(ini.valueExists("Titulo1", "Chave1")) << count;
        // Deleting Chave1 moved each key after it up by one, and the last one must still be found
        // with its own value.
        EXPECT_EQ(ini.readString("Titulo1", last), QStringLiteral("valor %1").arg(count - 1))
            << count;
        const IniFile fresh = IniFile::fromText(ini.text());
        EXPECT_EQ(fresh.keys("Titulo1"), ini.keys("Titulo1")) << count;
        // The rewritten line takes the new spelling of the key and loses the space before it and
        // those around the equals sign.
        EXPECT_TRUE(ini.text().startsWith(QStringLiteral("[Titulo1]\r\nchave0=novo\r\n")))
            << count;
        EXPECT_TRUE(ini.text().endsWith(QStringLiteral("Extra=x\r\n\r\n[Fim]\r\nk=1\r\n")))
            << count;
    }
}

TEST(Format, DatesAndParsing)
{
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 3));
    EXPECT_EQ(Format::formatDateTime("dd/mm/yyyy hh:nn:ss", dt), QStringLiteral("07/03/2026 09:05:03"));
    EXPECT_EQ(Format::formatDateTime("d/m/yy", dt), QStringLiteral("7/3/26"));
    // mm means minutes right after hh but the month in dd/mm, which is why the first pattern can
    // use nn for minutes beside a month.
    EXPECT_EQ(Format::formatDateTime("hh:mm", dt), QStringLiteral("09:05"));
    // The quotes keep the d of the word de from being read as a day.
    EXPECT_EQ(Format::formatDateTime("dddd, d 'de' mmmm", dt), QStringLiteral("sábado, 7 de março"));
    bool ok = false;
    EXPECT_EQ(Format::parseDateTime("31/12/2025 23:59", &ok), QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    EXPECT_TRUE(ok);
    // The day does not exist and is refused, not carried over into March.
    Format::parseDateTime("31/02/2025", &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(Format::parseDecimal("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(Format::parseDecimal("1234.56"), 1234.56);
    Format::parseDecimal("12a", &ok);
    EXPECT_FALSE(ok);
}

// Only a sign, digits and separators are a number: what no amount column can take is refused,
// and a value is checked against the whole digits of its decimal(precision, scale) column.
TEST(Format, DecimalTextsThatAreNoAmounts)
{
    // The C function strtod would accept several of these, among them NaN, inf, 1e308 and 0x10, so
    // the text has to be checked before it is converted.
    for (const char *texto : {"NaN", "nan", "inf", "-inf", "Infinity", "1e308", "1E5", "0x10",
                              "1,5e2", "", "-", ".", "12-3", "1,234.56"}) {
        // Starts as true so that the check below proves the call itself cleared it; the accepted
        // texts start from false for the same reason.
        bool ok = true;
        EXPECT_DOUBLE_EQ(Format::parseDecimal(QString::fromLatin1(texto), &ok), 0) << texto;
        EXPECT_FALSE(ok) << texto;
    }
    bool ok = false;
    EXPECT_DOUBLE_EQ(Format::parseDecimal(" -1.234,50 ", &ok), -1234.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(Format::parseDecimal("+7", &ok), 7);
    EXPECT_TRUE(ok);
    // A 20-digit amount is a number, but no decimal(15,2) column holds it.
    EXPECT_DOUBLE_EQ(Format::parseDecimal("12345678901234567890", &ok), 12345678901234567890.0);
    EXPECT_TRUE(ok);
    // decimal(15,2) leaves 15 - 2 = 13 digits before the comma. 9999999999999.99 has just 13 and
    // fits; this value has 20.
    EXPECT_FALSE(Format::fitsDecimal(12345678901234567890.0, 15, 2));
    EXPECT_TRUE(Format::fitsDecimal(9999999999999.99, 15, 2));
    EXPECT_TRUE(Format::fitsDecimal(999.99999, 8, 5));
    EXPECT_FALSE(Format::fitsDecimal(1000, 8, 5));
    // Each ordered comparison with NaN is false, so a test for "too large" alone would let it
    // through.
    EXPECT_FALSE(Format::fitsDecimal(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    EXPECT_FALSE(Format::fitsDecimal(std::numeric_limits<double>::infinity(), 18, 2));
    EXPECT_THROW(Format::readDecimal("NaN", "Preço"), ConversionError);
    // No precision is passed, yet the limit told is 13 whole digits, the same as for
    // decimal(15,2).
    try {
        Format::readDecimal("12345678901234567890", "Preço");
        // Without this line the test would pass silently if nothing were thrown.
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("O valor informado em \"Preço\" passa do limite "
                                                 "do campo: 12345678901234567890 (no máximo 13 "
                                                 "dígitos antes da vírgula)."));
    }
}
