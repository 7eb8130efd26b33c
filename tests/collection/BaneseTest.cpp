/*
 * Pins down, character by character, what the Banese layout writes and reads. Remittance tests
 * write three titles and compare the bytes with stored files; return tests feed lines made by the
 * static helpers and inspect the titles that appear in the list. Each test starts with the bank
 * set to Banese. LayoutRemessa chooses between 400 and 240 columns and also which occurrence codes
 * are known, so a test has to set it before it writes, reads or translates codes.
 */
#include "CooperativasFixture.h"

#include "collection/banks/BancoBanese.h"

namespace {

class Banese : public CooperativaTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobBanese, QStringLiteral("12")); }

    // The cast is not checked at run time and holds only while the bank is the one chosen in
    // SetUp; after a change of bank in a test it would be invalid.
    TTucaBancoBanese &banese()
    {
        return static_cast<TTucaBancoBanese &>(*boleto.Banco()->BancoClass());
    }

    // A title gives three records in one string, and the tests pick them by index: 0 holds the
    // number, species, discount and protest, 2 holds the fine.
    QStringList segmentos(const TTucaTitulo &t)
    {
        return boleto.Banco()->GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"));
    }

    // Positions given to at() count from 1, as in a bank's column tables, while QString methods
    // count from 0: the bank number written at 77 is replaced at 76 in a later test. The header
    // carries the account and the file date but no CNPJ.
    static QString header400(const QString &conta = QStringLiteral("00000012345"))
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, conta)
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("047BANESE"))
            .at(95, QStringLiteral("060325"));
    }

    // Amounts have two implied decimals, so 0000015000 is 150.00. The six from column 215 all
    // differ, which makes a read from a neighbouring column show up: the fourth, at 254, is the
    // 148.50 received and the fifth, at 267, the 1.00 of interest. The payee's CNPJ sits in this
    // record, from column 4.
    static QString detalhe400(const QString &ocorrencia, const QString &nossoNumero,
                              const QString &especie, const QString &motivos)
    {
        return RecordText(400)
            .at(1, QStringLiteral("102") + QStringLiteral("11222333000181"))
            .at(38, QStringLiteral("SEU-123"))
            .at(63, nossoNumero)
            .at(83, QStringLiteral("03"))
            .at(108, QStringLiteral("1") + ocorrencia + QStringLiteral("070325")
                         + QStringLiteral("000123"))
            .at(147, QStringLiteral("100325") + QStringLiteral("   ")
                         + QStringLiteral("0000015000"))
            .at(174, especie + QStringLiteral("0000000000250"))
            .at(215, QStringLiteral("0000000000040") + QStringLiteral("0000000000500")
                         + QStringLiteral("0000000000200") + QStringLiteral("0000000014850")
                         + QStringLiteral("0000000000100") + QStringLiteral("0000000000080"))
            .at(378, motivos);
    }

    // The account 12345 and its digit 6 stand side by side and are read together as 123456. Column
    // 158 holds the file number, 42 once its zeros are dropped.
    static QString header240(const QString &agencia = QStringLiteral("00012"))
    {
        return RecordText(240)
            .at(1, QStringLiteral("04700000"))
            .at(53, agencia + QStringLiteral("5") + QStringLiteral("12345") + QStringLiteral("6"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("2"))
            .at(158, QStringLiteral("000042"));
    }

    // Both dates of the file come from here, not from the file header: 6 March is the file date
    // and 7 March the credit date.
    static QString lote240()
    {
        return RecordText(240)
            .at(1, QStringLiteral("04700011R01  060 2011222333000181"))
            .at(192, QStringLiteral("06032025") + QStringLiteral("07032025"));
    }

    // The four characters at column 214 depend on the occurrence. For a payment, 0401 is
    // settlement code 04 followed by payment form 01; for a rejection, the same place holds motive
    // codes such as 48.
    static QString segmentoT(const QString &ocorrencia, const QString &seuNumero,
                             const QString &liquidacao = QStringLiteral("0000"),
                             const QString &banco = QStringLiteral("047"))
    {
        return RecordText(240)
            .at(1, QStringLiteral("0470001300001T ") + ocorrencia)
            .at(40, QStringLiteral("01") + QStringLiteral("000000000000002"))
            .at(59, QStringLiteral("000123     "))
            .at(74, QStringLiteral("10032025") + QStringLiteral("000000000015000"))
            .at(97, banco + QStringLiteral("00123"))
            .at(106, seuNumero)
            .at(149, QStringLiteral("Jose da Silva"))
            .at(199, QStringLiteral("000000000000250") + liquidacao);
    }

    // Eight amounts of 15 digits follow each other from column 18, all different so that a shifted
    // read is noticed. The fifth is the 151.00 paid and the sixth the 148.50 received.
    static QString segmentoU()
    {
        return RecordText(240)
            .at(1, QStringLiteral("0470001300001U 06"))
            .at(18, QStringLiteral("000000000000100") + QStringLiteral("000000000000200")
                        + QStringLiteral("000000000000300") + QStringLiteral("000000000000040")
                        + QStringLiteral("000000000015100") + QStringLiteral("000000000014850")
                        + QStringLiteral("000000000000070") + QStringLiteral("000000000000080"))
            .at(138, QStringLiteral("06032025") + QStringLiteral("07032025"));
    }

    static QString segmentoW(const QString &ocorrencia, const QString &motivo)
    {
        return RecordText(240)
            .at(1, QStringLiteral("0470001300001W ") + ocorrencia)
            .at(29, motivo);
    }

    static QString trailer240() { return RecordText(240).at(1, QStringLiteral("04799999")); }
};

TEST_F(Banese, NossoNumeroDigitAndPrintedFieldsLeaveTheTitleAsItIs)
{
    // The digits agree with modulo 11 and weights rising from 2 at the right: 1 x 2 leaves 2 and
    // gives 9, and 12345678 sums to 156, which also leaves 2 and gives 9. The printed field is the
    // number in eight positions followed by that digit.
    const struct
    {
        const char *nossoNumero;
        const char *digito;
        const char *impresso;
    } cases[] = {
        {"1", "9", "000000019"},
        {"2", "7", "000000027"},
        {"3", "5", "000000035"},
        {"12345678", "9", "123456789"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
        // Printing twice gives the same field: the title keeps its number.
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
    }
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    // The title stores nine positions with zeros in front, so printing has to drop the first zero
    // to make room for the check digit.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000001"));
    // Agency, slash, then the account in eight positions with its digit 6 directly after it.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("12/000123456"));

    // A number of nine digits has no room for its check digit in the bank's nine positions.
    TTucaTitulo &longo = titulo(QStringLiteral("2"), QDate(2025, 3, 10), 10);
    longo.setNossoNumero(QStringLiteral("123456789"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(longo); })
                    .startsWith(QStringLiteral("O campo \"Nosso número\"")));
}

TEST_F(Banese, AsbaceKeyBarcodeAndTypeableLine)
{
    // The last 25 digits are the key: agency 12, account with digit 000123456, number with digit,
    // bank 047 and two key digits. The first key digit is modulo 10, the second modulo 11 with
    // weights 2 to 7 over all before it. For number 15 the first is 2 and the second sum is 243,
    // remainder 1; raised to 3, the sum is 245, remainder 3, and 11 - 3 = 8, hence 38. For number
    // 56 the first goes from 9 to 0, and 236 leaves 5, hence 06.
    const struct
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "04791999900000150001200012345600000001904727",
         "04791.20008 12345.600006 00019.047273 1 99990000015000"},
        // Second key digit: remainder 10 gives 1 at once.
        {QDate(2025, 2, 22), "2", 150.00, "04792100000000150001200012345600000002704721",
         "04791.20008 12345.600006 00027.047216 2 10000000015000"},
        {QDate(2025, 3, 10), "12345678", 1234.56, "04795101600001234561200012345612345678904769",
         "04791.20008 12345.612340 56789.047695 5 10160000123456"},
        {QDate(2024, 12, 31), "42", 0.01, "04798994700000000011200012345600000042604797",
         "04791.20008 12345.600006 00426.047973 8 99470000000001"},
        // Remainder 1 raises the first key digit (2 to 3) and counts again.
        {QDate(2025, 3, 10), "15", 100.00, "04799101600000100001200012345600000015904738",
         "04791.20008 12345.600006 00159.047380 9 10160000010000"},
        // A first digit of 9 raised becomes 0.
        {QDate(2025, 3, 10), "56", 100.00, "04791101600000100001200012345600000056604706",
         "04791.20008 12345.600006 00566.047064 1 10160000010000"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.nossoNumero;
    }
    // The key of the last barcode, in groups of four.
    EXPECT_EQ(banese().ASBACE(), QStringLiteral("1200 0123 4560 0000 0566 0470 6"));

    // An account of more than eight digits does not fit the key: refused, not cut.
    boleto.Cedente()->setConta(QStringLiteral("123456789"));
    EXPECT_TRUE(errorOf([&] { barras(*boleto.ListadeBoletos()[0]); })
                    .startsWith(QStringLiteral("O campo \"Conta\"")));
}

TEST_F(Banese, ThreeTitlesGiveTheCnab400Remittance)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("banese-remessa-400.rem")));
    const QStringList lines = records(written);
    // One header, one record for each title and one trailer. ASSERT stops the test here, because
    // the indexing below would otherwise run past the list.
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }
    // Protest five days after the due date replaces both instructions.
    EXPECT_EQ(lines[2].mid(156, 4), QStringLiteral("P605"));
    // A payee CPF goes left-aligned with zeros after it.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")), written);

    boleto.Cedente()->TipoInscricao = TTucaPessoa::pFisica;
    boleto.Cedente()->setCNPJCPF(QStringLiteral("123.456.789-09"));
    // 01 marks a CPF; its eleven digits come next and three zeros fill the fourteen positions that
    // a CNPJ would take.
    EXPECT_EQ(records(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")))[1].mid(1, 16),
              QStringLiteral("0112345678909000"));

    // A protest 120 days after the due date does not fit two positions.
    boleto.ListadeBoletos()[1]->setDataProtesto(QDate(2025, 7, 18));
    // The title falls due on 20 March, so 18 July gives 120, three digits for two positions. It is
    // refused, since cutting it would send the bank another term.
    EXPECT_TRUE(errorOf([&] { escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")); })
                    .contains(QStringLiteral("\"Dias para protesto\"")));
}

TEST_F(Banese, ThreeTitlesGiveTheCnab240RemittanceAndEachFileStartsAgain)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("banese-remessa-240.rem")));
    const QStringList lines = records(written);
    // File header and batch header, three segments for each of the three titles, then batch
    // trailer and file trailer.
    ASSERT_EQ(lines.size(), 2 + 9 + 2);
    for (int i = 2; i < 11; ++i)
        EXPECT_EQ(lines[i].mid(8, 5), QString::number((i - 2) / 3 + 1).rightJustified(5, '0'));
    // The write-off goes as a write-off, not as a new registration.
    EXPECT_EQ(lines[8].mid(15, 2), QStringLiteral("02"));
    // Batch: 11 records, 3 titles, 1,435.06; file: 13 records.
    EXPECT_EQ(lines[11].mid(17, 29), QStringLiteral("00001100000300000000000143506"));
    // The batch counts its nine segments plus its own header and trailer, 11; the file adds its
    // two outer records and reaches 13.
    EXPECT_EQ(lines[12].mid(23, 6), QStringLiteral("000013"));
    // Writing again gives the same bytes, so no counter or total may carry over from the first
    // file.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")), written);
}

TEST_F(Banese, Cnab240SegmentValues)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("123456789"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // The number goes from its third digit on.
    EXPECT_EQ(segmentos(t)[0].mid(37, 20), QStringLiteral("00000000000003456789"));

    // The species is matched without regard to case, and one that is not known goes as 99 instead
    // of being refused.
    const struct
    {
        const char *especie;
        const char *codigo;
    } especies[] = {{"dm", "02"}, {"CPR", "25"}, {"XX", "99"}};
    for (const auto &e : especies) {
        t.EspecieDoc = QString::fromLatin1(e.especie);
        EXPECT_EQ(segmentos(t)[0].mid(106, 2), QLatin1String(e.codigo)) << e.especie;
    }

    // A discount without a date has no date; a fine without a date runs from the next day.
    t.ValorDesconto = Currency::fromDouble(1);
    t.PercentualMulta() = 2.5;
    EXPECT_EQ(segmentos(t)[0].mid(141, 9), QStringLiteral("100000000"));
    // 2 marks a percentage, 11032025 is the day after the due date of 10 March, and 250 is 2.50
    // with two implied decimals. A fixed fine changes the mark to 1.
    EXPECT_EQ(segmentos(t)[2].mid(65, 24), QStringLiteral("211032025000000000000250"));
    t.MultaValorFixo = true;
    EXPECT_EQ(segmentos(t)[2].mid(65, 1), QStringLiteral("1"));

    // A write-off date after the due date wins over the protest.
    t.setDataProtesto(QDate(2025, 3, 15));
    // Read as 1, 05, 2, 060: protest code 1 after five days, from 10 to 15 March, then write-off
    // code 2 with 060, used while no write-off date is set.
    EXPECT_EQ(segmentos(t)[0].mid(220, 7), QStringLiteral("1052060"));
    t.DataBaixa = QDate(2025, 4, 9);
    // From 10 March to 9 April are 30 days, so the write-off part changes to code 1 and 030.
    EXPECT_EQ(segmentos(t)[0].mid(223, 4), QStringLiteral("1030"));
}

TEST_F(Banese, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    // The three details cover a payment, a rejection with two motives and blank species, and a
    // code this layout does not know. Header and trailer add no title, so the list ends with
    // three.
    lerRetorno({header400(),
                detalhe400(QStringLiteral("06"), QStringLiteral("00000001"), QStringLiteral("01"),
                           QStringLiteral("04      ")),
                detalhe400(QStringLiteral("03"), QStringLiteral("00000002"), QStringLiteral("  "),
                           QStringLiteral("0848    ")),
                detalhe400(QStringLiteral("29"), QStringLiteral("00000003"), QStringLiteral("39"),
                           QString()),
                RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("SEU-123"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 7));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    // Blank motive columns are "00" and have no text.
    EXPECT_EQ(pago.MotivoRejeicaoComando(), (QStringList{"04", "00", "00", "00"}));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("COMPENSAÇÃO ELETRONICA")});

    // Blank species columns are read as 99. The motive field 0848 is split into pairs, 08 and 48,
    // and their texts keep that order.
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.EspecieDoc, QStringLiteral("99"));
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"NOSSO NUMERO INVALIDO", "CEP INVALIDO"}));

    // Code 29 is the CNAB 240 layout's: in a CNAB 400 return it is unknown.
    const TTucaTitulo &outro = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(outro.EspecieDoc, QStringLiteral("DV"));
    EXPECT_EQ(outro.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(outro.OcorrenciaOriginal.Descricao(), QStringLiteral("29-Ocorrência desconhecida"));
}

TEST_F(Banese, Cnab400ReturnOfAnotherBankOrPayeeIsRefused)
{
    const QString detalhe = detalhe400(QStringLiteral("02"), QStringLiteral("00000001"),
                                       QStringLiteral("01"), QString());
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    QString outroBanco = header400();
    outroBanco.replace(76, 3, QStringLiteral("756"));
    boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    // The reader is called directly with the lines, and the name in its message comes from
    // NomeArqRetorno, set just above.
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outroBanco, detalhe, trailer}); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banese"));

    const QStringList outraConta{header400(QStringLiteral("00000054321")), detalhe, trailer};
    EXPECT_EQ(errorOf([&] { lerRetorno(outraConta); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // A refused return leaves the payee as it was: the account from the file has not been copied.
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("000012345"));
    // The account in this header does match, so the refusal comes from the CNPJ, which is read
    // from the detail record.
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header400(), detalhe, trailer}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    // The same lines that were refused are now accepted, and they overwrite the payee: account and
    // name from the header, CNPJ from the detail.
    boleto.LeCedenteRetorno = true;
    lerRetorno(outraConta);
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("000054321"));
    EXPECT_EQ(boleto.Cedente()->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
}

TEST_F(Banese, Cnab240ReturnReadsSegmentsTUAndW)
{
    // The file's account and digit are compared as 123456, so the payee's code has to hold both.
    boleto.Cedente()->CodigoCedente = QStringLiteral("123456");
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // A T record opens a title, and the U and W records after it add to that title. The first U
    // has no T before it and must neither create a title nor fail, which the count of three below
    // confirms. The last T has neither U nor W and still counts.
    lerRetorno({header240(), lote240(), segmentoU(),
                segmentoT(QStringLiteral("06"), QStringLiteral("SEU-123"), QStringLiteral("0401"),
                          QStringLiteral("000")),
                segmentoU(), segmentoT(QStringLiteral("03"), QStringLiteral("000000"),
                                       QStringLiteral("48")),
                segmentoW(QStringLiteral("03"), QStringLiteral("09")),
                segmentoT(QStringLiteral("29"), QStringLiteral("SEU-3")), trailer240()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000000002"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(pago.SeuNumero(), QStringLiteral("SEU-123"));
    EXPECT_EQ(pago.NumeroDocumento(), QStringLiteral("000123     "));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.Sacado().NomeSacado.trimmed(), QStringLiteral("Jose da Silva"));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    // 0401 is split here: 04 is the settlement code and 01 becomes the payment form Dinheiro.
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("04"));
    EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("Compensação Eletrônica"));
    EXPECT_EQ(pago.Liquidacao().FormaPagto, QStringLiteral("Dinheiro"));
    // A bank field of zeros is the clearing bank's.
    EXPECT_EQ(pago.Liquidacao().Banco, 104);
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    // Without a number of its own the title is known by its nosso número.
    EXPECT_EQ(recusado.SeuNumero(), QStringLiteral("000000002"));
    EXPECT_EQ(recusado.NumeroDocumento(), QStringLiteral("000000002"));
    EXPECT_EQ(recusado.Liquidacao().Banco, 47);
    // 48 comes from the title's T record and 09 from the W record that follows, so motives are
    // gathered across records and not replaced.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"48", "09"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"CEP INVALIDO", "NOSSO NUMERO DUPLICADO"}));

    // Code 29 counts in a CNAB 240 return.
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("29-Ocorrência do Sacado"));
}

TEST_F(Banese, Cnab240ReturnChecksTheBankAndThePayee)
{
    boleto.Cedente()->CodigoCedente = QStringLiteral("123456");
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    QString outroBanco = header240();
    outroBanco.replace(0, 3, QStringLiteral("104"));
    boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    EXPECT_EQ(errorOf([&] {
                  boleto.Banco()->LerRetorno240({outroBanco, lote240(), trailer240()});
              }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banese"));
    const QStringList outraAgencia{header240(QStringLiteral("00013")), lote240(), trailer240()};
    EXPECT_EQ(errorOf([&] { lerRetorno(outraAgencia); }),
              QStringLiteral("Agencia: 00013 \\ Conta: 123456 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    // Here too the payee stays untouched after a refusal. Once the payee is to be read from the
    // file, the agency 00013 is stored without its leading zeros.
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("12"));

    boleto.LeCedenteRetorno = true;
    lerRetorno(outraAgencia);
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("13"));
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("123456"));
}

TEST_F(Banese, OccurrenceCodesOfEachLayout)
{
    TTucaBancoClass &b = *boleto.Banco()->BancoClass();
    // No layout has been chosen yet, and code 35 is unknown. After the change to CNAB 240 the same
    // calls on the same object know it in both directions, because the codes depend on
    // LayoutRemessa at the time of the call.
    EXPECT_EQ(b.CodOcorrenciaToTipo(35), TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(TTucaTipoOcorrencia::toRetornoDesagendamentoDebitoAutomatico),
              QString());
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(35),
              TTucaTipoOcorrencia::toRetornoDesagendamentoDebitoAutomatico);
    EXPECT_EQ(b.TipoOCorrenciaToCod(TTucaTipoOcorrencia::toRetornoDesagendamentoDebitoAutomatico),
              QStringLiteral("35"));
    // An occurrence the bank does not report has no code and no borrowed text.
    EXPECT_EQ(b.TipoOCorrenciaToCod(TTucaTipoOcorrencia::toRetornoProtestoSustado), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(TTucaTipoOcorrencia::toRetornoProtestoSustado),
              QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia::toRetornoBaixado, 99),
              QStringLiteral("99 - Outros Motivos"));
    // A motive number has meaning only together with its occurrence: 2 has a text for a tariff and
    // none for altered data, where the answer is empty.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia::toRetornoTarifaOcorrencias, 2),
              QStringLiteral("TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia::toRetornoDadosAlterados, 2),
              QString());
}

} // namespace
