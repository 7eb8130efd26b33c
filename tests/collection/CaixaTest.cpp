/*
 * Exercises cobCaixaEconomica along a title's whole way: number and check digits, barcode, the two
 * CNAB remittances, both returns and the code tables. Remittance tests fill titles, pass them
 * through escrever and compare the result with a stored file or with single positions; return
 * tests build records, read them through lerRetorno and look at the shared boleto. Several tests
 * write or read more than once on purpose, to show that a file, even a failed one, leaves nothing
 * behind for the next. LayoutRemessa picks both the layout written or read and the tables that
 * translate codes.
 */
#include "CollectionFixture.h"

namespace {

using enum TTucaTipoOcorrencia;

class Caixa : public CollectionTest
{
protected:
    // Six digits is the longest payee code this bank accepts. The printed field and the free field
    // of the barcode add a check digit to it: 123456 weighted 7 to 2 gives 77, a multiple of 11,
    // hence 0.
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobCaixaEconomica);
        boleto.Cedente()->CodigoCedente = QStringLiteral("123456");
    }

    // Due date and value are fixed at 10 March 2025 and 150.00, and the expected numbers of the
    // tests build on them: a protest on 9 April is 30 days later, and a fine of 2 % is 3.00.
    // CarteiraEnvio is left as the title has it, which gives the prefix 14.
    TTucaTitulo &tituloRG(const QString &documento, const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, QDate(2025, 3, 10), 150.00);
        t.setCarteira(QStringLiteral("RG"));
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // The three titles of the remittance fixtures: interest, fine and one message line; a
    // discount, an abatement, protest and three message lines; a write-off of a title the
    // bank numbers.
    void tresTitulos()
    {
        // The first two titles keep the default CarteiraEnvio and only the third sets tceBanco.
        // Values, dates and texts of all three are in the stored 400 and 240 files, so any change
        // here needs both files changed as well.
        TTucaTitulo &a = tituloRG(QStringLiteral("000123"), QStringLiteral("123"));
        a.setSeuNumero(QStringLiteral("123"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 11);
        a.PercentualMulta() = 2;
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
        b.setCarteira(QStringLiteral("SR"));
        b.setNossoNumero(QStringLiteral("2"));
        b.setSeuNumero(QStringLiteral("124"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Aceite = TTucaAceiteTitulo::atSim;
        // Five days after the due date of 20 March; the remittance carries protest as such a count
        // of days, not as a date.
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.TipoDesconto = TTucaTipoDesconto::tdValorFixoAteDataInformada;
        b.ValorAbatimento = Currency::fromDouble(5);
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

        TTucaTitulo &c = titulo(QStringLiteral("000125"), QDate(2025, 3, 25), 99.90);
        c.setCarteira(QStringLiteral("RG"));
        c.CarteiraEnvio = TTucaCarteiraEnvio::tceBanco;
        c.setNossoNumero(QStringLiteral("3"));
        c.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        // Thirty days after the due date of 25 March. This title has no message lines, so in CNAB
        // 240 it takes three segments where the other two take four.
        c.DataBaixa = QDate(2025, 4, 24);
        c.Sacado().Pessoa = TTucaPessoa::pFisica;
        c.Sacado().CNPJCPF = QStringLiteral("987.654.321-00");
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
        c.Sacado().Logradouro = QStringLiteral("Rua A");
        c.Sacado().Numero = QStringLiteral("1");
        c.Sacado().Bairro = QStringLiteral("Bela Vista");
        c.Sacado().Cidade = QStringLiteral("Curitiba");
        c.Sacado().UF = QStringLiteral("PR");
        c.Sacado().CEP = QStringLiteral("80010-000");
    }

    // GerarRemessa returns what readFile then opens, so the assertions see the bytes on disk. Its
    // argument is the same 7 in every call, which lets two files written from the same titles be
    // compared whole.
    QByteArray escrever(TTucaLayoutRemessa layout)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = QStringLiteral("caixa.rem");
        return readFile(boleto.GerarRemessa(7));
    }

    // A CNAB 400 return of the shop's payee with the given detail lines and its trailer.
    void lerRetorno400(const QStringList &detalhes)
    {
        QStringList lines{RecordText(400)
                              .at(1, QStringLiteral("02RETORNO01COBRANCA"))
                              .at(27, QStringLiteral("1234123456"))
                              .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
                              .at(77, QStringLiteral("104C ECON FEDERAL"))
                              .at(95, QStringLiteral("060325"))
                              .at(390, QStringLiteral("00042000001"))};
        lines << detalhes << RecordText(400).at(1, QStringLiteral("9"));
        lerRetorno(lines);
    }

    // The two digits at 57 are the modality and the fifteen after them the number; read back, the
    // modality becomes the carteira, so a title returns with 14 and not with RG. The document
    // number at 117 is padded to ten characters, and the blanks are kept on reading. Amounts are
    // in cents: 151.00 received at 254 and 1.00 of interest at 267.
    static QString detalhe400(const QString &ocorrencia, const QString &nossoNumero)
    {
        return RecordText(400)
            .at(1, QStringLiteral("70211222333000181"))
            .at(32, QStringLiteral("SEU123"))
            .at(57, QStringLiteral("14") + nossoNumero)
            .at(109, ocorrencia + QStringLiteral("060325000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("0000000000250"))
            .at(254, QStringLiteral("0000000015100") + QStringLiteral("0000000000100"))
            .at(294, QStringLiteral("070325"));
    }
};

// The modality is 1 for RG or 2 for SR, then 4 when the payee issues or 1 when the bank does. The
// remainders named in the rows are those of the weighted sum times ten: for 14000000000000008 the
// sum is 16 + 36 + 2 = 54, and 540 leaves 1. For 9 the sum is 56, 560 leaves 10, and the digit
// becomes 0.
TEST_F(Caixa, NossoNumeroIsModalityAndFifteenDigitsWithTheRemainderAsDigit)
{
    struct Case
    {
        const char *carteira;
        TTucaCarteiraEnvio envio;
        const char *nn;
        const char *campo;
    };
    using enum TTucaCarteiraEnvio;
    const Case cases[] = {
        {"RG", tceCedente, "123", "14000000000000123-1"},
        {"SR", tceBanco, "123", "21000000000000123-4"},
        {"RG", tceCedente, "3", "14000000000000003-0"}, // remainder 0
        {"RG", tceCedente, "8", "14000000000000008-1"}, // remainder 1 is the digit 1
        {"RG", tceCedente, "9", "14000000000000009-0"}, // remainder 10
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 1);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.CarteiraEnvio = c.envio;
        t.setNossoNumero(QString::fromLatin1(c.nn));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo)) << c.nn;
    }
    // The first title still has a valid carteira and number here. It is spoilt only after the
    // payee field and the place of payment have been checked.
    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234/123456-0"));
    EXPECT_EQ(boleto.Banco()->LocalPagamento(),
              QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));

    t.setCarteira(QStringLiteral("rg")); // compared exactly
    EXPECT_EQ(errorOf([&] { boleto.Banco()->CalcularDigitoVerificador(t); }),
              QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""));
}

// The free field mixes the parts of the number. In the first row 1234560000100040000000123 with
// its last digit is made of payee code and digit 1234560, the number's first three digits 000,
// modality digit 1, the next three 000, modality digit 4, the last nine 000000123 and a check
// digit over all of it, 0. The two rows for 21 and 22 February 2025 differ only in the factor,
// 9999 against 1000, and hence in the general check digit.
TEST_F(Caixa, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        const char *carteira;
        TTucaCarteiraEnvio envio;
        const char *nn;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
    };
    using enum TTucaCarteiraEnvio;
    const Case cases[] = {
        {"RG", tceCedente, "123", QDate(2025, 3, 10), 150.00,
         "10491101600000150001234560000100040000001230",
         "10491.23456 60000.100044 00000.012302 1 10160000015000"},
        {"SR", tceCedente, "2", QDate(2025, 2, 21), 1234.56,
         "10491999900001234561234560000200040000000025",
         "10491.23456 60000.200042 00000.000257 1 99990000123456"},
        {"SR", tceCedente, "2", QDate(2025, 2, 22), 1234.56,
         "10496100000001234561234560000200040000000025",
         "10491.23456 60000.200042 00000.000257 6 10000000123456"},
        {"RG", tceBanco, "3", QDate(2024, 12, 31), 99.90,
         "10493994700000099901234560000100010000000038",
         "10491.23456 60000.100010 00000.000380 3 99470000009990"},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.CarteiraEnvio = c.envio;
        t.setNossoNumero(QString::fromLatin1(c.nn));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.vencimento.toString().toStdString();
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
}

TEST_F(Caixa, APayeeCodeOfMoreThanSixDigitsIsRefusedNotCut)
{
    TTucaTitulo &t = tituloRG(QStringLiteral("000123"), QStringLiteral("123"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("0123456"); // a leading zero is no digit
    // Characters 20 to 26 of the barcode hold the code and its digit. The seven-character code
    // passes because its leading zero is dropped, leaving the same 123456 as in SetUp.
    EXPECT_EQ(boleto.Banco()->MontarCodigoBarras(t).mid(19, 7), QStringLiteral("1234560"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("1234567");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .startsWith(QStringLiteral("O campo \"Código do beneficiário\"")));
    // The remittance must refuse the code too: cut to six digits it would name another payee. Only
    // the fact of an error is asserted, not its text.
    EXPECT_FALSE(errorOf([&] { escrever(TTucaLayoutRemessa::c400); }).isEmpty());
}

TEST_F(Caixa, ThreeTitlesGiveTheCnab400RemittanceByteForByte)
{
    tresTitulos();
    // The bytes are kept for the second write at the end. Had the first write changed a title, for
    // instance by storing an instruction in it, the second file could differ.
    const QByteArray written = escrever(TTucaLayoutRemessa::c400);
    EXPECT_EQ(written, fixture(QStringLiteral("caixa-remessa-400.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 7);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 400);
    // The writer leaves the titles as they were: the same titles give the same file.
    EXPECT_TRUE(boleto.ListadeBoletos()[0]->Instrucao1().isEmpty());
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400), written);
}

TEST_F(Caixa, Cnab400DetailRules)
{
    TTucaTitulo &t = tituloRG(QStringLiteral("000123"), QStringLiteral("123"));
    boleto.Cedente()->Convenio = QStringLiteral("123456");
    t.ValorDesconto = Currency::fromDouble(1);
    t.DataDesconto() = QDate(2000, 1, 1);
    t.TipoDesconto = TTucaTipoDesconto::tdPercentualSobreValorNominalDiaUtil;
    // The fine is given as a percentage but written as an amount: 2 % of 150.00 is 3.00, or
    // 0000000300 at 358. The six zeros before it are the empty date.
    t.PercentualMulta() = 2;
    t.setDataProtesto(QDate(2025, 4, 9));
    QStringList lines = records(escrever(TTucaLayoutRemessa::c400));
    ASSERT_EQ(lines.size(), 3);
    const QString &d = lines[1];
    EXPECT_EQ(d.left(1), QStringLiteral("1")); // a convênio of six characters
    EXPECT_EQ(d.mid(77, 7), QStringLiteral("0000006"));
    EXPECT_EQ(d.mid(156, 4), QStringLiteral("0100")); // protest instruction
    EXPECT_EQ(d.mid(173, 6), QStringLiteral("777777"));
    EXPECT_EQ(d.mid(351, 16), QStringLiteral("0000000000000300")); // no dates, 2% of 150.00
    // The term in days from the due date, 10 March, to the protest on 9 April. The field has two
    // digits, so 99 days is the most it can carry.
    EXPECT_EQ(d.mid(391, 2), QStringLiteral("30"));

    t.setDataProtesto(QDate(2025, 7, 1)); // 113 days do not fit in two digits
    EXPECT_TRUE(errorOf([&] { escrever(TTucaLayoutRemessa::c400); })
                    .startsWith(QStringLiteral("O campo \"Prazo de protesto ou devolução\"")));

    t.setDataProtesto(QDate());
    // The protest date is cleared first, because its 113 days would still be refused and hide the
    // error expected here. Seven lines are one more than the layout takes, and the title is
    // refused rather than written with a line missing.
    for (int i = 1; i <= 7; ++i)
        t.Mensagem() << QStringLiteral("Linha %1").arg(i);
    EXPECT_EQ(errorOf([&] { escrever(TTucaLayoutRemessa::c400); }),
              QStringLiteral("O título 000123 tem 7 linhas de mensagem e o arquivo CNAB 400 da "
                             "Caixa leva no máximo 6."));
}

TEST_F(Caixa, ThreeTitlesGiveTheCnab240RemittanceByteForByte)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240);
    EXPECT_EQ(written, fixture(QStringLiteral("caixa-remessa-240.rem")));
    const QStringList lines = records(written);
    // Two headers, eleven segments and two trailers. The first two titles have messages and take
    // P, Q, R and S, the third just P, Q and R: 4 + 4 + 3 = 11. The second title therefore starts
    // at record 6, with its R at 8 and its S at 9.
    ASSERT_EQ(lines.size(), 2 + 11 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // Every message line reaches the bank: the first two in segment R, the third in S.
    EXPECT_EQ(lines[8].mid(13, 1), QStringLiteral("R"));
    EXPECT_EQ(lines[8].mid(99, 80).simplified(), QStringLiteral("Linha 1 Linha 2"));
    EXPECT_EQ(lines[9].mid(17, 41).trimmed(), QStringLiteral("3Linha 3"));
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240), written);
}

TEST_F(Caixa, Cnab240SegmentRules)
{
    // The empty number stands for a title the bank has yet to number; the field then holds the
    // modality 14 and fifteen zeros. The short payee code set next must appear as 000123 in file
    // header, batch header and segment P alike.
    TTucaTitulo &t = tituloRG(QStringLiteral("000123"), QString());
    boleto.Cedente()->CodigoCedente = QStringLiteral("123");
    t.ValorMoraJuros = Currency::fromDouble(1.5);
    t.setCodigoMora(QStringLiteral("2"));
    t.PercentualMulta() = 2;
    t.setDataProtesto(QDate(2025, 3, 20));
    t.DataBaixa = QDate(2025, 4, 9);
    t.Mensagem() = QStringList{QStringLiteral("Um"), QStringLiteral("Dois")};
    boleto.Homologacao = true;
    const QStringList lines = records(escrever(TTucaLayoutRemessa::c240));
    ASSERT_EQ(lines.size(), 2 + 4 + 2);
    EXPECT_EQ(lines[0].mid(58, 6), QStringLiteral("000123"));
    EXPECT_EQ(lines[0].mid(191, 13), QStringLiteral("REMESSA-TESTE"));
    EXPECT_EQ(lines[1].mid(33, 6), QStringLiteral("000123"));
    const QString &p = lines[2];
    EXPECT_EQ(p.mid(23, 6), QStringLiteral("000123"));
    EXPECT_EQ(p.mid(40, 17), QStringLiteral("14000000000000000")); // no number yet
    // Code 2 at 118, a date of eight zeros because no interest date was set, and 1.50 in fifteen
    // digits of cents.
    EXPECT_EQ(p.mid(117, 24), QStringLiteral("200000000000000000000150"));
    EXPECT_EQ(p.mid(220, 7), QStringLiteral("1101030")); // protest 10 days, write-off 30
    // The fine goes as a percentage with two decimals, 200 for 2 %, and not as the amount of 3.00
    // that CNAB 400 carries. No fine date was set, and the day after the due date, 11 March, is
    // written.
    EXPECT_EQ(lines[4].mid(65, 24), QStringLiteral("211032025000000000000200"));
    // Two message lines are joined with a slash into one text, in the form of segment S that has 2
    // at position 18. Three lines take the form with 3, as the byte-for-byte test shows.
    EXPECT_EQ(lines[5].mid(17, 12), QStringLiteral("200Um / Dois"));
    EXPECT_EQ(lines[5].mid(160, 2), QStringLiteral("00"));

    // With the write-off date gone, 224 changes from 1 to 2 and its term becomes 000, while the
    // protest of 10 days stays. The interest code is kept although the amount is zero. Clearing
    // the messages removes segment S, which leaves three segments.
    t.DataBaixa = QDate();
    t.setCodigoMora(QStringLiteral("1"));
    t.ValorMoraJuros = Currency();
    t.Mensagem().clear();
    QStringList again = records(escrever(TTucaLayoutRemessa::c240));
    EXPECT_EQ(again[2].mid(117, 1), QStringLiteral("1"));
    EXPECT_EQ(again[2].mid(220, 7), QStringLiteral("1102000")); // protest: no write-off
    EXPECT_EQ(again.size(), 2 + 3 + 2);
}

TEST_F(Caixa, Cnab240RefusesWhatItCannotCarryAndStartsEachFileAfresh)
{
    tresTitulos();
    // Taken before the failing title is added, this is the reference for what the first three
    // titles must look like in every later file.
    const QByteArray good = escrever(TTucaLayoutRemessa::c240);

    // A title that fails after others were built leaves no count behind for the next file.
    TTucaTitulo &bad = tituloRG(QStringLiteral("000126"), QStringLiteral("4"));
    for (int i = 1; i <= 8; ++i)
        bad.Mensagem() << QStringLiteral("Linha %1").arg(i);
    // Eight lines are one over the limit, and the error arises at the fourth title, when the
    // segments of the other three have been counted already.
    EXPECT_EQ(errorOf([&] { escrever(TTucaLayoutRemessa::c240); }),
              QStringLiteral("O título 000126 tem 8 linhas de mensagem e o arquivo CNAB 240 da "
                             "Caixa leva no máximo 7."));
    // Free text longer than its field is cut to it, and the file is still written.
    bad.Mensagem() = QStringList{QString(141, 'x')};
    // The one message of 141 characters gives the fourth title a segment S, hence 11 + 4 = 15
    // segments. Its text fills 21 to 160 with 140 characters, and the 00 that follows proves that
    // the last one did not run over into the next field.
    const QStringList cut = records(escrever(TTucaLayoutRemessa::c240));
    ASSERT_EQ(cut.size(), 2 + 15 + 2);
    EXPECT_EQ(cut[16].mid(13, 1), QStringLiteral("S"));
    EXPECT_EQ(cut[16].mid(20, 142), QString(140, 'x') + QStringLiteral("00"));
    bad.Mensagem().clear();
    const QStringList again = records(escrever(TTucaLayoutRemessa::c240));
    ASSERT_EQ(again.size(), 2 + 14 + 2);
    // Both headers and the eleven segments of the first three titles must equal those of the good
    // file, sequence numbers included. The batch trailer counts 14 + 2 = 16 records and 4 titles,
    // the file trailer all 18 records; a count left over from the failed file would show in these
    // numbers.
    EXPECT_EQ(again.mid(0, 13), records(good).mid(0, 13));
    EXPECT_EQ(again[16].mid(17, 12), QStringLiteral("000016000004"));
    EXPECT_EQ(again[17].mid(23, 6), QStringLiteral("000018"));
}

TEST_F(Caixa, Cnab400ReturnGivesTitlesWithTheirOccurrences)
{
    // The record type is changed from 7 to 1 afterwards. Both types must give a title, while the
    // record of type 3 between them is passed over without an error.
    QString semNumero = detalhe400(QStringLiteral("21"), QStringLiteral("000000000000124"));
    semNumero[0] = '1';
    lerRetorno400({detalhe400(QStringLiteral("01"), QStringLiteral("000000000000123")),
                   RecordText(400).at(1, QStringLiteral("3")), // not a title
                   semNumero, detalhe400(QStringLiteral("55"), QStringLiteral("000000000000125"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TTucaTitulo &a = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Descricao(), QStringLiteral("01-Entrada Confirmada"));
    EXPECT_EQ(a.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(a.Carteira(), QStringLiteral("14"));
    EXPECT_EQ(a.SeuNumero(), QStringLiteral("SEU123"));
    EXPECT_EQ(a.NumeroDocumento(), QStringLiteral("000123    "));
    EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(a.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(a.ValorRecebido, Currency::fromDouble(151));
    // The 1.00 at 267 explains why 151.00 was received for a title of 150.00.
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(a.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("21-Liquidação"));
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("55-Ocorrência desconhecida"));
    // The configured nosso-número size is what it was.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 15);
}

TEST_F(Caixa, Cnab400ReturnOfAnotherPayeeOrADamagedFileIsRefusedWhole)
{
    const QString ok = detalhe400(QStringLiteral("01"), QStringLiteral("000000000000123"));
    QString letras = ok;
    // Index 108 is position 109, the first of the occurrence. The damaged record is the third
    // line, after the header and a good detail, and the good one must not remain in the list
    // either: the count stays 0.
    letras.replace(108, 2, QStringLiteral("X1"));
    EXPECT_EQ(errorOf([&] { lerRetorno400({ok, letras}); }),
              QStringLiteral("Linha 3 do arquivo de retorno: Código de ocorrência (posições 109 "
                             "a 110) não é um número: \"X1\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // A file cut before its trailer would silently lose its last titles.
    QStringList cortado{RecordText(400)
                            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
                            .at(27, QStringLiteral("1234123456"))
                            .at(77, QStringLiteral("104")),
                        ok, ok};
    EXPECT_EQ(errorOf([&] { lerRetorno(cortado); }),
              QStringLiteral("Linha 3 do arquivo de retorno: o arquivo termina sem o registro "
                             "trailer (tipo 9)."));

    // In this layout the match rests on agency and payee code, so a different code alone makes the
    // file another payee's. The refusal must leave the code as set here.
    boleto.Cedente()->CodigoCedente = QStringLiteral("654321");
    EXPECT_EQ(errorOf([&] { lerRetorno400({ok}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 123456 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("654321"));

    // Taking the payee from the file turns the match off: the same file is now accepted and its
    // code replaces 654321. The agency is stored with five digits though the header has four.
    boleto.LeCedenteRetorno = true;
    lerRetorno400({ok});
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("123456"));
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("01234"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(Caixa, Cnab240ReturnReadsSegmentsTUAndW)
{
    // The header's document at 18 has fourteen digits after the kind of person, the batch header's
    // fifteen. The literal at 143 runs together a single 2, the date, the time 120000 and the file
    // number 000042, which begins at 158.
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("10400000"))
                               .at(18, QStringLiteral("211222333000181"))
                               .at(53, QStringLiteral("01234" "5" "123456"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025120000000042"));
    const QString lote = RecordText(240)
                             .at(1, QStringLiteral("10400011T01"))
                             .at(18, QStringLiteral("2011222333000181"))
                             .at(192, QStringLiteral("0603202507032025"));
    // Position 106 gives SeuNumero in this bank's segment T, where the other Caixa reader takes it
    // from 59. The eight digits at 97 are three of bank and five of agency. The last argument
    // holds pairs of digits from 214 on, whose sense depends on the occurrence: channel and form
    // of payment for a liquidation, motives for a rejection.
    const auto segmentoT = [](const QString &ocorrencia, const QString &nn, const QString &uso) {
        return RecordText(240)
            .at(1, QStringLiteral("10400013"))
            .at(9, QStringLiteral("00001T ") + ocorrencia)
            .at(40, QStringLiteral("14") + nn)
            .at(59, QStringLiteral("000123"))
            .at(74, QStringLiteral("10032025000000000015000"))
            .at(97, QStringLiteral("00001234"))
            .at(106, QStringLiteral("SEU123"))
            .at(149, QStringLiteral("JOSE DA SILVA"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, uso);
    };
    // Paid and received differ here: 151.00 at 78 and 150.00 at 93, with the 1.00 of interest at
    // 18 between them.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("10400013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("000000000015100000000000015000"))
                          .at(138, QStringLiteral("0603202507032025"));
    // Carries a further motive, 48, for the title of the T segment before it; it opens no title of
    // its own.
    const QString w = RecordText(240)
                          .at(1, QStringLiteral("10400013"))
                          .at(9, QStringLiteral("00003W 03"))
                          .at(29, QStringLiteral("48"));
    // The first U comes before any T and has no title to complete, so it must be passed over
    // without adding one or failing. The other U belongs to the first title and the W to the
    // second. Four T segments give four titles.
    lerRetorno({header, lote, u,
                segmentoT(QStringLiteral("06"), QStringLiteral("000000000000123"),
                          QStringLiteral("0302")),
                u,
                segmentoT(QStringLiteral("03"), QStringLiteral("000000000000124"),
                          QStringLiteral("08")),
                w,
                segmentoT(QStringLiteral("02"), QStringLiteral("000000000000125"),
                          QStringLiteral("00")),
                segmentoT(QStringLiteral("17"), QStringLiteral("000000000000126"),
                          QStringLiteral("99")),
                RecordText(240).at(1, QStringLiteral("10400015")),
                RecordText(240).at(1, QStringLiteral("10499999"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("14"));
    EXPECT_EQ(pago.SeuNumero(), QStringLiteral("SEU123"));
    EXPECT_EQ(pago.Sacado().NomeSacado.trimmed(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    // The pairs of 0302 are split: 03 is the channel and 02 the form of payment, a cheque.
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("Agências CAIXA"));
    EXPECT_EQ(pago.Liquidacao().FormaPagto, QStringLiteral("Cheque"));
    EXPECT_EQ(pago.Liquidacao().Banco, 104); // read as 000
    EXPECT_EQ(pago.Liquidacao().Agencia, QStringLiteral("01234"));

    const TTucaTitulo &rejeitado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(rejeitado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    // The first motive comes from segment T and the second from W, in that order. They are kept as
    // numbers without a leading zero, so 08 becomes 8, while the descriptions show two digits.
    EXPECT_EQ(rejeitado.MotivoRejeicaoComando(), (QStringList{"8", "48"}));
    EXPECT_EQ(rejeitado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"08-Nosso Número Inválido", "48-CEP Inválido"}));
    // No U follows this title, so it has no credit date. The 7 March of the batch header must not
    // be copied into it.
    EXPECT_FALSE(rejeitado.DataCredito.isValid());

    EXPECT_TRUE(boleto.ListadeBoletos()[2]->MotivoRejeicaoComando().isEmpty()); // motive 00
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("17-Liquidação Após Baixa ou Liquidação Título Não Registrado"));
    // The 99 is not a known channel, and the description stays empty rather than taking that of an
    // earlier title.
    EXPECT_EQ(boleto.ListadeBoletos()[3]->CodigoLiquidacaoDescricao, QString());
}

TEST_F(Caixa, OccurrenceAndMotiveTablesFollowTheLayoutRead)
{
    // The bank consults LayoutRemessa of its boleto at each call, so this one reference answers
    // from different tables before and after the layout is switched below.
    TTucaBanco &b = *boleto.Banco();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(2), toRetornoBaixaManualConfirmada);
    EXPECT_EQ(b.CodOcorrenciaToTipo(13), toTipoOcorrenciaNenhum);
    // A type that a layout does not have gives an empty string. Here toRetornoLiquidadoOnLine has
    // no code, while in CNAB 240 it is 46.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidadoOnLine), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoPrazoDevolucaoAlterado),
              QStringLiteral("08-Prazo de Devolução Alterado"));
    // A motive is looked up by occurrence and number together: 7 under a liquidation names a place
    // of payment. A number without an entry, such as 72 under a refusal, comes back in a general
    // text that still shows it.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 7),
              QStringLiteral("07-Correspondente CAIXAqui"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 57),
              QStringLiteral("Identificacao inválida da empresa na CAIXA"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 72),
              QStringLiteral("72 - Outros Motivos"));

    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // Code 2 was a manual write-off under CNAB 400. In turn the type of that write-off has no
    // description in this layout.
    EXPECT_EQ(b.CodOcorrenciaToTipo(2), toRetornoRegistroConfirmado);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidadoOnLine), QStringLiteral("46"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaManualConfirmada), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 45),
              QStringLiteral("45-Emissão de 2ª via de Bloqueto Cobrança Registrada"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, 60),
              QStringLiteral("60-Movimento para Título Não Cadastrado. Erro genérico para as "
                             "situações:\r\n\"Cedente não cadastrado\" ou\r\n\"Agência Cedente "
                             "não cadastrada ou desativada\""));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 15),
              QStringLiteral("15 - Outros Motivos"));

    // Movement codes of the remittance, both ways.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaDispensarJuros), QStringLiteral("13"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaSustarProtesto), QStringLiteral("01"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaAlterarNomeEnderecoSacado);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
}

} // namespace
