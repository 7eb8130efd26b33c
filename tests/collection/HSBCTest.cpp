/*
 * Exercises a bank whose rules depend on the carteira of each title: CSB and CNR differ in the
 * size of nosso número, the barcode, the printed payee code and the return layout. Tests build
 * titles through csb or titulo and compare barcodes, remittance columns or error texts. The return
 * tests go the other way, assembling fixed-column lines with RecordText, passing them to the
 * reader and checking the titles, payee and file data left in boleto. A title needs its carteira
 * before its nosso número, and a return file is taken whole or not at all.
 */
#include "CollectionFixture.h"

namespace {

class HSBC : public CollectionTest
{
protected:
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobHSBC);
        // CSB titles print this number in front of their own five digits, so the expected
        // 12345001237 in barcodes and remittance depends on it.
        boleto.Cedente()->Convenio = QStringLiteral("12345");
    }

    // The carteira is set first because setNossoNumero takes its length limit from it and refuses
    // a title that has none. The returned reference stays usable while further titles are added,
    // which the tests rely on.
    TTucaTitulo &csb(const QString &documento, const QDate &vencimento, double valor,
                     const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, vencimento, valor);
        t.setCarteira(QStringLiteral("CSB"));
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // Builds three titles that differ in payer type, occurrence and optional fields. Their values
    // are mirrored in hsbc-remessa-400.rem, so editing one here means updating that file as well.
    void tresTitulos()
    {
        TTucaTitulo &a = csb(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00,
                             QStringLiteral("123"));
        a.setSeuNumero(QStringLiteral("123"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.Instrucao1() = QStringLiteral("15");
        a.PercentualMulta() = 2;
        a.DataMoraJuros() = QDate(2025, 3, 11);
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

        TTucaTitulo &b = csb(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56,
                             QStringLiteral("456"));
        b.setSeuNumero(QStringLiteral("124"));
        // This title asks for a rebate, so the 5.00 set on the next line belongs with the
        // occurrence. It also has a protest date, a discount and a guarantor, which the first
        // title lacks.
        b.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaConcederAbatimento;
        b.ValorAbatimento = Currency::fromDouble(5);
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.EspecieDoc = QStringLiteral("NP");
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        b.Sacado().setAvalista(QStringLiteral("Fiador Exemplo"));

        // A write-off whose first instruction asks for the fine as an amount and days.
        TTucaTitulo &c = csb(QStringLiteral("000125"), QDate(2025, 2, 21), 99.90,
                             QStringLiteral("789"));
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        c.Instrucao1() = QStringLiteral("22");
        c.PercentualMulta() = 2;
        // One day after the due date, giving instruction 22 a day count of 1 to go with 2% of
        // 99.90.
        c.DataMoraJuros() = QDate(2025, 2, 22);
        c.ValorDesconto = Currency::fromDouble(1);
        c.DataDesconto() = QDate(1999, 12, 31);
        // This payer has neither a document number nor an address, so the record must be built
        // with those fields empty.
        c.Sacado().Pessoa = TTucaPessoa::pOutras;
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
    }

    // The product name from column 12 selects the layout: the default gives the CSB reading, and
    // "COBRANCA CNR" the other. Positions count from 1, and text joined with + runs on into the
    // next field. At 109, eleven digits of payee code end at 119, so the credit date starts at
    // 120. Shortening the code would shift the date.
    static QString header400(const QString &produto = QStringLiteral("COBRANCA"))
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01") + produto)
            .at(28, QStringLiteral("1234"))
            .at(38, QStringLiteral("12345") + QStringLiteral("6"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("399HSBC"))
            .at(95, QStringLiteral("060325"))
            .at(109, QStringLiteral("00004567890") + QStringLiteral("070325"))
            .at(389, QStringLiteral("00042"))
            .at(395, QStringLiteral("000001"));
    }

    // A detail of a CSB file: nosso número at 127-137, the payee's CNPJ at 4-17.
    static QString detalheCSB(const QString &ocorrencia, const QString &motivos = QString(),
                              QChar protesto = ' ')
    {
        // Neighbouring fields are written as one string, so each part must keep its full width.
        // From 228, thirteen digits give the rebate 5.00 up to column 240, and the next thirteen
        // give the discount 10.00 from 241. Amounts carry two implied decimals and dates are day,
        // month and two-digit year. The occurrence sits at 109, just after the carteira digit, and
        // the motives start at 319.
        return RecordText(400)
            .at(1, QStringLiteral("114") + QStringLiteral("11222333000181"))
            .at(38, QStringLiteral("123"))
            .at(108, QStringLiteral("1") + ocorrencia + QStringLiteral("060325"))
            .at(117, QStringLiteral("000123    ") + QStringLiteral("12345001237"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("0000000000250"))
            .at(228, QStringLiteral("0000000000500") + QStringLiteral("0000000001000"))
            .at(254, QStringLiteral("0000000015100") + QStringLiteral("0000000000100"))
            .at(295, QString(protesto))
            .at(319, motivos);
    }

    // The type digit 9 is enough for the reader to take this line as the end of the file.
    static QString trailer400() { return RecordText(400).at(1, QStringLiteral("9")); }
};

TEST_F(HSBC, NossoNumeroSizeFollowsEachTitlesCarteira)
{
    // CSB allows five digits and fills shorter numbers with zeros on the left, so 123 becomes
    // 00123. CNR allows thirteen, as the second title shows.
    TTucaTitulo &a = csb(QStringLiteral("1"), QDate(2025, 3, 10), 10, QStringLiteral("123"));
    EXPECT_EQ(a.NossoNumero(), QStringLiteral("00123"));
    // A CSB title does not shrink the CNR titles that follow it.
    TTucaTitulo &b = titulo(QStringLiteral("2"), QDate(2025, 3, 10), 10);
    b.setCarteira(QStringLiteral("CNR"));
    b.setNossoNumero(QStringLiteral("1234567890123"));
    EXPECT_EQ(b.NossoNumero(), QStringLiteral("1234567890123"));
    // The first title is changed again after a CNR title was added. Its limit is still 5, so the
    // limit comes from the title itself and not from the last carteira the bank saw.
    EXPECT_EQ(errorOf([&] { a.setNossoNumero(QStringLiteral("123456")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 5"));

    TTucaTitulo &c = titulo(QStringLiteral("3"), QDate(2025, 3, 10), 10);
    // Blanks count as no carteira. The refused assignment leaves nosso número empty, so no partly
    // set value remains.
    c.setCarteira(QStringLiteral("   "));
    EXPECT_EQ(errorOf([&] { c.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso "
                             "Número."));
    EXPECT_EQ(c.NossoNumero(), QString());
}

TEST_F(HSBC, BarcodesOfCsbAndCnrTitlesOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        const char *carteira;
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *campo;
        const char *barras;
        const char *linha;
    };
    // The order of the rows matters, because the checks after the loop pick titles 0 and 2 as a
    // CSB and a CNR one. The dates of the first two pairs straddle the day when the due-date
    // factor goes from 9999 back to 1000.
    const Case cases[] = {
        {"CSB", "123", QDate(2025, 2, 21), 150, "12345001237",
         "39998999900000150001234500123712341234506001",
         "39991.23452 00123.712341 12345.060011 8 99990000015000"},
        {"CSB", "123", QDate(2025, 2, 22), 150, "12345001237",
         "39993100000000150001234500123712341234506001",
         "39991.23452 00123.712341 12345.060011 3 10000000015000"},
        {"CNR", "1234", QDate(2025, 2, 21), 150, "0000000001234-344",
         "39995999900000150004567890000000000123405252",
         "39994.56787 90000.000001 01234.052528 5 99990000015000"},
        {"CNR", "1234", QDate(2025, 2, 22), 150, "0000000001234-349",
         "39997100000000150004567890000000000123405352",
         "39994.56787 90000.000001 01234.053526 7 10000000015000"},
        {"CNR", "1234567890123", QDate(2024, 3, 5), 10, "1234567890123-043",
         "39994964600000010004567890123456789012306542",
         "39994.56787 90123.456783 90123.065428 4 96460000001000"},
    };
    for (const Case &c : cases) {
        // Each row adds another title to the same boleto, so the list grows in table order.
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.carteira << ' ' << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
    const TTucaTitulo &csbTitle = *boleto.ListadeBoletos()[0];
    const TTucaTitulo &cnrTitle = *boleto.ListadeBoletos()[2];
    // A CSB slip shows agency and payee code, a CNR slip the code alone.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(csbTitle), QStringLiteral("1234-4567890"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(cnrTitle), QStringLiteral("4567890"));

    TTucaTitulo &semVencimento = titulo(QStringLiteral("9"), QDate(), 10);
    semVencimento.setCarteira(QStringLiteral("CNR"));
    semVencimento.setNossoNumero(QStringLiteral("1"));
    // Columns 40 to 43 are the day-and-year part of a CNR barcode. Without a due date it is filled
    // with zeros, and no error is raised.
    EXPECT_EQ(boleto.Banco()->MontarCodigoBarras(semVencimento).mid(39, 4),
              QStringLiteral("0000"));
}

TEST_F(HSBC, BarcodeAndCheckCharactersRefuseWhatTheyCannotUse)
{
    TTucaTitulo &t = titulo(QStringLiteral("5"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("1"));
    t.setNossoNumero(QStringLiteral("1"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }),
              QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
    t.setCarteira(QStringLiteral("CNR"));
    // The CNR check digits add the payee code as a number, so a letter in it cannot be used. The
    // message names the title by its document number, here 5.
    boleto.Cedente()->CodigoCedente = QStringLiteral("45A");
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(t); }),
              QStringLiteral("O código do cedente \"45A\" do título 5 não é um número."));
}

TEST_F(HSBC, ThreeCsbTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    boleto.NomeArqRemessa = QStringLiteral("hsbc.rem");
    const QString path = boleto.GerarRemessa(3);
    const QByteArray written = readFile(path);
    EXPECT_EQ(written, fixture(QStringLiteral("hsbc-remessa-400.rem")));
    for (const QString &r : records(written))
        EXPECT_EQ(r.size(), 400);
    // A second run must give the same bytes. It replaces the file instead of appending to it, and
    // generating must not alter the titles or counters that feed the records.
    boleto.GerarRemessa(3);
    EXPECT_EQ(readFile(path), written);
}

TEST_F(HSBC, FineFieldFollowsTheFirstInstruction)
{
    TTucaTitulo &t = csb(QStringLiteral("1"), QDate(2025, 3, 10), 150, QStringLiteral("1"));
    t.PercentualMulta() = 2;
    // Five days before the due date. The day count below is printed as 005, so it carries no sign.
    t.DataMoraJuros() = QDate(2025, 3, 5);
    // Each call starts with an empty list, so first() is the record just built. The title is
    // captured by reference, which lets the loop change its instruction between calls. Offset 205
    // is column 206.
    const auto multa = [&] {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first().mid(205, 13);
    };
    // The same thirteen columns are divided in different ways, here with a fine of 2% on 150.00.
    // Instruction 16 gives date 050325, rate 0200 and three blanks. Instruction 22 gives ten
    // digits for the amount 3.00 and then 005 days, and 24 the same amount with 000. Instruction
    // 73 leaves six blanks before rate 0200 and 005 days. Instruction 01 asks for no fine and gets
    // zeros.
    const std::pair<const char *, const char *> cases[] = {
        {"16", "0503250200   "},   {"22", "0000000300005"}, {"24", "0000000300000"},
        {"73", "      0200005"},   {"01", "0000000000000"},
    };
    for (const auto &[instrucao, campo] : cases) {
        t.Instrucao1() = QString::fromLatin1(instrucao);
        EXPECT_EQ(multa(), QLatin1String(campo)) << instrucao;
    }
    // A rebate instruction without a rebate falls through to the fine.
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaCancelarAbatimento;
    t.Instrucao1() = QStringLiteral("24");
    EXPECT_EQ(multa(), QStringLiteral("0000000300000"));
}

TEST_F(HSBC, CnrTitlesAreNotSentInTheRemittance)
{
    TTucaTitulo &t = titulo(QStringLiteral("000200"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("CNR"));
    t.setNossoNumero(QStringLiteral("1"));
    // Generation stops with an error that names the title, instead of leaving it out of the file
    // silently.
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("O título 000200 é da carteira \"CNR\": o arquivo de remessa do HSBC "
                             "leva somente títulos da carteira CSB (cobrança registrada)."));
}

TEST_F(HSBC, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    // The type 5 record gives no title, so seven records between header and trailer become six
    // titles. Details without motives leave column 319 blank.
    lerRetorno({header400(), detalheCSB(QStringLiteral("02")),
                detalheCSB(QStringLiteral("03")),
                detalheCSB(QStringLiteral("03"), QStringLiteral("0810")),
                RecordText(400).at(1, QStringLiteral("5")),
                detalheCSB(QStringLiteral("19"), {}, 'A'),
                detalheCSB(QStringLiteral("33")), detalheCSB(QStringLiteral("58")),
                trailer400()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 6);

    const TTucaTitulo &entrada = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(entrada.OcorrenciaOriginal.Descricao(), QStringLiteral("02-Entrada Confirmada"));
    // Blank motives are read as a single 00. What that means depends on the occurrence: accepted
    // for 02, but "Sem Motivo" for 03 below.
    EXPECT_EQ(entrada.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(entrada.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Ocorrencia aceita")});
    EXPECT_EQ(entrada.SeuNumero().trimmed(), QStringLiteral("123"));
    // The document number keeps the blanks of its ten columns, so callers have to trim it before
    // comparing.
    EXPECT_EQ(entrada.NumeroDocumento(), QStringLiteral("000123    "));
    // The single carteira digit at column 108 becomes three digits, and the eleven digits of nosso
    // número are filled up to thirteen.
    EXPECT_EQ(entrada.Carteira(), QStringLiteral("001"));
    EXPECT_EQ(entrada.NossoNumero(), QStringLiteral("0012345001237"));
    EXPECT_EQ(entrada.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(entrada.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(entrada.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(entrada.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(entrada.ValorAbatimento, Currency::fromDouble(5));
    EXPECT_EQ(entrada.ValorDesconto, Currency::fromDouble(10));
    EXPECT_EQ(entrada.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(entrada.ValorMoraJuros, Currency::fromDouble(1));
    // In this layout the credit date comes from the header and goes to boleto.DataCreditoLanc, so
    // the title itself has none.
    EXPECT_FALSE(entrada.DataCredito.isValid());

    const TTucaTitulo &semMotivo = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(semMotivo.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(semMotivo.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("Sem Motivo")});
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"08", "10"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Nosso numero invalido", "Carteira invalida"}));
    const TTucaTitulo &protesto = *boleto.ListadeBoletos()[3];
    // For occurrence 19 the motive is the letter at column 295, not the pairs at 319.
    EXPECT_EQ(protesto.MotivoRejeicaoComando(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(boleto.ListadeBoletos()[4]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("33-Confirmação Pedido Alteração Outros Dados"));
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[5];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));
    // The configured payee is checked, then filled from the file.
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    // The agency digit ends up empty, so a configured one does not survive the reading.
    EXPECT_EQ(boleto.Cedente()->AgenciaDigito, QString());
}

TEST_F(HSBC, Cnab400CnrFileReadsItsOwnPositions)
{
    // Here nosso número starts at 63 and the credit date at 83, inside the detail, while the due
    // date and value stay at 147. The 2 at column 108 is followed by occurrence 06 and its date.
    const QString detalhe = RecordText(400)
                                .at(1, QStringLiteral("1"))
                                .at(63, QStringLiteral("1234567890123"))
                                .at(83, QStringLiteral("070325"))
                                .at(108, QStringLiteral("206060325"))
                                .at(117, QStringLiteral("000777    "))
                                .at(147, QStringLiteral("1003250000000015000"))
                                .at(319, QStringLiteral("00"));
    lerRetorno({header400(QStringLiteral("COBRANCA CNR")), detalhe, trailer400()});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    // In a CNR file this comes from the document columns at 117 and is trimmed, unlike the CSB
    // document number.
    EXPECT_EQ(t.SeuNumero(), QStringLiteral("000777"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("1234567890123"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação normal"));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Titulo pago com dinheiro")});
    // The header carries 070325 at column 120, but for CNR the file-wide credit date stays unset
    // and the date of the detail counts.
    EXPECT_FALSE(boleto.DataCreditoLanc.isValid());
}

TEST_F(HSBC, Cnab400ReturnOfAnotherPayeeOrADamagedLineIsRefusedWhole)
{
    // Reads a three-line file and returns the error text. The payee is captured through boleto, so
    // each call sees the settings made just before it.
    const auto ler = [&](const QString &detalhe) {
        return errorOf([&] { lerRetorno({header400(), detalhe, trailer400()}); });
    };
    TTucaCedente &c = *boleto.Cedente();
    c.CodigoCedente = QStringLiteral("999");
    // In these messages "Informado" is the configured value and "Esperado" the one in the file.
    // Leading zeros do not count in the comparison, since 4567890 is accepted against 00004567890.
    EXPECT_EQ(ler(detalheCSB(QStringLiteral("02"))),
              QStringLiteral("Cedente do arquivo inválido\r\rInformado = 999\rEsperado = "
                             "00004567890"));
    c.CodigoCedente = QStringLiteral("4567890");
    c.setAgencia(QStringLiteral("4321"));
    EXPECT_EQ(ler(detalheCSB(QStringLiteral("02"))),
              QStringLiteral("Agencia do arquivo inválido\r\rInformado = 4321\rEsperado = 1234"));
    c.setAgencia(QStringLiteral("1234"));
    c.setConta(QStringLiteral("54321"));
    EXPECT_EQ(ler(detalheCSB(QStringLiteral("02"))),
              QStringLiteral("Conta do arquivo inválido\r\rInformado = 54321\rEsperado = 12345"));
    c.setConta(QStringLiteral("12345"));
    // The payee's document is in the detail record and not in the header, so this mismatch shows
    // once a detail is read. Punctuation is ignored in the comparison.
    c.setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(ler(detalheCSB(QStringLiteral("02"))),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));

    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header400(), detalheCSB(QStringLiteral("02")),
                              detalheCSB(QStringLiteral("0X")), trailer400()});
              }),
              QStringLiteral("Linha 3 do arquivo de retorno: Código de ocorrência (posições 109 "
                             "a 110) não é um número: \"0X\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    boleto.NomeArqRetorno = QStringLiteral("itau.ret");
    QString outroBanco = header400();
    outroBanco.replace(76, 3, QStringLiteral("341"));
    // The reader is called directly with a header whose bank code, columns 77 to 79, is 341. The
    // file name set above opens the message.
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outroBanco, trailer400()}); }),
              QStringLiteral("itau.retnão é um arquivo de retorno do HSBC"));
}

TEST_F(HSBC, Cnab400ReturnCanTakeThePayeeFromTheFile)
{
    boleto.LeCedenteRetorno = true;
    TTucaCedente &c = *boleto.Cedente();
    c.Nome = QStringLiteral("Outro");
    c.setConta(QStringLiteral("999"));
    // The empty document is filled from the detail and formatted with its punctuation, and the
    // payee type follows from it. The wrong account 999 is overwritten without a refusal.
    c.setCNPJCPF(QString());
    lerRetorno({header400(), detalheCSB(QStringLiteral("02")), trailer400()});
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345"));
    EXPECT_EQ(c.AgenciaDigito, QString());
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pJuridica);
}

TEST_F(HSBC, Cnab240ReturnReadsSegmentsTAndU)
{
    // The 240-column header ends its payee field with 123456, so the configured code is changed to
    // agree with it.
    boleto.Cedente()->CodigoCedente = QStringLiteral("123456");
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("39900000"))
                               .at(53, QStringLiteral("01234 0000000123456"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025"))
                               .at(158, QStringLiteral("000042"));
    const QString lote = RecordText(240)
                             .at(1, QStringLiteral("39900011R"))
                             .at(18, QStringLiteral("2011222333000181"))
                             .at(200, QStringLiteral("07032025"));
    // A U segment with no T before it belongs to no title. It is passed over and neither creates
    // one nor fails, which is why two titles are expected.
    const QString uSolto =
        RecordText(240).at(1, QStringLiteral("39900013")).at(14, QStringLiteral("U"));
    // Segment T opens a title. Column 14 holds the segment letter and 16 to 17 the occurrence.
    // From 74 come an eight-digit date and fifteen digits of value, so 10032025 and 15000 mean 10
    // March 2025 and 150.00.
    const QString t = RecordText(240)
                          .at(1, QStringLiteral("39900013"))
                          .at(9, QStringLiteral("00001T 06"))
                          .at(38, QStringLiteral("0000000001234"))
                          .at(58, QStringLiteral("2000123"))
                          .at(74, QStringLiteral("10032025000000000015000"))
                          .at(97, QStringLiteral("00001234"))
                          .at(199, QStringLiteral("000000000000250"))
                          .at(214, QStringLiteral("00"));
    // Segment U completes the title opened by the T just before it, so the two must stay next to
    // each other in this order. Column 78 holds 151.00 paid and column 93 holds 150.00 received.
    // At 138 the occurrence date is followed by the credit date.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("39900013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("000000000015100000000000015000"))
                          .at(138, QStringLiteral("0603202507032025"));
    // A T without a U, with the awkward values: an all-zero due date, letters where the receiving
    // bank's number goes, and a motive that is not a number.
    const QString t2 = RecordText(240)
                           .at(1, QStringLiteral("39900013"))
                           .at(9, QStringLiteral("00003T 02"))
                           .at(38, QStringLiteral("0000000005678"))
                           .at(58, QStringLiteral("2"))
                           .at(74, QStringLiteral("00000000"))
                           .at(97, QStringLiteral("ABC"))
                           .at(214, QStringLiteral("0048A1"));
    lerRetorno({header, lote, uSolto, t, u, t2, RecordText(240).at(1, QStringLiteral("39999999"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.SeuNumero(), QStringLiteral("000123"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000000001234"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(150));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    // The detail has 000 as the receiving bank and agency 01234. A zero bank is taken as the
    // reporting bank itself, 399.
    EXPECT_EQ(pago.Liquidacao().Banco, 399);
    EXPECT_EQ(pago.Liquidacao().Agencia, QStringLiteral("01234"));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Titulo pago com dinheiro")});

    const TTucaTitulo &entrada = *boleto.ListadeBoletos()[1];
    // ABC cannot be read as a bank number, so -1 marks it as unknown and the file is still
    // accepted.
    EXPECT_EQ(entrada.Liquidacao().Banco, -1);
    EXPECT_FALSE(entrada.Vencimento().isValid());
    // Here 00 is kept because it comes first, followed by the two others. A1 stays text and gets
    // the general wording.
    EXPECT_EQ(entrada.MotivoRejeicaoComando(), (QStringList{"00", "48", "A1"}));
    EXPECT_EQ(entrada.DescricaoMotivoRejeicaoComando(),
              (QStringList{"00-Ocorrencia aceita", "48-CEP invalido", "A1 - Outros Motivos"}));
}

TEST_F(HSBC, OccurrenceTables)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    // Codes 06 and 16 both belong to a settled title, and the reverse lookup below picks 06. Code
    // 16 is given back for payment by cheque, so converting a code to a type and back can change
    // it.
    EXPECT_EQ(b.CodOcorrenciaToTipo(16), toRetornoLiquidado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(22), toRetornoTituloPagamentoCancelado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(38), toRetornoLiquidadoSemRegistro);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidado), QStringLiteral("06"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoTituloPagoEmCheque), QStringLiteral("16"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta),
              QStringLiteral("31-Liquidação normal em Cheque/Compensação/Banco Correspondente"));
    // An occurrence the bank does not report is not described as an entry.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixaSimples), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaSimples), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77),
              QStringLiteral("70-Transferencia para desconto nao permitido para a carteira"));
    // Motive codes may have three digits, and the table consulted depends on the occurrence passed
    // in. The same number can mean something else, or nothing, under another type.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 110),
              QStringLiteral("110-Tarifa reg/pagto Bradesco Expresso"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 94),
              QStringLiteral("94-Título Penhorado – Instrução Não Liberada pela Agência"));
    // With no text for 116 under a settlement, the number is kept in front of the general wording.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 116),
              QStringLiteral("116 - Outros Motivos"));
}

} // namespace
