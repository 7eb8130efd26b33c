/*
 * Checks the BRB bank's barcode key, its remittance records and its return reader against worked
 * values. SetUp selects the bank and fills in the payee before each test. The tests then change
 * that shared boleto step by step, so the order of statements within a test matters. Remittance
 * tests build titles and compare the whole file with a stored one, or slices of a single record.
 * Return tests go the other way: they place text at fixed positions, feed the records to the
 * reader and check the titles left in the list.
 */
#include "CollectionFixture.h"

#include "collection/banks/BancoBRB.h"

namespace {

class BRB : public CollectionTest
{
protected:
    // The shop's payee at BRB, whose agency has three digits.
    void SetUp() override
    {
        boleto.setClock(fixedNow());
        boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBRB);
        TTucaCedente &c = *boleto.Cedente();
        c.TipoInscricao = TTucaPessoa::pJuridica;
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        c.setAgencia(QStringLiteral("123"));
        c.setConta(QStringLiteral("12345"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
        c.Modalidade = QStringLiteral("2");
        boleto.DirArqRemessa = dir.path();
        boleto.DirArqRetorno = dir.path();
    }

    // The cast is unchecked and holds only while cobBRB is the selected bank, as SetUp leaves it.
    // It gives access to the key methods of TTucaBancoBRB itself.
    TTucaBancoBRB &brb() { return static_cast<TTucaBancoBRB &>(*boleto.Banco()->BancoClass()); }

    void doisTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.PercentualMulta() = 2;
        // Interest and fine take both instructions: the limit and the protest are left out.
        a.DataLimitePagto() = QDate(2025, 3, 15);
        a.setDataProtesto(QDate(2025, 3, 25));
        // Neither code may survive: once the file is written, the test expects 01 and 03 in their
        // place.
        a.Instrucao1() = QStringLiteral("77");
        a.Instrucao2() = QStringLiteral("88");
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Complemento = QStringLiteral("Apto 1");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setSeuNumero(QStringLiteral("124"));
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("NP");
        // Five days after the due date. This title has no interest, fine or limit, so the protest
        // gets the first instruction place and the second stays 00.
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorAbatimento = Currency::fromDouble(5);
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Cidade = QStringLiteral("Brasília");
        b.Sacado().UF = QStringLiteral("DF");
        b.Sacado().CEP = QStringLiteral("70000-000");
    }

    // Builds one title's detail record without writing a file. Calling first() on an empty list is
    // not allowed, so this counts on the generator either adding a line or throwing.
    QString detalhe(const TTucaTitulo &t)
    {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    }

    // The reader knows a return by its first nine characters and the bank by the three at position
    // 77. Positions in at() count from 1 and QString indexes from 0, so position 77 is index 76
    // further down.
    static QString header()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO"))
            .at(77, QStringLiteral("070"))
            .at(95, QStringLiteral("06032025"));
    }

    // The amounts all differ, so two fields read from each other's places would show. They are
    // thirteen digits in cents (0000000015000 is 150.00), and dates are ddmmyyyy. The occurrence
    // must be two characters, or the date joined to it would shift.
    static QString detalheRetorno(const QString &ocorrencia, const QString &nossoNumero)
    {
        return RecordText(400)
            .at(1, QStringLiteral("1"))
            .at(71, nossoNumero)
            .at(93, QStringLiteral("123"))
            .at(109, ocorrencia + QStringLiteral("06032025"))
            .at(129, QStringLiteral("000123"))
            .at(149, QStringLiteral("10032025") + QStringLiteral("0000000015000"))
            .at(180, QStringLiteral("0000000000250"))
            .at(206, QStringLiteral("0000000000100") + QStringLiteral("0000000000010"))
            .at(232, QStringLiteral("0000000000500") + QStringLiteral("0000000001000"))
            .at(258, QStringLiteral("0000000015100"))
            .at(284, QStringLiteral("0000000000020"))
            .at(300, QStringLiteral("12032025"));
    }
};

// The key is 000, the agency, the account with its digit in seven places, the modality, the nosso
// número in six places, 070 and two check digits: 000 123 0123456 2 000001 070 86. The printed
// number is its tail, starting at the modality.
TEST_F(BRB, AsbaceKeyBarcodeAndPrintedFields)
{
    struct Case
    {
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *chave;
        const char *barras;
        const char *linha;
    };
    // The first two rows stand on either side of the due date factor's restart: 9999 on 21
    // February 2025 and 1000 the day after. 10 October is 230 days later, hence 1230.
    const Case cases[] = {
        {"1", QDate(2025, 2, 21), 150, "0001230123456200000107086",
         "07096999900000150000001230123456200000107086",
         "07090.00129 30123.456201 00001.070861 6 99990000015000"},
        {"1", QDate(2025, 2, 22), 150, "0001230123456200000107086",
         "07091100000000150000001230123456200000107086",
         "07090.00129 30123.456201 00001.070861 1 10000000015000"},
        {"654321", QDate(2025, 10, 10), 1234.56, "0001230123456265432107057",
         "07091123000001234560001230123456265432107057",
         "07090.00129 30123.456268 54321.070572 1 12300000123456"},
        // The second digit's remainder 1 raises the first digit and is computed again.
        {"12", QDate(2025, 3, 10), 10, "0001230123456200001207068", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(brb().MontarChaveASBACE(t), QLatin1String(c.chave));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.chave).mid(13));
        if (!c.barras)
            continue;
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras));
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
    // Step by step: the first digit comes to 5 by modulo 10, and the second's weighted sum is then
    // 177, which leaves 1 modulo 11. Raising the first digit to 6 makes the sum 179, which leaves
    // 3, and 11 - 3 gives 8.
    EXPECT_EQ(brb().CalculaDigitosChaveASBACE(QStringLiteral("00012301234562000012070")),
              QStringLiteral("68"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("000-123.012.345-6"));
}

TEST_F(BRB, KeyNeedsAOneCharacterModalityAndSixDigitsOfNossoNumero)
{
    TTucaTitulo &t = titulo(QStringLiteral("8"), QDate(2025, 3, 10), 10);
    // The setter takes seven digits here. The refusal comes when the key is built, which has six
    // places for the number.
    t.setNossoNumero(QStringLiteral("1234567"));
    EXPECT_TRUE(errorOf([&] { brb().MontarChaveASBACE(t); })
                    .contains(QStringLiteral("\"Nosso número\"")));
    t.setNossoNumero(QStringLiteral("1"));
    // Spaces count as no modality. The barcode and the detail record both depend on it, so both
    // must stop with the same message.
    boleto.Cedente()->Modalidade = QStringLiteral("  ");
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }),
              QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
    EXPECT_EQ(errorOf([&] { detalhe(t); }),
              QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
}

TEST_F(BRB, TwoTitlesGiveTheDcbFileByteForByteAndStayAsTheyWere)
{
    doisTitulos();
    boleto.NomeArqRemessa = QStringLiteral("brb.rem");
    const QString path = boleto.GerarRemessa(1);
    const QByteArray written = readFile(path);
    EXPECT_EQ(written, fixture(QStringLiteral("brb-remessa-dcb.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 39);
    EXPECT_EQ(lines[1].size(), 400);
    // The titles hold the instructions sent in place of what they held (interest "01" and
    // fine "03"; the protest alone "09" and nothing else "00"), and a second file is the same.
    EXPECT_EQ(boleto.ListadeBoletos()[0]->Instrucao1(), QStringLiteral("01"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->Instrucao2(), QStringLiteral("03"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->Instrucao1(), QStringLiteral("09"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->Instrucao2(), QStringLiteral("00"));
    // The titles now hold the codes of the first run. Equal bytes show that instructions are
    // worked out afresh and do not pile up on what is already there.
    boleto.GerarRemessa(1);
    EXPECT_EQ(readFile(path), written);
}

TEST_F(BRB, InstructionsTakeTheFirstFreePlace)
{
    TTucaTitulo &t = titulo(QStringLiteral("8"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    // The limit equals the due date, so its code 13 is followed by 00 days. The protest comes next
    // as 09 with its 3 business days: 13 00 09 03.
    t.DataLimitePagto() = QDate(2025, 3, 10);
    t.setTipoDiasProtesto(TTucaTipoDiasIntrucao::diUteis);
    t.setDiasDeProtesto(3);
    EXPECT_EQ(detalhe(t).mid(275, 8), QStringLiteral("13000903"));
    // Without the limit the protest moves up to the first place, so the codes of the previous call
    // do not block it. The fine follows as 03 and 01, then its 1.5% with two decimals, 00150.
    t.DataLimitePagto() = QDate();
    t.PercentualMulta() = 1.5;
    EXPECT_EQ(detalhe(t).mid(275, 13), QStringLiteral("0903030100150"));
}

TEST_F(BRB, ModalityAndAgreementDecideFields)
{
    TTucaTitulo &t = titulo(QStringLiteral("8"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    TTucaCedente &c = *boleto.Cedente();
    c.Convenio = QStringLiteral("   ");
    EXPECT_EQ(detalhe(t).mid(153, 4), QStringLiteral("0050"));
    c.Convenio = QStringLiteral("7");
    EXPECT_EQ(detalhe(t).mid(153, 4), QStringLiteral("0007"));
    c.Convenio = QStringLiteral("123456");
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("\"Convênio\"")));
    c.Convenio.clear();

    // The bank numbers the titles of modality 3 itself; the barcode still has the whole key.
    c.Modalidade = QStringLiteral("3");
    EXPECT_EQ(detalhe(t).mid(209, 12), QStringLiteral("000000000000"));
    // The key starts at index 19, after bank, currency, check digit, factor and amount (3 + 1 + 1
    // + 4 + 10). Index 13 of the key is the modality.
    EXPECT_EQ(boleto.Banco()->MontarCodigoBarras(t).mid(19, 25).mid(13, 1), QStringLiteral("3"));
}

TEST_F(BRB, ReturnReadsTitlesAndChecksTheBank)
{
    // Codes 06 and 09 both read as paid, a blank code is taken as 00, and 05 is a payment without
    // registration. The closing record, which starts with 9, adds no title.
    lerRetorno({header(), detalheRetorno(QStringLiteral("06"), QStringLiteral("000000000001")),
                detalheRetorno(QStringLiteral("09"), QStringLiteral("000000000002")),
                detalheRetorno(QStringLiteral("  "), QStringLiteral("000000000003")),
                detalheRetorno(QStringLiteral("05"), QStringLiteral("000000000004")),
                RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    using enum TTucaTipoOcorrencia;
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000000000001"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorIOF, Currency::fromDouble(0.1));
    EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(5));
    EXPECT_EQ(pago.ValorDesconto, Currency::fromDouble(10));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.2));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 12));
    EXPECT_EQ(pago.DataBaixa, QDate(2025, 3, 12));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, toRetornoBaixadoPorDevolucao);
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.CodigoBanco(), QStringLiteral("00"));
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Tipo, toRetornoLiquidadoSemRegistro);

    EXPECT_TRUE(errorOf([&] {
                    lerRetorno({header(),
                                detalheRetorno(QStringLiteral("XX"), QStringLiteral("1")),
                                RecordText(400).at(1, QStringLiteral("9"))});
                }).startsWith(QStringLiteral("Linha 2 do arquivo de retorno:")));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // The reader refuses a file that is not a return or not of this bank.
    boleto.NomeArqRetorno = QStringLiteral("x.ret");
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    QString remessa = header();
    remessa.replace(0, 9, QStringLiteral("01REMESSA"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({remessa, trailer}); }),
              QStringLiteral("x.retnão é um arquivo de retorno do BRB"));
    QString outroBanco = header();
    outroBanco.replace(76, 3, QStringLiteral("341"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outroBanco, trailer}); }),
              QStringLiteral("x.retnão é um arquivo de retorno do BRB"));
}

} // namespace
