/*
 * Pins down what the collection code writes for one bank: the nosso número with its check digit,
 * the barcode with its typeable line, and the CNAB 400 remittance. The fixture selects the bank,
 * titulo01 prepares a title of carteira 1, and escrever generates the file and returns its bytes.
 * Records are then cut by position, from 0 in the code and from 1 in the comments. CNAB 240 and
 * both return layouts end in an error for this bank.
 */
#include "CollectionFixture.h"

namespace {

using enum TTucaTipoOcorrencia;

class Mercantil : public CollectionTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobBancoMercantil); }

    TTucaTitulo &titulo01(const QString &documento, const QString &nossoNumero,
                          const QDate &vencimento, double valor)
    {
        TTucaTitulo &t = titulo(documento, vencimento, valor);
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // The two titles fill different fields: the first has a fine and interest for a natural
    // person, the second asks for a baixa and carries a discount, an acceptance and a guarantor.
    // Changing either one changes the bytes compared with the stored remittance.
    void doisTitulos()
    {
        TTucaTitulo &a = titulo01(QStringLiteral("000123"), QStringLiteral("45"),
                                  QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        a.PercentualMulta() = 2;
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.Instrucao1() = QStringLiteral("06");
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo01(QStringLiteral("000124"), QStringLiteral("46"),
                                  QDate(2025, 3, 20), 1234.56);
        b.setSeuNumero(QStringLiteral("124"));
        b.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        b.Aceite = TTucaAceiteTitulo::atSim;
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        b.Sacado().setAvalista(QStringLiteral("Garantidora SA"));
    }

    QByteArray escrever(TTucaLayoutRemessa layout)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = QStringLiteral("mercantil.rem");
        return readFile(boleto.GerarRemessa(7));
    }
};

TEST_F(Mercantil, NossoNumeroComposesAgencyModalityCarteiraAndDigit)
{
    struct Case
    {
        const char *modalidade;
        const char *agencia;
        const char *campo;
        const char *dv;
    };
    // The digit is modulo 11 over agency, modality, carteira and number, with weights 2 to 9 from
    // the right. For 1234 22 01 000045 the sum is 90, the remainder 2 and the digit 9; modality 23
    // adds 2, so the remainder is 4 and the digit 7. Agency 0123 gives 68, which also leaves 2,
    // hence 9 again. An empty or one-digit modality is replaced by 22.
    const Case cases[] = {
        {"", "1234", "22010000459", "9"},
        {" 23 ", "1234", "23010000457", "7"}, // blanks around it are not part of it
        {"5", "123", "22010000459", "9"},     // the agency is 0123
    };
    for (const Case &c : cases) {
        boleto.Cedente()->Modalidade = QString::fromLatin1(c.modalidade);
        boleto.Cedente()->setAgencia(QString::fromLatin1(c.agencia));
        TTucaTitulo &t = titulo01(QStringLiteral("1"), QStringLiteral("45"), QDate(2025, 3, 10), 1);
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv)) << c.agencia;
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
    }
    // The payee keeps the agency of the last case, 123, which is shown here as 0123.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("0123-5/4567890"));
}

TEST_F(Mercantil, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        const char *nn;
        QDate vencimento;
        double valor;
        double desconto;
        const char *barras;
        const char *linha;
    };
    // The barcode is 389, currency 9, the check digit, four digits of due-date factor, ten of
    // amount and 25 of free field. In the first case the modulo 11 sum over the other 43 digits is
    // 634, which leaves 7 and gives the digit 4. The factor reaches 9999 on 21/02/2025 and starts
    // again at 1000 the next day, so 10/03/2025 is 1016.
    const Case cases[] = {
        {"45", QDate(2025, 3, 10), 150.00, 0, "38994101600000150001234220100004590045678900",
         "38991.23420 20100.004595 00456.789007 4 10160000015000"},
        {"46", QDate(2025, 2, 21), 1234.56, 10, "38995999900001234561234220100004670045678902",
         "38991.23420 20100.004678 00456.789023 5 99990000123456"},
        {"46", QDate(2025, 2, 22), 1234.56, 10, "38991100000001234561234220100004670045678902",
         "38991.23420 20100.004678 00456.789023 1 10000000123456"},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = titulo01(QStringLiteral("1"), QString::fromLatin1(c.nn), c.vencimento,
                                  c.valor);
        // The discount does not lower the amount in the barcode, still 1234,56, but the last digit
        // is 2 with a discount and 0 without one.
        t.ValorDesconto = Currency::fromDouble(c.desconto);
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.vencimento.toString().toStdString();
        // The typeable line regroups the barcode: in the first case 3899 and 12342 form the first
        // group, whose modulo 10 sum of 50 gives its digit 0.
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
    EXPECT_EQ(boleto.Banco()->LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banco Mercantil"));
}

TEST_F(Mercantil, TheBarcodeAndTheFileCarryTheSamePayeeAndNossoNumero)
{
    // The payee's code 4567890 is the number 004567890 in the file (29-37) and in the barcode
    // (35-43); agency 0123, modality 22, carteira 01, nosso número 000045 and its digit are
    // the file's 63-77 and the barcode's 20-34.
    boleto.Cedente()->setAgencia(QStringLiteral("123"));
    TTucaTitulo &t = titulo01(QStringLiteral("000123"), QStringLiteral("45"), QDate(2025, 3, 10), 10);
    const QString barras = boleto.Banco()->MontarCodigoBarras(t);
    // Record 0 is the header, so record 1 is the detail of the first title.
    const QString d = records(escrever(TTucaLayoutRemessa::c400))[1];
    EXPECT_EQ(d.mid(28, 9), QStringLiteral("004567890"));
    EXPECT_EQ(barras.mid(34, 9), QStringLiteral("004567890"));
    EXPECT_EQ(d.mid(62, 15), QStringLiteral("012322010000459"));
    EXPECT_EQ(barras.mid(19, 15), QStringLiteral("012322010000459"));
}

TEST_F(Mercantil, TwoTitlesGiveTheCnab400RemittanceByteForByte)
{
    doisTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400);
    EXPECT_EQ(written, fixture(QStringLiteral("mercantil-remessa-400.rem")));
    for (const QString &r : records(written))
        EXPECT_EQ(r.size(), 400);
    // A second run gives the same bytes: the file is replaced, not extended, and the first run
    // leaves nothing in the titles that alters the next.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400), written);
}

TEST_F(Mercantil, Cnab400DetailWritesInstructionsAsNumbers)
{
    TTucaTitulo &t = titulo01(QStringLiteral("000123"), QStringLiteral("45"), QDate(2025, 3, 10), 10);
    // Instruction 5 is 05, as the account's screen sends it, not instruction 50.
    t.Instrucao1() = QStringLiteral("5");
    t.Instrucao2() = QStringLiteral("9");
    const QString d = records(escrever(TTucaLayoutRemessa::c400))[1];
    // After 16 zeros comes 110325, the day after the due date.
    EXPECT_EQ(d.mid(1, 22), QStringLiteral("0000000000000000110325")); // no fine, still a date
    EXPECT_EQ(d.mid(156, 4), QStringLiteral("0509"));
    EXPECT_EQ(d.mid(173, 6), QStringLiteral("000000")); // no discount date
    // The last six digits number the record within the file: the header is 1 and this detail
    // 000002.
    EXPECT_EQ(d.right(7), QStringLiteral("1000002"));
}

TEST_F(Mercantil, HasNoCnab240AndNoReturn)
{
    titulo01(QStringLiteral("000123"), QStringLiteral("45"), QDate(2025, 3, 10), 10);
    // The error comes before a file is created, as the next check shows.
    EXPECT_EQ(errorOf([&] { escrever(TTucaLayoutRemessa::c240); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco Banco "
                             "Mercantil"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("mercantil.rem"))));
    // A header of 400 characters with 389 at position 77 gets as far as LerRetorno400, and one of
    // 240 with 389 at position 1 as far as LerRetorno240; each message names the function reached.
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({RecordText(400)
                                  .at(1, QStringLiteral("02RETORNO"))
                                  .at(77, QStringLiteral("389")),
                              RecordText(400).at(1, QStringLiteral("9"))});
              }),
              QStringLiteral("Função LerRetorno400 não implementada  para o banco Banco "
                             "Mercantil"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({RecordText(240).at(1, QStringLiteral("389")).at(143, "2")});
              }),
              QStringLiteral("Função LerRetorno240 não implementada  para o banco Banco "
                             "Mercantil"));

    TTucaBanco &b = *boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(8), toRemessaAlterarNumeroControle);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(7), toRemessaRegistrar);
}

} // namespace
