/*
 * Checks SICOOB's own collection: the digit of the nosso número, the barcode, remittances of 400
 * and 240 columns and the reading of both kinds of return. The fixture's helpers write return
 * records column by column, counting from 1, with values that differ from field to field so that a
 * field read from the wrong place shows up. A test sets the payee and the titles on the shared
 * boleto object and lets the bank write them, or feeds it records through lerRetorno and inspects
 * what was stored. Payee data taken from one file stays in that object and affects the next
 * reading in the same test.
 */
#include "CooperativasFixture.h"

namespace {

class Sicoob : public CooperativaTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobBancoob); }

    // The carteira has to be set on each title, because the bank refuses to write one that has
    // none.
    void tresTitulosSicoob()
    {
        tresTitulos();
        for (const auto &t : boleto.ListadeBoletos())
            t->setCarteira(QStringLiteral("1"));
    }

    // Columns 27-31 hold agency 1234 and its digit 5, which the reader compares with the payee.
    // The date 060325 at 95 is followed directly by the seven-digit file number.
    static QString header400()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANÇA"))
            .at(27, QStringLiteral("12345004567890"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("756BANCOOBCED"))
            .at(95, QStringLiteral("060325") + QStringLiteral("0000042"));
    }

    // nossoNumero takes twelve digits from column 63, the last being its check digit. Amounts are
    // in hundredths without a separator, so 0000250 at 182 is 2.50 and 0000000014850 at 254 is
    // 148.50. The occurrence date at 111 and the credit date at 176 are a day apart, which keeps
    // the two from being confused.
    static QString detalhe400(const QString &ocorrencia, const QString &nossoNumero)
    {
        return RecordText(400)
            .at(1, QStringLiteral("102") + QStringLiteral("11222333000181")
                       + QStringLiteral("1234") + QStringLiteral("5") + QStringLiteral("00012345")
                       + QStringLiteral("6"))
            .at(38, QStringLiteral("SEU-123"))
            .at(63, nossoNumero)
            .at(86, QStringLiteral("001"))
            .at(109, ocorrencia + QStringLiteral("070325") + QStringLiteral("000123"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("080325") + QStringLiteral("0000250")
                         + QStringLiteral("0000000000030"))
            .at(215, QStringLiteral("0000000000040") + QStringLiteral("0000000000500")
                         + QStringLiteral("0000000000200") + QStringLiteral("0000000014850")
                         + QStringLiteral("0000000000100") + QStringLiteral("0000000000080"));
    }

    // The agency has five digits here, 01234, against four in the 400-column file. It is a
    // parameter so that a test can present a file of another payee.
    static QString header240(const QString &agencia = QStringLiteral("01234"))
    {
        return RecordText(240)
            .at(1, QStringLiteral("75600000"))
            .at(18, QStringLiteral("211222333000181"))
            .at(53, agencia + QStringLiteral("5") + QStringLiteral("000000012345")
                        + QStringLiteral("6"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }

    static QString lote240()
    {
        return RecordText(240)
            .at(1, QStringLiteral("75600011R01  040 2011222333000181"))
            .at(200, QStringLiteral("07032025"));
    }

    // Columns 38-47 hold the number in nine digits and its check digit, 000000001 and 6. The payer
    // follows at 133: type 1 for a person, then the document padded to fifteen columns and the
    // name. Motives start at 214 in pairs, and left empty they stay blank.
    static QString segmentoT(const QString &ocorrencia, const QString &motivos = QString())
    {
        return RecordText(240)
            .at(1, QStringLiteral("7560001300001T ") + ocorrencia)
            .at(38, QStringLiteral("0000000016") + QStringLiteral("0102"))
            .at(58, QStringLiteral("1"))
            .at(59, QStringLiteral("000123         ") + QStringLiteral("10032025"))
            .at(82, QStringLiteral("000000000015000"))
            .at(106, QStringLiteral("SEU-123"))
            .at(133, QStringLiteral("1") + QStringLiteral("    12345678909")
                         + QStringLiteral("Jose da Silva"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    }

    // Eight amounts of fifteen digits fill columns 18-137 without a gap, so the dates must start
    // at 138. The fifth and sixth are the 151.00 paid and the 148.50 received; the last two are
    // the 0.70 of other expenses and the 0.80 of other credits.
    static QString segmentoU()
    {
        return RecordText(240)
            .at(1, QStringLiteral("7560001300002U 06"))
            .at(18, QStringLiteral("000000000000100") + QStringLiteral("000000000000200")
                        + QStringLiteral("000000000000300") + QStringLiteral("000000000000040")
                        + QStringLiteral("000000000015100") + QStringLiteral("000000000014850")
                        + QStringLiteral("000000000000070") + QStringLiteral("000000000000080"))
            .at(138, QStringLiteral("06032025") + QStringLiteral("07032025"));
    }

    static QString segmentoW(const QString &ocorrencia, const QString &motivo)
    {
        return RecordText(240)
            .at(1, QStringLiteral("7560001300003W ") + ocorrencia)
            .at(29, motivo);
    }

    static QString trailer240() { return RecordText(240).at(1, QStringLiteral("75699999")); }
};

TEST_F(Sicoob, NossoNumeroDigitWeighsCooperativePayeeCodeAndNumber)
{
    boleto.Cedente()->setAgencia(QStringLiteral("1"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("2");
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("3"));
    // 1 x 7 + 2 x 1 + 3 x 3 = 18, remainder 7, digit 4.
    EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QStringLiteral("4"));

    // The weights 3, 1, 9, 7 repeat over four digits of agency, ten of payee code and seven of
    // number. Agency and payee alone give 60 + 195 = 255. Number 1 adds 3: 258 leaves 5, digit 6.
    // Number 3 adds 9: 264 leaves 0, and the digit is then 0, not 11.
    boleto.Cedente()->setAgencia(QStringLiteral("1234"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("4567890");
    const struct
    {
        const char *nossoNumero;
        const char *impresso;
    } cases[] = {{"1", "0000001-6"}, {"2", "0000002-3"}, {"3", "0000003-0"}};
    for (const auto &c : cases) {
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
    }
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234/456789-0"));
    // A payee code with a hyphen cannot be weighed digit by digit, so the calculation must fail
    // instead of giving some digit.
    EXPECT_TRUE(errorOf([&] {
                    boleto.Cedente()->CodigoCedente = QStringLiteral("45678-9");
                    boleto.Banco()->CalcularDigitoVerificador(t);
                }).startsWith(QStringLiteral("Não é possível calcular o dígito do nosso número")));
}

// The first free field reads 1 1234 01 4567890 00000016 001: carteira, agency, modalidade, payee
// code, number with its digit, and parcela. A parcela of 0 is written as 001, just like 1, while
// 12 gives 012. The due-date factor is 9999 on 21 February 2025 and 1000 the day after; 31
// December 2024 lies 52 days before the 21st and gives 9947.
TEST_F(Sicoob, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    boleto.Cedente()->Modalidade = QStringLiteral("01");
    const struct
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        int parcela;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, 0, "75697999900000150001123401456789000000016001",
         "75691.12340 01456.789005 00000.160010 7 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, 1, "75691100000000150001123401456789000000023001",
         "75691.12340 01456.789005 00000.230011 1 10000000015000"},
        {QDate(2025, 3, 10), "1234567", 1234.56, 12,
         "75696101600001234561123401456789012345678012",
         "75691.12340 01456.789013 23456.780123 6 10160000123456"},
        {QDate(2024, 12, 31), "42", 0.01, 0, "75694994700000000011123401456789000000428001",
         "75691.12340 01456.789005 00004.280012 4 99470000000001"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        t.setTotalParcelas(12);
        t.setParcela(c.parcela);
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.nossoNumero;
    }
    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    t.setCarteira(QStringLiteral("2"));
    EXPECT_EQ(errorOf([&] { barras(t); }),
              QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
}

TEST_F(Sicoob, ThreeTitlesGiveTheCnab400Remittance)
{
    tresTitulosSicoob();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("sicoob-remessa-400.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 5);
    // The records are header, three titles and trailer, and the last six columns number them from
    // 1 without a break.
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }
    // The payee's name is right-aligned in the header.
    EXPECT_EQ(lines[0].mid(46, 30), QStringLiteral("             LOJA EXEMPLO LTDA"));

    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    t.setCarteira(QString());
    EXPECT_EQ(errorOf([&] { escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")); }),
              QStringLiteral("Carteira Inválida.\r\n"));
}

TEST_F(Sicoob, ThreeTitlesGiveTheCnab240RemittanceOfFourSegmentsEach)
{
    tresTitulosSicoob();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("sicoob-remessa-240.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 2 + 12 + 2);
    // The sequence at columns 9-13 runs from 1 to 12 through the segments of all titles and does
    // not restart with each one. The batch trailer counts those 12 plus the batch header and
    // itself, 14, followed by the 3 titles; the file trailer counts all 16 lines.
    for (int i = 2; i < 14; ++i)
        EXPECT_EQ(lines[i].mid(8, 5), QString::number(i - 1).rightJustified(5, '0'));
    EXPECT_EQ(lines[14].mid(17, 12), QStringLiteral("000014000003"));
    EXPECT_EQ(lines[15].mid(23, 6), QStringLiteral("000016"));
    // The interest code the file needed is not stored back: a second file is the same.
    EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoMora(), QString());
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")), written);
}

TEST_F(Sicoob, Cnab240SegmentValues)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("1"));
    // The bank is called directly here, without escrever and its layout argument, so the layout is
    // set by hand. The lambda builds the segments anew at each call and so sees the latest change
    // to the title.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    const auto segmentos = [&] {
        return boleto.Banco()->GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"));
    };
    // A title without a number goes without a digit.
    EXPECT_EQ(segmentos()[0].mid(37, 10), QStringLiteral("0000000000"));
    t.setNossoNumero(QStringLiteral("1"));
    EXPECT_EQ(segmentos()[0].mid(37, 10), QStringLiteral("0000000016"));

    t.ValorMoraJuros = Currency::fromDouble(2.5);
    t.CodigoMoraJuros = TTucaCodigoJuros::cjTaxaMensal;
    // The interest block opens with its code, 2 for a monthly rate, and ends with 2.50 as fifteen
    // digits. A code set through setCodigoMora takes precedence over the one derived from
    // CodigoMoraJuros.
    EXPECT_EQ(segmentos()[0].mid(117, 24), QStringLiteral("200000000000000000000250"));
    t.setCodigoMora(QStringLiteral("1"));
    EXPECT_EQ(segmentos()[0].mid(117, 1), QStringLiteral("1"));

    const struct
    {
        const char *especie;
        const char *codigo;
    } especies[] = {{"DM", "02"}, {"BDP", "32"}, {"dm", "99"}, {" DM", "99"}};
    // The lookup is exact: lower case or a leading blank finds nothing and falls to 99.
    for (const auto &e : especies) {
        t.EspecieDoc = QString::fromLatin1(e.especie);
        EXPECT_EQ(segmentos()[0].mid(106, 2), QLatin1String(e.codigo)) << e.especie;
    }

    // Line breaks of the message are dropped and the text runs through five pieces of 40.
    t.Mensagem() = QStringList{QString(30, 'a'), QString(250, 'b')};
    const QString s = segmentos()[3];
    EXPECT_EQ(s.mid(18, 40), QString(30, 'a') + QString(10, 'b'));
    EXPECT_EQ(s.mid(178, 40), QString(40, 'b'));

    // Must stay last, since segmentos fails from here on.
    t.setDiasDeProtesto(120);
    EXPECT_TRUE(errorOf(segmentos).contains(QStringLiteral("\"Dias para protesto\"")));
}

TEST_F(Sicoob, Cnab400ReturnGivesTitlesAndTheirOccurrences)
{
    lerRetorno({header400(), detalhe400(QStringLiteral("06"), QStringLiteral("000000000016")),
                detalhe400(QStringLiteral("40"), QStringLiteral("000000000023")),
                detalhe400(QStringLiteral("77"), QStringLiteral("000000000030")),
                RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    // 7 March is the occurrence date of the details; their credit date at 176 is 8 March and goes
    // to each title instead.
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    // Of the twelve digits 000000000016 the last is the check digit, and the seven before it are
    // kept.
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("SEU-123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 7));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 8));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.3));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));

    // Code 40 is a change of collection type, which the bank reports with no code of its own:
    // it is not described as an entry confirmation.
    const TTucaTitulo &tipo = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(tipo.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoRecebimentoInstrucaoAlterarTipoCobranca);
    EXPECT_EQ(tipo.OcorrenciaOriginal.Descricao(), QStringLiteral("40-Ocorrência desconhecida"));
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("77-Ocorrência desconhecida"));
}

TEST_F(Sicoob, Cnab400ReturnOfAnotherPayeeIsRefusedUnlessTakenFromTheFile)
{
    boleto.Cedente()->setAgencia(QStringLiteral("4321"));
    const QStringList file{header400(),
                           detalhe400(QStringLiteral("02"), QStringLiteral("000000000016")),
                           RecordText(400).at(1, QStringLiteral("9"))};
    EXPECT_EQ(errorOf([&] { lerRetorno(file); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    // The refusal comes before the payee is touched. The same file passes once LeCedenteRetorno is
    // set, and then replaces the agency, name and CNPJ.
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("4321"));

    boleto.LeCedenteRetorno = true;
    lerRetorno(file);
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(boleto.Cedente()->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

TEST_F(Sicoob, Cnab240ReturnReadsSegmentsTUAndW)
{
    // The first segment U has no segment T before it and must neither fail nor create a title, so
    // three titles remain. Each T opens a title, and a U or W that follows adds to it: the first
    // gets its payment from U, the second a further motive from W, and the third has neither.
    lerRetorno({header240(), lote240(), segmentoU(),
                segmentoT(QStringLiteral("06"), QStringLiteral("0100000000")), segmentoU(),
                segmentoT(QStringLiteral("03"), QStringLiteral("0003000000")),
                segmentoW(QStringLiteral("03"), QStringLiteral("48")),
                segmentoT(QStringLiteral("28"), QStringLiteral("04")),
                RecordText(240).at(1, QStringLiteral("75600015")), trailer240()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(pago.SeuNumero(), QStringLiteral("SEU-123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.Sacado().Pessoa, TTucaPessoa::pFisica);
    EXPECT_EQ(pago.Sacado().CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(pago.Sacado().NomeSacado, QStringLiteral("Jose da Silva"));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.7));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("01"));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("Por Saldo")});

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-COMANDO RECUSADO"));
    // The pair 00 in front of 03 is skipped without ending the list, and segment W then adds its
    // 48.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"03", "48"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Código do Segmento Inválido", "CEP Inválido"}));
    // No segment U follows this title, so the amounts of the previous one must not carry over.
    EXPECT_EQ(recusado.ValorPago, Currency());

    const TTucaTitulo &tarifa = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(tarifa.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("Tarifa de Protesto")});
    EXPECT_EQ(tarifa.OcorrenciaOriginal.Descricao(),
              QStringLiteral("28-Ocorrência desconhecida"));
}

TEST_F(Sicoob, Cnab240ReturnChecksThePayeeBeforeTakingAnything)
{
    const QStringList file{header240(QStringLiteral("04321")), lote240(), trailer240()};
    EXPECT_EQ(errorOf([&] { lerRetorno(file); }),
              QStringLiteral("Agencia do arquivo 04321 inválida, config 1234"));
    // With the agency matching again, the account is the next thing compared. The configured side
    // is printed with its digit in thirteen columns: 54321 and 6 give 0000000543216.
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header240(), lote240(), trailer240()}); }),
              QStringLiteral("Conta do arquivo 000000012345 inválida, config 0000000543216"));
    boleto.Cedente()->setConta(QStringLiteral("12345"));
    lerRetorno({header240(), lote240(), trailer240()});

    boleto.LeCedenteRetorno = true;
    lerRetorno(file);
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("4321"));
    // The payee code is taken from the header's account and digit, 000000012345 and 6, with the
    // zeros kept, while the agency 04321 loses its leading zero.
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("0000000123456"));

    // A motive of a segment W that is not a number fails the reading.
    boleto.LeCedenteRetorno = false;
    // The previous reading left 4321 in the payee, which would have this header refused before
    // segment W is reached.
    boleto.Cedente()->setAgencia(QStringLiteral("1234"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header240(), lote240(), segmentoT(QStringLiteral("03")),
                              segmentoW(QStringLiteral("03"), QStringLiteral("4X")),
                              trailer240()});
              }),
              QStringLiteral("Linha 4 do arquivo de retorno: Motivo (posições 29 a 30) não é um "
                             "número: \"4X\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

} // namespace
