/*
 * Exercises the Santander bank rules through one boleto object: check digits, barcode, both
 * remittance layouts, both return layouts and the code tables. Remittance tests fill the title
 * list, write a file and compare its bytes with a stored one; return tests build fixed-width
 * records by position, read them and inspect the titles that result. Positions given to at() count
 * from 1, while mid() and replace() on the finished text count from 0. GoogleTest makes a new
 * fixture object for each test, but inside a test the steps share boleto and its titles, so many
 * assertions depend on what earlier lines set.
 */
#include "CollectionFixture.h"

namespace {

class Santander : public CollectionTest
{
protected:
    // Only the transmission code and the modality are set here. The expected texts also rest on
    // agency 1234-5, account 12345-6 and payee code 4567890 from the shared fixture setup, so
    // changing those there changes barcodes, records and error messages here.
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobSantander);
        boleto.Cedente()->CodigoTransmissao = QStringLiteral("123400001234567");
        boleto.Cedente()->Modalidade = QStringLiteral("101");
    }

    // The three titles of the remittance fixtures: a registration with interest, fine and a
    // message; one with discount, abatement, protest and three messages; and a write-off.
    void tresTitulos()
    {
        // Each call to titulo adds a title to the list and gives a reference to it, so the order
        // of these blocks is the order of the records: a is index 0, b is 1 and c is 2. The three
        // values add up to 1435.06, the total expected in the CNAB 400 trailer.
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        a.setCarteira(QStringLiteral("101"));
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 11);
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2025, 3, 11);
        a.Mensagem() = QStringList{QStringLiteral("Nao receber apos 30 dias")};
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Complemento = QStringLiteral("Apto 1");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setSeuNumero(QStringLiteral("124"));
        b.setCarteira(QStringLiteral("102"));
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Aceite = TTucaAceiteTitulo::atSim;
        // Five days after the due date of 20 March. This is the title that shows, after writing,
        // that a protest instruction put in the record is not left behind in Instrucao1.
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.TipoDesconto = TTucaTipoDesconto::tdValorFixoAteDataInformada;
        b.ValorAbatimento = Currency::fromDouble(5);
        b.DataAbatimento() = QDate(2025, 3, 12);
        // Each message line becomes a record of its own in CNAB 400, so this title takes four
        // records there, against two for the first title and one for the write-off.
        b.Mensagem() = QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2"),
                                 QStringLiteral("Linha 3")};
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");

        TTucaTitulo &c = titulo(QStringLiteral("000125"), QDate(2025, 3, 25), 50.50);
        c.setSeuNumero(QStringLiteral("125"));
        c.setCarteira(QStringLiteral("101"));
        c.setNossoNumero(QStringLiteral("3"));
        // The occurrence decides how much is written: in CNAB 240 this title gives a single
        // segment where the other two give four each.
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        // Bare digits here, where the other two titles have punctuated numbers, so both forms pass
        // through the remittance comparison.
        c.Sacado().CNPJCPF = QStringLiteral("98765432100");
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
    }

    // Sets the layout before generating, then reads back the file whose path GerarRemessa returns.
    // The argument 7 is fixed, so two calls with the same titles can be compared byte for byte.
    QByteArray escrever(TTucaLayoutRemessa layout, const QString &nome)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = nome;
        return readFile(boleto.GerarRemessa(7));
    }

    // The bank number fills 77 to 79 and is a parameter so that a test can present another bank's
    // file. The date at 95 has a two-digit year: 060325 is read as 6 March 2025.
    static QString cnab400Header(const QString &banco = QStringLiteral("033"))
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, banco + QStringLiteral("SANTANDER"))
            .at(95, QStringLiteral("060325"));
    }

    // A type 1 return line of the shop's account (agency 1234, account 0001234 + 5, digit 6).
    static QString cnab400Detalhe(const QString &ocorrencia, const QString &nossoNumero,
                                  const QString &motivos = QString())
    {
        // Agency and account sit at 18 to 29, but the account's last digit and its check digit
        // come at 384 and 385, so the reader has to join the two places. Account 00001234 with the
        // 5 at 384 gives 12345.
        return RecordText(400)
            .at(1, QStringLiteral("102"))
            .at(4, QStringLiteral("11222333000181"))
            .at(18, QStringLiteral("1234") + QStringLiteral("00001234"))
            .at(38, QStringLiteral("123"))
            .at(63, nossoNumero)
            .at(108, QStringLiteral("5") + ocorrencia + QStringLiteral("060325000123"))
            .at(135, motivos)
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(174, QStringLiteral("06"))
            .at(176, QStringLiteral("0000000000250"))
            .at(202, QStringLiteral("0000000000100"))
            .at(254, QStringLiteral("0000000015100") + QStringLiteral("0000000000020"))
            .at(294, QStringLiteral("N 070325JOSE DA SILVA"))
            .at(384, QStringLiteral("56"));
    }

    // Unlike the CNAB 400 line, the header holds the whole payee: agency 1234 with digit 5 at 33
    // to 37, account 000012345 at 38 to 46 and its digit at 47. The file number at 158 is the 42
    // expected after reading.
    static QString cnab240Header()
    {
        return RecordText(240)
            .at(1, QStringLiteral("03300000"))
            .at(17, QStringLiteral("2011222333000181"))
            .at(33, QStringLiteral("12345000012345") + QStringLiteral("6"))
            .at(53, QStringLiteral("004567890"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }

    // A T segment: the nosso número with its digit, carteira 5, document 000123.
    static QString segmentoT(const QString &ocorrencia, const QString &nossoNumero,
                             const QString &motivos = QString())
    {
        // nossoNumero must be thirteen characters, digit included: it fills 41 to 53, and a
        // shorter one would move the carteira off 54 and the document number off 55. Motives start
        // at 209 in columns of two. The sequence number is the same in every segment built here.
        return RecordText(240)
            .at(1, QStringLiteral("03300013"))
            .at(9, QStringLiteral("00001T ") + ocorrencia)
            .at(41, nossoNumero + QStringLiteral("5") + QStringLiteral("000123"))
            .at(70, QStringLiteral("10032025000000000015000"))
            .at(101, QStringLiteral("SEU123"))
            .at(128, QStringLiteral("1    12345678909Jose da Silva"))
            .at(194, QStringLiteral("000000000000250"))
            .at(209, motivos);
    }

    // The amounts and dates that complete a T segment: interest of 1.00 at 18, the amount paid at
    // 78, then the occurrence date and the credit date side by side from 138. It must follow the T
    // segment of the title it belongs to.
    static QString segmentoU(const QString &pago)
    {
        return RecordText(240)
            .at(1, QStringLiteral("03300013"))
            .at(9, QStringLiteral("00002U 06"))
            .at(18, QStringLiteral("000000000000100"))
            .at(78, pago)
            .at(138, QStringLiteral("0603202507032025"));
    }
};

TEST_F(Santander, NossoNumeroDigitIsModulo11AndThePrintedFieldsCarryIt)
{
    // The weights run from 2 to 9 starting at the last digit and then begin again at 2, which only
    // the twelve-digit case reaches: its last four products, 4 x 2, 3 x 3, 2 x 4 and 1 x 5, add 30
    // to the 242 before them. A remainder of 0 or 1 gives digit 0, since 11 minus it would not be
    // a single digit.
    struct Case { const char *nossoNumero; const char *digito; };
    const Case cases[] = {
        {"1", "9"},  // 1 x 2 = 2: 11 - 2
        {"11", "6"}, // 1 x 2 + 1 x 3 = 5
        {"6", "0"},  // 12: remainder 1
        {"0", "0"},  // remainder 0
        {"123456789012", "3"}, // 272: remainder 8
    };
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    for (const Case &c : cases) {
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito))
            << c.nossoNumero;
    }
    t.setNossoNumero(QStringLiteral("1"));
    // The printed field pads the number to twelve places and puts a space before the digit. The
    // thirteen-digit number below is refused by the title's own setter, before any field is built.
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("000000000001 9"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/4567890"));
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("1234567890123")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 12"));

    // A one-digit carteira prints as the bank names it, and the title keeps what was written.
    t.setCarteira(QStringLiteral("5"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QStringLiteral("101"));
    boleto.Banco()->MontarCampoNossoNumero(t);
    EXPECT_EQ(t.Carteira(), QStringLiteral("005"));
    t.setCarteira(QStringLiteral("102"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QStringLiteral("102"));
}

TEST_F(Santander, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    };
    // The due date factor reaches 9999 on 21 February 2025 and starts again at 1000 the next day,
    // so 10 March, sixteen days later, is 1016. The first barcode splits into 033, 9, check digit
    // 5, factor 9999, value 0000015000, then a fixed 9, payee 4567890, nosso número 1 with its
    // digit 9 in thirteen places, 0 and 101.
    const Case cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "03395999900000150009456789000000000000190101",
         "03399.45677 89000.000003 00001.901016 5 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, "03395100000000150009456789000000000000270101",
         "03399.45677 89000.000003 00002.701019 5 10000000015000"},
        {QDate(2025, 3, 10), "123", 1234.56, "03393101600001234569456789000000000012360101",
         "03399.45677 89000.000003 00123.601015 3 10160000123456"},
        {QDate(2024, 12, 31), "999999999999", 0.01,
         "03392994700000000019456789099999999999960101",
         "03399.45677 89099.999990 99999.601018 2 99470000000001"},
    };
    for (const Case &c : cases) {
        // Every pass adds a title instead of reusing one, so index 0 in the refusal check below is
        // still the title of the first case.
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.nossoNumero;
        // The typeable line is built from the barcode just checked: its free field is spread over
        // the first three groups, each closed by its own digit, and the factor and value go to the
        // last one. A failure here with a correct barcode points to the regrouping or to those
        // group digits.
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
    // A payee code longer than the barcode's seven places is refused, not cut.
    boleto.Cedente()->CodigoCedente = QStringLiteral("12345678");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(*boleto.ListadeBoletos()[0]); })
                    .contains(QStringLiteral("Código do beneficiário")));
}

TEST_F(Santander, ThreeTitlesGiveTheCnab400RemittanceByteForByte)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("s400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("santander-remessa-400.rem")));
    const QStringList lines = records(written);
    // Header, two records for the first title, four for the second, one for the write-off and the
    // trailer.
    ASSERT_EQ(lines.size(), 9);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 400);
    // Six digits of record count, header and trailer included, then thirteen of value in cents: 9
    // records and 1435.06. The write-off's 50.50 is part of the total.
    EXPECT_EQ(lines[8].mid(1, 19), QStringLiteral("0000090000000143506")); // count and total

    // Writing again gives the same file: the total starts over and no title was changed.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400, QStringLiteral("s400.rem")), written);
    EXPECT_TRUE(boleto.ListadeBoletos()[1]->Instrucao1().isEmpty());
}

TEST_F(Santander, ProtestAsksForInstruction06InTheFirstFreeInstruction)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    // Builds the record afresh in an empty list on each call, so every assertion sees the title as
    // it is at that moment. Offset 156 holds the two instruction codes and offset 391 the days to
    // protest.
    const auto instrucoes = [&] {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first().mid(156, 4) + '/' + lines.first().mid(391, 2);
    };
    EXPECT_EQ(instrucoes(), QStringLiteral("0000/00"));
    // Ten days after the due date, which is where the 10 in the record comes from.
    t.setDataProtesto(QDate(2025, 3, 20));
    EXPECT_EQ(instrucoes(), QStringLiteral("0600/10"));
    t.Instrucao1() = QStringLiteral("2");
    EXPECT_EQ(instrucoes(), QStringLiteral("0206/10"));
    // An instruction 06 already given is not added a second time, and a one-digit code such as 2
    // is padded in the record while the title keeps it as written.
    t.Instrucao2() = QStringLiteral("06");
    EXPECT_EQ(instrucoes(), QStringLiteral("0206/10"));
    EXPECT_EQ(t.Instrucao1(), QStringLiteral("2"));
    t.setDiasDeProtesto(120); // three digits cannot go in two places
    EXPECT_TRUE(errorOf(instrucoes).contains(QStringLiteral("Dias para protesto")));
}

TEST_F(Santander, Cnab400RefusesNumbersItCannotHold)
{
    TTucaTitulo &t = titulo(QStringLiteral("000126"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("12345678")); // eight significant digits in seven places
    QStringList lines;
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->GerarRegistroTransacao400(t, lines); })
                    .startsWith(QStringLiteral("O campo \"Nosso número\" (posições 63 a 69) do "
                                               "título 000126")));
    t.setNossoNumero(QStringLiteral("1"));
    t.setCarteira(QStringLiteral("12")); // not one of the bank's one-digit codes
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->GerarRegistroTransacao400(t, lines); })
                    .contains(QStringLiteral("\"Carteira\"")));
    // Both refusals come before anything is appended, so a failed title leaves no partial record
    // in the caller's list.
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(Santander, ThreeTitlesGiveTheCnab240RemittanceCountingTheSegmentsWritten)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("s240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("santander-remessa-240.rem")));
    const QStringList lines = records(written);
    // Two headers, nine segments and two trailers. The first two titles give eight segments, which
    // makes the write-off's the ninth, at index 10.
    ASSERT_EQ(lines.size(), 2 + 9 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // The write-off writes segment P alone, numbered after the others, and is counted once.
    EXPECT_EQ(lines[10].mid(8, 6), QStringLiteral("00009P"));
    // The batch trailer counts the nine segments plus the batch's own header and trailer, 11; the
    // file trailer below counts all 13 records. Both follow from the segments really written, not
    // from a fixed number per title.
    EXPECT_EQ(lines[11].mid(17, 6), QStringLiteral("000011"));
    EXPECT_EQ(lines[12].mid(23, 6), QStringLiteral("000013"));

    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("s240.rem")), written);
    EXPECT_TRUE(boleto.ListadeBoletos()[0]->Instrucao2().isEmpty());
}

TEST_F(Santander, Cnab240SegmentPCodes)
{
    TTucaTitulo &t = titulo(QStringLiteral("000126"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    // The call returns the title's segments joined in one text, and the first 240 characters are
    // segment P. It is rebuilt on each use, so a bad value left on the title would make every
    // later call fail; that is why EspecieDoc and Instrucao2 are put right after their error
    // cases.
    const auto p = [&] { return boleto.Banco()->GerarRegistroTransacao240(t).left(240); };

    t.EspecieDoc = QStringLiteral("13"); // a code of the bank is taken as it is
    EXPECT_EQ(p().mid(106, 2), QStringLiteral("13"));
    t.EspecieDoc = QStringLiteral("XX");
    EXPECT_EQ(errorOf(p), QStringLiteral("Espécie de documento informada incorretamente!"));
    t.EspecieDoc = QStringLiteral("DM");

    t.setTipoDiasProtesto(TTucaTipoDiasIntrucao::diUteis);
    t.setDiasDeProtesto(5);
    // One digit of protest code and two of days: working days give 2, and 5 days give 05. An
    // Instrucao1 on the title replaces the code but not the days.
    EXPECT_EQ(p().mid(220, 3), QStringLiteral("205"));
    t.Instrucao1() = QStringLiteral("9");
    EXPECT_EQ(p().mid(220, 3), QStringLiteral("905"));
    // Without a protest date the field is all zeros, even though Instrucao1 still holds 9 from the
    // step before.
    t.setDataProtesto(QDate());
    EXPECT_EQ(p().mid(220, 3), QStringLiteral("000"));

    t.Instrucao2() = QStringLiteral("1");
    t.DataBaixa = QDate(2025, 4, 9);
    // Code 1 from Instrucao2, then three digits of days from the due date: 10 March to 9 April is
    // 30, written 030.
    EXPECT_EQ(p().mid(223, 4), QStringLiteral("1030"));
    t.Instrucao2() = QStringLiteral("4");
    EXPECT_EQ(errorOf(p), QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    t.Instrucao2().clear();

    t.ValorMoraJuros = Currency::fromDouble(1.5);
    t.setCodigoMora(QStringLiteral("2"));
    boleto.Banco()->setCasasDecimaisMoraJuros(5);
    // Interest code 2, eight zeros for the date that was not given, and fifteen digits for the
    // value. With five decimals 1.5 is written as 150000; with two it would be 150, so the setting
    // must agree with the width the bank reads.
    EXPECT_EQ(p().mid(117, 24), QStringLiteral("200000000000000000150000"));

    // Nine digits of account: a longer number is refused rather than cut.
    boleto.Cedente()->setConta(QStringLiteral("1234567890"));
    EXPECT_TRUE(errorOf(p).contains(QStringLiteral("\"Conta\"")));
    boleto.Cedente()->setConta(QStringLiteral("123456789"));
    // The account and its digit 6 are written twice in a row, ten places each time, so a tenth
    // account digit would push everything after it.
    EXPECT_EQ(p().mid(22, 20), QStringLiteral("1234567896123456789" "6"));

    boleto.Cedente()->CaracTitulo = TTucaCaracTitulo::tcVendor;
    EXPECT_TRUE(errorOf(p).contains(QStringLiteral("Vendor")));
}

TEST_F(Santander, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    lerRetorno({cnab400Header(),
                cnab400Detalhe(QStringLiteral("06"), QStringLiteral("0000001")),
                cnab400Detalhe(QStringLiteral("03"), QStringLiteral("0000002"),
                               QStringLiteral("02001   006")),
                RecordText(400).at(1, QStringLiteral("2")), // not a title
                cnab400Detalhe(QStringLiteral("58"), QStringLiteral("0000003")),
                RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    // The launch date is 6 March, not the 7 March on which the titles themselves are credited.
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    // The seven digits of the record are padded to the bank's twelve, the same form a title
    // written here would hold.
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("005"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DS"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    // The record has 1.00 at 202 and 0.20 at 267, and the title keeps their sum.
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1.2)); // interest plus other additions
    EXPECT_EQ(pago.Aceite, TTucaAceiteTitulo::atNao);
    EXPECT_EQ(pago.Sacado().NomeSacado.trimmed(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());

    // Blanks at 140-142 are no motive.
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Tít.Rejeitada"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"001", "006"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"001-NOSSO NUMERO NAO NUMERICO", "006-CODIGO DA CARTEIRA INVALIDO"}));

    // An occurrence outside the bank's table does not stop the reading: the title gets the generic
    // type, and the code read from the file is kept for its description.
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));

    // The configured payee is checked, then filled from the file.
    EXPECT_EQ(boleto.Cedente()->AgenciaDigito, QStringLiteral("0"));
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
}

TEST_F(Santander, Cnab400ReturnOfAnotherPayeeOrDamagedIsRefused)
{
    // Index 21 is position 22, where the account starts. Only these eight digits change, so the
    // agency still matches and the account alone causes the refusal; the 5 at 384 is still joined
    // to it, giving 99995.
    const QString outraConta = QString(cnab400Detalhe(QStringLiteral("06"), QStringLiteral("1")))
                                   .replace(21, 8, QStringLiteral("00009999"));
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab400Header(), outraConta, RecordText(400).at(1, QStringLiteral("9"))}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00000099995 do arquivo não correspondem "
                             "aos dados do Cedente!"));

    // Taking the payee from the file fills it in.
    boleto.LeCedenteRetorno = true;
    lerRetorno({cnab400Header(), outraConta, RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("00000099995"));
    EXPECT_EQ(boleto.Cedente()->AgenciaDigito, QStringLiteral("0"));
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    // Restores the check and the configured account and agency digit, which the reading above
    // replaced. Without this the files that follow would be refused for their payee before
    // reaching the fault under test.
    boleto.LeCedenteRetorno = false;
    boleto.Cedente()->setConta(QStringLiteral("12345"));
    boleto.Cedente()->AgenciaDigito = QStringLiteral("5");

    const QString ruim = QString(cnab400Detalhe(QStringLiteral("0X"), QStringLiteral("1")));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({cnab400Header(), cnab400Detalhe(QStringLiteral("06"),
                                                              QStringLiteral("1")),
                              ruim, RecordText(400).at(1, QStringLiteral("9"))});
              }),
              QStringLiteral("Linha 3 do arquivo de retorno: Código de ocorrência (posições 109 "
                             "a 110) não é um número: \"0X\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // The bank's other number, 353, is Santander too; any other is refused by the layout.
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    boleto.Banco()->LerRetorno400({cnab400Header(QStringLiteral("353")),
                                   cnab400Detalhe(QStringLiteral("06"), QStringLiteral("1")),
                                   RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(errorOf([&] {
                  boleto.Banco()->LerRetorno400({cnab400Header(QStringLiteral("237")),
                                                 RecordText(400).at(1, QStringLiteral("9"))});
              }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do Santander"));
}

TEST_F(Santander, Cnab240ReturnReadsSegmentsTAndU)
{
    lerRetorno({cnab240Header(),
                segmentoT(QStringLiteral("06"), QStringLiteral("0000000000019"),
                          QStringLiteral("0400")),
                segmentoU(QStringLiteral("000000000015100")),
                segmentoT(QStringLiteral("03"), QStringLiteral("0000000000027"),
                          QStringLiteral("08  0963")),
                segmentoT(QStringLiteral("25"), QStringLiteral("0000000000035")),
                segmentoT(QStringLiteral("45"), QStringLiteral("0000000000043")),
                RecordText(240).at(1, QStringLiteral("03300015")),
                RecordText(240).at(1, QStringLiteral("03399999"))});

    // The layout is taken from the file read, and the code tables depend on it, so descriptions
    // asked for after the reading use the CNAB 240 texts.
    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c240);
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    // The nosso número arrives with its digit, thirteen characters, one more than the limit that
    // setNossoNumero enforces. The titles below hold all thirteen, and the limit has to be 12
    // again or later titles could take numbers that do not fit.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 12); // back after the reading
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000000000019"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("005"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Sacado().Pessoa, TTucaPessoa::pFisica);
    EXPECT_EQ(pago.Sacado().CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(pago.Sacado().NomeSacado, QStringLiteral("Jose da Silva"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    // Paid above the face value (interest): both are kept.
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    // The file gave 0400: the second column, 00, is unused and adds no motive.
    EXPECT_EQ(pago.MotivoRejeicaoComando(), QStringList{QStringLiteral("04")});
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("04-Compensação eletrônica")});

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.ValorDocumento(), Currency::fromDouble(150)); // no U segment
    // The motives were written as 08, two blanks, 09 and 63. The empty column is skipped without
    // ending the list, so codes after a gap are still read.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"08", "09", "63"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Nosso numero invalido", "Nosso numero duplicado",
                           "Entrada para titulo ja cadastrado"}));

    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoBaixaPorProtesto);
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("25-Protestado e Baixado"));
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("45-Ocorrência desconhecida"));

    // A file of another payee is refused.
    boleto.Cedente()->setAgencia(QStringLiteral("4321"));
    // The header alone is enough for the refusal: the agency it carries, 1234, no longer equals
    // the configured 4321, and the blank record after it holds no title.
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab240Header(), RecordText(240)}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00000012345 do arquivo não correspondem "
                             "aos dados do Cedente!"));
}

TEST_F(Santander, OccurrenceCodesDependOnTheLayout)
{
    // The same bank object answers for both layouts, choosing its table from boleto.LayoutRemessa
    // at each call. Code 17 and the code for a protested title both change meaning when only that
    // field changes, so set the layout before asking for any code or text.
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(35), toRetornoTituloDDAReconhecidoPagador);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoProtestado), QStringLiteral("15"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoProtestar),
              QStringLiteral("25-Protestar Título"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 261),
              QStringLiteral("261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"));
    // A motive missing from the table is named by its number, padded to three digits in CNAB 400
    // and to two in CNAB 240, the widths of the motive columns in each file.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 23),
              QStringLiteral("023 - Outros Motivos"));

    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoLiquidadoAposBaixaOuNaoRegistro);
    EXPECT_EQ(b.CodOcorrenciaToTipo(35), toRetornoOutrasOcorrencias);
    // Codes and types are not a strict pair: this type gives 25, while reading 25 from a CNAB 240
    // file gives toRetornoBaixaPorProtesto. Converting a type to its code and back may therefore
    // end in another type.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoProtestado), QStringLiteral("25"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoProtestar),
              QStringLiteral("19-Recebimento da Instrução Protesto"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloDDARecusadoCIP),
              QStringLiteral("53-Título DDA Recusado Pela CIP"));
    // An occurrence the bank does not report has no code and no borrowed text.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoChequeDevolvido), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoChequeDevolvido), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 92),
              QStringLiteral("Data de Desconto Inválida"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 66),
              QStringLiteral("66 - Outros Motivos"));

    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(98), toRemessaNaoProtestar);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), toRemessaRegistrar);
}

} // namespace
