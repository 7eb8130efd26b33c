/*
 * Exercises the Cecred bank class through a billing component: number and barcode building,
 * remittance writing in CNAB 400 and CNAB 240, and return reading in both. The fixture supplies
 * the payee, the titles and the helpers that write or read files. The remittance tests compare
 * whole files with stored ones and then look at single columns. The return tests build fixed-width
 * records by column, feed them in and check the titles that come out. The tests change the shared
 * payee and title objects as they go, so the order of steps inside a test matters.
 */
#include "CooperativasFixture.h"

namespace {

// GoogleTest builds a new object of this class for each test, so an account cleared or a layout
// switched in one test does not reach the next.
class Cecred : public CooperativaTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobBancoCECRED); }

    // The fixture's titles in carteira 01, the promissory note in carteira 17 of a vendor.
    void tresTitulosCecred()
    {
        // Must run first: the lines below index titles 0 to 2, which this call creates.
        tresTitulos();
        for (TTucaTitulo *t : {boleto.ListadeBoletos()[0], boleto.ListadeBoletos()[2]})
            t->setCarteira(QStringLiteral("1"));
        boleto.ListadeBoletos()[1]->setCarteira(QStringLiteral("17"));
        // This is what puts the VDR mark in the title's CNAB 400 record, which the remittance test
        // looks for.
        boleto.ListadeBoletos()[1]->CaracTitulo = TTucaCaracTitulo::tcVendor;
    }

    // Columns 27 to 46 hold agency 1234, digit 5, account 00012345, digit 6 and payee code 000077,
    // without gaps. Agency and account must agree with the fixture's payee, or the reader refuses
    // the file. Column 95 starts the file date, 06/03/25, followed by file number 42.
    static QString header400()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("1234") + QStringLiteral("5") + QStringLiteral("00012345")
                        + QStringLiteral("6") + QStringLiteral("000077"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("085CECRED"))
            .at(95, QStringLiteral("060325") + QStringLiteral("0000042"));
    }

    // One title record. Amounts are in hundredths without a separator, so 0000000015000 reads as
    // 150.00. The number at column 64 has 17 digits, which places the reason code at column 81;
    // left out, the column stays unfilled. Each amount differs from the others, so a reader that
    // takes the wrong column fails the test.
    static QString detalhe400(const QString &ocorrencia, const QString &motivo = QString())
    {
        return RecordText(400)
            .at(1, QStringLiteral("7"))
            .at(39, QStringLiteral("SEU-123"))
            .at(64, QStringLiteral("00123456000000001") + motivo)
            .at(107, QStringLiteral("01") + ocorrencia + QStringLiteral("060325")
                         + QStringLiteral("000123"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("070325") + QStringLiteral("0000250")
                         + QStringLiteral("0000000000030"))
            .at(215, QStringLiteral("0000000000040") + QStringLiteral("0000000000500")
                         + QStringLiteral("0000000000200"))
            .at(267, QStringLiteral("0000000000100") + QStringLiteral("0000000000080"))
            .at(306, QStringLiteral("0000000014850"));
    }

    // The digit 2 before the CNPJ and the digit 2 before the date are one-column fields of their
    // own: the number starts at column 19 and the date, 06032025, at column 144.
    static QString header240()
    {
        return RecordText(240)
            .at(1, QStringLiteral("08500000"))
            .at(18, QStringLiteral("211222333000181"))
            .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                        + QStringLiteral("6"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }

    // The first literal is 15 characters long, blank included, so the occurrence lands in columns
    // 16 and 17. The three blanks after the 17-digit number fill its field to 20 and put the
    // carteira in column 58. Reasons are pairs of digits from column 214.
    static QString segmentoT(const QString &ocorrencia, const QString &motivos = QString())
    {
        return RecordText(240)
            .at(1, QStringLiteral("0850001300001T ") + ocorrencia)
            .at(38, QStringLiteral("00123456000000001   ") + QStringLiteral("1"))
            .at(59, QStringLiteral("000123         ") + QStringLiteral("10032025"))
            .at(82, QStringLiteral("000000000015000"))
            .at(106, QStringLiteral("SEU-123"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    }

    // Carries what a T record lacks: interest 1.00, amount received 148.50, other credits 0.80,
    // and the occurrence and credit dates. It names no title, so the reader has to attach it to
    // the T read before it.
    static QString segmentoU()
    {
        return RecordText(240)
            .at(1, QStringLiteral("0850001300002U 06"))
            .at(18, QStringLiteral("000000000000100") + QStringLiteral("000000000000200")
                        + QStringLiteral("000000000000300") + QStringLiteral("000000000000040"))
            .at(78, QStringLiteral("000000000014850"))
            .at(108, QStringLiteral("000000000000080"))
            .at(138, QStringLiteral("06032025") + QStringLiteral("07032025"));
    }
};

TEST_F(Cecred, NossoNumeroJoinsAccountAndNumberWithAModulo11Digit)
{
    // The first eight digits are the account with its check digit, 12345 and 6, padded to
    // 00123456; the other nine are the title's number. The digit uses weights 2 to 9 from the
    // right. For number 2 the sum is 102, the remainder by 11 is 3, and 11 - 3 gives 8. For number
    // 1 the sum is 100 and the remainder 1; the resulting 10 does not fit one digit, and 1 is
    // expected.
    const struct
    {
        const char *nossoNumero;
        const char *completo;
        const char *digito;
    } cases[] = {
        {"1", "00123456000000001", "1"},
        {"2", "00123456000000002", "8"},
        {"42", "00123456000000042", "7"},
        {"123456789", "00123456123456789", "8"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.completo));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito));
    }
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/00012345-6"));

    // The title's own number has nine digits: a tenth would change the account's part.
    TTucaTitulo &longo = titulo(QStringLiteral("2"), QDate(2025, 3, 10), 10);
    // The setter runs outside errorOf, so it has to accept ten digits; the refusal is expected
    // only when the full number is put together.
    longo.setNossoNumero(QStringLiteral("1234567890"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(longo); })
                    .startsWith(QStringLiteral("O campo \"Nosso número\"")));

    // Comes last because the checks above need the account. Here the setter itself refuses, before
    // any number is built.
    boleto.Cedente()->setConta(QString());
    EXPECT_EQ(errorOf([&] { longo.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco Cecred requer que a Conta seja informada."));
}

TEST_F(Cecred, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    boleto.Cedente()->Convenio = QStringLiteral("123456");
    // The first barcode splits into 085, currency 9, check digit 4, factor 9999, amount
    // 0000015000, convênio 123456, the 17-digit number and carteira 01. The factor reaches 9999 on
    // 21/02/2025 and goes back to 1000 the next day, so 10/03/2025, 16 days later, gives 1016. The
    // 2024 date checks the old count: 52 days before the limit, 9947.
    const struct
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "08594999900000150001234560012345600000000101",
         "08591.23457 60012.345603 00000.001016 4 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, "08596100000000150001234560012345600000000201",
         "08591.23457 60012.345603 00000.002014 6 10000000015000"},
        {QDate(2025, 3, 10), "123456789", 1234.56, "08596101600001234561234560012345612345678901",
         "08591.23457 60012.345611 23456.789017 6 10160000123456"},
        {QDate(2024, 12, 31), "42", 0.01, "08591994700000000011234560012345600000004201",
         "08591.23457 60012.345603 00000.042010 1 99470000000001"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.nossoNumero;
    }
    // Six digits of convênio: a seventh is refused.
    boleto.Cedente()->Convenio = QStringLiteral("1234567");
    EXPECT_TRUE(errorOf([&] { barras(*boleto.ListadeBoletos()[0]); })
                    .startsWith(QStringLiteral("O campo \"Convênio\"")));
}

TEST_F(Cecred, ThreeTitlesGiveTheCnab400RemittanceWithTheFineRecord)
{
    tresTitulosCecred();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("cecred-remessa-400.rem")));
    const QStringList lines = records(written);
    // A header, three title records, one fine record and a trailer.
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        // The last six columns number the records from 1, and the fine record takes a number too:
        // as the third line it ends in 000003.
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }
    // The fine record stands between its own title and the next: kind 5, then 99, then 2, the date
    // 11/03/25 and 200 hundredths.
    EXPECT_EQ(lines[2].left(22), QStringLiteral("5992110325000000000200"));
    EXPECT_EQ(lines[3].mid(101, 5), QStringLiteral("08VDR"));
    EXPECT_EQ(lines[3].mid(156, 4) + lines[3].mid(391, 2), QStringLiteral("0006 5"));
    EXPECT_EQ(lines[4].mid(156, 4) + lines[4].mid(391, 2), QStringLiteral("0044  "));
    // Writing again must give the same bytes, so no counter or total may survive from the first
    // run.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")), written);
}

TEST_F(Cecred, Cnab400SpeciesAreTheBanksAsWrittenAndTheCarteiraIsANumber)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("1"));
    t.setNossoNumero(QStringLiteral("1"));
    // Each call fills a new list, so first() is the record just made, and t is held by reference,
    // so each change below shows in the next call.
    const auto detalhe = [&] {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    };
    // The lower-case code is not matched to a species and falls to 00, without an error.
    t.EspecieDoc = QStringLiteral("dm");
    EXPECT_EQ(detalhe().mid(147, 2), QStringLiteral("00"));
    t.EspecieDoc = QStringLiteral("ND");
    EXPECT_EQ(detalhe().mid(147, 2), QStringLiteral("13"));
    t.setCarteira(QStringLiteral("A"));
    EXPECT_EQ(errorOf(detalhe), QStringLiteral("Carteira \"A\" do título 1 não é um número."));
}

TEST_F(Cecred, ThreeTitlesGiveTheCnab240RemittanceWithoutRForATitleFreeOfInterest)
{
    tresTitulosCecred();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("cecred-remessa-240.rem")));
    const QStringList lines = records(written);
    // Four records frame the file and its batch; the other eight are P and Q for each title plus
    // an R for two of them.
    ASSERT_EQ(lines.size(), 12);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // The bank's kind codes go in the file only: a second file is the same (its batch total
    // starts from zero again) and the titles keep their kinds.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")), written);
    EXPECT_EQ(boleto.ListadeBoletos()[0]->EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->EspecieDoc, QStringLiteral("NP"));
}

TEST_F(Cecred, Cnab240SegmentsAreNumberedAsWrittenAndAFineIsNeverDropped)
{
    tresTitulosCecred();
    // The title free of interest first: its P and Q are 1 and 2, the next title starts at 3.
    TTucaTitulo &isento = *boleto.ListadeBoletos()[2];
    // Sets up the opposite pair: this title pays no interest but has a fine, while the first
    // title, below, gets neither.
    isento.PercentualMulta() = 1.5;
    isento.CodigoMulta = TTucaCodigoMulta::cmPercentual;
    isento.DataMoraJuros() = QDate(2025, 3, 26);
    boleto.ListadeBoletos()[0]->CodigoMoraJuros = TTucaCodigoJuros::cjIsento;
    boleto.ListadeBoletos()[0]->PercentualMulta() = 0;
    const QStringList lines =
        records(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")));
    // File and batch headers, the first title's P and Q, then P, Q and R for each of the other
    // two, then the batch and file trailers.
    ASSERT_EQ(lines.size(), 2 + 2 + 3 + 3 + 2);
    EXPECT_EQ(lines[3].mid(8, 6), QStringLiteral("00002Q"));
    EXPECT_EQ(lines[4].mid(8, 6), QStringLiteral("00003P"));
    // A title free of interest with a fine keeps its fine: 1.5% from 26/03.
    EXPECT_EQ(lines[9].mid(8, 6) + lines[9].mid(65, 24),
              QStringLiteral("00008R226032025000000000000150"));
    // The batch trailer counts its own header and itself: 8 segments + 2 = 10 records, followed by
    // 3 titles. The file trailer counts all 12.
    EXPECT_EQ(lines[10].mid(17, 12), QStringLiteral("000010000003"));
    EXPECT_EQ(lines[11].mid(23, 6), QStringLiteral("000012"));
}

TEST_F(Cecred, Cnab400ReturnFollowsTheLayoutsOccurrenceTable)
{
    // The reason code is read against the occurrence: 09 comes with a refusal and 15 with a
    // write-off. Occurrence 33 has no entry in the table, yet its record still becomes a title.
    // Header and trailer add none, hence four titles.
    lerRetorno({header400(), detalhe400(QStringLiteral("06")),
                detalhe400(QStringLiteral("03"), QStringLiteral("09")),
                detalhe400(QStringLiteral("10"), QStringLiteral("15")),
                detalhe400(QStringLiteral("33")), RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00123456000000001"));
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
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
    // Read from its own column, not worked out: 150 - 5 - 2 + 1 + 0.80 would give 144.80.
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Comando Recusado"));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("09-Data de vencimento inválida")});
    const TTucaTitulo &baixa = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("15-Protestado")});
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("33-Ocorrência desconhecida"));

    // The same code read while the component is set to CNAB 240 takes that layout's table.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(boleto.Banco()->CodOcorrenciaToTipo(3),
              TTucaTipoOcorrencia::toRetornoRegistroRecusado);
}

TEST_F(Cecred, Cnab400ReturnOfAnotherAccountIsRefusedAndThePayeeKept)
{
    // Stored padded to eight digits, as 00054321, which differs from the header's 00012345.
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header400(), RecordText(400).at(1, QStringLiteral("9"))}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("00054321"));
    // With this flag the same file is accepted and its header overwrites the payee's account and
    // code instead of being checked against them.
    boleto.LeCedenteRetorno = true;
    lerRetorno({header400(), RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("00012345"));
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("000077"));
}

TEST_F(Cecred, Cnab240ReturnTakesItsSegmentU)
{
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    const QString lote = RecordText(240).at(1, QStringLiteral("08500011R01"));
    // The order is the test: a U with no T before it, a T with its U, then a T with no U.
    lerRetorno({header240(), lote, segmentoU(), segmentoT(QStringLiteral("06")), segmentoU(),
                segmentoT(QStringLiteral("03"), QStringLiteral("0108      ")),
                RecordText(240).at(1, QStringLiteral("08500015")),
                RecordText(240).at(1, QStringLiteral("08599999"))});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2); // the U before any T is no title

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00123456000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    // The reason field is cut into pairs, and the blank ones after 01 and 08 add nothing to the
    // list.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"01", "08"}));
    // No U follows this T, so its amount stays at zero; 148.50 here would mean the first title's U
    // had leaked into it.
    EXPECT_EQ(recusado.ValorRecebido, Currency());

    // Another payee's file is refused, and the payee left as it was.
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header240(), lote, RecordText(240)}); }),
              QStringLiteral("CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do "
                             "Cedente!"));
    // The header spells the name in capitals, so a payee overwritten before the refusal would show
    // here.
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("Loja Exemplo Ltda"));
    // Calls the bank's reader directly with a record of 240 zeros, which lacks the 085 that opens
    // a Cecred header.
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno240({QString(240, '0')}); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banco Cecred"));
}

} // namespace
