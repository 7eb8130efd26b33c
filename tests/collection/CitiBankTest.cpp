/*
 * Checks what the Citibank layout prints, encodes and sends: the nosso número and payee fields,
 * the barcode with its typeable line, and the segments and totals of a CNAB 240 remittance. SetUp
 * picks the bank; a test then adds titles with titulo or tresTitulos and hands them to
 * boleto.Banco(). Payee and titles are changed between calls, and the next call has to show the
 * change. Expected values are literals or a stored file.
 */
#include "CooperativasFixture.h"

namespace {

class CitiBank : public CooperativaTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobCitiBank); }

    // Splits one title's detail records at CR LF: [0] is the first segment, [1] the second. The
    // offsets the tests give to mid() are zero-based, one less than the position in the record.
    QStringList segmentos(const TTucaTitulo &t)
    {
        return boleto.Banco()->GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"));
    }
};

TEST_F(CitiBank, NossoNumeroDigitAndPrintedFields)
{
    // Modulo 11 with weights 2 to 9 from the right: "1" gives 1*2 = 2 and 11 - 2 = 9. The
    // eleven-digit number sums to 254, remainder 1, and the resulting 10 is written as 0.
    const struct
    {
        const char *nossoNumero;
        const char *digito;
    } cases[] = {{"1", "9"}, {"2", "7"}, {"3", "5"}, {"12345678901", "0"}};
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito));
    }
    // The loop added four titles; the first one has number 1, hence the digit 9 below.
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("00000000001-9"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t),
              QStringLiteral("01234-5/000000012345-6"));
    // A blank digit and an empty one are both left out together with their hyphen.
    boleto.Cedente()->AgenciaDigito = QStringLiteral(" ");
    boleto.Cedente()->ContaDigito.clear();
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("01234/000000012345"));
}

TEST_F(CitiBank, BarcodeCarriesCarteiraCosmosAccountAndNossoNumero)
{
    boleto.Cedente()->setConta(QStringLiteral("12345678"));
    boleto.Cedente()->ContaDigito = QStringLiteral("9");
    // The barcode is 745, 9, the check digit, the due-date factor, ten digits of cents, then 3,
    // carteira 112, account with digit 123456789, and the nosso número in eleven digits plus its
    // own digit. The factor is 9999 on 21 February 2025 and restarts at 1000 the next day, so 10
    // March, 16 days later, gives 1016.
    const struct
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "74597999900000150003112123456789000000000019",
         "74593.11218 23456.789009 00000.000190 7 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, "74593100000000150003112123456789000000000027",
         "74593.11218 23456.789009 00000.000273 3 10000000015000"},
        {QDate(2025, 3, 10), "12345678901", 1234.56, "74591101600001234563112123456789123456789010",
         "74593.11218 23456.789124 34567.890107 1 10160000123456"},
        {QDate(2024, 12, 31), "42", 0.01, "74592994700000000013112123456789000000000426",
         "74593.11218 23456.789009 00000.004267 2 99470000000001"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QStringLiteral("112"));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.nossoNumero;
    }

    // An account that does not fit the Cosmos account's ten digits is refused, not cut.
    boleto.Cedente()->setConta(QStringLiteral("123456789012"));
    EXPECT_TRUE(errorOf([&] { barras(*boleto.ListadeBoletos()[0]); })
                    .startsWith(QStringLiteral("O campo \"Conta Cosmos\"")));
}

TEST_F(CitiBank, ThreeTitlesGiveTheRemittanceAndEachFileItsOwnTotal)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("citi.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("citibank-remessa-240.rem")));
    const QStringList lines = records(written);
    // File and batch header, two segments for each of the three titles, batch and file trailer: 2
    // + 6 + 2.
    ASSERT_EQ(lines.size(), 10);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // Batch: 8 records, 3 titles, 1,435.06.
    EXPECT_EQ(lines[8].mid(17, 29), QStringLiteral("00000800000300000000000143506"));
    // A second file of the same layout object does not add the first one's total.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("citi.rem")), written);
}

TEST_F(CitiBank, SegmentCodesFollowTheTitle)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    const struct
    {
        const char *especie;
        const char *codigo;
    } especies[] = {{"DM", "03"}, {"dmi", "03"}, {"NP", "99"}};
    for (const auto &e : especies) {
        t.EspecieDoc = QString::fromLatin1(e.especie);
        EXPECT_EQ(segmentos(t)[0].mid(106, 2), QLatin1String(e.codigo)) << e.especie;
    }

    // A protest on the due date is no protest; a write-off date after it asks for one.
    t.setDataProtesto(QDate(2025, 3, 10));
    // Protest code 3 with 00 days, then write-off code 2.
    EXPECT_EQ(segmentos(t)[0].mid(220, 4), QStringLiteral("3002"));
    t.setDataProtesto(QDate(2025, 3, 22));
    t.DataBaixa = QDate(2025, 4, 10);
    // Protest code 1 with the 12 days from 10 to 22 March, then write-off code 1.
    EXPECT_EQ(segmentos(t)[0].mid(220, 4), QStringLiteral("1121"));

    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    EXPECT_EQ(segmentos(t)[0].mid(60, 1), QStringLiteral("1"));

    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaSustarProtesto;
    EXPECT_EQ(segmentos(t)[1].mid(15, 2), QStringLiteral("11"));

    // A guarantor's CPF goes as a number, zeros in front.
    t.Sacado().SacadoAvalista().CNPJCPF = QStringLiteral("123.456.789-09");
    // The leading 1 is the kind of document; the CPF's eleven digits are filled up to fifteen.
    EXPECT_EQ(segmentos(t)[1].mid(153, 16), QStringLiteral("1000012345678909"));
}

TEST_F(CitiBank, HasNoReturnReader)
{
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno240({QString(240, ' ')}); }),
              QStringLiteral("Função LerRetorno240 não implementada  para o banco CITIBANK"));
}

} // namespace
