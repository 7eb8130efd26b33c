/*
 * Checks the CrediSIS layout in both directions: check digits, printed fields, barcode, CNAB 400
 * and CNAB 240 remittances, occurrence texts, and the return files of both formats. Remittances
 * are compared with stored files and then at single positions. Return files are built by hand from
 * the record helpers of the test class, written to the temporary directory and read back through
 * the component. The payee in boleto.Cedente() is shared state: its convênio shapes the nosso
 * número, and its account or document must agree with a return file unless LeCedenteRetorno is
 * set.
 */
#include "CooperativasFixture.h"
#include "collection/Cnab.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;

class Credisis : public CooperativaTest
{
protected:
    void SetUp() override
    {
        // useBank must come first, because it fills in a convênio of seven digits. The six digits
        // set after it select the short CNAB 400 form and fit the printed nosso número, which
        // refuses seven.
        useBank(TTucaTipoCobranca::cobCrediSIS);
        boleto.Cedente()->Convenio = QStringLiteral("123456");
    }

    // Adds a new title at each call, so earlier titles stay in the list and keep their indexes. A
    // nosso número of more than six digits raises an error here, after the title has already been
    // added.
    TTucaTitulo &comNumero(const QString &nossoNumero, const QDate &vencimento = QDate(2025, 3, 10),
                           double valor = 10)
    {
        TTucaTitulo &t = titulo(QStringLiteral("1"), vencimento, valor);
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // The fixture's titles in carteira 01, the promissory note in carteira 17 of a payee whose
    // titles are bound (vinculada).
    void tresTitulosCredisis()
    {
        // The payee's settings are read when the remittance is written, so they only have to be in
        // place before escrever. The indexes below count on a list that was empty before
        // tresTitulos.
        boleto.Cedente()->Modalidade = QStringLiteral("19");
        boleto.Cedente()->CaracTitulo = TTucaCaracTitulo::tcVinculada;
        tresTitulos();
        for (TTucaTitulo *t : {boleto.ListadeBoletos()[0], boleto.ListadeBoletos()[2]})
            t->setCarteira(QStringLiteral("1"));
        boleto.ListadeBoletos()[1]->setCarteira(QStringLiteral("17"));
    }

    // One detail of a CNAB 400 remittance for the title, without header.
    QString detalhe400(const TTucaTitulo &t)
    {
        QStringList lines;
        // The call appends one or more records: a title with a fine gets a second one of type 5.
        // The detail itself comes first.
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    }

    // Builds a CNAB 400 return header. Agency, digit, eight-digit account and digit fill positions
    // 27 to 40. A convênio of up to six digits follows at 41, a longer one goes to 150 and leaves
    // 41 blank. The date 06/03/25 starts at 95 and the file number 42 at 101.
    static QString header400(const QString &convenio = QStringLiteral("123456"),
                             const QString &conta = QStringLiteral("00012345"))
    {
        RecordText r(400);
        r.at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("1234") + QStringLiteral("5") + conta + QStringLiteral("6"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("097CREDISIS"))
            .at(95, QStringLiteral("060325") + QStringLiteral("0000042"));
        if (convenio.size() <= 6)
            r.at(41, convenio);
        else
            r.at(150, convenio);
        return r;
    }

    // A detail of the short form (type 1) or of the long form (type 7).
    static QString detalheRetorno(bool longo, const QString &ocorrencia,
                                  const QString &motivo = QStringLiteral("00"))
    {
        RecordText r(400);
        if (longo) {
            r.at(1, QStringLiteral("7"))
                .at(39, QStringLiteral("SEU-123"))
                .at(71, QStringLiteral("0000000001"))
                .at(87, motivo);
        } else {
            r.at(1, QStringLiteral("1"))
                .at(38, QStringLiteral("SEU-123"))
                .at(63, QStringLiteral("12345600001") + QStringLiteral("9"))
                .at(81, motivo);
        }
        // Position 107 holds the carteira, 109 the occurrence, 111 its date and 117 the
        // ten-character document number. The amounts are in cents and differ from one another, so
        // two fields read in the wrong order cannot pass unnoticed: 15000 is 150.00, 250 is 2.50,
        // 30 is 0.30.
        return r.at(107, QStringLiteral("01") + ocorrencia + QStringLiteral("060325")
                             + QStringLiteral("000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("070325") + QStringLiteral("0000250")
                         + QStringLiteral("0000000000030"))
            .at(215, QStringLiteral("0000000000040") + QStringLiteral("0000000000500")
                         + QStringLiteral("0000000000200") + QStringLiteral("0000000014850")
                         + QStringLiteral("0000000000100") + QStringLiteral("0000000000080"));
    }

    // A record of type 9 closes the CNAB 400 file.
    static QString trailer400() { return RecordText(400).at(1, QStringLiteral("9")); }

    // Builds a CNAB 240 file header. Position 18 holds the kind of document (1 for a person, 2 for
    // a company), then its fourteen digits and the convênio filled to nine. Agency and account,
    // with their digits, start at 53. The date 06/03/2025 starts at 144, after a 2 that marks a
    // return, and the file number 42 at 158.
    static QString header240(const QString &cnpj = QStringLiteral("11222333000181"),
                             const QString &tipo = QStringLiteral("2"))
    {
        return RecordText(240)
            .at(1, QStringLiteral("09700000"))
            .at(18, tipo + cnpj + QStringLiteral("000123456"))
            .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000054321")
                        + QStringLiteral("7"))
            .at(73, QStringLiteral("LOJA DO ARQUIVO"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }

    static QString lote240() { return RecordText(240).at(1, QStringLiteral("09700011R01")); }

    // Builds the segment that opens a title. The occurrence stands at 16, the printed nosso número
    // at 38, the due date at 74 and the motives, two characters each, from 214. The document is
    // padded to fifteen characters to keep the due date in place; a longer one would push the date
    // to the right.
    static QString segmentoT(const QString &ocorrencia, const QString &motivos = QString(),
                             const QString &documento = QStringLiteral("000123"))
    {
        return RecordText(240)
            .at(1, QStringLiteral("0970001300001T ") + ocorrencia)
            .at(38, QStringLiteral("09791234123456000001") + QStringLiteral("1"))
            .at(59, documento.leftJustified(15) + QStringLiteral("10032025"))
            .at(82, QStringLiteral("000000000015000"))
            .at(106, QStringLiteral("SEU-123"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    }

    // Builds the segment that completes the title opened by the T before it. From position 18 come
    // interest 1.00, discount 2.00, rebate 3.00, IOF 0.40 and the amount received 148.50; from 108
    // other expenses 0.70, other credits 0.80, the occurrence date and the credit date.
    static QString segmentoU()
    {
        return RecordText(240)
            .at(1, QStringLiteral("0970001300002U 06"))
            .at(18, QStringLiteral("000000000000100") + QStringLiteral("000000000000200")
                        + QStringLiteral("000000000000300") + QStringLiteral("000000000000040")
                        + QStringLiteral("000000000014850"))
            .at(108, QStringLiteral("000000000000070") + QStringLiteral("000000000000080")
                         + QStringLiteral("06032025") + QStringLiteral("07032025"));
    }

    static QString trailer240() { return RecordText(240).at(1, QStringLiteral("09799999")); }
};

// The payee's digit of the printed nosso número worked out apart from the layout: modulo 11 of
// every digit of the payee's CNPJ or CPF, weighted 2, 3 ... 9 and 2 again from the rightmost one
// (for a CNPJ the weights of its own check digits), 11 minus the remainder, and a remainder of
// 0 or 1 giving 1.
int digitoDoBeneficiario(const QString &documento)
{
    int soma = 0, peso = 2;
    // Punctuation is skipped without using up a weight, so a formatted document and its bare
    // digits give the same result. For 11.222.333/0001-81 the weighted sum is 124, the remainder
    // 124 - 121 = 3 and the digit 11 - 3 = 8.
    for (qsizetype i = documento.size() - 1; i >= 0; --i) {
        if (!documento.at(i).isDigit())
            continue;
        soma += documento.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
    return resto <= 1 ? 1 : 11 - resto;
}

// Runs the layout against digitoDoBeneficiario, a second calculation kept in the test. Sharing
// code between the two would leave the comparison without worth.
TEST_F(Credisis, ThePayeesDigitOfACompanyOrAPersonFollowsTheRuleWorkedOutApart)
{
    TTucaTitulo &t = comNumero(QStringLiteral("1"));
    for (const char *documento :
         {"11.222.333/0001-81", "11.444.777/0001-61", "04.252.011/0001-10",
          "33.000.167/0001-01", "123.456.789-09", "529.982.247-25", "111.444.777-35"}) {
        const QString d = QString::fromLatin1(documento);
        // A formatted CNPJ has 18 characters and a formatted CPF 14, so the length tells them
        // apart.
        boleto.Cedente()->TipoInscricao =
            d.size() > 14 ? TTucaPessoa::pJuridica : TTucaPessoa::pFisica;
        boleto.Cedente()->setCNPJCPF(d);
        // Index 3 is the digit right after the bank number 097.
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t).at(3),
                  QChar(u'0' + digitoDoBeneficiario(d)))
            << documento;
    }
}

// Covers two digits that are easily mixed up: the one CalcularDigitoVerificador makes from the
// title's sequence, and the payee's one inside the printed number.
TEST_F(Credisis, CheckDigitPrintedNossoNumeroAndPayeeFields)
{
    // The sequence's digit uses weights 2, 3 ... from the right. "31" gives 1*2 + 3*3 = 11,
    // remainder 0, digit 1; "6" gives 12, remainder 1, digit 0; "41" gives 14, remainder 3, digit
    // 8. The printed number is 097, the payee's digit, agency 1234, convênio 123456 and the
    // six-digit sequence, twenty characters in all.
    const struct
    {
        const char *nossoNumero;
        const char *digito;
        const char *impresso;
    } cases[] = {
        // The printed number's fourth digit is the payee's (CNPJ 11.222.333/0001-81: 8), not
        // the digit of the sequence.
        {"31", "1", "09781234123456000031"},     // weighted sum 11: remainder 0
        {"6", "0", "09781234123456000006"},      // remainder 1
        {"41", "8", "09781234123456000041"},     // remainder 3
        {"1", "9", "09781234123456000001"},
        {"123456", "1", "09781234123456123456"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = comNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito))
            << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
    }
    // The payee's digit: 11 minus the remainder; remainders 0 and 1 give 1.
    const struct
    {
        const char *documento;
        char digito;
    } cedentes[] = {
        {"91.018.179/7140-14", '1'}, // remainder 1
        {"94.110.390/1125-90", '1'}, // remainder 0
        {"64.802.146/4569-60", '1'}, // remainder 10
        {"11.444.777/0001-61", '2'}, // remainder 9
    };
    const TTucaTitulo &primeiro = *boleto.ListadeBoletos()[0];
    for (const auto &c : cedentes) {
        boleto.Cedente()->setCNPJCPF(QString::fromLatin1(c.documento));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(primeiro).at(3), QLatin1Char(c.digito))
            << c.documento;
    }
    // Without a CNPJ or CPF there is nothing to work the digit out from, so the layout raises an
    // error that tells the user where to fill it in.
    boleto.Cedente()->setCNPJCPF(QString());
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(primeiro); }),
              QStringLiteral("O nosso número da CrediSIS leva um dígito do CNPJ/CPF do "
                             "beneficiário: informe-o no cadastro do beneficiário."));
    // The document is put back because the convênio check at the end calls MontarCampoNossoNumero
    // again and must fail on the convênio alone.
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(boleto.Banco()->LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do CrediSIS"));

    TTucaCedente &c = *boleto.Cedente();
    c.setAgencia(QStringLiteral("0123"));
    c.AgenciaDigito = QStringLiteral("4");
    c.setConta(QStringLiteral("000000012345"));
    c.ContaDigito = QStringLiteral("6");
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    // The account loses the zeros in front, 000000012345 becoming 12345, while the agency keeps
    // its own.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("0123-4/12345-6"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QStringLiteral("01"));
    c.Modalidade = QStringLiteral("19");
    // The modalidade is appended after a slash once the payee has one; without it the carteira
    // stands alone.
    EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QStringLiteral("01/19"));

    // Six digits of nosso número and of convênio: more is refused, not cut.
    EXPECT_EQ(errorOf([&] { comNumero(QStringLiteral("1234567")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
    // The convênio is checked when the number is built, not when it is assigned, so the error
    // comes from the call below.
    c.Convenio = QStringLiteral("1234567");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(t); })
                    .startsWith(QStringLiteral("O campo \"Convênio\"")));
}

TEST_F(Credisis, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    // The barcode is 097, 9, the check digit, the four-digit factor, ten digits of cents, five
    // zeros and the twenty-digit printed nosso número. The factor reaches 9999 on 21 February 2025
    // and restarts at 1000 the next day. 3 July 2000 has the factor 1000 too, so two dates far
    // apart share one value.
    const struct
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "09791999900000150000000009781234123456000001",
         "09790.00007 09781.234126 34560.000019 1 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, "09793100000000150000000009781234123456000002",
         "09790.00007 09781.234126 34560.000027 3 10000000015000"},
        {QDate(2025, 3, 10), "123456", 1234.56, "09799101600001234560000009781234123456123456",
         "09790.00007 09781.234126 34561.234567 9 10160000123456"},
        {QDate(2024, 12, 31), "42", 0.01, "09794994700000000010000009781234123456000042",
         "09790.00007 09781.234126 34560.000423 4 99470000000001"},
        {QDate(2000, 7, 3), "999999", 999999.99, "09791100000999999990000009781234123456999999",
         "09790.00007 09781.234126 34569.999997 1 10000099999999"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = comNumero(QString::fromLatin1(c.nossoNumero), c.vencimento, c.valor);
        // The barcode carries the printed number, so the payee's document, agency and convênio set
        // in SetUp all enter the expected texts.
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.nossoNumero;
    }
}

// The stored file fixes the whole remittance; the single positions after it show which field has
// moved when the comparison fails.
TEST_F(Credisis, Cnab400RemittanceOfAShortConvenioMatchesTheGoldenFile)
{
    tresTitulosCredisis();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("credisis-remessa-400-convenio6.rem")));
    const QStringList lines = records(written);
    // Header, a detail and a type 5 record for each of the three titles, and trailer: 1 + 3*2 + 1
    // = 8. The details are therefore at 1, 3 and 5.
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        // The last six positions number the records from 1, the header included.
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }
    EXPECT_TRUE(written.endsWith("\r\n"));
    // Convênio 123456, sequence 00001 and its check digit 9.
    EXPECT_EQ(lines[1].mid(62, 12), QStringLiteral("123456000019"));
    // The first title's fine: 599, then 2, the date 11/03/25 and 2.00 percent in hundredths. The
    // second title has no fine, and its record below carries 9 and zeros instead.
    EXPECT_EQ(lines[2].left(22), QStringLiteral("5992110325000000000200"));
    // VIN comes from the payee's bound titles, 17 is this title's carteira and 01 the command to
    // register it.
    EXPECT_EQ(lines[3].mid(101, 9), QStringLiteral("02VIN1701"));
    EXPECT_EQ(lines[4].left(22), QStringLiteral("5999000000000000000000"));
    EXPECT_EQ(lines[5].mid(108, 2), QStringLiteral("02")); // the write-off

    // A title sent without a protest keeps "do not protest" as its first instruction, the
    // protested one its own; the same titles give the same file again.
    EXPECT_EQ(boleto.ListadeBoletos()[0]->Instrucao1(), QStringLiteral("07"));
    EXPECT_TRUE(boleto.ListadeBoletos()[1]->Instrucao1().isEmpty());
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")), written);
}

TEST_F(Credisis, Cnab400RemittanceOfALongConvenioMatchesTheGoldenFile)
{
    // The seventh digit is what switches the remittance to the long form, with details of type 7
    // and the convênio at another place in the header.
    boleto.Cedente()->Convenio = QStringLiteral("1234567");
    tresTitulosCredisis();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("credisis-remessa-400-convenio7.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 8);
    // The short convênio's place is filled with zeros, and the seven digits go to position 130.
    EXPECT_EQ(lines[0].mid(40, 6), QStringLiteral("000000"));
    EXPECT_EQ(lines[0].mid(129, 7), QStringLiteral("1234567"));
    EXPECT_EQ(lines[1].left(1), QStringLiteral("7"));
    // The convênio appears twice in the detail: alone at 32, and at 64 as the start of a
    // seventeen-digit nosso número, here followed by the sequence in ten digits and no check
    // digit.
    EXPECT_EQ(lines[1].mid(31, 7) + lines[1].mid(63, 17),
              QStringLiteral("1234567") + QStringLiteral("12345670000000001"));
}

// Goes through the CNAB 400 detail field by field. From the instructions on, one title is changed
// step by step, so each expectation depends on what the steps before it left in the title.
TEST_F(Credisis, Cnab400DetailNossoNumeroFormsAndInstructions)
{
    // The convênio's size shapes the nosso número; carteiras the bank numbers send zeros.
    const struct
    {
        const char *convenio;
        const char *carteira;
        const char *nossoNumero;
        // Position in the record counted from 1; mid() below takes one less.
        int start;
        const char *campo;
    } formas[] = {
        {"1234", "01", "55", 63, "123400000558"},
        {"123456", "01", "55", 63, "123456000558"},
        {"123456", "11", "55", 63, "00000000000 "},
        {"1234567", "01", "55", 64, "12345670000000055"},
        {"1234567", "31", "55", 64, "00000000000000000"},
    };
    for (const auto &f : formas) {
        boleto.Cedente()->Convenio = QString::fromLatin1(f.convenio);
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setCarteira(QString::fromLatin1(f.carteira));
        t.setNossoNumero(QString::fromLatin1(f.nossoNumero));
        const QString campo = QString::fromLatin1(f.campo);
        EXPECT_EQ(detalhe400(t).mid(f.start - 1, campo.size()), campo) << f.convenio << f.carteira;
    }
    // A convênio longer than its seven positions is refused, not cut.
    boleto.Cedente()->Convenio = QStringLiteral("12345678");
    EXPECT_TRUE(errorOf([&] { detalhe400(*boleto.ListadeBoletos()[0]); })
                    .startsWith(QStringLiteral("O campo \"Convênio\" (posições 32 a 38)")));
    // Back to a convênio that fits, as the remaining details could not be built with eight digits.
    boleto.Cedente()->Convenio = QStringLiteral("123456");

    // Instructions 157-160 and protest days 392-393.
    TTucaTitulo &t = comNumero(QStringLiteral("1"));
    t.Instrucao2() = QStringLiteral("10");
    // Builds the detail anew at each call, so it shows the title as it is at that moment: the two
    // instructions, a bar, and the days to protest.
    const auto instrucoes = [&] {
        const QString d = detalhe400(t);
        return d.mid(156, 4) + '|' + d.mid(391, 2);
    };
    // Three days after the due date of 10 March have an instruction of their own, 03, and leave
    // the day field blank.
    t.setDataProtesto(QDate(2025, 3, 13));
    EXPECT_EQ(instrucoes(), QStringLiteral("0310|  "));
    // Twenty days go out as the general instruction 06 with the number 20 in the day field.
    t.setDataProtesto(QDate(2025, 3, 30));
    EXPECT_EQ(instrucoes(), QStringLiteral("0610|20"));
    t.Instrucao1() = QStringLiteral("06");
    EXPECT_EQ(instrucoes(), QStringLiteral("0610|20"));
    // A first instruction of the title's own is kept.
    t.Instrucao1() = QStringLiteral("88");
    EXPECT_EQ(instrucoes(), QStringLiteral("8810|20"));
    // With no protest date the first instruction becomes 07, even over the 88 set before, and is
    // stored in the title as well.
    t.setDataProtesto(QDate());
    EXPECT_EQ(instrucoes(), QStringLiteral("0710|  "));
    EXPECT_EQ(t.Instrucao1(), QStringLiteral("07"));
    // The "do not protest" left in the title gives way to a protest date set since.
    t.setDataProtesto(QDate(2025, 3, 30));
    EXPECT_EQ(instrucoes(), QStringLiteral("0610|20"));
    // More days than the field holds are refused: 120 days are not 12.
    t.setDataProtesto(QDate(2025, 7, 8));
    EXPECT_TRUE(errorOf(instrucoes).contains(QStringLiteral("Dias para protesto")));
    // The date that was refused is cleared, or the next detail would raise the same error.
    t.setDataProtesto(QDate());

    // Fine from the day interest starts; a discount without date runs to the due date.
    t.PercentualMulta() = 2;
    t.DataMoraJuros() = QDate(2021, 5, 5);
    t.ValorDesconto = Currency::fromDouble(1);
    QStringList lines;
    boleto.Banco()->GerarRegistroTransacao400(t, lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].mid(173, 6), QStringLiteral("777777"));
    EXPECT_EQ(lines[1].left(22), QStringLiteral("5992050521000000000200"));

    // A carteira that is not a number raises an error naming the title; it is not turned into
    // zero.
    t.setCarteira(QStringLiteral("A"));
    EXPECT_EQ(errorOf([&] { detalhe400(t); }),
              QStringLiteral("Carteira \"A\" do título 1 não é um número."));
    // A document number longer than its field is refused, not cut.
    t.setCarteira(QStringLiteral("1"));
    t.setNumeroDocumento(QStringLiteral("12345678901"));
    EXPECT_TRUE(errorOf([&] { detalhe400(t); })
                    .startsWith(QStringLiteral("O campo \"Número do documento\"")));
}

TEST_F(Credisis, Cnab240RemittanceMatchesTheGoldenFile)
{
    tresTitulosCredisis();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("credisis-remessa-240.rem")));
    const QStringList lines = records(written);
    // Two headers, the segments P, Q and R for each title, and two trailers. The second title's
    // segments are at 5, 6 and 7.
    ASSERT_EQ(lines.size(), 2 + 3 * 3 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // The segments are numbered through the batch, from 1 to 3*3 = 9. The batch trailer counts
    // them with its own header and trailer, 11, and the file trailer counts 13.
    EXPECT_EQ(lines[2].mid(8, 6), QStringLiteral("00001P"));
    EXPECT_EQ(lines[10].mid(8, 6), QStringLiteral("00009R"));
    EXPECT_EQ(lines[11].mid(17, 6), QStringLiteral("000011"));
    EXPECT_EQ(lines[12].mid(23, 6), QStringLiteral("000013"));
    // Species code, CEP split, interest with its two extra places, protest in 5 days.
    EXPECT_EQ(lines[5].mid(106, 2), QStringLiteral("12"));
    EXPECT_EQ(lines[6].mid(128, 8), QStringLiteral("13010000"));
    // Interest code 1, the date 11/03/2025 and 0.05 written with four decimal places, so 0.0500
    // becomes 500.
    EXPECT_EQ(lines[2].mid(117, 24), QStringLiteral("111032025000000000000500"));
    // Protest code 1 and 05 days, from 20 to 25 March.
    EXPECT_EQ(lines[5].mid(220, 3), QStringLiteral("105"));

    // A second file is the same, and the titles keep their kinds.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")), written);
    // The species is translated to the bank's 12 in the record alone. Were the title changed too,
    // a second file would start from the code and not from NP.
    EXPECT_EQ(boleto.ListadeBoletos()[1]->EspecieDoc, QStringLiteral("NP"));
}

// Looks at the segments of a single title, built directly without headers or trailers.
TEST_F(Credisis, Cnab240SegmentRules)
{
    TTucaTitulo &t = comNumero(QStringLiteral("1"));
    t.ValorMoraJuros = Currency::fromDouble(1.5);
    t.Sacado().CEP = QStringLiteral("71234-567");
    t.setDataProtesto(QDate(2025, 3, 10));
    t.setTipoDiasProtesto(TTucaTipoDiasIntrucao::diUteis);
    const QStringList s =
        boleto.Banco()->GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"));
    ASSERT_EQ(s.size(), 3);
    // 1.50 with four decimal places is 15000.
    EXPECT_EQ(s[0].mid(126, 15), QStringLiteral("000000000015000"));
    // Working days give code 2, where the promissory note of the stored file gets 1. The day count
    // is 00, as the protest date is the due date.
    EXPECT_EQ(s[0].mid(220, 3), QStringLiteral("200"));
    EXPECT_EQ(s[1].mid(128, 5) + '|' + s[1].mid(133, 3), QStringLiteral("71234|567"));
    // Bank number and the rest of the printed nosso número, left-justified in twenty characters;
    // read together they are 09781234123456000001.
    EXPECT_EQ(s[1].mid(209, 23), QStringLiteral("097") + QStringLiteral("81234123456000001   "));
    // The title has no fine, and segment R carries zeros in its place.
    EXPECT_EQ(s[2].mid(65, 24), QStringLiteral("000000000000000000000000"));
    // Nine digits do not fit the five and three places of the split CEP.
    t.Sacado().CEP = QStringLiteral("712345678");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->GerarRegistroTransacao240(t); })
                    .startsWith(QStringLiteral("O campo \"CEP do pagador\"")));
}

// The same code can mean different things in the two layouts, and LayoutRemessa decides which
// table answers. Motive 15 of an automatic write-off reads "Título Excluído" in CNAB 240 and
// "Protestado" in CNAB 400; occurrence 3 is a refused registration in one and a refused command in
// the other.
TEST_F(Credisis, OccurrenceAndMotiveTablesFollowTheLayout)
{
    TTucaBanco &b = *boleto.Banco();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(3), toRetornoRegistroRecusado);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixaAutomatica), QStringLiteral("09"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado),
              QStringLiteral("02 – Entrada confirmada"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaAutomatica, 15),
              QStringLiteral("15-Título Excluído"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaAutomatica, 1),
              QStringLiteral("Por saldo"));
    // The texts are compared as the table holds them, here with a space at the end.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 29),
              QStringLiteral("Valor do desconto maior ou igual ao valor do titulo "));

    // Changes the table for the calls that follow; b still refers to the same bank.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    // Each code reads and writes back as itself.
    const struct
    {
        int code;
        TTucaTipoOcorrencia tipo;
        const char *texto;
    } c400[] = {
        {3, toRetornoComandoRecusado, "03-Comando recusado"},
        {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
        {8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
        {9, toRetornoBaixaAutomatica, "09-Baixa de Título"},
        {24, toRetornoProtestoSustado, "24-Sustar Protesto"},
        {97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
    };
    for (const auto &c : c400) {
        EXPECT_EQ(b.CodOcorrenciaToTipo(c.code), c.tipo) << c.code;
        EXPECT_EQ(b.TipoOCorrenciaToCod(c.tipo), Occurrences::codeText(c.code));
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto));
    }
    // An occurrence the layout does not report has no code and no borrowed text.
    EXPECT_EQ(b.CodOcorrenciaToTipo(45), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTransferenciaCarteiraEntrada), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaAutomatica, 15),
              QStringLiteral("15-Protestado"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 67),
              QStringLiteral("66-Título/carne rejeitado"));
    // A motive without an entry still shows its number, followed by a general text.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 78),
              QStringLiteral("78 - Outros Motivos"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 0),
              QStringLiteral("00-Por meio magnético"));
}

TEST_F(Credisis, Cnab400ReturnInBothForms)
{
    // Both forms go through the same expectations; those that differ depend on longo. The second
    // pass also shows that a reading replaces the list, as the count is 4 again and not 8.
    for (const bool longo : {false, true}) {
        SCOPED_TRACE(longo ? "convênio longo" : "convênio curto");
        const QString convenio = longo ? QStringLiteral("1234567") : QStringLiteral("123456");
        // The payee has to match the form of the file, so the convênio is changed before reading.
        boleto.Cedente()->Convenio = convenio;
        lerRetorno({header400(convenio), detalheRetorno(longo, QStringLiteral("06")),
                    detalheRetorno(longo, QStringLiteral("03"), QStringLiteral("09")),
                    detalheRetorno(longo, QStringLiteral("09"), QStringLiteral("15")),
                    detalheRetorno(longo, QStringLiteral("45")), trailer400()});
        EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
        EXPECT_EQ(boleto.NumeroArquivo, 42);
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

        const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
        // The sequence of the long form comes back filled to twenty digits. The short form gives
        // convênio and sequence, without the check digit.
        EXPECT_EQ(pago.NossoNumero(), longo ? QStringLiteral("00000000000000000001")
                                            : QStringLiteral("12345600001"));
        EXPECT_EQ(pago.Carteira(), QStringLiteral("01"));
        EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("SEU-123"));
        EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
        EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
        EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
        EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
        EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
        EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
        EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.3));
        EXPECT_EQ(pago.ValorIOF, Currency::fromDouble(0.4));
        EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(5));
        EXPECT_EQ(pago.ValorDesconto, Currency::fromDouble(2));
        EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
        EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
        EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
        EXPECT_EQ(pago.CodigoLiquidacao, longo ? QStringLiteral("06") : QStringLiteral("6"));
        EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
        EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
        // The meaning of a motive depends on its occurrence: 00 has a text for a confirmed
        // registration, but none for a settlement.
        EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("00 - Outros Motivos")});

        const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
        EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Comando recusado"));
        EXPECT_EQ(recusado.MotivoRejeicaoComando(), QStringList{QStringLiteral("09")});
        EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("09-Data de vencimento inválida")});
        const TTucaTitulo &baixa = *boleto.ListadeBoletos()[2];
        EXPECT_EQ(baixa.OcorrenciaOriginal.Descricao(), QStringLiteral("09-Baixa de Título"));
        EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("15-Protestado")});
        // The number of an unknown occurrence survives in the description, so the user can look it
        // up with the bank.
        EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
                  QStringLiteral("45-Ocorrência desconhecida"));

        // The wider nosso número of the file is no size of this layout's.
        EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 6);
    }
}

// The steps share one payee. Once the first refusal is checked, the payee is taken from the file,
// which lets the later files get past the account check and fail on the fault under test.
TEST_F(Credisis, Cnab400ReturnRefusesOtherFilesAndKeepsThePayee)
{
    // Differs from the account 00012345 in the header, and so provokes the refusal.
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header400(), trailer400()}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    // The payee's own account is unchanged after the refusal; setConta fills it to twelve digits.
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("000000054321"));
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 6);

    boleto.LeCedenteRetorno = true;
    lerRetorno({header400(), trailer400()});
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("000000012345"));
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(boleto.Cedente()->Convenio, QStringLiteral("123456"));
    // Checking is on again from here, now against the account just taken from the file.
    boleto.LeCedenteRetorno = false;

    // Another bank's number in the header.
    QString outro = header400();
    // Index 76 is position 77, where the bank number stands.
    outro.replace(76, 3, QStringLiteral("085"));
    // The next call goes straight to the bank and not through lerRetorno, so the file name that
    // begins the message is set by hand.
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outro, trailer400()}); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do CrediSIS"));

    // A damaged detail fails the whole reading, naming its line.
    QString ruim = detalheRetorno(false, QStringLiteral("06"));
    ruim.replace(108, 2, QStringLiteral("X6"));
    EXPECT_TRUE(errorOf([&] { lerRetorno({header400(), ruim, trailer400()}); })
                    .startsWith(QStringLiteral("Linha 2 do arquivo de retorno")));
    // A failed reading leaves no titles behind, not even part of them.
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    QString motivo = detalheRetorno(false, QStringLiteral("03"), QStringLiteral("A9"));
    EXPECT_TRUE(errorOf([&] { lerRetorno({header400(), motivo, trailer400()}); })
                    .startsWith(QStringLiteral("Linha 2 do arquivo de retorno")));
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 6);
}

TEST_F(Credisis, Cnab240ReturnTakesSegmentsTAndU)
{
    // A CNAB 400 return read before leaves no wider nosso número behind.
    lerRetorno({header400(), detalheRetorno(false, QStringLiteral("02")), trailer400()});
    // The CNAB 240 file is of the shop's account 54321-7.
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    boleto.Cedente()->ContaDigito = QStringLiteral("7");
    // A T opens a title and a U fills in the last one opened. The four T records therefore give
    // four titles, of which only the first is completed by a U.
    lerRetorno({header240(), lote240(), segmentoU(), segmentoT(QStringLiteral("06")), segmentoU(),
                segmentoT(QStringLiteral("03"), QStringLiteral("0108      "), QString()),
                segmentoT(QStringLiteral("02")),
                segmentoT(QStringLiteral("77"), QStringLiteral("99")),
                RecordText(240).at(1, QStringLiteral("09700015")), trailer240()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4); // the U before any T is no title

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    // The last six of the twenty digits in the segment, the part that belongs to the title.
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("SEU-123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorDesconto, Currency::fromDouble(2));
    EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(3));
    EXPECT_EQ(pago.ValorIOF, Currency::fromDouble(0.4));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    // Together with the 0.80 of other credits, this comes from the second group of amounts in
    // segment U, after position 108.
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.7));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06 – Liquidação"));
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03 – Entrada Rejeitada"));
    // The motives are read two characters at a time: "0108" gives 01 and 08, and the blanks after
    // them add nothing.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"01", "08"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Codigo do banco invalido", "Nosso numero invalido"}));
    // The segment has a blank document number, and the nosso número takes its place.
    EXPECT_EQ(recusado.NumeroDocumento(), QStringLiteral("000001"));
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("02 – Entrada confirmada"));
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("77-Ocorrência desconhecida"));
    EXPECT_EQ(desconhecido.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("99 - Outros Motivos")});
    // The file names another shop, but with LeCedenteRetorno off the header is used for checking
    // and the payee stays as it was.
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("Loja Exemplo Ltda"));
}

// Follows the payee through a refusal, an accepted file that changes nothing, and a file whose
// payee is taken over.
TEST_F(Credisis, Cnab240ReturnChecksThePayeeUnlessAskedToTakeIt)
{
    // The shop's account, which the file names.
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    boleto.Cedente()->ContaDigito = QStringLiteral("7");
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    // The record has 000 where the bank number 097 should stand.
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno240({QString(240, '0')}); }),
              QStringLiteral("ret.txtnãoé um arquivo de retorno do CrediSIS"));

    const QString outro = header240(QStringLiteral("11444777000161"));
    EXPECT_EQ(errorOf([&] { lerRetorno({outro, lote240(), trailer240()}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // The refusal comes before any change to the payee.
    EXPECT_EQ(boleto.Cedente()->TipoInscricao, TTucaPessoa::pJuridica);
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("Loja Exemplo Ltda"));

    // A person's CPF is written in fourteen positions: the zeros in front are no difference.
    TTucaCedente &c = *boleto.Cedente();
    c.TipoInscricao = TTucaPessoa::pFisica;
    c.setCNPJCPF(QStringLiteral("123.456.789-09"));
    const QString cpf = header240(QStringLiteral("00012345678909"), QStringLiteral("1"));
    lerRetorno({cpf, lote240(), trailer240()});
    // The file was accepted, yet its shop name was not copied.
    EXPECT_EQ(c.Nome, QStringLiteral("Loja Exemplo Ltda"));

    boleto.LeCedenteRetorno = true;
    // The payee is made a company again, so that the change back to a person can only come from
    // the file.
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    lerRetorno({cpf, lote240(), trailer240()});
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pFisica);
    // Compared by digits, so neither the punctuation nor the zeros in front of the fourteen
    // positions matter.
    EXPECT_EQ(Cnab::digits(c.CNPJCPF()), QStringLiteral("12345678909"));
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA DO ARQUIVO"));
    // Convênio and agency lose the zeros that fill their fields: 000123456 becomes 123456 and
    // 01234 becomes 1234. The account keeps its twelve digits.
    EXPECT_EQ(c.Convenio, QStringLiteral("123456"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("5"));
    EXPECT_EQ(c.Conta(), QStringLiteral("000000054321"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("7"));
}

} // namespace
