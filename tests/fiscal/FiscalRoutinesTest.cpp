/*
 * Checks the helper functions behind fiscal documents: state, municipality and country codes,
 * access keys, text going into and out of XML, and time-zone offsets. Most tests are plain calls
 * with known answers, with invalid input next to valid input to show where a rule ends. The offset
 * functions also depend on one process-wide setting, so their tests share a fixture that saves and
 * restores it. Within those tests the detection mode is chosen first, because it decides whether
 * the state, the system or a fixed offset gives the answer.
 */
#include "support/Printers.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/TimeZoneConf.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The taxpayer manual's example key (weighted sum 644, check digit 5).
const QString kChaveManual = QStringLiteral("52060433009911002506550120000007800267301615");

// A key from its first 43 digits and their check digit.
QString keyOf(const QString &first43)
{
    // A key altered on purpose still gets a matching check digit here, so its refusal is due to
    // the altered part. For the manual's key, 644 mod 11 is 6 and 11 - 6 gives the digit 5.
    int digito = -1;
    EXPECT_TRUE(CalcularDigitoChave(digito, first43));
    return first43 + QString::number(digito);
}

// Noon by default, which keeps a date clear of changes that happen at midnight.
QDateTime at(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// The time-zone setting is process-wide: each test leaves it as it found it.
class TimeZone : public ::testing::Test
{
protected:
    // The values are copied out and later copied back into the same global object. TearDown also
    // runs after a fatal assertion, so a failing test does not pass its mode on to the next one.
    void SetUp() override { saved.Assign(TimeZoneConfGlobal()); }
    void TearDown() override { TimeZoneConfGlobal().Assign(saved); }
    TTimeZoneConf saved;
};

} // namespace

TEST(FiscalRoutines, StateCodesIncludeTheNationalEnvironments)
{
    EXPECT_EQ(CodigoUFToUF(35), QStringLiteral("SP"));
    // 90 and 91 belong to no state and are answered with the federal district; an unknown code
    // gives an empty string.
    EXPECT_EQ(CodigoUFToUF(90), QStringLiteral("DF"));
    EXPECT_EQ(CodigoUFToUF(91), QStringLiteral("DF"));
    EXPECT_EQ(CodigoUFToUF(99), QString());
    EXPECT_EQ(CodigoUFToUF(0), QString());
    EXPECT_EQ(CodigoUFToUF(2), QString()); // never a piece of the code text
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("SP")), 35);
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("TO")), 17);
    // EX has no number and gives 0, the same answer as an unknown state, although ValidarUF below
    // accepts it. The 0 alone therefore does not tell that a state is invalid. Lower case is not
    // recognised either.
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("EX")), 0);
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("sp")), 0);
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("XX")), 0);
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(9));
    EXPECT_FALSE(ValidarCodigoUF(100));
    EXPECT_TRUE(ValidarUF(QStringLiteral("EX")));
    EXPECT_FALSE(ValidarUF(QStringLiteral("sp")));
}

TEST(FiscalRoutines, AccessKeysAreJudgedByTheirDigits)
{
    EXPECT_TRUE(ValidarChaveAcesso(kChaveManual));
    EXPECT_TRUE(ValidarChaveAcesso(QStringLiteral("35080599999090910270550010000000015180051273")));
    // Blanks between the groups are ignored.
    EXPECT_TRUE(ValidarChaveAcesso(QStringLiteral(
        "5206 0433 0099 1100 2506 5501 2000 0007 8002 6730 1615")));
    // Three ways to spoil a good key: wrong check digit, 43 digits, and 45 digits.
    EXPECT_FALSE(ValidarChaveAcesso(kChaveManual.left(43) + QLatin1Char('4')));
    EXPECT_FALSE(ValidarChaveAcesso(kChaveManual.left(43)));
    EXPECT_FALSE(ValidarChaveAcesso(kChaveManual + QLatin1Char('1')));

    // Digits 3 to 43 of the key: with a two-digit state in front they make the 43 that keyOf
    // expects. The next two cases keep that length too, 4 + 2 + 37 and 19 + 1 + 23.
    const QString resto = kChaveManual.mid(2, 41);
    EXPECT_FALSE(ValidarChaveAcesso(keyOf(QStringLiteral("99") + resto)));        // state 99
    EXPECT_FALSE(ValidarChaveAcesso(keyOf(kChaveManual.left(4) + QStringLiteral("13")
                                          + kChaveManual.mid(6, 37))));           // month 13
    EXPECT_FALSE(ValidarChaveAcesso(keyOf(kChaveManual.left(19) + QStringLiteral("7")
                                          + kChaveManual.mid(20, 23))));          // bad CNPJ
    // Series 920 to 969: the issuer is a CPF in digits 10-20.
    const QString cpf = QStringLiteral("52998224725");
    // Nine digits, the eleven of the CPF and 23 more make 43. Three zeros before the CPF fill the
    // 14 places that otherwise hold a CNPJ.
    EXPECT_TRUE(ValidarChaveAcesso(keyOf(QStringLiteral("351908000") + cpf
                                         + QStringLiteral("55920000000057112345678"))));
    // The same issuer digits under series 001 are judged as a CNPJ and refused.
    EXPECT_FALSE(ValidarChaveAcesso(keyOf(QStringLiteral("351908000") + cpf
                                          + QStringLiteral("55001000000057112345678"))));

    EXPECT_EQ(ModeloDaChave(kChaveManual), QStringLiteral("55"));
    // The key is checked before it is taken apart: with a wrong check digit the model comes back
    // empty.
    EXPECT_EQ(ModeloDaChave(kChaveManual.left(43) + QLatin1Char('0')), QString());
    EXPECT_EQ(CodigoUFDaChave(kChaveManual), 52);
    // The eight digits just before the check digit; the emission type tested next is the single
    // digit in front of them.
    EXPECT_EQ(CodigoNumericoDaChave(kChaveManual), 26730161);
    EXPECT_EQ(TipoEmissaoDaChave(kChaveManual), 0);
    EXPECT_EQ(DigitoDaChave(kChaveManual), 5);

    int digito = -1;
    // Exactly 43 digits are required, so a complete key of 44 is refused as well.
    EXPECT_FALSE(CalcularDigitoChave(digito, kChaveManual.left(42)));
    EXPECT_FALSE(CalcularDigitoChave(digito, kChaveManual));
    EXPECT_TRUE(ValidarAnoMes(QStringLiteral("1912")));
    // Two digits of year and two of month: month 00 is out of range, and five digits are too many.
    EXPECT_FALSE(ValidarAnoMes(QStringLiteral("1900")));
    EXPECT_FALSE(ValidarAnoMes(QStringLiteral("19012")));
}

TEST(FiscalRoutines, MunicipalityCountrySuframaAndServiceChecks)
{
    // Accepted as a special value: by the digit rule 999999 would need a 6 at the end, not a 9.
    EXPECT_TRUE(ValidarMunicipio(9999999));
    // The first six digits are weighted 1 and 2 in turn, and a two-digit product counts as the sum
    // of its digits. 355030 gives 3 + 1 + 5 + 0 + 3 + 0 = 12, and 8 completes it to 20.
    EXPECT_TRUE(ValidarMunicipio(3550308));  // São Paulo
    EXPECT_TRUE(ValidarMunicipio(4106902));  // Curitiba
    EXPECT_TRUE(ValidarMunicipio(2201919));  // listed exception to the digit rule
    EXPECT_FALSE(ValidarMunicipio(2201910)); // shares its first six digits with one
    EXPECT_FALSE(ValidarMunicipio(3550309));
    EXPECT_FALSE(ValidarMunicipio(3500000));
    EXPECT_FALSE(ValidarMunicipio(355030));
    EXPECT_FALSE(ValidarMunicipio(9950308));

    // Three outcomes, 1, 0 and -1, so the result must be compared: used as a condition, -1 would
    // count as true.
    EXPECT_EQ(ValidarPais(1058), 1);
    EXPECT_EQ(ValidarPais(132), 1);
    EXPECT_EQ(ValidarPais(1236), 0);
    EXPECT_EQ(ValidarPais(1235), -1);

    // The dots are dropped before the digits are judged.
    EXPECT_TRUE(ValidarSUFRAMA(QStringLiteral("10.0142.400")));
    // Weights 9 down to 2 over the first eight digits: 20123456 gives 95, 95 mod 11 is 7, and 11 -
    // 7 = 4 is the last digit.
    EXPECT_TRUE(ValidarSUFRAMA(QStringLiteral("201234564")));
    EXPECT_FALSE(ValidarSUFRAMA(QStringLiteral("201234565")));
    EXPECT_FALSE(ValidarSUFRAMA(QStringLiteral("20123456")));

    // The answer depends on both arguments: model 2 passes with 4.0 but not with 3.1, while model
    // 1 passes with 3.1.
    EXPECT_TRUE(ValidarModeloNF(2, 4.0));
    EXPECT_FALSE(ValidarModeloNF(2, 3.1));
    EXPECT_TRUE(ValidarModeloNF(1, 3.1));
    EXPECT_TRUE(ValidarItemListaServicos(101));
    // Group and item are written as one number, so 1724 is item 17.24. Being inside a group's
    // range is not enough: 1707 lies below it and is refused.
    EXPECT_TRUE(ValidarItemListaServicos(1724));
    EXPECT_FALSE(ValidarItemListaServicos(1707));
    EXPECT_FALSE(ValidarItemListaServicos(301));
}

TEST(FiscalRoutines, FreeTextIsPreparedForXml)
{
    // Outer blanks go, inner runs shrink to one, and accents are removed even though the last
    // argument is left out.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("  Ação   de   graças  ")),
              QStringLiteral("Acao de gracas"));
    // A carriage return with its line feed counts as one break and gives one semicolon; a lone
    // carriage return gives one too.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("linha 1\r\nlinha 2\rlinha 3")),
              QStringLiteral("linha 1;linha 2;linha 3"));
    // The ampersands that belong to the new escapes are not escaped a second time.
    EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("A & B <c> \"d\" 'e'")),
              QStringLiteral("A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39;"));
    // Without accent removal the text keeps what the code page holds.
    EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("Pão € \u4E2D"), false),
              QStringLiteral("Pão € ?"));
    // With it, characters outside printable ASCII become blanks.
    EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("a\u2013b\tc"), true),
              QStringLiteral("a b c"));
    // Signs without a base letter get a single look-alike character, so the length stays the same.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("ÀÉÎÕÜ çñ ×Øß÷")), QStringLiteral("AEIOU cn x0B/"));
}

TEST(FiscalRoutines, XmlEscapesAreUndone)
{
    EXPECT_EQ(DecodificarTextoXML(QStringLiteral("&lt;b&gt; &amp; &quot;x&quot; &#39;y&#39;")),
              QStringLiteral("<b> & \"x\" 'y'"));
    // The reference ends at its semicolon, so the B and C after it are not read as further hex
    // digits.
    EXPECT_EQ(DecodificarTextoXML(QStringLiteral("&#x41;BC")), QStringLiteral("ABC"));
    // The ampersand is undone before the other escapes, so text escaped twice comes back fully in
    // one call.
    EXPECT_EQ(DecodificarTextoXML(QStringLiteral("&amp;lt;")), QStringLiteral("<"));
    // A reference is one character, whatever its number of digits.
    EXPECT_EQ(DecodificarTextoXML(QStringLiteral("R&#xE9;u &#x20AC;")), QStringLiteral("Réu €"));
    EXPECT_THROW(DecodificarTextoXML(QStringLiteral("&#xZZ;")), ConversionError);
    EXPECT_EQ(HexParaInteiro(QStringLiteral("ff")), 255);
    EXPECT_THROW(HexParaInteiro(QStringLiteral("xyz")), ConversionError);
    // Digits are taken in pairs from the left, and a last single digit makes a byte of its own: 41
    // is A, then 4.
    EXPECT_EQ(HexParaTexto(QStringLiteral("414")), QStringLiteral("A\x04"));
}

TEST(FiscalRoutines, NumbersDatesAndTagLists)
{
    EXPECT_EQ(IntToStrZeros(7, 3), QStringLiteral("007"));
    // The result has exactly the length asked for: a longer number loses its leading digits.
    EXPECT_EQ(IntToStrZeros(12345, 4), QStringLiteral("2345"));
    EXPECT_EQ(DataHoraToStrXML(QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("2019-03-05T14:07:09"));
    // Padding applies to numbers shorter than three digits, after trimming. Other text and longer
    // numbers come back unchanged, and false as the first argument leaves even a short number
    // alone.
    EXPECT_EQ(CompletarTresDigitos(true, QStringLiteral(" 5 ")), QStringLiteral("005"));
    EXPECT_EQ(CompletarTresDigitos(true, QStringLiteral("12")), QStringLiteral("012"));
    EXPECT_EQ(CompletarTresDigitos(true, QStringLiteral("S/N")), QStringLiteral("S/N"));
    EXPECT_EQ(CompletarTresDigitos(true, QStringLiteral("1234")), QStringLiteral("1234"));
    EXPECT_EQ(CompletarTresDigitos(false, QStringLiteral("5")), QStringLiteral("5"));

    EXPECT_TRUE(TagNaLista(QStringLiteral("NFe xmlns=\"x\""), QStringLiteral("|NFe xmlns|")));
    // A list entry matches when the tag begins with it, so det also covers detPag.
    EXPECT_TRUE(TagNaLista(QStringLiteral("detPag"), QStringLiteral("|obs|det|")));
    EXPECT_FALSE(TagNaLista(QStringLiteral("nfe"), QStringLiteral("|NFe|")));
    EXPECT_FALSE(TagNaLista(QStringLiteral("NFe"), QString()));
    // An entry needs a bar on both sides; the last one here has no closing bar and is not found.
    EXPECT_FALSE(TagNaLista(QStringLiteral("NFe"), QStringLiteral("|x|NFe")));
    // Positions count from 1, the start position is included, and 0 means not found. In banana the
    // letter stands at 2, 4 and 6, so a search from 3 gives 4 and one from 7, past the end, gives
    // 0.
    EXPECT_EQ(PosAPartirDe(QStringLiteral("a"), QStringLiteral("banana"), 1), 2);
    EXPECT_EQ(PosAPartirDe(QStringLiteral("a"), QStringLiteral("banana"), 3), 4);
    EXPECT_EQ(PosAPartirDe(QStringLiteral("a"), QStringLiteral("banana"), 7), 0);
}

TEST_F(TimeZone, OffsetsFollowTheStatesAndTheEndOfSummerTime)
{
    // In this mode the offset is worked out from state and date. The other modes would ignore
    // both.
    TimeZoneConfGlobal().SetModoDeteccao(tzPCN);
    struct Case { const char *uf; QDateTime when; const char *offset; };
    // Summer time adds an hour in SP and MT but not in AM, AC or BA. An empty state and 91 follow
    // Brasília, summer time included, while an unknown state stays at -03:00 even in summer.
    const Case cases[] = {
        {"SP", at(2018, 1, 1), "-02:00"},  // summer of 2017/2018
        {"SP", at(2018, 7, 1), "-03:00"},
        {"SP", at(2018, 10, 20), "-03:00"}, // from 2018 summer began in November
        {"SP", at(2018, 11, 10), "-02:00"},
        {"SP", at(2019, 2, 16), "-02:00"},
        {"SP", at(2019, 2, 18), "-03:00"},
        {"SP", at(2019, 11, 10), "-03:00"}, // no summer time from 2019 on
        {"SP", at(2020, 1, 15), "-03:00"},
        {"DF", at(2025, 1, 15), "-03:00"},
        {"AM", at(2018, 1, 1), "-04:00"},
        {"MT", at(2018, 1, 1), "-03:00"},
        {"MT", at(2018, 7, 1), "-04:00"},
        {"AC", at(2018, 1, 1), "-05:00"},
        {"BA", at(2018, 1, 1), "-03:00"},
        {"", at(2018, 1, 1), "-02:00"},    // no state: Brasília
        {"91", at(2018, 1, 1), "-02:00"},
        {"XX", at(2018, 1, 1), "-03:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FusoHorarioDaUF(QLatin1String(c.uf), c.when), QLatin1String(c.offset))
            << c.uf << " " << c.when.toString(Qt::ISODate).toStdString();

    // The third Sunday of October for 2017, and the first Sunday of November for 2018.
    EXPECT_EQ(InicioHorarioVerao(2017), QDate(2017, 10, 15));
    EXPECT_EQ(InicioHorarioVerao(2018), QDate(2018, 11, 4));
    EXPECT_EQ(FimHorarioVerao(2018), QDate(2018, 2, 18));
    // The usual end is the third Sunday of February, which in 2015 fell two days before carnival
    // Tuesday.
    EXPECT_EQ(FimHorarioVerao(2015), QDate(2015, 2, 22)); // carnival Sunday moves it a week
    // The change comes right after midnight of the last day: 0:00 still counts as summer time,
    // 1:00 does not.
    EXPECT_FALSE(EhHorarioDeVerao(QStringLiteral("SP"), at(2018, 2, 18, 1)));
    EXPECT_TRUE(EhHorarioDeVerao(QStringLiteral("SP"), QDateTime(QDate(2018, 2, 18), QTime(0, 0))));

    struct Easter { int year; QDate date; };
    // 1954, 1981, 2049 and 2076 are the years in which the simple Easter formula lands a week late
    // and needs its exception.
    const Easter easter[] = {{1954, QDate(1954, 4, 18)}, {1981, QDate(1981, 4, 19)},
                             {2015, QDate(2015, 4, 5)}, {2019, QDate(2019, 4, 21)},
                             {2049, QDate(2049, 4, 18)}, {2076, QDate(2076, 4, 19)}};
    for (const Easter &e : easter)
        EXPECT_EQ(DomingoDePascoa(e.year), e.date) << e.year;
    // Carnival Tuesday is 47 days before Easter Sunday.
    EXPECT_EQ(TercaDeCarnaval(2015), QDate(2015, 2, 17));
}

TEST_F(TimeZone, ManualAndSystemModes)
{
    TTimeZoneConf &conf = TimeZoneConfGlobal();
    conf.SetModoDeteccao(tzSistema);
    // Outside the manual mode the value is dropped without an error.
    conf.SetTimeZoneStr(QStringLiteral("-03:00"));
    EXPECT_EQ(conf.TimeZoneStr(), QString()); // only the manual mode keeps an offset
    // The system mode ignores state and date.
    EXPECT_EQ(FusoHorarioDaUF(QStringLiteral("AM"), at(2018, 1, 1)), FusoHorarioDoSistema());
    EXPECT_TRUE(FusoHorarioDoSistema().contains(QRegularExpression(
        QStringLiteral("^[+-]\\d\\d:\\d\\d$"))));

    conf.SetModoDeteccao(tzManual);
    // Entering the manual mode starts from the system's offset until another is set.
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioDoSistema());
    struct Bad { const char *value; const char *message; };
    // The rows follow the order of the checks: length, sign, colon, hour, minute. Each value
    // passes the checks before its own; "03:00 " has its trailing blank to reach six characters.
    const Bad bad[] = {
        {"-0300", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"03:00 ", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    // A known good value, which must survive every refused one in the loop.
    conf.SetTimeZoneStr(QStringLiteral("-02:00"));
    for (const Bad &b : bad) {
        try {
            conf.SetTimeZoneStr(QLatin1String(b.value));
            // Records the failure without leaving the test, so the remaining values are still
            // tried.
            ADD_FAILURE() << b.value << " accepted";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(b.message));
        }
        EXPECT_EQ(conf.TimeZoneStr(), QStringLiteral("-02:00"));
    }
    // +14:00 and -11:00 are the outermost hours accepted. In the manual mode the fixed offset also
    // wins over the state, here SP in summer.
    conf.SetTimeZoneStr(QStringLiteral("+14:00"));
    EXPECT_EQ(FusoHorarioDaUF(QStringLiteral("SP"), at(2018, 1, 1)), QStringLiteral("+14:00"));
    conf.SetTimeZoneStr(QStringLiteral("-11:00"));
    EXPECT_EQ(conf.TimeZoneStr(), QStringLiteral("-11:00"));
    // Leaving the manual mode clears the stored offset.
    conf.SetModoDeteccao(tzPCN);
    EXPECT_EQ(conf.TimeZoneStr(), QString());
}
