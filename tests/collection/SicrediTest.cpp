/*
 * Checks the Sicredi side (bank code 748) of a billing library in both directions: the remittance
 * files it writes and the return files it reads, in CNAB 400 and CNAB 240. Tests build titles and
 * compare barcodes, record slices or whole files with known output, or assemble return records by
 * position and check the titles read from them. They share the boleto object, whose payee, layout,
 * clock and title list carry over between the steps of a test, so statement order matters. Record
 * builders count positions from 1, while mid() slices count from 0.
 */
#include "CollectionFixture.h"

#include <QDir>

namespace {

// GoogleTest builds a new fixture object for each test, so a payee changed in one test does not
// reach the next. The return record builders are static because they depend on their arguments
// alone, while the remittance helpers work on the inherited boleto.
class Sicredi : public CollectionTest
{
protected:
    // The bank is chosen first and the payee filled in afterwards. Together with agency 1234 these
    // values form the key that the check digit of the nosso número is computed over, so changing
    // one of them invalidates expected barcodes and the remittance fixtures.
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobSicred);
        boleto.Cedente()->CodigoCedente = QStringLiteral("40721");
        // The agency digit field holds the two-digit post here. It is printed between cooperative
        // and payee, as in 1234.05.40721, and takes the same place in the barcode.
        boleto.Cedente()->AgenciaDigito = QStringLiteral("05");
    }

    // The three titles of the remittance fixtures: a registration with interest, fine, a
    // message and an informative line; one with discount, abatement, protest, a guarantor
    // and five informative lines; and a write-off.
    void tresTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 11);
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2025, 3, 11);
        a.Mensagem() = QStringList{QStringLiteral("Nao receber apos 30 dias")};
        a.Informativo() = QStringList{QStringLiteral("Pagavel em qualquer agencia")};
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        // The accents in this name and in São Paulo make the byte-for-byte comparisons cover how
        // such letters are turned into file bytes.
        a.Sacado().NomeSacado = QStringLiteral("José da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("São Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("DMI");
        b.Aceite = TTucaAceiteTitulo::atSim;
        // Five days after the due date of 20 March, which is above the three days that the CNAB
        // 400 record needs before it carries a protest instruction.
        b.setDataProtesto(QDate(2025, 3, 25));
        b.ValorDesconto = Currency::fromDouble(10);
        // Kept different from the due date on purpose of the CNAB 240 test: with 15 March here and
        // 20 March there, a writer that used the wrong date would be noticed.
        b.DataDesconto() = QDate(2025, 3, 15);
        b.TipoDesconto = TTucaTipoDesconto::tdValorFixoAteDataInformada;
        b.ValorAbatimento = Currency::fromDouble(5);
        b.Mensagem() = QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2")};
        // A CNAB 400 informative record holds four lines, so five lines force a second record for
        // this title.
        for (int i = 1; i <= 5; ++i)
            b.Informativo() << QStringLiteral("Info %1").arg(i);
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        // The guarantor needs its state (UF) as well as the other address data, because without it
        // the CNAB 400 writer leaves the guarantor record out.
        TTucaSacadoAvalista &g = b.Sacado().SacadoAvalista();
        g.Pessoa = TTucaPessoa::pJuridica;
        g.NomeAvalista = QStringLiteral("Avalista Ltda");
        g.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        g.Logradouro = QStringLiteral("Rua A");
        g.Numero = QStringLiteral("1");
        g.Bairro = QStringLiteral("Centro");
        g.Cidade = QStringLiteral("Porto Alegre");
        g.UF = QStringLiteral("RS");
        g.CEP = QStringLiteral("90000-000");

        TTucaTitulo &c = titulo(QStringLiteral("000125"), QDate(2025, 3, 25), 50.50);
        c.setNossoNumero(QStringLiteral("3"));
        // A write-off instruction instead of a registration. The title has no address, informative
        // lines or guarantor, so in CNAB 400 it takes a single record.
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        c.Sacado().CNPJCPF = QStringLiteral("98765432100");
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
    }

    // Generates the remittance for the titles now in the list and returns its bytes. Layout and
    // name must be set before GerarRemessa, which reads both. The explicit name makes a second
    // call write the same file again instead of moving on to the next free extension.
    QByteArray escrever(TTucaLayoutRemessa layout, const QString &nome)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = nome;
        // The file number stays at 7, so two calls over unchanged titles can be compared byte for
        // byte.
        return readFile(boleto.GerarRemessa(7));
    }

    // The CNAB 400 records of one title.
    QStringList registros400(const TTucaTitulo &t)
    {
        boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
        QStringList lines;
        // The list starts empty and no header is written, so the title's first record is number 1
        // here, whereas in a whole file the header takes that number.
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines;
    }

    // Builds the header whose payee data the reader compares with its own: code 40721 at 27-31,
    // followed by the CNPJ at 32-45. The date at 95 is written year first, so 20250306 is 6 March
    // 2025, and 0000042 at 111 becomes file number 42.
    static QString cnab400Header()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("40721") + QStringLiteral("11222333000181"))
            .at(77, QStringLiteral("748SICREDI"))
            .at(95, QStringLiteral("20250306"))
            .at(111, QStringLiteral("0000042"));
    }

    // Builds one title record with fixed amounts and dates, leaving open what the tests vary.
    // Amounts are in cents without a separator, so 0000000015000 is 150.00 and 0000000000250 is
    // 2.50. The motives have ten characters, 319 to 328, room for five codes of two; a longer text
    // would run into the credit date at 329.
    static QString cnab400Detalhe(const QString &carteira, const QString &ocorrencia,
                                  const QString &nossoNumero, const QString &motivos)
    {
        // Three fields lie side by side: the occurrence at 109-110, its date as day, month and
        // two-digit year at 111-116, and the document number from 117. An occurrence code that is
        // not two characters long would shift the other two.
        return RecordText(400)
            .at(1, QStringLiteral("1"))
            .at(14, carteira)
            .at(48, nossoNumero)
            .at(109, ocorrencia + QStringLiteral("060325") + QStringLiteral("000123"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(175, QStringLiteral("C") + QStringLiteral("0000000000250")
                         + QStringLiteral("0000000000030"))
            .at(228, QStringLiteral("0000000000500"))
            .at(254, QStringLiteral("0000000015100") + QStringLiteral("0000000000100"))
            .at(319, motivos)
            .at(329, QStringLiteral("20250307"));
    }

    // Builds the file header that identifies bank and payee: agency 1234 from position 54, then
    // its digit and the account. The date follows the single character at 143 and is written day
    // first, so 06032025 is 6 March 2025; the file number 42 stands at 158.
    static QString cnab240Header()
    {
        return RecordText(240)
            .at(1, QStringLiteral("74800000"))
            .at(18, QStringLiteral("211222333000181"))
            .at(33, QStringLiteral("40721"))
            .at(54, QStringLiteral("1234") + QStringLiteral("5") + QStringLiteral("000000012345")
                        + QStringLiteral("6"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }

    // Builds the segment that names the title, its payer, its tariff and its occurrence. Paid
    // amounts and occurrence dates are not in it; they come from the U segment. Motives default to
    // none and start at 214, two characters each.
    static QString segmentoT(const QString &ocorrencia, const QString &motivos = QString())
    {
        // The nosso número fills 38-45 with eight digits, twelve blanks follow, and the 1 at
        // position 58 is what the reader gives as carteira. The document number starts right after
        // it at 59.
        return RecordText(240)
            .at(1, QStringLiteral("74800013"))
            .at(9, QStringLiteral("00001T ") + ocorrencia)
            .at(38, QStringLiteral("25200001") + QStringLiteral("            1") + "000123")
            .at(74, QStringLiteral("10032025") + QStringLiteral("000000000015000"))
            .at(133, QStringLiteral("1"))
            .at(138, QStringLiteral("12345678909") + QStringLiteral("Jose da Silva"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    }

    // Builds the segment that completes the T before it with amounts and dates. The interest of
    // 1.00 is at 18, the paid 151.00 at 78 and the received 150.00 at 93. The credit date follows
    // the occurrence date, and eight blanks there mean that the bank gave none.
    static QString segmentoU(const QString &credito)
    {
        // The occurrence code here stays 06 even when the segment follows a T with code 28. The
        // titles read keep the code of their T segment, so this one does not decide the
        // occurrence.
        return RecordText(240)
            .at(1, QStringLiteral("74800013"))
            .at(9, QStringLiteral("00002U 06"))
            .at(18, QStringLiteral("000000000000100"))
            .at(78, QStringLiteral("000000000015100") + QStringLiteral("000000000015000"))
            .at(138, QStringLiteral("06032025") + credito);
    }
};

// Follows one number through its forms: the stored text, the check digit, and the printed field
// made of year, generation code, sequence and digit.
TEST_F(Sicredi, NossoNumeroCarriesYearGenerationCodeSequenceAndDigit)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    // The setter pads to eight digits, but the printed field uses the last five: 00000001 becomes
    // 00001 behind year 25 and code 2.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000001"));
    // Modulo 11 over cooperative 1234, post 05, payee 40721, year 25, code 2 and 00001.
    EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QStringLiteral("0"));
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("25/200001-0"));
    t.setCodigoGeracao(QStringLiteral("3"));
    // The year comes from the document date. The due date stays in 2025, yet the field below
    // begins with 24.
    t.DataDocumento() = QDate(2024, 12, 30);
    t.setNossoNumero(QStringLiteral("12345"));
    // The same weights now add up to 268, the remainder is 4, and 11 - 4 gives the digit 7.
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("24/312345-7"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234.05.40721"));
    // Generation code 1 is refused in the setter, so the error appears before a number is composed
    // with it.
    EXPECT_EQ(errorOf([&] { t.setCodigoGeracao(QStringLiteral("1")); }),
              QStringLiteral("Código de Geração Inválido!"));
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("123456789")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
}

// The due date is stored in the barcode as a four-digit factor. It reaches 9999 on 21 February
// 2025 and starts again at 1000 on the next day, so 10 March 2025, sixteen days later, is 1016.
// The cases lie on both sides of that jump.
TEST_F(Sicredi, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *modalidade;
        const char *barras;
        const char *linha;
    };
    // The first barcode splits into 748, currency 9, check digit 7, factor 9999, amount 0000015000
    // and a free field of 25 digits. That field holds modality 1, a fixed 1, the nosso número
    // 252000010, then 1234, 05, 40721, the digits 1 and 0, and a last check digit 9.
    const Case cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "", "74897999900000150001125200001012340540721109",
         "74891.12529 00001.012343 05407.211092 7 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, "1", "74892100000000150001125200002812340540721100",
         "74891.12529 00002.812345 05407.211001 2 10000000015000"},
        {QDate(2025, 3, 10), "123", 1234.56, " 3 ", "74894101600001234563125200123712340540721105",
         "74893.12525 00123.712341 05407.211050 4 10160000123456"},
        {QDate(2024, 12, 31), "99999", 0.01, "", "74899994700000000011125299999812340540721102",
         "74891.12529 99999.812342 05407.211027 9 99470000000001"},
    };
    for (const Case &c : cases) {
        // The modality supplies the first digit of the free field. Empty text gives 1, and the
        // blanks around 3 are dropped, as the third case shows.
        boleto.Cedente()->Modalidade = QString::fromLatin1(c.modalidade);
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        // The typeable line is derived from this barcode, so a mistake in the barcode makes both
        // comparisons fail.
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
}

// The name is the payee code, one character for the month and two digits for the day. March is 3,
// while October, November and December use O, N and D because 10 to 12 do not fit in one
// character.
TEST_F(Sicredi, RemittanceFilesAreNamedByPayeeMonthAndDayTenADay)
{
    const struct
    {
        QDate dia;
        const char *nome;
    } cases[] = {
        {QDate(2025, 3, 5), "40721305.crm"},
        {QDate(2025, 10, 31), "40721O31.crm"},
        {QDate(2025, 11, 5), "40721N05.crm"},
        {QDate(2025, 12, 1), "40721D01.crm"},
    };
    for (const auto &c : cases) {
        // Calculating a name does not create a file, so the cases do not take names from one
        // another and all end in .crm.
        boleto.setClock(QDateTime(c.dia, QTime(9, 0)));
        EXPECT_EQ(QFileInfo(boleto.Banco()->CalcularNomeArquivoRemessa()).fileName(),
                  QLatin1String(c.nome));
    }

    // Each name taken moves to the next: .rm2 to .rm9, then .rm0, and no eleventh.
    boleto.setClock(QDateTime(QDate(2025, 11, 5), QTime(9, 0)));
    // GerarRemessa needs a title to write. From here on files really are created, and the ones
    // already in the directory decide the next extension.
    titulo(QStringLiteral("1"), QDate(2025, 11, 20), 10).setNossoNumero(QStringLiteral("1"));
    QStringList nomes;
    for (int i = 0; i < 10; ++i)
        nomes << QFileInfo(boleto.GerarRemessa(i + 1)).fileName();
    EXPECT_EQ(nomes, (QStringList{"40721N05.crm", "40721N05.rm2", "40721N05.rm3", "40721N05.rm4",
                                  "40721N05.rm5", "40721N05.rm6", "40721N05.rm7", "40721N05.rm8",
                                  "40721N05.rm9", "40721N05.rm0"}));
    // The ten names of the day now exist, so the next request fails instead of overwriting one of
    // them.
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(11); }),
              QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));

    // An explicit name skips the daily scheme: it is joined to the remittance directory and
    // returned even though the ten automatic names are used up.
    boleto.NomeArqRemessa = QStringLiteral("minha.rem");
    EXPECT_EQ(boleto.Banco()->CalcularNomeArquivoRemessa(),
              dir.filePath(QStringLiteral("minha.rem")));
}

// Besides the fixture comparison, checks the structure, so that a failure shows whether a record,
// a length or a number went wrong.
TEST_F(Sicredi, ThreeTitlesGiveTheCnab400RemittanceByteForByte)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("sicredi-remessa-400.rem")));
    const QStringList lines = records(written);
    // Header and trailer make two records. The first title adds a detail and one informative
    // record, the second a detail, two informative records and a guarantor, and the write-off one
    // detail: 2 + 2 + 4 + 1 = 9.
    ASSERT_EQ(lines.size(), 9);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        // The last six characters number the records of the whole file from 1, with the header as
        // 000001.
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }

    // The bank's letters go in the file only: the titles keep their kind and interest code,
    // and a second file is the same.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c400, QStringLiteral("c400.rem")), written);
    EXPECT_EQ(boleto.ListadeBoletos()[1]->EspecieDoc, QStringLiteral("DMI"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->CodigoMora(), QString());
}

// Modality 3 selects the type C record, where several fields stay blank or zero even though the
// title has the data. Protest date and abatement are set on purpose, so that the checks show them
// being left out.
TEST_F(Sicredi, Cnab400TypeCRecordLeavesOutRegistrationProtestAndRebate)
{
    boleto.Cedente()->Modalidade = QStringLiteral("3");
    TTucaTitulo &t = titulo(QStringLiteral("000126"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    t.setDataProtesto(QDate(2025, 3, 20));
    t.ValorAbatimento = Currency::fromDouble(5);
    t.Sacado().Cidade = QStringLiteral("Gramado");
    t.Sacado().UF = QStringLiteral("RS");
    const QString r = registros400(t).first();
    EXPECT_EQ(r.left(4), QStringLiteral("1C A"));
    EXPECT_EQ(r.mid(56, 14), QStringLiteral(" B            "));
    EXPECT_EQ(r.mid(73, 1), QStringLiteral(" "));
    // Positions 157-160 hold the protest instruction and its days. They are blank for type C,
    // whereas a type A record without protest has 0000 there.
    EXPECT_EQ(r.mid(149, 1) + r.mid(156, 4), QStringLiteral("     "));
    EXPECT_EQ(r.mid(192, 26), QString(26, '0'));
    EXPECT_EQ(r.mid(219, 1), QStringLiteral(" "));
    // City in 25 characters, state in 2 and then five zeros, 32 in all. The city is turned into
    // capitals on the way.
    EXPECT_EQ(r.mid(334, 32), QStringLiteral("GRAMADO                  RS00000"));

    boleto.Cedente()->Modalidade.clear(); // empty is a type A record
    EXPECT_EQ(registros400(t).first().left(4), QStringLiteral("1AAA"));

    // Interest code 1 is not one of the bank's letters: the record says A, the title keeps 1.
    t.setCodigoMora(QStringLiteral("1"));
    EXPECT_EQ(registros400(t).first().mid(18, 1), QStringLiteral("A"));
    EXPECT_EQ(t.CodigoMora(), QStringLiteral("1"));
}

// Covers two limits of the CNAB 400 writer, each from both sides: the shortest protest term, and
// the number of informative lines a title can carry.
TEST_F(Sicredi, Cnab400ProtestNeedsThreeDaysAndInformativeLinesStopAtEight)
{
    TTucaTitulo &t = titulo(QStringLiteral("000126"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    // Two days after the due date of 10 March is below the minimum, and the instruction is written
    // as zeros without an error. One day more gives 0603: instruction 06 with 03 days.
    t.setDataProtesto(QDate(2025, 3, 12));
    EXPECT_EQ(registros400(t).first().mid(156, 4), QStringLiteral("0000"));
    t.setDataProtesto(QDate(2025, 3, 13));
    EXPECT_EQ(registros400(t).first().mid(156, 4), QStringLiteral("0603"));

    for (int i = 1; i <= 9; ++i)
        t.Informativo() << QStringLiteral("Linha %1").arg(i);
    t.Sacado().SacadoAvalista().NomeAvalista = QStringLiteral("Avalista");
    t.Sacado().SacadoAvalista().CNPJCPF = QStringLiteral("12345678909");
    t.Sacado().SacadoAvalista().Logradouro = QStringLiteral("Rua B");
    t.Sacado().SacadoAvalista().CEP = QStringLiteral("90000000");
    t.Sacado().SacadoAvalista().Cidade = QStringLiteral("Canoas");
    const QStringList lines = registros400(t); // no UF: no guarantor record
    // Eight of the nine lines fill two records of four. With the detail that makes three, and the
    // ninth line is dropped silently.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].left(19), QStringLiteral("5E40721000126     A"));
    // The second informative record continues the numbering, so its first slot begins with 05
    // after the type letter A.
    EXPECT_EQ(lines[2].mid(18, 3), QStringLiteral("A05"));
    // A slot is a two-digit number plus 80 characters of text, 82 in all. The fourth one starts at
    // 19 + 3 * 82 = 265, counted from 0.
    EXPECT_EQ(lines[2].mid(265, 82).trimmed(), QStringLiteral("08LINHA 8"));
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("LINHA 9")));
    EXPECT_EQ(lines[2].right(6), QStringLiteral("000003"));

    // The state was the last missing piece. The guarantor record now appears at the end and refers
    // to the title by its nosso número 252000010.
    t.Sacado().SacadoAvalista().UF = QStringLiteral("RS");
    EXPECT_EQ(registros400(t).last().left(16), QStringLiteral("6      252000010"));
}

// The nine segments lie between two headers and two trailers. Writing the file twice shows that
// generating it leaves nothing in the titles that would change the next one.
TEST_F(Sicredi, ThreeTitlesGiveTheCnab240RemittanceWithTheDiscountDate)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("sicredi-remessa-240.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 2 + 9 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    EXPECT_EQ(lines[5].mid(8, 6), QStringLiteral("00004P")); // the second title
    // The discount goes with its own limit date, not the due date.
    EXPECT_EQ(lines[5].mid(141, 9), QStringLiteral("115032025"));
    // The batch trailer counts its own header and trailer with the nine segments, giving 11. The
    // file trailer below also counts the two outer records, giving 13.
    EXPECT_EQ(lines[11].mid(17, 6), QStringLiteral("000011"));
    EXPECT_EQ(lines[12].mid(23, 6), QStringLiteral("000013"));
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("c240.rem")), written);
}

// The lambda writes the title again at every call, so each check sees the changes made just before
// it.
TEST_F(Sicredi, Cnab240InterestCodeAndDiscountWithoutDate)
{
    TTucaTitulo &t = titulo(QStringLiteral("000126"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // The bank returns the segments of the title as one text. Its first 240 characters are the P
    // segment, which holds the interest and discount fields.
    const auto p = [&] { return boleto.Banco()->GerarRegistroTransacao240(t).left(240); };
    // Without interest the code is 3. An amount of interest turns it into 1, and a code set on the
    // title takes precedence over that choice.
    EXPECT_EQ(p().mid(117, 1), QStringLiteral("3"));
    t.ValorMoraJuros = Currency::fromDouble(0.1);
    EXPECT_EQ(p().mid(117, 1), QStringLiteral("1"));
    t.setCodigoMora(QStringLiteral("2"));
    EXPECT_EQ(p().mid(117, 1), QStringLiteral("2"));
    // A discount without a limit date lasts until the due date.
    t.ValorDesconto = Currency::fromDouble(1);
    t.TipoDesconto = TTucaTipoDesconto::tdPercentualAteDataInformada;
    // Code 2 stands for the percentage discount. Its date is 10 March, the due date, since the
    // title has no discount date.
    EXPECT_EQ(p().mid(141, 9), QStringLiteral("210032025"));
}

// Four details exercise different motive rules: several codes under carteira A, a single one under
// carteira C, the one-letter answer of occurrence 19, and a rejection because of the postal code.
TEST_F(Sicredi, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    lerRetorno({cnab400Header(),
                cnab400Detalhe(QStringLiteral("A"), QStringLiteral("06"),
                               QStringLiteral("252000010"), QStringLiteral("00X6  00H5")),
                cnab400Detalhe(QStringLiteral("C"), QStringLiteral("03"),
                               QStringLiteral("252000028999"), QStringLiteral("00A1")),
                QString(cnab400Detalhe(QStringLiteral("A"), QStringLiteral("19"),
                                       QStringLiteral("252000036"), QString()))
                    .replace(294, 1, QStringLiteral("A")),
                cnab400Detalhe(QStringLiteral("A"), QStringLiteral("24"),
                               QStringLiteral("252000044"), QStringLiteral("48")),
                RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    // Carteira A numbers have nine digits in the file, more than the usual limit of eight. After
    // reading, the limit must be back at 8 for titles entered later.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 8);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.Carteira(), QStringLiteral("A"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("252000010"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.SeuNumero(), pago.NumeroDocumento());
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("NP"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.3));
    EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(5));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    // The first motive always; later ones unless blank or 00.
    EXPECT_EQ(pago.MotivoRejeicaoComando(), (QStringList{"00", "X6", "H5"}));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              (QStringList{"00-Ocorrência aceita, liquidação normal",
                           "X6-Pago com cheque - bloqueado 24 horas",
                           "H5-Recebimento de liquidação fora da rede Sicredi - VLB inferior - "
                           "via compensação"}));

    // Carteira C: the nosso número at 48-56 only and one motive, even 00.
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.NossoNumero(), QStringLiteral("252000028"));
    EXPECT_EQ(recusado.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00 - Outros Motivos")});

    const TTucaTitulo &protesto = *boleto.ListadeBoletos()[2];
    // For occurrence 19 the motive is the single letter at position 295, not the two-character
    // field at 319, which is blank in this record.
    EXPECT_EQ(protesto.MotivoRejeicaoComando(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("A - Aceito")});

    const TTucaTitulo &cep = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(cep.OcorrenciaOriginal.Descricao(),
              QStringLiteral("24-Entrada Rejeitada Por Cep Irregular"));
    EXPECT_EQ(cep.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("48-CEP irregular")});
}

// Refusals are checked together with what remains afterwards. The payee code is changed from step
// to step, so each part relies on the one before it.
TEST_F(Sicredi, Cnab400ReturnOfAnotherPayeeOrWithAnOverlongNumberIsRefused)
{
    boleto.Cedente()->CodigoCedente = QStringLiteral("40722");
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab400Header(), RecordText(400).at(1, QStringLiteral("9"))}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // The file writes the code with zeros on the left; the payee's is the same number.
    boleto.Cedente()->CodigoCedente = QStringLiteral("0040721");
    lerRetorno({cnab400Header(), RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("0040721"));

    // Now the payee is taken from the file instead of being compared with it. The code loses its
    // leading zeros, and the CNPJ digits 11222333000181 are stored with punctuation.
    boleto.LeCedenteRetorno = true;
    lerRetorno({cnab400Header(), RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("40721"));
    EXPECT_EQ(boleto.Cedente()->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));

    EXPECT_EQ(errorOf([&] {
                  lerRetorno({cnab400Header(),
                              cnab400Detalhe(QStringLiteral("A"), QStringLiteral("06"),
                                             QStringLiteral("2520000101"), QString()),
                              RecordText(400).at(1, QStringLiteral("9"))});
              }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 9"));
    // The raised limit is restored even when the reading ends in an error, and the list is left
    // empty rather than partly filled.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// A T segment creates the title, and a U segment is consumed only if it is the very next record.
// The file has two T segments with their U and two without, followed by cut, foreign and
// mismatched files.
TEST_F(Sicredi, Cnab240ReturnTakesSegmentUOnlyWhenItFollows)
{
    // The credit date of the batch, 7 March, stands at 200 in the batch header and ends up in
    // DataCreditoLanc.
    const QString lote = RecordText(240).at(1, QStringLiteral("74800011R01")).at(200, "07032025");
    lerRetorno({cnab240Header(), lote, segmentoT(QStringLiteral("06"), QStringLiteral("01")),
                segmentoU(QStringLiteral("        ")),
                segmentoT(QStringLiteral("28"), QStringLiteral("03")),
                segmentoU(QStringLiteral("07032025")),
                segmentoT(QStringLiteral("03"), QStringLiteral("A4487 00  ")),
                segmentoT(QStringLiteral("02")),
                RecordText(240).at(1, QStringLiteral("74800015")).at(18, QStringLiteral("9")),
                RecordText(240).at(1, QStringLiteral("74899999"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("25200001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(pago.NumeroDocumento(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Sacado().Pessoa, TTucaPessoa::pFisica);
    EXPECT_EQ(pago.Sacado().CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(pago.Sacado().NomeSacado, QStringLiteral("Jose da Silva"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    // The blank date is filled with the occurrence date, 6 March, and not with the batch date of 7
    // March.
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6)); // left blank by the bank
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("01 - Por saldo")});

    // The tariff debit reaches the caller with its tariff, motive and date.
    const TTucaTitulo &tarifa = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(tarifa.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoDebitoTarifas);
    EXPECT_EQ(tarifa.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(tarifa.MotivoRejeicaoComando(), QStringList{QStringLiteral("03")});
    EXPECT_EQ(tarifa.DescricaoMotivoRejeicaoComando().size(), 1);
    EXPECT_EQ(tarifa.DataCredito, QDate(2025, 3, 7));

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[2];
    // The text is cut into A4, 48, "7 ", 00 and a blank pair. The third is trimmed to 7 and then
    // described as 07; the last two are dropped.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"A4", "48", "7"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"A4 - Sacado DDA", "48 - CEP inválido",
                           "07 - Agência/conta/DV inválido"}));
    // Followed by another T segment: no amounts or dates of its own.
    EXPECT_EQ(recusado.ValorPago, Currency());
    EXPECT_FALSE(recusado.DataOcorrencia.isValid());

    // Followed by the batch trailer, which is no U segment.
    const TTucaTitulo &ultimo = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(ultimo.OcorrenciaOriginal.Descricao(), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(ultimo.ValorPago, Currency());
    EXPECT_FALSE(ultimo.DataOcorrencia.isValid());

    // A cut line fails the whole reading, naming the line.
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({cnab240Header(), lote, segmentoT(QStringLiteral("06")).left(150),
                              RecordText(240).at(1, QStringLiteral("74899999"))});
              }),
              QStringLiteral("Linha 3 do arquivo de retorno: a linha tem 150 caracteres e "
                             "termina antes da posição 188."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // The header names agency 1234, so changing the payee's agency is enough for the reader to
    // refuse the file.
    boleto.Cedente()->setAgencia(QStringLiteral("4321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({cnab240Header(), lote, RecordText(240)}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 40721 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(errorOf([&] {
                  // The reader is called directly with bank code 341 where 748 is expected. The
                  // rest of that header is blank, yet the error is about the bank.
                  boleto.Banco()->LerRetorno240({RecordText(240).at(1, QStringLiteral("341")),
                                                 lote, RecordText(240)});
              }),
              QStringLiteral("\"ret.txt\" não é um arquivo de retorno do(a) SICREDI"));
}

// The selected layout decides which tables are used, for return codes too. Code 27, for instance,
// is a rejected write-off in CNAB 400 but a change by the payee in CNAB 240.
TEST_F(Sicredi, OccurrenceAndMotiveTables)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(27), toRetornoBaixaRejeitada);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixado), QStringLiteral("09"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoInstrucaoRejeitada),
              QStringLiteral("32-Instrução Rejeitada"));
    // An occurrence the bank does not report is not described as an entry.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoChequeDevolvido), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoChequeDevolvido), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(45), toRemessaNegativacaoSerasa);

    // The motive slot for texts ("A4", "07").
    const auto motivo = [&b](TTucaTipoOcorrencia tipo, const char *codigo) {
        // Goes to the bank class directly because this overload takes text. The one on the
        // selector takes a number and could not express codes such as A4.
        return b.BancoClass()->CodMotivoRejeicaoToDescricao(tipo, QString::fromLatin1(codigo));
    };
    // A single digit is padded to two, so 7 is looked up as 07. The occurrence selects the table:
    // the same code has a text of its own for a rejected instruction and the general one here.
    EXPECT_EQ(motivo(toRetornoRegistroRecusado, "7"), QStringLiteral("07 - Outros Motivos"));
    EXPECT_EQ(motivo(toRetornoInstrucaoRejeitada, "7"),
              QStringLiteral("07-Cooperativa/agência/conta/dígito inválidos"));
    EXPECT_EQ(motivo(toRetornoDebitoTarifas, "F5"),
              QStringLiteral("F5-Tarifa de entrada na rede SICREDI"));
    // Letters are compared exactly. F5 is in the table, but f5 gets the general text.
    EXPECT_EQ(motivo(toRetornoDebitoTarifas, "f5"), QStringLiteral("f5 - Outros Motivos"));
    EXPECT_EQ(motivo(toRetornoExclusaoNegativacaoRejeitada, "S2"),
              QStringLiteral("S2 - Motivos não identificados"));
    EXPECT_EQ(motivo(toRetornoChequeDevolvido, "01"),
              QStringLiteral("01 - Motivos não identificados"));
    EXPECT_EQ(motivo(toRetornoRecebimentoInstrucaoProtestar, "D"), QStringLiteral("D-Desprezado"));
    // The selector's numeric motive reaches the same table.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitaCEPIrregular, 48),
              QStringLiteral("48-CEP irregular"));

    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(27), toRetornoAlteracaoUsoCedente);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixaRejeitada), QStringLiteral("36"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixadoInstAgencia),
              QStringLiteral("10-Baixado Conforme Instruções da Cooperativa de Crédito"));
    // Motive 14 means protested for a write-off and has no text of its own for a payment, which
    // the check for toRetornoLiquidado shows.
    EXPECT_EQ(motivo(toRetornoBaixado, "14"), QStringLiteral("14 - Protestado"));
    EXPECT_EQ(motivo(toRetornoBaixado, "30"),
              QStringLiteral("30 - Liquidação no guichê de caixa em cheque"));
    EXPECT_EQ(motivo(toRetornoLiquidado, "14"), QStringLiteral("14 - Outros motivos"));
    EXPECT_EQ(motivo(toRetornoDebitoTarifas, "7"), QStringLiteral("07 - Outros motivos"));
    EXPECT_EQ(motivo(toRetornoRegistroRecusado, "A5"),
              QStringLiteral("A5 - Registro Rejeitado – Título já Liquidado"));
}

} // namespace
