/*
 * Checks what bank layouts share and the record builder beneath them. The BancoLayout tests set a
 * bank type on one boleto object and then ask the layout in force for factors, check digits, file
 * names or payee checks. The Cnab tests build small records straight from field tables and need no
 * boleto. Many refusals are compared as exact message texts, so rewording an error breaks tests
 * here.
 */
#include "CollectionFixture.h"
#include "collection/Cnab.h"

#include <QDir>

#include <limits>

namespace {

using enum TTucaTipoCobranca;

class BancoLayout : public CollectionTest
{
protected:
    // Looks the layout up at each call, because setTipoCobranca changes which layout the bank
    // uses; do not hold the reference across a bank change.
    TTucaBancoClass &layout() { return *boleto.Banco()->BancoClass(); }
};

// The factor is a day count in four digits. With 7 October 1997 as day zero, 3 July 2000 is 1000
// and 21 February 2025 is 9999; the next day returns to 1000, not 0000. So 10 March 2025, sixteen
// days after 22 February, gives 1016. A null date gives the same text as day zero.
TEST_F(BancoLayout, DueDateFactorCountsFromJuly2000AndStartsOverAfter9999)
{
    struct Case { QDate date; const char *factor; };
    const Case cases[] = {
        {QDate(), "0000"},
        {QDate(2000, 7, 3), "1000"},
        {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},
        {QDate(2025, 3, 10), "1016"},
        {QDate(1997, 10, 8), "0001"},
        {QDate(1997, 10, 7), "0000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layout().CalcularFatorVencimento(c.date), QLatin1String(c.factor))
            << c.date.toString().toStdString();
}

TEST_F(BancoLayout, CheckDigitCalculatorAndBarcodeDigit)
{
    TTucaCalcDigito m;
    m.FormulaDigito = TTucaCalcDigitoFormula::frModulo10;
    m.MultiplicadorInicial = 1;
    m.MultiplicadorFinal = 2;
    // The rightmost digit is multiplied by 2, the next by 1: 9 x 2 = 18, whose digits add up to 9,
    // plus 1 x 1 makes 10. The remainder is 0 and so is the digit, which never becomes 10.
    m.MultiplicadorAtual = 2;
    m.Documento = QStringLiteral("19");
    m.Calcular();
    EXPECT_EQ(m.SomaDigitos, 10);
    EXPECT_EQ(m.DigitoFinal, 0);

    // The 43 digits are the barcode without its check digit, weighted from 2 at the right. A last
    // digit 6 gives 12, remainder 1, and 11 - 1 = 10 is not a single digit, so 1 is used; a last
    // digit 1 gives 2, and 11 - 2 = 9.
    struct Case { QString digits; const char *dv; };
    const Case cases[] = {
        {QString(43, '0'), "1"},                    // remainder 0
        {QString(42, '0') + '6', "1"},              // remainder 1
        {QString(42, '0') + '1', "9"},
        {QStringLiteral("2379101600000150001234090000000000100123450"), "8"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layout().CalcularDigitoCodigoBarras(c.digits), QLatin1String(c.dv))
            << c.digits.toStdString();
}

TEST_F(BancoLayout, TypeableLineAlwaysCarriesCurrencyNine)
{
    const TTucaTitulo &t = *boleto.CriarTituloNaLista();
    // The fourth digit, the currency, is 0 here, yet the line starts with 2379 because the layout
    // puts the 9 there itself. The 5 that closes the first block is the modulo 10 digit of
    // 237912340, whose weighted sum is 35.
    const QString barras = QStringLiteral("23708101600000150001234090000000000100123450");
    const QString linha = layout().MontarLinhaDigitavel(barras, t);
    EXPECT_EQ(linha.size(), 54);
    EXPECT_TRUE(linha.startsWith(QStringLiteral("23791.23405 ")));
    EXPECT_EQ(errorOf([&] { layout().MontarLinhaDigitavel(QStringLiteral("123"), t); }),
              QStringLiteral("Código de barras inválido: \"123\" deveria ter 44 dígitos."));
}

TEST_F(BancoLayout, InterestFieldUsesTheBanksDecimals)
{
    TTucaTitulo &t = *boleto.CriarTituloNaLista();
    t.ValorMoraJuros = Currency::fromDouble(1.5);
    EXPECT_EQ(layout().FormatarMoraJurosRemessa(13, t), QStringLiteral("0000000000150"));
    // The decimals scale the amount before padding: 1.50 is 150 with two and 15000 with four. Four
    // are still set when width 3 is tried, so five digits do not fit and the value is refused, not
    // cut.
    boleto.Banco()->setCasasDecimaisMoraJuros(4);
    EXPECT_EQ(layout().FormatarMoraJurosRemessa(13, t), QStringLiteral("0000000015000"));
    EXPECT_FALSE(errorOf([&] { layout().FormatarMoraJurosRemessa(3, t); }).isEmpty());
    EXPECT_EQ(layout().TipoDescontoToString(TTucaTipoDesconto::tdCancelamentoDesconto),
              QStringLiteral("7"));
}

TEST_F(BancoLayout, SelectorCreatesTheLayoutOfEachBank)
{
    // Several types share a number. 237 serves cobBradesco, cobBicBanco and others, while
    // cobSafraBradesco combines it with the name Banco Safra and the correspondent number 422, so
    // a number does not identify a type.
    struct Case { TTucaTipoCobranca tipo; int numero; const char *nome; int correspondente; };
    const Case cases[] = {
        {cobNenhum, 0, "Não definido", 0},
        {cobBancoDoBrasil, 1, "Banco do Brasil", 0},
        {cobSantander, 33, "Santander", 0},
        {cobCaixaEconomica, 104, "Caixa Economica Federal", 0},
        {cobCaixaSicob, 104, "Caixa Economica Federal", 0},
        {cobBradesco, 237, "Bradesco", 0},
        {cobItau, 341, "Banco Itau", 0},
        {cobBancoMercantil, 389, "Banco Mercantil", 0},
        {cobSicred, 748, "Sicredi", 0},
        {cobBancoob, 756, "SICOOB", 0},
        {cobBanrisul, 41, "Banrisul", 0},
        {cobBanestes, 21, "Banestes", 0},
        {cobHSBC, 399, "HSBC", 0},
        {cobBancoDoNordeste, 4, "Banco do Nordeste", 0},
        {cobBRB, 70, "BRB", 0},
        {cobBicBanco, 237, "Bradesco", 0},
        {cobBradescoSICOOB, 237, "Bradesco", 756},
        {cobBancoSafra, 422, "Banco Safra", 0},
        {cobSafraBradesco, 237, "Banco Safra", 422},
        {cobBancoCECRED, 85, "Banco Cecred", 0},
        {cobBancoDaAmazonia, 3, "Banco da Amazônia", 0},
        {cobBancoDoBrasilSICOOB, 1, "Banco do Brasil", 756},
        {cobUniprime, 99, "Uniprime", 0},
        {cobUnicredRS, 91, "Unicred", 0},
        {cobBanese, 47, "Banese", 0},
        {cobCrediSIS, 97, "CrediSIS", 0},
        {cobUnicredES, 136, "Unicred", 0},
        {cobBancoCresolSCRS, 237, "Bradesco", 0},
        {cobCitiBank, 745, "CITIBANK", 0},
    };
    // A new type without a row stops the test here. Only the counts are compared, so a repeated
    // row could hide a missing one.
    ASSERT_EQ(std::size(cases), size_t(kTipoCobrancaCount));
    for (const Case &c : cases) {
        // One bank object serves all rows, so a correspondent number of 756 that was not reset
        // would show in the row after it.
        boleto.Banco()->setTipoCobranca(c.tipo);
        EXPECT_EQ(boleto.Banco()->TipoCobranca(), c.tipo);
        EXPECT_EQ(boleto.Banco()->Numero(), c.numero) << c.nome;
        EXPECT_EQ(boleto.Banco()->Nome(), QString::fromUtf8(c.nome));
        EXPECT_EQ(boleto.Banco()->NumeroCorrespondente(), c.correspondente) << c.nome;
    }
    EXPECT_EQ(errorOf([] { TTucaBanco semDono(nullptr); }),
              QStringLiteral("Aowner deve ser do tipo TTucaBoleto"));
}

TEST_F(BancoLayout, BanksWithoutTheirLayoutRefuseRemittanceAndReturnByName)
{
    // The base layout stands for a bank whose layout is not written: every slot that writes
    // or reads a file refuses with the bank's name.
    useBank(cobNenhum);
    titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("Função GerarRemessa400 não implementada  para o banco Não definido"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco Não definido"));
    // The readers refuse even an empty list of lines, so the refusal does not depend on the file's
    // content.
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno240({}); }),
              QStringLiteral("Função LerRetorno240 não implementada  para o banco Não definido"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({}); }),
              QStringLiteral("Função LerRetorno400 não implementada  para o banco Não definido"));
}

TEST_F(BancoLayout, ChangingBankKeepsTheCallersPaymentPlaceOnly)
{
    TTucaBanco &b = *boleto.Banco();
    b.setTipoCobranca(cobBradesco);
    EXPECT_EQ(b.LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Bradesco"));
    b.setTipoCobranca(cobItau);
    EXPECT_EQ(b.LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banco Itau"));
    // A text set by the caller survives the change of bank, while the default texts above follow
    // it. The trailing spaces are dropped.
    b.setLocalPagamento(QStringLiteral("Pagável em qualquer banco   "));
    b.setTipoCobranca(cobBradesco);
    EXPECT_EQ(b.LocalPagamento(), QStringLiteral("Pagável em qualquer banco"));
    // Values adjusted on a layout go with it.
    b.setTamanhoMaximoNossoNum(5);
    b.setTipoCobranca(cobItau);
    EXPECT_EQ(b.TamanhoMaximoNossoNum(), 8);
}

// The name ends in a two-digit number from 01, so a day has room for 99 files. A number counts as
// taken when its file exists in the folder, which is why the test creates the files.
TEST_F(BancoLayout, RemittanceFileNameTakesTheFirstFreeNumberOfTheDay)
{
    useBank(cobBradesco);
    EXPECT_EQ(layout().CalcularNomeArquivoRemessa(), dir.filePath(QStringLiteral("cb050301.rem")));
    QFile(dir.filePath(QStringLiteral("cb050301.rem"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(layout().CalcularNomeArquivoRemessa(), dir.filePath(QStringLiteral("cb050302.rem")));
    for (int i = 2; i <= 99; ++i)
        QFile(dir.filePath(QStringLiteral("cb0503%1.rem").arg(i, 2, 10, QChar('0'))))
            .open(QIODevice::WriteOnly);
    EXPECT_EQ(errorOf([&] { layout().CalcularNomeArquivoRemessa(); }),
              QStringLiteral("Não há nome livre para o arquivo de remessa de hoje: os arquivos "
                             "cb050301.rem a cb050399.rem já existem na pasta \"%1\". Informe o "
                             "nome do arquivo de remessa.").arg(dir.path()));
    // A name given by the caller is used within the folder even though the day's 99 numbers are
    // taken.
    boleto.NomeArqRemessa = QStringLiteral("meu.rem");
    EXPECT_EQ(layout().CalcularNomeArquivoRemessa(), dir.filePath(QStringLiteral("meu.rem")));
}

TEST_F(BancoLayout, ReturnPayeeCheckComparesAsNumbersOrAsRightmostDigits)
{
    useBank(cobBradesco);
    TTucaBanco &b = *boleto.Banco();
    EXPECT_TRUE(b.ValidarDadosRetorno(QStringLiteral("1234"), QStringLiteral("2345")));
    EXPECT_TRUE(
        b.ValidarDadosRetorno(QStringLiteral("01234"), QStringLiteral("0004567890"), {}, true));
    // The agency passed just above, so a wrong account is enough for a refusal. The next check is
    // the reverse: account 2345 passed earlier and only the agency differs.
    EXPECT_EQ(errorOf([&] {
                  b.ValidarDadosRetorno(QStringLiteral("1234"), QStringLiteral("45678"), {}, true);
              }),
              QStringLiteral("Agencia: 1234 \\ Conta: 45678 do arquivo não correspondem aos dados "
                             "do Cedente!"));
    EXPECT_FALSE(errorOf([&] {
                     b.ValidarDadosRetorno(QStringLiteral("1235"), QStringLiteral("2345"));
                 }).isEmpty());
    // Now the payee is to be taken from the file, so data that matches nothing is accepted.
    boleto.LeCedenteRetorno = true;
    EXPECT_TRUE(
        b.ValidarDadosRetorno(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("1")));
}

TEST_F(BancoLayout, BankNumbersOfReturnFilesNameTheirLayouts)
{
    // This is not the selector reversed: 8 and 353 both give Santander, whose own number is 33,
    // and 422 gives cobSafraBradesco although cobBancoSafra carries that number.
    struct Case { int numero; TTucaTipoCobranca tipo; };
    for (const Case &c : {Case{1, cobBancoDoBrasil}, Case{8, cobSantander}, Case{353, cobSantander},
                          Case{237, cobBradesco}, Case{341, cobItau}, Case{422, cobSafraBradesco},
                          Case{756, cobBancoob}, Case{745, cobCitiBank}}) {
        EXPECT_EQ(TTucaBoleto::GetTipoCobranca(c.numero), c.tipo) << c.numero;
    }
    EXPECT_EQ(
        errorOf([] { TTucaBoleto::GetTipoCobranca(999); }),
        QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999"));
}

TEST(Cnab, RecordTablesMustTileTheWholeRecord)
{
    struct Ctx {};
    // Fields are given by first column and width. Column 4 is left out, although the last field
    // ends correctly at 5 + 396 - 1 = 400, so checking the end alone would miss it. The other
    // table has no gap but stops at 3 + 10 = 13.
    const Cnab::Field<Ctx> gap[] = {{1, 3, Cnab::Lit, "ABC"}, {5, 396, Cnab::A}};
    const Cnab::Field<Ctx> shortRecord[] = {{1, 3, Cnab::Lit, "ABC"}, {4, 10, Cnab::N}};
    const auto build = [](std::span<const Cnab::Field<Ctx>> f) {
        try {
            Cnab::buildRecord<Ctx>(f, Ctx{}, 400, QStringLiteral("teste"));
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(build(gap).startsWith(QStringLiteral("Layout de registro mal definido: o campo")));
    EXPECT_EQ(build(shortRecord),
              QStringLiteral("Layout de registro mal definido: o registro tem 13 posições e o "
                             "layout exige 400."));
    // The text keeps its length, so later columns do not move: the º and the tab become spaces.
    EXPECT_EQ(Cnab::removeAccents(QStringLiteral("Ação Nº 5 ÿ\t")), QStringLiteral("Acao N  5 y "));
    EXPECT_EQ(Cnab::upperAscii(QStringLiteral("ação")), QStringLiteral("AçãO"));
}

// Numbers and dates go into their fields without a text of their own: each must come out as
// the text would have, and a value too long must be refused the same way.
TEST(Cnab, NumbersAndDatesAreWrittenAsTheirTextsWouldBe)
{
    struct Ctx
    {
        int64_t value;
    };
    // The text getter stays empty and the one after it returns the number. The result is the
    // record or the refusal's message, so both outcomes compare as text.
    const auto numberIn = [](int width, Cnab::Fill fill, int64_t value) {
        const Cnab::Field<Ctx> f[] = {
            {1, width, fill, "Valor", {}, [](const Ctx &c) { return c.value; }}};
        try {
            return Cnab::buildRecord<Ctx>(f, Ctx{value}, width, QStringLiteral("teste"));
        } catch (const Error &e) {
            return e.message();
        }
    };
    const struct
    {
        int width;
        Cnab::Fill fill;
        int64_t value;
        const char *expected;
    } kCases[] = {
        {6, Cnab::N, 0, "000000"},
        {6, Cnab::N, 7, "000007"},
        {6, Cnab::N, 42, "000042"},
        {6, Cnab::N, 100, "000100"},
        {6, Cnab::N, 123456, "123456"},
        {1, Cnab::N, 9, "9"},
        {13, Cnab::N, 1234567890123, "1234567890123"},
        {4, Cnab::N, -5, "00-5"},
        {4, Cnab::A, 12, "12  "},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(numberIn(c.width, c.fill, c.value), QString::fromLatin1(c.expected)) << c.value;
    // One digit too many, whether it is left over from a pair or not.
    for (const auto &[width, value] : {std::pair{2, 123}, {3, 12345}, {1, 10}, {4, 10000}}) {
        EXPECT_EQ(numberIn(width, Cnab::N, value),
                  QStringLiteral("O campo \"Valor\" (posições 1 a %1) do teste aceita %1 "
                                 "caracteres e o valor \"%2\" tem %3. Corrija o cadastro antes "
                                 "de gerar o arquivo.")
                      .arg(width)
                      .arg(value)
                      .arg(QString::number(value).size()));
    }

    // The date becomes a number whose digits read like the text, so a leading zero returns only
    // with the padding: 1 January 2100 is 10100 and then 010100.
    for (const QDate &d : {QDate(2025, 3, 10), QDate(1999, 12, 31), QDate(2100, 1, 1), QDate()}) {
        EXPECT_EQ(QStringLiteral("%1").arg(Cnab::ddmmyy(d), 6, 10, QLatin1Char('0')),
                  Cnab::date(d, "ddmmyy"));
        EXPECT_EQ(QStringLiteral("%1").arg(Cnab::ddmmyyyy(d), 8, 10, QLatin1Char('0')),
                  Cnab::date(d, "ddmmyyyy"));
        EXPECT_EQ(QStringLiteral("%1").arg(Cnab::yyyymmdd(d), 8, 10, QLatin1Char('0')),
                  Cnab::date(d, "yyyymmdd"));
    }
    EXPECT_EQ(Cnab::digitsNumber(QStringLiteral("01.234.567/0001-90")), 1234567000190);
    EXPECT_EQ(Cnab::digitsNumber(QString()), 0);
    // Leading zeros do not count as length. The 19-digit value below would fit an int64_t, yet it
    // comes back as the maximum: too many digits saturate.
    EXPECT_EQ(Cnab::digitsNumber(QStringLiteral("0000000000000000000001")), 1);
    EXPECT_EQ(Cnab::digitsNumber(QStringLiteral("1234567890123456789")),
              std::numeric_limits<int64_t>::max());
}

// Fixed texts are copied eight characters at a time: a long one, one that is not ASCII and
// one longer than its field each come out as written or are refused.
TEST(Cnab, FixedTextsOfAnyLengthAreCopiedWhole)
{
    struct Ctx {};
    // The first text has 19 characters: two groups of eight, three left over and one space of
    // filling. AÇÃO fits five positions although it takes six bytes in UTF-8, so widths count
    // characters.
    const Cnab::Field<Ctx> f[] = {{1, 20, Cnab::Lit, "BANCO SANTANDER S A"},
                                  {21, 5, Cnab::Lit, "AÇÃO"},
                                  {26, 3, Cnab::Lit, "1234567"}};
    const auto build = [](std::span<const Cnab::Field<Ctx>> rows, int length) {
        try {
            return Cnab::buildRecord<Ctx>(rows, Ctx{}, length, QStringLiteral("teste"));
        } catch (const Error &e) {
            return e.message();
        }
    };
    // Only the first two rows are built here, since the third would have the record refused. A
    // literal has no name of its own, so the message quotes its text.
    EXPECT_EQ(build(std::span(f).first(2), 25), QStringLiteral("BANCO SANTANDER S A AÇÃO "));
    EXPECT_TRUE(build(f, 28).startsWith(QStringLiteral("O campo \"1234567\" (posições 26 a 28)")));
}

// A title's record names its title only when a field is refused.
TEST_F(BancoLayout, TitlesRecordIsNamedInItsRefusal)
{
    TTucaTitulo &t = *boleto.CriarTituloNaLista();
    t.setNumeroDocumento(QStringLiteral("NF 77"));
    struct Ctx
    {
        QString value;
    };
    const Cnab::Field<Ctx> f[] = {{1, 3, Cnab::N, "Código", [](const Ctx &c) { return c.value; }}};
    EXPECT_EQ(Cnab::buildRecord<Ctx>(f, Ctx{QStringLiteral("7")}, 3, t), QStringLiteral("007"));
    EXPECT_EQ(errorOf([&] { Cnab::buildRecord<Ctx>(f, Ctx{QStringLiteral("1234")}, 3, t); }),
              QStringLiteral("O campo \"Código\" (posições 1 a 3) do título NF 77 aceita 3 "
                             "caracteres e o valor \"1234\" tem 4. Corrija o cadastro antes de "
                             "gerar o arquivo."));
}

} // namespace
