/*
 * Checks the functions that build, validate and format fiscal numbers, look up municipalities in
 * files and prepare the text of an XML signature. Many expected values are fixed strings, so a
 * change in field order, padding or attribute spelling shows as a plain text difference. Numbers
 * whose validity depends on the current year are put together at run time by yy and withDigit, so
 * they do not go stale. Failures come in two forms: the validators and lookups return false, zero
 * or an empty string, while building a key or reading a reference can throw ETucaDFeException.
 */
#include "support/Printers.h"

#include "dfe/model/CheckDigit.h"
#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/TucaDFeException.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

const QString kFixtures = QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal");

// The remainder and the zero padding keep the result at two digits across a century: in 2099 an
// offset of 1 gives "00". Reading the clock keeps the accepted and refused years in step with the
// day the tests run.
QString yy(int offset)
{
    return QStringLiteral("%1").arg((QDate::currentDate().year() + offset) % 100, 2, 10,
                                    QLatin1Char('0'));
}

// The digits followed by their modulo-11 check digit with the given weights.
QString withDigit(const QString &digits, int first = 2, int last = 9)
{
    // A refused number that still goes through here has a matching check digit, so the refusal
    // must come from its prefix, year or length.
    return digits + QString::number(CheckDigit::modulo11(digits, first, last));
}

} // namespace

TEST(AccessKey, IsBuiltFieldByFieldWithItsCheckDigit)
{
    const QDateTime agosto2019(QDate(2019, 8, 15), QTime(10, 0));
    // The key reads 35, 1908, 11222333000181, 55, 001, 000000057, 1, 00000009 and the digit 5, 44
    // digits in all. With weights 2 to 9 repeated from the right, the first 43 digits sum to 435;
    // 435 mod 11 is 6, and 11 - 6 gives 5.
    const QString chave = GerarChaveAcesso(35, agosto2019, QStringLiteral("11.222.333/0001-81"),
                                           1, 57, 1, 9, 55);
    EXPECT_EQ(chave, QStringLiteral("35190811222333000181550010000000571000000095"));
    EXPECT_TRUE(ValidarChaveAcesso(chave));

    // The taxpayer manual's example: check digit 5.
    const QString manual = GerarChaveAcesso(52, QDateTime(QDate(2006, 4, 1), QTime(0, 0)),
                                            QStringLiteral("33009911002506"), 12, 780, 0,
                                            26730161, 55);
    EXPECT_EQ(manual, QStringLiteral("52060433009911002506550120000007800267301615"));

    // A CPF takes positions 7-20 with three leading zeros.
    const QString cpf = GerarChaveAcesso(35, agosto2019, QStringLiteral("529.982.247-25"), 920,
                                         1, 1, 5, 55);
    EXPECT_EQ(cpf.mid(6, 14), QStringLiteral("00052998224725"));
    EXPECT_TRUE(ValidarChaveAcesso(cpf));

    // The numeric code argument has reserved values: -2 asks for eight zeros, while 0 and -1 ask
    // for a generated code.
    EXPECT_EQ(GerarChaveAcesso(35, agosto2019, QStringLiteral("11222333000181"), 1, 57, 1, -2, 65)
                  .mid(35, 8),
              QStringLiteral("00000000"));
    // A generated code differs from run to run, so only its being non-zero and the validity of the
    // whole key can be checked.
    for (const int pedido : {0, -1}) {
        const QString aleatoria = GerarChaveAcesso(35, agosto2019,
                                                   QStringLiteral("11222333000181"), 1, 57, 1,
                                                   pedido, 55);
        EXPECT_NE(aleatoria.mid(35, 8), QStringLiteral("00000000"));
        EXPECT_TRUE(ValidarChaveAcesso(aleatoria));
    }
    // Below the reserved values there is no key at all: -3 must throw, and FAIL is reached only if
    // it does not.
    try {
        GerarChaveAcesso(35, agosto2019, QStringLiteral("11222333000181"), 1, 57, 1, -3, 55);
        FAIL();
    } catch (const ETucaDFeException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Código Numérico inválido, Chave não Gerada"));
    }

    EXPECT_EQ(FormatarChaveAcesso(chave),
              QStringLiteral("3519 0811 2223 3300 0181 5500 1000 0000 5710 0000 0095"));
    // Grouping does not depend on the key having 44 digits: a 45th digit forms a short last group,
    // and a full last group gets no trailing space.
    EXPECT_EQ(FormatarChaveAcesso(chave + QLatin1Char('7')).right(6), QStringLiteral("0095 7"));
    EXPECT_EQ(FormatarChaveAcesso(QString()), QString());
}

TEST(ForeignTradeNumbers, FollowTheirYearsAndCheckDigits)
{
    // A leading 2 takes seven digits after the year and a leading 4 takes eight, which gives 11
    // and 12 digits with the check digit.
    EXPECT_TRUE(ValidarNumeroDI(withDigit(QLatin1Char('2') + yy(0) + QStringLiteral("1234567"))));
    EXPECT_TRUE(ValidarNumeroDI(withDigit(QLatin1Char('4') + yy(-1) + QStringLiteral("12345678"))));
    // The refused cases fail for the prefix 3, for a year three back and for one digit too few.
    EXPECT_FALSE(ValidarNumeroDI(withDigit(QLatin1Char('3') + yy(0) + QStringLiteral("12345678"))));
    EXPECT_FALSE(ValidarNumeroDI(withDigit(QLatin1Char('2') + yy(-3) + QStringLiteral("1234567"))));
    EXPECT_FALSE(ValidarNumeroDI(withDigit(QLatin1Char('2') + yy(0) + QStringLiteral("123456"))));
    const QString di = withDigit(QLatin1Char('2') + yy(0) + QStringLiteral("1234567"));
    // Adding 1 modulo 10 gives a different digit whatever the right one is, and keeps the length
    // at 11.
    EXPECT_FALSE(ValidarNumeroDI(di.left(10) + QString::number((di.back().digitValue() + 1) % 10)));

    // Twelve digits without a check digit; next year is still accepted. The hyphen below takes the
    // place of a digit, so the length stays right and only the character is wrong.
    EXPECT_TRUE(ValidarNumeroDA(yy(1) + QStringLiteral("0000000001")));
    EXPECT_FALSE(ValidarNumeroDA(yy(2) + QStringLiteral("0000000001")));
    EXPECT_FALSE(ValidarNumeroDA(yy(0) + QStringLiteral("00000-0001")));

    EXPECT_TRUE(ValidarNumeroRE(yy(0) + QStringLiteral("1234567001")));
    // Same length and year as the accepted number; only the ending 000 differs from 001.
    EXPECT_FALSE(ValidarNumeroRE(yy(0) + QStringLiteral("1234567000")));
    EXPECT_FALSE(ValidarNumeroRE(QString()));

    const QString drawback = withDigit(yy(2) + QStringLiteral("123456"));
    EXPECT_TRUE(ValidarDrawback(drawback));
    EXPECT_TRUE(ValidarDrawback(QStringLiteral("99") + drawback)); // 11 digits: the last 9
    EXPECT_FALSE(ValidarDrawback(withDigit(yy(3) + QStringLiteral("123456"))));

    // The last two digits are both check digits: 57 alters the second and 66 the first, and either
    // change is enough to refuse. Dots are ignored, and 19 digits are too few.
    EXPECT_TRUE(ValidarRECOPI(QStringLiteral("20191101123456789056")));
    EXPECT_TRUE(ValidarRECOPI(QStringLiteral("2019.1101.1234.5678.9056")));
    EXPECT_FALSE(ValidarRECOPI(QStringLiteral("20191101123456789057")));
    EXPECT_FALSE(ValidarRECOPI(QStringLiteral("20191101123456789066")));
    EXPECT_FALSE(ValidarRECOPI(QStringLiteral("2019110112345678905")));

    // Two letters in either case, then four digits, and nothing after them.
    EXPECT_TRUE(ValidarNVE(QStringLiteral("Ab1234")));
    EXPECT_FALSE(ValidarNVE(QStringLiteral("A12345")));
    EXPECT_FALSE(ValidarNVE(QStringLiteral("AB123C")));
    EXPECT_FALSE(ValidarNVE(QStringLiteral("AB12345")));
}

TEST(MunicipalityFiles, NamesAndCodesAreLookedUpByState)
{
    EXPECT_EQ(ObterNomeMunicipio(3550308, QStringLiteral("SP"), kFixtures),
              QStringLiteral("São Paulo"));
    // An unknown code and a code asked for under another state both give an empty name, not an
    // exception.
    EXPECT_EQ(ObterNomeMunicipio(3550309, QStringLiteral("SP"), kFixtures), QString());
    EXPECT_EQ(ObterNomeMunicipio(3550308, QStringLiteral("RJ"), kFixtures), QString());
    // Case and accents are ignored on both sides of the comparison.
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("sao paulo"), QStringLiteral("SP"), kFixtures),
              3550308);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("SANTO ANDRÉ"), QStringLiteral("SP"),
                                   kFixtures),
              3547809);
    // The beginning of a longer name matches its first line.
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("São"), QStringLiteral("SP"), kFixtures),
              3550308);
    // A match must start at the beginning of the name. An empty name would be the beginning of any
    // line, so it has to give 0 on its own account.
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("Paulo"), QStringLiteral("SP"), kFixtures), 0);
    EXPECT_EQ(ObterCodigoMunicipio(QString(), QStringLiteral("SP"), kFixtures), 0);
}

TEST(SignatureHelpers, HashTemplateAndReference)
{
    EXPECT_EQ(CalcularHashCSRT(QString(), QString()),
              QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1)
                                      .toBase64()));
    EXPECT_EQ(CalcularHashCSRT(QString(), QString()),
              QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk="));
    // The example of the technical note that introduced the code.
    const QString hash =
        CalcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"),
                         QStringLiteral("41180678393592000146558900000006041028190697"));
    // SHA-1 gives 20 bytes, which Base64 writes as 28 characters including the padding.
    EXPECT_EQ(hash.size(), 28);
    EXPECT_EQ(hash, QStringLiteral("aWv6LeEM4X6u4+qBI2OYZ8grigw="));

    // The tag is found whatever its case, and an element without content counts too.
    EXPECT_TRUE(TemAssinatura(QStringLiteral("<NFe><SIGNATURE xmlns=\"x\"/></NFe>")));
    EXPECT_FALSE(TemAssinatura(QStringLiteral("<NFe></NFe>")));

    // The flag asks for the X509Data element. The digest, signature and certificate elements are
    // left empty, as places for values that come later.
    EXPECT_EQ(MontarModeloAssinatura(QStringLiteral("NFe1"), true, QString(), dgstSHA1),
              QStringLiteral(
                  "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                  "<CanonicalizationMethod Algorithm="
                  "\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                  "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                  "<Reference URI=\"#NFe1\"><Transforms>"
                  "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                  "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                  "</Transforms>"
                  "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
                  "<DigestValue></DigestValue></Reference></SignedInfo>"
                  "<SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
                  "</X509Certificate></X509Data></KeyInfo></Signature>"));
    // The extra attribute text is inserted as passed, so it must bring its own leading space. An
    // empty URI gives URI="" without the "#", which in XML signatures refers to the whole
    // document.
    const QString sha256 = MontarModeloAssinatura(QString(), false, QStringLiteral(" Id=\"s\""),
                                                  dgstSHA256);
    EXPECT_TRUE(sha256.startsWith(QLatin1String(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"s\"><SignedInfo>")));
    EXPECT_TRUE(sha256.contains(QLatin1String("xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(sha256.contains(QLatin1String("xmlenc#sha256")));
    EXPECT_TRUE(sha256.contains(QLatin1String("<Reference URI=\"\">")));
    EXPECT_TRUE(sha256.endsWith(QLatin1String("<KeyInfo></KeyInfo></Signature>")));
    EXPECT_TRUE(MontarModeloAssinatura(QStringLiteral("x"), true, QString(), dgstSHA512)
                    .contains(QLatin1String("xmldsig-more#rsa-sha512")));

    EXPECT_EQ(ObterURIReferencia(QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe123\">")),
              QStringLiteral("NFe123"));
    EXPECT_EQ(ObterURIReferencia(QStringLiteral("<infEvento Id=\"ID1\">"), QStringLiteral("Id")),
              QStringLiteral("ID1"));
    // The attribute name is case-sensitive, and a missing attribute gives an empty string. Once
    // the attribute is found, a missing opening or closing double quote throws instead; single
    // quotes do not count.
    EXPECT_EQ(ObterURIReferencia(QStringLiteral("<a id=\"x\">")), QString());
    try {
        ObterURIReferencia(QStringLiteral("<a Id='x'>"));
        FAIL();
    } catch (const ETucaDFeException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    }
    EXPECT_THROW(ObterURIReferencia(QStringLiteral("<a Id=\"x>")), ETucaDFeException);
}
