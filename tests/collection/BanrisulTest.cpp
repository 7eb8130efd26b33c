/*
 * Holds the collection component to the Banrisul rules: the two-digit NC, barcode and typeable
 * line, remittances and returns in 400 and 240 positions, and the code tables. SetUp selects the
 * bank and a nine-digit payee code, which the barcode, the printed payee field and the 400 return
 * check use. Remittance tests go through escrever, often several times on the same titles, because
 * writing can change a title's instructions. Return tests build records by position, hand them to
 * lerRetorno, and then look at the titles and at what became of the payee.
 */
#include "CollectionFixture.h"

#include "collection/banks/Banrisul.h"

namespace {

using enum TTucaTipoOcorrencia;

class Banrisul : public CollectionTest
{
protected:
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobBanrisul);
        // The barcode takes the first seven of these digits, while the printed field shows all
        // nine as 123456.7.89.
        boleto.Cedente()->CodigoCedente = QStringLiteral("123456789");
    }

    // The two titles of the remittance fixtures: interest, a fine and a message; a write-off
    // instruction with protest, discount and abatement.
    void doisTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 100.00);
        a.setNossoNumero(QStringLiteral("1234"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 12);
        a.PercentualMulta() = 2.5;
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

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 50.25);
        b.setNossoNumero(QStringLiteral("16"));
        b.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        b.CaracTitulo = TTucaCaracTitulo::tcVinculada;
        b.Aceite = TTucaAceiteTitulo::atSim;
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorDesconto = Currency::fromDouble(1);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.ValorAbatimento = Currency::fromDouble(0.5);
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
    }

    // The layout must be set before GerarRemessa, which picks the record format from it. File name
    // and number 7 are the same on each call, so the bytes of two calls can be compared directly.
    QByteArray escrever(TTucaLayoutRemessa layout)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = QStringLiteral("banrisul.rem");
        return readFile(boleto.GerarRemessa(7));
    }

    // The thirteen digits at 27 are agency 1234 and payee code 123456789, which the reader checks
    // against the configured payee. The run at 386 is the file number 42 in nine digits and a
    // six-digit sequence number, ending at position 400.
    static QString header400()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("1234123456789"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("041BANRISUL"))
            .at(95, QStringLiteral("060325"))
            .at(386, QStringLiteral("000000042000001"));
    }

    // Amounts are thirteen digits in cents: 100.00 at 153, 2.50 at 176, 1.00 at 189 and 101.00 at
    // 254. The credit date at 296 is one day after the occurrence date, so mixing up the two would
    // show. Motives start at 383 in pairs, with blanks for the unused ones.
    static QString detalhe400(const QString &ocorrencia, const QString &nn, const QString &motivos)
    {
        return RecordText(400)
            .at(1, QStringLiteral("1"))
            .at(63, nn)
            .at(109, ocorrencia + QStringLiteral("060325000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000010000"))
            .at(176, QStringLiteral("0000000000250") + QStringLiteral("0000000000100"))
            .at(254, QStringLiteral("0000000010100"))
            .at(296, QStringLiteral("070325"))
            .at(383, motivos);
    }
};

TEST_F(Banrisul, AsbaceDigitsOfTheNossoNumero)
{
    TTucaBancoClass &layout = *boleto.Banco()->BancoClass();
    // The concrete type is needed to call CalculaDigitosChaveASBACE. Being a cast to a reference,
    // it throws if another bank is selected.
    auto &banrisul = dynamic_cast<TTucaBanrisul &>(layout);
    struct Case
    {
        const char *chave;
        const char *nc;
    };
    // The pairs agree with a modulo 10 digit followed by a modulo 11 digit. For 1234, weights 2
    // and 1 from the right give 8 + 3 + 4 + 1 = 16, so the first digit is 4. Then 12344 with
    // weights 2 to 6 from the right gives 48, remainder 4, so the second is 7.
    const Case cases[] = {
        {"00001234", "47"},
        {"00000016", "78"}, // a remainder of 1 raises the first digit from 6 to 7
        {"00000265", "06"}, // ... and from 9 to 0
    };
    // The raised cases arise because 11 minus a remainder of 1 is 10, which is no single digit.
    // For 16 the first digit is 6, and 166 with weights 4, 3, 2 sums to 34, remainder 1. With 7 in
    // its place the sum is 36, remainder 3, which gives 8 and the pair 78.
    for (const Case &c : cases)
        EXPECT_EQ(banrisul.CalculaDigitosChaveASBACE(QLatin1String(c.chave)), QLatin1String(c.nc));
    // A key with a letter raises an error that quotes it, instead of giving digits computed from
    // part of the text.
    EXPECT_EQ(errorOf([&] { banrisul.CalculaDigitosChaveASBACE(QStringLiteral("12a4")); }),
              QStringLiteral("Não é possível calcular o NC do Banrisul: a chave \"12a4\" deve ter "
                             "só dígitos."));

    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 1);
    t.setNossoNumero(QStringLiteral("1234"));
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("00001234.47"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/123456.7.89"));
    // The NC is already part of the printed number, and the general check digit call returns an
    // empty text for this bank. A caller must not count on a digit here.
    EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QString());
    EXPECT_EQ(boleto.Banco()->LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banrisul"));
}

// The last 25 digits of the barcode are the key. In the first case they read 2, 1, agency 1234,
// payee 1234567, nosso número 00001234, then 40 and the closing digits 58. The opening digit
// depends on who issues the slip: 2 for tbCliEmite, 1 for tbBancoEmite.
TEST_F(Banrisul, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        TTucaResponEmissao emissao;
        const char *nn;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
    };
    using enum TTucaResponEmissao;
    // The factor is 9999 on 21 February 2025 and 1000 on the next day, so 10 March is 1016 and 1
    // January 2030 is 2774. It stands right after the general check digit, before the amount.
    const Case cases[] = {
        {tbCliEmite, "1234", QDate(2025, 3, 10), 100.00,
         "04191101600000100002112341234567000012344058",
         "04192.11230 41234.567000 00123.440588 1 10160000010000"},
        {tbBancoEmite, "16", QDate(2025, 2, 21), 50.25,
         "04191999900000050251112341234567000000164093",
         "04191.11232 41234.567000 00001.640937 1 99990000005025"},
        {tbCliEmite, "16", QDate(2025, 2, 22), 50.25,
         "04196100000000050252112341234567000000164070",
         "04192.11230 41234.567000 00001.640705 6 10000000005025"},
        {tbCliEmite, "12345678", QDate(2030, 1, 1), 9999.99,
         "04192277400009999992112341234567123456784032",
         "04192.11230 41234.567125 34567.840326 2 27740000999999"},
    };
    for (const Case &c : cases) {
        // The issuer must be set before the barcode is built, because it decides the key's first
        // digit.
        boleto.Cedente()->ResponEmissao = c.emissao;
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setNossoNumero(QString::fromLatin1(c.nn));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.vencimento.toString().toStdString();
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
    // A payee code of seven digits is the code itself; eight digits are no known form.
    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    boleto.Cedente()->CodigoCedente = QStringLiteral("1234567");
    // Offset 25 skips the 19 digits before the key and the key's first six. The result is the same
    // as for 123456789, since the nine-digit code is cut after its seventh digit.
    EXPECT_EQ(boleto.Banco()->MontarCodigoBarras(t).mid(25, 7), QStringLiteral("1234567"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("12345678");
    EXPECT_FALSE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }).isEmpty());
}

TEST_F(Banrisul, TwoTitlesGiveTheCnab400RemittanceWithTheirOwnTotal)
{
    doisTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400);
    EXPECT_EQ(written, fixture(QStringLiteral("banrisul-remessa-400.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 4);
    // The trailer adds up the face values, 100.00 and 50.25, in cents. Fine, discount and
    // abatement do not enter the total.
    EXPECT_EQ(lines[3].mid(27, 13), QStringLiteral("0000000015025"));

    // The titles keep the instructions and the mora code sent: no protest is "23", a fine
    // "18", no mora code "0"; a protest date after the due date is "09". The next file, with
    // its total started again, is the same file.
    const TTucaTitulo &a = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(a.Instrucao1(), QStringLiteral("23"));
    EXPECT_EQ(a.Instrucao2(), QStringLiteral("18"));
    EXPECT_EQ(a.CodigoMora(), QStringLiteral("0"));
    const TTucaTitulo &b = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(b.Instrucao1(), QStringLiteral("09"));
    EXPECT_TRUE(b.Instrucao2().isEmpty());
    EXPECT_EQ(b.CodigoMora(), QStringLiteral("0"));
    // Positions 157 to 161 are two instructions of two digits and a mora code of one, so this
    // reads 23, 18, 0. In the second title the empty second instruction is written as two blanks,
    // not zeros.
    EXPECT_EQ(lines[1].mid(156, 5), QStringLiteral("23180"));
    EXPECT_EQ(lines[2].mid(156, 5), QStringLiteral("09  0"));
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400), written);
}

TEST_F(Banrisul, Cnab400DetailRules)
{
    // The same title is changed and written again throughout, so what one write stores in it is
    // the starting point of the next. Its own second instruction 20 survives although there is a
    // fine; 18 is filled in where that instruction was empty.
    TTucaTitulo &t = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    t.Instrucao1() = QStringLiteral("15"); // kept when there is a protest date
    t.Instrucao2() = QStringLiteral("20");
    t.setCodigoMora(QStringLiteral("1"));
    t.PercentualMulta() = 12.25;
    t.setDataProtesto(QDate(2025, 3, 13));
    QString d = records(escrever(TTucaLayoutRemessa::c400))[1];
    EXPECT_EQ(d.mid(156, 5), QStringLiteral("15201"));
    // No interest amount is set, so these twelve positions stay blank even though the mora code is
    // 1.
    EXPECT_EQ(d.mid(161, 12), QString(12, ' '));
    EXPECT_EQ(d.mid(321, 3), QStringLiteral("122")); // 12.25% to one decimal, half to even
    // The protest falls three days after the due date, written with two digits at positions 370
    // and 371.
    EXPECT_EQ(d.mid(369, 2), QStringLiteral("03"));

    t.setDataProtesto(QDate());
    t.PercentualMulta() = 0;
    d = records(escrever(TTucaLayoutRemessa::c400))[1];
    EXPECT_EQ(d.mid(156, 4), QStringLiteral("2320")); // no protest: "23" whatever was asked
    // Without a fine and without a protest, the rate and the days are blanks, not zeros.
    EXPECT_EQ(d.mid(321, 3), QStringLiteral("   "));
    EXPECT_EQ(d.mid(369, 2), QStringLiteral("  "));

    // From 10 March to 1 July are 113 days, which need three digits in a field of two. The writer
    // stops and names the field, its positions and the title, so a shortened count is not sent.
    t.setDataProtesto(QDate(2025, 7, 1));
    EXPECT_TRUE(errorOf([&] { escrever(TTucaLayoutRemessa::c400); })
                    .startsWith(QStringLiteral("O campo \"Dias para protesto\" (posições 370 a "
                                               "371) do título 000123 aceita 2 caracteres")));
}

TEST_F(Banrisul, TwoTitlesGiveTheCnab240RemittanceByteForByte)
{
    doisTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240);
    EXPECT_EQ(written, fixture(QStringLiteral("banrisul-remessa-240.rem")));
    const QStringList lines = records(written);
    // Two headers, five segments and two trailers. The first title has a fine and a message and
    // takes three segments; the second takes two.
    ASSERT_EQ(lines.size(), 2 + 5 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // The fine in money: 2.5% of 100.00 is 2.50, in cents whatever the locale.
    EXPECT_EQ(lines[4].mid(74, 15), QStringLiteral("000000000000250"));
    // This reads 000007, 000002 and 00000000000015025: five segments plus the batch's own header
    // and trailer, then two titles, then 150.25 in cents over seventeen digits.
    EXPECT_EQ(lines[7].mid(17, 29), QStringLiteral("00000700000200000000000015025"));
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240), written);
}

TEST_F(Banrisul, Cnab240WriteOffAndProtestFields)
{
    TTucaTitulo &t = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    t.setDataProtesto(QDate(2025, 3, 10));
    // Index 2 is the title's first segment, after the file and batch headers. Its positions 221 to
    // 227 hold the protest code, two digits of days, the write-off code and three digits of days.
    QString p = records(escrever(TTucaLayoutRemessa::c240))[2];
    EXPECT_EQ(p.mid(220, 7), QStringLiteral("000    ")); // protest on the due date: none

    // Five days to 15 March give 105, and thirty days from the due date to 9 April give 1030.
    // Together they make the seven characters expected below.
    t.setDataProtesto(QDate(2025, 3, 15));
    t.DataBaixa = QDate(2025, 4, 9);
    p = records(escrever(TTucaLayoutRemessa::c240))[2];
    EXPECT_EQ(p.mid(220, 7), QStringLiteral("1051030"));
    // The write-off code 1 is only a default in the record and is not stored in the title, unlike
    // the instructions that the 400 layout writes back.
    EXPECT_TRUE(t.Instrucao1().isEmpty());

    t.Instrucao1() = QStringLiteral("2");
    EXPECT_EQ(records(escrever(TTucaLayoutRemessa::c240))[2].mid(223, 1), QStringLiteral("2"));
    // The field has one position. The 09 that the 400 layout uses for a protest is refused here
    // instead of being cut to one of its digits.
    t.Instrucao1() = QStringLiteral("09");
    EXPECT_EQ(errorOf([&] { escrever(TTucaLayoutRemessa::c240); }),
              QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
}

TEST_F(Banrisul, Cnab400ReturnReadsTitlesAndOnlyTheMotivesOfItsCodes)
{
    // The first two records carry the same motive 08 and differ in their occurrence: it is kept
    // for 03 and dropped for 06. Whether a motive is read therefore depends on the occurrence
    // code.
    lerRetorno({header400(),
                detalhe400(QStringLiteral("03"), QStringLiteral("00001234"),
                           QStringLiteral("08        ")),
                detalhe400(QStringLiteral("06"), QStringLiteral("00001235"),
                           QStringLiteral("08        ")),
                detalhe400(QStringLiteral("58"), QStringLiteral("00001236"), QString()),
                RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TTucaTitulo &rejeitado = *boleto.ListadeBoletos()[0];
    // The dash belongs to the stored text and varies between rows: 03 has a long dash, 06 a plain
    // hyphen. Code that compares descriptions must use the exact character.
    EXPECT_EQ(rejeitado.OcorrenciaOriginal.Descricao(), QStringLiteral("03–Entrada Rejeitada"));
    EXPECT_EQ(rejeitado.MotivoRejeicaoComando(), QStringList{QStringLiteral("08")});
    EXPECT_EQ(rejeitado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("08-Nosso Número inválido")});
    EXPECT_EQ(rejeitado.NossoNumero(), QStringLiteral("00001234"));
    // The field keeps its ten positions with the trailing blanks, and the document number gets the
    // same text. Comparing either with 000123 needs trimming first.
    EXPECT_EQ(rejeitado.SeuNumero(), QStringLiteral("000123    "));
    EXPECT_EQ(rejeitado.NumeroDocumento(), rejeitado.SeuNumero());
    EXPECT_EQ(rejeitado.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(rejeitado.ValorDocumento(), Currency::fromDouble(100));
    // This is the 1.00 from position 189. The 2.50 at 176 is a different amount and must not be
    // added to it.
    EXPECT_EQ(rejeitado.ValorOutrasDespesas, Currency::fromDouble(1));
    EXPECT_EQ(rejeitado.ValorRecebido, Currency::fromDouble(101));
    EXPECT_EQ(rejeitado.DataCredito, QDate(2025, 3, 7));

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());

    // A code the bank does not list is unknown, not an "entrada confirmada".
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));

    // The configured payee is checked, then left as the file names it: what the file does
    // not carry is emptied.
    const TTucaCedente &c = *boleto.Cedente();
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.CNPJCPF(), QString());
    EXPECT_EQ(c.Conta(), QString());
    EXPECT_EQ(c.AgenciaDigito, QString());
}

TEST_F(Banrisul, Cnab400ReturnOfAnotherPayeeIsRefusedUnlessThePayeeComesFromTheFile)
{
    const QStringList arquivo{header400(),
                              detalhe400(QStringLiteral("02"), QStringLiteral("00001234"),
                                         QString()),
                              RecordText(400).at(1, QStringLiteral("9"))};
    // The agency in the file still matches, so the refusal comes from the payee code alone.
    boleto.Cedente()->CodigoCedente = QStringLiteral("987654321");
    EXPECT_EQ(errorOf([&] { lerRetorno(arquivo); }),
              QStringLiteral("Agência\\Conta do arquivo inválido"));
    // A refused file leaves the configured code as it was, so the comparison has to come before
    // the file's values are stored.
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("987654321"));

    // The file's payee now replaces the configured one. The run at position 27 is split into
    // agency and code, while CNPJ and account, which this header does not carry, end up empty.
    boleto.LeCedenteRetorno = true;
    lerRetorno(arquivo);
    const TTucaCedente &c = *boleto.Cedente();
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("123456789"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_TRUE(c.CNPJCPF().isEmpty());
    EXPECT_TRUE(c.Conta().isEmpty());
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(Banrisul, Cnab240ReturnReadsPairsOfSegmentsTAndU)
{
    // Position 18 holds type 2 and the fourteen digits of the CNPJ. The run at 143 is 2, the date
    // 06032025, the time 120000 and the file number 000042.
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("04100000"))
                               .at(18, QStringLiteral("211222333000181"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025120000000042"));
    // The account run starts at 60, but the seven digits from 64 to 70, 0012345, are the ones
    // compared with the payee. The CPF test below fills only those.
    const QString lote = RecordText(240)
                             .at(1, QStringLiteral("04100011T01"))
                             .at(18, QStringLiteral("2"))
                             .at(34, QStringLiteral("0000001234567"))
                             .at(55, QStringLiteral("12345"))
                             .at(60, QStringLiteral("00000012345 6"))
                             .at(200, QStringLiteral("07032025"));
    // The payer text takes sixteen characters and ends just before the name at 149: the type, then
    // the number right-aligned in fifteen positions. That is four blanks before a CPF and one
    // before a CNPJ. The due date at 74 has a four-digit year and is followed by the value in
    // fifteen digits.
    const auto segmentoT = [](const QString &ocorrencia, const QString &nn, const QString &pagador,
                              const QString &motivos) {
        return RecordText(240)
            .at(1, QStringLiteral("04100013"))
            .at(9, QStringLiteral("00001T ") + ocorrencia)
            .at(38, nn)
            .at(58, QStringLiteral("1000123"))
            .at(74, QStringLiteral("10032025000000000010000"))
            .at(133, pagador)
            .at(149, QStringLiteral("PAGADOR"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    };
    // One U record serves both titles. It says 06, yet the second title gets the motive texts of
    // 09, because the occurrence comes from the T. The nines at 78 would show up in ValorPago if
    // that amount were read; the 101.00 received follows at 93.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("04100013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("999999999999999000000000010100"))
                          .at(138, QStringLiteral("0603202507032025"));
    const QString loteTrailer = RecordText(240).at(1, QStringLiteral("04100015"));
    const QString arquivoTrailer = RecordText(240).at(1, QStringLiteral("04199999"));
    // Each T must be followed directly by its U, because the reader makes one title from the pair.
    // Four segments therefore give two titles.
    lerRetorno({header, lote,
                segmentoT(QStringLiteral("06"), QStringLiteral("00001234"),
                          QStringLiteral("1    12345678909"), QStringLiteral("03")),
                u,
                segmentoT(QStringLiteral("09"), QStringLiteral("00001235"),
                          QStringLiteral("2 11444777000161"), QStringLiteral("AA09  ")),
                u, loteTrailer, arquivoTrailer});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06–Liquidação"));
    EXPECT_EQ(pago.Sacado().Pessoa, TTucaPessoa::pFisica);
    // The blanks that pad the number in the record are removed, so only its digits are stored.
    EXPECT_EQ(pago.Sacado().CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(pago.Sacado().NomeSacado, QStringLiteral("PAGADOR"));
    EXPECT_EQ(pago.NumeroDocumento(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00001234"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(100));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(101));
    EXPECT_EQ(pago.ValorPago, Currency()); // the amount paid is not read
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("No próprio banco")});

    const TTucaTitulo &baixado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(baixado.Sacado().CNPJCPF, QStringLiteral("11444777000161"));
    // The motives are read in pairs, and the blank third pair is dropped here. Codes with letters
    // are kept as text, so they must not be turned into numbers.
    EXPECT_EQ(baixado.MotivoRejeicaoComando(), (QStringList{"AA", "09"}));
    EXPECT_EQ(baixado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Baixa por pagamento", "Comandado Banco"}));

    // A T without its U is a damaged file, named with the line, not a title of zeros.
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header, lote,
                              segmentoT(QStringLiteral("06"), QStringLiteral("00001234"),
                                        QStringLiteral("1"), QString()),
                              segmentoT(QStringLiteral("06"), QStringLiteral("00001235"),
                                        QStringLiteral("1"), QString()),
                              u, loteTrailer, arquivoTrailer});
              }),
              QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno "
                             "\"retorno.ret\" do(a) BANRISUL\r\nLinha 4 do arquivo de retorno: "
                             "falta o segmento U do segmento T da linha 3."));
    // The two titles of the earlier read are gone as well, so a caller that catches the error does
    // not find old or partial data in the list.
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(Banrisul, Cnab240ReturnChecksAPayeeWithACpf)
{
    TTucaCedente &c = *boleto.Cedente();
    c.TipoInscricao = TTucaPessoa::pFisica;
    c.setCNPJCPF(QStringLiteral("123.456.789-09"));
    // A CPF uses the same fourteen positions as a CNPJ: type 1, then three zeros and the eleven
    // digits. The comparison with the configured payee has to allow for this padding.
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("04100000"))
                               .at(18, QStringLiteral("100012345678909"))
                               .at(143, QStringLiteral("2"));
    const QString lote = RecordText(240)
                             .at(1, QStringLiteral("04100011T01"))
                             .at(55, QStringLiteral("1234"))
                             .at(64, QStringLiteral("0012345"));
    const QStringList arquivo{header, lote, RecordText(240).at(1, QStringLiteral("04100015")),
                              RecordText(240).at(1, QStringLiteral("04199999"))};
    // Headers and trailers without any segment are a valid file and give an empty list, not an
    // error.
    lerRetorno(arquivo);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    c.setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno(arquivo); }),
              QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno "
                             "\"retorno.ret\" do(a) BANRISUL\r\nAgencia: 1234 \\ Conta: 0012345 "
                             "do arquivo não correspondem aos dados do Cedente!"));
    // Setting an account pads it to seven digits, from 54321 to 0054321, the width in which the
    // file's 0012345 is compared. The failed read does not replace it.
    EXPECT_EQ(c.Conta(), QStringLiteral("0054321"));
}

TEST_F(Banrisul, OccurrenceAndMotiveTables)
{
    TTucaBanco &b = *boleto.Banco();
    // The layout must be set before each lookup, because the tables differ. Code 16 means altered
    // data under c400 but has no row under c240, where that type has code 27.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(16), toRetornoDadosAlterados);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado),
              QStringLiteral("02–Confirmação de entrada"));
    // Unlisted codes end up as toRetornoOutrasOcorrencias, so this type cannot be turned back into
    // one code or one text.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(16), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoDadosAlterados), QStringLiteral("27"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoEntradaEmCartorio),
              QStringLiteral("23–Remessa a Cartório"));

    // Motives with letters, such as A4, need the overload on the layout that takes text. The one
    // called on Banco() below takes a number and gives an empty text for 8.
    TTucaBancoClass &layout = *b.BancoClass();
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, "A4"),
              QStringLiteral("Sacado DDA"));
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, "AA"),
              QStringLiteral("Tarifa de formulário Pré-Impresso"));
    // An unlisted motive gets a general text with its number in two digits: 3 becomes 03, and ZZ,
    // which is no number, becomes 00.
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, "ZZ"),
              QStringLiteral("00 - Outros Motivos"));
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, "97"),
              QStringLiteral("Título em cartório"));
    EXPECT_EQ(layout.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, "3"),
              QStringLiteral("03 - Outros Motivos"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 8), QString());

    // Remittance codes have a mapping apart from the return codes: 16 here changes the days to
    // protest, while in a 400 return it stands for altered data.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(16), toRemessaAlterarNumeroDiasProtesto);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(18), toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaBaixar), QStringLiteral("01"));
}

} // namespace
