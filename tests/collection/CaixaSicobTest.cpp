/*
 * Checks cobCaixaSicob from the single title to the whole file: check digits, barcode, the CNAB
 * 400 and 240 remittances and the reading of both kinds of return. Remittance tests fill titles,
 * write them with escrever and compare the bytes with a stored fixture before looking at single
 * positions. Return tests go the other way: static builders make fixed-width records, lerRetorno
 * loads them into the shared boleto, and the assertions look at its titles and payee. The bank has
 * to be chosen before titles are filled, and LayoutRemessa has to be c240 before a CNAB 240 return
 * is read.
 */
#include "CooperativasFixture.h"

namespace {

// The builders give at() the positions as a bank layout counts them, from 1, while the assertions
// use QString::mid, which counts from 0. Position 157 of a record is therefore mid(156, ...), and
// a field moved in a builder needs this shift of one in its assertion.
class CaixaSicob : public CooperativaTest
{
protected:
    // The eleven-digit payee code fills the usual free field of the barcode exactly: ten digits of
    // number, four of agency and eleven of code make its 25 digits.
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobCaixaSicob);
        boleto.Cedente()->CodigoCedente = QStringLiteral("12345678901");
    }

    // Both stored remittance files are compared with the titles prepared here, so a change of
    // carteira or of the inherited titles breaks both byte comparisons.
    void tresTitulosSR()
    {
        tresTitulos();
        for (const auto &t : boleto.ListadeBoletos())
            t->setCarteira(QStringLiteral("SR"));
    }

    // The carteira is set before the number because setNossoNumero itself checks the length, and
    // the limit that applies must already be in place. The title joins the list of the shared
    // boleto, so repeated calls in one test accumulate titles unless the list is cleared.
    TTucaTitulo &comNumero(const QString &carteira, const QString &nossoNumero,
                           const QDate &vencimento = QDate(2025, 3, 10), double valor = 10)
    {
        TTucaTitulo &t = titulo(QStringLiteral("1"), vencimento, valor);
        t.setCarteira(carteira);
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // Agency, its digit, account and its digit run on from position 27 without gaps, ending at 40;
    // the file date at 95 is followed by the file number at 101. Only the agency varies, which is
    // enough to make the file belong to another payee. The code at 150 differs from the one in
    // SetUp, so a test can see whether it was taken over.
    static QString header400(const QString &agencia = QStringLiteral("1234"))
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, agencia + QStringLiteral("5") + QStringLiteral("00012345")
                        + QStringLiteral("6"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("104C ECON FEDERAL"))
            .at(95, QStringLiteral("060325") + QStringLiteral("0000042"))
            .at(150, QStringLiteral("4567890"));
    }

    // The dates are all different: occurrence on 7 March at 111, another on 8 March at 176, credit
    // on 9 March at 294 and due date on 10 March at 147. The amounts differ as well, so a value
    // read from a wrong position fails the test. Amounts are in cents: 0000000014850 at 254 is the
    // 148.50 received, and the fee at 182 has just seven digits, 0000250 for 2.50.
    static QString detalhe400(const QString &ocorrencia, const QString &carteira,
                              const QString &motivo)
    {
        return RecordText(400)
            .at(1, QStringLiteral("702") + QStringLiteral("11222333000181"))
            .at(39, QStringLiteral("SEU-123"))
            .at(63, QStringLiteral("08200000001"))
            .at(87, motivo)
            .at(107, carteira + ocorrencia + QStringLiteral("070325") + QStringLiteral("000123"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("080325") + QStringLiteral("0000250")
                         + QStringLiteral("0000000000030"))
            .at(215, QStringLiteral("0000000000040") + QStringLiteral("0000000000500")
                         + QStringLiteral("0000000000200") + QStringLiteral("0000000014850")
                         + QStringLiteral("0000000000100") + QStringLiteral("0000000000080"))
            .at(294, QStringLiteral("090325"));
    }

    // The account takes twelve digits here, four zeros and then the eight of the payee's account,
    // against eight in the CNAB 400 header. The 2 at 143 is not part of the date, which starts at
    // 144.
    static QString header240(const QString &banco = QStringLiteral("104"))
    {
        return RecordText(240)
            .at(1, banco + QStringLiteral("00000"))
            .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("0000")
                        + QStringLiteral("00012345") + QStringLiteral("6"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }

    // The kind of person falls on position 18 and the document, padded with zeros to fifteen
    // digits, on 19 to 33. A test overwrites just these sixteen characters, so the spacing of the
    // literal must not change. The date at 200 becomes DataCreditoLanc.
    static QString lote240()
    {
        return RecordText(240)
            .at(1, QStringLiteral("10400011R01  020 2011222333000181"))
            .at(200, QStringLiteral("07032025"));
    }

    // The occurrence lands on 16 and 17, and the motive follows the fifteen-digit fee directly, at
    // 214. Every call repeats the record sequence 00001, even when a test puts several of these
    // segments in one batch.
    static QString segmentoT(const QString &ocorrencia, const QString &motivo)
    {
        return RecordText(240)
            .at(1, QStringLiteral("1040001300001T ") + ocorrencia)
            .at(47, QStringLiteral("8200000001"))
            .at(59, QStringLiteral("SEU-123    "))
            .at(74, QStringLiteral("10032025") + QStringLiteral("000000000015000"))
            .at(106, QStringLiteral("000123"))
            .at(199, QStringLiteral("000000000000250") + motivo);
    }

    // Eight amounts of fifteen digits fill 18 to 137 completely, so adding or dropping a digit in
    // one shifts all later ones and the dates behind them. The fifth, at 78, is the 148.50
    // received and the eighth, at 123, the 0.80 of other credits. The second date, at 146, is the
    // credit date.
    static QString segmentoU()
    {
        return RecordText(240)
            .at(1, QStringLiteral("1040001300002U 06"))
            .at(18, QStringLiteral("000000000000100") + QStringLiteral("000000000000200")
                        + QStringLiteral("000000000000300") + QStringLiteral("000000000000040")
                        + QStringLiteral("000000000014850") + QStringLiteral("000000000000000")
                        + QStringLiteral("000000000000070") + QStringLiteral("000000000000080"))
            .at(138, QStringLiteral("06032025") + QStringLiteral("07032025"));
    }

    static QString trailer240() { return RecordText(240).at(1, QStringLiteral("10499999")); }
};

// The expected digits follow modulo 11 with weights 2 to 9 from the right, repeating. For
// 8200000001 the sum is 1x2 + 2x2 + 8x3 = 30, which leaves 8, and 11 - 8 = 3. For 9000000009 it is
// 18 + 27 = 45, which leaves 1, and the resulting 10 is printed as 0. The prefix depends on the
// carteira: 82 for SR, 9 for CS and none for CR; the unknown XX gets zeros.
TEST_F(CaixaSicob, NossoNumeroFormsDigitsAndPayeeField)
{
    const struct
    {
        const char *carteira;
        const char *nossoNumero;
        const char *impresso;
    } cases[] = {
        {"SR", "1", "8200000001-3"},
        {"CS", "1234", "9000001234-9"},
        {"XX", "12-34", "0000001234-3"},
        {"CR", "1234567890", "1234567890-0"},
        // Remainder 10 gives 0; remainder 1 is the digit itself.
        {"CS", "9", "9000000009-0"},
        {"CS", "8", "9000000008-1"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t =
            comNumero(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso))
            << c.carteira << c.nossoNumero;
    }
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    // The payee code is split into its first three and last eight digits. The final digit covers
    // agency and code together: 123412345678901 gives a weighted sum of 314, which leaves 6, and
    // 11 - 6 = 5.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234.123.45678901-5"));
    EXPECT_EQ(boleto.Banco()->LocalPagamento(),
              QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));

    // "CR" holds ten digits.
    TTucaTitulo &n = titulo(QStringLiteral("2"), QDate(2025, 3, 10), 10);
    n.setCarteira(QStringLiteral("CR"));
    EXPECT_EQ(errorOf([&] { n.setNossoNumero(QStringLiteral("12345678901")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
    // "CS" keeps nine digits after its 9: a longer number is refused, not cut.
    n.setCarteira(QStringLiteral("CS"));
    // Ten digits pass the setter, so the refusal comes later, when the field is built and the
    // leading 9 leaves room for nine. With CR the setter itself had already refused eleven.
    n.setNossoNumero(QStringLiteral("1234567890"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(n); })
                    .startsWith(QStringLiteral("O campo \"Nosso número\"")));
}

// The due date factor reaches 9999 on 21 February 2025 and starts again at 1000 the next day, so
// 10 March is 1016 and 31 December 2024, 52 days before the end, is 9947. In the barcode it stands
// after bank, currency and check digit, followed by the value in ten digits of cents and the 25
// digits of the free field: 8200000001, 1234 and 12345678901 in the first row.
TEST_F(CaixaSicob, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    const struct
    {
        QDate vencimento;
        const char *carteira;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "SR", "1", 150.00, "10495999900000150008200000001123412345678901",
         "10498.20002 00001.123413 23456.789017 5 99990000015000"},
        {QDate(2025, 2, 22), "CS", "1234", 150.00, "10496100000000150009000001234123412345678901",
         "10499.00002 01234.123410 23456.789017 6 10000000015000"},
        {QDate(2025, 3, 10), "CR", "1234567890", 1234.56,
         "10498101600001234561234567890123412345678901",
         "10491.23456 67890.123416 23456.789017 8 10160000123456"},
        {QDate(2024, 12, 31), "XX", "42", 0.01, "10498994700000000010000000042123412345678901",
         "10490.00001 00042.123414 23456.789017 8 99470000000001"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = comNumero(QString::fromLatin1(c.carteira),
                                   QString::fromLatin1(c.nossoNumero), c.vencimento, c.valor);
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.carteira;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.carteira;
    }

    // "SR" of an electronic convênio 870: fifteen digits, and a free field of its own.
    boleto.Cedente()->Convenio = QStringLiteral("8701234");
    boleto.Cedente()->TipoCarteira = TTucaTipoCarteira::tctEletronica;
    // Convênio and kind of carteira are set before the title because they decide the size to which
    // 123 is padded. The free field then starts with the last five digits of the payee code,
    // 78901, and the agency 1234, and ends with the last fourteen digits of the number. The
    // leading 8 of the printed number is included in its check digit: 6 + 6 + 4 + 64 = 80 leaves
    // 3, hence 8.
    TTucaTitulo &t =
        comNumero(QStringLiteral("SR"), QStringLiteral("123"), QDate(2025, 3, 10), 100);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("800000000000123-8"));
    const Barras b = barras(t);
    EXPECT_EQ(b.barras, QStringLiteral("10492101600000100007890112348700000000000123"));
    EXPECT_EQ(b.linha, QStringLiteral("10497.89017 12348.700001 00000.001230 2 10160000010000"));
}

TEST_F(CaixaSicob, ThreeTitlesGiveTheCnab400Remittance)
{
    tresTitulosSR();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("caixasicob-remessa-400.rem")));
    const QStringList lines = records(written);
    // Header, three details and trailer. The size is asserted before single records are indexed,
    // since a short list would otherwise be read out of range; each record ends in its own
    // sequence number, counted from 1 with the header included.
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }
    // The fine of 2 % on 150.00 goes in cents.
    EXPECT_EQ(lines[1].mid(357, 10), QStringLiteral("0000000300"));
    // "Do not protest" (07) goes in the file and into the title of each title without a
    // protest; the second, protested 5 days after its due date, keeps its own instruction.
    EXPECT_EQ(lines[1].mid(156, 2), QStringLiteral("07"));
    EXPECT_EQ(lines[2].mid(156, 2), QStringLiteral("00"));
    EXPECT_EQ(lines[2].mid(391, 2), QStringLiteral("05"));
    EXPECT_EQ(lines[3].mid(156, 2), QStringLiteral("07"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->Instrucao1(), QStringLiteral("07"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->Instrucao1(), QString());
    EXPECT_EQ(boleto.ListadeBoletos()[2]->Instrucao1(), QStringLiteral("07"));
    // A second file of the same titles is the same.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")), written);

    // Titles the bank numbers go without a number; a short convênio makes records of type 1.
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    boleto.Cedente()->Convenio = QStringLiteral("123456");
    for (const auto &t : boleto.ListadeBoletos())
        t->setCarteira(QStringLiteral("CR"));
    // The titles still hold numbers from the earlier writes, yet 63 to 73 must come out as ten
    // zeros and a blank, because the bank now issues them. Carteira CR is written as 12 at 107.
    const QStringList cr = records(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")));
    EXPECT_EQ(cr[1].left(1), QStringLiteral("1"));
    EXPECT_EQ(cr[1].mid(62, 11), QStringLiteral("0000000000 "));
    EXPECT_EQ(cr[1].mid(106, 2), QStringLiteral("12"));
}

TEST_F(CaixaSicob, Cnab400FineIsTheAmountInCents)
{
    // 358-367: value x percentage / 100, in cents like every amount of the record.
    //   12,34 at 2 %   = 0,2468  -> 0,25    -> 0000000025
    //   1.234,00 at 2 % = 24,68  -> 24,68   -> 0000002468
    //   99,99 at 2,5 % = 2,49975 -> 2,50    -> 0000000250
    //   no fine                              -> 0000000000
    struct Case
    {
        double valor;
        double percentual;
        const char *multa;
    };
    const Case cases[] = {
        {12.34, 2, "0000000025"},
        {1234.00, 2, "0000002468"},
        {99.99, 2.5, "0000000250"},
        {150.00, 0, "0000000000"},
    };
    for (const Case &c : cases) {
        // Without emptying the list the title of the previous case would stay first, and record 1
        // would show its fine instead of the current one.
        boleto.ListadeBoletos().Clear();
        TTucaTitulo &t = comNumero(QStringLiteral("SR"), QStringLiteral("1"), QDate(2025, 3, 10),
                                   c.valor);
        t.PercentualMulta() = c.percentual;
        const QStringList lines =
            records(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")));
        EXPECT_EQ(lines[1].mid(357, 10), QLatin1String(c.multa)) << c.valor << c.percentual;
    }
}

TEST_F(CaixaSicob, ThreeTitlesGiveTheCnab240Remittance)
{
    tresTitulosSR();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("caixasicob-remessa-240.rem")));
    const QStringList lines = records(written);
    // File header, batch header, three segments for each of three titles, then the two trailers.
    // The segments are numbered from 1 within the batch. The batch trailer counts its own records,
    // 9 + 2 = 11, and the file trailer all 13.
    ASSERT_EQ(lines.size(), 2 + 9 + 2);
    for (int i = 2; i < 11; ++i)
        EXPECT_EQ(lines[i].mid(8, 5), QString::number(i - 1).rightJustified(5, '0'));
    EXPECT_EQ(lines[11].mid(17, 6), QStringLiteral("000011"));
    EXPECT_EQ(lines[12].mid(23, 6), QStringLiteral("000013"));
    // The guarantor's kind is the guarantor's own, not the payer's.
    EXPECT_EQ(lines[6].mid(153, 1), QStringLiteral("2"));
    // Record 6 is the second segment of the second title. Changing the guarantor alone from
    // company to person must turn its position 154 from 2 to 1 while the payer stays as it was.
    boleto.ListadeBoletos()[1]->Sacado().SacadoAvalista().Pessoa = TTucaPessoa::pFisica;
    boleto.ListadeBoletos()[1]->Sacado().SacadoAvalista().CNPJCPF = QStringLiteral("12345678909");
    const QStringList outro =
        records(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")));
    EXPECT_EQ(outro[6].mid(153, 1), QStringLiteral("1"));
}

TEST_F(CaixaSicob, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    // Occurrence 77 is in no table, yet its title is kept with a general text, so that a return
    // never loses a title over an unknown code. The header and the record of type 9 add no title:
    // four details give four titles.
    lerRetorno({header400(), detalhe400(QStringLiteral("21"), QStringLiteral("SR"), QString()),
                detalhe400(QStringLiteral("02"), QStringLiteral("11"), QStringLiteral("09")),
                detalhe400(QStringLiteral("99"), QStringLiteral("SR"), QString()),
                detalhe400(QStringLiteral("77"), QStringLiteral("SR"), QString()),
                RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.Carteira(), QStringLiteral("SR"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("8200000001"));
    // The bank's own number shares position 63 with the end of SeuNumero.
    EXPECT_EQ(pago.SeuNumero(), QStringLiteral("SEU-123") + QString(17, ' ') + '0');
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.3));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 7));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 9));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("21-Liquidação"));

    const TTucaTitulo &baixa = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(baixa.OcorrenciaOriginal.Descricao(), QStringLiteral("02-Baixa Confirmada"));
    EXPECT_EQ(baixa.MotivoRejeicaoComando(), QStringList{QStringLiteral("09")});
    EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("09-Comandada Banco.")});

    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("99-Rejeição do Título"));
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("77-Ocorrência desconhecida"));

    // The same code read under the CNAB 240 tables.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // Code 2 is a confirmed write-off in CNAB 400, as the second title shows, but a confirmed
    // registration here. LayoutRemessa alone makes the difference, so it must match the layout of
    // the return when codes are translated.
    EXPECT_EQ(boleto.Banco()->CodOcorrenciaToTipo(2),
              TTucaTipoOcorrencia::toRetornoRegistroConfirmado);
}

TEST_F(CaixaSicob, Cnab400ReturnOfAnotherPayeeIsRefusedAndOfThePayeeGivesItsData)
{
    const QStringList file{header400(QStringLiteral("4321")),
                           detalhe400(QStringLiteral("21"), QStringLiteral("SR"), QString()),
                           RecordText(400).at(1, QStringLiteral("9"))};
    TTucaCedente &c = *boleto.Cedente();
    // The message shows the agency padded to five digits, 04321, although the header carries four.
    EXPECT_EQ(errorOf([&] { lerRetorno(file); }),
              QStringLiteral("Agencia: 04321 \\ Conta: 00012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    // A refused file changes nothing of the payee.
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("12345678901"));
    EXPECT_EQ(c.Nome, QStringLiteral("Loja Exemplo Ltda"));

    // A file of the payee's agency and account gives the payee its name, digits and code
    // (header 47-76, 31, 40 and 150-156), whether or not the payee is taken from the file.
    c.AgenciaDigito = QStringLiteral("9");
    // Both digits are set to values the file contradicts, so the later assertions prove that they
    // were written. It also shows that the digits and the payee code play no part in the match:
    // they differ from the header and the file is still accepted.
    c.ContaDigito = QStringLiteral("9");
    lerRetorno({header400(), RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("01234"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("5"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00012345"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("4567890"));
    EXPECT_EQ(c.Convenio, QStringLiteral("1234567")); // the file has none

    // Taken from the file, the payee is the file's whatever its agency and account.
    boleto.LeCedenteRetorno = true;
    lerRetorno(file);
    EXPECT_EQ(c.Agencia(), QStringLiteral("04321"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("4567890"));
}

TEST_F(CaixaSicob, Cnab240ReturnGivesThePayeesKindOfPersonWhetherOrNotThePayeeIsTaken)
{
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    TTucaCedente &c = *boleto.Cedente();
    // The batch header's 18: 1 a person (its CPF at 23-33), else a company (its CNPJ at 19-33).
    // Without taking the payee, the file's document must be the payee's, or none.
    struct Case
    {
        const char *tipoEDocumento;
        bool leCedente;
        TTucaPessoa esperado;
        const char *nome;
    };
    const Case cases[] = {
        {"1               ", false, TTucaPessoa::pFisica, "Loja Exemplo Ltda"},
        {"2011222333000181", false, TTucaPessoa::pJuridica, "Loja Exemplo Ltda"},
        {"1000012345678909", true, TTucaPessoa::pFisica, "LOJA EXEMPLO LTDA"},
    };
    for (const Case &k : cases) {
        // The payee starts each case with the opposite kind, so an unchanged field cannot pass for
        // a correct one. The name is put back too, because the case that takes the payee replaces
        // it. That case stays last, as the company case depends on the payee still having its own
        // document.
        c.TipoInscricao = k.esperado == TTucaPessoa::pFisica ? TTucaPessoa::pJuridica
                                                             : TTucaPessoa::pFisica;
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        boleto.LeCedenteRetorno = k.leCedente;
        QString lote = lote240();
        lote.replace(17, 16, QLatin1String(k.tipoEDocumento));
        lerRetorno({header240(), lote, trailer240()});
        EXPECT_EQ(c.TipoInscricao, k.esperado) << k.tipoEDocumento;
        EXPECT_EQ(c.Nome, QLatin1String(k.nome)) << k.tipoEDocumento;
    }
}

TEST_F(CaixaSicob, Cnab240ReturnReadsSegmentsTAndU)
{
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // Segment U opens no title but completes the T before it, so three T segments and one U give
    // three titles. The second and third have no U and serve only for their motives.
    lerRetorno({header240(), lote240(), segmentoT(QStringLiteral("06"), QStringLiteral("04")),
                segmentoU(), segmentoT(QStringLiteral("03"), QStringLiteral("  ")),
                segmentoT(QStringLiteral("03"), QStringLiteral("60")), trailer240()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("8200000001"));
    EXPECT_EQ(pago.SeuNumero(), QStringLiteral("SEU-123    "));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("04-Compensação Eletrônica.")});

    // Blank motive positions are kept as read, with no text.
    const TTucaTitulo &branco = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(branco.MotivoRejeicaoComando(), QStringList{QStringLiteral("  ")});
    EXPECT_EQ(branco.DescricaoMotivoRejeicaoComando(), QStringList{QString()});
    EXPECT_TRUE(boleto.ListadeBoletos()[2]->DescricaoMotivoRejeicaoComando().first().startsWith(
        QStringLiteral("60-Movimento para título não cadastrado.")));

    boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    EXPECT_EQ(errorOf([&] {
                  // The lines go straight to the bank's reader, so the name set above serves just
                  // for the message. It is joined to the text without a space, and the assertion
                  // compares this exactly.
                  boleto.Banco()->LerRetorno240({header240(QStringLiteral("047")), lote240(),
                                                 trailer240()});
              }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Caixa Economica Federal"));
}

} // namespace
