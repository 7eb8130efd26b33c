/*
 * Checks Bradesco's rules in both directions: titles built in memory become check digits, barcodes
 * and CNAB 400 or 240 remittances, and return files built column by column are read back into
 * titles and payee data. The fixture selects the bank and supplies sample titles and return lines;
 * the tests then change the shared boleto, its payee or a title and call the bank directly, or go
 * through GerarRemessa and lerRetorno. The layout held by boleto picks the remittance format and
 * the occurrence table, so it is set before those calls. RecordText's at counts columns from 1,
 * while QString's mid, replace and at count from 0.
 */
#include "CollectionFixture.h"

namespace {

// GoogleTest builds a new fixture for each TEST_F, but inside one test the changes to boleto, its
// payee and its titles carry over between calls and loop passes. That is why some tests put a
// field back before the next check.
class Bradesco : public CollectionTest
{
protected:
    // Runs before each test body, so the bank is already chosen when a test asks boleto.Banco()
    // for digits, lines or tables.
    void SetUp() override { useBank(TTucaTipoCobranca::cobBradesco); }

    // The two titles of the remittance fixtures.
    void doisTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        // One digit here and "09" in the second title, so the golden files cover both ways of
        // giving the same carteira.
        a.setCarteira(QStringLiteral("9"));
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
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
        b.setSeuNumero(QStringLiteral("124"));
        b.setCarteira(QStringLiteral("09"));
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Aceite = TTucaAceiteTitulo::atSim;
        // Five days after the due date of 20/03. The remittance carries a protest as a number of
        // days, as the instruction test below shows with 15/03 against 10/03 giving 05.
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.ValorAbatimento = Currency::fromDouble(5);
        // Three lines against the first title's single one, so the golden files cover both one
        // message and several.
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
    }

    // The columns that the reader's results are checked against: company code at 27-46, padded
    // with zeros to 20 digits, bank at 77-79, file date at 95-100, file number at 109-113 and
    // credit date at 380-385. Dates are ddmmyy, so 060325 is read as 06/03/2025.
    QString cnab400Header() const
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("00000000000004567890"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("237BRADESCO"))
            .at(95, QStringLiteral("060325"))
            .at(109, QStringLiteral("00042"))
            .at(380, QStringLiteral("070325"))
            .at(395, QStringLiteral("000001"));
    }

    // A type 1 return line of the shop's account.
    static QString cnab400Detalhe(const QString &ocorrencia, const QString &nossoNumero,
                                  const QString &motivos)
    {
        // Column 21 is a filler zero; then come carteira 009 at 22-24, agency 01234 at 25-29,
        // account 0012345 at 30-36 and its digit 6 at 37. Amounts are 13 digits in cents: document
        // 150.00 at 153, expenses 2.50 at 176, received 151.00 at 254 and interest 1.00 at 267.
        // The motives are filled with zeros up to ten characters, so an empty string and "00" give
        // the same line.
        return RecordText(400)
            .at(1, QStringLiteral("102"))
            .at(4, QStringLiteral("11222333000181"))
            .at(21, QStringLiteral("0009012340012345") + QStringLiteral("6"))
            .at(38, QStringLiteral("123"))
            .at(71, nossoNumero)
            .at(109, ocorrencia + QStringLiteral("060325000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("0000000000250"))
            .at(254, QStringLiteral("0000000015100") + QStringLiteral("0000000000100"))
            .at(296, QStringLiteral("070325"))
            .at(319, motivos.leftJustified(10, '0'));
    }
};

// The expected digits follow from weights 2 to 7, repeated from the right over the 13 digits of
// carteira and number. The 9 of carteira 09 falls on weight 7 and gives 63. Number 1 adds 2: 65
// leaves remainder 10, and 11 - 10 is 1. Number 2 adds 4: 67 leaves 1, and as 11 - 1 has two
// digits, P is printed. Number 3 gives 69, remainder 3, digit 8; number 0 gives 63, remainder 8,
// digit 3.
TEST_F(Bradesco, NossoNumeroDigitIsModulo11OverCarteiraAndNumberWithPForRemainderOne)
{
    struct Case { const char *nossoNumero; const char *digito; const char *campo; };
    const Case cases[] = {
        {"1", "1", "09/00000000001-1"},
        {"2", "P", "09/00000000002-P"},
        {"3", "8", "09/00000000003-8"},
        {"0", "3", "09/00000000000-3"},
    };
    // One title serves all cases: only its nosso número changes, so a digit kept from an earlier
    // pass would show up as a mismatch.
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("9"));
    for (const Case &c : cases) {
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito))
            << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
    }
    // The agency keeps four digits and the account is padded with zeros to seven, the same width
    // it has in the barcode and in the CNAB 400 return.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0012345-6"));
}

// The due-date factor restarted at 1000 on 22/02/2025, the day after the old one ran out, so
// 10/03/2025, 16 days later, gives 1016. The 25 positions after the value are 1234, 09,
// 00000000001, 0012345 and a closing 0.
TEST_F(Bradesco, BarcodeAndTypeableLineCheckOut)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 150.00);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    const QString barras = boleto.Banco()->MontarCodigoBarras(t);
    // 237 9 DV | factor 1016 | 0000015000 | agency 1234, carteira 09, nosso número, account, 0.
    EXPECT_EQ(barras, QStringLiteral("2379") + barras.at(4) + QStringLiteral("1016") +
                          QStringLiteral("0000015000") +
                          QStringLiteral("1234090000000000100123450"));
    EXPECT_EQ(barras.size(), 44);
    // The digit is worked out over the barcode without its own position. With weights 2 to 9 from
    // the right the 43 digits sum to 377, which leaves 3 when divided by 11, and 11 - 3 is 8.
    EXPECT_EQ(QString(barras.at(4)), boleto.Banco()->BancoClass()->CalcularDigitoCodigoBarras(
                                         barras.left(4) + barras.mid(5)));
    // The full literal pins the digit as well, which the check above cannot do alone, since it
    // takes its expected value from the bank's own calculation.
    EXPECT_EQ(barras, QStringLiteral("23798101600000150001234090000000000100123450"));
    // The line reorders the barcode: bank and currency 2379 with the first five free digits 12340,
    // then the free digits 9000000000 and 0100123450, each group closed by a modulo 10 digit (5, 1
    // and 7). The barcode's own digit 8 follows, then factor and value unpunctuated.
    EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t),
              QStringLiteral("23791.23405 90000.000001 01001.234507 8 10160000015000"));
}

TEST_F(Bradesco, TwoTitlesGiveTheCnab400RemittanceByteForByte)
{
    doisTitulos();
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    const QString path = boleto.GerarRemessa(7);
    // NomeArqRemessa has no folder, yet the file lands in the test's own directory, and
    // GerarRemessa returns the full path.
    EXPECT_EQ(path, dir.filePath(QStringLiteral("remessa.rem")));
    const QByteArray written = readFile(path);
    // Raw bytes are compared, so line ends and encoding count as much as the columns.
    EXPECT_EQ(written, fixture(QStringLiteral("bradesco-remessa-400.rem")));
    for (const QString &r : records(written))
        EXPECT_EQ(r.size(), 400);
    // Writing the same titles again gives the same file.
    boleto.GerarRemessa(7);
    // Guards against state left behind by the first run, such as counters that go on counting or
    // title fields changed while they are formatted.
    EXPECT_EQ(readFile(path), written);
}

TEST_F(Bradesco, TwoTitlesGiveTheCnab240RemittanceByteForByte)
{
    doisTitulos();
    // Must be set before GerarRemessa, which takes the record format from it; the titles are the
    // same ones the CNAB 400 test uses.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    boleto.NomeArqRemessa = QStringLiteral("remessa240.rem");
    const QByteArray written = readFile(boleto.GerarRemessa(7));
    EXPECT_EQ(written, fixture(QStringLiteral("bradesco-remessa-240.rem")));
    const QStringList lines = records(written);
    // File header and batch header, three segments for each of the two titles, then batch trailer
    // and file trailer. An assertion rather than an expectation, because the lines below index up
    // to 9.
    ASSERT_EQ(lines.size(), 2 + 6 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    EXPECT_EQ(lines[5].mid(8, 5), QStringLiteral("00004")); // second title's P segment
    // The batch trailer counts the six segments plus the batch header and itself: 8.
    EXPECT_EQ(lines[8].mid(17, 6), QStringLiteral("000008"));
    // The file trailer counts every record of the file, both file records included: 10.
    EXPECT_EQ(lines[9].mid(23, 6), QStringLiteral("000010"));
}

TEST_F(Bradesco, Cnab240AccountDigitOfOneOrTwoCharacters)
{
    // Two characters are the account's digit and the agency/account digit: the account's goes
    // in every record (file header 71, batch header 72, segment P 36), the second only in the
    // batch header (73); segment P has a blank at 37 either way.
    struct Case
    {
        const char *contaDigito;
        const char *arquivo71;
        const char *lote72a73;
        const char *p36a37;
    };
    const Case cases[] = {
        {"5", "5", "5 ", "5 "},
        {"16", "1", "16", "1 "},
        {"P", "P", "P ", "P "},
    };
    // A single title, so the file has 2 + 3 + 2 records and lines[2] is its segment P.
    TTucaTitulo &t = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    boleto.NomeArqRemessa = QStringLiteral("remessa240.rem");
    for (const Case &c : cases) {
        boleto.Cedente()->ContaDigito = QString::fromLatin1(c.contaDigito);
        QString path;
        // errorOf gives the text of the error raised by the call, or an empty string when there is
        // none. Stopping here keeps the loop from reading a path that was never filled.
        ASSERT_EQ(errorOf([&] { path = boleto.GerarRemessa(7); }), QString()) << c.contaDigito;
        const QStringList lines = records(readFile(path));
        ASSERT_EQ(lines.size(), 2 + 3 + 2);
        EXPECT_EQ(lines[0].mid(70, 1), QLatin1String(c.arquivo71)) << c.contaDigito;
        EXPECT_EQ(lines[1].mid(71, 2), QLatin1String(c.lote72a73)) << c.contaDigito;
        EXPECT_EQ(lines[2].mid(35, 2), QLatin1String(c.p36a37)) << c.contaDigito;
        // The account itself stays where it was: 59-70, 60-71 and 24-35.
        EXPECT_EQ(lines[0].mid(58, 12), QStringLiteral("000000012345"));
        EXPECT_EQ(lines[1].mid(59, 12), QStringLiteral("000000012345"));
        EXPECT_EQ(lines[2].mid(23, 12), QStringLiteral("000000012345"));
    }
}

TEST_F(Bradesco, CodesThatDoNotFitAreRefusedAndLongNamesAreShortened)
{
    // A payer name short enough to fit is set first, so that the species is the one thing left to
    // refuse.
    TTucaTitulo &t = titulo(QStringLiteral("000125"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("5"));
    t.Sacado().NomeSacado = QStringLiteral("Ana");
    t.EspecieDoc = QStringLiteral("DMI"); // not a Bradesco kind: two positions cannot hold it
    EXPECT_TRUE(
        errorOf([&] { boleto.GerarRemessa(1); }).contains(QStringLiteral("Espécie do título")));
    // The directory is still empty, so a refused remittance leaves no partial file behind. This
    // holds only while no earlier call in the test has written one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // A payer's name longer than its field goes as far as the field holds, as banks expect.
    t.EspecieDoc = QStringLiteral("DM");
    // 43 characters for a field of 40 at 235-274: the last three must disappear without spilling
    // into the next field, which the record length below also checks.
    t.Sacado().NomeSacado = QString(40, 'N') + QStringLiteral("XYZ");
    QString path;
    EXPECT_EQ(errorOf([&] { path = boleto.GerarRemessa(1); }), QString());
    const QStringList lines = records(readFile(path));
    EXPECT_EQ(lines[1].mid(234, 40), QString(40, 'N'));
    EXPECT_EQ(lines[1].size(), 400);
}

// The steps build on each other: every case keeps what the earlier ones set unless it is cleared,
// so their order matters.
TEST_F(Bradesco, Cnab400DetailChoosesInstructionsFromProtestWriteOffAndOccurrence)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    // Calls the detail writer directly, without making a file, and takes positions 157-160: two
    // digits for the first instruction and two for the second.
    const auto instrucoes = [&] {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first().mid(156, 4);
    };
    t.Instrucao1() = QStringLiteral("7");
    t.Instrucao2() = QStringLiteral("8");
    // With no protest date the title's own instructions are used, each padded to two digits.
    EXPECT_EQ(instrucoes(), QStringLiteral("0708"));
    t.setDataProtesto(QDate(2025, 3, 15));
    // The first instruction is emptied but the second still holds 8, so the 05 expected next shows
    // that the protest days take its place: 06 for protest, then 15/03 less 10/03, 5 days.
    t.Instrucao1().clear();
    EXPECT_EQ(instrucoes(), QStringLiteral("0605"));
    // An invalid QDate stands for no protest, so the following cases are no longer decided by it.
    t.setDataProtesto(QDate());
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaOutrasOcorrencias;
    EXPECT_EQ(instrucoes(), QStringLiteral("9999"));
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaRegistrar;
    t.DataBaixa = QDate(2025, 3, 30);
    // 08 with the days from the due date to the write-off date: 30/03 less 10/03 is 20.
    EXPECT_EQ(instrucoes(), QStringLiteral("0820"));
}

// No nosso número is given, since the bank will assign it. The usual calculation would give digit
// 3 for number 0 in carteira 09, so the zero at position 82 needs a case of its own.
TEST_F(Bradesco, ATitleTheBankNumbersGoesWithZerosAndDigitZero)
{
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    QStringList lines;
    boleto.Banco()->GerarRegistroTransacao400(t, lines);
    EXPECT_EQ(lines.first().mid(70, 12), QStringLiteral("000000000000"));
    EXPECT_EQ(lines.first().mid(92, 1), QStringLiteral("1")); // the bank sends the boleto
}

TEST_F(Bradesco, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    // Six lines for three titles: header, trailer and the type 4 record add none. The occurrences
    // are one the table knows, one that brings motives and one the table lacks.
    lerRetorno(
        {cnab400Header(),
         cnab400Detalhe(QStringLiteral("06"), QStringLiteral("00000000001"), QStringLiteral("00")),
         cnab400Detalhe(QStringLiteral("03"), QStringLiteral("00000000002"),
                        QStringLiteral("0810")),
         RecordText(400).at(1, QStringLiteral("4")), // not a title
         cnab400Detalhe(QStringLiteral("58"), QStringLiteral("00000000003"), QString()),
         RecordText(400).at(1, QStringLiteral("9")).at(395, QStringLiteral("000006"))});

    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c400);
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    // Stops the test on a wrong count, as the checks below take titles by index.
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("09"));
    // The field is ten wide and comes padded with blanks, so it is trimmed before comparing.
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    // Ten zeros could be read as five motives of 00. For a payment the first pair is a real
    // motive, paid in cash, and the remaining pairs are taken as filler.
    EXPECT_EQ(pago.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Titulo pago com dinheiro")});

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoRegistroRecusado);
    // The line holds 0810000000: the pairs 08 and 10 are kept in order and the zeros after them
    // are dropped.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"08", "10"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Nosso número invalido", "Carteira invalida"}));

    // A code the bank's table lacks is not passed off as another occurrence.
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));
    // The bank's own code survives even though the type falls back to a general one, so a caller
    // can still tell 58 from other unknown codes.
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.CodigoBanco(), QStringLiteral("58"));
    // The same ten zeros as in the paid title, but here 00 has no meaning of its own, so the text
    // says there is no motive.
    EXPECT_EQ(desconhecido.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("Sem Motivo")});
}

TEST_F(Bradesco, Cnab400ReturnOfAnotherPayeeOrADamagedLineIsRefusedWhole)
{
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    const QString bom = cnab400Detalhe(QStringLiteral("06"), QStringLiteral("00000000001"), {});

    // The code in the file is 00000000000004567890. Once 4567890 is put back below, reading gets
    // as far as the account error, so leading zeros do not count as a difference.
    boleto.Cedente()->CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab400Header(), bom, trailer}); }),
              QStringLiteral("Código da Empresa do arquivo inválido"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("4567890");

    boleto.Cedente()->setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab400Header(), bom, trailer}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 0012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    boleto.Cedente()->setConta(QStringLiteral("12345"));

    // Header and good title come first, so the damaged line is the third, the number the message
    // gives. Index 108 is column 109.
    QString semOcorrencia = bom;
    semOcorrencia.replace(108, 2, QStringLiteral("XX"));
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab400Header(), bom, semOcorrencia, trailer}); }),
              QStringLiteral("Linha 3 do arquivo de retorno: Código de ocorrência (posições 109 "
                             "a 110) não é um número: \"XX\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // Cut after column 300, the line lacks the motives at 319. The message names the first missing
    // position, 301, instead of treating the missing columns as blanks.
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab400Header(), bom.left(300), trailer}); }),
              QStringLiteral("Linha 2 do arquivo de retorno: a linha tem 300 caracteres e termina "
                             "antes da posição 301."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// The same mismatches that the test above sees refused are accepted here, because LeCedenteRetorno
// makes the reader overwrite the payee instead of comparing it.
TEST_F(Bradesco, Cnab400ReturnCanTakeThePayeeFromTheFile)
{
    boleto.Cedente()->CodigoCedente = QStringLiteral("999");
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    boleto.LeCedenteRetorno = true;
    lerRetorno({cnab400Header(),
                cnab400Detalhe(QStringLiteral("02"), QStringLiteral("00000000001"), {}),
                RecordText(400).at(1, QStringLiteral("9"))});
    const TTucaCedente &c = *boleto.Cedente();
    // Kept at the 20 digits of the file, zeros included, unlike the shorter code it replaces.
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("00000000000004567890"));
    EXPECT_EQ(c.Conta(), QStringLiteral("0012345"));
    // The detail holds the 14 bare digits at 4-17; the payee gives them back with punctuation.
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("02-Entrada Confirmada"));
}

TEST_F(Bradesco, Cnab240ReturnReadsSegmentsTAndU)
{
    // Positions 1-8 are bank 237, batch 0000 and record type 0. The payee's kind is at 18, its
    // document at 19-32, and the file date at 144-151 has a four-digit year, unlike the CNAB 400
    // one.
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("23700000"))
                               .at(18, QStringLiteral("211222333000181"))
                               .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                                        + QStringLiteral("6"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025"))
                               .at(158, QStringLiteral("000042"));
    // Positions 46-58 hold the 11-digit nosso número 00000000001, its digit 1 and the carteira 9,
    // which is read as 09. Due date and value follow at 74 and 82.
    const QString t = RecordText(240)
                          .at(1, QStringLiteral("23700013"))
                          .at(9, QStringLiteral("00001T 06"))
                          .at(46, QStringLiteral("0000000000119"))
                          .at(59, QStringLiteral("000123"))
                          .at(74, QStringLiteral("10032025000000000015000"))
                          .at(106, QStringLiteral("123"))
                          .at(199, QStringLiteral("000000000000250"))
                          .at(214, QStringLiteral("00"));
    // Segment U completes the title opened by the segment T before it, with interest 1.00 at 18,
    // received 151.00 at 78, and the occurrence and credit dates at 138 and 146.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("23700013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("000000000015100"))
                          .at(138, QStringLiteral("0603202507032025"));
    // A segment U with no T before it: it has no title to complete and must not create one, so the
    // count below stays at 2.
    const QString uSolto =
        RecordText(240).at(1, QStringLiteral("23700013")).at(14, QStringLiteral("U"));
    // A second T without a U, with zeros for its due date, which must give an invalid date rather
    // than a failure.
    const QString t2 = RecordText(240)
                           .at(1, QStringLiteral("23700013"))
                           .at(9, QStringLiteral("00003T 10"))
                           .at(46, QStringLiteral("0000000000229"))
                           .at(74, QStringLiteral("00000000"));
    lerRetorno({header, uSolto, t, u, t2, RecordText(240).at(1, QStringLiteral("23799999"))});

    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c240);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    // Code 10 exists only in the CNAB 400 table.
    const TTucaTitulo &outro = *boleto.ListadeBoletos()[1];
    // The same 10 is a write-off by the agency in CNAB 400, so a lookup in the wrong table would
    // return a believable but wrong occurrence.
    EXPECT_EQ(outro.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_FALSE(outro.Vencimento().isValid());
    // Reading leaves the bank's nosso-número size as configured.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 11);

    // The payee's document is compared with the one in the file header, digits against digits,
    // since the payee's is set with punctuation.
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header, t, RecordText(240).at(1, QStringLiteral("237"))});
              }),
              QStringLiteral("CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do "
                             "Cedente!"));
}

TEST_F(Bradesco, BothReturnsGiveThePayeesKindOfPersonWhetherOrNotThePayeeIsTaken)
{
    // The same fact over both readers: the file's kind of person (400: detail 2-3, "11" a
    // person; 240: header 18, "1" a person) becomes the payee's; the rest of the payee only
    // when it is taken from the file.
    const QString trailer400 = RecordText(400).at(1, QStringLiteral("9"));
    // Changes columns 2-3 of the detail, since in CNAB 400 the kind of person is read from there
    // and at least one detail is needed.
    const auto arquivo400 = [&](const char *tipo) {
        QString detalhe = cnab400Detalhe(QStringLiteral("02"), QStringLiteral("00000000001"), {});
        detalhe.replace(1, 2, QLatin1String(tipo));
        return QStringList{cnab400Header(), detalhe, trailer400};
    };
    // A file header and trailer are enough here: the kind is in the header, so no title is needed.
    const auto arquivo240 = [](const char *tipo, const char *documento = "11222333000181") {
        return QStringList{RecordText(240)
                               .at(1, QStringLiteral("23700000"))
                               .at(18, QLatin1String(tipo) + QLatin1String(documento))
                               .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                                        + QStringLiteral("6"))
                               .at(73, QStringLiteral("LOJA DO ARQUIVO"))
                               .at(143, QStringLiteral("206032025")),
                           RecordText(240).at(1, QStringLiteral("23799999"))};
    };
    struct Case
    {
        QStringList arquivo;
        bool leCedente;
        TTucaPessoa tipo;
        const char *nome;
    };
    // The payee carries over from row to row. The row with another document comes last, because
    // the CNAB 240 rows that compare the payee expect 11222333000181.
    const Case cases[] = {
        {arquivo400("11"), false, TTucaPessoa::pFisica, "Loja Exemplo Ltda"},
        {arquivo400("02"), false, TTucaPessoa::pJuridica, "Loja Exemplo Ltda"},
        {arquivo400("11"), true, TTucaPessoa::pFisica, "LOJA EXEMPLO LTDA"},
        {arquivo240("1"), false, TTucaPessoa::pFisica, "Loja Exemplo Ltda"},
        {arquivo240("2"), false, TTucaPessoa::pJuridica, "Loja Exemplo Ltda"},
        // Taken from the file, the document is checked as the kind says: a CPF here.
        {arquivo240("1", "00012345678909"), true, TTucaPessoa::pFisica, "LOJA DO ARQUIVO"},
    };
    TTucaCedente &c = *boleto.Cedente();
    for (const Case &k : cases) {
        // Starts from the opposite kind, so a reader that never sets it cannot pass by chance.
        c.TipoInscricao = k.tipo == TTucaPessoa::pFisica ? TTucaPessoa::pJuridica
                                                         : TTucaPessoa::pFisica;
        // Put back on each pass, as a row that takes the payee from the file leaves that file's
        // name behind.
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        boleto.LeCedenteRetorno = k.leCedente;
        lerRetorno(k.arquivo);
        EXPECT_EQ(c.TipoInscricao, k.tipo) << k.arquivo.first().left(20).toStdString();
        EXPECT_EQ(c.Nome, QLatin1String(k.nome)) << k.arquivo.first().left(20).toStdString();
    }

    // A file refused for another payee leaves the payee's kind as it was.
    boleto.LeCedenteRetorno = false;
    // The file says natural person, so finding a company still there shows that a refused read
    // leaves no trace on the payee.
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(errorOf([&] { lerRetorno(arquivo400("11")); }),
              QStringLiteral("Código da Empresa do arquivo inválido"));
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pJuridica);
}

TEST_F(Bradesco, OccurrenceTablesDependOnTheLayoutRead)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    // The lookups take the layout from boleto at each call, so changing this field switches tables
    // at once, on the same bank object and without reading a file.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(10), toRetornoBaixadoInstAgencia);
    // The same occurrence has code 20 in CNAB 400 and 46 in CNAB 240, so a code can be turned back
    // into a type only with the layout that produced it.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("20"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(10), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipo(48), toRemessaTransferenciaCarteira);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("46"));
    // Settlement is 06 in both layouts, as the two return tests also show.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidado), QStringLiteral("06"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaPorProtesto),
              QStringLiteral("25-Protestado e Baixado"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
    // An unknown remittance code falls back to registering the title, while an unknown return code
    // falls back to other occurrences.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
    // A motive has meaning only together with its occurrence: 10 is a write-off ordered by the
    // client here, but an invalid carteira when a registration is refused.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixadoViaArquivo, 10),
              QStringLiteral("10=Baixa comandada pelo cliente"));
    // A motive the table lacks keeps its number in the text. Separators differ from one text to
    // another, so these strings are matched exactly.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 77),
              QStringLiteral("77 - Outros Motivos"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDesagendamentoDebitoAutomatico, 81),
              QStringLiteral("81-Tentativas esgotadas, baixado"));
}

} // namespace
