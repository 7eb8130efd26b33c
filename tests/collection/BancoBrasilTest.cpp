/*
 * Exercises the Banco do Brasil rules of the collection component: how the nosso número is sized
 * and printed, the barcode and its typeable line, the CNAB 400 and CNAB 240 remittances, the
 * return files and the occurrence tables. The tests share one boleto and its payee, and nearly
 * everything hangs on the number of digits in the payee's convênio, so the convênio and the
 * carteira must be set before a nosso número is written. Remittances are compared byte for byte
 * with stored fixture files. Return files are built in memory from fixed-width records, read back
 * with lerRetorno and checked through the titles and payee data they leave in the boleto.
 */
#include "CollectionFixture.h"

#include <QDir>

namespace {

using enum TTucaTipoOcorrencia;

// Builds the titles, payers and return records the tests share. Tests that set no convênio rely on
// the seven-digit one the fixture gives the payee, so changing that default would change the
// remittance files and the return checks.
class BancoDoBrasil : public CollectionTest
{
protected:
    // The modalidade set here is the second half of the printed carteira field, which a later test
    // expects as "17/019".
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobBancoDoBrasil);
        boleto.Cedente()->Modalidade = QStringLiteral("019");
    }

    // Adds a title to the boleto and numbers it. The carteira has to go in first, because the bank
    // refuses a nosso número while the carteira is unknown and uses it to choose the size. An
    // empty nossoNumero leaves the title unnumbered, as carteira 11 needs. The reference is to the
    // title held by the boleto, so later changes to it reach the generated files.
    TTucaTitulo &numerado(const QString &documento, const QDate &vencimento, double valor,
                          const QString &carteira, const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, vencimento, valor);
        t.setCarteira(carteira);
        if (!nossoNumero.isEmpty())
            t.setNossoNumero(nossoNumero);
        return t;
    }

    // The three payers differ on purpose: this one is a person with an address complement, beta is
    // a company without one, and maria has an e-mail address. Their texts end up in the stored
    // remittance files, so editing one here breaks the byte comparisons.
    static void jose(TTucaSacado &s)
    {
        s.Pessoa = TTucaPessoa::pFisica;
        s.CNPJCPF = QStringLiteral("123.456.789-09");
        s.NomeSacado = QStringLiteral("Jose da Silva");
        s.Logradouro = QStringLiteral("Rua das Flores");
        s.Numero = QStringLiteral("10");
        s.Complemento = QStringLiteral("Apto 1");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Sao Paulo");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("01310-100");
    }
    static void beta(TTucaSacado &s)
    {
        s.Pessoa = TTucaPessoa::pJuridica;
        s.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        s.NomeSacado = QStringLiteral("Comercio Beta Ltda");
        s.Logradouro = QStringLiteral("Av. Brasil");
        s.Numero = QStringLiteral("500");
        s.Bairro = QStringLiteral("Jardim");
        s.Cidade = QStringLiteral("Campinas");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("13010-000");
    }
    static void maria(TTucaSacado &s)
    {
        s.Pessoa = TTucaPessoa::pFisica;
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.NomeSacado = QStringLiteral("Maria Souza");
        s.Logradouro = QStringLiteral("Rua Um");
        s.Numero = QStringLiteral("1");
        s.Bairro = QStringLiteral("Bela Vista");
        s.Cidade = QStringLiteral("Sao Paulo");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("01310-000");
        s.Email = QStringLiteral("maria@exemplo.com.br");
    }

    // The titles of the remittance fixtures of a seven-digit convênio: interest, fine, discount
    // and a message; protest in ten days, rebate and three message lines; a write-off sent to
    // the payer by e-mail.
    void tresTitulos()
    {
        // Due on 10 March: interest and fine count from the 11th, the day after, and the discount
        // ends on the 8th, two days before. No protest date is set, so the default instruction
        // applies to this title.
        TTucaTitulo &a = numerado(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00,
                                  QStringLiteral("17"), QStringLiteral("1"));
        a.setSeuNumero(QStringLiteral("123"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 11);
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2025, 3, 11);
        a.ValorDesconto = Currency::fromDouble(5);
        a.DataDesconto() = QDate(2025, 3, 8);
        a.Mensagem() = QStringList{QStringLiteral("Nao receber apos 30 dias")};
        jose(a.Sacado());

        // The only title of the three with its own kind (DS) and with acceptance. The others keep
        // the kind the fixture gives, which the CNAB 240 test expects to be DM on the first title.
        TTucaTitulo &b = numerado(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56,
                                  QStringLiteral("17"), QStringLiteral("2"));
        b.setSeuNumero(QStringLiteral("124"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Aceite = TTucaAceiteTitulo::atSim;
        b.setDataProtesto(QDate(2025, 3, 30));
        b.ValorAbatimento = Currency::fromDouble(5);
        b.Mensagem() = QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2"),
                                 QStringLiteral("Linha 3")};
        beta(b.Sacado());

        // Due on 21 February 2025, the last day before the due-date factor restarts. Being third
        // in the list matters to the failure test, which spoils this title after two good ones.
        TTucaTitulo &c = numerado(QStringLiteral("000125"), QDate(2025, 2, 21), 99.90,
                                  QStringLiteral("17"), QStringLiteral("3"));
        c.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        c.CarteiraEnvio = TTucaCarteiraEnvio::tceBancoEmail;
        maria(c.Sacado());
    }

    // Positions passed to at() count from 1. Agency 1234 with digit 5 and account 00012345 with
    // digit 6 start at 27, the file date at 95 and the file number 0000042 at 101. The convênio
    // has two places: a short one at 41 for up to six digits and a long one at 150 for seven, and
    // callers fill the one their case needs.
    QString cnab400Header(const QString &convenioCurto, const QString &convenioLongo) const
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("1234500012345") + QStringLiteral("6"))
            .at(41, convenioCurto)
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("001BANCO DO BRASIL"))
            .at(95, QStringLiteral("060325") + QStringLiteral("0000042"))
            .at(150, convenioLongo)
            .at(395, QStringLiteral("000001"));
    }

    // A detail of a seven-digit convênio (type 7): nosso número, occurrence and motive.
    static QString detalhe7(const QString &ocorrencia, const QString &nossoNumero,
                            const QString &motivo)
    {
        return RecordText(400)
            .at(1, QStringLiteral("7"))
            .at(39, QStringLiteral("123"))
            .at(64, QStringLiteral("1234567") + nossoNumero)
            .at(87, motivo)
            .at(107, QStringLiteral("17") + ocorrencia + QStringLiteral("060325000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("070325") + QStringLiteral("0000250"))
            .at(189, QStringLiteral("0000000000000"))
            .at(215, QString(39, '0') + QStringLiteral("0000000015100")
                         + QStringLiteral("0000000000100") + QStringLiteral("0000000000000"))
            .at(395, QStringLiteral("000002"));
    }
};

// One title is renumbered under each convênio in turn, which shows that the size is worked out
// when the number is written and not when the title is created.
TEST_F(BancoDoBrasil, NossoNumeroIsSizedAndComposedByTheConvenio)
{
    struct Case
    {
        const char *convenio;
        const char *carteira;
        const char *escrito;
        const char *guardado;
        const char *impresso;
    };
    // The check digit in these rows is the modulo 11 remainder of convênio plus number, with
    // weights 9 down to 2 repeating from the right, and a remainder of 10 is printed as X. For
    // 12345600005 the sum is 45 + 24 + 15 + 8 + 27 + 16 + 7 = 142, and 142 mod 11 = 10. A
    // five-digit convênio is padded to six first. The seventeen-digit forms are printed without a
    // check digit.
    const Case cases[] = {
        {"1234", "17", "1", "0000001", "12340000001-1"},
        {"12345", "17", "1", "00001", "01234500001-7"},
        {"123456", "17", "1", "00001", "12345600001-7"},
        {"123456", "17", "5", "00005", "12345600005-X"},
        {"123456", "16", "12345", "00000012345", "12345612345-3"},
        {"123456", "18", "12345678901234567", "12345678901234567", "12345678901234567"},
        {"1234567", "17", "1", "0000000001", "12345670000000001"},
    };
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    for (const Case &c : cases) {
        // The order is convênio, carteira, number: the first two decide the size that the third is
        // padded to. With convênio 123456, carteira 17 stores five digits but carteira 16 stores
        // eleven, of which only the last five are printed.
        boleto.Cedente()->Convenio = QString::fromLatin1(c.convenio);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.escrito));
        EXPECT_EQ(t.NossoNumero(), QLatin1String(c.guardado)) << c.convenio << " " << c.escrito;
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
        // Writing the stored number again keeps its form.
        t.setNossoNumero(t.NossoNumero());
        EXPECT_EQ(t.NossoNumero(), QLatin1String(c.guardado));
    }
    // The printed account drops the leading zeros that the payee's stored account carries. Both
    // expectations use the title as the last row left it, with carteira 17.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/12345-6"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QStringLiteral("17/019"));

    boleto.Cedente()->Convenio = QStringLiteral("1234567");
    // Eleven digits under a seven-digit convênio, which leaves room for ten. The number is
    // refused, not cut.
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("12345678901")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
    // A fresh title is needed here because the one above already has a carteira from the table.
    TTucaTitulo &semCarteira = titulo(QStringLiteral("2"), QDate(2025, 3, 10), 10);
    EXPECT_EQ(errorOf([&] { semCarteira.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do "
                             "Nosso Número."));
    boleto.Cedente()->Convenio.clear();
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja "
                             "informado."));
}

// The due-date factor is a four-digit day count that reached 9999 on 21 February 2025 and started
// again at 1000 the next day. Rows on both sides of that date pin the restart, and 10 March is
// 1000 + 16 = 1016.
TEST_F(BancoDoBrasil, BarcodeAndTypeableLineForEachConvenioAcrossTheFactorRestart)
{
    struct Case
    {
        const char *convenio;
        const char *carteira;
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
    };
    // The first barcode splits as 001 (bank), 9 (currency), 2 (check digit), 9999 (factor),
    // 0000015000 (150.00), then 25 free digits: 12340000001, agency 1234, account 00012345 and
    // carteira 17. With seventeen-digit numbers the free part has no agency or account: convênio
    // 1234567 gives six zeros, the convênio, ten digits and the carteira, while the row of
    // carteira 18 with convênio 123456 ends in 21 instead.
    const Case cases[] = {
        {"1234", "17", "1", QDate(2025, 2, 21), 150.00,
         "00192999900000150001234000000112340001234517",
         "00191.23405 00000.112342 00012.345179 2 99990000015000"},
        {"123456", "17", "1", QDate(2025, 2, 22), 1234.56,
         "00198100000001234561234560000112340001234517",
         "00191.23454 60000.112346 00012.345179 8 10000000123456"},
        {"123456", "18", "12345678901234567", QDate(2025, 3, 10), 10.00,
         "00198101600000010001234561234567890123456721",
         "00191.23454 61234.567891 01234.567210 8 10160000001000"},
        {"1234567", "17", "1", QDate(2025, 3, 10), 99.90,
         "00193101600000099900000001234567000000000117",
         "00190.00009 01234.567004 00000.001172 3 10160000009990"},
        {"1234567", "18", "9", QDate(2025, 2, 21), 0.01,
         "00191999900000000010000001234567000000000918",
         "00190.00009 01234.567004 00000.009183 1 99990000000001"},
    };
    for (const Case &c : cases) {
        boleto.Cedente()->Convenio = QString::fromLatin1(c.convenio);
        // A new title for each row, created after the convênio is set so that its number is sized
        // for that row.
        TTucaTitulo &t = numerado(QStringLiteral("1"), c.vencimento, c.valor,
                                  QString::fromLatin1(c.carteira),
                                  QString::fromLatin1(c.nossoNumero));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.convenio << " " << c.nossoNumero;
        // The typeable line holds the same digits rearranged: the bank, the currency and the free
        // part go into three groups, each closed by its own check digit, then come the barcode's
        // check digit and, last, the factor with the amount.
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
}

// Each limit is tested by making exactly one value too large. A silent cut here would give a
// valid-looking barcode that points to another title or account.
TEST_F(BancoDoBrasil, ANumberOrConvenioTheBarcodeCannotHoldIsRefused)
{
    // The title gets a good number under the fixture's convênio before the bad one is set, so the
    // barcode call below fails because of the convênio and not because of a missing number.
    TTucaTitulo &t = numerado(QStringLiteral("000300"), QDate(2025, 3, 10), 10,
                              QStringLiteral("17"), QStringLiteral("1"));
    boleto.Cedente()->Convenio = QStringLiteral("12345678");
    const QString oitoDigitos = QStringLiteral("O convênio 12345678 do cedente tem 8 dígitos: o "
                                               "Banco do Brasil numera os títulos por convênios "
                                               "de até 7 dígitos.");
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("1")); }), oitoDigitos);
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }), oitoDigitos);

    // Six-digit convênio, carteira 16: eleven digits are stored, but only five follow the
    // convênio; a sixth significant digit would be cut into another title's number.
    boleto.Cedente()->Convenio = QStringLiteral("123456");
    // Carteira 16 has to be set before the number, since it is what allows eleven stored digits.
    // The number 123456 then passes the size check and is caught only when the barcode is built.
    t.setCarteira(QStringLiteral("16"));
    t.setNossoNumero(QStringLiteral("123456"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }),
              QStringLiteral("O nosso número 00000123456 do título 000300 não cabe nas 5 "
                             "posições que o convênio do cedente deixa para ele."));

    // Eight digits of account are the most the barcode holds.
    t.setNossoNumero(QStringLiteral("1"));
    boleto.Cedente()->setConta(QStringLiteral("123456789"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .contains(QStringLiteral("\"Conta\"")));
}

// The argument of GerarRemessa belongs to the stored file as much as the titles do: change one and
// the fixture no longer matches.
TEST_F(BancoDoBrasil, ConvenioOfSevenDigitsGivesTheCnab400RemittanceByteForByte)
{
    tresTitulos();
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    const QByteArray written = readFile(boleto.GerarRemessa(7));
    EXPECT_EQ(written, fixture(QStringLiteral("bb-remessa-400-convenio7.rem")));
    // Writing the same titles again gives the same file; the titles keep their instructions.
    EXPECT_EQ(readFile(boleto.GerarRemessa(7)), written);
    // With no instruction and no protest date the record gets the default 07. That default must go
    // only into the record; written back to the title, it would look like a choice of the user in
    // the next file.
    EXPECT_EQ(boleto.ListadeBoletos()[0]->Instrucao1(), QString());
}

TEST_F(BancoDoBrasil, ConvenioOfSixDigitsGivesTheCnab400RemittanceByteForByte)
{
    boleto.Cedente()->Convenio = QStringLiteral("123456");
    // Carteira 11 with an empty nosso número: the bank assigns it, so the field goes out as zeros.
    TTucaTitulo &d = numerado(QStringLiteral("000200"), QDate(2025, 4, 15), 500.00,
                              QStringLiteral("11"), QString());
    d.setSeuNumero(QStringLiteral("200"));
    beta(d.Sacado());
    TTucaTitulo &e = numerado(QStringLiteral("000201"), QDate(2025, 4, 15), 75.25,
                              QStringLiteral("17"), QStringLiteral("42"));
    e.setSeuNumero(QStringLiteral("201"));
    e.EspecieDoc = QStringLiteral("NP");
    // Four days after the due date of 15 April, one of the two short terms (4 and 5 days) that
    // have an instruction code of their own.
    e.setDataProtesto(QDate(2025, 4, 19));
    maria(e.Sacado());
    boleto.NomeArqRemessa = QStringLiteral("remessa6.rem");
    EXPECT_EQ(readFile(boleto.GerarRemessa(8)),
              fixture(QStringLiteral("bb-remessa-400-convenio6.rem")));
}

TEST_F(BancoDoBrasil, Cnab400InstructionsProtestDaysAndDiscountDate)
{
    TTucaTitulo &t = numerado(QStringLiteral("000300"), QDate(2025, 3, 10), 10,
                              QStringLiteral("17"), QStringLiteral("1"));
    // Builds the record again from the current state of the title at each call, so every check
    // below sees the change made just before it. Only the first line is taken, which is the main
    // record of the title.
    const auto detalhe = [&] {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    };
    struct Case
    {
        const char *instrucao1;
        const char *instrucao2;
        int diasProtesto; // protest date so many days after the due date; 0: none
        const char *instrucoes;
        const char *dias;
    };
    // Without a protest date the first instruction becomes 07, even over a given 9. With one, a
    // given code is kept and padded; if none is given, 4 days become 04, 5 days 05 and other terms
    // 06. The day count is written only beside 06 and 88, the codes that leave the term open: 10
    // days give "0600" and "10", while 4 days give "0400" and blanks.
    const Case cases[] = {
        {"", "", 0, "0700", "  "},
        {"9", "3", 0, "0703", "  "},
        {"", "", 4, "0400", "  "},
        {"", "", 5, "0500", "  "},
        {"04", "", 4, "0400", "  "},
        {"9", "", 4, "0900", "  "},
        {"", "", 10, "0600", "10"},
        {"", "", 2, "0600", "02"},
        {"88", "", 15, "8800", "15"},
    };
    for (const Case &c : cases) {
        t.Instrucao1() = QString::fromLatin1(c.instrucao1);
        t.Instrucao2() = QString::fromLatin1(c.instrucao2);
        // A null date clears the protest of the previous row. All three inputs are rewritten each
        // time, so no row depends on the one before it.
        t.setDataProtesto(c.diasProtesto ? t.Vencimento().addDays(c.diasProtesto) : QDate());
        const QString d = detalhe();
        // mid() counts from 0 while the layout counts from 1: mid(156, 4) reads positions 157 to
        // 160, and mid(391, 2) reads 392 and 393.
        EXPECT_EQ(d.mid(156, 4), QLatin1String(c.instrucoes)) << c.instrucao1 << c.diasProtesto;
        EXPECT_EQ(d.mid(391, 2), QLatin1String(c.dias)) << c.instrucao1 << c.diasProtesto;
    }
    // 120 protest days are not 12.
    t.Instrucao1() = QStringLiteral("88");
    t.setDiasDeProtesto(120);
    EXPECT_TRUE(errorOf(detalhe).contains(QStringLiteral("Dias para protesto")));

    // Removes the 120 days, which would otherwise make all the following records fail.
    t.setDiasDeProtesto(0);
    t.ValorDesconto = Currency::fromDouble(1);
    EXPECT_EQ(detalhe().mid(173, 6), QStringLiteral("777777")); // a discount without a date

    // Free text longer than its field is shortened; the record keeps its length.
    t.Sacado().NomeSacado = QString(37, 'N') + QStringLiteral("XYZ");
    t.Sacado().Logradouro = QString(45, 'R');
    EXPECT_EQ(detalhe().mid(234, 37), QString(37, 'N'));
    EXPECT_EQ(detalhe().mid(274, 40), QString(40, 'R'));
    EXPECT_EQ(detalhe().size(), 400);

    // The bank numbers titles of carteira 11 itself; a non-numeric carteira is refused.
    t.setCarteira(QStringLiteral("11"));
    // The title still has the number from the start of the test, but for carteira 11 positions 64
    // to 80 go out as seventeen zeros.
    EXPECT_EQ(detalhe().mid(63, 17), QString(17, '0'));
    t.setCarteira(QStringLiteral("AB"));
    EXPECT_EQ(errorOf(detalhe),
              QStringLiteral("A carteira \"AB\" do título 000300 não é um número."));
}

// The same three titles as in the CNAB 400 test, so the two stored files describe the same data in
// two layouts.
TEST_F(BancoDoBrasil, Cnab240RemittanceByteForByteWithSegmentsSForMessagesAndEmail)
{
    tresTitulos();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    boleto.NomeArqRemessa = QStringLiteral("remessa240.rem");
    const QByteArray written = readFile(boleto.GerarRemessa(7));
    EXPECT_EQ(written, fixture(QStringLiteral("bb-remessa-240.rem")));
    // Two opening records, three for the first title, four for each of the other two and two
    // closing ones: 15 in all.
    EXPECT_EQ(records(written).size(), 2 + 3 + 4 + 4 + 2);
    // The same file again: the titles keep their kind and their empty interest code.
    EXPECT_EQ(readFile(boleto.GerarRemessa(7)), written);
    // CNAB 240 uses its own codes for the kind and for interest. If they were stored in the title,
    // the next file, or one in the other layout, would start from converted values.
    EXPECT_EQ(boleto.ListadeBoletos()[0]->EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoMora(), QString());
}

// The third title fails after two good ones have been handled, so anything counted up to then
// would still be there if it were not reset. The second file must number its records from the
// beginning to match the fixture.
TEST_F(BancoDoBrasil, AFailedCnab240RemittanceLeavesNoCountForTheNextFile)
{
    tresTitulos();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    boleto.NomeArqRemessa = QStringLiteral("remessa240.rem");
    TTucaTitulo &ruim = *boleto.ListadeBoletos()[2];
    // 141 characters are too long for the e-mail field. The error must name the field, so that the
    // user knows what to correct.
    ruim.Sacado().Email = QString(141, 'x');
    EXPECT_TRUE(errorOf([&] { boleto.GerarRemessa(7); })
                    .contains(QStringLiteral("E-mail do pagador")));
    ruim.Sacado().Email = QStringLiteral("maria@exemplo.com.br");
    EXPECT_EQ(readFile(boleto.GerarRemessa(7)), fixture(QStringLiteral("bb-remessa-240.rem")));
}

TEST_F(BancoDoBrasil, Cnab400ReturnOfASevenDigitConvenio)
{
    // The type 5 record between the details must be skipped without making a title or ending the
    // reading, so four middle records give three titles.
    lerRetorno({cnab400Header(QStringLiteral("000000"), QStringLiteral("1234567")),
                detalhe7(QStringLiteral("06"), QStringLiteral("0000000001"), QStringLiteral("01")),
                detalhe7(QStringLiteral("03"), QStringLiteral("0000000002"), QStringLiteral("63")),
                RecordText(400).at(1, QStringLiteral("5")),
                detalhe7(QStringLiteral("58"), QStringLiteral("0000000003"), QStringLiteral("00")),
                RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    // ASSERT and not EXPECT, because the test indexes the list next and must stop if a title is
    // missing.
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.MotivoRejeicaoComando(), QStringList{QStringLiteral("01")});
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("01-Liquidação normal")});
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("17"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    // 150.00 of the title plus 1.00 of interest.
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Comando recusado"));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("63-DV do nosso número inválido")});

    // Code 58 is not in the table. The title is still read, under the general type, and its
    // description keeps the code so the user can look it up.
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));
    // Reading leaves the bank's nosso-número size as configured.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 0);
}

TEST_F(BancoDoBrasil, Cnab400ReturnOfASixDigitConvenioReadsTheFiveDigitNumber)
{
    boleto.Cedente()->Convenio = QStringLiteral("123456");
    // The type 1 detail starts its fields elsewhere: the number is at 63, as six digits of
    // convênio, five of number and a check digit, and the motive is at 81. The amount
    // 0000000007525 is 75.25.
    const QString detalhe = RecordText(400)
                                .at(1, QStringLiteral("1"))
                                .at(38, QStringLiteral("201"))
                                .at(63, QStringLiteral("12345600042") + QStringLiteral("4"))
                                .at(81, QStringLiteral("05"))
                                .at(107, QStringLiteral("1702") + QStringLiteral("060325"))
                                .at(147, QStringLiteral("150425") + QStringLiteral("0000000007525"))
                                .at(176, QString(117, '0'));
    lerRetorno({cnab400Header(QStringLiteral("123456"), QString()), detalhe,
                RecordText(400).at(1, QStringLiteral("9"))});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00042"));
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(),
              QStringLiteral("02-Confirmação de Entrada de Título"));
    // Motive 05 has no text for this occurrence, so a general one is given with the code in front.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("05 - Outros Motivos")});
    // The check digit worked out again, 4, is the one the file carried at position 74.
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("12345600042-4"));

    // A motive that is not a number fails the whole reading, naming the line.
    QString ruim = detalhe;
    ruim.replace(80, 2, QStringLiteral("X1"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({cnab400Header(QStringLiteral("123456"), QString()), ruim,
                              RecordText(400).at(1, QStringLiteral("9"))});
              }),
              QStringLiteral("Linha 2 do arquivo de retorno: Motivo da ocorrência (posições 81 a "
                             "82) não é um número: \"X1\"."));
    // The title from the earlier good reading is gone as well, so a failed reading leaves no
    // partial or old list behind.
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(BancoDoBrasil, Cnab400ReturnChecksThePayeeUnlessAskedToTakeIt)
{
    const QString header = cnab400Header(QStringLiteral("000000"), QStringLiteral("1234567"));
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    TTucaCedente &c = *boleto.Cedente();
    // Only the account differs from the file; the agency still matches. A refused file must leave
    // the payee as it was, which the check of Conta after the error confirms. The account is
    // stored padded to twelve digits.
    c.setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header, trailer}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    EXPECT_EQ(c.Conta(), QStringLiteral("000000054321"));

    // A convênio that cannot match the file shows that it is replaced. With LeCedenteRetorno on,
    // the header is copied to the payee instead of being compared with it, and the detail is then
    // read under the new seven-digit convênio.
    c.Convenio = QStringLiteral("99");
    boleto.LeCedenteRetorno = true;
    lerRetorno({header,
                detalhe7(QStringLiteral("02"), QStringLiteral("0000000001"), QStringLiteral("00")),
                trailer});
    EXPECT_EQ(c.Convenio, QStringLiteral("1234567"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("1234567"));
    EXPECT_EQ(c.Conta(), QStringLiteral("000000012345"));
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(BancoDoBrasil, Cnab240ReturnReadsSegmentsTAndUOfASevenDigitConvenio)
{
    // The header holds the payer type 2 and the CNPJ from 18, the convênio as nine digits from 33,
    // the agency as five digits and the account as twelve from 53, and the date with a four-digit
    // year from 144, after the 2 that marks a return file.
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("00100000"))
                               .at(18, QStringLiteral("211222333000181001234567"))
                               .at(53, QStringLiteral("012345000000012345") + QStringLiteral("6"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025"))
                               .at(158, QStringLiteral("000042"));
    // Segment T opens a title: segment letter at 14, occurrence at 16, convênio and number at 38,
    // carteira at 58, due date and amount at 74, charge at 199. The motives from 214 are two-digit
    // codes side by side, so "1410" means 14 and 10.
    const auto segmentoT = [](const QString &ocorrencia, const QString &nossoNumero,
                              const QString &motivos) {
        return RecordText(240)
            .at(1, QStringLiteral("00100013"))
            .at(9, QStringLiteral("00001T ") + ocorrencia)
            .at(38, QStringLiteral("1234567") + nossoNumero + QStringLiteral("   7"))
            .at(59, QStringLiteral("000123"))
            .at(74, QStringLiteral("10032025000000000015000"))
            .at(106, QStringLiteral("123"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    };
    // Segment U completes the title of the T before it: interest at 18, amount paid (151.00) and
    // amount received (150.00) at 78, then the occurrence and credit dates at 138.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("00100013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("000000000015100000000000015000"))
                          .at(138, QStringLiteral("0603202507032025"));
    // A segment U with no T before it has no title to complete. It is placed right after the
    // header and must be passed over: the count stays at two.
    const QString uSolto =
        RecordText(240).at(1, QStringLiteral("00100013")).at(14, QStringLiteral("U"));
    lerRetorno({header, uSolto,
                segmentoT(QStringLiteral("06"), QStringLiteral("0000000001"),
                          QStringLiteral("04")),
                u,
                segmentoT(QStringLiteral("09"), QStringLiteral("0000000002"),
                          QStringLiteral("1410")),
                RecordText(240).at(1, QStringLiteral("00199999"))});

    // The test does not choose a layout; reading a file of 240-character records sets it.
    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c240);
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06 – Liquidação"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000000001"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(150));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("04-Compensacao eletronica")});
    // A write-off motive of its own replaces the channel's text; the others keep it.
    const TTucaTitulo &baixado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(baixado.OcorrenciaOriginal.Descricao(), QStringLiteral("09 – Baixa"));
    EXPECT_EQ(baixado.MotivoRejeicaoComando(), (QStringList{"14", "10"}));
    EXPECT_EQ(baixado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"14-Protestado", "10-Comandada cliente arquivo"}));

    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header, RecordText(240).at(1, QStringLiteral("00199999"))}); }),
              QStringLiteral("CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do "
                             "Cedente!"));
    boleto.LeCedenteRetorno = true;
    // An empty convênio shows that it is taken from the header, where 001234567 loses its leading
    // zeros. The CNPJ comes back with its punctuation.
    boleto.Cedente()->Convenio.clear();
    lerRetorno({header, RecordText(240).at(1, QStringLiteral("00199999"))});
    EXPECT_EQ(boleto.Cedente()->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(boleto.Cedente()->Convenio, QStringLiteral("1234567"));
}

TEST_F(BancoDoBrasil, Cnab240ReturnFindsTheNossoNumeroAfterConveniosOfEverySize)
{
    // Positions 38-57 hold the convênio, then the number: seven digits after a convênio of up
    // to four, five after one of five or six (and one of six, carteira 7, sizes it to 11).
    struct Case
    {
        const char *convenio;
        const char *posicoes38a57;
        const char *nossoNumero;
    };
    // The digits come from the payee's convênio, since this header carries none. After 12345 there
    // are six digits, of which the last five are the number. In the row of 123456 the five digits
    // read, 00009, are padded to the eleven that carteira 7 asks for.
    const Case cases[] = {
        {"1234", "12340000009", "0000009"},
        {"12345", "12345000009", "00009"},
        {"123456", "12345600009", "00000000009"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.convenio);
        // Empties the list so that the count of one below belongs to this row alone.
        boleto.ListadeBoletos().Clear();
        boleto.Cedente()->Convenio = QString::fromLatin1(c.convenio);
        lerRetorno({RecordText(240)
                        .at(1, QStringLiteral("00100000"))
                        .at(18, QStringLiteral("211222333000181"))
                        .at(53, QStringLiteral("012345000000012345") + QStringLiteral("6"))
                        .at(143, QStringLiteral("206032025")),
                    RecordText(240)
                        .at(1, QStringLiteral("00100013"))
                        .at(9, QStringLiteral("00001T 06"))
                        .at(38, QString::fromLatin1(c.posicoes38a57))
                        .at(58, QStringLiteral("7"))
                        .at(74, QStringLiteral("10032025000000000015000")),
                    RecordText(240).at(1, QStringLiteral("00199999"))});
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero(), QLatin1String(c.nossoNumero));
    }
}

// The same code can mean different things in the two layouts, so each lookup depends on
// LayoutRemessa at the time of the call: 17 is unknown in CNAB 400 but a payment without
// registration in CNAB 240.
TEST_F(BancoDoBrasil, OccurrenceTablesFollowTheLayoutAndNeverBorrowAText)
{
    TTucaBanco &b = *boleto.Banco();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(9), toRetornoBaixaAutomatica);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaAutomatica),
              QStringLiteral("09-Baixa de Título"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(97), toRetornoDespesasSustacaoProtesto);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidadoPorConta), QStringLiteral("07"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 67),
              QStringLiteral("66-Título/carne rejeitado"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoTituloPagoEmCheque, 52),
              QStringLiteral("52-Reembolso de título vendor ou descontado"));
    // A motive with no text for its occurrence gets the general one, not the text the same number
    // has under another occurrence.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaSolicitada, 7),
              QStringLiteral("07 - Outros Motivos"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(40), toRemessaAlterarModalidade);
    // A remittance code such as 77 comes back as a plain registration and not as an error.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);

    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoLiquidadoSemRegistro);
    // CNAB 240 texts join code and description with a spaced en dash, CNAB 400 ones with a plain
    // hyphen, and the comparison is exact.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroRecusado),
              QStringLiteral("03 – Entrada Rejeitada"));
    // An occurrence outside the CNAB 240 column has no code and no text of another one.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoComandoRecusado), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoComandoRecusado), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 88),
              QStringLiteral("88-Arquivo em duplicidade"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 16),
              QStringLiteral("16-Por alteração do código do cedente"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 20),
              QStringLiteral("20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"));
}

} // namespace
