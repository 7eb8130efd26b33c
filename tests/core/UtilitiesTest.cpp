/*
 * Checks the free helper functions of the program with literal inputs and expected results:
 * document digits, typed dates, fixed-width text, date arithmetic, MD5, ini and version files,
 * folders and network probes. Tests that write settings run in a fixture that points the
 * process-wide program folder at a temporary directory, so a helper that looks for its ini file
 * there finds what the test has just written. The network tests talk to a loopback server or a
 * closed local port, so their answers do not depend on an outside service.
 */
#include "support/LoopbackHttpServer.h"
#include "support/Printers.h"
#include "support/ScriptedMessages.h"

#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own, so settings and version files of one test stay there.
class InProgramFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp before the path is set; googletest then skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(m_dir.isValid());
        ProgramFolder::setPath(m_dir.path());
    }
    // The path belongs to the whole process, and m_dir deletes its folder when the fixture object
    // dies. Without the reset, later tests would look in a folder that is gone.
    void TearDown() override { ProgramFolder::setPath(QString()); }

    QString file(const QString &name) const { return m_dir.filePath(name); }
    void writeConfig(const QString &section, const QString &key, const QString &value)
    {
        // The file name has to be the one the helpers read in the program folder; PegaIpExterno
        // takes its service address from here.
        GravarValorIni(file("ConfigCaminhos.ini"), section, key, value);
    }

    QTemporaryDir m_dir;
};

bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)))
        .match(text)
        .hasMatch();
}

} // namespace

TEST(Documents, CheckDigitsOfCnpjAndCpfWithOrWithoutSeparators)
{
    // Worked by hand: the twelve digits with weights 5,4,3,2,9..2 sum to 102, remainder 3 by 11,
    // so the first digit is 11 - 3 = 8. With it the second sum is 120, remainder 10, giving 1.
    EXPECT_TRUE(ValidaCNPJ("11.222.333/0001-81"));
    EXPECT_TRUE(ValidaCNPJ("11222333000181"));
    EXPECT_FALSE(ValidaCNPJ("11.222.333/0001-82"));
    EXPECT_FALSE(ValidaCNPJ("11222333000118"));
    EXPECT_TRUE(ValidaCNPJ("00000000000000")); // no check of repeated digits

    // The weights 10..2 sum to 295, remainder 9, so the first digit is 2; the weights 11..2 then
    // sum to 347, remainder 6, giving 5.
    EXPECT_TRUE(ValidaCPF("529.982.247-25"));
    EXPECT_TRUE(ValidaCPF("52998224725"));
    EXPECT_FALSE(ValidaCPF("529.982.247-24"));
    EXPECT_FALSE(ValidaCPF("529.982.247-52"));
}

// Bad characters raise an exception instead of returning false, and so does a mask left blank. A
// caller has to sort out the empty field or catch ConversionError.
TEST(Documents, ALetterOrBlankAmongTheDigitsIsAConversionError)
{
    EXPECT_THROW(ValidaCNPJ("11.222.3X3/0001-81"), ConversionError);
    EXPECT_THROW(ValidaCPF("   .   .   -  "), ConversionError);
}

TEST(Checks, StateCodes)
{
    // Letter case is ignored and an empty state is accepted, so a required field needs its own
    // check.
    for (const char *uf : {"", "SP", "sp", "Ex", "FN", "DF", "RS", "TO"})
        EXPECT_TRUE(ValidaUF(uf)) << uf;
    // A plain search in joined codes would wrongly find PM inside "SPMG"; the code has to match as
    // a whole.
    for (const char *uf : {"PM", "GR", "XX", "OB"})
        EXPECT_FALSE(ValidaUF(uf)) << uf;
}

TEST(Checks, EmailAddresses)
{
    struct Case
    {
        const char *address;
        bool valid;
    } cases[] = {
        {"joao@empresa.com.br", true}, {" Joao@ab.com ", true}, {"a@ab.c", true},
        {"joao@e.com", false},         {"@empresa.com", false}, {"joao@", false},
        {"joao@empresa", false},       {"joao@.com", false},    {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaEmail(c.address), c.valid) << c.address;
}

TEST(Checks, TypedDatesAndPeriodsShowTheirMessage)
{
    ScriptedMessages messages;
    // An untouched date mask counts as "no date given" and passes silently; a half-filled one, as
    // in 12/03, is refused below.
    EXPECT_TRUE(ValidaData("  /  /    "));
    EXPECT_TRUE(ValidaData("29/02/2024"));
    EXPECT_TRUE(messages.shown().empty());

    EXPECT_FALSE(ValidaData("29/02/2023"));
    EXPECT_FALSE(ValidaData("12/03/    "));
    EXPECT_EQ(messages.count(QStringLiteral("Atenção...a data digitada é inválida!")), 2);

    messages.clear();
    const QDate day(2024, 5, 10);
    EXPECT_TRUE(ValidaPeriodo(day, day));
    EXPECT_TRUE(ValidaPeriodo(day, day.addDays(1)));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(ValidaPeriodo(day.addDays(1), day));
    // Whole date-time values: a later hour of the same day is after the end.
    EXPECT_FALSE(ValidaPeriodo(QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(9, 0))));
    EXPECT_EQ(messages.count(
                  QStringLiteral("Atenção... data inicio deve ser menor ou igual a data final.")),
              2);
}

TEST(Text, FixedWidthFieldsOfFlatFiles)
{
    // Text is trimmed, upper-cased and stripped of accents, then padded or cut to the width. With
    // left true it stays at the left and loses its end; with left false it stays at the right and
    // loses its start. The fill '*' and a null fill come out as blanks, and 'z' as "Z". A negative
    // width gives an empty field.
    struct Case
    {
        QString text;
        int width;
        QChar fill;
        bool left;
        QString expected;
    } cases[] = {
        {"José", 6, '0', true, "JOSE00"},
        {"José", 6, '*', false, "  JOSE"},
        {"abc", 5, 'z', false, "ZZABC"},
        {"  pão de ló  ", 12, QChar(), true, "PAO DE LO   "},
        {"Ação", 3, '0', false, "CAO"},       // a longer number loses its left digits
        {"Ação", 3, '0', true, "ACA"},
        {"a?b§c", 5, ' ', true, "A B C"},
        {"R$ 1,50 (50%)", 13, ' ', true, "R$ 1,50 (50%)"},
        {"x", -1, '0', true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormataCampoFixo(c.text, c.width, c.fill, c.left), c.expected)
            << c.text.toStdString();

    // Unlike FormataCampoFixo this keeps the letter case; text that is too long loses its right
    // end.
    EXPECT_EQ(CompletaComEspacos("abc", 5), "abc  ");
    EXPECT_EQ(CompletaComEspacos("abcdef", 4), "abcd");
}

TEST(Text, MasksTakeCharactersByPosition)
{
    EXPECT_EQ(FormataCNPJ("11222333000181"), "11.222.333/0001-81");
    // The length is not checked: the groups are 11, 222 and three empty ones, and the separators
    // are written all the same.
    EXPECT_EQ(FormataCNPJ("11222"), "11.222./-");
    EXPECT_EQ(FormataCFOP("5102"), "5.102");
    EXPECT_EQ(FormataNCM("84713012"), "8471.30.12");
}

TEST(Dates, AgeCountsTwelveMonthsOfTheFractionAsAYear)
{
    const QDate today(2024, 6, 15);
    // 1813 days are 4.96 years of 365.6 days: 96 hundredths make 12 months.
    EXPECT_EQ(CalculaIdade(today, today.addDays(-1813)), 5);
    // 1810 days are 4.95 years: 11 months.
    EXPECT_EQ(CalculaIdade(today, today.addDays(-1810)), 4);
    // On the birthday itself 8766 days / 365.6 is about 23.98 years; the fraction makes 12 months,
    // which lifts the age to 24.
    EXPECT_EQ(CalculaIdade(today, QDate(2000, 6, 15)), 24);
    EXPECT_EQ(CalculaIdade(today, QDate(2000, 1, 1)), 24);
    EXPECT_EQ(CalculaIdade(today, today), 0);
}

TEST(Dates, DaysBetweenCountPartsOfADayAwayFromZero)
{
    // Three days on is 1 March, so the count also crosses 29 February.
    const QDate d(2024, 2, 27);
    EXPECT_EQ(DiasEntreDatas(d, d), 0);
    EXPECT_EQ(DiasEntreDatas(d.addDays(3), d), 3);
    EXPECT_EQ(DiasEntreDatas(d, d.addDays(3)), -3);
    const QDateTime t(d, QTime(0, 0));
    // 103680 seconds are 1.2 days, which become 2 forwards and -2 backwards; plain rounding up
    // would give -1.
    const qint64 dayAndAFifth = 86400 + 86400 / 5;
    EXPECT_EQ(DiasEntreDatas(t.addSecs(dayAndAFifth), t), 2);
    EXPECT_EQ(DiasEntreDatas(t, t.addSecs(dayAndAFifth)), -2);
}

TEST(Dates, MonthAndWeekdayNames)
{
    EXPECT_EQ(NomeMes(1), "Janeiro");
    EXPECT_EQ(NomeMes(3), "Março");
    EXPECT_EQ(NomeMes(12), "Dezembro");
    EXPECT_EQ(NomeMes(0), "");
    EXPECT_EQ(NomeMes(13), "");

    EXPECT_EQ(NomeDiaSemana(QDate(2024, 6, 16)), "Domingo");
    EXPECT_EQ(NomeDiaSemana(QDate(2024, 6, 18)), "Terça");
    EXPECT_EQ(NomeDiaSemana(QDate(2024, 6, 22)), "Sábado");
    EXPECT_EQ(NomeDiaSemana(QDate()), "---");
    // 30/12/1899 is treated as no date, just like an invalid one; the day after it is the first
    // with a name.
    EXPECT_EQ(NomeDiaSemana(QDate(1899, 12, 30)), "---");
    EXPECT_EQ(NomeDiaSemana(QDate(1899, 12, 31)), "Domingo");
}

TEST(Digest, Md5IsLowerCaseHexOfTheUtf8Text)
{
    EXPECT_EQ(GerarHashMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GerarHashMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Stored passwords depend on this byte form never changing.
    EXPECT_EQ(GerarHashMD5("ação"), "ce762a2c8073e0b6ad5d9bc99283af67");
}

TEST_F(InProgramFolder, IniKeysAreWrittenAndReadBack)
{
    // The folder "sub" does not exist yet: reading gives an empty text, and the first write has to
    // create the folder.
    const QString ini = file("sub/Config.ini");
    EXPECT_EQ(LerValorIni(ini, "NFe", "DiretorioNFe"), "");
    GravarValorIni(ini, "NFe", "DiretorioNFe", "/dados/nfe");
    GravarValorIni(ini, "SAT", "CAMINHO_DLL", "libsat.so");
    EXPECT_EQ(LerValorIni(ini, "nfe", "diretorionfe"), "/dados/nfe");
    EXPECT_EQ(LerValorIni(ini, "SAT", "CAMINHO_DLL"), "libsat.so");
    EXPECT_EQ(LerValorIni(ini, "SAT", "OUTRA"), "");

    // A folder that cannot be made (a file stands in its place) is an error, not a silent loss.
    QFile blocker(file("bloqueio"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(GravarValorIni(file("bloqueio/x.ini"), "A", "B", "C"), Error);
}

TEST_F(InProgramFolder, LocalVersionNumberAndName)
{
    EXPECT_EQ(LerVersaoLocal(), 0); // no file
    // The dots are dropped and the rest is read as one number cut to 16 bits: "1.9.3" gives 193,
    // and 70000 - 65536 gives 4464. Text that is no number counts as 0, like a missing file.
    struct Case
    {
        const char *number;
        quint16 expected;
    } cases[] = {{"2.0.0.0", 2000}, {"1.9.3", 193}, {"abc", 0}, {"", 0}, {"70000", 4464}};
    for (const Case &c : cases) {
        GravarValorIni(file("VersaoLocal.ini"), "VersaoLocal", "Numero", c.number);
        EXPECT_EQ(LerVersaoLocal(), c.expected) << c.number;
    }
    GravarValorIni(file("VersaoLocal.ini"), "VersaoLocal", "Nome", "KORVA");
    EXPECT_EQ(LerNomeVersaoLocal(), "KORVA");
    EXPECT_EQ(NomeModuloSistema(), "KORVA");
}

TEST_F(InProgramFolder, ProgramAndSystemFolders)
{
    // An empty path stays empty; a slash added to it would name the root folder.
    EXPECT_EQ(IncluiBarraFinal(""), "");
    EXPECT_EQ(IncluiBarraFinal("/opt/brenta"), "/opt/brenta/");
    EXPECT_EQ(IncluiBarraFinal("/opt/brenta/"), "/opt/brenta/");

    fillProgramFolderValue();
    EXPECT_EQ(sPastaPrograma, QDir(m_dir.path()).absolutePath() + '/');
    EXPECT_EQ(PastaExecutavel(), sPastaPrograma);
    EXPECT_TRUE(QDir(PastaSistema()).exists());
    EXPECT_FALSE(PastaSistema().endsWith('/'));
    EXPECT_TRUE(matches(VersaoDoExecutavel(), R"(\d+\.\d+\.\d+\.\d+)"));
}

TEST_F(InProgramFolder, ExternalAddressKeepsTheDigitsAndFullStopsOfTheServicePage)
{
    LoopbackHttpServer server;
    server.answer("/ip", 200, "<html><body>Seu IP: 203.0.113.7</body></html>\n");
    // The body holds a proper address, so this answer shows that the status code decides.
    server.answer("/falha", 500, "203.0.113.7");
    server.answer("/movido", LoopbackHttpServer::Answer{
                                 302, "", {"Location: " + server.url("/ip").toLatin1()}});

    writeConfig("Internet", "ServicoIpExterno", server.url("/ip"));
    EXPECT_EQ(PegaIpExterno(), "203.0.113.7");
    writeConfig("Internet", "ServicoIpExterno", server.url("/movido"));
    EXPECT_EQ(PegaIpExterno(), "203.0.113.7");
    writeConfig("Internet", "ServicoIpExterno", server.url("/falha"));
    // Failure comes back as this marker text, not as an exception, so callers must compare before
    // using the result as an address.
    EXPECT_EQ(PegaIpExterno(), "ERRO_IP");
    writeConfig("Internet", "ServicoIpExterno",
                QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    EXPECT_EQ(PegaIpExterno(), "ERRO_IP");
}

TEST(System, ConnectionProbeNeedsSomeoneListening)
{
    LoopbackHttpServer server;
    EXPECT_TRUE(VerificaConexaoInternet(server.url()));
    EXPECT_TRUE(server.requests().isEmpty()); // only connects, sends nothing
    EXPECT_FALSE(VerificaConexaoInternet(
        QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort())));
    EXPECT_FALSE(VerificaConexaoInternet(""));
}

TEST(System, LocalAddressAndVolumeSerial)
{
    EXPECT_TRUE(matches(PegaIpLocal(), R"(\d+\.\d+\.\d+\.\d+)")) << PegaIpLocal().toStdString();
    // The serial differs from machine to machine, so its form is checked: eight upper-case hex
    // digits. The drive may be given in either case, with or without the colon.
    EXPECT_TRUE(matches(SerialVolumeDisco("C"), "[0-9A-F]{8}"));
    EXPECT_EQ(SerialVolumeDisco("c:"), SerialVolumeDisco("C"));
    EXPECT_EQ(SerialVolumeDisco("Q"), "");
}

TEST(System, ReleasingMemoryRunsPendingEvents)
{
    bool ran = false;
    // A queued call waits in the event queue until events are processed, so LiberarMemoria can run
    // other handlers before it returns to its caller.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    LiberarMemoria();
    EXPECT_TRUE(ran);
}
